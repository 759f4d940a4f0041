/*
 * Checks how the headless texture loader accepts and refuses pictures, from files, from memory and
 * from decoded pixels. The helpers at the top build PNG data byte by byte, so that one part can be
 * made wrong while the rest stays correct. The broken pictures go through loadMemory() and,
 * written to a temporary directory, through loadFile(), and both must give the same reason.
 * loadCount() is compared at the end of several tests, as only successful loads may raise it.
 */
#include "engine/backends/headless/HeadlessTextureLoader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/image/PngInfo.h"
#include "tests/engine/support/BadPictures.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Writes the highest byte first, the order PNG uses for its numbers: 0x01020304 becomes 1, 2, 3,
// 4.
void putU32(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Adds a whole chunk: length, four letters of type, data, checksum. The type needs at least four
// characters, of which exactly four are copied.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putU32(out, static_cast<uint32_t>(data.size()));
    // Kept as an index and not as a pointer, because the inserts that follow may move the vector's
    // memory.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length field, hence 4 + data.size() bytes from
    // the type on.
    putU32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, 4 + data.size())));
}

// The header data is 13 bytes: two sizes of four bytes each, then depth, colour type, compression,
// filter and interlace. Values are not checked, so callers can ask for impossible ones.
Bytes ihdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType) {
    Bytes d;
    putU32(d, width);
    putU32(d, height);
    d.insert(d.end(), {depth, colorType, 0, 0, 0});
    return d;
}

// A real, decodable RGBA picture: every row filter byte 0, pixels a simple gradient.
Bytes makePng(uint32_t width, uint32_t height) {
    // Each row is one filter byte plus four bytes per pixel; a picture 37 wide has rows of 1 + 148
    // = 149 bytes.
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < width; ++x) {
            raw.insert(raw.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128, 255});
        }
    }
    // compressBound() gives the largest size the result can need. compress() then puts the true
    // length into packedSize, and the buffer is cut down to it; otherwise the chunk would carry
    // unused bytes at its end.
    uLongf packedSize = compressBound(raw.size());
    Bytes packed(packedSize);
    // EXPECT is used because a fatal ASSERT returns without a value and cannot stand in a function
    // that returns Bytes.
    EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), raw.size()), Z_OK);
    packed.resize(packedSize);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", ihdrData(width, height, 8, 6));
    // A text chunk between header and pixels makes the reader step over a chunk it has no use for.
    putChunk(png, "tEXt", Bytes{'a', 0, 'b'});
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

// Signature plus a header chunk (with a correct checksum) and nothing else yet.
Bytes headerOnly(const Bytes& ihdr) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", ihdr);
    return png;
}

class HeadlessTextureLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillory-png-XXXXXX").string();
        // mkdtemp() writes the final name into the string, so dir_ is taken from it only after the
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        // The byte count is given, so zero bytes inside the picture are written too. The stream
        // closes when the function returns, before the caller can open the path.
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir_;
    q2d::HeadlessTextureLoader loader_;
};

TEST_F(HeadlessTextureLoaderTest, ReadsTheRealSizeOfAPngFile) {
    const Bytes png = makePng(37, 21);
    const std::string path = write("picture.png", png);

    q2d::LoadedTexture fromFile;
    std::string error;
    ASSERT_TRUE(loader_.loadFile(path, fromFile, error)) << error;
    EXPECT_EQ(fromFile.pixelWidth, 37);
    EXPECT_EQ(fromFile.pixelHeight, 21);
    // The loaded texture holds its handle by a base type; the cast gives null if the loader made
    // some other kind.
    auto* handle = dynamic_cast<q2d::HeadlessTexture*>(fromFile.handle.get());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->width, 37);
    EXPECT_EQ(handle->height, 21);

    q2d::LoadedTexture fromMemory;
    ASSERT_TRUE(loader_.loadMemory(png, fromMemory, error)) << error;
    EXPECT_EQ(fromMemory.pixelWidth, 37);
    EXPECT_EQ(fromMemory.pixelHeight, 21);
    // Loading from a file and loading from memory count once each.
    EXPECT_EQ(loader_.loadCount(), 2);
}

TEST_F(HeadlessTextureLoaderTest, HeaderFieldsAreRead) {
    struct Case {
        uint32_t width, height;
        uint8_t depth, colorType;
    };
    // Several cases sit on a limit: 8192 is the longest side accepted, and 4096 by 4096 is the
    // greatest number of pixels, 16777216. The others vary depth and colour type among allowed
    // pairs.
    const std::vector<Case> cases = {
        {1, 1, 1, 0},       {8192, 1, 16, 2}, {3, 8192, 4, 3},
        {4096, 4096, 8, 6}, {640, 480, 8, 4}, {2, 2, 16, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " type " << int(c.colorType));
        Bytes png = headerOnly(ihdrData(c.width, c.height, c.depth, c.colorType));
        // Three arbitrary bytes are enough as pixel data: reading the information walks the chunks
        // but does not unpack them.
        putChunk(png, "IDAT", {1, 2, 3});
        putChunk(png, "IEND", {});
        q2d::PngInfo info;
        std::string error;
        ASSERT_TRUE(q2d::PngInfo::read(png, info, error)) << error;
        EXPECT_EQ(info.width, int(c.width));
        EXPECT_EQ(info.height, int(c.height));
        EXPECT_EQ(info.bitDepth, c.depth);
        EXPECT_EQ(info.colorType, c.colorType);
    }
}

