#pragma once
// A window system without windows: openView notes the title and hands back a configurable size
// (1024 x 768 points unless told otherwise); frame interval changes are noted.

#include <string>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

class HeadlessWindowSystem : public WindowSystem {
  public:
    Size openView(const std::string& title, const ContextAttributes& attributes) override;
    void setFrameInterval(double seconds) override;

    // The size the next openView returns.
    void setViewSize(Size size) { viewSize_ = size; }
    Size viewSize() const { return viewSize_; }

    // Titles of the views opened, in order.
    const std::vector<std::string>& openedViews() const { return titles_; }
    const ContextAttributes& lastAttributes() const { return attributes_; }
    // Every interval set, in order; frameInterval() is the last (0 before any).
    const std::vector<double>& frameIntervals() const { return intervals_; }
    double frameInterval() const { return intervals_.empty() ? 0.0 : intervals_.back(); }

  private:
    Size viewSize_{1024.0f, 768.0f};
    std::vector<std::string> titles_;
    ContextAttributes attributes_;
    std::vector<double> intervals_;
};

}  // namespace q2d
