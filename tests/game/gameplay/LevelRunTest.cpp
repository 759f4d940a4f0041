// Every level can be played to its end by always tapping the highest-numbered wanted object,
// which is the one on top wherever two wanted objects overlap.

#include "overlays/GameOverPopUp.h"
#include "tests/game/gameplay/GameplaySupport.h"

namespace gameplay_test {
namespace {

class LevelRun : public ::testing::TestWithParam<int> {};

TEST_P(LevelRun, FinishedByTappingTheHighestWantedObjectEachTime) {
    const int level = GetParam();
    GameHarness game({1280, 800});
    GamePlayScene* play = enterLevel(game, level);
    ASSERT_NE(play, nullptr);
    for (int find = 1; find <= 10; ++find) {
        const int n = highestWanted(play);
        ASSERT_NE(n, 0) << "nothing wanted before find " << find;
        game.tap(objectPoint(level, n));
        ASSERT_TRUE(play->objFound[n - 1]) << "tap on object " << n << " missed it";
        EXPECT_EQ(gameStat, find);
        game.advance(0.25);
    }
    EXPECT_EQ(highestWanted(play), 0);
    EXPECT_EQ(currentScore, 100);
    EXPECT_EQ(overlays<GameOverPopUp>(play).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelRun, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace gameplay_test
