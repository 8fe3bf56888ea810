// Every way an operator's entry reaches a holding register, with the values
// at the ends of the register's range: -32768 and 32767 are sent as they
// are, one beyond either end is refused before anything is sent (the link
// would send only its low 16 bits, another number).
#include "close_form.h"
#include "config/config1.h"
#include "core/state.h"
#include "fake_link.h"
#include "main_window/ssqx.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "platform/window_platform.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One typed entry and the value it must write. An empty sent means the entry is refused and
// nothing is written.
struct Boundary {
    const char* entry;
    std::optional<int32_t> sent;
};
using Boundaries = std::array<Boundary, 4>;

// Every scaling selector 0: the main and the auxiliary input show one decimal.
constexpr Boundaries kWhole{{{"32767", 32767}, {"-32768", -32768}, {"32768", {}}, {"-32769", {}}}};
// One decimal: "3276.7" is 32767 tenths, the register's top, and "3276.8" would be 32768, one past
// it.
constexpr Boundaries kTenths{
    {{"3276.7", 32767}, {"-3276.8", -32768}, {"3276.8", {}}, {"-3276.9", {}}}};
// For typed list codes, the number before the colon is the code, so "32767:x" writes 32767.
constexpr Boundaries kCodes{
    {{"32767:x", 32767}, {"-32768", -32768}, {"32768:x", {}}, {"-32769", {}}}};
// Three decimals: "32.767" is 32767 thousandths.
constexpr Boundaries kThousandths{
    {{"32.767", 32767}, {"-32.768", -32768}, {"32.768", {}}, {"-32.769", {}}}};
// The grids' temperatures are made whole before the scaling: 3276.7 is 3277.
constexpr Boundaries kGridTemperature{
    {{"3276", 32760}, {"-3276", -32760}, {"3276.7", {}}, {"-3277", {}}}};

// One way an entry reaches a register: the register, its boundaries, and a function that types the
// text and raises the handler that writes it.
struct EntryPath {
    const char* name;
    int32_t reg;
    Boundaries boundaries;
    void (*enter)(const QString& text);
};

template <class Window> Window& window()
{
    return loadForm<Window>();
}

