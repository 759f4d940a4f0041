#pragma once
// Draws the scene graph's quads, triangle batches and rectangles with SDL_Renderer. World
// points have their origin at the lower-left of the visible area; SDL's at the top-left, so
// every y is flipped against the visible height given to beginFrame. Quads go through
// SDL_RenderGeometry as two triangles, so rotated, skewed and flipped sprites draw correctly;
// tint and opacity are the vertex colour. On SDL's software renderer (offscreen views, windows
// without a GPU) quads that are rectangles, turned or mirrored, are drawn as copies with
// colour and alpha modulation instead, because its triangle rasteriser is not dependable
// (see SdlRenderer.cpp).

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

class SdlRenderContext;

class SdlRenderer final : public Renderer {
  public:
    explicit SdlRenderer(std::shared_ptr<SdlRenderContext> context)
        : context_(std::move(context)) {}

    void beginFrame(Size visibleSize, Color4B clearColor) override;
    void drawQuad(const Texture& texture, const Vec2 corners[4], Color4B color, BlendFunc blend,
                  std::string_view debugName) override;
    void drawTriangles(const Texture& texture, std::span<const Vertex> vertices, BlendFunc blend,
                       std::string_view debugName) override;
    void fillRect(const Rect& world, Color4B color) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void endFrame() override;

    // The SDL blend mode for a blend function: the two common ones are SDL's own modes, the
    // rest composed (the renderer may still refuse those; drawing then falls back to normal).
    static SDL_BlendMode blendModeFor(BlendFunc blend);

  private:
    SDL_Texture* textureOf(const Texture& texture);
    // Software renderer only: draws a quad that is a rectangle (turned and mirrored as may be)
    // as a copy, SDL's robust path. False when the quad is no rectangle.
    bool copyRectangle(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex v[4], Color4B color);
    // Hands a triangle list to SDL (see the .cpp about the software renderer).
    void submit(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, size_t count);
    void applyBlend(SDL_Texture* texture, BlendFunc blend);
    SDL_FPoint toScreen(Vec2 world) const;
    bool screenPoint(Vec2 world, SDL_FPoint& out) const;
    // Appends a convex polygon (screen coordinates) as triangles to scratch_, clipped to a
    // band around the view when it reaches beyond it.
    void appendClipped(const SDL_Vertex* polygon, size_t n);
    SDL_Rect toScreenRect(const Rect& world) const;
    // True inside a clip that covers nothing: draws are skipped outright.
    bool clippedAway() const { return !clips_.empty() && clips_.back().w == 0; }
    void applyClip();

    std::shared_ptr<SdlRenderContext> context_;
    Size visibleSize_;
    std::vector<SDL_Rect> clips_;  // screen rectangles, already intersected
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> split_;
    std::set<SDL_BlendMode> refused_;  // blend modes this renderer declined (logged once each)
};

}  // namespace q2d
