#pragma once
// The part of the gameplay screen that zooms and pans: the level's picture, its objects and
// what plays over them (sparkles, the floating scores). The heads-up display, the tray and the
// overlays are not in it.
//
// Two fingers zoom it about their centre, from 1x to 2.5x, and move it with their centre; one
// finger (or the mouse) drags it; the wheel or a trackpad pinch zooms it about the pointer. It
// never shows beyond the scene's edges: at 1x it is the whole screen and holds still.
//
// Taps are not its business. A touch that stays a tap goes on to the object buttons inside it
// and to the layer behind it as if the view were not there; a touch that becomes a drag or a
// pinch is taken from them (engine/input/GestureRecognizer.h), so a gesture never finds an
// object and never costs points.
//
// Coordinates: "view points" are the scene's own, as at 1x (a child placed at a view point p
// shows on screen at toScreen(p)); "screen points" are the layer's.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/input/EventListener.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/scene/Node.h"

class ZoomView : public q2d::Node {
  public:
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 2.5f;
    // The zoom factor of one wheel notch.
    static constexpr float kWheelStep = 1.2f;
    // Time the view takes to glide to show a point (reveal).
    static constexpr double kRevealSeconds = 0.4;

    // A view over a scene of `sceneSize` points, placed at the layer's origin.
    static q2d::RefPtr<ZoomView> create(q2d::Size sceneSize);
    bool initWithSceneSize(q2d::Size sceneSize);

    float zoom() const { return scale(); }
    // Where the view shows now: the screen point of the view's origin.
    q2d::Vec2 offset() const { return position(); }
    q2d::Vec2 toScreen(q2d::Vec2 viewPoint) const;
    q2d::Vec2 toView(q2d::Vec2 screenPoint) const;

    // Zooms by `factor` keeping the view point under `screenPoint` where it is (as far as the
    // edges allow), within 1x to 2.5x.
    void zoomAbout(q2d::Vec2 screenPoint, float factor);
    // Moves the view with a finger that moved by `screenDelta`.
    void panBy(q2d::Vec2 screenDelta);
    // Back to 1x showing the whole scene; a gesture in progress acts on nothing more.
    void reset();
    // Glides, at the zoom it has, until `viewPoint` shows at least `margin` points inside
    // `window` (screen points), as far as the edges allow; nothing moves when it shows already.
    void reveal(q2d::Vec2 viewPoint, q2d::Rect window, float margin);
    bool isGliding() const { return numberOfRunningActions() > 0; }

    // The bottom `points` of the screen show a part of the scene that does not zoom (the
    // tray's shelf, FixedStrip): zoomed in, the view never brings the scene's own copy of that
    // part up above it, so the scene ends at the strip's top edge. 0 (none) unless set.
    void setFixedBottom(float points) { fixedBottom_ = points; }

    // Asked before every step of a gesture and every wheel notch: while it says no (something
    // covers the view), they act on nothing and the gesture in progress is dropped.
    void setGate(std::function<bool()> open) { gate_ = std::move(open); }

    q2d::GestureRecognizer& gestures() { return *gestures_; }

  protected:
    ZoomView() = default;
    ~ZoomView() override;

  private:
    bool open();
    // The view's offset at zoom `s` pulled back inside the scene's edges.
    q2d::Vec2 clampOffset(q2d::Vec2 o, float s) const;
    void place(q2d::Vec2 o, float s);

    q2d::Size scene_;
    float fixedBottom_ = 0.0f;
    std::function<bool()> gate_;
    q2d::RefPtr<q2d::GestureRecognizer> gestures_;
    q2d::RefPtr<q2d::ScrollListener> wheel_;
};
