#pragma once
// Plays an autoplay and prints what the player got, the same wherever the frames come from (the
// headless executable, the web page): one line per finished level, "level L: score S time
// MM:SS stars K", then the summary "autoplay: N of M levels finished, total score T"; a level
// the game did not let it finish is said on stderr.

#include "app/Autoplay.h"

// 0 when every level finished, 1 otherwise.
int playAndReport(const AutoplayOptions& options, Autoplayer::FrameFn frame,
                  Autoplayer::ScreenFn screen = nullptr);
