#pragma once
// Boots the whole game, as a fresh process would, on the headless back end and the generated
// assets of the build, at a chosen visible size.
//
//   GameHarness game({1280, 768});
//   game.tap(designPoint(755, 302));   // play
//   game.advance(1.0);
//   EXPECT_TRUE(game.runningLayer<LevelScene>());

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "gameplay/GamePlayScene.h"
#include "shell/GameState.h"

namespace game_test {

// The values in a settings file on disk right now; empty when there is no file. A file that
// does not parse fails the calling test.
inline std::map<std::string, int> settingsOnDisk(const std::string& path) {
    q2d::SettingsStore::getInstance().waitForSaves();  // a save still on the writer thread
    std::map<std::string, int> values;
    std::ifstream in(path);
    if (!in) {
        return values;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    EXPECT_TRUE(q2d::SettingsStore::parse(text.str(), values, error)) << error;
    return values;
}

inline q2d::Harness::Options gameOptions(q2d::Size visible, const std::string& dataDir,
                                         const std::string& resourceRoot = QUILLORY_TEST_ASSETS) {
    q2d::Harness::Options o;
    o.visibleSize = visible;
    o.resourceRoot = resourceRoot;
    o.dataDir = dataDir;
    o.presetView = false;  // the game creates its own view at launch
    return o;
}

class GameHarness : public q2d::Harness {
  public:
    // `resourceRoot`: the generated assets of the build, or a folder of a test's own.
    explicit GameHarness(q2d::Size visible = {1024, 768}, const std::string& dataDir = "",
                         const std::string& resourceRoot = QUILLORY_TEST_ASSETS)
        : Harness(gameOptions(visible, dataDir, resourceRoot)) {
        resetGameState();
        GamePlayScene::resetProcessState();
        q2dNativeStartup(nullptr);
        launched = boot(*q2d::Application::instance());
    }

    // The running scene's first child, if it is a layer of type T (screens sit alone in their
    // scene). Null during a fade.
    template <class T>
    T* runningLayer() const {
        q2d::Scene* s = runningScene();
        if (!s || q2d::Director::getInstance().isInTransition() || s->children().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(s->children().front().get());
    }

    bool launched = false;
};

}  // namespace game_test
