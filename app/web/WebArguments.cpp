/*
 * Splits a page's query string at '&', decodes names and values, and turns them into "--name" and
 * "value" arguments for the command-line parser. Names are checked here against a fixed list,
 * while values pass through unjudged. The first unknown name ends the work with an empty list and
 * a message; success leaves `error` untouched, so it must come in empty for the caller to tell the
 * two apart.
 */
#include "app/web/WebArguments.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 4> kPageOptions = {"autoplay", "wrong-taps", "seed", "size"};

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a space, %XX a byte; a broken escape stays as it is.
std::string decoded(std::string_view text) {
    std::string out;
    // An escape needs two hex digits after its '%': "%2D" gives 2 * 16 + 13 = 45, a '-', while
    // "%4" at the end of the text is copied as it stands.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Shown in an error: printable and short.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40))
        out += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?'
                                                                                               : c;
    return text.size() > 40 ? out + "..." : out;
}

}  // namespace

std::vector<std::string> argumentsFromQuery(std::string_view query, std::string& error) {
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    std::vector<std::string> args;
    bool autoplay = false;
    size_t start = 0;
    // With `<=`, a query ending in '&' yields one last empty part, which is skipped; `end + 1`
    // then passes the size and stops the loop.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view part = query.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const size_t eq = part.find('=');
        const std::string name = decoded(part.substr(0, eq));
        if (std::find(kPageOptions.begin(), kPageOptions.end(), name) == kPageOptions.end()) {
            error = "the page takes autoplay, wrong-taps, seed and size, not '" + shown(name) + "'";
            return {};
        }
        autoplay = autoplay || name == "autoplay";
        args.push_back("--" + name);
        // A bare name adds no value, but "seed=" adds an empty one.
        if (eq != std::string_view::npos)
            args.push_back(decoded(part.substr(eq + 1)));
    }
    // Added once and in front, however often autoplay occurs.
    if (autoplay)
        args.insert(args.begin(), "--headless");
    return args;
}
