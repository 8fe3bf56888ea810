// Event dispatch services of the window platform.
#pragma once

#include <functional>

// Ends the program at once, without unloading any window or running any
// handler but the steps set by atProgramEnd. Tests install their own
// handler to see the end without it.
void endProgram();
// A step of the program's end, before it exits (ending a thread).
void atProgramEnd(std::function<void()> step);
void setEndProgramHandler(std::function<void()> handler);
