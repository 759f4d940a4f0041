/*
 * Asks for the state of a list of files on a timer and draws the latest answer as a bar.
 * createScene sets the target and the files before it calls init, because init already reads the
 * list. Two paths lead out: poll, once the files are here, and leave, on the back key or a tap
 * after a failure. Both test and set done_, so only the first of them pushes a scene.
 */
#include "shell/WaitingScreen.h"

#include <algorithm>
#include <utility>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "shell/ScreenParts.h"

q2d::RefPtr<q2d::Scene> WaitingScreen::createScene(Screen target, std::vector<std::string> files) {
    q2d::RefPtr<q2d::Scene> scene = q2d::Scene::create();
    q2d::RefPtr<WaitingScreen> layer = q2d::adopt(new WaitingScreen());
    layer->target_ = target;
    layer->files_ = std::move(files);
    if (layer->init())
        scene->addChild(layer);
    return scene;
}

bool WaitingScreen::init() {
    if (!Layer::init())
        return false;
    progress_ = q2d::filesState(files_);
    schedule(&WaitingScreen::poll);
    listenForKeyReleases(*this);
    q2d::RefPtr<q2d::TouchListener> touches = q2d::TouchListener::create();
    // Claims the touch only after a failure, so a tap while files are still coming does not reach
    // leave.
    touches->onTouchBegan = [this](q2d::Touch*, q2d::Event*) { return failed(); };
    touches->onTouchEnded = [this](q2d::Touch*, q2d::Event*) { leave(); };
    q2d::Director::getInstance().eventDispatcher().addListenerWithSceneGraphPriority(touches, this);
    return true;
}

void WaitingScreen::poll(float) {
    if (done_)
        return;
    progress_ = q2d::filesState(files_);
    // Coming and Failed both return here, so polling goes on after a failure and a later Here
    // still opens the target.
    if (progress_.state != q2d::FileArrival::Here)
        return;
    // Set before the push, so that a later poll, tap or key release cannot build and push a second
    // screen.
    done_ = true;
    q2d::Director::getInstance().pushScene(
        q2d::TransitionFade::create(kFadeSeconds, buildScreen(target_)));
}

void WaitingScreen::leave() {
    if (done_)
        return;
    done_ = true;
    q2d::Director::getInstance().pushScene(
        q2d::TransitionFade::create(kFadeSeconds, buildScreen(Screen::MainMenu)));
}

void WaitingScreen::onKeyReleased(q2d::KeyCode key, q2d::Event*) {
    if (key == q2d::KeyCode::Back)
        leave();
}

void WaitingScreen::draw(q2d::Renderer& renderer, const q2d::Affine&, uint8_t) {
    // A bar across the middle: its track, and the share that has arrived (red once failed).
    const q2d::Size vs = q2d::Director::getInstance().visibleSize();
    // On a 1000 x 500 view the track is 400 x 8 at (300, 246), and a share of 0.25 fills 100 of
    // its width.
    const float w = vs.width * 0.4f, h = std::max(4.0f, vs.height * 0.016f);
    const float x = (vs.width - w) * 0.5f, y = (vs.height - h) * 0.5f;
    renderer.fillRect({x, y, w, h}, q2d::Color4B(64, 64, 64, 255));
    const float share = std::clamp(progress_.share, 0.0f, 1.0f);
    const q2d::Color4B fill =
        failed() ? q2d::Color4B(200, 60, 40, 255) : q2d::Color4B(240, 180, 41, 255);
    if (share > 0.0f)
        renderer.fillRect({x, y, w * share, h}, fill);
}
