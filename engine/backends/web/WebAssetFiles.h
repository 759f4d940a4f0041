#pragma once
// The page's asset files: the packages the page loads are mounted in Emscripten's in-memory
// file system, so reading one is reading a regular file there. This is the one place the web
// back end reads assets through; a lookup across several packages (or one fetched later) goes
// here without touching the readers.

#include "engine/backends/RegularAssetFiles.h"

namespace q2d {

class WebAssetFiles final : public RegularAssetFiles {};

}  // namespace q2d
