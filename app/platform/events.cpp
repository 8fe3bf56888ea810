/*
 * Keeps an end handler and a list of end steps in function-local statics. endProgram hands over to
 * the handler when one is set, and otherwise runs the steps in the order they were added.
 */
#include "platform/events.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::vector<std::function<void()>>& endSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

} // namespace

void atProgramEnd(std::function<void()> step)
{
    endSteps().push_back(std::move(step));
}

void endProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    for (const auto& step : endSteps())
        step();
    // _Exit runs no atexit handlers and flushes nothing itself, so buffered output would be lost
    // without this flush.
    std::fflush(nullptr);
    std::_Exit(0);
}

void setEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}
