// The level-complete overlay as the player meets it: the count-up, the time, the stars that
// fly in, the saved best rating, and the three ways on (back, next, restart, and the back key).

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <tuple>

#include <unistd.h>

#include "engine/render/TextureCache.h"
#include "engine/services/SettingsStore.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "tests/game/overlays/OverlaySupport.h"

namespace overlays_test {
namespace {

// A level in play, seen on a screen that is not 1024 x 768, so that every position has to go
// through the design frame.
class LevelComplete : public ::testing::Test {
  protected:
    void startLevel(int level) {
        play = enterLevel(game, level);
        ASSERT_NE(play, nullptr);
        game.advance(1.0);
    }

    // What is in the settings file on disk right now (empty when there is no file).
    std::map<std::string, int> onDisk() const {
        return game_test::settingsOnDisk(game.settingsPath());
    }

    GameHarness game{q2d::Size{1280, 800}};
    GamePlayScene* play = nullptr;
};

// --- the star award ---------------------------------------------------------------------------

struct AwardCase {
    int score, minutes, seconds;
    int stars;
};

void PrintTo(const AwardCase& c, std::ostream* os) {
    *os << c.score << " points at " << c.minutes << ":" << c.seconds << " -> " << c.stars;
}

class StarAward : public LevelComplete, public ::testing::WithParamInterface<AwardCase> {};

// The rule decides what is saved and which stars fly in: star k of the award is visible once
// the flights are over, the others never are.
TEST_P(StarAward, IsSavedAndFlownIn) {
    const AwardCase c = GetParam();
    startLevel(4);
    GameOverPopUp* over = finishWith(play, c.score, c.minutes, c.seconds);
    ASSERT_NE(over, nullptr);
    // Saved at the entry, before any star has appeared.
    EXPECT_EQ(game.setting("level4Star"), c.stars);
    game.step();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(flownStar(game, k).empty()) << "star " << k << " visible at the entry";
    }
    game.advance(2.5);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(flownStar(game, k).size(), k <= c.stars ? 1u : 0u) << "star " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StarAward,
                         ::testing::Values(AwardCase{100, 0, 30, 3}, AwardCase{100, 0, 0, 3},
                                           AwardCase{100, 0, 31, 2}, AwardCase{100, 1, 0, 2},
                                           AwardCase{100, 1, 20, 2}, AwardCase{95, 0, 10, 2},
                                           AwardCase{85, 0, 20, 2}, AwardCase{77, 2, 0, 2},
                                           AwardCase{76, 0, 20, 1}, AwardCase{75, 0, 20, 1},
                                           AwardCase{5, 4, 0, 1}, AwardCase{0, 0, 12, 1},
                                           AwardCase{-20, 0, 40, 1}),
                         [](const auto& info) {
                             const AwardCase& c = info.param;
                             return "Score" + std::string(c.score < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(c.score)) + "At" +
                                    std::to_string(c.minutes) + "m" + std::to_string(c.seconds) +
                                    "s";
                         });

// --- the saving rule --------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    int level;
    int stored;  // 0 = nothing stored
    int score;   // chosen to earn `earned` stars at 00:10
    int earned;
    int expected;
    bool written;  // the file on disk holds the level's value afterwards
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SavingRule : public LevelComplete, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavingRule, KeepsTheBestAndFlushesWhatItWrites) {
    const SaveCase c = GetParam();
    startLevel(c.level);
    const std::string key = "level" + std::to_string(c.level) + "Star";
    if (c.stored) {
        // Known to the store but not yet on disk: only a flush by the overlay puts it there.
        q2d::SettingsStore::getInstance().setInteger(key, c.stored);
    }
    ASSERT_TRUE(onDisk().empty());

    ASSERT_NE(finishWith(play, c.score, 0, 10), nullptr);
    EXPECT_EQ(game.setting(key), c.expected);
    const auto disk = onDisk();
    if (c.written) {
        // Only this level's key, with the new value.
        EXPECT_EQ(disk, (std::map<std::string, int>{{key, c.expected}}));
    } else {
        EXPECT_TRUE(disk.empty()) << "the store was flushed although nothing was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SavingRule,
                         ::testing::Values(SaveCase{"EmptyStoreGetsOneStar", 3, 0, 5, 1, 1, true},
                                           SaveCase{"TwoRaisedToThree", 3, 2, 100, 3, 3, true},
                                           SaveCase{"ThreeStaysAgainstTwo", 3, 3, 85, 2, 3, false},
                                           SaveCase{"ThreeStaysAgainstOne", 5, 3, 40, 1, 3, false},
                                           SaveCase{"EqualIsWrittenAgain", 3, 2, 85, 2, 2, true},
                                           SaveCase{"LevelTenHasItsOwnKey", 10, 0, 100, 3, 3,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The best rating outlives the process; a later, worse finish does not lower it.
TEST(SavedRating, SurvivesARestartOfTheGame) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("quillory-overlays-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Cleanup {
        std::filesystem::path p;
        ~Cleanup() { std::filesystem::remove_all(p); }
    } cleanup{dir};

    {
        GameHarness game({1024, 768}, dir.string());
        GamePlayScene* play = enterLevel(game, 6);
        ASSERT_NE(play, nullptr);
        ASSERT_NE(finishWith(play, 85, 1, 5), nullptr);
        game.advance(0.5);
    }
    {
        GameHarness game({1024, 768}, dir.string());
        EXPECT_EQ(game.setting("level6Star"), 2);
        EXPECT_EQ(game.setting("level5Star"), 0);
        GamePlayScene* play = enterLevel(game, 6);
        ASSERT_NE(play, nullptr);
        ASSERT_NE(finishWith(play, 10, 2, 0), nullptr);
        EXPECT_EQ(game.setting("level6Star"), 2);
    }
    {
        GameHarness game({1024, 768}, dir.string());
        EXPECT_EQ(game.setting("level6Star"), 2);
    }
}

// A second copy of the game on the same data folder saved a better count (and another level)
// while this one played: finishing with fewer stars lowers nothing and loses nothing.
TEST_F(LevelComplete, AnotherCopysBetterCountIsKept) {
    startLevel(3);
    const std::string other = game.settingsPath() + ".other";
    std::ofstream(other) << q2d::SettingsStore::serialize({{"level3Star", 3}, {"level7Star", 2}});
    std::filesystem::rename(other, game.settingsPath());

    ASSERT_NE(finishWith(play, 85, 0, 10), nullptr);  // 2 stars
    EXPECT_EQ(onDisk(), (std::map<std::string, int>{{"level3Star", 3}, {"level7Star", 2}}));
    EXPECT_EQ(game.setting("level3Star"), 3);
    EXPECT_EQ(game.setting("level7Star"), 2);
}

// --- the stars in flight ----------------------------------------------------------------------

TEST_F(LevelComplete, TwoStarsFlyInOneAfterTheOtherAndTheThirdStaysHidden) {
    startLevel(2);
    GameOverPopUp* over = finishWith(play, 85, 0, 50);
    ASSERT_NE(over, nullptr);
    auto visible = [&](int k) { return !flownStar(game, k).empty(); };

    game.advance(0.45);
    EXPECT_FALSE(visible(1));
    game.advance(0.1);  // 0.55 s
    EXPECT_TRUE(visible(1));
    EXPECT_FALSE(visible(2));
    game.advance(0.4);  // 0.95 s
    EXPECT_FALSE(visible(2));
    game.advance(0.1);  // 1.05 s
    EXPECT_TRUE(visible(2));
    game.advance(1.5);  // 2.55 s: every flight would be over
    EXPECT_FALSE(visible(3));

    // At rest: full size (the picture times the content scale), centred on the targets, opaque.
    struct Rest {
        q2d::Sprite* star;
        q2d::Vec2 target;
    };
    const Rest rests[2] = {{over->star1, designPoint(412, 475)},
                           {over->star2, designPoint(616, 477)}};
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE("star " + std::to_string(k));
        const auto draws = flownStar(game, k);
        ASSERT_EQ(draws.size(), 1u);
        const q2d::Rect r = draws[0].worldRect;
        const q2d::Vec2 c = centreOf(r);
        const q2d::Vec2 t = rests[k - 1].target;
        EXPECT_TRUE(near(c.x, t.x) && near(c.y, t.y)) << "at " << c.x << "," << c.y;
        const q2d::Size picture = rests[k - 1].star->contentSize();
        EXPECT_NEAR(r.size.width, picture.width * designScale(), 0.05);
        EXPECT_NEAR(r.size.height, picture.height * designScale(), 0.05);
        EXPECT_EQ(draws[0].opacity, 255);
    }
    // The unearned star never left its start: a tenth of its picture in the panel's middle.
    EXPECT_EQ(over->star3->opacity(), 0);
    EXPECT_FLOAT_EQ(over->star3->scale(), 0.1f);
    const q2d::Vec2 start = designPoint(512, 400);
    EXPECT_TRUE(near(over->star3->position().x, start.x) &&
                near(over->star3->position().y, start.y));
}

// --- the stars' sockets
// ---------------------------------------------------------------------------

struct WindowShape {
    const char* name;
    q2d::Size size;
};

void PrintTo(const WindowShape& w, std::ostream* os) {
    *os << w.name;
}

class StarSockets : public ::testing::TestWithParam<WindowShape> {};

// The stars' targets stretch with the screen's width while the panel keeps its shape: on every
// window shape each star must come to rest exactly on its empty socket, the socket beneath it
// and inside the panel, and a star that is not earned leaves its socket showing.
TEST_P(StarSockets, EveryStarLandsOnItsSocket) {
    for (const auto& [score, seconds, stars] : {std::tuple{100, 10, 3}, std::tuple{60, 50, 1}}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        GameHarness game(GetParam().size);
        GamePlayScene* play = enterLevel(game, 5);
        ASSERT_NE(play, nullptr);
        game.advance(1.0);
        ASSERT_NE(finishWith(play, score, 0, seconds), nullptr);
        game.advance(2.5);
        const auto panel = shown(game, "Final_Images/GameOverPopup/LevelCompleteBG.png");
        ASSERT_EQ(panel.size(), 1u);
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE("star " + std::to_string(k));
            const auto socket = starSocket(game, k);
            ASSERT_EQ(socket.size(), 1u);
            const q2d::Rect s = socket[0].worldRect;
            const q2d::Rect p = panel[0].worldRect;
            EXPECT_TRUE(p.containsPoint(s.origin) && p.containsPoint({s.maxX(), s.maxY()}));
            EXPECT_GT(socket[0].order, panel[0].order);
            const auto star = flownStar(game, k);
            if (k > stars) {
                EXPECT_TRUE(star.empty());
                continue;
            }
            ASSERT_EQ(star.size(), 1u);
            const q2d::Rect r = star[0].worldRect;
            const q2d::Vec2 at = centreOf(r), socketAt = centreOf(s);
            EXPECT_NEAR(at.x, socketAt.x, 0.5f);
            EXPECT_NEAR(at.y, socketAt.y, 0.5f);
            EXPECT_NEAR(r.size.width, s.size.width, 0.5f);
            EXPECT_NEAR(r.size.height, s.size.height, 0.5f);
            EXPECT_LT(socket[0].order, star[0].order);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StarSockets,
                         ::testing::Values(WindowShape{"Tablet4by3", {1024, 768}},
                                           WindowShape{"Laptop1366x768", {1366, 768}},
                                           WindowShape{"Wide16by10", {1280, 800}},
                                           WindowShape{"Phone19p5by9", {1664, 768}},
                                           WindowShape{"PhonePixels2340x1080", {2340, 1080}},
                                           WindowShape{"Portrait", {768, 1024}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the count-up and the time ------------------------------------------------------------------

struct CountCase {
    int score;
    const char* finalText;
    double within;  // seconds by which the count must have ended
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "final score " << c.score;
}

class CountUp : public LevelComplete, public ::testing::WithParamInterface<CountCase> {};

// The label starts at "0", climbs one point per tick, never passes the score and rests on it.
TEST_P(CountUp, StartsAtZeroAndStopsOnTheScore) {
    const CountCase c = GetParam();
    startLevel(1);
    GameOverPopUp* over = finishWith(play, c.score, 0, 40);
    ASSERT_NE(over, nullptr);
    game.step();  // one frame is shorter than one tick of the count
    EXPECT_TRUE(panelText(game, "0").has_value());

    int previous = 0;
    int frames = 0;
    const int limit = static_cast<int>(c.within * 60);
    for (; frames < limit && over->isScheduled(&GameOverPopUp::scoreAnim); ++frames) {
        game.step();
        const int now = std::stoi(over->scoreLabel->string());
        if (c.score > 0) {
            ASSERT_GE(now, previous);
            ASSERT_LE(now - previous, 2) << "the count jumped";
            ASSERT_LE(now, c.score);
        }
        previous = now;
    }
    EXPECT_FALSE(over->isScheduled(&GameOverPopUp::scoreAnim)) << "still counting";
    game.advance(0.5);
    EXPECT_EQ(over->scoreLabel->string(), c.finalText);
    const auto draw = panelText(game, c.finalText);
    ASSERT_TRUE(draw.has_value());
    const q2d::Vec2 centre = centreOf(draw->worldRect);
    const q2d::Vec2 at = designPoint(413, 355);
    EXPECT_TRUE(near(centre.x, at.x, 1.0f) && near(centre.y, at.y, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Table, CountUp,
                         ::testing::Values(CountCase{85, "85", 1.9}, CountCase{100, "100", 2.2},
                                           CountCase{5, "5", 0.2}, CountCase{0, "0", 0.1},
                                           CountCase{-15, "-15", 0.1}),
                         [](const auto& info) {
                             const int s = info.param.score;
                             return (s < 0 ? "Minus" : "") + std::to_string(std::abs(s));
                         });

TEST_F(LevelComplete, EightyFivePointsTakeEightyFiveTicks) {
    startLevel(1);
    GameOverPopUp* over = finishWith(play, 85, 0, 40);
    ASSERT_NE(over, nullptr);
    game.advance(1.6);  // 80 ticks of 0.02 s
    EXPECT_TRUE(over->isScheduled(&GameOverPopUp::scoreAnim));
    EXPECT_NE(over->scoreLabel->string(), "85");
    game.advance(0.2);
    EXPECT_FALSE(over->isScheduled(&GameOverPopUp::scoreAnim));
    EXPECT_EQ(over->scoreLabel->string(), "85");
}

TEST_F(LevelComplete, ShowsTheTimeAsTwoDigitMinutesAndSeconds) {
    struct Clock {
        int minutes, seconds;
        const char* text;
    };
    const Clock clocks[] = {{3, 7, "03:07"}, {0, 0, "00:00"}, {0, 59, "00:59"}, {12, 45, "12:45"}};
    startLevel(1);
    for (const Clock& c : clocks) {
        SCOPED_TRACE(c.text);
        GameOverPopUp* over = finishWith(play, 50, c.minutes, c.seconds);
        ASSERT_NE(over, nullptr);
        game.step();
        EXPECT_EQ(over->timeLabel->string(), c.text);
        const auto draw = panelText(game, c.text);
        ASSERT_TRUE(draw.has_value());
        const q2d::Vec2 centre = centreOf(draw->worldRect);
        const q2d::Vec2 at = designPoint(642, 355);
        EXPECT_TRUE(near(centre.x, at.x, 1.0f) && near(centre.y, at.y, 1.0f));
        // Out of the way for the next clock.
        over->parent()->removeFromParent();
    }
}

// A perfect run that took just over an hour, played in real frames: the clock and the panel
// read 60 minutes and some seconds, and the award is two stars, not three.
TEST_F(LevelComplete, APerfectRunPastAnHourShowsItsMinutesAndEarnsTwoStars) {
    startLevel(2);
    ASSERT_EQ(play->elapsedSec, 1);
    game.stepBy(3608.0);  // one long stall: the clock fires once for every second of it
    game.advance(1.0);
    EXPECT_EQ(play->elapsedSec, 3610);
    EXPECT_EQ(play->timeLabel->string(), "60:10");
    GameOverPopUp* over = playToTheEnd(game, play, 2);
    ASSERT_NE(over, nullptr);
    ASSERT_EQ(currentScore, 100);
    EXPECT_EQ(currentMin, 60);
    EXPECT_LE(currentSec, 30);
    EXPECT_EQ(over->timeLabel->string().substr(0, 3), "60:");
    EXPECT_EQ(game.setting("level2Star"), 2);
}

// --- the ways on --------------------------------------------------------------------------------

enum class Leads { MainMenu, Gameplay, MoreGames };

struct WayOn {
    const char* name;
    int level;
    q2d::Vec2 (*button)();
    Leads leads;
    int levelAfter;
};

void PrintTo(const WayOn& w, std::ostream* os) {
    *os << w.name;
}

class WaysOn : public LevelComplete, public ::testing::WithParamInterface<WayOn> {};

// Each button plays the tap sound once and fades, in one second, into a newly built screen.
TEST_P(WaysOn, TapSoundThenAOneSecondFadeToTheNewScreen) {
    const WayOn w = GetParam();
    startLevel(w.level);
    ASSERT_NE(finishWith(play, 90, 0, 45), nullptr);
    game.advance(2.5);
    const size_t mark = game.audioCalls().size();

    game.tap(w.button());
    EXPECT_EQ(played(game, mark, kTapSound), 1);
    EXPECT_EQ(effectsSince(game, mark), 1);
    EXPECT_EQ(currentLevel, w.levelAfter);
    game.advance(0.9);
    EXPECT_TRUE(q2d::Director::getInstance().isInTransition()) << "the fade ended too soon";
    game.advance(0.2);
    ASSERT_FALSE(q2d::Director::getInstance().isInTransition());

    switch (w.leads) {
        case Leads::MainMenu:
            EXPECT_NE(game.runningLayer<MainScene>(), nullptr);
            break;
        case Leads::MoreGames:
            EXPECT_NE(game.runningLayer<MoreGamesScene>(), nullptr);
            break;
        case Leads::Gameplay: {
            GamePlayScene* fresh = game.runningLayer<GamePlayScene>();
            ASSERT_NE(fresh, nullptr);
            EXPECT_NE(fresh, play);
            EXPECT_EQ(fresh->bgImage, "Final_Images/Gameplay/level_" +
                                          std::to_string(w.levelAfter) + "/Level_" +
                                          std::to_string(w.levelAfter) + "_BG.png");
            EXPECT_TRUE(game.drew(fresh->bgImage));
            // A new run: nothing found, nothing scored, the clock from zero.
            EXPECT_EQ(gameStat, 0);
            EXPECT_EQ(currentScore, 0);
            EXPECT_EQ(fresh->timeLabel->string(), "00:00");
            EXPECT_TRUE(overlays<GameOverPopUp>(fresh).empty());
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WaysOn,
    ::testing::Values(WayOn{"BackGoesToTheMainMenu", 5, backButton, Leads::MainMenu, 5},
                      WayOn{"NextOnTwoStartsThree", 2, nextButton, Leads::Gameplay, 3},
                      WayOn{"NextOnNineStartsTen", 9, nextButton, Leads::Gameplay, 10},
                      WayOn{"NextOnTenOpensMoreGames", 10, nextButton, Leads::MoreGames, 11},
                      WayOn{"RestartReplaysTheLevel", 4, restartButton, Leads::Gameplay, 4},
                      WayOn{"RestartOnTenReplaysTen", 10, restartButton, Leads::Gameplay, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// The overlay's pictures are decoded while the level is played: the frame of the tenth find
// has none left to decode, in the first level and in the next one alike.
TEST_F(LevelComplete, TenthFindDecodesNoPicture) {
    q2d::TextureCache& cache = q2d::Director::getInstance().textureCache();
    startLevel(3);
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        for (int find = 1; find < 10; ++find) {
            game.tap(gameplay_test::objectPoint(level, gameplay_test::highestWanted(play)));
            game.advance(0.1);
        }
        const size_t decodes = cache.decodeCount();
        game.tap(gameplay_test::objectPoint(level, gameplay_test::highestWanted(play)));
        ASSERT_NE(levelCompleteOverlay(play), nullptr);
        EXPECT_EQ(cache.decodeCount(), decodes);
        game.advance(0.5);
        game.tap(nextButton());
        waitForFade(game);
        play = game.runningLayer<GamePlayScene>();
        ASSERT_NE(play, nullptr);
    }
}

// After a real finish, the back key belongs to the overlay: it leads to the main menu with one
// tap sound, and the gameplay beneath neither pauses nor opens its pause overlay.
TEST_F(LevelComplete, BackKeyAfterARealFinishGoesHome) {
    startLevel(7);
    GameOverPopUp* over = playToTheEnd(game, play, 7);
    ASSERT_NE(over, nullptr);
    game.advance(0.5);
    const size_t mark = game.audioCalls().size();

    // Other keys do nothing at all.
    for (q2d::KeyCode k : {q2d::KeyCode::Enter, q2d::KeyCode::Space, q2d::KeyCode::Home,
                           q2d::KeyCode::Menu, q2d::KeyCode::Backspace}) {
        game.key(k);
    }
    game.advance(0.2);
    EXPECT_EQ(game.audioCalls().size(), mark);
    EXPECT_FALSE(q2d::Director::getInstance().isInTransition());

    game.key(q2d::KeyCode::Back);
    EXPECT_EQ(played(game, mark, kTapSound), 1);
    EXPECT_EQ(effectsSince(game, mark), 1);
    EXPECT_TRUE(overlays<PausePopover>(play).empty());
    EXPECT_FALSE(q2d::Director::getInstance().isPaused());
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<MainScene>(), nullptr);
}

// Touches that miss the three buttons are taken by the dimmer: the wanted objects, the pause
// and hint buttons and the wrong-tap rule beneath never hear of them.
TEST_F(LevelComplete, TouchesOutsideTheButtonsReachNothingBeneath) {
    startLevel(1);
    // Let the hint meter fill, so that the hint button would take a tap too.
    game.advance(31.0);
    ASSERT_NE(finishWith(play, 60, 0, 32), nullptr);
    game.advance(2.5);
    const size_t mark = game.audioCalls().size();

    const q2d::Vec2 points[] = {gameplay_test::objectPoint(1, 1),
                                gameplay_test::objectPoint(1, 2),
                                gameplay_test::objectPoint(1, 4),
                                pauseButton(),
                                hintButton(),
                                designPoint(100, 600),   // open floor: a wrong tap in play
                                designPoint(512, 409)};  // the middle of the panel
    for (q2d::Vec2 p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        game.tap(p);
        game.advance(0.1);
        EXPECT_EQ(currentScore, 60);
        for (bool found : play->objFound) {
            EXPECT_FALSE(found);
        }
        EXPECT_TRUE(overlays<PausePopover>(play).empty());
        EXPECT_FALSE(q2d::Director::getInstance().isPaused());
        EXPECT_FALSE(q2d::Director::getInstance().isInTransition());
    }
    EXPECT_EQ(game.audioCalls().size(), mark) << "a tap beneath made a sound";
    EXPECT_EQ(levelCompleteOverlay(play)->scoreLabel->string(), "60");
}

// --- the review prompt
// ----------------------------------------------------------------------------

TEST(LevelCompleteReview, AsksForAReviewOnlyAfterLevelOne) {
    struct Case {
        int level;
        size_t prompts;
    };
    for (const Case c : {Case{1, 1}, Case{2, 0}, Case{10, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameHarness fresh({1024, 768});
        GamePlayScene* p = enterLevel(fresh, c.level);
        ASSERT_NE(p, nullptr);
        const size_t mark = fresh.platformCalls().size();
        ASSERT_NE(finishWith(p, 100, 0, 20), nullptr);
        fresh.advance(3.0);
        const auto prompts = reviewPromptsSince(fresh, mark);
        ASSERT_EQ(prompts.size(), c.prompts);
        for (const auto& call : prompts) {
            EXPECT_TRUE(call.flag);
        }
    }
}

}  // namespace
}  // namespace overlays_test
