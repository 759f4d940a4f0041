#pragma once
// Decodes pictures with SDL_image (PNG, and JPEG when the library has it) into SDL textures.
// Caching is the texture cache's business; this only decodes. Files are untrusted: their size
// and the picture's dimensions are bounded before and after decoding. Files may be decoded on
// any thread (the upload then waits for the drawing thread).

#include <memory>

#include "engine/backends/Backend.h"

namespace q2d {

class SdlRenderContext;

class SdlTextureLoader final : public TextureLoader {
  public:
    // Largest picture accepted, per side, and largest file read.
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxFileBytes = 64u << 20;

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
