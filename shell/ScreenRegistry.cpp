#include "shell/ScreenRegistry.h"

#include <array>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/services/FileArrival.h"
#include "shell/ScreenFiles.h"
#include "shell/WaitingScreen.h"

namespace {

constexpr size_t kScreens = static_cast<size_t>(Screen::LevelComplete) + 1;
// In the order of Screen, for the log.
constexpr std::array<const char*, kScreens> kNames = {"main menu",     "level select",
                                                      "gameplay",      "more-games page",
                                                      "pause overlay", "level-complete overlay"};

std::array<ScreenFactory, kScreens> g_factories;

}  // namespace

void installScreen(Screen screen, ScreenFactory factory) {
    g_factories[static_cast<size_t>(screen)] = std::move(factory);
}

q2d::RefPtr<q2d::Scene> buildScreen(Screen screen) {
    const size_t i = static_cast<size_t>(screen);
    // A screen whose files have not all arrived yet waits for them behind a progress bar (the
    // overlays come with the gameplay's files and are never waited for).
    if (screen != Screen::PauseOverlay && screen != Screen::LevelComplete &&
        q2d::installedFileArrival()) {
        std::vector<std::string> files = filesOfScreen(screen);
        if (q2d::filesState(files).state != q2d::FileArrival::Here)
            return WaitingScreen::createScene(screen, std::move(files));
    }
    if (g_factories[i]) {
        if (q2d::RefPtr<q2d::Scene> scene = g_factories[i]()) {
            return scene;
        }
    }
    q2d::logLine("screens",
                 std::string("nothing builds the ") + kNames[i] + ": an empty scene instead");
    return q2d::Scene::create();
}
