#pragma once
// Small readers shared by the menu tests: what was heard since a mark, whether a picture is
// on screen, where it was drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/headless/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/HeadlessRenderer.h"
#include "engine/base/Types.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/KeyCode.h"
#include "menus/MainScene.h"
#include "tests/game/support/GameHarness.h"

namespace menus_test {

inline constexpr const char* kTapSound = "Sounds/ClickSound.MP3";
inline constexpr const char* kMenuMusic = "Sounds/MainScreen.mp3";
inline constexpr const char* kGameMusic = "Sounds/GamePlay.mp3";

inline bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The audio calls recorded from index `from` on.
inline std::vector<q2d::AudioCall> audioSince(const game_test::GameHarness& game, size_t from) {
    const auto& calls = game.audioCalls();
    if (from >= calls.size()) {
        return {};
    }
    return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
}

// How many times `file` (a path relative to the resource root) was started since `from`.
inline int timesPlayed(const game_test::GameHarness& game, size_t from, q2d::AudioCall::Kind kind,
                       std::string_view file) {
    int n = 0;
    for (const q2d::AudioCall& c : audioSince(game, from)) {
        if (c.kind == kind && endsWith(c.path, file)) {
            ++n;
        }
    }
    return n;
}

inline std::vector<q2d::PlatformCall> platformCalls(const game_test::GameHarness& game,
                                                    q2d::PlatformCall::Kind kind) {
    std::vector<q2d::PlatformCall> out;
    for (const q2d::PlatformCall& c : game.platformCalls()) {
        if (c.kind == kind) {
            out.push_back(c);
        }
    }
    return out;
}

inline q2d::Vec2 centreOf(const q2d::Rect& r) {
    return {r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

// The centre of a draw of `picture` in the last frame that the player can see (inside the
// screen and inside any clip in force), or nothing.
inline std::optional<q2d::Vec2> seenAt(const game_test::GameHarness& game,
                                       const std::string& picture) {
    const q2d::Size vs = game.lastFrame().visibleSize;
    const q2d::Rect screen({0, 0}, vs);
    for (const q2d::DrawRecord& d : game.draws(picture)) {
        const q2d::Vec2 c = centreOf(d.worldRect);
        const bool onScreen = screen.containsPoint(c);
        const bool unclipped = !d.clip || d.clip->containsPoint(c);
        if (onScreen && unclipped && d.opacity > 0) {
            return c;
        }
    }
    return std::nullopt;
}

// A draw of `picture` in the last frame centred within `tolerance` of `point`, if any.
inline std::optional<q2d::DrawRecord> drawnNear(const game_test::GameHarness& game,
                                                const std::string& picture, q2d::Vec2 point,
                                                float tolerance = 0.01f) {
    for (const q2d::DrawRecord& d : game.draws(picture)) {
        const q2d::Vec2 c = centreOf(d.worldRect);
        if (std::abs(c.x - point.x) <= tolerance && std::abs(c.y - point.y) <= tolerance) {
            return d;
        }
    }
    return std::nullopt;
}

// Opacity of the text as drawn in the last frame; 0 when it was not drawn at all.
inline int drawnOpacity(const game_test::GameHarness& game, const std::string& text) {
    std::optional<q2d::DrawRecord> d = game.draw(text);
    return d ? d->opacity : 0;
}

#define EXPECT_NEAR_POINT(actual, expected, tolerance) \
    do {                                               \
        const q2d::Vec2 a_ = (actual);                 \
        const q2d::Vec2 e_ = (expected);               \
        EXPECT_NEAR(a_.x, e_.x, (tolerance)) << "x";   \
        EXPECT_NEAR(a_.y, e_.y, (tolerance)) << "y";   \
    } while (0)

// Leaves the screen on show by its back button at `backButton`, or by the back key, and checks
// the way out: one tap sound, a 1-second fade, a new main menu. Returns the audio mark taken
// just before leaving, for the caller's own checks.
inline size_t leaveByBackToANewMainMenu(game_test::GameHarness& game, bool useKey,
                                        q2d::Vec2 backButton) {
    const size_t mark = game.audioCalls().size();
    if (useKey) {
        game.key(q2d::KeyCode::Back);
        game.step();
    } else {
        game.tap(backButton);
    }
    EXPECT_EQ(timesPlayed(game, mark, q2d::AudioCall::PlayEffect, kTapSound), 1);
    auto* fade = dynamic_cast<q2d::TransitionFade*>(game.runningScene());
    EXPECT_NE(fade, nullptr);
    if (fade) {
        EXPECT_DOUBLE_EQ(fade->duration(), 1.0);
    }
    game.advance(1.1);
    EXPECT_NE(game.runningLayer<MainScene>(), nullptr);
    return mark;
}

}  // namespace menus_test
