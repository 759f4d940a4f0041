#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace q2d {

RefPtr<Scene> Scene::create() {
    return makeInitialised<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().visibleSize());
    return Node::init();
}

}  // namespace q2d
