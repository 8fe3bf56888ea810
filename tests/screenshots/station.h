// The station on the simulator for one picture: a fresh recording database,
// the simulated controller on a pseudo-terminal, the real liblinkra.so, the
// recorder, the poller and the main window with the line open, the clock
// frozen and moved on by hand. Everything goes again with the object.
#pragma once

#include "core/controller_link.h"
#include "sim_process.h"
#include "temp_db.h"

class Met1;
class mscom;
class ssqx;

class Station {
public:
    Station();
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // `seconds` clock seconds in one step: a poll, the recorder's tick, the
    // main loop's tick of whichever trend window is loaded.
    void second(int seconds = 1);
    // SV1 typed into the main window and written by its button.
    void setSv1(const char* value);

    ssqx& main();
    LinkLibrary& library() { return library_; }

private:
    TempDb db_;
    SimProcess sim_;
    LinkLibrary library_;
    ControllerLink* before_ = nullptr;
    mscom* recorder_ = nullptr;
    Met1* poller_ = nullptr;
};
