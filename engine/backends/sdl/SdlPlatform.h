#pragma once
// The platform services of the SDL back end: links, the screen saver, the log, the review
// prompt (desktop stores have none) and process exit.

#include <functional>
#include <string>
#include <string_view>

#include "engine/backends/Backend.h"

namespace q2d {

class SdlPlatform final : public PlatformServices {
  public:
    static constexpr size_t kMaxUrlLength = 2048;

    // An absolute http or https address with a host, made only of the characters a URL may
    // hold (no spaces, no control characters, nothing outside ASCII), at most kMaxUrlLength.
    static bool isOpenableUrl(std::string_view url);

    // Validates again, then hands the link to SDL_OpenURL (which starts the desktop's link
    // opener directly, never through a shell).
    bool openURL(const std::string& url) override;
    void setKeepScreenOn(bool on) override;
    void log(std::string_view tag, std::string_view line) override;
    // Desktop has no store review prompt: the requests are remembered, nothing is shown.
    void reviewPromptInit(const void* configuration) override;
    void reviewPromptShow(bool flag) override;
    // Runs `beforeExit` (the back end stops its sound thread there), then ends the process.
    void terminateProcess(int status) override;
    void setBeforeExit(std::function<void()> beforeExit) { beforeExit_ = std::move(beforeExit); }

    bool keepScreenOn() const { return keepScreenOn_; }
    // Applies the keep-screen-on switch once the video system runs (the window opens late).
    void applyScreenSaver() const;
    int reviewInitCount() const { return reviewInits_; }
    int reviewShowCount() const { return reviewShows_; }
    bool lastReviewFlag() const { return lastReviewFlag_; }

  private:
    bool keepScreenOn_ = false;
    int reviewInits_ = 0;
    int reviewShows_ = 0;
    bool lastReviewFlag_ = false;
    std::function<void()> beforeExit_;
};

}  // namespace q2d
