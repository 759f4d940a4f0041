/*
 * Checks the two parsers behind the command line: parseLevelList, which turns text into level
 * numbers, and parseCommandLine, which returns the options or, on a mistake, nothing and a message
 * in the error string. Level lists are tested twice, once against literal numbers and once against
 * bounds computed from assets::kLevelCount. The options test first parses argument lists that must
 * succeed, then walks a table of bad ones and looks for a given phrase in each message. Argument
 * lists are passed without a program name in front.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "shell/catalogue/LevelTable.h"

namespace {

// These rows are written for a table of ten levels: "1-10" passes while "11" does not. A change of
// the level count needs them changed, and the "1-11" row of the options test too.
TEST(CommandLine, LevelListsAsWrittenByPeople) {
    struct Case {
        std::string text;
        // nullopt means the whole text is refused: "2,,3" does not yield 2 and 3, and "5-2" is not
        // turned round.
        std::optional<std::vector<int>> levels;
    };
    const std::vector<Case> cases = {
        {"3", std::vector<int>{3}},
        {"1-10", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"2,5", std::vector<int>{2, 5}},
        {"1-3,7", std::vector<int>{1, 2, 3, 7}},
        {"0", std::nullopt},
        {"11", std::nullopt},
        {"5-2", std::nullopt},
        {"1-", std::nullopt},
        {"", std::nullopt},
        {"2,,3", std::nullopt},
        {"x", std::nullopt},
        {"3 ", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes keep the empty text and the trailing space of "3 " visible in a failure.
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(parseLevelList(c.text), c.levels);
    }
}

// The last level is the level table's last row, whatever the count.
TEST(CommandLine, LevelListsEndAtTheTablesLastLevel) {
    const std::string last = std::to_string(assets::kLevelCount);
    std::vector<int> all;
    for (int level = 1; level <= assets::kLevelCount; ++level) {
        all.push_back(level);
    }
    EXPECT_EQ(parseLevelList("1-" + last), all);
    EXPECT_EQ(parseLevelList(last), std::vector<int>{assets::kLevelCount});
    EXPECT_EQ(parseLevelList(std::to_string(assets::kLevelCount + 1)), std::nullopt);
    EXPECT_EQ(parseLevelList("2-" + std::to_string(assets::kLevelCount + 1)), std::nullopt);
}

TEST(CommandLine, OptionsAndTheirMistakes) {
    std::string error;
    // --wrong-taps and --seed need --autoplay, which itself needs --headless, so a list that sets
    // them all must carry all four.
    auto ok = parseCommandLine({"--headless", "--autoplay", "2,5", "--wrong-taps", "3", "--seed",
                                "9", "--size", "1280x768", "--data-dir", "/tmp/q"},
                               error);
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(ok->headless);
    EXPECT_EQ(ok->autoplayLevels, (std::vector<int>{2, 5}));
    EXPECT_EQ(ok->wrongTaps, 3);
    EXPECT_EQ(ok->seed, 9u);
    EXPECT_EQ(ok->width, 1280);
    EXPECT_EQ(ok->height, 768);
    EXPECT_EQ(ok->dataDir, "/tmp/q");

    // The same with every value written after '=', and -h for --help.
    auto joined = parseCommandLine({"--headless", "--autoplay=2,5", "--wrong-taps=3", "--seed=9",
                                    "--size=1280x768", "--data-dir=/tmp/q", "-h"},
                                   error);
    ASSERT_TRUE(joined) << error;
    EXPECT_EQ(joined->autoplayLevels, ok->autoplayLevels);
    EXPECT_EQ(joined->wrongTaps, 3);
    EXPECT_EQ(joined->seed, 9u);
    EXPECT_EQ(joined->width, 1280);
    EXPECT_EQ(joined->dataDir, "/tmp/q");
    EXPECT_TRUE(joined->help);

    // The largest view taken, either way round.
    for (const char* largest : {"3840x2160", "2160x3840"}) {
        auto big = parseCommandLine({"--size", largest}, error);
        ASSERT_TRUE(big) << largest << ": " << error;
        // One product serves both orientations, since 3840 x 2160 and 2160 x 3840 both make
        // 8294400 pixels.
        EXPECT_EQ(int64_t{big->width} * big->height, int64_t{3840} * 2160);
    }

    // Each row pairs arguments with a phrase of the expected message. The size rows separate two
    // bounds: 3841x600 breaks only the side limit, while 3840x3840 has allowed sides but 14745600
    // pixels, over the 8294400 allowed.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--autoplay", "3"}, "--autoplay needs --headless"},
        {{"--headless", "--screenshot-dir", "/tmp/s"}, "--screenshot-dir needs --autoplay"},
        {{"--size", "big"}, "--size wants"},
        {{"--size", "10x10"}, "--size wants"},
        {{"--size", "12x"}, "not '12x'"},
        {{"--size"}, "--size needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--headless", "--autoplay", "1-11"}, "not '1-11'"},
        {{"--wrong-taps", "-1"}, "--wrong-taps wants"},
        {{"--headless", "--autoplay", "3", "--seed", "x"}, "--seed wants"},
        {{"--headless", "--wrong-taps", "2"}, "--wrong-taps needs --autoplay"},
        {{"--headless", "--seed", "2"}, "--seed needs --autoplay"},
        {{"--size", std::string(500, '9')}, "..."},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--size=12x"},
         "--size wants WIDTHxHEIGHT with each side from 64 to 3840 and at most 3840x2160 in "
         "all (such as 1280x768), not '12x'"},
        // Views no renderer draws at a steady frame rate.
        {{"--size", "16384x16384"}, "not '16384x16384'"},
        {{"--size", "3841x600"}, "not '3841x600'"},
        {{"--size", "3840x3840"}, "not '3840x3840'"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--assets=--headless"}, "--assets needs a value"},
        {{"--head"}, "unknown option --head"},
        {{"--check=x"}, "unknown option --check"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"3"}, "unknown option 3"},
        {{"-x"}, "unknown option -x"},
    };
    for (const auto& [args, message] : bad) {
        SCOPED_TRACE(message);
        // Without this, a message left by the row before could satisfy a row that set none.
        error.clear();
        EXPECT_FALSE(parseCommandLine(args, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
        // The row of 500 nines puts this to the test: quoted whole, that value alone would pass
        // the limit, so the message has to shorten it with "...".
        EXPECT_LT(error.size(), 200u) << "a message is one readable line";
    }
}

}  // namespace
