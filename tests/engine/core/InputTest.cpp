// Touches and keys: front-most listeners first, menus claiming touches on their items,
// toggles, and listeners that only live while their node is in the running scene.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/engine/support/PictureFolder.h"

namespace q2d {
namespace {

// Feeds scripted touches, key releases and wheel steps to nodes in a running scene and compares
// what their callbacks recorded with the exact list expected, so a wrong order or a stray extra
// call fails too. SetUp builds a harness, a scene and one layer but does not run the scene; a test
// hangs its menus and listeners on the layer, calls runScene, then sends input. Buttons and the
// listeners from listenOn write to one shared vector, which shows who heard a touch first.
// Pictures are checked only after a step, since draws are read from a finished frame.
class InputTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order: the scene reference is dropped while the harness
    // still exists, and the harness goes before the folder it loads pictures from.
    test::PictureFolder pics;
    std::unique_ptr<Harness> h;
    RefPtr<Scene> scene;
    // Not owning: after SetUp the scene's child list keeps the layer alive, so a test that removes
    // it from the scene must not use this pointer afterwards.
    Layer* layer = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        pics.add("btn.png", 100, 40);
        pics.add("btn_down.png", 100, 40);
        Harness::Options o;
        o.resourceRoot = pics.root();
        h = std::make_unique<Harness>(o);
        scene = Scene::create();
        RefPtr<Layer> l = Layer::create();
        layer = l.get();
        scene->addChild(l);
    }

    // The item is 100 x 40 and centred on `at`, so at (200, 200) it takes touches from 150 to 250
    // across and 180 to 220 up. The pressed picture is the same file tinted grey, so a test tells
    // the two states apart by tint and not by name.
    RefPtr<MenuItemSprite> button(const std::string& name, Vec2 at) {
        RefPtr<Sprite> selected = Sprite::create("btn.png");
        selected->setColor({128, 128, 128});
        auto item =
            MenuItemSprite::create(Sprite::create("btn.png"), selected, Sprite::create("btn.png"),
                                   [this, name](MenuItem*) { events.push_back(name); });
        item->setPosition(at);
        return item;
    }

    // A layer-wide touch listener that records what reaches it.
    RefPtr<TouchListener> listenOn(Node* node, const std::string& name, bool claim, bool swallow) {
        auto l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            events.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { events.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { events.push_back(name + ":ended"); };
        Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(l, node);
        // Handed back so that a test can still change the listener once it is registered, by
        // turning on swallowing or adding a cancel callback.
        return l;
    }
};

TEST_F(InputTest, MenuItemIsCalledOnceOnReleaseInsideAndShowsItsPressedPicture) {
    RefPtr<MenuItemSprite> item = button("play", {200, 200});
    MenuItemSprite* raw = item.get();
    layer->addChild(Menu::createWithItems({item}));
    h->runScene(scene);

    h->touchDown({210, 205});
    // The pressed look can only be read from a frame drawn after the touch.
    h->step();
    EXPECT_TRUE(raw->isSelected());
    auto d = h->draw("btn.png");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tint, Color3B(128, 128, 128));
    EXPECT_EQ(h->draws("btn.png").size(), 1u);  // only the pressed picture is on show
    h->touchUp({215, 210});
    h->step();
    EXPECT_EQ(events, std::vector<std::string>{"play"});
    EXPECT_EQ(h->draw("btn.png")->tint, Color3B(255, 255, 255));
}

TEST_F(InputTest, ReleaseOutsideOrCancelledTouchCallsNothing) {
    layer->addChild(Menu::createWithItems({button("play", {200, 200})}));
    h->runScene(scene);
    h->touchDown({200, 200});
    h->touchMove({400, 400});
    h->touchUp({400, 400});
    h->touchDown({200, 200});
    // The second press ends through the dispatcher with no release, and must leave no entry. Of
    // the three presses only the last one may record "play".
    Director::getInstance().eventDispatcher().dispatchTouchCancelled(0);
    h->touchDown({200, 200});  // leaving and coming back still counts as inside
    h->touchMove({400, 400});
    h->touchMove({201, 201});
    h->touchUp({201, 201});
    EXPECT_EQ(events, std::vector<std::string>{"play"});
}

TEST_F(InputTest, MenuKeepsTheTouchFromTheLayerBeneathButNotOffItems) {
    // The menu is a child of the layer and so in front of it. The layer's listener claims whatever
    // it is offered, so its silence on the first tap shows that the menu kept that touch to
    // itself.
    layer->addChild(Menu::createWithItems({button("play", {200, 200})}));
    auto l = listenOn(layer, "layer", true, false);
    h->runScene(scene);
    h->tap({200, 200});
    h->tap({600, 600});
    EXPECT_EQ(events, (std::vector<std::string>{"play", "layer:began", "layer:ended"}));
}

