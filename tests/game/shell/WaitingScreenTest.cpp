// Screens whose files arrive after the game has started (a page downloads most of the game in
// the background): a screen is built only once its files are here, a waiting screen with a
// progress bar stands in meanwhile, and the files each screen is said to read are all it reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessRenderer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/services/FileArrival.h"
#include "gameplay/GamePlayScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/ScreenFiles.h"
#include "shell/WaitingScreen.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "shell/catalogue/LevelTable.h"
#include "tests/game/gameplay/GameplaySupport.h"
#include "tests/game/menus/MenuTestSupport.h"

namespace {

namespace fs = std::filesystem;
using game_test::GameHarness;

// Files are here unless their path holds `coming`; those are coming (with `share` arrived) or
// have failed. Installed while it lives.
struct FakeArrival : q2d::FileArrival {
    std::string coming = "\x01";  // matches no path
    State state = Coming;
    float share = 0.0f;
    int asked = 0;

    FakeArrival() { q2d::installFileArrival(this); }
    ~FakeArrival() override { q2d::installFileArrival(nullptr); }

    Progress filesState(const std::vector<std::string>& paths) override {
        ++asked;
        for (const std::string& p : paths) {
            if (p.find(coming) != std::string::npos)
                return {state, share};
        }
        return {Here, 1.0f};
    }
};

void openLevelSelect(GameHarness& game) {
    game.tap(designPoint(755, 302));  // play
    game.advance(1.1);
    ASSERT_TRUE(game.runningLayer<LevelScene>());
}

void tapLevel(GameHarness& game, int level) {
    LevelScene* select = game.runningLayer<LevelScene>();
    ASSERT_TRUE(select);
    game.tap(menus_test::centreOf(select->levelButton(level)->worldBoundingBox()));
}

// The fills of the last frame: the waiting screen's bar is its track and the share arrived.
std::vector<q2d::DrawRecord> fills(const GameHarness& game) {
    std::vector<q2d::DrawRecord> out;
    for (const q2d::DrawRecord& d : game.lastFrame().draws) {
        if (d.kind == q2d::DrawRecord::Fill)
            out.push_back(d);
    }
    return out;
}

bool drewAnythingOf(const GameHarness& game, const std::string& part) {
    for (const q2d::DrawRecord& d : game.lastFrame().draws) {
        if (d.name.find(part) != std::string::npos)
            return true;
    }
    return false;
}

TEST(WaitingScreen, ALevelWhoseFilesAreComingWaitsBehindABarThenOpensOnceTheyAreHere) {
    GameHarness game;
    FakeArrival arrival;
    openLevelSelect(game);
    arrival.coming = "level_4/";
    arrival.share = 0.25f;
    tapLevel(game, 4);
    game.advance(2.1);  // the level select's fade

    WaitingScreen* waiting = game.runningLayer<WaitingScreen>();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->target(), Screen::Gameplay);
    EXPECT_EQ(currentLevel, 4);
    EXPECT_FALSE(drewAnythingOf(game, "level_4/"));
    // The bar: its track across 40% of the view, a quarter of it filled.
    std::vector<q2d::DrawRecord> bar = fills(game);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_NEAR(bar[0].worldRect.size.width, 1024 * 0.4f, 0.5f);
    EXPECT_NEAR(bar[1].worldRect.size.width, bar[0].worldRect.size.width * 0.25f, 0.5f);

    arrival.share = 0.75f;
    game.advance(3.0);  // however long it takes: still waiting, the bar further on
    ASSERT_TRUE(game.runningLayer<WaitingScreen>());
    bar = fills(game);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_NEAR(bar[1].worldRect.size.width, bar[0].worldRect.size.width * 0.75f, 0.5f);

    q2d::LogCapture log;
    arrival.coming = "\x01";  // here now
    game.advance(WaitingScreen::kFadeSeconds + 0.1);
    GamePlayScene* play = game.runningLayer<GamePlayScene>();
    ASSERT_TRUE(play);
    EXPECT_TRUE(game.drew(assets::levelBackground(4)));
    EXPECT_FALSE(log.contains("placeholder")) << log.lines().front();
}

