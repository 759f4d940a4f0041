#pragma once
// Draws the scene graph's quads, triangle lists and rectangles with WebGL 1, batched: the
// frame is built as one vertex array (world points, origin lower-left, as GL has it) cut into
// runs of the same picture, blend function and clip, and each run is one draw call. Rectangles
// are quads of a white pixel, so they batch with the rest. Clipping is the scissor test.
//
// Pictures keep their alpha unpremultiplied and blend with the source alpha, as on the SDL back
// end, so a scene looks the same on both. The target's alpha always stays opaque (alpha
// factors one and one-minus-source-alpha), so factors that read the destination alpha see 1.
//
// A frame is built from beginFrame to endFrame and drawn at endFrame, unless it is the very
// frame already on the canvas (a still menu): then no GL call is made at all, and the browser
// keeps showing the canvas as it is. While frames are held (a fast autoplay runs several game
// frames per browser frame), endFrame only builds and presentHeld() draws the last one.

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

class WebGlContext;
class WebTexture;

// Where the game's view sits in the canvas's drawing buffer, in device pixels (origin at the
// lower-left, as GL counts): the view scaled uniformly to fit, centred, bars on the sides that
// do not match.
struct Letterbox {
    int bufferWidth = 0, bufferHeight = 0;    // the whole drawing buffer
    int x = 0, y = 0, width = 0, height = 0;  // the view inside it
    float scale = 1.0f;                       // buffer pixels per point
    bool operator==(const Letterbox&) const = default;

    // The view of `view` points fitted into a buffer of the given size.
    static Letterbox fit(Size view, int bufferWidth, int bufferHeight);
    // A point of the canvas (CSS pixels from its top-left, times `devicePixelRatio` to buffer
    // pixels) in view points from the view's top-left; false in the bars.
    bool toView(float bufferX, float bufferYFromTop, Size view, Vec2& out) const;
};

class WebGlRenderer final : public Renderer {
  public:
    explicit WebGlRenderer(std::shared_ptr<WebGlContext> context);
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    void beginFrame(Size visibleSize, Color4B clearColor) override;
    void drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color, BlendFunc blend,
                  std::string_view debugName) override;
    void drawTriangles(const Texture& texture, std::span<const Vertex> vertices, BlendFunc blend,
                       std::string_view debugName) override;
    void fillRect(const Rect& world, Color4B color) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void endFrame() override;

    void setLetterbox(const Letterbox& box);
    const Letterbox& letterbox() const { return box_; }
    // The canvas may not show the last frame (resized, context restored): draw the next one
    // whatever it holds.
    void invalidate() { dirty_ = true; }
    // Makes the program and buffers in a new (or restored) context.
    bool createGpuObjects();

    void holdFrames(bool hold) { hold_ = hold; }
    void presentHeld();

    // Frames actually drawn, and the draw calls of the last one (for tests and figures).
    uint64_t presentedFrames() const { return presented_; }
    size_t lastDrawCalls() const { return lastDrawCalls_; }
    // The picture (a path under the resource root) of the last frame that had one covering the
    // whole view: the running screen's background.
    const std::string& coverPicture() const { return coverPicture_; }

  private:
    struct GpuVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct Batch {
        uint64_t texture = 0;  // serial
        BlendFunc blend;
        int clip = -1;  // index into Frame::clips, -1 for none
        uint32_t first = 0, count = 0;
        bool operator==(const Batch&) const = default;
    };
    struct Frame {
        Size size;
        Color4B clear;
        std::vector<GpuVertex> vertices;
        std::vector<Batch> batches;
        std::vector<Rect> clips;  // world rectangles, already intersected
        bool sameAs(const Frame& other) const;
        void clear_();
    };
    // Starts a run for the next vertices unless the last one can take them.
    void batchFor(uint64_t texture, BlendFunc blend, size_t vertices);
    bool clippedAway() const;
    // Draws frame_ and keeps it as the frame on the canvas.
    void draw();
    void applyBlend(BlendFunc blend);
    void scissorFor(const Rect& world);

    std::shared_ptr<WebGlContext> context_;
    std::unique_ptr<WebTexture> white_;
    Frame frame_;                 // being built
    Frame shown_;                 // on the canvas
    std::vector<int> clipStack_;  // indices into frame_.clips; -2 marks a clip that covers nothing
    Letterbox box_;
    Letterbox shownBox_;
    uint64_t shownOn_ = 0;  // the context generation that drew shown_
    bool dirty_ = true;
    bool hold_ = false;
    bool held_ = false;
    uint64_t presented_ = 0;
    size_t lastDrawCalls_ = 0;
    bool coverFound_ = false;
    std::string coverPicture_;

    GLuint program_ = 0, buffer_ = 0;
    GLint viewScale_ = -1, sampler_ = -1;
    uint64_t gpuGeneration_ = 0;
    size_t bufferBytes_ = 0;
};

}  // namespace q2d
