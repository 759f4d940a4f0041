#pragma once
// A part of the screen that the zoom leaves as it is at 1x, drawn over a zoomed view: the
// level pictures paint the tray's shelf (its slots, the clock and score plates) along their
// bottom edge, and the shelf must stay put under the tray and the buttons while the scene
// zooms. Its children are drawn clipped to a rectangle of the screen, and only while the view
// is zoomed in (at 1x the picture beneath shows the same).

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ZoomView;

class FixedStrip : public q2d::Node {
  public:
    // Shows its children inside `screenRect` (points of the parent, which must not move) while
    // `view` is zoomed in.
    static q2d::RefPtr<FixedStrip> create(ZoomView& view, q2d::Rect screenRect);

    q2d::Rect screenRect() const { return rect_; }
    // Drawn now: the view is zoomed in.
    bool isShowing() const;

    void visit(q2d::Renderer& renderer, const q2d::Affine& parentWorld,
               uint8_t parentOpacity) override;

  protected:
    FixedStrip() = default;
    ~FixedStrip() override;

  private:
    q2d::RefPtr<ZoomView> view_;  // a sibling; held so the strip never outlives what it asks
    q2d::Rect rect_;
};
