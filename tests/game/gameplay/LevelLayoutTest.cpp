// What a freshly built level looks like: background, objects, tray and heads-up display, at
// several screen sizes, before and after the fade into it.

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "overlays/PausePopover.h"
#include "shell/catalogue/AssetCatalogue.h"
#include "tests/game/gameplay/GameplaySupport.h"

namespace gameplay_test {
namespace {

TEST(LevelLayout, Level1AtTheDesignSizeMatchesTheArt) {
    GameHarness game({1024, 768});
    GamePlayScene* play = enterLevel(game, 1);
    ASSERT_NE(play, nullptr);

    // The background is centred and not stretched at the design size.
    ASSERT_NE(play->bgSprite, nullptr);
    EXPECT_TRUE(nearly(play->bgSprite->position(), {512, 384}));
    EXPECT_FLOAT_EQ(play->bgSprite->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(play->bgSprite->scaleY(), 1.0f);
    EXPECT_EQ(play->bgSprite->localZOrder(), -1);
    EXPECT_TRUE(game.drew("Final_Images/Gameplay/level_1/Level_1_BG.png"));

    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("object " + std::to_string(n));
        q2d::MenuItemSprite* btn = play->objBtns[n - 1];
        ASSERT_NE(btn, nullptr);
        EXPECT_TRUE(nearly(btn->position(), objectPoint(1, n)));
        EXPECT_FLOAT_EQ(btn->scale(), 0.5f);
        // Every object is in the picture from the start, waiting ones too.
        EXPECT_EQ(visibleDraws(game, objectPicture(1, n)), 1);
        EXPECT_EQ(btn->isEnabled(), n <= 4);
    }
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        q2d::Sprite* thumb = play->thumbs[k - 1];
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->name(), std::to_string(k));
        EXPECT_TRUE(nearly(thumb->position(), slotPoint(k)));
        EXPECT_FLOAT_EQ(thumb->scale(), 0.5f);
        EXPECT_EQ(visibleDraws(game, thumbPicture(1, k)), 1);
        EXPECT_FALSE(play->slotFree[k - 1]);
    }
    for (int n = 5; n <= 10; ++n) {
        SCOPED_TRACE("waiting thumbnail " + std::to_string(n));
        ASSERT_NE(play->thumbs[n - 1], nullptr);
        EXPECT_EQ(play->thumbs[n - 1]->opacity(), 0);
        EXPECT_EQ(visibleDraws(game, thumbPicture(1, n)), 0);
    }
}

TEST(LevelLayout, LargeScreenDoublesPositionsAndScale) {
    GameHarness game({2048, 1536});
    GamePlayScene* play = enterLevel(game, 1);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(nearly(play->objBtns[0]->position(), {1630, 386}));
    EXPECT_FLOAT_EQ(play->objBtns[0]->scale(), 1.0f);
    EXPECT_FLOAT_EQ(play->thumbs[0]->scale(), 1.0f);
    EXPECT_TRUE(nearly(play->thumbs[0]->position(), {906, 80}));
    EXPECT_TRUE(nearly(play->bgSprite->position(), {1024, 768}));
    EXPECT_FLOAT_EQ(play->bgSprite->scaleX(), 2.0f);
}

TEST(LevelLayout, WideScreenStretchesTheBackgroundOnly) {
    GameHarness game({1280, 768});
    GamePlayScene* play = enterLevel(game, 4);
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->bgSprite->scaleX(), 1.25f);
    EXPECT_FLOAT_EQ(play->bgSprite->scaleY(), 1.0f);
    EXPECT_FLOAT_EQ(play->objBtns[5]->scale(), 1.125f * 0.5f);
    // Level 4's sixth object at (450, 600).
    EXPECT_TRUE(nearly(play->objBtns[5]->position(), {562.5f, 600}));
}

// Every level of the table builds its own pictures and positions.
TEST(LevelLayout, EveryLevelUsesItsPicturesAndPositions) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameHarness game({1024, 768});
        currentLevel = level;
        game.runScene(GamePlayScene::createScene());
        auto* play = game.runningLayer<GamePlayScene>();
        ASSERT_NE(play, nullptr);
        const std::string dir = "Final_Images/Gameplay/level_" + std::to_string(level) + "/Level_" +
                                std::to_string(level);
        EXPECT_EQ(play->bgImage, dir + "_BG.png");
        EXPECT_EQ(play->btnImages[9], dir + "_Btn_10.png");
        EXPECT_EQ(play->thumbImages[6], dir + "_Thumb_7.png");
        EXPECT_TRUE(game.drew(dir + "_BG.png"));
        for (int n = 1; n <= 10; ++n) {
            EXPECT_TRUE(nearly(play->objBtns[n - 1]->position(), objectPoint(level, n)))
                << "object " << n;
        }
    }
}

