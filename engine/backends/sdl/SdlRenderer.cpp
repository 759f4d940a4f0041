#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlRendererBlit.h"
#include "engine/backends/sdl/SdlTexture.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace q2d {

namespace {

// Geometry is clipped to this band around the view before SDL sees it: SDL's software
// rasteriser overflows on triangles more than about 8000 pixels across (a sprite zoomed far
// beyond the screen), and nothing outside the view is visible anyway. The band is wide, so
// ordinary sprites never need clipping (the software renderer keeps picture coordinates only
// to whole pixels of the picture, which clipped corners would show).
constexpr float kGuardBand = 2048.0f;
constexpr size_t kMaxPolygon = 12;
// Software rendering only: triangles are split until neither side of their bounds exceeds
// this, within a budget of pieces per triangle.
constexpr float kSoftwareTriangleSpan = 128.0f;
constexpr size_t kMaxSplitVertices =
    3 * 4096;  // a quad clipped by four edges has at most eight corners
// Scaled copies larger than this are not kept (a sprite zoomed far past the view).
constexpr double kMaxScaledCopyPixels = 4096.0 * 2048.0;

SDL_BlendFactor sdlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::SrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

bool finite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
           std::isfinite(v.tex_coord.x) && std::isfinite(v.tex_coord.y);
}

SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto f = [t](float x, float y) { return x + (y - x) * t; };
    auto c = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::clamp(std::lround(x + (float(y) - float(x)) * t), 0L, 255L));
    };
    return SDL_Vertex{{f(a.position.x, b.position.x), f(a.position.y, b.position.y)},
                      {c(a.color.r, b.color.r), c(a.color.g, b.color.g), c(a.color.b, b.color.b),
                       c(a.color.a, b.color.a)},
                      {f(a.tex_coord.x, b.tex_coord.x), f(a.tex_coord.y, b.tex_coord.y)}};
}

struct Polygon {
    SDL_Vertex v[kMaxPolygon];
    size_t n = 0;
};

// Keeps the part of a convex polygon on one side of a vertical (alongX) or horizontal line.
void clipAgainst(Polygon& p, bool alongX, float limit, bool keepBelow) {
    Polygon out;
    for (size_t i = 0; i < p.n; ++i) {
        const SDL_Vertex& a = p.v[i];
        const SDL_Vertex& b = p.v[(i + 1) % p.n];
        float da = (alongX ? a.position.x : a.position.y) - limit;
        float db = (alongX ? b.position.x : b.position.y) - limit;
        if (!keepBelow) {
            da = -da;
            db = -db;
        }
        const bool aInside = da <= 0.0f;
        const bool bInside = db <= 0.0f;
        if (aInside && out.n < kMaxPolygon)
            out.v[out.n++] = a;
        if (aInside != bInside && out.n < kMaxPolygon)
            out.v[out.n++] = mix(a, b, da / (da - db));
    }
    p = out;
}

}  // namespace

SDL_BlendMode SdlRenderer::blendModeFor(BlendFunc blend) {
    if (blend == BlendFunc::normal())
        return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::additive())
        return SDL_BLENDMODE_ADD;
    // Colour as asked; the target's alpha accumulates coverage the way normal blending does.
    return SDL_ComposeCustomBlendMode(sdlFactor(blend.src), sdlFactor(blend.dst),
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

void SdlRenderer::beginNow(Size visibleSize, Color4B clearColor, bool clear,
                           const SDL_Rect* region) {
    visibleSize_ = visibleSize;
    clips_.clear();
    baseClips_ = 0;
    SDL_Renderer* r = context_->renderer();
    if (!r)
        return;
    if (region) {
        // The frame's own clips nest inside the region, and never pop it.
        clips_.push_back(*region);
        baseClips_ = 1;
    }
    applyClip();
    if (!clear)
        return;
    // The screen is opaque whatever the clear colour's alpha.
    SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, 255);
    if (region) {
        // SDL's clear ignores the clip; a solid fill gives the clear's very pixels.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r, region);
    } else {
        SDL_RenderClear(r);
    }
}

SDL_FPoint SdlRenderer::toScreen(Vec2 world) const {
    // Clamped to the guard band: for axis-aligned rectangles that changes nothing visible.
    return SDL_FPoint{
        std::clamp(world.x, -kGuardBand, visibleSize_.width + kGuardBand),
        std::clamp(visibleSize_.height - world.y, -kGuardBand, visibleSize_.height + kGuardBand)};
}

bool SdlRenderer::screenPoint(Vec2 world, SDL_FPoint& out) const {
    if (!std::isfinite(world.x) || !std::isfinite(world.y))
        return false;
    out = SDL_FPoint{world.x, visibleSize_.height - world.y};
    return true;
}

