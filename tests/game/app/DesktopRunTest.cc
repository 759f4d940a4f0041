// The desktop run as main() drives it: the whole game in a real SDL window (on SDL's dummy
// video and audio drivers, so no display is needed), and a key released on the main menu.
// The back key ends the run loop, which closes everything and hands the status back for main()
// to return; the process is never cut short inside a frame. Other keys change nothing.
//
// Built apart from the game tests because it needs the SDL back end.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/DeferredExit.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/base/FileSystem.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "gameplay/GamePlayScene.h"
#include "menus/MainScene.h"
#include "shell/GameState.h"

namespace {

// Set while the run loop is on the stack: leaving the process from there fails the test
// binary instead of passing for a clean exit.
bool g_insideRun = false;

void failIfCutShort() {
    if (g_insideRun) {
        std::fputs("the process ended inside a frame instead of leaving the run loop\n", stderr);
        std::_Exit(1);
    }
}

void pushKey(SDL_Keycode key) {
    for (Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

struct Outcome {
    bool launchedOnTheMainMenu = false;
    int loopStatus = -1;
    std::optional<int> exitStatus;  // what main() returns in place of the loop's status
    bool stillRunningAtTheDeadline = false;
    bool closedEverything = false;
};

// Runs the game as main() does, releases `key` a few frames after launch, and gives the loop
// `deadlineFrames` frames in all before ending it from outside.
Outcome runReleasing(SDL_Keycode key, int deadlineFrames) {
    static const bool guarded = std::atexit(failIfCutShort) == 0;
    EXPECT_TRUE(guarded);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    q2d::FileSystem::setResourceRoot(QUILLORY_TEST_ASSETS);
    resetGameState();
    GamePlayScene::resetProcessState();

    Outcome out;
    q2d::SdlBackend backend;
    if (!backend.start()) {
        ADD_FAILURE() << "SDL did not start on the dummy drivers";
        return out;
    }
    DeferredExit deferred;
    q2dNativeStartup(nullptr);
    q2d::Application* app = q2d::Application::instance();
    if (!app) {
        ADD_FAILURE() << "no application after the entry point";
        return out;
    }

    q2d::Director& director = q2d::Director::getInstance();
    int frames = 0;
    director.scheduler().addSystemUpdate([&](double) {
        ++frames;
        if (frames == 5) {
            q2d::Scene* s = director.runningScene();
            out.launchedOnTheMainMenu = s && !s->children().empty() &&
                                        dynamic_cast<MainScene*>(s->children().front().get());
            pushKey(key);
        } else if (frames == deadlineFrames) {
            out.stillRunningAtTheDeadline = true;
            director.end();
        }
    });
    g_insideRun = true;
    out.loopStatus = backend.run(*app);
    g_insideRun = false;
    out.exitStatus = deferred.status();
    out.closedEverything = !backend.isStarted() && !director.runningScene();
    return out;
}

TEST(DesktopRun, TheBackKeyLeavesTheLoopAndMainReturnsZero) {
    const Outcome out = runReleasing(SDLK_ESCAPE, 300);
    EXPECT_TRUE(out.launchedOnTheMainMenu);
    EXPECT_FALSE(out.stillRunningAtTheDeadline) << "the back key did not end the game";
    EXPECT_EQ(out.loopStatus, 0);
    EXPECT_EQ(out.exitStatus, 0);
    EXPECT_TRUE(out.closedEverything);
}

TEST(DesktopRun, OtherKeysLeaveTheGameRunning) {
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE, SDLK_BACKSPACE, SDLK_q}) {
        SCOPED_TRACE("key " + std::to_string(key));
        const Outcome out = runReleasing(key, 30);
        EXPECT_TRUE(out.launchedOnTheMainMenu);
        EXPECT_TRUE(out.stillRunningAtTheDeadline);
        EXPECT_EQ(out.exitStatus, std::nullopt);
    }
}

}  // namespace
