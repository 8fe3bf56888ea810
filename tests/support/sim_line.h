#pragma once
// The simulated controller on port 1 through the real liblinkra.so: from a
// fresh process state, for the object's lifetime the library stands in place
// of the program's link, the line is open and the link settings name port 1,
// slave 1. Header only, for
// the test folders that link vextral_app.
#include "core/controller_link.h"
#include "core/link_service.h"
#include "core/state.h"
#include "sim_process.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

class SimLine {
public:
    // By default the process does not move while a test looks at it.
    explicit SimLine(const std::vector<std::string>& options = {"--step", "60000"})
        : sim(options), before_(nullptr)
    {
        resetProcessState();
        setenv("LINKRA_COM1", sim.device().c_str(), 1);
        before_ = replaceControllerLink(&library);
        PortNo = 1;
        SlaveAddr = 1;
        if (library.OpenPort_Modbus(1, 2, 2) != 0) throw std::runtime_error("port 1 does not open");
    }
    ~SimLine()
    {
        linkService().drain();
        library.ClosePort_Modbus(1);
        replaceControllerLink(before_);
    }
    SimLine(const SimLine&) = delete;
    SimLine& operator=(const SimLine&) = delete;

    SimProcess sim;
    LinkLibrary library{LINKRA_LIBRARY_PATH};

private:
    ControllerLink* before_;
};
