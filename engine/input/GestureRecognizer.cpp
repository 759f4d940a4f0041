/*
 * Turns the callbacks of one touch listener into tap, drag and pinch reports through a small state
 * machine. The first finger takes it from Idle to Possible, travel beyond the slop to Dragging,
 * and a second finger to Pinching. fingers_ holds the fingers of the current gesture, while
 * ignored_ holds ids whose lift must pass without effect. State and fingers are updated before the
 * outer callbacks run, because a callback may call cancel() or detach(); code that goes on after
 * one checks state_ again.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace q2d {

namespace {
// Two fingers closer than this count as this far apart, so that the scale stays finite.
constexpr float kMinSpread = 1.0f;
}  // namespace

RefPtr<GestureRecognizer> GestureRecognizer::create() {
    return adopt(new GestureRecognizer());
}

GestureRecognizer::GestureRecognizer() {
    listener_ = TouchListener::create();
    listener_->setOffersBeforeDescendants(true);
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(t, true); };
}

GestureRecognizer::~GestureRecognizer() {
    detach();
    // The dispatcher may still hold the listener for a moment (a copy taken for one event).
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
}

// A null node only detaches. Detaching first also drops any gesture in progress, so no finger
// followed on the old node carries over to the new one.
void GestureRecognizer::attach(EventDispatcher& dispatcher, Node* node) {
    detach();
    if (node) {
        dispatcher_ = &dispatcher;
        dispatcher.addListenerWithSceneGraphPriority(listener_, node);
    }
}

// Unlike cancel(), this forgets the ignored fingers too: once the listener is removed, there is no
// lift left to wait for. No end is reported for a drag or pinch under way.
void GestureRecognizer::detach() {
    if (dispatcher_ && listener_->isRegistered()) {
        dispatcher_->removeListener(listener_.get());
    }
    dispatcher_ = nullptr;
    fingers_.clear();
    ignored_.clear();
    state_ = State::Idle;
}

Node* GestureRecognizer::node() const {
    return listener_->node();
}

void GestureRecognizer::cancel() {
    for (const Finger& f : fingers_) {
        ignored_.push_back(f.id);
    }
    fingers_.clear();
    state_ = State::Idle;
}

GestureRecognizer::Finger* GestureRecognizer::finger(int id) {
    for (Finger& f : fingers_) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

// This and spread() read the first two entries of fingers_ unchecked, so they may be called only
// while two fingers are followed.
Vec2 GestureRecognizer::centre() const {
    return (fingers_[0].location + fingers_[1].location) * 0.5f;
}

float GestureRecognizer::spread() const {
    return std::max(kMinSpread, fingers_[0].location.distance(fingers_[1].location));
}

void GestureRecognizer::keepForMe(Touch* touch) {
    if (dispatcher_) {
        dispatcher_->cancelTouchForOthers(touch, listener_.get());
    }
}

bool GestureRecognizer::touchBegan(Touch* touch) {
    // Swallowing is decided afresh for every touch: only a finger that joins a gesture in
    // progress is kept from the listeners behind.
    listener_->setSwallowTouches(false);
    // An unclaimed touch is never entered in fingers_, so a recogniser that is disabled or hidden
    // at this moment has no part in it even if that changes before the lift.
    if (!enabled_ || !node() || !node()->isVisibleInTree()) {
        return false;
    }
    // Holds a reference for the length of the call, since a callback may release the last outside
    // one while members are still in use. The move and end handlers do the same.
    RefPtr<GestureRecognizer> self(this);
    const Finger f{touch->id(), RefPtr<Touch>(touch), touch->location()};
    switch (state_) {
        case State::Idle:
            fingers_.assign(1, f);
            state_ = State::Possible;
            return true;
        case State::Possible:
        case State::Dragging: {
            const bool wasDragging = state_ == State::Dragging;
            fingers_.push_back(f);
            // Set from within the began callback, so the dispatcher has to read the flag after the
            // callback returns for it to apply to this same touch.
            listener_->setSwallowTouches(true);
            keepForMe(fingers_[0].touch.get());
            state_ = State::Pinching;
            // Needs both fingers in fingers_. Start and last spread begin equal, so the first
            // step's scale and stepScale agree.
            pinchStartSpread_ = pinchLastSpread_ = spread();
            pinchLastCentre_ = centre();
            if (wasDragging && onDragEnded) {
                onDragEnded();
            }
            if (state_ == State::Pinching && onPinchBegan) {
                onPinchBegan(pinchLastCentre_);
            }
            // Claimed even when a callback has just cancelled the gesture: the finger's id is then
            // in ignored_, and only its end or cancel takes it out again.
            return true;
        }
        case State::Pinching:
            // An extra finger is claimed so that its lift is seen here, but it never enters
            // fingers_, so its moves change nothing.
            ignored_.push_back(f.id);
            listener_->setSwallowTouches(true);
            return true;
    }
    return false;
}

void GestureRecognizer::touchMoved(Touch* touch) {
    Finger* f = finger(touch->id());
    if (!f) {
        return;  // an extra or dropped finger
    }
    RefPtr<GestureRecognizer> self(this);
    f->location = touch->location();
    switch (state_) {
        case State::Possible:
            // Measured in a straight line from the start, not along the path. With the default
            // slop of 10, a finger down at (100, 100) may still tap at (106, 108), exactly 10
            // away; at (109, 112), 15 away, a drag begins and its first delta is (9, 12).
            if (touch->location().distance(touch->startLocation()) > slop_) {
                beginDrag(*f, touch->startLocation());
            }
            break;
        case State::Dragging: {
            const Vec2 delta = f->location - dragLast_;
            dragLast_ = f->location;
            if (onDragMoved) {
                onDragMoved(f->location, delta);
            }
            break;
        }
        case State::Pinching: {
            Pinch step;
            step.centre = centre();
            step.previousCentre = pinchLastCentre_;
            const float now = spread();
            // If the fingers began 100 apart, were 120 apart at the last step and are 150 apart
            // now, scale is 1.5 and stepScale is 1.25.
            step.scale = now / pinchStartSpread_;
            step.stepScale = now / pinchLastSpread_;
            pinchLastCentre_ = step.centre;
            pinchLastSpread_ = now;
            if (onPinchMoved) {
                onPinchMoved(step);
            }
            break;
        }
        case State::Idle:
            break;
    }
}

void GestureRecognizer::beginDrag(Finger& f, Vec2 from) {
    state_ = State::Dragging;
    keepForMe(f.touch.get());
    dragLast_ = from;
    // Copied before the callback, because a cancel() inside it empties fingers_ and leaves `f`
    // referring to a removed element.
    const Vec2 to = f.location;
    if (onDragBegan) {
        onDragBegan(from);
    }
    if (state_ != State::Dragging) {
        return;  // the callback dropped the gesture
    }
    if (to != from) {
        dragLast_ = to;
        if (onDragMoved) {
            onDragMoved(to, to - from);
        }
    }
}

void GestureRecognizer::touchEnded(Touch* touch, bool cancelled) {
    const int id = touch->id();
    // Ignored ids go first and are removed here, so that a later touch reusing the id is not
    // swallowed by mistake.
    auto ig = std::find(ignored_.begin(), ignored_.end(), id);
    if (ig != ignored_.end()) {
        ignored_.erase(ig);
        return;
    }
    Finger* f = finger(id);
    if (!f) {
        return;
    }
    RefPtr<GestureRecognizer> self(this);
    const Vec2 at = touch->location();
    switch (state_) {
        case State::Possible:
            fingers_.clear();
            state_ = State::Idle;
            // A cancelled touch that was still a possible tap ends silently, whereas a cancelled
            // drag reports onDragEnded just as a lift does.
            if (!cancelled && onTap) {
                onTap(at);
            }
            break;
        case State::Dragging:
            fingers_.clear();
            state_ = State::Idle;
            if (onDragEnded) {
                onDragEnded();
            }
            break;
        case State::Pinching: {
            // `f` points into the vector, so the subtraction gives its index. After the erase `f`
            // must not be used, and the remaining finger is at index 0.
            fingers_.erase(fingers_.begin() + (f - fingers_.data()));
            if (cancelled) {
                // Something took the finger away (an overlay, a scene change): the whole
                // gesture goes, and the other finger acts on nothing more.
                endGesture();
                return;
            }
            state_ = State::Dragging;
            if (onPinchEnded) {
                onPinchEnded();
            }
            if (state_ == State::Dragging && !fingers_.empty()) {
                // The finger left down pans on from where it is.
                dragLast_ = fingers_[0].location;
                // The remaining finger needs no slop to start this drag, and its own lift later
                // reports onDragEnded, not a tap.
                if (onDragBegan) {
                    onDragBegan(dragLast_);
                }
            }
            break;
        }
        case State::Idle:
            break;
    }
}

// Reports the end of the pinch, which cancel() does not. The cancelled finger is already erased by
// then, so only the one still down is put in ignored_.
void GestureRecognizer::endGesture() {
    for (const Finger& f : fingers_) {
        ignored_.push_back(f.id);
    }
    fingers_.clear();
    state_ = State::Idle;
    if (onPinchEnded) {
        onPinchEnded();
    }
}

}  // namespace q2d
