// Compiled with the engine's include root alone, as every engine source is
// (tests/compile/CMakeLists.txt): the engine's headers are found there, the game's are not.

#include "engine/scene/Node.h"

#if defined(MISUSE_GAME_HEADER)
#include "shell/GameState.h"
#endif
