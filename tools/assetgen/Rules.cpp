/*
 * Decides whether a level's pictures suit the place and can be fairly found. Lookups on emoji
 * codepoints sort pictures into families, faces, swimmers, land things and sizes, while pixel
 * measures work on a picture's ink, the pixels with an alpha of at least kInk. measureLevel joins
 * the two: it measures each object against the scene and the clutter, then checks the clutter,
 * then the level's totals. A broken rule does not stop it; it becomes a line of text in the
 * result, so one call reports all it finds. The lookup tables are constant, and nothing else is
 * kept between calls.
 */
#include "tools/assetgen/Rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace assetgen {

// Built on the first call and kept until the program ends, so pointers to its entries stay valid.
// sameFamily relies on this, as it compares entries by address. The names appear in measureLevel's
// messages.
const std::vector<PictureFamily>& pictureFamilies() {
    static const std::vector<PictureFamily> all{
        {"star", {0x2B50, 0x1F31F, 0x2728, 0x1F4AB, 0x1F320, 0x2734, 0x1F52F, 0x2733}},
        {"umbrella", {0x2602, 0x2614, 0x26F1, 0x1F302, 0x1F3D6}},
        {"glasses", {0x1F453, 0x1F576, 0x1F97D}},
        {"cactus", {0x1F335, 0x1F3DC}},
        {"clock", {0x23F0, 0x1F570, 0x231A, 0x23F2, 0x231B, 0x23F3}},
        {"leaf", {0x1F341, 0x1F342, 0x1F343}},
        {"moon",
         {0x1F319, 0x1F311, 0x1F312, 0x1F313, 0x1F314, 0x1F315, 0x1F316, 0x1F317, 0x1F318, 0x1F31A,
          0x1F31B, 0x1F31C, 0x1F31D}},
        {"lamp", {0x1F3EE, 0x1FA94, 0x1F56F}},
        {"key", {0x1F511, 0x1F5DD}},
        {"books", {0x1F4DA, 0x1F4D5, 0x1F4D6, 0x1F4D7, 0x1F4D8, 0x1F4D9, 0x1F4D2, 0x1F4D3}},
        {"bottle", {0x1F37E, 0x1F376, 0x1F37C, 0x1F9F4}},
        {"cup", {0x2615, 0x1F375, 0x1F9CB}},
        {"apple", {0x1F34E, 0x1F34F}},
        {"rose", {0x1F339, 0x1F940}},
        {"cat", {0x1F408, 0x1F431}},
        {"horse", {0x1F40E, 0x1F434, 0x1F3A0, 0x1F3C7, 0x1F984}},
        {"camel", {0x1F42A, 0x1F42B}},
        {"bone", {0x1F9B4, 0x1F356, 0x1F357}},
        {"nest", {0x1FABA, 0x1FAB9}},
        {"ice cream", {0x1F366, 0x1F367, 0x1F368}},
        {"cutlery", {0x1F944, 0x1F374, 0x1F37D}},
        {"bread", {0x1F956, 0x1F35E}},
        {"pan", {0x1F373, 0x1F958}},
        {"skate", {0x26F8, 0x1F6FC}},
        {"cable car", {0x1F6A1, 0x1F6A0, 0x1F69F}},
        {"whale", {0x1F433, 0x1F40B}},
        {"snowman", {0x2603, 0x26C4}},
        {"snowflake", {0x2744, 0x2745, 0x2746}},
        {"scooter", {0x1F6F4, 0x1F6F5}},
        {"ball", {0x1F3D0, 0x26BD, 0x1F3C0, 0x1F3BE, 0x1F3C8, 0x1F3C9, 0x1F94E}},
        {"balloon", {0x1F388, 0x1F38A}},
        {"mushroom", {0x1F344}},
        {"spider", {0x1F578, 0x1F577}},
        {"chick", {0x1F423, 0x1F424, 0x1F425}},
    };
    return all;
}

// Returns the first family that lists the codepoint, so a code entered in two families would count
// for the earlier one alone. Null means that the picture has no family, which is an ordinary
// result that callers must handle.
const PictureFamily* familyOf(uint32_t codepoint) {
    for (const PictureFamily& f : pictureFamilies()) {
        if (std::find(f.members.begin(), f.members.end(), codepoint) != f.members.end()) {
            return &f;
        }
    }
    return nullptr;
}

