#pragma once
// What the SDL renderer, the texture loader and the font rasteriser share: the SDL_Renderer
// (absent until the view opens), the pixel density of the screen and the pictures made with it.
// Pictures are tracked so that closing the renderer destroys their SDL textures first and no
// handle is left pointing at a freed texture. Pictures may be made on a decoding thread; all
// else happens on the drawing thread, the one that made the context.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace q2d {

class SdlTexture;

class SdlRenderContext {
  public:
    SdlRenderContext() = default;
    ~SdlRenderContext();
    SdlRenderContext(const SdlRenderContext&) = delete;
    SdlRenderContext& operator=(const SdlRenderContext&) = delete;

    // Null before the view opens and after it closes.
    SDL_Renderer* renderer() const { return renderer_; }
    // `target`: the surface a software renderer made on a surface draws into (a window's
    // renderer finds its own).
    void attach(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    // Destroys every SDL texture made with the renderer, then forgets the renderer. Call it
    // before the renderer itself is destroyed.
    void detach();

    // True for SDL's software renderer (offscreen views, and windows without a GPU).
    bool isSoftware() const { return software_; }
    // The software renderer's screen, to be written directly (after SDL_RenderFlush); null for
    // other renderers.
    SDL_Surface* softwareTarget() const;
    // The pixel format pictures are converted to when they are made: the one the renderer
    // blends and copies fastest (SDL's software renderer draws ARGB8888 onto ARGB8888 with its
    // quick loops, and every other format through slower general ones).
    uint32_t pictureFormat() const;
    bool onDrawingThread() const { return std::this_thread::get_id() == drawingThread_; }

    // Screen pixels per point (1 on ordinary screens, 2 on most high-density ones).
    float pixelDensity() const { return density_; }
    void setPixelDensity(float density);

    // Incremented by every attach: what was drawn with an earlier renderer is gone.
    uint64_t generation() const { return generation_; }

    // Any thread.
    void track(SdlTexture* texture);
    // The drawing thread.
    void untrack(SdlTexture* texture);
    // Told of every picture that goes away (the renderer drops it from the frame it records).
    void setTextureObserver(std::function<void(SdlTexture*)> observer) {
        observer_ = std::move(observer);
    }
    size_t liveTextureCount() const;
    // Bytes of pixels the live pictures hold: their textures, kept stretched copies and pixels
    // still waiting for their upload.
    size_t liveTextureBytes() const;

    // Pictures uploaded to the renderer so far, and their pixels' bytes (drawing thread).
    void noteUpload(size_t bytes) {
        ++uploads_;
        uploadedBytes_ += bytes;
    }
    uint64_t uploads() const { return uploads_; }
    uint64_t uploadedBytes() const { return uploadedBytes_; }

    // Small streaming textures of pictures that went away, kept for the next picture of the same
    // format and size (drawing thread): a label whose text changes every frame gets a texture
    // back rather than SDL making and freeing one each time. At most kSpareTextures are kept,
    // each of at most kMaxSparePixels; the oldest goes first. A texture offered that is not
    // kept (too large, no renderer) is the caller's to destroy: offerSpare() returns false.
    static constexpr size_t kSpareTextures = 4;
    static constexpr int kMaxSparePixels = 64 * 1024;
    bool offerSpare(SDL_Texture* texture, uint32_t format, int w, int h);
    // A kept texture of that format and size, now the caller's; null when there is none.
    SDL_Texture* takeSpare(uint32_t format, int w, int h);
    size_t spareCount() const { return spares_.size(); }

  private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    bool software_ = false;
    uint64_t generation_ = 0;
    uint64_t uploads_ = 0;
    uint64_t uploadedBytes_ = 0;
    std::function<void(SdlTexture*)> observer_;
    float density_ = 1.0f;
    std::thread::id drawingThread_ = std::this_thread::get_id();
    mutable std::mutex liveMutex_;
    std::unordered_set<SdlTexture*> live_;
    struct Spare {
        SDL_Texture* texture = nullptr;
        uint32_t format = 0;
        int w = 0, h = 0;
    };
    std::vector<Spare> spares_;  // oldest first
    void dropSpares();
};

}  // namespace q2d
