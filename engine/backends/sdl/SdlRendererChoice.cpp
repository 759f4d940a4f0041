#include "engine/backends/sdl/SdlRendererChoice.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace q2d {

bool prefersSoftwareRenderer(const RendererSetting& s) {
    if (!s.linuxDesktop || s.rendererNamed)
        return false;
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
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        s.devices.push_back(entry.path().filename().string());
    return s;
}

}  // namespace q2d
