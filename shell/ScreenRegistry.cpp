#include "shell/ScreenRegistry.h"

#include <array>
#include <string>
#include <utility>

#include "engine/base/Log.h"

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
    if (g_factories[i]) {
        if (q2d::RefPtr<q2d::Scene> scene = g_factories[i]()) {
            return scene;
        }
    }
    q2d::logLine("screens",
                 std::string("nothing builds the ") + kNames[i] + ": an empty scene instead");
    return q2d::Scene::create();
}
