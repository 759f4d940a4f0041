#pragma once
// Plays the real game for the benchmarks, frame by frame, on whatever back end is installed:
// launches it as main() does, taps at design points as a player would, and times every frame
// with the input handled in it (a tap that builds a level costs the frame that handles it).
//
//   GameDriver game;
//   game.launch();
//   game.onFrame = [](const GameDriver::Frame& f) { ... f.ns ... };
//   game.openLevel(3);

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace q2d {
class MenuItem;
class Node;
}  // namespace q2d

namespace bench {

class GameDriver {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Frame {
        uint64_t index = 0;
        int64_t ns = 0;  // input, update and drawing of this frame
    };
    // Told of every frame once it has been drawn.
    std::function<void(const Frame&)> onFrame;
    // Runs before each frame's input (a window's event pump).
    std::function<void()> beforeFrame;

    // The native entry point and the launch, then the first frame.
    bool launch();

    // One frame of `dt` seconds; `input` runs first, inside the frame's time.
    void frame(double dt = kFrame, const std::function<void()>& input = {});
    // Frames of `dt` for `seconds` of game time.
    void wait(double seconds, double dt = kFrame);
    // A finger down in one frame and up in the next.
    void tap(q2d::Vec2 point);
    void tapDesign(float x, float y);
    void drag(q2d::Vec2 from, q2d::Vec2 to);
    // Frames until `ready` holds, at most `limitSeconds` of game time.
    bool waitUntil(const std::function<bool()>& ready, double limitSeconds, double dt = kFrame);

    // The layer of the running scene when no transition is under way.
    q2d::Node* screen() const;
    template <class T>
    T* screenAs() const {
        return dynamic_cast<T*>(screen());
    }

    // From the main menu: play, then the level's button (the strip dragged as needed), then
    // the fade into the level. False with the reason when the game did not follow.
    bool openLevel(int level, std::string& error);
    // The running gameplay's object buttons, in their order.
    std::vector<q2d::MenuItem*> objectButtons() const;
    // Taps the wanted object a player would see on top (the highest-numbered enabled one).
    bool findOne();

    uint64_t frames() const { return frames_; }

  private:
    uint64_t frames_ = 0;
};

// Every menu item under `node`, in drawing order.
void collectMenuItems(q2d::Node* node, std::vector<q2d::MenuItem*>& out);
// The centre of a node in world points.
q2d::Vec2 centreOf(q2d::Node* node);

}  // namespace bench
