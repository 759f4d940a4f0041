/*
 * Checks the made-up text metrics of the headless rasterizer, which needs a font file that looks
 * genuine but never real glyphs. Each test gets its own temporary directory with a small fake font
 * in it. measure() and render() are then called on that font, or on a file written to be refused,
 * and the results are compared with sizes worked out by hand.
 */
#include "engine/backends/headless/HeadlessFontRasterizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HeadlessFontRasterizerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillory-font-XXXXXX").string();
        // mkdtemp() replaces the six X characters in the string itself, so it needs a writable
        // buffer, and dir_ can be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        static constexpr char kFakeFont[] = "\0\1\0\0rest of the font";  // its NUL too
        // The length is passed explicitly because the data begins with a zero byte; built from the
        // pointer alone, the string would be empty.
        font_ = write("Fonts/font.ttf", std::string(kFakeFont, sizeof kFakeFont));
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code remove_all() reports file system errors there instead of throwing out
        // of the teardown.
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before the path is returned. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path dir_;
    std::string font_;
    q2d::HeadlessFontRasterizer fonts_;
};

TEST_F(HeadlessFontRasterizerTest, FontFilesAreRecognisedByTheirFirstBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // Only the first four bytes decide. Cases with zero bytes carry an explicit length, as a plain
    // literal would stop at the first zero; the three-byte case is a TrueType start with one byte
    // missing.
    const std::vector<Case> cases = {
        {"TrueType", std::string("\0\1\0\0xxxx", 8), true},
        {"old Apple TrueType", "truexxxx", true},
        {"OpenType with outlines", "OTTOxxxx", true},
        {"empty", "", false},
        {"too short", std::string("\0\1\0", 3), false},
        {"PNG picture", "\x89PNG\r\n\x1a\n", false},
        {"font collection", "ttcfxxxx", false},
        {"web font", "wOFFxxxx", false},
        {"text", "hello world", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("candidate.ttf", c.bytes);
        q2d::Size size;
        std::string error;
        EXPECT_EQ(fonts_.measure(path, 10, "Hi", size, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("not a TrueType/OpenType font"), std::string::npos);
        }
    }
}

TEST_F(HeadlessFontRasterizerTest, MissingFontFails) {
    q2d::Size size;
    std::string error;
    EXPECT_FALSE(fonts_.measure((dir_ / "none.ttf").string(), 10, "Hi", size, error));
    EXPECT_EQ(error, "no such file");
    // The directory exists, so it gets a different reason from the path that is absent.
    EXPECT_FALSE(fonts_.measure(dir_.string(), 10, "Hi", size, error));
    EXPECT_EQ(error, "not a regular file");
}

TEST_F(HeadlessFontRasterizerTest, MetricsFollowTheFixedRule) {
    struct Case {
        std::string text;
        float fontSize;
        float width;
        float height;
    };
    // Width is 0.6 of the font size for each code point, and height is 1.2 of the font size.
    // "Score: 100" at 10 has ten code points: 10 * 6 = 60 wide and 12 high. A newline counts as
    // one more code point and adds no second line, so "a\nb" is 3 * 6 = 18 wide and still 12 high.
    const std::vector<Case> cases = {
        {"", 20, 0, 24},
        {"-5", 30, 36, 36},
        {"Score: 100", 10, 60, 12},
        {"caf\xC3\xA9", 10, 24, 12},                   // four code points, five bytes
        {"\xE2\x98\x85\xF0\x9F\x8E\x88", 10, 12, 12},  // two code points, seven bytes
        {"a\nb", 10, 18, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        q2d::Size size;
        std::string error;
        ASSERT_TRUE(fonts_.measure(font_, c.fontSize, c.text, size, error)) << error;
        EXPECT_FLOAT_EQ(size.width, c.width);
        EXPECT_FLOAT_EQ(size.height, c.height);
    }
}

TEST_F(HeadlessFontRasterizerTest, RenderGivesATextureOfTheMeasuredSize) {
    q2d::LoadedTexture out;
    q2d::Size points;
    std::string error;
    ASSERT_TRUE(fonts_.render(font_, 25, "Level 1", out, points, error)) << error;
    EXPECT_FLOAT_EQ(points.width, 105);
    EXPECT_FLOAT_EQ(points.height, 30);
    EXPECT_EQ(out.pixelWidth, 105);
    EXPECT_EQ(out.pixelHeight, 30);
    ASSERT_NE(out.handle, nullptr);

    // The same out and points are used again, so the second result must replace the first. Two
    // code points at size 11 give 2 * 6.6 = 13.2 points, and the height is 1.2 * 11 = 13.2 too.
    ASSERT_TRUE(fonts_.render(font_, 11, "ab", out, points, error)) << error;
    EXPECT_EQ(out.pixelWidth, 14) << "13.2 points round up to whole pixels";
    EXPECT_EQ(out.pixelHeight, 14);
}

TEST_F(HeadlessFontRasterizerTest, SizesOutOfRangeFail) {
    // NaN needs its own case because every ordered comparison with it is false, so a test for "too
    // small or too large" alone would let it through.
    const float bad[] = {0.0f, -3.0f, 1025.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float fontSize : bad) {
        SCOPED_TRACE(fontSize);
        q2d::LoadedTexture out;
        q2d::Size points;
        std::string error;
        EXPECT_FALSE(fonts_.render(font_, fontSize, "x", out, points, error));
        EXPECT_EQ(error, "font size out of range");
        EXPECT_EQ(out.handle, nullptr);
    }
    q2d::Size size;
    std::string error;
    EXPECT_FALSE(fonts_.measure(font_, 10, std::string(64 * 1024 + 1, 'x'), size, error));
    EXPECT_EQ(error, "text too long");
    // Both limits are inclusive: size 1024 and 65536 bytes of text pass together, while 1025 and
    // 65537 were refused above.
    EXPECT_TRUE(fonts_.measure(font_, 1024, std::string(64 * 1024, 'x'), size, error));
}

}  // namespace
