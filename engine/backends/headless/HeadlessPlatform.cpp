/*
 * Stores requests in calls_ and log lines in logLines_ for tests to read back, and answers from
 * settings made beforehand. Nothing leaves the object except log lines echoed to stderr.
 */
#include "engine/backends/headless/HeadlessPlatform.h"

#include <cstdio>

namespace q2d {

bool HeadlessPlatform::openURL(const std::string& url) {
    PlatformCall& call = calls_.emplace_back();
    call.kind = PlatformCall::OpenURL;
    call.url = url;
    return openURLResult_;
}

void HeadlessPlatform::setKeepScreenOn(bool on) {
    PlatformCall& call = calls_.emplace_back();
    call.kind = PlatformCall::KeepScreenOn;
    call.flag = on;
    keepScreenOn_ = on;
}

void HeadlessPlatform::log(std::string_view tag, std::string_view line) {
    logLines_.push_back({std::string(tag), std::string(line)});
    if (echoLogs_) {
        // A string_view need not end in a null character, so the lengths are passed as precisions.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(line.size()), line.data());
    }
}

void HeadlessPlatform::reviewPromptInit(const void* configuration) {
    PlatformCall& call = calls_.emplace_back();
    call.kind = PlatformCall::ReviewPromptInit;
    // Only the pointer is kept; what it points to is neither read nor copied.
    call.configuration = configuration;
}

void HeadlessPlatform::reviewPromptShow(bool flag) {
    PlatformCall& call = calls_.emplace_back();
    call.kind = PlatformCall::ReviewPromptShow;
    call.flag = flag;
}

// Returns to the caller, so code after the call runs on. A later call adds a record but does not
// replace the first status.
void HeadlessPlatform::terminateProcess(int status) {
    PlatformCall& call = calls_.emplace_back();
    call.kind = PlatformCall::Terminate;
    call.status = status;
    if (!terminationStatus_)
        terminationStatus_ = status;
}

bool HeadlessPlatform::logged(std::string_view needle) const {
    for (const LogRecord& record : logLines_) {
        if (record.line.find(needle) != std::string::npos ||
            record.tag.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Empties the two records only: the termination status, the keep-screen-on flag and the settings
// stay.
void HeadlessPlatform::clear() {
    calls_.clear();
    logLines_.clear();
}

}  // namespace q2d
