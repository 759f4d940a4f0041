#pragma once
// Pieces the scenes are painted from: skies, hills, trees, furniture, rocks, and the cover that
// lies in front of things (blades of grass, leaves, waves, drifts of snow, shelf rails). All in
// scene pixels, y down, one pixel per design unit. Cover painters take the foot point of the
// piece, so the same piece can be painted into the scene or over an object's picture.

#include <initializer_list>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

inline constexpr float kSceneW = 1024;
inline constexpr float kSceneH = 768;

struct Wave {
    float amp, freq, phase;
};
// The line of a hill or a shore across the scene: everything below it, to the bottom.
Terrain ground(float base, std::initializer_list<Wave> waves, float roughness = 0.0f,
               uint32_t seed = 1);
float topAt(const Terrain& t, float x);

void sky(Canvas& c, std::vector<Stop> stops, float y1);
void sun(Canvas& c, float x, float y, float r, Col col);
void cloud(Canvas& c, float x, float y, float s, float alpha = 1.0f);
// A soft fall of light from the top corner the scene is lit from.
void lightFromAbove(Canvas& c, float lightX, Col col, float strength);

// A shadow laid on the ground from a foot line (x0..x1 at row y), falling the light's way.
void groundShadow(Canvas& c, float x0, float x1, float y, float reach, float lightX, float alpha);

// A broad-leaved tree: trunk from its foot up to the crown, with the crown's own shading.
void leafyTree(Canvas& c, float x, float footY, float h, Col leaves, uint32_t seed, float lightX,
               bool trunkOnly = false, bool crownOnly = false);
void pine(Canvas& c, float x, float footY, float h, Col col, bool snow);
void bush(Canvas& c, float x, float footY, float w, float h, Col col, uint32_t seed, float lightX);

// A wooden board seen from a little above: its top face ending at row `top`, its front face
// below, and its shadow on what is behind it.
void board(Canvas& c, float x0, float x1, float top, float depth, float thick, Col wood,
           float lightX, float shadowReach = 10.0f);
// A thin rail along the front of a shelf, `above` pixels over its top.
void rail(Canvas& c, float x0, float x1, float top, float above, Col col);
void woodGrain(Canvas& c, Box b, Col wood, uint32_t seed);

// A rock: its outline roughened, shaded from the light's side and mottled, with paler tops
// along the rows in `flats` (kept level: things stand there), moss or weed in `moss` (none when
// transparent), and bands of layered stone when `strata`.
void rock(Canvas& c, const Poly& shape, Col col, float lightX, uint32_t seed,
          std::vector<float> flats = {}, Col moss = Col{0, 0, 0, 0}, bool strata = false);

// ---- cover ----------------------------------------------------------------------------------

void tuft(Canvas& c, V2 foot, float h, Col col, uint32_t seed);
void fern(Canvas& c, V2 foot, float h, Col col, uint32_t seed);
void leafOnGround(Canvas& c, V2 at, float s, float angle, Col col);
void drift(Canvas& c, V2 foot, float w, float h, Col shade);
void waveCrest(Canvas& c, V2 left, float w, float h, Col water);
void seaweed(Canvas& c, V2 foot, float h, Col col, uint32_t seed);
void pebble(Canvas& c, V2 at, float r, Col col);
void sandMound(Canvas& c, V2 foot, float w, float h, Col sand);
void flowerTuft(Canvas& c, V2 foot, float h, Col leaf, Col petal, uint32_t seed);

}  // namespace assetgen