// Equal codes match even when they have no family. 0x1F34E and 0x1F34F match through "apple".
bool sameFamily(uint32_t a, uint32_t b) {
    if (a == b) {
        return true;
    }
    const PictureFamily* f = familyOf(a);
    // Without the null test, two different pictures that both lack a family, such as 0x1F40C and
    // 0x1F41B, would compare null with null and count as related.
    return f != nullptr && f == familyOf(b);
}

// A listed code breaks a rule both as an object and as clutter. A family may mix the two sorts:
// "cat" holds 0x1F431, listed here, and 0x1F408, which is not. Codes missing from the list pass as
// having a body.
bool faceOnly(uint32_t c) {
    static const uint32_t faces[] = {
        0x1F98A, 0x1F99D, 0x1F431, 0x1F436, 0x1F42D, 0x1F439, 0x1F430,
        0x1F43B, 0x1F43C, 0x1F428, 0x1F42F, 0x1F981, 0x1F42E, 0x1F437,
        0x1F438, 0x1F435, 0x1F434, 0x1F984, 0x1F43A, 0x1F417, 0x1FACE,
    };
    return std::find(std::begin(faces), std::end(faces), c) != std::end(faces);
}

// Listed pictures must be in water, the reverse of landOnly. The two lists share no code, and must
// not, since such a piece of clutter would break a rule wherever it stood. Pictures in neither
// list may go in or out of the water.
bool swimmer(uint32_t c) {
    static const uint32_t swimmers[] = {0x1F420, 0x1F41F, 0x1F421, 0x1F42C, 0x1F433,
                                        0x1F40B, 0x1F988, 0x1FABC, 0x1F991};
    return std::find(std::begin(swimmers), std::end(swimmers), c) != std::end(swimmers);
}

// measureLevel applies this list to the clutter, reporting each listed piece that lies in water.
bool landOnly(uint32_t c) {
    static const uint32_t land[] = {
        // Animals of the land, furred, feathered or scaled.
        0x1F400,
        0x1F401,
        0x1F402,
        0x1F403,
        0x1F404,
        0x1F405,
        0x1F406,
        0x1F407,
        0x1F408,
        0x1F40C,
        0x1F40E,
        0x1F410,
        0x1F411,
        0x1F412,
        0x1F413,
        0x1F414,
        0x1F415,
        0x1F416,
        0x1F418,
        0x1F41B,
        0x1F41C,
        0x1F41D,
        0x1F41E,
        0x1F423,
        0x1F424,
        0x1F425,
        0x1F429,
        0x1F42A,
        0x1F42B,
        0x1F43F,
        0x1F577,
        0x1F982,
        0x1F983,
        0x1F985,
        0x1F987,
        0x1F989,
        0x1F98B,
        0x1F98C,
        0x1F98D,
        0x1F98E,
        0x1F98F,
        0x1F992,
        0x1F993,
        0x1F994,
        0x1F995,
        0x1F996,
        0x1F997,
        0x1F998,
        0x1F999,
        0x1F99A,
        0x1F99C,
        0x1F99D,
        0x1F99F,
        0x1F9A1,
        0x1F9A3,
        0x1F9A5,
        0x1F9A7,
        0x1F9A8,
        0x1F9AC,
        0x1F9AE,
        0x1FAB0,
        0x1FAB2,
        // Machines, lamps and furniture.
        0x23F0,
        0x2328,
        0x260E,
        0x1F3AE,
        0x1F4A1,
        0x1F4BB,
        0x1F4DE,
        0x1F4E0,
        0x1F4F1,
        0x1F4F2,
        0x1F4F7,
        0x1F4F8,
        0x1F4F9,
        0x1F4FA,
        0x1F4FB,
        0x1F50B,
        0x1F50C,
        0x1F526,
        0x1F579,
        0x1F5A5,
        0x1F5A8,
        0x1F6CB,
        0x1F6CF,
        0x1F6BD,
        0x1FA91,
        0x1F9F1,
    };
    return std::find(std::begin(land), std::end(land), c) != std::end(land);
}

