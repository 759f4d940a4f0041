// The gesture recogniser with scripted fingers: what stays a tap for the buttons and the
// listener behind it, what becomes a drag or a pinch (and then is nobody else's), and how a
// gesture is dropped.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/engine/support/PictureFolder.h"

namespace q2d {
namespace {

// A button 100 x 40 centred here, inside the watched view.
constexpr Vec2 kButton{200, 200};
constexpr Vec2 kBare{600, 500};

class GestureTest : public ::testing::Test {
  protected:
    test::PictureFolder pics;
    std::unique_ptr<Harness> h;
    RefPtr<Scene> scene;
    Layer* layer = nullptr;
    Node* view = nullptr;
    MenuItemSprite* item = nullptr;
    RefPtr<GestureRecognizer> gestures;

    // What reached whom.
    int presses = 0;
    int behindBegan = 0, behindEnded = 0, behindCancelled = 0;
    std::vector<Vec2> taps;
    std::vector<Vec2> dragStarts;
    Vec2 dragged;  // sum of the drag deltas
    int dragEnds = 0;
    std::vector<Vec2> pinchStarts;
    std::vector<GestureRecognizer::Pinch> pinchSteps;
    int pinchEnds = 0;

    // The game's shape: a layer whose own listener takes every touch nobody in front took (as
    // the gameplay's wrong-tap test does), a view over it that the recogniser watches, and a
    // button inside the view.
    void SetUp() override {
        pics.add("btn.png", 100, 40);
        Harness::Options o;
        o.resourceRoot = pics.root();
        h = std::make_unique<Harness>(o);
        scene = Scene::create();
        RefPtr<Layer> l = Layer::create();
        layer = l.get();
        scene->addChild(l);

        RefPtr<Node> v = Node::create();
        view = v.get();
        layer->addChild(v);
        auto button = MenuItemSprite::create(Sprite::create("btn.png"), nullptr, nullptr,
                                             [this](MenuItem*) { ++presses; });
        button->setPosition(kButton);
        item = button.get();
        view->addChild(Menu::createWithItems({button}));

        EventDispatcher& dispatcher = Director::getInstance().eventDispatcher();
        auto behind = TouchListener::create();
        behind->onTouchBegan = [this](Touch*, Event*) {
            ++behindBegan;
            return true;
        };
        behind->onTouchEnded = [this](Touch*, Event*) { ++behindEnded; };
        behind->onTouchCancelled = [this](Touch*, Event*) { ++behindCancelled; };
        dispatcher.addListenerWithSceneGraphPriority(behind, layer);

        gestures = GestureRecognizer::create();
        gestures->attach(dispatcher, view);
        gestures->onTap = [this](Vec2 p) { taps.push_back(p); };
        gestures->onDragBegan = [this](Vec2 p) { dragStarts.push_back(p); };
        gestures->onDragMoved = [this](Vec2, Vec2 d) { dragged += d; };
        gestures->onDragEnded = [this] { ++dragEnds; };
        gestures->onPinchBegan = [this](Vec2 c) { pinchStarts.push_back(c); };
        gestures->onPinchMoved = [this](const GestureRecognizer::Pinch& s) {
            pinchSteps.push_back(s);
        };
        gestures->onPinchEnded = [this] { ++pinchEnds; };
        h->runScene(scene);
    }

