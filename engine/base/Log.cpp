#include "engine/base/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace q2d {

namespace {
LogCapture* g_capture = nullptr;
LogSink g_sink;
}  // namespace

void setLogSink(LogSink sink) {
    g_sink = std::move(sink);
}

LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = previous_;
}

bool LogCapture::contains(std::string_view needle) const {
    for (const std::string& l : lines_) {
        if (l.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

void logLine(std::string_view tag, std::string_view line) {
    if (g_capture) {
        std::string s(tag);
        s += ": ";
        s += line;
        g_capture->lines_.push_back(std::move(s));
        return;
    }
    if (g_sink) {
        g_sink(tag, line);
        return;
    }
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(line.size()), line.data());
}

}  // namespace q2d
