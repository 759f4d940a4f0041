// The hint meter filling, being spent, and the level clock, as a player waiting and tapping
// would see them.

#include "engine/director/Director.h"
#include "engine/text/Label.h"
#include "tests/game/gameplay/GameplaySupport.h"

namespace gameplay_test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kReadySound = "Sounds/HintsAvailable.MP3";
const char* const kSpentSound = "Sounds/HintClicked.MP3";

class HintAndClock : public ::testing::Test {
  protected:
    void SetUp() override {
        play = enterLevel(game, 1);
        ASSERT_NE(play, nullptr);
        game.backend().audio().clearCalls();
    }

    // Presses and lifts the hint button between two frames.
    void pressHint() {
        game.touchDown(designPoint(967, 59));
        game.touchUp(designPoint(967, 59));
    }

    std::string meterPicture(int step) const {
        return "Final_Images/Gameplay/ui/HintsBtn/HintsBtn_" + std::to_string(step) + ".png";
    }

    // Both hint effects sit at `at`, `count` of each.
    void expectHintEffects(size_t count, q2d::Vec2 at) const {
        auto glow = effects(play, "Particles/Hint_ZT.plist");
        auto sparks = effects(play, "Particles/Hint_ZT_.plist");
        ASSERT_EQ(glow.size(), count);
        ASSERT_EQ(sparks.size(), count);
        EXPECT_TRUE(nearly(glow.back()->position(), at));
        EXPECT_TRUE(nearly(sparks.back()->position(), at));
    }

    GameHarness game{q2d::Size{1024, 768}};
    GamePlayScene* play = nullptr;
};

TEST_F(HintAndClock, MeterFillsInHalfSecondStepsAndIsReadyAt29AndAHalfSeconds) {
    // The first half second: the empty meter over a button that does nothing.
    EXPECT_TRUE(play->hintBtn->isEnabled());
    EXPECT_EQ(visibleDraws(game, meterPicture(1)), 1);
    pressHint();
    EXPECT_EQ(soundsPlayed(game, kSpentSound), 0);
    EXPECT_EQ(currentScore, 0);

    game.advance(0.5);
    EXPECT_FALSE(play->hintBtn->isEnabled());
    EXPECT_EQ(play->hintStep, 2);
    EXPECT_EQ(visibleDraws(game, meterPicture(2)), 1);

    game.advance(9.5);
    EXPECT_EQ(play->hintStep, 21);
    // Pressing now: the disabled button lets the touch through to the bottom band, free.
    pressHint();
    EXPECT_EQ(soundsPlayed(game, kSpentSound), 0);
    EXPECT_TRUE(effects(play, "Particles/Hint_ZT.plist").empty());
    EXPECT_EQ(currentScore, 0);

    game.advance(19.5 - 2 * kFrame);
    EXPECT_FALSE(play->hintReady);
    EXPECT_EQ(play->hintStep, 59);
    EXPECT_EQ(soundsPlayed(game, kReadySound), 0);

    game.advance(2 * kFrame);
    EXPECT_TRUE(play->hintReady);
    EXPECT_TRUE(play->hintBtn->isEnabled());
    EXPECT_FALSE(play->hintMeter->isVisible());
    EXPECT_EQ(play->hintStep, 1);
    EXPECT_EQ(play->hintImage, meterPicture(60));
    EXPECT_EQ(soundsPlayed(game, kReadySound), 1);
    // The full button shows, uncovered.
    EXPECT_EQ(visibleDraws(game, meterPicture(60)), 1);
    EXPECT_EQ(visibleDraws(game, meterPicture(59)), 0);

    // It stays ready, and the sound does not repeat.
    game.advance(5.0);
    EXPECT_TRUE(play->hintBtn->isEnabled());
    EXPECT_EQ(soundsPlayed(game, kReadySound), 1);
}

TEST_F(HintAndClock, HintSparklesAtTheLowestObjectNotYetFound) {
    game.advance(29.5);
    ASSERT_TRUE(play->hintReady);
    pressHint();
    expectHintEffects(1, objectPoint(1, 1));
    EXPECT_EQ(soundsPlayed(game, kSpentSound), 1);

    game.tap(objectPoint(1, 1));
    game.tap(objectPoint(1, 3));
    game.advance(29.5);
    pressHint();
    // The first hint's effects have long played out and left the layer.
    expectHintEffects(1, objectPoint(1, 2));
}

