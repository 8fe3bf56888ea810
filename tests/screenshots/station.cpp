#include "station.h"

#include "core/link_service.h"
#include "core/met1.h"
#include "core/state.h"
#include "main_window/ssqx.h"
#include "platform/clock.h"
#include "platform/window_platform.h"
#include "record/mscom.h"
#include "trend/lsqx.h"

#include <cstdlib>
#include <stdexcept>

Station::Station() : sim_({"--step", "5"}), library_(LINKRA_LIBRARY_PATH)
{
    resetProcessState();
    YSpan = 1500; // as the splash window leaves it
    Clock::set(QDateTime(QDate(2026, 3, 14), QTime(15, 0, 0)));
    setEndProgramHandler([] {});
    setenv("LINKRA_COM1", sim_.device().c_str(), 1);
    before_ = replaceControllerLink(&library_);
    // Every tick comes from second(), so that the pictures are the same each time.
    recorder_ = &hideForm<mscom>();
    recorder_->Timer1.setEnabled(false);
    poller_ = &hideForm<Met1>();
    ssqx& w = showForm<ssqx>();
    w.Command9_Click(); // Open with the default line set-up
    poller_->Timer1.setEnabled(false);
    w.Timer1.setEnabled(false);
    poller_->Timer1.fire(); // the scaling block first
    linkService().drain();
}

Station::~Station()
{
    if (ssqx* w = loadedForm<ssqx>()) {
        w->Command10_Click();
        w->CloseGuard = false;
        w->unload();
    }
    if (lsqx* h = loadedForm<lsqx>()) {
        h->CloseGuard = false;
        h->unload();
    }
    unloadForm<Met1>();
    unloadForm<mscom>();
    disposeUnloadedForms();
    setEndProgramHandler({});
    replaceControllerLink(before_);
    Clock::useSystem();
}

void Station::second(int seconds)
{
    Clock::advance(1000 * seconds);
    poller_->Timer1.fire();
    // The poll runs on the link thread: the windows show and record it once
    // it has ended.
    linkService().drain();
    recorder_->Timer1.fire();
    if (ssqx* w = loadedForm<ssqx>()) w->Timer1.fire();
    if (lsqx* h = loadedForm<lsqx>()) h->Timer1.fire();
}

void Station::setSv1(const char* value)
{
    main().T_3RW(2).setText(value);
    main().Command11_Click();
    linkService().drain();
}

ssqx& Station::main()
{
    ssqx* w = loadedForm<ssqx>();
    if (!w) throw std::logic_error("the main window is not loaded");
    return *w;
}
