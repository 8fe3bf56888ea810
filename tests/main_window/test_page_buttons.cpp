// The main window's page buttons: each opens its window in place of the
// hidden main window, and that window's return button brings the main window
// back as it was.
#include "close_form.h"
#include "config/config1.h"
#include "fake_link.h"
#include "main_window_fixture.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace {

// What the table needs of a page, whatever its class.
struct Page {
    // Plain function pointers let one table hold pages of different classes.
    Form* (*loaded)();
    QPushButton* (*returnButton)(Form&);
    void (*unloadForGood)();
};

// Return is the page class's member that holds its return button. The lambdas capture nothing, so
// they convert to the function pointers in Page.
template <class P, QPushButton* P::*Return> constexpr Page page()
{
    return {
        []() -> Form* { return loadedForm<P>(); },
        [](Form& form) { return static_cast<P&>(form).*Return; },
        closeForm<P>,
    };
}

// caption is the text that the main window's button must show.
struct PageButton {
    const char* caption;
    QPushButton* ssqx::*button;
    Page page;
    bool escReturns = false; // the return button's caption names the Esc key
};

// Only the "Curve Set" and "CONFIG" rows set escReturns.
const PageButton kPageButtons[] = {
    {"Curve Set", &ssqx::Command14, page<Tech, &Tech::Command11>(), true},
    {"OUT Guoup", &ssqx::Command24, page<Fenzuout1, &Fenzuout1::Command1>()},
    {"CONFIG", &ssqx::Command21, page<CONFIG1, &CONFIG1::Command11>(), true},
    {"PID", &ssqx::Command16, page<PIDC, &PIDC::Command2>()},
    {"PID Group", &ssqx::Command22, page<PID1, &PID1::Command2>()},
    {"Alarm Set", &ssqx::Command15, page<ALM1, &ALM1::Command1>()},
};

class PageButtons : public MainWindowTest {
protected:
    // closeForm is called for every page class in the table, whether or not the test opened that
    // page.
    void TearDown() override
    {
        for (const PageButton& row : kPageButtons)
            row.page.unloadForGood();
        MainWindowTest::TearDown();
    }
    FakeLink link;
};

TEST_F(PageButtons, EachOpensItsWindowAndTheReturnButtonShowsTheMainWindowAsItWas)
{
    w->show();
    // Index 4 shows "5 ", which is checked after each return to prove the hidden window kept its
    // state.
    w->Combo1->setListIndex(4);
    for (const PageButton& row : kPageButtons) {
        SCOPED_TRACE(row.caption);
        QPushButton* button = w->*row.button;
        ASSERT_EQ(button->text(), row.caption);
        button->click();
        Form* opened = row.page.loaded();
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(loadedForm<ssqx>(), w) << "hidden, not unloaded";
        EXPECT_TRUE(w->Timer1.Enabled()) << "the hidden main window goes on ticking";

        // close() must return false, and the same page must still be loaded afterwards.
        EXPECT_FALSE(opened->close()) << "the title bar's close is refused";
        EXPECT_EQ(row.page.loaded(), opened);

        row.page.returnButton(*opened)->click();
        EXPECT_EQ(row.page.loaded(), nullptr);
        EXPECT_EQ(loadedForm<ssqx>(), w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Combo1->Text(), "5 ") << "the main window keeps its state";
        disposeUnloadedForms();
    }
}

TEST_F(PageButtons, EscLeadsBackWhereTheReturnButtonNamesIt)
{
    w->show();
    for (const PageButton& row : kPageButtons) {
        SCOPED_TRACE(row.caption);
        (w->*row.button)->click();
        Form* opened = row.page.loaded();
        ASSERT_NE(opened, nullptr);
        opened->activateWindow();
        QApplication::processEvents();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(opened->windowHandle(), &esc);
        // On an escReturns row, Esc unloads the page and shows the main window; on any other row,
        // the page stays and the main window stays hidden. unloadForGood and w->show() reset both
        // cases before the next row.
        EXPECT_EQ(row.page.loaded() == nullptr, row.escReturns);
        EXPECT_EQ(w->isVisible(), row.escReturns);
        row.page.unloadForGood();
        disposeUnloadedForms();
        w->show();
    }
}

// The second Open must bring a new window: D_4W(1) starts empty, SSTab2 is set, and the read timer
// runs again.
TEST_F(PageButtons, TheConfigurationWindowOpensNewWithItsReadTimerOn)
{
    w->show();
    w->Command21->click();
    CONFIG1* config = loadedForm<CONFIG1>();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->Timer1.Enabled());
    config->Command11->click();
    disposeUnloadedForms();

    w->Command21->click();
    ASSERT_NE(loadedForm<CONFIG1>(), nullptr);
    EXPECT_NE(loadedForm<CONFIG1>()->SSTab2, nullptr);
    EXPECT_TRUE(loadedForm<CONFIG1>()->D_4W(1).text().isEmpty()) << "a new window";
}

} // namespace
