#pragma once
// The files a screen reads while it is built and shown, from the asset catalogue: what must
// have arrived before the screen is built (see engine/services/FileArrival.h). The gameplay's
// are those of the level in currentLevel, with its overlays. Music is left out: the audio
// starts a track whenever its file arrives.

#include <string>
#include <vector>

#include "shell/ScreenRegistry.h"

std::vector<std::string> filesOfScreen(Screen screen);
