#include "app/CommandLine.h"

#include <charconv>
#include <utility>

namespace {

bool parseInt(const std::string& s, int& out) {
    if (s.empty())
        return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<std::vector<int>> parseLevelList(const std::string& text) {
    std::vector<int> levels;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string part = text.substr(start, comma - start);
        const size_t dash = part.find('-');
        int a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!parseInt(part, a))
                return std::nullopt;
            b = a;
        } else if (!parseInt(part.substr(0, dash), a) || !parseInt(part.substr(dash + 1), b) ||
                   b < a) {
            return std::nullopt;
        }
        if (a < 1 || b > 10)
            return std::nullopt;
        for (int l = a; l <= b; ++l)
            levels.push_back(l);
        start = comma + 1;
    }
    if (levels.empty())
        return std::nullopt;
    return levels;
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    bool wrongTapsGiven = false;
    bool seedGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // The next argument as the option's value; an empty one, or another option in its
        // place (a value forgotten), is a mistake.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // The option, what it wants, and (the start of) what it was given.
        auto malformed = [&](const char* wants) {
            const std::string shown = v.size() > 40 ? v.substr(0, 40) + "..." : v;
            error = a + " wants " + wants + ", not '" + shown + "'";
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--check-assets") {
            cl.checkAssets = true;
        } else if (a == "--size") {
            if (!value(v))
                return std::nullopt;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) ||
                !parseInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                malformed("WIDTHxHEIGHT with each side from 64 to 16384 (such as 1280x768)");
                return std::nullopt;
            }
            cl.width = w;
            cl.height = h;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir))
                return std::nullopt;
        } else if (a == "--assets") {
            if (!value(cl.assetsDir))
                return std::nullopt;
        } else if (a == "--screenshot-dir") {
            if (!value(cl.screenshotDir))
                return std::nullopt;
        } else if (a == "--autoplay") {
            if (!value(v))
                return std::nullopt;
            auto levels = parseLevelList(v);
            if (!levels) {
                malformed("levels from 1 to 10, such as 3, 1-10 or 2,5");
                return std::nullopt;
            }
            cl.autoplayLevels = *levels;
        } else if (a == "--wrong-taps") {
            int n = 0;
            if (!value(v))
                return std::nullopt;
            if (!parseInt(v, n) || n < 0 || n > 1000) {
                malformed("a count from 0 to 1000");
                return std::nullopt;
            }
            cl.wrongTaps = n;
            wrongTapsGiven = true;
        } else if (a == "--seed") {
            int n = 0;
            if (!value(v))
                return std::nullopt;
            if (!parseInt(v, n) || n < 0) {
                malformed("a whole number from 0 to 2147483647");
                return std::nullopt;
            }
            cl.seed = static_cast<unsigned>(n);
            seedGiven = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (!cl.autoplayLevels.empty() && !cl.headless) {
        error = "--autoplay needs --headless";
        return std::nullopt;
    }
    // Options that only shape an autoplay are refused without one rather than ignored.
    const std::pair<bool, const char*> autoplayOnly[] = {
        {!cl.screenshotDir.empty(), "--screenshot-dir"},
        {wrongTapsGiven, "--wrong-taps"},
        {seedGiven, "--seed"},
    };
    for (const auto& [given, option] : autoplayOnly) {
        if (given && cl.autoplayLevels.empty()) {
            error = std::string(option) + " needs --autoplay";
            return std::nullopt;
        }
    }
    return cl;
}

std::string usageText() {
    return "Usage: quillory [options]\n"
           "  --size WxH           window size in points (default 1024x768)\n"
           "  --fullscreen         fill the screen\n"
           "  --data-dir DIR       where saved progress lives (default: the per-user folder)\n"
           "  --assets DIR         the resource root (default: the assets of the build)\n"
           "  --headless           no window, no sound, virtual clock\n"
           "  --autoplay LEVELS    with --headless: play LEVELS (3, 1-10, 2,5) by real taps\n"
           "  --wrong-taps N       with --autoplay: N taps on bare background per level\n"
           "  --seed N             with --autoplay: varies where the wrong taps land\n"
           "  --screenshot-dir DIR with --autoplay: a PNG of every screen passed through\n"
           "  --check-assets       check that every file the game reads is present and decodable\n"
           "  --help, --version\n";
}
