#pragma once
// What the window tests read off a control and send to it as the operator
// would. Header only, for the test folders that link vextral_app.
#include "platform/controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <cstdint>

// The back colour of a control as 0xRRGGBB.
inline std::uint32_t rgbOf(const QWidget* control)
{
    return backColor(control).rgb() & 0xFFFFFF;
}

// One key stroke as the keyboard delivers it: pressed, then released.
inline void sendKey(QObject* receiver, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(receiver, &release);
}
