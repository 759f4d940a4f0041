/*
 * Collects a frame as triangles in view points and draws it with WebGL. After beginFrame() the
 * drawing methods append vertices, batches and clips to frame_, and endFrame() then draws them,
 * skips a frame equal to the one last shown, or leaves a held one to presentHeld(). draw() makes
 * new GPU objects when the context's generation has changed, clears the bars and the view, and
 * goes through the batches in order. Batches name pictures by serial and look them up only while
 * drawing, so a picture may go away in between.
 */
#include "engine/backends/web/WebGlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backends/web/WebGlContext.h"
#include "engine/backends/web/WebTexture.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace q2d {

namespace {

// The attribute slots createGpuObjects() ties to the shader's names and draw() fills; both must
// use the same numbers.
constexpr GLuint kPosition = 0, kUv = 1, kColor = 2;

// Maps view points to clip space. For a view 480 wide u_viewScale.x is 2 / 480, so x = 0 lands on
// -1, 240 on 0 and 480 on 1. y grows upwards.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_viewScale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_viewScale - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// The picture's colour is multiplied by the vertex colour, so a white picture shows just the
// vertex colour. High precision is optional in fragment shaders, hence the fallback.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
    }
    // A value that matches no case blends as One.
    return GL_ONE;
}

// Returns 0 on failure, which GL never uses as a shader's name, after logging the reason and
// deleting the shader.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char why[512] = {};
        glGetShaderInfoLog(shader, sizeof why - 1, nullptr, why);
        logLine("web", std::string("cannot compile a shader: ") + why);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and width 0. pushClip() relies on this to spot an empty clip.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// A rectangle given with any sign of width and height, as a plain one.
