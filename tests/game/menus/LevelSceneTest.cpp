// The level select as a player meets it: the buttons on the strip and their stars, the swipe
// hint, dragging the strip, and where the buttons and keys lead.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/services/SettingsStore.h"
#include "gameplay/GamePlayScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "tests/game/menus/MenuTestSupport.h"

using game_test::GameHarness;
using namespace menus_test;

namespace {

// Plays the level select through GameHarness: a test starts the game, reaches the screen by
// tapping play or by pushing the scene, then taps, drags or lets time pass, and reads the result
// from the last frame's draw records, the recorded audio calls and the scene's own nodes. Places
// are written in design units and turned into screen points by designPoint. Saved stars and
// currentLevel live outside the scene, so a test writes stars before it opens the screen and reads
// the level after the tap. StarPictureForEveryCount is the exception: it calls a static function
// and starts no game.
constexpr const char* kHint = "Swipe Left/Right";

std::string levelPicture(int level) {
    // The longest path in use, with level 10, has 38 characters and fits; snprintf would cut a
    // longer one short instead of overrunning the buffer.
    char path[64];
    std::snprintf(path, sizeof path, "Final_Images/LevelScene/Level%dBtn.png", level);
    return path;
}

// Where level n's button shows with the strip at its left end, in design units: five columns
// 400 apart from 200, odd levels in the top row.
q2d::Vec2 designCentreAtLeftEnd(int level) {
    // The division is done in integers before the cast, which pairs the levels into columns: 1 and
    // 2 give 0, 3 and 4 give 1. Level 5 gives 2, so x = 200 + 800 = 1000.
    const float x = 200.0f + 400.0f * static_cast<float>((level - 1) / 2);
    // The strip is 550 units high and starts at y 75; the rows lie at three quarters and one
    // quarter of it, so level 1 is at 487.5 and level 2 at 212.5.
    const float y = (level % 2 == 1) ? 75.0f + 412.5f : 75.0f + 137.5f;
    return {x, y};
}

// Holds only until the strip is moved; after a drag use buttonCentre, which reads the live
// position.
q2d::Vec2 screenCentreAtLeftEnd(int level) {
    const q2d::Vec2 d = designCentreAtLeftEnd(level);
    return designPoint(d.x, d.y);
}

// The button's centre on screen now, wherever the strip stands.
q2d::Vec2 buttonCentre(LevelScene* screen, int level) {
    return centreOf(screen->levelButton(level)->worldBoundingBox());
}

// Needs the main menu on show. The 1.1 seconds outlast the 1-second fade, during which
// runningLayer gives null, so callers check the result before using it.
LevelScene* openFromTheMainMenu(GameHarness& game) {
    game.tap(designPoint(755, 302));  // play
    game.advance(1.1);
    return game.runningLayer<LevelScene>();
}

// Switches straight to a new level select, without a fade, so that its clock starts now.
LevelScene* openDirectly(GameHarness& game) {
    q2d::Director::getInstance().pushScene(LevelScene::createScene());
    game.step();
    return game.runningLayer<LevelScene>();
}

// Drags the strip left by `designUnits` and lets it come to rest.
void dragStripLeft(GameHarness& game, float designUnits) {
    // The drag is spread over 30 steps, and the 3 seconds after it let any glide or spring back
    // finish before positions are read.
    game.drag(designPoint(980, 350), designPoint(980 - designUnits, 350), 30);
    game.advance(3.0);
}

// Writes to the shared settings store, the same place the screen takes its counts from, so call it
// before the screen is opened.
void store(const std::string& key, int value) {
    q2d::SettingsStore::getInstance().setInteger(key, value);
}

std::string key(int level) {
    return "level" + std::to_string(level) + "Star";
}

}  // namespace

