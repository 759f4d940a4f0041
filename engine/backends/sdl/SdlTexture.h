#pragma once
// A picture of the SDL back end. Decoded pixels wait in a surface until a renderer exists (the
// game may load pictures before its window opens); the first draw uploads them and frees the
// surface. The SDL texture is destroyed with the handle, or earlier when the renderer closes.

#include <cstdint>
#include <memory>

#include "engine/backends/Backend.h"

struct SDL_Surface;
struct SDL_Texture;

namespace q2d {

class SdlRenderContext;

class SdlTexture final : public TextureHandle {
  public:
    // Takes ownership of `surface` (not null).
    SdlTexture(const std::shared_ptr<SdlRenderContext>& context, SDL_Surface* surface);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int width() const { return width_; }
    // Unique among all pictures of the process, never reused (a new picture may get the
    // address of a freed one, never its serial).
    uint64_t serial() const { return serial_; }
    int height() const { return height_; }

    // The texture to draw with, uploaded on first use; null when there is no renderer or the
    // upload failed (logged once).
    SDL_Texture* gpuTexture();
    // Called by the context just before its renderer goes away.
    void releaseGpuTexture();

  private:
    std::weak_ptr<SdlRenderContext> context_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint64_t serial_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool uploadFailed_ = false;
};

// Wraps a decoded surface into the loader's result (takes ownership of `surface`).
LoadedTexture makeLoadedTexture(const std::shared_ptr<SdlRenderContext>& context,
                                SDL_Surface* surface);

}  // namespace q2d
