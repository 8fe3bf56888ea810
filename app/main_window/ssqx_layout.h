#pragma once
// The controls of the main window as data: kind, name and index, container,
// place in twips and design caption, and the lists with their entries. The
// window builds itself from these tables.
#include "platform/placement.h"

#include <cstdint>
#include <span>

namespace ssqx_layout {

inline constexpr int kClientWidth = 19380; // twips
inline constexpr int kClientHeight = 11085;

// The area left free for the trend chart (plot, its frame, cursor slider,
// axis labels, the "功能" buttons and the Y-range editor), in window twips.
inline constexpr TwipsRect kTrendArea{60, 2280, 14100, 8745};

enum class Kind {
    Frame,    // group box; its children are placed relative to it
    Label,    // fixed caption
    Value,    // value label of the status panel: framed, coloured, centred
    BigValue, // a value label in the large bold font
    Clock,    // the date and time labels
    Notice,   // the "not recording" label, hidden while the recorder records
    Button,   // command button
    Combo,    // editable drop-down list
    Option,   // option button
    Text,     // entry box
};

using Placement = layout_table::Placement<Kind>;
using layout_table::captionOf;

inline constexpr std::uint32_t kPink = 0xFFC0FF;  // process values
inline constexpr std::uint32_t kCyan = 0xC0FFFF;  // settings, PID, program, coils
inline constexpr std::uint32_t kPeach = 0xFFE0C0; // status inputs
inline constexpr std::uint32_t kWhite = 0xFFFFFF; // entry boxes

// In creation order: every frame comes before its children. Groups from top
// to bottom, left to right; inside a frame the place is relative to the
// frame. The trend takes kTrendArea, left of the panels.
using K = Kind;
// clang-format off
inline constexpr Placement kPlacements[] = {
    // Line set-up.
    {.kind = K::Frame, .name = "Frame2", .rect = {60, 60, 2100, 780}, .captions = "Port selection"},
    {.kind = K::Label, .name = "Label3", .first = 0, .parent = "Frame2",
     .rect = {120, 435, 850, 300}, .captions = "Com Port"},
    {.kind = K::Combo, .name = "Combo1", .parent = "Frame2", .rect = {1000, 390, 1000, 330}},
    {.kind = K::Frame, .name = "Frame3", .rect = {2220, 60, 2800, 780}, .captions = "Baud Rate"},
    {.kind = K::Label, .name = "Label3", .first = 1, .parent = "Frame3",
     .rect = {120, 435, 900, 300}, .captions = "Band rate"},
    {.kind = K::Combo, .name = "Combo5", .parent = "Frame3", .rect = {1060, 390, 1600, 330}},
    {.kind = K::Frame, .name = "Frame4",
     .rect = {5080, 60, 2820, 780}, .captions = "\r\nVerification mode"},
    {.kind = K::Option, .name = "Option2", .first = 0, .count = 3, .parent = "Frame4",
     .rect = {120, 420, 860, 300}, .step = {.dx = 900}, .captions = "NONE|Odd|Even"},
    {.kind = K::Frame, .name = "Frame5",
     .rect = {7960, 60, 1780, 780}, .captions = "\r\nModule address"},
    {.kind = K::Label, .name = "Label3", .first = 2, .parent = "Frame5",
     .rect = {120, 435, 700, 300}, .captions = "Address"},
    {.kind = K::Combo, .name = "Combo2", .parent = "Frame5", .rect = {860, 390, 860, 330}},
    {.kind = K::Button, .name = "Command9", .rect = {9800, 150, 1000, 330}, .captions = "Open"},
    {.kind = K::Button, .name = "Command10", .rect = {9800, 510, 1000, 330}, .captions = "Close"},

    // Pages and leaving, then the clock.
    {.kind = K::Button, .name = "Command14",
     .rect = {10900, 150, 1500, 330}, .captions = "Curve Set"},
    {.kind = K::Button, .name = "Command15",
     .rect = {12460, 150, 1500, 330}, .captions = "Alarm Set"},
    {.kind = K::Button, .name = "Command16", .rect = {14020, 150, 1500, 330}, .captions = "PID"},
    {.kind = K::Button, .name = "Command22",
     .rect = {15580, 150, 1500, 330}, .captions = "PID Group"},
    {.kind = K::Button, .name = "Command24",
     .rect = {10900, 510, 1500, 330}, .captions = "OUT Guoup"},
    {.kind = K::Button, .name = "Command21", .rect = {12460, 510, 1500, 330}, .captions = "CONFIG"},
    {.kind = K::Button, .name = "Command29",
     .rect = {14020, 510, 1500, 330}, .captions = "Historical curve"},
    {.kind = K::Button, .name = "Command1", .rect = {15580, 510, 1500, 330}, .captions = "Exit"},
    {.kind = K::Clock, .name = "Label2", .first = 9, .count = 2,
     .rect = {17200, 150, 2100, 330}, .step = {.dy = 360}},

    // The top band: process values, settings with their entry boxes, mode coils.
    {.kind = K::Frame, .name = "Frame1", .rect = {60, 900, 19260, 1320}},
    {.kind = K::Label, .name = "Label1", .first = 0, .count = 5, .parent = "Frame1",
     .rect = {120, 150, 1400, 300}, .step = {.dx = 1500}, .captions = "t.PV|t.OP|t.SV|PV1|PV2值"},
    {.kind = K::BigValue, .name = "D_3W", .first = 0, .count = 5, .parent = "Frame1",
     .rect = {120, 480, 1400, 660}, .step = {.dx = 1500}, .captions = "0", .back = kPink},
    {.kind = K::Label, .name = "Label1", .first = 5, .count = 3, .parent = "Frame1",
     .rect = {7700, 150, 700, 330}, .step = {.dy = 380}, .captions = "OP值|SV1 |SV2 "},
    {.kind = K::Value, .name = "D_3W", .first = 5, .count = 2, .parent = "Frame1",
     .rect = {8450, 530, 1100, 330}, .step = {.dy = 380}, .captions = "0", .back = kPink},
    {.kind = K::Value, .name = "D_4W", .first = 1, .count = 3, .parent = "Frame1",
     .rect = {9600, 150, 1100, 330}, .step = {.dy = 380}, .captions = "0", .back = kCyan},
    {.kind = K::Text, .name = "T_3RW", .first = 1, .count = 3, .parent = "Frame1",
     .rect = {10750, 150, 1100, 330}, .step = {.dy = 380}, .back = kWhite},
    {.kind = K::Button, .name = "Command25", .parent = "Frame1",
     .rect = {11900, 150, 800, 330}, .captions = "OP"},
    {.kind = K::Button, .name = "Command11", .parent = "Frame1",
     .rect = {11900, 530, 800, 330}, .captions = "SV1"},
    {.kind = K::Button, .name = "Command17", .parent = "Frame1",
     .rect = {11900, 910, 800, 330}, .captions = "SV2"},
    {.kind = K::Value, .name = "D_1RW", .first = 0, .count = 4, .parent = "Frame1",
     .rect = {12900, 150, 1180, 420}, .step = {.dx = 1260}, .captions = "手自动|0", .back = kCyan},
    {.kind = K::Value, .name = "D_1RW", .first = 6, .parent = "Frame1",
     .rect = {17940, 150, 1180, 420}, .captions = "0", .back = kCyan},
    {.kind = K::Button, .name = "Command19", .parent = "Frame1",
     .rect = {12900, 720, 1180, 400}, .captions = "A/M"},
    {.kind = K::Button, .name = "Command12", .parent = "Frame1",
     .rect = {14160, 720, 1180, 400}, .captions = "FIX/PROG"},
    {.kind = K::Button, .name = "Command18", .parent = "Frame1",
     .rect = {15420, 720, 1180, 400}, .captions = "SV1/2"},
    {.kind = K::Button, .name = "Command28", .parent = "Frame1",
     .rect = {16680, 720, 1180, 400}, .captions = "STBY"},
    {.kind = K::Button, .name = "Command20", .parent = "Frame1",
     .rect = {17940, 720, 1180, 400}, .captions = "AT"},

    // Right of the trend, first column: PID in use, program run, program commands.
    {.kind = K::Frame, .name = "Frame6", .rect = {14220, 2280, 2520, 2460}, .captions = "State"},
    {.kind = K::Label, .name = "Label12", .first = 0, .count = 7, .parent = "Frame6",
     .rect = {120, 300, 1300, 270}, .step = {.dy = 300},
     .captions = "当前PID组|主比例带|主积分|主微分|副比例带|副积分|副微分"},
    {.kind = K::Value, .name = "D3WW", .first = 0, .count = 7, .parent = "Frame6",
     .rect = {1440, 300, 960, 270}, .step = {.dy = 300}, .captions = "0", .back = kCyan},
    {.kind = K::Frame, .name = "Frame7", .rect = {14220, 4800, 2520, 3090}, .captions = "PROGRAM "},
    {.kind = K::Label, .name = "Label12", .first = 7, .count = 9, .parent = "Frame7",
     .rect = {120, 300, 1300, 270}, .step = {.dy = 300},
     .captions = "State|Targe PV|Targe SV|Targe Seg|Seg REM time|Tot REM Time|Cycle times\r\n|"
                 "偏差等待状态|SEG Cycle"},
    {.kind = K::Value, .name = "D3XX", .first = 0, .count = 9, .parent = "Frame7",
     .rect = {1440, 300, 960, 270}, .step = {.dy = 300},
     .captions = "STOP|888|999|SEG 1|555|8888|0", .back = kCyan},
    {.kind = K::Frame, .name = "Frame8", .rect = {14220, 7950, 2520, 2280}},
    {.kind = K::Value, .name = "D_4W", .first = 5, .count = 3, .parent = "Frame8",
     .rect = {120, 150, 1100, 300}, .step = {.dy = 700}, .captions = "跳段|工艺号|程序模式", .back = kCyan},
    {.kind = K::Combo, .name = "Combo6", .parent = "Frame8", .rect = {120, 480, 1100, 330}},
    {.kind = K::Combo, .name = "Combo4", .parent = "Frame8", .rect = {120, 1180, 1100, 330}},
    {.kind = K::Combo, .name = "Combo3", .parent = "Frame8", .rect = {120, 1880, 1100, 330}},
    {.kind = K::Button, .name = "Command30", .parent = "Frame8",
     .rect = {1300, 480, 1100, 330}, .captions = "跳段选择"},
    {.kind = K::Button, .name = "Command27", .parent = "Frame8",
     .rect = {1300, 1180, 1100, 330}, .captions = "Tech Set"},
    {.kind = K::Button, .name = "Command13", .parent = "Frame8",
     .rect = {1300, 1880, 1100, 330}, .captions = "Prog Func"},

    // Second column: PID parameters, alarms and status inputs, valve and target.
    {.kind = K::Frame, .name = "Frame9", .rect = {16800, 2280, 2520, 5160}, .captions = "PID"},
    {.kind = K::Label, .name = "Label13", .first = 0, .count = 16, .parent = "Frame9",
     .rect = {120, 300, 1300, 270}, .step = {.dy = 300},
     .captions = "比例带1|积分1|微分1|控制回差1|开关周期1|比例带2|积分2|微分2|控制回差2|开关周期2|"
                 "冷却死区|微分滤波系数|分组PID设定|分段PID设定值|上过冲抑制|下过冲抑制"},
    {.kind = K::Value, .name = "D3WWP", .first = 0, .count = 16, .parent = "Frame9",
     .rect = {1440, 300, 960, 270}, .step = {.dy = 300}, .captions = "0", .back = kCyan},
    {.kind = K::Frame, .name = "Frame10", .rect = {16800, 7500, 2520, 1860}, .captions = "ALM"},
    {.kind = K::Value, .name = "D_3W", .first = 7, .count = 2, .parent = "Frame10",
     .rect = {120, 300, 1130, 300}, .step = {.dx = 1150},
     .captions = "报警1无报警|报警2无报警", .back = kPink},
    {.kind = K::Value, .name = "D_2R", .first = 0, .count = 2, .parent = "Frame10",
     .rect = {120, 660, 1130, 270}, .step = {.dx = 1150},
     .captions = "报警一OFF|报警二OFF", .back = kPeach},
    {.kind = K::Value, .name = "D_2R", .first = 2, .count = 2, .parent = "Frame10",
     .rect = {120, 930, 1130, 270}, .step = {.dx = 1150}, .captions = "报警二OFF", .back = kPeach},
    {.kind = K::Value, .name = "D_2R", .first = 4, .count = 2, .parent = "Frame10",
     .rect = {120, 1200, 1130, 270}, .step = {.dx = 1150}, .captions = "报警二OFF", .back = kPeach},
    {.kind = K::Value, .name = "D_2R", .first = 6, .count = 2, .parent = "Frame10",
     .rect = {120, 1470, 1130, 270}, .step = {.dx = 1150}, .captions = "报警二OFF", .back = kPeach},
    {.kind = K::Label, .name = "Label1", .first = 8, .count = 3,
     .rect = {16800, 9420, 1300, 300}, .step = {.dy = 330}, .captions = "阀门上限|阀门下限|TARGE Value"},
    {.kind = K::Value, .name = "D_3W", .first = 11, .count = 3,
     .rect = {18140, 9420, 1180, 300}, .step = {.dy = 330}, .captions = "0", .back = kPink},

    // Below the program commands: what keeps the recorder from recording.
    {.kind = K::Notice, .name = "Label14", .rect = {14220, 10290, 2520, 735}},
};
// clang-format on
static_assert(layout_table::parentsComeFirst(kPlacements));

// A list of the main window: its entries in order and the one selected at
// load. Numbered lists (no explicit entries) hold "from " to "to ", each
// number followed by one blank.
struct List {
    const char* name;
    std::span<const char* const> entries;
    int from, to;
    int selected;
};

inline constexpr const char* kBaud[] = {"0:4800 BPS",    "1:9600 BPS",    "2:19200 BPS",
                                        "3: 38400 BPS",  "4: 57600 BPS",  "5: 115200 BPS",
                                        "6: 230400 BPS", "7: 460800 BPS", "8: 921600 BPS"};
inline constexpr const char* kProgramCommands[] = {"0:停止 ", "1:运行 ", "2:暂停 ", "4:结束 "};

// In the order the window's load fills them.
inline constexpr List kLists[] = {
    {"Combo5", kBaud, 0, 0, 2},
    {"Combo4", {}, 0, 8, 0},
    {"Combo1", {}, 1, 20, 0},
    {"Combo2", {}, 1, 16, 0},
    {"Combo3", kProgramCommands, 0, 0, 0},
    {"Combo6", {}, 1, 24, 0},
};

} // namespace ssqx_layout
