// The three parameter pages on tz7315-sim through the real liblinkra.so:
// what each shows of the simulated controller, and a write that reaches it
// and shows after the next read.
#include "core/met1.h"
#include "page_sim_fixture.h"
#include "pages/alm1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "param_pages.h"

namespace {

using namespace param_pages;

// The poller, when a test runs it, goes with the page.
template <class Page> class OnTheSimulator : public PageOnTheSimulator<Page> {
protected:
    // The poller form is unloaded before the base tear-down, so a Met1 opened with hideForm in a
    // PIDC test is not still loaded when the next test starts.
    void TearDown() override
    {
        unloadForm<Met1>();
        PageOnTheSimulator<Page>::TearDown();
    }
};

using PidcOnTheSimulator = OnTheSimulator<PIDC>;
using Pid1OnTheSimulator = OnTheSimulator<PID1>;
using Alm1OnTheSimulator = OnTheSimulator<ALM1>;

TEST_F(PidcOnTheSimulator, DownWritesTheParameterAndThePollBringsItBack)
{
    // PIDC shows the poll image and reads nothing itself, so the poller must tick before the page
    // does, or the page would show no simulator values.
    Met1& poller = hideForm<Met1>();
    poller.Timer1.fire();
    page->Timer1.fire();
    EXPECT_EQ(page->D_4W(0).text(), "30") << "the factory band 30.0";
    EXPECT_EQ(page->D_4W(2).text(), "60");
    EXPECT_EQ(page->D_4W(3).text(), "0.5");

    page->T_3RW(0).setText("25.5");
    page->Command1(0).click();
    page->T_3RW(13).setText("-3.9");
    page->Command1(13).click();
    // 4353 is 0x1101. Row 0 follows the main scaling of one decimal, so 25.5 becomes 255. Row 13
    // is a whole number cut toward zero, so -3.9 becomes -3 at 4366, which is 0x110E.
    EXPECT_TRUE(sim.took("write holding 4353 255"));
    EXPECT_TRUE(sim.took("write holding 4366 -3"));
    page->Timer1.fire();
    // The page tick only redraws the image the poller last read, so a write shows up only after
    // the poller's next read.
    EXPECT_EQ(page->D_4W(0).text(), "30") << "nothing is read back at once";
    poller.Timer1.fire();
    page->Timer1.fire();
    EXPECT_EQ(page->D_4W(0).text(), "25.5");
    EXPECT_EQ(page->D_4W(13).text(), "-3");
}

TEST_F(Pid1OnTheSimulator, AFieldIsWrittenOnceOnEnterAndShownAfterTheNextRead)
{
    page->Timer1.fire();
    const char* const group[6] = {"30", "240", "60", "30", "240", "60"};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(page->D_4WRWC(i).text(), group[i % 6]) << "field " << i;

    QLineEdit* d1 = &page->Text1C(2);
    typeInto(d1, "12.5");
    pressEnter(d1);
    page->Text1C_LostFocus(2);
    // 5123 is 0x1403. Field 2 is held in tenths, so 12.5 becomes 125. The lost focus after Enter
    // adds no second write, because the Enter already committed the box.
    EXPECT_EQ(sim.writes(), (std::vector<std::string>{"write holding 5123 125"}));
    page->Timer1.fire();
    EXPECT_EQ(page->D_4WRWC(2).text(), "12.5");
}

TEST_F(Alm1OnTheSimulator, AnEditedBoxIsWrittenWhenLeftAndShownAtTheNextTick)
{
    // ALM1 reads at load, so these values are present before any timer tick.
    EXPECT_EQ(page->D_4W(256).text(), "140") << "read at load: alarm 1 at 140.0";
    EXPECT_EQ(page->D_4W(260).text(), "1");
    EXPECT_EQ(page->D_4W(263).text(), "0");

    // Focus that enters and leaves without an edit sends nothing.
    page->T_3RW_GotFocus(256);
    page->T_3RW_LostFocus(256); // passing through writes nothing
    typeInto(&page->T_3RW(256), "12.5");
    page->T_3RW_LostFocus(256);
    typeInto(&page->T_3RW(263), "45.5");
    page->T_3RW_LostFocus(263);
    // Each box writes the register one above its index: box 256 writes 257 and box 263 writes 264.
    // Both are in tenths, so 12.5 becomes 125 and 45.5 becomes 455.
    EXPECT_EQ(sim.writes(),
              (std::vector<std::string>{"write holding 257 125", "write holding 264 455"}));
    page->Timer1.fire();
    EXPECT_EQ(page->D_4W(256).text(), "12.5");
    EXPECT_EQ(page->D_4W(263).text(), "45.5");
}

} // namespace
