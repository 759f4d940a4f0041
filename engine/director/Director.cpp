#include "engine/director/Director.h"

#include <limits>

#include "engine/actions/ActionManager.h"
#include "engine/backends/Backend.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeRuntime.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"

namespace q2d {

namespace {

Director* g_director = nullptr;

// The director's services as the scene graph asks for them.
class DirectorRuntime final : public NodeRuntime {
  public:
    explicit DirectorRuntime(Director& director) : d_(director) {}

    void schedule(Node* node, const TimerKey& key, const std::string& name, float interval,
                  std::function<void(float)> fn, int repeat, float delay) override {
        d_.scheduler().schedule(node, key, name, interval, std::move(fn), repeat, delay);
    }
    void unschedule(Node* node, const TimerKey& key, const std::string& name) override {
        d_.scheduler().unschedule(node, key, name);
    }
    bool isScheduled(const Node* node, const TimerKey& key,
                     const std::string& name) const override {
        return d_.scheduler().isScheduled(node, key, name);
    }
    void unscheduleAll(Node* node) override { d_.scheduler().unscheduleAll(node); }

    void startAction(Action* action, Node* node) override {
        d_.actionManager().addAction(RefPtr<Action>(action), node);
    }
    void stopAction(Action* action) override { d_.actionManager().removeAction(action); }
    void stopActions(const Node* node) override {
        d_.actionManager().removeAllActionsFromTarget(node);
    }
    size_t actionCount(const Node* node) const override {
        return d_.actionManager().numberOfRunningActionsInTarget(node);
    }

    void forget(Node* node) override {
        d_.scheduler().unscheduleAll(node);
        d_.actionManager().removeAllActionsFromTarget(node);
        d_.eventDispatcher().removeListenersForNode(node);
    }

    Size visibleSize() const override { return d_.visibleSize(); }
    TextureCache& textureCache() override { return d_.textureCache(); }

