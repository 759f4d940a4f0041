#pragma once
// The painted backdrops: the ten level scenes as stages for their objects and clutter, the
// main menu's landscape and the plain backdrop of the level select and the more-games page.
// All 1024 x 768.

#include <array>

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

// ---- the level scenes --------------------------------------------------------------------------

// The depth, haze and light of level `level`'s scene: what sizing its objects needs.
void stageBasics(int level, Stage& stage);
// The height of the floor under what holds object `object` (1 to 10) when that is raised
// above the floor (a shelf, a branch, a rock), which sets how near it is; below 0 it stands on
// the floor itself.
float objectFoot(int level, int object);
// The rest of the scene, laid out around the objects where they now stand: the surfaces under
// them and around them, the scene's own things, the cover, the backdrop.
void designStage(int level, const std::array<ObjectSpot, 10>& spots, Stage& stage);

}  // namespace assetgen
