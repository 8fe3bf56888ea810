// "Curve Set" opens the program page over the hidden main window, and the
// page's return button shows the main window again as it was.
#include "main_window_fixture.h"
#include "pages/tech.h"

namespace {

using TechFromTheMainWindow = MainWindowTest;

TEST_F(TechFromTheMainWindow, CurveSetOpensThePageAndEscReturnsToTheMainWindow)
{
    w->show();
    w->Combo1->setListIndex(4);
    w->Command14->click();
    Tech* page = loadedForm<Tech>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->Timer1.Enabled()) << "the hidden main window goes on ticking";

    page->Command11->click();
    EXPECT_EQ(loadedForm<Tech>(), nullptr);
    EXPECT_EQ(loadedForm<ssqx>(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Combo1->Text(), "5 ") << "the main window keeps its state";
    disposeUnloadedForms();
}

} // namespace
