#pragma once
// The application object: opens the main menu at launch and stands the game still while it is
// in the background.

#include "engine/director/Application.h"

class GameApp : private q2d::Application {
  public:
    GameApp();
    ~GameApp() override;

  private:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initContextAttributes() override;
};
