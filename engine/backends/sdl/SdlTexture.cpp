#include "engine/backends/sdl/SdlTexture.h"

#include <SDL.h>

#include <string>

#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/base/Log.h"

namespace q2d {

namespace {
uint64_t g_nextSerial = 1;
}

SdlTexture::SdlTexture(const std::shared_ptr<SdlRenderContext>& context, SDL_Surface* surface)
    : context_(context),
      surface_(surface),
      serial_(g_nextSerial++),
      width_(surface->w),
      height_(surface->h) {
    context->track(this);
}

SdlTexture::~SdlTexture() {
    if (auto context = context_.lock())
        context->untrack(this);  // tells the renderer, which may still hold it in a frame
    // A texture still held here belongs to a live renderer: the context nulls it otherwise.
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

SDL_Texture* SdlTexture::gpuTexture() {
    if (texture_ || uploadFailed_)
        return texture_;
    auto context = context_.lock();
    if (!context || !context->renderer() || !surface_)
        return nullptr;
    texture_ = SDL_CreateTextureFromSurface(context->renderer(), surface_);
    if (!texture_) {
        uploadFailed_ = true;
        logLine("sdl", "cannot upload a " + std::to_string(width_) + "x" + std::to_string(height_) +
                           " picture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return texture_;
}

void SdlTexture::releaseGpuTexture() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

LoadedTexture makeLoadedTexture(const std::shared_ptr<SdlRenderContext>& context,
                                SDL_Surface* surface) {
    LoadedTexture out;
    out.pixelWidth = surface->w;
    out.pixelHeight = surface->h;
    auto handle = std::make_unique<SdlTexture>(context, surface);
    // Upload at once when the renderer exists, so the decoded copy does not linger in memory.
    handle->gpuTexture();
    out.handle = std::move(handle);
    return out;
}

}  // namespace q2d
