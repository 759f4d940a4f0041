#pragma once
// The pause overlay: laid over the gameplay layer by its pause button or the back key. Building
// it pauses the engine loop, so the level clock, the hint meter and every animation stand
// still; a full-screen dimmer takes every touch that misses its two buttons. Resume lets the
// level go on; home leaves for the main menu. It plays no sound and has no key listener: while
// it is shown the back key still belongs to the gameplay beneath.
//
// The gameplay adds the whole scene node it gets from the screen registry as a child of its layer.

#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "shell/ScreenLayer.h"

class PausePopover : public ScreenLayer<PausePopover> {
  public:
    // createScene() (from ScreenLayer): a new scene holding one new pause-overlay layer (the engine
    // loop is paused by then).

    PausePopover() = default;

    bool init() override;
    void makeUI();

    // The dimmer's handler: it only exists to take touches.
    void touchStopper(q2d::MenuItem* sender);
    // Runs the engine loop again and empties this overlay, so touches reach the level again.
    void resumeBtnPressed(q2d::MenuItem* sender);
    // Runs the engine loop again and fades to a new main menu in one second.
    void homeBtnPressed(q2d::MenuItem* sender);
};
