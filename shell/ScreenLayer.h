#pragma once
// Every screen is one layer class alone in a new scene, built by the create-and-initialise
// convention. A screen derives from ScreenLayer<itself> and gets its createScene() here.

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

template <class Self>
class ScreenLayer : public q2d::Layer {
  public:
    // A new scene holding one new layer of this screen. A layer whose build fails leaves the
    // scene empty.
    static q2d::RefPtr<q2d::Scene> createScene() {
        q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
        if (q2d::RefPtr<Self> layer = q2d::makeInitialised<Self>()) {
            scene->addChild(layer);
        }
        return scene;
    }
};