TEST(WaitingScreen, TheBackKeyLeavesForTheMainMenuAndSoDoesATapOnceADownloadHasFailed) {
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "failed, then a tap" : "the back key");
        GameHarness game;
        FakeArrival arrival;
        arrival.coming = assets::kLevelSelectTitle;
        arrival.state = failed ? q2d::FileArrival::Failed : q2d::FileArrival::Coming;
        game.tap(designPoint(755, 302));  // play
        game.advance(1.1);
        ASSERT_TRUE(game.runningLayer<WaitingScreen>());
        EXPECT_EQ(game.runningLayer<WaitingScreen>()->target(), Screen::LevelSelect);
        if (failed) {
            EXPECT_TRUE(game.runningLayer<WaitingScreen>()->failed());
            game.tap(designPoint(512, 384));
        } else {
            game.tap(designPoint(512, 384));  // a tap while it is only coming does nothing
            game.advance(0.2);
            ASSERT_TRUE(game.runningLayer<WaitingScreen>());
            game.key(q2d::KeyCode::Back);
        }
        game.advance(WaitingScreen::kFadeSeconds + 0.1);
        EXPECT_TRUE(game.runningLayer<MainScene>());
    }
}

TEST(WaitingScreen, WithoutDownloadsEveryScreenIsBuiltAtOnce) {
    GameHarness game;
    ASSERT_EQ(q2d::installedFileArrival(), nullptr);
    openLevelSelect(game);
    tapLevel(game, 2);
    game.advance(2.1);
    EXPECT_TRUE(game.runningLayer<GamePlayScene>());
}

// A resource root holding only the files the screens on a way through the game are said to
// read: every file they do read must be there (else a page would show it missing).
class OnlyTheirFiles : public ::testing::Test {
  protected:
    void TearDown() override { fs::remove_all(root_); }

    std::string rootWith(const std::vector<Screen>& screens) {
        root_ = fs::temp_directory_path() / ("quillory-screen-files-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        std::set<std::string> files;
        for (Screen s : screens) {
            for (const std::string& f : filesOfScreen(s))
                files.insert(f);
        }
        for (const std::string& f : files) {
            const fs::path to = root_ / f;
            fs::create_directories(to.parent_path());
            fs::copy_file(fs::path(QUILLORY_TEST_ASSETS) / f, to);
        }
        return root_.string();
    }

  private:
    fs::path root_;
};

// Every line that says a file could not be read, whatever reads it.
std::vector<std::string> missing(const q2d::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& l : log.lines()) {
        if (l.find("cannot") != std::string::npos || l.find("placeholder") != std::string::npos)
            out.push_back(l);
    }
    return out;
}

TEST_F(OnlyTheirFiles, EachLevelPlayedThroughWithItsPauseAndItsCompletePanel) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        currentLevel = level;
        const std::string root =
            rootWith({Screen::MainMenu, Screen::LevelSelect, Screen::Gameplay});
        q2d::LogCapture log;
        {
            GameHarness game({1024, 768}, "", root);
            openLevelSelect(game);
            tapLevel(game, level);
            game.advance(2.1);
            ASSERT_TRUE(game.runningLayer<GamePlayScene>());
            game.tap(designPoint(311, 40));  // pause
            game.advance(0.5);
            game.tap(designPoint(256, 300));  // resume
            game.advance(0.5);
            game.advance(30.0);  // the hint meter fills: its frames and the hint's effects
            for (int object = 1; object <= assets::kObjectsPerLevel; ++object) {
                game.tap(gameplay_test::objectPoint(level, object));
                game.advance(0.3);
            }
            game.advance(3.0);  // the level-complete panel and its stars
        }
        EXPECT_EQ(missing(log), std::vector<std::string>{});
    }
}

TEST_F(OnlyTheirFiles, TheMoreGamesPage) {
    const std::string root = rootWith({Screen::MainMenu, Screen::MoreGames});
    q2d::LogCapture log;
    {
        GameHarness game({1024, 768}, "", root);
        game.tap(designPoint(755, 210));  // more games
        game.advance(1.1);
        ASSERT_TRUE(game.runningLayer<MoreGamesScene>());
        game.advance(1.0);
    }
    EXPECT_EQ(missing(log), std::vector<std::string>{});
}

}  // namespace
