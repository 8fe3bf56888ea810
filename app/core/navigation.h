// How a page or the history window returns to the main window. The main
// window lies above every window that returns to it, so it makes itself known
// here instead of being included (see setMainWindowShower).
#pragma once

#include "platform/form.h"

// Shows the main window, creating and loading it when it does not exist.
using MainWindowShower = void (*)();

// Set once by the main window's own code; a program without a main window
// (a test of one page) leaves it unset, and a return then only unloads.
void setMainWindowShower(MainWindowShower show);

// The return button of a page or the history window: clears its guard,
// unloads it and shows the main window, which is created anew (and loaded)
// when it no longer exists.
void ReturnToMain(Form& window);
