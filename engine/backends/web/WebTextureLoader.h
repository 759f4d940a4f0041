#pragma once
// Decodes pictures with stb_image (PNG, the format the game ships) into WebGL textures, under
// the bounds every loader shares (PictureHeader.h) and with the same reasons for refusal as the
// SDL back end. Picture files may also be WebP (the site's level pictures): those are read for
// their size alone and only the browser decodes them. Caching is the
// texture cache's business; this only decodes.

#include <memory>
#include <span>
#include <string>

#include "engine/backends/Backend.h"

namespace q2d {

class WebGlContext;

// Encoded picture bytes to 8-bit RGBA. False with a short reason in `error`.
bool decodePicture(std::span<const uint8_t> bytes, Image& out, std::string& error);
// The same for a file, which must exist and be at most PictureLimits::kMaxFileBytes.
bool decodePictureFile(const std::string& fullPath, Image& out, std::string& error);

class WebTextureLoader final : public TextureLoader {
  public:
    explicit WebTextureLoader(std::shared_ptr<WebGlContext> context)
        : context_(std::move(context)) {}

    bool loadFile(const std::string& fullPath, LoadedTexture& out, std::string& error) override;
    bool loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                    std::string& error) override;
    bool loadImage(const Image& image, LoadedTexture& out, std::string& error) override;

  private:
    bool fitsTheContext(const Image& image, std::string& error) const;
    std::shared_ptr<WebGlContext> context_;
};

}  // namespace q2d
