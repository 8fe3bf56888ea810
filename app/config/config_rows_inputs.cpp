// The rows of tabs 1 to 5: the instrument functions, the main and the
// auxiliary input, the dual-sensor switch points and the digital inputs
// (parameters 1 to 39), with the lists they use.
#include "config/config_rows.h"

namespace config {
namespace {

using enum ParamCoding;

// Combo0
constexpr const char* keyLockEntries[] = {
    "0:禁止锁定 ",
    "1:使能锁定 ",
};
// Each text pairs a code with its wording; the codes here are 0 and 1, the same numbers that lead
// the two entries above.
constexpr CodeText keyLockTexts[] = {
    {0, "禁止锁定"},
    {1, "使能锁定"},
};
// The list joins the entries, each led by its code and a colon, to the texts matched by code; the
// KeyLock row on tab 1 is its only user, through Combo0.
constexpr CodeList keyLock{keyLockEntries, keyLockTexts};

// Combo2
constexpr const char* panelAutoManualEntries[] = {
    "0:自动 ",
    "1:自动/手动",
    "2:自动/手动/待机",
};
// Codes 0 to 2 run in the same order as the entries, so the entry at index n and the text of code
// n name the same choice.
constexpr CodeText panelAutoManualTexts[] = {
    {0, "自动"},
    {1, "自动/手动"},
    {2, "自动/手动/待机"},
};
// Used only by the PanelAutoManual row on tab 1, through Combo2.
constexpr CodeList panelAutoManual{panelAutoManualEntries, panelAutoManualTexts};

// Combo3
constexpr const char* panelProgramEntries[] = {
    "0:FIX SV1 ",
    "1:PROG ",
    "2:SV1/PROG",
};
// The texts drop the code, the colon and the trailing space that the entries carry: entry "1:PROG
// " against text "PROG".
constexpr CodeText panelProgramTexts[] = {
    {0, "FIX SV1"},
    {1, "PROG"},
    {2, "SV1/PROG"},
};
// Used only by the PanelProgram row, through Combo3.
constexpr CodeList panelProgram{panelProgramEntries, panelProgramTexts};

// Combo4
constexpr const char* panelSvEntries[] = {
    "0:FIX SV1 ",
    "1:FIX SV2 ",
    "2:SV1/SV2 ",
};
// Laid out like panelProgramTexts: code 0 is FIX SV1 in both lists, while codes 1 and 2 name other
// choices.
constexpr CodeText panelSvTexts[] = {
    {0, "FIX SV1"},
    {1, "FIX SV2"},
    {2, "SV1/SV2"},
};
// Used only by the PanelSv row, through Combo4.
constexpr CodeList panelSv{panelSvEntries, panelSvTexts};

// Combo31
constexpr const char* programModeEntries[] = {
    "0:单点SV运行 ",
    "1:程序段模式 ",
};
// The text of code 0 names both SV1 and SV2 where its entry does not, so a text need not agree
// word for word with its entry.
constexpr CodeText programModeTexts[] = {
    {0, "单点SV1/SV2模式"},
    {1, "程序段模式"},
};
// Used only by the ProgramMode row on tab 1, through Combo31.
constexpr CodeList programMode{programModeEntries, programModeTexts};

// Combo5
constexpr const char* tempUnitEntries[] = {
    "0:摄氏度 ",
    "1:华氏度 ",
    "2:绝对温度 ",
};
// Three codes, 0 to 2, one for each temperature unit offered.
constexpr CodeText tempUnitTexts[] = {
    {0, "摄氏度"},
    {1, "华氏度"},
    {2, "绝对温度"},
};
// Used only by the TempUnit row, through Combo5.
constexpr CodeList tempUnit{tempUnitEntries, tempUnitTexts};

// Combo6
constexpr const char* controlModeEntries[] = {
    "0:单输出 ", "1:加热制冷 ", "2:无反馈阀控 ", "3:有反馈阀控 ", "4:大小火控制 ",
};
// Only code 1 is worded differently from its entry; the texts of codes 0 and 2 to 4 repeat their
// entries.
constexpr CodeText controlModeTexts[] = {
    {0, "单输出"}, {1, "双输出"}, {2, "无反馈阀控"}, {3, "有反馈阀控"}, {4, "大小火控制"},
};
// Used only by the ControlMode row, through Combo6, with five codes from 0 to 4.
constexpr CodeList controlMode{controlModeEntries, controlModeTexts};

// Combo7
constexpr const char* pidAlgorithmEntries[] = {
    "0:经典PID ",
    "1:PV微分PID ",
    "2:无超调PID ",
};
// Codes 0 to 2 match the entries' leading numbers one for one.
constexpr CodeText pidAlgorithmTexts[] = {
    {0, "经典PID"},
    {1, "PV微分PID"},
    {2, "无超调PID"},
};
// Used only by the PidAlgorithm row, through Combo7.
constexpr CodeList pidAlgorithm{pidAlgorithmEntries, pidAlgorithmTexts};

// Combo1
constexpr const char* inputTypeEntries[] = {
    "0:K(-200-1300)",
    "1:S(0-1700) ",
    "2:R(0-1700) ",
    "3:T(-200-400) ",
    "4:E(0-1000) ",
    "5:J(0-1200) ",
    "6:B(400-1800) ",
    "7:N(0-1300) ",
    "8 WRe325(0-2300)",
    "9:WRe526(0-2300) ",
    "10:Cu50(-50-150)",
    "11:PT100(-200-850) ",
    "12:PT500(-200-850) ",
    "13:PT1000(-200-850) ",
    "14:0Ω80(0～80Ω) ",
    "15:0Ω400(0～400Ω) ",
    "16:0Ω4000(0～4000Ω) ",
    "17:0MA10(0～10MA) ",
    "18:0MA20(0～20MA) ",
    "19:4MA20(4-20MA) ",
    "20:0MV20(0-20MV) ",
    "21:0MV100(0-100MV)",
    "22:正负20MV(-20-+20MV) ",
    "23:正负100MV(-100-+100MV)",
    "24:0V1(0-1V) ",
    "25:0V2(0-2V) ",
    "26:0V5(0-5V) ",
    "27:1V5(1-5V) ",
    "28:0V10(0-+10V) ",
    "29:2V10(2-+10V) ",
    "30:正负5V(-5-+5V) ",
    "31:正负10V(-10-+10V) ",
};
// Thirty-two codes, 0 to 31, set four to a line; the auxiliary input's row keeps these texts but
// replaces the ones for codes 15 and 31 through auxInputTypeTexts.
constexpr CodeText inputTypeTexts[] = {
    {0, "K(-200~1300)"},     {1, "S(0~1700)"},      {2, "R(0~1700)"},      {3, "T(-200~400)"},
    {4, "E(0~1000)"},        {5, "J(0~1200)"},      {6, "B(400~1800)"},    {7, "N(0~1300)"},
    {8, "WRe325(0~2300)"},   {9, "WRe526(0~2300)"}, {10, "Cu50(-50-150)"}, {11, "PT100(-200-850)"},
    {12, "PT500(-200-850)"}, {13, "PT1000   "},     {14, " 0Ω80 "},        {15, " 0Ω400 "},
    {16, " 0Ω5000"},         {17, " 0MA10"},        {18, " 0MA20"},        {19, " 4MA20"},
    {20, " 0MV20"},          {21, " 0MV100"},       {22, " 正负20MV"},     {23, " 正负100MV"},
    {24, "  0V1"},           {25, " 0V2"},          {26, " 0V5"},          {27, " 1V5"},
    {28, " 0V10"},           {29, " 2V10"},         {30, " 正负5V"},       {31, " 正负10V"},
};
// Shared by InputType1 on tab 2 (Combo1) and InputType2 on tab 3 (Combo11), so a change here
// alters the list of both inputs.
constexpr CodeList inputType{inputTypeEntries, inputTypeTexts};

// Combo8
constexpr const char* decimalPointEntries[] = {
    "0:XXXXX ", "1:XXXX.X ", "2:XXX.XX ", "3:XX.XXX ", "4:X.XXXX ",
};
// Each code gives the number of digits after the point: code 2 is XXX.XX, with two.
constexpr CodeText decimalPointTexts[] = {
    {0, "XXXXX"}, {1, "XXXX.X"}, {2, "XXX.XX"}, {3, "XX.XXX"}, {4, "X.XXXX"},
};
// Shared by DecimalPoint1 (Combo8) and DecimalPoint2 (Combo12).
constexpr CodeList decimalPoint{decimalPointEntries, decimalPointTexts};

// Combo9
constexpr const char* inputFaultEntries[] = {
    "0:转预置输出值",
    "1:维持开路输出 ",
};
// Both texts are worded differently from their entries.
constexpr CodeText inputFaultTexts[] = {
    {0, "异常转预置"},
    {1, "保持开路输出"},
};
// Shared by InputFault1 (Combo9) and InputFault2 (Combo13); the second row supplies its own entry
// 0 through auxInputFaultEntries.
constexpr CodeList inputFault{inputFaultEntries, inputFaultTexts};

// Combo10
constexpr const char* coldJunctionEntries[] = {
    "0:内部补偿",
    "1:0度补偿 ",
    "2:45度补偿 ",
    "3:50度补偿",
};
// Four codes, 0 to 3: code 0 is internal compensation, and codes 1 to 3 fix the reference at 0, 45
// and 50 degrees.
constexpr CodeText coldJunctionTexts[] = {
    {0, "内部补偿"},
    {1, "0度补偿"},
    {2, "45度补偿"},
    {3, "50度补偿"},
};
// Used only by the ColdJunction row on tab 2; the auxiliary input on tab 3 has no such row.
constexpr CodeList coldJunction{coldJunctionEntries, coldJunctionTexts};

// Combo17
constexpr const char* multipointEntries[] = {
    "0:禁止 ",
    "1:允许 ",
};
// Two codes: 0 forbids and 1 allows.
constexpr CodeText multipointTexts[] = {
    {0, "禁止"},
    {1, "允许"},
};
// Used only by the Multipoint row on tab 2, through Combo17.
constexpr CodeList multipoint{multipointEntries, multipointTexts};

// Combo32
constexpr const char* auxFunctionEntries[] = {
    "0:禁止 ",        "1:加热器断线报警 ",  "2:阀位反馈 ", "3:远程SV ", "4:双输入高低温切换 ",
    "5:双传感器冗余", "6:PV和PV2偏差报警 ",
};
// Seven codes, 0 to 6, in code order in both arrays; only the texts of codes 2 and 5 repeat their
// entries, and the others are reworded.
constexpr CodeText auxFunctionTexts[] = {
    {0, "禁止使用"},       {1, "加热器断线测量"}, {2, "阀位反馈"},       {3, "远程SV设定"},
    {4, "双传感高低切换"}, {5, "双传感器冗余"},   {6, "双输入偏差报警"},
};
// Used only by the AuxFunction row, the first row on tab 3.
constexpr CodeList auxFunction{auxFunctionEntries, auxFunctionTexts};

// Combo14
constexpr const char* digitalInputEntries[] = {
    "0:无 ",
    "1:手动/自动 ",
    "2:遥控设定 ",
    "3:自整定 ",
    "4:加键 ",
    "5:减键 ",
    "6:运行程序 ",
    "7:暂停 ",
    "8:停止 ",
    "9:跳步 ",
    "10:待机缓启动（闭合待机、断开缓启动） ",
    "11:切换SV(闭合SV2/断开SV1) ",
    "12:工艺选择 ",
    "13:待机(闭合待机) ",
    "14:按键锁定(闭合锁定) ",
    "15:曲线5倍速快速运行 ",
    "16:曲线10倍速快速运行 ",
    "17:曲线20倍速快速运行 ",
    "18:曲线30倍速快速运行 ",
};
// Nineteen codes, 0 to 18, in entry order; codes 15 to 18 use short FAST texts for the speed
// factors their entries spell out.
constexpr CodeText digitalInputTexts[] = {
    {0, "无"},
    {1, "手动自动"},
    {2, "遥控设定"},
    {3, "自整定"},
    {4, "作为加键"},
    {5, "作为减键"},
    {6, "运行程序"},
    {7, "暂停"},
    {8, "停止"},
    {9, "转跳步"},
    {10, "待机缓启动（闭合待机、断开缓启动）"},
    {11, "切换SV(闭合SV2/断开SV1)"},
    {12, "工艺号选择"},
    {13, "待机（闭合待机）"},
    {14, "按键锁定（闭合锁定）"},
    {15, "FAST:5X"},
    {16, "FAST:10X"},
    {17, "FAST:20X"},
    {18, "FAST:30X"},
};
// Shared by both digital-input rows on tab 5: DigitalInput1 (Combo14) and DigitalInput2 (Combo15).
constexpr CodeList digitalInput{digitalInputEntries, digitalInputTexts};

// Row 24 shares the input types of row 13 but words two codes otherwise.
constexpr CodeText auxInputTypeTexts[] = {
    {15, " 0Ω400"},
    {31, " 正负10V\""},
};
// Row 28 shares the fault actions of row 17 but words entry 0 otherwise.
constexpr EntryText auxInputFaultEntries[] = {{0, "0:转输出预置值 "}};

// Tabs 1 to 4 stand in the same columns; tab 5's help labels are wider for
// the long list of the digital inputs' functions.
using layout_table::RowColumns;
// clang-format off
constexpr RowColumns kColumns{
    .caption = {120, 2055}, .value = {2220, 1545}, .entry = {3960, 2115}, .button = {6150, 855},
    .help = {7140, 6600}, .firstTop = 1350, .pitch = 440};
// Equal to kColumns in every place except the help width, 7050 against 6600, so tab 5's help
// reaches 7140 + 7050 = 14190 twips rather than 13740.
constexpr RowColumns kDigitalInputColumns{
    .caption = {120, 2055}, .value = {2220, 1545}, .entry = {3960, 2115}, .button = {6150, 855},
    .help = {7140, 7050}, .firstTop = 1350, .pitch = 440};
// clang-format on
constexpr const RowColumns* C = &kColumns;
// C points at kColumns for every row of tabs 1 to 4, and D at kDigitalInputColumns for the three
// rows of tab 5; each row stores only the pointer, and the static storage of both objects keeps it
// valid.
constexpr const RowColumns* D = &kDigitalInputColumns;

// clang-format off
constexpr ConfigRow kRows[] = {
    // Tab 1 "1.Instrument "
    {.reg = parameter("KeyLock"), .tab = 1, .columns = C, .line = 0, .name = "按键锁定功能",
     .combo = "Combo0", .list = &keyLock, .help = "0-禁止,1-允许，临时解锁密码：7158"},
    {.reg = parameter("PanelAutoManual"), .tab = 1, .columns = C, .line = 1, .name = "面板自动/手动使能",
     .combo = "Combo2", .list = &panelAutoManual, .help = "0-自动，1-手动/自动，2-自动/手动/待机"},
    {.reg = parameter("PanelProgram"), .tab = 1, .columns = C, .line = 2, .name = "面板SV1/PRG使能",
     .combo = "Combo3", .list = &panelProgram, .help = "0-FIX SV，1-PROG，2- SV1/PROG"},
    {.reg = parameter("PanelSv"), .tab = 1, .columns = C, .line = 3, .name = "面板SV1/SV2使能",
     .combo = "Combo4", .list = &panelSv, .help = "0-FIX SV1，1-FIX SV2, 2-SV1/SV2"},
    {.reg = parameter("ProgramMode"), .tab = 1, .columns = C, .line = 4, .name = "单点程序选择",
     .combo = "Combo31", .list = &programMode, .help = "0-无程序单点模式，1-程序段模式"},
    {.reg = parameter("TempUnit"), .tab = 1, .columns = C, .line = 5, .name = "单位转换",
     .combo = "Combo5", .list = &tempUnit, .help = "0-摄氏度，1-华氏度，2-绝对温度"},
    {.reg = parameter("InputFilter"), .tab = 1, .columns = C, .line = 6, .name = "数字滤波时间",
     .help = "0.1-100.0 S"},
    {.reg = parameter("ControlMode"), .tab = 1, .columns = C, .line = 7, .name = "控制方式",
     .combo = "Combo6", .list = &controlMode,
     .help = "0-单输出，1-双输出， 2-无反馈阀门控制，3有反馈阀门控制，4-大小火控制(第二输出为继电器，"
             "输出值大于等于3.0%后保持导通状态)"},
    {.reg = parameter("PidAlgorithm"), .tab = 1, .columns = C, .line = 8, .name = "PIDC",
     .combo = "Combo7", .list = &pidAlgorithm,
     .help = "0-经典PID ,1-PV微分PID,2-无超调PID (适用于单点或者曲线不剧烈变化场合）"},
    {.reg = parameter("SvHigh"), .tab = 1, .columns = C, .line = 9, .name = "设定值上限SVHI",
     .help = "-10000~30000"},
    {.reg = parameter("SvLow"), .tab = 1, .columns = C, .line = 10, .name = "设定值下限SVLO",
     .help = "-10000~30000"},

    // Tab 2 "2.主输入设置"
    {.reg = parameter("InputType1"), .tab = 2, .columns = C, .line = 0, .name = "输入类型设定",
     .combo = "Combo1", .list = &inputType, .help = "0-31种传感器输入类型"},
    {.reg = parameter("DisplayHigh1"), .tab = 2, .columns = C, .line = 1, .name = "显示上限",
     .help = "-10000~ 30000"},
    {.reg = parameter("DisplayLow1"), .tab = 2, .columns = C, .line = 2, .name = "显示下限",
     .help = "-10000~ 30000"},
    {.reg = parameter("DecimalPoint1"), .tab = 2, .columns = C, .line = 3, .name = "小数点",
     .combo = "Combo8", .list = &decimalPoint,
     .help = "0-XXXXX, 1-XXXX.X, 2-XXX.XX, 3-XX.XXX, 4-X.XXXX"},
    {.reg = parameter("InputFault1"), .tab = 2, .columns = C, .line = 4, .name = "输入异常处理处理",
     .combo = "Combo9", .list = &inputFault, .help = "0-转输出预置值，1-保持开路输出"},
    {.reg = parameter("FaultOutput1"), .tab = 2, .columns = C, .line = 5, .name = "输入异常预置值",
     .help = "0.0% - 100.0%"},
    {.reg = parameter("Offset1"), .tab = 2, .columns = C, .line = 6, .name = "修正偏移量",
     .help = "-500 ~ 500 LSB"},
    {.reg = parameter("ColdJunction"), .tab = 2, .columns = C, .line = 7, .name = "冷端补偿类型",
     .combo = "Combo10", .list = &coldJunction,
     .help = "0-内部补偿，1-0摄氏度，2-45摄氏度，3-50摄氏度"},
    {.reg = parameter("Multipoint"), .tab = 2, .columns = C, .line = 8, .name = "输入多点曲线修正",
     .combo = "Combo17", .list = &multipoint, .help = "0-禁止， 1-允许主输入曲线修正"},

    // Tab 3 "3.付输入设置"
    {.reg = parameter("AuxFunction"), .tab = 3, .columns = C, .line = 0, .name = "辅助通道功能",
     .combo = "Combo32", .list = &auxFunction,
     .help = "0-禁止，1-加热断线报警，2-阀位反馈，3-远程SV设定，4-双输入高低温切换，5-双传感器冗余控制，"
             "6-PV1 2 偏差报警"},
    // All 32 input types, although the help speaks of 28.
    {.reg = parameter("InputType2"), .tab = 3, .columns = C, .line = 1, .name = "输入类型设定",
     .combo = "Combo11", .list = &inputType, .ownTexts = auxInputTypeTexts,
     .help = "0-28种传感器输入类型"},
    {.reg = parameter("DisplayHigh2"), .tab = 3, .columns = C, .line = 2, .name = "显示上限",
     .help = "-10000~ 30000"},
    {.reg = parameter("DisplayLow2"), .tab = 3, .columns = C, .line = 3, .name = "显示下限",
     .help = "-10000~ 30000"},
    {.reg = parameter("DecimalPoint2"), .tab = 3, .columns = C, .line = 4, .name = "小数点",
     .combo = "Combo12", .list = &decimalPoint,
     .help = "0-XXXXX, 1-XXXX.X, 2-XXX.XX, 3-XX.XXX, 4-X.XXXX"},
    {.reg = parameter("InputFault2"), .tab = 3, .columns = C, .line = 5, .name = "输入异常处理",
     .combo = "Combo13", .list = &inputFault, .ownEntries = auxInputFaultEntries,
     .help = "0-转输出预置值，1-保持开路输出"},
    {.reg = parameter("FaultOutput2"), .tab = 3, .columns = C, .line = 6, .name = "输入异常预置值",
     .help = "0.0% - 100.0%"},
    {.reg = parameter("Offset2"), .tab = 3, .columns = C, .line = 7, .name = "修正偏移量",
     .help = "-500 ~ 500 LSB"},

    // Tab 4 "4.传感器切换"
    {.reg = parameter("SensorSwitchUpper"), .tab = 4, .columns = C, .line = 0, .name = "传感器上切换点",
     .help = "-10000~ 30000"},
    {.reg = parameter("SensorSwitchLower"), .tab = 4, .columns = C, .line = 1, .name = "传感器下切换点",
     .help = "-10000~ 30000"},

    // Tab 5 "5.DI 输入设定": one tall help beside rows 37 and 38, continued on
    // the line of row 39.
    {.reg = parameter("DigitalInput1"), .tab = 5, .columns = D, .line = 0, .name = "开关量输入1功能选择",
     .combo = "Combo14", .list = &digitalInput,
     .help = "0-无，1-手动自动切换（闭合手动/断开自动），2-遥控设定（闭合遥控给定/断开本地给定），"
             "3-自整定，4-作为加键，5-作为减键，6-程序运行，7-程序暂停，8-程序停止，9-程序运行中跳到下一段，"
             "10-缓启动（闭合待机状态/断开缓启动），11-切换SV（闭合SV2/断开SV1），12-程序工艺曲线选择（点动加1）,"
             "13-待机（闭合待机）,14-面板按键锁定（闭合锁定）",
     .helpLines = 2},
    {.reg = parameter("DigitalInput2"), .tab = 5, .columns = D, .line = 1, .name = "开关量输入2功能选择",
     .combo = "Combo15", .list = &digitalInput},
    {.reg = parameter("SoftStartTime"), .tab = 5, .columns = D, .line = 2, .name = "待机缓启动时间",
     .help = "15-曲线5倍速运行，16-曲线10倍速运行，17-曲线20倍速运行，18-曲线30倍速运行",
     .entryWidth = 1275},
};
// clang-format on

} // namespace

// Returns a view of kRows in tab order 1 to 5, with rows in line order inside each tab, 33 rows in
// all; kRows has static storage, so the span stays valid for the whole run and every call sees the
// same rows.
std::span<const ConfigRow> inputRows()
{
    // The array converts implicitly to a span over its full length, which refers to kRows rather
    // than copying it.
    return kRows;
}

} // namespace config
