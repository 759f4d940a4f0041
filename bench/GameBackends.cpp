/*
 * Builds the chosen back end after pointing the settings store at a temporary folder, and takes it
 * down together with the director's state. The headless one is ok once constructed, while an SDL
 * one depends on what start() returns.
 */
#include "bench/GameBackends.h"

#include <SDL.h>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/base/FileSystem.h"
#include "engine/director/Director.h"
#include "engine/services/SettingsStore.h"

namespace bench {

bool parseBackend(const std::string& name, BackendKind& out) {
    if (name == "offscreen")
        out = BackendKind::Offscreen;
    else if (name == "window")
        out = BackendKind::Window;
    else if (name == "headless")
        out = BackendKind::Headless;
    else
        return false;
    return true;
}

GameBackend::GameBackend(BackendKind kind, int width, int height) : kind_(kind) {
    q2d::SettingsStore::getInstance().open(data_.path() + "/settings.txt");
    if (kind == BackendKind::Headless) {
        headless_ = std::make_unique<q2d::HeadlessBackend>();
        headless_->install();
        headless_->windows().setViewSize({static_cast<float>(width), static_cast<float>(height)});
        ok_ = true;
        return;
    }
    q2d::SdlOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = kind == BackendKind::Offscreen;
    o.audio = kind == BackendKind::Window;
    sdl_ = std::make_unique<q2d::SdlBackend>(o);
    ok_ = sdl_->start();
}

GameBackend::~GameBackend() {
    // The director is reset before SDL shuts down and before the members are destroyed, so the
    // back end still exists while the director lets go of its state.
    q2d::Director::getInstance().reset();
    if (sdl_)
        sdl_->shutdown();
}

std::string GameBackend::rendererName() const {
    if (!sdl_)
        return "headless recorder";
    SDL_RendererInfo info{};
    // SDL_GetRendererInfo returns 0 on success; before a renderer exists the answer is "none".
    if (!sdl_->sdlRenderer() || SDL_GetRendererInfo(sdl_->sdlRenderer(), &info) != 0)
        return "none";
    return info.name;
}

void GameBackend::pumpEvents() {
    if (sdl_ && kind_ == BackendKind::Window)
        sdl_->pumpEvents();
}

}  // namespace bench
