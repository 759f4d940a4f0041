#include "shell/ScreenRegistry.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"

namespace {

ScreenFactories g_screens;

q2d::RefPtr<q2d::Scene> build(const ScreenFactory& factory, const char* screen) {
    if (factory) {
        if (q2d::RefPtr<q2d::Scene> scene = factory()) {
            return scene;
        }
    }
    q2d::logLine("screens",
                 std::string("nothing builds the ") + screen + ": an empty scene instead");
    return q2d::Scene::create();
}

}  // namespace

void installScreens(ScreenFactories factories) {
    g_screens = std::move(factories);
}

const ScreenFactories& installedScreens() {
    return g_screens;
}

namespace screens {

q2d::RefPtr<q2d::Scene> mainMenu() {
    return build(g_screens.mainMenu, "main menu");
}

q2d::RefPtr<q2d::Scene> levelSelect() {
    return build(g_screens.levelSelect, "level select");
}

q2d::RefPtr<q2d::Scene> gameplay() {
    return build(g_screens.gameplay, "gameplay");
}

q2d::RefPtr<q2d::Scene> moreGames() {
    return build(g_screens.moreGames, "more-games page");
}

q2d::RefPtr<q2d::Scene> pauseOverlay() {
    return build(g_screens.pauseOverlay, "pause overlay");
}

q2d::RefPtr<q2d::Scene> levelComplete() {
    return build(g_screens.levelComplete, "level-complete overlay");
}

}  // namespace screens
