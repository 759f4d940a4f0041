/*
 * Drives the game through its touch dispatcher and reads the outcome from the scene tree and game
 * state. run() takes the levels in order, and playLevel() reaches each one through the menus or
 * from the previous level's panel, makes the wrong taps, finds the objects and fills a
 * LevelResult. Game time passes only when frame_ is called, so each wait is a count of frames and
 * not of real time. Node pointers are looked up afresh after every screen change. The first
 * failure ends the run with a reason in error.
 */
#include "app/Autoplay.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/GamePlayScene.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "overlays/GameOverPopUp.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/catalogue/LevelTable.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Every menu item under `node`, in drawing order.
void collectItems(q2d::Node* node, std::vector<q2d::MenuItem*>& out) {
    // Goes depth first with a parent ahead of its children, so a later entry in out is drawn
    // later. Callers rely on this order to index levels and to choose the topmost object.
    for (const auto& c : node->sortedChildren()) {
        if (auto* item = dynamic_cast<q2d::MenuItem*>(c.get()))
            out.push_back(item);
        collectItems(c.get(), out);
    }
}

// The first menu under `node` that holds exactly `count` items.
q2d::Menu* findMenu(q2d::Node* node, size_t count) {
    // Counts direct children only, and examines a menu before looking inside it. Callers tell
    // menus apart by size alone: kLevelCount items for the level strip, ten for the objects.
    for (const auto& c : node->sortedChildren()) {
        if (auto* m = dynamic_cast<q2d::Menu*>(c.get())) {
            size_t items = 0;
            for (const auto& k : m->children())
                items += dynamic_cast<q2d::MenuItem*>(k.get()) ? 1 : 0;
            if (items == count)
                return m;
        }
        if (q2d::Menu* m = findMenu(c.get(), count))
            return m;
    }
    return nullptr;
}

template <class T>
T* findNode(q2d::Node* node) {
    // Depth first, and node itself is not tested. A match deep under the first child wins over a
    // later sibling.
    for (const auto& c : node->children()) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
        if (T* t = findNode<T>(c.get()))
            return t;
    }
    return nullptr;
}

q2d::Vec2 centreOf(q2d::Node* n) {
    const q2d::Size s = n->contentSize();
    return n->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

}  // namespace

// Multiplying by a large odd constant spreads neighbouring seeds far apart; unsigned overflow
// simply wraps, so a seed gives the same sequence each time.
Autoplayer::Autoplayer(AutoplayOptions options, FrameFn frame, ScreenFn screen)
    : options_(std::move(options)),
      frame_(std::move(frame)),
      screen_(std::move(screen)),
      rng_(options_.seed * 2654435761u + 12345u) {}

std::string Autoplayer::describe(const LevelResult& r) {
    char line[96];
    std::snprintf(line, sizeof line, "level %d: score %d time %02d:%02d stars %d", r.level, r.score,
                  r.minutes, r.seconds, r.stars);
    return line;
}

// Callers test screen_ first, because calling an empty std::function throws. Each shot also
// advances the game by one frame.
void Autoplayer::shoot(const std::string& name) {
    frame_();  // draw the screen as it stands before it is captured
    screen_(name);
}

void Autoplayer::wait(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.1 s is 6 frames and 2.5 s is 150.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i)
        frame_();
}

// The frame between press and release lets the game update once with the finger down, and the one
// after it lets the result of the tap take effect.
void Autoplayer::tap(q2d::Vec2 p) {
    auto& d = q2d::Director::getInstance().eventDispatcher();
    d.dispatchTouchBegan(0, p);
    frame_();
    d.dispatchTouchEnded(0, p);
    frame_();
}

