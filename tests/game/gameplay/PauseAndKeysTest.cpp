// Pausing a level with the pause button and the back key, and keys that do nothing.

#include "engine/director/Director.h"
#include "engine/text/Label.h"
#include "overlays/GameOverPopUp.h"
#include "overlays/PausePopover.h"
#include "tests/game/gameplay/GameplaySupport.h"

namespace gameplay_test {
namespace {

class PauseAndKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        play = enterLevel(game, 1);
        ASSERT_NE(play, nullptr);
        game.advance(3.0);
        game.backend().audio().clearCalls();
    }

    static bool paused() { return q2d::Director::getInstance().isPaused(); }
    void tapResume() { game.tap(designPoint(256, 300)); }
    void tapPause() { game.tap(designPoint(311, 40)); }

    GameHarness game{q2d::Size{1024, 768}};
    GamePlayScene* play = nullptr;
};

TEST_F(PauseAndKeys, BackKeyPausesOnlyTheFirstTimeInTheProcess) {
    game.key(q2d::KeyCode::Back);
    ASSERT_EQ(overlays<PausePopover>(play).size(), 1u);
    EXPECT_TRUE(paused());
    game.advance(5.0);
    EXPECT_EQ(play->timeLabel->string(), "00:03");

    // The overlay takes every touch: object 1 cannot be found beneath it.
    game.tap(objectPoint(1, 1));
    EXPECT_FALSE(play->objFound[0]);
    EXPECT_EQ(currentScore, 0);

    tapResume();
    EXPECT_FALSE(paused());
    game.advance(1.0);
    EXPECT_EQ(play->timeLabel->string(), "00:04");
    game.tap(objectPoint(1, 1));
    EXPECT_TRUE(play->objFound[0]);

    // From now on the back key does nothing ...
    game.key(q2d::KeyCode::Back);
    EXPECT_EQ(overlays<PausePopover>(play).size(), 1u);
    EXPECT_FALSE(paused());
    // ... while the pause button still works.
    tapPause();
    EXPECT_EQ(overlays<PausePopover>(play).size(), 2u);
    EXPECT_TRUE(paused());
    tapResume();
    EXPECT_FALSE(paused());

    // Not even in a later level.
    GamePlayScene* next = enterLevel(game, 2, 1.0);
    ASSERT_NE(next, nullptr);
    game.key(q2d::KeyCode::Back);
    EXPECT_TRUE(overlays<PausePopover>(next).empty());
    EXPECT_FALSE(paused());
    game.tap(designPoint(311, 40));
    EXPECT_EQ(overlays<PausePopover>(next).size(), 1u);
}

// A finger held on something that acts when it lifts, while the back key pauses: lifting it
// under the pause overlay does nothing, and the level plays on normally after resume.
struct HeldTarget {
    const char* name;
    int findsBefore;      // objects 1.. found first
    bool waitForHint;     // let the meter fill so the hint button acts
    int heldObject;       // the object held, or 0 for a button
    DesignXY heldButton;  // used when heldObject is 0
};

void PrintTo(const HeldTarget& t, std::ostream* os) {
    *os << t.name;
}

class HeldUnderPause : public PauseAndKeys, public ::testing::WithParamInterface<HeldTarget> {};

