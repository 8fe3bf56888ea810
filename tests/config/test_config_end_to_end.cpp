// The configuration window against tz7315-sim on a pseudo-terminal, through
// the real liblinkra.so: the rows of tabs 6 to 12 and the network block read
// from the simulator's factory settings, a change of the main input type and
// what it does to the electrical values of the correction points.
#include "config_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class ConfigRowsOnTheSimulator : public ConfigSimTest {
protected:
    static std::string shown(CONFIG1& w, int index) { return w.D_4W(index).text().toStdString(); }
};

// Every row of tabs 6 to 12 and the network block as the factory settings
// show it: a K thermocouple in degrees Celsius with one decimal.
// clang-format off
const std::map<int, const char*> kFactory = {
    // tab 6
    {73, "2.5"}, {75, "5"}, {77, "7.5"}, {79, "10"}, {81, "12.5"}, {83, "15"}, {85, "17.5"},
    {87, "20"}, {74, "125"}, {76, "250"}, {78, "375"}, {80, "500"}, {82, "625"}, {84, "750"},
    {86, "875"}, {88, "1000"},
    // tab 7
    {89, "30"}, {90, "0"}, {91, "Close"}, {92, "2"},
    // tab 8
    {61, "19200BPS"}, {62, "偶校验"}, {63, "1"}, {64, "0"},
    // tabs 9 and 10
    {41, "继电器"}, {42, "反作用"}, {43, "4MA20"}, {44, "100.0"}, {45, "0.0"},
    {49, "继电器"}, {50, "反作用"}, {51, "4MA20"}, {52, "100.0"}, {53, "0.0"},
    // tab 11
    {57, "4MA20"}, {58, "1300"}, {59, "-200"}, {60, "变送测量值"},
    // tab 12
    {65, "上限报警1"}, {66, "下偏差报警2"}, {67, "禁止"}, {68, "常开"}, {69, "0"}, {70, "3"},
    // network block
    {95, "禁止"}, {96, "192"}, {97, "168"}, {98, "1"}, {99, "200"}, {100, "255"}, {101, "255"},
    {102, "255"}, {103, "0"}, {104, "192"}, {105, "168"}, {106, "1"}, {107, "1"},
};
// clang-format on

} // namespace

TEST_F(ConfigRowsOnTheSimulator, OutputAlarmCorrectionAndNetworkRowsShowTheFactorySettings)
{
    CONFIG1& w = loadForm<CONFIG1>();
    w.Timer1.fire();
    ASSERT_EQ(kFactory.size(), 57u);
    for (const auto& [index, text] : kFactory)
        EXPECT_EQ(shown(w, index), text) << "parameter " << index;
    EXPECT_EQ(w.ElectricalScale, 1000);
}

TEST_F(ConfigRowsOnTheSimulator, AMillivoltInputTypeShowsTheElectricalValuesInMillivolts)
{
    CONFIG1& w = loadForm<CONFIG1>();
    w.Timer1.fire();
    w.list(13).setListIndex(21); // "21:0MV100(0-100MV)"
    w.Command1_Click(13);
    EXPECT_TRUE(sim.took("write holding 4109 21"));
    EXPECT_EQ(InType1, 21) << "the scaling selectors re-read after the write";
    EXPECT_EQ(Dot1, 1);

    w.Timer1.fire();
    EXPECT_EQ(shown(w, 13), " 0MV100");
    EXPECT_EQ(w.ElectricalScale, 100);
    const std::map<int, const char*> millivolts = {{73, "25"},  {75, "50"},  {77, "75"},
                                                   {79, "100"}, {81, "125"}, {83, "150"},
                                                   {85, "175"}, {87, "200"}};
    for (const auto& [index, text] : millivolts)
        EXPECT_EQ(shown(w, index), text) << "parameter " << index;
    EXPECT_EQ(shown(w, 74), "125") << "the display values keep their one decimal";

    // An electrical entry is now in millivolts: one register step is 0.01 mV.
    w.T_3RW(73).setText("1.5");
    w.Command1_Click(73);
    EXPECT_TRUE(sim.took("write holding 4169 150"));
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 73), "1.5");

    // Back to the K thermocouple: the factor is 1000 again.
    w.list(13).setListIndex(0);
    w.Command1_Click(13);
    w.Timer1.fire();
    EXPECT_EQ(w.ElectricalScale, 1000);
    EXPECT_EQ(shown(w, 73), "0.15");
    EXPECT_EQ(shown(w, 75), "5");
}

// The controller keeps the low 16 bits of a value written; read back, a
// value above 32767 is negative.
TEST_F(ConfigRowsOnTheSimulator, AValueBeyondTheRegisterRangeIsNotSent)
{
    CONFIG1& w = loadForm<CONFIG1>();
    w.T_3RW(64).setText("40000");
    w.Command1_Click(64);
    w.T_3RW(64).setText("32767");
    w.Command1_Click(64);
    EXPECT_TRUE(sim.took("write holding 4160 32767"));
    EXPECT_FALSE(sim.took("write holding 4160 -25536"));
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 64), "32767");
}
