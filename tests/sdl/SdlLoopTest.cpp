// SdlBackend::run driving an application in real time: launch, frames at the animation
// interval with the real elapsed time, no frames while in the background, the time away not
// counted, and the end of the loop closing everything.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

using namespace std::chrono_literals;

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Runs six frames; after the third it goes to the background for `away`, and a helper thread
// brings it back the way the desktop would.
class TripApp : public Application {
  public:
    explicit TripApp(std::chrono::milliseconds away) : away_(away) {}
    ~TripApp() override {
        if (thread_.joinable())
            thread_.join();
    }

    bool applicationDidFinishLaunching() override {
        Director& d = Director::getInstance();
        d.setView(View::create("loop"));
        setAnimationInterval(1.0f / 60.0f);
        d.runWithScene(Scene::create());
        d.scheduler().addSystemUpdate([this](double dt) { frame(dt); });
        return true;
    }
    void applicationDidEnterBackground() override {
        ++background;
        Director::getInstance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        framesBeforeForeground = int(dts.size());
        Director::getInstance().startAnimation();
    }

    std::vector<double> dts;
    int background = 0;
    int foreground = 0;
    int framesBeforeForeground = -1;

  private:
    void frame(double dt) {
        dts.push_back(dt);
        if (dts.size() == 3) {
            SDL_Event e = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
            SDL_PushEvent(&e);
            thread_ = std::thread([away = away_] {
                std::this_thread::sleep_for(away);
                SDL_Event back = windowEvent(SDL_WINDOWEVENT_RESTORED);
                SDL_PushEvent(&back);
            });
        } else if (dts.size() == 6) {
            Director::getInstance().end();
        }
    }
    std::chrono::milliseconds away_;
    std::thread thread_;
};

SdlOptions smallOffscreen() {
    SdlOptions o;
    o.offscreen = true;
    o.width = 160;
    o.height = 120;
    o.audio = false;
    return o;
}

TEST(SdlLoopTest, RunsFramesInRealTimeSkipsTheBackgroundAndDoesNotCountTheTimeAway) {
    Director::getInstance().reset();
    SdlBackend sdl(smallOffscreen());
    ASSERT_TRUE(sdl.start());
    TripApp app(400ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sdl.run(app), 0);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(app.framesBeforeForeground, 3);  // no frame ran while away
    ASSERT_EQ(app.dts.size(), 6u);
    for (double dt : app.dts) {
        EXPECT_GT(dt, 0.0);
        EXPECT_LT(dt, 0.1);  // 0.4 s away would show here
    }
    EXPECT_GE(wall, 0.4);
    EXPECT_FALSE(sdl.isStarted());  // the end of the loop closed everything
    EXPECT_EQ(Director::getInstance().runningScene(), nullptr);
}

TEST(SdlLoopTest, FramesFollowTheAnimationIntervalWithoutRushing) {
    // At 20 frames a second, ten frames take about half a second of real time, and each
    // frame's step is about the interval.
    class PacedApp : public Application {
      public:
        bool applicationDidFinishLaunching() override {
            Director& d = Director::getInstance();
            d.setView(View::create("paced"));
            setAnimationInterval(0.05f);
            d.runWithScene(Scene::create());
            d.scheduler().addSystemUpdate([this](double dt) {
                dts.push_back(dt);
                if (dts.size() == 10)
                    Director::getInstance().end();
            });
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        std::vector<double> dts;
    };
    Director::getInstance().reset();
    SdlBackend sdl(smallOffscreen());
    ASSERT_TRUE(sdl.start());
    PacedApp app;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sdl.run(app), 0);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(app.dts.size(), 10u);
    EXPECT_GE(wall, 0.44);  // nine waits of 50 ms at least between ten frames
    // Single steps may be shorter after a late frame (the limiter catches up), so look at the
    // sum: the steps account for the real time that passed, and none is a huge jump.
    double sum = 0;
    for (size_t i = 1; i < app.dts.size(); ++i) {
        sum += app.dts[i];
        EXPECT_LE(app.dts[i], 0.25) << "frame " << i;
    }
    EXPECT_GE(sum, 0.40);
}

