#include "app/GameApp.h"

#include <memory>

#include "app/GameScreens.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/services/Platform.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/catalogue/AssetCatalogue.h"

GameApp::GameApp() {
    installGameScreens();
}

GameApp::~GameApp() = default;

void GameApp::initContextAttributes() {
    // red, green, blue, alpha, depth, stencil
    q2d::View::setContextAttributes({8, 8, 8, 8, 24, 8});
}

bool GameApp::applicationDidFinishLaunching() {
    q2d::Platform::reviewPromptInit(nullptr);
    q2d::Platform::reviewPromptShow(false);

    q2d::Director& director = q2d::Director::getInstance();
    prefetchPictures(assets::mainMenuPictures());  // decoding while the view opens
    if (!director.view()) {
        director.setView(q2d::View::create("Quillory"));
    }
    setAnimationInterval(1.0f / 60.0f);
    director.runWithScene(buildScreen(Screen::MainMenu));
    return true;
}

void GameApp::applicationDidEnterBackground() {
    q2d::Director::getInstance().stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
    q2d::Director::getInstance().startAnimation();
}

// The native start-up entry point: one debug line, then the one application object, which
// registers itself with the engine and lives until the process ends. It is held here rather
// than leaked so that the game owns nothing through a bare pointer; it goes with the other
// static objects at exit. The engine calls this once per process; tests that start many
// "processes" in one get a new application each time, replacing the last.
extern "C" void q2dNativeStartup(void* /*nativeEnvironment*/) {
    q2d::Platform::debugLog("main", "q2dNativeStartup");
    static std::unique_ptr<GameApp> app;
    app = std::make_unique<GameApp>();
}
