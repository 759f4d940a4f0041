/*
 * Builds a picture of one colour by writing the same four bytes for each pixel.
 */
#include "engine/image/Image.h"

namespace q2d {

Image solidImage(int width, int height, Color4B c) {
    Image img;
    img.width = width;
    img.height = height;
    // The cast comes first so that the product is worked out in size_t, not int.
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

}  // namespace q2d
