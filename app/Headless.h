#pragma once
// Headless runs: no window, no sound device, a virtual clock. With --autoplay the game is
// played from the main menu by real taps, as a person would.

#include "app/CommandLine.h"

// How long the end of a run, headless or windowed, waits for the last save before it gives up
// on it (the settings file then keeps what it held).
inline constexpr double kExitSaveWaitSeconds = 2.0;

int runHeadless(const CommandLine& commandLine);
