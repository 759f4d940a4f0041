#include "engine/backends/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace q2d {

namespace {

// The link as it may appear in a log line: short and printable.
std::string printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 120)) {
        out += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?'
                                                                                               : c;
    }
    if (url.size() > 120)
        out += "...";
    return out;
}

}  // namespace

bool SdlPlatform::isOpenableUrl(std::string_view url) {
    // One rule for links in the whole engine; checked again here because this is the last
    // step before the system's link opener.
    return Platform::isAcceptableURL(url);
}

bool SdlPlatform::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logLine("platform",
                "refusing to open '" + printable(url) + "': not a plain http or https link");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logLine("platform", "cannot open '" + printable(url) + "': " + SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatform::setKeepScreenOn(bool on) {
    keepScreenOn_ = on;
    applyScreenSaver();
}

void SdlPlatform::applyScreenSaver() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (keepScreenOn_) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlPlatform::log(std::string_view tag, std::string_view line) {
#ifdef __ANDROID__
    // SDL's log goes to the system log (logcat) on Android.
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "%.*s: %.*s", static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(line.size()), line.data());
#else
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(line.size()), line.data());
#endif
}

void SdlPlatform::reviewPromptInit(const void*) {
    ++reviewInits_;
}

void SdlPlatform::reviewPromptShow(bool flag) {
    ++reviewShows_;
    lastReviewFlag_ = flag;
}

void SdlPlatform::terminateProcess(int status) {
    if (beforeExit_)
        beforeExit_();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

}  // namespace q2d
