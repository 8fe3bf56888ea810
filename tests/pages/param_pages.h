#pragma once
// What the parameter pages' tests share: colours as 0xRRGGBB, typing into a
// box as the keyboard does, real focus changes, the writes the fake link
// took, and the simulator on the real liblinkra.so.
#include "core/controller_link.h"
#include "core/state.h"
#include "fake_link.h"
#include "sim_process.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace param_pages {

inline std::uint32_t rgbOf(const QWidget* control)
{
    return backColor(control).rgb() & 0xFFFFFF;
}

inline void sendKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Each character as one key stroke at the end of the box's text.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->end(false);
    for (QChar c : text)
        sendKey(box, c.unicode() == '.' ? Qt::Key_Period : Qt::Key_unknown, QString(c));
}

inline void pressBackspace(QLineEdit* box)
{
    sendKey(box, Qt::Key_Backspace, QStringLiteral("\b"));
}

inline void pressEnter(QLineEdit* box)
{
    sendKey(box, Qt::Key_Return, QStringLiteral("\r"));
}

// Shows and activates the window; false when the platform gives no focus.
inline bool activate(QWidget* window, QWidget* focus)
{
    window->show();
    QApplication::setActiveWindow(window);
    focus->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return focus->hasFocus();
}

// The control that Tab leads to from `from`.
inline QWidget* nextTabStop(QWidget* from)
{
    QWidget* w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

// (register, value) of every holding-register write, in order.
inline std::vector<std::pair<int32_t, int32_t>> writesOf(const FakeLink& link)
{
    std::vector<std::pair<int32_t, int32_t>> writes;
    for (const FakeLink::Call& c : link.calls)
        if (c.op == "Set_4X_D1") writes.emplace_back(c.number, c.arg);
    return writes;
}

using Writes = std::vector<std::pair<int32_t, int32_t>>;

// tz7315-sim in place of the controller, through liblinkra.so, as port 1.
class SimLine {
public:
    SimLine()
    {
        setenv("LINKRA_COM1", sim.device().c_str(), 1);
        before_ = replaceControllerLink(&library);
    }
    ~SimLine()
    {
        library.ClosePort_Modbus(1);
        replaceControllerLink(before_);
        unsetenv("LINKRA_COM1");
    }
    SimLine(const SimLine&) = delete;
    SimLine& operator=(const SimLine&) = delete;

    // As the main window's Open leaves the link settings; true when the port opened.
    bool open()
    {
        PortNo = 1;
        SlaveAddr = 1;
        return library.OpenPort_Modbus(1, 2, 2) == 0;
    }

    bool took(const std::string& write) const
    {
        const auto writes = sim.writes();
        return std::find(writes.begin(), writes.end(), write) != writes.end();
    }
    int count(const std::string& prefix) const
    {
        const auto writes = sim.writes();
        return static_cast<int>(std::count_if(
            writes.begin(), writes.end(), [&](const auto& w) { return w.rfind(prefix, 0) == 0; }));
    }

    // A process that does not move while the test looks at it.
    SimProcess sim{{"--step", "60000"}};
    LinkLibrary library{LINKRA_LIBRARY_PATH};

private:
    ControllerLink* before_ = nullptr;
};

} // namespace param_pages
