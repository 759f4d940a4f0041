#include "tools/assetgen/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "shell/catalogue/LevelTable.h"
#include "tools/assetgen/Scenes.h"

namespace assetgen {

namespace {

// The themes. Sizes are longer sides in design units near the front of the scene; poses are
// chosen so that objects the game stands close together (level 3's 8 and 9, level 7's column
// at x 693, level 6's column at x 261, ...) have shapes that fit side by side.
const std::array<LevelTheme, 10>& themes() {
    static const std::array<LevelTheme, 10> all{{
        {"Meadow",
         {{{0x1F34E, "apple", tilt(-8), 54},
           {0x1F98B, "butterfly", tilt(10), 60},
           {0x1F40C, "snail", tilt(0), 52},
           {0x1FA81, "kite", tilt(0), 62},
           {0x1F344, "mushroom", tilt(0), 54},
           {0x1F41E, "ladybird", tilt(20), 46},
           {0x1F33B, "sunflower", tilt(-6), 60},
           {0x1F9FA, "basket", tilt(0), 60},
           {0x1F41D, "bee", tilt(-10), 50},
           {0x1F388, "balloon", tilt(8), 58}}},
         {0x1F337, 0x1F338, 0x1F353, 0x1F352, 0x1F350, 0x1F34B, 0x1F955, 0x1F41B, 0x1F438,
          0x1F407, 0x1F994, 0x1F340, 0x1F33F, 0x1F339, 0x1F96A, 0x1F9C0, 0x1F347, 0x1F424,
          0x1F426, 0x1FAA8, 0x1F349, 0x1F380, 0x1F9C3, 0x1F43F, 0x1F351, 0x1F33A}},
        {"Cosy Room",
         {{{0x1F511, "key", tilt(20), 50},
           {0x1F9F8, "teddy bear", tilt(0), 62},
           {0x1F4DA, "books", tilt(0), 58},
           {0x23F0, "alarm clock", tilt(-6), 56},
           {0x1F56F, "candle", tilt(0), 54},
           {0x1F453, "glasses", tilt(-5), 62},
           {0x1FAD6, "teapot", tilt(0), 60},
           {0x1F9E6, "socks", tilt(0), 54},
           {0x1F4A1, "light bulb", tilt(15), 50},
           {0x1FAB4, "potted plant", tilt(0), 62}}},
         {0x1F381, 0x1F9F6, 0x1F9F5, 0x1F5BC, 0x1F4FB, 0x1F3B2, 0x1F9E9, 0x1FA80,
          0x1F3A9, 0x1F452, 0x1F9E4, 0x1F9E3, 0x1F3FA, 0x1FA9E, 0x1F4F7, 0x260E,
          0x1F3BB, 0x1FA86, 0x1F9C1, 0x1F36A, 0x2702,  0x1F4E6, 0x1F514, 0x1F4FA,
          0x1F579, 0x1F3B8, 0x1F58C, 0x1F3A8, 0x1F9F7, 0x1FA99}},
        {"Beach",
         {{{0x1F41A, "shell", tilt(-10), 54},
           {0x1F980, "crab", tilt(0), 56},
           {0x1F3D0, "volleyball", tilt(0), 52},
           {0x1F420, "tropical fish", tilt(0), 56},
           {0x26F1, "sunshade", tilt(0), 66},
           {0x1F366, "ice cream", tilt(8), 52},
           {0x1F459, "bikini", tilt(0), 54},
           {0x1F576, "sunglasses", tilt(0), 84},
           {0x1F9F4, "sun lotion", tilt(0), 42},
           {0x2693, "anchor", tilt(-12), 58}}},
         {0x1F419, 0x1F421, 0x1FAB8, 0x1F965, 0x1F349, 0x1F379, 0x1FA74, 0x1F452,
          0x1FAA3, 0x1F9A9, 0x1F422, 0x1F34D, 0x1F964, 0x1FA73, 0x1F990, 0x1F6DF,
          0x1FABC, 0x1F34B, 0x1F96D, 0x1F42C, 0x1FAA8, 0x1F334, 0x1F433}},
        {"Forest",
         {{{0x1F330, "chestnut", tilt(0), 44},
           {0x1F989, "owl", tilt(0), 58},
           {0x1F994, "hedgehog", tilt(0), 56},
           {0x1F344, "mushroom", tilt(-8), 52},
           {0x1F98A, "fox", tilt(0), 62},
           {0x1F43F, "chipmunk", tilt(0), 54},
           {0x1F438, "frog", tilt(0), 50},
           {0x1F98C, "deer", tilt(0), 62},
           {0x1FAB6, "feather", stand(), 60},
           {0x1F341, "maple leaf", tilt(15), 54}}},
         {0x1F332, 0x1F33F, 0x2618,  0x1FAB5, 0x1FAA8, 0x1F9A1, 0x1F407, 0x1F9AB,
          0x1F417, 0x1F41B, 0x1F577, 0x1F41C, 0x1FABA, 0x1FAD0, 0x1F353, 0x1F99D,
          0x1F426, 0x1F331, 0x1F41E, 0x1FAB2, 0x1F40C, 0x1FAB1, 0x1F98E, 0x1F33E}},
        {"Night Garden",
         {{{0x1F3EE, "lantern", tilt(0), 54},
           {0x1F987, "bat", tilt(-10), 62},
           {0x1F319, "crescent moon", tilt(0), 52},
           {0x2B50, "star", tilt(12), 48},
           {0x1F997, "cricket", tilt(0), 56},
           {0x1F578, "spider web", tilt(0), 60},
           {0x1FAB2, "beetle", tilt(20), 48},
           {0x1F408, "cat", tilt(0), 64},
           {0x1F339, "rose", tilt(-10), 54},
           {0x1FA94, "oil lamp", tilt(0), 54}}},
         {0x1F33A, 0x1F337, 0x1F338, 0x1FABB, 0x1F33F, 0x1F40C, 0x1F41B, 0x1F994,
          0x1F401, 0x1FAB4, 0x1F52E, 0x1FABA, 0x1F438, 0x1FAB0, 0x1F344, 0x1FAA8,
          0x1F33C, 0x1FAB7, 0x1F98B, 0x1F989, 0x1F343, 0x1F330, 0x1F9FA}},
        {"Kitchen",
         {{{0x1FAD6, "teapot", tilt(0), 58},
           {0x1F956, "baguette", flat(), 64},
           {0x1F9C0, "cheese", tilt(0), 52},
           {0x1F373, "frying pan", tilt(0), 60},
           {0x1F955, "carrot", flat(), 56},
           {0x1F9C1, "cupcake", tilt(0), 52},
           {0x1F345, "tomato", tilt(0), 48},
           {0x1F9C2, "salt", tilt(0), 46},
           {0x1F944, "spoon", flat(), 58},
           {0x1F36F, "honey pot", tilt(0), 54}}},
         {0x1F950, 0x1F968, 0x1F9C8, 0x1F95A, 0x1F34B, 0x1F34E, 0x1F350, 0x1F346,
          0x1F966, 0x1F9C4, 0x1F9C5, 0x1F336, 0x1F952, 0x1FAD1, 0x1F963, 0x1FAD9,
          0x1F95B, 0x1F36A, 0x1F369, 0x1F370, 0x1F96B, 0x1F9C7, 0x1F95E, 0x1F347,
          0x1F34C, 0x1F95D, 0x1F351, 0x1FAD2, 0x1F353, 0x1F954}},
        {"Snowy Peaks",
         {{{0x1F427, "penguin", tilt(0), 56},
           {0x1F9E4, "gloves", tilt(0), 54},
           {0x26F8, "ice skate", tilt(0), 54},
           {0x1F321, "thermometer", flat(), 56},
           {0x1F6A1, "cable car", tilt(0), 60},
           {0x1F9E3, "scarf", tilt(0), 58},
           {0x2744, "snowflake", tilt(0), 50},
           {0x2603, "snowman", tilt(0), 62},
           {0x1F9AF, "walking stick", flat(), 60},
           {0x2615, "hot drink", tilt(0), 50}}},
         {0x1F332, 0x1F98A, 0x1F407, 0x1F94C, 0x1F6F7, 0x1F9CA, 0x1FAB5, 0x1FAA8, 0x1F9E5,
          0x1F97E, 0x1F392, 0x1FAD5, 0x1F526, 0x1F9ED, 0x26FA,  0x1FA93, 0x1F410, 0x1F411,
          0x1F381, 0x1F9E6, 0x1F514, 0x1F36B, 0x1F426, 0x1F98C, 0x1F9AD}},
        {"Reef",
         {{{0x1F419, "octopus", tilt(0), 60},
           {0x1F422, "turtle", tilt(-8), 62},
           {0x1F980, "crab", tilt(0), 54},
           {0x1F421, "pufferfish", tilt(0), 54},
           {0x1F42C, "dolphin", tilt(0), 64},
           {0x1FABC, "jellyfish", tilt(0), 58},
           {0x1F991, "squid", tilt(0), 58},
           {0x1F433, "whale", tilt(0), 64},
           {0x1F9AA, "oyster", tilt(0), 48},
           {0x1F37E, "bottle", stand(), 56}}},
         {0x1F420, 0x1F41F, 0x1F988, 0x1F41A, 0x1FAB8, 0x1F99E, 0x1F990,
          0x1F9AD, 0x2693,  0x1F48E, 0x1FA99, 0x1F3FA, 0x1F33F, 0x1FAA8,
          0x1FAE7, 0x1F9A6, 0x1F9ED, 0x1F5DD, 0x1F48D, 0x1F451, 0x1F6DF}},
        {"Canyon",
         {{{0x1F335, "cactus", tilt(0), 60},
           {0x1F982, "scorpion", tilt(0), 56},
           {0x1F40D, "snake", tilt(0), 60},
           {0x1F98E, "lizard", tilt(10), 58},
           {0x1F9ED, "compass", tilt(0), 50},
           {0x1F40E, "horse", tilt(0), 64},
           {0x1F42A, "camel", tilt(0), 64},
           {0x1F985, "eagle", tilt(0), 64},
           {0x1F9B4, "bone", flat(), 56},
           {0x1F3FA, "amphora", tilt(0), 54}}},
         {0x1FAA8, 0x1F33E, 0x1F402, 0x1F9AC, 0x1F999, 0x1F410, 0x1FAB5, 0x1F97E, 0x1F392,
          0x1F422, 0x1FAB2, 0x1F41C, 0x1F577, 0x1FA83, 0x1F400, 0x1F983, 0x1F9F1, 0x26CF,
          0x1FA93, 0x1F4B0, 0x1F3B8, 0x1FA95, 0x1F528, 0x1F526, 0x1F989}},
        {"Autumn Park",
         {{{0x1F341, "maple leaf", tilt(-20), 54},
           {0x1F302, "closed umbrella", stand(), 60},
           {0x1F986, "duck", tilt(0), 58},
           {0x1F383, "pumpkin", tilt(0), 58},
           {0x1F9E3, "scarf", tilt(0), 56},
           {0x1F6F4, "scooter", tilt(0), 60},
           {0x1FAB5, "log", tilt(0), 50},
           {0x1F964, "cup with a straw", tilt(0), 50},
           {0x1FABA, "nest", tilt(0), 56},
           {0x1F6F9, "skateboard", tilt(0), 58}}},
         {0x1F344, 0x1F43F, 0x1F994, 0x1F34E, 0x1F350, 0x1F347, 0x1F33D, 0x1F955, 0x1F360, 0x1F95C,
          0x1F408, 0x1F415, 0x1F9A2, 0x1F426, 0x1F54A, 0x1F9E4, 0x1F97E, 0x1F392, 0x1FAA8, 0x1F33B,
          0x1F3C0, 0x26BD,  0x1F94F, 0x1FA80, 0x1F3A8, 0x1F4D6, 0x1F9C3, 0x1F36A, 0x1F968}},
    }};
    return all;
}

// Pairs of objects that the game stands so close that their pictures must overlap; the
// higher-numbered one is drawn on top and is made narrow enough to leave the other in view.
struct AllowedOverlap {
    int level, lower, higher;
};
constexpr AllowedOverlap kAllowedOverlaps[] = {{3, 8, 9}};

bool overlapAllowed(int level, int a, int b) {
    for (const AllowedOverlap& o : kAllowedOverlaps) {
        if (o.level == level &&
            ((o.lower == a && o.higher == b) || (o.lower == b && o.higher == a))) {
            return true;
        }
    }
    return false;
}

struct Rect {
    float x0, y0, x1, y1;  // design units, y up
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Rect grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Rect core(float part) const {
        const float mx = part * (x1 - x0), my = part * (y1 - y0);
        return {x0 + mx, y0 + my, x1 - mx, y1 - my};
    }
};

// The ink of a thing whose posed ink has the reference size, scaled so its longer side is
// `longSide` units, in pixels at one pixel per unit; with `even`, ink and pads together come
// to an even number of pixels each way, so the picture lies on whole units about its centre.
struct InkPixels {
    int w, h;
};
InkPixels inkPixels(InkSize ref, float longSide, const Pads& pads, bool even) {
    const float s = longSide / std::max(ref.w, ref.h);
    int w = std::max(1, static_cast<int>(std::lround(ref.w * s)));
    int h = std::max(1, static_cast<int>(std::lround(ref.h * s)));
    if (even) {
        w += (w + pads.left + pads.right) % 2;
        h += (h + pads.top + pads.bottom) % 2;
    }
    return {w, h};
}

Canvas trayCard(const Canvas& glyph, float angle, bool mirror) {
    Canvas t(170, 110);
    t.shadow(RRect{5, 4, 165, 104, 16}, 0, 2, 2, hex(0x000000, 0.4f));
    t.fill(RRect{5, 4, 165, 104, 16}, hex(0x6a4a2a));
    t.fill(RRect{7, 6, 163, 102, 14}, vgrad(6, hex(0xfffaf0), 102, hex(0xf0dcb8)));
    t.fill(RRect{12, 10, 158, 40, 10}, vgrad(10, hex(0xffffff, 0.6f), 40, hex(0xffffff, 0.0f)));
    const InkSize ref = posedInk(glyph, angle);
    const float s = std::min(136.0f / ref.w, 80.0f / ref.h);
    const int w = std::max(1, static_cast<int>(std::lround(ref.w * s)));
    const int h = std::max(1, static_cast<int>(std::lround(ref.h * s)));
    const Canvas art = itemPicture(glyph, angle, mirror, w, h, 4, 1.0f);
    t.draw(art, (170 - art.width()) * 0.5f, (110 - art.height()) * 0.5f + 1.0f, 1.0f);
    return t;
}

std::string hexName(uint32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// One kind of clutter: its glyph in a few turns, and its colours.
struct Kind {
    uint32_t codepoint = 0;
    Canvas glyph{1, 1};
    std::array<float, 6> angles{};  // the five turns, then laid flat along its length
    std::array<InkSize, 6> refs{};
    ColourMix colours{};
};
constexpr float kTurns[5] = {-16, -8, 0, 8, 16};
constexpr size_t kLaidFlat = 5;
// Clutter of an object's colours and size placed beside it: as many as room allows up to the
// first, never fewer than the second.
constexpr size_t kLookAlikes = 4;
constexpr size_t kLeastLookAlikes = 3;

// A piece of clutter about to be painted.
struct Piece {
    Placement at;
    size_t kind, turn;
    bool mirror;
    Pads pads;
};

}  // namespace

const LevelTheme& levelTheme(int level) {
    return themes()[static_cast<size_t>(std::clamp(level, 1, 10) - 1)];
}

bool buildLevelContent(int level, EmojiFont& emoji, LevelContent& out, std::string& error) {
    const LevelTheme& theme = levelTheme(level);
    const auto& positions = kLevelPositions[std::clamp(level, 1, 10) - 1];
    const std::string where = "level " + std::to_string(level) + " (" + theme.name + ")";
    Stage& stage = out.stage;
    stage = Stage{};
    stageBasics(level, stage);
    const Pads pads = padsFor(stage.lightX);

    // The objects: glyph, pose, and a size from how near the surface they rest on stands.
    struct Obj {
        Canvas glyph{1, 1};
        float angle = 0;
        InkSize ref;
        float foot = -1;  // below 0: on the floor
        float want = 0;   // the longer side near the front
        float longSide = 0;
        ColourMix colours{};
    };
    std::array<Obj, 10> objs;
    auto pixelsOf = [&](size_t i) { return inkPixels(objs[i].ref, objs[i].longSide, pads, true); };
    // The picture's box at the game's position, in design units.
    auto boxOf = [&](size_t i) {
        const InkPixels p = pixelsOf(i);
        const float hw = 0.5f * static_cast<float>(p.w + pads.left + pads.right);
        const float hh = 0.5f * static_cast<float>(p.h + pads.top + pads.bottom);
        return Rect{positions[i].x - hw, positions[i].y - hh, positions[i].x + hw,
                    positions[i].y + hh};
    };
    auto baseOf = [&](size_t i) { return boxOf(i).y0 + static_cast<float>(pads.bottom); };
    for (size_t i = 0; i < 10; ++i) {
        const ThingSpec& thing = theme.objects[i];
        if (std::find(theme.clutter.begin(), theme.clutter.end(), thing.codepoint) !=
            theme.clutter.end()) {
            error = where + ": the " + thing.name + " is both an object and clutter";
            return false;
        }
        std::optional<Canvas> g = emoji.glyph(thing.codepoint);
        if (!g) {
            error = where + ": the emoji font has no picture for the " + thing.name;
            return false;
        }
        Obj& o = objs[i];
        o.glyph = *g;
        o.angle = poseAngle(*g, thing.pose);
        o.ref = posedInk(*g, o.angle);
        o.foot = objectFoot(level, static_cast<int>(i + 1));
        o.want = thing.size;
        o.colours = colourMix(*g);
        // On the floor the foot is its own depth: settle the size against it twice.
        o.longSide = o.want * stage.scaleAt(o.foot >= 0 ? o.foot : positions[i].y - 25);
        for (int round = 0; round < 2 && o.foot < 0; ++round) {
            o.longSide = o.want * stage.scaleAt(baseOf(i));
        }
        // Whole on the screen, above the tray.
        for (int guard = 0; guard < 200 && o.longSide > kSmallestObject; ++guard) {
            const Rect r = boxOf(i);
            if (r.x0 >= 2 && r.x1 <= 1022 && r.y0 >= kShelfTop && r.y1 <= 766) {
                break;
            }
            o.longSide = std::max(kSmallestObject, o.longSide * 0.98f);
        }
    }
    // Shrink the larger of every touching pair until the two stand apart.
    for (size_t i = 0; i < 10; ++i) {
        for (size_t j = i + 1; j < 10; ++j) {
            if (overlapAllowed(level, static_cast<int>(i + 1), static_cast<int>(j + 1))) {
                continue;
            }
            for (int guard = 0; guard < 400 && boxOf(i).overlaps(boxOf(j)); ++guard) {
                Obj& big = objs[i].longSide >= objs[j].longSide ? objs[i] : objs[j];
                Obj& other = &big == &objs[i] ? objs[j] : objs[i];
                if (big.longSide > kSmallestObject) {
                    big.longSide = std::max(kSmallestObject, big.longSide * 0.98f);
                } else if (other.longSide > kSmallestObject) {
                    other.longSide = std::max(kSmallestObject, other.longSide * 0.98f);
                } else {
                    break;
                }
            }
            if (boxOf(i).overlaps(boxOf(j))) {
                error = where + ": the " + theme.objects[i].name + " and the " +
                        theme.objects[j].name + " cannot be kept apart";
                return false;
            }
        }
    }

    // The scene, designed around where the objects now stand.
    std::array<ObjectSpot, 10> spots;
    for (size_t i = 0; i < 10; ++i) {
        const Rect r = boxOf(i);
        const InkPixels p = pixelsOf(i);
        spots[i] = {
            positions[i].x,          positions[i].y,         r.x0, r.x1, r.y0, r.y1, baseOf(i),
            static_cast<float>(p.w), static_cast<float>(p.h)};
    }
    designStage(level, spots, stage);

    // Every object on something the scene paints under it.
    std::array<Placement, 10> held;
    std::array<Rect, 10> boxes;
    for (size_t i = 0; i < 10; ++i) {
        Placement& h = held[i];
        h.x = positions[i].x;
        h.base = spots[i].base;
        h.inkW = spots[i].inkW;
        h.inkH = spots[i].inkH;
        h.surface = stage.surfaceUnder(h.x, h.base, h.inkW);
        if (h.surface < 0) {
            error = where + ": the " + theme.objects[i].name +
                    " rests on nothing the scene paints (its foot at " + std::to_string(h.x) +
                    ", " + std::to_string(h.base) + ")";
            return false;
        }
        const Surface& s = stage.surfaces[static_cast<size_t>(h.surface)];
        if ((s.foot >= 0) != (objs[i].foot >= 0)) {
            error = where + ": the " + theme.objects[i].name + " was sized for " +
                    (objs[i].foot >= 0 ? "a raised surface" : "the floor") + " but rests on " +
                    s.name;
            return false;
        }
        h.order = stage.orderOf(s, h.base);
        boxes[i] = boxOf(i);
        // Nothing of the scene nearer than the object may stand where it is drawn.
        for (const Layer& l : stage.layers) {
            const Rect solid{l.box.x0, rowOf(l.box.y1), l.box.x1, rowOf(l.box.y0)};
            if (!l.cover && l.order < h.order && solid.overlaps(boxes[i].grown(-1))) {
                error = where + ": something of the scene stands in front of the " +
                        theme.objects[i].name;
                return false;
            }
        }
    }

    // The clutter kinds: the level's own and those that belong on particular surfaces.
    std::vector<uint32_t> codes = theme.clutter;
    for (const Surface& s : stage.surfaces) {
        for (uint32_t c : s.kinds) {
            if (std::find(codes.begin(), codes.end(), c) == codes.end()) {
                codes.push_back(c);
            }
        }
    }
    std::vector<Kind> kinds;
    std::map<uint32_t, size_t> kindOf;
    for (uint32_t c : codes) {
        for (const ThingSpec& thing : theme.objects) {
            if (thing.codepoint == c) {
                error = where + ": the " + thing.name + " is both an object and clutter";
                return false;
            }
        }
        std::optional<Canvas> g = emoji.glyph(c);
        if (!g) {
            error = where + ": the emoji font has no picture for " + hexName(c);
            return false;
        }
        Kind k;
        k.codepoint = c;
        k.glyph = *g;
        for (size_t a = 0; a < k.angles.size(); ++a) {
            k.angles[a] = a == kLaidFlat ? poseAngle(*g, flat()) : kTurns[a] * kPi / 180.0f;
            k.refs[a] = posedInk(*g, k.angles[a]);
        }
        k.colours = colourMix(*g);
        kindOf[c] = kinds.size();
        kinds.push_back(std::move(k));
    }
    auto allowed = [&](const Surface& s) -> const std::vector<uint32_t>& {
        return s.kinds.empty() ? theme.clutter : s.kinds;
    };

    Rng rng(static_cast<uint32_t>(level) * 7919u + 17u);
    std::vector<Piece> pieces;
    auto tryPlace = [&](size_t kind, size_t si, float x, float base, float longSide, size_t turn,
                        bool mirror) {
        const Surface& s = stage.surfaces[si];
        const float depth = stage.depthOf(s, base);
        const InkPixels ink = inkPixels(kinds[kind].refs[turn], longSide, pads, false);
        const float w = static_cast<float>(ink.w), h = static_cast<float>(ink.h);
        if (x - w * 0.5f < 2 || x + w * 0.5f > 1022 || base + h > std::min(s.ceiling, 764.0f) ||
            base - static_cast<float>(pads.bottom) < stage.nearY - 3 || x - w * 0.3f < s.x0 ||
            x + w * 0.3f > s.x1 || (s.holds && !s.holds(x, base))) {
            return false;
        }
        const float order = stage.orderOf(s, base);
        const Rect inkBox{x - w * 0.5f, base, x + w * 0.5f, base + h};
        for (size_t i = 0; i < 10; ++i) {
            // In front of an object nothing may reach into its picture; behind it, only its
            // rim may be hidden, so that no object stands in a clearing of its own.
            if (order <= held[i].order + 0.01f ? inkBox.overlaps(boxes[i].grown(1))
                                               : inkBox.overlaps(boxes[i].core(0.3f))) {
                return false;
            }
        }
        const float r = 0.25f * (w + h);
        for (const Piece& p : pieces) {
            const float pr = 0.25f * (p.at.inkW + p.at.inkH);
            if (std::hypot(p.at.x - x, (p.at.base + p.at.inkH * 0.5f) - (base + h * 0.5f)) <
                0.62f * (r + pr)) {
                return false;
            }
        }
        Piece p;
        p.at = {x, base, w, h, static_cast<int>(si), order};
        p.kind = kind;
        p.turn = turn;
        p.mirror = mirror;
        p.pads = pads;
        pieces.push_back(p);
        (void)depth;
        return true;
    };
    auto uprightTurn = [&](const Surface& s) -> size_t {
        // Things on a shelf stand nearly straight (or lie flat where there is little room
        // above); on the ground they may lie askew.
        if (s.flat) {
            return kLaidFlat;
        }
        return s.foot >= 0 ? 1 + rng.next() % 3 : rng.next() % 5;
    };

    // Look-alikes first: beside every object, clutter of its colours and about its size. A
    // kind already used beside other objects counts for less, so the level's look-alikes vary.
    // Each object gets at least kLeastLookAlikes, reaching further afield when it must.
    std::vector<int> usedAsLookAlike(kinds.size(), 0);
    for (size_t i = 0; i < 10; ++i) {
        const float objDepth =
            stage.depthOf(stage.surfaces[static_cast<size_t>(held[i].surface)], held[i].base);
        std::vector<std::pair<float, size_t>> ranked;
        for (const Surface& s : stage.surfaces) {
            if (!s.clutter) {
                continue;
            }
            for (uint32_t c : allowed(s)) {
                const size_t k = kindOf[c];
                if (std::none_of(ranked.begin(), ranked.end(),
                                 [&](const auto& r) { return r.second == k; })) {
                    ranked.push_back({likeness(objs[i].colours, kinds[k].colours) *
                                          std::pow(0.6f, static_cast<float>(usedAsLookAlike[k])),
                                      k});
                }
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        out.lookAlikes[i].clear();
        for (float reach : {150.0f, 240.0f}) {
            for (const auto& [score, kind] : ranked) {
                if (out.lookAlikes[i].size() >= kLookAlikes) {
                    break;
                }
                if (std::count(out.lookAlikes[i].begin(), out.lookAlikes[i].end(),
                               kinds[kind].codepoint) >= 2) {
                    continue;
                }
                std::vector<size_t> near;
                for (size_t si = 0; si < stage.surfaces.size(); ++si) {
                    const Surface& s = stage.surfaces[si];
                    if (s.clutter && s.x0 < held[i].x + reach && s.x1 > held[i].x - reach &&
                        s.front < held[i].base + reach * 0.6f &&
                        s.back > held[i].base - reach * 0.6f &&
                        std::find(allowed(s).begin(), allowed(s).end(), kinds[kind].codepoint) !=
                            allowed(s).end()) {
                        near.push_back(si);
                    }
                }
                for (int t = 0; t < 60 && !near.empty(); ++t) {
                    const size_t si = near[rng.next() % near.size()];
                    const Surface& s = stage.surfaces[si];
                    const float x0 = std::max(s.x0, held[i].x - reach);
                    const float x1 = std::min(s.x1, held[i].x + reach);
                    const float b0 = std::max(s.front, held[i].base - reach * 0.6f);
                    const float b1 = std::min(s.back, held[i].base + reach * 0.6f);
                    const float base = s.front == s.back ? s.front : rng.range(b0, b1);
                    const float size = objs[i].longSide * rng.range(0.85f, 1.1f) *
                                       stage.scaleAt(stage.depthOf(s, base)) /
                                       stage.scaleAt(objDepth);
                    if (tryPlace(kind, si, rng.range(x0, x1), base, size, uprightTurn(s),
                                 (rng.next() & 1) != 0)) {
                        out.lookAlikes[i].push_back(kinds[kind].codepoint);
                        ++usedAsLookAlike[kind];
                        break;
                    }
                }
            }
        }
        if (out.lookAlikes[i].size() < kLeastLookAlikes) {
            error = where + ": only " + std::to_string(out.lookAlikes[i].size()) +
                    " look-alikes find room beside the " + theme.objects[i].name;
            return false;
        }
    }

    // Then the rest, spread over the surfaces by their extent.
    std::vector<float> weights;
    float total = 0;
    for (const Surface& s : stage.surfaces) {
        const float extent =
            s.front == s.back ? (s.x1 - s.x0) : (s.x1 - s.x0) * (s.back - s.front) / 30.0f;
        weights.push_back(s.clutter ? extent * s.share : 0.0f);
        total += weights.back();
    }
    std::vector<size_t> turnOfKind(stage.surfaces.size(), 0);
    std::vector<std::vector<uint32_t>> decks(stage.surfaces.size());
    for (size_t si = 0; si < stage.surfaces.size(); ++si) {
        decks[si] = allowed(stage.surfaces[si]);
        for (size_t i = decks[si].size(); i > 1; --i) {
            std::swap(decks[si][i - 1], decks[si][rng.next() % i]);
        }
    }
    const size_t target = pieces.size() + static_cast<size_t>(std::max(0, stage.clutter));
    for (int t = 0; t < 20000 && pieces.size() < target && total > 0; ++t) {
        float pick = rng.uniform() * total;
        size_t si = 0;
        while (si + 1 < weights.size() && pick >= weights[si]) {
            pick -= weights[si];
            ++si;
        }
        const Surface& s = stage.surfaces[si];
        if (decks[si].empty()) {
            continue;
        }
        const size_t kind = kindOf[decks[si][turnOfKind[si] % decks[si].size()]];
        const float base = s.front == s.back ? s.front : rng.range(s.front, s.back);
        const float size = rng.range(40.0f, 58.0f) * stage.scaleAt(stage.depthOf(s, base));
        if (tryPlace(kind, si, rng.range(s.x0, s.x1), base, size, uprightTurn(s),
                     (rng.next() & 1) != 0)) {
            ++turnOfKind[si];
        }
    }

    // Cover at the feet of every thing, then strewn over the floors.
    if (stage.dress) {
        for (size_t i = 0; i < 10; ++i) {
            stage.dress(stage, stage.surfaces[static_cast<size_t>(held[i].surface)], held[i], true,
                        rng);
        }
        for (const Piece& p : pieces) {
            stage.dress(stage, stage.surfaces[static_cast<size_t>(p.at.surface)], p.at, false, rng);
        }
    }
    if (stage.strewCover) {
        stage.strewCover(stage, rng);
    }

    // The objects' pictures: drawn as the clutter is, one pixel per unit, with the cover in
    // front of them, then enlarged for the game's two pixels per unit.
    for (size_t i = 0; i < 10; ++i) {
        const ThingSpec& thing = theme.objects[i];
        const Surface& s = stage.surfaces[static_cast<size_t>(held[i].surface)];
        const InkPixels ink = pixelsOf(i);
        Canvas pic = restingPicture(objs[i].glyph, objs[i].angle, thing.pose.mirror, ink.w, ink.h,
                                    pads, stage, s.rest, stage.depthOf(s, held[i].base));
        coverAndShade(pic, V2{boxes[i].x0, rowOf(boxes[i].y1)}, held[i].order, stage);
        PlacedObject& o = out.objects[i];
        o.x = positions[i].x;
        o.y = positions[i].y;
        o.surface = held[i].surface;
        o.picture = enlargedTwice(pic);
        o.thumbnail = trayCard(objs[i].glyph, objs[i].angle, thing.pose.mirror);
    }
    out.clutter.clear();
    out.clutter.reserve(pieces.size());
    for (const Piece& p : pieces) {
        const Surface& s = stage.surfaces[static_cast<size_t>(p.at.surface)];
        const Kind& k = kinds[p.kind];
        out.clutter.push_back(restingPicture(
            k.glyph, k.angles[p.turn], p.mirror, static_cast<int>(p.at.inkW),
            static_cast<int>(p.at.inkH), p.pads, stage, s.rest, stage.depthOf(s, p.at.base)));
    }
    out.pieces.clear();
    for (size_t n = 0; n < pieces.size(); ++n) {
        const Piece& p = pieces[n];
        const int left = static_cast<int>(std::lround(p.at.x - p.at.inkW * 0.5f)) - p.pads.left;
        const int top = static_cast<int>(std::lround(rowOf(p.at.base) - p.at.inkH)) - p.pads.top;
        out.pieces.push_back({p.at.order, left, top, &out.clutter[n]});
    }
    return true;
}

void paintLevelContent(Canvas& scene, const LevelContent& content) {
    paintStage(scene, content.stage, content.pieces);
}

}  // namespace assetgen