    // Two fingers from a and b to a2 and b2 in `steps` moves of both.
    void pinch(Vec2 a, Vec2 b, Vec2 a2, Vec2 b2, int steps = 4) {
        h->touchDown(a, 0);
        h->touchDown(b, 1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            h->touchMove(Vec2::lerp(a, a2, t), 0);
            h->touchMove(Vec2::lerp(b, b2, t), 1);
            h->step();
        }
    }
};

// Finger scripts and what they add up to: a tap presses the button or reaches the listener
// behind; anything that became a gesture reaches neither.
struct Script {
    const char* name;
    struct Step {
        char what;  // 'd' down, 'm' move, 'u' up
        int id;
        Vec2 at;
    };
    std::vector<Step> steps;
    int presses;      // the button pressed
    int behindEnded;  // taps that reached the listener behind
    int taps;         // taps the recogniser told of
    int drags;
    int pinches;
};

void PrintTo(const Script& s, std::ostream* os) {
    *os << s.name;
}

class GestureScripts : public GestureTest, public ::testing::WithParamInterface<Script> {};

TEST_P(GestureScripts, OnlyTapsReachTheButtonsAndTheListenerBehind) {
    const Script& s = GetParam();
    for (const auto& step : s.steps) {
        switch (step.what) {
            case 'd':
                h->touchDown(step.at, step.id);
                break;
            case 'm':
                h->touchMove(step.at, step.id);
                break;
            default:
                h->touchUp(step.at, step.id);
                break;
        }
        h->step();
    }
    EXPECT_EQ(presses, s.presses);
    EXPECT_EQ(behindEnded, s.behindEnded);
    EXPECT_EQ(static_cast<int>(taps.size()), s.taps);
    EXPECT_EQ(static_cast<int>(dragStarts.size()), s.drags);
    EXPECT_EQ(static_cast<int>(pinchStarts.size()), s.pinches);
    EXPECT_EQ(gestures->state(), GestureRecognizer::State::Idle);
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(Director::getInstance().eventDispatcher().hasActiveTouches());
}

const Vec2 kNudge{9, 0};     // inside the slop
const Vec2 kAway{60, 0};     // well beyond it, and off the button
const Vec2 kJustOut{11, 0};  // just beyond it, still on the button

const Script kScripts[] = {
    {"TapOnTheButton", {{'d', 0, kButton}, {'u', 0, kButton}}, 1, 0, 1, 0, 0},
    {"TapOnBareGround", {{'d', 0, kBare}, {'u', 0, kBare}}, 0, 1, 1, 0, 0},
    {"WobbleInsideTheSlop",
     {{'d', 0, kButton}, {'m', 0, kButton + kNudge}, {'u', 0, kButton + kNudge}},
     1,
     0,
     1,
     0,
     0},
    {"WobbleOnBareGround",
     {{'d', 0, kBare}, {'m', 0, kBare - kNudge}, {'u', 0, kBare - kNudge}},
     0,
     1,
     1,
     0,
     0},
    {"DragJustPastTheSlopStillOnTheButton",
     {{'d', 0, kButton}, {'m', 0, kButton + kJustOut}, {'u', 0, kButton + kJustOut}},
     0,
     0,
     0,
     1,
     0},
    {"DragOffTheButtonAndBack",
     {{'d', 0, kButton}, {'m', 0, kButton + kAway}, {'m', 0, kButton}, {'u', 0, kButton}},
     0,
     0,
     0,
     1,
     0},
    {"DragOnBareGround",
     {{'d', 0, kBare}, {'m', 0, kBare + kAway}, {'u', 0, kBare + kAway}},
     0,
     0,
     0,
     1,
     0},
    {"SecondFingerOnBareGround",
     {{'d', 0, kButton}, {'d', 1, kBare}, {'u', 1, kBare}, {'u', 0, kButton}},
     0,
     0,
     0,
     1,
     1},  // the finger left after the pinch is a drag
    {"SecondFingerOnTheButton",
     {{'d', 0, kBare}, {'d', 1, kButton}, {'u', 0, kBare}, {'u', 1, kButton}},
     0,
     0,
     0,
     1,
     1},
    {"PinchThenTheLastFingerLiftsOnTheButton",
     {{'d', 0, kBare},
      {'d', 1, kButton},
      {'m', 1, kButton + kNudge},
      {'u', 0, kBare},
      {'u', 1, kButton}},
     0,
     0,
     0,
     1,
     1},
    {"ThirdFingerJoinsNothing",
     {{'d', 0, kBare},
      {'d', 1, kBare + kAway},
      {'d', 2, kButton},
      {'u', 2, kButton},
      {'u', 1, kBare + kAway},
      {'u', 0, kBare}},
     0,
     0,
     0,
     1,
     1},
    {"TwoTapsOneAfterTheOther",
     {{'d', 0, kButton}, {'u', 0, kButton}, {'d', 1, kBare}, {'u', 1, kBare}},
     1,
     1,
     2,
     0,
     0},
    {"TapAfterADrag",
     {{'d', 0, kBare},
      {'m', 0, kBare + kAway},
      {'u', 0, kBare + kAway},
      {'d', 0, kButton},
      {'u', 0, kButton}},
     1,
     0,
     1,
     1,
     0},
};

INSTANTIATE_TEST_SUITE_P(Gestures, GestureScripts, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureTest, ADragStartsWhereTheFingerWentDownAndAddsUpToItsTravel) {
    h->drag(kBare, kBare + Vec2{-120, 45}, 6);
    ASSERT_EQ(dragStarts.size(), 1u);
    EXPECT_EQ(dragStarts[0], kBare);
    EXPECT_NEAR(dragged.x, -120, 1e-3);
    EXPECT_NEAR(dragged.y, 45, 1e-3);
    EXPECT_EQ(dragEnds, 1);
    // The listener behind had claimed the touch, and lost it when it became a drag.
    EXPECT_EQ(behindBegan, 1);
    EXPECT_EQ(behindCancelled, 1);
    EXPECT_EQ(behindEnded, 0);
}

TEST_F(GestureTest, APinchReportsItsCentreAndScaleStepByStep) {
    // Fingers 100 apart around (400, 300) spread to 250 apart around (450, 320).
    pinch({350, 300}, {450, 300}, {325, 320}, {575, 320});
    ASSERT_EQ(pinchStarts.size(), 1u);
    EXPECT_EQ(pinchStarts[0], Vec2(400, 300));
    ASSERT_FALSE(pinchSteps.empty());
    const auto& last = pinchSteps.back();
    EXPECT_NEAR(last.scale, 2.5f, 1e-4);
    EXPECT_NEAR(last.centre.x, 450, 1e-3);
    EXPECT_NEAR(last.centre.y, 320, 1e-3);
    // The steps chain: each starts where the one before ended, and their scales multiply up.
    float product = 1.0f;
    Vec2 previous = pinchStarts[0];
    for (const auto& s : pinchSteps) {
        EXPECT_EQ(s.previousCentre, previous);
        previous = s.centre;
        product *= s.stepScale;
    }
    EXPECT_NEAR(product, last.scale, 1e-4);
    // The second finger never reached the listener behind; the first was taken from it.
    EXPECT_EQ(behindBegan, 1);
    EXPECT_EQ(behindCancelled, 1);
}

TEST_F(GestureTest, FingersOnOnePointDoNotMakeAnEndlessScale) {
    pinch({400, 300}, {400, 300}, {350, 300}, {450, 300});
    ASSERT_FALSE(pinchSteps.empty());
    for (const auto& s : pinchSteps) {
        EXPECT_TRUE(std::isfinite(s.scale));
        EXPECT_TRUE(std::isfinite(s.stepScale));
    }
    EXPECT_NEAR(pinchSteps.back().scale, 100.0f, 1e-3);  // from the 1-point floor to 100
}

TEST_F(GestureTest, TheFingerLeftAfterAPinchPansOnWithoutAJump) {
    pinch({350, 300}, {450, 300}, {300, 300}, {500, 300});
    h->touchUp({300, 300}, 0);
    EXPECT_EQ(pinchEnds, 1);
    EXPECT_EQ(gestures->state(), GestureRecognizer::State::Dragging);
    ASSERT_EQ(dragStarts.size(), 1u);
    EXPECT_EQ(dragStarts[0], Vec2(500, 300));
    h->touchMove({520, 290}, 1);
    EXPECT_EQ(dragged, Vec2(20, -10));
    // A new finger now starts a new pinch with the one still down.
    h->touchDown({700, 300}, 2);
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(pinchStarts.size(), 2u);
    EXPECT_EQ(pinchStarts.back(), Vec2(610, 295));
    h->touchUp({700, 300}, 2);
    h->touchUp({520, 290}, 1);
    EXPECT_EQ(pinchEnds, 2);
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(presses + behindEnded, 0);
}

TEST_F(GestureTest, ADroppedGestureActsOnNothingUntilItsFingersLift) {
    pinch({350, 300}, {450, 300}, {300, 300}, {500, 300});
    const size_t steps = pinchSteps.size();
    gestures->cancel();
    EXPECT_EQ(gestures->state(), GestureRecognizer::State::Idle);
    EXPECT_EQ(gestures->fingerCount(), 0u);
    h->touchMove({100, 300}, 0);
    h->touchMove({900, 300}, 1);
    h->touchUp({100, 300}, 0);
    h->touchUp({900, 300}, 1);
    EXPECT_EQ(pinchSteps.size(), steps);
    EXPECT_EQ(pinchEnds, 0);  // a drop reports no end
    EXPECT_TRUE(dragStarts.empty());
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(presses + behindEnded, 0);
    // Once they are up, a new finger is a tap again.
    h->tap(kButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(GestureTest, ADroppedLoneFingerIsNoTap) {
    h->touchDown(kBare, 0);
    gestures->cancel();
    h->touchUp(kBare, 0);
    EXPECT_TRUE(taps.empty());
    // The recogniser drops only its own view of the finger; the listener behind still had it.
    EXPECT_EQ(behindEnded, 1);
}

TEST_F(GestureTest, PausingTheDirectorEndsAPinchForBothFingers) {
    pinch({350, 300}, {450, 300}, {300, 300}, {500, 300});
    Director::getInstance().pause();  // cancels every touch in progress
    EXPECT_EQ(gestures->state(), GestureRecognizer::State::Idle);
    EXPECT_EQ(pinchEnds, 1);
    EXPECT_TRUE(dragStarts.empty());  // the finger left is not made a drag
    const size_t steps = pinchSteps.size();
    h->touchMove({600, 300}, 1);
    h->touchUp({600, 300}, 1);
    EXPECT_EQ(pinchSteps.size(), steps);
    Director::getInstance().resume();
}

TEST_F(GestureTest, DisabledOrHiddenItClaimsNothing) {
    for (int hidden = 0; hidden < 2; ++hidden) {
        SCOPED_TRACE(hidden ? "view hidden" : "recogniser disabled");
        gestures->setEnabled(hidden != 0);
        view->setVisible(hidden == 0);
        taps.clear();
        behindEnded = 0;
        // A drag on bare ground is then only what the listener behind makes of it.
        h->drag(kBare, kBare + kAway, 4);
        EXPECT_TRUE(taps.empty());
        EXPECT_TRUE(dragStarts.empty());
        EXPECT_EQ(behindEnded, 1);
    }
}

TEST_F(GestureTest, DetachedOrGoneItHearsNoMore) {
    gestures->detach();
    h->tap(kButton);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(taps.empty());
    gestures->attach(Director::getInstance().eventDispatcher(), view);
    h->touchDown(kBare, 0);
    gestures.reset();  // the last holder lets it go with a finger down
    h->touchMove(kBare + kAway, 0);
    h->touchUp(kBare + kAway, 0);
    EXPECT_TRUE(dragStarts.empty());
    EXPECT_EQ(behindEnded, 1);
}

}  // namespace
}  // namespace q2d
