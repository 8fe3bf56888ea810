// tz7315-sim: a simulated TZ7315 controller for the station's tests and for
// running the station without a controller.
#include "controller.h"
#include "options.h"
#include "server.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    auto options = sim::parseOptions(argc, argv);
    if (!options) {
        std::fputs("try tz7315-sim --help\n", stderr);
        return 2;
    }
    if (options->help) {
        sim::printUsage();
        return 0;
    }
    if (options->version) return std::puts("tz7315-sim " VEXTRAL_VERSION) < 0;
    // The signals arrive through the server's signal descriptor (SIGHUP only
    // with a fault file; without, it ends the simulator as usual); a closed
    // standard output must not end the simulator.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    if (!options->faultFile.empty()) sigaddset(&set, SIGHUP);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    sim::Controller controller(options->seed, options->slave);
    return sim::serve(*options, controller);
}
