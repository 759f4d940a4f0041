// The web back end's picture loader built natively: the same bad files as the headless and SDL
// loaders are refused with a reason of the same kind, the shared bounds hold (either side, the
// pixel count), good pictures decode to their size and colours, and the browser's largest
// texture side is kept. A file is loaded from its header alone and its pixels decoded by the
// browser (faked here, tests/webloader/PagePicturesFake.h); stb_image decodes pictures held in
// memory, and files again should the browser's decode not be there.
#include "engine/backends/web/WebTextureLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebTexture.h"
#include "engine/image/Image.h"
#include "engine/image/PngEncoder.h"
#include "tests/engine/support/BadPictures.h"
#include "tests/webloader/PagePicturesFake.h"

namespace q2d {
namespace {

namespace fs = std::filesystem;
using test::Refusal;

class WebTextureLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "q2d-web-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir_;
    std::shared_ptr<WebGlContext> context_ = std::make_shared<WebGlContext>();
    WebTextureLoader loader_{context_};
};

// How this loader words each kind of refusal.
const char* reasonOf(Refusal r) {
    switch (r) {
        case Refusal::Missing:
            return "file not found";
        case Refusal::Empty:
            return "empty file";
        case Refusal::NotPng:
            return "not a PNG picture";
        case Refusal::CutHeader:
            return "cut-off PNG header";
        case Refusal::UnreadablePng:
            return "not a readable picture";
        case Refusal::TooLarge:
            return "too large";
    }
    return "?";
}

// Every bad file is refused before the browser is asked to decode it, except a PNG whose header
// is fine and whose pixels are not: the header is all a file load reads, so that one reaches the
// browser's decoder, and stb_image (which decodes it should the browser's decode not be there)
// refuses it.
TEST_F(WebTextureLoaderTest, BadFilesAreRefusedAsByEveryLoader) {
    for (const test::BadPicture& c : test::badPictures()) {
        SCOPED_TRACE(c.name);
        const bool missing = c.refusal == Refusal::Missing;
        const std::string path =
            missing ? (dir_ / "absent.png").string() : write("bad.png", c.bytes);
        test::pageDecodeRequests().clear();
        LoadedTexture out;
        std::string error;
        if (c.refusal == Refusal::UnreadablePng) {
            EXPECT_TRUE(loader_.loadFile(path, out, error)) << error;
            EXPECT_EQ(test::pageDecodeRequests(), std::vector<std::string>{path});
            Image pixels;
            EXPECT_FALSE(decodePictureFile(path, pixels, error));
            EXPECT_NE(error.find(reasonOf(c.refusal)), std::string::npos) << error;
        } else {
            EXPECT_FALSE(loader_.loadFile(path, out, error));
            EXPECT_NE(error.find(reasonOf(c.refusal)), std::string::npos) << error;
            EXPECT_EQ(out.handle, nullptr);
            EXPECT_TRUE(test::pageDecodeRequests().empty());
        }
        out = LoadedTexture{};
        if (!missing) {
            error.clear();
            EXPECT_FALSE(loader_.loadMemory(c.bytes, out, error));
            EXPECT_NE(error.find(reasonOf(c.refusal)), std::string::npos) << error;
            EXPECT_EQ(out.handle, nullptr);
        }
    }
    EXPECT_EQ(context_->liveTextureCount(), 0u);
}

TEST_F(WebTextureLoaderTest, AFolderIsNoPicture) {
    LoadedTexture out;
    std::string error;
    EXPECT_FALSE(loader_.loadFile(dir_.string(), out, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// Good pictures, up to the bounds themselves, decode to their size and colours from a file and
// from memory.
TEST_F(WebTextureLoaderTest, GoodPicturesDecodeToTheirSizeAndColours) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{6, 3}, Case{1, 1}, Case{PictureLimits::kMaxSide, 2},
                         Case{2, PictureLimits::kMaxSide}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Color4B colour(250, 120, 10, 200);
        const std::vector<uint8_t> png = encodePng(solidImage(c.w, c.h, colour));
        Image decoded;
        std::string error;
        ASSERT_TRUE(decodePicture(png, decoded, error)) << error;
        ASSERT_EQ(decoded.width, c.w);
        ASSERT_EQ(decoded.height, c.h);
        ASSERT_EQ(decoded.rgba.size(), size_t(c.w) * size_t(c.h) * 4);
        const size_t last = decoded.rgba.size() - 4;
        EXPECT_EQ(decoded.rgba[last + 0], 250);
        EXPECT_EQ(decoded.rgba[last + 1], 120);
        EXPECT_EQ(decoded.rgba[last + 2], 10);
        EXPECT_EQ(decoded.rgba[last + 3], 200);

        for (bool fromFile : {true, false}) {
            LoadedTexture out;
            const bool ok = fromFile ? loader_.loadFile(write("good.png", png), out, error)
                                     : loader_.loadMemory(png, out, error);
            ASSERT_TRUE(ok) << error;
            // And from the file itself, as a picture whose browser decode is not there.
            Image again;
            ASSERT_TRUE(decodePictureFile((dir_ / "good.png").string(), again, error)) << error;
            EXPECT_EQ(again.rgba, decoded.rgba);
            EXPECT_EQ(out.pixelWidth, c.w);
            EXPECT_EQ(out.pixelHeight, c.h);
            auto* texture = dynamic_cast<WebTexture*>(out.handle.get());
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), c.w);
        }
    }
}

TEST_F(WebTextureLoaderTest, DecodedPixelsMustMatchTheirStatedSize) {
    struct Case {
        const char* name;
        int w, h;
        size_t bytes;
        bool ok;
    };
    const Case cases[] = {
        {"exact", 4, 4, 4 * 4 * 4, true},
        {"too few bytes", 4, 4, 4 * 4 * 4 - 1, false},
        {"too many bytes", 4, 4, 4 * 4 * 4 + 4, false},
        {"zero width", 0, 4, 0, false},
        {"negative height", 4, -1, 0, false},
        {"taller than allowed", 1, PictureLimits::kMaxSide + 1,
         size_t(PictureLimits::kMaxSide + 1) * 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        image.width = c.w;
        image.height = c.h;
        image.rgba.resize(c.bytes);
        LoadedTexture out;
        std::string error;
        EXPECT_EQ(loader_.loadImage(image, out, error), c.ok) << error;
        EXPECT_EQ(out.handle != nullptr, c.ok);
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

// Once the browser's context says how large a texture may be, larger pictures are refused
// however they come.
TEST_F(WebTextureLoaderTest, PicturesLargerThanTheBrowsersTexturesAreRefused) {
    context_->attach(16);
    const std::vector<uint8_t> wide = encodePng(solidImage(17, 2, Color4B(1, 2, 3, 255)));
    const std::vector<uint8_t> fits = encodePng(solidImage(16, 16, Color4B(1, 2, 3, 255)));
    LoadedTexture out;
    std::string error;
    EXPECT_FALSE(loader_.loadMemory(wide, out, error));
    EXPECT_NE(error.find("largest texture (16)"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(loader_.loadFile(write("wide.png", wide), out, error));
    EXPECT_NE(error.find("largest texture"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(loader_.loadImage(solidImage(2, 17, Color4B(1, 2, 3, 255)), out, error));
    EXPECT_NE(error.find("largest texture"), std::string::npos) << error;
    EXPECT_TRUE(loader_.loadMemory(fits, out, error)) << error;
}

}  // namespace
}  // namespace q2d
