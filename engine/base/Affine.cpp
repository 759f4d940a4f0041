/*
 * Holds the rotation, inverse and bounding-box parts of the affine transform.
 */
#include "engine/base/Affine.h"

#include <algorithm>
#include <cmath>

namespace q2d {

Affine Affine::rotation(float radians) {
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane, such as scaling(0, 1), has no inverse and gives the
    // identity instead, so callers get no sign of failure.
    if (det == 0.0f) {
        return identity();
    }
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// After a rotation any corner may be the outermost one, so all four are compared.
Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                       apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace q2d
