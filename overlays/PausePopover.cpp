#include "overlays/PausePopover.h"

q2d::RefPtr<q2d::Scene> PausePopover::createScene() {
    q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
    if (q2d::RefPtr<PausePopover> layer = q2d::makeInitialised<PausePopover>()) {
        scene->addChild(layer);
    }
    return scene;
}

bool PausePopover::init() {
    return Layer::init();
}
void PausePopover::makeUI() {}
void PausePopover::touchStopper(q2d::MenuItem*) {}
void PausePopover::resumeBtnPressed(q2d::MenuItem*) {}
void PausePopover::homeBtnPressed(q2d::MenuItem*) {}
