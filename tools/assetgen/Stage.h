#pragma once
// A level's scene as a stage for things to rest on: the surfaces the scene paints (floors seen
// from above, shelves, table tops, branches, rock tops, the sea), the scene's own things painted
// in depth order among the clutter (trees, furniture, rocks), and the cover painted in front of
// whatever stands behind it (grass blades, leaves, waves, drifts, shelf rails). One light gives
// every shadow of a scene its direction; distance makes things smaller and paler.
//
// Positions are in design units with y up and the origin at the lower-left corner, as the
// game's object table; the scene canvas has one pixel per unit with y down (row = 768 - y).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

inline constexpr float kStageHeight = 768.0f;
inline float rowOf(float y) {
    return kStageHeight - y;
}

// How a thing's shadow falls where it rests: cast along the ground, thrown onto the wall behind
// it, none on water (only the dark of the water around it), or none at all in the air.
enum class Rest { Floor, Wall, Water, Air };

struct Surface {
    const char* name;   // "floor", "shelf", "branch"...: for messages
    float x0, x1;       // where bases may lie, left to right
    float front, back;  // the heights of its near and far edges; a ledge has front == back
    // The floor height its support stands on, which sets how near it is; below 0 it is the
    // floor itself and each base is its own depth.
    float foot = -1;
    float ceiling = 1e9f;  // what rests on it keeps its top below this height
    Rest rest = Rest::Floor;
    bool clutter = true;            // clutter may be strewn on it
    std::vector<uint32_t> kinds{};  // the clutter that belongs on it; empty: the level's own
    float share = 1;                // how much clutter it gets, per unit of its extent
    int dressing = 0;               // which cover the scene lays at the feet of what rests on it
    bool flat = false;              // clutter lies on it along its length (a low shelf)
    // Whether a foot at (x, base) inside the bounds above is on it (a curved shore, a pond
    // cut out of a lawn); unset: all of it is.
    std::function<bool(float x, float base)> holds{};
    bool likes = true;       // an object's own look-alikes may lie here beside it
    bool forObjects = true;  // an object may rest here
};

// Something painted in depth order among the clutter: a prop of the scene, or cover. `paint`
// draws with every scene pixel coordinate less `shift`, so that cover can also be laid over an
// object's own picture.
struct Layer {
    float order;  // depth: larger is farther, painted first
    Box box;      // scene pixels where it draws
    bool cover;   // cover is painted over the objects behind it too
    std::function<void(Canvas&, V2 shift)> paint;
};

// What one piece of clutter or one object is, where it rests, and its look.
struct Placement {
    float x = 0, base = 0;  // design units: the middle of its ink and the height of its foot
    float inkW = 0, inkH = 0;
    int surface = -1;  // index into Stage::surfaces
    float order = 0;   // depth
};

// Where an object stands, as its scene is designed around it (design units, y up).
struct ObjectSpot {
    float x = 0, y = 0;         // the centre of its picture: the game's position
    float x0 = 0, x1 = 0;       // its picture's left and right edges
    float bottom = 0, top = 0;  // its picture's lower and upper edges
    float base = 0;             // the foot of its ink
    float inkW = 0, inkH = 0;   // its ink
};

struct Stage {
    // Depth: the floor reaches from `nearY`, just above the tray, to `farY`, where things are
    // `farScale` times as large and `farHaze` of the way to the colour `haze`.
    float nearY = 107, farY = 400, farScale = 0.75f, farHaze = 0.3f;
    Col haze = hex(0xdfe8f4);
    Col ambient{1, 1, 1, 1};  // multiplies the colours of every thing (moonlight, deep water)
    float lightX = 0.6f;      // shadows fall this way, per unit of height: + to the right
    float shadowAlpha = 0.5f;
    float vignette = 0.22f;
    int clutter = 70;         // pieces to strew besides the look-alikes
    bool underwater = false;  // the whole scene lies under water: what swims, floats
    // Strewing moves on to a surface's next kind when one is used up or finds no room there;
    // otherwise a surface waits for its kind (the scenes laid out that way keep their layout).
    bool nextKindOnMiss = false;
    std::deque<Surface>
        surfaces;  // a deque, so that a painter may keep a reference to one it added
    std::vector<Layer> layers;
    std::function<void(Canvas&)> backdrop;
    // Cover for the feet of a thing resting on `surface` (ink box in design units): blades in
    // front of it, a wave across it. `forObject` keeps it low enough to leave an object fair.
    std::function<void(Stage&, const Surface& surface, const Placement& p, bool forObject,
                       Rng& rng)>
        dress;
    // Cover strewn over the floors, away from the objects.
    std::function<void(Stage&, Rng& rng)> strewCover;

