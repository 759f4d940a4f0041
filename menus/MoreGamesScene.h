#pragma once
// The more-games page: three large picture buttons on a strip wider than the screen, dragged
// sideways; each asks the platform to open the store page of its game.

#include <array>
#include <string>

#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"
#include "shell/ScreenLayer.h"
#include "shell/catalogue/AssetCatalogue.h"

// Configuration: the store pages of the three promoted games, button 1 to 3, in the order of
// their posters (Gem Cascade, Rocket Hop, Bubble Reef).
namespace more_games_config {
inline constexpr const char* kStoreLink1 =
    "https://play.google.com/store/apps/details?id=com.quillory.gemcascade";
inline constexpr const char* kStoreLink2 =
    "https://play.google.com/store/apps/details?id=com.quillory.rockethop";
inline constexpr const char* kStoreLink3 =
    "https://play.google.com/store/apps/details?id=com.quillory.bubblereef";
}  // namespace more_games_config

class MoreGamesScene : public ScreenLayer<MoreGamesScene> {
  public:
    static constexpr int kGameCount = assets::kPromotedGames;

    // createScene() (from ScreenLayer): a new scene holding one new more-games layer.

    MoreGamesScene() = default;

    bool init() override;
    // Acts on the back key only, as the back button does.
    void onKeyReleased(q2d::KeyCode key, q2d::Event* event);

    void makeUI();
    // Fills the three picture paths of the promoted-game buttons.
    void makeButtonImg();

    void moreGames1Pressed(q2d::MenuItem* sender);
    void moreGames2Pressed(q2d::MenuItem* sender);
    void moreGames3Pressed(q2d::MenuItem* sender);
    void backBtnPressed(q2d::MenuItem* sender);

    // For tests. `game` runs 1 to 3; null (or empty) outside.
    q2d::ScrollView* scrollView() const { return scroll; }
    q2d::MenuItemSprite* gameButton(int game) const;
    const std::string& buttonImage(int game) const;
    // The store link of promoted game 1 to 3; null outside.
    static const char* storeLink(int game);

  private:
    void openGame(int game);

    // Owned by the scene graph; kept for tests and later steps.
    q2d::ScrollView* scroll = nullptr;
    std::array<q2d::MenuItemSprite*, kGameCount> gameBtns{};
    // Filled by makeButtonImg; live as long as the layer.
    std::array<std::string, kGameCount> buttonImages;
};
