/*
 * Builds the nodes that several screens share. Positions in design units go through designPoint,
 * which stretches each axis by itself, while sizes use the single designScale, so a button keeps
 * its shape on a wide screen. The functions that add a node hand it to its parent and return a
 * plain pointer, good only while the node lives; the button functions return an owning reference,
 * which the caller passes on to addMenu.
 */
#include "shell/ScreenParts.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "shell/DesignFrame.h"
#include "shell/catalogue/AssetCatalogue.h"

void prefetchPictures(const std::vector<std::string>& pictures) {
    q2d::TextureCache& cache = q2d::Director::getInstance().textureCache();
    for (const std::string& picture : pictures) {
        cache.prefetch(picture);
    }
}

q2d::Sprite* addFullScreenPicture(q2d::Node& layer, const std::string& file, int z) {
    const q2d::Size vs = visibleSize();
    q2d::RefPtr<q2d::Sprite> picture = q2d::Sprite::create(file);
    // 1024 x 768 points whatever its pixels: a picture painted at twice the density (2048 x
    // 1536) stays as sharp as the screen allows when the scene is zoomed, and is laid out and
    // stretched exactly as one of 1024 x 768.
    picture->setContentSize({1024, 768});
    picture->setPosition(vs.width * 0.5f, vs.height * 0.5f);
    // Each axis gets its own stretch, so the picture fills the view but changes shape away from
    // 4:3: 2048 x 768 gives scales of 2 and 1.
    picture->setScale(backgroundScaleX(), backgroundScaleY());
    // The local reference ends on return; from then on the parent's reference keeps the node
    // alive.
    q2d::Sprite* kept = picture.get();
    layer.addChild(picture, z);
    return kept;
}

q2d::Sprite* addDesignPicture(q2d::Node& layer, const std::string& file, float x, float y, int z) {
    const q2d::Vec2 p = designPoint(x, y);
    q2d::RefPtr<q2d::Sprite> picture = ZTResourceHelper::getSharedInstance()->spriteNode(
        file.c_str(), designScale() * 1, p.x, p.y);
    q2d::Sprite* kept = picture.get();
    layer.addChild(picture, z);
    return kept;
}

q2d::RefPtr<q2d::MenuItemSprite> designButton(const std::string& image, float x, float y,
                                              ZTResourceHelper::Callback callback) {
    const q2d::Vec2 p = designPoint(x, y);
    return ZTResourceHelper::getSharedInstance()->nodeButtonS(image.c_str(), designScale() * 1, p.x,
                                                              p.y, std::move(callback));
}

q2d::RefPtr<q2d::MenuItemSprite> dimmerButton(ZTResourceHelper::Callback callback) {
    const q2d::Size vs = visibleSize();
    // The scale is the visible height itself, on both axes, so the picture must be at least width
    // / height points wide to cover the screen: 1024 / 768, about 1.34.
    return ZTResourceHelper::getSharedInstance()->nodeButtonS(
        assets::kDimmer, vs.height, vs.width * 0.5f, vs.height * 0.5f, std::move(callback));
}

float hudFontSize() {
    // Half of 30 units: 15 points at 1024 x 768, 30 at 2048 x 1536.
    return designScale() * 0.5f * 30;
}

float panelFontSize() {
    return designScale() * 40;
}

q2d::Label* addDesignLabel(q2d::Node& layer, const std::string& text, float fontSize, float x,
                           float y, q2d::Color3B color) {
    q2d::RefPtr<q2d::Label> label = q2d::Label::create(text, assets::kGameFont, fontSize);
    label->setPosition(designPoint(x, y));
    label->setColor(color);
    q2d::Label* kept = label.get();
    layer.addChild(label);
    return kept;
}

q2d::Menu* addMenu(q2d::Node& parent, std::vector<q2d::RefPtr<q2d::MenuItem>> items, int z) {
    q2d::RefPtr<q2d::Menu> menu = q2d::Menu::createWithItems(std::move(items));
    menu->setPosition(0, 0);
    q2d::Menu* kept = menu.get();
    parent.addChild(menu, z);
    return kept;
}

q2d::ScrollView* addSideScroller(q2d::Node& layer, q2d::RefPtr<q2d::Node> strip, q2d::Size viewSize,
                                 q2d::Size scrollSize, q2d::Vec2 position, q2d::Vec2 anchor) {
    q2d::RefPtr<q2d::ScrollView> view = q2d::ScrollView::create(viewSize);
    view->setPosition(position);
    view->setAnchorPoint(anchor);
    view->setDirection(q2d::ScrollDirection::Horizontal);
    view->setBounceEnabled(true);
    view->setTouchEnabled(true);
    view->setScrollSize(scrollSize);
    // The strip goes into the container, not the view itself, because the container is what moves
    // when the player drags.
    view->container()->addChild(std::move(strip));
    q2d::ScrollView* kept = view.get();
    layer.addChild(view);
    return kept;
}

q2d::RefPtr<q2d::KeyboardListener> listenForKeyReleases(
    q2d::Node& layer, std::function<void(q2d::KeyCode, q2d::Event*)> handler) {
    q2d::RefPtr<q2d::KeyboardListener> keys = q2d::KeyboardListener::create();
    // Set before the listener is registered, so no key release can reach it without a handler.
    keys->onKeyReleased = std::move(handler);
    q2d::Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(keys, &layer);
    return keys;
}
