#pragma once
// The saved progress: one integer per level in the engine's settings store, the best star
// count earned on it (1 to 3; an absent key reads as 0). The level-complete overlay writes it,
// the level select reads it; both form the key here.

#include <string>

// "level%iStar" filled with the level number: level1Star to level10Star.
std::string levelStarKey(int level);
