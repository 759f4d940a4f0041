#pragma once
// Helpers for the gameplay tests: start a level as the level select does, tap objects at their
// places in the level art, and look at what the gameplay layer holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "gameplay/GamePlayScene.h"
#include "shell/DesignFrame.h"
#include "shell/GameState.h"
#include "shell/catalogue/LevelTable.h"

#include "tests/game/support/GameHarness.h"

namespace gameplay_test {

using game_test::GameHarness;

// Where the ten objects of each level stand, in design units: written out again here rather
// than taken from the game, so that a change to the game's own table is caught.
struct DesignXY {
    float x, y;
};
// clang-format off
inline constexpr DesignXY kObjects[10][10] = {
    // objects 1 to 10, left to right
    {{815, 193}, {697, 160}, {463, 138}, {673, 356}, {345, 212}, {300, 150}, {589, 194}, {484, 194}, {484, 320}, {539, 267}},  // level 1
    {{741, 211}, {975, 166}, {491, 208}, {916, 278}, {815, 324}, {109, 211}, {650, 335}, {442, 135}, {442, 187}, {49, 389}},  // level 2
    {{890, 309}, {856, 228}, {279, 330}, {571, 286}, {961, 179}, {535, 245}, {217, 290}, {980, 279}, {980, 288}, {105, 377}},  // level 3
    {{652, 160}, {984, 207}, {969, 149}, {463, 167}, {275, 168}, {450, 600}, {121, 429}, {617, 299}, {617, 159}, {154, 223}},  // level 4
    {{493, 147}, {552, 205}, {942, 169}, {736, 352}, {827, 191}, {626, 369}, {893, 248}, {276, 332}, {276, 209}, {64, 392}},  // level 5
    {{979, 290}, {264, 339}, {632, 140}, {568, 192}, {383, 250}, {849, 232}, {507, 278}, {261, 424}, {261, 379}, {777, 331}},  // level 6
    {{985, 294}, {518, 145}, {693, 172}, {693, 121}, {146, 468}, {643, 296}, {66, 248}, {693, 245}, {693, 137}, {920, 358}},  // level 7
    {{934, 222}, {400, 181}, {270, 189}, {832, 212}, {460, 327}, {760, 556}, {672, 268}, {592, 462}, {592, 126}, {20, 451}},  // level 8
    {{240, 189}, {814, 133}, {295, 293}, {512, 167}, {745, 149}, {854, 198}, {73, 386}, {401, 550}, {401, 130}, {987, 260}},  // level 9
    {{643, 163}, {326, 138}, {66, 302}, {819, 232}, {290, 248}, {194, 252}, {459, 241}, {300, 150}, {300, 522}, {480, 275}},  // level 10
};
// clang-format on

// Screen point of object n (1..10) of a level: the ten levels written out above, and a level
// added to the game's table after them where the table puts it.
inline q2d::Vec2 objectPoint(int level, int n) {
    if (level > static_cast<int>(std::size(kObjects))) {
        const assets::DesignPoint p = assets::findLevel(level)->positions[n - 1];
        return designPoint(p.x, p.y);
    }
    const DesignXY p = kObjects[level - 1][n - 1];
    return designPoint(p.x, p.y);
}

inline q2d::Vec2 slotPoint(int k) {
    static constexpr float kX[4] = {453, 562, 668, 778};
    return designPoint(kX[k - 1], 40);
}

// The picture paths of a level.
inline std::string objectPicture(int level, int n) {
    return "Final_Images/Gameplay/level_" + std::to_string(level) + "/Level_" +
           std::to_string(level) + "_Btn_" + std::to_string(n) + ".png";
}
inline std::string thumbPicture(int level, int n) {
    return "Final_Images/Gameplay/level_" + std::to_string(level) + "/Level_" +
           std::to_string(level) + "_Thumb_" + std::to_string(n) + ".png";
}

// Builds the gameplay of `level` and pushes it with a fade, as the level select does; returns
// once the fade has finished (the level has started), or null if it never did.
inline GamePlayScene* enterLevel(GameHarness& game, int level, double fadeSeconds = 2.0) {
    currentLevel = level;
    q2d::RefPtr<q2d::Scene> scene = GamePlayScene::createScene();
    q2d::Director::getInstance().pushScene(q2d::TransitionFade::create(fadeSeconds, scene));
    const int limit = static_cast<int>((fadeSeconds + 1.0) * 60);
    for (int i = 0; i < limit && game.runningScene() != scene.get(); ++i) {
        game.step();
    }
    return game.runningScene() == scene.get() ? game.runningLayer<GamePlayScene>() : nullptr;
}

// Particle effects that the layer holds, by definition file.
inline std::vector<q2d::ParticleSystem*> effects(const GamePlayScene* layer,
                                                 const std::string& plist) {
    std::vector<q2d::ParticleSystem*> out;
    for (const auto& child : layer->children()) {
        auto* ps = dynamic_cast<q2d::ParticleSystem*>(child.get());
        if (ps && ps->plistPath() == plist) {
            out.push_back(ps);
        }
    }
    return out;
}

// Overlay layers of type T that the gameplay layer holds (each sits alone in its scene node).
template <class T>
std::vector<T*> overlays(const GamePlayScene* layer) {
    std::vector<T*> out;
    for (const auto& child : layer->children()) {
        auto* scene = dynamic_cast<q2d::Scene*>(child.get());
        if (!scene) {
            continue;
        }
        for (const auto& inner : scene->children()) {
            if (auto* t = dynamic_cast<T*>(inner.get())) {
                out.push_back(t);
            }
        }
    }
    return out;
}

// Draws of the last frame whose picture path or text is `name` and that show at all.
inline int visibleDraws(const GameHarness& game, const std::string& name) {
    int n = 0;
    for (const auto& d : game.draws(name)) {
        if (d.opacity > 0) {
            ++n;
        }
    }
    return n;
}

inline int soundsPlayed(const GameHarness& game, const std::string& file) {
    int n = 0;
    for (const auto& call : game.audioCalls()) {
        if ((call.kind == q2d::AudioCall::PlayEffect || call.kind == q2d::AudioCall::PlayMusic) &&
            call.path.size() >= file.size() &&
            call.path.compare(call.path.size() - file.size(), file.size(), file) == 0) {
            ++n;
        }
    }
    return n;
}

// The highest-numbered object whose button takes taps; 0 when none does.
inline int highestWanted(const GamePlayScene* layer) {
    for (int n = 10; n >= 1; --n) {
        if (layer->objBtns[n - 1]->isEnabled()) {
            return n;
        }
    }
    return 0;
}

inline bool nearly(q2d::Vec2 a, q2d::Vec2 b, float eps = 0.01f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

}  // namespace gameplay_test