// Tries tiny, small and large in that order, so the first list holding the code decides, and any
// code found in none of them is Medium. A new picture therefore needs an entry only when it is not
// of medium size.
SizeClass sizeClassOf(uint32_t c) {
    static const uint32_t tiny[] = {
        // Insects and the like, coins, rings, pins, berries, nuts, sweets.
        0x1F41B, 0x1F41C, 0x1F41D, 0x1F41E, 0x1F40C, 0x1F577, 0x1F997, 0x1F99F, 0x1FAB0,
        0x1FAB1, 0x1FAB2, 0x1FA99, 0x1F48D, 0x1F48E, 0x1F4CC, 0x1F4CD, 0x1F9F7, 0x1F353,
        0x1F352, 0x1FAD0, 0x1F330, 0x1F95C, 0x1F36C, 0x1F340, 0x1F36A,
    };
    static const uint32_t small[] = {
        // Fruit, vegetables, eggs, mushrooms; shells, flowers, leaves, pebbles; small animals,
        // birds and fish; small balls, cups, cakes; keys.
        0x1F34A, 0x1F34B, 0x1F34C, 0x1F34D, 0x1F34E, 0x1F34F, 0x1F350, 0x1F351, 0x1F345, 0x1F347,
        0x1F95D, 0x1F96D, 0x1F965, 0x1F955, 0x1F95A, 0x1F344, 0x1F9C5, 0x1F9C4, 0x1F336, 0x1F41A,
        0x1F337, 0x1F338, 0x1F339, 0x1F33A, 0x1F33C, 0x1F940, 0x1FABB, 0x1F341, 0x1F342, 0x1F343,
        0x1F33F, 0x1FAA8, 0x1F401, 0x1F400, 0x1F43F, 0x1F994, 0x1F423, 0x1F424, 0x1F425, 0x1F426,
        0x1F980, 0x1F990, 0x1F41F, 0x1F420, 0x1F421, 0x1FABC, 0x26BE,  0x1F3BE, 0x1F94E, 0x1F964,
        0x1F9C3, 0x2615,  0x1F9CB, 0x1F36F, 0x1F9C1, 0x1F369, 0x1F95E, 0x1F9C7, 0x1F511, 0x1F5DD,
        0x1F9C0, 0x1F95F, 0x1F359, 0x1F358, 0x1F96E,
    };
    static const uint32_t large[] = {
        // Animals the size of a dog and above; boats, trees, furniture.
        0x1F415, 0x1F429, 0x1F406, 0x1F405, 0x1F40E, 0x1F404, 0x1F402, 0x1F403, 0x1F416, 0x1F411,
        0x1F410, 0x1F42A, 0x1F42B, 0x1F418, 0x1F98F, 0x1F992, 0x1F993, 0x1F98C, 0x1F998, 0x1F999,
        0x1F9AC, 0x1F98D, 0x1F9AD, 0x1F42C, 0x1F433, 0x1F40B, 0x1F988, 0x1F40A, 0x1F6CB, 0x1FA91,
        0x1F6B2, 0x1F6F6, 0x26F5,  0x1F334, 0x1F333, 0x1F332, 0x1F335,
    };
    // A generic lambda, because the arrays differ in length and so in type.
    auto in = [c](const auto& list) {
        return std::find(std::begin(list), std::end(list), c) != std::end(list);
    };
    return in(tiny)    ? SizeClass::Tiny
           : in(small) ? SizeClass::Small
           : in(large) ? SizeClass::Large
                       : SizeClass::Medium;
}

// Neighbouring ranges overlap, so a size alone does not tell the class: 44 fits both Small and
// Medium. The return after the switch gives a value outside the enum the Medium range, matching
// sizeClassName.
SizeRange sizeRangeOf(SizeClass c) {
    switch (c) {
        case SizeClass::Tiny:
            return {20, 30};
        case SizeClass::Small:
            return {30, 46};
        case SizeClass::Medium:
            return {42, 60};
        case SizeClass::Large:
            return {58, 80};
    }
    return {42, 60};
}

