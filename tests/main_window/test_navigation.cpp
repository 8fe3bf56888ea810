// Opening a page from the main window and returning to it.
#include "main_window_fixture.h"

#include "core/navigation.h"
#include "fake_link.h"
#include "main_window/open_page.h"
#include "trend/lsqx.h"

namespace {

// A page as every page is: guarded from its load, left by its return button.
class TestPage : public Form {
public:
    void Form_Load() override
    {
        ++loads;
        CloseGuard = true;
    }
    void Return_Click() { ReturnToMain(*this); }
    static inline int loads = 0;
};

class Navigation : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        TestPage::loads = 0;
        showForm<ssqx>();
    }
    void TearDown() override
    {
        if (TestPage* page = loadedForm<TestPage>()) {
            page->CloseGuard = false;
            page->unload();
        }
        if (lsqx* history = loadedForm<lsqx>()) {
            history->CloseGuard = false;
            history->unload();
        }
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(Navigation, APageHidesTheMainWindowAndItsReturnShowsItAsItWas)
{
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
    EXPECT_EQ(fresh->Combo1->Text(), "1 ");
    EXPECT_EQ(fresh->Combo5->Text(), "2:19200 BPS");
    EXPECT_TRUE(fresh->Option2(2).Value());
    EXPECT_TRUE(fresh->Command21->isEnabled()) << "enabled whatever the line";
    EXPECT_TRUE(fresh->CloseGuard);
    EXPECT_EQ(PortNo, 5);
}

// "Historical curve" leaves the line and the poller as they are; the main
// window that the history window's return creates shows the default lists,
// goes on showing the poll image, and closes the port of the last Open.
TEST_F(Navigation, HistoryRoundTripKeepsTheOpenLine)
{
    FakeLink link;
    w->Combo1->setListIndex(4);
    w->Combo2->setListIndex(2);
    w->Option2(0).setValue(true);
    w->Command9->click();
    w->Command29->click();
    EXPECT_EQ(loadedForm<ssqx>(), nullptr);
    ASSERT_NE(loadedForm<lsqx>(), nullptr);
    EXPECT_TRUE(loadedForm<Met1>()->Timer1.Enabled()) << "the poller goes on";
    loadedForm<lsqx>()->Command1->click();

    ssqx* fresh = loadedForm<ssqx>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Combo1->Text(), "1 ");
    EXPECT_EQ(fresh->Combo2->Text(), "1 ");
    EXPECT_TRUE(fresh->Option2(2).Value());
    EXPECT_EQ(PortNo, 5);
    EXPECT_EQ(SlaveAddr, 3);
    EXPECT_EQ(ParityIndex, 0);

    link.input[1] = 1234; // PV, one decimal
    link.calls.clear();
    loadedForm<Met1>()->Timer1.fire();
    ASSERT_FALSE(link.calls.empty());
    EXPECT_EQ(link.calls.front().port, 5);
    EXPECT_EQ(link.calls.front().slave, 3);
    fresh->Timer1.fire();
    EXPECT_EQ(fresh->D_3W(0).text(), "123.4");

    link.calls.clear();
    fresh->Command10->click();
    EXPECT_EQ(link.calls, (std::vector<FakeLink::Call>{{"ClosePort_Modbus", 5}}));
    EXPECT_FALSE(fresh->Command21->isEnabled());

    fresh->Command29->click();
    loadedForm<lsqx>()->Command1->click();
    ASSERT_NE(loadedForm<ssqx>(), nullptr);
    EXPECT_TRUE(loadedForm<ssqx>()->Command21->isEnabled())
        << "enabled although the line is closed";
    EXPECT_FALSE(loadedForm<Met1>()->Timer1.Enabled());
}
