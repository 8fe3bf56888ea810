// The configuration window against a fake link: its load, the read cycle's
// order and yields, the write cycle and the re-read of the scaling selectors.
#include "config_fixture.h"

#include <QAccessible>
#include <QCoreApplication>

namespace {

using Call = FakeLink::Call;
using Writes = std::vector<std::pair<int32_t, int32_t>>;

const std::vector<Call> kCycleReads = {
    {"Get_4X_DX", 0, 0, 0x1001, 32},
    {"Get_4X_DX", 0, 0, 0x1021, 32},
    {"Get_4X_DX", 0, 0, 0x1041, 32},
    {"Get_4X_DX", 0, 0, 0x1061, 16},
};

TEST_F(ConfigWindowTest, OpensWithItsFrameTabsAndEmptyLabels)
{
    CONFIG1& w = open();
    EXPECT_EQ(w.windowTitle(), "TZ7315 CONFIG ");
    EXPECT_TRUE(w.CloseGuard);
    EXPECT_TRUE(w.Timer1.Enabled());
    EXPECT_EQ(w.Timer1.Interval(), 1000);
    EXPECT_EQ(w.Frame1->title(), "CONFIG");
    ASSERT_EQ(w.SSTab2->Tabs(), 12);
    EXPECT_EQ(w.SSTab2->Tab(), 11) << "tab 12 shown at opening";
    EXPECT_EQ(w.SSTab2->TabCaption(0), "1.Instrument ");
    EXPECT_EQ(w.SSTab2->TabCaption(11), QString::fromUtf8("12.报警设定"));
    EXPECT_EQ(w.Label3(0).text(), QString::fromUtf8("功能参数设定"));
    EXPECT_EQ(w.Label3(4).text(), QString::fromUtf8("输入开关量点一动作指令"));
    EXPECT_EQ(w.Command11->text(), QString::fromUtf8(" Esc 返回"));
    EXPECT_EQ(w.ElectricalScale, 0);
    EXPECT_TRUE(link.calls.empty()) << "nothing read before the first tick";

    for (const auto& [i, label] : w.D_4W)
        EXPECT_TRUE(label->text().isEmpty()) << i;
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
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.SSTab2->row(r));
        ASSERT_NE(bar, nullptr);
        int tabs = 0;
        for (int c = 0; c < bar->childCount(); ++c)
            if (bar->child(c)->role() == QAccessible::PageTab) ++tabs;
        EXPECT_EQ(tabs, 6) << "row " << r;
    }
    EXPECT_EQ(w.SSTab2->row(1)->tabText(5), QString::fromUtf8("12.报警设定"));

    // A click on a tab of the other row shows its page.
    emit w.SSTab2->row(0)->tabBarClicked(0);
    EXPECT_EQ(w.SSTab2->Tab(), 0);
    EXPECT_TRUE(w.SSTab2->page(0)->isVisibleTo(&w));
    EXPECT_FALSE(w.SSTab2->page(11)->isVisibleTo(&w));
}

TEST_F(ConfigWindowTest, ReadsTheFourBlocksAndYieldsBetweenThem)
{
    CONFIG1& w = open();
    std::vector<std::string> log;
    link.onCall = [&](const Call& call) {
        log.push_back(call.op + " " + std::to_string(call.number));
        QMetaObject::invokeMethod(qApp, [&] { log.push_back("~"); }, Qt::QueuedConnection);
    };
    w.Timer1.fire();
    EXPECT_EQ(log, (std::vector<std::string>{"Get_4X_DX 4097", "~", "Get_4X_DX 4129", "~",
                                             "Get_4X_DX 4161", "~", "Get_4X_DX 4193"}));
    QCoreApplication::processEvents();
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
    EXPECT_EQ(w.CfgValues[7], 25);
    EXPECT_EQ(w.D_4W(1).text(), QString::fromUtf8("使能锁定"));
    EXPECT_EQ(w.D_4W(7).text(), "2.5");
    EXPECT_EQ(w.D_4W(13).text(), QString::fromUtf8(" 0Ω5000"));
    EXPECT_EQ(w.D_4W(18).text(), "30.0");
    EXPECT_EQ(w.D_4W(14).text(), "123.4");
    EXPECT_EQ(w.D_4W(39).text(), "-5");
    EXPECT_EQ(w.D_4W(2).text(), QString::fromUtf8("自动"));
    EXPECT_EQ(w.CfgValues[0], 0);
    EXPECT_EQ(w.CfgValues[113], 0);
}

TEST_F(ConfigWindowTest, WritesTheEntryByTheRowsCoding)
{
    CONFIG1& w = open();
    w.T_3RW(7).setText("0.15");
    w.Command1(7).click();
    w.T_3RW(10).setText("250.5");
    w.Command1_Click(10);
    w.T_3RW(14).setText("12abc");
    w.Command1_Click(14);
    w.list(16).setText("7");
    w.Command1_Click(16);
    EXPECT_EQ(writes(), (Writes{{0x1007, 2}, {0x100A, 2505}, {0x1010, 7}}));
}

} // namespace
