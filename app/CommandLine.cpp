/*
 * Builds one option table bound to a CommandLine and uses it both to parse the words and to write
 * the help. The table's takers hold references into that CommandLine and store each value as it is
 * read, so the object must outlive the table; on a mistake the partly filled object is dropped.
 * Sizes, seeds and level lists get their own checks here, while switches, texts and ranged numbers
 * rely on the table's adders.
 */
#include "app/CommandLine.h"

#include "app/OptionTable.h"
#include "shell/catalogue/LevelTable.h"

#include <cstdint>

namespace {

// The view's bounds: beyond 4K the renderers cannot draw a frame in time (the software one
// took seconds a frame at 16384 x 16384), and the frame buffers alone take gigabytes.
constexpr int kMinViewSide = 64;
// Either side may be the long one: 2160x3840 passes as 3840x2160 does, but 3840x3840 fits each
// side and still fails the limit on the product.
constexpr int kMaxViewSide = 3840;
constexpr int kMaxViewOtherSide = 2160;

// The game's options, their help, and where they store what they are given.
cli::OptionTable gameOptions(CommandLine& cl) {
    // Splits at the first 'x', so "1280x768x2" leaves "768x2" for the height, which is not a whole
    // number. Width and height are stored only once both have passed.
    auto size = [&cl](const std::string& v) {
        const size_t x = v.find('x');
        int w = 0, h = 0;
        if (x == std::string::npos || !cli::parseWholeNumber(v.substr(0, x), w) ||
            !cli::parseWholeNumber(v.substr(x + 1), h) || w < kMinViewSide || h < kMinViewSide ||
            w > kMaxViewSide || h > kMaxViewSide ||
            int64_t{w} * h > int64_t{kMaxViewSide} * kMaxViewOtherSide) {
            return false;
        }
        cl.width = w;
        cl.height = h;
        return true;
    };
    auto levels = [&cl](const std::string& v) {
        auto parsed = parseLevelList(v);
        if (parsed) {
            cl.autoplayLevels = *parsed;
        }
        return parsed.has_value();
    };
    // Read as an int, which sets the upper limit of 2147483647; a negative number is refused
    // before the cast, which would wrap it to a large seed.
    auto seed = [&cl](const std::string& v) {
        int n = 0;
        if (!cli::parseWholeNumber(v, n) || n < 0) {
            return false;
        }
        cl.seed = static_cast<unsigned>(n);
        return true;
    };
    cli::OptionTable t;
    t.program = "quillory";
    t.about = "The seek-and-find game in a window, or headless for tools and tests.\n";
    t.value("size", "WxH",
            "window size in points (default 1024x768; at most 3840 a side and 3840x2160 in all)",
            size,
            "WIDTHxHEIGHT with each side from 64 to 3840 and at most 3840x2160 in all (such as "
            "1280x768)");
    t.flag("fullscreen", "fill the screen", cl.fullscreen);
    t.text("data-dir", "DIR", "where saved progress lives (default: the per-user folder)",
           cl.dataDir);
    t.text("assets", "DIR", "the resource root (default: the installed or the build's assets)",
           cl.assetsDir);
    t.flag("headless", "no window, no sound, virtual clock", cl.headless);
    const std::string all = "1-" + std::to_string(assets::kLevelCount);
    // Needs are checked for each option given, so they chain: "--seed 5 --autoplay 3" is still
    // refused, because autoplay itself needs headless.
    t.value("autoplay", "LEVELS", "play LEVELS (3, " + all + ", 2,5) by real taps", levels,
            "levels from 1 to " + std::to_string(assets::kLevelCount) + ", such as 3, " + all +
                " or 2,5")
        .needing("headless");
    // Options that only shape an autoplay are refused without one rather than ignored.
    t.number("wrong-taps", "N", "N taps on bare background per level", cl.wrongTaps, 0, 1000)
        .needing("autoplay");
    t.value("seed", "N", "varies where the wrong taps land", seed,
            "a whole number from 0 to 2147483647")
        .needing("autoplay");
    t.text("screenshot-dir", "DIR", "a PNG of every screen passed through", cl.screenshotDir)
        .needing("autoplay");
    t.flag("check-assets", "check that every file the game reads is present and decodable",
           cl.checkAssets);
    t.flag("help", "print this help", cl.help).alias('h').enoughAlone();
    t.flag("version", "print the version", cl.version).enoughAlone();
    return t;
}

}  // namespace

// Keeps the order and any repeats as written: "1-3,7" gives 1, 2, 3, 7 and "2,2" gives 2 twice.
// One bad part refuses the whole list.
std::optional<std::vector<int>> parseLevelList(const std::string& text) {
    std::vector<int> levels;
    size_t start = 0;
    // The <= lets an empty last part be read and refused, as in "3," or an empty text. After the
    // last part start is size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string part = text.substr(start, comma - start);
        // A leading '-' counts as the dash of a range, so "-3" has an empty first number and is
        // refused.
        const size_t dash = part.find('-');
        int a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!cli::parseWholeNumber(part, a))
                return std::nullopt;
            b = a;
        } else if (!cli::parseWholeNumber(part.substr(0, dash), a) ||
                   !cli::parseWholeNumber(part.substr(dash + 1), b) || b < a) {
            return std::nullopt;
        }
        // With a <= b already known, these two tests bound the whole range, and they come before
        // the loop so that a huge range is never expanded.
        if (a < 1 || b > assets::kLevelCount)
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
    if (auto mistake = cli::parseOptions(gameOptions(cl), args)) {
        error = *mistake;
        return std::nullopt;
    }
    return cl;
}

std::string usageText() {
    // The table needs somewhere to point its references, but writing the help calls no taker, so
    // nothing is stored here.
    CommandLine unused;
    return cli::helpText(gameOptions(unused));
}
