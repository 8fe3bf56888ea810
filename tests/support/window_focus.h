#pragma once
// Real focus for window tests on any platform, the offscreen one included.
#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <chrono>

// Shows the window, makes it the active one and gives `focus` (when given)
// the focus. The platform delivers activation and focus through its own
// queued events, so they are processed until the focus is there or a
// deadline far beyond any machine's pace has passed; false then.
inline bool activate(QWidget* window, QWidget* focus = nullptr)
{
    window->show();
    window->raise();
    QApplication::setActiveWindow(window);
    if (focus) focus->setFocus(Qt::TabFocusReason);
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    for (;;) {
        QApplication::processEvents();
        if (window->isActiveWindow() && (!focus || focus->hasFocus())) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(1);
    }
}
