/*
 * Turns a frame's draw calls into DrawRecords in current_, which endFrame() moves to last_ for
 * tests to read. Each draw method gets its record from add(), which fills in the order, clip, name
 * and texture facts, and then sets the bounds, colour, blend and vertex count itself. clips_ holds
 * the nested clip rectangles; its top is copied into each record, so later pushes and pops do not
 * change a draw already made.
 */
#include "engine/backends/headless/HeadlessRenderer.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace q2d {

namespace {

// Starts from the first point, not from zero, so that bounds do not stretch to the origin: points
// (3, 5) and (1, 9) give origin (1, 5) and size 2 x 4.
Rect boundsOf(std::span<const Vec2> points) {
    if (points.empty())
        return {};
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points.subspan(1)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void setColor(DrawRecord& record, Color4B color) {
    record.opacity = color.a;
    record.tint = {color.r, color.g, color.b};
}

}  // namespace

// Inputs that do not overlap get a size clamped to 0: x ranges 0..10 and 20..30 give x0 = 20, x1 =
// 10 and width 0, not -10.
Rect HeadlessRenderer::intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX());
    const float y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX());
    const float y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Draws and clips left from before this call are dropped.
void HeadlessRenderer::beginFrame(Size visibleSize, Color4B clearColor) {
    current_ = FrameRecord{};
    current_.index = ++framesBegun_;
    current_.visibleSize = visibleSize;
    current_.clearColor = clearColor;
    clips_.clear();
}

// The reference points into current_.draws and holds only until the next add(), which may move the
// records.
DrawRecord& HeadlessRenderer::add(DrawRecord::Kind kind, std::string_view name,
                                  const Texture* texture) {
    DrawRecord& record = current_.draws.emplace_back();
    record.kind = kind;
    record.order = static_cast<int>(current_.draws.size() - 1);
    if (!clips_.empty())
        record.clip = clips_.back();
    if (texture) {
        record.name = name.empty() ? texture->path() : std::string(name);
        record.textureSize = texture->contentSize();
        record.placeholder = texture->isPlaceholder();
    } else {
        record.name = std::string(name);
    }
    return record;
}

void HeadlessRenderer::drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color,
                                BlendFunc blend, std::string_view debugName) {
    DrawRecord& record = add(DrawRecord::Quad, debugName, &texture);
    record.worldRect = boundsOf(std::span<const Vec2>(corners, 4));
    setColor(record, color);
    record.blend = blend;
    record.vertexCount = 4;
}

void HeadlessRenderer::drawTriangles(const Texture& texture, std::span<const Vertex> vertices,
                                     BlendFunc blend, std::string_view debugName) {
    DrawRecord& record = add(DrawRecord::Triangles, debugName, &texture);
    std::vector<Vec2> points;
    points.reserve(vertices.size());
    for (const Vertex& v : vertices)
        points.push_back(v.position);
    record.worldRect = boundsOf(points);
    // front() needs at least one vertex; an empty list keeps the record's default colour.
    if (!vertices.empty())
        setColor(record, vertices.front().color);
    record.blend = blend;
    record.vertexCount = vertices.size();
}

void HeadlessRenderer::fillRect(const Rect& world, Color4B color) {
    DrawRecord& record = add(DrawRecord::Fill, {}, nullptr);
    // Passing the corners through boundsOf() turns a negative size into a positive one: x 30 with
    // width -10 becomes x 20 with width 10.
    const Vec2 corners[4] = {world.origin,
                             {world.maxX(), world.minY()},
                             {world.maxX(), world.maxY()},
                             {world.minX(), world.maxY()}};
    record.worldRect = boundsOf(corners);
    setColor(record, color);
    record.blend = BlendFunc::normal();
    record.vertexCount = 4;
}

void HeadlessRenderer::pushClip(const Rect& world) {
    const Vec2 corners[2] = {world.origin, {world.maxX(), world.maxY()}};
    const Rect normalized = boundsOf(corners);  // a negative size still means the same area
    // Storing the finished intersection lets popClip() bring back the outer clip without computing
    // anything.
    clips_.push_back(clips_.empty() ? normalized : intersect(clips_.back(), normalized));
}

void HeadlessRenderer::popClip() {
    if (clips_.empty()) {
        ++clipErrors_;
        return;
    }
    clips_.pop_back();
}

void HeadlessRenderer::endFrame() {
    // However many clips are left over, they count as one error for the frame.
    if (!clips_.empty())
        ++clipErrors_;
    clips_.clear();
    last_ = std::move(current_);
    // The move only copies plain fields such as the index, so current_ is reset for draws made
    // before the next beginFrame().
    current_ = FrameRecord{};
    ++framesEnded_;
}

}  // namespace q2d
