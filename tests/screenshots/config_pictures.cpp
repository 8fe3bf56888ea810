// The configuration window as "CONFIG" opens it on the simulator's factory
// settings.
#include "pictures.h"
#include "station.h"

#include "config/config1.h"
#include "main_window/ssqx.h"
#include "platform/window_platform.h"

#include <stdexcept>

namespace {

CONFIG1& openConfiguration(Station& station)
{
    station.main().Command21_Click(); // "CONFIG"
    CONFIG1* window = loadedForm<CONFIG1>();
    if (!window) throw std::runtime_error("the configuration window did not open");
    window->Timer1.fire();
    return *window;
}

// Tab 1, the filter time typed but not yet written.
void configTab1(const QString& file)
{
    Station station;
    CONFIG1& w = openConfiguration(station);
    w.SSTab2->setTab(0);
    w.T_3RW(7).setText("1.5");
    w.grab().save(file);
    w.Command11_Click();
}

// The alarm tab, on which the window opens.
void configAlarmTab(const QString& file)
{
    Station station;
    CONFIG1& w = openConfiguration(station);
    if (w.SSTab2->Tab() != 11) throw std::runtime_error("the window did not open on the alarm tab");
    w.grab().save(file);
    w.Command11_Click();
}

const screenshots::Picture pictures[] = {
    {"config-tab1", configTab1},
    {"config-alarm-tab", configAlarmTab},
};

} // namespace
