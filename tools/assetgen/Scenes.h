#pragma once
// The painted backdrops: the ten level scenes, the main menu's landscape and the plain
// backdrop of the level select and the more-games page. All 1024 x 768.

#include <array>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

inline constexpr int kSceneWidth = 1024;
inline constexpr int kSceneHeight = 768;

// A short name of the level's scene ("Meadow", "Beach", ...).
const char* levelSceneName(int level);

void paintLevelScene(Canvas& c, int level);
// The same scene without the shelf along the bottom (for the level-select cards), and the
// shelf alone (the tray, the clock and score plates, the button wells).
void paintLevelArt(Canvas& c, int level);
void paintTray(Canvas& c);
void paintMenuScene(Canvas& c);
void paintPlainBackdrop(Canvas& c);

}  // namespace assetgen