TEST(LevelSelect, LaysItselfOutInTheDesignFrame) {
    GameHarness game({1280, 800});
    LevelScene* screen = openFromTheMainMenu(game);
    ASSERT_NE(screen, nullptr);

    struct Case {
        std::string picture;
        q2d::Vec2 centre;
    };
    std::vector<Case> cases = {
        {"Final_Images/Common/BG.png", {640, 400}},
        {"Final_Images/LevelScene/SelectlevelTitle.png", designPoint(512, 700)},
        {"Final_Images/Common/BackBtn.png", designPoint(100, 700)},
    };
    // Only six buttons are compared, because levels 7 to 10 lie beyond the right edge while the
    // strip is at its left end.
    for (int n = 1; n <= 6; ++n) {
        cases.push_back({levelPicture(n), screenCentreAtLeftEnd(n)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_TRUE(drawnNear(game, c.picture, c.centre, 0.01f));
    }

    // The strip is clipped to the scroll view: the full width, y 75 to 625.
    std::optional<q2d::DrawRecord> level1 = game.draw(levelPicture(1));
    // Both the draw and its clip are optional, so they are checked before the lines below
    // dereference them.
    ASSERT_TRUE(level1 && level1->clip);
    EXPECT_NEAR(level1->clip->origin.x, 0, 0.01f);
    EXPECT_NEAR(level1->clip->origin.y, designPoint(0, 75).y, 0.01f);
    EXPECT_NEAR(level1->clip->size.width, 1280, 0.01f);
    // The y of a converted point serves as a height here, which works because the design origin
    // maps to the screen's corner.
    EXPECT_NEAR(level1->clip->size.height, designPoint(0, 550).y, 0.01f);
    // Five columns of 400 make a strip 2000 units wide; less the 1024 in view, it can travel 976
    // to the left, counted as a negative offset.
    EXPECT_NEAR(screen->scrollView()->minOffset().x, -designPoint(976, 0).x, 0.01f);

    // Each star is centred on its button and drawn over it; the back button under the strip.
    for (int n = 1; n <= LevelScene::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        // Comparing node positions instead of draws covers levels 7 to 10 as well, which are not
        // in view.
        EXPECT_EQ(screen->starImage(n)->position(), screen->levelButton(n)->position());
    }
    // With nothing saved every level shows the same 0Star picture, so level 1's star has to be
    // picked out by its place, not by its name.
    std::optional<q2d::DrawRecord> star1 =
        drawnNear(game, "Final_Images/LevelScene/0Star.png", screenCentreAtLeftEnd(1));
    std::optional<q2d::DrawRecord> back = game.draw("Final_Images/Common/BackBtn.png");
    std::optional<q2d::DrawRecord> title =
        game.draw("Final_Images/LevelScene/SelectlevelTitle.png");
    std::optional<q2d::DrawRecord> bg = game.draw("Final_Images/Common/BG.png");
    ASSERT_TRUE(star1 && back && title && bg);
    EXPECT_LT(bg->order, title->order);
    EXPECT_LT(title->order, back->order);
    EXPECT_LT(back->order, level1->order);
    EXPECT_LT(level1->order, star1->order);
    // The background is stretched on each axis separately: by 1.25 across and by about 1.04
    // upwards on this screen.
    EXPECT_NEAR(bg->worldRect.size.width, bg->textureSize.width * 1280.0f / 1024, 0.01f);
    EXPECT_NEAR(bg->worldRect.size.height, bg->textureSize.height * 800.0f / 768, 0.01f);
}

TEST(LevelSelect, LevelsOneToSixAreOnScreenUntilTheStripIsDragged) {
    GameHarness game;
    LevelScene* screen = openFromTheMainMenu(game);
    ASSERT_NE(screen, nullptr);
    for (int n = 1; n <= LevelScene::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        // seenAt judges by the centre, so a button cut by the edge still counts if its centre is
        // inside: level 5 at x 1000 is in, level 7 at 1400 is out.
        EXPECT_EQ(seenAt(game, levelPicture(n)).has_value(), n <= 6);
    }
    // Levels 5 and 6 sit 24 units from the right edge.
    EXPECT_NEAR(visibleSize().width - buttonCentre(screen, 5).x, designPoint(24, 0).x, 0.01f);

    // Levels 9 and 10 start at x 1800, and 700 units alone would leave them at 1100, still outside
    // the 1024 in view. The checks below therefore also need the strip to glide on after the
    // finger lifts.
    dragStripLeft(game, 700);
    for (int n = 7; n <= LevelScene::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(seenAt(game, levelPicture(n)));
    }
    EXPECT_FALSE(seenAt(game, levelPicture(1)));
}

TEST(LevelSelect, StarsShowTheSavedCount) {
    struct Case {
        const char* name;
        std::optional<int> saved;
        const char* picture;
    };
    const Case cases[] = {
        {"nothing saved", std::nullopt, "Final_Images/LevelScene/0Star.png"},
        {"one", 1, "Final_Images/LevelScene/1Star.png"},
        {"two", 2, "Final_Images/LevelScene/2Star.png"},
        {"three", 3, "Final_Images/LevelScene/3Star.png"},
        {"zero", 0, "Final_Images/LevelScene/0Star.png"},
        // A count outside 0..3 (a damaged file) reads as the nearest valid one, so a level is
        // never locked at no stars.
        {"four", 4, "Final_Images/LevelScene/3Star.png"},
        {"far too many", 2000000000, "Final_Images/LevelScene/3Star.png"},
        {"minus one", -1, "Final_Images/LevelScene/0Star.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        // An empty optional leaves the key unwritten, which is a different case from a stored 0
        // even though both show no stars. The write comes before the screen is opened so that it
        // is there to be read.
        if (c.saved) {
            store(key(3), *c.saved);
        }
        LevelScene* screen = openFromTheMainMenu(game);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(drawnNear(game, c.picture, screenCentreAtLeftEnd(3)));
        // The others have nothing saved.
        for (int n = 1; n <= LevelScene::kLevelCount; ++n) {
            // The texture path is read from the node, so levels outside the view are checked too.
            // A value stored for level 3 that leaked into another level would show here.
            if (n != 3) {
                EXPECT_EQ(screen->starImage(n)->texture()->path(),
                          "Final_Images/LevelScene/0Star.png")
                    << "level " << n;
            }
        }
        EXPECT_EQ(screen->starImage(3)->texture()->path(), c.picture);
    }
}

TEST(LevelSelect, EveryLevelReadsItsOwnKey) {
    GameHarness game;
    // Neighbouring levels around the stored ones have different counts, so reading a key one level
    // off shows up; 1 beside 10 also catches keys mixed up by their shared first digit. Levels not
    // in the map expect 0.
    const std::map<int, int> saved = {{1, 3}, {2, 1}, {4, 2}, {9, 1}, {10, 3}};
    for (const auto& [level, stars] : saved) {
        store(key(level), stars);
    }
    LevelScene* screen = openFromTheMainMenu(game);
    ASSERT_NE(screen, nullptr);
    for (int n = 1; n <= LevelScene::kLevelCount; ++n) {
        SCOPED_TRACE(n);
        const auto it = saved.find(n);
        const int stars = it == saved.end() ? 0 : it->second;
        // The count and the picture are checked separately. The picture's expected value comes
        // from StarImageforStar, whose own answers are pinned down in StarPictureForEveryCount.
        EXPECT_EQ(LevelScene::starForLevel(n), stars);
        EXPECT_EQ(screen->starImage(n)->texture()->path(), LevelScene::StarImageforStar(stars));
    }
}

TEST(LevelSelect, StarPictureForEveryCount) {
    // Here 4 gives the picture for no stars, while a saved 4 shows three. The limiting to 0..3
    // happens when the count is read, and this function falls back to 0Star for anything but 1, 2
    // and 3.
    const std::pair<int, const char*> cases[] = {
        {1, "Final_Images/LevelScene/1Star.png"},
        {2, "Final_Images/LevelScene/2Star.png"},
        {3, "Final_Images/LevelScene/3Star.png"},
        {0, "Final_Images/LevelScene/0Star.png"},
        {4, "Final_Images/LevelScene/0Star.png"},
        {-1, "Final_Images/LevelScene/0Star.png"},
        {100, "Final_Images/LevelScene/0Star.png"},
        {std::numeric_limits<int>::min(), "Final_Images/LevelScene/0Star.png"},
    };
    for (const auto& [stars, picture] : cases) {
        EXPECT_EQ(LevelScene::StarImageforStar(stars), picture) << stars;
    }
}

TEST(LevelSelect, StarsAreReadAnewOnEveryVisit) {
    GameHarness game;
    LevelScene* first = openFromTheMainMenu(game);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(drawnNear(game, "Final_Images/LevelScene/0Star.png", screenCentreAtLeftEnd(2)));

    // Stored while the first level select is still on show; the new count is expected only on the
    // screen built by the second visit.
    store(key(2), 2);
    game.tap(designPoint(100, 700));  // back
    game.advance(1.1);
    ASSERT_NE(openFromTheMainMenu(game), nullptr);
    EXPECT_TRUE(drawnNear(game, "Final_Images/LevelScene/2Star.png", screenCentreAtLeftEnd(2)));
}

// Each button sets its own level and starts the gameplay with a two-second fade, the level
// built at its middle.
class LevelButton : public ::testing::TestWithParam<int> {};

TEST_P(LevelButton, StartsItsOwnLevelWithATwoSecondFade) {
    const int level = GetParam();
    GameHarness game;
    LevelScene* screen = openFromTheMainMenu(game);
    ASSERT_NE(screen, nullptr);
    // Levels 7 to 10 must be dragged into view first, since a tap can only land on what is on
    // screen.
    if (level > 6) {
        dragStripLeft(game, 700);
    }
    ASSERT_TRUE(seenAt(game, levelPicture(level)));

    // Taken after the way in and the drag, so the play button's tap sound is not counted with this
    // button's.
    const size_t mark = game.audioCalls().size();
    game.tap(buttonCentre(screen, level));
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayEffect, kTapSound), 1);
    // The level number is already set right after the tap, well before the gameplay scene that is
    // to show it exists.
    EXPECT_EQ(currentLevel, level);

    auto* fade = dynamic_cast<q2d::TransitionFade*>(game.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration(), 2.0);
    // The level is built at the fade's middle, once the level select has gone.
    EXPECT_EQ(fade->inScene(), nullptr);
    // Just past the middle of the 2-second fade, at 1.0: the fade is still the running scene, but
    // the incoming scene has now been built.
    game.advance(1.1);
    ASSERT_EQ(game.runningScene(), fade);
    ASSERT_NE(fade->inScene(), nullptr);
    ASSERT_FALSE(fade->inScene()->children().empty());
    EXPECT_NE(dynamic_cast<GamePlayScene*>(fade->inScene()->children().front().get()), nullptr);

    // 1.1 + 0.8 = 1.9 seconds is still inside the fade; the further 0.2 takes it to 2.1 and past
    // the end.
    game.advance(0.8);
    EXPECT_EQ(game.runningLayer<GamePlayScene>(), nullptr) << "still fading";
    game.advance(0.2);
    EXPECT_NE(game.runningLayer<GamePlayScene>(), nullptr);
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayMusic, kGameMusic), 1);
}

