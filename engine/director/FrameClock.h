#pragma once
// The one frame clock every back end drives: SDL's event loop with the steady clock, the
// page's requestAnimationFrame with its time stamps, the headless harness with virtual time.
// A back end hands it the time now; the clock says whether a frame is due and by how much the
// director steps, so the back ends cannot disagree about time.
//
// The rules:
// - A stall (a slow frame, a machine too busy, a debugger) is counted in full: the game's
//   timers fire once for every interval it covered, so the level clock loses nothing to a
//   hitch. A cap would silently give the player free time on a slow device.
// - Time away is skipped: while the application is in the background (animation stopped, the
//   page hidden) the back end calls skipAway(), and the first frame after it steps by one
//   interval, however long the absence.
// - Frames follow a schedule of one interval each; a frame asked for early (a screen faster
//   than the game) is not due. After falling more than a frame behind, the schedule starts
//   afresh instead of rushing frames to catch up.

#include <cstdint>

namespace q2d {

class FrameClock {
  public:
    // True when a frame is due at `now` (seconds on the back end's clock) for a game running
    // at `interval` seconds a frame. A quarter interval early still counts as due, so a
    // display refreshing at the game's own rate never skips a frame for jitter.
    bool isDue(double now, double interval) const;
    // The step of a frame drawn at `now`, which is then the last frame. `animationStarts` is
    // Director::animationStartCount(): when it changed since the last frame, animation came
    // back and the time away is skipped.
    double advance(double now, double interval, uint64_t animationStarts);
    // Starts the clock at `now` without a frame: the next advance() steps by the time since.
    void start(double now, uint64_t animationStarts) {
        started_ = true;
        starts_ = animationStarts;
        last_ = due_ = now;
    }
    // The time away (background, hidden page) does not count.
    void skipAway() { started_ = false; }
    // When the next frame is due on the schedule (seconds on the back end's clock); meaningful
    // after the first advance().
    double nextDue() const { return due_; }
    bool hasStarted() const { return started_; }

    // The interval a back end uses for the director's interval (kept within 1 ms .. 1 s).
    static double clampInterval(double interval);

  private:
    bool started_ = false;
    uint64_t starts_ = 0;
    double last_ = 0;
    double due_ = 0;
};

}  // namespace q2d
