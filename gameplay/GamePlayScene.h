#pragma once
// The screen on which a level is played: the heads-up display (pause button, hint button with
// its meter, clock and score), the level's background, ten object buttons and the tray of
// thumbnails. Tapping a wanted object finds it (+10), a tap that no button takes costs 5
// outside two narrow bands at the bottom and top; the tenth find ends the level and lays the
// level-complete overlay over this layer.
//
// The level's picture, its objects and their effects sit in a view that the player zooms and
// pans (gameplay/ZoomView.h); the display, the tray and the overlays stay as they are. A
// pinch or a drag is never a tap: the wrong-tap test runs when a finger lifts without having
// become part of a gesture.
//
// A new scene is built for every level run; callers set currentLevel first and switch to the
// scene with a fade. The level starts when that fade has finished, not when it is built.

#include <string>

#include "engine/base/Types.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "shell/ScreenLayer.h"
#include "shell/catalogue/LevelTable.h"

class FixedStrip;
class ZoomView;

class GamePlayScene : public ScreenLayer<GamePlayScene> {
  public:
    // createScene() (from ScreenLayer): a new scene holding one new gameplay layer of the level in
    // currentLevel; a level the table does not have is refused with one log line and leaves the
    // scene empty. Forgets that the back key has opened a pause overlay in this process. The game
    // never calls it; a test that plays a fresh "process" does.
    static void resetProcessState();

    GamePlayScene() = default;

    // --- engine hooks ----------------------------------------------------------------------
    // Starts the level once the fade into the scene has finished.
    void onEnterTransitionDidFinish() override;
    bool init() override;
    // Claims every touch that no button took. The wrong-tap test runs when it ends, at the
    // point where it began; a touch that became a drag or a pinch is cancelled instead, and
    // costs nothing.
    bool onTouchBegan(q2d::Touch* touch, q2d::Event* event);
    void onTouchMoved(q2d::Touch* touch, q2d::Event* event);
    void onTouchEnded(q2d::Touch* touch, q2d::Event* event);
    // The back key opens a pause overlay, but only the first time in the process, and never
    // over a pause overlay already shown (that release does not count as the first).
    void onKeyReleased(q2d::KeyCode key, q2d::Event* event);

    // --- building ----------------------------------------------------------------------------
    // Level picture paths and the four tray slot positions, from currentLevel.
    void objectNameandThumbPos();
    // The heads-up display, then the level content.
    void makeUI();
    // Builds the level's row of the level table; false (and nothing built) for a level the
    // table does not have.
    bool loadLevel(int level);
    // Levels 1 to 10 by name, each the same as loadLevel(n).
    void Level1Assets();
    void Level2Assets();
    void Level3Assets();
    void Level4Assets();
    void Level5Assets();
    void Level6Assets();
    void Level7Assets();
    void Level8Assets();
    void Level9Assets();
    void Level10Assets();
    void startEventListner();
    // Resets the game state and the meter, starts the music and the three timers.
    void setStats();

    // --- find rules --------------------------------------------------------------------------
    void obj1BtnPressed(q2d::MenuItem* sender);
    void obj2BtnPressed(q2d::MenuItem* sender);
    void obj3BtnPressed(q2d::MenuItem* sender);
    void obj4BtnPressed(q2d::MenuItem* sender);
    void obj5BtnPressed(q2d::MenuItem* sender);
    void obj6BtnPressed(q2d::MenuItem* sender);
    void obj7BtnPressed(q2d::MenuItem* sender);
    void obj8BtnPressed(q2d::MenuItem* sender);
    void obj9BtnPressed(q2d::MenuItem* sender);
    void obj10BtnPressed(q2d::MenuItem* sender);
    // Marks the tray slot whose tag ("1".."4") equals `tag` as free; other texts change nothing.
    void FindTagAndNillBool(std::string tag);
    // Brings the lowest-numbered waiting object (5..10) into play, if any.
    void loadNextObject();
    // Moves a thumbnail into the first free slot: it rises 50 points while fading in.
    void assignPosToObject(q2d::Sprite* thumbnail);
    // The find effects: sparkles, the button pulses and fades, the thumbnail leaves the tray.
    void objectSelected(q2d::MenuItemSprite* button, q2d::Sprite* thumbnail);
    // The score and its floating label at a screen point; the label sits in the zoomed view,
    // over the scene point shown there, and moves with it.
    void plusTenAtLocation(q2d::Vec2 point);
    void minusFiveLocation(q2d::Vec2 point);
    // Counts a find; the tenth stops the timers and shows the level-complete overlay.
    void checkGameStat();

    // --- hint meter and clock ----------------------------------------------------------------
    void hintTimeCalculator(float dt);
    void hintBtnPressed(q2d::MenuItem* sender);
    void showHint();
    void showHintAtObject(q2d::MenuItem* button);
    void timeCalculator(float dt);
    void upDateLabel(float dt);

    void pauseBtnPressed(q2d::MenuItem* sender);

    // --- state (children are owned by the scene graph; these only point at them) -----------
    q2d::MenuItemSprite* pauseBtn = nullptr;
    q2d::MenuItemSprite* hintBtn = nullptr;
    q2d::Label* timeLabel = nullptr;
    q2d::Label* scoreLabel = nullptr;
    q2d::Sprite* bgSprite = nullptr;
    q2d::Sprite* thumbs[10] = {};
    q2d::Sprite* hintMeter = nullptr;
    q2d::MenuItemSprite* objBtns[10] = {};
    // Holds the background, the object menu, the find and hint effects and the floating scores.
    ZoomView* zoomView = nullptr;
    // The bottom of the background (the tray's shelf) as at 1x, over the zoomed view.
    FixedStrip* shelf = nullptr;
    q2d::Vec2 slotPos[4] = {};
    int hintStep = 0;
    int elapsedSec = 0;
    float hintInterval = 0.0f;
    bool hintReady = false;
    bool objFound[10] = {};
    bool objLoaded[6] = {};
    bool slotFree[4] = {};
    std::string thumbImages[10];
    std::string btnImages[10];
    std::string hintImage;
    std::string thumbPrefix, btnPrefix, bgImage;

  protected:
    ~GamePlayScene() override;

  private:
    // One thing the play will show that takes loading, each frame after the level has faded
    // in, until all are ready (see the .cpp); then it stops.
    void prepareAhead(float delta);
    int preparedSoFar_ = 0;
    // The one level build, from the level's row of the table.
    void buildLevel(const assets::LevelEntry& level);
    // The find rule shared by the ten object handlers; `n` is 1..10.
    void findObject(int n);
    // Lays a new pause overlay over this layer; returns its scene node (kept by this layer).
    q2d::Scene* addPauseOverlay();
    // A pause overlay over this layer still shows its panel (it has not been resumed).
    bool pauseOverlayShown() const;
    // Every object of this level run has been found.
    bool levelComplete() const;
    // Nothing covers the level: gestures and the wheel may move the view.
    bool viewInteractive() const;
    // The part of the screen between the two bands, where the scene is not under the display.
    q2d::Rect playArea() const;
};