// A frame that stalls for 0.8 s (a slow disk, a busy machine): the next step counts all of it,
// so a timer of 0.1 s fires for every interval of real time and a level clock loses nothing.
TEST(SdlLoopTest, AStallIsCountedInFullAndTimersCatchUp) {
    struct Counter : Node {
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    class StallApp : public Application {
      public:
        bool applicationDidFinishLaunching() override {
            Director& d = Director::getInstance();
            d.setView(View::create("stall"));
            setAnimationInterval(1.0f / 60.0f);
            RefPtr<Scene> scene = Scene::create();
            RefPtr<Counter> counter = makeInitialised<Counter>();
            this->counter = counter.get();
            scene->addChild(counter);
            d.runWithScene(scene);
            counter->schedule(&Counter::tick, 0.1f);
            d.scheduler().addSystemUpdate([this](double dt) { frame(dt); });
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}

        Counter* counter = nullptr;
        int frames = 0;
        double counted = 0;  // virtual time when the loop ended
        int ticks = 0;
        double longest = 0;

      private:
        void frame(double dt) {
            longest = std::max(longest, dt);
            if (++frames == 3) {
                std::this_thread::sleep_for(800ms);
            } else if (frames == 6) {
                counted = Director::getInstance().totalTime();
                ticks = counter->ticks;
                Director::getInstance().end();
            }
        }
    };
    Director::getInstance().reset();
    SdlBackend sdl(smallOffscreen());
    ASSERT_TRUE(sdl.start());
    StallApp app;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sdl.run(app), 0);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(app.longest, 0.8);
    EXPECT_GE(app.counted, 0.8);
    EXPECT_LE(app.counted, wall);
    // One firing for every whole 0.1 s counted.
    EXPECT_NEAR(app.ticks, app.counted / 0.1, 1.0);
}

TEST(SdlLoopTest, FailedLaunchEndsTheRunWithAnErrorStatus) {
    class FailingApp : public Application {
      public:
        bool applicationDidFinishLaunching() override { return false; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    Director::getInstance().reset();
    SdlBackend sdl(smallOffscreen());
    ASSERT_TRUE(sdl.start());
    FailingApp app;
    LogCapture log;
    EXPECT_EQ(sdl.run(app), 1);
    EXPECT_FALSE(sdl.isStarted());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SdlLoopTest, QuitEventEndsTheLoop) {
    class QuitApp : public Application {
      public:
        bool applicationDidFinishLaunching() override {
            Director::getInstance().setView(View::create("quit"));
            Director::getInstance().runWithScene(Scene::create());
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    Director::getInstance().reset();
    SdlBackend sdl(smallOffscreen());
    ASSERT_TRUE(sdl.start());
    QuitApp app;
    EXPECT_EQ(sdl.run(app), 0);
    EXPECT_FALSE(sdl.isStarted());
}

}  // namespace
}  // namespace q2d

namespace q2d {
namespace {

TEST(SdlBackendLifetimeTest, ServicesLeftInstalledAfterTheBackEndIsGoneAreHarmless) {
    {
        SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        SdlBackend sdl(o);
        ASSERT_TRUE(sdl.start());
        EXPECT_EQ(backend().windows, &sdl);
    }
    // Late callers (a line logged at exit, a texture released late) find closed services,
    // never the freed ones; the sanitizer build would flag the latter.
    ASSERT_TRUE(hasBackend());
    const Backend& b = backend();
    ASSERT_NE(b.platform, nullptr);
    b.platform->log("test", "a late line on stderr");
    EXPECT_EQ(b.audio->playEffect("late.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_FALSE(b.audio->isMusicPlaying());
    LoadedTexture lt;
    Size points;
    std::string error;
    EXPECT_FALSE(b.fonts->render(sdltest::kDejaVu, 12, "late", lt, points, error));
    b.renderer->beginFrame(Size(10, 10), Color4B(0, 0, 0, 255));
    b.renderer->endFrame();
    EXPECT_EQ(b.windows->openView("late", ContextAttributes{}), Size(1024, 768));
}

}  // namespace
}  // namespace q2d