void SdlRenderer::appendClipped(const SDL_Vertex* polygon, size_t n) {
    const float minX = -kGuardBand, maxX = visibleSize_.width + kGuardBand;
    const float minY = -kGuardBand, maxY = visibleSize_.height + kGuardBand;
    bool inside = true;
    for (size_t i = 0; i < n && inside; ++i) {
        const SDL_FPoint& p = polygon[i].position;
        inside = p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
    Polygon poly;
    poly.n = std::min(n, kMaxPolygon);
    std::copy(polygon, polygon + poly.n, poly.v);
    if (!inside) {
        clipAgainst(poly, true, minX, false);
        clipAgainst(poly, true, maxX, true);
        clipAgainst(poly, false, minY, false);
        clipAgainst(poly, false, maxY, true);
        for (size_t i = 0; i < poly.n; ++i) {
            if (!finite(poly.v[i]))
                return;
        }
    }
    // A fan over the convex polygon.
    for (size_t i = 1; i + 1 < poly.n; ++i) {
        scratch_.push_back(poly.v[0]);
        scratch_.push_back(poly.v[i]);
        scratch_.push_back(poly.v[i + 1]);
    }
}

void SdlRenderer::applyBlend(SDL_Texture* texture, BlendFunc blend, bool opaque) {
    if (opaque) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        return;
    }
    SDL_BlendMode mode = blendModeFor(blend);
    if (refused_.count(mode) == 0 && SDL_SetTextureBlendMode(texture, mode) == 0)
        return;
    if (refused_.insert(mode).second) {
        logLine("sdl", "this renderer cannot blend with factors " +
                           std::to_string(static_cast<int>(blend.src)) + "/" +
                           std::to_string(static_cast<int>(blend.dst)) +
                           "; drawing with normal blending instead");
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::quadNow(SdlTexture* handle, const Vec2 corners[4], Color4B recorded,
                          BlendFunc blend) {
    SDL_Renderer* r = context_->renderer();
    if (!r || recorded.a == 0 || clippedAway())
        return;
    const Color4B color = shaded(recorded);
    SDL_Texture* tex = handle ? handle->gpuTexture() : nullptr;
    if (!tex)
        return;
    // Corners: bottom-left, bottom-right, top-right, top-left; v = 0 is the picture's top row.
    static const SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex v[4];
    const SDL_Color c = sdlColor(color);
    for (int i = 0; i < 4; ++i) {
        if (!screenPoint(corners[i], v[i].position))
            return;
        v[i].color = c;
        v[i].tex_coord = kUv[i];
    }
    SDL_FRect rect;
    if (handle->isUniform() && uprightRectangle(v, rect) &&
        fillUniform(*handle, rect, color, blend))
        return;
    // A picture that hides what lies beneath is copied, not blended.
    const bool opaque = handle->isOpaque() && color.a == 255 && blend == BlendFunc::normal();
    applyBlend(tex, blend, opaque);
    if (context_->isSoftware() && copyRectangle(r, *handle, tex, v, color, blend, opaque))
        return;
    if (!context_->isSoftware())
        handle->useNearest(r, nearestCopies_ && onWholePixels(v, *handle));
    scratch_.clear();
    appendClipped(v, 4);
    submit(r, tex, scratch_.data(), scratch_.size(), handle, blend);
}

bool SdlRenderer::onWholePixels(const SDL_Vertex v[4], const SdlTexture& picture) const {
    SDL_FRect rect;
    if (!uprightRectangle(v, rect) || rect.w != float(picture.width()) ||
        rect.h != float(picture.height()) || rect.x != std::floor(rect.x) ||
        rect.y != std::floor(rect.y)) {
        return false;
    }
    // Points are pixels only at a scale of one.
    float sx = 0, sy = 0;
    SDL_RenderGetScale(context_->renderer(), &sx, &sy);
    return sx == 1.0f && sy == 1.0f;
}

bool SdlRenderer::uprightRectangle(const SDL_Vertex v[4], SDL_FRect& out) {
    const SDL_FPoint bl = v[0].position, br = v[1].position, tr = v[2].position, tl = v[3].position;
    if (tl.x != bl.x || tr.x != br.x || tl.y != tr.y || bl.y != br.y || !(tl.x < tr.x) ||
        !(tl.y < bl.y)) {
        return false;
    }
    out = SDL_FRect{tl.x, tl.y, tr.x - tl.x, bl.y - tl.y};
    return std::isfinite(out.w) && std::isfinite(out.h);
}

bool SdlRenderer::coversView(const SDL_FRect& rect) const {
    return rect.x <= 0.0f && rect.y <= 0.0f && rect.x + rect.w >= visibleSize_.width &&
           rect.y + rect.h >= visibleSize_.height;
}

bool SdlRenderer::fillUniform(const SdlTexture& picture, const SDL_FRect& rect, Color4B color,
                              BlendFunc blend) {
    const bool normal = blend == BlendFunc::normal();
    if (!normal && !(blend == BlendFunc::additive()))
        return false;
    SDL_Renderer* r = context_->renderer();
    // The picture's one colour, tinted and faded the way a copy modulates it.
    const Color4B u = picture.uniformColor();
    const Color4B fill(
        static_cast<uint8_t>(u.r * color.r / 255), static_cast<uint8_t>(u.g * color.g / 255),
        static_cast<uint8_t>(u.b * color.b / 255), static_cast<uint8_t>(u.a * color.a / 255));
    if (fill.a == 0)
        return true;
    SDL_SetRenderDrawBlendMode(r, !normal         ? SDL_BLENDMODE_ADD
                                  : fill.a == 255 ? SDL_BLENDMODE_NONE
                                                  : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, fill.r, fill.g, fill.b, fill.a);
    // Beyond the view there is nothing to fill.
    SDL_FRect visible;
    const SDL_FRect view{0, 0, visibleSize_.width, visibleSize_.height};
    if (SDL_IntersectFRect(&rect, &view, &visible))
        SDL_RenderFillRectF(r, coversView(rect) ? &view : &visible);
    return true;
}

bool SdlRenderer::copyRectangle(SDL_Renderer* r, SdlTexture& picture, SDL_Texture* tex,
                                const SDL_Vertex v[4], Color4B color, BlendFunc blend,
                                bool opaque) {
    const SDL_FPoint bl = v[0].position, br = v[1].position, tr = v[2].position, tl = v[3].position;
    const float ux = tr.x - tl.x, uy = tr.y - tl.y;  // along the picture's top edge
    const float vx = bl.x - tl.x, vy = bl.y - tl.y;  // down its left edge
    const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
    if (!(w < 1e6f && h < 1e6f))
        return false;
    if (w < 1e-3f || h < 1e-3f)
        return true;  // no area: nothing to draw
    // A rectangle: a right angle at the top-left and the fourth corner where it belongs.
    const float slack = 0.01f + 1e-4f * std::max(w, h);
    if (std::fabs(ux * vx + uy * vy) > 1e-3f * w * h || std::fabs(tl.x + ux + vx - br.x) > slack ||
        std::fabs(tl.y + uy + vy - br.y) > slack) {
        return false;
    }
    // Screen y grows downwards, so an unmirrored picture turns its top edge clockwise onto
    // its left edge. A mirrored one is drawn flipped, its top-right corner leading.
    const bool mirrored = ux * vy - uy * vx < 0.0f;
    double angle = std::atan2(mirrored ? -uy : uy, mirrored ? -ux : ux) * 180.0 / 3.14159265358979;
    if (std::fabs(angle) < 1e-3)
        angle = 0.0;
    const float cx = tl.x + (ux + vx) * 0.5f, cy = tl.y + (uy + vy) * 0.5f;
    if (!(std::fabs(cx) < 1e6f && std::fabs(cy) < 1e6f))
        return false;
    const bool plain = angle == 0.0 && !mirrored;
    // Turning and flipping go through a scaled copy of the picture as large as the rectangle.
    if (!plain && (w > 2048.0f || h > 2048.0f))
        return false;
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    if (!plain) {
        SDL_RenderCopyExF(r, tex, nullptr, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return true;
    }
    // SDL's software renderer places a copy on whole pixels, dropping the fractions of its
    // position and size. A copy at the picture's own size is a plain blit, clipped to the view
    // by SDL. A scaled copy is stretched first: from a copy stretched once and kept, exactly as
    // SDL would stretch it again for every draw (into a temporary surface when it reaches past
    // the view).
    const int pixelW = static_cast<int>(dst.w), pixelH = static_cast<int>(dst.h);
    if (pixelW == picture.width() && pixelH == picture.height()) {
        SDL_RenderCopyF(r, tex, nullptr, &dst);
        return true;
    }
    if (static_cast<double>(pixelW) * pixelH <= kMaxScaledCopyPixels) {
        SDL_Rect part;
        if (SDL_Texture* scaled = picture.scaledTexture(pixelW, pixelH, part)) {
            applyBlend(scaled, blend, opaque);
            SDL_SetTextureColorMod(scaled, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(scaled, color.a);
            const SDL_FRect at{dst.x, dst.y, static_cast<float>(pixelW),
                               static_cast<float>(pixelH)};
            SDL_RenderCopyF(r, scaled, &part, &at);
            return true;
        }
    }
    const float viewW = visibleSize_.width, viewH = visibleSize_.height;
    if (dst.x >= -1.0f && dst.y >= -1.0f && dst.x + w <= viewW + 1.0f &&
        dst.y + h <= viewH + 1.0f) {
        SDL_RenderCopyF(r, tex, nullptr, &dst);
        return true;
    }
    // Reaching beyond the view: copy only the whole picture pixels that show (a scaled copy
    // works through a buffer as large as its target).
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0 || texW <= 0 || texH <= 0)
        return true;
    const float perX = float(texW) / w, perY = float(texH) / h;  // picture pixels per point
    const float visX0 = std::max(dst.x, 0.0f), visX1 = std::min(dst.x + w, viewW);
    const float visY0 = std::max(dst.y, 0.0f), visY1 = std::min(dst.y + h, viewH);
    if (visX0 >= visX1 || visY0 >= visY1)
        return true;  // entirely outside
    auto texel = [](float v, int limit, bool up) {
        const float t = up ? std::ceil(v) : std::floor(v);
        return std::clamp(static_cast<int>(t), 0, limit);
    };
    const int tx0 = texel((visX0 - dst.x) * perX, texW, false);
    const int tx1 = texel((visX1 - dst.x) * perX, texW, true);
    const int ty0 = texel((visY0 - dst.y) * perY, texH, false);
    const int ty1 = texel((visY1 - dst.y) * perY, texH, true);
    if (tx1 <= tx0 || ty1 <= ty0)
        return true;
    const SDL_Rect src{tx0, ty0, tx1 - tx0, ty1 - ty0};
    const SDL_FRect part{dst.x + float(tx0) / perX, dst.y + float(ty0) / perY,
                         float(tx1 - tx0) / perX, float(ty1 - ty0) / perY};
    SDL_RenderCopyF(r, tex, &src, &part);
    return true;
}

void SdlRenderer::submit(SDL_Renderer* r, SDL_Texture* tex, const SDL_Vertex* vertices,
                         size_t count, SdlTexture* picture, BlendFunc blend) {
    if (count < 3)
        return;
    // Vertex colours alone tint geometry (a copy may have left a modulation behind).
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    if (!context_->isSoftware()) {
        SDL_RenderGeometry(r, tex, vertices, static_cast<int>(count), nullptr, 0);
        return;
    }
    // SDL's software rasteriser is fragile: two triangles making an axis-aligned rectangle
    // are turned into a plain copy that can lose a quarter turn, and large triangles of large
    // pictures overflow its arithmetic (a full-screen background can crash it). Triangles
    // go one at a time, split until they are small.
    for (size_t i = 0; i + 3 <= count; i += 3) {
        split_.clear();
        split_.insert(split_.end(), vertices + i, vertices + i + 3);
        size_t k = 0;
        while (k < split_.size()) {
            const SDL_Vertex a = split_[k], b = split_[k + 1], c = split_[k + 2];
            const float spanX = std::max({a.position.x, b.position.x, c.position.x}) -
                                std::min({a.position.x, b.position.x, c.position.x});
            const float spanY = std::max({a.position.y, b.position.y, c.position.y}) -
                                std::min({a.position.y, b.position.y, c.position.y});
            if (spanX > kSoftwareTriangleSpan || spanY > kSoftwareTriangleSpan) {
                if (split_.size() + 9 > kMaxSplitVertices) {
                    k += 3;  // out of pieces (cannot happen within the guard band): skip it
                    continue;
                }
                const SDL_Vertex ab = mix(a, b, 0.5f), bc = mix(b, c, 0.5f), ca = mix(c, a, 0.5f);
                split_[k + 1] = ab;  // this slot becomes the corner at a; three more follow
                split_[k + 2] = ca;
                split_.insert(split_.end(), {ab, b, bc, ca, bc, c, ab, bc, ca});
                continue;  // look at the shrunken triangle again
            }
            if (!triangleDirect(picture, &split_[k], blend, r))
                SDL_RenderGeometry(r, tex, &split_[k], 3, nullptr, 0);
            k += 3;
        }
    }
}

void SdlRenderer::trianglesNow(SdlTexture* handle, std::span<const Vertex> vertices,
                               BlendFunc blend) {
    SDL_Renderer* r = context_->renderer();
    if (!r || clippedAway())
        return;
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0 || count > static_cast<size_t>(INT32_MAX))
        return;
    SDL_Texture* tex = handle ? handle->gpuTexture() : nullptr;
    if (!tex)
        return;
    scratch_.clear();
    scratch_.reserve(count);
    // With these blend functions a triangle of no opacity changes nothing; and one wholly
    // outside the clip (or the region being drawn again) shows nothing.
    const bool clearIsNothing = blend == BlendFunc::normal() || blend == BlendFunc::additive();
    const SDL_Rect* clip = clips_.empty() ? nullptr : &clips_.back();
    for (size_t i = 0; i < count; i += 3) {
        SDL_Vertex tri[3];
        bool ok = true;
        for (size_t k = 0; k < 3 && ok; ++k) {
            const Vertex& in = vertices[i + k];
            ok = screenPoint(in.position, tri[k].position) && std::isfinite(in.uv.x) &&
                 std::isfinite(in.uv.y);
            tri[k].color = sdlColor(shaded(in.color));
            tri[k].tex_coord = SDL_FPoint{in.uv.x, in.uv.y};
        }
        if (ok && clearIsNothing && tri[0].color.a == 0 && tri[1].color.a == 0 &&
            tri[2].color.a == 0) {
            continue;
        }
        if (ok && clip) {
            const float x0 = std::min({tri[0].position.x, tri[1].position.x, tri[2].position.x});
            const float x1 = std::max({tri[0].position.x, tri[1].position.x, tri[2].position.x});
            const float y0 = std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y});
            const float y1 = std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y});
            if (x1 < float(clip->x) - 1.0f || x0 > float(clip->x + clip->w) + 1.0f ||
                y1 < float(clip->y) - 1.0f || y0 > float(clip->y + clip->h) + 1.0f) {
                continue;
            }
        }
        if (ok)
            appendClipped(tri, 3);
    }
    applyBlend(tex, blend, false);
    submit(r, tex, scratch_.data(), scratch_.size(), handle, blend);
}

