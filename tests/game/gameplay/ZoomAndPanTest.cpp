// Zooming and panning a level: two fingers zoom the scene, one finger drags it, the wheel zooms
// about the pointer; none of it is a tap, and a tap at any zoom finds what shows under it or
// costs 5 points as at 1x. Places are read from what was drawn, as a player would see them.

#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "overlays/GameOverPopUp.h"
#include "overlays/PausePopover.h"
#include "tests/game/gameplay/GameplaySupport.h"

namespace gameplay_test {
namespace {

constexpr const char* kLevel1Bg = "Final_Images/Gameplay/level_1/Level_1_BG.png";
// The top of the shelf the level pictures paint along the bottom (tray, clock, score), with
// its shadow, at 1024 x 768.
constexpr float kShelfTop = 108.0f;

q2d::Vec2 centreOf(const q2d::Rect& r) {
    return {r.midX(), r.midY()};
}

// Wheel notches that zoom by `factor`.
float notchesFor(float factor) {
    return std::log(factor) / std::log(ZoomView::kWheelStep);
}

class ZoomAndPan : public ::testing::Test {
  protected:
    void SetUp() override {
        play = enterLevel(game, 1);
        ASSERT_NE(play, nullptr);
        ASSERT_NE(play->zoomView, nullptr);
        game.backend().audio().clearCalls();
    }

    // Fingers 0 and 1 either side of `centre`, `fromGap` points apart, spread (or closed) to
    // `toGap` in `steps` moves of both, a frame after each; then lifted unless `release` is
    // false.
    void pinch(q2d::Vec2 centre, float fromGap, float toGap, int steps = 8, bool release = true) {
        const q2d::Vec2 half{fromGap * 0.5f, 0};
        game.touchDown(centre - half, 0);
        game.step();
        game.touchDown(centre + half, 1);
        game.step();
        for (int i = 1; i <= steps; ++i) {
            const float gap = fromGap + (toGap - fromGap) * static_cast<float>(i) / steps;
            game.touchMove(centre - q2d::Vec2{gap * 0.5f, 0}, 0);
            game.touchMove(centre + q2d::Vec2{gap * 0.5f, 0}, 1);
            game.step();
        }
        if (release) {
            const q2d::Vec2 end{toGap * 0.5f, 0};
            game.touchUp(centre - end, 0);
            game.touchUp(centre + end, 1);
            game.step();
        }
    }

    // Where a picture shows in the last frame.
    q2d::Rect drawnRect(const std::string& picture) const {
        auto d = game.draw(picture);
        EXPECT_TRUE(d.has_value()) << picture << " not drawn";
        return d ? d->worldRect : q2d::Rect{};
    }
    q2d::Vec2 objectShownAt(int n) const { return centreOf(drawnRect(objectPicture(1, n))); }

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

    // Nothing a gesture may cause happened: no find, no cost, no sound.
    void expectNothingScored() const {
        EXPECT_EQ(currentScore, 0);
        EXPECT_EQ(gameStat, 0);
        EXPECT_TRUE(floaters("-5").empty());
        EXPECT_TRUE(floaters("+10").empty());
        for (const auto& call : game.audioCalls()) {
            EXPECT_NE(call.kind, q2d::AudioCall::PlayEffect) << call.path;
        }
    }

