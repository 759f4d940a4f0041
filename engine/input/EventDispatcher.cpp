/*
 * Hands touches, scrolls and keys to the listeners whose nodes are running in the current input
 * scene, frontmost first. For each scroll, key or new touch, the scene is walked afresh to find
 * the drawing order, and the listeners are sorted by it. A touch is offered once, at its start;
 * those that claim it are stored under its id and alone hear its moves and its end or cancelling.
 * Callbacks may change the listeners or the touches while a dispatch runs, so the loops work on
 * copies that hold references and check registration before each call.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace q2d {

namespace {

// Where the nodes that listen come in the running scene's drawing order. Only they are looked
// up and kept: the walk itself numbers every node, but a scene has hundreds of nodes and a
// few dozen listeners.
struct Ranks {
    struct Place {
        uint64_t drawIndex = 0;    // position in drawing order; 0: not in the running scene
        uint64_t subtreeLast = 0;  // last drawing index in its subtree
    };
    std::unordered_map<const Node*, Place> wanted;
    uint64_t counter = 0;
};

// Walks the running scene in drawing order, numbering every node.
uint64_t rank(Node* node, Ranks& r) {
    // Relies on the children being sorted by z order: those below zero are drawn before the node
    // itself, the rest after it.
    const auto& kids = node->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i)
        rank(kids[i].get(), r);
    const uint64_t self = ++r.counter;
    // Children drawn behind the node have lower numbers, so they cannot raise the last index. With
    // B at z -1 and C at z 0 under A, the numbers are B 1, A 2, C 3, and A's subtree ends at 3.
    uint64_t last = self;
    for (; i < kids.size(); ++i)
        last = rank(kids[i].get(), r);
    if (auto it = r.wanted.find(node); it != r.wanted.end())
        it->second = {self, last};
    return last;
}

}  // namespace

void EventDispatcher::addListenerWithSceneGraphPriority(RefPtr<EventListener> listener,
                                                        Node* node) {
    // A listener already registered stays on its present node; it must be removed before it can be
    // added elsewhere.
    if (!listener || !node || listener->registered_)
        return;
    listener->node_ = node;
    listener->registered_ = true;
    // Adding a listener again gives it a new serial, which puts it ahead of the others on the same
    // node.
    listener->serial_ = nextSerial_++;
    listeners_.push_back(std::move(listener));
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener)
        return;
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->get() == listener) {
            // Cleared before the erase, which may drop the last reference to the listener. A
            // dispatch under way still holds its own reference and skips the listener because of
            // this flag.
            listener->registered_ = false;
            listener->node_ = nullptr;
            listeners_.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeListenersForNode(Node* node) {
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if ((*it)->node_ == node) {
            (*it)->registered_ = false;
            (*it)->node_ = nullptr;
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
    listeners_.clear();
}

template <class L>
std::vector<RefPtr<L>> EventDispatcher::liveListenersFrontToBack() {
    std::vector<RefPtr<L>> out;
    Node* scene = inputRoot_ ? inputRoot_() : nullptr;
    if (!scene)
        return out;
    Ranks ranks;
    // A node with several listeners gets one entry. Its index stays 0 unless the walk reaches the
    // node.
    for (const auto& base : listeners_) {
        if (base->node_)
            ranks.wanted.emplace(base->node_, Ranks::Place{});
    }
    // Must run before the keys are made below, as it fills in the places they are read from.
    rank(scene, ranks);
    struct Item {
        RefPtr<L> listener;
        double key;
        uint64_t serial;
    };
    std::vector<Item> items;
    for (auto& base : listeners_) {
        auto* l = dynamic_cast<L*>(base.get());
        if (!l || !l->isEnabled() || !l->node()->isRunning())
            continue;
        const auto it = ranks.wanted.find(l->node());
        if (it == ranks.wanted.end() || it->second.drawIndex == 0)
            continue;  // not in the running scene
        double key = static_cast<double>(it->second.drawIndex);
        // Such a listener is placed just after its subtree's last index. For A with its own index
        // 2 and a subtree ending at 3, the key is 3.5: ahead of child C at 3, yet behind a node
        // drawn next at 4.
        if constexpr (std::is_same_v<L, TouchListener>) {
            if (l->offersBeforeDescendants())
                key = static_cast<double>(it->second.subtreeLast) + 0.5;
        }
        items.push_back({RefPtr<L>(l), key, base->serial_});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key)
            return a.key > b.key;
        return a.serial > b.serial;  // on one node, the later listener first
    });
    for (auto& i : items)
        out.push_back(std::move(i.listener));
    return out;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    // The id is still in use by a touch that never ended, so its claimers hear a cancel before the
    // new touch starts.
    if (touches_.count(id))
        dispatchTouchCancelled(id);
    auto listeners = liveListenersFrontToBack<TouchListener>();
    ActiveTouch active;
    active.touch = adopt(new Touch(id, location));
    Event event(Event::Type::Touch);
    for (auto& l : listeners) {
        if (!l->isRegistered() || !l->onTouchBegan)
            continue;
        if (l->onTouchBegan(active.touch.get(), &event)) {
            // Several listeners can claim one touch; the offering stops at the first claimer that
            // swallows it. One that swallows but declines lets it pass on.
            active.claimers.push_back(l);
            if (l->swallowTouches())
                break;
        }
    }
    // An unclaimed touch is not stored, so its later moves and end find nothing and are ignored.
    if (!active.claimers.empty())
        touches_[id] = std::move(active);
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    // Holds the touch in case a callback ends it and its entry is erased.
    RefPtr<Touch> touch = it->second.touch;
    touch->moveTo(location);
    auto claimers = it->second.claimers;  // a callback may cancel others
    Event event(Event::Type::Touch);
    for (auto& l : claimers) {
        // Looked up afresh for each claimer, since the callback before may have erased the entry
        // or taken this claimer off it.
        auto cur = touches_.find(id);
        if (cur == touches_.end())
            return;
        auto& now = cur->second.claimers;
        if (std::find(now.begin(), now.end(), l) == now.end())
            continue;
        if (l->isRegistered() && l->onTouchMoved)
            l->onTouchMoved(touch.get(), &event);
    }
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    // Taken out of the map before the callbacks run, so that one that cancels all touches does not
    // reach this touch again.
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    if (active.touch->location() != location)
        active.touch->moveTo(location);
    Event event(Event::Type::Touch);
    for (auto& l : active.claimers) {
        if (l->isRegistered() && l->onTouchEnded)
            l->onTouchEnded(active.touch.get(), &event);
    }
}

void EventDispatcher::dispatchTouchCancelled(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    // Removed first, as for an ended touch: a callback that cancels the same id again finds no
    // entry.
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    Event event(Event::Type::Touch);
    for (auto& l : active.claimers) {
        if (l->isRegistered() && l->onTouchCancelled)
            l->onTouchCancelled(active.touch.get(), &event);
    }
}

void EventDispatcher::cancelTouchForOthers(Touch* touch, EventListener* keeper) {
    if (!touch)
        return;
    auto it = touches_.find(touch->id());
    // The id alone is not enough, because a newer touch may be using it; the object must match
    // too.
    if (it == touches_.end() || it->second.touch.get() != touch)
        return;
    std::vector<RefPtr<TouchListener>> others;
    std::vector<RefPtr<TouchListener>> kept;
    for (auto& l : it->second.claimers) {
        (l.get() == keeper ? kept : others).push_back(l);
    }
    // Stored before the cancels go out, so that a move being dispatched skips the others. If the
    // keeper is not among the claimers, the list becomes empty and all of them are cancelled.
    it->second.claimers = std::move(kept);
    Event event(Event::Type::Touch);
    for (auto& l : others) {
        if (l->isRegistered() && l->onTouchCancelled)
            l->onTouchCancelled(touch, &event);
    }
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied because each cancel erases from the map being walked.
    std::vector<int> ids;
    for (auto& [id, t] : touches_)
        ids.push_back(id);
    for (int id : ids)
        dispatchTouchCancelled(id);
}

bool EventDispatcher::dispatchScroll(Vec2 location, float zoomSteps) {
    Event event(Event::Type::Scroll);
    // The first listener to return true takes the scroll, and those behind it are not asked.
    for (auto& l : liveListenersFrontToBack<ScrollListener>()) {
        if (l->isRegistered() && l->onScroll && l->onScroll(location, zoomSteps, &event))
            return true;
    }
    return false;
}

void EventDispatcher::dispatchKeyPressed(KeyCode code) {
    Event event(Event::Type::Keyboard);
    // Keys have no claiming: a listener in front cannot keep one from those behind, except by
    // removing them.
    for (auto& l : liveListenersFrontToBack<KeyboardListener>()) {
        if (l->isRegistered() && l->onKeyPressed)
            l->onKeyPressed(code, &event);
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode code) {
    Event event(Event::Type::Keyboard);
    for (auto& l : liveListenersFrontToBack<KeyboardListener>()) {
        if (l->isRegistered() && l->onKeyReleased)
            l->onKeyReleased(code, &event);
    }
}

}  // namespace q2d
