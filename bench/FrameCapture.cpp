/*
 * Wraps the SDL back end's renderer, texture loader and font rasterizer so that calls still reach
 * the real ones while a record is kept. A picture's origin is filed in the SourceBook under its
 * texture serial, and draw commands carry the same serial, which leads a replay from command to
 * pixels. Commands gather in current_ from beginFrame until endFrame swaps them into last_.
 * SdlCapture installs the wrappers, so pictures made earlier have no entry in the book.
 */
#include "bench/FrameCapture.h"

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlFontRasterizer.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlTexture.h"
#include "engine/backends/sdl/SdlTextureLoader.h"
#include "engine/render/Texture.h"

namespace bench {

namespace {
// A null handle, or one that is no SDL texture, fails the cast and yields 0.
uint64_t serialOf(const q2d::TextureHandle* handle) {
    const auto* sdl = dynamic_cast<const q2d::SdlTexture*>(handle);
    return sdl ? sdl->serial() : 0;
}
}  // namespace

void SourceBook::note(const q2d::LoadedTexture& made, PictureSource source) {
    const uint64_t serial = serialOf(made.handle.get());
    // Pictures without a serial would all share key 0 and overwrite each other, so none is filed.
    if (serial == 0)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    sources_[serial] = std::move(source);
}

// The pointer is used after the lock is released. That works because map nodes stay put when
// others are added and no entry is erased; noting the same serial again rewrites the entry in
// place.
const PictureSource* SourceBook::find(uint64_t serial) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sources_.find(serial);
    return it == sources_.end() ? nullptr : &it->second;
}

bool RecordingLoader::loadFile(const std::string& fullPath, q2d::LoadedTexture& out,
                               std::string& error) {
    if (!inner_.loadFile(fullPath, out, error))
        return false;
    PictureSource s;
    s.kind = PictureSource::File;
    s.path = fullPath;
    // Filed only after the inner load succeeded, since the serial is read from the handle in
    // `out`.
    book_.note(out, std::move(s));
    return true;
}

bool RecordingLoader::loadMemory(std::span<const uint8_t> bytes, q2d::LoadedTexture& out,
                                 std::string& error) {
    if (!inner_.loadMemory(bytes, out, error))
        return false;
    PictureSource s;
    s.kind = PictureSource::Memory;
    // The span only borrows the caller's memory, so the encoded bytes are copied.
    s.bytes.assign(bytes.begin(), bytes.end());
    book_.note(out, std::move(s));
    return true;
}

bool RecordingLoader::loadImage(const q2d::Image& image, q2d::LoadedTexture& out,
                                std::string& error) {
    if (!inner_.loadImage(image, out, error))
        return false;
    PictureSource s;
    s.kind = PictureSource::Pixels;
    s.image = image;
    book_.note(out, std::move(s));
    return true;
}

bool RecordingFonts::render(const std::string& fontPath, float fontSize, const std::string& text,
                            q2d::LoadedTexture& out, q2d::Size& pointSize, std::string& error) {
    if (!inner_.render(fontPath, fontSize, text, out, pointSize, error))
        return false;
    PictureSource s;
    s.kind = PictureSource::Text;
    s.path = fontPath;
    s.fontSize = fontSize;
    s.text = text;
    book_.note(out, std::move(s));
    return true;
}

void CaptureRenderer::beginFrame(q2d::Size visibleSize, q2d::Color4B clearColor) {
    current_.size = visibleSize;
    current_.clear = clearColor;
    // After the swap in endFrame, current_ holds an older frame, so its lists must be emptied;
    // clear() keeps their capacity.
    current_.commands.clear();
    current_.vertices.clear();
    current_.uprights.clear();
    inner_.beginFrame(visibleSize, clearColor);
}

void CaptureRenderer::drawQuad(const q2d::Texture& texture, const q2d::Vec2 corners[4],
                               q2d::Color4B color, q2d::BlendFunc blend,
                               std::string_view debugName) {
    DrawCommand& c = current_.commands.emplace_back();
    c.kind = DrawCommand::Quad;
    c.picture = serialOf(texture.handle());
    std::copy(corners, corners + 4, c.corners);
    c.color = color;
    c.blend = blend;
    inner_.drawQuad(texture, corners, color, blend, debugName);
}

void CaptureRenderer::drawTriangles(const q2d::Texture& texture,
                                    std::span<const q2d::Vertex> vertices, q2d::BlendFunc blend,
                                    std::string_view debugName) {
    DrawCommand& c = current_.commands.emplace_back();
    c.kind = DrawCommand::Triangles;
    c.picture = serialOf(texture.handle());
    c.blend = blend;
    c.first = current_.vertices.size();
    // Only whole triangles are recorded: 7 vertices give a count of 6. The inner renderer still
    // gets the full span.
    c.count = vertices.size() - vertices.size() % 3;
    current_.vertices.insert(current_.vertices.end(), vertices.begin(),
                             vertices.begin() + static_cast<std::ptrdiff_t>(c.count));
    inner_.drawTriangles(texture, vertices, blend, debugName);
}

void CaptureRenderer::drawUprightQuads(const q2d::Texture& texture,
                                       std::span<const q2d::UprightQuad> quads,
                                       q2d::BlendFunc blend, std::string_view debugName) {
    DrawCommand& c = current_.commands.emplace_back();
    c.kind = DrawCommand::Upright;
    c.picture = serialOf(texture.handle());
    c.blend = blend;
    // Taken before the insert: with 5 quads stored and 3 passed, the range is 5 to 7.
    c.first = current_.uprights.size();
    c.count = quads.size();
    current_.uprights.insert(current_.uprights.end(), quads.begin(), quads.end());
    inner_.drawUprightQuads(texture, quads, blend, debugName);
}

void CaptureRenderer::fillRect(const q2d::Rect& world, q2d::Color4B color) {
    DrawCommand& c = current_.commands.emplace_back();
    c.kind = DrawCommand::Fill;
    c.rect = world;
    c.color = color;
    inner_.fillRect(world, color);
}

void CaptureRenderer::pushClip(const q2d::Rect& world) {
    DrawCommand& c = current_.commands.emplace_back();
    c.kind = DrawCommand::PushClip;
    c.rect = world;
    inner_.pushClip(world);
}

void CaptureRenderer::popClip() {
    current_.commands.emplace_back().kind = DrawCommand::PopClip;
    inner_.popClip();
}

void CaptureRenderer::endFrame() {
    inner_.endFrame();
    // Makes the finished frame the last one without copying its lists. A reference from
    // lastFrame() shows newer content after the next endFrame.
    std::swap(last_, current_);
}

SdlCapture::SdlCapture(q2d::SdlBackend& sdl)
    : previous_(q2d::backend()),
      renderer_(sdl.renderer()),
      loader_(sdl.textures(), book_),
      fonts_(sdl.fonts(), book_) {
    // Starts from a copy of the earlier back end so that its other services stay as they were.
    q2d::Backend b = previous_;
    b.renderer = &renderer_;
    b.textures = &loader_;
    b.fonts = &fonts_;
    q2d::installBackend(b);
}

SdlCapture::~SdlCapture() {
    // Restores the earlier back end only while this renderer is still installed; one installed
    // later is left in place.
    if (q2d::hasBackend() && q2d::backend().renderer == &renderer_)
        q2d::installBackend(previous_);
}

}  // namespace bench
