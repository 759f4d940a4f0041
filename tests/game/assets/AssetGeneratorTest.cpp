// The generator's refusal to run without a usable font.

#include <gtest/gtest.h>

#include "tests/game/assets/AssetTestSupport.h"

namespace {

using namespace asset_test;

struct BadFont {
    const char* name;
    const char* contents;  // null: the file does not exist
};

class GeneratorFont : public ::testing::TestWithParam<BadFont> {};

TEST_P(GeneratorFont, FailsNamingTheFontAndWritesNothing) {
    ASSERT_TRUE(fs::exists(generatorExecutable()))
        << generatorExecutable() << " has not been built";
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const fs::path font = scratch.path() / "font.ttf";
    if (GetParam().contents) {
        const std::string c = GetParam().contents;
        writeBytes(font, std::vector<uint8_t>(c.begin(), c.end()));
    }
    const fs::path out = scratch.path() / "out";
    const RunResult r = runProgram(
        generatorExecutable(), {"--out", out.string(), "--font", font.string()}, scratch.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(font.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out)) << "nothing is written without a font";
}

const BadFont kBadFonts[] = {
    {"Missing", nullptr},
    {"Empty", ""},
    {"NotAFont", "this is not a TrueType font"},
};

INSTANTIATE_TEST_SUITE_P(AssetGenerator, GeneratorFont, ::testing::ValuesIn(kBadFonts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssetGenerator, WithoutAnOutputFolderItExplainsItsUse) {
    ASSERT_TRUE(fs::exists(generatorExecutable()));
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    const RunResult r = runProgram(generatorExecutable(), {"--font", "x.ttf"}, scratch.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--out"), std::string::npos) << r.err;
}

}  // namespace
