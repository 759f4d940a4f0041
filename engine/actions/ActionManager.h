#pragma once
// Runs the actions of every node, one step per frame, only while the node runs. Actions that
// finish are stopped and released in the same frame.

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

    void update(double dt);

  private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool alive;
    };
    void compact();
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace q2d
