// The status panel: what RefreshStatus makes of the poll image on the real
// labels of the main window.
#include "main_window_fixture.h"

#include "fake_link.h"
#include "main_window/status_tables.h"

#include <array>
#include <functional>
#include <set>
#include <string>

using status::ALARM_COLOR;
using status::NORMAL_COLOR;

namespace {

// Background colours expected of the labels, in the 0xRRGGBB form that rgbOf returns, as the
// yellow check further down shows.
constexpr std::uint32_t kPink = 0xFFC0FF;
constexpr std::uint32_t kCyan = 0xC0FFFF;

// One expected label: a name for failure messages, the accessor on the window, the UTF-8 text and
// the colour.
struct Shown {
    const char* label;
    std::function<QLabel&(ssqx&)> get;
    const char* text;
    std::uint32_t color;
};

// Fills both the label and get fields. LABEL(D_3W, 7) gives the name "D_3W(7)" by stringizing and
// literal concatenation, plus a lambda returning w.D_3W(7).
#define LABEL(array, i) #array "(" #i ")", [](ssqx & w) -> QLabel& { return w.array(i); }

} // namespace

using StatusPanel = MainWindowTest;

// No value is set before the refresh, so each label shows what RefreshStatus makes of the image
// the fixture leaves. The four fault labels D_2R(4) to D_2R(7) end up hidden.
TEST_F(StatusPanel, AllZeroImageShowsTheListedZeroLooks)
{
    w->RefreshStatus();
    const Shown expect[] = {
        {LABEL(D_3W, 0), "0", kPink},
        {LABEL(D_3W, 6), "0", kPink},
        {LABEL(D_3W, 7), "1无报警", NORMAL_COLOR},
        {LABEL(D_3W, 8), "2无报警", NORMAL_COLOR},
        {LABEL(D_3W, 11), "0", kPink},
        {LABEL(D_3W, 13), "0", kPink},
        {LABEL(D3WW, 0), "0", kCyan},
        {LABEL(D3XX, 0), "停止", kCyan},
        {LABEL(D3XX, 6), "0", kCyan},
        {LABEL(D3XX, 7), "无等待", kCyan},
        {LABEL(D_4W, 1), "0", kCyan},
        {LABEL(D_4W, 7), "停止", kCyan},
        {LABEL(D3WWP, 15), "0", kCyan},
        {LABEL(D_1RW, 0), "自动", kCyan},
        {LABEL(D_1RW, 1), "单点SV", NORMAL_COLOR},
        {LABEL(D_1RW, 2), "SV1", NORMAL_COLOR},
        {LABEL(D_1RW, 3), "Disable", NORMAL_COLOR},
        {LABEL(D_1RW, 6), "主整定关", NORMAL_COLOR},
        {LABEL(D_2R, 0), "报警一OFF", NORMAL_COLOR},
        {LABEL(D_2R, 1), "报警二OFF", NORMAL_COLOR},
        {LABEL(D_2R, 2), "DI1 OFF", NORMAL_COLOR},
        {LABEL(D_2R, 3), "DI2 OFF", NORMAL_COLOR},
    };
    // Each label is checked for both its text and its colour and is named in the message on
    // failure.
    for (const auto& e : expect) {
        EXPECT_EQ(e.get(*w).text(), QString::fromUtf8(e.text)) << e.label;
        EXPECT_EQ(rgbOf(&e.get(*w)), e.color) << e.label;
    }
    for (int k = 4; k <= 7; ++k)
        EXPECT_TRUE(w->D_2R(k).isHidden()) << "D_2R(" << k << ")";
}

// Before any RefreshStatus the labels keep their design captions, and the fault labels are
// visible.
TEST_F(StatusPanel, DesignCaptionsShowUntilTheFirstRefresh)
{
    EXPECT_EQ(w->D3XX(0).text(), "STOP");
    EXPECT_EQ(w->D3XX(5).text(), "8888");
    EXPECT_EQ(w->D_3W(7).text(), "报警1无报警");
    EXPECT_EQ(w->D_4W(7).text(), "程序模式");
    EXPECT_EQ(w->D_2R(1).text(), "报警二OFF");
    for (int k = 4; k <= 7; ++k)
        EXPECT_FALSE(w->D_2R(k).isHidden());
}

