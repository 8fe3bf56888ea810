// Key codes and character codes of keyboard events, as the windows' key
// handlers receive them (F1 = 112, Esc = 27, Enter = 13, A = 65, ...).
#pragma once

class QKeyEvent;

// The key code of a key-down event, or 0 for a key without one.
int keyCodeOf(const QKeyEvent& event);
// The shift state: 1 Shift, 2 Ctrl, 4 Alt, added.
int shiftStateOf(const QKeyEvent& event);
// The character code of a key-press event (Enter 13, Backspace 8, Esc 27),
// or 0 when the key types no character.
int characterCodeOf(const QKeyEvent& event);

// Esc alone, without Shift, Ctrl or Alt: the key of a window's cancel
// button and of cancelling an edit.
bool isEscKey(const QKeyEvent& event);

// The codes the windows test for.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyF1 = 112; // F2..F16 follow on
inline constexpr int kKeyF2 = kKeyF1 + 1;
inline constexpr int kKeyF3 = kKeyF1 + 2;
inline constexpr int kKeyF4 = kKeyF1 + 3;
inline constexpr int kKeyF5 = kKeyF1 + 4;
inline constexpr int kKeyF6 = kKeyF1 + 5;
inline constexpr int kKeyF7 = kKeyF1 + 6;
