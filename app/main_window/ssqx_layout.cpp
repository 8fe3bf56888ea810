/*
 * Holds the main window's control placements and its list contents as constant tables private to
 * this file, and hands them out read-only through placements() and lists(). Each placement row
 * gives kind, name, first array index, count, container, place in twips, the step between array
 * elements, the captions split at "|", then an optional back colour and font. The window builds
 * its controls from these rows in order, so a frame's row must come before any row that names it
 * as parent. Each list row pairs a list name with fixed entries or a numbered range, plus the
 * entry selected at load.
 */
#include "main_window/ssqx_layout.h"

namespace ssqx_layout {
namespace {

// Back colours of the value labels and entry boxes, grouped by what each label shows; rows without
// one keep the platform's default colour.
constexpr std::uint32_t kPink = 0xFFC0FF;  // process values
constexpr std::uint32_t kCyan = 0xC0FFFF;  // settings, PID, program, coils
constexpr std::uint32_t kPeach = 0xFFE0C0; // status inputs
constexpr std::uint32_t kWhite = 0xFFFFFF; // entry boxes

using K = Kind;
// In the index column, kOne marks a single control that is not an array element, such as Frame2 or
// Combo1; these rows always have a count of 1.
constexpr int kOne = -1; // a single control, not an array element
// Only the five D_3W process values in the top band, the row ending with kBig, are shown in the
// large font.
constexpr auto kBig = Font::Large;

// Groups from top to bottom, left to right; inside a frame the place is
// relative to the frame. The trend takes kTrendArea, left of the panels.
const Placement kPlacements[] = {
    // Line set-up.
    {K::Frame, "Frame2", kOne, 1, nullptr, 60, 60, 2100, 780, 0, 0, "Port selection"},
    {K::Label, "Label3", 0, 1, "Frame2", 120, 435, 850, 300, 0, 0, "Com Port"},
    {K::Combo, "Combo1", kOne, 1, "Frame2", 1000, 390, 1000, 330, 0, 0, ""},
    {K::Frame, "Frame3", kOne, 1, nullptr, 2220, 60, 2800, 780, 0, 0, "Baud Rate"},
    {K::Label, "Label3", 1, 1, "Frame3", 120, 435, 900, 300, 0, 0, "Band rate"},
    {K::Combo, "Combo5", kOne, 1, "Frame3", 1060, 390, 1600, 330, 0, 0, ""},
    {K::Frame, "Frame4", kOne, 1, nullptr, 5080, 60, 2820, 780, 0, 0, "\r\nVerification mode"},
    {K::Option, "Option2", 0, 3, "Frame4", 120, 420, 860, 300, 900, 0, "NONE|Odd|Even"},
    {K::Frame, "Frame5", kOne, 1, nullptr, 7960, 60, 1780, 780, 0, 0, "\r\nModule address"},
    {K::Label, "Label3", 2, 1, "Frame5", 120, 435, 700, 300, 0, 0, "Address"},
    {K::Combo, "Combo2", kOne, 1, "Frame5", 860, 390, 860, 330, 0, 0, ""},
    {K::Button, "Command9", kOne, 1, nullptr, 9800, 150, 1000, 330, 0, 0, "Open"},
    {K::Button, "Command10", kOne, 1, nullptr, 9800, 510, 1000, 330, 0, 0, "Close"},

    // Pages and leaving, then the clock.
    {K::Button, "Command14", kOne, 1, nullptr, 10900, 150, 1500, 330, 0, 0, "Curve Set"},
    {K::Button, "Command15", kOne, 1, nullptr, 12460, 150, 1500, 330, 0, 0, "Alarm Set"},
    {K::Button, "Command16", kOne, 1, nullptr, 14020, 150, 1500, 330, 0, 0, "PID"},
    {K::Button, "Command22", kOne, 1, nullptr, 15580, 150, 1500, 330, 0, 0, "PID Group"},
    {K::Button, "Command24", kOne, 1, nullptr, 10900, 510, 1500, 330, 0, 0, "OUT Guoup"},
    {K::Button, "Command21", kOne, 1, nullptr, 12460, 510, 1500, 330, 0, 0, "CONFIG"},
    {K::Button, "Command29", kOne, 1, nullptr, 14020, 510, 1500, 330, 0, 0, "Historical curve"},
    {K::Button, "Command1", kOne, 1, nullptr, 15580, 510, 1500, 330, 0, 0, "Exit"},
    {K::Clock, "Label2", 9, 2, nullptr, 17200, 150, 2100, 330, 0, 360, ""},

    // The top band: process values, settings with their entry boxes, mode coils.
    {K::Frame, "Frame1", kOne, 1, nullptr, 60, 900, 19260, 1320, 0, 0, ""},
    {K::Label, "Label1", 0, 5, "Frame1", 120, 150, 1400, 300, 1500, 0, "t.PV|t.OP|t.SV|PV1|PV2值"},
    {K::Value, "D_3W", 0, 5, "Frame1", 120, 480, 1400, 660, 1500, 0, "0", kPink, kBig},
    {K::Label, "Label1", 5, 3, "Frame1", 7700, 150, 700, 330, 0, 380, "OP值|SV1 |SV2 "},
    {K::Value, "D_3W", 5, 2, "Frame1", 8450, 530, 1100, 330, 0, 380, "0", kPink},
    {K::Value, "D_4W", 1, 3, "Frame1", 9600, 150, 1100, 330, 0, 380, "0", kCyan},
    {K::Text, "T_3RW", 1, 3, "Frame1", 10750, 150, 1100, 330, 0, 380, "", kWhite},
    {K::Button, "Command25", kOne, 1, "Frame1", 11900, 150, 800, 330, 0, 0, "OP"},
    {K::Button, "Command11", kOne, 1, "Frame1", 11900, 530, 800, 330, 0, 0, "SV1"},
    {K::Button, "Command17", kOne, 1, "Frame1", 11900, 910, 800, 330, 0, 0, "SV2"},
    {K::Value, "D_1RW", 0, 4, "Frame1", 12900, 150, 1180, 420, 1260, 0, "手自动|0", kCyan},
    {K::Value, "D_1RW", 6, 1, "Frame1", 17940, 150, 1180, 420, 0, 0, "0", kCyan},
    {K::Button, "Command19", kOne, 1, "Frame1", 12900, 720, 1180, 400, 0, 0, "A/M"},
    {K::Button, "Command12", kOne, 1, "Frame1", 14160, 720, 1180, 400, 0, 0, "FIX/PROG"},
    {K::Button, "Command18", kOne, 1, "Frame1", 15420, 720, 1180, 400, 0, 0, "SV1/2"},
    {K::Button, "Command28", kOne, 1, "Frame1", 16680, 720, 1180, 400, 0, 0, "STBY"},
    {K::Button, "Command20", kOne, 1, "Frame1", 17940, 720, 1180, 400, 0, 0, "AT"},

    // Right of the trend, first column: PID in use, program run, program commands.
    {K::Frame, "Frame6", kOne, 1, nullptr, 14220, 2280, 2520, 2460, 0, 0, "State"},
    {K::Label, "Label12", 0, 7, "Frame6", 120, 300, 1300, 270, 0, 300,
     "当前PID组|主比例带|主积分|主微分|副比例带|副积分|副微分"},
    {K::Value, "D3WW", 0, 7, "Frame6", 1440, 300, 960, 270, 0, 300, "0", kCyan},
    {K::Frame, "Frame7", kOne, 1, nullptr, 14220, 4800, 2520, 3090, 0, 0, "PROGRAM "},
    {K::Label, "Label12", 7, 9, "Frame7", 120, 300, 1300, 270, 0, 300,
     "State|Targe PV|Targe SV|Targe Seg|Seg REM time|Tot REM Time|Cycle times\r\n|偏差等待状态|"
     "SEG Cycle"},
    {K::Value, "D3XX", 0, 9, "Frame7", 1440, 300, 960, 270, 0, 300, "STOP|888|999|SEG 1|555|8888|0",
     kCyan},
    {K::Frame, "Frame8", kOne, 1, nullptr, 14220, 7950, 2520, 2280, 0, 0, ""},
    {K::Value, "D_4W", 5, 3, "Frame8", 120, 150, 1100, 300, 0, 700, "跳段|工艺号|程序模式", kCyan},
    {K::Combo, "Combo6", kOne, 1, "Frame8", 120, 480, 1100, 330, 0, 0, ""},
    {K::Combo, "Combo4", kOne, 1, "Frame8", 120, 1180, 1100, 330, 0, 0, ""},
    {K::Combo, "Combo3", kOne, 1, "Frame8", 120, 1880, 1100, 330, 0, 0, ""},
    {K::Button, "Command30", kOne, 1, "Frame8", 1300, 480, 1100, 330, 0, 0, "跳段选择"},
    {K::Button, "Command27", kOne, 1, "Frame8", 1300, 1180, 1100, 330, 0, 0, "Tech Set"},
    {K::Button, "Command13", kOne, 1, "Frame8", 1300, 1880, 1100, 330, 0, 0, "Prog Func"},

    // Second column: PID parameters, alarms and status inputs, valve and target.
    {K::Frame, "Frame9", kOne, 1, nullptr, 16800, 2280, 2520, 5160, 0, 0, "PID"},
    {K::Label, "Label13", 0, 16, "Frame9", 120, 300, 1300, 270, 0, 300,
     "比例带1|积分1|微分1|控制回差1|开关周期1|比例带2|积分2|微分2|控制回差2|开关周期2|冷却死区|"
     "微分滤波系数|分组PID设定|分段PID设定值|上过冲抑制|下过冲抑制"},
    {K::Value, "D3WWP", 0, 16, "Frame9", 1440, 300, 960, 270, 0, 300, "0", kCyan},
    {K::Frame, "Frame10", kOne, 1, nullptr, 16800, 7500, 2520, 1860, 0, 0, "ALM"},
    {K::Value, "D_3W", 7, 2, "Frame10", 120, 300, 1130, 300, 1150, 0, "报警1无报警|报警2无报警",
     kPink},
    {K::Value, "D_2R", 0, 2, "Frame10", 120, 660, 1130, 270, 1150, 0, "报警一OFF|报警二OFF",
     kPeach},
    {K::Value, "D_2R", 2, 2, "Frame10", 120, 930, 1130, 270, 1150, 0, "报警二OFF", kPeach},
    {K::Value, "D_2R", 4, 2, "Frame10", 120, 1200, 1130, 270, 1150, 0, "报警二OFF", kPeach},
    {K::Value, "D_2R", 6, 2, "Frame10", 120, 1470, 1130, 270, 1150, 0, "报警二OFF", kPeach},
    {K::Label, "Label1", 8, 3, nullptr, 16800, 9420, 1300, 300, 0, 330,
     "阀门上限|阀门下限|TARGE Value"},
    {K::Value, "D_3W", 11, 3, nullptr, 18140, 9420, 1180, 300, 0, 330, "0", kPink},
};

// Command9 takes the leading number of Combo5's text as BaudIndex, so the number before the colon
// is what is used, not the rate itself. The list's selected index 2 shows "2:19200 BPS" at load,
// which gives BaudIndex 2. The blank after the colon in the later entries still gives 3 to 8 as
// leading numbers.
constexpr const char* kBaud[] = {"0:4800 BPS",    "1:9600 BPS",    "2:19200 BPS",
                                 "3: 38400 BPS",  "4: 57600 BPS",  "5: 115200 BPS",
                                 "6: 230400 BPS", "7: 460800 BPS", "8: 921600 BPS"};
// Combo3 lists the program commands, and Command13 writes its text to the ProgramCommand register.
// The leading numbers run 0, 1, 2, 4, so from the fourth entry on the list index no longer equals
// the number.
constexpr const char* kProgramCommands[] = {"0:停止 ", "1:运行 ", "2:暂停 ", "4:结束 "};

// In the order the window's load fills them.
const List kLists[] = {
    {"Combo5", kBaud, 0, 0, 2},
    {"Combo4", {}, 0, 8, 0},
    {"Combo1", {}, 1, 20, 0},
    {"Combo2", {}, 1, 16, 0},
    {"Combo3", kProgramCommands, 0, 0, 0},
    {"Combo6", {}, 1, 24, 0},
};

} // namespace

// Returns a view over the placement table, which lives for the whole program, so the span stays
// valid for as long as the caller keeps it; rows come in creation order.
std::span<const Placement> placements()
{
    // The array converts to the span with its full length, so every row is included.
    return kPlacements;
}

// Returns the list table in the order the window's load fills it. A row with no entries is
// numbered: Combo1 with from 1 and to 20 holds twenty entries, and its selected value 0 picks the
// first one.
std::span<const List> lists()
{
    // Like placements(), this is a view over static data; the caller must not keep a span longer
    // than the program runs.
    return kLists;
}

} // namespace ssqx_layout