// Range leaves out its upper bound, so this runs levels 1 to 10. The bound is a literal and does
// not follow kLevelCount.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelButton, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(LevelSelect, BackButtonAndBackKeyReturnToANewMainMenu) {
    struct Case {
        const char* name;
        bool useKey;
    };
    for (const Case c : {Case{"button", false}, Case{"key", true}}) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        ASSERT_NE(openFromTheMainMenu(game), nullptr);
        // The mark dates from just before leaving, so the first menu's own start of the track is
        // not counted below.
        const size_t mark = leaveByBackToANewMainMenu(game, c.useKey, designPoint(100, 700));
        // The new menu asks for its track again.
        EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayMusic, kMenuMusic), 1);
    }
}

TEST(LevelSelect, OtherKeysDoNothing) {
    GameHarness game;
    LevelScene* screen = openFromTheMainMenu(game);
    ASSERT_NE(screen, nullptr);
    const size_t mark = game.audioCalls().size();
    for (q2d::KeyCode key : {q2d::KeyCode::Enter, q2d::KeyCode::Space, q2d::KeyCode::Left,
                             q2d::KeyCode::Right, q2d::KeyCode::Menu, q2d::KeyCode::Other}) {
        game.key(key);
        // A short wait is enough: once a fade has begun, runningLayer no longer returns this
        // screen, even before the fade ends.
        game.advance(0.2);
        EXPECT_EQ(game.runningLayer<LevelScene>(), screen) << static_cast<int>(key);
    }
    EXPECT_TRUE(audioSince(game, mark).empty());
}

