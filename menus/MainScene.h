#pragma once
// The main menu, the hub every way back leads to: play (level select), more games, and the
// sound switch in the top-left corner, the game's only mute control. It starts the menu music,
// keeps the screen awake, and the back key ends the game.

#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "shell/ScreenLayer.h"

class MainScene : public ScreenLayer<MainScene> {
  public:
    // createScene() (from ScreenLayer): a new scene holding one new main-menu layer.

    MainScene() = default;
    ~MainScene() override;

    bool init() override;
    // Acts on the back key only: ends the engine loop, then the process (status 0).
    void onKeyReleased(q2d::KeyCode key, q2d::Event* event);

    void makeUI();
    void playBtnPressed(q2d::MenuItem* sender);
    void moreBtnPressed(q2d::MenuItem* sender);
    // The toggle has already moved on: state 1 mutes, state 0 unmutes.
    void soundBtnPressed(q2d::MenuItem* sender);

    // For tests and the autoplay: the controls the handlers use.
    q2d::MenuItemToggle* soundToggle() const { return soundBtn; }
    q2d::MenuItemSprite* playButton() const { return playBtn; }
    q2d::MenuItemSprite* moreButton() const { return moreBtn; }

  private:
    // Owned by the scene graph (the listener by the dispatcher); kept for the handlers.
    q2d::MenuItemToggle* soundBtn = nullptr;
    q2d::MenuItemSprite* playBtn = nullptr;
    q2d::MenuItemSprite* moreBtn = nullptr;
    q2d::RefPtr<q2d::KeyboardListener> keyListener;
};
