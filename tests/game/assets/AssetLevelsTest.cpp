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

// A kind a level draws in other colours must be one it places, among its clutter or an
// object's look-alikes: otherwise the entry never applies and the object it was meant to match
// is left without it.
TEST(AssetLevels, RecolouredKindsArePlacedByTheirLevel) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        const LevelTheme& t = *levelTheme(level);
        for (const auto& entry : t.recoloured) {
            const uint32_t code = entry.first;
            const bool clutter =
                std::find(t.clutter.begin(), t.clutter.end(), code) != t.clutter.end();
            const bool lookAlike = std::any_of(t.objects.begin(), t.objects.end(), [&](auto& o) {
                return std::find(o.like.begin(), o.like.end(), code) != o.like.end();
            });
            EXPECT_TRUE(clutter || lookAlike)
                << "level " << level << " recolours " << std::hex << code;
        }
    }
}

}  // namespace
