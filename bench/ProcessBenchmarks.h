#pragma once
// The game as a process in a window (see ProcessBenchmarks.cpp).

#include <string>

namespace bench {

// Exec to first presented frame of `game` against `plain` (bench/programs/plain_start), both
// timed by the preloaded `probe`; `runs` pairs.
int runStartup(const std::string& game, const std::string& assets, const std::string& plain,
               const std::string& probe, int runs);
// CPU use of the idle main menu over `seconds`.
int runIdle(const std::string& game, const std::string& assets, double seconds, int runs);

}  // namespace bench
