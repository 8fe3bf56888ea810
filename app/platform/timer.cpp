/*
 * Drives a QTimer from an interval and an enabled flag through restart(), and routes each timeout
 * through tick(). tick() drops a tick that starts while one is running and reports start and end
 * to the owning form, with which the timer registers and deregisters.
 */
#include "platform/timer.h"

#include "platform/form.h"

Timer::Timer(Form* owner, int intervalMs, std::function<void()> onTick)
    : owner_(owner), onTick_(std::move(onTick)), interval_(intervalMs)
{
    // With timer_ as the context object, the connection ends together with the timer.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    if (owner_) owner_->addTimer(this);
}

Timer::~Timer()
{
    if (owner_) owner_->removeTimer(this);
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    restart();
}

void Timer::setEnabled(bool on)
{
    if (on && owner_ && owner_->isUnloaded()) on = false;
    // Enabling a running timer returns here, so its current count is not restarted.
    if (on == enabled_) return;
    enabled_ = on;
    restart();
}

void Timer::restart()
{
    // An interval of 0 or less stops the timer even while it is enabled.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

namespace {

std::function<void()>& afterFire()
{
    // One step is shared by all timers, and it touches no member of the fired timer.
    static std::function<void()> step;
    return step;
}

} // namespace

void Timer::setAfterFire(std::function<void()> step)
{
    afterFire() = std::move(step);
}

void Timer::fire()
{
    tick(); // may destroy this timer
    if (afterFire()) afterFire()();
}

void Timer::tick()
{
    if (ticking_) return;
    ticking_ = true;
    if (owner_) owner_->tickStarted();
    onTick_();
    // ticking_ is cleared before tickEnded, because that call may destroy this timer.
    ticking_ = false;
    if (owner_) owner_->tickEnded(); // may destroy the owner, and with it this timer
}
