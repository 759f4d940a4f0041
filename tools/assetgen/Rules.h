#pragma once
// The rules every level's scene keeps, measured as a 1024 x 768 screen shows it (one pixel per
// design unit, rows down from the top): every object fair to find (big enough, inside the
// screen, standing out from what is around it at its edge, not hidden, and nothing else in the
// scene a player would tap for it) and none found at a glance (real look-alikes beside it,
// never alone, few that pop out), in a place rather than a collage (few repeats, no faces
// without bodies, swimmers in the water, detail in the upper half, some objects turned and some
// partly behind something). The generator measures each level it builds and refuses one that
// breaks a rule, naming the object and the rule; the review sheets show the same measures.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Stage.h"

namespace assetgen {

struct Rules {
    float leastLongSide = 35, leastShortSide = 15;  // the ink's box
    float edgeMargin = 16;                          // from the screen's edges
    float trayTopRow = 768 - 107;                   // the tray's band lies below this row
    float ring = 16;                                // the ring of scene around an object
    float leastEdgeContrast = 12;                   // CIELAB distance, outer pixels to ring
    float mostCover = 0.30f;
    float lookAlikeReach = 150, lookAlikeOverlap = 0.5f, lookAlikeSize = 0.30f;
    int leastLookAlikes = 3;
    float neighbourReach = 100;
    int leastNeighbours = 6;
    float popOutContrast = 50;  // above this and without a look-alike, it is seen at once
    int mostPopOuts = 3;
    int mostOfAKind = 3;
    float partCoverLow = 0.10f, partCoverHigh = 0.30f;
    int leastPartlyCovered = 3;
    float mostTurn = 25;
    int leastTurned = 3;
    int leastUpperPieces = 8;  // clutter with its middle in the upper half of the screen
    // The light an object is drawn in against the clutter's at its depth: the most CIELAB
    // distance between the two for any colour, and how far in depth the clutter compared with
    // may lie when there is none on both sides of it.
    float mostTintGap = 3, tintReach = 40;
};
inline constexpr Rules kRules{};

// Pictures a player takes for one another: none of an object's family may be clutter beside it.
struct PictureFamily {
    const char* name;
    std::vector<uint32_t> members;
};
const std::vector<PictureFamily>& pictureFamilies();
// The family of a picture, or null when it has none.
const PictureFamily* familyOf(uint32_t codepoint);
// Whether a player would take `a` for `b`: the same picture, or of one family.
bool sameFamily(uint32_t a, uint32_t b);
// Pictures of a head alone, which never stand for an animal lying about a scene.
bool faceOnly(uint32_t codepoint);
// Animals that swim and never lie on the ground.
bool swimmer(uint32_t codepoint);
// Things that are absurd in the water: animals of the land and machines that run on mains or
// batteries.
bool landOnly(uint32_t codepoint);

// How large a kind of thing is beside the others, and the long side clutter of the class is
// drawn at near the front (design units; farther away it is smaller with the scene's depth).
enum class SizeClass { Tiny, Small, Medium, Large };
SizeClass sizeClassOf(uint32_t codepoint);
struct SizeRange {
    float least, most;
};
SizeRange sizeRangeOf(SizeClass c);
const char* sizeClassName(SizeClass c);

// An object as the level shows it.
struct SeenObject {
    std::string name;
    uint32_t codepoint = 0;
    Canvas picture{1, 1};   // as drawn, one pixel per unit
    int left = 0, top = 0;  // its top-left corner on the screen
    float cover = 0;        // the share of its ink hidden by what lies in front of it
    float turn = 0;         // degrees from upright; laid or stood up counts as turned
    bool turned = false;
    bool inWater = false;  // floats on (or in) water
    Tint tint{};           // the light it was drawn in
    float depth = -1;      // how far back it stands (below 0: not known)
};
// A piece of clutter as the level shows it.
struct SeenPiece {
    uint32_t codepoint = 0;
    Box ink;  // screen pixels
    ColourMix colours{};
    bool inWater = false;
    Tint tint{};
    float depth = -1;
};
struct LevelSeen {
    std::string where;  // "level 3 (Beach)"
    std::vector<SeenObject> objects;
    std::vector<SeenPiece> pieces;
    std::vector<Box> props;  // the scene's own things (trees, furniture, rocks)
    // The kinds that belong in the place, and the few others its file allows; with a pool,
    // clutter of any other kind breaks a rule.
    std::vector<uint32_t> pool;
    std::vector<uint32_t> outsiders;
};

struct ObjectMeasures {
    Box ink;  // screen pixels
    float longSide = 0, shortSide = 0;
    float edgeContrast = 0;
    float cover = 0;
    int lookAlikes = 0;
    float nearestClutter = 1e9f;  // from its middle to the middle of the nearest piece
    int neighbours = 0;
    bool popOut = false;
    // The most CIELAB distance between a colour in the object's light and in the clutter's at
    // its depth; below 0 when no clutter stands near its depth.
    float tintGap = -1;
    std::vector<std::string> broken;  // the rules it breaks
};
struct LevelMeasures {
    std::vector<ObjectMeasures> objects;
    int popOuts = 0, partlyCovered = 0, turned = 0, upperPieces = 0;
    std::vector<std::string> broken;  // every rule broken, object rules first, named
};

// Measures every object of `level` against the scene painted without them, and checks the
// rules.
LevelMeasures measureLevel(const LevelSeen& level, const Canvas& scene,
                           const Rules& rules = kRules);

// The parts, for the review sheets and the tests.
float labDistance(Col a, Col b);
// The mix of colours of a picture's ink (its shadows left out).
ColourMix inkColours(const Canvas& picture);
// The box of a picture's ink, in the picture's pixels; empty (x1 <= x0) when it has none.
Box inkBox(const Canvas& picture);
// The outer pixels of a picture's ink (within two pixels of its edge), row by row.
std::vector<bool> outerBand(const Canvas& picture);
// The CIELAB distance between the mean of an object's outer pixels (its ink within two pixels
// of its edge) and the mean of the scene in a ring `ring` pixels wide around its ink.
float edgeContrast(const Canvas& scene, const Canvas& picture, int left, int top, float ring);
// The clutter's light at `depth`: between the pieces nearest in depth in front of it and
// behind it, or the nearest within `reach` of it when there are none on one side; false when
// no piece is that near.
bool clutterTintAt(const std::vector<SeenPiece>& pieces, float depth, float reach, Tint& out);
// The most CIELAB distance between any colour drawn in the light `a` and in the light `b`.
float tintGap(const Tint& a, const Tint& b);

}  // namespace assetgen