void SdlRenderer::spritesNow(SdlTexture* handle, std::span<const UprightQuad> sprites,
                             BlendFunc blend) {
    SDL_Renderer* r = context_->renderer();
    if (!r || clippedAway() || sprites.empty())
        return;
    if (!handle || !handle->gpuTexture())
        return;
    auto asTriangles = [&](std::span<const UprightQuad> some) {
        spriteVertices_.clear();
        appendUprightTriangles(some, spriteVertices_);
        trianglesNow(handle, spriteVertices_, blend);
    };
    if (!context_->isSoftware() || !spriteCopies_) {
        asTriangles(sprites);
        return;
    }
    // Each sprite covers the pixels whose centres lie inside it, as its two triangles would;
    // the copy is the picture stretched once to that many pixels.
    const float viewW = visibleSize_.width, viewH = visibleSize_.height;
    constexpr float kLargest = 1024.0f;  // larger sprites (zoomed far) stay triangles
    // Blended straight onto the screen when it can be (unscaled, the software renderer's own
    // surface), SDL's queue flushed first.
    float sx = 0, sy = 0;
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(r, &viewport);
    const bool direct =
        directBlits_ && sx == 1.0f && sy == 1.0f && viewport.x == 0 && viewport.y == 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const UprightQuad& s = sprites[i];
        if (s.color.a == 0)
            continue;
        const Color4B color = shaded(s.color);
        const float left = s.min.x, right = s.max.x;
        const float top = viewH - s.max.y, bottom = viewH - s.min.y;
        if (!(right - left <= kLargest && bottom - top <= kLargest && left > -kLargest &&
              top > -kLargest && right < viewW + kLargest && bottom < viewH + kLargest)) {
            if (std::isfinite(left + right + top + bottom))
                asTriangles(sprites.subspan(i, 1));
            continue;
        }
        const int x0 = static_cast<int>(std::lround(left)),
                  x1 = static_cast<int>(std::lround(right));
        const int y0 = static_cast<int>(std::lround(top)),
                  y1 = static_cast<int>(std::lround(bottom));
        if (x1 <= x0 || y1 <= y0 || x1 <= 0 || y1 <= 0 || x0 >= viewW || y0 >= viewH)
            continue;
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        if (direct && blendDirect(*handle, dst, color, blend, r))
            continue;
        SDL_Texture* copy = handle->sizedCopy(x1 - x0, y1 - y0);
        if (!copy) {
            asTriangles(sprites.subspan(i, 1));
            continue;
        }
        applyBlend(copy, blend, false);
        SDL_SetTextureColorMod(copy, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(copy, color.a);
        SDL_RenderCopy(r, copy, nullptr, &dst);
    }
}

bool SdlRenderer::blendDirect(SdlTexture& picture, const SDL_Rect& dst, Color4B color,
                              BlendFunc blend, SDL_Renderer* r) {
    const bool additive = blend == BlendFunc::additive();
    // Normal blending of an untinted picture is SDL's own quick blit already (and rounds its
    // own way): left to SDL.
    if (!additive &&
        !(blend == BlendFunc::normal() && (color.r != 255 || color.g != 255 || color.b != 255))) {
        return false;
    }
    BlitTarget target;
    if (!directTarget(target))
        return false;
    const uint32_t* pixels = picture.sizedPixels(dst.w, dst.h);
    if (!pixels)
        return false;
    SDL_Rect limit{target.x0, target.y0,
                   std::min(target.x1, static_cast<int>(visibleSize_.width)) - target.x0,
                   std::min(target.y1, static_cast<int>(visibleSize_.height)) - target.y0};
    SDL_Rect part;
    if (!SDL_IntersectRect(&dst, &limit, &part))
        return true;  // nothing of it shows
    // What SDL has queued lies beneath (a sprite of this batch may have gone through SDL).
    SDL_RenderFlush(r);
    const int pitch = target.pitch;
    uint32_t* to = target.pixels + static_cast<long>(part.y) * pitch + part.x;
    const uint32_t* from = pixels + static_cast<long>(part.y - dst.y) * dst.w + (part.x - dst.x);
    const BlitTint tint{color.r, color.g, color.b, color.a};
    ++directBlitCount_;
    if (additive)
        blitAdditive(to, pitch, from, dst.w, part.w, part.h, tint);
    else
        blitBlended(to, pitch, from, dst.w, part.w, part.h, tint);
    return true;
}

