// Opening a page from the main window and returning to it.
#include "main_window_fixture.h"

#include "core/navigation.h"

namespace {

// A page as every page is: guarded from its load, left by its return button.
class TestPage : public Form {
public:
    // Each load is counted, and the guard is set as a page's load sets it, which is why the
    // title-bar close at 602 leaves the page loaded.
    void Form_Load() override
    {
        ++loads;
        CloseGuard = true;
    }
    void Return_Click() { ReturnToMain(*this); }
    // Static, so the count outlives the page's destruction; SetUp sets it back to zero for each
    // test.
    static inline int loads = 0;
};

class Navigation : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        TestPage::loads = 0;
        // Shown first, so that opening the page has a visible main window to hide.
        showForm<ssqx>();
    }
    void TearDown() override
    {
        // A guarded page refuses to unload, so its guard is cleared first; the base then unloads
        // the main window.
        if (TestPage* page = loadedForm<TestPage>()) {
            page->CloseGuard = false;
            page->unload();
        }
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(Navigation, APageHidesTheMainWindowAndItsReturnShowsItAsItWas)
{
    // Index 6 of the list reads "7 " (checked at 609), so the return must keep the old window and
    // its state, not build a new one.
    w->Combo1->setListIndex(6);
    w->T_3RW(2).setText("40");
    TestPage& page = OpenPage<TestPage>();
    EXPECT_TRUE(page.isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(loadedForm<ssqx>(), w) << "hidden, not unloaded";
    EXPECT_TRUE(w->Timer1.Enabled()) << "its main loop goes on behind the page";

    page.close();
    EXPECT_EQ(loadedForm<TestPage>(), &page) << "the page refuses the title-bar close";

    page.Return_Click();
    EXPECT_EQ(loadedForm<TestPage>(), nullptr);
    EXPECT_EQ(loadedForm<ssqx>(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Combo1->Text(), "7 ");
    EXPECT_EQ(w->T_3RW(2).text(), "40");
    EXPECT_EQ(TestPage::loads, 1);
}

TEST_F(Navigation, ReturningAfterTheMainWindowWentCreatesANewOne)
{
    // A process-wide setting, which the new main window must leave at 5 (checked at 631).
    PortNo = 5; // an open line keeps its settings
    w->Combo1->setListIndex(4);
    w->Command10->click(); // CONFIG disabled
    w->CloseGuard = false;
    w->unload(); // as "Historical curve" leaves it
    TestPage& page = showForm<TestPage>();
    page.Return_Click();
    ssqx* fresh = loadedForm<ssqx>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    // The new window starts from its defaults, not from the index 4 chosen on the one that was
    // unloaded.
    EXPECT_EQ(fresh->Combo1->Text(), "1 ");
    EXPECT_EQ(fresh->Combo5->Text(), "2:19200 BPS");
    EXPECT_TRUE(fresh->Option2(2).Value());
    EXPECT_TRUE(fresh->Command21->isEnabled()) << "enabled whatever the line";
    EXPECT_TRUE(fresh->CloseGuard);
    EXPECT_EQ(PortNo, 5);
}
