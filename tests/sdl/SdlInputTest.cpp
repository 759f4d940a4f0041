// SDL events pushed into the queue and pumped by the back end: mouse and finger taps on a menu
// item, keys through a keyboard listener, and the lifecycle events of the window and the app.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/image/PngEncoder.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

// Builds a press or release in window coordinates. The state follows from the type, so the two
// never disagree. A `which` of SDL_TOUCH_MOUSEID marks the event as made up by SDL from a touch,
// while the default 0 stands for a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A move with the left button held, as SDL reports a drag.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window, not pixels: (0.5, 0.5) on the 200 x 100 view is
// the point (100, 50). The touch device is the same for all of them, so only the finger id tells
// two fingers apart.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// With `repeat` set, the event is one that the system sends on its own while a key is held down.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// For events that say everything by their type, such as quitting or the app going to the
// background.
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Counts the calls of the two lifecycle handlers. A test only has to construct one for the back
// end's notices to reach it, and it has to stay alive while events are pumped.
class CountingApp : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

// The offscreen view is 200 x 100 points; a 40 x 20 button sits in its middle, covering the
// view points (80..120, 40..60) (view points: origin top-left, as SDL reports them).
class SdlInputTest : public sdltest::OffscreenTest {
  protected:
    // This reference keeps the scene alive, while `button` below is a plain pointer into the
    // scene's menu and is valid only as long as that menu holds the item.
    RefPtr<Scene> scene;
    MenuItemSprite* button = nullptr;
    int presses = 0;

    void SetUp() override {
        sdltest::OffscreenTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the code below would go on with no working back end.
        if (HasFatalFailure())
            return;
        Director& d = Director::getInstance();
        d.reset();
        d.setView(View::create("input"));
        scene = Scene::create();
        RefPtr<Texture> t =
            d.textureCache().loadImage("button", solidImage(40, 20, Color4B(200, 200, 200, 255)));
        ASSERT_NE(t, nullptr);
        // The callback writes to this fixture, so the scene must not outlive it; TearDown resets
        // the director for that, among other reasons.
        auto item = MenuItemSprite::create(Sprite::createWithTexture(t), nullptr, nullptr,
                                           [this](MenuItem*) { ++presses; });
        item->setPosition({100, 50});
        button = item.get();
        scene->addChild(Menu::createWithItems({item}));
        d.runWithScene(scene);
        // One frame runs before any event is sent, so the scene is already the running one, with
        // its button in place, when the first tap arrives.
        d.mainLoop(0.0);
    }
    void TearDown() override {
        // The director lets go of the scene and its textures before the base class takes the back
        // end down.
        Director::getInstance().reset();
        sdltest::OffscreenTest::TearDown();
    }

    // Queues all the events first and pumps once, so the events of one call are handled together
    // and in order. The ASSERT leaves only this helper: a test goes on after a failed push, but is
    // marked as failed.
    void send(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        sdl->pumpEvents();
    }
};

// A series of events and how many presses of the button it must cause.
struct TapCase {
    const char* name;
    std::vector<SDL_Event> events;
    int presses;
};