// Each coded label: a listed code sets its look, an unlisted one afterwards
// leaves that look in place.
TEST_F(StatusPanel, UnlistedCodesKeepTheLastListedLook)
{
    // set writes one code into the image and get reads the label that code drives. listed is a
    // code with a look; unlisted is a code without one.
    struct Case {
        const char* label;
        std::function<void(double)> set;
        std::function<QLabel&(ssqx&)> get;
        double listed;
        const char* text;
        std::uint32_t color;
        double unlisted;
    };
    const Case cases[] = {
        {"D_3W(7)", [](double v) { PVarr[7] = float(v); },
         [](ssqx& w) -> QLabel& { return w.D_3W(7); }, 3, "上偏差报警1", ALARM_COLOR, 12},
        {"D_3W(7)", [](double v) { PVarr[7] = float(v); },
         [](ssqx& w) -> QLabel& { return w.D_3W(7); }, 9, "PV1-PV2", ALARM_COLOR, -8888},
        {"D_3W(8)", [](double v) { PVarr[8] = float(v); },
         [](ssqx& w) -> QLabel& { return w.D_3W(8); }, 6, "断线报警2", ALARM_COLOR, 0.5},
        {"D3XX(0)", [](double v) { In3X4097[0] = int(v); },
         [](ssqx& w) -> QLabel& { return w.D3XX(0); }, 4, "结束", kCyan, 3},
        {"D3XX(7)", [](double v) { In3X4097[7] = int(v); },
         [](ssqx& w) -> QLabel& { return w.D3XX(7); }, 1, "偏差等待", kCyan, 2},
        {"D_4W(7)", [](double v) { Hold4XVal[7] = float(v); },
         [](ssqx& w) -> QLabel& { return w.D_4W(7); }, 8, "复位", kCyan, 5},
        {"D_4W(7)", [](double v) { Hold4XVal[7] = float(v); },
         [](ssqx& w) -> QLabel& { return w.D_4W(7); }, 16, "休眠", kCyan, -8888},
    };
    // Example: PVarr[7] = 3 makes D_3W(7) show 上偏差报警1 in ALARM_COLOR. The next refresh with 12, a
    // code the alarm table lacks, leaves both the text and the colour in place.
    for (const auto& c : cases) {
        // Reset per case, so that a code left by the previous case cannot supply the expected
        // look.
        resetProcessState();
        c.set(c.listed);
        w->RefreshStatus();
        c.set(c.unlisted);
        w->RefreshStatus();
        EXPECT_EQ(c.get(*w).text(), QString::fromUtf8(c.text))
            << c.label << " after " << c.unlisted;
        EXPECT_EQ(rgbOf(&c.get(*w)), c.color) << c.label;
    }
}

// With no listed code shown before, unlisted codes leave the design caption and the colour the
// window started with.
TEST_F(StatusPanel, UnlistedCodeOnANewWindowKeepsTheDesignCaption)
{
    PVarr[7] = 12;
    In3X4097[0] = 3;
    w->RefreshStatus();
    EXPECT_EQ(w->D_3W(7).text(), "报警1无报警");
    EXPECT_EQ(rgbOf(&w->D_3W(7)), kPink);
    EXPECT_EQ(w->D3XX(0).text(), "STOP");
}