TEST_F(InputTest, LastAddedItemWinsWhereItemsOverlap) {
    // The first item spans x 150 to 250 and the second 170 to 270. So 210 lies in both and goes to
    // the later one, while 155 lies only in the first.
    layer->addChild(
        Menu::createWithItems({button("first", {200, 200}), button("second", {220, 200})}));
    h->runScene(scene);
    h->tap({210, 200});  // inside both
    h->tap({155, 200});  // only the first
    EXPECT_EQ(events, (std::vector<std::string>{"second", "first"}));
}

TEST_F(InputTest, DisabledOrHiddenItemsLetTheTouchThrough) {
    RefPtr<MenuItemSprite> off = button("off", {200, 200});
    RefPtr<MenuItemSprite> hidden = button("hidden", {500, 200});
    off->setEnabled(false);
    hidden->setVisible(false);
    layer->addChild(Menu::createWithItems({off, hidden}));
    auto l = listenOn(layer, "layer", true, false);
    h->runScene(scene);
    h->tap({200, 200});
    h->tap({500, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"layer:began", "layer:ended", "layer:began",
                                                "layer:ended"}));
    off->setEnabled(true);
    h->tap({200, 200});
    // Looking at the last entry is enough: the menu is served before the layer, so a touch that
    // leaked through would have left "layer:ended" here.
    EXPECT_EQ(events.back(), "off");
}