const char* sizeClassName(SizeClass c) {
    switch (c) {
        case SizeClass::Tiny:
            return "tiny";
        case SizeClass::Small:
            return "small";
        case SizeClass::Medium:
            return "medium";
        case SizeClass::Large:
            return "large";
    }
    return "medium";
}

namespace {

// A colour in CIE Lab, where l is lightness and a and b are the two colour axes. Also used as a
// running sum in edgeContrast, which is why it starts at zero.
struct Lab {
    float l = 0, a = 0, b = 0;
};

// Undoes the sRGB transfer curve, as the matrix in toLab needs linear light. Expects a channel
// from 0 to 1.
float linear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
// The straight part near zero replaces the cube root where it would be too steep. At 0 it gives 16
// / 116, which makes the lightness of black 116 * 16 / 116 - 16 = 0.
float labF(float t) {
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
}
// Goes from sRGB through XYZ to Lab. Dividing x and z by the D65 white point brings white to about
// 1 on all three, so it comes out with l = 100 and a and b near 0. The channels must not be
// multiplied by alpha.
Lab toLab(float r, float g, float b) {
    const float R = linear(r), G = linear(g), B = linear(b);
    const float x = (0.4124f * R + 0.3576f * G + 0.1805f * B) / 0.95047f;
    const float y = 0.2126f * R + 0.7152f * G + 0.0722f * B;
    const float z = (0.0193f * R + 0.1192f * G + 0.9505f * B) / 1.08883f;
    const float fx = labF(x), fy = labF(y), fz = labF(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

constexpr float kInk = 0.5f;  // the alpha from which a pixel is the thing's, not its shadow

// Chamfer distances (3-4, in pixels) from every pixel of a w x h grid to the nearest `true`.
std::vector<float> distanceTo(const std::vector<bool>& on, int w, int h) {
    std::vector<float> d(on.size());
    for (size_t i = 0; i < on.size(); ++i) {
        d[i] = on[i] ? 0.0f : 1e9f;
    }
    auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (x > 0)
                v = std::min(v, at(x - 1, y) + 3);
            if (y > 0)
                v = std::min(v, at(x, y - 1) + 3);
            if (x > 0 && y > 0)
                v = std::min(v, at(x - 1, y - 1) + 4);
            if (x + 1 < w && y > 0)
                v = std::min(v, at(x + 1, y - 1) + 4);
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < w)
                v = std::min(v, at(x + 1, y) + 3);
            if (y + 1 < h)
                v = std::min(v, at(x, y + 1) + 3);
            if (x + 1 < w && y + 1 < h)
                v = std::min(v, at(x + 1, y + 1) + 4);
            if (x > 0 && y + 1 < h)
                v = std::min(v, at(x - 1, y + 1) + 4);
        }
    }
    for (float& v : d) {
        v /= 3.0f;
    }
    return d;
}

// Both values travel as doubles, so formats must use %f forms even for counts. A format with one
// number leaves b unused, and a message with more than two is joined from several calls. Text
// beyond 159 characters is cut off.
std::string fmt(const char* format, double a, double b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Pads to at least four digits, so 0x2744 reads U+2744 and 0x1F34E reads U+1F34E.
std::string hexName(uint32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

V2 middle(const Box& b) {
    return {(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
}

// Zero when the point is inside or on the box. Along each axis at most one of the two gaps is
// positive: from (10, 5) to a box of 13..20 by 9..12 they are 3 and 4, giving 5.
float distanceToBox(V2 p, const Box& b) {
    const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
    const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
    return std::hypot(dx, dy);
}

}  // namespace

// Straight-line distance in Lab, where equal steps look more nearly equal than in RGB. Black to
// white is about 100. Alpha is ignored, so both colours must be given without it multiplied in.
float labDistance(Col a, Col b) {
    const Lab p = toLab(a.r, a.g, a.b), q = toLab(b.r, b.g, b.b);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// Passes on the same alpha limit that the other measures use, so that they agree on which pixels
// count.
ColourMix inkColours(const Canvas& picture) {
    return colourMix(picture, kInk);
}

// The right and bottom edges lie one past the last ink pixel, so a single pixel at (3, 4) gives 3,
// 4, 4, 5, a width and height of 1. The box starts inside out, so the first ink pixel sets all
// four sides; if it is still inside out at the end there was no ink, and a default Box is
// returned.
Box inkBox(const Canvas& picture) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y)[3] >= kInk) {
                b = {std::min(b.x0, static_cast<float>(x)), std::min(b.y0, static_cast<float>(y)),
                     std::max(b.x1, static_cast<float>(x + 1)),
                     std::max(b.y1, static_cast<float>(y + 1))};
            }
        }
    }
    if (b.x1 < b.x0) {
        return Box{};
    }
    return b;
}

