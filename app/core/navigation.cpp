/*
 * Holds the main window's shower and returns a window to it: unload, then show.
 */
#include "core/navigation.h"

namespace {
MainWindowShower mainWindowShower = nullptr;
}

void setMainWindowShower(MainWindowShower show)
{
    mainWindowShower = show;
}

void ReturnToMain(Form& window)
{
    window.CloseGuard = false;
    window.unload();
    if (mainWindowShower) mainWindowShower();
}
