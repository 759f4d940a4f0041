/*
 * Sizes a screen's root to the runtime's visible area; with no runtime installed, the content size
 * is left untouched.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/NodeRuntime.h"

namespace q2d {

RefPtr<Layer> Layer::create() {
    return makeInitialised<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (const NodeRuntime* runtime = NodeRuntime::current())
        setContentSize(runtime->visibleSize());
    return Node::init();
}

}  // namespace q2d