TEST_F(SdlInputTest, MouseAndFirstFingerPressMenuItemsOncePerTap) {
    // The button spans x 80..120 and y 40..60, so (102, 52) and (110, 45) are on it and (150, 50)
    // is beside it. A finger at 0.1 across lands at x = 20, also beside it. Both the press and the
    // release have to be on the button; leaving it in between does no harm.
    const TapCase cases[] = {
        {"left click on the button",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), mouseButton(SDL_MOUSEBUTTONUP, 102, 52)},
         1},
        {"press on the button, release beside it",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), mouseMotion(150, 50),
          mouseButton(SDL_MOUSEBUTTONUP, 150, 50)},
         0},
        {"drag off the button and back before releasing",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), mouseMotion(150, 90), mouseMotion(110, 45),
          mouseButton(SDL_MOUSEBUTTONUP, 110, 45)},
         1},
        {"press beside the button, release on it",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 20, 20), mouseButton(SDL_MOUSEBUTTONUP, 100, 50)},
         0},
        {"right click",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 50, SDL_BUTTON_RIGHT)},
         0},
        {"mouse events SDL made up from a touch",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         0},
        {"finger tap", {finger(SDL_FINGERDOWN, 0.5f, 0.5f), finger(SDL_FINGERUP, 0.5f, 0.5f)}, 1},
        {"finger tap beside the button",
         {finger(SDL_FINGERDOWN, 0.1f, 0.5f), finger(SDL_FINGERUP, 0.1f, 0.5f)},
         0},
        {"finger tap with the mouse events made up from it",
         {finger(SDL_FINGERDOWN, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERUP, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         1},
        {"a second finger lifting elsewhere does not end the first",
         {finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), finger(SDL_FINGERDOWN, 0.05f, 0.1f, 2),
          finger(SDL_FINGERMOTION, 0.9f, 0.9f, 2), finger(SDL_FINGERUP, 0.9f, 0.9f, 2),
          finger(SDL_FINGERUP, 0.5f, 0.5f, 1)},
         1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and so would add up over the cases.
        presses = 0;
        for (SDL_Event e : c.events)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        sdl->pumpEvents();
        EXPECT_EQ(presses, c.presses);
        // Each case must end with every touch finished, or a leftover one would still be active
        // when the next case begins.
        EXPECT_FALSE(Director::getInstance().eventDispatcher().hasActiveTouches());
    }
}

TEST_F(SdlInputTest, TouchesArriveAtScenePointsWithTheYAxisUp) {
    std::vector<Vec2> began, ended;
    auto listener = TouchListener::create();
    // Returning true claims the touch, so that the listener is also told when it ends.
    listener->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->location());
        return true;
    };
    listener->onTouchEnded = [&](Touch* t, Event*) { ended.push_back(t->location()); };
    Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(listener,
                                                                                scene.get());

    send({mouseButton(SDL_MOUSEBUTTONDOWN, 30, 10), mouseButton(SDL_MOUSEBUTTONUP, 30, 10)});
    // 0.25 * 200 = 50 across and 100 - 0.75 * 100 = 25 up. Quarters are exact in binary, so the
    // points can be compared for equality.
    send({finger(SDL_FINGERDOWN, 0.25f, 0.75f), finger(SDL_FINGERUP, 0.25f, 0.75f)});
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0], Vec2(30, 90));  // 10 points below the top of a 100-point view
    EXPECT_EQ(began[1], Vec2(50, 25));  // a quarter across, three quarters down
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], Vec2(30, 90));
}

