// Zooming a level through the real SDL input path: finger events, mouse buttons and the wheel
// pushed into SDL's queue and pumped by the back end's own run loop (on SDL's dummy drivers),
// as a phone or a desktop delivers them. A pinch zooms and costs nothing; the wheel zooms about
// the pointer; a click then finds an object where it shows.
//
// Built with the desktop run test because it needs the SDL back end.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/DeferredExit.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/base/FileSystem.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "gameplay/GamePlayScene.h"
#include "gameplay/ZoomView.h"
#include "shell/GameState.h"

namespace {

// The game's window: 1024 x 768 points, scene origin lower-left, SDL's origin top-left.
constexpr float kWidth = 1024, kHeight = 768;

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A finger at scene point p: SDL gives fingers as fractions of the window.
void pushFinger(Uint32 type, SDL_FingerID id, q2d::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / kWidth;
    e.tfinger.y = 1.0f - p.y / kHeight;
    e.tfinger.pressure = 1.0f;
    push(e);
}

void pushMouseButton(Uint32 type, q2d::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(kHeight - p.y);
    push(e);
}

void pushMouseMotion(q2d::Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<int>(p.x);
    e.motion.y = static_cast<int>(kHeight - p.y);
    push(e);
}

// The wheel turned by `notches` (positive: away from the player) with the pointer at p.
void pushWheel(q2d::Vec2 p, float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    e.wheel.mouseX = static_cast<Sint32>(p.x);
    e.wheel.mouseY = static_cast<Sint32>(kHeight - p.y);
    push(e);
}

GamePlayScene* runningLevel() {
    q2d::Director& d = q2d::Director::getInstance();
    q2d::Scene* s = d.runningScene();
    if (!s || d.isInTransition() || s->children().empty()) {
        return nullptr;
    }
    return dynamic_cast<GamePlayScene*>(s->children().front().get());
}

// The floating "-5" labels in the level's view.
int minusFives(GamePlayScene* play) {
    int n = 0;
    for (const auto& child : play->zoomView->children()) {
        auto* label = dynamic_cast<q2d::Label*>(child.get());
        n += label && label->string() == "-5" ? 1 : 0;
    }
    return n;
}

// Where a node's middle shows on screen.
q2d::Vec2 shownAt(q2d::Node* node) {
    const q2d::Size s = node->contentSize();
    return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

// Runs the game as main() does on the dummy drivers, opens level 1 at once, then gives each
// later frame's step of `script` its turn (SDL events pushed in one frame are pumped at the
// start of the next); the loop ends after the last step.
void playLevel1(const std::vector<std::function<void(GamePlayScene*)>>& script) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    q2d::FileSystem::setResourceRoot(QUILLORY_TEST_ASSETS);
    resetGameState();
    GamePlayScene::resetProcessState();

    q2d::SdlBackend backend;
    ASSERT_TRUE(backend.start()) << "SDL did not start on the dummy drivers";
    DeferredExit deferred;
    q2dNativeStartup(nullptr);
    q2d::Application* app = q2d::Application::instance();
    ASSERT_NE(app, nullptr);

    q2d::Director& director = q2d::Director::getInstance();
    int frames = 0;
    size_t next = 0;
    bool opened = false;
    director.scheduler().addSystemUpdate([&](double) {
        ++frames;
        if (frames == 3) {
            currentLevel = 1;
            director.pushScene(GamePlayScene::createScene());
            opened = true;
            return;
        }
        GamePlayScene* play = runningLevel();
        if (!opened || !play) {
            if (frames > 600) {
                ADD_FAILURE() << "level 1 never came up";
                director.end();
            }
            return;
        }
        if (next < script.size()) {
            script[next++](play);
        } else {
            director.end();
        }
    });
    backend.run(*app);
}

TEST(DesktopZoom, APinchOfSdlFingersZoomsAndCostsNothing) {
    const q2d::Vec2 centre{600, 500};
    float zoomAfter = 0;
    q2d::Vec2 underFingers;
    int score = -1, found = -1, minus = -1;
    std::vector<std::function<void(GamePlayScene*)>> script;
    script.push_back([&](GamePlayScene*) {
        pushFinger(SDL_FINGERDOWN, 11, centre - q2d::Vec2{30, 0});
        pushFinger(SDL_FINGERDOWN, 12, centre + q2d::Vec2{30, 0});
    });
    for (int i = 1; i <= 9; ++i) {
        const float half = 30.0f + 5.0f * i;  // 60 points apart to 150: 2.5 times
        script.push_back([=](GamePlayScene*) {
            pushFinger(SDL_FINGERMOTION, 11, centre - q2d::Vec2{half, 0});
            pushFinger(SDL_FINGERMOTION, 12, centre + q2d::Vec2{half, 0});
        });
    }
    script.push_back([&](GamePlayScene*) {
        pushFinger(SDL_FINGERUP, 11, centre - q2d::Vec2{75, 0});
        pushFinger(SDL_FINGERUP, 12, centre + q2d::Vec2{75, 0});
    });
    script.push_back([&](GamePlayScene* play) {
        zoomAfter = play->zoomView->zoom();
        underFingers = play->zoomView->toView(centre);
        score = currentScore;
        found = gameStat;
        minus = minusFives(play);
    });
    playLevel1(script);
    EXPECT_NEAR(zoomAfter, 2.5f, 0.01f);
    // The scene point that was between the fingers is still there (to SDL's float precision).
    EXPECT_NEAR(underFingers.x, centre.x, 0.5f);
    EXPECT_NEAR(underFingers.y, centre.y, 0.5f);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(minus, 0);
}

TEST(DesktopZoom, TheWheelZoomsAboutThePointerAndAClickFindsWhereTheObjectShows) {
    q2d::Vec2 fourBefore, fourZoomed, fourDragged;
    float zoomAfterWheel = 0;
    int scoreBeforeClick = -1, score = -1;
    bool foundFour = false;
    std::vector<std::function<void(GamePlayScene*)>> script;
    script.push_back([&](GamePlayScene* play) {
        fourBefore = shownAt(play->objBtns[3]);
        pushWheel(fourBefore, 5);  // 1.2^5: almost the largest zoom
    });
    script.push_back([&](GamePlayScene* play) {
        zoomAfterWheel = play->zoomView->zoom();
        fourZoomed = shownAt(play->objBtns[3]);
        // A drag with the mouse moves the scene with it.
        pushMouseButton(SDL_MOUSEBUTTONDOWN, {600, 400});
    });
    for (int i = 1; i <= 5; ++i) {
        script.push_back([=](GamePlayScene*) { pushMouseMotion({600.0f - 30 * i, 400}); });
    }
    script.push_back([&](GamePlayScene*) { pushMouseButton(SDL_MOUSEBUTTONUP, {450, 400}); });
    script.push_back([&](GamePlayScene* play) {
        fourDragged = shownAt(play->objBtns[3]);
        scoreBeforeClick = currentScore;
        pushMouseButton(SDL_MOUSEBUTTONDOWN, fourDragged);
    });
    script.push_back([&](GamePlayScene*) { pushMouseButton(SDL_MOUSEBUTTONUP, fourDragged); });
    script.push_back([&](GamePlayScene* play) {
        foundFour = play->objFound[3];
        score = currentScore;
    });
    playLevel1(script);
    EXPECT_NEAR(zoomAfterWheel, 2.48832f, 0.001f);
    EXPECT_NEAR(fourZoomed.x, fourBefore.x, 1.0f);  // the pointer's scene point stayed put
    EXPECT_NEAR(fourZoomed.y, fourBefore.y, 1.0f);
    EXPECT_NEAR(fourDragged.x - fourZoomed.x, -150, 1.0f);
    EXPECT_NEAR(fourDragged.y, fourZoomed.y, 1.0f);
    EXPECT_EQ(scoreBeforeClick, 0);
    EXPECT_TRUE(foundFour);
    EXPECT_EQ(score, 10);
}

}  // namespace
