// The main window's "Alarm Set", "PID" and "PID Group" buttons open their
// pages, and each page's return button leads back to the main window.
#include "main_window_fixture.h"

#include "fake_link.h"
#include "pages/alm1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"

#include <QPushButton>

namespace {

class ParameterPages : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        showForm<ssqx>();
    }
    void TearDown() override
    {
        closePage<PIDC>();
        closePage<PID1>();
        closePage<ALM1>();
        MainWindowTest::TearDown();
    }

    template <class Page> static void closePage()
    {
        if (Page* page = loadedForm<Page>()) {
            page->CloseGuard = false;
            page->unload();
        }
    }

    // Opens the page with `button`, then leaves it with its return button.
    template <class Page>
    void openAndReturn(QPushButton* button, const char* caption, QPushButton* Page::*back)
    {
        SCOPED_TRACE(caption);
        EXPECT_EQ(button->text(), caption);
        button->click();
        Page* page = loadedForm<Page>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(page->CloseGuard);
        page->close();
        EXPECT_EQ(loadedForm<Page>(), page) << "the title-bar close is refused";
        (page->*back)->click();
        EXPECT_EQ(loadedForm<Page>(), nullptr);
        EXPECT_EQ(loadedForm<ssqx>(), w);
        EXPECT_TRUE(w->isVisible());
    }

    FakeLink link;
};

TEST_F(ParameterPages, EachButtonOpensItsPageAndTheReturnShowsTheMainWindow)
{
    openAndReturn<ALM1>(w->Command15, "Alarm Set", &ALM1::Command1);
    openAndReturn<PIDC>(w->Command16, "PID", &PIDC::Command2);
    openAndReturn<PID1>(w->Command22, "PID Group", &PID1::Command2);
}

} // namespace