TEST_F(InputTest, FrontMostListenersComeFirstAndSwallowingStopsTheRest) {
    RefPtr<Node> back = Node::create();
    RefPtr<Node> front = Node::create();
    // The front node is added first and its listener registered last, so neither order of arrival
    // explains the result; only the z-order, 1 against 0, does.
    layer->addChild(front, 1);
    layer->addChild(back, 0);
    auto lb = listenOn(back.get(), "back", true, false);
    auto lf = listenOn(front.get(), "front", true, false);
    h->runScene(scene);
    h->touchDown({1, 1});
    h->touchMove({2, 2});
    h->touchUp({2, 2});
    EXPECT_EQ(events, (std::vector<std::string>{"front:began", "back:began", "front:moved",
                                                "back:moved", "front:ended", "back:ended"}));
    events.clear();
    // Takes effect on a listener already in use: the back one now does not even hear the touch
    // begin.
    lf->setSwallowTouches(true);
    h->tap({1, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(InputTest, ToggleAdvancesOnTapButNotWhenSetFromCode) {
    std::vector<size_t> seen;
    // Declared ahead of the toggle because the callback captures it by reference and reads it at
    // tap time; it must be set before the first tap.
    MenuItemToggle* toggle = nullptr;
    auto t = MenuItemToggle::create({button("a", {60, 700}), button("b", {60, 700})},
                                    [&](MenuItem*) { seen.push_back(toggle->selectedIndex()); });
    toggle = t.get();
    t->setPosition(60, 700);
    layer->addChild(Menu::createWithItems({t}));
    h->runScene(scene);
    EXPECT_EQ(toggle->contentSize(), Size(100, 40));
    h->tap({60, 700});
    h->tap({60, 700});
    h->tap({60, 700});
    toggle->setSelectedIndex(0);
    // From index 0 three taps give 1, then 0 by wrapping round, then 1. Setting the index to 0
    // from code adds no fourth entry.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0, 1}));
    EXPECT_EQ(toggle->selectedIndex(), 0u);
    EXPECT_TRUE(events.empty());  // the shown items' own callbacks are not called
    // The item on show sits on the toggle's position.
    auto d = h->draw("btn.png");
    ASSERT_TRUE(d);
    // Both items were themselves created at (60, 700). Had the toggle kept that as an offset
    // inside itself, the picture would be drawn far away from here.
    EXPECT_FLOAT_EQ(d->worldRect.midX(), 60);
    EXPECT_FLOAT_EQ(d->worldRect.midY(), 700);
}

TEST_F(InputTest, KeysReachEveryLiveListenerAndNoneOutsideTheRunningScene) {
    std::vector<std::string> keys;
    auto keyListener = [&](Node* n, const std::string& name) {
        auto l = KeyboardListener::create();
        l->onKeyReleased = [&keys, name](KeyCode c, Event*) {
            keys.push_back(name + ":" + std::to_string(static_cast<int>(c)));
        };
        Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(l, n);
    };
    // This reference keeps the layer alive with no parent, so its listener is silent because the
    // node is outside the running scene and not because it is gone.
    RefPtr<Layer> detached = Layer::create();
    keyListener(layer, "layer");
    keyListener(scene.get(), "scene");
    keyListener(detached.get(), "detached");
    h->runScene(scene);
    h->releaseKey(KeyCode::Back);
    h->releaseKey(KeyCode::A);
    // One listener does not keep a key from the next: both hear each key, the child layer before
    // the scene. The numbers are the key codes cast to int, 6 for Back and 65 for A.
    EXPECT_EQ(keys, (std::vector<std::string>{"layer:6", "scene:6", "layer:65", "scene:65"}));
    keys.clear();
    layer->removeFromParent();  // its listener goes with it
    h->releaseKey(KeyCode::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"scene:6"}));
}

// The wheel goes front-most first to the first listener that takes it, and to nothing outside
// the running scene.
TEST_F(InputTest, ScrollGoesToTheFrontMostListenerThatTakesIt) {
    std::vector<std::string> got;
    auto scrollListener = [&](Node* n, const std::string& name, bool take) {
        auto l = ScrollListener::create();
        l->onScroll = [&got, name, take](Vec2 p, float steps, Event*) {
            // Steps are doubled before the cast so that a half step survives: 1.5 is recorded as
            // 3.
            got.push_back(name + ":" + std::to_string(static_cast<int>(p.x)) + ":" +
                          std::to_string(static_cast<int>(steps * 2)));
            return take;
        };
        Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(l, n);
    };
    RefPtr<Layer> front = Layer::create();
    layer->addChild(front);
    RefPtr<Layer> detached = Layer::create();
    scrollListener(layer, "back", true);
    // Declines the wheel, so the event moves on to the layer behind. That one takes it, which is
    // why the dispatch returns true.
    scrollListener(front.get(), "front", false);
    scrollListener(detached.get(), "detached", true);
    h->runScene(scene);
    EXPECT_TRUE(Director::getInstance().eventDispatcher().dispatchScroll({300, 200}, 1.5f));
    EXPECT_EQ(got, (std::vector<std::string>{"front:300:3", "back:300:3"}));
    got.clear();
    // Takes the front layer out as well, since it is a child of this one.
    layer->removeFromParent();
    h->scroll({10, 10}, -1.0f);
    EXPECT_TRUE(got.empty());
}

TEST_F(InputTest, ItemsCanRemoveTheirOwnSceneFromTheirCallback) {
    // The callback removes the menu from the layer while that menu's touch is still being
    // delivered. The local reference keeps the button alive meanwhile, but the test holds none to
    // the menu.
    auto item = MenuItemSprite::create(Sprite::create("btn.png"), nullptr, nullptr,
                                       [this](MenuItem*) { layer->removeAllChildren(); });
    item->setPosition(200, 200);
    layer->addChild(Menu::createWithItems({item}));
    h->runScene(scene);
    h->tap({200, 200});
    EXPECT_EQ(layer->childCount(), 0u);
    h->tap({200, 200});  // nothing left to press, nothing breaks
}

// Pausing the loop cancels the touches in progress: the menu presses nothing when the finger
// lifts, other claimers hear the cancel, and a touch begun after the pause works as usual.
TEST_F(InputTest, PausingCancelsTouchesAlreadyClaimed) {
    RefPtr<MenuItemSprite> item = button("play", {200, 200});
    MenuItemSprite* raw = item.get();
    layer->addChild(Menu::createWithItems({item}));
    auto l = listenOn(layer, "layer", true, false);
    // Set here because listenOn records no cancels.
    l->onTouchCancelled = [this](Touch*, Event*) { events.push_back("layer:cancelled"); };
    h->runScene(scene);
    // Finger 0 lands on the button, so the menu claims it and the layer logs nothing; finger 1
    // misses the button and gives "layer:began".
    h->touchDown({200, 200}, 0);
    h->touchDown({600, 600}, 1);
    Director::getInstance().pause();
    // Checked without a step: the cancel reaches the menu inside pause() itself.
    EXPECT_FALSE(raw->isSelected());
    Director::getInstance().pause();  // already paused: nothing more to cancel
    h->touchUp({200, 200}, 0);
    h->touchUp({600, 600}, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"layer:began", "layer:cancelled"}));
    EXPECT_FALSE(Director::getInstance().eventDispatcher().hasActiveTouches());

    events.clear();
    // The test does not resume the director first, so new touches have to get through even while
    // it is paused.
    h->tap({200, 200});
    EXPECT_EQ(events, std::vector<std::string>{"play"});
}

}  // namespace
}  // namespace q2d
