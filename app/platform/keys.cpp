/*
 * Turns Qt key events into the numeric codes the window handlers test. Function keys, digits and
 * letters are computed from Qt's key values; keypad and other named keys come from tables. Also
 * derives the shift state and the character a key types.
 */
#include "platform/keys.h"

#include <QKeyEvent>

#include <array>

namespace {

struct KeyCode {
    int qtKey;
    int code;
};

// Shift+Tab arrives as its own Qt key, Backtab, so it maps to 9 like Tab; Return and keypad Enter
// both give 13.
constexpr std::array<KeyCode, 22> namedKeys{{
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
}};

// Keys of the numeric keypad that have codes of their own.
constexpr std::array<KeyCode, 5> keypadKeys{{
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},
    {Qt::Key_Slash, 111},
}};

// Linear scan; 0 for a key not in the table, which keyCodeOf passes on as "no code".
int lookUp(const auto& table, int qtKey)
{
    for (const KeyCode& k : table)
        if (k.qtKey == qtKey) return k.code;
    return 0;
}

} // namespace

int keyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // F3: Key_F3 - Key_F1 = 2, so 112 + 2 = 114.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return kKeyF1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : key;     // Qt's digit keys are their ASCII codes
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key; // so are its letter keys
    // Keypad keys missing from keypadKeys fall through to the named table, so keypad Enter still
    // gives 13.
    if (keypad)
        if (int code = lookUp(keypadKeys, key)) return code;
    return lookUp(namedKeys, key);
}

int shiftStateOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    // Ctrl+Shift gives 1 + 2 = 3.
    return (m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) +
           (m & Qt::AltModifier ? 4 : 0);
}

bool isEscKey(const QKeyEvent& event)
{
    return keyCodeOf(event) == kKeyEsc && shiftStateOf(event) == 0;
}

int characterCodeOf(const QKeyEvent& event)
{
    // These keys are decided before the text, so Enter gives 13 whatever text the event carries.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Escape:
        return kKeyEsc;
    default:
        break;
    }
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.front().unicode();
}