Rect normalised(const Rect& r) {
    const float x0 = std::min(r.minX(), r.maxX()), x1 = std::max(r.minX(), r.maxX());
    const float y0 = std::min(r.minY(), r.maxY()), y1 = std::max(r.minY(), r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// --- the letterbox -------------------------------------------------------------------------

Letterbox Letterbox::fit(Size view, int bufferWidth, int bufferHeight) {
    Letterbox b;
    b.bufferWidth = std::max(bufferWidth, 1);
    b.bufferHeight = std::max(bufferHeight, 1);
    // Written as a negation so that NaN is caught as well as zero and negative sizes. Such a view
    // takes the whole buffer and leaves the scale at its default.
    if (!(view.width > 0) || !(view.height > 0)) {
        b.width = b.bufferWidth;
        b.height = b.bufferHeight;
        return b;
    }
    // The smaller ratio fits the whole view. A 480 x 320 view in a 1000 x 600 buffer gets scale
    // 1.875, becomes 900 x 600 pixels and is centred with x = 50 and y = 0.
    b.scale = std::min(b.bufferWidth / view.width, b.bufferHeight / view.height);
    b.width = std::clamp(static_cast<int>(std::lround(view.width * b.scale)), 1, b.bufferWidth);
    b.height = std::clamp(static_cast<int>(std::lround(view.height * b.scale)), 1, b.bufferHeight);
    b.x = (b.bufferWidth - b.width) / 2;
    b.y = (b.bufferHeight - b.height) / 2;
    return b;
}

// Turns a buffer position measured from the top into view points, also measured from the top. The
// box's y counts from the bottom as GL does, so the upper bar's height is worked out first. A
// point on the bars still fills out but returns false; out is left alone only when the result is
// not finite.
bool Letterbox::toView(float bufferX, float bufferYFromTop, Size view, Vec2& out) const {
    const float top = static_cast<float>(bufferHeight - (y + height));
    const float vx = (bufferX - static_cast<float>(x)) / scale;
    const float vy = (bufferYFromTop - top) / scale;
    if (!std::isfinite(vx) || !std::isfinite(vy))
        return false;
    out = Vec2{vx, vy};
    return vx >= 0.0f && vy >= 0.0f && vx <= view.width && vy <= view.height;
}

// --- building a frame ------------------------------------------------------------------------

WebGlRenderer::WebGlRenderer(std::shared_ptr<WebGlContext> context) : context_(std::move(context)) {
    // A single white pixel lets fillRect() use the same shader and batches as pictures.
    Image white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = std::make_unique<WebTexture>(context_, std::move(white), std::string());
}

WebGlRenderer::~WebGlRenderer() = default;

// Empties the lists but keeps their memory for the next frame. The size and clear colour are set
// by beginFrame().
void WebGlRenderer::Frame::clear_() {
    vertices.clear();
    batches.clear();
    clips.clear();
}

// The element counts are compared before memcmp, which reads the same length from both frames.
// Floats are compared by their bytes, so 0 and -0 count as different, which costs only a redraw.
bool WebGlRenderer::Frame::sameAs(const Frame& o) const {
    return size == o.size && clear == o.clear && batches == o.batches &&
           vertices.size() == o.vertices.size() && clips.size() == o.clips.size() &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(GpuVertex)) ==
               0 &&
           std::memcmp(clips.data(), o.clips.data(), clips.size() * sizeof(Rect)) == 0;
}

// Call before any drawing of the frame. Emptying the clip stack keeps a pushClip() without its
// popClip() from reaching into the next frame. The cover picture's path stays until another is
// found.
void WebGlRenderer::beginFrame(Size visibleSize, Color4B clearColor) {
    frame_.size = visibleSize;
    frame_.clear = clearColor;
    frame_.clear_();
    clipStack_.clear();
    coverFound_ = false;
}

// The stack holds indices into frame_.clips, or -2 for a clip that leaves nothing visible. In a
// batch, -1 means no clip.
bool WebGlRenderer::clippedAway() const {
    return !clipStack_.empty() && clipStack_.back() == -2;
}

// Call before adding the vertices, because the batch starts at the current end of the list. Only
// the last batch can grow, which keeps the drawing order: two quads in a row with the same
// picture, blend and clip become one batch of 12 vertices.
void WebGlRenderer::batchFor(uint64_t texture, BlendFunc blend, size_t vertices) {
    const int clip = clipStack_.empty() ? -1 : clipStack_.back();
    const auto first = static_cast<uint32_t>(frame_.vertices.size());
    if (!frame_.batches.empty()) {
        Batch& last = frame_.batches.back();
        if (last.texture == texture && last.blend == blend && last.clip == clip &&
            last.first + last.count == first) {
            last.count += static_cast<uint32_t>(vertices);
            return;
        }
    }
    frame_.batches.push_back(Batch{texture, blend, clip, first, static_cast<uint32_t>(vertices)});
}

void WebGlRenderer::drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color,
                             BlendFunc blend, std::string_view) {
    auto* handle = dynamic_cast<WebTexture*>(texture.handle());
    if (!handle || color.a == 0 || clippedAway())
        return;
    // One bad corner drops the whole quad before anything is added to the frame.
    for (int i = 0; i < 4; ++i) {
        if (!finite(corners[i]))
            return;
    }
    if (!coverFound_) {
        // The frame's first picture that covers the whole view: the screen's background.
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, corners[i].x);
            maxX = std::max(maxX, corners[i].x);
            minY = std::min(minY, corners[i].y);
            maxY = std::max(maxY, corners[i].y);
        }
        // Half a point of slack is allowed on each side: a quad from 0.4 to 479.6 still covers a
        // view 480 wide. The test uses the corners' bounding box, and pictures without a path do
        // not count.
        if (minX <= 0.5f && minY <= 0.5f && maxX >= frame_.size.width - 0.5f &&
            maxY >= frame_.size.height - 0.5f && !texture.path().empty()) {
            coverFound_ = true;
            coverPicture_ = texture.path();
        }
    }
    // Corners: bottom-left, bottom-right, top-right, top-left; v = 0 is the picture's top row.
    static const float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Two triangles that share the diagonal from bottom-left to top-right.
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    batchFor(handle->serial(), blend, 6);
    for (int i : kOrder) {
        frame_.vertices.push_back(GpuVertex{corners[i].x, corners[i].y, kUv[i][0], kUv[i][1],
                                            color.r, color.g, color.b, color.a});
    }
}

