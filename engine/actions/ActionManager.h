#pragma once
// Runs the actions of every node, one step per frame, only while the node runs. Actions that
// finish are stopped and released in the same frame. An action starts at the moment it is
// added: one added by a timer callback, after the frame's time has been counted, takes no part
// of that frame's time (it is stepped by zero, so an instant action still acts at once).

#include <vector>

#include "engine/actions/Action.h"

namespace q2d {

class ActionManager {
  public:
    // Starts the action on the target at once (it captures its starting values now).
    void addAction(RefPtr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeAll();
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    size_t totalActions() const;

    // The director calls this once the time of a frame has been counted, before the timers of
    // that frame run; update() closes the frame again.
    void beginFrame() { frameCounted_ = true; }
    void update(double dt);

  private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool alive;
        bool startedLate;  // added after this frame's time was counted
    };
    void compact();
    std::vector<Entry> entries_;
    bool updating_ = false;
    bool frameCounted_ = false;
};

}  // namespace q2d
