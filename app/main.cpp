// The desktop executable: the game in a window, or headless for tools and CI.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/AssetCheck.h"
#include "app/CommandLine.h"
#include "app/DeferredExit.h"
#include "app/Headless.h"
#include "app/ProcessHeap.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/base/FileSystem.h"
#include "engine/director/Application.h"
#include "engine/services/SettingsStore.h"

#ifndef QUILLORY_DEFAULT_ASSETS
#define QUILLORY_DEFAULT_ASSETS "assets"
#endif
// Where an installed game's resource root is, seen from the folder of its executable.
#ifndef QUILLORY_INSTALLED_ASSETS
#define QUILLORY_INSTALLED_ASSETS "../share/quillory"
#endif

namespace {

// The resource root: an installed game's first (<prefix>/bin/quillory reads
// <prefix>/share/quillory, wherever the prefix is), then assets beside the executable, then the
// build's own.
std::string defaultAssets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path dir = exe.parent_path();
        for (const std::filesystem::path& root :
             {(dir / QUILLORY_INSTALLED_ASSETS).lexically_normal(), dir / "assets"}) {
            if (std::filesystem::is_directory(root, ec))
                return root.string();
        }
    }
    return QUILLORY_DEFAULT_ASSETS;
}

// The per-user preferences folder, as desktop Linux keeps them.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/Quillory";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::string(home) + "/.local/share/Quillory";
    }
    return ".";
}

}  // namespace

int main(int argc, char** argv) {
    useOneHeapForAllThreads();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = parseCommandLine(args, error);
    if (!parsed) {
        std::fprintf(stderr, "quillory: %s\n%s", error.c_str(), usageText().c_str());
        return kCommandLineMistakeStatus;
    }
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("quillory %s\n", QUILLORY_VERSION);
        return 0;
    }

    std::error_code assetsError;
    if (!cl.assetsDir.empty() && !std::filesystem::is_directory(cl.assetsDir, assetsError)) {
        std::fprintf(stderr, "quillory: --assets wants a folder, not '%s'\n%s",
                     cl.assetsDir.c_str(), usageText().c_str());
        return kCommandLineMistakeStatus;
    }
    q2d::FileSystem::setResourceRoot(cl.assetsDir.empty() ? defaultAssets() : cl.assetsDir);
    if (cl.checkAssets)
        return checkAssets();

    const std::string dataDir = cl.dataDir.empty() ? defaultDataDir() : cl.dataDir;
    std::error_code dataError;
    std::filesystem::create_directories(dataDir, dataError);
    if (dataError) {
        // Play goes on; the store says so again when a flush fails.
        std::fprintf(
            stderr,
            "quillory: cannot create the data folder '%s' (%s): progress will not be saved\n",
            dataDir.c_str(), dataError.message().c_str());
    }
    q2d::SettingsStore::getInstance().open(dataDir + "/settings.txt");

    if (cl.headless)
        return runHeadless(cl);

    q2d::SdlOptions options;
    options.width = cl.width;
    options.height = cl.height;
    options.fullscreen = cl.fullscreen;
    q2d::SdlBackend backend(options);
    if (!backend.start())
        return 1;
    // With no display SDL falls back to drawing nowhere, and the game would run unseen.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !std::getenv("SDL_VIDEODRIVER") && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr,
                     "quillory: no display to open the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); --headless runs the game without one\n");
        return 1;
    }
    // The back key ends the process: here that means the loop ends, run() closes the window,
    // the sound and SDL, and main() returns the status.
    DeferredExit deferredExit;
    // This is the library-load hook of the desktop: the entry point, then the engine.
    q2dNativeStartup(nullptr);
    q2d::Application* app = q2d::Application::instance();
    if (!app)
        return 1;
    const int loopStatus = backend.run(*app);
    // The last save runs on the store's writer thread: it lands before the process ends,
    // unless it cannot within a couple of seconds (another copy holding the lock).
    q2d::SettingsStore::getInstance().finishSaves(kExitSaveWaitSeconds);
    return deferredExit.status().value_or(loopStatus);
}
