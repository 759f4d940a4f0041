/*
 * Runs the engine on a virtual clock and a headless back end, so a test decides when time passes
 * and when input arrives. The director and the settings store are shared by the whole process, so
 * setUp() resets both before binding them to this harness, and the destructor resets them again.
 * Input goes straight to the event dispatcher without running a frame. Frames pass through
 * frameAfter(), and the stepping calls then wait for saves, so what is read back afterwards is
 * settled.
 */
#include "engine/testing/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/base/FileSystem.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"

namespace q2d {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Size visibleSize) {
    Options o;
    o.visibleSize = visibleSize;
    setUp(o);
}

Harness::Harness(const Options& options) {
    setUp(options);
}

void Harness::setUp(const Options& options) {
    Director::getInstance().reset();
    SettingsStore::getInstance().resetForTests();
    backend_.install();
    backend_.windows().setViewSize(options.visibleSize);
    clock_.start(virtualNow_, Director::getInstance().animationStartCount());
    // Read before any override, so the destructor can put it back even if the test changes the
    // root later.
    previousRoot_ = FileSystem::resourceRoot();
    if (!options.resourceRoot.empty())
        FileSystem::setResourceRoot(options.resourceRoot);
    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "q2d-harness-XXXXXX").string();
        // mkdtemp() fills in the X's inside `tmpl` itself. If it fails, both folder names stay
        // empty and the store is left in memory only. tempDir_ is set only here, so the destructor
        // never deletes a folder the caller named.
        if (char* made = mkdtemp(tmpl.data())) {
            tempDir_ = made;
            dataDir_ = tempDir_;
        }
    }
    if (!dataDir_.empty())
        SettingsStore::getInstance().open(settingsPath());
    if (options.presetView)
        Director::getInstance().setView(View::adopt("harness", options.visibleSize));
}

Harness::~Harness() {
    Director::getInstance().reset();
    // Must come before the folder is removed: it waits for saves still under way, which write into
    // that folder.
    SettingsStore::getInstance().resetForTests();
    FileSystem::setResourceRoot(previousRoot_);
    if (!tempDir_.empty()) {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(tempDir_, ec);
    }
}

std::string Harness::settingsPath() const {
    return dataDir_ + "/settings.txt";
}

void Harness::runScene(RefPtr<Scene> scene) {
    Director::getInstance().runWithScene(std::move(scene));
    Director::getInstance().mainLoop(0.0);
}

bool Harness::boot(Application& app) {
    app.initContextAttributes();
    const bool ok = app.applicationDidFinishLaunching();
    // The frame runs even when the launch returned false; the caller learns of that from the
    // result.
    Director::getInstance().mainLoop(0.0);
    return ok;
}

void Harness::frameAfter(double seconds) {
    Director& director = Director::getInstance();
    // Moves on even while the director is not animating. Two such seconds add 2 to virtualNow_,
    // yet the main loop is given 0.
    virtualNow_ += seconds;
    if (!director.isAnimating()) {
        clock_.skipAway();       // as a back end does while the application is away
        director.mainLoop(0.0);  // draws nothing; saves finished meanwhile still report
        return;
    }
    director.mainLoop(
        clock_.advance(virtualNow_, director.animationInterval(), director.animationStartCount()));
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        frameAfter(kFrame);
        // As if every disk were quick: a save asked for in a frame has landed, and reported,
        // by the end of that frame, so what a test reads back never depends on timing.
        SettingsStore::getInstance().waitForSaves();
    }
}

void Harness::advance(double seconds) {
    // At 60 frames a second, 1.0 s gives 60 frames, 0.02 s (1.2 frames) gives one and 0.005 s
    // (0.3) gives none.
    step(static_cast<int>(std::lround(seconds / kFrame)));
}

void Harness::stepBy(double seconds) {
    frameAfter(seconds);
    SettingsStore::getInstance().waitForSaves();
}

double Harness::time() const {
    return Director::getInstance().totalTime();
}

void Harness::touchDown(Vec2 p, int id) {
    Director::getInstance().eventDispatcher().dispatchTouchBegan(id, p);
}

void Harness::touchMove(Vec2 p, int id) {
    Director::getInstance().eventDispatcher().dispatchTouchMoved(id, p);
}

void Harness::touchUp(Vec2 p, int id) {
    Director::getInstance().eventDispatcher().dispatchTouchEnded(id, p);
}

void Harness::scroll(Vec2 p, float zoomSteps) {
    Director::getInstance().eventDispatcher().dispatchScroll(p, zoomSteps);
}

void Harness::tap(Vec2 p) {
    touchDown(p);
    step();
    touchUp(p);
    step();
}

void Harness::drag(Vec2 from, Vec2 to, int steps, bool release) {
    // At least one move, so the division below is sound and the last move lands on `to`. From x =
    // 0 to x = 100 in 4 steps, the moves are at 25, 50, 75 and 100. Without `release`, touch 0
    // stays down for the caller to go on with.
    steps = std::max(1, steps);
    touchDown(from);
    step();
    for (int i = 1; i <= steps; ++i) {
        touchMove(Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        step();
    }
    if (release) {
        touchUp(to);
        step();
    }
}

void Harness::pressKey(KeyCode code) {
    Director::getInstance().eventDispatcher().dispatchKeyPressed(code);
}

void Harness::releaseKey(KeyCode code) {
    Director::getInstance().eventDispatcher().dispatchKeyReleased(code);
}

void Harness::key(KeyCode code) {
    pressKey(code);
    releaseKey(code);
}

const FrameRecord& Harness::lastFrame() const {
    return backend_.renderer().lastFrame();
}

std::vector<DrawRecord> Harness::draws(const std::string& name) const {
    // Copies, so the result does not depend on the renderer's record of the frame.
    std::vector<DrawRecord> out;
    for (const DrawRecord& d : lastFrame().draws) {
        if (d.name == name)
            out.push_back(d);
    }
    return out;
}

std::optional<DrawRecord> Harness::draw(const std::string& name) const {
    for (const DrawRecord& d : lastFrame().draws) {
        if (d.name == name)
            return d;
    }
    return std::nullopt;
}

Scene* Harness::runningScene() const {
    return Director::getInstance().runningScene();
}

int Harness::setting(const std::string& key) const {
    // Reads the value in memory, not the file; a missing key and a stored 0 both give 0.
    return SettingsStore::getInstance().getInteger(key, 0);
}

}  // namespace q2d
