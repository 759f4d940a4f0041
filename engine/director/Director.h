#pragma once
// The engine loop: the running scene and the scene stack, the frame step that back ends call,
// pause and resume, stop and start of animation, and the process-wide services (scheduler,
// actions, input dispatch, texture cache).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/director/View.h"

namespace q2d {

class ActionManager;
class EventDispatcher;
class NodeRuntime;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TransitionScene;

class Director {
  public:
    static Director& getInstance();
    // The instance if it exists and is not being torn down (for destructors at exit).
    static Director* instanceIfAlive();

    // --- view and coordinates --------------------------------------------------------------
    View* view() const { return view_.get(); }
    void setView(RefPtr<View> view);
    // Size of the visible area in points; origin (0, 0) at the lower-left corner.
    Size visibleSize() const { return visibleSize_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    // A point in view coordinates (points, origin top-left) to scene coordinates.
    Vec2 convertToGL(Vec2 viewPoint) const;

    // --- scenes ------------------------------------------------------------------------------
    // Runs the first scene at once, without a transition.
    void runWithScene(RefPtr<Scene> scene);
    // Pushes a scene (often a transition wrapping the real one). It becomes the running scene
    // at the start of the next frame. Once a transition has finished, the scenes beneath the
    // running one are cleaned up and released.
    void pushScene(RefPtr<Scene> scene);
    Scene* runningScene() const { return running_.get(); }
    // Number of scenes held on the stack (the running one included).
    size_t sceneStackSize() const { return stack_.size(); }
    bool isInTransition() const;
    // A pushed scene waits for the next frame to start.
    bool hasPendingScene() const { return static_cast<bool>(next_); }

    // --- the loop ----------------------------------------------------------------------------
    // One frame, called by the back end: enter a pushed scene, advance timers and actions by dt
    // (unless paused), draw. Does nothing while animation is stopped.
    void mainLoop(double dt);
    // Timers and actions stand still; drawing and input go on. Touches already in progress are
    // cancelled (their claimers hear onTouchCancelled; a menu presses nothing), so a gesture
    // begun on the running game cannot finish under whatever paused it. Pausing while paused
    // changes nothing.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // No frames, ticks or actions at all (the application is in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Incremented by every startAnimation(); a back end resets its frame clock when it changes,
    // so the time spent away is not counted.
    uint64_t animationStartCount() const { return animationStarts_; }
    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    // Seconds until something changes the next frame, for a loop that sleeps meanwhile: 0
    // when the next frame already differs (an action or a per-frame timer runs, a transition
    // or a scene change is under way), the time to the next timer otherwise, infinity when
    // nothing is due at all (paused, a still screen). Input wakes the loop in any case.
    double timeUntilNextFrame() const;
    // Asks the loop to end; the back end closes everything after the current frame.
    void end();
    bool isEnding() const { return ending_; }
    uint64_t frameCount() const { return frames_; }
    // Total virtual time advanced by unpaused frames.
    double totalTime() const { return totalTime_; }

    // Drops cached pictures and sounds that nothing uses, and runs the purge hooks.
    void purgeCachedData();

    // Caches of the layers above the director (labels, particle definitions) register here how
    // to drop what nothing uses (purgeCachedData) and how to drop everything (reset), so that
    // the director runs them without including them. A cache registers once, on first use;
    // hooks stay for the life of the process, reset() included.
    void addPurgeHook(std::function<void()> hook);
    void addResetHook(std::function<void()> hook);

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    EventDispatcher& eventDispatcher() { return *dispatcher_; }
    TextureCache& textureCache() { return *textures_; }

    // Tears down every scene and cached object and returns to the state of a new process
    // (tests run many "processes" in one).
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    Director();
    ~Director();
    void enterNextScene();
    void finishTransition(TransitionScene* transition);
    // The transition's outgoing scene leaves at once (exited, cleaned up, off the stack), and
    // the pictures nothing else shows go with it.
    void releaseOutgoing(TransitionScene& transition);
    void releaseScenesBelowRunning();
    void drawScene();
    friend class TransitionScene;

    RefPtr<View> view_;
    Size visibleSize_{1024, 768};
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    uint64_t animationStarts_ = 0;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    double animationInterval_ = 1.0 / 60.0;
    bool releasePending_ = false;
    // The time a frame may spend uploading pictures whose pixels have arrived, in seconds.
    static constexpr double kArrivalUploadSeconds = 0.002;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<TextureCache> textures_;
    // What nodes ask of the director (engine/scene/NodeRuntime.h).
    std::unique_ptr<NodeRuntime> runtime_;
    std::vector<std::function<void()>> purgeHooks_;
    std::vector<std::function<void()>> resetHooks_;
};

}  // namespace q2d
