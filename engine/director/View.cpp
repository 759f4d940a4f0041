/*
 * Makes views in two ways: by asking the back end's window system for a window and taking the size
 * it returns, or from a size the caller already has.
 */
#include "engine/director/View.h"

namespace q2d {

namespace {
ContextAttributes g_attributes;
}

RefPtr<View> View::create(const std::string& name) {
    // Stays the size when no back end is in or it has no window system.
    Size size{1024, 768};
    if (hasBackend() && backend().windows)
        size = backend().windows->openView(name, g_attributes);
    return q2d::adopt(new View(name, size));
}

RefPtr<View> View::adopt(const std::string& name, Size frameSize) {
    return q2d::adopt(new View(name, frameSize));
}

void View::setContextAttributes(const ContextAttributes& attributes) {
    g_attributes = attributes;
}

const ContextAttributes& View::contextAttributes() {
    return g_attributes;
}

}  // namespace q2d
