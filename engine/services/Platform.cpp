/*
 * Forwards platform calls to the installed back end's services, fetched anew for each call, with
 * local fallbacks for logging and process exit. Links take a longer path: openURL runs
 * isAcceptableURL, which checks the length, then the bytes, then scheme and host, and a link that
 * fails is logged and never reaches the platform.
 */
#include "engine/services/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/backends/Backend.h"
#include "engine/base/Log.h"

namespace q2d {

namespace {

PlatformServices* services() {
    return hasBackend() ? backend().platform : nullptr;
}

// Only the text is lowered, so the prefix must be given in lower case. The folding covers A to Z
// and does not depend on the locale.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool Platform::isAcceptableURL(std::string_view url, std::string* reason) {
    auto refuse = [reason](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (url.empty())
        return refuse("empty link");
    // Counts bytes, and the limit itself passes: 2048 is accepted, 2049 refused.
    if (url.size() > kMaxURLBytes)
        return refuse("link longer than 2048 bytes");
    for (char ch : url) {
        // Where plain char is signed, bytes from 0x80 up are negative and would be reported as
        // control characters without this conversion.
        const auto c = static_cast<unsigned char>(ch);
        // This must come before the strchr test below, which would accept a NUL byte because
        // strchr also matches the string's terminator.
        if (c < 0x20 || c == 0x7F)
            return refuse("control character in link");
        if (c == ' ')
            return refuse("space in link");
        if (c >= 0x80)
            return refuse("byte outside ASCII in link (percent-encode it)");
        // Letters, digits and the punctuation a URL allows unescaped (RFC 3986), % for escapes.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') ||
                             std::strchr("-._~:/?#[]@!$&'()*+,;=%", ch) != nullptr;
        if (!allowed)
            return refuse("character not allowed in a link (percent-encode it)");
    }
    size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (startsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return refuse("only http:// and https:// links are opened");
    }
    const std::string_view rest = url.substr(schemeLength);
    const size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty())
        return refuse("link has no host");
    return true;
}

bool Platform::openURL(const std::string& url) {
    std::string reason;
    if (!isAcceptableURL(url, &reason)) {
        // Show at most the start of a refused link, with anything unprintable replaced.
        std::string shown;
        for (size_t i = 0; i < url.size() && i < 80; ++i) {
            const auto c = static_cast<unsigned char>(url[i]);
            shown += (c < 0x20 || c >= 0x7F) ? '?' : url[i];
        }
        if (url.size() > 80)
            shown += "...";
        logLine("platform", "refused to open link '" + shown + "': " + reason);
        return false;
    }
    PlatformServices* platform = services();
    if (!platform) {
        logLine("platform", "no platform to open link '" + url + "'");
        return false;
    }
    return platform->openURL(url);
}

void Platform::setKeepScreenOn(bool on) {
    if (PlatformServices* platform = services())
        platform->setKeepScreenOn(on);
}

void Platform::reviewPromptInit(const void* configuration) {
    if (PlatformServices* platform = services())
        platform->reviewPromptInit(configuration);
}

void Platform::reviewPromptShow(bool flag) {
    if (PlatformServices* platform = services())
        platform->reviewPromptShow(flag);
}

void Platform::debugLog(std::string_view tag, std::string_view line) {
    if (PlatformServices* platform = services()) {
        platform->log(tag, line);
        return;
    }
    // A string_view need not end in NUL, so the lengths are given as precisions, which printf
    // expects as int.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(line.size()), line.data());
}

void Platform::terminateProcess(int status) {
    if (PlatformServices* platform = services()) {
        platform->terminateProcess(status);
        // The back end's call may come back, and without this return std::exit would then end the
        // process anyway.
        return;
    }
    std::exit(status);
}

}  // namespace q2d
