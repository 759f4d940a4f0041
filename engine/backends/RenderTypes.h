#pragma once
// What the scene graph hands to a renderer: textured quads, triangle batches and filled
// rectangles, all in world coordinates (points, origin lower-left of the visible area).

#include <cstdint>

#include "engine/base/Types.h"

namespace q2d {

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    SrcColor,
    OneMinusSrcColor,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    static constexpr BlendFunc normal() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    constexpr bool operator==(const BlendFunc&) const = default;

    // Maps the numeric factors of GL-style definitions (0, 1, 768..775); unknown -> nullopt-like
    // fallback handled by the caller through `ok`.
    static BlendFactor fromGL(int value, bool& ok);
};

struct Vertex {
    Vec2 position;  // world points
    Vec2 uv;        // 0..1, v = 0 at the top row of the picture
    Color4B color;  // multiplies the texel; alpha scales coverage
};

// An upright copy of a whole picture (a particle): the world rectangle from `min` (its
// lower-left corner) to `max` (upper-right), the picture's top row at the top, its texels
// multiplied by `color`.
struct UprightQuad {
    Vec2 min;
    Vec2 max;
    Color4B color;
};

}  // namespace q2d
