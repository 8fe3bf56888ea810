// The trend windows: the main window's live trend and the history window.
#include "pictures.h"
#include "station.h"

#include "main_window/ssqx.h"
#include "platform/window_platform.h"
#include "trend/lsqx.h"
#include "trend/trend_panel.h"

#include <stdexcept>

namespace {

void zoomOutFully(trend::TrendPanel& trend)
{
    for (int step = 0; step < 3; ++step)
        trend.Command4_Click();
}

// Five minutes of one-second records with a step of SV1 from 300.0 to 600.0.
void mainWindow(const QString& file)
{
    Station station;
    station.setSv1("300");
    for (int s = 0; s < 310; ++s) {
        if (s == 120) station.setSv1("600");
        station.second();
    }
    ssqx& w = station.main();
    zoomOutFully(dynamic_cast<trend::TrendPanel&>(w.trend()));
    w.Timer3.fire();
    w.grab().save(file);
}

// Forty minutes of ten-second records, SV1 stepped up and down by the link
// (the history window has no set-point entry).
void historyWindow(const QString& file)
{
    Station station;
    station.setSv1("300");
    station.main().Command29_Click();
    disposeUnloadedForms();
    for (int s = 0; s < 250; ++s) {
        if (s == 40 || s == 130) station.library().Set_4X_D1(1, 1, 3, s == 40 ? 4500 : 2500);
        station.second(10);
    }
    lsqx* history = loadedForm<lsqx>();
    if (!history) throw std::runtime_error("the history window did not open");
    zoomOutFully(*history->trend);
    history->Timer3.fire();
    history->grab().save(file);
}

const screenshots::Picture pictures[] = {
    {"main-window", mainWindow},
    {"history-window", historyWindow},
};

} // namespace
