/*
 * Makes buttons and sprites from picture paths, and pushes scenes wrapped in a fade, through one
 * shared object created on first use. The one-picture button is a call to the three-picture one,
 * which fills in for missing pictures with tinted sprites. What the builders return has no parent
 * yet, so the caller must keep the RefPtr or add the node to one.
 */
#include "shell/ZTResourceHelper.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"

namespace {
// Lives until the process ends; never added to a scene.
ZTResourceHelper* g_sharedHelper = nullptr;

// Makes a new sprite on each call, so the tint never touches the sprite of the normal state. A
// null path is passed on as an empty string, and a sprite that could not be made comes back as
// null.
q2d::RefPtr<q2d::Sprite> tinted(const char* image) {
    q2d::RefPtr<q2d::Sprite> s = q2d::Sprite::create(image ? image : "");
    if (s)
        s->setColor({128, 128, 128});
    return s;
}
}  // namespace

ZTResourceHelper* ZTResourceHelper::getSharedInstance() {
    if (!g_sharedHelper) {
        // Made by the engine's create-and-initialise convention; the pointer keeps the one
        // reference for the rest of the process.
        g_sharedHelper = q2d::makeInitialised<ZTResourceHelper>().detach();
    }
    return g_sharedHelper;
}

q2d::RefPtr<q2d::MenuItemSprite> ZTResourceHelper::nodeButtonS(const char* image, float scale,
                                                               float x, float y,
                                                               Callback callback) {
    return nodeButtonMS(image, nullptr, nullptr, scale, x, y, std::move(callback));
}

q2d::RefPtr<q2d::MenuItemSprite> ZTResourceHelper::nodeButtonMS(const char* normalImage,
                                                                const char* selectedImage,
                                                                const char* disabledImage,
                                                                float scale, float x, float y,
                                                                Callback callback) {
    q2d::RefPtr<q2d::Sprite> normal = q2d::Sprite::create(normalImage ? normalImage : "");
    // With both optional pictures null, as from nodeButtonS, normalImage goes into three separate
    // sprites: one plain and two tinted.
    q2d::RefPtr<q2d::Sprite> selected =
        selectedImage ? q2d::Sprite::create(selectedImage) : tinted(normalImage);
    q2d::RefPtr<q2d::Sprite> disabled =
        disabledImage ? q2d::Sprite::create(disabledImage) : tinted(normalImage);
    auto item = q2d::MenuItemSprite::create(normal, selected, disabled, std::move(callback));
    // A failed creation reaches the caller as null, so test the result before using it.
    if (!item)
        return nullptr;
    item->setScale(scale);
    item->setPosition(x, y);
    return item;
}

q2d::RefPtr<q2d::Sprite> ZTResourceHelper::spriteNode(const char* image, float scale, float x,
                                                      float y) {
    q2d::RefPtr<q2d::Sprite> s = q2d::Sprite::create(image ? image : "");
    if (!s)
        return nullptr;
    s->setPosition(x, y);
    s->setScale(scale);
    return s;
}

void ZTResourceHelper::ChangeSceneTo(q2d::RefPtr<q2d::Scene> scene) {
    q2d::Director::getInstance().pushScene(q2d::TransitionFade::create(1.0, std::move(scene)));
}

void ZTResourceHelper::ChangeSceneToBuilt(std::function<q2d::RefPtr<q2d::Scene>()> build) {
    // The builder runs after this method has returned, so whatever it captures must still be alive
    // at the middle of the fade.
    q2d::Director::getInstance().pushScene(
        q2d::TransitionFade::createBuiltAtMiddle(1.0, std::move(build)));
}

void ZTResourceHelper::openApp(const char* link) {
    // A std::string must not be made from a null pointer, so a null link becomes an empty one.
    const std::string url = link ? link : "";
    // With no application instance the request is dropped.
    if (q2d::Application* app = q2d::Application::instance()) {
        app->openURL(url);
    }
}
