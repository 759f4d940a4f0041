// Playing a level by tapping: finds, wrong taps, the tray filling up, the end of the level.

#include "engine/text/Label.h"
#include "overlays/GameOverPopUp.h"
#include "tests/game/gameplay/GameplaySupport.h"

namespace gameplay_test {
namespace {

class FindRules : public ::testing::Test {
  protected:
    void SetUp() override {
        play = enterLevel(game, 1);
        ASSERT_NE(play, nullptr);
        game.backend().audio().clearCalls();
    }

    // The floating score labels ("+10", "-5") the layer holds.
    std::vector<q2d::Label*> floaters(const std::string& text) const {
        std::vector<q2d::Label*> out;
        for (q2d::Node* child : layerAndViewChildren(play)) {
            auto* label = dynamic_cast<q2d::Label*>(child);
            if (label && label != play->timeLabel && label != play->scoreLabel &&
                label->string() == text) {
                out.push_back(label);
            }
        }
        return out;
    }

    // Thumbnails that show in the tray right now.
    int trayCount() const {
        int n = 0;
        for (int i = 1; i <= 10; ++i) {
            n += visibleDraws(game, thumbPicture(1, i));
        }
        return n;
    }

    GameHarness game{q2d::Size{1024, 768}};
    GamePlayScene* play = nullptr;
};

TEST_F(FindRules, FindingObjectTwoFirstBringsObjectFiveIntoSlotTwo) {
    game.tap(objectPoint(1, 2));

    EXPECT_TRUE(play->objFound[1]);
    EXPECT_EQ(gameStat, 1);
    EXPECT_EQ(currentScore, 10);
    EXPECT_EQ(soundsPlayed(game, "Sounds/ObjClicked.MP3"), 1);
    // Sparkles at object 2.
    const auto sparkle = effects(play, "Particles/TouchParticle.plist");
    ASSERT_EQ(sparkle.size(), 1u);
    EXPECT_TRUE(nearly(sparkle[0]->position(), objectPoint(1, 2)));
    EXPECT_GT(sparkle[0]->emitter()->particleCount(), 0u);
    // Object 2's thumbnail left the tray at once.
    EXPECT_EQ(visibleDraws(game, thumbPicture(1, 2)), 0);
    EXPECT_FALSE(play->objBtns[1]->isEnabled());
    // Object 5 is wanted now, its thumbnail named for slot 2 and on its way up.
    EXPECT_TRUE(play->objBtns[4]->isEnabled());
    EXPECT_TRUE(play->objLoaded[0]);
    EXPECT_FALSE(play->objLoaded[1]);
    q2d::Sprite* five = play->thumbs[4];
    EXPECT_EQ(five->name(), "2");
    EXPECT_FALSE(play->slotFree[1]);
    const q2d::Vec2 slot2 = slotPoint(2);
    EXPECT_LT(five->position().y, slot2.y);
    EXPECT_GT(five->position().y, slot2.y - 50);
    EXPECT_GT(five->opacity(), 0);
    EXPECT_LT(five->opacity(), 255);
    // "+10" in yellow at object 2, rising.
    auto plus = floaters("+10");
    ASSERT_EQ(plus.size(), 1u);
    EXPECT_EQ(plus[0]->color(), q2d::Color3B(255, 255, 0));
    EXPECT_FLOAT_EQ(plus[0]->position().x, objectPoint(1, 2).x);
    EXPECT_GT(plus[0]->position().y, objectPoint(1, 2).y);

    game.advance(0.5);
    // Arrived, fully opaque, in slot 2.
    EXPECT_TRUE(nearly(five->position(), slot2));
    EXPECT_EQ(five->opacity(), 255);
    EXPECT_EQ(visibleDraws(game, thumbPicture(1, 5)), 1);
    EXPECT_TRUE(nearly(plus[0]->position(), objectPoint(1, 2) + q2d::Vec2{0, 15}));

    // Object 2 pulsed and faded out, but is still there, disabled.
    game.advance(0.5);
    EXPECT_EQ(play->objBtns[1]->opacity(), 0);
    EXPECT_FLOAT_EQ(play->objBtns[1]->scale(), 0.375f);
    EXPECT_EQ(visibleDraws(game, objectPicture(1, 2)), 0);
    EXPECT_EQ(visibleDraws(game, "+10"), 0);
    // The sparkle has played out and left the layer.
    EXPECT_TRUE(effects(play, "Particles/TouchParticle.plist").empty());

    // The score label catches up at the next refresh.
    game.advance(1.0);
    EXPECT_EQ(play->scoreLabel->string(), "10");
}

TEST_F(FindRules, FoundObjectPulsesBeforeFading) {
    game.touchDown(objectPoint(1, 3));
    game.touchUp(objectPoint(1, 3));
    q2d::MenuItemSprite* three = play->objBtns[2];
    game.advance(0.3);
    EXPECT_NEAR(three->scale(), 0.75f, 0.02f);
    EXPECT_EQ(three->opacity(), 255);
    game.advance(0.3);
    EXPECT_NEAR(three->scale(), 0.375f, 0.02f);
    game.advance(0.3);
    EXPECT_EQ(three->opacity(), 0);
}

// A tap that no button takes: what it costs depends on where it lands.
TEST_F(FindRules, WrongTapsCostFiveOutsideTheTwoBands) {
    struct Case {
        const char* where;
        q2d::Vec2 at;  // screen points at 1024 x 768
        int cost;
    };
    const Case cases[] = {
        {"middle of the screen", {512, 384}, 5},
        {"bottom edge", {100, 0}, 0},
        {"bottom band", {100, 50}, 0},
        {"top of the bottom band", {100, 99.84f}, 0},
        {"just above the bottom band", {100, 100.5f}, 5},
        {"on the clock", designPoint(167, 94), 0},
        {"an empty spot of the tray", {880, 40}, 0},
        {"just below the top band", {100, 706}, 5},
        {"bottom of the top band", {100, 706.56f}, 0},
        {"top edge", {1023, 768}, 0},
        {"left edge, mid height", {0, 400}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const int before = currentScore;
        const size_t minusBefore = floaters("-5").size();
        game.backend().audio().clearCalls();
        game.tap(c.at);
        EXPECT_EQ(before - currentScore, c.cost);
        EXPECT_EQ(floaters("-5").size() - minusBefore, c.cost ? 1u : 0u);
        EXPECT_EQ(soundsPlayed(game, "Sounds/ClickSound.MP3"), c.cost ? 1 : 0);
    }
    EXPECT_EQ(gameStat, 0);
}

TEST_F(FindRules, WrongTapShowsRedMinusFiveAtTheFinger) {
    game.tap({512, 384});
    EXPECT_EQ(currentScore, -5);
    auto minus = floaters("-5");
    ASSERT_EQ(minus.size(), 1u);
    EXPECT_EQ(minus[0]->color(), q2d::Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(minus[0]->position().x, 512);
    game.advance(0.3);
    EXPECT_TRUE(nearly(minus[0]->position(), {512, 399}));
    EXPECT_EQ(visibleDraws(game, "-5"), 1);
    game.advance(0.35);
    EXPECT_EQ(visibleDraws(game, "-5"), 0);
    // No floor: the score goes negative and the label shows it.
    game.tap({512, 300});
    game.advance(1.0);
    EXPECT_EQ(currentScore, -10);
    EXPECT_EQ(play->scoreLabel->string(), "-10");
}

TEST_F(FindRules, WaitingAndJustFoundObjectsCostFive) {
    // Object 7 waits at the start: its button does not take the tap.
    game.tap(objectPoint(1, 7));
    EXPECT_EQ(currentScore, -5);
    EXPECT_FALSE(play->objFound[6]);
    // Object 1 found, then tapped again.
    game.tap(objectPoint(1, 1));
    EXPECT_EQ(currentScore, 5);
    game.tap(objectPoint(1, 1));
    EXPECT_EQ(currentScore, 0);
    EXPECT_EQ(gameStat, 1);
}

TEST_F(FindRules, TouchThatLeavesAWantedObjectNeitherFindsNorCosts) {
    game.drag(objectPoint(1, 1), {512, 600});
    EXPECT_FALSE(play->objFound[0]);
    EXPECT_EQ(currentScore, 0);
    EXPECT_EQ(gameStat, 0);
    EXPECT_TRUE(floaters("-5").empty());
    // Back onto the object before lifting: the touch has been a drag since it left the slop,
    // and a drag is no tap.
    game.touchDown(objectPoint(1, 1));
    game.touchMove({512, 600});
    game.touchMove(objectPoint(1, 1));
    game.touchUp(objectPoint(1, 1));
    EXPECT_FALSE(play->objFound[0]);
    EXPECT_EQ(currentScore, 0);
    // A finger that wobbles a few points on the object still finds it.
    game.touchDown(objectPoint(1, 1));
    game.touchMove(objectPoint(1, 1) + q2d::Vec2{6, -5});
    game.touchUp(objectPoint(1, 1) + q2d::Vec2{6, -5});
    EXPECT_TRUE(play->objFound[0]);
    EXPECT_EQ(currentScore, 10);
}

TEST_F(FindRules, TrayEmptiesFromTheSeventhFind) {
    // Find in order 1, 2, 3 ...: the expected tray after each find.
    const int trayAfter[10] = {4, 4, 4, 4, 4, 4, 3, 2, 1, 0};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("find " + std::to_string(n));
        ASSERT_TRUE(play->objBtns[n - 1]->isEnabled());
        game.tap(objectPoint(1, n));
        game.advance(0.6);
        EXPECT_EQ(trayCount(), trayAfter[n - 1]);
        // Objects come into play in number order, one per find, as long as one waits.
        for (int m = 5; m <= 10; ++m) {
            EXPECT_EQ(play->objLoaded[m - 5], m <= 4 + n) << "object " << m;
        }
    }
    EXPECT_EQ(gameStat, 10);
    EXPECT_EQ(currentScore, 100);
}

TEST_F(FindRules, TenthFindStopsTheTimersAndShowsTheOverlayAtOnce) {
    game.advance(3.0);
    for (int n = 1; n <= 9; ++n) {
        game.tap(objectPoint(1, n));
        game.advance(0.1);
    }
    game.advance(1.0);
    const std::string clock = play->timeLabel->string();
    const std::string score = play->scoreLabel->string();
    EXPECT_TRUE(overlays<GameOverPopUp>(play).empty());

    // The tenth find, without a frame in between: the overlay is there already.
    game.touchDown(objectPoint(1, 10));
    game.step();
    game.touchUp(objectPoint(1, 10));
    EXPECT_EQ(gameStat, 10);
    EXPECT_EQ(overlays<GameOverPopUp>(play).size(), 1u);
    EXPECT_FALSE(play->isScheduled(&GamePlayScene::hintTimeCalculator));
    EXPECT_FALSE(play->isScheduled(&GamePlayScene::timeCalculator));
    EXPECT_FALSE(play->isScheduled(&GamePlayScene::upDateLabel));
    const int minutes = currentMin, seconds = currentSec;

    game.advance(5.0);
    EXPECT_EQ(play->timeLabel->string(), clock);
    EXPECT_EQ(play->scoreLabel->string(), score);  // the last refresh's value
    EXPECT_EQ(currentMin, minutes);
    EXPECT_EQ(currentSec, seconds);
    EXPECT_EQ(currentScore, 100);
}

// Where two wanted objects overlap, the one with the higher number is found.
TEST(FindRulesOverlap, HigherNumberWinsWhereObjectsOverlap) {
    GameHarness game({1024, 768});
    GamePlayScene* play = enterLevel(game, 3);
    ASSERT_NE(play, nullptr);
    // Bring objects 8 and 9 (9 units apart in level 3) into play.
    for (int n = 1; n <= 5; ++n) {
        game.tap(objectPoint(3, n));
    }
    ASSERT_TRUE(play->objBtns[7]->isEnabled());
    ASSERT_TRUE(play->objBtns[8]->isEnabled());
    const q2d::Rect a = play->objBtns[7]->worldBoundingBox();
    const q2d::Rect b = play->objBtns[8]->worldBoundingBox();
    ASSERT_TRUE(a.intersects(b)) << "the pictures of objects 8 and 9 do not overlap";
    const q2d::Vec2 both{(std::max(a.minX(), b.minX()) + std::min(a.maxX(), b.maxX())) / 2,
                         (std::max(a.minY(), b.minY()) + std::min(a.maxY(), b.maxY())) / 2};
    game.tap(both);
    EXPECT_TRUE(play->objFound[8]);
    EXPECT_FALSE(play->objFound[7]);
    // The same spot again: 9 is disabled now, so 8 takes it.
    game.tap(both);
    EXPECT_TRUE(play->objFound[7]);
}

}  // namespace
}  // namespace gameplay_test