TEST_F(HeadlessTextureLoaderTest, BrokenPicturesFailWithAReason) {
    const Bytes good = makePng(4, 3);
    // Takes its picture by value, so the chunks are added to a copy.
    auto withIdatAndEnd = [](Bytes png) {
        putChunk(png, "IDAT", {1, 2, 3});
        putChunk(png, "IEND", {});
        return png;
    };
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* reason;
    };
    // A complete header chunk ends at byte 8 + 4 + 4 + 13 + 4 = 33, so 30 bytes cut it short. The
    // end chunk is 12 bytes long: dropping 12 leaves the picture whole but without its end, and
    // dropping 20 also takes 8 bytes from the pixel chunk. 8193 is one over the longest side, and
    // 4097 * 4096 = 16781312 is over the pixel limit with both sides allowed.
    const std::vector<Case> cases = {
        {"empty", [] { return Bytes{}; }, "not a PNG picture"},
        {"text file", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n', 0, 0, 0}; },
         "not a PNG picture"},
        {"JPEG", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0}; },
         "not a PNG picture"},
        {"signature only", [&] { return Bytes(good.begin(), good.begin() + 8); },
         "cut-off PNG header"},
        {"header cut short", [&] { return Bytes(good.begin(), good.begin() + 30); },
         "cut-off PNG header"},
        {"first chunk not IHDR",
         [&] {
             Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
             // The data has the 13 bytes of a proper header, so only the chunk type is wrong.
             putChunk(png, "IDAT", Bytes(13, 0));
             return png;
         },
         "no IHDR first"},
        {"header of the wrong length",
         [&] {
             Bytes data = ihdrData(4, 3, 8, 6);
             // This makes 14 bytes, and the checksum is computed over all of them, so the length
             // is the only thing to refuse.
             data.push_back(0);
             return withIdatAndEnd(headerOnly(data));
         },
         "no IHDR first"},
        {"header checksum wrong",
         [&] {
             Bytes png = good;
             // The width starts at 16, after 8 bytes of signature, 4 of length and 4 of type. Its
             // lowest byte is the fourth, and 4 becomes 5, a size that would be accepted
             // otherwise.
             png[16 + 3] ^= 0x01;  // width changed, checksum not
             return png;
         },
         "checksum"},
        {"zero width", [&] { return withIdatAndEnd(headerOnly(ihdrData(0, 3, 8, 6))); },
         "zero size"},
        {"zero height", [&] { return withIdatAndEnd(headerOnly(ihdrData(3, 0, 8, 6))); },
         "zero size"},
        // The bounds of the SDL back end: what it refuses must not pass here.
        {"too wide", [&] { return withIdatAndEnd(headerOnly(ihdrData(8193, 3, 8, 6))); },
         "too large"},
        {"too many pixels", [&] { return withIdatAndEnd(headerOnly(ihdrData(4097, 4096, 8, 6))); },
         "too large"},
        {"huge", [&] { return withIdatAndEnd(headerOnly(ihdrData(0xFFFFFFFF, 0xFFFFFFFF, 8, 6))); },
         "too large"},
        {"unknown colour type", [&] { return withIdatAndEnd(headerOnly(ihdrData(4, 3, 8, 5))); },
         "unknown format"},
        {"depth not allowed for the type",
         [&] { return withIdatAndEnd(headerOnly(ihdrData(4, 3, 4, 6))); }, "unknown format"},
        {"unknown interlace",
         [&] {
             Bytes data = ihdrData(4, 3, 8, 6);
             // Byte 12 is the interlace method, for which PNG defines only 0 and 1.
             data[12] = 2;
             return withIdatAndEnd(headerOnly(data));
         },
         "unknown format"},
        {"cut off before the end chunk", [&] { return Bytes(good.begin(), good.end() - 12); },
         "no end chunk"},
        {"cut off inside the pixel data", [&] { return Bytes(good.begin(), good.end() - 20); },
         "cut-off PNG"},
        {"chunk length beyond the file",
         [&] {
             Bytes png = headerOnly(ihdrData(4, 3, 8, 6));
             // The largest length PNG allows, 2147483647, so it passes the limit and must be
             // caught by comparing it with the bytes left.
             putU32(png, 0x7FFFFFFF);
             png.insert(png.end(), {'I', 'D', 'A', 'T', 0, 0, 0, 0});
             return png;
         },
         "runs past the end"},
        {"chunk length over the limit",
         [&] {
             Bytes png = headerOnly(ihdrData(4, 3, 8, 6));
             // One more than the largest length allowed, so it is refused as broken, whatever the
             // file's size.
             putU32(png, 0x80000000u);
             png.insert(png.end(), {'I', 'D', 'A', 'T', 0, 0, 0, 0});
             return png;
         },
         "broken PNG chunk"},
        {"chunk type not letters",
         [&] {
             Bytes png = headerOnly(ihdrData(4, 3, 8, 6));
             // '@' comes directly before 'A' in ASCII, so this catches a letter range that starts
             // one too early.
             putChunk(png, "ID@T", {1});
             putChunk(png, "IEND", {});
             return png;
         },
         "broken PNG chunk"},
        {"no pixel data",
         [&] {
             Bytes png = headerOnly(ihdrData(4, 3, 8, 6));
             putChunk(png, "IEND", {});
             return png;
         },
         "without picture data"},
        {"second header",
         [&] {
             Bytes png = headerOnly(ihdrData(4, 3, 8, 6));
             // The repeated header is correct in itself; only its being there a second time is
             // wrong.
             putChunk(png, "IHDR", ihdrData(4, 3, 8, 6));
             putChunk(png, "IDAT", {1});
             putChunk(png, "IEND", {});
             return png;
         },
         "second header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.make();
        q2d::LoadedTexture out;
        std::string error;
        EXPECT_FALSE(loader_.loadMemory(bytes, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out.handle, nullptr);

        // Cleared so that the text left by loadMemory() cannot satisfy the check on loadFile().
        error.clear();
        EXPECT_FALSE(loader_.loadFile(write("broken.png", bytes), out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(loader_.loadCount(), 0);
}

// How this loader words each kind of refusal.
const char* reasonOf(q2d::test::Refusal r) {
    using q2d::test::Refusal;
    // There is no default, so a compiler that warns about switches can point out a new kind of
    // refusal that has no wording here.
    switch (r) {
        case Refusal::Missing:
            return "no such file";
        case Refusal::Empty:
        case Refusal::NotPng:
            return "not a PNG picture";
        case Refusal::CutHeader:
            return "cut-off PNG header";
        case Refusal::UnreadablePng:
            return "cut-off PNG";
        case Refusal::TooLarge:
            return "too large";
    }
    return "?";
}

// The bad files every loader refuses (tests/engine/support/BadPictures.h).
TEST_F(HeadlessTextureLoaderTest, BadFilesAreRefusedAsByEveryLoader) {
    for (const q2d::test::BadPicture& c : q2d::test::badPictures()) {
        SCOPED_TRACE(c.name);
        const bool missing = c.refusal == q2d::test::Refusal::Missing;
        // The missing case needs a name that is never written, while the other cases overwrite one
        // file in turn.
        const std::string path =
            missing ? (dir_ / "absent.png").string() : write("bad.png", c.bytes);
        q2d::LoadedTexture out;
        std::string error;
        EXPECT_FALSE(loader_.loadFile(path, out, error));
        EXPECT_NE(error.find(reasonOf(c.refusal)), std::string::npos) << error;
        EXPECT_EQ(out.handle, nullptr);
        // A missing file has no counterpart in memory, so only loadFile() is tried for it.
        if (!missing) {
            error.clear();
            EXPECT_FALSE(loader_.loadMemory(c.bytes, out, error));
            EXPECT_NE(error.find(reasonOf(c.refusal)), std::string::npos) << error;
            EXPECT_EQ(out.handle, nullptr);
        }
    }
    EXPECT_EQ(loader_.loadCount(), 0);
}

TEST_F(HeadlessTextureLoaderTest, FilesThatAreNotThereOrNotFilesFail) {
    q2d::LoadedTexture out;
    std::string error;
    EXPECT_FALSE(loader_.loadFile((dir_ / "missing.png").string(), out, error));
    EXPECT_EQ(error, "no such file");
    EXPECT_FALSE(loader_.loadFile(dir_.string(), out, error));
    EXPECT_EQ(error, "not a regular file");
}

TEST_F(HeadlessTextureLoaderTest, DecodedImagesKeepTheirSize) {
    struct Case {
        int width, height;
        size_t bytes;
        bool ok;
    };
    // The pixel data must be exactly width * height * 4 bytes: 1024 for 16 by 16, so 768 fails. In
    // the cases with 0 and 8193 the byte count fits the size, which leaves the size itself as the
    // reason to refuse.
    const std::vector<Case> cases = {
        {16, 16, 16 * 16 * 4, true}, {1, 3, 12, true},  {16, 16, 16 * 16 * 3, false},
        {0, 16, 0, false},           {-1, 1, 4, false}, {8193, 1, 8193 * 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.bytes);
        q2d::Image image;
        image.width = c.width;
        image.height = c.height;
        // Sized from the case and not from width and height, so that the two can disagree.
        image.rgba.resize(c.bytes);
        q2d::LoadedTexture out;
        std::string error;
        EXPECT_EQ(loader_.loadImage(image, out, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(out.pixelWidth, c.width);
            EXPECT_EQ(out.pixelHeight, c.height);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