// Starts with all coils at zero, so only coils 0, 1 and 6 and inputs 0 and 3 are on. Coil 2 stays
// zero, which is why SV1 is shown.
TEST_F(StatusPanel, CoilsAndInputsShowOnAndOff)
{
    CoilSt = {};
    CoilSt[0] = 1;
    CoilSt[1] = 1;
    CoilSt[6] = 1;
    DinSt[0] = 1;
    DinSt[3] = 1;
    w->RefreshStatus();
    EXPECT_EQ(w->D_1RW(0).text(), "手动");
    EXPECT_EQ(rgbOf(&w->D_1RW(0)), kCyan) << "the manual label keeps its colour";
    EXPECT_EQ(w->D_1RW(1).text(), "程序运行");
    EXPECT_EQ(rgbOf(&w->D_1RW(1)), ALARM_COLOR);
    EXPECT_EQ(w->D_1RW(2).text(), "SV1");
    EXPECT_EQ(w->D_1RW(6).text(), "主自整定开");
    EXPECT_EQ(w->D_2R(0).text(), "报警一ON");
    EXPECT_EQ(rgbOf(&w->D_2R(0)), ALARM_COLOR);
    EXPECT_EQ(w->D_2R(1).text(), "报警二OFF");
    EXPECT_EQ(w->D_2R(3).text(), "DI2 ON");
}

// For each fault input 4 to 7, the label shows its text in ALARM_COLOR at 1 and hides again at 0
// or 2. texts[k - 4] pairs each input with its text.
TEST_F(StatusPanel, FaultInputsAreShownOnlyWhileTheyAreOne)
{
    const char* texts[] = {"PV1开路", "PV1短路", "PV2开路", "PV2短路"};
    for (int k = 4; k <= 7; ++k) {
        DinSt[k] = 1;
        w->RefreshStatus();
        EXPECT_FALSE(w->D_2R(k).isHidden()) << k;
        EXPECT_EQ(w->D_2R(k).text(), QString::fromUtf8(texts[k - 4]));
        EXPECT_EQ(rgbOf(&w->D_2R(k)), ALARM_COLOR);
        DinSt[k] = 0;
        w->RefreshStatus();
        EXPECT_TRUE(w->D_2R(k).isHidden()) << k;
        DinSt[k] = 2; // anything but 1 hides
        w->RefreshStatus();
        EXPECT_TRUE(w->D_2R(k).isHidden()) << k;
        DinSt[k] = 1;
        w->RefreshStatus();
        EXPECT_FALSE(w->D_2R(k).isHidden()) << k;
    }
}

// Whole values show without decimals (100, 123, 3), others with theirs (45.5, -888.8, 25.5).
TEST_F(StatusPanel, ValuesShowInTheirTextForms)
{
    PVarr[1] = 45.5f;
    PVarr[0] = -888.8f;
    PVarr[13] = 100;
    In3X33[1] = 123;
    In3X4097[5] = -8888;
    Hold4XVal[2] = 25.5f;
    Hold4353Val[14] = 3;
    w->RefreshStatus();
    EXPECT_EQ(w->D_3W(1).text(), "45.5");
    EXPECT_EQ(w->D_3W(0).text(), "-888.8");
    EXPECT_EQ(w->D_3W(13).text(), "100");
    EXPECT_EQ(w->D3WW(1).text(), "123");
    EXPECT_EQ(w->D3XX(5).text(), "-8888");
    EXPECT_EQ(w->D_4W(2).text(), "25.5");
    EXPECT_EQ(w->D3WWP(14).text(), "3");
}

// A colour set on a process-value label before the refresh is still there after it.
TEST_F(StatusPanel, RefreshNeverSetsTheColourOfTheProcessValues)
{
    setBackColor(&w->D_3W(2), QColor(0xFF, 0xFF, 0x00)); // as the ruler cursor leaves it
    w->RefreshStatus();
    EXPECT_EQ(rgbOf(&w->D_3W(2)), 0xFFFF00u);
}

