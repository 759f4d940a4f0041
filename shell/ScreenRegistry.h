#pragma once
// The game's screens, reached through one registry so that no screen includes another: shell/
// declares the factories, app/ installs the real ones once (the application object does, when
// it is made), and a test may install stand-ins for any of them.
//
// Each factory builds a new scene holding one new layer of its screen. The gameplay builds the
// level in currentLevel; the two overlays are scenes that the gameplay adds over its own layer.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

using ScreenFactory = std::function<q2d::RefPtr<q2d::Scene>()>;

struct ScreenFactories {
    ScreenFactory mainMenu;
    ScreenFactory levelSelect;
    ScreenFactory gameplay;
    ScreenFactory moreGames;
    ScreenFactory pauseOverlay;
    ScreenFactory levelComplete;
};

// Replaces every factory at once.
void installScreens(ScreenFactories factories);
// The factories in force, for a test that replaces one of them and installs the set again.
const ScreenFactories& installedScreens();

// A new scene of each screen. A screen whose factory is missing (or builds nothing) gives an
// empty scene and one log line, so a set-up mistake shows instead of crashing.
namespace screens {
q2d::RefPtr<q2d::Scene> mainMenu();
q2d::RefPtr<q2d::Scene> levelSelect();
q2d::RefPtr<q2d::Scene> gameplay();
q2d::RefPtr<q2d::Scene> moreGames();
q2d::RefPtr<q2d::Scene> pauseOverlay();
q2d::RefPtr<q2d::Scene> levelComplete();
}  // namespace screens
