#include "engine/director/TransitionScene.h"

#include <algorithm>

#include "engine/backends/Backend.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

namespace q2d {

float TransitionScene::progress() const {
    if (duration_ <= 0)
        return 1.0f;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

bool TransitionScene::initTransition(double duration, RefPtr<Scene> in) {
    if (!in || !Scene::init())
        return false;
    duration_ = std::max(0.0, duration);
    in_ = std::move(in);
    return true;
}

bool TransitionScene::initTransition(double duration, std::function<RefPtr<Scene>()> build) {
    if (!build || !Scene::init())
        return false;
    duration_ = std::max(0.0, duration);
    build_ = std::move(build);
    return true;
}

void TransitionScene::buildIncoming() {
    if (!build_)
        return;
    Director::getInstance().releaseOutgoing(*this);
    std::function<RefPtr<Scene>()> build = std::move(build_);
    build_ = nullptr;
    in_ = build();
    if (!in_)
        in_ = Scene::create();  // the director is never left without a scene
    if (isRunning() && !in_->isRunning())
        in_->onEnter();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_)
        out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning())
        in_->onEnter();
    schedule(&TransitionScene::tick, 0.0f);
}

void TransitionScene::tick(float dt) {
    if (finished_)
        return;
    const double middle = duration_ * 0.5;
    if (build_ && elapsed_ + dt >= middle) {
        elapsed_ = middle;
        // The old screen goes in one frame and the new one is built in the next, both under
        // the full colour: freeing a level's pictures and making the next level's each take a
        // good part of a frame (a CPU rasteriser frees its textures' memory as it presents).
        if (out_) {
            Director::getInstance().releaseOutgoing(*this);
            return;
        }
        buildIncoming();
        holding_ = true;
        return;
    }
    if (holding_) {
        // Meanwhile the pictures that have arrived are uploaded, a few a frame; a frame that
        // finds none arrived waits a little for the decoders (the screen shows only the colour).
        if (Director::getInstance().textureCache().finishArrivals(kUploadPerFrame, kWaitPerFrame) >
            0) {
            return;
        }
        holding_ = false;
        return;
    }
    elapsed_ += dt;
    if (elapsed_ + 1e-7 >= duration_)
        finishNow();
}

void TransitionScene::finishNow() {
    if (finished_)
        return;
    finished_ = true;
    buildIncoming();
    holding_ = false;
    elapsed_ = duration_;
    unscheduleAllCallbacks();
    Director::getInstance().finishTransition(this);
}

void TransitionScene::onExit() {
    Scene::onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    in_.reset();
    out_.reset();
    build_ = nullptr;
}

RefPtr<TransitionFade> TransitionFade::create(double duration, RefPtr<Scene> scene, Color3B color) {
    RefPtr<TransitionFade> t = adopt(new TransitionFade());
    if (!t->initTransition(duration, std::move(scene)))
        return nullptr;
    t->color_ = color;
    return t;
}

RefPtr<TransitionFade> TransitionFade::createBuiltAtMiddle(double duration,
                                                           std::function<RefPtr<Scene>()> build,
                                                           Color3B color) {
    RefPtr<TransitionFade> t = adopt(new TransitionFade());
    if (!t->initTransition(duration, std::move(build)))
        return nullptr;
    t->color_ = color;
    return t;
}

void TransitionFade::visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity) {
    const float p = progress();
    float cover;
    if (p < 0.5f) {
        if (out_)
            out_->visit(renderer, parentWorld, parentOpacity);
        cover = p * 2.0f;
    } else {
        if (in_ && !holding())
            in_->visit(renderer, parentWorld, parentOpacity);
        cover = (1.0f - p) * 2.0f;
    }
    const Size vs = Director::getInstance().visibleSize();
    const auto alpha = static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (alpha > 0)
        renderer.fillRect({0, 0, vs.width, vs.height}, Color4B(color_, alpha));
}

}  // namespace q2d
