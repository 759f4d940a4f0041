#pragma once
// Headless runs: no window, no sound device, a virtual clock. With --autoplay the game is
// played from the main menu by real taps, as a person would.

#include "app/CommandLine.h"

int runHeadless(const CommandLine& commandLine);
