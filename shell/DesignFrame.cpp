/*
 * Converts 1024 x 768 design units to points, with 0.0009765625 being exactly 1/1024.
 */
#include "shell/DesignFrame.h"

#include "engine/director/Director.h"

q2d::Size visibleSize() {
    return q2d::Director::getInstance().visibleSize();
}

q2d::Vec2 designPoint(float x, float y) {
    const q2d::Size vs = visibleSize();
    const float sx = vs.width * 0.0009765625f;
    const float sy = vs.height / 768.0f;
    return {sx * x, sy * y};
}

float designScale() {
    const q2d::Size vs = visibleSize();
    // The mean of both stretches: 2048 x 768 gives (2 + 1) x 0.5 = 1.5.
    return (vs.width * 0.0009765625f + vs.height / 768.0f) * 0.5f;
}

float backgroundScaleX() {
    return visibleSize().width * 0.0009765625f;
}

float backgroundScaleY() {
    return visibleSize().height / 768.0f;
}
