/*
 * Turns a signal into a call of endProgram on the event loop, through a socket pair. The handler
 * writes one byte to one end, and a QSocketNotifier on the other end drains the bytes and ends the
 * program. Only the first call makes the pair and the notifier, and every call installs the
 * handler for its signal.
 */
#include "end_on_signal.h"

#include "events.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler's end of the pair; the event loop reads the other.
int wakeFd = -1;

void onSignal(int)
{
    // write may change errno, and the code the signal interrupted may still be about to read it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd, &byte, 1);
    errno = saved;
}

} // namespace

void endProgramOnSignal(int signal)
{
    static int fds[2] = {-1, -1};
    if (fds[0] < 0) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return;
        wakeFd = fds[0];
        auto* notifier =
            new QSocketNotifier(fds[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char bytes[16];
            while (read(fds[1], bytes, sizeof bytes) > 0) {
            }
            endProgram();
        });
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}
