// The rules the generator keeps every level to, on small fixtures: a plain scene, square
// "objects" and "clutter" of chosen colours and sizes, and the measures and broken rules that
// come out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/assetgen/Rules.h"

namespace {

using namespace assetgen;

constexpr Col kGround = hex(0x7a9a6a);
constexpr Col kRed = hex(0xd83a2a);
constexpr Col kBlue = hex(0x2a5ad8);

Canvas plainScene(Col ground = kGround) {
    Canvas c(1024, 768);
    c.fill(RRect{0, 0, 1024, 768, 0}, ground);
    return c;
}

// A w x h block of `col` with a transparent margin of two pixels, as object pictures have.
Canvas block(int w, int h, Col col) {
    Canvas c(w + 4, h + 4);
    c.fill(RRect{2, 2, static_cast<float>(w + 2), static_cast<float>(h + 2), 0}, col);
    return c;
}

SeenPiece piece(float cx, float cy, float side, Col col, uint32_t code = 0x1F34E) {
    SeenPiece p;
    p.codepoint = code;
    p.ink = {cx - side * 0.5f, cy - side * 0.5f, cx + side * 0.5f, cy + side * 0.5f};
    p.colours = inkColours(block(static_cast<int>(side), static_cast<int>(side), col));
    return p;
}

// One red 40 x 40 object in the middle of the screen, with three red look-alikes of its size
// and three blue things around it: fair and not trivial.
LevelSeen fairLevel() {
    LevelSeen l;
    l.where = "fixture";
    SeenObject o;
    o.name = "apple";
    o.codepoint = 0x1F34E;
    o.picture = block(40, 40, kRed);
    o.left = 500;
    o.top = 380;
    l.objects.push_back(o);
    const float cx = 522, cy = 402;  // the object's middle
    for (float dx : {-70.0f, 70.0f, 0.0f}) {
        l.pieces.push_back(piece(cx + dx, cy + (dx == 0 ? 80.0f : 0.0f), 40, kRed, 0x1F345));
    }
    for (float dx : {-60.0f, 60.0f, -30.0f}) {
        l.pieces.push_back(piece(cx + dx, cy - 60, 36, kBlue, 0x1F9E2));
    }
    return l;
}

bool breaks(const ObjectMeasures& m, const std::string& rule) {
    for (const std::string& b : m.broken) {
        if (b.find(rule) != std::string::npos) {
            return true;
        }
    }
    return false;
}
bool breaks(const LevelMeasures& m, const std::string& rule) {
    for (const std::string& b : m.broken) {
        if (b.find(rule) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(AssetRules, AFairObjectBreaksNoRuleOfItsOwn) {
    const LevelMeasures m = measureLevel(fairLevel(), plainScene());
    ASSERT_EQ(m.objects.size(), 1u);
    const ObjectMeasures& o = m.objects[0];
    EXPECT_TRUE(o.broken.empty()) << o.broken.front();
    EXPECT_EQ(o.lookAlikes, 3);
    EXPECT_EQ(o.neighbours, 6);
    EXPECT_FLOAT_EQ(o.longSide, 40);
    EXPECT_FLOAT_EQ(o.shortSide, 40);
    EXPECT_GT(o.edgeContrast, 50);
    EXPECT_FALSE(o.popOut);  // it has look-alikes
}

// Each case spoils the fair fixture in one way; the rule it breaks is named.
TEST(AssetRules, EachUnfairObjectIsNamedWithItsRule) {
    struct Case {
        const char* what;
        void (*spoil)(LevelSeen&, Canvas& scene);
        const char* rule;
    };
    const Case cases[] = {
        {"too thin", [](LevelSeen& l, Canvas&) { l.objects[0].picture = block(40, 8, kRed); },
         "too small"},
        {"too short", [](LevelSeen& l, Canvas&) { l.objects[0].picture = block(30, 30, kRed); },
         "too small"},
        {"at the edge", [](LevelSeen& l, Canvas&) { l.objects[0].left = 4; },
         "of the screen's edge"},
        {"in the tray", [](LevelSeen& l, Canvas&) { l.objects[0].top = 768 - 107 - 20; }, "tray"},
        {"dark on dark",
         [](LevelSeen& l, Canvas& scene) {
             l.objects[0].picture = block(40, 40, hex(0x2a2a2e));
             scene = plainScene(hex(0x2e2c2a));
         },
         "edge contrast"},
        {"too covered", [](LevelSeen& l, Canvas&) { l.objects[0].cover = 0.4f; }, "covered"},
        {"alone",
         [](LevelSeen& l, Canvas&) {
             l.pieces.resize(3);  // its look-alikes only
         },
         "alone"},
        {"a decoy beside it",
         [](LevelSeen& l, Canvas&) {
             l.objects[0].codepoint = 0x2B50;  // a star
             l.pieces[0].codepoint = 0x1F31F;  // a glowing star
         },
         "decoy"},
        {"its own picture among the clutter",
         [](LevelSeen& l, Canvas&) { l.pieces[0].codepoint = l.objects[0].codepoint; }, "decoy"},
        {"a head without a body", [](LevelSeen& l, Canvas&) { l.objects[0].codepoint = 0x1F98A; },
         "face"},
        {"a fish on dry land", [](LevelSeen& l, Canvas&) { l.objects[0].codepoint = 0x1F420; },
         "swimmer"},
        {"turned too far",
         [](LevelSeen& l, Canvas&) {
             l.objects[0].turned = true;
             l.objects[0].turn = 40;
         },
         "turned"},
    };
    for (const Case& c : cases) {
        LevelSeen level = fairLevel();
        Canvas scene = plainScene();
        c.spoil(level, scene);
        const LevelMeasures m = measureLevel(level, scene);
        EXPECT_TRUE(breaks(m.objects[0], c.rule)) << c.what;
        // Named: the level, the object and the rule in one line.
        EXPECT_TRUE(breaks(m, "fixture: the " + level.objects[0].name + ": ")) << c.what;
    }
}

// A look-alike is clutter within 150 pt whose colours overlap the object's by half and whose
// size is within 30% of its own; anything else beside it does not count.
TEST(AssetRules, LookAlikesAreCountedByColourSizeAndReach) {
    struct Case {
        const char* what;
        SeenPiece p;
        bool counts;
    };
    const float cx = 522, cy = 402;
    const Case cases[] = {
        {"same colour and size, near", piece(cx + 100, cy, 40, kRed), true},
        {"just within reach", piece(cx + 149, cy, 40, kRed), true},
        {"out of reach", piece(cx + 152, cy, 40, kRed), false},
        {"another colour", piece(cx + 80, cy, 40, kBlue), false},
        {"much bigger", piece(cx + 80, cy, 60, kRed), false},
        {"much smaller", piece(cx + 80, cy, 24, kRed), false},
        {"a little bigger", piece(cx + 80, cy, 50, kRed), true},
    };
    for (const Case& c : cases) {
        LevelSeen level = fairLevel();
        level.pieces.clear();
        level.pieces.push_back(c.p);
        const LevelMeasures m = measureLevel(level, plainScene());
        EXPECT_EQ(m.objects[0].lookAlikes, c.counts ? 1 : 0) << c.what;
    }
    // With none at all and a strong edge, the object is seen at once.
    LevelSeen level = fairLevel();
    level.pieces.clear();
    const LevelMeasures m = measureLevel(level, plainScene());
    EXPECT_TRUE(m.objects[0].popOut);
    EXPECT_EQ(m.popOuts, 1);
    EXPECT_TRUE(breaks(m.objects[0], "look-alikes"));
}

TEST(AssetRules, EdgeContrastComparesTheOuterPixelsWithTheRingAround) {
    const Canvas scene = plainScene(hex(0x808080));
    EXPECT_LT(edgeContrast(scene, block(40, 40, hex(0x808080)), 100, 100, 16), 0.5f);
    EXPECT_GT(edgeContrast(scene, block(40, 40, hex(0x000000)), 100, 100, 16), 40);
    // Only the outer pixels count: a dark core inside a grey rim still melts into grey.
    Canvas rimmed = block(40, 40, hex(0x808080));
    rimmed.fill(RRect{8, 8, 36, 36, 0}, hex(0x000000));
    EXPECT_LT(edgeContrast(scene, rimmed, 100, 100, 16), 0.5f);
}

TEST(AssetRules, LevelRulesCountKindsFacesSwimmersCoverAndTurns) {
    LevelSeen level = fairLevel();
    for (int n = 0; n < 4; ++n) {
        level.pieces.push_back(piece(100 + 60.0f * n, 600, 30, kBlue, 0x1F9E6));
    }
    level.pieces.push_back(piece(800, 600, 30, kBlue, 0x1F99D));  // a raccoon's head
    level.pieces.push_back(piece(900, 600, 30, kBlue, 0x1F41F));  // a fish on the ground
    SeenPiece swimming = piece(900, 500, 30, kBlue, 0x1F41F);
    swimming.inWater = true;
    level.pieces.push_back(swimming);
    const LevelMeasures m = measureLevel(level, plainScene());
    EXPECT_TRUE(breaks(m, "4 pieces of U+1F9E6 (at most 3 of a kind)"));
    EXPECT_TRUE(breaks(m, "U+1F99D is a face without a body"));
    EXPECT_TRUE(breaks(m, "U+1F41F is a swimmer out of the water at (900, 600)"));
    EXPECT_FALSE(breaks(m, "(900, 500)"));
    EXPECT_TRUE(breaks(m, "objects partly behind something"));
    EXPECT_TRUE(breaks(m, "objects turned"));
    // Only the three blue things above the object lie in the upper half (rows above 384).
    EXPECT_EQ(m.upperPieces, 3);
    EXPECT_TRUE(breaks(m, "3 pieces of clutter in the upper half (at least 8)"));

    // Three objects a tenth covered and three turned keep those rules.
    LevelSeen kept = fairLevel();
    for (int n = 0; n < 3; ++n) {
        SeenObject o = kept.objects[0];
        o.cover = 0.15f;
        o.turned = true;
        o.turn = 10;
        kept.objects.push_back(o);
    }
    const LevelMeasures k = measureLevel(kept, plainScene());
    EXPECT_EQ(k.partlyCovered, 3);
    EXPECT_EQ(k.turned, 3);
    EXPECT_FALSE(breaks(k, "partly behind"));
    EXPECT_FALSE(breaks(k, "objects turned"));
}

TEST(AssetRules, PictureFamiliesHoldWhatAPlayerTakesForOneAnother) {
    struct Case {
        uint32_t a, b;
        bool same;
    };
    const Case cases[] = {
        {0x2B50, 0x1F31F, true},    // star, glowing star
        {0x26F1, 0x1F3D6, true},    // sunshade, beach with umbrella
        {0x1F576, 0x1F453, true},   // sunglasses, glasses
        {0x23F0, 0x1F570, true},    // alarm clock, mantelpiece clock
        {0x1F341, 0x1F342, true},   // maple leaf, fallen leaf
        {0x1F424, 0x1F425, true},   // chick, front-facing chick
        {0x1F424, 0x1F426, false},  // chick, bird: a look-alike up in a tree
        {0x1F34E, 0x1F34E, true},   // the same picture
        {0x1F34E, 0x1F345, false},  // apple, tomato: look-alikes, not one thing
        {0x1F980, 0x1F99E, false},  // crab, lobster
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameFamily(c.a, c.b), c.same) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(sameFamily(c.b, c.a), c.same) << std::hex << c.b << " " << c.a;
    }
    // No picture is in two families: a family is a thing a player looks for.
    std::vector<uint32_t> seen;
    for (const PictureFamily& f : pictureFamilies()) {
        for (uint32_t c : f.members) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << std::hex << c;
            seen.push_back(c);
        }
    }
}

// A place's clutter comes from its pool or its few allowed outsiders, and nothing of the land
// lies in its water.
TEST(AssetRules, ClutterOutsideThePlaceIsRefusedByName) {
    struct Case {
        const char* what;
        uint32_t code;
        bool inWater;
        std::vector<uint32_t> outsiders;
        std::vector<std::string> broken;  // each must be among the rules broken
        std::vector<std::string> kept;    // and none of these
    };
    const std::string stranger = "does not belong here";
    const std::string land = "is a thing of the land in the water";
    const Case cases[] = {
        {"a kind of the pool", 0x1F345, false, {}, {}, {stranger, land}},
        {"a stranger", 0x1F406, false, {}, {"clutter U+1F406 " + stranger}, {land}},
        {"an allowed outsider", 0x1F406, false, {0x1F406}, {}, {stranger, land}},
        {"an allowed outsider in the sea",
         0x1F406,
         true,
         {0x1F406},
         {"clutter U+1F406 " + land + " at (800, 600)"},
         {stranger}},
        {"a phone in the sea", 0x1F4F1, true, {0x1F4F1}, {"U+1F4F1 " + land}, {stranger}},
        {"a fish in the sea", 0x1F41F, true, {0x1F41F}, {}, {stranger, land}},
    };
    for (const Case& c : cases) {
        LevelSeen level = fairLevel();
        level.pool = {0x1F345, 0x1F9E2};
        level.outsiders = c.outsiders;
        SeenPiece p = piece(800, 600, 30, kBlue, c.code);
        p.inWater = c.inWater;
        level.pieces.push_back(p);
        const LevelMeasures m = measureLevel(level, plainScene());
        for (const std::string& b : c.broken) {
            EXPECT_TRUE(breaks(m, b)) << c.what << ": " << b;
        }
        for (const std::string& k : c.kept) {
            EXPECT_FALSE(breaks(m, k)) << c.what << ": " << k;
        }
    }
    // Without a pool a scene keeps any kind on land; the sea is kept clear all the same.
    LevelSeen open = fairLevel();
    SeenPiece leopard = piece(800, 600, 30, kBlue, 0x1F406);
    open.pieces.push_back(leopard);
    EXPECT_FALSE(breaks(measureLevel(open, plainScene()), stranger));
    leopard.inWater = true;
    open.pieces.push_back(leopard);
    EXPECT_TRUE(breaks(measureLevel(open, plainScene()), land));
}

// Moonlight over a garden: blue light, and a haze that thickens with distance.
Tint moonlight(float haze) {
    return {Col{0.62f, 0.66f, 0.88f, 1}, hex(0x2a3a6a), haze};
}

TEST(AssetRules, AnObjectLitUnlikeTheClutterAtItsDepthIsRefused) {
    const std::string rule = "lit unlike the clutter at its depth";
    struct Case {
        const char* what;
        Tint tint;
        float depth;
        bool broken;
        bool measured;
    };
    // The clutter stands at the depths 150 (haze 0.05) and 250 (haze 0.15).
    const Case cases[] = {
        {"in the clutter's light", moonlight(0.05f), 150, false, true},
        {"between two depths", moonlight(0.10f), 200, false, true},
        {"untinted among moonlit clutter", Tint{}, 150, true, true},
        {"no ambient light, only the haze", Tint{Col{1, 1, 1, 1}, hex(0x2a3a6a), 0.05f}, 150, true,
         true},
        {"drawn in the haze of the far wall, standing near", moonlight(0.35f), 150, true, true},
        {"just behind the far clutter", moonlight(0.16f), 270, false, true},
        {"far behind every piece, untinted", Tint{}, 400, false, false},
    };
    for (const Case& c : cases) {
        LevelSeen level = fairLevel();
        for (size_t n = 0; n < level.pieces.size(); ++n) {
            const bool near = n % 2 == 0;
            level.pieces[n].depth = near ? 150.0f : 250.0f;
            level.pieces[n].tint = moonlight(near ? 0.05f : 0.15f);
        }
        level.objects[0].tint = c.tint;
        level.objects[0].depth = c.depth;
        const LevelMeasures m = measureLevel(level, plainScene());
        EXPECT_EQ(breaks(m.objects[0], rule), c.broken) << c.what;
        EXPECT_EQ(breaks(m, "fixture: the apple: " + rule), c.broken) << c.what;
        EXPECT_EQ(m.objects[0].tintGap >= 0, c.measured) << c.what;
    }
}

TEST(AssetRules, TintGapIsTheLargestColourDifferenceBetweenTwoLights) {
    EXPECT_FLOAT_EQ(tintGap(moonlight(0.1f), moonlight(0.1f)), 0);
    const float gap = tintGap(Tint{}, moonlight(0.1f));
    EXPECT_GT(gap, 20);  // white under moonlight is plainly blue
    EXPECT_FLOAT_EQ(gap, tintGap(moonlight(0.1f), Tint{}));
    // A little more haze is a small step, more of it a larger one.
    EXPECT_LT(tintGap(moonlight(0.10f), moonlight(0.11f)), 3);
    EXPECT_LT(tintGap(moonlight(0.10f), moonlight(0.11f)),
              tintGap(moonlight(0.10f), moonlight(0.20f)));
}

TEST(AssetRules, SizeClassesRunFromInsectsToLargeAnimals) {
    struct Case {
        uint32_t code;
        SizeClass size;
    };
    const Case cases[] = {
        {0x1F41E, SizeClass::Tiny},    // ladybird
        {0x1FA99, SizeClass::Tiny},    // coin
        {0x1F34E, SizeClass::Small},   // apple
        {0x1F41A, SizeClass::Small},   // shell
        {0x1F408, SizeClass::Medium},  // cat
        {0x1F3A9, SizeClass::Medium},  // hat
        {0x1F415, SizeClass::Large},   // dog
        {0x1F40E, SizeClass::Large},   // horse
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sizeClassOf(c.code), c.size)
            << std::hex << c.code << " is " << sizeClassName(sizeClassOf(c.code));
    }
    // Each class larger than the one before, and the classes meet, so that a look-alike of
    // any object's size has a class to come from.
    const SizeClass order[] = {SizeClass::Tiny, SizeClass::Small, SizeClass::Medium,
                               SizeClass::Large};
    for (size_t n = 1; n < std::size(order); ++n) {
        const SizeRange a = sizeRangeOf(order[n - 1]), b = sizeRangeOf(order[n]);
        EXPECT_LT(a.least, b.least) << sizeClassName(order[n]);
        EXPECT_LT(a.most, b.most) << sizeClassName(order[n]);
        EXPECT_GE(a.most, b.least) << sizeClassName(order[n]);
    }
}

}  // namespace
