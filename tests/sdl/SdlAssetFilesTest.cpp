// The SDL back end's asset files (read through SDL_RWops) keep the engine's rules for the
// files it reads, and its readers get their bytes from them.
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlFile.h"
#include "tests/engine/support/AssetFileRules.h"
#include "tests/sdl/SdlTestSupport.h"

namespace q2d {
namespace {

TEST(SdlAssetFilesTest, KeepsTheRules) {
    testsupport::expectAssetFileRules(sdlAssetFiles());
}

class SdlAssetFilesInstalledTest : public sdltest::OffscreenTest {};

TEST_F(SdlAssetFilesInstalledTest, TheBackEndInstallsThem) {
    EXPECT_EQ(&assetFiles(), static_cast<AssetFiles*>(&sdlAssetFiles()));
}

}  // namespace
}  // namespace q2d
