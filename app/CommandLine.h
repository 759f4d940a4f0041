#pragma once
// The desktop command line.

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    std::string dataDir;    // empty: the per-user preferences folder
    std::string assetsDir;  // empty: the build's resource root
    std::vector<int> autoplayLevels;
    int wrongTaps = 0;
    unsigned seed = 1;
    std::string screenshotDir;
    bool checkAssets = false;
    bool help = false;
    bool version = false;
};

// Parses argv; on a mistake returns nullopt and says why in `error`.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
// "3", "1-10", "2,5", "1-3,7" -> levels in order; nullopt when malformed or outside 1..10.
std::optional<std::vector<int>> parseLevelList(const std::string& text);
std::string usageText();
