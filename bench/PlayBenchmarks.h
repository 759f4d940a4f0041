#pragma once
// Whole play-throughs of the game (see PlayBenchmarks.cpp). Each prints its result row and
// machine-readable line and returns the process status.

#include <string>

#include "bench/GameBackends.h"

namespace bench {

// The longest frames and the peak resident memory of a ten-level play-through as a player plays
// it; the figures' names end in "_" + label when a label is given.
int runPlay(BackendKind kind, const std::string& label);
// The same play-through in a window, every frame as drawn compared with the same frame drawn
// whole the plain way: the worst frame's PSNR (renderers other than the software one, where
// dimmers fold and pictures at their own size are sampled nearest; SDL_RENDER_DRIVER names it).
int runDrawnPsnr();
// The longest frame of a 10-level autoplay.
int runHitch(BackendKind kind);
// The peak resident memory of a 10-level autoplay.
int runPeakMemory(BackendKind kind);
// Resident memory after `first` and after `second` screen switches, headless and on `sdlKind`.
int runSwitches(BackendKind sdlKind, int first, int second);

}  // namespace bench
