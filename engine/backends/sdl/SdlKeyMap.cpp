/*
 * Translates SDL key codes by arithmetic for letters, digits and function keys, and by a switch
 * for the rest. It keeps no state. The arithmetic needs KeyCode to list A to Z, Digit0 to Digit9
 * and F1 to F12 without gaps and in order.
 */
#include "engine/backends/sdl/SdlKeyMap.h"

#include <SDL.h>

namespace q2d {

namespace {
KeyCode offset(KeyCode first, int by) {
    return static_cast<KeyCode>(static_cast<int>(first) + by);
}
}  // namespace

KeyCode keyCodeFromSdl(int32_t sdlKey) {
    // SDL names letter keys by their lower-case character, with or without Shift. SDLK_c is SDLK_a
    // + 2, so it becomes the code two after KeyCode::A.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return offset(KeyCode::A, sdlKey - SDLK_a);
    // Keypad digits have SDL codes of their own outside this range and end up as Other.
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return offset(KeyCode::Digit0, sdlKey - SDLK_0);
    // F13 and above lie outside this range and become Other.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return offset(KeyCode::F1, sdlKey - SDLK_F1);
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        // Left and right modifiers share a code, so holding both gives two presses and two
        // releases of it.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::Alt;
        default:
            return KeyCode::Other;
    }
}

}  // namespace q2d
