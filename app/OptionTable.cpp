/*
 * Translates an option table into the arrays getopt_long reads, then lays stricter rules over its
 * answers: whole names, no empty values, needed and required options. Each answer is mapped back
 * to its table entry, whose taker stores the value at once. Checks between options wait until the
 * last word is read, so a returned mistake can leave earlier values already stored. The adders all
 * go through value() and differ in the taker they wrap, and the help is written from the same
 * entries.
 */
#include "app/OptionTable.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>

namespace cli {

namespace {

// getopt_long reports a long option by this plus its index in the table, out of the way of
// the one-letter aliases.
constexpr int kLongBase = 0x1000;

// The option word as written, without an inline value: "--size=12x" -> "--size".
std::string optionWord(const std::string& word) {
    // Without an '=' find returns npos, and substr then keeps the whole word.
    return word.substr(0, word.find('='));
}

std::string unknownOption(const std::string& word) {
    return "unknown option " + word;
}

std::string quoted(const std::string& value) {
    return "'" + (value.size() > 40 ? value.substr(0, 40) + "..." : value) + "'";
}

// Stores a whole number from lo to hi into `out`; leaves it alone otherwise.
bool numberIn(const std::string& text, int lo, int hi, int& out) {
    // Parsed into a local because parseWholeNumber can write its output and still return false.
    int n = 0;
    if (!parseWholeNumber(text, n) || n < lo || n > hi) {
        return false;
    }
    out = n;
    return true;
}

std::string numberWanted(int lo, int hi) {
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

std::optional<std::string> parseOptions(const OptionTable& table,
                                        const std::vector<std::string>& args) {
    const std::vector<Option>& options = table.options;
    // getopt_long wants writable C strings with the program's name in front.
    std::vector<std::string> words{table.program};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, which must not grow or change from here on: a
    // short string may keep its characters inside the object, so moving it would leave its pointer
    // dangling.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    std::vector<option> longs;
    // '+': stop at the first plain word instead of moving it to the end; ':': report a missing
    // value as ':' and print nothing.
    std::string letters = "+:";
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        const bool hasValue = !o.valueName.empty();
        // The entry's index travels in its code: the third option answers with 0x1000 + 2, and
        // byCode subtracts the base to find it again.
        longs.push_back({o.name.c_str(), hasValue ? required_argument : no_argument, nullptr,
                         kLongBase + static_cast<int>(i)});
        if (o.letter != 0) {
            // A switch with the alias 'h' makes this "+:h"; an option with a value would add "h:".
            letters += o.letter;
            if (hasValue) {
                letters += ':';
            }
        }
    }
    // getopt_long finds the end of the array by this all-zero row.
    longs.push_back({nullptr, 0, nullptr, 0});

    // The table's option that getopt_long answered with, or null.
    auto byCode = [&](int code) -> const Option* {
        if (code >= kLongBase && code < kLongBase + static_cast<int>(options.size())) {
            return &options[static_cast<size_t>(code - kLongBase)];
        }
        for (const Option& o : options) {
            if (o.letter != 0 && o.letter == code) {
                return &o;
            }
        }
        return nullptr;
    };

    std::vector<const Option*> given;
    // Silences getopt_long's own messages, since mistakes are returned to the caller.
    opterr = 0;
    optind = 0;  // a fresh start, whatever parsed before
    for (;;) {
        // Noted before the call, which moves optind on. Before the first call optind is 0, though
        // reading starts at word 1, after the program's name.
        const int at = std::max(optind, 1);  // the word getopt_long is about to read
        const int code = getopt_long(argc, argv.data(), letters.c_str(), longs.data(), nullptr);
        if (code == -1) {
            break;
        }
        const std::string word = at < argc ? words[static_cast<size_t>(at)] : std::string();
        const bool longForm = word.starts_with("--");
        // On '?' or ':' the option concerned is in optopt instead: its code when it is known, or 0
        // for an unknown long name, which matches no entry.
        const Option* o = byCode(code == '?' || code == ':' ? optopt : code);
        // getopt_long also takes an unambiguous abbreviation; only the whole name counts here.
        if (o && longForm && optionWord(word) != "--" + o->name) {
            return unknownOption(optionWord(word));
        }
        if (code == '?') {
            // A known long option gets here when a switch was given a value, as in "--headless=1".
            if (o && longForm) {
                return "--" + o->name + " takes no value";
            }
            // Letters can be bundled in one word, so only the offending one is named: "-hx"
            // reports "-x".
            const char letter[] = {'-', static_cast<char>(optopt), '\0'};
            return unknownOption(longForm ? optionWord(word) : std::string(letter));
        }
        if (!o) {
            return unknownOption(word);
        }
        const std::string shownName = "--" + o->name;
        const std::string value = optarg && code != ':' ? optarg : "";
        // getopt_long takes the next word as the value even when it is an option, so a value
        // starting with "--" is treated as forgotten. A single dash passes, which lets "-5" reach
        // the taker.
        if (!o->valueName.empty() && (value.empty() || value.starts_with("--"))) {
            return shownName + " needs a value";
        }
        if (o->take && !o->take(value)) {
            return shownName + " wants " + o->wants + ", not " + quoted(value);
        }
        given.push_back(o);
    }
    // Words remain when a plain word stopped the reading or when something follows a bare "--".
    if (optind < argc) {
        return unknownOption(words[static_cast<size_t>(optind)]);
    }

    // Run after all words are read, so the needed option may come before or after the one that
    // needs it.
    for (const Option* o : given) {
        if (!o->needs.empty() && std::none_of(given.begin(), given.end(), [o](const Option* g) {
                return g->name == o->needs;
            })) {
            return "--" + o->name + " needs --" + o->needs;
        }
    }
    // Waives only the required options; the needs above still hold beside --help.
    const bool alone =
        std::any_of(given.begin(), given.end(), [](const Option* o) { return o->alone; });
    for (const Option& o : options) {
        // given holds pointers into this same table, so comparing addresses identifies the entry.
        if (o.required && !alone && std::find(given.begin(), given.end(), &o) == given.end()) {
            return "--" + o.name + " is required";
        }
    }
    return std::nullopt;
}

std::string helpText(const OptionTable& table) {
    std::string usage = "Usage: " + table.program;
    for (const Option& o : table.options) {
        if (o.required) {
            usage += " --" + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        }
    }
    usage += " [options]\n";

    // The left column is built in full first, because the padding of every line depends on the
    // widest entry.
    std::vector<std::string> left;
    size_t width = 0;
    for (const Option& o : table.options) {
        std::string l = o.letter ? std::string("-") + o.letter + ", --" : "--";
        l += o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        width = std::max(width, l.size());
        left.push_back(std::move(l));
    }
    std::string text = usage + table.about + (table.about.empty() ? "" : "\n") + "Options:\n";
    for (size_t i = 0; i < table.options.size(); ++i) {
        const Option& o = table.options[i];
        // Pads to the widest entry plus two: with a width of 20, the 10 characters of "--size WxH"
        // are followed by 12 spaces.
        text += "  " + left[i] + std::string(width - left[i].size() + 2, ' ') +
                (o.needs.empty() ? "" : "with --" + o.needs + ": ") + o.help + "\n";
    }
    return text;
}

// The empty valueName is what makes this a switch. `into` is only ever set to true, so its
// starting value stands when the switch is not given, and it must outlive the table, as with the
// other adders.
Option& OptionTable::flag(std::string name, std::string help, bool& into) {
    auto take = [&into](const std::string&) {
        into = true;
        return true;
    };
    return value(std::move(name), "", std::move(help), take, "");
}

Option& OptionTable::value(std::string name, std::string valueName, std::string help, Taker take,
                           std::string wants) {
    Option o;
    o.name = std::move(name);
    o.valueName = std::move(valueName);
    o.help = std::move(help);
    o.take = std::move(take);
    o.wants = std::move(wants);
    options.push_back(std::move(o));
    return options.back();
}

Option& OptionTable::text(std::string name, std::string valueName, std::string help,
                          std::string& into) {
    auto take = [&into](const std::string& v) {
        into = v;
        return true;
    };
    return value(std::move(name), std::move(valueName), std::move(help), take, "");
}

Option& OptionTable::texts(std::string name, std::string valueName, std::string help,
                           std::vector<std::string>& into) {
    auto take = [&into](const std::string& v) {
        into.push_back(v);
        return true;
    };
    return value(std::move(name), std::move(valueName), std::move(help), take, "");
}

Option& OptionTable::number(std::string name, std::string valueName, std::string help, int& into,
                            int lo, int hi) {
    auto take = [&into, lo, hi](const std::string& v) { return numberIn(v, lo, hi, into); };
    return value(std::move(name), std::move(valueName), std::move(help), take,
                 numberWanted(lo, hi));
}

Option& OptionTable::numbers(std::string name, std::string valueName, std::string help,
                             std::vector<int>& into, int lo, int hi) {
    // Checked in a local first, so a refused number is not appended.
    auto take = [&into, lo, hi](const std::string& v) {
        int n = 0;
        if (!numberIn(v, lo, hi, n)) {
            return false;
        }
        into.push_back(n);
        return true;
    };
    return value(std::move(name), std::move(valueName), std::move(help), take,
                 numberWanted(lo, hi));
}

// Spaces, a leading '+' and values beyond int, such as 2147483648, are refused. `out` can change
// on failure: "12x" stores 12 and then returns false because text is left over.
bool parseWholeNumber(const std::string& text, int& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace cli
