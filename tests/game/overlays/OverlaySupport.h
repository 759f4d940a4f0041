#pragma once
// Helpers for the overlay tests: finish a level (for real, or by leaving the game state as the
// tenth find would), find the overlays a gameplay layer holds, and read what was drawn and heard.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/headless/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/director/Director.h"
#include "overlays/GameOverPopUp.h"
#include "overlays/PausePopover.h"
#include "tests/game/gameplay/GameplaySupport.h"

namespace overlays_test {

using game_test::GameHarness;
using gameplay_test::enterLevel;
using gameplay_test::overlays;

inline constexpr const char* kTapSound = "Sounds/ClickSound.MP3";
inline constexpr const char* kDimmer = "Final_Images/Common/darkBG.png";
inline constexpr const char* kStarPictures[3] = {"Final_Images/GameOverPopup/GOStar1.png",
                                                 "Final_Images/GameOverPopup/GOStar2.png",
                                                 "Final_Images/GameOverPopup/GOStar3.png"};

// Level-complete buttons and pause buttons, in design units.
inline q2d::Vec2 backButton() {
    return designPoint(390, 258);
}
inline q2d::Vec2 nextButton() {
    return designPoint(641, 258);
}
inline q2d::Vec2 restartButton() {
    return designPoint(510, 238);
}
inline q2d::Vec2 resumeButton() {
    return designPoint(256, 300);
}
inline q2d::Vec2 homeButton() {
    return designPoint(768, 300);
}
inline q2d::Vec2 pauseButton() {
    return designPoint(311, 40);
}
inline q2d::Vec2 hintButton() {
    return designPoint(967, 59);
}

inline bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Effects and tracks started since audio call `from`; `file` relative to the resource root.
inline int played(const GameHarness& game, size_t from, std::string_view file) {
    int n = 0;
    const auto& calls = game.audioCalls();
    for (size_t i = from; i < calls.size(); ++i) {
        const auto& c = calls[i];
        if ((c.kind == q2d::AudioCall::PlayEffect || c.kind == q2d::AudioCall::PlayMusic) &&
            endsWith(c.path, file)) {
            ++n;
        }
    }
    return n;
}

inline int effectsSince(const GameHarness& game, size_t from) {
    int n = 0;
    const auto& calls = game.audioCalls();
    for (size_t i = from; i < calls.size(); ++i) {
        n += calls[i].kind == q2d::AudioCall::PlayEffect ? 1 : 0;
    }
    return n;
}

inline std::vector<q2d::PlatformCall> reviewPromptsSince(const GameHarness& game, size_t from) {
    std::vector<q2d::PlatformCall> out;
    const auto& calls = game.platformCalls();
    for (size_t i = from; i < calls.size(); ++i) {
        if (calls[i].kind == q2d::PlatformCall::ReviewPromptShow) {
            out.push_back(calls[i]);
        }
    }
    return out;
}

// The draws of `name` in the last frame that show at all (opacity above 0).
inline std::vector<q2d::DrawRecord> shown(const GameHarness& game, const std::string& name) {
    std::vector<q2d::DrawRecord> out;
    for (const auto& d : game.draws(name)) {
        if (d.opacity > 0) {
            out.push_back(d);
        }
    }
    return out;
}

// Star k's picture is drawn twice once it has landed: dark and faint as its empty socket on
// the panel, and in its own colours as the star. The draws of the star itself, in flight or at
// rest, and those of its socket.
inline std::vector<q2d::DrawRecord> flownStar(const GameHarness& game, int k) {
    std::vector<q2d::DrawRecord> out;
    for (const auto& d : shown(game, kStarPictures[k - 1])) {
        if (d.tint == q2d::Color3B::white()) {
            out.push_back(d);
        }
    }
    return out;
}
inline std::vector<q2d::DrawRecord> starSocket(const GameHarness& game, int k) {
    std::vector<q2d::DrawRecord> out;
    for (const auto& d : shown(game, kStarPictures[k - 1])) {
        if (d.tint != q2d::Color3B::white()) {
            out.push_back(d);
        }
    }
    return out;
}

// The overlay's own texts are black (the gameplay's are white): the draw of `text` in black.
inline std::optional<q2d::DrawRecord> panelText(const GameHarness& game, const std::string& text) {
    for (const auto& d : game.draws(text)) {
        if (d.tint == q2d::Color3B::black()) {
            return d;
        }
    }
    return std::nullopt;
}

inline q2d::Vec2 centreOf(const q2d::Rect& r) {
    return {r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

inline bool near(float a, float b, float eps = 0.05f) {
    return std::abs(a - b) <= eps;
}

// The level-complete overlay the gameplay layer holds, if exactly one.
inline GameOverPopUp* levelCompleteOverlay(const GamePlayScene* play) {
    const auto found = overlays<GameOverPopUp>(play);
    return found.size() == 1 ? found.front() : nullptr;
}

// Leaves the game state as the tenth find of a level run would and lays the overlay over the
// running gameplay layer in the same way: timers stopped, then the overlay scene added.
// The objects of the level stay wanted beneath, so anything that leaks through would find them.
inline GameOverPopUp* finishWith(GamePlayScene* play, int score, int minutes, int seconds) {
    currentScore = score;
    currentMin = minutes;
    currentSec = seconds;
    gameStat = 10;
    play->unscheduleAllCallbacks();
    play->addChild(GameOverPopUp::createScene());
    return levelCompleteOverlay(play);
}

// Plays the running level to its end by taps, always on the highest-numbered wanted object
// (the one on top where wanted objects overlap). Returns the overlay the tenth find brought.
inline GameOverPopUp* playToTheEnd(GameHarness& game, GamePlayScene* play, int level) {
    for (int find = 1; find <= 10; ++find) {
        const int n = gameplay_test::highestWanted(play);
        if (n == 0) {
            ADD_FAILURE() << "nothing wanted before find " << find;
            return nullptr;
        }
        game.tap(gameplay_test::objectPoint(level, n));
        if (!play->objFound[n - 1]) {
            ADD_FAILURE() << "the tap on object " << n << " missed it";
            return nullptr;
        }
        game.advance(0.1);
    }
    return levelCompleteOverlay(play);
}

// Runs frames until the fade in progress has finished (at most `limit` seconds).
inline void waitForFade(GameHarness& game, double limit = 3.0) {
    for (int i = 0; i < static_cast<int>(limit * 60) &&
                    (q2d::Director::getInstance().isInTransition() || !game.runningScene());
         ++i) {
        game.step();
    }
}

}  // namespace overlays_test
