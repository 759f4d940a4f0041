#pragma once
// The levels of the game, one row each: the game builds a level from its row, the level select
// shows one button per row, and the asset generator and the review tool paint and show exactly
// these rows. The number of levels is the size of the table; add a row to add a level.
//
// Plain data only, like the asset catalogue beside it: the tools link it without the engine or
// the game.

#include <array>

namespace assets {

inline constexpr int kObjectsPerLevel = 10;

// A point of the 1024 x 768 design frame, origin at its lower-left corner.
struct DesignPoint {
    float x = 0;
    float y = 0;
};

// The scene a level is painted as and the things hidden in it (the generator's painters and
// object lists are chosen by this).
enum class LevelTheme {
    Meadow,
    CosyRoom,
    Beach,
    Forest,
    NightGarden,
    Kitchen,
    SnowyPeaks,
    Reef,
    Canyon,
    AutumnPark,
};

struct LevelEntry {
    // The level's name as players and the review sheets see it ("Meadow").
    const char* name;
    // The start of every picture of the level: the background is this followed by "_BG.png",
    // object n's picture by "_Btn_<n>.png" and its tray thumbnail by "_Thumb_<n>.png".
    const char* pictures;
    // Where object 1..kObjectsPerLevel stands: the centre of its picture, in design units.
    std::array<DesignPoint, kObjectsPerLevel> positions;
    LevelTheme theme;
};

// clang-format off
inline constexpr std::array kLevels = {
    // objects 1 to 10, left to right
    LevelEntry{"Meadow", "Final_Images/Gameplay/level_1/Level_1",
               {{{815, 193}, {697, 160}, {463, 138}, {673, 356}, {345, 212}, {300, 150}, {589, 194}, {484, 194}, {484, 320}, {539, 267}}},
               LevelTheme::Meadow},
    LevelEntry{"Cosy Room", "Final_Images/Gameplay/level_2/Level_2",
               {{{741, 211}, {975, 166}, {491, 208}, {916, 278}, {815, 324}, {109, 211}, {650, 335}, {442, 135}, {442, 187}, {49, 389}}},
               LevelTheme::CosyRoom},
    LevelEntry{"Beach", "Final_Images/Gameplay/level_3/Level_3",
               {{{890, 309}, {856, 228}, {279, 330}, {571, 286}, {961, 179}, {535, 245}, {217, 290}, {980, 279}, {980, 288}, {105, 377}}},
               LevelTheme::Beach},
    LevelEntry{"Forest", "Final_Images/Gameplay/level_4/Level_4",
               {{{652, 160}, {984, 207}, {969, 149}, {463, 167}, {275, 168}, {450, 600}, {121, 429}, {617, 299}, {617, 159}, {154, 223}}},
               LevelTheme::Forest},
    LevelEntry{"Night Garden", "Final_Images/Gameplay/level_5/Level_5",
               {{{493, 147}, {552, 205}, {942, 169}, {736, 352}, {827, 191}, {626, 369}, {893, 248}, {276, 332}, {276, 209}, {64, 392}}},
               LevelTheme::NightGarden},
    LevelEntry{"Kitchen", "Final_Images/Gameplay/level_6/Level_6",
               {{{979, 290}, {264, 339}, {632, 140}, {568, 192}, {383, 250}, {849, 232}, {507, 278}, {261, 424}, {261, 379}, {777, 331}}},
               LevelTheme::Kitchen},
    LevelEntry{"Snowy Peaks", "Final_Images/Gameplay/level_7/Level_7",
               {{{985, 294}, {518, 145}, {693, 172}, {693, 121}, {146, 468}, {643, 296}, {66, 248}, {693, 245}, {693, 137}, {920, 358}}},
               LevelTheme::SnowyPeaks},
    LevelEntry{"Reef", "Final_Images/Gameplay/level_8/Level_8",
               {{{934, 222}, {400, 181}, {270, 189}, {832, 212}, {460, 327}, {760, 556}, {672, 268}, {592, 462}, {592, 126}, {20, 451}}},
               LevelTheme::Reef},
    LevelEntry{"Canyon", "Final_Images/Gameplay/level_9/Level_9",
               {{{240, 189}, {814, 133}, {295, 293}, {512, 167}, {745, 149}, {854, 198}, {73, 386}, {401, 550}, {401, 130}, {987, 260}}},
               LevelTheme::Canyon},
    LevelEntry{"Autumn Park", "Final_Images/Gameplay/level_10/Level_10",
               {{{643, 163}, {326, 138}, {66, 302}, {819, 232}, {290, 248}, {194, 252}, {459, 241}, {300, 150}, {300, 522}, {480, 275}}},
               LevelTheme::AutumnPark},
};
// clang-format on

inline constexpr int kLevelCount = static_cast<int>(kLevels.size());

// The row of level 1..kLevelCount; null for any other number.
constexpr const LevelEntry* findLevel(int level) {
    return level >= 1 && level <= kLevelCount ? &kLevels[static_cast<size_t>(level - 1)] : nullptr;
}

}  // namespace assets

// The positions column alone, indexed by level - 1, for the painters that walk it.
inline constexpr auto kLevelPositions = [] {
    std::array<std::array<assets::DesignPoint, assets::kObjectsPerLevel>, assets::kLevels.size()>
        all{};
    for (size_t i = 0; i < assets::kLevels.size(); ++i) {
        all[i] = assets::kLevels[i].positions;
    }
    return all;
}();
