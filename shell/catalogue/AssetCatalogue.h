#pragma once
// Every file the game reads, named once. The screens and the sound service take their paths
// from here, the asset check (quillory --check-assets) verifies exactly the files listed here,
// and the asset generator writes exactly these files. Paths are relative to the resource root
// and case-sensitive.
//
// Plain data and string formatting only: the generator and the review tool link this without
// the engine or the game.

#include <string>
#include <vector>

#include "shell/catalogue/LevelTable.h"

namespace assets {

// --- how many there are of each ----------------------------------------------------------------
// kLevelCount and kObjectsPerLevel come with the level table.
inline constexpr int kPromotedGames = 3;
// The hint meter's pictures run 1 (empty) to kHintMeterSteps (full).
inline constexpr int kHintMeterSteps = 60;

// --- shared by several screens -----------------------------------------------------------------
inline constexpr const char* kPlainBackground = "Final_Images/Common/BG.png";
inline constexpr const char* kBackButton = "Final_Images/Common/BackBtn.png";
// A small dark picture that overlays stretch over the whole screen.
inline constexpr const char* kDimmer = "Final_Images/Common/darkBG.png";

// --- main menu ---------------------------------------------------------------------------------
inline constexpr const char* kMainMenuBackground = "Final_Images/Mainscreen/MainScreenBG.png";
inline constexpr const char* kMainMenuTitle = "Final_Images/Mainscreen/MainScreenTital.png";
inline constexpr const char* kPlayButton = "Final_Images/Mainscreen/playbtn.png";
inline constexpr const char* kMoreGamesButton = "Final_Images/Mainscreen/morebtn.png";
// The sound switch shows the picture whose name ends in "Off" while the sound is on (it offers
// to turn it off), and the one ending in "On" while the sound is off.
inline constexpr const char* kSoundSwitchWhileOn = "Final_Images/Mainscreen/SoundBtnOff.png";
inline constexpr const char* kSoundSwitchWhileOff = "Final_Images/Mainscreen/SoundBtnOn.png";

// --- level select ------------------------------------------------------------------------------
inline constexpr const char* kLevelSelectTitle = "Final_Images/LevelScene/SelectlevelTitle.png";
// The button of level 1..kLevelCount.
std::string levelSelectButton(int level);
// The stars shown on a level button for a best count of 0..3.
std::string levelStars(int stars);
// The hint that fades in and out over the level strip.
inline constexpr const char* kSwipeHintText = "Swipe Left/Right";

// --- more-games page ---------------------------------------------------------------------------
inline constexpr const char* kMoreGamesTitle = "Final_Images/MoreGames/MoreGamesTital.png";
// The poster of promoted game 1..kPromotedGames.
std::string promoPoster(int game);

// --- gameplay ----------------------------------------------------------------------------------
// A level's pictures, from its row of the level table: its background, and for object
// 1..kObjectsPerLevel the picture hidden in the scene and its tray thumbnail, each the prefix
// followed by "<object>.png". Empty for a level the table does not have.
std::string levelBackground(int level);
std::string levelObjectPrefix(int level);
std::string levelThumbnailPrefix(int level);
std::string levelObject(int level, int object);
std::string levelThumbnail(int level, int object);
inline constexpr const char* kPauseButton = "Final_Images/Gameplay/ui/PauseBtn.png";
std::string hintMeter(int step);

// --- pause overlay -----------------------------------------------------------------------------
inline constexpr const char* kPausedTitle = "Final_Images/Popups/PausedTital.png";
inline constexpr const char* kResumeButton = "Final_Images/Popups/ResumeBtn.png";
inline constexpr const char* kHomeButton = "Final_Images/Popups/HomeBtn.png";

// --- level-complete overlay --------------------------------------------------------------------
inline constexpr const char* kLevelCompletePanel = "Final_Images/GameOverPopup/LevelCompleteBG.png";
inline constexpr const char* kLevelCompleteBackButton =
    "Final_Images/GameOverPopup/backGameBtn.png";
inline constexpr const char* kNextLevelButton = "Final_Images/GameOverPopup/NextLevelBtn.png";
inline constexpr const char* kRestartButton = "Final_Images/GameOverPopup/restartBtn.png";
// The flying star 1..3.
std::string awardStar(int star);

// --- particle effects --------------------------------------------------------------------------
inline constexpr const char* kFindEffect = "Particles/TouchParticle.plist";
inline constexpr const char* kHintGlowEffect = "Particles/Hint_ZT.plist";
inline constexpr const char* kHintSparkEffect = "Particles/Hint_ZT_.plist";
// The particle picture that the hint effects name (the find effect embeds its own copy).
inline constexpr const char* kSparkPicture = "Particles/spark.png";

// --- sounds (music ends in .mp3, effects in .MP3: the game asks for them exactly so) ----------
inline constexpr const char* kMenuMusic = "Sounds/MainScreen.mp3";
inline constexpr const char* kGameplayMusic = "Sounds/GamePlay.mp3";
inline constexpr const char* kTapSound = "Sounds/ClickSound.MP3";
inline constexpr const char* kHintReadySound = "Sounds/HintsAvailable.MP3";
inline constexpr const char* kHintUsedSound = "Sounds/HintClicked.MP3";
inline constexpr const char* kFindSound = "Sounds/ObjClicked.MP3";

// --- the font ----------------------------------------------------------------------------------
inline constexpr const char* kGameFont = "fonts/arial.ttf";
// Every character the game sets in its font: the clock, the scores, "+10", "-5" and the swipe
// hint. A font that cannot draw one of them is broken for this game.
std::string gameFontCharacters();

// --- pictures decoded ahead of their screen ----------------------------------------------------
// The main menu's, decoded while the view opens at launch.
std::vector<std::string> mainMenuPictures();
// The level-complete overlay's, decoded while a level is played, so that the frame of the tenth
// find does not wait for them.
std::vector<std::string> levelCompletePictures();

// --- the whole list ----------------------------------------------------------------------------
enum class AssetKind { Picture, Sound, ParticleEffect, Font };

struct AssetFile {
    std::string path;
    AssetKind kind;
};

// In a fixed order: pictures, particle effects, sounds, the font.
const std::vector<AssetFile>& gameAssetFiles();

}  // namespace assets
