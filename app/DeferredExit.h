#pragma once
// On the desktop the game ends by leaving main(): the run loop then closes the window, the
// sound device and SDL, and the C++ runtime flushes and destroys what it holds. A DeferredExit
// stands in front of the installed back end's platform for as long as it lives: asked to end
// the process, it ends the engine loop instead and keeps the status for main() to return.
// Every other platform request goes through unchanged.
//
//     q2d::SdlBackend sdl(options);
//     sdl.start();
//     DeferredExit deferred;             // after start(): it wraps the platform installed
//     const int loop = sdl.run(app);
//     return deferred.status().value_or(loop);

#include <optional>
#include <string>
#include <string_view>

#include "engine/backends/Backend.h"

class DeferredExit final : public q2d::PlatformServices {
  public:
    // Installs itself in front of the platform of the back end in use; with no back end in use
    // it installs nothing and every request is dropped.
    DeferredExit();
    // Puts the wrapped platform back if this one is still installed.
    ~DeferredExit() override;
    DeferredExit(const DeferredExit&) = delete;
    DeferredExit& operator=(const DeferredExit&) = delete;

    // The status of the first request to end the process; none before it.
    std::optional<int> status() const { return status_; }

    bool openURL(const std::string& url) override;
    void setKeepScreenOn(bool on) override;
    void log(std::string_view tag, std::string_view line) override;
    void reviewPromptInit(const void* configuration) override;
    void reviewPromptShow(bool flag) override;
    // Notes the status (the first one wins) and ends the engine loop; returns at once.
    void terminateProcess(int status) override;

  private:
    q2d::PlatformServices* inner_ = nullptr;
    std::optional<int> status_;
};
