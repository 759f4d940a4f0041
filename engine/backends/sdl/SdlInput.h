#pragma once
// Turns SDL events into the engine's input and lifecycle calls:
// - the left mouse button is touch 0; every finger on the screen is a touch of its own, with a
//   small id from 1 that it keeps until it lifts; mouse events SDL makes up from touches are
//   ignored, so a finger is never also the mouse and a tap is never seen twice;
// - the wheel scrolls at the mouse (one step a notch turned away from the player);
// - key presses and releases (auto-repeat ignored) become key codes;
// - minimising (or the phone sending the app away) calls the application's background handler,
//   restoring calls its foreground handler, each once per change;
// - a quit request ends the director's loop.

#include <SDL.h>

#include "engine/backends/PointerIds.h"
#include "engine/base/Types.h"

namespace q2d {

class Application;

class SdlInput {
  public:
    static constexpr int kMouseTouchId = kMousePointerId;

    // `visibleSize` is the logical size of the view in points; mouse positions arrive in those
    // points already (the renderer's logical size maps them), finger positions as fractions.
    void handle(const SDL_Event& event, Application* app, Size visibleSize);

    bool isInBackground() const { return background_; }

  private:
    void enterBackground(Application* app);
    void enterForeground(Application* app);
    void cancelTouches();

    bool mouseDown_ = false;
    PointerIds<SDL_FingerID> fingers_;
    bool background_ = false;
};

}  // namespace q2d
