#pragma once
// Every screen is one layer alone in a new scene, built by the create-and-initialise
// convention. A layer whose build fails leaves the scene empty.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

template <class LayerType>
q2d::RefPtr<q2d::Scene> sceneWithLayer() {
    q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
    if (q2d::RefPtr<LayerType> layer = q2d::makeInitialised<LayerType>()) {
        scene->addChild(layer);
    }
    return scene;
}
