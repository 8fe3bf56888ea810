/*
 * Opens a pseudo-terminal pair and puts the device side in raw mode so that bytes pass unchanged.
 * It then swaps a symbolic link to the device into place by making it under a temporary name and
 * renaming it.
 */
#include "raw_pty.h"

#include <cstdio>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

RawPty openRawPty(const std::string& link)
{
    RawPty pty;
    char name[128];
    if (openpty(&pty.master, &pty.hold, name, nullptr, nullptr) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    termios tio{};
    tcgetattr(pty.hold, &tio);
    cfmakeraw(&tio);
    tcsetattr(pty.hold, TCSANOW, &tio);
    // A leftover ".new" link is removed first, because symlink does not overwrite.
    std::string fresh = link + ".new";
    ::unlink(fresh.c_str());
    if (symlink(name, fresh.c_str()) != 0 || rename(fresh.c_str(), link.c_str()) != 0)
        throw std::runtime_error("cannot link the pseudo-terminal");
    return pty;
}
