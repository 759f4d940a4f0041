#pragma once
// Pieces that several screens build the same way.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "shell/ZTResourceHelper.h"

// Has `pictures` decoded ahead, off the frame, for a screen about to be built.
void prefetchPictures(const std::vector<std::string>& pictures);

// A picture of 1024 x 768 points centred on the visible area and stretched over all of it,
// added to `layer` at `z`; its file may hold more pixels than points (2048 x 1536 for twice the
// density). The layer owns it; the pointer is for keeping.
q2d::Sprite* addFullScreenPicture(q2d::Node& layer, const std::string& file, int z = 0);

// A picture at the design point (x, y), at the design scale, added to `layer` at `z`.
q2d::Sprite* addDesignPicture(q2d::Node& layer, const std::string& file, float x, float y,
                              int z = 0);

// A button of one picture at the design point (x, y), at the design scale (not yet in a menu).
q2d::RefPtr<q2d::MenuItemSprite> designButton(const std::string& image, float x, float y,
                                              ZTResourceHelper::Callback callback);

// An overlay's dimmer: a tiny dark picture stretched by the visible height into a button that
// covers the screen and takes every touch the overlay's own buttons miss (not yet in a menu).
q2d::RefPtr<q2d::MenuItemSprite> dimmerButton(ZTResourceHelper::Callback callback);

// Sizes of the game font: the gameplay's clock, score and the points that float up from a tap;
// the level-complete panel's count and time.
float hudFontSize();
float panelFontSize();

// A label of `text` in the game font at `fontSize`, `color`, at the design point (x, y), added
// to `layer`.
q2d::Label* addDesignLabel(q2d::Node& layer, const std::string& text, float fontSize, float x,
                           float y, q2d::Color3B color);

// `items` in one new menu placed at (0, 0), so that item positions are positions in `parent`,
// added to `parent` at `z`. The menu covers the visible area; a strip's menu is given the
// strip's size afterwards. Its anchor stays the menu's own (the middle; a menu ignores it for
// placing); the heads-up display and the pause overlay set theirs to (0, 0).
q2d::Menu* addMenu(q2d::Node& parent, std::vector<q2d::RefPtr<q2d::MenuItem>> items, int z = 0);

// A scroll view of `viewSize` at `position` (placed by `anchor`) in which the player drags
// `strip` sideways over `scrollSize`, bouncing at its ends; added to `layer`, which owns it.
q2d::ScrollView* addSideScroller(q2d::Node& layer, q2d::RefPtr<q2d::Node> strip, q2d::Size viewSize,
                                 q2d::Size scrollSize, q2d::Vec2 position, q2d::Vec2 anchor);

// A menu item's callback that calls `handler` of `layer` with the pressed item.
template <class Layer>
ZTResourceHelper::Callback pressHandler(Layer* layer, void (Layer::*handler)(q2d::MenuItem*)) {
    return [layer, handler](q2d::MenuItem* sender) { (layer->*handler)(sender); };
}

// Delivers every key release that reaches `layer` (scene-graph priority: only while the layer
// is in the running scene) to `handler`. Returns the listener, for screens that keep it.
q2d::RefPtr<q2d::KeyboardListener> listenForKeyReleases(
    q2d::Node& layer, std::function<void(q2d::KeyCode, q2d::Event*)> handler);
// The same for a screen whose handler is its onKeyReleased(key, event).
template <class Layer>
q2d::RefPtr<q2d::KeyboardListener> listenForKeyReleases(Layer& layer) {
    return listenForKeyReleases(
        layer, [&layer](q2d::KeyCode key, q2d::Event* event) { layer.onKeyReleased(key, event); });
}
