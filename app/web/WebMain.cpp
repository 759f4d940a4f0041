// The game in a browser: the page's entry point, beside the desktop's main(). The page's URL
// parameters are the command line (see WebArguments.h); the pictures, sounds and font come
// packed with the page under /assets; saved progress lives in the browser's storage (see
// WebStorage.h).
//
// An autoplay (?autoplay=1-10) plays as the headless one does, on the virtual clock: every
// game frame is 1/60 s whatever the time it takes, so the lines it prints are the desktop's.
// It runs several game frames per browser frame and the canvas shows the last of them; the
// player's touches and keys are not the game's until it is over. Then the page plays on as
// usual.

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AutoplayReport.h"
#include "app/CommandLine.h"
#include "app/web/WebArguments.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/backends/web/WebFileArrival.h"
#include "engine/backends/web/WebStorage.h"
#include "engine/base/FileSystem.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayScene.h"
#include "gameplay/ZoomView.h"
#include "menus/LevelScene.h"
#include "menus/MainScene.h"
#include "menus/MoreGamesScene.h"
#include "shell/GameState.h"
#include "shell/WaitingScreen.h"
#include "shell/catalogue/LevelTable.h"

namespace {

// Game frames of an autoplay per browser frame: four times as fast as play, still to be
// followed by eye.
constexpr int kAutoplayFramesPerBrowserFrame = 4;

EM_JS(char*, pageQuery, (), {
    var query = location.search || "";
    var size = lengthBytesUTF8(query) + 1;
    var text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});

// Suspends the autoplay until the browser shows its next frame.
EM_ASYNC_JS(void, waitForBrowserFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

q2d::WebBackend* g_web = nullptr;

// One game frame of an autoplay.
struct AutoplayFrames {
    int frames = 0;
    void operator()() {
        q2d::Director::getInstance().mainLoop(1.0 / 60.0);
        if (++frames % kAutoplayFramesPerBrowserFrame == 0) {
            g_web->renderer().presentHeld();
            g_web->afterFrame();
            waitForBrowserFrame();
        }
    }
};

// The page's options; `sized` tells whether they give the view's size.
CommandLine pageCommandLine(bool& sized) {
    sized = false;
    char* query = pageQuery();
    const std::string text = query ? query : "";
    free(query);
    std::string error;
    const std::vector<std::string> args = argumentsFromQuery(text, error);
    if (error.empty()) {
        if (auto parsed = parseCommandLine(args, error)) {
            for (const std::string& a : args)
                sized = sized || a == "--size" || a.rfind("--size=", 0) == 0;
            return *parsed;
        }
    }
    std::fprintf(stderr, "quillory: %s; the page starts without its options\n", error.c_str());
    return CommandLine{};
}

const char* screenName(q2d::Node* layer) {
    if (dynamic_cast<MainScene*>(layer))
        return "main-menu";
    if (dynamic_cast<LevelScene*>(layer))
        return "level-select";
    if (dynamic_cast<MoreGamesScene*>(layer))
        return "more-games";
    if (dynamic_cast<GamePlayScene*>(layer))
        return "gameplay";
    if (dynamic_cast<WaitingScreen*>(layer))
        return "waiting";
    return "other";
}

}  // namespace

// What the page shows, for the browser tests: the running screen, whether a fade is under
// way, whether the game is paused, the level's state, how much the last frame drew, and the
// stars saved for each level.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillory_state() {
    static std::string json;
    q2d::Director& d = q2d::Director::getInstance();
    q2d::Scene* scene = d.runningScene();
    const bool fading = d.isInTransition() || d.hasPendingScene();
    q2d::Node* layer =
        scene && !fading && !scene->children().empty() ? scene->children().front().get() : nullptr;
    std::string stars;
    for (int level = 1; level <= assets::kLevelCount; ++level)
        stars += (level > 1 ? "," : "") + std::to_string(LevelScene::starForLevel(level));
    // The level's zoom, 1 on every other screen.
    float zoom = 1.0f;
    if (auto* play = dynamic_cast<GamePlayScene*>(layer); play && play->zoomView)
        zoom = play->zoomView->zoom();
    char text[640];
    std::snprintf(
        text, sizeof text,
        "{\"screen\":\"%s\",\"fading\":%s,\"paused\":%s,"
        "\"level\":%d,\"score\":%d,\"found\":%d,\"minutes\":%d,\"seconds\":%d,"
        "\"zoom\":%.4f,\"frames\":%llu,\"presented\":%llu,\"drawCalls\":%zu,\"ending\":%s,"
        "\"stars\":[%s],\"view\":[%d,%d],\"away\":%s}",
        layer ? screenName(layer) : "none", fading ? "true" : "false",
        d.isPaused() ? "true" : "false", currentLevel, currentScore, gameStat, currentMin,
        currentSec, static_cast<double>(zoom), static_cast<unsigned long long>(d.frameCount()),
        static_cast<unsigned long long>(g_web ? g_web->renderer().presentedFrames() : 0),
        g_web ? g_web->renderer().lastDrawCalls() : size_t(0), d.isEnding() ? "true" : "false",
        stars.c_str(), g_web ? static_cast<int>(g_web->visibleSize().width) : 0,
        g_web ? static_cast<int>(g_web->visibleSize().height) : 0,
        g_web && g_web->isAway() ? "true" : "false");
    json = text;
    return json.c_str();
}

int main() {
    bool sized = false;
    const CommandLine cl = pageCommandLine(sized);
    q2d::FileSystem::setResourceRoot("/assets");
    q2d::openWebSettings();

    static q2d::WebBackend web({.width = cl.width, .height = cl.height, .followPage = !sized});
    g_web = &web;
    web.start();
    q2dNativeStartup(nullptr);
    q2d::Application* app = q2d::Application::instance();
    if (!app)
        return 1;
    if (cl.autoplayLevels.empty()) {
        web.run(*app);
        return 0;
    }
    if (!web.launch(*app))
        return 1;
    // The autoplay runs on the virtual clock from the main menu on: the whole game is fetched
    // first, so that no screen waits for a download in its middle.
    q2d::WebFileArrival::beginBackgroundDownloads();
    while (!q2d::WebFileArrival::everythingHere())
        waitForBrowserFrame();
    web.setInputEnabled(false);
    web.renderer().holdFrames(true);
    const int status = playAndReport({cl.autoplayLevels, cl.wrongTaps, cl.seed}, AutoplayFrames{});
    web.renderer().holdFrames(false);
    web.renderer().invalidate();
    web.setInputEnabled(true);
    web.startFrameLoop();
    return status;
}