// Marks ink within 2 pixels of a bare one, row by row at the picture's own size. The working grid
// has a bare border one pixel wide, so ink that touches the picture's edge counts as outer too;
// the + 1 offsets step over that border.
std::vector<bool> outerBand(const Canvas& picture) {
    const int w = picture.width() + 2, h = picture.height() + 2;
    std::vector<bool> bare(static_cast<size_t>(w) * h, true);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y)[3] >= kInk) {
                bare[static_cast<size_t>(y + 1) * w + x + 1] = false;
            }
        }
    }
    const std::vector<float> fromBare = distanceTo(bare, w, h);
    std::vector<bool> band(static_cast<size_t>(picture.width()) * picture.height(), false);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const size_t i = static_cast<size_t>(y + 1) * w + x + 1;
            band[static_cast<size_t>(y) * picture.width() + x] = !bare[i] && fromBare[i] <= 2.0f;
        }
    }
    return band;
}

// Compares the mean Lab colour of the ink's outer 2 pixels with that of the scene within `ring`
// pixels around it. As these are means, a busy surrounding counts by its average colour. Returns
// 0, the lowest contrast, when the picture misses the scene or either side has no pixels to
// average.
float edgeContrast(const Canvas& scene, const Canvas& picture, int left, int top, float ring) {
    // A window over the picture and the ring around it, clipped to the scene.
    const int pad = static_cast<int>(std::ceil(ring)) + 1;
    const int wx0 = std::max(0, left - pad), wy0 = std::max(0, top - pad);
    const int wx1 = std::min(scene.width(), left + picture.width() + pad);
    const int wy1 = std::min(scene.height(), top + picture.height() + pad);
    const int w = wx1 - wx0, h = wy1 - wy0;
    if (w <= 0 || h <= 0) {
        return 0;
    }
    std::vector<bool> ink(static_cast<size_t>(w) * h, false), bare(ink.size(), true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Window positions turn into picture positions here. They fall outside the picture in
            // the ring around it, hence the bounds test before the pixel is read.
            const int px = wx0 + x - left, py = wy0 + y - top;
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height() &&
                picture.pixel(px, py)[3] >= kInk) {
                ink[static_cast<size_t>(y) * w + x] = true;
                bare[static_cast<size_t>(y) * w + x] = false;
            }
        }
    }
    const std::vector<float> fromInk = distanceTo(ink, w, h);
    const std::vector<float> fromBare = distanceTo(bare, w, h);
    Lab outer, around;
    float nOuter = 0, nAround = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (ink[i] && fromBare[i] <= 2.0f) {
                const float* p = picture.pixel(wx0 + x - left, wy0 + y - top);
                // Pixels hold colour multiplied by alpha, so 0.4 at alpha 0.5 stands for 0.8. Ink
                // has an alpha of at least kInk, so this division cannot be by zero; the scene's
                // pixels have no such floor and get a tiny one below.
                const Lab l = toLab(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
                outer = {outer.l + l.l, outer.a + l.a, outer.b + l.b};
                nOuter += 1;
            } else if (!ink[i] && fromInk[i] <= ring) {
                const float* p = scene.pixel(wx0 + x, wy0 + y);
                const float a = std::max(p[3], 1e-6f);
                const Lab l = toLab(p[0] / a, p[1] / a, p[2] / a);
                around = {around.l + l.l, around.a + l.a, around.b + l.b};
                nAround += 1;
            }
        }
    }
    if (nOuter == 0 || nAround == 0) {
        return 0;
    }
    const float dl = outer.l / nOuter - around.l / nAround;
    const float da = outer.a / nOuter - around.a / nAround;
    const float db = outer.b / nOuter - around.b / nAround;
    return std::sqrt(dl * dl + da * da + db * db);
}

