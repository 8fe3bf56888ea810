// The configuration window against a fake link: its load, the read cycle's
// order and yields, the write cycle and the re-read of the scaling selectors.
#include "config_fixture.h"
#include "core/numbers.h"

#include <QAccessible>
#include <QCoreApplication>

#include <deque>

namespace {

using Call = FakeLink::Call;
using Writes = std::vector<std::pair<int32_t, int32_t>>;

// One cycle reads parameters 1 to 112 in four blocks (32, 32, 32 and 16 registers) from 0x1001. It
// uses port 0 and slave 0 because the fixture sets neither.
const std::vector<Call> kCycleReads = {
    {"Get_4X_DX", 0, 0, 0x1001, 32},
    {"Get_4X_DX", 0, 0, 0x1021, 32},
    {"Get_4X_DX", 0, 0, 0x1041, 32},
    {"Get_4X_DX", 0, 0, 0x1061, 16},
};

TEST_F(ConfigWindowTest, OpensWithItsFrameTabsAndEmptyLabels)
{
    // open() loads the window without showing it, so this checks only what construction sets up.
    CONFIG1& w = open();
    EXPECT_EQ(w.windowTitle(), "TZ7315 CONFIG ");
    EXPECT_TRUE(w.CloseGuard);
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_EQ(w.Timer1.Interval(), 1000);
    EXPECT_EQ(w.Frame1->title(), "CONFIG");
    ASSERT_EQ(w.SSTab2->Tabs(), 12);
    // Tab() is zero-based, so 11 is the twelfth tab.
    EXPECT_EQ(w.SSTab2->Tab(), 11) << "tab 12 shown at opening";
    EXPECT_EQ(w.SSTab2->TabCaption(0), "1.Instrument ");
    EXPECT_EQ(w.SSTab2->TabCaption(11), QString::fromUtf8("12.报警设定"));
    EXPECT_EQ(w.Label3(0).text(), QString::fromUtf8("功能参数设定"));
    EXPECT_EQ(w.Label3(4).text(), QString::fromUtf8("输入开关量点一动作指令"));
    EXPECT_EQ(w.Command11->text(), QString::fromUtf8(" Esc 返回"));
    EXPECT_EQ(w.ElectricalScale, 0);
    EXPECT_TRUE(link.calls.empty()) << "nothing read before the first tick";

    // D_4W maps each parameter index to its read-back label. Every label stays empty until a cycle
    // has filled it.
    for (const auto& [i, label] : w.D_4W)
        EXPECT_TRUE(label->text().isEmpty()) << i;
    // Each list starts on its first entry.
    EXPECT_EQ(w.list(1).Text(), QString::fromUtf8("0:禁止锁定 "));
    EXPECT_EQ(w.list(13).ListCount(), 32);
    EXPECT_EQ(w.list(28).Text(), QString::fromUtf8("0:转输出预置值 "));
    EXPECT_EQ(w.list(17).Text(), QString::fromUtf8("0:转预置输出值"));
    EXPECT_EQ(w.Command1(7).text(), "DOWN");
    EXPECT_TRUE(w.T_3RW(7).text().isEmpty());
}

TEST_F(ConfigWindowTest, TabsArePageTabsInTwoRowsOfSix)
{
    CONFIG1& w = open();
    ASSERT_EQ(w.SSTab2->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        // Each row is its own tab bar. Counting only children with the PageTab role leaves out any
        // other child the bar exposes.
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.SSTab2->row(r));
        ASSERT_NE(bar, nullptr);
        int tabs = 0;
        for (int c = 0; c < bar->childCount(); ++c)
            if (bar->child(c)->role() == QAccessible::PageTab) ++tabs;
        EXPECT_EQ(tabs, 6) << "row " << r;
    }
    // Index 5 of row 1 is the twelfth tab, so the tabs run row by row.
    EXPECT_EQ(w.SSTab2->row(1)->tabText(5), QString::fromUtf8("12.报警设定"));

