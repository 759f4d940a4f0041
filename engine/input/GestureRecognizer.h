#pragma once
// Tells taps, drags and two-finger pinches apart over one node, for a view that zooms and pans
// while the buttons inside it still take plain taps.
//
// It watches the touches that reach its node before the node's own descendants do (their
// buttons), without keeping them from those buttons, and decides:
//
// - a tap: one finger down and up again within the slop, and no other finger down meanwhile;
//   the buttons and listeners behind see that touch as usual and do what a tap does;
// - a drag: the single finger travels further than the slop from where it went down;
// - a pinch: a second finger goes down while the first is still down.
//
// From the moment a touch becomes part of a drag or a pinch it belongs to the recogniser
// alone: every other listener that had claimed it is cancelled (a button is released without
// being pressed), and a finger that goes down while a gesture is in progress is kept from
// everything behind. So a drag, a pinch, the second finger and the lifts that end them are
// never a tap. A third finger joins nothing; when one pinch finger lifts, the other one goes
// on as a drag from where it is.
//
// It is fed by one-by-one touch callbacks (one touch listener of its own) rather than a
// listener of all fingers at once, because the dispatcher already gives each finger to its
// claimers and lets one of them take it from the others: exactly what a gesture that begins as
// a possible tap needs.

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/input/EventListener.h"

namespace q2d {

class EventDispatcher;
class Node;

class GestureRecognizer : public Ref {
  public:
    enum class State { Idle, Possible, Dragging, Pinching };

    // One step of a pinch, in scene coordinates.
    struct Pinch {
        Vec2 centre;             // midway between the two fingers now
        Vec2 previousCentre;     // at the step before (at the start for the first step)
        float scale = 1.0f;      // finger distance now / when the pinch began
        float stepScale = 1.0f;  // finger distance now / at the step before
    };

    // How far (points) a lone finger travels before its touch is a drag, not a tap.
    static constexpr float kDefaultSlop = 10.0f;

    static RefPtr<GestureRecognizer> create();

    // Watches the touches that `dispatcher` offers `node` (scene-graph priority, before the
    // node's descendants). Attaching again moves it; the node keeps nothing of it, so whoever
    // keeps the recogniser keeps it working. The dispatcher must outlive the recogniser.
    void attach(EventDispatcher& dispatcher, Node* node);
    void detach();
    Node* node() const;

    void setSlop(float points) { slop_ = points; }
    float slop() const { return slop_; }
    // A disabled recogniser claims no new touch; fingers already down go on.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    State state() const { return state_; }
    // Fingers the recogniser follows now (dropped fingers not counted).
    size_t fingerCount() const { return fingers_.size(); }

    // Drops the gesture in progress: the fingers down now act on nothing more, whatever they do
    // until they lift, and no end is reported. For a view that something now covers.
    void cancel();

    // --- what it tells, all in scene coordinates ------------------------------------------------
    // A lone finger lifted within the slop.
    std::function<void(Vec2 location)> onTap;
    // The lone finger left the slop (`start` is where it went down), then each move after, with
    // the distance moved since the last report (the first covers the travel from `start`).
    std::function<void(Vec2 start)> onDragBegan;
    std::function<void(Vec2 location, Vec2 delta)> onDragMoved;
    std::function<void()> onDragEnded;
    // A second finger went down; then each move of either finger; then one of them lifted.
    std::function<void(Vec2 centre)> onPinchBegan;
    std::function<void(const Pinch& step)> onPinchMoved;
    std::function<void()> onPinchEnded;

  protected:
    GestureRecognizer();
    ~GestureRecognizer() override;

  private:
    struct Finger {
        int id = 0;
        RefPtr<Touch> touch;
        Vec2 location;
    };

    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch, bool cancelled);
    Finger* finger(int id);
    // The two pinch fingers' centre and distance.
    Vec2 centre() const;
    float spread() const;
    // Takes the touch from every other claimer.
    void keepForMe(Touch* touch);
    void beginDrag(Finger& f, Vec2 from);
    void endGesture();

    RefPtr<TouchListener> listener_;
    EventDispatcher* dispatcher_ = nullptr;
    float slop_ = kDefaultSlop;
    bool enabled_ = true;
    State state_ = State::Idle;
    // The fingers of the gesture in progress: the first two are the pinch.
    std::vector<Finger> fingers_;
    // Fingers down that belong to nothing (extra fingers, or a dropped gesture's) until they lift.
    std::vector<int> ignored_;
    Vec2 dragLast_;
    Vec2 pinchLastCentre_;
    float pinchStartSpread_ = 1.0f;
    float pinchLastSpread_ = 1.0f;
};

}  // namespace q2d
