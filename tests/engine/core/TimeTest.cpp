// Timers and actions against the director's one clock: exact timing, catch-up after a long
// frame, pause versus stopped animation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/Harness.h"

namespace q2d {
namespace {

// A node whose callbacks only count their calls, so a test can tell how often each timer fired.
// onSlow also keeps the dt it was handed.
struct Ticker : Node {
    int slow = 0;
    int fast = 0;
    int frames = 0;
    std::vector<float> slowArgs;
    int stopAfter = -1;
    void onSlow(float dt) {
        ++slow;
        slowArgs.push_back(dt);
        // Unscheduling happens inside the running callback, so the scheduler must cope with a
        // timer that goes away while it is firing. The default of -1 keeps the timer for good.
        if (stopAfter >= 0 && slow >= stopAfter)
            unschedule(&Ticker::onSlow);
    }
    void onFast(float) { ++fast; }
    void onFrame(float) { ++frames; }
};

class TimeTest : public ::testing::Test {
  protected:
    // Declared before the scene so that it is built first and destroyed last: members go in
    // reverse order, and the scene is released while the harness still exists.
    Harness h;
    RefPtr<Scene> scene = Scene::create();
    // A plain pointer: once SetUp returns, the scene is what keeps the node alive, so a test that
    // removes the node must not read t afterwards.
    Ticker* t = nullptr;