// A level the table does not have is refused, said once in the log, and builds nothing (it
// used to be built as level 1 in silence).
TEST(LevelLayout, UnknownLevelIsRefusedWithOneLogLine) {
    for (int level : {0, -3, assets::kLevelCount + 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameHarness game({1024, 768});
        currentLevel = level;
        q2d::LogCapture log;
        q2d::RefPtr<q2d::Scene> scene = GamePlayScene::createScene();
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->children().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("no level " + std::to_string(level)), std::string::npos)
            << log.lines()[0];
        game.runScene(scene);
        EXPECT_EQ(game.runningLayer<GamePlayScene>(), nullptr);
        EXPECT_FALSE(game.drew(assets::levelBackground(1)));
    }
}

// The heads-up display's menu and the pause overlay's menu cover the screen from their
// lower-left corner: anchored at (0, 0), placed at (0, 0), the size of the visible area. (A
// menu ignores its anchor for placing, so item positions alone cannot show a wrong anchor.)
TEST(LevelLayout, HudAndPauseMenusAreAnchoredAtTheirLowerLeftCorner) {
    GameHarness game({1280, 800});
    GamePlayScene* play = enterLevel(game, 1);
    ASSERT_NE(play, nullptr);
    game.tap(designPoint(311, 40));  // pause
    const std::vector<PausePopover*> pauses = overlays<PausePopover>(play);
    ASSERT_EQ(pauses.size(), 1u);

    auto menuOf = [](q2d::Node* item) {
        return item ? dynamic_cast<q2d::Menu*>(item->parent()) : nullptr;
    };
    auto firstMenuIn = [](q2d::Node* layer) -> q2d::Menu* {
        for (const auto& child : layer->children()) {
            if (auto* menu = dynamic_cast<q2d::Menu*>(child.get())) {
                return menu;
            }
        }
        return nullptr;
    };
    struct Case {
        const char* what;
        q2d::Menu* menu;
    };
    const Case cases[] = {{"heads-up display", menuOf(play->hintBtn)},
                          {"pause overlay", firstMenuIn(pauses.front())}};
    EXPECT_EQ(menuOf(play->pauseBtn), cases[0].menu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.menu, nullptr);
        EXPECT_EQ(c.menu->anchorPoint().x, 0.0f);
        EXPECT_EQ(c.menu->anchorPoint().y, 0.0f);
        EXPECT_TRUE(nearly(c.menu->position(), {0, 0}));
        EXPECT_EQ(c.menu->contentSize().width, 1280.0f);
        EXPECT_EQ(c.menu->contentSize().height, 800.0f);
    }
}

TEST(LevelLayout, HudIsInPlaceAndStillDuringTheFade) {
    GameHarness game({1024, 768});
    game.backend().audio().clearCalls();
    currentLevel = 2;
    currentScore = 55;  // left over from an earlier level
    q2d::Director::getInstance().pushScene(
        q2d::TransitionFade::create(2.0, GamePlayScene::createScene()));
    game.advance(1.5);
    // Halfway through the fade: drawn, but the level has not started.
    EXPECT_TRUE(game.drew("00:00"));
    EXPECT_TRUE(game.drew("0"));
    EXPECT_EQ(soundsPlayed(game, "Sounds/GamePlay.mp3"), 0);
    EXPECT_EQ(currentScore, 55);
    game.advance(0.6);
    GamePlayScene* play = game.runningLayer<GamePlayScene>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(soundsPlayed(game, "Sounds/GamePlay.mp3"), 1);
    EXPECT_EQ(currentScore, 0);

    EXPECT_TRUE(nearly(play->pauseBtn->position(), designPoint(311, 40)));
    EXPECT_TRUE(nearly(play->hintBtn->position(), designPoint(967, 59)));
    EXPECT_TRUE(nearly(play->hintMeter->position(), designPoint(967, 59)));
    EXPECT_TRUE(nearly(play->timeLabel->position(), designPoint(167, 94)));
    EXPECT_TRUE(nearly(play->scoreLabel->position(), designPoint(167, 37)));
    EXPECT_FLOAT_EQ(play->timeLabel->fontSize(), 15.0f);
    EXPECT_EQ(play->timeLabel->color(), q2d::Color3B(255, 255, 255));

    // The meter is drawn over the hint button: empty meter on top, full button beneath.
    auto meter = game.draw("Final_Images/Gameplay/ui/HintsBtn/HintsBtn_1.png");
    auto button = game.draw("Final_Images/Gameplay/ui/HintsBtn/HintsBtn_60.png");
    ASSERT_TRUE(meter.has_value());
    ASSERT_TRUE(button.has_value());
    EXPECT_GT(meter->order, button->order);
    // Objects and thumbnails draw over the display, the background under everything.
    auto bg = game.draw("Final_Images/Gameplay/level_2/Level_2_BG.png");
    auto pause = game.draw("Final_Images/Gameplay/ui/PauseBtn.png");
    auto obj = game.draw(objectPicture(2, 1));
    ASSERT_TRUE(bg && pause && obj);
    EXPECT_LT(bg->order, pause->order);
    EXPECT_LT(pause->order, obj->order);
}

}  // namespace
}  // namespace gameplay_test
