#include "engine/backends/sdl/SdlInput.h"

#include "engine/backends/sdl/SdlKeyMap.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace q2d {

namespace {

Vec2 toScene(float viewX, float viewY) {
    return Director::getInstance().convertToGL({viewX, viewY});
}

// With a logical size set, SDL reports finger positions as fractions of the logical area
// (letterbox bars excluded); without one (offscreen) as fractions of the surface. Either way
// the fraction of the visible size is the point.
Vec2 fingerToScene(const SDL_TouchFingerEvent& f, Size visible) {
    return toScene(f.x * visible.width, f.y * visible.height);
}

}  // namespace

void SdlInput::cancelTouches() {
    EventDispatcher& d = Director::getInstance().eventDispatcher();
    if (mouseDown_)
        d.dispatchTouchCancelled(kMouseTouchId);
    if (fingerDown_)
        d.dispatchTouchCancelled(kFingerTouchId);
    mouseDown_ = false;
    fingerDown_ = false;
}

void SdlInput::enterBackground(Application* app) {
    if (background_)
        return;
    background_ = true;
    cancelTouches();
    if (app)
        app->applicationDidEnterBackground();
}

void SdlInput::enterForeground(Application* app) {
    if (!background_)
        return;
    background_ = false;
    if (app)
        app->applicationWillEnterForeground();
}

void SdlInput::handle(const SDL_Event& e, Application* app, Size visible) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                mouseDown_ || background_) {
                return;
            }
            mouseDown_ = true;
            Director::getInstance().eventDispatcher().dispatchTouchBegan(
                kMouseTouchId,
                toScene(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                return;
            Director::getInstance().eventDispatcher().dispatchTouchMoved(
                kMouseTouchId,
                toScene(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_) {
                return;
            }
            mouseDown_ = false;
            Director::getInstance().eventDispatcher().dispatchTouchEnded(
                kMouseTouchId,
                toScene(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_FINGERDOWN:
            if (fingerDown_ || background_)
                return;  // only the first finger is followed
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            Director::getInstance().eventDispatcher().dispatchTouchBegan(
                kFingerTouchId, fingerToScene(e.tfinger, visible));
            return;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_)
                return;
            Director::getInstance().eventDispatcher().dispatchTouchMoved(
                kFingerTouchId, fingerToScene(e.tfinger, visible));
            return;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_)
                return;
            fingerDown_ = false;
            Director::getInstance().eventDispatcher().dispatchTouchEnded(
                kFingerTouchId, fingerToScene(e.tfinger, visible));
            return;
        case SDL_KEYDOWN:
            if (e.key.repeat)
                return;
            Director::getInstance().eventDispatcher().dispatchKeyPressed(
                keyCodeFromSdl(e.key.keysym.sym));
            return;
        case SDL_KEYUP:
            if (e.key.repeat)
                return;
            Director::getInstance().eventDispatcher().dispatchKeyReleased(
                keyCodeFromSdl(e.key.keysym.sym));
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                enterBackground(app);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                enterForeground(app);
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground(app);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground(app);
            return;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Director::getInstance().end();
            return;
        default:
            return;
    }
}

}  // namespace q2d
