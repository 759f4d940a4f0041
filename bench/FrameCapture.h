#pragma once
// Records what the game hands the SDL back end, so that a plain SDL2 program can draw the very
// same frames: the draw calls of each frame (passed on unchanged to the real renderer) and, for
// every picture the back end makes, where its pixels came from (a file, encoded bytes, decoded
// pixels or a line of text).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {
class SdlBackend;
}

namespace bench {

struct PictureSource {
    enum Kind { File, Memory, Pixels, Text };
    Kind kind = File;
    std::string path;            // File: full path; Text: the font file
    std::vector<uint8_t> bytes;  // Memory
    q2d::Image image;            // Pixels
    float fontSize = 0;          // Text
    std::string text;            // Text
};

// Picture sources by the back end's picture serial. Loads may come from any thread.
class SourceBook {
  public:
    void note(const q2d::LoadedTexture& made, PictureSource source);
    // Null when the picture is unknown.
    const PictureSource* find(uint64_t serial) const;

  private:
    mutable std::mutex mutex_;
    std::map<uint64_t, PictureSource> sources_;
};

class RecordingLoader final : public q2d::TextureLoader {
  public:
    RecordingLoader(q2d::TextureLoader& inner, SourceBook& book) : inner_(inner), book_(book) {}
    bool loadFile(const std::string& fullPath, q2d::LoadedTexture& out,
                  std::string& error) override;
    bool loadMemory(std::span<const uint8_t> bytes, q2d::LoadedTexture& out,
                    std::string& error) override;
    bool loadImage(const q2d::Image& image, q2d::LoadedTexture& out, std::string& error) override;
    bool probeFile(const std::string& fullPath, int& width, int& height) override {
        return inner_.probeFile(fullPath, width, height);
    }
    bool loadsOffMainThread() const override { return inner_.loadsOffMainThread(); }

  private:
    q2d::TextureLoader& inner_;
    SourceBook& book_;
};

class RecordingFonts final : public q2d::FontRasterizer {
  public:
    RecordingFonts(q2d::FontRasterizer& inner, SourceBook& book) : inner_(inner), book_(book) {}
    bool measure(const std::string& fontPath, float fontSize, const std::string& text,
                 q2d::Size& out, std::string& error) override {
        return inner_.measure(fontPath, fontSize, text, out, error);
    }
    bool render(const std::string& fontPath, float fontSize, const std::string& text,
                q2d::LoadedTexture& out, q2d::Size& pointSize, std::string& error) override;

  private:
    q2d::FontRasterizer& inner_;
    SourceBook& book_;
};

// One frame as the renderer was asked to draw it.
struct DrawCommand {
    enum Kind : uint8_t { Quad, Triangles, Upright, Fill, PushClip, PopClip };
    Kind kind = Quad;
    uint64_t picture = 0;  // serial; 0 for fills and clips
    q2d::Vec2 corners[4];
    q2d::Color4B color;
    q2d::BlendFunc blend;
    q2d::Rect rect;
    size_t first = 0, count = 0;  // triangles (upright quads): range of CapturedFrame::vertices
                                  // (CapturedFrame::uprights)
};

struct CapturedFrame {
    q2d::Size size;
    q2d::Color4B clear;
    std::vector<DrawCommand> commands;
    std::vector<q2d::Vertex> vertices;
    std::vector<q2d::UprightQuad> uprights;
};

// Passes every call on to `inner` and keeps the last frame.
class CaptureRenderer final : public q2d::Renderer {
  public:
    explicit CaptureRenderer(q2d::Renderer& inner) : inner_(inner) {}
    void beginFrame(q2d::Size visibleSize, q2d::Color4B clearColor) override;
    void drawQuad(const q2d::Texture& texture, const q2d::Vec2 corners[4], q2d::Color4B color,
                  q2d::BlendFunc blend, std::string_view debugName) override;
    void drawTriangles(const q2d::Texture& texture, std::span<const q2d::Vertex> vertices,
                       q2d::BlendFunc blend, std::string_view debugName) override;
    void drawUprightQuads(const q2d::Texture& texture, std::span<const q2d::UprightQuad> quads,
                          q2d::BlendFunc blend, std::string_view debugName) override;
    void fillRect(const q2d::Rect& world, q2d::Color4B color) override;
    void pushClip(const q2d::Rect& world) override;
    void popClip() override;
    void endFrame() override;

    const CapturedFrame& lastFrame() const { return last_; }

  private:
    q2d::Renderer& inner_;
    CapturedFrame current_;
    CapturedFrame last_;
};

// The SDL back end's renderer, loader and fonts wrapped by the recorders, installed.
class SdlCapture {
  public:
    explicit SdlCapture(q2d::SdlBackend& sdl);
    ~SdlCapture();
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    const SourceBook& sources() const { return book_; }
    const CaptureRenderer& renderer() const { return renderer_; }

  private:
    q2d::Backend previous_;
    SourceBook book_;
    CaptureRenderer renderer_;
    RecordingLoader loader_;
    RecordingFonts fonts_;
};

}  // namespace bench