void WebGlRenderer::drawTriangles(const Texture& texture, std::span<const Vertex> vertices,
                                  BlendFunc blend, std::string_view) {
    auto* handle = dynamic_cast<WebTexture*>(texture.handle());
    if (!handle || clippedAway())
        return;
    // Vertices left over after the last whole triangle are ignored: 8 vertices draw 2 triangles.
    const size_t count = vertices.size() - vertices.size() % 3;
    for (size_t i = 0; i < count; i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3 && ok; ++k) {
            const Vertex& v = vertices[i + k];
            ok = finite(v.position) && finite(v.uv);
        }
        if (!ok)
            continue;
        // Reached only for a triangle whose numbers are all finite, so the batch's count matches
        // the vertices added below. A bad triangle is dropped alone.
        batchFor(handle->serial(), blend, 3);
        for (size_t k = 0; k < 3; ++k) {
            const Vertex& v = vertices[i + k];
            frame_.vertices.push_back(GpuVertex{v.position.x, v.position.y, v.uv.x, v.uv.y,
                                                v.color.r, v.color.g, v.color.b, v.color.a});
        }
    }
}

void WebGlRenderer::fillRect(const Rect& world, Color4B color) {
    if (color.a == 0 || clippedAway())
        return;
    const Rect r = normalised(world);
    if (!finite(r.origin) || !std::isfinite(r.size.width) || !std::isfinite(r.size.height))
        return;
    const Vec2 corners[4] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    // All corners sample the middle of the white pixel, so the fill has exactly the given colour.
    batchFor(white_->serial(), BlendFunc::normal(), 6);
    for (int i : kOrder) {
        frame_.vertices.push_back(
            GpuVertex{corners[i].x, corners[i].y, 0.5f, 0.5f, color.r, color.g, color.b, color.a});
    }
}

// Every call pushes exactly one entry, even for an empty or unusable clip, so that each popClip()
// undoes its own pushClip().
void WebGlRenderer::pushClip(const Rect& world) {
    if (clippedAway()) {
        clipStack_.push_back(-2);
        return;
    }
    Rect r = normalised(world);
    // A clip that is not finite hides everything drawn under it.
    if (!finite(r.origin) || !std::isfinite(r.size.width) || !std::isfinite(r.size.height)) {
        r = Rect(0, 0, 0, 0);
    }
    // The top entry is a real index here, as -2 has returned above. It is already cut by the clips
    // below it, so one intersection is enough.
    if (!clipStack_.empty())
        r = intersection(frame_.clips[static_cast<size_t>(clipStack_.back())], r);
    if (r.size.width <= 0.0f || r.size.height <= 0.0f) {
        clipStack_.push_back(-2);
        return;
    }
    // Clips stay in the frame after popClip(), because batches refer to them by index until the
    // frame is drawn.
    frame_.clips.push_back(r);
    clipStack_.push_back(static_cast<int>(frame_.clips.size() - 1));
}

void WebGlRenderer::popClip() {
    if (!clipStack_.empty())
        clipStack_.pop_back();
}

void WebGlRenderer::setLetterbox(const Letterbox& box) {
    if (!(box == box_)) {
        box_ = box;
        dirty_ = true;
    }
}

void WebGlRenderer::endFrame() {
    // The held frame waits in frame_, so a new beginFrame() before presentHeld() replaces it.
    if (hold_) {
        held_ = true;
        return;
    }
    // A frame like the one on the canvas is not drawn again: an idle menu costs no GL call.
    if (!dirty_ && shownOn_ == context_->generation() && box_ == shownBox_ &&
        shown_.sameAs(frame_)) {
        return;
    }
    draw();
}

// Draws the waiting frame without comparing it with the one shown, and does nothing if none was
// held.
void WebGlRenderer::presentHeld() {
    if (!held_)
        return;
    held_ = false;
    draw();
}

// --- drawing ---------------------------------------------------------------------------------

bool WebGlRenderer::createGpuObjects() {
    // The old names went with the earlier context, so they are forgotten and not deleted.
    // Generation 0 never matches a ready context, so after a failure the next draw() tries again.
    program_ = buffer_ = 0;
    bufferBytes_ = 0;
    gpuGeneration_ = 0;
    if (!context_->isReady())
        return false;
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs)
        return false;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots take effect at linking, so they must be bound before it.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kUv, "a_uv");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // GL keeps a deleted shader for as long as it is attached to the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char why[512] = {};
        glGetProgramInfoLog(program, sizeof why - 1, nullptr, why);
        logLine("web", std::string("cannot link the drawing program: ") + why);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    viewScale_ = glGetUniformLocation(program_, "u_viewScale");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &buffer_);
    gpuGeneration_ = context_->generation();
    dirty_ = true;
    return true;
}

