// The pages the main window opens: the program page, the PID parameters, the
// PID groups, the alarm settings and the output-limit groups, each opened by
// its button and left by its return button.
#include "core/link_service.h"
#include "pictures.h"
#include "station.h"

#include "main_window/ssqx.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "platform/window_platform.h"

#include <QApplication>

#include <stdexcept>

namespace {

template <class Page> Page& opened()
{
    Page* page = loadedForm<Page>();
    if (!page) throw std::runtime_error("the page did not open");
    return *page;
}

// The simulator's demonstration program uploaded, the second segment's
// temperature chosen.
void techPage(const QString& file)
{
    Station station;
    station.main().Command14_Click(); // "Curve Set"
    Tech& page = opened<Tech>();
    page.Command1A_Click();
    linkService().drain();
    page.Timer2.fire();
    page.Timer1.fire();
    page.Timer1.fire();
    page.Flxg->click(2, 1);
    page.Timer1.fire();
    page.StatusBar1->refreshClock();
    page.grab().save(file);
    page.Command11_Click();
}

// Three groups entered in the grid and read back from the controller.
void fenzuout1Page(const QString& file)
{
    Station station;
    station.main().Command24_Click(); // "OUT Guoup"
    Fenzuout1& page = opened<Fenzuout1>();
    struct Entry {
        int row;
        const char* temperature;
        const char* upper;
    };
    const Entry entries[] = {{1, "1500", "80"}, {2, "1000", "60"}, {3, "500", "40"}};
    for (const Entry& entry : entries) {
        for (auto [col, text] : {std::pair{1, entry.temperature}, std::pair{2, entry.upper}}) {
            page.MSFlexGrid1->click(entry.row, col);
            page.Text1->setText(text);
            int enter = 13;
            page.Text1_KeyPress(enter);
        }
    }
    page.Timer1.fire();
    page.MSFlexGrid1->click(2, 2);
    page.Timer2.fire();
    QApplication::processEvents();
    page.grab().save(file);
    page.Command1_Click();
}

// An entry typed into a box but not yet written, as the operator sees it.
void typed(Form& page, QLineEdit& box, const char* text)
{
    QApplication::setActiveWindow(&page);
    box.setFocus(Qt::TabFocusReason);
    box.setText(text);
    QApplication::processEvents();
}

// The PID parameters as the poller read them, a derivative time being typed.
void pidcPage(const QString& file)
{
    Station station;
    station.second();
    station.main().Command16_Click(); // "PID"
    PIDC& page = opened<PIDC>();
    page.Timer1.fire();
    typed(page, page.T_3RW(2), "45.5");
    page.grab().save(file);
    page.Command2_Click();
}

// Group 2 changed on the controller, a derivative time being typed.
void pid1Page(const QString& file)
{
    Station station;
    station.library().Set_4X_D1(1, 1, 0x1407, 45);
    station.library().Set_4X_D1(1, 1, 0x1409, 125);
    station.main().Command22_Click(); // "PID Group"
    PID1& page = opened<PID1>();
    page.Timer1.fire();
    typed(page, page.Text1C(8), "12.5");
    page.grab().save(file);
    page.Command2_Click();
}

// The alarm settings read at load, a hysteresis being typed.
void alm1Page(const QString& file)
{
    Station station;
    station.main().Command15_Click(); // "Alarm Set"
    ALM1& page = opened<ALM1>();
    typed(page, page.T_3RW(257), "2.5");
    page.grab().save(file);
    page.Command1_Click();
}

const screenshots::Picture pictures[] = {
    {"tech-page", techPage}, {"pidc-page", pidcPage},           {"pid1-page", pid1Page},
    {"alm1-page", alm1Page}, {"fenzuout1-page", fenzuout1Page},
};

} // namespace
