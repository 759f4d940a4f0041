#pragma once
// Platform services in a browser tab: links open in a new tab (http and https only, without
// giving the new page a handle on this one), the screen is kept on with the Screen Wake Lock
// where the browser has it, the log and the app-review prompt go to the console under their
// tags. A tab cannot close itself: ending the process ends the game's loop, and the page then
// says the game has closed and offers to start it again (see WebBackend).

#include <optional>

#include "engine/backends/Backend.h"

namespace q2d {

class WebPlatform final : public PlatformServices {
  public:
    bool openURL(const std::string& url) override;
    void setKeepScreenOn(bool on) override;
    void log(std::string_view tag, std::string_view line) override;
    void reviewPromptInit(const void* configuration) override;
    void reviewPromptShow(bool flag) override;
    // Notes the status (the first one wins) and ends the director's loop; returns at once.
    void terminateProcess(int status) override;

    std::optional<int> exitStatus() const { return status_; }

  private:
    std::optional<int> status_;
};

}  // namespace q2d
