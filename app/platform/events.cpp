#include "platform/events.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void yieldEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void endProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void setEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}