    float scaleAt(float depth) const;
    float hazeAt(float depth) const;
    float depthOf(const Surface& s, float base) const { return s.foot < 0 ? base : s.foot; }
    // The depth order of a thing resting on `s` with its foot at `base`: things on a raised
    // surface come just in front of what holds them, the far ones first.
    float orderOf(const Surface& s, float base) const {
        return s.foot < 0 ? base : s.foot - 0.5f + (base - s.front) * 0.001f;
    }
    // The darkening towards the corners at a scene pixel (1 = none).
    float shade(float px, float py) const;
    // The surface under a foot at (x, base) for a thing `inkW` wide, or -1.
    int surfaceUnder(float x, float base, float inkW) const;

    void prop(float order, Box box, std::function<void(Canvas&)> paint);
    void cover(float order, Box box, std::function<void(Canvas&, V2 shift)> paint);
};

// Room kept around a thing's ink for its shadows, pixels at one pixel per unit: more on the
// side its shadow falls to.
struct Pads {
    int left = 2, right = 2, top = 2, bottom = 3;
};
Pads padsFor(float lightX);

// The colour mix of a picture: a coarse histogram of its inked colours (pixels of at least
// `inkAlpha`), summing to 1.
using ColourMix = std::array<float, 64>;
ColourMix colourMix(const Canvas& picture, float inkAlpha = 0.3f);
// 1 for the same mix of colours, 0 for nothing in common.
float likeness(const ColourMix& a, const ColourMix& b);

// The light a thing is drawn in where it stands: its colours times the scene's ambient light,
// then `amount` of the way to the haze of its depth.
struct Tint {
    Col light{1, 1, 1, 1};
    Col haze{1, 1, 1, 1};
    float amount = 0;
};
Tint tintAt(const Stage& stage, float depth);
Col tinted(Col c, const Tint& t);

// A kind's own colours moved: its hue turned by `hue` degrees, its saturation and value scaled
// (a thing of the right shape made the colour of the one it stands beside).
struct Recolour {
    float hue = 0, saturation = 1, value = 1;
};
Col recoloured(Col c, const Recolour& r);
void recolour(Canvas& c, const Recolour& r);

// A thing resting on a surface: the posed glyph, `inkW` x `inkH` pixels, its foot on the bottom
// of its ink, tinted by the scene's ambient light and haze for its depth, over a contact shadow
// and the shadow the scene's light throws. `density` pixels per design unit (the scene's: one,
// or two for the pictures painted at twice the density); sizes and pads are in units.
Canvas restingPicture(const Canvas& glyph, float angle, bool mirror, int inkW, int inkH,
                      const Pads& pads, const Stage& stage, Rest rest, float depth,
                      int density = 1);
// The same in a light of the caller's: what the level records of each thing is the light it
// was really drawn in.
Canvas restingPicture(const Canvas& glyph, float angle, bool mirror, int inkW, int inkH,
                      const Pads& pads, const Stage& stage, Rest rest, const Tint& light,
                      int density = 1);

// Lays the cover in front of an object (its picture's top-left corner at scene pixel
// `corner`) over the picture, only where the picture is, and darkens it as the scene darkens
// there. Returns the share of the picture's ink the cover hides. At the picture's density;
// `corner` is in units.
float coverAndShade(Canvas& picture, V2 corner, float objectOrder, const Stage& stage);

// `src` at twice its size, linearly filtered as a screen enlarges a picture: an object's picture
// then carries the detail of the clutter painted into the scene at one pixel per unit.
Canvas enlargedTwice(const Canvas& src);

// Paints the scene: the backdrop, then props, clutter and cover from far to near, then the
// darkening of the corners.
struct PaintedPiece {
    float order;
    int x, y;  // top-left corner, scene pixels
    const Canvas* picture;
};
void paintStage(Canvas& scene, const Stage& stage, const std::vector<PaintedPiece>& pieces);

}  // namespace assetgen
