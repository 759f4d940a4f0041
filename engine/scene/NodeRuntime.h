#pragma once
// What a node asks of the engine that runs it: its timers, its actions, the end of its input
// listeners, the size of the screen and the picture cache. The director provides all of it and
// installs itself here when it is made; the scene graph reaches it only through this interface,
// so that scene/ never includes the director, the scheduler, the action manager or the input
// dispatcher, all of which know nodes.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace q2d {

class Action;
class TextureCache;

class NodeRuntime {
  public:
    // The runtime in force: null until the director exists (nodes then neither time nor act).
    static NodeRuntime* current();
    static void install(NodeRuntime* runtime);

    // Timers, as the scheduler keeps them (engine/scheduler/Scheduler.h).
    virtual void schedule(Node* node, const TimerKey& key, const std::string& name, float interval,
                          std::function<void(float)> fn, int repeat, float delay) = 0;
    virtual void unschedule(Node* node, const TimerKey& key, const std::string& name) = 0;
    virtual bool isScheduled(const Node* node, const TimerKey& key,
                             const std::string& name) const = 0;
    virtual void unscheduleAll(Node* node) = 0;

    // Actions, as the action manager runs them; startAction takes its own share of `action`.
    virtual void startAction(Action* action, Node* node) = 0;
    virtual void stopAction(Action* action) = 0;
    virtual void stopActions(const Node* node) = 0;
    virtual size_t actionCount(const Node* node) const = 0;

    // `node` is going away: nothing may keep pointing at it (timers, actions, input listeners).
    virtual void forget(Node* node) = 0;

    virtual Size visibleSize() const = 0;
    virtual TextureCache& textureCache() = 0;

    virtual ~NodeRuntime() = default;
};

}  // namespace q2d
