#pragma once
// Stands in for a screen whose files are still on their way (a page downloads most of the
// game after the main menu shows): dark, with a bar that fills as the files arrive. Once they
// are all here it opens the screen with a fade, so the screen is never built with missing
// pictures. The back key (or a tap, once a download has failed for good) goes back to the main
// menu, whose files are always here.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileArrival.h"
#include "shell/ScreenRegistry.h"

class WaitingScreen : public q2d::Layer {
  public:
    // A new scene holding a waiting screen for `target`, which reads `files`.
    static q2d::RefPtr<q2d::Scene> createScene(Screen target, std::vector<std::string> files);

    bool init() override;
    void draw(q2d::Renderer& renderer, const q2d::Affine& world, uint8_t opacity) override;
    void onKeyReleased(q2d::KeyCode key, q2d::Event* event);

    Screen target() const { return target_; }
    // What the bar shows, 0..1.
    float shownShare() const { return progress_.share; }
    bool failed() const { return progress_.state == q2d::FileArrival::Failed; }

    // The fade into the screen once its files are here.
    static constexpr double kFadeSeconds = 1.0;

  private:
    void poll(float dt);
    void leave();

    Screen target_ = Screen::MainMenu;
    std::vector<std::string> files_;
    q2d::FileArrival::Progress progress_{q2d::FileArrival::Coming, 0.0f};
    bool done_ = false;
};
