// How the windows lead to one another: the main window opens a page, a page
// or the history window returns to the main window.
#pragma once

#include "core/ssqx.h"
#include "platform/form.h"

// Hides the main window, then shows the page without owner, creating and
// loading it when it does not exist.
template <class Page> Page& OpenPage()
{
    if (ssqx* main = loadedForm<ssqx>()) main->hide();
    return showForm<Page>();
}

// The return button of a page or the history window: clears its guard,
// unloads it and shows the main window, which is created anew (and loaded)
// when it no longer exists.
inline void ReturnToMain(Form& window)
{
    window.CloseGuard = false;
    window.unload();
    showForm<ssqx>();
}
