// The web back end's picture loader built natively: the same bad files as the headless and SDL
// loaders are refused with a reason of the same kind, the shared bounds hold (either side, the
// pixel count), good pictures decode to their size and colours, and the browser's largest
// texture side is kept. A file is loaded from its header alone and its pixels decoded by the
// browser (faked here, tests/webloader/PagePicturesFake.h); stb_image decodes pictures held in
// memory, and files again should the browser's decode not be there. WebP files (the site's
// level pictures) are read for their size alone, within the same bounds, and only the browser
// decodes them.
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
            return "not a PNG or WebP picture";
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

// WebP pictures as an encoder writes them (libwebp through PIL): lossy 37 x 21, lossless
// 37 x 21, and lossy with alpha 5 x 300 (the extended form, its canvas size first).
const std::vector<uint8_t> kLossy = {
    0x52, 0x49, 0x46, 0x46, 0x4c, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50,
    0x38, 0x20, 0x40, 0x00, 0x00, 0x00, 0x30, 0x03, 0x00, 0x9d, 0x01, 0x2a, 0x25, 0x00,
    0x15, 0x00, 0x3e, 0x6d, 0x36, 0x97, 0x48, 0xa4, 0x23, 0x22, 0x21, 0x25, 0x68, 0x00,
    0x80, 0x0d, 0x89, 0x67, 0x00, 0xc9, 0x10, 0x0f, 0x0a, 0xbe, 0xee, 0x00, 0x00, 0xfe,
    0xef, 0xbd, 0x57, 0xae, 0x2e, 0x6c, 0x88, 0xa3, 0xff, 0xec, 0xac, 0x7f, 0xfe, 0x95,
    0x8f, 0xff, 0xd2, 0xb1, 0xfc, 0x38, 0xc1, 0x89, 0xfd, 0x9a, 0xe6, 0xb0, 0x00, 0x00};
const std::vector<uint8_t> kLossless = {0x52, 0x49, 0x46, 0x46, 0x1e, 0x00, 0x00, 0x00, 0x57, 0x45,
                                        0x42, 0x50, 0x56, 0x50, 0x38, 0x4c, 0x11, 0x00, 0x00, 0x00,
                                        0x2f, 0x24, 0x00, 0x05, 0x00, 0x07, 0x50, 0x8f, 0x22, 0x97,
                                        0xa7, 0xff, 0x81, 0x88, 0xe8, 0x7f, 0x00, 0x00};
const std::vector<uint8_t> kExtended = {
    0x52, 0x49, 0x46, 0x46, 0x76, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x58,
    0x0a, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x2b, 0x01, 0x00, 0x41, 0x4c,
    0x50, 0x48, 0x0a, 0x00, 0x00, 0x00, 0x01, 0x07, 0x50, 0xc0, 0x88, 0x08, 0x44, 0x44, 0xff, 0x03,
    0x56, 0x50, 0x38, 0x20, 0x46, 0x00, 0x00, 0x00, 0x30, 0x04, 0x00, 0x9d, 0x01, 0x2a, 0x05, 0x00,
    0x2c, 0x01, 0x3e, 0x6d, 0x36, 0x99, 0x49, 0xa4, 0x23, 0x22, 0xa1, 0x21, 0xa8, 0x00, 0x80, 0x0d,
    0x89, 0x69, 0x00, 0x76, 0x00, 0xfc, 0x00, 0x00, 0x21, 0xa6, 0x02, 0xd4, 0x82, 0xfb, 0xd6, 0x9c,
    0x35, 0xc0, 0x00, 0xfe, 0xae, 0x17, 0xff, 0xfe, 0x6c, 0x0a, 0xe6, 0xb9, 0xfa, 0x5b, 0xff, 0xff,
    0x67, 0x77, 0xe8, 0xcd, 0xfa, 0x77, 0x7f, 0x7c, 0xa2, 0xe8, 0xe0, 0x00, 0x00, 0x00};

// `bytes` with `with` written over it from `at` on.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}
std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes, size_t n) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)};
}
// Little-endian 14-bit sizes of a lossy header, 24-bit sizes less one of an extended one.
std::vector<uint8_t> lossyStating(int w, int h) {
    return patched(kLossy, 26,
                   {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                    static_cast<uint8_t>(h >> 8)});
}
std::vector<uint8_t> extendedStating(int w, int h) {
    const int a = w - 1, b = h - 1;
    return patched(
        kExtended, 24,
        {static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a >> 16),
         static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8), static_cast<uint8_t>(b >> 16)});
}

