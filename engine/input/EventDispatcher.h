#pragma once
// Routes touches and keys from the back end to the listeners of the running scene.
// Input is ignored while a scene change is pending or a transition runs.

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"

namespace q2d {

class EventDispatcher {
  public:
    // Where input goes now: the root of the scene that takes it, or null while none does. The
    // director sets it; until then nothing is delivered.
    void setInputRoot(std::function<Node*()> root) { inputRoot_ = std::move(root); }

    void addListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node);
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Back-end entry points; points in scene coordinates.
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id);
    // The wheel or a trackpad pinch at `location` (see ScrollListener); true when a listener
    // took it.
    bool dispatchScroll(Vec2 location, float zoomSteps);
    void dispatchKeyPressed(KeyCode code);
    void dispatchKeyReleased(KeyCode code);

    // The touch now belongs to `keeper` alone: every other claimer receives onTouchCancelled.
    void cancelTouchForOthers(Touch* touch, EventListener* keeper);
    // Cancels every touch in progress (a scene change, the application going away).
    void cancelAllTouches();
    bool hasActiveTouches() const { return !touches_.empty(); }

  private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claimers;
    };
    // Live listeners of the given kind, front-most first.
    template <class L>
    std::vector<RefPtr<L>> liveListenersFrontToBack();

    std::function<Node*()> inputRoot_;
    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, ActiveTouch> touches_;
    uint64_t nextSerial_ = 1;
};

}  // namespace q2d