void SdlRenderer::warmUp(SDL_Renderer* r) {
    // Pictures of the pictures' format and every way the game draws with them and without
    // one: copied, blended, added; filled likewise; inside a clip and outside. Mesa compiles
    // apart for sides that are powers of two and sides that are not, so there is a picture
    // for each of the four. Each draw covers one pixel, and the frame drawn next clears them.
    const int sides[4][2] = {{2, 2}, {3, 3}, {2, 3}, {3, 2}};
    SDL_Texture* pictures[4] = {};
    const uint32_t pixels[9] = {0xffffffffu, 0x80ffffffu, 0x00000000u, 0xff808080u, 0xffffffffu,
                                0x80ffffffu, 0x00000000u, 0xff808080u, 0xffffffffu};
    for (int i = 0; i < 4; ++i) {
        pictures[i] = SDL_CreateTexture(r, context_->pictureFormat(), SDL_TEXTUREACCESS_STATIC,
                                        sides[i][0], sides[i][1]);
        if (pictures[i]) {
            SDL_UpdateTexture(pictures[i], nullptr, pixels,
                              sides[i][0] * static_cast<int>(sizeof(uint32_t)));
        }
    }
    const SDL_BlendMode modes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const SDL_Rect pixel{0, 0, 1, 1};
    const SDL_FRect onePixel{0, 0, 1, 1};
    const SDL_Color colour{255, 255, 255, 128};
    const SDL_Vertex quad[6] = {{{0, 1}, colour, {0, 1}}, {{1, 1}, colour, {1, 1}},
                                {{1, 0}, colour, {1, 0}}, {{0, 1}, colour, {0, 1}},
                                {{1, 0}, colour, {1, 0}}, {{0, 0}, colour, {0, 0}}};
    // Drawing into a picture (a snapshot) is compiled apart from drawing on the screen: the
    // same draws into one whose sides are powers of two where the view's are, then that
    // picture copied the way a snapshot is.
    auto side = [](float points) {
        const auto n = static_cast<unsigned>(std::max(points, 1.0f));
        return std::has_single_bit(n) ? 2 : 3;
    };
    SDL_Texture* target =
        snapshots_ != Snapshots::Off && SDL_RenderTargetSupported(r)
            ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                side(frame_.size.width), side(frame_.size.height))
            : nullptr;
    for (SDL_Texture* into : {static_cast<SDL_Texture*>(nullptr), target}) {
        if (into && SDL_SetRenderTarget(r, into) != 0)
            break;
        for (const bool clipped : {false, true}) {
            SDL_RenderSetClipRect(r, clipped ? &pixel : nullptr);
            for (SDL_BlendMode mode : modes) {
                for (SDL_Texture* picture : pictures) {
                    if (!picture)
                        continue;
                    SDL_SetTextureBlendMode(picture, mode);
                    // Sampled both ways (see SdlTexture::useNearest); SDL sets the filter at
                    // once, so what is queued is drawn first.
                    for (SDL_ScaleMode scale : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
                        SDL_RenderFlush(r);
                        SDL_SetTextureScaleMode(picture, scale);
                        SDL_RenderGeometry(r, picture, quad, 6, nullptr, 0);
                        SDL_RenderCopyF(r, picture, nullptr, &onePixel);
                    }
                }
                SDL_SetRenderDrawBlendMode(r, mode);
                SDL_SetRenderDrawColor(r, 255, 255, 255, 128);
                SDL_RenderFillRectF(r, &onePixel);
            }
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderTarget(r, nullptr);
    }
    if (target) {
        SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(target, 128, 128, 128);
        SDL_RenderCopyF(r, target, nullptr, &onePixel);
    }
    SDL_RenderFlush(r);  // drawn (and compiled) now
    if (target)
        SDL_DestroyTexture(target);
    for (SDL_Texture* picture : pictures) {
        if (picture)
            SDL_DestroyTexture(picture);
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
}

bool SdlRenderer::directTarget(BlitTarget& out) const {
    // Drawing into a picture (a snapshot), not onto the screen.
    if (SDL_GetRenderTarget(context_->renderer()) != nullptr)
        return false;
    SDL_Surface* screen = context_->softwareTarget();
    if (!screen || screen->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(screen))
        return false;
    SDL_Rect limit{0, 0, screen->w, screen->h};
    if (!clips_.empty() && !SDL_IntersectRect(&limit, &clips_.back(), &limit))
        limit = SDL_Rect{0, 0, 0, 0};
    out.pixels = static_cast<uint32_t*>(screen->pixels);
    out.pitch = screen->pitch / 4;
    out.x0 = limit.x;
    out.y0 = limit.y;
    out.x1 = limit.x + limit.w;
    out.y1 = limit.y + limit.h;
    return true;
}

bool SdlRenderer::triangleDirect(SdlTexture* picture, const SDL_Vertex v[3], BlendFunc blend,
                                 SDL_Renderer* r) {
    if (!picture || !directBlits_ || !spriteCopies_)
        return false;
    auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const SDL_Color c = v[0].color;
    if (!same(c, v[1].color) || !same(c, v[2].color))
        return false;
    // Normal blending of an untinted, unfaded triangle goes through SDL's own quick blit, which
    // rounds its own way: left to SDL, as for the copies.
    const bool additive = blend == BlendFunc::additive();
    if (!additive &&
        !(blend == BlendFunc::normal() && (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255))) {
        return false;
    }
    float sx = 0, sy = 0;
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(r, &viewport);
    if (sx != 1.0f || sy != 1.0f || viewport.x != 0 || viewport.y != 0)
        return false;
    BlitTarget target;
    if (!directTarget(target))
        return false;
    const int w = picture->width(), h = picture->height();
    const BlitPicture from{picture->sizedPixels(w, h), w, h};
    if (!from.pixels)
        return false;
    // Corners and picture coordinates dropped to whole pixels, as SDL's software renderer
    // takes them.
    BlitPoint dst[3], src[3];
    for (int i = 0; i < 3; ++i) {
        dst[i] = BlitPoint{static_cast<int>(v[i].position.x), static_cast<int>(v[i].position.y)};
        src[i] = BlitPoint{static_cast<int>(v[i].tex_coord.x * static_cast<float>(w)),
                           static_cast<int>(v[i].tex_coord.y * static_cast<float>(h))};
    }
    SDL_RenderFlush(r);  // what SDL has queued lies beneath
    blitTriangle(target, dst, from, src, BlitTint{c.r, c.g, c.b, c.a}, additive);
    ++directTriangleCount_;
    return true;
}

void SdlRenderer::fillNow(const Rect& world, Color4B recorded) {
    SDL_Renderer* r = context_->renderer();
    if (!r || recorded.a == 0 || clippedAway())
        return;
    const Color4B color = shaded(recorded);
    if (!std::isfinite(world.origin.x) || !std::isfinite(world.origin.y) ||
        !std::isfinite(world.size.width) || !std::isfinite(world.size.height)) {
        return;
    }
    const SDL_FPoint topLeft = toScreen({world.minX(), world.maxY()});
    const SDL_FPoint bottomRight = toScreen({world.maxX(), world.minY()});
    const SDL_FRect rect{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                         std::fabs(bottomRight.x - topLeft.x),
                         std::fabs(bottomRight.y - topLeft.y)};
    // An opaque colour blended gives that very colour: it is written straight, which SDL's
    // software renderer does at the speed of a copy rather than pixel by pixel (the fades'
    // fully black frames cover the whole screen).
    SDL_SetRenderDrawBlendMode(r, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(r, &rect);
}

SDL_Rect SdlRenderer::toScreenRect(const Rect& world) const {
    const float limit = std::max(visibleSize_.width, visibleSize_.height) + kGuardBand;
    auto edge = [limit](float v) {
        if (!std::isfinite(v))
            v = 0.0f;
        return static_cast<int>(std::lround(std::clamp(v, -kGuardBand, limit)));
    };
    const int left = edge(std::min(world.minX(), world.maxX()));
    const int right = edge(std::max(world.minX(), world.maxX()));
    const int top = edge(visibleSize_.height - std::max(world.minY(), world.maxY()));
    const int bottom = edge(visibleSize_.height - std::min(world.minY(), world.maxY()));
    return SDL_Rect{left, top, right - left, bottom - top};
}

void SdlRenderer::pushClipNow(const Rect& world) {
    SDL_Rect rect = toScreenRect(world);
    if (!clips_.empty()) {
        SDL_Rect both{0, 0, 0, 0};
        if (!SDL_IntersectRect(&clips_.back(), &rect, &both))
            both = SDL_Rect{0, 0, 0, 0};
        rect = both;
    }
    if (rect.w <= 0 || rect.h <= 0)
        rect = SDL_Rect{0, 0, 0, 0};
    clips_.push_back(rect);
    applyClip();
}

void SdlRenderer::popClipNow() {
    if (clips_.size() <= baseClips_)
        return;
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    SDL_Renderer* r = context_->renderer();
    if (!r)
        return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r, nullptr);
    } else if (!clippedAway()) {
        SDL_RenderSetClipRect(r, &clips_.back());
    }
    // An empty clip is not handed to SDL (which would read it as "no clipping"); the draw
    // calls skip everything while it is on top.
}