// Measures two tints by what they do to colours instead of by their fields. Both are applied to
// the same 5 x 5 x 5 = 125 colours, spaced 0.25 apart, and the largest difference counts, so one
// badly matched colour is enough to show a gap. Equal tints give 0.
float tintGap(const Tint& a, const Tint& b) {
    float most = 0;
    for (int r = 0; r <= 4; ++r) {
        for (int g = 0; g <= 4; ++g) {
            for (int bl = 0; bl <= 4; ++bl) {
                const Col c{r * 0.25f, g * 0.25f, bl * 0.25f, 1};
                most = std::max(most, labDistance(tinted(c, a), tinted(c, b)));
            }
        }
    }
    return most;
}

// Finds the tint the clutter has at a depth from the nearest pieces on either side. Pieces with a
// negative depth are passed over. `reach` applies just when one side is missing; between two
// pieces the tint is blended however far apart they are. On false, `out` is left untouched.
bool clutterTintAt(const std::vector<SeenPiece>& pieces, float depth, float reach, Tint& out) {
    const SeenPiece *front = nullptr, *back = nullptr;
    for (const SeenPiece& p : pieces) {
        if (p.depth < 0) {
            continue;
        }
        if (p.depth <= depth && (!front || p.depth > front->depth)) {
            front = &p;
        }
        if (p.depth >= depth && (!back || p.depth < back->depth)) {
            back = &p;
        }
    }
    if (front && back) {
        const float span = back->depth - front->depth;
        // For pieces at 0.2 and 0.6 and a depth of 0.3, t is 0.25, a quarter of the way to the
        // back piece. A piece exactly at the depth serves as both front and back; the span is then
        // 0 and t stays 0.
        const float t = span > 0 ? (depth - front->depth) / span : 0.0f;
        out = {mix(front->tint.light, back->tint.light, t),
               mix(front->tint.haze, back->tint.haze, t),
               front->tint.amount + (back->tint.amount - front->tint.amount) * t};
        return true;
    }
    const SeenPiece* near = front ? front : back;
    if (near && std::fabs(near->depth - depth) <= reach) {
        out = near->tint;
        return true;
    }
    return false;
}

