#pragma once
// The game's command line: the desktop executable's options, and the web page's URL
// parameters, which the page hands over as the same words (`--autoplay`, `1-10`, ...).

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    bool headless = false;
    std::string dataDir;    // empty: the per-user preferences folder
    std::string assetsDir;  // empty: the installed or the build's resource root
    std::vector<int> autoplayLevels;
    int wrongTaps = 0;
    unsigned seed = 1;
    std::string screenshotDir;
    bool checkAssets = false;
    bool help = false;
    bool version = false;
};

// The exit status for a mistake on the command line.
inline constexpr int kCommandLineMistakeStatus = 2;

// Parses the words after the program's name. On a mistake returns nullopt and says why in
// `error`, in one line; the caller prints it with usageText() and exits with
// kCommandLineMistakeStatus. Prints nothing and never exits by itself.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
// "3", "1-10", "2,5", "1-3,7" -> levels in order; nullopt when malformed or outside
// 1..kLevelCount.
std::optional<std::vector<int>> parseLevelList(const std::string& text);
// The help, written from the same table the parser reads.
std::string usageText();
