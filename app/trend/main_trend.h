#pragma once

#include <functional>

class QLabel;

// The live trend chart that the main window carries. The chart builds its
// controls into the window's trend area (ssqx_layout::kTrendArea) and is put
// in place with setTrend. The window works without one: this base does nothing.
class MainTrend {
public:
    virtual ~MainTrend() = default;
    // The trend part of the load: its database connection, the newest records, the first drawing.
    virtual void setUp() {}
    // The first step of every main-loop tick, before the status refresh.
    virtual void liveStep() {}
    // Closes the window's database objects; closing them twice is no error.
    virtual void release() {}
    // A key of the window's dispatch other than Esc, acting through its own guard.
    virtual void keyDown(int keyCode) { (void)keyCode; }
    // While the ruler cursor is on, the clock leaves its labels to the cursor.
    virtual bool rulerOn() const { return false; }

    // What the two trend windows do alike. Their key dispatch: Esc runs
    // `back`, the window's return; any other key goes to keyDown.
    void windowKeyDown(int keyCode, const std::function<void()>& back);
    // Their clock tick: the date and time from one reading of the clock, so
    // that they agree across midnight; nothing while the ruler is on.
    void showClock(QLabel& date, QLabel& time) const;
    // The look of their clock labels: a value label, red on light green.
    static void setClockLook(QLabel* label);
    // The look of their "not recording" label: dark red on yellow, in as
    // many lines as it needs, hidden until the recorder cannot record.
    static void setNoticeLook(QLabel* label);
};
