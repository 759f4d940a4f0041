#pragma once
// The level select: a button for each level of the level table, in two rows on a strip (twice
// as wide as the screen for ten levels) dragged sideways in a scroll view, each with the best
// star count saved for its level. A short "Swipe Left/Right" hint fades in and out each time
// the screen opens.

#include <array>
#include <string>

#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "shell/ScreenLayer.h"
#include "shell/catalogue/AssetCatalogue.h"

class LevelScene : public ScreenLayer<LevelScene> {
  public:
    static constexpr int kLevelCount = assets::kLevelCount;

    // createScene() (from ScreenLayer): a new scene holding one new level-select layer.

    LevelScene() = default;

    bool init() override;
    // Acts on the back key only, as the back button does.
    void onKeyReleased(q2d::KeyCode key, q2d::Event* event);

    // Build steps, run by init() in this order.
    void makeUI();
    void makeStar();
    void setStars();
    void makeScrollView();
    void showInstruction();

    // The star picture for a saved count: 1 to 3 their own picture, anything else none.
    static std::string StarImageforStar(int stars);
    // The best count saved for a level under "level%iStar"; 0 when nothing is saved.
    static int starForLevel(int level);
    // Starts the gameplay of currentLevel with a 2-second fade.
    void loadLevel();

    void backBtnPressed(q2d::MenuItem* sender);
    void level1BtnPressed(q2d::MenuItem* sender);
    void level2BtnPressed(q2d::MenuItem* sender);
    void level3BtnPressed(q2d::MenuItem* sender);
    void level4BtnPressed(q2d::MenuItem* sender);
    void level5BtnPressed(q2d::MenuItem* sender);
    void level6BtnPressed(q2d::MenuItem* sender);
    void level7BtnPressed(q2d::MenuItem* sender);
    void level8BtnPressed(q2d::MenuItem* sender);
    void level9BtnPressed(q2d::MenuItem* sender);
    void level10BtnPressed(q2d::MenuItem* sender);

    // For tests and the autoplay. `level` runs 1 to kLevelCount; null outside.
    q2d::MenuItemSprite* backButton() const { return backBtn; }
    q2d::MenuItemSprite* levelButton(int level) const;
    q2d::Sprite* starImage(int level) const;
    q2d::Node* levelStrip() const { return strip; }
    q2d::ScrollView* scrollView() const { return scroll; }

  private:
    void openLevel(int level);

    // Owned by the scene graph; kept for the later build steps.
    q2d::MenuItemSprite* backBtn = nullptr;
    std::array<q2d::MenuItemSprite*, kLevelCount> levelBtns{};
    std::array<q2d::Sprite*, kLevelCount> starImages{};
    q2d::Node* strip = nullptr;
    q2d::ScrollView* scroll = nullptr;
    // Keeps the strip alive between makeUI, which builds it, and makeScrollView, which hands
    // it to the scroll view; empty afterwards.
    q2d::RefPtr<q2d::Node> pendingStrip;
};
