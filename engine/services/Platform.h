#pragma once
// The platform calls the game and the engine's Application make, forwarded to the installed
// back end's PlatformServices. With no back end installed: links are refused, logging goes to
// stderr, terminateProcess ends the process with std::exit, everything else does nothing.

#include <cstddef>
#include <string>
#include <string_view>

namespace q2d {

class Platform {
  public:
    static constexpr size_t kMaxURLBytes = 2048;

    // Opens an http:// or https:// link (scheme in any letter case) with the system's link
    // opener, never through a shell. Refused, with one log line and false: other schemes, no
    // host, control characters, spaces, bytes outside ASCII, or more than kMaxURLBytes.
    static bool openURL(const std::string& url);
    // The rule openURL applies; on refusal `reason` (when given) says why.
    static bool isAcceptableURL(std::string_view url, std::string* reason = nullptr);

    static void setKeepScreenOn(bool on);
    // The store's app-review prompt: set it up (the configuration is the platform's business,
    // the game passes null), then ask for it with the game's flag.
    static void reviewPromptInit(const void* configuration);
    static void reviewPromptShow(bool flag);
    // One line of the platform's own log, outside the engine log and its captures.
    static void debugLog(std::string_view tag, std::string_view line);
    // Ends the process with `status` (a recording back end only notes it and returns).
    static void terminateProcess(int status);
};

}  // namespace q2d