void WebGlRenderer::applyBlend(BlendFunc blend) {
    // Alpha has its own factors so the canvas stays opaque over the page: alpha 0.5 drawn on 1
    // gives 0.5 + 1 * 0.5 = 1, whatever the colours use.
    glBlendFuncSeparate(glFactor(blend.src), glFactor(blend.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void WebGlRenderer::scissorFor(const Rect& world) {
    // World points to buffer pixels, rounded outwards, then kept inside the view.
    const float s = box_.scale;
    // With the box at x = 50 and scale 1.875, world x from 10 to 20 becomes 68.75 to 87.5 and is
    // widened to 68 to 88. A clip wholly outside the view ends with both edges clamped to the same
    // value, so its size is zero.
    const int x0 = static_cast<int>(std::floor(box_.x + world.minX() * s));
    const int y0 = static_cast<int>(std::floor(box_.y + world.minY() * s));
    const int x1 = static_cast<int>(std::ceil(box_.x + world.maxX() * s));
    const int y1 = static_cast<int>(std::ceil(box_.y + world.maxY() * s));
    const int cx0 = std::clamp(x0, box_.x, box_.x + box_.width);
    const int cy0 = std::clamp(y0, box_.y, box_.y + box_.height);
    const int cx1 = std::clamp(x1, box_.x, box_.x + box_.width);
    const int cy1 = std::clamp(y1, box_.y, box_.y + box_.height);
    glScissor(cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0));
}

void WebGlRenderer::draw() {
    const Frame& frame = frame_;
    if (!context_->isReady()) {
        dirty_ = true;  // drawn once the context is back
        return;
    }
    if (gpuGeneration_ != context_->generation() && !createGpuObjects())
        return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor and not the viewport. It is off for the first clear, which must
    // reach the bars, and then set to the view for the second.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, box_.bufferWidth, box_.bufferHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // the bars
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box_.x, box_.y, box_.width, box_.height);
    // The view is opaque whatever the clear colour's alpha.
    glClearColor(frame.clear.r / 255.0f, frame.clear.g / 255.0f, frame.clear.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // From here clip space covers only the view, as the vertex shader expects.
    glViewport(box_.x, box_.y, box_.width, box_.height);

    size_t calls = 0;
    if (!frame.batches.empty()) {
        glUseProgram(program_);
        glUniform2f(viewScale_, 2.0f / std::max(frame.size.width, 1.0f),
                    2.0f / std::max(frame.size.height, 1.0f));
        glUniform1i(sampler_, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        const size_t bytes = frame.vertices.size() * sizeof(GpuVertex);
        // The whole frame goes up in one buffer, and each batch draws its own range of it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), frame.vertices.data(),
                     GL_STREAM_DRAW);
        bufferBytes_ = bytes;
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(kPosition);
        glEnableVertexAttribArray(kUv);
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
        // Normalised, so a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
        glEnable(GL_BLEND);
        // These start at values no drawn batch has, so the first one sets its texture, blend and
        // scissor. Later batches change only what differs.
        GLuint boundTexture = 0;
        bool blendSet = false;
        BlendFunc blend;
        int clip = -3;
        for (const Batch& b : frame.batches) {
            WebTexture* texture =
                b.texture == white_->serial() ? white_.get() : context_->find(b.texture);
            const GLuint id = texture ? texture->glTexture() : 0;
            if (id == 0)
                continue;  // the picture has gone, or cannot be drawn (said once)
            if (id != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, id);
                boundTexture = id;
            }
            if (!blendSet || !(b.blend == blend)) {
                applyBlend(b.blend);
                blend = b.blend;
                blendSet = true;
            }
            if (b.clip != clip) {
                // Without a clip the scissor goes back to the view, which keeps drawing off the
                // bars.
                if (b.clip < 0) {
                    glScissor(box_.x, box_.y, box_.width, box_.height);
                } else {
                    scissorFor(frame.clips[static_cast<size_t>(b.clip)]);
                }
                clip = b.clip;
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++calls;
        }
    }
    lastDrawCalls_ = calls;
    ++presented_;
    // Swapping keeps the drawn frame for endFrame() to compare with, without copying it. The local
    // name frame now refers to the older contents, so nothing below may read it.
    std::swap(shown_, frame_);  // frame_ is cleared by the next beginFrame
    shownBox_ = box_;
    shownOn_ = context_->generation();
    dirty_ = false;
}

}  // namespace q2d
