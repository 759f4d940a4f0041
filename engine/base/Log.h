#pragma once
// The engine's one log: a line with a tag, handed to the sink in force (the platform's log once
// a back end is installed, stderr before). Used for problems a maintainer must see: a file that
// cannot be read, a definition that makes no sense. Never for per-frame chatter.
//
// Safe from any thread (the picture decoders and the settings writer log too): lines are handed
// over one at a time, whole, under one lock, so a sink is never called twice at once and must
// not log itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace q2d {

void logLine(std::string_view tag, std::string_view line);

// Where log lines go. Installing a back end sets its platform log here; an empty sink means
// stderr.
using LogSink = std::function<void(std::string_view tag, std::string_view line)>;
void setLogSink(LogSink sink);

// Tests can count and silence engine log lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // The lines so far (a copy: other threads may still be logging).
    std::vector<std::string> lines() const;
    bool contains(std::string_view needle) const;

  private:
    friend void logLine(std::string_view, std::string_view);
    std::vector<std::string> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace q2d
