/*
 * Forms the paths of the game's files and gathers them into one list. Level pictures take their
 * start from the level table, while the other numbered paths are formed from whatever number is
 * given, so callers must keep to the ranges in the header. The list is put together by hand in
 * buildList: a path constant added to the header is not in it until it is added there too.
 */
#include "shell/catalogue/AssetCatalogue.h"

#include <string>
#include <utility>

namespace assets {

namespace {

// The number is written without padding: levelSelectButton(3) gives
// "Final_Images/LevelScene/Level3Btn.png".
std::string numbered(const char* before, int n, const char* after) {
    return before + std::to_string(n) + after;
}

// The start of every picture of `level` followed by `rest`; empty for an unknown level.
std::string levelPicture(int level, const std::string& rest) {
    // Level 2 with "_BG.png" gives "Final_Images/Gameplay/level_2/Level_2_BG.png". Level 11 has no
    // row, so the result is empty and not the bare ending.
    const LevelEntry* entry = findLevel(level);
    return entry ? entry->pictures + rest : std::string();
}

std::vector<AssetFile> buildList() {
    std::vector<AssetFile> list;
    auto picture = [&list](std::string path) {
        list.push_back({std::move(path), AssetKind::Picture});
    };

    // The loop keeps the returned vector alive until it ends, so its strings can be moved out.
    for (std::string& path : mainMenuPictures()) {
        picture(std::move(path));
    }
    for (const char* path : {kPlainBackground, kBackButton, kDimmer}) {
        picture(path);
    }
    picture(kLevelSelectTitle);
    for (int level = 1; level <= kLevelCount; ++level) {
        picture(levelSelectButton(level));
    }
    // Starts at 0, unlike the other counts, because a level without stars has a picture too: four
    // in all.
    for (int stars = 0; stars <= 3; ++stars) {
        picture(levelStars(stars));
    }
    picture(kMoreGamesTitle);
    for (int game = 1; game <= kPromotedGames; ++game) {
        picture(promoPoster(game));
    }
    // Each level adds 1 background, 10 objects and 10 thumbnails, so the ten rows give 210
    // entries. A new row in the table is picked up here by itself.
    for (int level = 1; level <= kLevelCount; ++level) {
        picture(levelBackground(level));
        for (int object = 1; object <= kObjectsPerLevel; ++object) {
            picture(levelObject(level, object));
        }
        for (int object = 1; object <= kObjectsPerLevel; ++object) {
            picture(levelThumbnail(level, object));
        }
    }
    picture(kPauseButton);
    for (int step = 1; step <= kHintMeterSteps; ++step) {
        picture(hintMeter(step));
    }
    for (const char* path : {kPausedTitle, kResumeButton, kHomeButton}) {
        picture(path);
    }
    for (std::string& path : levelCompletePictures()) {
        // Without this test kDimmer would be in the list twice. path is a std::string, so the text
        // is compared and not the pointers.
        if (path != kDimmer) {  // listed with the common pictures above
            picture(std::move(path));
        }
    }
    picture(kSparkPicture);

    for (const char* path : {kFindEffect, kHintGlowEffect, kHintSparkEffect}) {
        list.push_back({path, AssetKind::ParticleEffect});
    }
    for (const char* path :
         {kMenuMusic, kGameplayMusic, kTapSound, kHintReadySound, kHintUsedSound, kFindSound}) {
        list.push_back({path, AssetKind::Sound});
    }
    list.push_back({kGameFont, AssetKind::Font});
    return list;
}

}  // namespace

std::string levelSelectButton(int level) {
    return numbered("Final_Images/LevelScene/Level", level, "Btn.png");
}

std::string levelStars(int stars) {
    return numbered("Final_Images/LevelScene/", stars, "Star.png");
}

std::string promoPoster(int game) {
    return numbered("Final_Images/AndroidGameAssets/And_GOMoreGames", game, ".png");
}

std::string levelBackground(int level) {
    return levelPicture(level, "_BG.png");
}

std::string levelObjectPrefix(int level) {
    return levelPicture(level, "_Btn_");
}

std::string levelThumbnailPrefix(int level) {
    return levelPicture(level, "_Thumb_");
}

std::string levelObject(int level, int object) {
    // Only the level is checked; the caller must keep object within 1..kObjectsPerLevel.
    return levelPicture(level, "_Btn_" + std::to_string(object) + ".png");
}

std::string levelThumbnail(int level, int object) {
    return levelPicture(level, "_Thumb_" + std::to_string(object) + ".png");
}

std::string hintMeter(int step) {
    return numbered("Final_Images/Gameplay/ui/HintsBtn/HintsBtn_", step, ".png");
}

std::string awardStar(int star) {
    return numbered("Final_Images/GameOverPopup/GOStar", star, ".png");
}

std::vector<std::string> mainMenuPictures() {
    return {kMainMenuBackground, kMainMenuTitle,       kPlayButton,
            kMoreGamesButton,    kSoundSwitchWhileOff, kSoundSwitchWhileOn};
}

std::vector<std::string> levelCompletePictures() {
    return {kDimmer,          kLevelCompletePanel, kLevelCompleteBackButton,
            kNextLevelButton, kRestartButton,      awardStar(1),
            awardStar(2),     awardStar(3)};
}

std::string gameFontCharacters() {
    // Characters can repeat, such as the "e" of "Swipe" and "Left", so this is a text to test with
    // and not a set. New wording in the hint is covered by itself, but a new symbol in a score or
    // clock must be added here.
    return std::string("0123456789:+-") + kSwipeHintText;
}

const std::vector<AssetFile>& gameAssetFiles() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<AssetFile> list = buildList();
    return list;
}

}  // namespace assets