    // A click on a tab of the other row shows its page.
    emit w.SSTab2->row(0)->tabBarClicked(0);
    EXPECT_EQ(w.SSTab2->Tab(), 0);
    EXPECT_TRUE(w.SSTab2->page(0)->isVisibleTo(&w));
    EXPECT_FALSE(w.SSTab2->page(11)->isVisibleTo(&w));
}

TEST_F(ConfigWindowTest, ReadsTheFourBlocksEachAskedWhenTheOneBeforeIsDone)
{
    CONFIG1& w = open();
    std::vector<std::string> log; // of the service thread alone
    // The hook runs for every link call and queues a task on the link service. A "~" before the
    // next read shows that the window gave way to the service before asking for the next block.
    link.onCall = [&](const Call& call) {
        log.push_back(call.op + " " + std::to_string(call.number));
        linkService().ask([&](LinkService::Line&) {
            log.push_back("~");
            return false;
        });
    };
    w.Timer1.fire();
    // 4097, 4129, 4161 and 4193 are 0x1001, 0x1021, 0x1041 and 0x1061.
    EXPECT_EQ(log, (std::vector<std::string>{"Get_4X_DX 4097", "~", "Get_4X_DX 4129", "~",
                                             "Get_4X_DX 4161", "~", "Get_4X_DX 4193", "~"}));
    // The hook captures log by reference, so it is dropped before log goes out of scope.
    link.onCall = nullptr;
    EXPECT_EQ(link.calls, kCycleReads);
}

TEST_F(ConfigWindowTest, ShowsEveryRowFromItsRegister)
{
    param(1, 1);
    param(7, 25);
    param(13, 16);
    param(18, 300);
    param(14, 1234);
    param(39, -5);
    CONFIG1& w = open();
    w.Timer1.fire();
    // CfgValues keeps the raw register (25), while the label shows it with one decimal.
    EXPECT_EQ(w.CfgValues[7], 25);
    EXPECT_EQ(w.D_4W(1).text(), QString::fromUtf8("使能锁定"));
    EXPECT_EQ(w.D_4W(7).text(), "2.5");
    EXPECT_EQ(w.D_4W(13).text(), QString::fromUtf8(" 0Ω5000"));
    EXPECT_EQ(w.D_4W(18).text(), "30.0");
    // With the default scaling selectors, the main-scaled 1234 shows one decimal.
    EXPECT_EQ(w.D_4W(14).text(), "123.4");
    EXPECT_EQ(w.D_4W(39).text(), "-5");
    // An unset register reads 0 and shows the text of code 0.
    EXPECT_EQ(w.D_4W(2).text(), QString::fromUtf8("自动"));
    // Indexes 0 and 113 lie outside the range read, so they stay 0.
    EXPECT_EQ(w.CfgValues[0], 0);
    EXPECT_EQ(w.CfgValues[113], 0);
}

TEST_F(ConfigWindowTest, WritesTheEntryByTheRowsCoding)
{
    CONFIG1& w = open();
    // "0.15" at one decimal is 1.5 and goes out as 2.
    w.T_3RW(7).setText("0.15");
    w.Command1(7).click();
    w.T_3RW(10).setText("250.5");
    w.Command1_Click(10);
    // "12abc" gives no value, so nothing is written for row 14.
    w.T_3RW(14).setText("12abc");
    w.Command1_Click(14);
    // A list row takes a bare typed code; "7" goes out as 7.
    w.list(16).setText("7");
    w.Command1_Click(16);
    EXPECT_EQ(writes(), (Writes{{0x1007, 2}, {0x100A, 2505}, {0x1010, 7}}));
}

