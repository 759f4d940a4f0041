// The one frame clock the SDL loop, the page's animation frames and the headless harness all
// drive: how far a frame steps after a stall, after time away and after a restart, and when a
// frame is due. Then what the director says about the time until the next frame differs, by
// which a loop may sleep.
#include "engine/director/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace q2d {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FrameClockTest, StepsCountStallsInFullAndSkipTheTimeAway) {
    struct Frame {
        double now;         // the back end's time stamp of the frame
        bool awayBefore;    // the back end skipped time away (background, hidden page)
        uint64_t starts;    // the director's animation start count at the frame
        double expectedDt;  // the step the director is given
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"the first frame steps by one interval", {{100.0, false, 0, kFrame}}},
        {"steady frames step by the time between them",
         {{1.0, false, 0, kFrame},
          {1.0 + kFrame, false, 0, kFrame},
          {1.05, false, 0, 0.05 - kFrame}}},
        {"a stall of 0.8 s is counted in full (no cap)",
         {{1.0, false, 0, kFrame}, {1.8, false, 0, 0.8}, {1.8 + kFrame, false, 0, kFrame}}},
        {"a stall of a minute too", {{0.0, false, 0, kFrame}, {60.0, false, 0, 60.0}}},
        {"time in the background is skipped",
         {{1.0, false, 0, kFrame}, {500.0, true, 0, kFrame}, {500.0 + kFrame, false, 0, kFrame}}},
        {"animation started again is one interval, whatever the gap",
         {{1.0, false, 0, kFrame}, {30.0, false, 1, kFrame}, {30.5, false, 1, 0.5}}},
        {"a clock that goes back steps by nothing",
         {{5.0, false, 0, kFrame}, {4.0, false, 0, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameClock clock;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            if (f.awayBefore)
                clock.skipAway();
            EXPECT_NEAR(clock.advance(f.now, kFrame, f.starts), f.expectedDt, 1e-9)
                << "frame " << i;
        }
    }
}

TEST(FrameClockTest, FramesFollowTheScheduleAndStartAfreshWhenFarBehind) {
    FrameClock clock;
    const double interval = 1.0 / 30.0;  // a game at 30 frames on a 120 Hz screen
    EXPECT_TRUE(clock.isDue(10.0, interval));
    clock.advance(10.0, interval, 0);
    EXPECT_NEAR(clock.nextDue(), 10.0 + interval, 1e-12);
    EXPECT_FALSE(clock.isDue(10.0 + 1.0 / 120.0, interval));
    EXPECT_FALSE(clock.isDue(10.0 + 2.0 / 120.0, interval));
    EXPECT_TRUE(clock.isDue(10.0 + 3.0 / 120.0 + 0.001, interval));  // jitter: a little early
    clock.advance(10.0 + interval, interval, 0);
    EXPECT_NEAR(clock.nextDue(), 10.0 + 2 * interval, 1e-12);
    // Half a second late: no rush of frames to catch up, the schedule starts from now.
    clock.advance(10.5, interval, 0);
    EXPECT_NEAR(clock.nextDue(), 10.5, 1e-12);
    EXPECT_TRUE(clock.isDue(10.5, interval));
    // A nonsense interval is taken as 1/60 s; an absurd one is kept within 1 ms .. 1 s.
    EXPECT_DOUBLE_EQ(FrameClock::clampInterval(0.0), kFrame);
    EXPECT_DOUBLE_EQ(FrameClock::clampInterval(std::nan("")), kFrame);
    EXPECT_DOUBLE_EQ(FrameClock::clampInterval(1e-9), 0.001);
    EXPECT_DOUBLE_EQ(FrameClock::clampInterval(10.0), 1.0);
}

struct Ticker : Node {
    int ticks = 0;
    void tick(float) { ++ticks; }
    void frame(float) {}
};

// The harness drives the same clock with virtual time: a stall makes a timer fire for every
// interval it covered, and the time away does not count.
TEST(FrameClockTest, TheHarnessDrivesItTimersCatchUpAndTheBackgroundIsSkipped) {
    Harness h;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Ticker> ticker = makeInitialised<Ticker>();
    scene->addChild(ticker);
    h.runScene(scene);
    ticker->schedule(&Ticker::tick, 0.1f);
    h.step(3);
    h.stepBy(0.8);
    EXPECT_EQ(ticker->ticks, 8);
    EXPECT_NEAR(h.time(), 3 * kFrame + 0.8, 1e-9);
    Director::getInstance().stopAnimation();
    h.stepBy(100.0);
    Director::getInstance().startAnimation();
    h.step();
    EXPECT_NEAR(h.time(), 4 * kFrame + 0.8, 1e-9);
    EXPECT_EQ(ticker->ticks, 8);
}

TEST(FrameClockTest, TheDirectorSaysHowLongUntilTheNextFrameDiffers) {
    const double never = std::numeric_limits<double>::infinity();
    Harness h;
    Director& d = Director::getInstance();
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Ticker> ticker = makeInitialised<Ticker>();
    scene->addChild(ticker);
    h.runScene(scene);
    EXPECT_EQ(d.timeUntilNextFrame(), never) << "a still screen";

    ticker->schedule(&Ticker::tick, 0.5f);
    h.advance(0.2);
    EXPECT_NEAR(d.timeUntilNextFrame(), 0.3, 1e-6) << "the next timer";
    ticker->scheduleOnce([] {}, 0.1f, "soon");
    EXPECT_NEAR(d.timeUntilNextFrame(), 0.1, 1e-6) << "the nearer of two timers";
    d.pause();
    EXPECT_EQ(d.timeUntilNextFrame(), never) << "paused: timers stand still";
    d.resume();
    ticker->schedule(&Ticker::frame, 0.0f);
    EXPECT_EQ(d.timeUntilNextFrame(), 0.0) << "a timer of every frame (particles, a count-up)";
    ticker->unschedule(&Ticker::frame);
    ticker->unscheduleAllCallbacks();
    EXPECT_EQ(d.timeUntilNextFrame(), never);

    ticker->runAction(DelayTime::create(1.0));
    EXPECT_EQ(d.timeUntilNextFrame(), 0.0) << "a running action";
    h.advance(1.1);
    EXPECT_EQ(ticker->numberOfRunningActions(), 0u);
    EXPECT_EQ(d.timeUntilNextFrame(), never) << "the action is over";

    d.pushScene(TransitionFade::create(0.5, Scene::create()));
    EXPECT_EQ(d.timeUntilNextFrame(), 0.0) << "a scene change waits for the next frame";
    h.step();
    ASSERT_TRUE(d.isInTransition());
    EXPECT_EQ(d.timeUntilNextFrame(), 0.0) << "a fade";
    h.advance(0.6);
    EXPECT_FALSE(d.isInTransition());
    h.step();
    EXPECT_EQ(d.timeUntilNextFrame(), never) << "the new screen stands still";
}

}  // namespace
}  // namespace q2d