TEST_F(HintAndClock, SecondPressWithinHalfASecondShowsTheHintAgain) {
    game.advance(29.5);
    ASSERT_TRUE(play->hintReady);
    pressHint();
    game.advance(0.2);
    pressHint();
    EXPECT_EQ(soundsPlayed(game, kSpentSound), 2);
    expectHintEffects(2, objectPoint(1, 1));

    // The tick half a second after the first press closes the button again.
    game.advance(0.3);
    EXPECT_FALSE(play->hintBtn->isEnabled());
    EXPECT_TRUE(play->hintMeter->isVisible());
    EXPECT_EQ(play->hintStep, 2);
    pressHint();
    EXPECT_EQ(soundsPlayed(game, kSpentSound), 2);

    // The meter restarted once: full again 29.5 s after the first press.
    game.advance(29.0 - 2 * kFrame);
    EXPECT_EQ(soundsPlayed(game, kReadySound), 1);
    game.advance(2 * kFrame);
    EXPECT_EQ(soundsPlayed(game, kReadySound), 2);
}

TEST_F(HintAndClock, ClockCountsSecondsOfPlay) {
    game.advance(7.0);
    EXPECT_EQ(play->timeLabel->string(), "00:07");
    EXPECT_TRUE(game.drew("00:07"));
    game.advance(58.0);
    EXPECT_EQ(play->timeLabel->string(), "01:05");
    EXPECT_EQ(currentMin, 1);
    EXPECT_EQ(currentSec, 5);
    EXPECT_EQ(play->elapsedSec, 65);
}

TEST_F(HintAndClock, ScoreLabelCatchesUpWithinASecond) {
    game.advance(0.4);
    game.tap({512, 384});
    EXPECT_EQ(currentScore, -5);
    EXPECT_EQ(play->scoreLabel->string(), "0");  // not refreshed by the tap itself
    game.advance(1.0);
    EXPECT_EQ(play->scoreLabel->string(), "-5");
}

TEST_F(HintAndClock, PausedEngineFreezesClockAndMeter) {
    game.advance(5.0);
    const int step = play->hintStep;
    q2d::Director::getInstance().pause();
    game.advance(10.0);
    EXPECT_EQ(play->timeLabel->string(), "00:05");
    EXPECT_EQ(currentSec, 5);
    EXPECT_EQ(play->hintStep, step);
    q2d::Director::getInstance().resume();
    game.advance(2.0);
    EXPECT_EQ(play->timeLabel->string(), "00:07");
    EXPECT_EQ(play->hintStep, step + 4);
}

// The clock tick on its own: minutes go on past 59, they never wrap at the hour.
TEST_F(HintAndClock, ClockTickSplitsSecondsIntoMinutesAndSeconds) {
    struct Case {
        int elapsedBefore;
        int min, sec;
    };
    const Case cases[] = {{0, 0, 1},     {58, 0, 59},   {59, 1, 0},    {3598, 59, 59},
                          {3599, 60, 0}, {3659, 61, 0}, {5999, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedBefore);
        play->elapsedSec = c.elapsedBefore;
        play->timeCalculator(1.0f);
        play->upDateLabel(1.0f);
        EXPECT_EQ(play->elapsedSec, c.elapsedBefore + 1);
        EXPECT_EQ(currentMin, c.min);
        EXPECT_EQ(currentSec, c.sec);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", c.min, c.sec);
        EXPECT_EQ(play->timeLabel->string(), text);
    }
}

TEST(LevelStart, StartingResumesAPausedEngineAndResetsTheRun) {
    GameHarness game({1024, 768});
    GamePlayScene* play = enterLevel(game, 5);
    ASSERT_NE(play, nullptr);
    game.advance(3.0);
    game.tap({512, 384});
    q2d::Director::getInstance().pause();
    play->setStats();
    EXPECT_FALSE(q2d::Director::getInstance().isPaused());
    EXPECT_EQ(currentScore, 0);
    EXPECT_EQ(play->elapsedSec, 0);
    EXPECT_EQ(play->hintStep, 1);
    EXPECT_EQ(play->timeLabel->string(), "00:00");
    game.advance(1.0);
    EXPECT_EQ(play->timeLabel->string(), "00:01");
}

}  // namespace
}  // namespace gameplay_test
