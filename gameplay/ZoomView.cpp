#include "gameplay/ZoomView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

q2d::RefPtr<ZoomView> ZoomView::create(q2d::Size sceneSize) {
    q2d::RefPtr<ZoomView> view = q2d::adopt(new ZoomView());
    if (!view->initWithSceneSize(sceneSize)) {
        return nullptr;
    }
    return view;
}

ZoomView::~ZoomView() = default;

bool ZoomView::initWithSceneSize(q2d::Size sceneSize) {
    if (!Node::init()) {
        return false;
    }
    scene_ = sceneSize;
    setContentSize(sceneSize);
    setAnchorPoint({0, 0});
    setPosition(0, 0);

    q2d::EventDispatcher& dispatcher = q2d::Director::getInstance().eventDispatcher();
    gestures_ = q2d::GestureRecognizer::create();
    gestures_->attach(dispatcher, this);
    gestures_->onDragBegan = [this](q2d::Vec2) {
        if (open()) {
            stopAllActions();
        }
    };
    gestures_->onDragMoved = [this](q2d::Vec2, q2d::Vec2 delta) {
        if (open()) {
            panBy(delta);
        }
    };
    gestures_->onPinchBegan = [this](q2d::Vec2) {
        if (open()) {
            stopAllActions();
        }
    };
    gestures_->onPinchMoved = [this](const q2d::GestureRecognizer::Pinch& step) {
        if (!open()) {
            return;
        }
        // The scene point that was between the fingers stays between them: zoom about the
        // last centre, then follow the centre to where it is now.
        const q2d::Vec2 under = toView(step.previousCentre);
        const float s = std::clamp(zoom() * step.stepScale, kMinZoom, kMaxZoom);
        place(step.centre - under * s, s);
    };

    wheel_ = q2d::ScrollListener::create();
    wheel_->onScroll = [this](q2d::Vec2 at, float steps, q2d::Event*) {
        if (!open() || !isVisibleInTree()) {
            return false;
        }
        stopAllActions();
        zoomAbout(at, std::pow(kWheelStep, steps));
        return true;
    };
    dispatcher.addListenerWithSceneGraphPriority(wheel_, this);
    return true;
}

bool ZoomView::open() {
    if (!gate_ || gate_()) {
        return true;
    }
    gestures_->cancel();
    return false;
}

q2d::Vec2 ZoomView::toScreen(q2d::Vec2 viewPoint) const {
    return offset() + viewPoint * zoom();
}

q2d::Vec2 ZoomView::toView(q2d::Vec2 screenPoint) const {
    return (screenPoint - offset()) / zoom();
}

q2d::Vec2 ZoomView::clampOffset(q2d::Vec2 o, float s) const {
    // The scene, s times its size, must cover the screen it stands for: its lower-left corner
    // at or left of / below the screen's, its upper-right at or beyond the screen's. At the
    // bottom, the part under the fixed strip stays under it.
    const float minX = scene_.width * (1.0f - s);
    const float minY = scene_.height * (1.0f - s);
    const float maxY = fixedBottom_ * (1.0f - s);
    return {std::clamp(o.x, minX, 0.0f), std::clamp(o.y, minY, std::max(minY, maxY))};
}

void ZoomView::place(q2d::Vec2 o, float s) {
    setScale(s);
    setPosition(clampOffset(o, s));
}

void ZoomView::zoomAbout(q2d::Vec2 screenPoint, float factor) {
    if (!(factor > 0.0f)) {
        return;
    }
    const q2d::Vec2 under = toView(screenPoint);
    const float s = std::clamp(zoom() * factor, kMinZoom, kMaxZoom);
    place(screenPoint - under * s, s);
}

void ZoomView::panBy(q2d::Vec2 screenDelta) {
    place(offset() + screenDelta, zoom());
}

void ZoomView::reset() {
    stopAllActions();
    gestures_->cancel();
    place({0, 0}, kMinZoom);
}

void ZoomView::reveal(q2d::Vec2 viewPoint, q2d::Rect window, float margin) {
    const q2d::Vec2 at = toScreen(viewPoint);
    // The least move that brings the point inside the window, less its margin on every side
    // (when the window is too small for both margins, its middle).
    auto shift = [](float p, float lo, float hi) {
        if (lo > hi) {
            return (lo + hi) * 0.5f - p;
        }
        if (p < lo) {
            return lo - p;
        }
        if (p > hi) {
            return hi - p;
        }
        return 0.0f;
    };
    const q2d::Vec2 move{shift(at.x, window.minX() + margin, window.maxX() - margin),
                         shift(at.y, window.minY() + margin, window.maxY() - margin)};
    const q2d::Vec2 target = clampOffset(offset() + move, zoom());
    if (target == offset()) {
        return;
    }
    stopAllActions();
    runAction(q2d::MoveTo::create(kRevealSeconds, target));
}
