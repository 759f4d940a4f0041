/*
 * Sends each log line to one place: the newest living LogCapture, otherwise the sink, otherwise
 * stderr. Captures form a stack linked through previous_, so they must be destroyed in the reverse
 * order of their creation.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace q2d {

namespace {
// Guards the sink, the capture in force and every capture's lines.
std::mutex g_mutex;
LogCapture* g_capture = nullptr;
LogSink g_sink;
}  // namespace

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture = previous_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return lines_;
}

bool LogCapture::contains(std::string_view needle) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const std::string& l : lines_) {
        if (l.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

void logLine(std::string_view tag, std::string_view line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_capture) {
        std::string s(tag);
        s += ": ";
        s += line;
        g_capture->lines_.push_back(std::move(s));
        return;
    }
    if (g_sink) {
        // The lock is still held and is not recursive, so a sink must not call setLogSink() or
        // create a LogCapture either.
        g_sink(tag, line);
        return;
    }
    // A string_view need not end in a NUL, so the lengths are passed as precisions.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(line.size()), line.data());
}

}  // namespace q2d
