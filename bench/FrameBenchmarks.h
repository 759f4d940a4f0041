#pragma once
// The game's own busiest frames (see FrameBenchmarks.cpp).

#include <string>

namespace bench {

// The busiest gameplay, the level-complete overlay and a fade on SDL's software renderer at
// 1024 x 768, each frame paired with a competent and a naive SDL2 replay of it; one ratio a
// run and segment, `repeat` runs.
// `plainRenderer`: the SDL renderer without its quick ways for particles and changed regions
// (the figures' names then end in "_plain_renderer").
int runFrames(int repeat, bool plainRenderer = false);
// PSNR of the game's frames as drawn now against the same frames drawn the plain way.
int runParticlePsnr();
// The same frames drawn on the software renderer: the engine's share of each (all but the back
// end's drawing at the frame's end), and the whole frame.
int runEngine(int repeat);
// One run of the frames' script for callgrind (--collect-atstart=no): only the frames of
// `segment` (busy, complete or fade) are collected.
int runProfile(const std::string& segment);

}  // namespace bench