// Every finger is a touch of its own with a small id that differs from the mouse's; the mouse
// events SDL makes up from a finger are not one more pointer.
TEST_F(SdlInputTest, EveryFingerIsATouchOfItsOwnAndNeverAlsoTheMouse) {
    struct Seen {
        char what;  // b(egan), m(oved), e(nded), c(ancelled)
        int id;
    };
    // One list for all four callbacks keeps the order in which they came, which separate lists
    // would lose.
    std::vector<Seen> seen;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back({'b', t->id()});
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { seen.push_back({'m', t->id()}); };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.push_back({'e', t->id()}); };
    listener->onTouchCancelled = [&](Touch* t, Event*) { seen.push_back({'c', t->id()}); };
    Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(listener,
                                                                                scene.get());
    // The first id needs more than 32 bits and the second is negative, so neither can simply be
    // handed on as a small touch id; the back end has to map them.
    const SDL_FingerID first = 0x7fff0000aaaaLL, second = -3;
    // Seven events go in and four callbacks come out: two fingers begin, the second moves, the
    // first ends. The three mouse events carry SDL_TOUCH_MOUSEID and must leave no trace.
    send({finger(SDL_FINGERDOWN, 0.2f, 0.2f, first),
          mouseButton(SDL_MOUSEBUTTONDOWN, 40, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERDOWN, 0.8f, 0.8f, second), finger(SDL_FINGERMOTION, 0.7f, 0.7f, second),
          mouseMotion(140, 70, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 0.2f, 0.2f, first),
          mouseButton(SDL_MOUSEBUTTONUP, 40, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(seen.size(), 4u);
    const int a = seen[0].id, b = seen[1].id;
    EXPECT_EQ(seen[0].what, 'b');
    EXPECT_EQ(seen[1].what, 'b');
    EXPECT_NE(a, b);
    // If a finger shared the mouse's id, a real mouse press during a touch could not be told from
    // that finger.
    EXPECT_NE(a, SdlInput::kMouseTouchId);
    EXPECT_NE(b, SdlInput::kMouseTouchId);
    EXPECT_EQ(seen[2].what, 'm');
    EXPECT_EQ(seen[2].id, b);
    EXPECT_EQ(seen[3].what, 'e');
    EXPECT_EQ(seen[3].id, a);

    // The real mouse is a third pointer while the second finger is still down, and a finger
    // coming down now takes the free id again.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 30, 10), finger(SDL_FINGERDOWN, 0.5f, 0.1f, 99)});
    // Ids in use now are `b` for the finger still down and the mouse's own; `a` came free when the
    // first finger lifted, so finger 99 gets it.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[4].what, 'b');
    EXPECT_EQ(seen[4].id, SdlInput::kMouseTouchId);
    EXPECT_EQ(seen[5].what, 'b');
    EXPECT_EQ(seen[5].id, a);

    // Going to the background cancels all three.
    send({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    ASSERT_EQ(seen.size(), 9u);
    std::vector<int> cancelled;
    // The first six entries are from the steps above, so the cancellations start at index 6.
    for (size_t i = 6; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].what, 'c');
        cancelled.push_back(seen[i].id);
    }
    // The order in which the touches are cancelled is not part of the rule, so both lists are
    // sorted before they are compared.
    std::sort(cancelled.begin(), cancelled.end());
    std::vector<int> expected{SdlInput::kMouseTouchId, a, b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cancelled, expected);
    EXPECT_FALSE(Director::getInstance().eventDispatcher().hasActiveTouches());
}

TEST_F(SdlInputTest, TheWheelScrollsAtTheMouseOneStepANotchAway) {
    // The fields of one wheel event and the scroll steps the listener must see; an empty list
    // means that it is not called at all.
    struct Case {
        const char* name;
        float preciseY;
        Uint32 direction;
        Uint32 which;
        std::vector<float> expected;
    };
    // A flipped wheel reports the opposite sign, so its 1.0 has to arrive as -1.0. A sideways
    // scroll has no vertical part and must cause no call, rather than a call with step 0.
    const Case cases[] = {
        {"a notch away", 1.0f, SDL_MOUSEWHEEL_NORMAL, 0, {1.0f}},
        {"a notch towards the player", -1.0f, SDL_MOUSEWHEEL_NORMAL, 0, {-1.0f}},
        {"half a notch on a smooth wheel", 0.5f, SDL_MOUSEWHEEL_NORMAL, 0, {0.5f}},
        {"a flipped wheel", 1.0f, SDL_MOUSEWHEEL_FLIPPED, 0, {-1.0f}},
        {"a sideways scroll only", 0.0f, SDL_MOUSEWHEEL_NORMAL, 0, {}},
        {"made up from a touch", 1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> steps;
        std::vector<Vec2> where;
        auto listener = ScrollListener::create();
        // The listener writes to this round's two lists by reference, so it has to be removed
        // before the round ends and they are destroyed.
        listener->onScroll = [&](Vec2 p, float z, Event*) {
            steps.push_back(z);
            where.push_back(p);
            return true;
        };
        EventDispatcher& d = Director::getInstance().eventDispatcher();
        d.addListenerWithSceneGraphPriority(listener, scene.get());
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = c.which;
        // The whole-number field drops the fraction: for half a notch it is 0. That case can pass
        // only if the back end reads preciseY.
        e.wheel.y = static_cast<Sint32>(c.preciseY);
        e.wheel.preciseY = c.preciseY;
        e.wheel.direction = c.direction;
        // The event carries the mouse position itself. (30, 10) from the top left is (30, 90) in
        // the scene, as the view is 100 points high.
        e.wheel.mouseX = 30;
        e.wheel.mouseY = 10;
        send({e});
        EXPECT_EQ(steps, c.expected);
        for (Vec2 p : where)
            EXPECT_EQ(p, Vec2(30, 90));  // at the mouse, in scene points
        // Left in place, it would also receive the next case's event, by then with references to
        // lists that are gone.
        d.removeListener(listener.get());
    }
}

TEST_F(SdlInputTest, EscapeReleaseArrivesAsTheBackKeyAndRepeatsAreIgnored) {
    std::vector<KeyCode> pressed, released;
    auto listener = KeyboardListener::create();
    listener->onKeyPressed = [&](KeyCode k, Event*) { pressed.push_back(k); };
    listener->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(k); };
    Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(listener,
                                                                                scene.get());

    // Three key-downs, two of them repeats, followed by one release must give one press and one
    // release.
    send({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, true),
          key(SDL_KEYDOWN, SDLK_ESCAPE, true), key(SDL_KEYUP, SDLK_ESCAPE)});
    // The phone's back key maps to the same code as Escape, and its release arrives even though no
    // press came before it.
    send({key(SDL_KEYUP, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_p)});
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::Back});
    // The letter codes follow the alphabet without gaps, and P comes 15 places after A.
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back,
                                              static_cast<KeyCode>(int(KeyCode::A) + 15)}));
    // Pins the number behind KeyCode::Back, so that reordering the enum is noticed here.
    EXPECT_EQ(int(released[0]), 6);
}

