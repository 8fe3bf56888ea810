// The rows of tabs 6 to 12 and the network block in the window, on the fake
// link: what "DOWN" writes from an entry and what the read cycle shows for a
// register value.
#include "config_fixture.h"
#include "core/numbers.h"

#include <QCoreApplication>

namespace {

using Writes = std::vector<std::pair<int32_t, int32_t>>;

// Types an entry into row `index` (its box or its list) and presses "DOWN".
void press(CONFIG1& w, int index, const char* entry)
{
    if (w.T_3RW.contains(index))
        w.T_3RW(index).setText(QString::fromUtf8(entry));
    else
        w.list(index).setText(QString::fromUtf8(entry));
    w.Command1_Click(index);
}

std::string shown(CONFIG1& w, int index)
{
    return w.D_4W(index).text().toStdString();
}

} // namespace

TEST_F(ConfigWindowTest, OutputRowsWriteTheirEntriesByCoding)
{
    struct Case {
        int index;
        const char* entry;
        int32_t inType1;
        std::optional<int32_t> written; // empty: nothing written
    };
    const Case cases[] = {
        {44, "2.5", 0, 25},
        {44, "0.25", 0, 2}, // 2.5 after the single step, to the even 2
        {52, "0.15", 0, 2}, // 0.15 held in single precision is a hair above
        {89, "30", 0, 300},
        {89, "0.25", 0, 2}, // double precision: 2.5 exactly, to the even 2
        {90, "0.15", 0, 2}, // 1.5 in double precision, to the even 2
        {92, "2", 0, 20},
        // Where the two precisions part: 1.15 is 11.4999998 in single and
        // 11.5 in double precision, 2.45 is 24.5000005 and 24.5.
        {44, "1.15", 0, 11},
        {89, "1.15", 0, 12},
        {53, "2.45", 0, 25},
        {92, "2.45", 0, 24},
        {58, "abc", 0, {}}, // a main-scaled row takes only a complete number
        {58, "12abc", 0, {}},
        {58, "250.5", 0, 2505},
        {69, "", 0, {}},
        {74, "125", 0, 1250},
        {63, "abc", 0, 0},
        {63, "12abc", 0, 12},
        {96, "", 0, 0},
        {107, "256", 0, 256}, // no range check
        {70, "2.5", 0, 2},
        {41, "7", 0, 7}, // a typed code is written like a chosen one
        {41, "abc", 0, 0},
        {66, "11:ABS(PV1-PV2) ", 0, 11},
        {95, "1:MODBUS TCP ", 0, 1},
        {73, "1.5", 18, 1500}, // electrical values in mA and V: one step 0.001
        {73, "1.5", 21, 150},  // and in mV for the millivolt types: one step 0.01 mV
        {75, "2.5", 0, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.entry);
        link.calls.clear();
        InType1 = c.inType1;
        CONFIG1& w = open();
        press(w, c.index, c.entry);
        const Writes expected = c.written ? Writes{{0x1000 + c.index, *c.written}} : Writes{};
        EXPECT_EQ(writes(), expected);
        EXPECT_EQ(link.calls.size(), expected.size())
            << "no row of these tabs re-reads the scaling";
        w.CloseGuard = false;
        w.unload();
        disposeUnloadedForms();
    }
}

TEST_F(ConfigWindowTest, OutputRowsShowRegisterValuesByCoding)
{
    struct Case {
        int index;
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {44, 25, "2.5"},
        {45, 20, "2.0"},
        {52, 0, "0.0"},
        {53, 1000, "100.0"},
        {89, 300, "30"},
        {90, 25, "2.5"},
        {92, 20, "2"},
        {58, 13000, "1300"},
        {59, -2000, "-200"},
        {69, 25, "2.5"},
        {74, 1250, "125"},
        {63, 247, "247"},
        {64, -8888, "-8888"},
        {96, -25536, "-25536"}, // above 32767 at the controller
        {41, 3, "可控硅"},
        {49, 0, "线性电流"},
        {50, 1, "正作用"},
        {57, 2, "0MA20"},
        {60, 5, "PV值（PV1-PV2）"},
        {61, 2, "19200BPS"},
        {62, 1, "奇校验"},
        {65, 3, "上偏差报警1"},
        {66, 3, "上偏差报警2"},
        {67, 1, "允许上电报警解除"},
        {68, 1, "常闭"},
        {91, 2, "No Act"},
        {95, 1, "Modbus TCP"},
        {73, 1234, "1.234"},
        {87, -8888, "-8.888"},
    };
    CONFIG1& w = open();
    for (const Case& c : cases)
        param(c.index, c.value);
    w.Timer1.fire();
    QCoreApplication::processEvents();
    for (const Case& c : cases)
        EXPECT_EQ(shown(w, c.index), c.text) << c.index << " = " << c.value;

    param(65, 8);
    param(66, 8);
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 65), "段闭合指示");
    EXPECT_EQ(shown(w, 66), "段闭合指示");
}

