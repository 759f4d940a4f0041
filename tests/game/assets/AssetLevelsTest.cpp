// The generator's level table: one design per level, and a level number outside it refused
// rather than built as some other level.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/AssetCatalogue.h"
#include "tools/assetgen/Items.h"
#include "tools/assetgen/LevelDesign.h"
#include "tools/assetgen/Levels.h"

namespace {

using namespace assetgen;

TEST(AssetLevels, EveryLevelHasADesignOfItsOwn) {
    std::set<std::string> names;
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        const LevelDesign* d = levelDesign(level);
        ASSERT_NE(d, nullptr) << "level " << level;
        ASSERT_NE(d->foot, nullptr) << "level " << level;
        ASSERT_NE(d->design, nullptr) << "level " << level;
        EXPECT_TRUE(names.insert(d->theme.name).second) << d->theme.name << " twice";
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

}  // namespace
