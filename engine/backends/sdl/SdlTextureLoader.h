#pragma once
// Decodes PNG pictures with SDL_image into SDL textures. Caching is the texture cache's
// business; this only decodes. Files are untrusted: only regular files are read, and the
// format and size are taken from the header (PictureHeader.h) before anything is decoded.
// Files may be decoded on any thread (the upload then waits for the drawing thread).

#include <memory>

#include "engine/backends/Backend.h"
#include "engine/image/PictureHeader.h"

namespace q2d {

class SdlRenderContext;

class SdlTextureLoader final : public TextureLoader {
  public:
    // Largest picture accepted, per side, and largest file read: the bounds all loaders share.
    static constexpr int kMaxSide = PictureLimits::kMaxSide;
    static constexpr size_t kMaxFileBytes = PictureLimits::kMaxFileBytes;

    explicit SdlTextureLoader(std::shared_ptr<SdlRenderContext> context)
        : context_(std::move(context)) {}

    bool loadFile(const std::string& fullPath, LoadedTexture& out, std::string& error) override;
    bool loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                    std::string& error) override;
    bool loadImage(const Image& image, LoadedTexture& out, std::string& error) override;
    // The size in a PNG file's header; false for anything else.
    bool probeFile(const std::string& fullPath, int& width, int& height) override;
    bool loadsOffMainThread() const override { return true; }

  private:
    std::shared_ptr<SdlRenderContext> context_;
};

}  // namespace q2d
