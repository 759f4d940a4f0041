// The whole game played as a person would, from the main menu, by real taps: every level
// finishes, the stars it earns are kept, and wrong taps cost what they should.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/director/Director.h"
#include "engine/services/SettingsStore.h"
#include "shell/catalogue/LevelTable.h"
#include "tests/game/support/GameHarness.h"

namespace {

using game_test::GameHarness;

std::vector<LevelResult> play(GameHarness& game, AutoplayOptions options) {
    Autoplayer player(std::move(options), [&game] { game.step(); });
    std::vector<LevelResult> results;
    std::string error;
    EXPECT_TRUE(player.run(results, error)) << error;
    return results;
}

TEST(Autoplay, EveryLevelCanBePlayedToTheEndAndItsStarsAreKept) {
    GameHarness game;
    ASSERT_TRUE(game.launched);
    AutoplayOptions o;
    for (int l = 1; l <= assets::kLevelCount; ++l)
        o.levels.push_back(l);
    const auto results = play(game, o);
    ASSERT_EQ(results.size(), size_t(assets::kLevelCount));
    for (const LevelResult& r : results) {
        SCOPED_TRACE(Autoplayer::describe(r));
        EXPECT_EQ(r.score, 100);  // ten finds, no wrong taps
        EXPECT_EQ(r.minutes, 0);
        EXPECT_LE(r.seconds, 30);
        EXPECT_EQ(r.stars, 3);
        EXPECT_EQ(game.setting("level" + std::to_string(r.level) + "Star"), 3);
    }
}

TEST(Autoplay, WrongTapsCostFivePointsEachAndLowerTheStars) {
    GameHarness game({1280, 768});
    AutoplayOptions o;
    o.levels = {2, 5};
    o.wrongTaps = 3;
    o.seed = 7;
    const auto results = play(game, o);
    ASSERT_EQ(results.size(), 2u);
    for (const LevelResult& r : results) {
        EXPECT_EQ(r.score, 85);
        EXPECT_EQ(r.stars, 2);
    }
    EXPECT_EQ(game.setting("level2Star"), 2);
    EXPECT_EQ(game.setting("level1Star"), 0);
}

TEST(Autoplay, DescribesALevelOnOneLine) {
    LevelResult r{7, 85, 3, 7, 2};
    EXPECT_EQ(Autoplayer::describe(r), "level 7: score 85 time 03:07 stars 2");
}

}  // namespace
