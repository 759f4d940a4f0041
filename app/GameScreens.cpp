#include "app/GameScreens.h"

#include <utility>

#include "gameplay/GamePlayScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "overlays/GameOverPopUp.h"
#include "overlays/PausePopover.h"
#include "shell/ScreenRegistry.h"

void installGameScreens() {
    ScreenFactories factories;
    factories.mainMenu = &MainScene::createScene;
    factories.levelSelect = &LevelScene::createScene;
    factories.gameplay = &GamePlayScene::createScene;
    factories.moreGames = &MoreGamesScene::createScene;
    factories.pauseOverlay = &PausePopover::createScene;
    factories.levelComplete = &GameOverPopUp::createScene;
    installScreens(std::move(factories));
}
