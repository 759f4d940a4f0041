#pragma once
// The design frame: every screen is laid out in 1024 x 768 units, origin lower-left, stretched
// to whatever visible size the engine reports. The visible size is asked for anew each time.

#include "engine/base/Types.h"

// (VW x 2^-10 x x, VH / 768 x y), in single precision and in that order of operations.
q2d::Vec2 designPoint(float x, float y);
// (VW x 2^-10 + VH / 768) x 0.5: the uniform content scale.
float designScale();
// The engine's visible size in points.
q2d::Size visibleSize();
// The horizontal and vertical stretch of a full-screen 1024 x 768 background.
float backgroundScaleX();
float backgroundScaleY();
