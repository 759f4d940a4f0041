/*
 * Decides at draw time whether the strip appears, by asking the held view for its zoom on every
 * visit, so nothing has to switch it when the zoom changes.
 */
#include "gameplay/FixedStrip.h"

#include "engine/backends/Backend.h"
#include "gameplay/ZoomView.h"

q2d::RefPtr<FixedStrip> FixedStrip::create(ZoomView& view, q2d::Rect screenRect) {
    q2d::RefPtr<FixedStrip> strip = q2d::adopt(new FixedStrip());
    if (!strip->init()) {
        return nullptr;
    }
    strip->view_ = q2d::RefPtr<ZoomView>(&view);
    strip->rect_ = screenRect;
    return strip;
}

FixedStrip::~FixedStrip() = default;

bool FixedStrip::isShowing() const {
    return isVisible() && view_ && view_->zoom() > ZoomView::kMinZoom;
}

void FixedStrip::visit(q2d::Renderer& renderer, const q2d::Affine& parentWorld,
                       uint8_t parentOpacity) {
    if (!isShowing()) {
        return;
    }
    // rect_ goes through this node's own transform too, so moving the node moves the clip with its
    // children. Returning before the push keeps pushClip and popClip paired.
    renderer.pushClip((parentWorld * nodeToParentTransform()).applyToRect(rect_));
    Node::visit(renderer, parentWorld, parentOpacity);
    renderer.popClip();
}
