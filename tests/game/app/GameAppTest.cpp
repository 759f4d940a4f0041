// Start-up and the application's lifecycle.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/director/View.h"
#include "engine/services/Platform.h"
#include "gameplay/GamePlayScene.h"
#include "menus/MainScene.h"
#include "shell/DesignFrame.h"
#include "tests/game/support/GameHarness.h"

namespace {

using game_test::GameHarness;
using q2d::PlatformCall;

// A launch first initialises the review prompt with no configuration, then shows it with false.
void expectLaunchAsksForThePrompt(const std::vector<PlatformCall>& calls) {
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, PlatformCall::ReviewPromptInit);
    EXPECT_EQ(calls[0].configuration, nullptr);
    EXPECT_EQ(calls[1].kind, PlatformCall::ReviewPromptShow);
    EXPECT_FALSE(calls[1].flag);
}

TEST(GameApp, LaunchAsksForTheReviewPromptOpensItsViewAndShowsTheMainMenuAtOnce) {
    GameHarness game;
    ASSERT_TRUE(game.launched);
    const auto& lines = game.backend().platform().logLines();
    ASSERT_EQ(lines.size(), 1u);  // the one debug line of start-up, and nothing else
    EXPECT_EQ(lines[0].tag, "main");
    EXPECT_EQ(lines[0].line, "q2dNativeStartup");

    expectLaunchAsksForThePrompt(game.platformCalls());

    EXPECT_EQ(game.backend().windows().openedViews(), std::vector<std::string>{"Quillory"});
    EXPECT_EQ(game.backend().windows().lastAttributes(),
              (q2d::ContextAttributes{8, 8, 8, 8, 24, 8}));
    EXPECT_FLOAT_EQ(static_cast<float>(q2d::Director::getInstance().animationInterval()),
                    0.016666668f);
    // The first screen has no fade: it is running and drawn in the very first frame.
    EXPECT_FALSE(q2d::Director::getInstance().isInTransition());
    EXPECT_NE(game.runningLayer<MainScene>(), nullptr);
    EXPECT_TRUE(game.drew("Final_Images/Mainscreen/MainScreenBG.png"));
}

TEST(GameApp, AViewThePlatformAlreadyMadeStaysInUse) {
    q2d::Harness::Options o = game_test::gameOptions({1280, 768}, "");
    o.presetView = true;
    q2d::Harness h(o);
    resetGameState();
    GamePlayScene::resetProcessState();
    q2dNativeStartup(nullptr);
    ASSERT_TRUE(h.boot(*q2d::Application::instance()));
    EXPECT_TRUE(h.backend().windows().openedViews().empty());
    EXPECT_EQ(q2d::Director::getInstance().view()->name(), "harness");
    EXPECT_EQ(visibleSize(), q2d::Size(1280, 768));
}

TEST(GameApp, TheBackgroundStandsALevelStillAndTouchesNoSound) {
    GameHarness game;
    currentLevel = 4;
    q2d::Director::getInstance().pushScene(
        q2d::TransitionFade::create(2.0, GamePlayScene::createScene()));
    game.advance(2.0 + 3.0);
    ASSERT_EQ(currentSec, 3);
    const size_t soundsBefore = game.audioCalls().size();
    const q2d::Scene* level = game.runningScene();
    auto* app = q2d::Application::instance();
    // The engine calls the handlers through the application base, as a back end does.
    app->applicationDidEnterBackground();
    EXPECT_FALSE(q2d::Director::getInstance().isAnimating());
    game.advance(20.0);
    EXPECT_EQ(currentSec, 3);
    app->applicationWillEnterForeground();
    game.advance(2.0);
    EXPECT_EQ(currentSec, 5);
    EXPECT_EQ(game.audioCalls().size(), soundsBefore);
    EXPECT_EQ(game.runningScene(), level);
}

// Whatever the run before did, a launch asks for the review prompt with false. Here each run
// finishes level 1, whose level-complete overlay asks with true, and the runs share their data
// folder, so nothing remembered in memory or on disk may change the next launch.
TEST(GameApp, EveryLaunchAsksForTheReviewPromptWithFalse) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillory-launches-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    struct Cleanup {
        std::string dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{pattern};

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        GameHarness game({1024, 768}, pattern);
        expectLaunchAsksForThePrompt(game.platformCalls());

        Autoplayer player({{1}, 0, 1}, [&game] { game.step(); });
        std::vector<LevelResult> results;
        std::string error;
        ASSERT_TRUE(player.run(results, error)) << error;
        const auto& calls = game.platformCalls();
        const bool askedWithTrue =
            std::any_of(calls.begin() + 2, calls.end(), [](const PlatformCall& c) {
                return c.kind == PlatformCall::ReviewPromptShow && c.flag;
            });
        EXPECT_TRUE(askedWithTrue) << "the overlay after level 1 asks with true";
    }
}

}  // namespace
