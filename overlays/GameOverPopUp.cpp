#include "overlays/GameOverPopUp.h"

q2d::RefPtr<q2d::Scene> GameOverPopUp::createScene() {
    q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
    if (q2d::RefPtr<GameOverPopUp> layer = q2d::makeInitialised<GameOverPopUp>()) {
        scene->addChild(layer);
    }
    return scene;
}

GameOverPopUp::~GameOverPopUp() = default;
bool GameOverPopUp::init() {
    return Layer::init();
}
void GameOverPopUp::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
}
void GameOverPopUp::onKeyReleased(q2d::KeyCode, q2d::Event*) {}
void GameOverPopUp::makeUI() {}
void GameOverPopUp::scoreAnim(float) {}
void GameOverPopUp::showStars() {}
int GameOverPopUp::starsofCurrentLevel() {
    return 1;
}
void GameOverPopUp::showStarAnim(int) {}
void GameOverPopUp::playStarAnim(q2d::Sprite*, q2d::Vec2) {}
void GameOverPopUp::showStar1() {}
void GameOverPopUp::showStar2() {}
void GameOverPopUp::showStar3() {}
void GameOverPopUp::saveStarofCurrentLevel(int) {}
void GameOverPopUp::touchStopperPressed(q2d::MenuItem*) {}
void GameOverPopUp::backBtnPressed(q2d::MenuItem*) {}
void GameOverPopUp::nextBtnPressed(q2d::MenuItem*) {}
void GameOverPopUp::restartBtnPressed(q2d::MenuItem*) {}
void GameOverPopUp::changeLevel() {}