    void SetUp() override {
        RefPtr<Ticker> ticker = makeInitialised<Ticker>();
        t = ticker.get();
        scene->addChild(ticker);
    }
};

TEST_F(TimeTest, IntervalsFireOnTimeAndOnlyWhileRunning) {
    t->schedule(&Ticker::onSlow, 0.5f);
    t->schedule(&Ticker::onFrame, 0.0f);
    h.advance(2.0);  // not running yet: nothing
    EXPECT_EQ(t->slow, 0);
    h.runScene(scene);
    h.step(29);
    EXPECT_EQ(t->slow, 0);
    h.step(1);  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(t->slow, 1);
    // 29 s at 60 frames a second are the 1740 frames counted below; with the 30 single steps
    // before them the running time comes to 29.5 s.
    h.advance(29.5 - 0.5);
    EXPECT_EQ(t->slow, 59);               // 59 half-second steps in 29.5 s
    EXPECT_EQ(t->frames, 1 + 30 + 1740);  // the first frame (dt 0) counts as a frame too
    // An interval callback is handed its interval, 0.5, and not the 1/60 s of the frame it fired
    // in.
    EXPECT_FLOAT_EQ(t->slowArgs.front(), 0.5f);
}

TEST_F(TimeTest, ALongFrameFiresEveryIntervalItCovers) {
    t->schedule(&Ticker::onSlow, 0.5f);
    t->schedule(&Ticker::onFast, 0.1f);
    h.runScene(scene);
    // One frame of 2.25 s holds four steps of 0.5 s with 0.25 s left over, and 22 steps of 0.1 s
    // with 0.05 s left over.
    h.stepBy(2.25);
    EXPECT_EQ(t->slow, 4);
    EXPECT_EQ(t->fast, 22);
    h.stepBy(0.25);  // the remainder carries over
    EXPECT_EQ(t->slow, 5);
}

TEST_F(TimeTest, SchedulingAgainOnlyChangesTheInterval) {
    h.runScene(scene);
    t->schedule(&Ticker::onSlow, 1.0f);
    h.advance(0.5);
    t->schedule(&Ticker::onSlow, 1.0f);  // does not restart the count, does not add a second
    h.advance(0.5);
    EXPECT_EQ(t->slow, 1);
    // The shorter interval replaces the old one on the same timer: one firing so far plus four in
    // the next second makes five.
    t->schedule(&Ticker::onSlow, 0.25f);
    h.advance(1.0);
    EXPECT_EQ(t->slow, 5);
    EXPECT_EQ(Director::getInstance().scheduler().timerCount(t), 1u);
}

TEST_F(TimeTest, ACallbackCanUnscheduleItselfAndOthersStop) {
    h.runScene(scene);
    t->stopAfter = 3;
    t->schedule(&Ticker::onSlow, 0.1f);
    t->schedule(&Ticker::onFast, 0.1f);
    h.stepBy(1.0);  // would be 10 firings; the callback stops itself after 3
    EXPECT_EQ(t->slow, 3);
    // The other timer gets all its ten firings in the same long frame, although its neighbour was
    // removed partway through.
    EXPECT_EQ(t->fast, 10);
    EXPECT_TRUE(t->isScheduled(&Ticker::onFast));
    EXPECT_FALSE(t->isScheduled(&Ticker::onSlow));
    t->unscheduleAllCallbacks();
    h.advance(1.0);
    EXPECT_EQ(t->fast, 10);
}

TEST_F(TimeTest, PauseFreezesTimersAndActionsButKeepsDrawing) {
    h.runScene(scene);
    t->schedule(&Ticker::onSlow, 0.5f);
    t->runAction(MoveTo::create(1.0, {100, 0}));
    h.advance(0.5);
    EXPECT_EQ(t->slow, 1);
    EXPECT_FLOAT_EQ(t->position().x, 50);
    Director::getInstance().pause();
    const uint64_t framesBefore = h.backend().renderer().frameCount();
    // The pause holds back 10 s of game time while 600 frames are still drawn, so the timer and
    // the move both resume from their halfway points.
    h.advance(10.0);
    EXPECT_EQ(t->slow, 1);
    EXPECT_FLOAT_EQ(t->position().x, 50);
    EXPECT_EQ(h.backend().renderer().frameCount(), framesBefore + 600);  // still drawing
    Director::getInstance().resume();
    h.advance(0.5);
    EXPECT_EQ(t->slow, 2);
    EXPECT_FLOAT_EQ(t->position().x, 100);
}

TEST_F(TimeTest, StoppedAnimationDrawsNothingAndDoesNotCountTheTimeAway) {
    h.runScene(scene);
    t->schedule(&Ticker::onSlow, 0.5f);
    h.advance(0.25);
    Director::getInstance().stopAnimation();
    const uint64_t framesBefore = h.backend().renderer().frameCount();
    const double timeBefore = h.time();
    // Neither ordinary frames nor one long step may move the clock here. The timer keeps the 0.25
    // s it had gathered, and another 0.25 s after the restart makes it fire.
    h.advance(30.0);
    h.stepBy(30.0);
    EXPECT_EQ(h.backend().renderer().frameCount(), framesBefore);
    EXPECT_EQ(t->slow, 0);
    EXPECT_DOUBLE_EQ(h.time(), timeBefore);
    const uint64_t starts = Director::getInstance().animationStartCount();
    Director::getInstance().startAnimation();
    EXPECT_EQ(Director::getInstance().animationStartCount(), starts + 1);
    h.advance(0.25);
    EXPECT_EQ(t->slow, 1);  // carried on where it stood
}

TEST_F(TimeTest, ActionsFinishExactlyOnTimeAndAreReleased) {
    h.runScene(scene);
    t->setOpacity(0);
    // Held here as well, so that the reference count can still be read once the action has ended.
    RefPtr<Action> fade = FadeIn::create(1.0);
    t->runAction(fade);
    h.advance(0.5);
    EXPECT_NEAR(t->opacity(), 128, 1);
    // 59 of 60 frames have passed, which puts the opacity near 251: the fade must not reach 255 a
    // frame early.
    h.step(29);
    EXPECT_LT(t->opacity(), 255);
    EXPECT_EQ(t->numberOfRunningActions(), 1u);
    h.step(1);
    EXPECT_EQ(t->opacity(), 255);
    EXPECT_EQ(t->numberOfRunningActions(), 0u);
    EXPECT_EQ(fade->referenceCount(), 1u);  // only ours is left: the manager let go
}

TEST_F(TimeTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    h.runScene(scene);
    std::vector<std::pair<std::string, double>> log;
    t->setOpacity(0);
    t->runAction(Sequence::create({
        DelayTime::create(1.0),
        FadeIn::create(1.0),
        CallFunc::create([&] { log.emplace_back("faded", h.time()); }),
        DelayTime::create(4.0),
        FadeOut::create(1.0),
        CallFunc::create([&] { log.emplace_back("gone", h.time()); }),
    }));
    h.advance(1.0);
    EXPECT_EQ(t->opacity(), 0);
    h.advance(0.5);
    EXPECT_NEAR(t->opacity(), 128, 1);
    // Now at 6.0 s: the fade-in ended at 2.0 and the 4 s delay has just run out, so the fade-out
    // has yet to show.
    h.advance(4.5);
    EXPECT_EQ(t->opacity(), 255);
    h.advance(1.0);
    EXPECT_EQ(t->opacity(), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NEAR(log[0].second, 2.0, 1e-6);
    EXPECT_NEAR(log[1].second, 7.0, 1e-6);

    // One long frame runs the whole sequence, calls included, in order.
    log.clear();
    t->runAction(Sequence::create(
        {DelayTime::create(0.3), CallFunc::create([&] { log.emplace_back("a", 0); }),
         MoveTo::create(0.3, {10, 10}), CallFunc::create([&] { log.emplace_back("b", 0); })}));
    // The steps need only 0.6 s in total, so a single 5 s frame has to pass its leftover time
    // through all four.
    h.stepBy(5.0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, "a");
    EXPECT_EQ(t->position(), Vec2(10, 10));
}

TEST_F(TimeTest, SpawnRunsSideBySideAndEndsWithTheLongest) {
    h.runScene(scene);
    t->setOpacity(0);
    t->runAction(Spawn::create(
        {FadeIn::create(0.3), MoveTo::create(0.5, {0, 100}), ScaleTo::create(0.5, 2.0f, 3.0f)}));
    h.advance(0.3);
    EXPECT_EQ(t->opacity(), 255);
    // The move is 0.3 s into its 0.5 s, so y is 60 of 100. The finished fade does not end the
    // group, which counts as one running action.
    EXPECT_NEAR(t->position().y, 60, 0.01);
    EXPECT_EQ(t->numberOfRunningActions(), 1u);
    h.advance(0.2);
    EXPECT_EQ(t->position(), Vec2(0, 100));
    EXPECT_FLOAT_EQ(t->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(t->scaleY(), 3.0f);
    EXPECT_EQ(t->numberOfRunningActions(), 0u);
}

TEST_F(TimeTest, ACallThatRemovesItsNodeEndsTheSequenceSafely) {
    h.runScene(scene);
    int after = 0;
    t->runAction(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { t->removeFromParent(); }),
                          CallFunc::create([&] { ++after; })}));
    h.advance(0.5);
    // Removing the node drops its actions, so the call that follows in the sequence never runs.
    // The checks go through the scene and the action manager, not through t.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(Director::getInstance().actionManager().totalActions(), 0u);
}

// An action started by a timer callback begins at the moment the timer fired: a one-second
// fade is half done half a second later and ends one second after the callback, not a frame
// early. Started between frames (as a touch would), it runs just as long.
TEST_F(TimeTest, AnActionStartedByATimerRunsItsFullLength) {
    struct Case {
        const char* from;
        // Takes the function that starts the action and arranges when it is called: from a timer,
        // or right away.
        std::function<void(std::function<void()>)> start;
    };
    const Case cases[] = {
        {"a timer of 0.5 s",
         [&](std::function<void()> go) { t->scheduleOnce(std::move(go), 0.5f, "go"); }},
        {"a timer of every frame",
         [&](std::function<void()> go) { t->scheduleOnce(std::move(go), 0.0f, "go"); }},
        {"between frames", [&](const std::function<void()>& go) { go(); }},
    };
    h.runScene(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        double started = -1, ended = -1;
        t->setOpacity(0);
        c.start([&] {
            started = h.time();
            t->runAction(Sequence::create(
                {FadeIn::create(1.0), CallFunc::create([&] { ended = h.time(); })}));
        });
        // Steps until the timer has called back; in the case between frames the action has already
        // started and no step is taken.
        while (started < 0)
            h.step();
        h.advance(0.5);
        EXPECT_NEAR(t->opacity(), 128, 1);
        // 30 frames and then 29 leave the fade one frame short, so ended must still be -1. The
        // next step completes the 60 frames, before the locals captured by reference go out of
        // scope.
        h.advance(0.5 - Harness::kFrame);
        EXPECT_LT(ended, 0) << "ended a frame early";
        h.step();
        EXPECT_NEAR(ended - started, 1.0, 1e-6);
    }
}

}  // namespace
}  // namespace q2d
