#pragma once
// A picture the renderer can draw. Shared through the texture cache; its size in points equals
// its size in pixels (the game's pictures are drawn at one point per pixel in the design frame).

#include <memory>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace q2d {

class Texture : public Ref {
  public:
    Texture(std::string path, LoadedTexture loaded, bool placeholder);

    // The relative path it was asked for (also for placeholders standing in for a bad file).
    const std::string& path() const { return path_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    Size contentSize() const {
        return {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
    }
    // True when the file could not be loaded and a placeholder picture stands in.
    bool isPlaceholder() const { return placeholder_; }
    TextureHandle* handle() const { return handle_.get(); }

  private:
    std::string path_;
    std::unique_ptr<TextureHandle> handle_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool placeholder_ = false;
};

}  // namespace q2d
