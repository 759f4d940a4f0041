#include "app/Headless.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/AutoplayReport.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "menus/MainScene.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Without --autoplay: launch, run one second of virtual time, and say whether the game came up
// as it should, on the main menu with the menu track playing.
int launchOnly(q2d::Director& director, const q2d::HeadlessAudioDevice& audio) {
    for (int i = 0; i < 60; ++i)
        director.mainLoop(kFrame);
    q2d::Scene* scene = director.runningScene();
    const bool onMainMenu = scene && !director.isInTransition() && !scene->children().empty() &&
                            dynamic_cast<MainScene*>(scene->children().front().get());
    const std::string& track = audio.musicPath();
    const bool menuTrack =
        audio.isMusicPlaying() && track.ends_with(std::string("/") + assets::kMenuMusic);
    if (!onMainMenu || !menuTrack) {
        std::fprintf(stderr, "headless: after 1 s of virtual time %s\n",
                     onMainMenu ? "the main menu shows but its music is not playing"
                                : "the main menu is not showing");
        return 1;
    }
    std::printf("headless: the main menu is up with its music after 1 s of virtual time\n");
    return 0;
}
}  // namespace

int runHeadless(const CommandLine& cl) {
    // Screenshots need real pixels: SDL's software renderer into a memory surface. Otherwise
    // the recording back end is enough and much faster.
    std::unique_ptr<q2d::SdlBackend> sdl;
    std::unique_ptr<q2d::HeadlessBackend> recorder;
    if (!cl.screenshotDir.empty()) {
        q2d::SdlOptions o;
        o.width = cl.width;
        o.height = cl.height;
        o.offscreen = true;
        o.audio = false;
        sdl = std::make_unique<q2d::SdlBackend>(o);
        if (!sdl->start())
            return 1;
        std::error_code ec;
        std::filesystem::create_directories(cl.screenshotDir, ec);
    } else {
        recorder = std::make_unique<q2d::HeadlessBackend>();
        recorder->install();
        // Problems the engine logs (a missing picture, a failed save) are shown as they come.
        recorder->platform().setEchoLogs(true);
        recorder->windows().setViewSize(
            {static_cast<float>(cl.width), static_cast<float>(cl.height)});
    }

    q2dNativeStartup(nullptr);
    q2d::Application* app = q2d::Application::instance();
    if (!app)
        return 1;
    app->initContextAttributes();
    if (!app->applicationDidFinishLaunching())
        return 1;
    q2d::Director& director = q2d::Director::getInstance();
    auto frame = [&director] { director.mainLoop(kFrame); };

    int status = 0;
    if (cl.autoplayLevels.empty() && recorder) {
        status = launchOnly(director, recorder->audio());
    } else {
        int shot = 0;
        Autoplayer::ScreenFn screen;
        if (sdl) {
            screen = [&](const std::string& name) {
                char file[64];
                std::snprintf(file, sizeof file, "%03d-%s.png", ++shot, name.c_str());
                sdl->saveScreenshot((std::filesystem::path(cl.screenshotDir) / file).string());
            };
        }
        status = playAndReport({cl.autoplayLevels, cl.wrongTaps, cl.seed}, frame, screen);
    }
    // The last save runs on the store's writer thread: it lands (and a failure is logged)
    // before the process ends, unless it cannot within a couple of seconds.
    q2d::SettingsStore::getInstance().finishSaves(kExitSaveWaitSeconds);
    director.reset();
    if (sdl)
        sdl->shutdown();
    return status;
}
