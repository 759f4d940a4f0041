// Start-up and the application's lifecycle.
#include <gtest/gtest.h>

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

TEST(GameApp, LaunchAsksForTheReviewPromptOpensItsViewAndShowsTheMainMenuAtOnce) {
    GameHarness game;
    ASSERT_TRUE(game.launched);
    const auto& lines = game.backend().platform().logLines();
    ASSERT_EQ(lines.size(), 1u);  // the one debug line of start-up, and nothing else
    EXPECT_EQ(lines[0].tag, "main");
    EXPECT_EQ(lines[0].line, "q2dNativeStartup");

    const auto& calls = game.platformCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, PlatformCall::ReviewPromptInit);
    EXPECT_EQ(calls[0].configuration, nullptr);
    EXPECT_EQ(calls[1].kind, PlatformCall::ReviewPromptShow);
    EXPECT_FALSE(calls[1].flag);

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
}

}  // namespace
