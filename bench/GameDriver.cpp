/*
 * Plays the game by script: it launches the application, steps the director one frame at a time
 * and feeds touches in as a player would. Taps, drags and waits are all built on frame(), so their
 * frames are timed and reported like the rest. screen() tells which scene is up, and openLevel()
 * polls it through waitUntil() on the way from main menu to level select to gameplay. launch() has
 * to succeed before anything else is called.
 */
#include "bench/GameDriver.h"

#include "bench/BenchSupport.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "gameplay/GamePlayScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"

namespace bench {

namespace {

q2d::EventDispatcher& touches() {
    return q2d::Director::getInstance().eventDispatcher();
}

// The first menu under `node` holding exactly `count` items.
q2d::Menu* menuOf(q2d::Node* node, size_t count) {
    // Searches depth first in sorted order. A menu with another number of items is not a match,
    // but its own children are still searched.
    for (const auto& c : node->sortedChildren()) {
        if (auto* m = dynamic_cast<q2d::Menu*>(c.get())) {
            std::vector<q2d::MenuItem*> items;
            collectMenuItems(m, items);
            if (items.size() == count)
                return m;
        }
        if (q2d::Menu* m = menuOf(c.get(), count))
            return m;
    }
    return nullptr;
}

}  // namespace

// Appends in depth-first order, each item before those nested in it. `node` itself is not tested
// and `out` is not cleared, so callers pass an empty list when they count or index.
void collectMenuItems(q2d::Node* node, std::vector<q2d::MenuItem*>& out) {
    for (const auto& c : node->sortedChildren()) {
        if (auto* item = dynamic_cast<q2d::MenuItem*>(c.get()))
            out.push_back(item);
        collectMenuItems(c.get(), out);
    }
}

q2d::Vec2 centreOf(q2d::Node* n) {
    const q2d::Size s = n->contentSize();
    return n->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

bool GameDriver::launch() {
    // State left by an earlier launch in the same process is cleared before the application
    // starts.
    resetGameState();
    GamePlayScene::resetProcessState();
    q2dNativeStartup(nullptr);
    q2d::Application* app = q2d::Application::instance();
    if (!app)
        return false;
    app->initContextAttributes();
    if (!app->applicationDidFinishLaunching())
        return false;
    frame();
    return true;
}

void GameDriver::frame(double dt, const std::function<void()>& input) {
    // The measured time covers beforeFrame, the input and the main loop; onFrame runs after the
    // clock has stopped, so its own cost is left out.
    const int64_t start = nowNs();
    if (beforeFrame)
        beforeFrame();
    if (input)
        input();
    q2d::Director::getInstance().mainLoop(dt);
    const int64_t end = nowNs();
    ++frames_;
    if (onFrame)
        onFrame(Frame{frames_, end - start});
}

void GameDriver::wait(double seconds, double dt) {
    // Rounds to the nearest whole frame: 1.5 s at 0.1 s a frame is 15 frames, even if the division
    // lands just below 15.
    const int n = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < n; ++i)
        frame(dt);
}

// Press and release go into separate frames, so the game runs a main loop with the finger down.
void GameDriver::tap(q2d::Vec2 p) {
    frame(kFrame, [p] { touches().dispatchTouchBegan(0, p); });
    frame(kFrame, [p] { touches().dispatchTouchEnded(0, p); });
}

void GameDriver::tapDesign(float x, float y) {
    tap(designPoint(x, y));
}

void GameDriver::drag(q2d::Vec2 from, q2d::Vec2 to) {
    frame(kFrame, [from] { touches().dispatchTouchBegan(0, from); });
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        // Goes from 1/12 of the way up to 12/12, so the last move lands exactly on `to`.
        const q2d::Vec2 p = q2d::Vec2::lerp(from, to, static_cast<float>(i) / kSteps);
        frame(kFrame, [p] { touches().dispatchTouchMoved(0, p); });
    }
    // Held still before lifting, so the strip stops where the finger left it.
    for (int i = 0; i < 10; ++i)
        frame(kFrame, [to] { touches().dispatchTouchMoved(0, to); });
    frame(kFrame, [to] { touches().dispatchTouchEnded(0, to); });
}

// The limit counts game time, not clock time: 5 s at 0.1 s a frame is at most 50 frames. The
// condition is tested before each frame and once more after the last, so one that already holds
// costs no frame.
bool GameDriver::waitUntil(const std::function<bool()>& ready, double limitSeconds, double dt) {
    for (int i = 0; i < static_cast<int>(limitSeconds / dt); ++i) {
        if (ready())
            return true;
        frame(dt);
    }
    return ready();
}

// Null during a transition, so waiting on a screen also waits until the transition is over.
q2d::Node* GameDriver::screen() const {
    q2d::Director& d = q2d::Director::getInstance();
    q2d::Scene* s = d.runningScene();
    if (!s || d.isInTransition() || s->children().empty())
        return nullptr;
    return s->children().front().get();
}

bool GameDriver::openLevel(int level, std::string& error) {
    if (!waitUntil([this] { return screenAs<MainScene>() != nullptr; }, 5.0)) {
        error = "the main menu did not come up";
        return false;
    }
    tapDesign(755, 302);  // play
    if (!waitUntil([this] { return screenAs<LevelScene>() != nullptr; }, 5.0)) {
        error = "play did not open the level select";
        return false;
    }
    // The number of items, ten, is what picks out the level menu.
    q2d::Menu* levels = menuOf(screen(), 10);
    if (!levels) {
        error = "the level select has no ten levels";
        return false;
    }
    std::vector<q2d::MenuItem*> items;
    collectMenuItems(levels, items);
    // Levels count from 1, so level 1 is items[0]; `level` must be 1 to 10.
    q2d::MenuItem* button = items[static_cast<size_t>(level - 1)];
    const q2d::Size vs = visibleSize();
    // Drags the strip left until the button's centre is within 85% of the width, with at most six
    // tries. On a view 1024 wide the limit is 870.4 and each drag covers 614.4. The centre is
    // worked out anew each time because the button moves with the strip.
    for (int tries = 0; tries < 6 && centreOf(button).x > vs.width * 0.85f; ++tries) {
        drag({vs.width * 0.8f, vs.height * 0.5f}, {vs.width * 0.2f, vs.height * 0.5f});
        // Gives the strip time to settle before its position is read again.
        wait(1.5);
    }
    tap(centreOf(button));
    if (!waitUntil([this] { return screenAs<GamePlayScene>() != nullptr; }, 5.0)) {
        error = "level " + std::to_string(level) + " did not start";
        return false;
    }
    return true;
}

// Empty unless the gameplay screen is up and has a menu of ten items.
std::vector<q2d::MenuItem*> GameDriver::objectButtons() const {
    std::vector<q2d::MenuItem*> items;
    if (q2d::Node* play = screenAs<GamePlayScene>()) {
        if (q2d::Menu* objects = menuOf(play, 10))
            collectMenuItems(objects, items);
    }
    return items;
}

bool GameDriver::findOne() {
    q2d::MenuItem* next = nullptr;
    // Runs through the whole list without stopping, so the last enabled button wins: with 0, 3 and
    // 7 enabled, 7 is tapped.
    for (q2d::MenuItem* i : objectButtons()) {
        if (i->isEnabled())
            next = i;
    }
    if (!next)
        return false;
    tap(centreOf(next));
    return true;
}

}  // namespace bench