TEST_F(ConfigWindowTest, AWriteClickedWhileAReadIsOnTheLineGoesOutBeforeTheNextRead)
{
    CONFIG1& w = open();
    w.T_3RW(7).setText("2.5");
    // hold() blocks the next link call until letGo(), and waitHeld() returns once the first block
    // read is blocked.
    link.hold();
    w.Timer1_Timer();
    link.waitHeld();
    w.Command1(7).click(); // handled while the read waits for its reply
    link.letGo();
    settleLine();
    EXPECT_EQ(link.ops(), (std::vector<std::string>{"Get_4X_DX", "Set_4X_D1", "Get_4X_DX",
                                                    "Get_4X_DX", "Get_4X_DX"}));
    EXPECT_EQ(writes(), (Writes{{0x1007, 25}}));
    // Register 7 sits in the first block, which was read before the write, so the label still
    // shows 0.
    EXPECT_EQ(w.D_4W(7).text(), "0.0") << "shown from the read before the write";
    w.Timer1.fire();
    EXPECT_EQ(w.D_4W(7).text(), "2.5");
}

TEST_F(ConfigWindowTest, AWindowClosedWhileAReadIsOnTheLineClosesAtOnceAndEndsItsCycle)
{
    CONFIG1& w = open();
    // These are set before the tick, so a cycle that went on would carry them to the labels.
    param(7, 25);
    param(33, 77);
    link.hold();
    w.Timer1_Timer();
    link.waitHeld();
    w.Command11_Click();
    EXPECT_EQ(loadedForm<CONFIG1>(), nullptr) << "closed with its read still on the line";
    EXPECT_TRUE(w.isUnloaded());
    link.letGo();
    settleLine();
    // Only the blocked first read was sent; the cycle asks for no further block once the window
    // has closed.
    EXPECT_EQ(link.calls, (std::vector<Call>{kCycleReads[0]}));
    EXPECT_TRUE(w.D_4W(7).text().isEmpty()) << "a closed window takes no result";
    EXPECT_TRUE(w.D_4W(33).text().isEmpty());
    disposeUnloadedForms();
}

TEST_F(ConfigWindowTest, TheSelectorRowsReReadTheScalingBlockWhateverTheWritesResult)
{
    // After a selector row is written, the scaling block is read again as 32 registers from
    // 0x1006, on the port and slave set below.
    const Call reread{"Get_4X_DX", 3, 7, 0x1006, 32};
    const struct {
        int index;
        const char* entry;
        bool rereads;
    } cases[] = {
        {6, "1:华氏度 ", true}, {13, "20:0MV20(0-20MV) ", true},
        {16, "3", true},        {24, "14", true},
        {27, "2", true},        {23, "4", false},
        {1, "1", false},        {21, "1", false},
        {20, "2", false},
    };
    CONFIG1& w = open();
    // PortNo and SlaveAddr are global, and every link call takes them.
    PortNo = 3;
    SlaveAddr = 7;
    for (bool failing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.index);
            link.calls.clear();
            link.failing.clear();
            // With Set_4X_D1 failing, each write is sent twice and the re-read still follows.
            if (failing) link.failing = {"Set_4X_D1"};
            w.list(c.index).setText(QString::fromUtf8(c.entry));
            w.Command1(c.index).click();
            const Call write{"Set_4X_D1", 3, 7, 0x1000 + c.index,
                             EntryCode(QString::fromUtf8(c.entry)).value()};
            std::vector<Call> expected{write};
            if (failing) expected.push_back(write);
            if (c.rereads) expected.push_back(reread);
            EXPECT_EQ(link.calls, expected);
        }
    }
}

