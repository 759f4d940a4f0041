#pragma once
// The game's icon for desktop menus and launchers: a magnifier over a quill on a rounded tile.

#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// The square sizes installed under icons/hicolor/<size>x<size>/apps.
const std::vector<int>& appIconSizes();

// The icon at `size` x `size` pixels, painted large and scaled down so small sizes stay smooth.
Canvas appIcon(int size);

}  // namespace assetgen