// Each path raises its handler in one of three ways: key code 13 to a KeyPress handler, a
// LostFocus handler, or a button's Click handler.
const EntryPath kPaths[] = {
    {"PIDC_MainScaled", 0x1101, kTenths,
     [](const QString& t) {
         window<PIDC>().T_3RW(0).setText(t);
         window<PIDC>().Command1_Click(0);
     }},
    {"PIDC_WholeNumber", 0x1102, kWhole,
     [](const QString& t) {
         window<PIDC>().T_3RW(1).setText(t);
         window<PIDC>().Command1_Click(1);
     }},
    {"PIDC_Tenths", 0x1103, kTenths,
     [](const QString& t) {
         window<PIDC>().T_3RW(2).setText(t);
         window<PIDC>().Command1_Click(2);
     }},
    {"PID1_WholeNumberOnEnter", 0x1401, kWhole,
     [](const QString& t) {
         PID1& page = window<PID1>();
         page.Text1C(0).setText(t);
         // 13 is the carriage return, the Enter key.
         int key = 13;
         page.Text1C_KeyPress(0, key);
     }},
    {"PID1_TenthsOnLeaving", 0x1403, kTenths,
     [](const QString& t) {
         window<PID1>().Text1C(2).setText(t);
         window<PID1>().Text1C_LostFocus(2);
     }},
    {"ALM1_MainScaled", 0x101, kTenths,
     [](const QString& t) {
         window<ALM1>().T_3RW(256).setText(t);
         window<ALM1>().T_3RW_LostFocus(256);
     }},
    {"ALM1_WholeNumber", 0x103, kWhole,
     [](const QString& t) {
         window<ALM1>().T_3RW(258).setText(t);
         window<ALM1>().T_3RW_LostFocus(258);
     }},
    {"ALM1_AuxScaled", 0x107, kTenths,
     [](const QString& t) {
         window<ALM1>().T_3RW(262).setText(t);
         window<ALM1>().T_3RW_LostFocus(262);
     }},
    {"ALM1_Tenths", 0x108, kTenths,
     [](const QString& t) {
         window<ALM1>().T_3RW(263).setText(t);
         window<ALM1>().T_3RW_LostFocus(263);
     }},
    {"Tech_ScaledSetting", 0x2002, kTenths,
     [](const QString& t) {
         window<Tech>().TextA(1).setText(t);
         window<Tech>().Command1_Click(1);
     }},
    {"Tech_WholeSetting", 0x2004, kWhole,
     [](const QString& t) {
         window<Tech>().TextA(3).setText(t);
         window<Tech>().Command1_Click(3);
     }},
    {"Tech_TypedListCode", 0x2001, kCodes,
     [](const QString& t) {
         window<Tech>().CB1->setText(t);
         window<Tech>().Command1b_Click();
     }},
    {"Tech_TypedCurve", 7, kCodes,
     [](const QString& t) {
         window<Tech>().Combo4->setText(t);
         window<Tech>().Command27_Click();
     }},
    {"Tech_GridTemperature", 0x2011, kGridTemperature,
     [](const QString& t) {
         Tech& page = window<Tech>();
         // The cell at 1, 1 is clicked before Text1 is typed in; the path's register is the one
         // written for that cell.
         page.Flxg->click(1, 1);
         page.Text1->setText(t);
         int key = 13;
         page.Text1_KeyPress(key);
     }},
    {"Fenzuout1_TypedEnable", 0x1201, kCodes,
     [](const QString& t) {
         Fenzuout1& page = window<Fenzuout1>();
         page.Combo30->setText(t);
         // QLineEdit::setText does not raise textEdited, so the signal is emitted by hand, as
         // typing would raise it.
         emit page.Combo30->lineEdit()->textEdited(t);
         page.Combo30_LostFocus();
     }},
    {"Fenzuout1_GridTemperature", 0x1202, kGridTemperature,
     [](const QString& t) {
         Fenzuout1& page = window<Fenzuout1>();
         page.MSFlexGrid1->click(1, 1);
         page.Text1->setText(t);
         int key = 13;
         page.Text1_KeyPress(key);
     }},
    {"CONFIG1_Code", 0x1001, kCodes,
     [](const QString& t) {
         window<CONFIG1>().list(1).setText(t);
         window<CONFIG1>().Command1_Click(1);
     }},
    {"CONFIG1_Tenths", 0x1007, kTenths,
     [](const QString& t) {
         window<CONFIG1>().T_3RW(7).setText(t);
         window<CONFIG1>().Command1_Click(7);
     }},
    {"CONFIG1_TenthsDouble", 0x1059, kTenths,
     [](const QString& t) {
         window<CONFIG1>().T_3RW(89).setText(t);
         window<CONFIG1>().Command1_Click(89);
     }},
    {"CONFIG1_MainScaled", 0x1021, kTenths,
     [](const QString& t) {
         window<CONFIG1>().T_3RW(33).setText(t);
         window<CONFIG1>().Command1_Click(33);
     }},
    {"CONFIG1_MainScaledLeading", 0x100A, kTenths,
     [](const QString& t) {
         window<CONFIG1>().T_3RW(10).setText(t);
         window<CONFIG1>().Command1_Click(10);
     }},
    {"CONFIG1_AuxScaled", 0x1019, kTenths,
     [](const QString& t) {
         window<CONFIG1>().T_3RW(25).setText(t);
         window<CONFIG1>().Command1_Click(25);
     }},
    {"CONFIG1_Plain", 0x1040, kWhole,
     [](const QString& t) {
         window<CONFIG1>().T_3RW(64).setText(t);
         window<CONFIG1>().Command1_Click(64);
     }},
    {"CONFIG1_Electrical", 0x1049, kThousandths,
     [](const QString& t) {
         window<CONFIG1>().T_3RW(73).setText(t);
         window<CONFIG1>().Command1_Click(73);
     }},
    {"ssqx_TypedProgramCommand", 8, kCodes,
     [](const QString& t) {
         window<ssqx>().Combo3->setText(t);
         window<ssqx>().Command13_Click();
     }},
    {"ssqx_TypedCurve", 7, kCodes,
     [](const QString& t) {
         window<ssqx>().Combo4->setText(t);
         window<ssqx>().Command27_Click();
     }},
    {"ssqx_TypedSegment", 6, kCodes,
     [](const QString& t) {
         window<ssqx>().Combo6->setText(t);
         window<ssqx>().Command30_Click();
     }},
};

// Each path loads its own window, so this fixture does not use MainWindowTest. Its set-up only
// points VEXTRAL_DRIVES at the test's own directory and resets the process state.
class EntryRange : public testing::TestWithParam<EntryPath> {
protected:
    void SetUp() override
    {
        setenv("VEXTRAL_DRIVES", drives.path().c_str(), 1);
        resetProcessState();
    }

    void TearDown() override
    {
        // Every window that any path may load is closed, whichever one this path used, and the
        // unloaded ones are then disposed of.
        closeForm<PIDC>();
        closeForm<PID1>();
        closeForm<ALM1>();
        closeForm<Tech>();
        closeForm<Fenzuout1>();
        closeForm<CONFIG1>();
        closeForm<ssqx>();
        disposeUnloadedForms();
        unsetenv("VEXTRAL_DRIVES");
    }

    TempDir drives;
    FakeLink link;
};

TEST_P(EntryRange, TheEndsOfTheRegisterAreSentAndBeyondThemNothing)
{
    const EntryPath& path = GetParam();
    for (const Boundary& b : path.boundaries) {
        // Failures name the entry under test.
        SCOPED_TRACE(b.entry);
        // Clearing between entries keeps each expectation to that entry's own writes.
        link.calls.clear();
        path.enter(QString::fromUtf8(b.entry));
        std::vector<std::pair<int32_t, int32_t>> expected;
        // A refused entry expects no holding write at all, not merely a different value.
        if (b.sent) expected.push_back({path.reg, *b.sent});
        EXPECT_EQ(link.holdingWrites(), expected);
    }
}

// Each instance is named after its path, such as PIDC_MainScaled; the names hold only letters,
// digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(EveryEntryPath, EntryRange, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<EntryPath>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
