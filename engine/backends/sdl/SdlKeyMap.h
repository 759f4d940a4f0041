#pragma once
// SDL key codes to the engine's key codes. Escape and the phone's back key (SDLK_AC_BACK) both
// become KeyCode::Back; keys without a code of their own become KeyCode::Other.

#include <cstdint>

#include "engine/input/KeyCode.h"

namespace q2d {

// `sdlKey` is an SDL_Keycode (SDL_KeyboardEvent::keysym.sym).
KeyCode keyCodeFromSdl(int32_t sdlKey);

}  // namespace q2d
