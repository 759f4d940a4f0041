#pragma once
// The shared widget factory and scene switcher: every button of the game is built here, so all
// of them look alike and darken while pressed; most changes of screen fade through here.

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

class ZTResourceHelper : public q2d::Node {
  public:
    using Callback = std::function<void(q2d::MenuItem*)>;

    static ZTResourceHelper* getSharedInstance();

    // A button of one picture; pressed and disabled it shows the picture tinted (128, 128, 128).
    // Scale first, then position (screen units). Not yet in any menu.
    q2d::RefPtr<q2d::MenuItemSprite> nodeButtonS(const char* image, float scale, float x, float y,
                                                 Callback callback);
    // As nodeButtonS, with separate pressed and disabled pictures (either may be null: then the
    // normal picture tinted stands in).
    q2d::RefPtr<q2d::MenuItemSprite> nodeButtonMS(const char* normalImage,
                                                  const char* selectedImage,
                                                  const char* disabledImage, float scale, float x,
                                                  float y, Callback callback);
    // A sprite placed at (x, y), then scaled.
    q2d::RefPtr<q2d::Sprite> spriteNode(const char* image, float scale, float x, float y);
    // Pushes `scene` wrapped in a one-second fade.
    void ChangeSceneTo(q2d::RefPtr<q2d::Scene> scene);
    // The same fade, the next scene built by `build` at its middle, once the current one and
    // its pictures have gone (from one level to the next: never two levels in memory).
    void ChangeSceneToBuilt(std::function<q2d::RefPtr<q2d::Scene>()> build);
    // Asks the platform to open a link; nothing is reported either way.
    void openApp(const char* link);

    ZTResourceHelper() = default;

  protected:
    ~ZTResourceHelper() override = default;
};
