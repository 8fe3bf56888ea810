// Ending the program on a signal from outside (SIGTERM from a service
// manager, a desktop session ending, kill).
#pragma once

// From now on, `signal` ends the program as its own exit does (endProgram),
// from the event loop between two handlers, so that no record is cut off
// in the middle of being written. Needs the application object.
void endProgramOnSignal(int signal);
