#pragma once
// A scene that stands in for the running one while it changes to another. The outgoing scene
// keeps running until the change has finished; the incoming one has entered from the start
// and hears "transition finished" at the end, when it becomes the running scene.
//
// A change may instead be given a way to build the incoming scene: then the outgoing one
// leaves at the middle, when nothing of it shows, and the incoming one is built only after it
// has gone, so that the two screens never hold their pictures at once (see TransitionFade).

#include <functional>

#include "engine/scene/Scene.h"

namespace q2d {

class TransitionScene : public Scene {
  public:
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }
    // 0 at the start, 1 at the end.
    float progress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Ends the change at once (a new change was asked for before this one finished).
    void finishNow();

  protected:
    friend class Director;
    TransitionScene() = default;
    bool initTransition(double duration, RefPtr<Scene> in);
    bool initTransition(double duration, std::function<RefPtr<Scene>()> build);
    void tick(float dt);
    // The outgoing scene released, the incoming one built and entered.
    void buildIncoming();
    // At the middle, the incoming scene built: its pictures are still arriving.
    bool holding() const { return holding_; }

    // The time a held frame may spend uploading pictures that have arrived, in seconds.
    static constexpr double kUploadPerFrame = 0.004;
    // The longest a held frame waits for a decode to finish when none has, in seconds.
    static constexpr double kWaitPerFrame = 0.008;

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    std::function<RefPtr<Scene>()> build_;
    bool holding_ = false;
    double duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// Fades the old scene out to a colour over the first half, then the new one in from it.
class TransitionFade : public TransitionScene {
  public:
    static RefPtr<TransitionFade> create(double duration, RefPtr<Scene> scene,
                                         Color3B color = Color3B::black());
    // The same fade, the new scene built at the middle once the old one has gone (a screen of
    // large pictures after another). The colour stays while the new scene's pictures decode
    // (a few frames), so that no frame that shows the new scene waits for one.
    static RefPtr<TransitionFade> createBuiltAtMiddle(double duration,
                                                      std::function<RefPtr<Scene>()> build,
                                                      Color3B color = Color3B::black());
    Color3B color() const { return color_; }
    void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity) override;

  private:
    TransitionFade() = default;
    Color3B color_;
};

}  // namespace q2d
