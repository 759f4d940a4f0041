#pragma once
// Pieces that several screens build the same way.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"

// A 1024 x 768 picture centred on the visible area and stretched over all of it, added to
// `layer` at `z`. The layer owns it; the pointer is for keeping.
q2d::Sprite* addFullScreenPicture(q2d::Node& layer, const std::string& file, int z = 0);

// Delivers every key release that reaches `layer` (scene-graph priority: only while the layer
// is in the running scene) to `handler`. Returns the listener, for screens that keep it.
q2d::RefPtr<q2d::KeyboardListener> listenForKeyReleases(
    q2d::Node& layer, std::function<void(q2d::KeyCode, q2d::Event*)> handler);
