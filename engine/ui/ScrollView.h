#pragma once
// A window onto a larger content node that the player drags. It watches every touch that
// begins inside it before its own buttons do: a touch that moves further than a few points
// becomes a drag, and the button it began on is released without being pressed. After the
// finger lifts the content glides on and slows down; dragged or carried past an end it
// stretches and springs back when bounce is on, and stops at the end when it is off.
//
// The node's content size is the size of the window; the scrolled content has a size of its
// own (setScrollSize) and lives in container(). Offsets are the container's position: 0 at
// the start (left or bottom end), negative as the content moves left or down.

#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"

namespace q2d {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Node {
  public:
    static RefPtr<ScrollView> create(Size viewSize);
    bool initWithViewSize(Size viewSize);

    void setViewSize(Size s) { setContentSize(s); }
    Size viewSize() const { return contentSize(); }
    void setScrollSize(Size s);
    Size scrollSize() const { return scrollSize_; }
    Node* container() const { return container_; }

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection direction() const { return direction_; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    void setTouchEnabled(bool t) { touchEnabled_ = t; }
    bool isTouchEnabled() const { return touchEnabled_; }

    Vec2 contentOffset() const;
    void setContentOffset(Vec2 offset);
    Vec2 minOffset() const;
    Vec2 maxOffset() const { return {0, 0}; }
    bool isDragging() const { return dragging_; }
    // Still gliding or springing back.
    bool isMoving() const;

    void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity) override;
    void onExit() override;

    // How far (points) a finger must travel before a touch counts as a drag.
    static constexpr float kDragThreshold = 8.0f;

  private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded();
    void tick(float dt);
    Vec2 axisMask() const;
    Vec2 clampOffset(Vec2 o) const;

    Node* container_ = nullptr;
    Size scrollSize_;
    ScrollDirection direction_ = ScrollDirection::Horizontal;
    bool bounce_ = true;
    bool touchEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 lastOffset_;
    Vec2 pendingDrag_;
    RefPtr<TouchListener> listener_;
};

}  // namespace q2d
