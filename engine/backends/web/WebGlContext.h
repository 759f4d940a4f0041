#pragma once
// What the WebGL renderer, the picture loader and the font rasteriser share: whether a WebGL
// context is there to draw with, the screen's pixel density, and every picture made for it.
// Pictures are tracked so that a lost context (the browser may take it away at any time, and
// give it back later) only costs an upload: when it comes back every picture is uploaded again
// on its next draw.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace q2d {

class WebTexture;

class WebGlContext {
  public:
    WebGlContext() = default;
    WebGlContext(const WebGlContext&) = delete;
    WebGlContext& operator=(const WebGlContext&) = delete;

    // A context exists and is not lost: GL calls may be made.
    bool isReady() const { return attached_ && !lost_; }
    bool isLost() const { return lost_; }
    // The context was created (and made current), with the largest texture side it takes.
    void attach(int maxTextureSide);
    // The browser took the context away: nothing is drawn until restored() is called.
    void lost();
    // The context is back, empty: every picture forgets its GPU copy and uploads again when
    // next drawn. Starts a new generation.
    void restored(int maxTextureSide);
    // Incremented by attach() and restored(): GL objects of an earlier generation are gone.
    uint64_t generation() const { return generation_; }
    int maxTextureSide() const { return maxTextureSide_; }

    // Screen pixels per point of the game's view (the letterbox scale times the device's
    // pixel ratio): text is rasterised at this density.
    float pixelDensity() const { return density_; }
    void setPixelDensity(float density);

    void track(WebTexture* texture);
    void untrack(WebTexture* texture);
    // The live picture with this serial, or null once it has gone.
    WebTexture* find(uint64_t serial) const;
    size_t liveTextureCount() const { return live_.size(); }
    // Uploads pictures whose pixels the browser has decoded, until `budgetMs` have passed:
    // a new screen's pictures reach the GPU across the frames of the fade into it.
    int uploadDecoded(double budgetMs);

  private:
    bool attached_ = false;
    bool lost_ = false;
    uint64_t generation_ = 0;
    int maxTextureSide_ = 0;
    float density_ = 1.0f;
    std::unordered_map<uint64_t, WebTexture*> live_;
};

}  // namespace q2d
