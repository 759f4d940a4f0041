#pragma once
// The painted backdrops: the ten level scenes as stages for their objects and clutter, the
// main menu's landscape and the plain backdrop of the level select and the more-games page.
// All 1024 x 768.

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Stage.h"

namespace assetgen {

inline constexpr int kSceneWidth = 1024;
inline constexpr int kSceneHeight = 768;

// A short name of the level's scene ("Meadow", "Beach", ...).
const char* levelSceneName(int level);

// The shelf along the bottom of every level: the tray, the clock and score plates, the wells
// of the buttons.
void paintTray(Canvas& c);
void paintMenuScene(Canvas& c);
void paintPlainBackdrop(Canvas& c);

}  // namespace assetgen
