/*
 * Lists the files of each screen by joining the catalogue's fixed names with those it works out
 * per level, star count, game or object. buildScreen checks this list to choose between the screen
 * and a waiting one, so a file left out here would not be waited for. The gameplay's list takes in
 * both overlays' files, because buildScreen never waits for an overlay.
 */
#include "shell/ScreenFiles.h"

#include "shell/GameState.h"
#include "shell/catalogue/AssetCatalogue.h"

namespace {

std::vector<std::string> overlayFiles() {
    std::vector<std::string> files = {assets::kPausedTitle, assets::kResumeButton,
                                      assets::kHomeButton, assets::kDimmer};
    for (std::string& path : assets::levelCompletePictures())
        files.push_back(std::move(path));
    return files;
}

}  // namespace

std::vector<std::string> filesOfScreen(Screen screen) {
    std::vector<std::string> files;
    switch (screen) {
        case Screen::MainMenu:
            files = assets::mainMenuPictures();
            files.push_back(assets::kTapSound);
            break;
        case Screen::LevelSelect:
            files = {assets::kPlainBackground, assets::kBackButton, assets::kLevelSelectTitle,
                     assets::kGameFont, assets::kTapSound};
            for (int level = 1; level <= assets::kLevelCount; ++level)
                files.push_back(assets::levelSelectButton(level));
            // Starts at 0 because a level with no saved rating reads as 0 stars, which has its own
            // picture: four in all.
            for (int stars = 0; stars <= 3; ++stars)
                files.push_back(assets::levelStars(stars));
            break;
        case Screen::MoreGames:
            files = {assets::kPlainBackground, assets::kBackButton, assets::kMoreGamesTitle,
                     assets::kTapSound};
            for (int game = 1; game <= assets::kPromotedGames; ++game)
                files.push_back(assets::promoPoster(game));
            break;
        case Screen::Gameplay: {
            // Read at the moment of the call, so currentLevel must be set before the gameplay is
            // asked for.
            const int level = currentLevel;
            files = {assets::levelBackground(level),
                     assets::kPauseButton,
                     assets::kGameFont,
                     assets::kFindEffect,
                     assets::kHintGlowEffect,
                     assets::kHintSparkEffect,
                     assets::kSparkPicture,
                     assets::kTapSound,
                     assets::kFindSound,
                     assets::kHintReadySound,
                     assets::kHintUsedSound};
            for (int object = 1; object <= assets::kObjectsPerLevel; ++object) {
                files.push_back(assets::levelObject(level, object));
                files.push_back(assets::levelThumbnail(level, object));
            }
            for (int step = 1; step <= assets::kHintMeterSteps; ++step)
                files.push_back(assets::hintMeter(step));
            // The returned vector lives until the loop ends, so its strings can be moved out
            // rather than copied.
            for (std::string& path : overlayFiles())
                files.push_back(std::move(path));
            break;
        }
        case Screen::PauseOverlay:
        case Screen::LevelComplete:
            // Both overlays share one joined list, so asking for either also names the other's
            // files.
            files = overlayFiles();
            break;
    }
    return files;
}
