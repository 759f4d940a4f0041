/*
 * Decides, from facts gathered about the running process, whether a window should use SDL's
 * software renderer, and sizes Mesa's thread pool through an environment variable. Both decisions
 * depend on their arguments alone; probeRendererSetting() and chooseRasterThreads() do the reading
 * and setting around them.
 */
#include "engine/backends/sdl/SdlRendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__linux__)
#include <sched.h>
#endif

namespace q2d {

bool prefersSoftwareRenderer(const RendererSetting& s) {
    if (!s.linuxDesktop || s.rendererNamed)
        return false;
    // An empty name, left when SDL reports no current driver, also ends here and keeps the default
    // renderer.
    if (s.videoDriver != "x11" && s.videoDriver != "wayland")
        return false;
    for (const std::string& name : s.devices) {
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return false;  // a graphics device: OpenGL is drawn by it
    }
    return true;
}

RendererSetting probeRendererSetting() {
    RendererSetting s;
#if defined(__linux__) && !defined(__ANDROID__)
    s.linuxDesktop = true;
#endif
    if (const char* video = SDL_GetCurrentVideoDriver())
        s.videoDriver = video;
    s.rendererNamed = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    // With an error code, a missing /dev/dri yields no entries instead of an exception, which
    // counts as no graphics device.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        s.devices.push_back(entry.path().filename().string());
    return s;
}

int rasterThreadsFor(int allowedCores) {
    constexpr int kMesaLimit = 16;  // Mesa uses no more
    if (allowedCores < 2)
        return 0;
    // Two cores give 4 threads, six give 12, eight or more give 16.
    return std::min(2 * allowedCores, kMesaLimit);
}

void chooseRasterThreads() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("LP_NUM_THREADS"))
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    if (const int threads = rasterThreadsFor(CPU_COUNT(&allowed)))
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
#endif
}

}  // namespace q2d
