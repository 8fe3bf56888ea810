// A pseudo-terminal for a test's own peer.
#pragma once

#include <string>

struct RawPty {
    int master = -1; // the peer's side
    int hold = -1;   // the device side, kept open so that the master never sees a hang-up
};

// Opens a pseudo-terminal in raw mode and points the symbolic link `link` at its device (made
// anew, in one step, so that a master never finds the link missing). Throws when it cannot.
RawPty openRawPty(const std::string& link);