    GameHarness game{q2d::Size{1024, 768}};
    GamePlayScene* play = nullptr;
};

// A new player's first try: level 1, a pinch-out at design point (600, 500), then a drag.
TEST_F(ZoomAndPan, APinchAndADragCostNothingAndMoveTheView) {
    // At 1x a drag has nowhere to go, and costs nothing either.
    game.drag({600, 400}, {450, 300});
    EXPECT_FLOAT_EQ(play->zoomView->zoom(), 1.0f);
    EXPECT_EQ(drawnRect(kLevel1Bg).size.width, 1024);
    expectNothingScored();

    const q2d::Vec2 centre = designPoint(600, 500);
    pinch(centre, 60, 150);
    EXPECT_NEAR(play->zoomView->zoom(), 2.5f, 1e-3);
    // The scene point that was under the fingers is still under them.
    const q2d::Rect bg = drawnRect(kLevel1Bg);
    EXPECT_NEAR(bg.size.width, 1024 * 2.5f, 0.5f);
    EXPECT_NEAR(bg.size.height, 768 * 2.5f, 0.5f);
    EXPECT_NEAR(bg.minX() + 600 * 2.5f, centre.x, 0.5f);
    EXPECT_NEAR(bg.minY() + 500 * 2.5f, centre.y, 0.5f);
    expectNothingScored();

    game.drag({600, 400}, {400, 300});
    const q2d::Rect moved = drawnRect(kLevel1Bg);
    EXPECT_NEAR(moved.minX() - bg.minX(), -200, 0.5f);
    EXPECT_NEAR(moved.minY() - bg.minY(), -100, 0.5f);
    expectNothingScored();

    // Nor does the score label show anything else a second later.
    game.advance(1.0);
    EXPECT_EQ(play->scoreLabel->string(), "0");
}

TEST_F(ZoomAndPan, APinchThatBeginsOnAWantedObjectFindsNothing) {
    const q2d::Vec2 one = objectPoint(1, 1);
    game.touchDown(one, 0);
    game.step();
    game.touchDown(one + q2d::Vec2{80, 0}, 1);
    game.step();
    game.touchMove(one + q2d::Vec2{120, 0}, 1);
    game.step();
    game.touchUp(one + q2d::Vec2{120, 0}, 1);
    game.touchUp(one, 0);
    game.step();
    EXPECT_FALSE(play->objFound[0]);
    EXPECT_GT(play->zoomView->zoom(), 1.0f);
    expectNothingScored();
}

// Zoomed and panned in several ways, a tap where an object now shows finds it.
struct ZoomCase {
    const char* name;
    q2d::Vec2 at;    // where the fingers or the pointer are (screen points at 1024 x 768)
    float factor;    // zoom asked for
    bool wheel;      // the wheel rather than two fingers
    q2d::Vec2 drag;  // then a one-finger drag by this much (none if zero)
    int object;      // a wanted object of level 1 that shows afterwards
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << c.name;
}

class TapWhenZoomed : public ZoomAndPan, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(TapWhenZoomed, FindsTheObjectWhereItShows) {
    const ZoomCase& c = GetParam();
    const q2d::Vec2 before = objectShownAt(c.object);
    if (c.wheel) {
        game.scroll(c.at, notchesFor(c.factor));
        game.step();
    } else {
        pinch(c.at, 60, 60 * c.factor);
    }
    if (c.drag != q2d::Vec2{}) {
        game.drag({512, 400}, q2d::Vec2{512, 400} + c.drag);
    }
    expectNothingScored();
    const q2d::Vec2 shown = objectShownAt(c.object);
    ASSERT_GT(shown.distance(before), 20.0f) << "the object did not move: a weak case";
    ASSERT_TRUE(q2d::Rect(0, 100, 1024, 606).containsPoint(shown)) << "not on screen";

