/*
 * Holds the renderer that textures are made with and keeps account of the pictures that depend on
 * it. attach() only takes the new renderer over, so detach() must come first when one replaces
 * another. Live pictures sit in a set under a mutex, because they may be added from another
 * thread; the spare textures have no lock and belong to the drawing thread.
 */
#include "engine/backends/sdl/SdlRenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/SdlTexture.h"

namespace q2d {

SdlRenderContext::~SdlRenderContext() {
    detach();
}

void SdlRenderContext::attach(SDL_Renderer* renderer, SDL_Surface* target) {
    renderer_ = renderer;
    target_ = target;
    // detach() raises this as well, so anything stamped with an earlier number is known to be
    // stale.
    ++generation_;
    SDL_RendererInfo info{};
    // If the query fails, the renderer is treated as not software.
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Surface* SdlRenderContext::softwareTarget() const {
    if (!renderer_ || !software_)
        return nullptr;
    if (target_)
        return target_;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

uint32_t SdlRenderContext::pictureFormat() const {
    return SDL_PIXELFORMAT_ARGB8888;
}

void SdlRenderContext::track(SdlTexture* texture) {
    std::lock_guard<std::mutex> lock(liveMutex_);
    live_.insert(texture);
}

void SdlRenderContext::untrack(SdlTexture* texture) {
    {
        std::lock_guard<std::mutex> lock(liveMutex_);
        live_.erase(texture);
    }
    // Called after the lock is released, so the observer may ask for the live counts without
    // deadlocking.
    if (observer_)
        observer_(texture);
}

size_t SdlRenderContext::liveTextureCount() const {
    std::lock_guard<std::mutex> lock(liveMutex_);
    return live_.size();
}

size_t SdlRenderContext::liveTextureBytes() const {
    std::lock_guard<std::mutex> lock(liveMutex_);
    size_t bytes = 0;
    for (const SdlTexture* t : live_)
        bytes += t->pixelBytes();
    return bytes;
}

bool SdlRenderContext::offerSpare(SDL_Texture* texture, uint32_t format, int w, int h) {
    // 256 by 256 is exactly the 65,536 pixels allowed; 257 by 256 is refused and stays with the
    // caller.
    if (!texture || !renderer_ || !onDrawingThread() || w <= 0 || h <= 0 ||
        static_cast<long>(w) * h > kMaxSparePixels)
        return false;
    if (spares_.size() >= kSpareTextures) {
        SDL_DestroyTexture(spares_.front().texture);
        spares_.erase(spares_.begin());
    }
    spares_.push_back(Spare{texture, format, w, h});
    return true;
}

SDL_Texture* SdlRenderContext::takeSpare(uint32_t format, int w, int h) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        // Only an exact match will do; a larger spare is not used for a smaller picture.
        if (it->format == format && it->w == w && it->h == h) {
            SDL_Texture* texture = it->texture;
            spares_.erase(it);
            return texture;
        }
    }
    return nullptr;
}

void SdlRenderContext::dropSpares() {
    for (const Spare& s : spares_)
        SDL_DestroyTexture(s.texture);
    spares_.clear();
}

void SdlRenderContext::detach() {
    // Textures go while the renderer is still known. releaseGpuTexture() runs under the lock, so
    // it must not call track(), untrack() or the live counts. The pictures themselves stay in the
    // set until untracked.
    dropSpares();
    std::lock_guard<std::mutex> lock(liveMutex_);
    for (SdlTexture* t : live_)
        t->releaseGpuTexture();
    renderer_ = nullptr;
    target_ = nullptr;
    software_ = false;
    ++generation_;
}

void SdlRenderContext::setPixelDensity(float density) {
    if (!std::isfinite(density))
        density = 1.0f;
    // Quarter steps keep the number of font sizes opened for a resizable window small.
    density_ = std::clamp(std::round(density * 4.0f) / 4.0f, 1.0f, 4.0f);
}

}  // namespace q2d
