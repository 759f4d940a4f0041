/*
 * Notes views, attributes and frame intervals for tests to read back; openView() returns the
 * preset size and opens nothing.
 */
#include "engine/backends/headless/HeadlessWindowSystem.h"

namespace q2d {

Size HeadlessWindowSystem::openView(const std::string& title, const ContextAttributes& attributes) {
    titles_.push_back(title);
    attributes_ = attributes;
    return viewSize_;
}

void HeadlessWindowSystem::setFrameInterval(double seconds) {
    intervals_.push_back(seconds);
}

}  // namespace q2d
