// A window showing a still scene (a full-screen picture, a label and a button), for measuring
// what an idle game costs: run it under a display (Xvfb will do) and watch its CPU use.
//
//   idle_window [seconds] [--stopped | --moving]
//
// It runs for `seconds` (default 12) and exits. With --stopped the director's animation is
// stopped after the first frame, as when the game is in the background. With --moving the
// button turns a little every frame, so every frame must be drawn anew (the dearest case).
//
// (Named .cc so that the glob collecting the SDL unit tests leaves this program out.)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/image/PngEncoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

class IdleApp : public q2d::Application {
  public:
    IdleApp(q2d::SdlBackend& sdl, bool stopped, bool moving)
        : sdl_(sdl), stopped_(stopped), moving_(moving) {}

    bool applicationDidFinishLaunching() override {
        using namespace q2d;
        Director& d = Director::getInstance();
        d.setView(View::create("Quillory idle window"));
        setAnimationInterval(1.0f / 60.0f);
        const Size size = d.visibleSize();
        RefPtr<Scene> scene = Scene::create();

        RefPtr<Texture> bg = d.textureCache().loadImage(
            "idle/background", solidImage(int(size.width), int(size.height), {40, 90, 140, 255}));
        RefPtr<Sprite> background = Sprite::createWithTexture(bg);
        background->setPosition({size.width / 2, size.height / 2});
        scene->addChild(background);

        const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (std::filesystem::exists(font)) {
            RefPtr<Label> title = Label::create("Quillory", font, 64);
            title->setPosition({size.width / 2, size.height * 0.75f});
            scene->addChild(title);
        }
        RefPtr<Texture> btn =
            d.textureCache().loadImage("idle/button", solidImage(200, 80, {230, 180, 40, 255}));
        auto play = MenuItemSprite::create(Sprite::createWithTexture(btn), nullptr, nullptr,
                                           [](MenuItem*) {});
        play->setPosition({size.width / 2, size.height * 0.4f});
        MenuItemSprite* turning = play.get();
        scene->addChild(Menu::createWithItems({play}));
        if (moving_) {
            d.scheduler().addSystemUpdate([turning](double dt) {
                turning->setRotation(turning->rotation() + float(dt) * 30);
            });
        }

        SDL_RendererInfo info{};
        if (sdl_.sdlRenderer() && SDL_GetRendererInfo(sdl_.sdlRenderer(), &info) == 0)
            rendererName = info.name;
        d.runWithScene(scene);
        if (stopped_) {
            d.mainLoop(0.0);  // one picture on screen, then nothing more
            d.stopAnimation();
        }
        return true;
    }
    void applicationDidEnterBackground() override { q2d::Director::getInstance().stopAnimation(); }
    void applicationWillEnterForeground() override {
        q2d::Director::getInstance().startAnimation();
    }

    std::string rendererName = "unknown";

  private:
    q2d::SdlBackend& sdl_;
    bool stopped_;
    bool moving_;
};

Uint32 quitLater(Uint32, void*) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 12.0;
    bool stopped = false;
    bool moving = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--stopped")
            stopped = true;
        else if (a == "--moving")
            moving = true;
        else
            seconds = std::atof(argv[i]);
    }
    if (!(seconds > 0.0 && seconds < 3600.0))
        seconds = 12.0;
    q2d::SdlBackend sdl;
    if (!sdl.start())
        return 1;
    IdleApp app(sdl, stopped, moving);
    SDL_AddTimer(static_cast<Uint32>(seconds * 1000.0), quitLater, nullptr);
    const int status = sdl.run(app);
    std::printf("renderer: %s\n", app.rendererName.c_str());
    return status;
}
