#pragma once
// The game's own busiest frames (see FrameBenchmarks.cpp).

namespace bench {

// The busiest gameplay, the level-complete overlay and a fade on SDL's software renderer at
// 1024 x 768, each frame paired with a plain SDL2 replay of it; `repeat` whole runs, the median
// ratio counts.
int runFrames(int repeat);
// The same frames on the headless recorder: what the engine itself costs a frame.
int runEngine(int repeat);

}  // namespace bench
