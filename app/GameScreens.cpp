/*
 * Ties six Screen values to the createScene functions of the classes that build them. GameApp's
 * constructor calls this, ahead of the first buildScreen, so the main menu is registered by the
 * time launch asks for it.
 */
#include "app/GameScreens.h"

#include "gameplay/GamePlayScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "overlays/GameOverPopUp.h"
#include "overlays/PausePopover.h"
#include "shell/ScreenRegistry.h"

void installGameScreens() {
    installScreen(Screen::MainMenu, &MainScene::createScene);
    installScreen(Screen::LevelSelect, &LevelScene::createScene);
    installScreen(Screen::Gameplay, &GamePlayScene::createScene);
    installScreen(Screen::MoreGames, &MoreGamesScene::createScene);
    installScreen(Screen::PauseOverlay, &PausePopover::createScene);
    installScreen(Screen::LevelComplete, &GameOverPopUp::createScene);
}
