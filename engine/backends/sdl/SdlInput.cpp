/*
 * Takes SDL events one at a time and passes them on as touches, scrolls, keys and lifecycle calls.
 * The mouse flag and the finger table record which touches have begun, so a move or an end goes
 * out only for a touch that is still open. Going to the background cancels the open touches and
 * blocks new ones, and scrolling, until the foreground returns.
 */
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
    // A finger at (0.5, 0.25) of an 800 by 600 view is at the point (400, 150) before the change
    // to scene coordinates.
    return toScene(f.x * visible.width, f.y * visible.height);
}

}  // namespace

// Closes every open touch with a cancel and forgets it, so the release SDL may still send later
// finds nothing to end.
void SdlInput::cancelTouches() {
    EventDispatcher& d = Director::getInstance().eventDispatcher();
    if (mouseDown_)
        d.dispatchTouchCancelled(kMouseTouchId);
    mouseDown_ = false;
    for (const int id : fingers_.releaseAll())
        d.dispatchTouchCancelled(id);
}

void SdlInput::enterBackground(Application* app) {
    // One change may be reported both as a window event and as an app event; only the first gets
    // through.
    if (background_)
        return;
    // Set before the calls below, so that handlers asking isInBackground() already get true.
    // Touches are cancelled before the application hears of the change.
    background_ = true;
    cancelTouches();
    if (app)
        app->applicationDidEnterBackground();
}

void SdlInput::enterForeground(Application* app) {
    // A window also reports "restored" when it leaves the maximised state; without a background
    // before it, that is ignored.
    if (!background_)
        return;
    background_ = false;
    if (app)
        app->applicationWillEnterForeground();
}

void SdlInput::handle(const SDL_Event& e, Application* app, Size visible) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press before the release is dropped, so each began has one end or cancel.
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
            // Movement counts only while the button is held; hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                return;
            Director::getInstance().eventDispatcher().dispatchTouchMoved(
                kMouseTouchId,
                toScene(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONUP:
            // No background check is needed: cancelTouches() has cleared the flag, so a late
            // release stops here.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_) {
                return;
            }
            mouseDown_ = false;
            Director::getInstance().eventDispatcher().dispatchTouchEnded(
                kMouseTouchId,
                toScene(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || background_)
                return;
            // Positive y is the wheel turned away from the player, unless the system reports
            // it the other way round.
            float steps = e.wheel.preciseY;
            // A flipped report of -1 becomes 1, the same step as an ordinary 1.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                steps = -steps;
            // A purely sideways wheel movement ends here, since only the vertical part is used.
            if (steps == 0.0f)
                return;
            Director::getInstance().eventDispatcher().dispatchScroll(
                toScene(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)),
                steps);
            return;
        }
        case SDL_FINGERDOWN: {
            if (background_)
                return;
            const auto id = fingers_.press(e.tfinger.fingerId);
            // Without an id no touch begins.
            if (!id)
                return;
            Director::getInstance().eventDispatcher().dispatchTouchBegan(
                *id, fingerToScene(e.tfinger, visible));
            return;
        }
        case SDL_FINGERMOTION:
            // Fingers without an open touch, such as those cancelled on the way to the background,
            // give no id and are skipped.
            if (const auto id = fingers_.find(e.tfinger.fingerId)) {
                Director::getInstance().eventDispatcher().dispatchTouchMoved(
                    *id, fingerToScene(e.tfinger, visible));
            }
            return;
        case SDL_FINGERUP:
            // release() gives the id and drops the finger in one step, so a touch ends once.
            if (const auto id = fingers_.release(e.tfinger.fingerId)) {
                Director::getInstance().eventDispatcher().dispatchTouchEnded(
                    *id, fingerToScene(e.tfinger, visible));
            }
            return;
        case SDL_KEYDOWN:
            // Holding a key down gives one press, however long it is held.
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
        // Both only ask the director to stop; the application's background handler is not called
        // from here.
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Director::getInstance().end();
            return;
        default:
            return;
    }
}

}  // namespace q2d