TEST_F(ConfigWindowTest, ACodeWithoutTextLeavesTheLabel)
{
    CONFIG1& w = open();
    param(41, 7);
    param(66, 12);
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 41), "") << "empty right after opening";
    EXPECT_EQ(shown(w, 66), "");
    param(41, 2);
    param(66, 6);
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 41), "晶体管");
    EXPECT_EQ(shown(w, 66), "加热器断线报警2");
    param(41, 7);
    param(66, -1);
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 41), "晶体管");
    EXPECT_EQ(shown(w, 66), "加热器断线报警2");
    EXPECT_EQ(w.list(41).Text(), QString::fromUtf8("0:线性电流输出 "))
        << "lists never follow the controller";
}

// The electrical values follow the main input type as it stands when they
// are shown, and "DOWN" uses the factor of their latest showing.
TEST_F(ConfigWindowTest, ElectricalRowsTakeTheirFactorFromTheInputType)
{
    CONFIG1& w = open();
    param(73, 1500);
    param(74, 1250);
    InType1 = 18;
    Dot1 = 1;
    w.Timer1.fire();
    EXPECT_EQ(w.ElectricalScale, 1000);
    EXPECT_EQ(shown(w, 73), "1.5");
    EXPECT_EQ(shown(w, 74), "125");

    InType1 = 21; // as a scaling re-read after writing the input type leaves it
    Dot1 = 2;
    press(w, 73, "1.5");
    EXPECT_EQ(writes(), (Writes{{0x1049, 1500}})) << "the factor of the latest showing";
    w.Timer1.fire();
    EXPECT_EQ(w.ElectricalScale, 100);
    EXPECT_EQ(shown(w, 73), "15");
    EXPECT_EQ(shown(w, 74), "12.5") << "display values by the main scaling";
    press(w, 73, "1.5");
    EXPECT_EQ(writes().back(), (std::pair<int32_t, int32_t>{0x1049, 150}));
}

TEST_F(ConfigWindowTest, ElectricalDownBeforeTheFirstCycleUsesTheInputTypeAtOnce)
{
    InType1 = 22;
    CONFIG1& w = open();
    ASSERT_EQ(w.ElectricalScale, 0);
    press(w, 81, "2");
    EXPECT_EQ(writes(), (Writes{{0x1051, 200}}));
}

// After the third block the read cycle shows rows 95 and 96 before it reads
// the last block, whose rows follow it.
TEST_F(ConfigWindowTest, NetworkRowsStraddleTheLastRead)
{
    CONFIG1& w = open();
    param(95, 1);
    param(96, 192);
    param(97, 168);
    param(107, 1);
    std::vector<std::string> atLastRead;
    link.onCall = [&](const FakeLink::Call& call) {
        if (call.number == 0x1061)
            atLastRead = {shown(w, 95), shown(w, 96), shown(w, 97), shown(w, 107)};
    };
    w.Timer1.fire();
    EXPECT_EQ(atLastRead, (std::vector<std::string>{"Modbus TCP", "192", "", ""}));
    EXPECT_EQ(shown(w, 97), "168");
    EXPECT_EQ(shown(w, 107), "1");
}

TEST_F(ConfigWindowTest, AFailedBlockShowsItsFailureValueDecoded)
{
    CONFIG1& w = open();
    param(44, 1000);
    param(65, 1);
    w.Timer1.fire();
    link.failing.insert("Get_4X_DX");
    w.Timer1.fire();
    EXPECT_EQ(shown(w, 44), "-888.8");
    EXPECT_EQ(shown(w, 89), "-888.8");
    EXPECT_EQ(shown(w, 65), "上限报警1") << "a code without text keeps the label";
    EXPECT_EQ(shown(w, 63), "-8888");
    EXPECT_EQ(shown(w, 73), "-8.888");
    EXPECT_EQ(shown(w, 58), "-888.8");
}

TEST_F(ConfigWindowTest, OutputRowsOpenWithTheirDesignTexts)
{
    CONFIG1& w = open();
    const std::pair<int, const char*> texts[] = {
        {70, "3"},    {89, "2"},    {90, "2"},    {92, "2"},    {96, "192"},  {97, "168"},
        {98, "1"},    {99, "200"},  {100, "255"}, {101, "255"}, {102, "255"}, {103, "0"},
        {104, "192"}, {105, "168"}, {106, "1"},   {107, "1"},   {44, ""},     {73, ""},
    };
    for (const auto& [index, text] : texts)
        EXPECT_EQ(w.T_3RW(index).text().toStdString(), text) << index;
    for (int index : {41, 42, 43, 49, 50, 51, 57, 60, 61, 62, 65, 66, 67, 68, 91, 95})
        EXPECT_EQ(EntryCode(w.list(index).Text()), 0) << index;
    EXPECT_EQ(w.list(66).ListCount(), 12);
    EXPECT_EQ(w.list(60).ListCount(), 8);
}
