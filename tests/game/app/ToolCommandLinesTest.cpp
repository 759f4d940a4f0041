// The generator and the review-sheet tool read their command lines with the game's rules:
// the same mistakes are refused with exit status 2 and a line naming the option, and their
// help lists what they take.

#include <gtest/gtest.h>

#include "tests/game/assets/AssetTestSupport.h"

namespace {

using namespace asset_test;

#ifdef QUILLORY_TEST_ASSETGEN

TEST(ToolCommandLines, MistakesExitWithTwoAndNameTheOption) {
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    // Only the path is made here, not the folder, so finding it later means that a tool wrote
    // something.
    const std::string out = (scratch.path() / "out").string();
    const std::string font = generatorFont().string(), emoji = generatorEmoji().string();
    const std::string assets = assetRoot().string();
    struct Case {
        fs::path program;
        std::vector<std::string> args;
        std::string says;
    };
    // Each line holds one mistake among otherwise well-formed options, so the message can be
    // pinned to it. In the second, --jobs must not be swallowed as the file for --notice; in the
    // sixth, a good --level=3 doesn't excuse the later "x".
    const Case cases[] = {
        {generatorExecutable(),
         {"--out", "", "--font", font, "--emoji", emoji},
         "--out needs a value"},
        {generatorExecutable(),
         {"--out", out, "--font", font, "--emoji", emoji, "--notice", "--jobs", "2"},
         "--notice needs a value"},
        {generatorExecutable(),
         {"--out=" + out, "--font=" + font, "--emoji=" + emoji, "--jobs=two"},
         "--jobs wants a whole number from 1 to 64, not 'two'"},
        {generatorExecutable(),
         {"--out", out, "--font", font, "--emo", emoji},
         "unknown option --emo"},
        {reviewSheetExecutable(), {"--assets", assets, "--out="}, "--out needs a value"},
        {reviewSheetExecutable(),
         {"--assets=" + assets, "--out", out, "--level=3", "--level", "x"},
         "--level wants a whole number from 1 to 10, not 'x'"},
        {reviewSheetExecutable(), {"--assets", assets, "--out", out, "3"}, "unknown option 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.filename().string() + ": " + c.says);
        const RunResult r = runProgram(c.program, c.args, scratch.path());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: "), std::string::npos) << r.err;
        // The cases share this path, so output left by one would fail the later ones too.
        EXPECT_FALSE(fs::exists(out)) << "nothing is written";
    }
}

TEST(ToolCommandLines, HelpListsEveryOption) {
    ScratchDir scratch;
    ASSERT_TRUE(scratch.ok());
    // Options are written with their value names, just as the help prints them.
    const std::pair<fs::path, std::vector<std::string>> tools[] = {
        {generatorExecutable(),
         {"--out DIR", "--font FILE.ttf", "--emoji FILE.ttf", "--notice FILE", "--icons DIR",
          "--jobs N", "--help"}},
        {reviewSheetExecutable(), {"--assets DIR", "--out DIR", "--level N", "--help"}},
    };
    for (const auto& [program, options] : tools) {
        SCOPED_TRACE(program.filename().string());
        // No folder or font is given, so this also shows that --help lifts those demands. The help
        // is looked for on standard output, while mistakes are looked for on the error stream.
        const RunResult r = runProgram(program, {"--help"}, scratch.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& o : options) {
            // The two spaces in front tie the match to the start of an entry, so "-h, --help"
            // would not satisfy "--help". The space behind keeps "--level N" from matching a
            // longer value name.
            EXPECT_NE(r.out.find("  " + o + " "), std::string::npos) << o << " in\n" << r.out;
        }
    }
}

#endif  // QUILLORY_TEST_ASSETGEN

}  // namespace
