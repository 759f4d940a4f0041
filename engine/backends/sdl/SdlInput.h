#pragma once
// Turns SDL events into the engine's input and lifecycle calls:
// - the left mouse button and the first finger on the screen become one-by-one touches (touch
//   0 for the mouse, touch 1 for the finger); mouse events SDL makes up from touches are
//   ignored, so a tap is never seen twice;
// - key presses and releases (auto-repeat ignored) become key codes;
// - minimising (or the phone sending the app away) calls the application's background handler,
//   restoring calls its foreground handler, each once per change;
// - a quit request ends the director's loop.

#include <SDL.h>

#include "engine/base/Types.h"

namespace q2d {

class Application;

class SdlInput {
  public:
    static constexpr int kMouseTouchId = 0;
    static constexpr int kFingerTouchId = 1;

    // `visibleSize` is the logical size of the view in points; mouse positions arrive in those
    // points already (the renderer's logical size maps them), finger positions as fractions.
    void handle(const SDL_Event& event, Application* app, Size visibleSize);

    bool isInBackground() const { return background_; }

  private:
    void enterBackground(Application* app);
    void enterForeground(Application* app);
    void cancelTouches();

    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool background_ = false;
};

}  // namespace q2d
