// The program's link on a simulated controller: tz7315-sim on a fresh
// pseudo-terminal as port 1, the real liblinkra.so in place of the program's
// link, the line open (19200 bit/s, even parity) and the link settings at
// port 1, slave 1 (so make it after any reset of the process state). Header
// only, for the test folders that link vextral_app or a window's library.
#pragma once

#include "core/controller_link.h"
#include "core/state.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

class SimLink {
public:
    // `options` go to the simulator; the default keeps its process still.
    explicit SimLink(const std::vector<std::string>& options = {"--step", "60000"})
        : sim(options)
    {
        setenv("LINKRA_COM1", sim.device().c_str(), 1);
        before_ = replaceControllerLink(&library);
        PortNo = 1;
        SlaveAddr = 1;
        EXPECT_EQ(library.OpenPort_Modbus(1, 2, 2), 0) << "the simulator's line does not open";
    }
    ~SimLink()
    {
        library.ClosePort_Modbus(1);
        replaceControllerLink(before_);
        unsetenv("LINKRA_COM1");
    }
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    // Whether the simulator has taken this write ("write holding 4109 21").
    bool took(const std::string& write) const
    {
        const auto writes = sim.writes();
        return std::find(writes.begin(), writes.end(), write) != writes.end();
    }

    SimProcess sim;
    LinkLibrary library{LINKRA_LIBRARY_PATH};

private:
    ControllerLink* before_ = nullptr;
};