// A bit read that fails: its lamps keep their last text, greyed on the
// unknown colour, and the poll image keeps the bits of the read before; the
// next answered read brings their own colours back.
TEST_F(StatusPanel, LampsOfAFailedBitReadLookUnknownUntilTheNextAnsweredRead)
{
    // The poller reads its bits through this FakeLink. inputBytes and coilBytes are the answered
    // bytes, and any call named in failing fails.
    FakeLink link;
    Met1& poller = loadForm<Met1>();
    struct Lamp {
        const char* label;
        std::function<QLabel&(ssqx&)> get;
        const char* text; // of the bits answered: inputs 0x05, coils 0x02
        std::uint32_t color;
    };
    const Lamp lamps[] = {
        {LABEL(D_2R, 0), "报警一ON", ALARM_COLOR}, {LABEL(D_2R, 1), "报警二OFF", NORMAL_COLOR},
        {LABEL(D_2R, 2), "DI1 ON", ALARM_COLOR},   {LABEL(D_2R, 3), "DI2 OFF", NORMAL_COLOR},
        {LABEL(D_1RW, 0), "自动", kCyan},          {LABEL(D_1RW, 1), "程序运行", ALARM_COLOR},
        {LABEL(D_1RW, 2), "SV1", NORMAL_COLOR},    {LABEL(D_1RW, 6), "主整定关", NORMAL_COLOR},
    };
    const auto expectLamps = [&](bool known, const char* when) {
        for (const Lamp& l : lamps) {
            QLabel& label = l.get(*w);
            EXPECT_EQ(label.text(), QString::fromUtf8(l.text)) << l.label << " " << when;
            EXPECT_EQ(label.isEnabled(), known) << l.label << " " << when;
            EXPECT_EQ(rgbOf(&label), known ? l.color : status::UNKNOWN_COLOR)
                << l.label << " " << when;
        }
    };
    // 0x05 sets input bits 0 and 2, so alarm one and DI1 show ON. 0x02 sets coil bit 1, so among
    // the coil lamps only program run is on.
    link.inputBytes[0] = 0x05;
    link.coilBytes[0] = 0x02;
    poller.Timer1_Timer();
    // Each poll is followed by settleLine and then the refresh, so the labels come from what that
    // poll left.
    settleLine();
    w->RefreshStatus();
    expectLamps(true, "answered");

    struct Failure {
        const char* what;
        std::set<std::string> failing;
    };
    // Failures by link call: both bit reads, the inputs read alone, and the coils read alone.
    const Failure failures[] = {{"both", {"Get_1X_B16", "Get_0X_B16"}},
                                {"inputs", {"Get_1X_B16"}},
                                {"coils", {"Get_0X_B16"}}};
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        link.failing = f.failing;
        poller.Timer1_Timer();
        settleLine();
        w->RefreshStatus();
        // The bits of the answered read remain: 0x05 gives DinSt 1, 0, and 0x02 gives CoilSt 0, 1.
        const std::array<int32_t, 4> bits{DinSt[0], DinSt[1], CoilSt[0], CoilSt[1]};
        EXPECT_EQ(bits, (std::array<int32_t, 4>{1, 0, 0, 1})) << "the bytes stay";
        for (const Lamp& l : lamps) {
            // D_2R lamps come from the inputs read and D_1RW lamps from the coils read. Only lamps
            // whose own read failed turn disabled and unknown-coloured, and their text stays
            // unchanged.
            const bool input = std::string(l.label).starts_with("D_2R");
            const bool failed = f.failing.count(input ? "Get_1X_B16" : "Get_0X_B16") != 0;
            QLabel& label = l.get(*w);
            EXPECT_EQ(label.text(), QString::fromUtf8(l.text)) << l.label;
            EXPECT_EQ(label.isEnabled(), !failed) << l.label;
            EXPECT_EQ(rgbOf(&label), failed ? status::UNKNOWN_COLOR : l.color) << l.label;
        }
        // Each case ends with an answered read, so the next case starts from lamps in their own
        // colours.
        link.failing.clear();
        link.inputBytes[0] = 0x05;
        link.coilBytes[0] = 0x02;
        poller.Timer1_Timer();
        settleLine();
        w->RefreshStatus();
        expectLamps(true, "answered again");
    }
}