TEST_F(ConfigWindowTest, AnInputTypeWriteSetsTheSelectorsFromTheValueReadBack)
{
    CONFIG1& w = open();
    param(14, 1234);
    param(16, 2); // the main decimal point as the controller holds it
    w.Timer1.fire();
    EXPECT_EQ(w.D_4W(14).text(), "123.4") << "one decimal before";

    // Index 20 of list 13 is the "20:0MV20(0-20MV) " entry.
    w.list(13).setListIndex(20);
    w.Command1_Click(13);
    EXPECT_EQ(writes(), (Writes{{0x100D, 20}}));
    // The re-read takes InType1 from the 20 just stored at 0x100D and Dot1 from the 2 held at
    // 0x1010.
    EXPECT_EQ(InType1, 20);
    EXPECT_EQ(Dot1, 2);
    EXPECT_EQ(w.list(13).Text(), QString::fromUtf8("20:0MV20(0-20MV) "))
        << "the list keeps its text";
    EXPECT_EQ(w.D_4W(14).text(), "123.4") << "nothing shown before the next cycle";
    w.Timer1.fire();
    // With two decimals, 1234 now shows as 12.34.
    EXPECT_EQ(w.D_4W(14).text(), "12.34");
    EXPECT_EQ(w.D_4W(13).text(), QString::fromUtf8(" 0MV20"));
}

TEST_F(ConfigWindowTest, AFailedWriteIsRepeatedOnceWithTheSameArguments)
{
    CONFIG1& w = open();
    w.T_3RW(39).setText("30");
    const struct {
        // The results queue supplies one return value per Set_4X_D1 call, with -8888 marking a
        // failed write.
        std::deque<int32_t> results;
        size_t sent;
    } cases[] = {
        {{30}, 1},
        {{-8888, 30}, 2},
        {{-8888, -8888}, 2},
        {{-8888, -8888, -8888}, 2},
    };
    for (const auto& c : cases) {
        link.calls.clear();
        link.setResults = c.results;
        w.Command1_Click(39);
        // Writes(n, pair) is n copies of the same write.
        EXPECT_EQ(writes(), Writes(c.sent, {0x1027, 30}));
        link.setResults.clear();
    }
}

TEST_F(ConfigWindowTest, NothingIsWrittenWhenTheEntryGivesNoValue)
{
    CONFIG1& w = open();
    // On these text rows an empty or non-numeric entry sends nothing.
    for (int i : {14, 15, 19, 33, 34}) {
        for (const char* entry : {"", "abc", "12abc"}) {
            w.T_3RW(i).setText(entry);
            w.Command1_Click(i);
        }
    }
    // A decimal point of 5 gives no scaling, so the main-scaled rows 10 and 14 produce no value.
    InType1 = 14;
    Dot1 = 5; // no valid decimal point
    w.T_3RW(10).setText("100");
    w.Command1_Click(10);
    w.T_3RW(14).setText("100");
    w.Command1_Click(14);
    // A code too large for int32 is rejected.
    w.list(1).setText("99999999999");
    w.Command1_Click(1);
    // These indexes have no writable row or lie outside the table.
    for (int i : {0, 12, 22, 31, 32, 35, 36, 40, 112, 113, 200, -1})
        w.Command1_Click(i);
    EXPECT_TRUE(link.calls.empty());
}

// Row 14 is the only clicked row missing from the expected writes: an empty main-scaled box sends
// nothing, while the other empty boxes send 0.
TEST_F(ConfigWindowTest, EmptyNumericBoxesWriteZeroButMainScaledOnes)
{
    CONFIG1& w = open();
    for (int i : {7, 10, 11, 14, 18, 25, 29, 39})
        w.Command1_Click(i);
    EXPECT_EQ(writes(), (Writes{{0x1007, 0},
                                {0x100A, 0},
                                {0x100B, 0},
                                {0x1012, 0},
                                {0x1019, 0},
                                {0x101D, 0},
                                {0x1027, 0}}));
    EXPECT_TRUE(w.T_3RW(7).text().isEmpty()) << "the entry keeps its text";
}

