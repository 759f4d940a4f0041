#pragma once
// Key codes reported to keyboard listeners. Escape and a phone's back key share code 6.

namespace q2d {

enum class KeyCode : int {
    None = 0,
    Pause = 1,
    Print = 2,
    Insert = 3,
    Delete = 4,
    Home = 5,
    Back = 6,  // Escape, and the device's back key
    Backspace = 7,
    Tab = 8,
    Enter = 9,
    Space = 10,
    Left = 11,
    Right = 12,
    Up = 13,
    Down = 14,
    PageUp = 15,
    PageDown = 16,
    End = 17,
    Menu = 18,
    Shift = 19,
    Ctrl = 20,
    Alt = 21,
    F1 = 30,      // F1..F12 are 30..41
    Digit0 = 48,  // '0'..'9' are 48..57
    A = 65,       // 'A'..'Z' are 65..90
    Other = 200,  // any key without a code of its own
};

constexpr KeyCode kEscape = KeyCode::Back;

}  // namespace q2d
