// gtest main for the window tests: one QApplication on the offscreen platform.
#include "fake_link.h"
#include "platform/timer.h"
#include "sim_process.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // A tick a test drives is over once what it asked of the line is done.
    settleLine();
    Timer::setAfterFire(settleLine);
    SimProcess::beforeLook = settleLine;
    const int status = RUN_ALL_TESTS();
    linkService().stop();
    return status;
}
