#pragma once
// Small pieces every benchmark of bench/ uses: a clock, the process's memory and CPU figures
// as Linux reports them, order statistics, and the two ways a result is printed (a row of the
// table and one machine-readable line "bench: NAME VALUE UNIT").

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Monotonic nanoseconds.
int64_t nowNs();

// Resident memory of this process now and at its peak, in kB (VmRSS, VmHWM); 0 if unknown.
long residentKb();
long peakResidentKb();
// CPU time (user + system) a process has used, in seconds; negative if it cannot be read.
double cpuSeconds(int pid);

double median(std::vector<double> values);
// The p-th percentile (0..100), nearest rank.
double percentile(std::vector<double> values, double p);
double sum(const std::vector<double>& values);
double maximum(const std::vector<double>& values);

// A result with its target: printed as "| name | value unit | target | met? | note |" and as
// "bench: name value unit". `lowerIsBetter` says which side of the target passes.
struct Result {
    std::string name;
    double value = 0;
    std::string unit;
    double target = 0;
    bool lowerIsBetter = true;
    std::string note;
};
void printResult(const Result& r);
// One paired run's figure, "bench: name value unit"; bench/run.sh gives the median, min and
// max of a name's lines and judges them against the target.
void printRun(const std::string& name, double value, const std::string& unit);
// What a figure measures, "note: name text" (bench/run.sh shows the last one given).
void printNote(const std::string& name, const std::string& text);
// A row of detail that has no target of its own (absolute times, the paired figures).
void printDetail(const std::string& name, const std::string& text);

// A temporary folder, removed with what it holds when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace bench
