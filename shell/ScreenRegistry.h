#pragma once
// The game's screens, reached through one registry so that no screen includes another: shell/
// names them, app/ installs the real factories once (the application object does, when it is
// made), and a test may install a stand-in in the place of any of them.
//
// A factory builds a new scene holding one new layer of its screen. The gameplay builds the
// level in currentLevel; the two overlays are scenes that the gameplay adds over its own layer.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

enum class Screen { MainMenu, LevelSelect, Gameplay, MoreGames, PauseOverlay, LevelComplete };

using ScreenFactory = std::function<q2d::RefPtr<q2d::Scene>()>;

// Puts `factory` in the place of `screen`, replacing what was there (null empties the place).
void installScreen(Screen screen, ScreenFactory factory);

// A new scene of `screen`. While the files it reads are still on their way (see
// engine/services/FileArrival.h), a waiting screen that opens it once they are here.
// A screen whose place is empty, or whose factory builds nothing,
// gives an empty scene and one log line, so that a set-up mistake shows instead of crashing.
q2d::RefPtr<q2d::Scene> buildScreen(Screen screen);
