// The configuration window against tz7315-sim on a pseudo-terminal, through
// the real liblinkra.so: every tab's rows read from the controller's factory
// settings, and an input type written and its scaling taken up.
#include "config_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ConfigOnTheSimulator : public ConfigSimTest {
protected:
    QString shown(CONFIG1& w, int i) { return w.D_4W(i).text(); }
};

TEST_F(ConfigOnTheSimulator, ReadsTheFactorySettingsAndTakesUpANewInputType)
{
    CONFIG1& w = showForm<CONFIG1>();
    w.Timer1.fire();
    const std::pair<int, const char*> factory[] = {
        {1, "禁止锁定"},   {2, "自动/手动/待机"},
        {3, "SV1/PROG"},   {4, "SV1/SV2"},
        {5, "程序段模式"}, {6, "摄氏度"},
        {7, "1.0"},        {8, "单输出"},
        {9, "经典PID"},    {10, "1300"},
        {11, "-200"},      {13, "K(-200~1300)"},
        {14, "1300"},      {15, "-200"},
        {16, "XXXX.X"},    {17, "异常转预置"},
        {18, "0.0"},       {19, "0"},
        {20, "内部补偿"},  {21, "禁止"},
        {23, "禁止使用"},  {24, "K(-200~1300)"},
        {25, "1300"},      {26, "-200"},
        {27, "XXXX.X"},    {28, "异常转预置"},
        {29, "0.0"},       {30, "0"},
        {33, "0"},         {34, "0"},
        {37, "无"},        {38, "无"},
        {39, "0"},
    };
    for (const auto& [i, text] : factory)
        EXPECT_EQ(shown(w, i), QString::fromUtf8(text)) << "parameter " << i;

    // A millivolt input with two decimals: the limits follow at the next cycle.
    w.list(13).setListIndex(21);
    w.Command1_Click(13);
    w.list(16).setListIndex(2);
    w.Command1_Click(16);
    settleLine();
    EXPECT_EQ(InType1, 21);
    EXPECT_EQ(Dot1, 2);
    const std::vector<std::string> writes = sim.writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[writes.size() - 2], "write holding 4109 21");
    EXPECT_EQ(writes.back(), "write holding 4112 2");

    if (w.row(73)) library.Set_4X_D1(1, 1, 0x1049, 1500);
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 13), QString::fromUtf8(" 0MV100"));
    EXPECT_EQ(shown(w, 16), "XXX.XX");
    EXPECT_EQ(shown(w, 14), "130");
    EXPECT_EQ(shown(w, 10), "130");
    if (w.row(73)) {
        EXPECT_EQ(w.ElectricalScale, 100);
        EXPECT_EQ(shown(w, 73), "15") << "1500 in 0.01 mV";
    }

    // A set-point limit typed in the new scaling goes out with two decimals.
    w.T_3RW(10).setText("100.5");
    w.Command1_Click(10);
    EXPECT_EQ(sim.writes().back(), "write holding 4106 10050");
}

} // namespace
