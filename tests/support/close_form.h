#pragma once
// The end of a window test: the window unloaded whatever its guard says.
#include "platform/window_platform.h"

// Unloads the window of class W if it is loaded, its close guard cleared first.
template <class W> void closeForm()
{
    if (W* open = loadedForm<W>()) {
        open->CloseGuard = false;
        open->unload();
    }
}