void Autoplayer::drag(q2d::Vec2 from, q2d::Vec2 to) {
    auto& d = q2d::Director::getInstance().eventDispatcher();
    d.dispatchTouchBegan(0, from);
    frame_();
    constexpr int steps = 12;
    // Twelve equal moves, one per frame. The final one, at i = 12, lands exactly on the end point.
    for (int i = 1; i <= steps; ++i) {
        d.dispatchTouchMoved(0, q2d::Vec2::lerp(from, to, static_cast<float>(i) / steps));
        frame_();
    }
    // Hold still a moment before lifting, so the strip stops where the finger left it.
    for (int i = 0; i < 10; ++i) {
        d.dispatchTouchMoved(0, to);
        frame_();
    }
    d.dispatchTouchEnded(0, to);
    frame_();
}

template <class T>
T* Autoplayer::runningScreen() const {
    // Gives null during a transition, so waiting on this also waits for the fade to finish. The
    // screen is taken to be the scene's first child; null also means that it is of another type.
    q2d::Director& dir = q2d::Director::getInstance();
    q2d::Scene* s = dir.runningScene();
    if (!s || dir.isInTransition() || s->children().empty())
        return nullptr;
    return dynamic_cast<T*>(s->children().front().get());
}

bool Autoplayer::waitForScreen(const std::function<bool()>& ready, double limitSeconds) {
    for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
        if (ready())
            return true;
        frame_();
    }
    // One last look, since the final frame_() may have been the one that made the screen ready.
    return ready();
}

// Must start with the main menu up or on its way. Success means only that the level's button was
// tapped; playLevel() confirms that the level opened.
bool Autoplayer::openLevelFromMenu(int level, std::string& error) {
    if (!waitForScreen([this] { return runningScreen<MainScene>() != nullptr; }, 5.0)) {
        error = "the main menu did not come up";
        return false;
    }
    if (screen_)
        shoot("main-menu");
    tap(designPoint(755, 302));  // play
    if (!waitForScreen([this] { return runningScreen<LevelScene>() != nullptr; }, 5.0)) {
        error = "play did not open the level select";
        return false;
    }
    LevelScene* select = runningScreen<LevelScene>();
    q2d::ScrollView* strip = findNode<q2d::ScrollView>(select);
    q2d::Menu* levels = findMenu(select, assets::kLevelCount);
    if (!strip || !levels) {
        error =
            "the level select has no strip of " + std::to_string(assets::kLevelCount) + " levels";
        return false;
    }
    if (screen_)
        shoot("level-select");
    std::vector<q2d::MenuItem*> items;
    collectItems(levels, items);
    // Needs level within 1 to kLevelCount: findMenu() has matched that many items, and drawing
    // order stands for level order, so level 1 is items[0].
    q2d::MenuItem* button = items[static_cast<size_t>(level - 1)];
    const q2d::Size vs = visibleSize();
    // Drag the strip until the button is well inside the screen.
    for (int tries = 0; tries < 6 && centreOf(button).x > vs.width * 0.85f; ++tries) {
        const float y = vs.height * 0.5f;
        drag({vs.width * 0.8f, y}, {vs.width * 0.2f, y});
        wait(1.5);
    }
    const q2d::Vec2 at = centreOf(button);
    if (at.x < 0 || at.x > vs.width) {
        error = "level " + std::to_string(level) + " could not be brought on screen";
        return false;
    }
    tap(at);
    return true;
}

