#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/SdlRenderContext.h"
#include "engine/backends/sdl/SdlTexture.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace q2d {

namespace {

// Far beyond any screen, small enough that SDL's rasteriser never overflows.
constexpr float kCoordinateLimit = 32768.0f;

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

void SdlRenderer::beginFrame(Size visibleSize, Color4B clearColor) {
    visibleHeight_ = visibleSize.height;
    clips_.clear();
    SDL_Renderer* r = context_->renderer();
    if (!r)
        return;
    SDL_RenderSetClipRect(r, nullptr);
    // The screen is opaque whatever the clear colour's alpha.
    SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, 255);
    SDL_RenderClear(r);
}

SDL_FPoint SdlRenderer::toScreen(Vec2 world) const {
    return SDL_FPoint{std::clamp(world.x, -kCoordinateLimit, kCoordinateLimit),
                      std::clamp(visibleHeight_ - world.y, -kCoordinateLimit, kCoordinateLimit)};
}

bool SdlRenderer::screenPoint(Vec2 world, SDL_FPoint& out) const {
    if (!std::isfinite(world.x) || !std::isfinite(world.y))
        return false;
    out = toScreen(world);
    return true;
}

SDL_Texture* SdlRenderer::textureOf(const Texture& texture) {
    auto* handle = dynamic_cast<SdlTexture*>(texture.handle());
    return handle ? handle->gpuTexture() : nullptr;
}

void SdlRenderer::applyBlend(SDL_Texture* texture, BlendFunc blend) {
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

void SdlRenderer::drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color,
                           BlendFunc blend, std::string_view) {
    SDL_Renderer* r = context_->renderer();
    if (!r || color.a == 0 || clippedAway())
        return;
    SDL_Texture* tex = textureOf(texture);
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
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    applyBlend(tex, blend);
    SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
}

void SdlRenderer::drawTriangles(const Texture& texture, std::span<const Vertex> vertices,
                                BlendFunc blend, std::string_view) {
    SDL_Renderer* r = context_->renderer();
    if (!r || clippedAway())
        return;
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0 || count > static_cast<size_t>(INT32_MAX))
        return;
    SDL_Texture* tex = textureOf(texture);
    if (!tex)
        return;
    scratch_.clear();
    scratch_.reserve(count);
    for (size_t i = 0; i < count; i += 3) {
        SDL_Vertex tri[3];
        bool ok = true;
        for (size_t k = 0; k < 3 && ok; ++k) {
            const Vertex& in = vertices[i + k];
            ok = screenPoint(in.position, tri[k].position) && std::isfinite(in.uv.x) &&
                 std::isfinite(in.uv.y);
            tri[k].color = sdlColor(in.color);
            tri[k].tex_coord = SDL_FPoint{in.uv.x, in.uv.y};
        }
        if (ok)
            scratch_.insert(scratch_.end(), tri, tri + 3);
    }
    if (scratch_.empty())
        return;
    applyBlend(tex, blend);
    SDL_RenderGeometry(r, tex, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
}

void SdlRenderer::fillRect(const Rect& world, Color4B color) {
    SDL_Renderer* r = context_->renderer();
    if (!r || color.a == 0 || clippedAway())
        return;
    if (!std::isfinite(world.origin.x) || !std::isfinite(world.origin.y) ||
        !std::isfinite(world.size.width) || !std::isfinite(world.size.height)) {
        return;
    }
    const SDL_FPoint topLeft = toScreen({world.minX(), world.maxY()});
    const SDL_FPoint bottomRight = toScreen({world.maxX(), world.minY()});
    const SDL_FRect rect{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                         std::fabs(bottomRight.x - topLeft.x),
                         std::fabs(bottomRight.y - topLeft.y)};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(r, &rect);
}

SDL_Rect SdlRenderer::toScreenRect(const Rect& world) const {
    auto edge = [](float v) {
        if (!std::isfinite(v))
            v = 0.0f;
        return static_cast<int>(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
    };
    const int left = edge(std::min(world.minX(), world.maxX()));
    const int right = edge(std::max(world.minX(), world.maxX()));
    const int top = edge(visibleHeight_ - std::max(world.minY(), world.maxY()));
    const int bottom = edge(visibleHeight_ - std::min(world.minY(), world.maxY()));
    return SDL_Rect{left, top, right - left, bottom - top};
}

void SdlRenderer::pushClip(const Rect& world) {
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

void SdlRenderer::popClip() {
    if (clips_.empty())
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

void SdlRenderer::endFrame() {
    if (SDL_Renderer* r = context_->renderer())
        SDL_RenderPresent(r);
}

}  // namespace q2d
