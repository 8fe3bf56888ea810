// SIGTERM ends the program as its Exit does, from the event loop.
#include "platform/end_on_signal.h"
#include "platform/events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <csignal>

TEST(EndOnSignal, SigtermEndsTheProgramFromTheEventLoop)
{
    int ended = 0;
    setEndProgramHandler([&ended] { ++ended; });
    endProgramOnSignal(SIGTERM);
    raise(SIGTERM);
    EXPECT_EQ(ended, 0); // not inside the signal handler
    for (QDeadlineTimer deadline(30000); ended == 0 && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(ended, 1);
    std::signal(SIGTERM, SIG_DFL);
    setEndProgramHandler(nullptr);
}