// --- recording and replaying frames ---------------------------------------------------------

SdlRenderer::SdlRenderer(std::shared_ptr<SdlRenderContext> context) : context_(std::move(context)) {
    context_->setTextureObserver([this](SdlTexture* gone) { forgetTexture(gone); });
}

SdlRenderer::~SdlRenderer() {
    context_->setTextureObserver(nullptr);
    releaseSnapshot();
}

void SdlRenderer::forgetTexture(SdlTexture* gone) {
    // A picture dying in the middle of a frame: its draws show nothing, and the frame can no
    // longer pass for the one on screen.
    for (Command& c : frame_.commands) {
        if (c.texture == gone) {
            c.texture = nullptr;
            dirty_ = true;
        }
    }
}

namespace {

bool same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);  // so NaN equals NaN
}
bool same(Vec2 a, Vec2 b) {
    return same(a.x, b.x) && same(a.y, b.y);
}
bool same(const Rect& a, const Rect& b) {
    return same(a.origin, b.origin) && same(a.size.width, b.size.width) &&
           same(a.size.height, b.size.height);
}

}  // namespace

bool SdlRenderer::Command::sameAs(const Command& o) const {
    if (kind != o.kind || textureSerial != o.textureSerial || !(blend == o.blend) ||
        !(color == o.color) || first != o.first || count != o.count || !same(rect, o.rect)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!same(corners[i], o.corners[i]))
            return false;
    }
    return true;
}

bool SdlRenderer::Frame::sameAs(const Frame& o) const {
    if (!(size == o.size) || !(clear == o.clear) || commands.size() != o.commands.size() ||
        vertices.size() != o.vertices.size()) {
        return false;
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].sameAs(o.commands[i]))
            return false;
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& a = vertices[i];
        const Vertex& b = o.vertices[i];
        if (!same(a.position, b.position) || !same(a.uv, b.uv) || !(a.color == b.color))
            return false;
    }
    if (sprites.size() != o.sprites.size())
        return false;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const UprightQuad& a = sprites[i];
        const UprightQuad& b = o.sprites[i];
        if (!same(a.min, b.min) || !same(a.max, b.max) || !(a.color == b.color))
            return false;
    }
    return true;
}

void SdlRenderer::Frame::reset() {
    commands.clear();
    vertices.clear();
    sprites.clear();
    boxes.clear();
}

bool SdlRenderer::sameDraw(const Frame& fa, const Command& a, const Frame& fb, const Command& b) {
    if (a.kind != b.kind || a.textureSerial != b.textureSerial || !(a.blend == b.blend) ||
        !(a.color == b.color) || a.count != b.count || !same(a.rect, b.rect)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!same(a.corners[i], b.corners[i]))
            return false;
    }
    if (a.kind == Command::Kind::Triangles) {
        for (size_t i = 0; i < a.count; ++i) {
            const Vertex& x = fa.vertices[a.first + i];
            const Vertex& y = fb.vertices[b.first + i];
            if (!same(x.position, y.position) || !same(x.uv, y.uv) || !(x.color == y.color))
                return false;
        }
    } else if (a.kind == Command::Kind::Sprites) {
        for (size_t i = 0; i < a.count; ++i) {
            const UprightQuad& x = fa.sprites[a.first + i];
            const UprightQuad& y = fb.sprites[b.first + i];
            if (!same(x.min, y.min) || !same(x.max, y.max) || !(x.color == y.color))
                return false;
        }
    }
    return true;
}

