#pragma once
// The back ends a benchmark runs the game on: SDL drawing into a memory surface with its
// software renderer, SDL in a real window, or the headless recorder. Made and installed in one
// step; the settings store goes to a throw-away folder so no run sees another's progress.

#include <memory>
#include <string>

#include "bench/BenchSupport.h"

namespace q2d {
class HeadlessBackend;
class SdlBackend;
}  // namespace q2d

namespace bench {

enum class BackendKind { Offscreen, Window, Headless };

// "offscreen", "window" or "headless"; false for anything else.
bool parseBackend(const std::string& name, BackendKind& out);

class GameBackend {
  public:
    GameBackend(BackendKind kind, int width = 1024, int height = 768);
    ~GameBackend();
    GameBackend(const GameBackend&) = delete;
    GameBackend& operator=(const GameBackend&) = delete;

    // False when SDL cannot start.
    bool ok() const { return ok_; }
    BackendKind kind() const { return kind_; }
    q2d::SdlBackend* sdl() const { return sdl_.get(); }
    q2d::HeadlessBackend* headless() const { return headless_.get(); }
    // The name of SDL's renderer once the view is open ("software", "opengl", ...).
    std::string rendererName() const;
    // Handles the window's pending events (nothing for the others).
    void pumpEvents();

  private:
    BackendKind kind_;
    bool ok_ = false;
    TempFolder data_;
    std::unique_ptr<q2d::SdlBackend> sdl_;
    std::unique_ptr<q2d::HeadlessBackend> headless_;
};

}  // namespace bench
