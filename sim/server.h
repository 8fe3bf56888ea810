#pragma once
#include "options.h"

namespace sim {

class Controller;

// Serves `controller` as Modbus RTU slave on a new pseudo-terminal or the
// given device, stepping its process, until SIGINT or SIGTERM. The caller
// blocks both signals first. Returns the exit status: 0 after a signal,
// 1 when the line cannot be set up (said on standard error).
int serve(const Options& options, Controller& controller);

} // namespace sim