TEST_P(HeldUnderPause, LiftingTheFingerActsOnNothing) {
    const HeldTarget& c = GetParam();
    for (int n = 1; n <= c.findsBefore; ++n) {
        game.tap(objectPoint(1, n));
    }
    ASSERT_EQ(gameStat, c.findsBefore);
    if (c.waitForHint) {
        game.advance(30.0);
        ASSERT_TRUE(play->hintReady);
        ASSERT_TRUE(play->hintBtn->isEnabled());
    }
    game.backend().audio().clearCalls();
    const int score = currentScore;
    const q2d::Vec2 held =
        c.heldObject ? objectPoint(1, c.heldObject) : designPoint(c.heldButton.x, c.heldButton.y);

    game.touchDown(held);
    game.step();
    game.key(q2d::KeyCode::Back);
    game.step();
    game.touchUp(held);
    game.step();

    EXPECT_TRUE(paused());
    EXPECT_EQ(overlays<PausePopover>(play).size(), 1u);
    EXPECT_TRUE(overlays<GameOverPopUp>(play).empty());
    EXPECT_EQ(gameStat, c.findsBefore);
    EXPECT_EQ(currentScore, score);
    EXPECT_TRUE(effects(play, "Particles/Hint_ZT.plist").empty());
    EXPECT_TRUE(game.audioCalls().empty());

    // Resume: the level goes on, and what was held acts when tapped again.
    tapResume();
    ASSERT_FALSE(paused());
    game.advance(1.0);
    game.tap(held);
    if (c.heldObject == 10) {
        ASSERT_EQ(overlays<GameOverPopUp>(play).size(), 1u);
        EXPECT_FALSE(paused());
        // The overlay's animations run: the first star has flown in after a second.
        game.advance(1.5);
        EXPECT_GT(visibleDraws(game, "Final_Images/GameOverPopup/GOStar1.png"), 0);
    } else if (c.heldObject) {
        EXPECT_TRUE(play->objFound[c.heldObject - 1]);
    } else if (c.waitForHint) {
        EXPECT_EQ(effects(play, "Particles/Hint_ZT.plist").size(), 1u);
    } else {
        EXPECT_TRUE(paused());
        EXPECT_EQ(overlays<PausePopover>(play).size(), 2u);
    }
}

const HeldTarget kHeldTargets[] = {
    {"TenthObject", 9, false, 10, {}},
    {"WantedObject", 0, false, 2, {}},
    {"PauseButton", 0, false, 0, {311, 40}},
    {"ReadyHintButton", 0, true, 0, {967, 59}},
};

