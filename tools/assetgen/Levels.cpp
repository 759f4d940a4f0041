#include "tools/assetgen/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "gameplay/LevelPositions.h"

namespace assetgen {

namespace {

constexpr float kDefault = 58.0f;

// Object pictures keep this much room (pixels) around their ink for the shadow.
constexpr int kObjectPad = 4;
constexpr int kClutterPad = 3;

// The themes. Sizes are longer sides in design units; poses are chosen so that objects the
// game stands close together (level 3's 8 and 9, level 7's column at x 693, level 6's column at
// x 261, ...) have shapes that fit side by side.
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
          0x1F426, 0x1FAA8, 0x1F349, 0x1F380, 0x1F9C3, 0x1F43F, 0x1F351, 0x1F33A},
         420},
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
         {0x1F381, 0x1F9F6, 0x1F9F5, 0x1F5BC, 0x1F4FB, 0x1F3B2, 0x1F9E9, 0x1FA80, 0x1F3A9, 0x1F452,
          0x1F9E4, 0x1F9E3, 0x1F3FA, 0x1FA9E, 0x1F4F7, 0x260E,  0x1F3BB, 0x1FA86, 0x1F9C1, 0x1F36A,
          0x2702,  0x1F4E6, 0x1F514, 0x1F4FA, 0x1F579, 0x1F3B8, 0x1F58C, 0x1F3A8, 0x1F9F7, 0x1FA99},
         470},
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
          0x1FABC, 0x1F34B, 0x1F96D, 0x1F42C, 0x1FAA8, 0x1F334, 0x1F433},
         400},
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
          0x1F426, 0x1F331, 0x1F41E, 0x1FAB2, 0x1F40C, 0x1FAB1, 0x1F98E, 0x1F33E},
         430,
         {0x1F426, 0x1FABA, 0x1F577, 0x1F41B, 0x1F987, 0x1F41D, 0x1F98B}},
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
          0x1F33C, 0x1FAB7, 0x1F98B, 0x1F989, 0x1F343, 0x1F330, 0x1F9FA},
         460},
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
         {0x1F950, 0x1F968, 0x1F9C8, 0x1F95A, 0x1F34B, 0x1F34E, 0x1F350, 0x1F346, 0x1F966, 0x1F9C4,
          0x1F9C5, 0x1F336, 0x1F952, 0x1FAD1, 0x1F963, 0x1FAD9, 0x1F95B, 0x1F36A, 0x1F369, 0x1F370,
          0x1F96B, 0x1F9C7, 0x1F95E, 0x1F347, 0x1F34C, 0x1F95D, 0x1F351, 0x1FAD2, 0x1F353, 0x1F954},
         470},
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
          0x1F381, 0x1F9E6, 0x1F514, 0x1F36B, 0x1F426, 0x1F98C, 0x1F9AD},
         420,
         {0x1F426, 0x1F985, 0x1FA82, 0x1F388, 0x1F332, 0x1FAA8}},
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
          0x1FAE7, 0x1F9A6, 0x1F9ED, 0x1F5DD, 0x1F48D, 0x1F451, 0x1F6DF},
         640},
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
          0x1FA93, 0x1F4B0, 0x1F3B8, 0x1FA95, 0x1F528, 0x1F526, 0x1F989},
         400,
         {0x1F426, 0x1F54A, 0x1F987, 0x1FA81, 0x1F388, 0x1F98B, 0x1FAB6, 0x1F99C}},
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
          0x1F3C0, 0x26BD,  0x1F94F, 0x1FA80, 0x1F3A8, 0x1F4D6, 0x1F9C3, 0x1F36A, 0x1F968},
         430,
         {0x1F426, 0x1F54A, 0x1F43F, 0x1F34E, 0x1F350, 0x1F98B, 0x1F41D}},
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

// Far things look smaller: full size just above the tray, three quarters near the horizon.
float perspective(float y) {
    return 1.0f - 0.22f * std::clamp((y - 110.0f) / 350.0f, 0.0f, 1.0f);
}