// A series of notices and how often each lifecycle handler must be called for it.
struct LifecycleCase {
    const char* name;
    std::vector<SDL_Event> events;
    int background, foreground;
};

TEST_F(SdlInputTest, WindowAndAppEventsCallTheLifecycleHandlersOncePerChange) {
    // A handler runs only when the state really changes. In the last row four notices describe one
    // trip, yet each handler is called once; a restore while already in the foreground calls
    // nothing.
    const LifecycleCase cases[] = {
        {"minimise", {windowEvent(SDL_WINDOWEVENT_MINIMIZED)}, 1, 0},
        {"minimise then restore",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         1,
         1},
        {"restore without minimising (after maximising)",
         {windowEvent(SDL_WINDOWEVENT_RESTORED)},
         0,
         0},
        {"phone sends the app away and back",
         {plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
         1,
         1},
        {"both kinds of notice for one trip",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), plain(SDL_APP_WILLENTERBACKGROUND),
          plain(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         1,
         1},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case starts both counters at zero.
        CountingApp app;
        for (SDL_Event e : c.events)
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        sdl->pumpEvents();
        EXPECT_EQ(app.background, c.background);
        EXPECT_EQ(app.foreground, c.foreground);
        // Leave the foreground state for the next case.
        send({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    }
}

TEST_F(SdlInputTest, GoingToTheBackgroundCancelsTheTouchInProgress) {
    CountingApp app;
    // No release follows yet, so the touch is still in progress, and the button shows it as
    // selected, when the window is minimised.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50)});
    EXPECT_TRUE(button->isSelected());
    send({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_FALSE(button->isSelected());
    // The release comes after the touch was cancelled, so it has nothing left to end. It falls
    // right on the button and still must not count as a press.
    send({windowEvent(SDL_WINDOWEVENT_RESTORED), mouseButton(SDL_MOUSEBUTTONUP, 100, 50)});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
}

TEST_F(SdlInputTest, QuitRequestEndsTheLoop) {
    // Checked beforehand, so that the true value below can only come from the quit event. Pumping
    // the event marks the director as ending; no loop runs in this test.
    EXPECT_FALSE(Director::getInstance().isEnding());
    send({plain(SDL_QUIT)});
    EXPECT_TRUE(Director::getInstance().isEnding());
}

}  // namespace
}  // namespace q2d
