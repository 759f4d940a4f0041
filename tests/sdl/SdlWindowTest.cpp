// The real window path on SDL's dummy video driver: a landscape window of the configured size
// and title, the scene kept at its size in points when the window is resized, and mouse
// positions mapped back from window to scene points.
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

class SdlWindowTest : public ::testing::Test {
  protected:
    std::unique_ptr<SdlBackend> sdl;
    LogCapture log;  // the dummy driver has no accelerated renderer: that line stays here

    void open(int w, int h) {
        SdlOptions o;
        o.width = w;
        o.height = h;
        o.audio = false;
        sdl = std::make_unique<SdlBackend>(o);
        ASSERT_TRUE(sdl->start()) << "SDL's dummy video driver did not start";
    }
    void TearDown() override {
        Director::getInstance().reset();
        sdl.reset();
    }
};

TEST_F(SdlWindowTest, ViewOpensALandscapeResizableWindowOfTheConfiguredSize) {
    open(600, 800);  // asked in portrait: the game is played in landscape
    const Size s = sdl->openView("Quillory", ContextAttributes{});
    EXPECT_EQ(s, Size(800, 600));
    ASSERT_NE(sdl->window(), nullptr);
    ASSERT_NE(sdl->sdlRenderer(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl->window()), "Quillory");
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl->window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    const Uint32 flags = SDL_GetWindowFlags(sdl->window());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(sdl->sdlRenderer(), &lw, &lh);
    EXPECT_EQ(lw, 800);
    EXPECT_EQ(lh, 600);

    // One window per process: asking again retitles it.
    SDL_Window* first = sdl->window();
    EXPECT_EQ(sdl->openView("Quillory 2", ContextAttributes{}), Size(800, 600));
    EXPECT_EQ(sdl->window(), first);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl->window()), "Quillory 2");
}

TEST_F(SdlWindowTest, ResizedWindowKeepsTheSceneSizeAndMapsTheMouseBackToScenePoints) {
    open(400, 300);
    Director& d = Director::getInstance();
    d.reset();
    d.setView(View::create("resizable"));
    EXPECT_EQ(d.visibleSize(), Size(400, 300));
    RefPtr<Scene> scene = Scene::create();
    std::vector<Vec2> touches;
    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back(t->location());
        return true;
    };
    d.eventDispatcher().addListenerWithSceneGraphPriority(listener, scene.get());
    d.runWithScene(scene);
    d.mainLoop(0.0);

    // An unchanged frame is not drawn again; a resized window needs one.
    const uint64_t drawn = sdl->renderer().presentedFrames();
    d.mainLoop(0.0);
    EXPECT_EQ(sdl->renderer().presentedFrames(), drawn);

    // Twice as large and wider than the picture: scaled by 2, with bars left and right.
    SDL_SetWindowSize(sdl->window(), 1000, 600);
    sdl->pumpEvents();
    d.mainLoop(0.0);
    EXPECT_EQ(sdl->renderer().presentedFrames(), drawn + 1);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(sdl->sdlRenderer(), &lw, &lh);
    EXPECT_EQ(lw, 400);
    EXPECT_EQ(lh, 300);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(sdl->sdlRenderer(), &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    EXPECT_FLOAT_EQ(sdl->pixelDensity(), 2.0f);  // text is set at twice the pixels from now on

    // A click at the window's centre (500, 300) is the view's centre; one 40 pixels right of
    // the left bar (100 pixels wide) and 40 down is 20 points in and 20 down.
    for (auto [x, y] : {std::pair{500, 300}, {140, 40}}) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(sdl->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        sdl->pumpEvents();
    }
    // A finger at the same place, given as SDL gives it: a fraction of the window.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.windowID = SDL_GetWindowID(sdl->window());
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 5;
    f.tfinger.x = 140.0f / 1000.0f;
    f.tfinger.y = 40.0f / 600.0f;
    ASSERT_EQ(SDL_PushEvent(&f), 1);
    f.type = SDL_FINGERUP;
    ASSERT_EQ(SDL_PushEvent(&f), 1);
    sdl->pumpEvents();

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0], Vec2(200, 150));
    EXPECT_EQ(touches[1], Vec2(20, 280));
    EXPECT_NEAR(touches[2].x, 20, 1);
    EXPECT_NEAR(touches[2].y, 280, 1);
}

}  // namespace
}  // namespace q2d