namespace {

// Screen pixels (whole, with a margin for filtering and rounding) around world points.
struct Bounds {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(Vec2 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // In screen pixels of a view `h` points high, within `limit`; empty when nothing.
    SDL_Rect screen(float h, const SDL_Rect& limit) const {
        constexpr float kMargin = 2.0f;
        if (!(minX <= maxX && minY <= maxY))
            return SDL_Rect{0, 0, 0, 0};
        auto edge = [](float v, bool up) {
            const float c = std::clamp(up ? std::ceil(v) : std::floor(v), -1e6f, 1e6f);
            return std::isfinite(c) ? static_cast<int>(c) : (up ? 1000000 : -1000000);
        };
        const int x0 = edge(minX - kMargin, false), x1 = edge(maxX + kMargin, true);
        const int y0 = edge(h - maxY - kMargin, false), y1 = edge(h - minY + kMargin, true);
        const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect both{0, 0, 0, 0};
        if (!SDL_IntersectRect(&box, &limit, &both))
            return SDL_Rect{0, 0, 0, 0};
        return both;
    }
};

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

long area(const SDL_Rect& r) {
    return empty(r) ? 0 : static_cast<long>(r.w) * r.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

}  // namespace

void SdlRenderer::computeBoxes(Frame& f) const {
    const float h = f.size.height;
    const SDL_Rect view{0, 0, static_cast<int>(std::ceil(f.size.width)),
                        static_cast<int>(std::ceil(f.size.height))};
    std::vector<SDL_Rect> clips{view};
    f.boxes.assign(f.commands.size(), SDL_Rect{0, 0, 0, 0});
    for (size_t i = 0; i < f.commands.size(); ++i) {
        const Command& c = f.commands[i];
        Bounds b;
        switch (c.kind) {
            case Command::Kind::Quad:
                for (const Vec2& p : c.corners)
                    b.add(p);
                break;
            case Command::Kind::Triangles:
                for (size_t k = 0; k < c.count; ++k)
                    b.add(f.vertices[c.first + k].position);
                break;
            case Command::Kind::Sprites:
                for (size_t k = 0; k < c.count; ++k) {
                    b.add(f.sprites[c.first + k].min);
                    b.add(f.sprites[c.first + k].max);
                }
                break;
            case Command::Kind::Fill:
            case Command::Kind::PushClip:
                b.add({c.rect.minX(), c.rect.minY()});
                b.add({c.rect.maxX(), c.rect.maxY()});
                break;
            case Command::Kind::PopClip:
                break;
        }
        f.boxes[i] = b.screen(h, clips.back());
        if (c.kind == Command::Kind::PushClip)
            clips.push_back(f.boxes[i]);
        else if (c.kind == Command::Kind::PopClip && clips.size() > 1)
            clips.pop_back();
    }
}

bool SdlRenderer::changedRegions(std::vector<SDL_Rect>& out) const {
    out.clear();
    const std::vector<Command>& a = shown_.commands;
    const std::vector<Command>& b = frame_.commands;
    if (a.size() != shown_.boxes.size() || b.size() != frame_.boxes.size())
        return false;
    // What the two frames share at their starts and ends is drawn alike; what lies between
    // changed (paired draw by draw when as many, else all of it on both sides).
    size_t head = 0;
    while (head < a.size() && head < b.size() && sameDraw(shown_, a[head], frame_, b[head]))
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           sameDraw(shown_, a[a.size() - 1 - tail], frame_, b[b.size() - 1 - tail])) {
        ++tail;
    }
    const size_t na = a.size() - head - tail, nb = b.size() - head - tail;
    auto add = [&out](const SDL_Rect& r) {
        if (!empty(r))
            out.push_back(r);
    };
    for (size_t k = 0; k < std::max(na, nb); ++k) {
        if (na == nb && sameDraw(shown_, a[head + k], frame_, b[head + k]))
            continue;
        if (k < na)
            add(shown_.boxes[head + k]);
        if (k < nb)
            add(frame_.boxes[head + k]);
    }
    // Overlapping or touching rectangles become one; then the closest are joined until few
    // are left (each is a pass over the frame's draws).
    constexpr size_t kMostRegions = 6;
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < out.size() && !joined; ++i) {
            for (size_t j = i + 1; j < out.size() && !joined; ++j) {
                SDL_Rect grown{out[i].x - 4, out[i].y - 4, out[i].w + 8, out[i].h + 8};
                if (SDL_HasIntersection(&grown, &out[j])) {
                    out[i] = unite(out[i], out[j]);
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
    while (out.size() > kMostRegions) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < out.size(); ++i) {
            for (size_t j = i + 1; j < out.size(); ++j) {
                const long grows = area(unite(out[i], out[j])) - area(out[i]) - area(out[j]);
                if (best < 0 || grows < best) {
                    best = grows;
                    bi = i;
                    bj = j;
                }
            }
        }
        out[bi] = unite(out[bi], out[bj]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    // Overlaps left are drawn twice, which changes nothing: every pass draws the same pixels.
    long changed = 0;
    for (const SDL_Rect& r : out)
        changed += area(r);
    const double view = static_cast<double>(frame_.size.width) * frame_.size.height;
    return static_cast<double>(changed) <= 0.5 * view;
}

bool SdlRenderer::overWholeView(const Command& c) const {
    const Size v = frame_.size;
    if (c.kind == Command::Kind::Fill) {
        const Rect& r = c.rect;
        return r.minX() <= 0 && r.minY() <= 0 && r.maxX() >= v.width && r.maxY() >= v.height;
    }
    if (c.kind != Command::Kind::Quad)
        return false;
    // Upright: bottom-left, bottom-right, top-right, top-left in order.
    const Vec2* p = c.corners;
    if (p[0].x != p[3].x || p[1].x != p[2].x || p[0].y != p[1].y || p[2].y != p[3].y ||
        !(p[0].x < p[1].x) || !(p[0].y < p[3].y)) {
        return false;
    }
    return p[0].x <= 0 && p[0].y <= 0 && p[1].x >= v.width && p[3].y >= v.height;
}

bool SdlRenderer::covers(const Command* c) const {
    if (c->kind == Command::Kind::Fill)
        return c->color.a == 255 && overWholeView(*c);
    if (c->kind != Command::Kind::Quad || !c->texture || c->color.a != 255 ||
        !(c->blend == BlendFunc::normal()) || !c->texture->isOpaque()) {
        return false;
    }
    return overWholeView(*c) && c->texture->gpuTexture() != nullptr;
}

std::optional<size_t> SdlRenderer::lastCover(size_t count) const {
    std::optional<size_t> start;
    int depth = 0;
    for (size_t i = 0; i < std::min(count, frame_.commands.size()); ++i) {
        const Command& c = frame_.commands[i];
        if (c.kind == Command::Kind::PushClip)
            ++depth;
        else if (c.kind == Command::Kind::PopClip)
            depth = std::max(0, depth - 1);
        else if (depth == 0 && covers(&c))
            start = i;
    }
    return start;
}

void SdlRenderer::beginFrame(Size visibleSize, Color4B clearColor) {
    cost_ = FrameCost{};
    frame_.size = visibleSize;
    frame_.clear = clearColor;
    frame_.reset();
}

void SdlRenderer::drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color,
                           BlendFunc blend, std::string_view) {
    auto* handle = SdlTexture::from(texture.handle());
    if (!handle || color.a == 0)
        return;
    Command c;
    c.kind = Command::Kind::Quad;
    c.texture = handle;
    c.textureSerial = handle->serial();
    c.blend = blend;
    c.color = color;
    std::copy(corners, corners + 4, c.corners);
    frame_.commands.push_back(c);
}

void SdlRenderer::drawTriangles(const Texture& texture, std::span<const Vertex> vertices,
                                BlendFunc blend, std::string_view) {
    auto* handle = SdlTexture::from(texture.handle());
    const size_t count = vertices.size() - vertices.size() % 3;
    if (!handle || count == 0)
        return;
    Command c;
    c.kind = Command::Kind::Triangles;
    c.texture = handle;
    c.textureSerial = handle->serial();
    c.blend = blend;
    c.first = frame_.vertices.size();
    c.count = count;
    appendCopies(frame_.vertices, vertices.first(count));
    frame_.commands.push_back(c);
}

void SdlRenderer::drawUprightQuads(const Texture& texture, std::span<const UprightQuad> sprites,
                                   BlendFunc blend, std::string_view) {
    auto* handle = SdlTexture::from(texture.handle());
    if (!handle || sprites.empty())
        return;
    Command c;
    c.kind = Command::Kind::Sprites;
    c.texture = handle;
    c.textureSerial = handle->serial();
    c.blend = blend;
    c.first = frame_.sprites.size();
    c.count = sprites.size();
    appendCopies(frame_.sprites, sprites);
    frame_.commands.push_back(c);
}

void SdlRenderer::fillRect(const Rect& world, Color4B color) {
    if (color.a == 0)
        return;
    Command c;
    c.kind = Command::Kind::Fill;
    c.rect = world;
    c.color = color;
    frame_.commands.push_back(c);
}

void SdlRenderer::pushClip(const Rect& world) {
    Command c;
    c.kind = Command::Kind::PushClip;
    c.rect = world;
    frame_.commands.push_back(c);
}

void SdlRenderer::popClip() {
    Command c;
    c.kind = Command::Kind::PopClip;
    frame_.commands.push_back(c);
}

double SdlRenderer::coveredPixels(const Frame& f, const Command& c, const SDL_Rect* region) {
    const float h = f.size.height;
    const SDL_Rect view = region ? *region
                                 : SDL_Rect{0, 0, static_cast<int>(std::ceil(f.size.width)),
                                            static_cast<int>(std::ceil(h))};
    auto boxArea = [&](Vec2 a, Vec2 b) {
        const double x0 = std::max<double>(std::min(a.x, b.x), view.x);
        const double x1 = std::min<double>(std::max(a.x, b.x), view.x + view.w);
        const double y0 = std::max<double>(h - std::max(a.y, b.y), view.y);
        const double y1 = std::min<double>(h - std::min(a.y, b.y), view.y + view.h);
        return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0;
    };
    double pixels = 0;
    switch (c.kind) {
        case Command::Kind::Quad: {
            Vec2 lo = c.corners[0], hi = c.corners[0];
            for (const Vec2& p : c.corners) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            pixels = boxArea(lo, hi);
            break;
        }
        case Command::Kind::Fill:
            pixels = boxArea({c.rect.minX(), c.rect.minY()}, {c.rect.maxX(), c.rect.maxY()});
            break;
        case Command::Kind::Triangles:
            for (size_t k = 0; k + 3 <= c.count; k += 3) {
                const Vec2 a = f.vertices[c.first + k].position;
                const Vec2 b = f.vertices[c.first + k + 1].position;
                const Vec2 d = f.vertices[c.first + k + 2].position;
                const double twice =
                    std::fabs(double(b.x - a.x) * (d.y - a.y) - double(d.x - a.x) * (b.y - a.y));
                pixels += std::isfinite(twice) ? 0.5 * twice : 0.0;
            }
            break;
        case Command::Kind::Sprites:
            for (size_t k = 0; k < c.count; ++k)
                pixels += boxArea(f.sprites[c.first + k].min, f.sprites[c.first + k].max);
            break;
        case Command::Kind::PushClip:
        case Command::Kind::PopClip:
            break;
    }
    return pixels;
}

void SdlRenderer::drawRecorded(const SDL_Rect* region) {
    // Whatever lies beneath the last draw that covers the whole view with solid pixels is
    // hidden: neither the clear nor the draws before it are made.
    const std::optional<size_t> cover = lastCover();
    const size_t from = cover.value_or(0);
    const uint8_t beneath = shadeRange(from, frame_.commands.size());
    beginNow(frame_.size, darken(frame_.clear, beneath), !cover, region);
    drawCommands(from, frame_.commands.size(), region);
}

void SdlRenderer::drawCommands(size_t from, size_t to, const SDL_Rect* region) {
    const bool boxed = region && frame_.boxes.size() == frame_.commands.size();
    const bool shading = plan_.shades.size() == frame_.commands.size();
    const Rect whole(-1, -1, frame_.size.width + 2, frame_.size.height + 2);
    for (size_t i = from; i < to; ++i) {
        const Command& c = frame_.commands[i];
        if (shading) {
            const Shade& here = plan_.shades[i];
            if (here.fillFirst != 0) {
                shade_ = 255;
                fillNow(whole, Color4B(0, 0, 0, here.fillFirst));
                cost_.pixels += double(frame_.size.width) * frame_.size.height;
                ++cost_.draws;
            }
            if (here.folded) {
                ++foldedDimmers_;
                continue;
            }
            shade_ = here.factor;
        }
        const bool draws = c.kind != Command::Kind::PushClip && c.kind != Command::Kind::PopClip;
        if (boxed && draws && !SDL_HasIntersection(&frame_.boxes[i], region))
            continue;
        if (draws && !clippedAway()) {
            ++cost_.draws;
            cost_.pixels += coveredPixels(frame_, c, region);
        }
        switch (c.kind) {
            case Command::Kind::Quad:
                quadNow(c.texture, c.corners, c.color, c.blend);
                break;
            case Command::Kind::Triangles:
                trianglesNow(c.texture,
                             std::span<const Vertex>(frame_.vertices).subspan(c.first, c.count),
                             c.blend);
                break;
            case Command::Kind::Sprites:
                spritesNow(c.texture,
                           std::span<const UprightQuad>(frame_.sprites).subspan(c.first, c.count),
                           c.blend);
                break;
            case Command::Kind::Fill:
                fillNow(c.rect, c.color);
                break;
            case Command::Kind::PushClip:
                pushClipNow(c.rect);
                break;
            case Command::Kind::PopClip:
                popClipNow();
                break;
        }
    }
    shade_ = 255;
    plan_.shades.clear();
}

// --- dimming --------------------------------------------------------------------------------
//
// Blending a translucent black of alpha a over the screen multiplies every pixel by
// (255 - a) / 255. Where the draws beneath blend linearly without saturating (each result a
// weighted mean of the source and the destination: normal blending, opaque copies, fills) that
// is the same as drawing each of them with its colour so multiplied, the clear included: one
// view of blending less for each dimmer, the same pixels but for rounding. A draw that may
// saturate (additive sparks) or blends by colour is a barrier: the dimmers above it darken the
// draws down to it, and what lies beneath it takes one black fill of their joint darkening,
// drawn right after it, so that two or more dimmers there (a fade to black over a dimmed
// scene with sparks in it) cost one view.

bool SdlRenderer::dimmingHere() const {
    return dimming_ == Dimming::Forced ||
           (dimming_ == Dimming::Auto && context_->renderer() && !context_->isSoftware());
}

Color4B SdlRenderer::darken(Color4B c, uint8_t factor) {
    if (factor == 255)
        return c;
    auto times = [factor](uint8_t v) { return static_cast<uint8_t>((v * factor + 127) / 255); };
    return Color4B(times(c.r), times(c.g), times(c.b), c.a);
}

Color4B SdlRenderer::shaded(Color4B c) const {
    return darken(c, shade_);
}

uint8_t SdlRenderer::dimmerAlpha(const Command& c) const {
    if (!overWholeView(c))
        return 0;
    if (c.kind == Command::Kind::Fill) {
        const bool black = c.color.r == 0 && c.color.g == 0 && c.color.b == 0;
        return black && c.color.a < 255 ? c.color.a : 0;
    }
    // A picture of one colour over the whole view is drawn as a fill of that colour, tinted.
    if (!c.texture || !c.texture->isUniform() || !(c.blend == BlendFunc::normal()))
        return 0;
    const Color4B u = c.texture->uniformColor();
    const bool black = u.r * c.color.r < 255 && u.g * c.color.g < 255 && u.b * c.color.b < 255;
    const int alpha = u.a * c.color.a / 255;
    return black && alpha < 255 ? static_cast<uint8_t>(alpha) : 0;
}

bool SdlRenderer::blendsLinearly(const Command& c) {
    if (c.kind == Command::Kind::Fill || c.kind == Command::Kind::PushClip ||
        c.kind == Command::Kind::PopClip) {
        return true;
    }
    // Source times its alpha (or nothing) plus destination times the rest (or nothing), or
    // a plain copy: never beyond the brighter of the two.
    const BlendFactor src = c.blend.src, dst = c.blend.dst;
    if (src == BlendFactor::One && dst == BlendFactor::Zero)
        return true;
    return (src == BlendFactor::SrcAlpha || src == BlendFactor::Zero) &&
           (dst == BlendFactor::OneMinusSrcAlpha || dst == BlendFactor::Zero);
}

void SdlRenderer::planShades(size_t from, size_t to, ShadePlan& plan) const {
    plan.shades.clear();
    plan.beneath = 255;
    plan.fills = 0;
    to = std::min(to, frame_.commands.size());
    if (from >= to || !dimmingHere())
        return;
    // Segments: each begins at `from` or right after a barrier (where the clips it lies in
    // have closed) and holds the dimmers outside any clip up to the next barrier.
    struct Segment {
        size_t start;  // its first draw; a fill goes there unless it is `from`
        std::vector<size_t> dimmers;
    };
    std::vector<Segment> segments{{from, {}}};
    int depth = 0;
    bool barrierOpen = false;  // a barrier seen inside clips that have not closed yet
    for (size_t i = from; i < to; ++i) {
        const Command& c = frame_.commands[i];
        if (c.kind == Command::Kind::PushClip) {
            ++depth;
        } else if (c.kind == Command::Kind::PopClip) {
            depth = std::max(0, depth - 1);
        } else if (!blendsLinearly(c)) {
            barrierOpen = true;
        } else if (depth == 0 && !barrierOpen && dimmerAlpha(c) != 0) {
            segments.back().dimmers.push_back(i);
        }
        if (barrierOpen && depth == 0) {
            segments.push_back(Segment{i + 1, {}});
            barrierOpen = false;
        }
    }
    // A segment after a barrier with one dimmer would trade it for a fill: it stays drawn.
    bool any = false;
    for (Segment& seg : segments) {
        if (seg.start != from && seg.dimmers.size() < 2)
            seg.dimmers.clear();
        any = any || !seg.dimmers.empty();
    }
    if (!any)
        return;
    plan.shades.assign(frame_.commands.size(), Shade{});
    for (size_t k = segments.size(); k-- > 0;) {
        const Segment& seg = segments[k];
        const size_t end = k + 1 < segments.size() ? segments[k + 1].start : to;
        unsigned factor = 255;
        size_t next = seg.dimmers.size();
        for (size_t i = end; i-- > seg.start;) {
            if (next > 0 && seg.dimmers[next - 1] == i) {
                --next;
                plan.shades[i].folded = true;
                factor = (factor * (255u - dimmerAlpha(frame_.commands[i])) + 127u) / 255u;
            } else {
                plan.shades[i].factor = static_cast<uint8_t>(factor);
            }
        }
        if (seg.start == from) {
            plan.beneath = static_cast<uint8_t>(factor);
        } else if (factor < 255) {  // a segment with dimmers has a draw at its start
            plan.shades[seg.start].fillFirst = static_cast<uint8_t>(255 - factor);
            ++plan.fills;
        }
    }
}

uint8_t SdlRenderer::shadeRange(size_t from, size_t to) {
    planShades(from, to, plan_);
    return plan_.beneath;
}

double SdlRenderer::drawnPixels(size_t from, size_t to) const {
    ShadePlan plan;
    planShades(from, to, plan);
    const bool planned = plan.shades.size() == frame_.commands.size();
    double pixels = 0;
    for (size_t i = from; i < std::min(to, frame_.commands.size()); ++i) {
        if (!(planned && plan.shades[i].folded))
            pixels += coveredPixels(frame_, frame_.commands[i], nullptr);
    }
    return pixels + double(plan.fills) * frame_.size.width * frame_.size.height;
}

// --- snapshots ------------------------------------------------------------------------------

void SdlRenderer::setSnapshots(Snapshots mode) {
    snapshots_ = mode;
    if (mode == Snapshots::Off)
        releaseSnapshot();
}

void SdlRenderer::releaseSnapshot() {
    // A texture of an earlier renderer went with it.
    if (snapshot_.texture && snapshot_.generation == context_->generation() &&
        context_->renderer()) {
        SDL_DestroyTexture(snapshot_.texture);
    }
    snapshot_.texture = nullptr;
    snapshot_.frame.reset();
    snapshot_.count = 0;
}

bool SdlRenderer::snapshotsHere(SDL_Renderer* r) const {
    if (snapshots_ == Snapshots::Off || (snapshots_ == Snapshots::Auto && context_->isSoftware()))
        return false;
    // The picture is copied to the screen pixel for pixel: only where a point is a pixel.
    float sx = 0, sy = 0;
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(r, &viewport);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0)
        return false;
    return sx == 1.0f && sy == 1.0f && viewport.x == 0 && viewport.y == 0 && viewport.w == w &&
           viewport.h == h && float(w) == frame_.size.width && float(h) == frame_.size.height &&
           SDL_RenderTargetSupported(r) && SDL_GetRenderTarget(r) == nullptr;
}

namespace {

// A draw that may be held in a snapshot: its picture still alive.
template <class C>
bool keepable(const C& c) {
    const bool textured =
        c.kind == C::Kind::Quad || c.kind == C::Kind::Triangles || c.kind == C::Kind::Sprites;
    return !textured || c.texture != nullptr;
}

}  // namespace

size_t SdlRenderer::snapshotFits() const {
    const Snapshot& s = snapshot_;
    if (!s.texture || s.generation != context_->generation() || s.count == 0 ||
        s.count > frame_.commands.size() || !(s.frame.size == frame_.size) ||
        !(s.frame.clear == frame_.clear)) {
        return 0;
    }
    for (size_t i = 0; i < s.count; ++i) {
        if (!keepable(frame_.commands[i]) ||
            !sameDraw(s.frame, s.frame.commands[i], frame_, frame_.commands[i])) {
            return 0;
        }
    }
    return s.count;
}

size_t SdlRenderer::prefixWorthKeeping() const {
    // Drawn the same in the frame on screen and in this one: likely the same in the next.
    if (shownOn_ != context_->generation() || !(shown_.size == frame_.size) ||
        !(shown_.clear == frame_.clear)) {
        return 0;
    }
    const size_t n = std::min(shown_.commands.size(), frame_.commands.size());
    const bool dimming = dimmingHere();
    size_t best = 0;
    double pixels = 0, bestPixels = 0;
    int depth = 0;
    for (size_t i = 0; i < n; ++i) {
        const Command& c = frame_.commands[i];
        if (!keepable(c) || !sameDraw(shown_, shown_.commands[i], frame_, c))
            break;
        if (c.kind == Command::Kind::PushClip)
            ++depth;
        else if (c.kind == Command::Kind::PopClip)
            depth = std::max(0, depth - 1);
        else if (depth == 0 && covers(&c))
            pixels = coveredPixels(frame_, c, nullptr);            // what lies beneath is not drawn
        else if (!(dimming && depth == 0 && dimmerAlpha(c) != 0))  // else folded
            pixels += coveredPixels(frame_, c, nullptr);
        if (depth == 0) {  // the draws after it start outside every clip
            best = i + 1;
            bestPixels = pixels;
        }
    }
    // Copying the picture costs about as much as one opaque view, and the frame that makes it
    // draws a view more than it would: worth it where each frame after gains two fifths of one
    // (a main menu of a view and a quarter under its fade is drawn whole).
    const double view = double(frame_.size.width) * frame_.size.height;
    return bestPixels >= 1.4 * view ? best : 0;
}

bool SdlRenderer::snapshotAffordable(size_t count) const {
    const double view = double(frame_.size.width) * frame_.size.height;
    const std::optional<size_t> cover = lastCover(count);
    const double views =
        (drawnPixels(cover.value_or(0), count) + view + drawnPixels(count, SIZE_MAX)) / view;
    return views <= snapshotFrameViews_;
}

bool SdlRenderer::makeSnapshot(SDL_Renderer* r, size_t count) {
    const int w = static_cast<int>(frame_.size.width), h = static_cast<int>(frame_.size.height);
    Snapshot& s = snapshot_;
    if (s.texture && (s.generation != context_->generation() || s.w != w || s.h != h))
        releaseSnapshot();
    if (!s.texture) {
        s.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!s.texture)
            return false;
        s.w = w;
        s.h = h;
        s.generation = context_->generation();
        SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(r, s.texture) != 0) {
        releaseSnapshot();
        return false;
    }
    // The draws as drawRecorded makes them, into the picture.
    const std::optional<size_t> cover = lastCover(count);
    const uint8_t beneath = shadeRange(cover.value_or(0), count);
    beginNow(frame_.size, darken(frame_.clear, beneath), !cover, nullptr);
    drawCommands(cover.value_or(0), count, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    s.frame = frame_;
    s.count = count;
    ++snapshotsMade_;
    return true;
}

void SdlRenderer::drawFromSnapshot(SDL_Renderer* r, size_t count) {
    beginNow(frame_.size, frame_.clear, false, nullptr);
    SDL_Texture* t = snapshot_.texture;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    // The dimmers after the held draws (a fade to black over them) darken the copy.
    const uint8_t shade = shadeRange(count, frame_.commands.size());
    SDL_SetTextureColorMod(t, shade, shade, shade);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    ++cost_.draws;
    cost_.pixels += double(frame_.size.width) * frame_.size.height;
    drawCommands(count, frame_.commands.size(), nullptr);
    snapshot_.lastUse = presented_;
    ++snapshotFrames_;
}

size_t SdlRenderer::drawsFromSnapshot(SDL_Renderer* r) {
    if (!snapshotsHere(r))
        return 0;
    // A solid draw over the whole view after the held ones hides them anyway.
    const std::optional<size_t> cover = lastCover();
    size_t held = snapshotFits();
    if (held == 0) {
        const size_t worth = prefixWorthKeeping();
        if (worth == 0 || (cover && *cover >= worth) || !snapshotAffordable(worth) ||
            !makeSnapshot(r, worth)) {
            return 0;
        }
        held = worth;
    }
    if (cover && *cover >= held)
        return 0;
    return held;
}

void SdlRenderer::checkAgainstPlain(SDL_Renderer* r) {
    if (!readScreen(r, checkA_))
        return;
    // The plain way: every draw made, every picture sampled linearly.
    nearestCopies_ = false;
    const Dimming dimming = dimming_;
    dimming_ = Dimming::Off;
    drawRecorded(nullptr);
    dimming_ = dimming;
    nearestCopies_ = true;
    if (!readScreen(r, checkB_) || checkA_.size() != checkB_.size())
        return;
    double squared = 0;
    for (size_t i = 0; i < checkA_.size(); ++i) {
        double here = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const double d =
                double((checkA_[i] >> shift) & 0xff) - double((checkB_[i] >> shift) & 0xff);
            here += d * d;
        }
        squared += here;
        check_.differingPixels += here > 0;
    }
    const double mse = squared / (3.0 * double(checkA_.size()));
    const double db =
        mse == 0 ? std::numeric_limits<double>::infinity() : 10.0 * std::log10(255.0 * 255.0 / mse);
    check_.worstPsnr = check_.frames == 0 ? db : std::min(check_.worstPsnr, db);
    ++check_.frames;
}

