#include <iterator>

#include "shell/catalogue/LevelTable.h"
#include "tools/assetgen/LevelDesign.h"

namespace assetgen {

namespace {

// One design per scene of the level table, in the order of its themes: a level is painted by
// the design of its theme, so that two levels may share one.
using DesignOf = const LevelDesign& (*)();
constexpr DesignOf kDesigns[] = {
    scenes::meadowLevel,      scenes::cosyRoomLevel,   scenes::beachLevel,      scenes::forestLevel,
    scenes::nightGardenLevel, scenes::kitchenLevel,    scenes::snowyPeaksLevel, scenes::reefLevel,
    scenes::canyonLevel,      scenes::autumnParkLevel,
};
static_assert(std::size(kDesigns) == static_cast<size_t>(assets::LevelTheme::AutumnPark) + 1,
              "every theme of the level table needs its design");

}  // namespace

const LevelDesign* levelDesign(int level) {
    const assets::LevelEntry* entry = assets::findLevel(level);
    if (!entry) {
        return nullptr;
    }
    return &kDesigns[static_cast<size_t>(entry->theme)]();
}

}  // namespace assetgen
