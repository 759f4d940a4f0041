#pragma once
// Plays levels from the main menu by real taps, as a person would: play, the level's button
// (dragging the strip when the level is off screen), the wanted objects, and back or next on
// the level-complete panel. It drives the engine one frame at a time through `frame`, so the
// same player runs in the headless executable and in tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

struct AutoplayOptions {
    std::vector<int> levels;
    int wrongTaps = 0;  // taps on bare background per level, each costing 5 points
    unsigned seed = 1;  // varies where the wrong taps land
};

struct LevelResult {
    int level = 0;
    int score = 0;
    int minutes = 0;
    int seconds = 0;
    int stars = 0;
};

class Autoplayer {
  public:
    using FrameFn = std::function<void()>;                     // one frame of 1/60 s
    using ScreenFn = std::function<void(const std::string&)>;  // a screen has settled

    Autoplayer(AutoplayOptions options, FrameFn frame, ScreenFn screen = nullptr);

    // Plays every level in order. False, with the reason, when the game did not behave.
    bool run(std::vector<LevelResult>& results, std::string& error);

    // "level L: score S time MM:SS stars K"
    static std::string describe(const LevelResult& r);

  private:
    bool playLevel(int level, bool viaNext, LevelResult& out, std::string& error);
    bool openLevelFromMenu(int level, std::string& error);
    void shoot(const std::string& name);
    void wait(double seconds);
    void tap(q2d::Vec2 p);
    void drag(q2d::Vec2 from, q2d::Vec2 to);
    template <class T>
    T* runningScreen() const;
    bool waitForScreen(const std::function<bool()>& ready, double limitSeconds);

    AutoplayOptions options_;
    FrameFn frame_;
    ScreenFn screen_;
    unsigned rng_;
    int shots_ = 0;
};
