#pragma once
// Pieces every level's scene is laid out from: colours as they look at a depth, cover laid at the
// feet of things and strewn over floors, surfaces and shelves, trunks and branches. Positions
// are design units (y up) unless a name says rows.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Scenes.h"
#include "tools/assetgen/Stage.h"

namespace assetgen::scenes {

inline constexpr float W = kSceneWidth;
inline constexpr float H = kSceneHeight;

// A colour as it looks at a depth of the stage: in its ambient light, paled by the haze.
Col seen(const Stage& st, Col c, float depth);

// Whether (x, y) lies within `margin` of an object's picture.
bool insideAny(const std::array<ObjectSpot, 10>& spots, float x, float y, float margin);

// A piece of cover with its foot at design point (x, y), painted in front of whatever stands
// behind y (or at the depth `order` when that is given): `paint(canvas, foot)` draws it about
// the foot point it is handed, reaching `halfW` either side of it, `up` above and `down` below.
template <class Paint>
void coverAt(Stage& st, float x, float y, float halfW, float up, float down, Paint paint,
             float order = -1) {
    const float row = rowOf(y);
    st.cover(order < 0 ? y : order, Box{x - halfW, row - up, x + halfW, row + down},
             [=](Canvas& c, V2 s) {
                 paint(c, V2{x - s.x, row - s.y});
             });
}

void addTuft(Stage& st, float x, float y, float h, Col col, uint32_t seed);
void addLeaf(Stage& st, float x, float y, float size, float angle, Col col);
void addPebble(Stage& st, float x, float y, float r, Col col);
void addMound(Stage& st, float x, float y, float w, float h, Col sand);
void addDrift(Stage& st, float x, float y, float w, float h, Col shade);
void addWeed(Stage& st, float x, float y, float h, Col col, uint32_t seed, float order = -1);
// A wave across what floats on water with its foot at `base`: the water in front of it up to
// `sub` above its foot, a crest of foam along the top.
void addWave(Stage& st, const Placement& p, float sub, Col water);

// Cover strewn over a floor: `count` tries at points between the heights `near(x)` and
// `far(x)` (crowding towards the front when `front`), each kept `clear` units (at the scale of
// its depth) away from every object, handed to `add(x, y, scale)`.
using Edge = std::function<float(float x)>;
Edge level(float y);
void strew(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, int count,
           const Edge& near, const Edge& far, bool front, float clear,
           const std::function<void(float x, float y, float scale)>& add);

// Blades of grass in front of the feet of what stands on a floor; over an object they stay
// low, so it keeps most of itself in view.
void grassAtFeet(Stage& st, const Surface& s, const Placement& p, bool forObject, Rng& rng,
                 const std::vector<Col>& cols);
// Leaves fallen at the feet of what stands on a floor.
void leavesAtFeet(Stage& st, const Placement& p, int count, Rng& rng, const std::vector<Col>& cols);
// A mound of sand, snow or earth in front of a thing's foot, low enough to leave an object fair.
void moundAtFeet(Stage& st, const Placement& p, bool forObject, float most, Rng& rng, Col col,
                 bool snow);
// Grass strewn over a floor away from the objects, thicker along the front.
void grassOver(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, float y0, float y1,
               int count, const std::vector<Col>& cols);
// Pebbles (or the like) strewn over a floor in two colours.
void pebblesOver(Stage& st, Rng& rng, const std::array<ObjectSpot, 10>& spots, int count,
                 const Edge& near, const Edge& far, std::initializer_list<Col> colours);

Surface& addSurface(Stage& st, Surface s);
// A shelf board along a wall at design height `y` (what stands on it has its foot there), its
// wall at depth `foot`; with a rail, a thin bar runs along its front over what stands on it.
Surface& addShelf(Stage& st, const char* name, float x0, float x1, float y, float foot, Col wood,
                  bool withRail, float ceiling = 1e9f);

// A trunk rising from its foot out of the top of the scene, with its bark and a shadow.
void trunkProp(Stage& st, float x, float w, float foot, Col bark, uint32_t seed);
// A branch from (x0, row) to (x1, row), its top at the design height `top`, carried by a tree
// whose foot is at `foot`.
void branchProp(Stage& st, float x0, float x1, float top, float foot, Col bark);

// Birds (or bats) on the wing across a stretch of sky, far off: clutter with nothing under it,
// so it casts no shadow, and no object rests there.
void addSky(Stage& st, float x0, float x1, float y0, float y1, std::vector<uint32_t> kinds,
            float share);

// The foot of every object of a level whose objects all stand on the floor.
float onTheFloor(int object);

}  // namespace assetgen::scenes
