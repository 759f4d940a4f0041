/*
 * Gives the benchmarks their measurements and their printed output. Memory and CPU figures are
 * parsed from the text Linux serves under /proc, and a figure that cannot be read comes back as 0
 * or -1 instead of stopping the run. The statistics work on plain vectors and accept empty ones.
 * Each print function flushes at once, so its lines are out even when stdout is a pipe and the
 * process ends abruptly.
 */
#include "bench/BenchSupport.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace bench {

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {
long statusField(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon makes the whole field name match, not just the start of a longer one.
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        // atol skips the padding before the number and stops at the unit: "VmRSS:   5120 kB" gives
        // 5120.
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    }
    return 0;
}
}  // namespace

long residentKb() {
    return statusField("VmRSS");
}

long peakResidentKb() {
    return statusField("VmHWM");
}

double cpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields that follow start after its last ')'.
    const size_t close = text.rfind(')');
    // Also the way out when the process is gone: the file does not open, the text is empty and no
    // ')' is found.
    if (close == std::string::npos)
        return -1;
    // Skips the ')' and the space after it, so the first word read is field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    // Fields 3.. of proc(5); utime and stime are fields 14 and 15.
    long long utime = -1, stime = -1;
    for (int index = 3; fields >> f; ++index) {
        if (index == 14)
            utime = std::atoll(f.c_str());
        if (index == 15) {
            stime = std::atoll(f.c_str());
            break;
        }
    }
    if (utime < 0 || stime < 0)
        return -1;
    // The kernel counts in clock ticks: 250 ticks at 100 a second are 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Nearest rank, so an even count gives the lower middle value, not an average: {1, 2, 3, 4} gives
// 2.
double median(std::vector<double> v) {
    return percentile(std::move(v), 50);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(v.size()));
    // Rank counts from 1. The clamp lifts p = 0, whose rank is 0, to the smallest value; without
    // it the subtraction would wrap below zero.
    const size_t i = static_cast<size_t>(std::clamp(rank, 1.0, double(v.size()))) - 1;
    return v[i];
}

double sum(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0);
}

double maximum(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void printResult(const Result& r) {
    // A value equal to the target passes either way.
    const bool met = r.lowerIsBetter ? r.value <= r.target : r.value >= r.target;
    std::printf("| %s | %.3g %s | %s %.3g | %s | %s |\n", r.name.c_str(), r.value, r.unit.c_str(),
                r.lowerIsBetter ? "<=" : ">=", r.target, met ? "yes" : "NO", r.note.c_str());
    std::printf("bench: %s %.4g %s\n", r.name.c_str(), r.value, r.unit.c_str());
    std::fflush(stdout);
}

void printRun(const std::string& name, double value, const std::string& unit) {
    std::printf("bench: %s %.4g %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

void printNote(const std::string& name, const std::string& text) {
    std::printf("note: %s %s\n", name.c_str(), text.c_str());
    std::fflush(stdout);
}

void printDetail(const std::string& name, const std::string& text) {
    std::printf("| %s | %s | | | |\n", name.c_str(), text.c_str());
    std::fflush(stdout);
}

TempFolder::TempFolder() {
    // mkdtemp writes the final name over the X's, so it needs this writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data()))
        path_ = made;
}

// An empty path means no folder was made, so there is nothing to remove. The error code keeps a
// failed removal from throwing out of the destructor.
TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

}  // namespace bench