// Works in scene pixels. Results in out.objects keep the order of level.objects. Each object's
// counts must be complete before its rules are tested, and the totals for the whole level are
// tested last, once all objects and pieces have been counted.
LevelMeasures measureLevel(const LevelSeen& level, const Canvas& scene, const Rules& rules) {
    LevelMeasures out;
    const float screenW = static_cast<float>(scene.width());
    std::vector<ColourMix> objectColours;
    for (const SeenObject& o : level.objects) {
        ObjectMeasures m;
        const Box local = inkBox(o.picture);
        // The ink box is relative to the picture, so the picture's position is added to compare it
        // with pieces, props and screen limits.
        m.ink = {local.x0 + static_cast<float>(o.left), local.y0 + static_cast<float>(o.top),
                 local.x1 + static_cast<float>(o.left), local.y1 + static_cast<float>(o.top)};
        const float w = m.ink.x1 - m.ink.x0, h = m.ink.y1 - m.ink.y0;
        m.longSide = std::max(w, h);
        m.shortSide = std::min(w, h);
        m.edgeContrast = edgeContrast(scene, o.picture, o.left, o.top, rules.ring);
        m.cover = o.cover;
        const ColourMix colours = inkColours(o.picture);
        const V2 c = middle(m.ink);
        for (const SeenPiece& p : level.pieces) {
            const V2 pc = middle(p.ink);
            // Clutter is measured from middle to middle. One piece may count both as a neighbour
            // and as a look-alike.
            const float d = std::hypot(pc.x - c.x, pc.y - c.y);
            m.nearestClutter = std::min(m.nearestClutter, d);
            if (d <= rules.neighbourReach) {
                ++m.neighbours;
            }
            const float pl = std::max(p.ink.x1 - p.ink.x0, p.ink.y1 - p.ink.y0);
            // A look-alike must be near, similar in size and similar in colour all at once. With a
            // long side of 50 and a lookAlikeSize of 0.2, pieces from 40 to 60 long pass the size
            // test.
            if (d <= rules.lookAlikeReach &&
                std::fabs(pl - m.longSide) <= rules.lookAlikeSize * m.longSide &&
                likeness(colours, p.colours) >= rules.lookAlikeOverlap) {
                ++m.lookAlikes;
            }
        }
        // Props are measured to their nearest edge, since the middle of a wide one can be far away
        // even when the object stands right beside it.
        for (const Box& b : level.props) {
            if (distanceToBox(c, b) <= rules.neighbourReach) {
                ++m.neighbours;
            }
        }
        // Needs the finished look-alike count: a strong edge alone does not make an object pop out
        // while something similar is near.
        m.popOut = m.edgeContrast > rules.popOutContrast && m.lookAlikes == 0;
        Tint around;
        // An object with a negative depth, or with no clutter near enough in depth, keeps the
        // initial tintGap.
        if (o.depth >= 0 && clutterTintAt(level.pieces, o.depth, rules.tintReach, around)) {
            m.tintGap = tintGap(o.tint, around);
        }

        auto broke = [&](std::string rule) { m.broken.push_back(std::move(rule)); };
        if (m.longSide < rules.leastLongSide || m.shortSide < rules.leastShortSide) {
            broke(fmt("too small: %.0f x %.0f pt", w, h) +
                  fmt(" (at least %.0f on its long side, %.0f on its short side)",
                      rules.leastLongSide, rules.leastShortSide));
        }
        // The bottom edge is not tested here; the tray's row below sets that limit.
        if (m.ink.x0 < rules.edgeMargin || m.ink.y0 < rules.edgeMargin ||
            m.ink.x1 > screenW - rules.edgeMargin) {
            broke(fmt("within %.0f pt of the screen's edge", rules.edgeMargin));
        }
        if (m.ink.y1 > rules.trayTopRow) {
            broke("reaches into the tray's band");
        }
        if (m.edgeContrast < rules.leastEdgeContrast) {
            broke(
                fmt("edge contrast %.1f (at least %.0f)", m.edgeContrast, rules.leastEdgeContrast));
        }
        if (m.cover > rules.mostCover) {
            broke(fmt("%.0f%% covered (at most %.0f%%)", m.cover * 100, rules.mostCover * 100));
        }
        if (m.lookAlikes < rules.leastLookAlikes) {
            broke(fmt("%.0f look-alikes within %.0f pt", m.lookAlikes, rules.lookAlikeReach) +
                  fmt(" (at least %.0f)", rules.leastLookAlikes));
        }
        if (m.neighbours < rules.leastNeighbours) {
            broke(fmt("alone: %.0f things within %.0f pt", m.neighbours, rules.neighbourReach) +
                  fmt(" (at least %.0f)", rules.leastNeighbours));
        }
        // The turn is signed, so the limit holds in both directions.
        if (o.turned && std::fabs(o.turn) > rules.mostTurn) {
            broke(fmt("turned %.0f degrees (at most %.0f)", o.turn, rules.mostTurn));
        }
        if (m.tintGap > rules.mostTintGap) {
            broke(fmt("lit unlike the clutter at its depth: %.1f apart", m.tintGap) +
                  fmt(" (at most %.0f)", rules.mostTintGap));
        }
        if (faceOnly(o.codepoint)) {
            broke("a face without a body");
        }
        if (swimmer(o.codepoint) && !o.inWater) {
            broke("a swimmer out of the water");
        }
        // Clutter that shows the object's own picture, or one of its family, could be taken for
        // it. The first such piece is reported and the search ends. Without a family the match can
        // only be the same codepoint, which explains the second wording.
        for (const SeenPiece& p : level.pieces) {
            if (sameFamily(p.codepoint, o.codepoint)) {
                const PictureFamily* f = familyOf(o.codepoint);
                broke("a decoy among the clutter: " + hexName(p.codepoint) +
                      (f ? std::string(" is of its family (") + f->name + ")"
                         : std::string(" is its own picture")));
                break;
            }
        }
        // Copies the messages with the level and object named, and must run before m is moved into
        // out.objects.
        for (const std::string& r : m.broken) {
            out.broken.push_back(level.where + ": the " + o.name + ": " + r);
        }
        out.popOuts += m.popOut ? 1 : 0;
        // Both limits are included, and an object hidden more than the upper one does not count.
        // With limits of 0.2 and 0.5, covers of 0.1, 0.3 and 0.6 add one.
        out.partlyCovered += (m.cover >= rules.partCoverLow && m.cover <= rules.partCoverHigh);
        out.turned += o.turned ? 1 : 0;
        objectColours.push_back(colours);
        out.objects.push_back(std::move(m));
    }

    // An ordered map, so messages about crowded kinds come out by codepoint, the same on every
    // run.
    std::map<uint32_t, int> ofAKind;
    for (const SeenPiece& p : level.pieces) {
        ++ofAKind[p.codepoint];
        if (middle(p.ink).y < static_cast<float>(scene.height()) * 0.5f) {
            ++out.upperPieces;
        }
    }
    // Kinds already reported, so a stranger or a face gives one message however many pieces show
    // it. Pieces on the wrong side of the waterline are reported one by one with their position,
    // as each has to be moved.
    std::vector<uint32_t> reported, strangers;
    auto listed = [](const std::vector<uint32_t>& list, uint32_t c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    for (const SeenPiece& p : level.pieces) {
        // An empty pool turns this check off. Otherwise a kind must be in the pool or among the
        // allowed outsiders.
        if (!level.pool.empty() && !listed(level.pool, p.codepoint) &&
            !listed(level.outsiders, p.codepoint) && !listed(strangers, p.codepoint)) {
            out.broken.push_back(level.where + ": clutter " + hexName(p.codepoint) +
                                 " does not belong here (neither of the place's kinds nor an "
                                 "allowed outsider)");
            strangers.push_back(p.codepoint);
        }
        if (landOnly(p.codepoint) && p.inWater) {
            out.broken.push_back(level.where + ": clutter " + hexName(p.codepoint) +
                                 fmt(" is a thing of the land in the water at (%.0f, %.0f)",
                                     middle(p.ink).x, middle(p.ink).y));
        }
        if (faceOnly(p.codepoint) &&
            std::find(reported.begin(), reported.end(), p.codepoint) == reported.end()) {
            out.broken.push_back(level.where + ": clutter " + hexName(p.codepoint) +
                                 " is a face without a body");
            reported.push_back(p.codepoint);
        }
        if (swimmer(p.codepoint) && !p.inWater) {
            out.broken.push_back(level.where + ": clutter " + hexName(p.codepoint) +
                                 fmt(" is a swimmer out of the water at (%.0f, %.0f)",
                                     middle(p.ink).x, middle(p.ink).y));
        }
    }
    // Counts single codepoints, so two members of one family are tallied apart.
    for (const auto& [code, n] : ofAKind) {
        if (n > rules.mostOfAKind) {
            out.broken.push_back(level.where + ": " + fmt("%.0f pieces of ", n) + hexName(code) +
                                 fmt(" (at most %.0f of a kind)", rules.mostOfAKind));
        }
    }
    if (out.popOuts > rules.mostPopOuts) {
        out.broken.push_back(level.where + fmt(": %.0f objects pop out (at most %.0f)", out.popOuts,
                                               rules.mostPopOuts));
    }
    // Split over two calls because the message carries four numbers; the shares are shown as
    // percentages.
    if (out.partlyCovered < rules.leastPartlyCovered) {
        out.broken.push_back(
            level.where +
            fmt(": %.0f objects partly behind something (at least %.0f, ", out.partlyCovered,
                rules.leastPartlyCovered) +
            fmt("%.0f to %.0f%% covered)", rules.partCoverLow * 100, rules.partCoverHigh * 100));
    }
    if (out.turned < rules.leastTurned) {
        out.broken.push_back(level.where + fmt(": %.0f objects turned (at least %.0f)", out.turned,
                                               rules.leastTurned));
    }
    if (out.upperPieces < rules.leastUpperPieces) {
        out.broken.push_back(level.where +
                             fmt(": %.0f pieces of clutter in the upper half (at least %.0f)",
                                 out.upperPieces, rules.leastUpperPieces));
    }
    return out;
}

}  // namespace assetgen
