#pragma once
// A picture of the SDL back end. Its pixels are converted once, when it is made, to the format
// the renderer draws fastest (see SdlRenderContext::pictureFormat), and looked at once: a
// picture with no transparent pixel can be drawn without blending, a picture of one colour
// can be drawn as a filled rectangle.
//
// Decoded pixels wait in a surface until a renderer exists (the game may load pictures before
// its window opens, or on a decoding thread); the first draw (or prepare()) uploads them and
// frees the surface. The SDL texture is destroyed with the handle, or earlier when the renderer
// closes.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

class SdlRenderContext;

class SdlTexture final : public TextureHandle {
  public:
    // Takes ownership of `surface` (not null). May be called on any thread.
    SdlTexture(const std::shared_ptr<SdlRenderContext>& context, SDL_Surface* surface);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    // The handle as an SdlTexture; null when it is null or of another kind.
    static SdlTexture* from(TextureHandle* handle) {
        return handle && handle->kind() == &kKind ? static_cast<SdlTexture*>(handle) : nullptr;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // Unique among all pictures of the process, never reused (a new picture may get the
    // address of a freed one, never its serial).
    uint64_t serial() const { return serial_; }
    // No pixel lets anything beneath show through.
    bool isOpaque() const { return opaque_; }
    // Every pixel has the same colour (uniformColor()).
    bool isUniform() const { return uniform_; }
    Color4B uniformColor() const { return uniformColor_; }

    // The texture to draw with, uploaded on first use; null when there is no renderer or the
    // upload failed (logged once).
    SDL_Texture* gpuTexture();
    void prepare() override { gpuTexture(); }
    // Renderers other than the software one: sampled nearest (a draw that puts each of the
    // picture's pixels on one screen pixel, where linear filtering gives the very same
    // pixels and costs a CPU rasteriser more) or linearly. Draws already queued with the
    // other filter are drawn first.
    void useNearest(SDL_Renderer* r, bool nearest);
    // Called by the context just before its renderer goes away.
    void releaseGpuTexture();

    // Software renderer only: the picture stretched to `w` x `h` pixels exactly as SDL's linear
    // scaling stretches it on the way to the screen, made once and kept for as long as that
    // size is drawn (two sizes are kept: a picture may be drawn at two scales in one frame).
    // `source` receives the part of the returned texture that holds it. Null when it cannot be
    // made; the caller then lets SDL scale.
    SDL_Texture* scaledTexture(int w, int h, SDL_Rect& source);
    // Software renderer only: the picture stretched to exactly `w` x `h` pixels, as
    // scaledTexture() stretches it, for pictures drawn at many sizes in one frame (particles).
    // Every size is kept until the copies together pass kMaxSizedCopyPixels; then the size used
    // longest ago goes. The picture itself at its own size. Null when it cannot be made.
    SDL_Texture* sizedCopy(int w, int h);
    // The ARGB8888 pixels of sizedCopy(w, h), rows of `w`, for drawing them directly; null
    // when it cannot be made.
    const uint32_t* sizedPixels(int w, int h);
    static constexpr long kMaxSizedCopyPixels = 64L * 1024;
    // Sizes kept by sizedCopy() now (tests).
    size_t sizedCopyCount() const { return sized_.size(); }
    long sizedCopyPixels() const { return sizedPixels_; }
    // Bytes of pixels held: the texture, the kept stretched copies, pixels awaiting upload.
    size_t pixelBytes() const;

  private:
    static const char kKind;  // only its address counts (see TextureHandle::kind)

    struct Scaled {
        SDL_Texture* texture = nullptr;
        int capacityW = 0, capacityH = 0;  // the texture's size
        int w = 0, h = 0;                  // the stretched picture in its top-left corner
        uint64_t lastUse = 0;
        std::vector<uint32_t> pixels;  // sized copies: the stretched picture, read back once
    };
    // The pixels of a streaming texture, rows of `w`; false when it cannot be locked.
    static bool readBack(SDL_Texture* texture, int w, int h, std::vector<uint32_t>& out);
    bool stretchInto(Scaled& slot, int w, int h);
    void releaseScaled();

    std::weak_ptr<SdlRenderContext> context_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool streaming_ = false;  // texture_ can be locked to read its pixels
    bool nearest_ = false;    // texture_ is sampled nearest
    Scaled scaled_[2];
    std::map<std::pair<int, int>, Scaled> sized_;  // by width and height
    long sizedPixels_ = 0;
    std::vector<uint32_t> ownPixels_;  // the picture's own, read back for sizedPixels()
    uint64_t uses_ = 0;
    uint64_t serial_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool uploadFailed_ = false;
    bool opaque_ = false;
    bool uniform_ = false;
    Color4B uniformColor_;
};

// Wraps a decoded surface into the loader's result (takes ownership of `surface`): converted to
// the context's picture format and examined (see SdlTexture). Uploaded at once when called on
// the drawing thread with a renderer open; elsewhere the upload waits for the first draw.
LoadedTexture makeLoadedTexture(const std::shared_ptr<SdlRenderContext>& context,
                                SDL_Surface* surface);

}  // namespace q2d
