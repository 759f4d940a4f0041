#pragma once
// A renderer that draws nothing and records every draw call of a frame, in order, so that tests
// can read back what was drawn: which picture, where, how opaque, tinted how, clipped by what.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

struct DrawRecord {
    enum Kind { Quad, Triangles, Fill };
    Kind kind = Quad;
    // The picture's path or the label's text (the debug name; the texture's path when that is
    // empty). Empty for fills.
    std::string name;
    // Axis-aligned bounds of the quad's corners, the vertices, or the filled rectangle.
    Rect worldRect;
    // From the draw colour: a quad's colour, a fill's colour, the first vertex's colour of a
    // triangle list (white and opaque for an empty list).
    uint8_t opacity = 255;
    Color3B tint;
    BlendFunc blend;
    size_t vertexCount = 0;    // 4 for quads and fills
    int order = 0;             // 0, 1, 2 ... within the frame
    std::optional<Rect> clip;  // the clip rectangle in force, none when unclipped
    // The texture drawn (none for fills): its size in pixels and whether it stands in for a
    // picture that could not be loaded.
    Size textureSize;
    bool placeholder = false;
};

struct FrameRecord {
    uint64_t index = 0;  // 1 for the first frame begun
    Size visibleSize;
    Color4B clearColor;
    std::vector<DrawRecord> draws;
};

class HeadlessRenderer : public Renderer {
  public:
    void beginFrame(Size visibleSize, Color4B clearColor) override;
    void drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color, BlendFunc blend,
                  std::string_view debugName) override;
    void drawTriangles(const Texture& texture, std::span<const Vertex> vertices, BlendFunc blend,
                       std::string_view debugName) override;
    void fillRect(const Rect& world, Color4B color) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void endFrame() override;

    // The last frame ended; empty before the first endFrame.
    const FrameRecord& lastFrame() const { return last_; }
    // The frame being drawn (also collects draws made outside beginFrame/endFrame).
    const FrameRecord& currentFrame() const { return current_; }
    // Frames ended so far.
    uint64_t frameCount() const { return framesEnded_; }
    // popClip calls with no clip to pop, and frames ended with clips still pushed.
    int clipErrors() const { return clipErrors_; }

    // The intersection of two rectangles (zero-sized where they do not overlap).
    static Rect intersect(const Rect& a, const Rect& b);

  private:
    DrawRecord& add(DrawRecord::Kind kind, std::string_view name, const Texture* texture);

    FrameRecord current_;
    FrameRecord last_;
    std::vector<Rect> clips_;  // each entry already intersected with the ones beneath
    uint64_t framesBegun_ = 0;
    uint64_t framesEnded_ = 0;
    int clipErrors_ = 0;
};

}  // namespace q2d
