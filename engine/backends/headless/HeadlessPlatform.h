#pragma once
// Platform services that record what they are asked and do nothing else: no link is opened,
// the process is not ended. Log lines are kept (and echoed to stderr when asked).

#include <optional>
#include <string>
#include <vector>

#include "engine/backends/Backend.h"

namespace q2d {

struct PlatformCall {
    enum Kind { OpenURL, KeepScreenOn, ReviewPromptInit, ReviewPromptShow, Terminate };
    Kind kind = OpenURL;
    std::string url;                      // OpenURL
    bool flag = false;                    // KeepScreenOn, ReviewPromptShow
    const void* configuration = nullptr;  // ReviewPromptInit
    int status = 0;                       // Terminate
};

struct LogRecord {
    std::string tag;
    std::string line;
};

class HeadlessPlatform : public PlatformServices {
  public:
    bool openURL(const std::string& url) override;
    void setKeepScreenOn(bool on) override;
    void log(std::string_view tag, std::string_view line) override;
    void reviewPromptInit(const void* configuration) override;
    void reviewPromptShow(bool flag) override;
    void terminateProcess(int status) override;

    const std::vector<PlatformCall>& calls() const { return calls_; }
    const std::vector<LogRecord>& logLines() const { return logLines_; }
    // True when a log line contains `needle`.
    bool logged(std::string_view needle) const;
    void clear();

    // What openURL answers (true by default).
    void setOpenURLResult(bool result) { openURLResult_ = result; }
    // Also print log lines to stderr (off by default).
    void setEchoLogs(bool echo) { echoLogs_ = echo; }

    bool keepScreenOn() const { return keepScreenOn_; }
    // The status of the first terminateProcess call, none before it.
    std::optional<int> terminationStatus() const { return terminationStatus_; }

  private:
    std::vector<PlatformCall> calls_;
    std::vector<LogRecord> logLines_;
    std::optional<int> terminationStatus_;
    bool openURLResult_ = true;
    bool echoLogs_ = false;
    bool keepScreenOn_ = false;
};

}  // namespace q2d