TEST(LevelSelect, SwipeHintFadesInAndOutOnce) {
    GameHarness game;
    ASSERT_NE(openDirectly(game), nullptr);
    // Seconds since the screen opened, and the opacity range the hint is drawn with then.
    struct Case {
        double at;
        int low;
        int high;
    };
    // The samples keep 0.05 seconds clear of the corners of the curve: rising from 1 to 2 seconds,
    // full until 6, gone by 7. Halfway through a fade the opacity is near 127, and 100 to 155
    // leaves room for frame timing.
    const Case cases[] = {
        {0.5, 0, 0},      {0.95, 0, 0},    {1.5, 100, 155}, {2.05, 255, 255}, {4.0, 255, 255},
        {5.95, 255, 255}, {6.5, 100, 155}, {7.05, 0, 0},    {9.0, 0, 0},
    };
    for (const Case& c : cases) {
        // Advancing by the difference to the game's clock keeps frame rounding from adding up over
        // the cases. It relies on the screen having been opened right at the start, hence
        // openDirectly.
        game.advance(c.at - game.time());
        SCOPED_TRACE(c.at);
        const int opacity = drawnOpacity(game, kHint);
        EXPECT_GE(opacity, c.low);
        EXPECT_LE(opacity, c.high);
    }
}

TEST(LevelSelect, SwipeHintStaysPutWhileTheStripMoves) {
    GameHarness game({1280, 800});
    LevelScene* screen = openDirectly(game);
    ASSERT_NE(screen, nullptr);
    // At 3 seconds the hint is fully shown and stays so until 6, so the short drag below does not
    // run into a fade.
    game.advance(3.0);
    std::optional<q2d::DrawRecord> before = game.draw(kHint);
    ASSERT_TRUE(before);
    EXPECT_NEAR_POINT(centreOf(before->worldRect), designPoint(512, 350), 0.5f);

    // The finger stays down, so the strip is compared while it is being held and not while it
    // glides or springs back.
    game.drag(designPoint(900, 350), designPoint(500, 350), 10, /*release=*/false);
    std::optional<q2d::DrawRecord> during = game.draw(kHint);
    ASSERT_TRUE(during);
    EXPECT_NEAR_POINT(centreOf(during->worldRect), centreOf(before->worldRect), 0.01f);
    EXPECT_LT(buttonCentre(screen, 1).x, screenCentreAtLeftEnd(1).x - 100);
    EXPECT_EQ(during->opacity, 255);
    game.touchUp(designPoint(500, 350));
    game.step();
}

