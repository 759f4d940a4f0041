/*
 * Builds the game's asset list by composing path strings and tagging each with the kind that
 * decides how it is verified. The fixed names and numbered families in buildList() come to 320
 * entries: 310 pictures, 3 particle effects, 6 sounds and the font. gameAssetFiles() hands out the
 * one shared copy. No disk access happens here, so a wrong path shows up only when a caller tries
 * to use it.
 */
#include "app/AssetList.h"

#include <string>

namespace {

std::vector<AssetFile> buildList() {
    std::vector<AssetFile> list;
    auto picture = [&list](std::string path) {
        list.push_back({std::move(path), AssetKind::Picture});
    };

    // Spellings such as "Tital" are part of the path, so they have to match the file on disk
    // letter for letter.
    for (const char* name :
         {"MainScreenBG", "MainScreenTital", "playbtn", "morebtn", "SoundBtnOn", "SoundBtnOff"}) {
        picture(std::string("Final_Images/Mainscreen/") + name + ".png");
    }
    for (const char* name : {"BG", "BackBtn", "darkBG"}) {
        picture(std::string("Final_Images/Common/") + name + ".png");
    }
    picture("Final_Images/LevelScene/SelectlevelTitle.png");
    for (int level = 1; level <= 10; ++level) {
        picture("Final_Images/LevelScene/Level" + std::to_string(level) + "Btn.png");
    }
    // Starts at 0, unlike the other numbered families: a level without stars has its own picture,
    // 0Star.png.
    for (int stars = 0; stars <= 3; ++stars) {
        picture("Final_Images/LevelScene/" + std::to_string(stars) + "Star.png");
    }
    picture("Final_Images/MoreGames/MoreGamesTital.png");
    for (int game = 1; game <= 3; ++game) {
        picture("Final_Images/AndroidGameAssets/And_GOMoreGames" + std::to_string(game) + ".png");
    }
    // Adds 21 pictures per level: a background, ten buttons and ten thumbnails. The folder is
    // lower case and the file prefix upper case, so level 3, object 7 gives
    // Final_Images/Gameplay/level_3/Level_3_Btn_7.png.
    for (int level = 1; level <= 10; ++level) {
        const std::string l = std::to_string(level);
        const std::string folder = "Final_Images/Gameplay/level_" + l + "/Level_" + l;
        picture(folder + "_BG.png");
        for (int object = 1; object <= 10; ++object) {
            picture(folder + "_Btn_" + std::to_string(object) + ".png");
        }
        for (int object = 1; object <= 10; ++object) {
            picture(folder + "_Thumb_" + std::to_string(object) + ".png");
        }
    }
    picture("Final_Images/Gameplay/ui/PauseBtn.png");
    for (int step = 1; step <= 60; ++step) {
        picture("Final_Images/Gameplay/ui/HintsBtn/HintsBtn_" + std::to_string(step) + ".png");
    }
    for (const char* name : {"PausedTital", "ResumeBtn", "HomeBtn"}) {
        picture(std::string("Final_Images/Popups/") + name + ".png");
    }
    for (const char* name : {"LevelCompleteBG", "backGameBtn", "NextLevelBtn", "restartBtn",
                             "GOStar1", "GOStar2", "GOStar3"}) {
        picture(std::string("Final_Images/GameOverPopup/") + name + ".png");
    }
    picture(kSparkPicture);

    for (const char* name : {"TouchParticle", "Hint_ZT", "Hint_ZT_"}) {
        list.push_back({std::string("Particles/") + name + ".plist", AssetKind::ParticleEffect});
    }

    // Music ends in .mp3, effects in .MP3: the game asks for them exactly so.
    for (const char* name :
         {"Sounds/MainScreen.mp3", "Sounds/GamePlay.mp3", "Sounds/ClickSound.MP3",
          "Sounds/HintsAvailable.MP3", "Sounds/HintClicked.MP3", "Sounds/ObjClicked.MP3"}) {
        list.push_back({name, AssetKind::Sound});
    }

    list.push_back({kGameFont, AssetKind::Font});
    return list;
}

}  // namespace

// The list is built on the first call and lives until the program exits, so callers may keep the
// reference.
const std::vector<AssetFile>& gameAssetFiles() {
    static const std::vector<AssetFile> list = buildList();
    return list;
}
