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