struct Rect {
    float x0, y0, x1, y1;  // design units, y up
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Rect grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

// The pixel size of a picture whose ink has the given reference size, scaled so its longer
// side is `longSide` units at `unit` pixels per unit.
struct PictureSize {
    int inkW, inkH, w, h;
};
PictureSize pictureSize(InkSize ref, float longSide, float unit, int pad) {
    const float s = longSide * unit / std::max(ref.w, ref.h);
    const int inkW = std::max(1, static_cast<int>(std::lround(ref.w * s)));
    const int inkH = std::max(1, static_cast<int>(std::lround(ref.h * s)));
    return {inkW, inkH, inkW + 2 * pad, inkH + 2 * pad};
}

Rect boxAt(float x, float y, const PictureSize& p, float unit) {
    const float hw = p.w / unit * 0.5f, hh = p.h / unit * 0.5f;
    return {x - hw, y - hh, x + hw, y + hh};
}

// Shrinks the longer side until the box keeps inside the scene above the tray.
float fitScene(float x, float y, InkSize ref, float longSide) {
    for (int i = 0; i < 200 && longSide > kSmallestObject; ++i) {
        const Rect r = boxAt(x, y, pictureSize(ref, longSide, kObjectPixelsPerUnit, kObjectPad),
                             kObjectPixelsPerUnit);
        if (r.x0 >= 2 && r.x1 <= 1022 && r.y0 >= kShelfTop && r.y1 <= 766) {
            break;
        }
        longSide *= 0.98f;
    }
    return std::max(longSide, kSmallestObject);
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

}  // namespace

const LevelTheme& levelTheme(int level) {
    return themes()[static_cast<size_t>(std::clamp(level, 1, 10) - 1)];
}

bool buildLevelContent(int level, EmojiFont& emoji, LevelContent& out, std::string& error) {
    const LevelTheme& theme = levelTheme(level);
    const auto& positions = kLevelPositions[std::clamp(level, 1, 10) - 1];
    const std::string where = "level " + std::to_string(level) + " (" + theme.name + ")";

    // The objects: glyph, pose and the size of the posed ink.
    struct Obj {
        Canvas glyph{1, 1};
        float angle = 0;
        InkSize ref;
        float longSide = 0;
        Rect box{};
    };
    std::array<Obj, 10> objs;
    for (size_t i = 0; i < 10; ++i) {
        const ThingSpec& thing = theme.objects[i];
        for (uint32_t c : theme.clutter) {
            if (c == thing.codepoint ||
                std::find(theme.highClutter.begin(), theme.highClutter.end(), thing.codepoint) !=
                    theme.highClutter.end()) {
                error = where + ": the " + thing.name + " is both an object and clutter";
                return false;
            }
        }
        std::optional<Canvas> g = emoji.glyph(thing.codepoint);
        if (!g) {
            error = where + ": the emoji font has no picture for the " + thing.name;
            return false;
        }
        objs[i].glyph = *g;
        objs[i].angle = poseAngle(*g, thing.pose);
        objs[i].ref = posedInk(*g, objs[i].angle);
        const q2d::Vec2 p = positions[i];
        objs[i].longSide = fitScene(p.x, p.y, objs[i].ref, thing.size * perspective(p.y));
    }
    auto box = [&](size_t i) {
        const q2d::Vec2 p = positions[i];
        return boxAt(p.x, p.y,
                     pictureSize(objs[i].ref, objs[i].longSide, kObjectPixelsPerUnit, kObjectPad),
                     kObjectPixelsPerUnit);
    };
    // Shrink the larger of every touching pair until the two stand apart.
    for (size_t i = 0; i < 10; ++i) {
        for (size_t j = i + 1; j < 10; ++j) {
            if (overlapAllowed(level, static_cast<int>(i + 1), static_cast<int>(j + 1))) {
                continue;
            }
            for (int guard = 0; guard < 400 && box(i).overlaps(box(j)); ++guard) {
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
            if (box(i).overlaps(box(j))) {
                error = where + ": the " + theme.objects[i].name + " and the " +
                        theme.objects[j].name + " cannot be kept apart";
                return false;
            }
        }
    }
    for (size_t i = 0; i < 10; ++i) {
        const ThingSpec& thing = theme.objects[i];
        const PictureSize ps =
            pictureSize(objs[i].ref, objs[i].longSide, kObjectPixelsPerUnit, kObjectPad);
        PlacedObject& o = out.objects[i];
        o.x = positions[i].x;
        o.y = positions[i].y;
        o.picture = itemPicture(objs[i].glyph, objs[i].angle, thing.pose.mirror, ps.inkW, ps.inkH,
                                kObjectPad, kObjectPixelsPerUnit);
        o.thumbnail = trayCard(objs[i].glyph, objs[i].angle, thing.pose.mirror);
        objs[i].box = box(i);
    }

    // The clutter: each kind in a few tilts, sized at scale 1 once.
    struct Kind {
        Canvas glyph{1, 1};
        std::array<float, 7> angles{};
        std::array<InkSize, 7> refs{};
    };
    std::vector<Kind> kinds;
    std::vector<uint32_t> all = theme.clutter;
    all.insert(all.end(), theme.highClutter.begin(), theme.highClutter.end());
    for (uint32_t c : all) {
        std::optional<Canvas> g = emoji.glyph(c);
        if (!g) {
            char hexName[16];
            std::snprintf(hexName, sizeof hexName, "U+%04X", static_cast<unsigned>(c));
            error = where + ": the emoji font has no picture for " + hexName;
            return false;
        }
        Kind k;
        k.glyph = *g;
        for (size_t a = 0; a < k.angles.size(); ++a) {
            k.angles[a] = (-24.0f + 8.0f * static_cast<float>(a)) * kPi / 180.0f;
            k.refs[a] = posedInk(*g, k.angles[a]);
        }
        kinds.push_back(std::move(k));
    }
    Rng rng(static_cast<uint32_t>(level) * 7919u + 17u);
    // Every kind in turn, in a shuffled order, so that each shows up about as often.
    std::vector<size_t> order(theme.clutter.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    for (size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[rng.next() % i]);
    }
    struct Spot {
        float x, y, r;
        Rect box;
        size_t kind, angle;
        bool mirror;
        int w, h, inkW, inkH;
    };
    std::vector<Spot> spots;
    auto tryPlace = [&](size_t kind, float x0, float x1, float y0, float y1) {
        const float x = rng.range(x0, x1), y = rng.range(y0, y1);
        const size_t angle = rng.next() % 7;
        const bool mirror = (rng.next() & 1) != 0;
        const float longSide = rng.range(40.0f, 60.0f) * perspective(y);
        const PictureSize ps = pictureSize(kinds[kind].refs[angle], longSide, 1.0f, kClutterPad);
        const Rect r = boxAt(x, y, ps, 1.0f);
        if (r.x0 < 2 || r.x1 > 1022 || r.y0 < kShelfTop - 2 || r.y1 > 766) {
            return false;
        }
        // Clutter may tuck under the rim of an object (objects lie on top), never under its
        // middle, so no object stands out in a clearing of its own.
        for (const Obj& o : objs) {
            const float mx = 0.3f * (o.box.x1 - o.box.x0), my = 0.3f * (o.box.y1 - o.box.y0);
            const Rect core{o.box.x0 + mx, o.box.y0 + my, o.box.x1 - mx, o.box.y1 - my};
            if (r.overlaps(core)) {
                return false;
            }
        }
        const float radius = 0.25f * static_cast<float>(ps.w + ps.h);
        for (const Spot& s : spots) {
            if (std::hypot(s.x - x, s.y - y) < 0.8f * (s.r + radius)) {
                return false;
            }
        }
        spots.push_back({x, y, radius, r, kind, angle, mirror, ps.w, ps.h, ps.inkW, ps.inkH});
        return true;
    };
    // A few around every object that stands above the rest of the clutter, of the kinds
    // that belong up there.
    size_t high = 0;
    for (size_t i = 0; i < 10; ++i) {
        const q2d::Vec2 p = positions[i];
        if (p.y <= theme.clutterTop - 10) {
            continue;
        }
        if (theme.highClutter.empty()) {
            error = where + ": the " + theme.objects[i].name +
                    " stands above the clutter and nothing is given to keep it company";
            return false;
        }
        for (int placed = 0, t = 0; t < 600 && placed < 6; ++t) {
            const size_t kind = theme.clutter.size() + high % theme.highClutter.size();
            if (tryPlace(kind, p.x - 140, p.x + 140, p.y - 90, p.y + 90)) {
                ++placed;
                ++high;
            }
        }
    }
    const size_t target = spots.size() + static_cast<size_t>((theme.clutterTop - 110.0f) * 0.21f);
    for (size_t low = 0, t = 0; t < 12000 && spots.size() < target; ++t) {
        if (tryPlace(order[low % order.size()], 4, 1020, 110, theme.clutterTop)) {
            ++low;
        }
    }
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.y > b.y; });
    out.clutter.clear();
    for (const Spot& s : spots) {
        PlacedClutter c;
        c.x = s.x;
        c.y = s.y;
        const Kind& k = kinds[s.kind];
        c.picture =
            itemPicture(k.glyph, k.angles[s.angle], s.mirror, s.inkW, s.inkH, kClutterPad, 1.0f);
        out.clutter.push_back(std::move(c));
    }
    return true;
}

void paintClutter(Canvas& scene, const LevelContent& content) {
    for (const PlacedClutter& c : content.clutter) {
        scene.draw(c.picture, c.x - c.picture.width() * 0.5f,
                   static_cast<float>(scene.height()) - c.y - c.picture.height() * 0.5f, 1.0f);
    }
}

}  // namespace assetgen
