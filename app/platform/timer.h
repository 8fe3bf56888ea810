// Timers of the windows: an interval and an enabled flag; ticks come while
// both are set, whether the window is shown or hidden.
//
// Timer and Form (form.h) are one unit and know each other: an unload stops
// the window's timers, and a window that unloads during a tick (the return
// button pressed while a tick runs an event loop) must outlive that tick, so the window
// counts its running ticks and the timer reports to it.
#pragma once

#include <QTimer>

#include <functional>

class Form;

class Timer {
public:
    // Off at creation, as a timer disabled at design time. The owner may be
    // nullptr for a timer outside a window.
    Timer(Form* owner, int intervalMs, std::function<void()> onTick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    // A new interval restarts the count; 0 stops the ticks.
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    // Switching on starts a full interval; switching on a running timer
    // changes nothing. A timer of an unloaded window stays off.
    void setEnabled(bool on);

    // One tick as the platform delivers it when the interval runs out. A
    // tick never starts while an earlier tick of the same timer is still
    // running (it may be running an event loop): that tick is dropped.
    // Tests call it to drive a tick without waiting, and then the step set by
    // setAfterFire runs too.
    void fire();
    bool isTicking() const { return ticking_; }

    // For tests: what runs after each tick driven by fire(), such as waiting
    // until what the tick asked of the line is done; nothing by default.
    static void setAfterFire(std::function<void()> step);

private:
    friend class Form;
    void restart();
    void tick();

    Form* owner_;
    std::function<void()> onTick_;
    QTimer timer_;
    int interval_;
    bool enabled_ = false;
    bool ticking_ = false;
};
