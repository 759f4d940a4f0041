#pragma once
// Input listeners. A listener is registered with scene-graph priority on a node: it is live only
// while that node is part of the running scene, and listeners are offered events front-most
// first (the reverse of drawing order).

#include <functional>

#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace q2d {

class Node;

class EventListener : public Ref {
  public:
    Node* node() const { return node_; }
    bool isRegistered() const { return registered_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

  protected:
    EventListener() = default;

  private:
    friend class EventDispatcher;
    Node* node_ = nullptr;  // not owned; the dispatcher drops the listener when the node goes
    bool registered_ = false;
    bool enabled_ = true;
    uint64_t serial_ = 0;
};

// One-by-one touches: onTouchBegan returns true to claim the touch; the claimer then receives
// its moves and its end (or cancel). A swallowing claimer keeps the touch from the listeners
// behind it.
class TouchListener : public EventListener {
  public:
    static RefPtr<TouchListener> create() { return adopt(new TouchListener()); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool swallowTouches() const { return swallow_; }
    // Offered each touch before the listeners of the node's own descendants (a scroll view
    // watching for drags over its buttons). Such a listener can take a claimed touch away from
    // the others with EventDispatcher::cancelTouchForOthers.
    void setOffersBeforeDescendants(bool b) { beforeDescendants_ = b; }
    bool offersBeforeDescendants() const { return beforeDescendants_; }

  private:
    TouchListener() = default;
    bool swallow_ = false;
    bool beforeDescendants_ = false;
};

// The mouse wheel or a trackpad pinch over the view, as zoom steps at a scene point: +1 is one
// wheel notch away from the player (zoom in), -1 one notch back; a trackpad pinch gives
// fractions. Offered front-most first; a listener that returns true keeps it from the rest.
class ScrollListener : public EventListener {
  public:
    static RefPtr<ScrollListener> create() { return adopt(new ScrollListener()); }
    std::function<bool(Vec2 location, float zoomSteps, Event*)> onScroll;

  private:
    ScrollListener() = default;
};

class KeyboardListener : public EventListener {
  public:
    static RefPtr<KeyboardListener> create() { return adopt(new KeyboardListener()); }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    KeyboardListener() = default;
};

}  // namespace q2d
