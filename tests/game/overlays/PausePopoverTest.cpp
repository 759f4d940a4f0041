// The pause overlay over a level in play: everything stands still while it is shown, it takes
// every touch, resume lets the level go on, home fades to the main menu. It is silent.

#include "engine/scene/Sprite.h"
#include "menus/MainScene.h"
#include "tests/game/overlays/OverlaySupport.h"

namespace overlays_test {
namespace {

constexpr const char* kTitle = "Final_Images/Popups/PausedTital.png";
constexpr const char* kResume = "Final_Images/Popups/ResumeBtn.png";
constexpr const char* kHome = "Final_Images/Popups/HomeBtn.png";

class Pause : public ::testing::Test {
  protected:
    void SetUp() override {
        play = enterLevel(game, 1);
        ASSERT_NE(play, nullptr);
        game.advance(3.0);
    }

    static bool paused() { return q2d::Director::getInstance().isPaused(); }
    std::string clock() const { return play->timeLabel->string(); }
    // Opens the overlay by the pause button and checks that it came.
    void pause() {
        const size_t before = overlays<PausePopover>(play).size();
        game.tap(pauseButton());
        ASSERT_EQ(overlays<PausePopover>(play).size(), before + 1);
        ASSERT_TRUE(paused());
    }

    GameHarness game{q2d::Size{1280, 800}};
    GamePlayScene* play = nullptr;
};

TEST_F(Pause, ClockAndMeterStandStillUntilResume) {
    ASSERT_EQ(clock(), "00:03");
    const int step = play->hintStep;
    pause();
    game.advance(10.0);
    EXPECT_EQ(clock(), "00:03");
    EXPECT_EQ(play->hintStep, step);

    game.tap(resumeButton());
    EXPECT_FALSE(paused());
    game.advance(2.0);
    EXPECT_EQ(clock(), "00:05");
    EXPECT_EQ(play->hintStep, step + 4);
}

// While shown: dimmed screen, title over the dimmer, the two buttons at a quarter and three
// quarters of the width. After resume the emptied overlay draws nothing.
TEST_F(Pause, ShowsItsPanelAndVanishesOnResume) {
    pause();
    game.step();
    const auto dimmer = game.draw(kDimmer);
    const auto title = game.draw(kTitle);
    ASSERT_TRUE(dimmer && title);
    EXPECT_GT(title->order, dimmer->order);
    const q2d::Size vs = visibleSize();
    EXPECT_LE(dimmer->worldRect.origin.x, 0.0f);
    EXPECT_LE(dimmer->worldRect.origin.y, 0.0f);
    EXPECT_GE(dimmer->worldRect.origin.x + dimmer->worldRect.size.width, vs.width);
    EXPECT_GE(dimmer->worldRect.origin.y + dimmer->worldRect.size.height, vs.height);
    struct Placed {
        const char* picture;
        q2d::Vec2 at;
    };
    for (const Placed p : {Placed{kTitle, designPoint(512, 600)},
                           Placed{kResume, {vs.width * 0.25f, vs.height * 300 / 768}},
                           Placed{kHome, {vs.width * 0.75f, vs.height * 300 / 768}}}) {
        SCOPED_TRACE(p.picture);
        const auto d = game.draw(p.picture);
        ASSERT_TRUE(d.has_value());
        EXPECT_GT(d->order, dimmer->order);
        const q2d::Vec2 c = centreOf(d->worldRect);
        EXPECT_TRUE(near(c.x, p.at.x) && near(c.y, p.at.y)) << c.x << "," << c.y;
    }

    game.tap(resumeButton());
    game.step();
    for (const char* picture : {kDimmer, kTitle, kResume, kHome}) {
        EXPECT_FALSE(game.drew(picture)) << picture;
    }
}

// The dimmer takes every touch that misses resume and home; after resume touches reach the
// level again at once.
TEST_F(Pause, StopsEveryTouchUntilResume) {
    game.advance(28.0);  // the hint meter is full, so the hint button would take a tap
    ASSERT_TRUE(play->hintReady);
    const int score = currentScore;
    pause();
    const size_t mark = game.audioCalls().size();
    const q2d::Vec2 points[] = {gameplay_test::objectPoint(1, 1), gameplay_test::objectPoint(1, 3),
                                hintButton(), pauseButton(),
                                designPoint(100, 600)};  // open floor: a wrong tap in play
    for (q2d::Vec2 p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        game.tap(p);
        EXPECT_EQ(currentScore, score);
        EXPECT_FALSE(play->objFound[0]);
        EXPECT_FALSE(play->objFound[2]);
        EXPECT_TRUE(play->hintReady);
        EXPECT_EQ(overlays<PausePopover>(play).size(), 1u);
    }
    EXPECT_EQ(game.audioCalls().size(), mark);

    game.tap(resumeButton());
    game.tap(gameplay_test::objectPoint(1, 1));
    EXPECT_TRUE(play->objFound[0]);
    EXPECT_EQ(currentScore, score + 10);
}

// No sound from pausing, resuming or going home, and the music is neither stopped nor changed
// (the main menu that home leads to starts its own track when it is built). Dropping unused
// cached sounds on resume is no sound.
TEST_F(Pause, MakesNoSound) {
    auto heard = [&](size_t from) {
        std::vector<q2d::AudioCall> out;
        for (size_t i = from; i < game.audioCalls().size(); ++i) {
            if (game.audioCalls()[i].kind != q2d::AudioCall::Purge) {
                out.push_back(game.audioCalls()[i]);
            }
        }
        return out;
    };
    const size_t mark = game.audioCalls().size();
    pause();
    game.advance(1.0);
    game.tap(resumeButton());
    game.advance(1.0);
    pause();
    EXPECT_TRUE(heard(mark).empty());

    game.tap(homeButton());
    game.advance(1.5);
    ASSERT_NE(game.runningLayer<MainScene>(), nullptr);
    const auto calls = heard(mark);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, q2d::AudioCall::PlayMusic);
    EXPECT_TRUE(endsWith(calls[0].path, "Sounds/MainScreen.mp3")) << calls[0].path;
}

// Home resumes the engine first, so the one-second fade runs and ends on a new main menu.
TEST_F(Pause, HomeFadesToTheMainMenuInOneSecond) {
    pause();
    game.advance(2.0);
    game.tap(homeButton());
    EXPECT_FALSE(paused());
    game.advance(0.9);
    EXPECT_TRUE(q2d::Director::getInstance().isInTransition());
    game.advance(0.2);
    EXPECT_FALSE(q2d::Director::getInstance().isInTransition());
    EXPECT_NE(game.runningLayer<MainScene>(), nullptr);
}

// Pausing and resuming several times: the clock loses no time and gains none.
TEST_F(Pause, RepeatedPauseAndResume) {
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pause();
        game.advance(3.0);
        game.tap(resumeButton());
        ASSERT_FALSE(paused());
        game.advance(1.0);
        EXPECT_EQ(clock(), "00:0" + std::to_string(3 + round));
    }
    EXPECT_EQ(overlays<PausePopover>(play).size(), 4u);
    // The level plays on: the highest wanted object is found.
    const int n = gameplay_test::highestWanted(play);
    ASSERT_NE(n, 0);
    game.tap(gameplay_test::objectPoint(1, n));
    EXPECT_TRUE(play->objFound[n - 1]);
}

// Two overlays at once (the gameplay never stacks them, but an overlay must not count on being
// alone): resume empties only the overlay tapped, and the engine runs again although the lower
// one is shown.
TEST_F(Pause, ResumeActsOnTheOverlayTapped) {
    pause();
    play->addChild(PausePopover::createScene());
    const auto both = overlays<PausePopover>(play);
    ASSERT_EQ(both.size(), 2u);
    ASSERT_TRUE(paused());

    game.tap(resumeButton());
    EXPECT_FALSE(paused());
    EXPECT_FALSE(both[0]->children().empty()) << "the lower overlay was emptied";
    EXPECT_TRUE(both[1]->children().empty());
    game.step();
    EXPECT_TRUE(game.drew(kTitle));
    // The lower one still takes the touches.
    game.tap(gameplay_test::objectPoint(1, 1));
    EXPECT_FALSE(play->objFound[0]);

    game.tap(resumeButton());
    EXPECT_TRUE(both[0]->children().empty());
    game.tap(gameplay_test::objectPoint(1, 1));
    EXPECT_TRUE(play->objFound[0]);
}

}  // namespace
}  // namespace overlays_test
