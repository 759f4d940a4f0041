#pragma once
// What each level hides and what it hides it among: ten objects at the points the game places
// them, sized to stand clear of one another, and a scatter of look-alike clutter painted into
// the scene around them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Items.h"

namespace assetgen {

struct ThingSpec {
    uint32_t codepoint;
    const char* name;
    Pose pose;
    float size;  // the longer side it would like, in design units, before anything shrinks it
};

struct LevelTheme {
    const char* name;
    std::array<ThingSpec, 10> objects;  // object 1 to 10
    std::vector<uint32_t> clutter;      // never one of the objects
    float clutterTop;                   // clutter lies between the tray and this height
    // What keeps an object company above that height (birds in the sky, nests in the trees);
    // none means the level has no object up there.
    std::vector<uint32_t> highClutter = {};
};

// Level 1..10.
const LevelTheme& levelTheme(int level);

// Pixels per design unit of the object pictures (the game shows them at half their size).
inline constexpr float kObjectPixelsPerUnit = 2.0f;
// The lowest an object's picture may reach: just above the tray's wooden shelf.
inline constexpr float kShelfTop = 107.0f;
inline constexpr float kSmallestObject = 30.0f;  // longer side, design units

struct PlacedObject {
    float x = 0, y = 0;      // design units, centre, origin lower left
    Canvas picture{1, 1};    // at kObjectPixelsPerUnit
    Canvas thumbnail{1, 1};  // the tray card
};

struct PlacedClutter {
    float x = 0, y = 0;    // design units, centre
    Canvas picture{1, 1};  // one pixel per design unit
};

struct LevelContent {
    std::array<PlacedObject, 10> objects;
    std::vector<PlacedClutter> clutter;  // far (high) to near (low), the order to paint them
};

// Sizes the objects, scatters the clutter and paints every piece. Deterministic. Fails
// (with `error` saying why) when a glyph is missing or two objects cannot be kept apart.
bool buildLevelContent(int level, EmojiFont& emoji, LevelContent& out, std::string& error);

// Paints the clutter onto a 1024 x 768 scene.
void paintClutter(Canvas& scene, const LevelContent& content);

}  // namespace assetgen
