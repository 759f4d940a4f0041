// The asset files of the headless and web back ends (the ordinary file system, and the page's
// in-memory one) keep the engine's rules for the files it reads, and the engine reads its
// assets through the installed back end's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backends/RegularAssetFiles.h"
#include "engine/backends/web/WebAssetFiles.h"
#include "engine/particles/ParticleDefinition.h"
#include "engine/testing/Harness.h"
#include "tests/engine/support/AssetFileRules.h"

namespace q2d {
namespace {

TEST(AssetFilesTest, RegularAndWebFilesKeepTheRules) {
    {
        SCOPED_TRACE("regular");
        RegularAssetFiles files;
        testsupport::expectAssetFileRules(files);
    }
    {
        SCOPED_TRACE("web");
        WebAssetFiles files;
        testsupport::expectAssetFileRules(files);
    }
}

// The page's files while some are still downloading: those say so, by read(), size() and
// exists() alike, however the file system has them; the others keep the rules.
TEST(AssetFilesTest, WebFilesStillDownloadingAreNotThereYet) {
    namespace fs = std::filesystem;
    const fs::path here = fs::temp_directory_path() / "q2d-web-coming-here.bin";
    const fs::path late = fs::temp_directory_path() / "q2d-web-coming-late.bin";
    std::ofstream(here) << "here";
    std::ofstream(late) << "late";  // an older copy on disk does not count
    static std::string comingPath;
    comingPath = late.string();
    WebAssetFiles files([](const std::string& p) { return p == comingPath; });
    std::string error;
    EXPECT_FALSE(files.read(late.string(), 100, error));
    EXPECT_EQ(error, "not downloaded yet");
    error.clear();
    EXPECT_FALSE(files.size(late.string(), error));
    EXPECT_EQ(error, "not downloaded yet");
    EXPECT_FALSE(files.exists(late.string()));
    const auto bytes = files.read(here.string(), 100, error);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "here");
    EXPECT_TRUE(files.exists(here.string()));
    {
        SCOPED_TRACE("web, with a check that finds nothing coming");
        WebAssetFiles checked([](const std::string&) { return false; });
        testsupport::expectAssetFileRules(checked);
    }
    fs::remove(here);
    fs::remove(late);
}

// A back end whose files are not the file system: what the engine reads comes from it.
class PackedFiles final : public AssetFiles {
  public:
    std::optional<std::vector<uint8_t>> read(const std::string& path, size_t,
                                             std::string& error) override {
        asked.push_back(path);
        error = "not in the package";
        return std::nullopt;
    }
    std::optional<uint64_t> size(const std::string& path, std::string& error) override {
        asked.push_back(path);
        error = "not in the package";
        return std::nullopt;
    }
    bool exists(const std::string& path) override {
        asked.push_back(path);
        return false;
    }
    std::vector<std::string> asked;
};

TEST(AssetFilesTest, TheEngineReadsAssetsThroughTheInstalledBackEnd) {
    Harness h;
    EXPECT_EQ(&assetFiles(), &h.backend().files());
    PackedFiles packed;
    Backend b = h.backend().interfaces();
    b.files = &packed;
    installBackend(b);
    LoadedTexture lt;
    std::string error;
    EXPECT_FALSE(h.backend().textures().loadFile("/somewhere/picture.png", lt, error));
    EXPECT_NE(error.find("not in the package"), std::string::npos) << error;
    EXPECT_EQ(ParticleDefinition::load("effects/sparkle-in-package.plist"), nullptr);
    ASSERT_EQ(packed.asked.size(), 2u);
    EXPECT_EQ(packed.asked[0], "/somewhere/picture.png");
    EXPECT_NE(packed.asked[1].find("effects/sparkle-in-package.plist"), std::string::npos);
    h.backend().install();
}

}  // namespace
}  // namespace q2d