TEST(LevelSelect, DraggingPastEitherEndBouncesBack) {
    GameHarness game;
    LevelScene* screen = openFromTheMainMenu(game);
    ASSERT_NE(screen, nullptr);
    q2d::ScrollView* view = screen->scrollView();

    // Past the left end: the strip follows the finger, then springs back when let go.
    game.drag(designPoint(200, 350), designPoint(600, 350), 10, /*release=*/false);
    EXPECT_GT(view->contentOffset().x, 0);
    game.touchUp(designPoint(600, 350));
    game.advance(3.0);
    EXPECT_NEAR(view->contentOffset().x, 0, 0.5f);
    EXPECT_TRUE(drawnNear(game, levelPicture(1), screenCentreAtLeftEnd(1), 0.5f));

    // Past the right end: it comes back to rest with levels 9 and 10 24 units from the edge.
    dragStripLeft(game, 900);
    game.drag(designPoint(900, 350), designPoint(300, 350), 10, /*release=*/false);
    EXPECT_LT(view->contentOffset().x, view->minOffset().x);
    game.touchUp(designPoint(300, 350));
    game.advance(3.0);
    EXPECT_NEAR(view->contentOffset().x, view->minOffset().x, 0.5f);
    // 1800 is the fifth column, 200 + 4 x 400, seen after the full travel of 976; the two heights
    // are those of the top and bottom rows.
    EXPECT_TRUE(drawnNear(game, levelPicture(9), designPoint(1800 - 976, 487.5f), 0.5f));
    EXPECT_TRUE(drawnNear(game, levelPicture(10), designPoint(1800 - 976, 212.5f), 0.5f));
}

TEST(LevelSelect, ADragThatBeginsOnAButtonDoesNotOpenTheLevel) {
    GameHarness game;
    LevelScene* screen = openFromTheMainMenu(game);
    ASSERT_NE(screen, nullptr);
    const q2d::Vec2 level3 = screenCentreAtLeftEnd(3);
    game.drag(level3, level3 - q2d::Vec2{300, 0}, 10);
    // An opened level would have its 2-second fade still running at this point, so the level
    // select would not be the running layer.
    game.advance(1.0);
    EXPECT_EQ(game.runningLayer<LevelScene>(), screen);
    EXPECT_EQ(timesPlayed(game, 0, q2d::AudioCall::PlayMusic, kGameMusic), 0);
}
