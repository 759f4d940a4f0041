/*
 * Turns the integer blend factors found in GL-style definitions into the renderer's own
 * BlendFactor values.
 */
#include "engine/backends/RenderTypes.h"

namespace q2d {

// An unknown value still returns One, the same as a valid 1, so the caller must look at `ok`: 770
// gives SrcAlpha and true, 2 gives One and false.
BlendFactor BlendFunc::fromGL(int value, bool& ok) {
    ok = true;
    switch (value) {
        case 0:
            return BlendFactor::Zero;
        case 1:
            return BlendFactor::One;
        case 768:
            return BlendFactor::SrcColor;
        case 769:
            return BlendFactor::OneMinusSrcColor;
        case 770:
            return BlendFactor::SrcAlpha;
        case 771:
            return BlendFactor::OneMinusSrcAlpha;
        case 772:
            return BlendFactor::DstAlpha;
        case 773:
            return BlendFactor::OneMinusDstAlpha;
        case 774:
            return BlendFactor::DstColor;
        case 775:
            return BlendFactor::OneMinusDstColor;
        default:
            ok = false;
            return BlendFactor::One;
    }
}

}  // namespace q2d
