#pragma once
// The one command-line parser of the game and its tools: each program describes its options in
// a table, the C library's getopt_long reads the words, and the help text is written from the
// same table, so what a program accepts and what its help says cannot drift apart.
//
// The rules, the same for every program:
// - Long options only by their whole name, as `--name VALUE` or `--name=VALUE`; an abbreviation
//   (`--head` for `--headless`) is an unknown option. A one-letter alias (`-h`) where the table
//   gives one.
// - An empty value, or another option in the place of the value (`--out --font x.ttf`, a value
//   forgotten), is a mistake: "--out needs a value".
// - A malformed value is quoted, cut to 40 characters: "--jobs wants a number from 1 to 64, not
//   '0'".
// - Options are taken in command-line order; one given twice is taken twice (a repeatable
//   option appends, the others keep the last).
// - A word that is not an option is a mistake: the programs take no plain arguments.
// - An option that needs another is refused without it ("--seed needs --autoplay"), and its
//   help says so.
// A mistake is reported, never printed: the program prints it with its help and exits with
// kMistakeStatus.
//
// getopt_long keeps its place in globals: parse from one thread at a time (the programs parse
// once, on their main thread).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The exit status of a program whose command line has a mistake.
inline constexpr int kMistakeStatus = 2;

using Taker = std::function<bool(const std::string& value)>;

struct Option {
    std::string name;       // "size", given as --size
    std::string valueName;  // "WxH" as the help shows it; empty: a switch that takes no value
    std::string help;       // one line
    Taker take;             // takes the value ("" for a switch); false when it is malformed
    std::string wants;      // what a good value looks like, for the message of a malformed one
    std::string needs;      // another option without which this one means nothing ("autoplay")
    bool required = false;  // the command line must give it...
    bool alone = false;     // ...unless it gives one of these (--help, --version)
    char letter = 0;        // a one-letter alias, or 0

    Option& needing(std::string other) {
        needs = std::move(other);
        return *this;
    }
    Option& mustBeGiven() {
        required = true;
        return *this;
    }
    Option& enoughAlone() {
        alone = true;
        return *this;
    }
    Option& alias(char c) {
        letter = c;
        return *this;
    }
};

// A program's options in the order its help lists them. Each adder returns the new option for
// the finishing touches above (valid until the next option is added).
struct OptionTable {
    std::string program;  // "quillory"
    std::string about;    // what the program does, a few lines ending in '\n' (may be empty)
    std::vector<Option> options;

    // A switch that sets `into`.
    Option& flag(std::string name, std::string help, bool& into);
    // A value that `take` checks and stores; `wants` says what a good one looks like.
    Option& value(std::string name, std::string valueName, std::string help, Taker take,
                  std::string wants);
    // Any non-empty text, kept as it is; given twice, the last one counts.
    Option& text(std::string name, std::string valueName, std::string help, std::string& into);
    // Any non-empty text, each one given appended.
    Option& texts(std::string name, std::string valueName, std::string help,
                  std::vector<std::string>& into);
    // A whole number from lo to hi, in decimal digits and nothing else.
    Option& number(std::string name, std::string valueName, std::string help, int& into, int lo,
                   int hi);
    // Like number(), each one given appended.
    Option& numbers(std::string name, std::string valueName, std::string help,
                    std::vector<int>& into, int lo, int hi);
};

// Parses `args` (the words after the program's name) against the table, calling the options'
// `take` in command-line order. Returns the mistake in one line, or nothing when all is well.
std::optional<std::string> parseOptions(const OptionTable& table,
                                        const std::vector<std::string>& args);

// "Usage: <program> <the required options> [options]", the about text, and one aligned line
// per option.
std::string helpText(const OptionTable& table);

// Decimal digits (with an optional leading '-') and nothing else, within int.
bool parseWholeNumber(const std::string& text, int& out);

}  // namespace cli
