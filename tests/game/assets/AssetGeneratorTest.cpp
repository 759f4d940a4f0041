// The generator and the review-sheet tool as programs: what they refuse, and that the same
// inputs give the same bytes.

#include <gtest/gtest.h>

#include <set>

#include "tests/game/assets/AssetTestSupport.h"

namespace {

using namespace asset_test;

struct BadFont {
    const char* name;
    const char* option;    // which of the two fonts is broken
    // An empty string is not null: it creates a file of no bytes, which is a separate case from a
    // missing one.
    const char* contents;  // null: the file does not exist
};

class GeneratorFont : public ::testing::TestWithParam<BadFont> {};

// Only one of the two fonts is bad in each run and the other is the real one, so the error must
// name the bad path. Exit code 1 stands for an input that can't be used, as opposed to the 2
// expected for wrong arguments.
TEST_P(GeneratorFont, FailsNamingTheFontAndWritesNothing) {
    ASSERT_TRUE(fs::exists(generatorExecutable()))
        << generatorExecutable() << " has not been built";
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path bad = scratch.path() / "font.ttf";
    // With null contents nothing is written, so the path passed to the generator points at no
    // file.
    if (GetParam().contents) {
        const std::string c = GetParam().contents;
        writeBytes(bad, std::vector<uint8_t>(c.begin(), c.end()));
    }
    // Converted to std::string so that the text is compared, not the two pointers.
    const bool badText = std::string(GetParam().option) == "--font";
    const fs::path font = badText ? bad : generatorFont();
    const fs::path emoji = badText ? generatorEmoji() : bad;
    const fs::path out = scratch.path() / "out";
    const RunResult r =
        runProgram(generatorExecutable(),
                   {"--out", out.string(), "--font", font.string(), "--emoji", emoji.string()},
                   scratch.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(bad.string()), std::string::npos) << r.err;
    // This also holds when the output directory itself was never created.
    EXPECT_FALSE(fs::exists(out / "Final_Images")) << "no picture is written without its font";
}

const BadFont kBadFonts[] = {
    {"MissingFont", "--font", nullptr},
    {"EmptyFont", "--font", ""},
    {"TextNotAFont", "--font", "this is not a TrueType font"},
    {"MissingEmoji", "--emoji", nullptr},
    {"EmojiNotAFont", "--emoji", "this is not a TrueType font"},
};

INSTANTIATE_TEST_SUITE_P(AssetGenerator, GeneratorFont, ::testing::ValuesIn(kBadFonts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssetGenerator, MissingArgumentsAreExplained) {
    ASSERT_TRUE(fs::exists(generatorExecutable()));
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    // Each row leaves out or spoils one argument and gives the option that the message must
    // mention. The font files named here are never created, yet the expected code is 2 and not the
    // 1 of a missing font, so the arguments have to be rejected before any font is opened.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--font", "x.ttf", "--emoji", "y.ttf"}, "--out"},
        {{"--out", "o", "--emoji", "y.ttf"}, "--font"},
        {{"--out", "o", "--font", "x.ttf"}, "--emoji"},
        {{"--out", "o", "--font", "x.ttf", "--emoji", "y.ttf", "--jobs", "0"}, "--jobs"},
    };
    for (const auto& [args, named] : cases) {
        const RunResult r = runProgram(generatorExecutable(), args, scratch.path());
        EXPECT_EQ(r.exitCode, 2) << named;
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
    }
}

// A second run, with a different number of workers, writes byte for byte what the build wrote.
TEST(AssetGenerator, SameInputsGiveTheSameBytes) {
    ASSERT_TRUE(fs::exists(generatorExecutable()));
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path out = scratch.path() / "out";
    // Takes the same fonts as the build, since the comparison below is against the asset root the
    // build produced. Only the number of jobs is set apart.
    const RunResult r = runProgram(generatorExecutable(),
                                   {"--out", out.string(), "--font", generatorFont().string(),
                                    "--emoji", generatorEmoji().string(), "--jobs", "3"},
                                   scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    size_t compared = 0;
    // Directory iteration has no fixed order; a sorted set makes the file named in the failure
    // message the same on every run.
    std::set<std::string> differing;
    // The walk covers what this run wrote, so a file that exists only in the asset root isn't
    // noticed here. The count after the loop guards against a run that wrote too little.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path rel = fs::relative(entry.path(), out);
        ++compared;
        if (readBytes(entry.path()) != readBytes(assetRoot() / rel)) {
            differing.insert(rel.string());
        }
    }
    EXPECT_GT(compared, 300u) << "the generator wrote less than the game reads";
    // Dereferencing begin() is fine because gtest evaluates the streamed message only on failure,
    // when the set has at least one entry.
    EXPECT_TRUE(differing.empty())
        << differing.size() << " files differ, the first " << *differing.begin();
}

TEST(AssetGenerator, FontLicencesShipBesideTheAssets) {
    for (const char* package : {"fonts-liberation2", "fonts-noto-color-emoji"}) {
        const fs::path source = fs::path("/usr/share/doc") / package / "copyright";
        if (!fs::exists(source)) {
            continue;  // the package's notice is not installed here; nothing to copy
        }
        const fs::path copy = assetRoot() / "licenses" / (std::string(package) + ".txt");
        ASSERT_TRUE(fs::exists(copy)) << copy;
        // The notice must be an exact copy, so a package update that changes it fails here until
        // the assets are generated again.
        EXPECT_EQ(readBytes(copy), readBytes(source)) << copy;
    }
}

TEST(ReviewSheet, OneLevelBecomesOnePicture) {
    ASSERT_TRUE(fs::exists(reviewSheetExecutable()));
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path out = scratch.path() / "sheets";
    const RunResult r = runProgram(
        reviewSheetExecutable(),
        {"--assets", assetRoot().string(), "--out", out.string(), "--level", "3"}, scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        written.push_back(entry.path().filename().string());
    }
    // Comparing the whole list also rules out sheets for other levels and leftover files in the
    // output directory.
    EXPECT_EQ(written, std::vector<std::string>{"level_3.png"});
    const std::optional<Rgba> sheet = decodeRgbaPng(readBytes(out / "level_3.png"));
    ASSERT_TRUE(sheet.has_value());
    // Room for the whole 1024 x 768 screen, and the screen is the level's own scene: a pixel
    // away from every object matches the background picture.
    EXPECT_GE(sheet->width, 1024);
    EXPECT_GE(sheet->height, 768);
    const std::optional<Rgba> bg =
        decodeRgbaPng(readBytes(assetRoot() / "Final_Images/Gameplay/level_3/Level_3_BG.png"));
    ASSERT_TRUE(bg.has_value());
    // Converts a screen row to a sheet row: in a sheet 800 high the strip is 32, so the screen's
    // (500, 40) is read at (500, 72). This relies on the screen reaching the bottom edge of the
    // sheet and starting at its left edge.
    const int top = sheet->height - 768;  // the title strip sits above the screen
    // These points have to stay clear of level 3's objects; if the level's layout changes, they
    // may need to move. Only the three colour channels are compared, with a tolerance of 2, and
    // alpha is left out.
    for (auto [x, y] : {std::pair{500, 40}, {20, 740}, {1000, 20}}) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(sheet->at(x, y + top)[c], bg->at(x, y)[c], 2) << x << "," << y;
        }
    }
}

TEST(ReviewSheet, BadRequestsAndMissingPicturesAreReported) {
    ASSERT_TRUE(fs::exists(reviewSheetExecutable()));
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path empty = scratch.path() / "empty";
    // The root exists but holds nothing, so the failure has to be about the level's background
    // picture and not about the directory.
    fs::create_directories(empty);
    const RunResult missing = runProgram(
        reviewSheetExecutable(),
        {"--assets", empty.string(), "--out", (scratch.path() / "o").string(), "--level", "2"},
        scratch.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Level_2_BG.png"), std::string::npos) << missing.err;

    // The asset root is the complete one here, so only the level can be at fault. Level 2 was
    // accepted as a request above, which makes "2x" the case for a number with trailing text: it
    // must be refused, not read as 2.
    for (const char* level : {"0", "11", "2x"}) {
        const RunResult r = runProgram(reviewSheetExecutable(),
                                       {"--assets", assetRoot().string(), "--out",
                                        (scratch.path() / "o").string(), "--level", level},
                                       scratch.path());
        EXPECT_EQ(r.exitCode, 2) << level;
        EXPECT_NE(r.err.find("--level"), std::string::npos) << r.err;
    }
}

}  // namespace
