#pragma once
// A picture the renderer can draw. Shared through the texture cache; its size in points equals
// its size in pixels (the game's pictures are drawn at one point per pixel in the design frame).
//
// A picture may still be decoding on a background thread (see PictureDecoder): its size is
// known from the start, and whatever needs its pixels (the back end's handle, whether it stands
// in as a placeholder) waits for the decode, or runs it, on the spot.

#include <memory>
#include <string>

#include "engine/backends/Backend.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace q2d {

class DecodeJob;

class Texture : public Ref {
  public:
    Texture(std::string path, LoadedTexture loaded, bool placeholder);
    // A picture being decoded by `job`; `width` x `height` is what its file's header says.
    Texture(std::string path, int width, int height, std::shared_ptr<DecodeJob> job);
    ~Texture() override;

    // The relative path it was asked for (also for placeholders standing in for a bad file).
    const std::string& path() const { return path_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    Size contentSize() const {
        return {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
    }
    // True when the file could not be loaded and a placeholder picture stands in.
    bool isPlaceholder() const {
        settle();
        return placeholder_;
    }
    TextureHandle* handle() const {
        settle();
        return handle_.get();
    }
    // False while the pixels are still on their way.
    bool isDecoded() const { return !job_; }
    // The pixels can be had without waiting for a decode (they arrived, or never will).
    bool isReady() const;

  private:
    void settle() const {
        if (job_)
            finishDecoding();
    }
    void finishDecoding() const;

    std::string path_;
    mutable std::unique_ptr<TextureHandle> handle_;
    mutable std::shared_ptr<DecodeJob> job_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    mutable bool placeholder_ = false;
};

// The picture that stands in for a file that cannot be loaded (a small magenta and grey
// checker), made by the installed back end; an empty handle of its size without one.
LoadedTexture makePlaceholderPicture();

}  // namespace q2d
