#pragma once
// Drives the engine on the headless back end as a deterministic program: boot a scene or a
// whole application at any visible size, advance virtual time frame by frame, touch and press
// keys at scene points, and read back what was drawn, played, called and stored.
//
//   Harness h({1280, 768});
//   h.runScene(makeMyScene());
//   h.tap({640, 384});
//   h.advance(1.0);
//   EXPECT_TRUE(h.drew("Final_Images/Common/BG.png"));
//
// One harness at a time: it installs its back end and resets the director when made and again
// when destroyed, so every test starts from a new "process".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/base/Ref.h"
#include "engine/director/Application.h"
#include "engine/director/FrameClock.h"
#include "engine/input/KeyCode.h"

namespace q2d {

class Scene;

class Harness {
  public:
    struct Options {
        Size visibleSize{1024, 768};
        // Resource root; empty = the current one.
        std::string resourceRoot;
        // Folder for the settings store file; empty = a fresh temporary folder, removed after.
        std::string dataDir;
        // Install a view of visibleSize at once (runScene needs one; boot() lets the
        // application create its own).
        bool presetView = true;
    };

    Harness();
    explicit Harness(Size visibleSize);
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    HeadlessBackend& backend() { return backend_; }
    static constexpr double kFrame = 1.0 / 60.0;

    // --- starting ---------------------------------------------------------------------------
    // Runs the scene as the first scene and draws one frame (which takes no time).
    void runScene(RefPtr<Scene> scene);
    // Launches an application as a back end would: context attributes, launch, one frame.
    bool boot(Application& app);
    // The settings file the store uses.
    std::string settingsPath() const;

    // --- time --------------------------------------------------------------------------------
    // Runs `frames` frames of 1/60 s each.
    void step(int frames = 1);
    // Runs frames of 1/60 s covering `seconds` (rounded to the nearest whole frame).
    void advance(double seconds);
    // Runs one frame of an arbitrary length (a long stall).
    void stepBy(double seconds);
    // Virtual time advanced so far by unpaused frames.
    double time() const;

    // --- input, in scene coordinates -----------------------------------------------------------
    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    // Down and up at one point, with one frame between (as a quick tap).
    void tap(Vec2 p);
    // Down at `from`, `steps` moves spread evenly to `to` with one frame after each, then up.
    void drag(Vec2 from, Vec2 to, int steps = 10, bool release = true);
    // The wheel (or a trackpad pinch) at `p`: +1 one notch in, -1 one out.
    void scroll(Vec2 p, float zoomSteps);
    void pressKey(KeyCode code);
    void releaseKey(KeyCode code);
    // Press and release.
    void key(KeyCode code);

    // --- reading back ------------------------------------------------------------------------
    const FrameRecord& lastFrame() const;
    // Draws of the last frame whose name (picture path or label text) is `name`.
    std::vector<DrawRecord> draws(const std::string& name) const;
    // The first such draw, if any.
    std::optional<DrawRecord> draw(const std::string& name) const;
    bool drew(const std::string& name) const { return draw(name).has_value(); }
    Scene* runningScene() const;
    const std::vector<AudioCall>& audioCalls() const { return backend_.audio().calls(); }
    const std::vector<PlatformCall>& platformCalls() const { return backend_.platform().calls(); }
    int setting(const std::string& key) const;

  private:
    void setUp(const Options& options);
    // One frame `seconds` after the last on the virtual clock, stepped by the frame clock every
    // back end uses.
    void frameAfter(double seconds);

    HeadlessBackend backend_;
    FrameClock clock_;
    double virtualNow_ = 0;
    std::string tempDir_;
    std::string dataDir_;
    std::string previousRoot_;
};

}  // namespace q2d
