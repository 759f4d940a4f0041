#pragma once
// One level's design, in its own file under levels/: what it hides and among what (its theme),
// how deep, hazy and lit its scene is, what holds each object up, and the painter that lays out
// the scene around the objects. The table in LevelDesigns.cpp holds one per level, in order.

#include <array>

#include "tools/assetgen/Levels.h"
#include "tools/assetgen/Stage.h"

namespace assetgen {

// A scene's depth (how far its floor reaches, how small and pale things are there), its light
// and how much clutter it gets besides the look-alikes.
struct SceneBasics {
    float farY, farScale, farHaze;
    Col haze;
    float lightX;
    int clutter;
    float shadowAlpha = 0.5f;
    Col ambient{1, 1, 1, 1};
    float vignette = 0.22f;
};

struct LevelDesign {
    LevelTheme theme;
    SceneBasics basics;
    // The height of the floor under what holds object `object` (1 to 10) when that is raised
    // above the floor (a shelf, a branch, a rock), which sets how near it is; below 0 it stands
    // on the floor itself.
    float (*foot)(int object);
    // The rest of the scene, laid out around the objects where they stand: the surfaces under
    // them and around them, the scene's own things, the cover, the backdrop.
    void (*design)(Stage&, const std::array<ObjectSpot, 10>&);
};

// Level 1..the level count, or null for any other number.
const LevelDesign* levelDesign(int level);

namespace scenes {
const LevelDesign& meadowLevel();
const LevelDesign& cosyRoomLevel();
const LevelDesign& beachLevel();
const LevelDesign& forestLevel();
const LevelDesign& nightGardenLevel();
const LevelDesign& kitchenLevel();
const LevelDesign& snowyPeaksLevel();
const LevelDesign& reefLevel();
const LevelDesign& canyonLevel();
const LevelDesign& autumnParkLevel();
}  // namespace scenes

}  // namespace assetgen
