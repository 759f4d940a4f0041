/*
 * Scrolls a container node by moving its position, from touches and from a timed tick. touchBegan
 * stops any glide and starts tracking; touchMoved turns enough travel into a drag and moves the
 * container; tick measures the drag's speed and, once the finger is up, applies the glide and the
 * spring. tracking_ means a finger is down, dragging_ that it has passed the threshold. Offsets at
 * rest lie between minOffset and zero on each axis.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/Backend.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace q2d {

namespace {
constexpr float kFriction = 3.0f;   // velocity falls by e^-3 each second
constexpr float kSpring = 12.0f;    // share of the overshoot undone per second (exp rate)
constexpr float kOverDrag = 0.5f;   // finger movement that counts beyond an end
constexpr float kStopSpeed = 5.0f;  // points per second below which gliding stops
constexpr float kMaxSpeed = 6000.0f;
}  // namespace

RefPtr<ScrollView> ScrollView::create(Size viewSize) {
    RefPtr<ScrollView> s = adopt(new ScrollView());
    if (!s->initWithViewSize(viewSize))
        return nullptr;
    return s;
}

bool ScrollView::initWithViewSize(Size viewSize) {
    if (!Node::init())
        return false;
    setContentSize(viewSize);
    RefPtr<Node> c = Node::create();
    c->setAnchorPoint({0, 0});
    c->setPosition(0, 0);
    container_ = c.get();
    addChild(c);
    scrollSize_ = viewSize;
    container_->setContentSize(viewSize);

    listener_ = TouchListener::create();
    // Leaves the touch to the buttons inside as well; they lose it only when touchMoved recognises
    // a drag.
    listener_->setSwallowTouches(false);
    listener_->setOffersBeforeDescendants(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch*, Event*) { touchEnded(); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchEnded(); };
    Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(listener_, this);
    schedule(&ScrollView::tick, 0.0f);
    return true;
}

void ScrollView::setScrollSize(Size s) {
    scrollSize_ = s;
    container_->setContentSize(s);
    // A smaller content can leave the old offset past the new end. In a 300-point window,
    // shrinking from 1000 to 500 points moves the lowest offset from -700 to -200, so -600 becomes
    // -200.
    setContentOffset(clampOffset(contentOffset()));
}

Vec2 ScrollView::axisMask() const {
    switch (direction_) {
        case ScrollDirection::Horizontal:
            return {1, 0};
        case ScrollDirection::Vertical:
            return {0, 1};
        case ScrollDirection::Both:
            break;
    }
    return {1, 1};
}

Vec2 ScrollView::contentOffset() const {
    return container_->position();
}

void ScrollView::setContentOffset(Vec2 offset) {
    container_->setPosition(offset);
}

Vec2 ScrollView::minOffset() const {
    const Size v = viewSize();
    // Content smaller than the window gives 0, not a positive number, so it cannot scroll and the
    // lower bound never exceeds the upper one, as std::clamp requires.
    return {std::min(0.0f, v.width - scrollSize_.width),
            std::min(0.0f, v.height - scrollSize_.height)};
}

Vec2 ScrollView::clampOffset(Vec2 o) const {
    const Vec2 lo = minOffset();
    return {std::clamp(o.x, lo.x, 0.0f), std::clamp(o.y, lo.y, 0.0f)};
}

bool ScrollView::isMoving() const {
    // The exact comparison can settle because tick snaps the offset onto the end once it is within
    // half a point.
    return velocity_.length() > 0.0f || clampOffset(contentOffset()) != contentOffset();
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!touchEnabled_ || tracking_ || !isVisibleInTree())
        return false;
    const Vec2 local = convertToNodeSpace(touch->location());
    const Size v = viewSize();
    if (!Rect(0, 0, v.width, v.height).containsPoint(local))
        return false;
    tracking_ = true;
    dragging_ = false;
    velocity_ = {};
    pendingDrag_ = {};
    lastOffset_ = contentOffset();
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!tracking_)
        return;
    // Finger movement in this view's own axes (the view may be scaled).
    const Vec2 now = convertToNodeSpace(touch->location());
    const Vec2 before = convertToNodeSpace(touch->previousLocation());
    const Vec2 mask = axisMask();
    Vec2 delta = {(now.x - before.x) * mask.x, (now.y - before.y) * mask.y};
    if (!dragging_) {
        const Vec2 start = convertToNodeSpace(touch->startLocation());
        // Only travel along the scrolling axes counts: in a horizontal view, a finger that moves
        // 20 points up and 5 across has travelled 5, and the button under it keeps the touch.
        const Vec2 travel = {(now.x - start.x) * mask.x, (now.y - start.y) * mask.y};
        if (travel.length() < kDragThreshold)
            return;
        dragging_ = true;
        delta = travel;  // the drag starts from where the finger went down
        lastOffset_ = contentOffset();
        // Passing this view's listener spares it from the cancel, so the drag goes on while the
        // buttons let go.
        Director::getInstance().eventDispatcher().cancelTouchForOthers(touch, listener_.get());
    }
    Vec2 o = contentOffset();
    const Vec2 lo = minOffset();
    auto moveAxis = [&](float pos, float d, float min) {
        // Judged from the position before the move, so the step that crosses an end counts in
        // full. With bounce on, from -4 a movement of 10 gives 6, and the next 10 gives 11. With
        // bounce off the first stops at 0.
        const bool beyond = pos > 0.0f || pos < min;
        float next = pos + (beyond ? d * kOverDrag : d);
        if (!bounce_)
            next = std::clamp(next, min, 0.0f);
        return next;
    };
    o.x = moveAxis(o.x, delta.x, lo.x);
    o.y = moveAxis(o.y, delta.y, lo.y);
    // Several moves may arrive between two ticks, so their sum is kept. It holds what the content
    // moved, not the finger, so stretching past an end builds up less speed.
    pendingDrag_ += o - contentOffset();
    setContentOffset(o);
}

void ScrollView::touchEnded() {
    tracking_ = false;
    if (!dragging_)
        return;
    dragging_ = false;
    // Scales both axes together, which caps the speed but keeps the direction.
    if (velocity_.length() > kMaxSpeed)
        velocity_ = velocity_ * (kMaxSpeed / velocity_.length());
}

void ScrollView::tick(float dt) {
    // Also guards the division by dt below.
    if (dt <= 0.0f)
        return;
    Vec2 o = contentOffset();
    if (dragging_) {
        // Velocity of the finger, smoothed over a few frames, for the glide after release.
        const Vec2 v = pendingDrag_ / dt;
        // Recent movement weighs most: a steady 1000 points per second reads as 700, 910, then
        // 973. A finger that pauses before lifting loses the speed as quickly, 1000 falling to
        // 300, 90, then 27, so the content hardly glides.
        velocity_ = velocity_ * 0.3f + v * 0.7f;
        pendingDrag_ = {};
        return;
    }
    if (tracking_)
        return;  // a finger rests on the view: hold still
    const Vec2 lo = minOffset();
    const Vec2 target = clampOffset(o);
    // Taken before the glide moves the content. An axis that passes an end during this tick may
    // keep its speed until the next one; an axis already beyond is handed to the spring below.
    const bool beyondX = o.x != target.x;
    const bool beyondY = o.y != target.y;
    // Glide.
    if (velocity_.length() > 0.0f) {
        o += velocity_ * dt;
        velocity_ = velocity_ * std::exp(-kFriction * dt);
        if (!bounce_) {
            // An axis that hits its end stops there while the other glides on.
            const Vec2 c = clampOffset(o);
            if (c.x != o.x)
                velocity_.x = 0;
            if (c.y != o.y)
                velocity_.y = 0;
            o = c;
        } else {
            // Beyond an end the glide is braked hard, then the spring takes over.
            if (o.x > 0.0f || o.x < lo.x)
                velocity_.x *= std::exp(-6.0f * kFriction * dt);
            if (o.y > 0.0f || o.y < lo.y)
                velocity_.y *= std::exp(-6.0f * kFriction * dt);
        }
        if (std::abs(velocity_.x) < kStopSpeed)
            velocity_.x = 0;
        if (std::abs(velocity_.y) < kStopSpeed)
            velocity_.y = 0;
    }
    // Spring back towards the end that was passed.
    const Vec2 t2 = clampOffset(o);
    // An exponential share keeps the spring's pace independent of the frame rate. At 60 ticks a
    // second k is about 0.18, so an overshoot of 40 points becomes about 33 after one tick.
    const float k = 1.0f - std::exp(-kSpring * dt);
    if (o.x != t2.x && (velocity_.x == 0 || beyondX)) {
        o.x += (t2.x - o.x) * k;
        if (std::abs(t2.x - o.x) < 0.5f)
            o.x = t2.x;
        velocity_.x = 0;
    }
    if (o.y != t2.y && (velocity_.y == 0 || beyondY)) {
        o.y += (t2.y - o.y) * k;
        if (std::abs(t2.y - o.y) < 0.5f)
            o.y = t2.y;
        velocity_.y = 0;
    }
    if (o != contentOffset())
        setContentOffset(o);
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity) {
    if (!isVisible())
        return;
    const Affine world = parentWorld * nodeToParentTransform();
    const Size v = viewSize();
    // The clip needs this view's own world transform, while Node::visit is handed the parent's.
    // The push and the pop must stay paired around it.
    renderer.pushClip(world.applyToRect({0, 0, v.width, v.height}));
    Node::visit(renderer, parentWorld, parentOpacity);
    renderer.popClip();
}

void ScrollView::onExit() {
    // If the end of the touch never arrives after leaving, a tracking_ left set would make
    // touchBegan refuse later touches.
    tracking_ = false;
    dragging_ = false;
    Node::onExit();
}

}  // namespace q2d
