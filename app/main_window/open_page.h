// How the main window opens a page, the history window or the configuration
// window.
#pragma once

#include "main_window/ssqx.h"
#include "platform/form.h"

// Hides the main window, then shows the page without owner, creating and
// loading it when it does not exist.
template <class Page> Page& OpenPage()
{
    if (ssqx* main = loadedForm<ssqx>()) main->hide();
    return showForm<Page>();
}
