#pragma once
// What each level hides and what it hides it among: ten objects at the points the game places
// them, each resting on a surface its scene paints, sized to stand clear of one another, and
// look-alike clutter strewn over the scene's surfaces around them.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Items.h"
#include "tools/assetgen/Rules.h"
#include "tools/assetgen/Scenes.h"
#include "tools/assetgen/Stage.h"

namespace assetgen {

struct ThingSpec {
    uint32_t codepoint;
    const char* name;
    Pose pose;
    float size;  // the longer side it would like near the front, in design units
    // Clutter of its colours and shape that may lie beside it on any surface, besides what the
    // surfaces around it hold.
    std::vector<uint32_t> like{};
    // How far its ink sits below the middle of its picture, for an object the game stands just
    // under another.
    float sink = 0;
};

struct LevelTheme {
    const char* name;
    std::array<ThingSpec, 10> objects;  // object 1 to 10
    std::vector<uint32_t> clutter;      // never one of the objects
    // The place's pool is its clutter and the kinds its surfaces hold; every object's
    // look-alikes come from it but for these few outsiders, which the rules then allow.
    std::vector<uint32_t> outsiders{};
    // Of the place: clutter drawn at the size of its kind's class (an insect tiny, a dog
    // large), look-alikes only of classes that fit their object's size, and any kind of the
    // pool may stand beside an object as its look-alike.
    bool ofThePlace = false;
    // Kinds of the place drawn in colours moved a little from their own, so that they stand
    // beside an object of those colours as its look-alikes.
    std::vector<std::pair<uint32_t, Recolour>> recoloured{};
};

// Level 1 to the level count, or null for any other number.
const LevelTheme* levelTheme(int level);

// Pixels per design unit of the object pictures (the game shows them at half their size).
inline constexpr float kObjectPixelsPerUnit = 2.0f;
// The lowest an object's picture may reach: just above the tray's wooden shelf.
inline constexpr float kShelfTop = 107.0f;
inline constexpr float kSmallestObject = 36.0f;  // longer side, design units

struct PlacedObject {
    float x = 0, y = 0;      // design units, centre, origin lower left
    int surface = -1;        // what it rests on
    Canvas picture{1, 1};    // at kObjectPixelsPerUnit
    Canvas thumbnail{1, 1};  // the tray card
    // The picture painted at the density asked of buildLevelContent (the same number of pixels
    // as `picture`, every one painted rather than enlarged); empty at one pixel per unit.
    Canvas densePicture{1, 1};
};

struct LevelContent {
    std::array<PlacedObject, 10> objects;
    Stage stage;
    std::vector<Canvas> clutter;       // one picture per piece, one pixel per unit
    std::vector<PaintedPiece> pieces;  // where each is painted (pointing into `clutter`)
    // The kinds placed beside each object for its colours and size.
    std::array<std::vector<uint32_t>, 10> lookAlikes;
    // What the rules measure: the objects as drawn, the clutter and the scene's own things.
    LevelSeen seen;
    // The scene with its clutter, without the objects and the tray.
    Canvas scene{kSceneWidth, kSceneHeight};
    // The same scene at the density asked for (2048 x 1536 pixels at two), when more than one.
    Canvas denseScene{1, 1};
};

// Sizes the objects, lays out the scene around them, strews the clutter and paints every
// piece. Deterministic. Fails (with `error` saying why) for a level that does not exist, when a
// glyph is missing, two objects cannot be kept apart or an object rests on nothing. With a
// `density` above one, also paints `denseScene` and each object's `densePicture` at that many
// pixels per unit, from the same layout (what is measured stays at one).
bool buildLevelContent(int level, EmojiFont& emoji, LevelContent& out, std::string& error,
                       int density = 1);

// Paints the level's scene with its clutter, without the tray (1024 x 768).
void paintLevelContent(Canvas& scene, const LevelContent& content);

// Paints the level's scene and measures it against the rules: what the generator refuses and
// the review sheets show.
LevelMeasures measureLevelContent(const LevelContent& content);

}  // namespace assetgen