// With viaNext the caller has already tapped next on the previous panel, so the menus are skipped.
// The result in out is written only on success.
bool Autoplayer::playLevel(int level, bool viaNext, LevelResult& out, std::string& error) {
    if (!viaNext && !openLevelFromMenu(level, error))
        return false;
    // The fade into the level, then the level starts.
    if (!waitForScreen([this] { return runningScreen<GamePlayScene>() != nullptr; }, 5.0)) {
        error = "level " + std::to_string(level) + " did not start";
        return false;
    }
    frame_();
    GamePlayScene* play = runningScreen<GamePlayScene>();
    // A running GamePlayScene doesn't say which level it shows, so the number is compared before
    // anything is played.
    if (currentLevel != level) {
        error = "the game opened level " + std::to_string(currentLevel) + " instead of " +
                std::to_string(level);
        return false;
    }
    if (screen_)
        shoot("level-" + std::to_string(level));
    q2d::Menu* objects = findMenu(play, 10);
    if (!objects) {
        error = "level " + std::to_string(level) + " has no ten objects";
        return false;
    }
    std::vector<q2d::MenuItem*> items;
    collectItems(objects, items);

    // Wrong taps on bare background: away from every object and outside the free bands.
    const q2d::Size vs = visibleSize();
    // The shift drops the low bits, which repeat quickly in this kind of generator. Values of 0.5
    // for both fx and fy give a point at 50% of the width and 52.5% of the height. A point within
    // 4 units of a visible object is redrawn without counting as a tap, and guard ends the loop
    // after 10000 draws even if fewer taps were made.
    for (int w = 0, guard = 0; w < options_.wrongTaps && guard < 10000; ++guard) {
        rng_ = rng_ * 1103515245u + 12345u;
        const float fx = static_cast<float>((rng_ >> 8) % 1000) / 1000.0f;
        rng_ = rng_ * 1103515245u + 12345u;
        const float fy = static_cast<float>((rng_ >> 8) % 1000) / 1000.0f;
        const q2d::Vec2 p{vs.width * (0.02f + 0.96f * fx), vs.height * (0.15f + 0.75f * fy)};
        bool onObject = false;
        for (q2d::MenuItem* i : items) {
            const q2d::Rect r = i->worldBoundingBox();
            const q2d::Rect grown(r.origin.x - 4, r.origin.y - 4, r.size.width + 8,
                                  r.size.height + 8);
            if (i->isVisible() && grown.containsPoint(p))
                onObject = true;
        }
        if (onObject)
            continue;
        tap(p);
        wait(0.1);
        ++w;
    }

    // Find everything: always the highest-numbered wanted object, which is the one on top
    // where two overlap.
    for (int finds = 0; gameStat < 10 && finds < 40; ++finds) {
        q2d::MenuItem* next = nullptr;
        for (q2d::MenuItem* i : items) {
            if (i->isEnabled())
                next = i;
        }
        if (!next)
            break;
        tap(centreOf(next));
        wait(0.2);
    }
    if (gameStat != 10) {
        error = "level " + std::to_string(level) + " could not be finished (" +
                std::to_string(gameStat) + " of 10 found)";
        return false;
    }
    GameOverPopUp* panel = findNode<GameOverPopUp>(play);
    if (!panel) {
        error = "level " + std::to_string(level) + " ended without its level-complete panel";
        return false;
    }
    wait(2.5);  // the score counts up and the stars fly in
    if (screen_)
        shoot("level-" + std::to_string(level) + "-complete");
    // Read after the wait above, once the score has finished counting up.
    out.level = level;
    out.score = currentScore;
    out.minutes = currentMin;
    out.seconds = currentSec;
    out.stars = panel->starsofCurrentLevel();
    return true;
}

bool Autoplayer::run(std::vector<LevelResult>& results, std::string& error) {
    bool viaNext = false;
    for (size_t i = 0; i < options_.levels.size(); ++i) {
        const int level = options_.levels[i];
        LevelResult r;
        if (!playLevel(level, viaNext, r, error))
            return false;
        results.push_back(r);
        const bool hasNext = i + 1 < options_.levels.size();
        // Next leads only to the following level. For levels 3, 4, 7, level 4 is reached by next,
        // while 7 goes back through the main menu. After the last level nothing is tapped and its
        // panel stays up.
        viaNext = hasNext && options_.levels[i + 1] == level + 1;
        if (viaNext) {
            tap(designPoint(641, 258));  // next
        } else if (hasNext) {
            tap(designPoint(390, 258));  // back to the main menu
            wait(1.2);
        }
    }
    return true;
}
