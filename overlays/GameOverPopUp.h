#pragma once
// The level-complete overlay: laid over the gameplay layer in the frame of the tenth find. It
// dims the screen, counts the score up from 0, shows the time the level took, rates the level
// with one to three stars, saves the rating when it is not worse than the stored one, flies
// the earned stars in, and offers back (main menu), next and restart. The back key acts like
// the back button. After level 1 it asks the platform for its review prompt.
//
// The gameplay adds the whole scene node it gets from the screen registry as a child of its
// running layer; the engine then tells the overlay at once that its entry has finished.

#include "engine/base/Types.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "shell/ScreenLayer.h"

class GameOverPopUp : public ScreenLayer<GameOverPopUp> {
  public:
    // createScene() (from ScreenLayer): a new scene holding one new level-complete layer, built
    // from the current game state.

    GameOverPopUp() = default;

    // --- engine hooks ----------------------------------------------------------------------
    bool init() override;
    // Starts the count-up and the star award.
    void onEnterTransitionDidFinish() override;
    // The back key does what the back button does; other keys are ignored.
    void onKeyReleased(q2d::KeyCode key, q2d::Event* event);

    // --- building and the award --------------------------------------------------------------
    void makeUI();
    // The three empty sockets on the panel, each where its star comes to rest on this screen.
    void addStarSockets();
    // One count-up step; the elapsed time is ignored.
    void scoreAnim(float delta);
    // Rates the level, starts the star flights and saves the rating.
    void showStars();
    // 1, 2 or 3 stars from currentScore, currentMin and currentSec.
    int starsofCurrentLevel();
    // Star k starts its flight 0.5 x k seconds from now, for k = 1..stars.
    void showStarAnim(int stars);
    // Fades the star in while it flies to `target` and grows to full size, in 0.5 s.
    void playStarAnim(q2d::Sprite* star, q2d::Vec2 target);
    void showStar1();
    void showStar2();
    void showStar3();
    // Stores `stars` under "level%iStar" of currentLevel unless a better count is stored.
    void saveStarofCurrentLevel(int stars);

    // --- buttons -----------------------------------------------------------------------------
    void touchStopperPressed(q2d::MenuItem* sender);
    void backBtnPressed(q2d::MenuItem* sender);
    void nextBtnPressed(q2d::MenuItem* sender);
    void restartBtnPressed(q2d::MenuItem* sender);
    // The gameplay of currentLevel when the level table has it, otherwise the more-games page.
    void changeLevel();

    // --- state (nodes are owned by the scene graph; these only point at them) ---------------
    q2d::Sprite* star1 = nullptr;
    q2d::Sprite* star2 = nullptr;
    q2d::Sprite* star3 = nullptr;
    q2d::Sprite* panel = nullptr;
    q2d::MenuItemSprite* backBtn = nullptr;
    q2d::MenuItemSprite* nextBtn = nullptr;
    q2d::MenuItemSprite* restartBtn = nullptr;
    q2d::MenuItemSprite* touchStopperBtn = nullptr;
    int counter = 0;
    q2d::Vec2 star1Target;
    q2d::Vec2 star2Target;
    q2d::Vec2 star3Target;
    q2d::Label* scoreLabel = nullptr;
    q2d::Label* timeLabel = nullptr;

  protected:
    ~GameOverPopUp() override;

  private:
    q2d::RefPtr<q2d::KeyboardListener> keyListener;
};
