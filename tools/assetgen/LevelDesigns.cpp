#include <iterator>

#include "shell/AssetCatalogue.h"
#include "tools/assetgen/LevelDesign.h"

namespace assetgen {

namespace {

using DesignOf = const LevelDesign& (*)();
constexpr DesignOf kDesigns[] = {
    scenes::meadowLevel,      scenes::cosyRoomLevel,   scenes::beachLevel,      scenes::forestLevel,
    scenes::nightGardenLevel, scenes::kitchenLevel,    scenes::snowyPeaksLevel, scenes::reefLevel,
    scenes::canyonLevel,      scenes::autumnParkLevel,
};
static_assert(std::size(kDesigns) == static_cast<size_t>(assets::kLevelCount),
              "every level needs its design, and every design a level");

}  // namespace

const LevelDesign* levelDesign(int level) {
    if (level < 1 || level > static_cast<int>(std::size(kDesigns))) {
        return nullptr;
    }
    return &kDesigns[level - 1]();
}

}  // namespace assetgen