INSTANTIATE_TEST_SUITE_P(PauseAndKeys, HeldUnderPause, ::testing::ValuesIn(kHeldTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// A second pointer (a finger while the mouse plays, or two fingers) held on a control across
// the tenth find: the level-complete overlay cancels it as the pause does, so lifting it acts
// on nothing. Left uncancelled, the pause button opened a pause overlay over the panel and
// froze its count-up, and the ready hint button spent the hint, whose meter then chimed again
// 29.5 s later over the panel.
struct HeldAcrossTheEnd {
    const char* name;
    bool waitForHint;
    DesignXY held;
};

void PrintTo(const HeldAcrossTheEnd& t, std::ostream* os) {
    *os << t.name;
}

class HeldAcrossTheTenthFind : public PauseAndKeys,
                               public ::testing::WithParamInterface<HeldAcrossTheEnd> {};

TEST_P(HeldAcrossTheTenthFind, LiftingTheSecondPointerActsOnNothing) {
    const HeldAcrossTheEnd& c = GetParam();
    for (int n = 1; n <= 9; ++n) {
        game.tap(objectPoint(1, n));
    }
    if (c.waitForHint) {
        game.advance(30.0);
        ASSERT_TRUE(play->hintReady);
    }
    const q2d::Vec2 held = designPoint(c.held.x, c.held.y);
    game.touchDown(held, 1);
    game.step();
    game.touchDown(objectPoint(1, 10), 0);
    game.step();
    game.touchUp(objectPoint(1, 10), 0);
    game.step();
    ASSERT_EQ(overlays<GameOverPopUp>(play).size(), 1u);
    game.backend().audio().clearCalls();
    game.touchUp(held, 1);
    game.step();

    EXPECT_TRUE(overlays<PausePopover>(play).empty());
    EXPECT_FALSE(paused());
    EXPECT_TRUE(effects(play, "Particles/Hint_ZT.plist").empty());
    EXPECT_EQ(soundsPlayed(game, "Sounds/HintClicked.MP3"), 0);
    // The panel plays on: its stars fly in, and no hint meter fills behind it.
    game.advance(31.0);
    EXPECT_GT(visibleDraws(game, "Final_Images/GameOverPopup/GOStar1.png"), 0);
    EXPECT_EQ(soundsPlayed(game, "Sounds/HintsAvailable.MP3"), 0);
}

const HeldAcrossTheEnd kHeldAcrossTheEnd[] = {
    {"PauseButton", false, {311, 40}},
    {"ReadyHintButton", true, {967, 59}},
};

INSTANTIATE_TEST_SUITE_P(PauseAndKeys, HeldAcrossTheTenthFind,
                         ::testing::ValuesIn(kHeldAcrossTheEnd),
                         [](const auto& info) { return std::string(info.param.name); });

// The same with two fingers: one holds the tenth object while the other taps the pause button.
TEST_F(PauseAndKeys, SecondFingerOnThePauseButtonCancelsTheHeldObject) {
    for (int n = 1; n <= 9; ++n) {
        game.tap(objectPoint(1, n));
    }
    game.touchDown(objectPoint(1, 10), 0);
    game.step();
    game.touchDown(designPoint(311, 40), 1);
    game.step();
    game.touchUp(designPoint(311, 40), 1);
    game.step();
    ASSERT_TRUE(paused());
    game.touchUp(objectPoint(1, 10), 0);
    game.step();
    EXPECT_FALSE(play->objFound[9]);
    EXPECT_EQ(gameStat, 9);
    EXPECT_TRUE(overlays<GameOverPopUp>(play).empty());
}

// A back-key release while the pause button's overlay is shown adds no second overlay and
// does not use up the one release that pauses.
TEST_F(PauseAndKeys, BackKeyOverAShownPauseOverlayAddsNone) {
    tapPause();
    ASSERT_EQ(overlays<PausePopover>(play).size(), 1u);
    game.key(q2d::KeyCode::Back);
    EXPECT_EQ(overlays<PausePopover>(play).size(), 1u);

    tapResume();
    EXPECT_FALSE(paused());
    game.step();
    EXPECT_FALSE(game.drew("Final_Images/Popups/PausedTital.png"));
    game.advance(1.0);
    EXPECT_EQ(play->timeLabel->string(), "00:04");

    // The first release that finds no overlay still pauses, once.
    game.key(q2d::KeyCode::Back);
    EXPECT_EQ(overlays<PausePopover>(play).size(), 2u);
    EXPECT_TRUE(paused());
    tapResume();
    game.key(q2d::KeyCode::Back);
    EXPECT_EQ(overlays<PausePopover>(play).size(), 2u);
    EXPECT_FALSE(paused());
}

TEST_F(PauseAndKeys, PauseButtonFreezesClockAndMeterWithoutASound) {
    const int step = play->hintStep;
    tapPause();
    ASSERT_EQ(overlays<PausePopover>(play).size(), 1u);
    EXPECT_TRUE(game.audioCalls().empty());
    game.advance(10.0);
    EXPECT_EQ(play->timeLabel->string(), "00:03");
    EXPECT_EQ(play->hintStep, step);
    tapResume();
    game.advance(2.0);
    EXPECT_EQ(play->timeLabel->string(), "00:05");
    EXPECT_EQ(play->hintStep, step + 4);
    // Pausing again works the same way.
    tapPause();
    EXPECT_TRUE(paused());
    tapResume();
    game.advance(1.0);
    EXPECT_EQ(play->timeLabel->string(), "00:06");
}

TEST_F(PauseAndKeys, KeysOtherThanBackDoNothing) {
    const q2d::KeyCode keys[] = {q2d::KeyCode::Enter, q2d::KeyCode::Space, q2d::KeyCode::Menu,
                                 q2d::KeyCode::Home,  q2d::KeyCode::Pause, q2d::KeyCode::Backspace,
                                 q2d::KeyCode::A,     q2d::KeyCode::Other};
    for (q2d::KeyCode k : keys) {
        SCOPED_TRACE(static_cast<int>(k));
        game.key(k);
        EXPECT_TRUE(overlays<PausePopover>(play).empty());
        EXPECT_FALSE(paused());
    }
    EXPECT_EQ(currentScore, 0);
    game.advance(1.0);
    EXPECT_EQ(play->timeLabel->string(), "00:04");
    // The back key was never used, so it still pauses.
    game.key(q2d::KeyCode::Back);
    EXPECT_EQ(overlays<PausePopover>(play).size(), 1u);
}

TEST_F(PauseAndKeys, BackKeyAfterTheTenthFindIsTheOverlaysAlone) {
    for (int n = 1; n <= 10; ++n) {
        game.tap(objectPoint(1, n));
    }
    ASSERT_EQ(gameStat, 10);
    ASSERT_EQ(overlays<GameOverPopUp>(play).size(), 1u);
    game.key(q2d::KeyCode::Back);
    EXPECT_TRUE(overlays<PausePopover>(play).empty());
    EXPECT_FALSE(paused());
}

}  // namespace
}  // namespace gameplay_test
