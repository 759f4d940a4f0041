#pragma once
// A texture loader that reads only what a test needs: the real size of a PNG picture, taken
// from its header (PngInfo) without decoding pixels. Other or broken files, and pictures over
// the bounds every loader shares (PictureLimits), fail with a reason.

#include "engine/backends/Backend.h"
#include "engine/image/PictureHeader.h"

namespace q2d {

// The headless back end's picture handle: just the size.
struct HeadlessTexture : TextureHandle {
    HeadlessTexture(int w, int h) : width(w), height(h) {}
    int width = 0;
    int height = 0;
};

class HeadlessTextureLoader : public TextureLoader {
  public:
    static constexpr size_t kMaxFileBytes = PictureLimits::kMaxFileBytes;

    bool loadFile(const std::string& fullPath, LoadedTexture& out, std::string& error) override;
    bool loadMemory(std::span<const uint8_t> bytes, LoadedTexture& out,
                    std::string& error) override;
    // Takes the image's size; refuses sizes out of range or pixel data of the wrong length.
    bool loadImage(const Image& image, LoadedTexture& out, std::string& error) override;

    // Successful loads so far, of any kind.
    int loadCount() const { return loads_; }

  private:
    bool finish(int width, int height, LoadedTexture& out);

    int loads_ = 0;
};

}  // namespace q2d
