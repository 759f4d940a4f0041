// The level table: every row a level of its own (two levels may share a theme and its name, never
// their pictures), with objects inside the design frame, and the catalogue's level pictures read
// from the rows.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/catalogue/AssetCatalogue.h"
#include "shell/catalogue/LevelTable.h"

namespace {

TEST(LevelTable, EveryRowIsALevelOfItsOwn) {
    std::set<std::string> pictures;
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const assets::LevelEntry* entry = assets::findLevel(level);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry, &assets::kLevels[static_cast<size_t>(level - 1)]);
        // A row copied without its pictures renamed would draw over another level's art.
        EXPECT_TRUE(pictures.insert(entry->pictures).second) << entry->pictures;
        std::set<std::pair<float, float>> points;
        for (const assets::DesignPoint& p : entry->positions) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 1024);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 768);
            EXPECT_TRUE(points.insert({p.x, p.y}).second)
                << "two objects at " << p.x << ", " << p.y;
        }
    }
}

TEST(LevelTable, OnlyTheTablesLevelsAreFound) {
    EXPECT_EQ(assets::findLevel(0), nullptr);
    EXPECT_EQ(assets::findLevel(-1), nullptr);
    EXPECT_EQ(assets::findLevel(assets::kLevelCount + 1), nullptr);
    EXPECT_EQ(assets::findLevel(assets::kLevelCount), &assets::kLevels.back());
    EXPECT_EQ(kLevelPositions.size(), assets::kLevels.size());
    EXPECT_EQ(kLevelPositions.back()[3].x, assets::kLevels.back().positions[3].x);
}

TEST(LevelTable, TheCataloguesLevelPicturesComeFromTheRows) {
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string stem = assets::findLevel(level)->pictures;
        EXPECT_EQ(assets::levelBackground(level), stem + "_BG.png");
        EXPECT_EQ(assets::levelObject(level, 10), stem + "_Btn_10.png");
        EXPECT_EQ(assets::levelThumbnail(level, 3), stem + "_Thumb_3.png");
        EXPECT_EQ(assets::levelObjectPrefix(level), stem + "_Btn_");
        EXPECT_EQ(assets::levelThumbnailPrefix(level), stem + "_Thumb_");
    }
    for (int level : {0, assets::kLevelCount + 1}) {
        EXPECT_EQ(assets::levelBackground(level), "");
        EXPECT_EQ(assets::levelObject(level, 1), "");
    }
    // The whole list holds every level's background, objects and thumbnails.
    int levelPictures = 0;
    for (const assets::AssetFile& file : assets::gameAssetFiles()) {
        levelPictures += file.path.rfind("Final_Images/Gameplay/level_", 0) == 0;
    }
    EXPECT_EQ(levelPictures, assets::kLevelCount * (1 + 2 * assets::kObjectsPerLevel));
}

}  // namespace
