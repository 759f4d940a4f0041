// The screen registry: screens reach one another only through it, so a test can put a stand-in
// in the place of any of them, and a screen nobody installed is an empty scene, not a crash.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "menus/LevelScene.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/ScreenRegistry.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace {

using game_test::GameHarness;

TEST(ScreenRegistry, TheLevelSelectOpensWhicheverGameplayIsInstalled) {
    GameHarness game;
    int builds = 0;
    int levelWhenBuilt = 0;
    q2d::Scene* standIn = nullptr;
    installScreen(Screen::Gameplay, [&] {
        ++builds;
        levelWhenBuilt = currentLevel;
        q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
        standIn = scene.get();
        return scene;
    });

    game.tap(designPoint(755, 302));  // play
    game.advance(1.1);
    LevelScene* select = game.runningLayer<LevelScene>();
    ASSERT_TRUE(select);
    game.tap(menus_test::centreOf(select->levelButton(3)->worldBoundingBox()));
    game.advance(2.1);

    EXPECT_EQ(builds, 1);
    EXPECT_EQ(levelWhenBuilt, 3);
    EXPECT_EQ(game.runningScene(), standIn);
}

TEST(ScreenRegistry, AScreenNobodyInstalledIsAnEmptySceneAndOneLogLine) {
    GameHarness game;
    installScreen(Screen::MoreGames, nullptr);

    q2d::LogCapture log;
    game.tap(designPoint(755, 210));  // more games
    game.advance(1.1);

    ASSERT_TRUE(game.runningScene());
    EXPECT_TRUE(game.runningScene()->children().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("more-games page")) << log.lines().front();
}

}  // namespace
