// The generator's designs: one for each level of the game's level table, and a level number
// outside the table refused rather than built as some other level.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/catalogue/LevelTable.h"
#include "tools/assetgen/Items.h"
#include "tools/assetgen/LevelDesign.h"
#include "tools/assetgen/Levels.h"

namespace {

using namespace assetgen;

// Each row of the level table is painted by the design of its theme: the design's scene is the
// one the table names.
TEST(AssetLevels, EveryLevelIsPaintedByTheDesignOfItsTheme) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        const LevelDesign* d = levelDesign(level);
        ASSERT_NE(d, nullptr) << "level " << level;
        ASSERT_NE(d->foot, nullptr) << "level " << level;
        ASSERT_NE(d->design, nullptr) << "level " << level;
        EXPECT_STREQ(d->theme.name, assets::findLevel(level)->name) << "level " << level;
        ASSERT_NE(levelTheme(level), nullptr);
        EXPECT_EQ(levelTheme(level), &d->theme);
    }
}

TEST(AssetLevels, AnUnknownLevelIsAnErrorNotLevelOne) {
    EmojiFont none("/nonexistent/emoji.ttf");  // never read: the level is refused first
    for (int level : {0, -1, assets::kLevelCount + 1, 1000}) {
        EXPECT_EQ(levelDesign(level), nullptr) << level;
        EXPECT_EQ(levelTheme(level), nullptr) << level;
        LevelContent content;
        std::string error;
        EXPECT_FALSE(buildLevelContent(level, none, content, error)) << level;
        EXPECT_NE(error.find("no level " + std::to_string(level)), std::string::npos) << error;
    }
}

// A kind drawn in other colours: its hue turned, its saturation and value scaled, on straight
// colours under premultiplied alpha; a clear pixel stays clear.
TEST(AssetLevels, RetintTurnsHueAndScalesSaturationAndValue) {
    struct Case {
        const char* what;
        Col from;  // straight colour and alpha
        Retint by;
        Col to;
    };
    const Case cases[] = {
        {"red turned a third round is green", {1, 0, 0, 0.5f}, {0, 120}, {0, 1, 0, 0.5f}},
        {"red turned back a third is blue", {1, 0, 0, 1}, {0, -120}, {0, 0, 1, 1}},
        {"yellow turned past the end is red", {1, 1, 0, 0.25f}, {0, 300}, {1, 0, 0, 0.25f}},
        {"no saturation leaves a grey", {0.8f, 0.4f, 0.4f, 1}, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}},
        {"half the value darkens",
         {0.8f, 0.4f, 0.2f, 0.5f},
         {0, 0, 1, 0.5f},
         {0.4f, 0.2f, 0.1f, 0.5f}},
        {"value is capped at full", {0.8f, 0.4f, 0.2f, 1}, {0, 0, 1, 2}, {1, 0.5f, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas pic(2, 1);
        const float in[4] = {c.from.r * c.from.a, c.from.g * c.from.a, c.from.b * c.from.a,
                             c.from.a};
        pic.setPixel(0, 0, in);
        retint(pic, c.by);
        const float* p = pic.pixel(0, 0);
        EXPECT_NEAR(p[3], c.to.a, 1e-4f);
        EXPECT_NEAR(p[0], c.to.r * c.to.a, 1e-3f);
        EXPECT_NEAR(p[1], c.to.g * c.to.a, 1e-3f);
        EXPECT_NEAR(p[2], c.to.b * c.to.a, 1e-3f);
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_EQ(pic.pixel(1, 0)[ch], 0.0f) << "the clear pixel, channel " << ch;
        }
    }
}

// A kind a level draws in other colours must be one it places, among its clutter or an
// object's look-alikes: otherwise the entry never applies and the object it was meant to match
// is left without it.
TEST(AssetLevels, RetintedKindsArePlacedByTheirLevel) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        const LevelTheme& t = *levelTheme(level);
        for (const Retint& r : t.retinted) {
            const bool clutter =
                std::find(t.clutter.begin(), t.clutter.end(), r.codepoint) != t.clutter.end();
            const bool lookAlike = std::any_of(t.objects.begin(), t.objects.end(), [&](auto& o) {
                return std::find(o.like.begin(), o.like.end(), r.codepoint) != o.like.end();
            });
            EXPECT_TRUE(clutter || lookAlike)
                << "level " << level << " retints " << std::hex << r.codepoint;
        }
    }
}

}  // namespace
