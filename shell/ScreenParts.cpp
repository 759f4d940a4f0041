#include "shell/ScreenParts.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "shell/DesignFrame.h"

q2d::Sprite* addFullScreenPicture(q2d::Node& layer, const std::string& file, int z) {
    const q2d::Size vs = visibleSize();
    q2d::RefPtr<q2d::Sprite> picture = q2d::Sprite::create(file);
    picture->setPosition(vs.width * 0.5f, vs.height * 0.5f);
    picture->setScale(backgroundScaleX(), backgroundScaleY());
    q2d::Sprite* kept = picture.get();
    layer.addChild(picture, z);
    return kept;
}

q2d::RefPtr<q2d::KeyboardListener> listenForKeyReleases(
    q2d::Node& layer, std::function<void(q2d::KeyCode, q2d::Event*)> handler) {
    q2d::RefPtr<q2d::KeyboardListener> keys = q2d::KeyboardListener::create();
    keys->onKeyReleased = std::move(handler);
    q2d::Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(keys, &layer);
    return keys;
}
