/*
 * Forms the settings key of a level's stars: 3 gives level3Star.
 */
#include "shell/SavedProgress.h"

std::string levelStarKey(int level) {
    return "level" + std::to_string(level) + "Star";
}
