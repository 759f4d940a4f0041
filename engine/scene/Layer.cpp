#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace q2d {

RefPtr<Layer> Layer::create() {
    return makeInitialised<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().visibleSize());
    return Node::init();
}

}  // namespace q2d