// The header check on good and bad WebP headers: the size of each good one (up to the shared
// bounds themselves), and for each bad one the reason in words. The PNG-only check that every
// other loader uses refuses them all.
TEST(WebPictureHeader, WebPHeadersGiveTheirSizeOrTheirFault) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int w, h;            // for a good one
        const char* reason;  // for a bad one, else null
    };
    const std::vector<Case> cases = {
        {"lossy", kLossy, 37, 21, nullptr},
        {"lossless", kLossless, 37, 21, nullptr},
        {"extended, with alpha", kExtended, 5, 300, nullptr},
        {"a level picture at twice the density", lossyStating(2048, 1536), 2048, 1536, nullptr},
        {"at the pixel bound", extendedStating(8192, 2048), 8192, 2048, nullptr},
        {"the scaling bits of a lossy size are not size", lossyStating(37 | 0xC000, 21 | 0x4000),
         37, 21, nullptr},
        {"another RIFF file", patched(kLossy, 8, {'W', 'A', 'V', 'E'}), 0, 0,
         "not a PNG or WebP picture"},
        {"RIFF alone", cut(kLossy, 4), 0, 0, "cut-off WebP header"},
        {"cut inside the first chunk's header", cut(kLossy, 18), 0, 0, "cut-off WebP header"},
        {"cut after its header", cut(kLossy, 60), 0, 0, "cut-off WebP picture (60 of 84 bytes)"},
        {"a first chunk too short for a size", patched(kLossy, 16, {4, 0, 0, 0}), 0, 0,
         "cut-off WebP header"},
        {"lossy without its start code", patched(kLossy, 23, {0x9d, 0x01, 0x2b}), 0, 0,
         "broken WebP header (no key frame)"},
        {"lossy, not a key frame", patched(kLossy, 20, {0x31}), 0, 0,
         "broken WebP header (no key frame)"},
        {"lossless with another signature", patched(kLossless, 20, {0x2e}), 0, 0,
         "broken WebP header (lossless signature or version)"},
        {"lossless of another version", patched(kLossless, 24, {0x20}), 0, 0,
         "broken WebP header (lossless signature or version)"},
        {"an unknown first chunk", patched(kLossy, 12, {'V', 'P', '9', ' '}), 0, 0,
         "broken WebP header (no VP8, VP8L or VP8X chunk first)"},
        {"zero wide", lossyStating(0, 21), 0, 0, "picture of zero size"},
        {"wider than the side bound", extendedStating(8193, 16), 0, 0, "picture too large"},
        {"more pixels than the bound", extendedStating(8192, 2049), 0, 0, "picture too large"},
        {"lossless at its largest", patched(kLossless, 21, {0xff, 0xff, 0xff, 0x0f}), 0, 0,
         "picture too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = -1, h = -1;
        PictureFormat format = PictureFormat::Png;
        std::string error;
        const bool ok = readWebPictureSize(c.bytes, w, h, format, error);
        if (c.reason == nullptr) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(format, PictureFormat::WebP);
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
            EXPECT_EQ(w, 0);
            EXPECT_EQ(h, 0);
        }
        error.clear();
        EXPECT_FALSE(readPictureSize(c.bytes, w, h, error));
        EXPECT_EQ(error, "not a PNG picture");
    }
}

// A PNG reads the same through the web's check as through everyone's, and says it is a PNG.
TEST(WebPictureHeader, PngHeadersReadAsEveryLoaderReadsThem) {
    Image img = solidImage(3, 5, {1, 2, 3, 255});
    const std::vector<uint8_t> png = encodePng(img);
    int w = 0, h = 0;
    PictureFormat format = PictureFormat::WebP;
    std::string error;
    ASSERT_TRUE(readWebPictureSize(png, w, h, format, error)) << error;
    EXPECT_EQ(format, PictureFormat::Png);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 5);
}

// A WebP file loads from its header and goes to the browser's decoder; held in memory (where
// only stb_image would decode it) it is refused in words, as it is when read again from a file
// after the browser's pixels have gone.
TEST_F(WebTextureLoaderTest, WebPFilesGoToTheBrowserAlone) {
    const std::string path = write("level.png", lossyStating(2048, 1536));
    test::pageDecodeRequests().clear();
    LoadedTexture out;
    std::string error;
    ASSERT_TRUE(loader_.loadFile(path, out, error)) << error;
    EXPECT_EQ(out.pixelWidth, 2048);
    EXPECT_EQ(out.pixelHeight, 1536);
    EXPECT_EQ(test::pageDecodeRequests(), std::vector<std::string>{path});
    ASSERT_NE(out.handle, nullptr);
    EXPECT_FALSE(static_cast<WebTexture*>(out.handle.get())->readyToUpload());

    LoadedTexture mem;
    EXPECT_FALSE(loader_.loadMemory(kLossy, mem, error));
    EXPECT_NE(error.find("only the browser decodes"), std::string::npos) << error;
    EXPECT_EQ(mem.handle, nullptr);
    Image pixels;
    EXPECT_FALSE(decodePictureFile(path, pixels, error));
    EXPECT_NE(error.find("only the browser decodes"), std::string::npos) << error;

    const std::string bad = write("bad.png", cut(kLossy, 60));
    EXPECT_FALSE(loader_.loadFile(bad, mem, error));
    EXPECT_NE(error.find("cut-off WebP picture"), std::string::npos) << error;
}

}  // namespace
}  // namespace q2d