  private:
    Director& d_;
};

}  // namespace

Director& Director::getInstance() {
    // Created on first use and never destroyed: nodes released during process exit may still
    // ask for it.
    if (!g_director)
        g_director = new Director();
    return *g_director;
}

Director* Director::instanceIfAlive() {
    return g_director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()),
      textures_(std::make_unique<TextureCache>()),
      runtime_(std::make_unique<DirectorRuntime>(*this)) {
    scheduler_->addSystemUpdate([this](double dt) { actions_->update(dt); }, false);
    // Nothing reaches the screens while they change: a second tap in the frame that asked for
    // a change must not ask for another.
    dispatcher_->setInputRoot([this]() -> Node* {
        return isInTransition() || hasPendingScene() ? nullptr : runningScene();
    });
    NodeRuntime::install(runtime_.get());
}

Director::~Director() = default;

void Director::setView(RefPtr<View> view) {
    view_ = std::move(view);
    if (view_)
        visibleSize_ = view_->frameSize();
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    return {viewPoint.x, visibleSize_.height - viewPoint.y};
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene)
        return;
    if (running_) {
        pushScene(std::move(scene));
        return;
    }
    stack_.push_back(scene);
    running_ = scene;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::pushScene(RefPtr<Scene> scene) {
    if (!scene)
        return;
    if (next_) {
        // Two changes asked for before the first could start: the later one wins.
        if (!stack_.empty() && stack_.back() == next_)
            stack_.pop_back();
        next_->cleanup();
    }
    stack_.push_back(scene);
    next_ = std::move(scene);
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::enterNextScene() {
    RefPtr<Scene> next = std::move(next_);
    next_.reset();
    if (auto* current = dynamic_cast<TransitionScene*>(running_.get())) {
        current->finishNow();  // a new change cuts the running one short
    }
    dispatcher_->cancelAllTouches();
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    RefPtr<Scene> previous = running_;
    running_ = next;
    if (transition) {
        transition->out_ = previous;
        transition->onEnter();
        transition->onEnterTransitionDidFinish();
    } else {
        if (previous && previous->isRunning()) {
            previous->onExitTransitionDidStart();
            previous->onExit();
        }
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
        releasePending_ = true;
    }
}

void Director::finishTransition(TransitionScene* transition) {
    RefPtr<TransitionScene> keep(transition);
    RefPtr<Scene> in(transition->inScene());
    RefPtr<Scene> out(transition->outScene());
    if (out && out->isRunning())
        out->onExit();
    // The transition leaves the stack; the scene it brought in takes its place.
    for (auto& s : stack_) {
        if (s.get() == transition)
            s = in;
    }
    if (running_.get() == transition)
        running_ = in;
    if (transition->isRunning())
        transition->onExit();
    transition->cleanup();
    if (in && running_ == in)
        in->onEnterTransitionDidFinish();
    releasePending_ = true;
}

void Director::releaseOutgoing(TransitionScene& transition) {
    RefPtr<Scene> out = std::move(transition.out_);
    transition.out_.reset();
    if (!out)
        return;
    if (out->isRunning())
        out->onExit();
    std::erase_if(stack_, [&out](const RefPtr<Scene>& s) { return s == out; });
    out->cleanup();
    out.reset();  // the scene and everything it owns are freed here
    textures_->purgeUnused();
}

void Director::releaseScenesBelowRunning() {
    releasePending_ = false;
    if (!running_ || isInTransition())
        return;
    std::vector<RefPtr<Scene>> below;
    for (auto& s : stack_) {
        if (s != running_ && s != next_)
            below.push_back(s);
    }
    std::vector<RefPtr<Scene>> kept;
    for (auto& s : stack_) {
        if (s == running_ || s == next_)
            kept.push_back(s);
    }
    stack_.swap(kept);
    for (auto& s : below) {
        if (s->isRunning())
            s->onExit();
        s->cleanup();
    }
    kept.clear();   // (the old stack, after the swap)
    below.clear();  // the old scenes and everything they own are freed here
    // Their pictures too, unless the new screen shows them as well.
    textures_->purgeUnused();
}

void Director::mainLoop(double dt) {
    // Saves finished on the writer thread report here, on the main thread.
    SettingsStore::getInstance().poll();
    if (!animating_ || ending_)
        return;
    if (next_)
        enterNextScene();
    if (!paused_) {
        // Callbacks of this frame see the time at its end; actions they start begin there.
        totalTime_ += dt;
        actions_->beginFrame();
        scheduler_->update(dt);
    }
    if (next_)
        enterNextScene();
    drawScene();
    // Pictures whose pixels have arrived in the background (those a screen announced ahead,
    // for one) go to the back end now, a few a frame, rather than in the frame that first
    // draws them: showing the level-complete panel must not stall the tenth find's frame. A
    // change of screen uploads its own while it holds.
    if (!isInTransition())
        textures_->finishArrivals(kArrivalUploadSeconds, 0.0);
    if (releasePending_)
        releaseScenesBelowRunning();
    ++frames_;
}

double Director::timeUntilNextFrame() const {
    if (ending_ || next_ || releasePending_ || isInTransition())
        return 0.0;
    if (!animating_ || paused_)
        return std::numeric_limits<double>::infinity();
    if (actions_->totalActions() > 0)
        return 0.0;
    return scheduler_->timeUntilNextFiring();
}

void Director::drawScene() {
    if (!hasBackend() || !backend().renderer)
        return;
    Renderer& r = *backend().renderer;
    r.beginFrame(visibleSize_, Color4B(0, 0, 0, 255));
    if (running_)
        running_->visit(r, Affine::identity(), 255);
    r.endFrame();
}

void Director::pause() {
    if (paused_)
        return;
    paused_ = true;
    // Whatever paused the game now covers it: a finger already down on a button or an object
    // of the game beneath must not press it when it lifts.
    dispatcher_->cancelAllTouches();
}

void Director::resume() {
    paused_ = false;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    if (!animating_) {
        animating_ = true;
        ++animationStarts_;
    }
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0))
        return;
    animationInterval_ = seconds;
    if (hasBackend() && backend().windows)
        backend().windows->setFrameInterval(seconds);
}

void Director::end() {
    ending_ = true;
}

void Director::purgeCachedData() {
    for (const auto& hook : purgeHooks_)
        hook();
    textures_->purgeUnused();
    AudioEngine::getInstance().purge();
}

void Director::addPurgeHook(std::function<void()> hook) {
    purgeHooks_.push_back(std::move(hook));
}

void Director::addResetHook(std::function<void()> hook) {
    resetHooks_.push_back(std::move(hook));
}

void Director::reset() {
    next_.reset();
    if (running_ && running_->isRunning())
        running_->onExit();
    std::vector<RefPtr<Scene>> old;
    old.swap(stack_);
    if (running_)
        running_->cleanup();
    for (auto& s : old)
        s->cleanup();
    running_.reset();
    old.clear();
    scheduler_->unscheduleEverything();
    actions_->removeAll();
    dispatcher_->cancelAllTouches();
    dispatcher_->removeAllListeners();
    for (const auto& hook : resetHooks_)
        hook();
    textures_->clear();
    scheduler_->addSystemUpdate([this](double dt) { actions_->update(dt); }, false);
    view_.reset();
    visibleSize_ = {1024, 768};
    paused_ = false;
    animating_ = true;
    ending_ = false;
    frames_ = 0;
    totalTime_ = 0;
    animationInterval_ = 1.0 / 60.0;
    releasePending_ = false;
}

}  // namespace q2d
