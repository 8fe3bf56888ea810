#pragma once
// What the parameter pages' tests share: colours as 0xRRGGBB, typing into a
// box as the keyboard does, real focus changes and the writes the fake link
// took.
#include "fake_link.h"
#include "platform/window_platform.h"
#include "widget_probe.h"
#include "window_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace param_pages {

// Each character as one key stroke at the end of the box's text.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->end(false);
    for (QChar c : text)
        sendKey(box, c.unicode() == '.' ? Qt::Key_Period : Qt::Key_unknown, QString(c));
}

// The operator replaces the box's text: an edit even when the text stays the same.
inline void retype(QLineEdit& box, const QString& text)
{
    box.clear();
    box.insert(text);
}

inline void pressBackspace(QLineEdit* box)
{
    sendKey(box, Qt::Key_Backspace, QStringLiteral("\b"));
}

inline void pressEnter(QLineEdit* box)
{
    sendKey(box, Qt::Key_Return, QStringLiteral("\r"));
}

// The control that Tab leads to from `from`.
inline QWidget* nextTabStop(QWidget* from)
{
    QWidget* w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

// The index under which `array` holds `control`; -1 when it is not there.
template <class T> int indexIn(const ControlArray<T>& array, const QWidget* control)
{
    for (const auto& [index, element] : array)
        if (element == control) return index;
    return -1;
}

using Writes = std::vector<std::pair<int32_t, int32_t>>;

} // namespace param_pages
