/*
 * Keeps one list of running actions for all nodes and steps it once per update. Removal marks an
 * entry dead and stops its action; the entry is erased by compact(), which waits while update() is
 * walking the list, so callbacks may add or remove actions in the middle of a step.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Node.h"

namespace q2d {

void ActionManager::addAction(RefPtr<Action> action, Node* target) {
    if (!action || !target)
        return;
    action->startWithTarget(target);
    entries_.push_back({target, std::move(action), true, frameCounted_});
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (e.alive && e.action.get() == action) {
            e.alive = false;
            e.action->stop();
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_) {
        if (e.alive && e.target == target) {
            e.alive = false;
            e.action->stop();
        }
    }
    compact();
}

void ActionManager::removeAll() {
    for (auto& e : entries_) {
        if (e.alive) {
            e.alive = false;
            e.action->stop();
        }
    }
    compact();
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.alive && e.target == target;
    }));
}

size_t ActionManager::totalActions() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void ActionManager::compact() {
    // Erasing now would shift the indices update() is using; it compacts once its loop ends.
    if (updating_)
        return;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
        entries_.end());
}

void ActionManager::update(double dt) {
    updating_ = true;
    // Actions that the steps below start are added at the end of this frame: they are not
    // stepped now and get the whole of the next frame.
    frameCounted_ = false;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // The alive flag is tested first because target is a bare pointer and the node of a
        // removed entry may be gone. Actions of a node that is not running keep their place and
        // resume where they were.
        if (!entries_[i].alive || !entries_[i].target->isRunning())
            continue;
        RefPtr<Node> guard(entries_[i].target);
        RefPtr<Action> action = entries_[i].action;  // entries_ may grow during the step
        const bool late = std::exchange(entries_[i].startedLate, false);
        action->step(late ? 0.0 : dt);
        // If the step removed this action, it has been stopped already and must not be stopped
        // twice.
        if (entries_[i].alive && action->isDone()) {
            entries_[i].alive = false;
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

}  // namespace q2d
