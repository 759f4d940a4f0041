// The log from many threads at once: every line arrives whole and once, and a sink is never
// called twice at the same time.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace q2d {
namespace {

constexpr int kThreads = 8;
constexpr int kLinesEach = 400;

// Runs kThreads threads that each log kLinesEach numbered lines, all starting together.
void logFromManyThreads() {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go] {
            while (!go) {
                std::this_thread::yield();
            }
            for (int n = 0; n < kLinesEach; ++n) {
                logLine("thread " + std::to_string(t), "line " + std::to_string(n));
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// Every thread's lines, each exactly once and in the order that thread logged them.
void expectEveryLineOnce(const std::vector<std::string>& lines) {
    ASSERT_EQ(lines.size(), size_t(kThreads) * kLinesEach);
    std::map<std::string, int> next;
    for (const std::string& line : lines) {
        const size_t colon = line.find(": line ");
        ASSERT_NE(colon, std::string::npos) << line;
        const std::string who = line.substr(0, colon);
        EXPECT_EQ(line.substr(colon + 7), std::to_string(next[who]++)) << line;
    }
    EXPECT_EQ(next.size(), size_t(kThreads));
}

TEST(Log, LinesFromManyThreadsReachACaptureWholeAndOnce) {
    LogCapture capture;
    logFromManyThreads();
    expectEveryLineOnce(capture.lines());
}

TEST(Log, ASinkIsNeverCalledTwiceAtOnce) {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::string> lines;  // touched only inside the sink
    setLogSink([&](std::string_view tag, std::string_view line) {
        if (inside.fetch_add(1) != 0) {
            overlapped = true;
        }
        lines.push_back(std::string(tag) + ": " + std::string(line));
        inside.fetch_sub(1);
    });
    logFromManyThreads();
    setLogSink({});
    EXPECT_FALSE(overlapped);
    expectEveryLineOnce(lines);
}

}  // namespace
}  // namespace q2d