    game.tap(shown);
    EXPECT_TRUE(play->objFound[c.object - 1]);
    EXPECT_EQ(currentScore, 10);
    EXPECT_EQ(soundsPlayed(game, "Sounds/ObjClicked.MP3"), 1);
    // "+10" rises from where the object shows, not from its place at 1x.
    game.step();
    auto plus = game.draw("+10");
    ASSERT_TRUE(plus.has_value());
    EXPECT_LT(centreOf(plus->worldRect).distance(shown), 8.0f);
}

const ZoomCase kZoomCases[] = {
    {"WheelToTheLargestZoom", {700, 250}, 2.5f, true, {}, 4},
    {"PinchToTwiceThenPanLeft", {512, 384}, 2.0f, false, {-300, 0}, 4},
    {"PinchNearTheLowerRightCorner", {990, 180}, 2.5f, false, {}, 1},
    {"WheelThenPanUp", {673, 356}, 1.8f, true, {0, 200}, 2},
};

INSTANTIATE_TEST_SUITE_P(ZoomAndPan, TapWhenZoomed, ::testing::ValuesIn(kZoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Other screens than 1024 x 768: the scene fills them stretched, and zoomed in it still stops
// at their edges and above the shelf, and a tap finds an object where it shows.
TEST(ZoomAndPanSizes, OnOtherScreensTheViewKeepsItsEdgesAndTapsFindWhereObjectsShow) {
    const q2d::Size sizes[] = {{1280, 720}, {2400, 1080}, {800, 600}};
    for (const q2d::Size vs : sizes) {
        SCOPED_TRACE(std::to_string(int(vs.width)) + "x" + std::to_string(int(vs.height)));
        GameHarness game(vs);
        GamePlayScene* play = enterLevel(game, 1);
        ASSERT_NE(play, nullptr);
        // The wheel over object 4 at the largest zoom, then far drags each way.
        const q2d::Vec2 four = objectPoint(1, 4);
        game.scroll(four, notchesFor(2.5f));
        for (const q2d::Vec2 push : {q2d::Vec2{3000, 3000}, q2d::Vec2{-3000, -3000}}) {
            game.drag(four, four + push * 0.5f, 10);
            game.drag(four, four + push * 0.5f, 10);
            auto bg = game.draw(kLevel1Bg);
            ASSERT_TRUE(bg.has_value());
            const q2d::Rect r = bg->worldRect;
            EXPECT_NEAR(r.size.width, vs.width * 2.5f, 0.5f);
            EXPECT_LE(r.minX(), 1e-3f);
            EXPECT_GE(r.maxX(), vs.width - 1e-2f);
            EXPECT_GE(r.maxY(), vs.height - 1e-2f);
            // Its own shelf never above the fixed one.
            const float shelf = vs.height * kShelfTop / 768;
            EXPECT_LE(r.minY() + shelf * 2.5f, shelf + 1e-2f);
        }
        // Object 4 brought to the middle of the screen, then tapped where it shows.
        const q2d::Vec2 middle{vs.width * 0.5f, vs.height * 0.5f};
        auto shown = [&] { return centreOf(game.draw(objectPicture(1, 4))->worldRect); };
        game.drag(middle, middle + (middle - shown()), 20);
        const q2d::Vec2 at = shown();
        EXPECT_LT(at.distance(middle), 2.0f);
        game.tap(at);
        EXPECT_TRUE(play->objFound[3]);
        EXPECT_EQ(currentScore, 10);
    }
}

TEST_F(ZoomAndPan, ATapOnEmptySceneAtTwiceStillCostsFive) {
    pinch({512, 384}, 75, 150);
    ASSERT_NEAR(play->zoomView->zoom(), 2.0f, 1e-3);
    struct Case {
        const char* where;
        q2d::Vec2 at;
        int cost;
    };
    const Case cases[] = {
        {"bare scene in the middle", {512, 600}, 5},
        {"bare scene at the left edge", {2, 400}, 5},
        {"the scene under the bottom band", {900, 60}, 0},
        {"the scene under the top band", {300, 740}, 0},
        {"on the clock", designPoint(167, 94), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const int before = currentScore;
        game.backend().audio().clearCalls();
        game.tap(c.at);
        EXPECT_EQ(before - currentScore, c.cost);
        EXPECT_EQ(soundsPlayed(game, "Sounds/ClickSound.MP3"), c.cost ? 1 : 0);
        if (c.cost) {
            // The "-5" shows under the finger, zoomed with the scene.
            game.step();
            const auto minus = game.draws("-5");
            ASSERT_FALSE(minus.empty());
            EXPECT_LT(centreOf(minus.back().worldRect).distance(c.at), 8.0f);
        }
        game.advance(0.7);  // the label has faded
    }
    // A waiting object where it shows now takes no tap either: it costs 5.
    const q2d::Vec2 nine = objectShownAt(9);
    ASSERT_TRUE(q2d::Rect(0, 100, 1024, 606).containsPoint(nine));
    const int before = currentScore;
    game.tap(nine);
    EXPECT_EQ(before - currentScore, 5);
    EXPECT_FALSE(play->objFound[8]);
    EXPECT_EQ(gameStat, 0);
}

TEST_F(ZoomAndPan, TheWheelZoomsAboutThePointer) {
    const q2d::Rect four = drawnRect(objectPicture(1, 4));
    game.scroll(centreOf(four), 3);
    game.step();
    const q2d::Rect zoomed = drawnRect(objectPicture(1, 4));
    EXPECT_NEAR(zoomed.size.width, four.size.width * 1.728f, 0.5f);
    EXPECT_LT(centreOf(zoomed).distance(centreOf(four)), 0.5f);
    // Beyond the largest zoom it stops; back out it stops at 1x, the whole scene on screen.
    game.scroll(centreOf(four), 20);
    EXPECT_FLOAT_EQ(play->zoomView->zoom(), ZoomView::kMaxZoom);
    game.scroll({100, 600}, -40);
    game.step();
    EXPECT_FLOAT_EQ(play->zoomView->zoom(), 1.0f);
    const q2d::Rect bg = drawnRect(kLevel1Bg);
    EXPECT_NEAR(bg.minX(), 0, 1e-3);
    EXPECT_NEAR(bg.minY(), 0, 1e-3);
    EXPECT_NEAR(bg.size.width, 1024, 1e-3);
    expectNothingScored();
}

TEST_F(ZoomAndPan, TheViewNeverShowsBeyondTheScenesEdges) {
    struct Case {
        const char* where;
        q2d::Vec2 drag;
    };
    const Case cases[] = {
        {"dragged far right", {2000, 0}},
        {"dragged far left", {-2000, 0}},
        {"dragged far up", {0, 2000}},
        {"dragged far down", {0, -2000}},
        {"dragged far down and left", {-1500, -1500}},
    };
    pinch({512, 384}, 60, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A drag of many small moves, each pushing past the edge again.
        game.drag({512, 384}, q2d::Vec2{512, 384} + c.drag * 0.5f, 10);
        game.drag({512, 384}, q2d::Vec2{512, 384} + c.drag * 0.5f, 10);
        const q2d::Rect bg = drawnRect(kLevel1Bg);
        EXPECT_LE(bg.minX(), 0.0f);
        EXPECT_LE(bg.minY(), 0.0f);
        EXPECT_GE(bg.maxX(), 1024.0f);
        EXPECT_GE(bg.maxY(), 768.0f);
        // And it stops at the edge it was pushed to, not short of it.
        if (c.drag.x > 0) {
            EXPECT_NEAR(bg.minX(), 0.0f, 1e-3);
        }
        if (c.drag.x < 0) {
            EXPECT_NEAR(bg.maxX(), 1024.0f, 1e-2);
        }
        if (c.drag.y > 0) {
            // At the bottom the scene ends where the fixed shelf begins: the picture's own
            // shelf stays under it.
            EXPECT_NEAR(bg.minY() + kShelfTop * 2.5f, kShelfTop, 1e-2);
        }
        if (c.drag.y < 0) {
            EXPECT_NEAR(bg.maxY(), 768.0f, 1e-2);
        }
    }
    // Pinching in below 1x leaves the whole scene on screen.
    pinch({200, 300}, 200, 30);
    EXPECT_FLOAT_EQ(play->zoomView->zoom(), 1.0f);
    const q2d::Rect bg = drawnRect(kLevel1Bg);
    EXPECT_NEAR(bg.minX(), 0, 1e-3);
    EXPECT_NEAR(bg.minY(), 0, 1e-3);
    expectNothingScored();
}

// The display, the tray and the overlays keep their places and sizes at any zoom.
TEST_F(ZoomAndPan, TheDisplayTheTrayAndTheOverlaysAreNotZoomed) {
    const std::string fixed[] = {"Final_Images/Gameplay/ui/PauseBtn.png",
                                 "Final_Images/Gameplay/ui/HintsBtn/HintsBtn_60.png",
                                 thumbPicture(1, 1),
                                 thumbPicture(1, 4),
                                 "00:00",
                                 "0"};
    std::vector<q2d::Rect> at1x;
    for (const auto& name : fixed) {
        at1x.push_back(drawnRect(name));
    }
    EXPECT_EQ(game.draws(kLevel1Bg).size(), 1u);  // at 1x the picture shows its own shelf
    const q2d::Rect object1x = drawnRect(objectPicture(1, 1));
    pinch({700, 300}, 60, 150);
    game.drag({600, 400}, {500, 450});
    ASSERT_NEAR(drawnRect(objectPicture(1, 1)).size.width, object1x.size.width * 2.5f, 0.5f);
    for (size_t i = 0; i < std::size(fixed); ++i) {
        SCOPED_TRACE(fixed[i]);
        const q2d::Rect r = drawnRect(fixed[i]);
        EXPECT_TRUE(nearly(r.origin, at1x[i].origin));
        EXPECT_NEAR(r.size.width, at1x[i].size.width, 0.01f);
    }
    // The shelf painted at the bottom of the level picture stays as at 1x: a second draw of
    // the picture, whole-screen and unzoomed, clipped to the shelf, under the display.
    const auto pictures = game.draws(kLevel1Bg);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NEAR(pictures[0].worldRect.size.width, 1024 * 2.5f, 0.5f);
    const q2d::DrawRecord& strip = pictures[1];
    EXPECT_TRUE(nearly(strip.worldRect.origin, {0, 0}));
    EXPECT_NEAR(strip.worldRect.size.width, 1024, 0.01f);
    EXPECT_NEAR(strip.worldRect.size.height, 768, 0.01f);
    ASSERT_TRUE(strip.clip.has_value());
    EXPECT_TRUE(nearly(strip.clip->origin, {0, 0}));
    EXPECT_NEAR(strip.clip->size.width, 1024, 0.01f);
    EXPECT_NEAR(strip.clip->size.height, kShelfTop, 0.01f);
    EXPECT_LT(strip.order, game.draw("Final_Images/Gameplay/ui/PauseBtn.png")->order);
    EXPECT_LT(strip.order, game.draw(thumbPicture(1, 1))->order);

    // The pause overlay's dimmer covers the screen as ever.
    game.tap(designPoint(311, 40));
    auto dimmer = game.draw("Final_Images/Common/darkBG.png");
    ASSERT_TRUE(dimmer.has_value());
    EXPECT_LE(dimmer->worldRect.minX(), 0.0f);
    EXPECT_GE(dimmer->worldRect.maxX(), 1024.0f);
}

// Whatever pauses the level while two fingers zoom, those fingers act on nothing more.
struct PauseCase {
    const char* name;
    bool byButton;  // a third finger on the pause button, or else the back key
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

class PinchUnderPause : public ZoomAndPan, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PinchUnderPause, TheHeldPinchActsOnNothing) {
    pinch({600, 450}, 60, 120, 8, /*release=*/false);
    const float zoom = play->zoomView->zoom();
    ASSERT_NEAR(zoom, 2.0f, 1e-3);
    const q2d::Rect bg = drawnRect(kLevel1Bg);
    if (GetParam().byButton) {
        game.touchDown(designPoint(311, 40), 2);
        game.step();
        game.touchUp(designPoint(311, 40), 2);
    } else {
        game.key(q2d::KeyCode::Back);
    }
    game.step();
    ASSERT_TRUE(q2d::Director::getInstance().isPaused());
    ASSERT_EQ(overlays<PausePopover>(play).size(), 1u);

    // The fingers go on moving apart, then drag together and lift; the wheel turns.
    for (int i = 1; i <= 6; ++i) {
        game.touchMove({570.0f - 20 * i, 450}, 0);
        game.touchMove({630.0f + 20 * i, 450}, 1);
        game.step();
    }
    game.touchMove({300, 200}, 0);
    game.touchMove({400, 200}, 1);
    game.touchUp({300, 200}, 0);
    game.touchUp({400, 200}, 1);
    game.scroll({512, 384}, 3);
    game.step();
    EXPECT_FLOAT_EQ(play->zoomView->zoom(), zoom);
    EXPECT_TRUE(nearly(drawnRect(kLevel1Bg).origin, bg.origin));
    expectNothingScored();

    // After resume the view is where it was, and new gestures work.
    game.tap(designPoint(256, 300));
    ASSERT_FALSE(q2d::Director::getInstance().isPaused());
    EXPECT_FLOAT_EQ(play->zoomView->zoom(), zoom);
    pinch({600, 450}, 60, 75);
    EXPECT_NEAR(play->zoomView->zoom(), 2.5f, 1e-3);
    expectNothingScored();
}

const PauseCase kPauseCases[] = {{"PauseButton", true}, {"BackKey", false}};
INSTANTIATE_TEST_SUITE_P(ZoomAndPan, PinchUnderPause, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomAndPan, APinchHeldAcrossTheTenthFindActsOnNothing) {
    for (int n = 1; n <= 9; ++n) {
        game.tap(objectPoint(1, n));
    }
    ASSERT_EQ(gameStat, 9);
    pinch({600, 450}, 60, 120, 8, /*release=*/false);
    const float zoom = play->zoomView->zoom();
    ASSERT_GT(zoom, 1.5f);
    const q2d::Rect bg = drawnRect(kLevel1Bg);
    // With two fingers on the scene no other finger reaches the objects (a third joins the
    // gesture), so the tenth find comes as the object's button would deliver it.
    play->obj10BtnPressed(nullptr);
    ASSERT_EQ(overlays<GameOverPopUp>(play).size(), 1u);
    game.backend().audio().clearCalls();

    for (int i = 1; i <= 6; ++i) {
        game.touchMove({570.0f - 30 * i, 450}, 0);
        game.touchMove({630.0f + 30 * i, 450}, 1);
        game.step();
    }
    game.touchUp({390, 450}, 0);
    game.touchUp({810, 450}, 1);
    game.scroll({512, 384}, -3);
    game.step();
    EXPECT_FLOAT_EQ(play->zoomView->zoom(), zoom);
    EXPECT_TRUE(nearly(drawnRect(kLevel1Bg).origin, bg.origin));
    EXPECT_EQ(currentScore, 100);
    EXPECT_TRUE(floaters("-5").empty());
    EXPECT_EQ(soundsPlayed(game, "Sounds/ClickSound.MP3"), 0);
}

TEST_F(ZoomAndPan, TheHintBringsItsObjectIntoView) {
    // Zoomed into the upper left, object 1 (lower right) is far off screen.
    game.scroll({60, 700}, notchesFor(2.5f));
    game.step();
    ASSERT_FALSE(q2d::Rect(0, 0, 1024, 768).containsPoint(objectShownAt(1)));
    game.advance(30.0);
    ASSERT_TRUE(play->hintReady);
    const q2d::Vec2 offFrom = drawnRect(kLevel1Bg).origin;
    game.tap(designPoint(967, 59));
    EXPECT_TRUE(play->zoomView->isGliding());
    game.advance(0.2);
    // Gliding, not jumping: half way there it is somewhere between.
    const q2d::Vec2 midway = drawnRect(kLevel1Bg).origin;
    EXPECT_GT(offFrom.distance(midway), 50.0f);
    game.advance(0.3);
    EXPECT_FALSE(play->zoomView->isGliding());
    EXPECT_NEAR(play->zoomView->zoom(), 2.5f, 1e-3);
    const q2d::Vec2 one = objectShownAt(1);
    // Inside the play area (between the bands) with room for the sparkle around it.
    EXPECT_TRUE(q2d::Rect(60, 160, 904, 486).containsPoint(one)) << one.x << ", " << one.y;
    // The sparkle plays there, zoomed with the scene.
    auto glow = game.draws("Particles/Hint_ZT.plist");
    ASSERT_FALSE(glow.empty());
    EXPECT_TRUE(glow.front().worldRect.containsPoint(one));
    EXPECT_EQ(currentScore, 0);
    EXPECT_TRUE(floaters("-5").empty());

    // A hint at an object already in view moves nothing.
    game.tap(objectShownAt(1));
    ASSERT_TRUE(play->objFound[0]);
    const q2d::Vec2 two = objectShownAt(2);
    game.drag({512, 400}, q2d::Vec2{512, 400} + (q2d::Vec2{512, 400} - two), 20);
    game.advance(30.0);
    ASSERT_TRUE(play->hintReady);
    ASSERT_TRUE(q2d::Rect(60, 160, 904, 486).containsPoint(objectShownAt(2)));
    const q2d::Vec2 still = drawnRect(kLevel1Bg).origin;
    game.tap(designPoint(967, 59));
    game.advance(0.5);
    EXPECT_TRUE(nearly(drawnRect(kLevel1Bg).origin, still));
}

TEST_F(ZoomAndPan, ZoomingAndPanningDecodeNoPicture) {
    // Once the meter is full it changes its picture no more.
    game.advance(30.0);
    ASSERT_TRUE(play->hintReady);
    q2d::TextureCache& cache = q2d::Director::getInstance().textureCache();
    const size_t decodes = cache.decodeCount();
    pinch({512, 384}, 60, 150, 30);
    game.drag({800, 400}, {200, 300}, 30);
    game.scroll({300, 300}, -2);
    game.step(10);
    EXPECT_GT(game.time(), 30.5);
    EXPECT_EQ(cache.decodeCount(), decodes);
}

TEST_F(ZoomAndPan, ALevelPlayedZoomedEndsAndTheNextRunStartsAt1x) {
    pinch({650, 250}, 60, 150);
    // Every find at the place the object shows, panning to it when needed.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("object " + std::to_string(n));
        const q2d::Vec2 middle{512, 400};
        const q2d::Vec2 before = objectShownAt(n);
        if (before.distance(middle) > 40) {
            game.drag(middle, middle + (middle - before), 20);
        }
        game.advance(0.7);  // let the last find's pulse finish
        const q2d::Vec2 shown = objectShownAt(n);
        ASSERT_TRUE(q2d::Rect(0, 100, 1024, 606).containsPoint(shown));
        game.tap(shown);
        ASSERT_TRUE(play->objFound[n - 1]);
    }
    EXPECT_EQ(currentScore, 100);
    ASSERT_EQ(overlays<GameOverPopUp>(play).size(), 1u);

    game.advance(4.0);
    game.tap(designPoint(510, 238));  // restart
    game.advance(1.5);
    GamePlayScene* again = game.runningLayer<GamePlayScene>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, play);
    EXPECT_FLOAT_EQ(again->zoomView->zoom(), 1.0f);
    const q2d::Rect bg = drawnRect(kLevel1Bg);
    EXPECT_NEAR(bg.minX(), 0, 1e-3);
    EXPECT_NEAR(bg.size.width, 1024, 1e-3);
}

}  // namespace
}  // namespace gameplay_test
