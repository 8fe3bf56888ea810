// Every window the main window leads to, each opened as its button opens it
// and left through its return button: the operator's round of the soak run
// and of the visit benchmark. A new window is one row.
#pragma once

#include "config/config1.h"
#include "main_window/open_page.h"
#include "main_window/ssqx.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "trend/lsqx.h"

#include <span>

struct WindowVisit {
    const char* name;
    void (*open)();    // from the main window, which is shown
    void (*leave)();   // through the window's return button
    Form* (*loaded)(); // the window, or nullptr when it is not loaded
    bool trend;        // a trend window: it and the main window it returns to
                       // each open a database connection
};

namespace window_visits_detail {

template <class W> Form* loaded()
{
    return loadedForm<W>();
}

// A page: opened by OpenPage, left by the handler of its return button.
template <class Page, void (Page::*Return)()> constexpr WindowVisit page(const char* name)
{
    return {name, [] { OpenPage<Page>(); },
            [] {
                if (Page* p = loadedForm<Page>()) (p->*Return)();
            },
            &loaded<Page>, false};
}

constexpr WindowVisit history()
{
    return {"lsqx",
            [] {
                if (ssqx* main = loadedForm<ssqx>()) main->Command29_Click();
            },
            [] {
                if (lsqx* h = loadedForm<lsqx>()) h->Command1_Click();
            },
            &loaded<lsqx>, true};
}

inline const WindowVisit kWindows[] = {
    history(),
    page<Tech, &Tech::Command11_Click>("Tech"),
    page<PIDC, &PIDC::Command2_Click>("PIDC"),
    page<PID1, &PID1::Command2_Click>("PID1"),
    page<ALM1, &ALM1::Command1_Click>("ALM1"),
    page<Fenzuout1, &Fenzuout1::Command1_Click>("Fenzuout1"),
    page<CONFIG1, &CONFIG1::Command11_Click>("CONFIG1"),
};

} // namespace window_visits_detail

inline std::span<const WindowVisit> windowVisits()
{
    return window_visits_detail::kWindows;
}
