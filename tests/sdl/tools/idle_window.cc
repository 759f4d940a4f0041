// A window showing a still scene (a full-screen picture, a label and a button), for measuring
// what an idle game costs: run it under a display (Xvfb will do) and watch its CPU use.
//
//   idle_window [seconds] [--stopped]
//
// It runs for `seconds` (default 12) and exits. With --stopped the director's animation is
// stopped after the first frame, as when the game is in the background.
//
// (Named .cc so that the glob collecting the SDL unit tests leaves this program out.)
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

class IdleApp : public q2d::Application {
  public:
    explicit IdleApp(bool stopped) : stopped_(stopped) {}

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
        scene->addChild(Menu::createWithItems({play}));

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

  private:
    bool stopped_;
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
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--stopped")
            stopped = true;
        else
            seconds = std::atof(argv[i]);
    }
    if (!(seconds > 0.0 && seconds < 3600.0))
        seconds = 12.0;
    q2d::SdlBackend sdl;
    if (!sdl.start())
        return 1;
    IdleApp app(stopped);
    SDL_AddTimer(static_cast<Uint32>(seconds * 1000.0), quitLater, nullptr);
    return sdl.run(app);
}