TEST_F(ConfigWindowTest, ACodeWithoutTextLeavesTheLabelAsItWas)
{
    CONFIG1& w = open();
    // Code 3 of row 2, 32 of row 13 and -1 of row 37 have no text, so their labels stay empty.
    param(2, 3);
    param(13, 32);
    param(37, -1);
    w.Timer1.fire();
    EXPECT_TRUE(w.D_4W(2).text().isEmpty());
    EXPECT_TRUE(w.D_4W(13).text().isEmpty());
    EXPECT_TRUE(w.D_4W(37).text().isEmpty());

    param(2, 1);
    param(13, 31);
    param(24, 31);
    param(37, 18);
    w.Timer1.fire();
    EXPECT_EQ(w.D_4W(2).text(), QString::fromUtf8("自动/手动"));
    EXPECT_EQ(w.D_4W(13).text(), QString::fromUtf8(" 正负10V"));
    EXPECT_EQ(w.D_4W(24).text(), QString::fromUtf8(" 正负10V\""));
    EXPECT_EQ(w.D_4W(37).text(), "FAST:30X");

    // Codes without a text leave the labels on the texts from the cycle before.
    param(2, 9);
    param(13, 32);
    param(37, 19);
    w.Timer1.fire();
    EXPECT_EQ(w.D_4W(2).text(), QString::fromUtf8("自动/手动"));
    EXPECT_EQ(w.D_4W(13).text(), QString::fromUtf8(" 正负10V"));
    EXPECT_EQ(w.D_4W(37).text(), "FAST:30X");
}

TEST_F(ConfigWindowTest, AFailedBlockReadShowsMinus8888DecodedAndKeepsTheCodeTexts)
{
    CONFIG1& w = open();
    param(5, 0);
    param(7, 25);
    param(33, 77);
    w.Timer1.fire();
    ASSERT_EQ(w.D_4W(5).text(), QString::fromUtf8("单点SV1/SV2模式"));

    // When every block read fails, all 112 values become -8888, as checked at both ends below.
    link.failing = {"Get_4X_DX"};
    w.Timer1.fire();
    EXPECT_EQ(w.CfgValues[1], -8888);
    EXPECT_EQ(w.CfgValues[112], -8888);
    // -8888 has no code text, so this label keeps its earlier text.
    EXPECT_EQ(w.D_4W(5).text(), QString::fromUtf8("单点SV1/SV2模式"));
    // Numeric rows show -8888 through their scaling: -888.8 with one decimal, and -8888 for row
    // 39, which has none.
    EXPECT_EQ(w.D_4W(7).text(), "-888.8");
    EXPECT_EQ(w.D_4W(29).text(), "-888.8");
    EXPECT_EQ(w.D_4W(39).text(), "-8888");
    EXPECT_EQ(w.D_4W(33).text(), "-888.8") << "main-scaled, one decimal";
    EXPECT_EQ(w.D_4W(25).text(), "-888.8") << "aux-scaled, one decimal";

    link.failing.clear();
    w.Timer1.fire();
    EXPECT_EQ(w.D_4W(7).text(), "2.5") << "the next cycle reads again";
}

TEST_F(ConfigWindowTest, OpenedBeforeTheLineEveryReadFailsAndEveryWriteIsTriedTwice)
{
    // Port 0 and slave 0, as before the first Open; the link answers nothing.
    link.failing = {"Get_4X_DX", "Set_4X_D1"};
    CONFIG1& w = open();
    // All four block reads are still attempted even though each one fails.
    w.Timer1.fire();
    EXPECT_EQ(link.calls, kCycleReads);
    EXPECT_TRUE(w.D_4W(1).text().isEmpty());
    EXPECT_EQ(w.D_4W(18).text(), "-888.8");

    link.calls.clear();
    // Selector row 6 is sent twice (code 1) and then re-read, which also fails. Row 7's "1" at one
    // decimal is 10 and is also sent twice.
    w.list(6).setListIndex(1);
    w.Command1_Click(6);
    w.T_3RW(7).setText("1");
    w.Command1_Click(7);
    EXPECT_EQ(link.calls, (std::vector<Call>{{"Set_4X_D1", 0, 0, 0x1006, 1},
                                             {"Set_4X_D1", 0, 0, 0x1006, 1},
                                             {"Get_4X_DX", 0, 0, 0x1006, 32},
                                             {"Set_4X_D1", 0, 0, 0x1007, 10},
                                             {"Set_4X_D1", 0, 0, 0x1007, 10}}));
    EXPECT_EQ(TempUnit, 0) << "the failed re-read keeps the selectors";
}

