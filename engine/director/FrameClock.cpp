#include "engine/director/FrameClock.h"

#include <algorithm>

namespace q2d {

double FrameClock::clampInterval(double interval) {
    if (!(interval > 0))
        return 1.0 / 60.0;
    return std::clamp(interval, 1.0 / 1000.0, 1.0);
}

bool FrameClock::isDue(double now, double interval) const {
    if (!started_)
        return true;
    return now >= due_ - clampInterval(interval) * 0.25;
}

double FrameClock::advance(double now, double interval, uint64_t animationStarts) {
    interval = clampInterval(interval);
    double dt = interval;
    if (!started_ || animationStarts != starts_) {
        // The first frame, or animation came back: no time has passed for the game.
        started_ = true;
        starts_ = animationStarts;
        due_ = now;
    } else {
        // All of the time since the last frame, however long a stall was.
        dt = std::max(0.0, now - last_);
    }
    last_ = now;
    due_ += interval;
    if (due_ + interval < now)
        due_ = now;  // fell behind: the schedule starts afresh
    return dt;
}

}  // namespace q2d
