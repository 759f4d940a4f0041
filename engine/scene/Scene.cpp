/*
 * Builds a node sized to the visible area, if a runtime is current, before the base class finishes
 * its set-up.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/NodeRuntime.h"

namespace q2d {

RefPtr<Scene> Scene::create() {
    return makeInitialised<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (const NodeRuntime* runtime = NodeRuntime::current())
        setContentSize(runtime->visibleSize());
    return Node::init();
}

}  // namespace q2d