TEST_F(ConfigWindowTest, AFailedReReadKeepsTheSelectorsSoEntriesStayScaled)
{
    CONFIG1& w = open();
    // The re-read after writing row 16 takes TempUnit 0, InType1 14 and Dot1 2 from these
    // registers.
    param(6, 0);
    param(13, 14);
    param(16, 2);
    w.list(16).setListIndex(2);
    w.Command1_Click(16);
    settleLine();
    ASSERT_EQ(Dot1, 2);

    // When the second re-read fails, the block holds -8888 but the selectors keep their last good
    // values.
    link.failing = {"Get_4X_DX"};
    w.Command1_Click(16);
    settleLine();
    EXPECT_EQ(CfgReg[0], -8888);
    EXPECT_EQ(std::vector<int32_t>({TempUnit, InType1, Dot1, InType2, Dot2}),
              std::vector<int32_t>({0, 14, 2, 0, 0}));
    link.calls.clear();
    w.T_3RW(33).setText("25.5");
    // With Dot1 still 2, "25.5" goes out as 2550.
    w.Command1_Click(33);
    EXPECT_EQ(writes(), (Writes{{0x1021, 2550}})) << "not 26";
}

TEST_F(ConfigWindowTest, TheTitleBarCloseIsRefusedAndTheReturnOpensAFreshWindow)
{
    CONFIG1& w = open();
    w.show();
    // With CloseGuard set, the title-bar close is refused and the window stays loaded.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(loadedForm<CONFIG1>(), &w);
    int cancel = 0;
    w.Form_Unload(cancel);
    EXPECT_NE(cancel, 0);

    param(1, 1);
    w.Timer1.fire();
    // The changed list and the shown label must not carry over to the window that is opened next.
    w.list(1).setListIndex(1);
    w.Command11->click();
    EXPECT_EQ(loadedForm<CONFIG1>(), nullptr);
    EXPECT_FALSE(w.Timer1.Enabled());
    disposeUnloadedForms();

    // A window opened again is built fresh: first list entry, empty labels and zeroed CfgValues.
    CONFIG1& again = open();
    EXPECT_EQ(again.list(1).Text(), QString::fromUtf8("0:禁止锁定 "));
    EXPECT_TRUE(again.D_4W(1).text().isEmpty());
    EXPECT_EQ(again.CfgValues[1], 0);
}

// The electrical rows stand on tab 6.
TEST_F(ConfigWindowTest, AnElectricalDownBeforeTheFirstCycleTakesTheFactorOfTheInputType)
{
    CONFIG1& w = open();
    // Row 73 stands on tab 6.
    ASSERT_NE(w.row(73), nullptr) << "no electrical row 73 to press";
    // Before any cycle, ElectricalScale stays 0 and each write uses the factor of the current
    // InType1. "1.5" goes out as 150 with type 21 and 1500 with type 18.
    w.T_3RW(73).setText("1.5");
    InType1 = 21;
    w.Command1_Click(73);
    InType1 = 18;
    w.Command1_Click(73);
    EXPECT_EQ(w.ElectricalScale, 0);

    // Once shown, the factor of the latest showing holds until the next.
    InType1 = 21;
    // A cycle with type 21 sets the factor to 100. The next write keeps it even though InType1 is
    // now 18, so 1.5 goes out as 150 again.
    w.Timer1.fire();
    EXPECT_EQ(w.ElectricalScale, 100);
    InType1 = 18;
    w.Command1_Click(73);
    EXPECT_EQ(writes(), (Writes{{0x1049, 150}, {0x1049, 1500}, {0x1049, 150}}));
}

} // namespace