bool SdlRenderer::readScreen(SDL_Renderer* r, std::vector<uint32_t>& out) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    out.resize(static_cast<size_t>(w) * h);
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
}

void SdlRenderer::endFrame() {
    SDL_Renderer* r = context_->renderer();
    if (!r)
        return;
    // A frame like the one on screen is not drawn again: an idle menu costs next to nothing.
    const bool screenHoldsShown = !dirty_ && shownOn_ == context_->generation();
    if (screenHoldsShown && shown_.sameAs(frame_))
        return;
    // The software renderer's screen keeps what was drawn: when it holds the last frame at
    // the same size and scale, only the regions that changed are drawn again.
    bool partial = false;
    if (context_->isSoftware()) {
        computeBoxes(frame_);
        float sx = 0, sy = 0;
        SDL_RenderGetScale(r, &sx, &sy);
        SDL_Rect viewport{};
        SDL_RenderGetViewport(r, &viewport);
        partial = partialRedraw_ && screenHoldsShown && sx == 1.0f && sy == 1.0f &&
                  viewport.x == 0 && viewport.y == 0 && shown_.size == frame_.size &&
                  shown_.clear == frame_.clear && changedRegions(regions_);
    }
    if (!context_->isSoftware() && warmedOn_ != context_->generation()) {
        warmUp(r);
        warmedOn_ = context_->generation();
    }
    const auto submitStart = std::chrono::steady_clock::now();
    if (partial) {
        redrawnPixels_ = 0;
        for (const SDL_Rect& region : regions_) {
            drawRecorded(&region);
            redrawnPixels_ += area(region);
        }
    } else {
        if (const size_t held = drawsFromSnapshot(r))
            drawFromSnapshot(r, held);
        else
            drawRecorded(nullptr);
        if (checkDrawing_)
            checkAgainstPlain(r);
        redrawnPixels_ = static_cast<long>(frame_.size.width * frame_.size.height);
    }
    if (snapshot_.texture && presented_ - snapshot_.lastUse > kSnapshotIdleFrames)
        releaseSnapshot();
    const auto presentStart = std::chrono::steady_clock::now();
    SDL_RenderPresent(r);
    const auto presentEnd = std::chrono::steady_clock::now();
    cost_.submitNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(presentStart - submitStart).count();
    cost_.presentNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(presentEnd - presentStart).count();
    ++presented_;
    std::swap(shown_, frame_);
    frame_.reset();
    shownOn_ = context_->generation();
    dirty_ = false;
}

}  // namespace q2d
