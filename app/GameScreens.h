#pragma once
// Installs the game's real screens in the screen registry (shell/ScreenRegistry.h).

void installGameScreens();
