#pragma once
// Painted things for the title and the promoted-game posters (the hidden objects are emoji
// pictures, see Items.h): each one painted in a 200 x 200 working space (kept within about
// 14..186), in a main colour of the caller's choosing.

#include "tools/assetgen/Canvas.h"

namespace assetgen {

enum class Obj {
    Fish,
    Feather,
    Gem,
};

inline constexpr int kObjectSpace = 200;

void paintObject(Canvas& c, Obj kind, Col main);

}  // namespace assetgen
