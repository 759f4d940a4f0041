// The option table the game and its tools share: what a tool-like table accepts, what it
// refuses and how, and the help written from it.

#include <gtest/gtest.h>

#include "app/OptionTable.h"

namespace {

// A tool with a required folder, a repeatable file, a bounded number, a switch that needs
// another and a --help that is enough alone.
struct Tool {
    // The options write straight into these members, so they hold a parse's result; a number that
    // isn't given keeps its 0 and a switch its false.
    std::string out;
    std::vector<std::string> notices;
    std::vector<int> levels;
    int jobs = 0;
    bool quiet = false, verbose = false, help = false;

    // Binds each option to a member of this Tool, so the values outlast the table and the Tool has
    // to live while a table made from it is parsed.
    cli::OptionTable table() {
        cli::OptionTable t;
        t.program = "tool";
        t.about = "Does a thing.\n";
        t.text("out", "DIR", "where it goes", out).mustBeGiven();
        t.texts("notice", "FILE", "a notice (again for each one)", notices);
        t.numbers("level", "N", "a level", levels, 1, 10);
        t.number("jobs", "N", "workers", jobs, 1, 64);
        t.flag("verbose", "say more", verbose);
        // Giving --quiet without --verbose is a mistake, and the help text puts "with --verbose:"
        // before its description.
        t.flag("quiet", "say less", quiet).needing("verbose");
        // Being enough alone lifts only the demand for --out: "--help --bogus" is still refused
        // for the unknown option.
        t.flag("help", "print this help", help).alias('h').enoughAlone();
        return t;
    }
    // Gives nothing when the line is accepted, else the message for the mistake. Repeatable
    // options collect in the Tool, so a fresh Tool is needed for each independent parse.
    std::optional<std::string> parse(const std::vector<std::string>& args) {
        return cli::parseOptions(table(), args);
    }
};

TEST(OptionTable, TakesEveryFormInCommandLineOrder) {
    Tool t;
    // Mixes "--name value" with "--name=value". Repeating --out replaces "o" with "p", while
    // --notice and --level keep each value in the order given, so the levels stay 3, 1 unsorted.
    const auto mistake =
        t.parse({"--notice", "a.txt", "--out=o", "--notice=b.txt", "--level", "3", "--level=1",
                 "--jobs", "4", "--out", "p", "--verbose", "--quiet"});
    ASSERT_FALSE(mistake) << *mistake;
    EXPECT_EQ(t.out, "p") << "the last one given counts";
    EXPECT_EQ(t.notices, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(t.levels, (std::vector<int>{3, 1}));
    EXPECT_EQ(t.jobs, 4);
    EXPECT_TRUE(t.verbose && t.quiet);

    // Help alone is enough: the required folder is not asked for.
    Tool h;
    EXPECT_FALSE(h.parse({"-h"}));
    EXPECT_TRUE(h.help);
}

TEST(OptionTable, MistakesSayWhichOptionAndWhy) {
    // A refused value is quoted only up to 40 characters, so these 100 sevens come back as 40 and
    // "...".
    const std::string longValue(100, '7');
    // An empty value counts as none, and an option's name is not taken as the value of the one
    // before it. Numbers must be digits throughout, so " 4" and "4x" fail, and 99999999999 is
    // refused though it overflows a 32-bit int. Shortened names such as --verb are unknown, not
    // completed.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "--out is required"},
        {{"--notice", "n"}, "--out is required"},
        {{"--out"}, "--out needs a value"},
        {{"--out", ""}, "--out needs a value"},
        {{"--out="}, "--out needs a value"},
        {{"--notice", "--out", "o"}, "--notice needs a value"},
        {{"--out", "o", "--jobs", "0"}, "--jobs wants a whole number from 1 to 64, not '0'"},
        {{"--out", "o", "--jobs=4x"}, "--jobs wants a whole number from 1 to 64, not '4x'"},
        {{"--out", "o", "--jobs", " 4"}, "not ' 4'"},
        {{"--out", "o", "--level", longValue}, "not '" + longValue.substr(0, 40) + "...'"},
        {{"--out", "o", "--level", "99999999999"}, "not '99999999999'"},
        {{"--out", "o", "--quiet"}, "--quiet needs --verbose"},
        {{"--out", "o", "--verbose=1"}, "--verbose takes no value"},
        {{"--out", "o", "--verb"}, "unknown option --verb"},
        {{"--out", "o", "--jo=4"}, "unknown option --jo"},
        {{"--out", "o", "--frobnicate"}, "unknown option --frobnicate"},
        {{"--out", "o", "-q"}, "unknown option -q"},
        {{"--out", "o", "extra"}, "unknown option extra"},
        {{"--help", "--bogus"}, "unknown option --bogus"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(says);
        Tool t;
        const auto mistake = t.parse(args);
        ASSERT_TRUE(mistake);
        EXPECT_NE(mistake->find(says), std::string::npos) << *mistake;
        EXPECT_EQ(mistake->find('\n'), std::string::npos) << "one line";
    }
}

TEST(OptionTable, HelpListsEveryOptionFromTheTable) {
    Tool t;
    // Descriptions line up two spaces past the longest entry, "--notice FILE". The usage line
    // names just --out because it alone is required.
    EXPECT_EQ(cli::helpText(t.table()),
              "Usage: tool --out DIR [options]\n"
              "Does a thing.\n"
              "\n"
              "Options:\n"
              "  --out DIR      where it goes\n"
              "  --notice FILE  a notice (again for each one)\n"
              "  --level N      a level\n"
              "  --jobs N       workers\n"
              "  --verbose      say more\n"
              "  --quiet        with --verbose: say less\n"
              "  -h, --help     print this help\n");
}

}  // namespace
