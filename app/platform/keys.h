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
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
