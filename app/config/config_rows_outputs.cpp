// The rows of tabs 6 to 12 and of the network block (parameters 41 to 107),
// with the lists they use and the labels that belong to no single row.
#include "config/config_rows.h"

namespace config {
namespace {

// Lists shared by the rows of outputs 1 and 2 and the retransmission.

constexpr const char* kOutputTypeEntries[] = {"0:线性电流输出 ", "1:继电器 ", "2:晶体管 ",
                                              "3:可控硅 "};
// Codes 0 to 3 run in entry order; only code 0 is worded more briefly than its entry.
constexpr CodeText kOutputTypeTexts[] = {
    {0, "线性电流"}, {1, "继电器"}, {2, "晶体管"}, {3, "可控硅"}};
// Shared by Output1Type (Combo20) and Output2Type (Combo23); both rows also use kOutputTypeHelp,
// which lists the same four codes.
constexpr CodeList kOutputType{kOutputTypeEntries, kOutputTypeTexts};

// Code 0 is reverse acting and code 1 direct acting; kDirectionHelp links them to heating and
// cooling.
constexpr const char* kDirectionEntries[] = {"0:反作用 ", "1:正作用 "};
constexpr CodeText kDirectionTexts[] = {{0, "反作用"}, {1, "正作用"}};
// Shared by Output1Direction (Combo21) and Output2Direction (Combo24).
constexpr CodeList kDirection{kDirectionEntries, kDirectionTexts};

// The current ranges come in a different order here than among the input types: 4MA20 is code 0
// here but code 19 in inputTypeEntries, so a code from one list does not carry over to the other.
constexpr const char* kCurrentSignalEntries[] = {"0:4MA20 ", "1:0MA10 ", "2:0MA20 "};
constexpr CodeText kCurrentSignalTexts[] = {{0, "4MA20"}, {1, "0MA10"}, {2, "0MA20"}};
// Used by three rows: Output1Signal (Combo22), Output2Signal (Combo25) and RetransmitSignal
// (Combo28), each with kSignalHelp.
constexpr CodeList kCurrentSignal{kCurrentSignalEntries, kCurrentSignalTexts};

// Eight codes, 0 to 7, choosing the value the retransmission carries; codes 5 to 7 are built from
// both inputs, PV1 and PV2.
constexpr const char* kRetransmitEntries[] = {
    "0:变送测量值 ", "1:变送设定值 ",    "2:变送输出值 ",    "3:偏差PV-SV ",
    "4:偏差SV-PV ",  "5:PV偏差PV1-PV2 ", "6:PV偏差PV2-PV1 ", "7:PV偏差绝对值ABS(PV1-PV2) "};
// Codes 0 to 2 repeat their entries, while codes 3 to 7 are worded differently; code 3, for
// example, puts the retransmit word before PV-SV.
constexpr CodeText kRetransmitTexts[] = {
    {0, "变送测量值"},    {1, "变送设定值"},      {2, "变送输出值"},      {3, "变送偏差PV-SV"},
    {4, "变送偏差SV-PV"}, {5, "PV值（PV1-PV2）"}, {6, "PV值（PV2-PV1）"}, {7, "ABS（PV1-PV2）"}};
// Used only by the RetransmitSource row, through Combo26.
constexpr CodeList kRetransmit{kRetransmitEntries, kRetransmitTexts};

// The controller's own serial interface.

constexpr const char* kBaudEntries[] = {"0:4800BPS ", "1:9600BPS ", "2:19200BPS "};
// Codes 0 to 2 map to rates, so code 1 means 9600 bit/s; the rate itself appears only as text.
constexpr CodeText kBaudTexts[] = {{0, "4800BPS"}, {1, "9600BPS"}, {2, "19200BPS"}};
// Used only by the BaudRate row on tab 8, through Combo18.
constexpr CodeList kBaud{kBaudEntries, kBaudTexts};

constexpr const char* kParityEntries[] = {"0:无校验 ", "1:奇校验 ", "2:偶校验 "};
// Code 0 means no parity, 1 odd and 2 even; each text is its entry without the code prefix.
constexpr CodeText kParityTexts[] = {{0, "无校验"}, {1, "奇校验"}, {2, "偶校验"}};
// Used only by the Parity row on tab 8, through Combo19.
constexpr CodeList kParity{kParityEntries, kParityTexts};

// Alarms. The texts of codes 1 to 6 end in the alarm's number, which each of
// the two rows gives.

constexpr const char* kAlarmTypeEntries[] = {
    "0:无 ",         "1:上限报警 ",       "2:下限报警 ",   "3:上偏差报警 ",     "4:下偏差报警 ",
    "5:偏差带报警 ", "6:加热器断线报警 ", "7:传感器故障 ", "8:程序段状态指示 ", "9:PV1-PV2 ",
    "10:PV2-PV1 ",   "11:ABS(PV1-PV2) "};
// The third member is given as true only for codes 1 to 6, marking the texts that take the row's
// number; codes 0 and 7 to 11 omit it and appear as written. On Alarm2Type, whose number is "2",
// the text of code 3 therefore ends in 2.
constexpr CodeText kAlarmTypeTexts[] = {{0, "无"},
                                        {1, "上限报警", true},
                                        {2, "下限报警", true},
                                        {3, "上偏差报警", true},
                                        {4, "下偏差报警", true},
                                        {5, "偏差带报警", true},
                                        {6, "加热器断线报警", true},
                                        {7, "传感器故障"},
                                        {8, "段闭合指示"},
                                        {9, "PV1-PV2报警"},
                                        {10, "PV2-PV1报警"},
                                        {11, "ABS(PV1-PV2)报警"}};
// Shared by Alarm1Type (Combo30, number "1") and Alarm2Type (Combo29, number "2"); both rows offer
// all twelve codes, though their help texts divide them, codes 0 to 7 for alarm 1 and 8 to 11 for
// alarm 2.
constexpr CodeList kAlarmType{kAlarmTypeEntries, kAlarmTypeTexts};

constexpr const char* kPowerOnEntries[] = {"0:上电报警禁止 ", "1:上电报警允许 "};
// Two codes, 0 and 1; the text of code 1 is longer than its entry.
constexpr CodeText kPowerOnTexts[] = {{0, "禁止"}, {1, "允许上电报警解除"}};
// Used only by the PowerOnAlarm row on tab 12, through Combo27.
constexpr CodeList kPowerOn{kPowerOnEntries, kPowerOnTexts};

constexpr const char* kRelayEntries[] = {"0:默认常开 ", "1:常闭模式 "};
// Code 0 is normally open, which its entry marks as the default, and code 1 is normally closed.
constexpr CodeText kRelayTexts[] = {{0, "常开"}, {1, "常闭"}};
constexpr CodeList kRelay{kRelayEntries, kRelayTexts};

// Valve and network.

constexpr const char* kValveOpenCircuitEntries[] = {"0:Close(down) ", "1:Open(Up) ", "2:NO Act "};
// Three codes for what the valve does when its circuit opens: close, open or nothing; the texts
// drop the bracketed direction.
constexpr CodeText kValveOpenCircuitTexts[] = {{0, "Close"}, {1, "Open"}, {2, "No Act"}};
// Used only by the ValveOpenCircuit row on tab 7, through Combo33.
constexpr CodeList kValveOpenCircuit{kValveOpenCircuitEntries, kValveOpenCircuitTexts};

constexpr const char* kModbusTcpEntries[] = {"0:禁止 ", "1:MODBUS TCP "};
// Code 0 turns the controller's Modbus TCP off and code 1 turns it on.
constexpr CodeText kModbusTcpTexts[] = {{0, "禁止"}, {1, "Modbus TCP"}};
// Used only by the ModbusTcp row, the first line of the network block, through Combo35.
constexpr CodeList kModbusTcp{kModbusTcpEntries, kModbusTcpTexts};

// Column places per tab (twips): Left and width of the name, read-back
// label, entry, "DOWN" and help, then the Top of the first line and the
// pitch. The read-back label stands 1740 left of the entry, as on tab 1.
using layout_table::RowColumns;
// clang-format off
constexpr RowColumns kTab6Left{
    .caption = {150, 885},   .value = {1080, 1005},  .entry = {2160, 1000},  .button = {3210, 855},
    .firstTop = 1350, .pitch = 407};
// The right-hand block of tab 6 repeats kTab6Left shifted right by 4140 twips (value 1080 to 5220,
// entry 2160 to 6300), with a caption 30 narrower; neither block has a help column, so the tab's
// help comes from kLabels.
constexpr RowColumns kTab6Right{
    .caption = {4320, 855},  .value = {5220, 1005},  .entry = {6300, 1000},  .button = {7350, 855},
    .firstTop = 1350, .pitch = 407};
constexpr RowColumns kTab7{
    .caption = {180, 2145},  .value = {2370, 1545},  .entry = {4110, 2115},  .button = {6300, 855},
    .help = {7605, 6450}, .firstTop = 1530, .pitch = 540};
// Tab 8 starts lowest of all the tabs, at 1770, and its four lines top at 1770, 2265, 2760 and
// 3255.
constexpr RowColumns kTab8{
    .caption = {120, 2115},  .value = {2280, 1545},  .entry = {4020, 2115},  .button = {6210, 855},
    .help = {7350, 6700}, .firstTop = 1770, .pitch = 495};
constexpr RowColumns kTab9{
    .caption = {150, 2115},  .value = {2310, 1545},  .entry = {4050, 2115},  .button = {6210, 855},
    .help = {7395, 6650}, .firstTop = 1350, .pitch = 450};
// The same columns as kTab9 except for the help, which starts 90 twips further right and is 100
// narrower, and a first Top of 1380 instead of 1350.
constexpr RowColumns kTab10{
    .caption = {150, 2115},  .value = {2310, 1545},  .entry = {4050, 2115},  .button = {6210, 855},
    .help = {7485, 6550}, .firstTop = 1380, .pitch = 450};
// The pitch of 440 is also the divisor in RetransmitSource's helpLines: a help 1005 high, less 285
// for its first line, gives 1 + 720 / 440 ≈ 2.64 lines.
constexpr RowColumns kTab11{
    .caption = {120, 2115},  .value = {2280, 1545},  .entry = {4020, 2115},  .button = {6210, 855},
    .help = {7380, 6650}, .firstTop = 1380, .pitch = 440};
constexpr RowColumns kTab12{
    .caption = {105, 2100},  .value = {2250, 1545},  .entry = {3990, 2115},  .button = {6150, 855},
    .help = {7635, 6400}, .firstTop = 1380, .pitch = 500};
constexpr RowColumns kNetwork{
    .caption = {10710, 615}, .value = {11340, 1065}, .entry = {12480, 1125}, .button = {13710, 855},
    .firstTop = 6690, .pitch = 360};
// clang-format on

constexpr const char* kOutputTypeHelp = "0-线性电流，1-继电器，2-晶体管，3-可控硅";
// Shared by both direction rows, matching the two codes of kDirection.
constexpr const char* kDirectionHelp = "0-加热（反作用），1-制冷（正作用）";
// Shared by the signal rows of outputs 1 and 2 and of the retransmission, all of which use
// kCurrentSignal.
constexpr const char* kSignalHelp = "0-4MA20,1-0MA10,2-0MA20(0V5,0V10)";
// Used only by the upper and lower limit rows of outputs 1 and 2; the retransmission limits carry
// their own -10000 to 30000 help.
constexpr const char* kLimitHelp = "0.0% ~ 100.0%";

using enum ParamCoding;

// In the order in which the read cycle shows them.
// clang-format off
constexpr ConfigRow kRows[] = {
    // Tab 9: control output 1.
    {.reg = parameter("Output1Type"), .tab = 9, .columns = &kTab9, .line = 0, .name = "输出方式设定",
     .combo = "Combo20", .list = &kOutputType, .help = kOutputTypeHelp},
    {.reg = parameter("Output1Direction"), .tab = 9, .columns = &kTab9, .line = 1, .name = "输出作用方向",
     .combo = "Combo21", .list = &kDirection, .help = kDirectionHelp},
    {.reg = parameter("Output1Signal"), .tab = 9, .columns = &kTab9, .line = 2, .name = "输出信号类型",
     .combo = "Combo22", .list = &kCurrentSignal, .help = kSignalHelp},
    {.reg = parameter("Output1Upper"), .tab = 9, .columns = &kTab9, .line = 3, .name = "输出上限",
     .help = kLimitHelp},
    {.reg = parameter("Output1Lower"), .tab = 9, .columns = &kTab9, .line = 4, .name = "输出下限",
     .help = kLimitHelp},
    // Tab 10: output 2, the rows of output 1 eight registers higher.
    {.reg = parameter("Output2Type"), .tab = 10, .columns = &kTab10, .line = 0, .name = "输出方式设定",
     .combo = "Combo23", .list = &kOutputType, .help = kOutputTypeHelp},
    {.reg = parameter("Output2Direction"), .tab = 10, .columns = &kTab10, .line = 1, .name = "输出作用方向",
     .combo = "Combo24", .list = &kDirection, .help = kDirectionHelp},
    {.reg = parameter("Output2Signal"), .tab = 10, .columns = &kTab10, .line = 2, .name = "输出信号类型",
     .combo = "Combo25", .list = &kCurrentSignal, .help = kSignalHelp},
    {.reg = parameter("Output2Upper"), .tab = 10, .columns = &kTab10, .line = 3, .name = "输出上限",
     .help = kLimitHelp},
    {.reg = parameter("Output2Lower"), .tab = 10, .columns = &kTab10, .line = 4, .name = "输出下限",
     .help = kLimitHelp},
    // Tab 11: retransmission.
    {.reg = parameter("RetransmitSignal"), .tab = 11, .columns = &kTab11, .line = 0, .name = "变送信号类型",
     .combo = "Combo28", .list = &kCurrentSignal, .help = kSignalHelp},
    {.reg = parameter("RetransmitUpper"), .tab = 11, .columns = &kTab11, .line = 1, .name = "变送上限",
     .help = "-10000 ~ 30000"},
    {.reg = parameter("RetransmitLower"), .tab = 11, .columns = &kTab11, .line = 2, .name = "变送下限",
     .help = "-10000 ~ 30000"},
    {.reg = parameter("RetransmitSource"), .tab = 11, .columns = &kTab11, .line = 3, .name = "输出方式设定",
     .combo = "Combo26", .list = &kRetransmit,
     .help = "0-变送测量值，1-变送设定值，2-变送输出值，3-变送偏差值（PV-SV）4-变送偏差值（SV-PV），"
             "5-变送PV偏差值（PV1-PV2）,6-变送PV偏差值（PV2-PV1）,7-变送偏差绝对值  ABS(PV1-PV2)",
     .helpLines = 1 + (1005.0 - 285) / 440}, // 1005 twips high
    // Tab 8: the controller's own serial interface.
    {.reg = parameter("BaudRate"), .tab = 8, .columns = &kTab8, .line = 0, .name = "通讯波特率",
     .combo = "Combo18", .list = &kBaud, .help = "0-4800，1-9600，2-19200"},
    {.reg = parameter("Parity"), .tab = 8, .columns = &kTab8, .line = 1, .name = "校验方式",
     .combo = "Combo19", .list = &kParity, .help = "0-无校验，1-奇校验，2-偶校验"},
    {.reg = parameter("Address"), .tab = 8, .columns = &kTab8, .line = 2, .name = "通讯地址",
     .help = "地址范围：1-247"},
    {.reg = parameter("ReplyDelay"), .tab = 8, .columns = &kTab8, .line = 3, .name = "通讯延迟",
     .help = "延迟时间：0-60MS"},
    // Tab 12: alarms; row 68 stands last on the tab.
    {.reg = parameter("Alarm1Type"), .tab = 12, .columns = &kTab12, .line = 0, .name = "报警一类型设定",
     .combo = "Combo30", .list = &kAlarmType, .number = "1",
     .help = "0-无，1-上限报警，2-下限报警，3-上偏差报警，4-下偏差报警，5-偏差带报警，"
             "6-加热器断线报警，7-传感器故障报警",
     .helpLines = 1.45},
    {.reg = parameter("Alarm2Type"), .tab = 12, .columns = &kTab12, .line = 1, .name = "报警二类型设定",
     .combo = "Combo29", .list = &kAlarmType, .number = "2",
     .help = "8-程序运行状态指示，9-(PV1-PV2) , 10-(PV2-PV1) , 11- ABS(PV1-PV2)",
     .helpLines = 1.45},
    {.reg = parameter("PowerOnAlarm"), .tab = 12, .columns = &kTab12, .line = 2, .name = "上电报警免除功能",
     .combo = "Combo27", .list = &kPowerOn, .help = "0-禁止，1-允许"},
    {.reg = parameter("RelayMode"), .tab = 12, .columns = &kTab12, .line = 5, .name = "继电器常开常闭选择",
     .combo = "Combo34", .list = &kRelay, .help = "0-默认常开，1-默认常闭",
     .helpColor = 0xFF0000},
    {.reg = parameter("SvRampRate"), .tab = 12, .columns = &kTab12, .line = 3, .name = "SV1 TO SV2斜坡速率",
     .help = "SV1切换到SV2斜坡速率，单位 LSB/分钟，0-关闭该功能. 0-3000LSB"},
    {.reg = parameter("SlaveSvRegister"), .tab = 12, .columns = &kTab12, .line = 4, .name = "联机从站SV寄存器",
     .initialText = "3", .help = "默认MODBUS RTU寄存器地址3，设置范围：0-100"},
    // Tab 6: the electrical values of the eight correction points, then their
    // display values.
    {.reg = parameter("Point1Electrical"), .tab = 6, .columns = &kTab6Left, .line = 0, .name = "电气值1"},
    {.reg = parameter("Point2Electrical"), .tab = 6, .columns = &kTab6Left, .line = 1, .name = "电气值2"},
    {.reg = parameter("Point3Electrical"), .tab = 6, .columns = &kTab6Left, .line = 2, .name = "电气值3"},
    {.reg = parameter("Point4Electrical"), .tab = 6, .columns = &kTab6Left, .line = 3, .name = "电气值4"},
    {.reg = parameter("Point5Electrical"), .tab = 6, .columns = &kTab6Left, .line = 4, .name = "电气值5"},
    {.reg = parameter("Point6Electrical"), .tab = 6, .columns = &kTab6Left, .line = 5, .name = "电气值6"},
    {.reg = parameter("Point7Electrical"), .tab = 6, .columns = &kTab6Left, .line = 6, .name = "电气值7"},
    {.reg = parameter("Point8Electrical"), .tab = 6, .columns = &kTab6Left, .line = 7, .name = "电气值8"},
    {.reg = parameter("Point1Display"), .tab = 6, .columns = &kTab6Right, .line = 0, .name = "显示值1"},
    {.reg = parameter("Point2Display"), .tab = 6, .columns = &kTab6Right, .line = 1, .name = "显示值2"},
    {.reg = parameter("Point3Display"), .tab = 6, .columns = &kTab6Right, .line = 2, .name = "显示值3"},
    {.reg = parameter("Point4Display"), .tab = 6, .columns = &kTab6Right, .line = 3, .name = "显示值4"},
    {.reg = parameter("Point5Display"), .tab = 6, .columns = &kTab6Right, .line = 4, .name = "显示值5"},
    {.reg = parameter("Point6Display"), .tab = 6, .columns = &kTab6Right, .line = 5, .name = "显示值6"},
    {.reg = parameter("Point7Display"), .tab = 6, .columns = &kTab6Right, .line = 6, .name = "显示值7"},
    {.reg = parameter("Point8Display"), .tab = 6, .columns = &kTab6Right, .line = 7, .name = "显示值8"},
    // Tab 7: valve-position control, tenths in double precision.
    {.reg = parameter("ValveTravelTime"), .tab = 7, .columns = &kTab7, .line = 0, .name = "阀门全行程时间",
     .initialText = "2", .help = "阀门全行程时间，单位：秒。 0.1-300 秒，默认：30秒"},
    {.reg = parameter("ValveMinimumOn"), .tab = 7, .columns = &kTab7, .line = 1, .name = "阀门最小导通时间",
     .initialText = "2", .help = " 0.0-100 秒 默认0"},
    {.reg = parameter("ValveOpenCircuit"), .tab = 7, .columns = &kTab7, .line = 2, .name = "阀门开路处理方法",
     .combo = "Combo33", .list = &kValveOpenCircuit,
     .help = "0-CLOSE(down)，1-OPEN(up)，2-NO ACT(keep) .Default:0-Down"},
    {.reg = parameter("ValveDeadBand"), .tab = 7, .columns = &kTab7, .line = 3, .name = "阀门动作死区",
     .initialText = "2", .help = "输出百分比，单位：%。 0.1-10.0  默认：2.0"},
    // The network block below the tabs: the controller's Modbus TCP interface,
    // one octet per register.
    {.reg = parameter("ModbusTcp"), .tab = 0, .columns = &kNetwork, .line = 0, .name = "MTCP",
     .combo = "Combo35", .list = &kModbusTcp, .entryWidth = 1155},
    {.reg = parameter("Ip1"), .tab = 0, .columns = &kNetwork, .line = 1, .name = "IP1", .initialText = "192"},
    {.reg = parameter("Ip2"), .tab = 0, .columns = &kNetwork, .line = 2, .name = "IP2", .initialText = "168"},
    {.reg = parameter("Ip3"), .tab = 0, .columns = &kNetwork, .line = 3, .name = "IP3", .initialText = "1"},
    {.reg = parameter("Ip4"), .tab = 0, .columns = &kNetwork, .line = 4, .name = "IP4", .initialText = "200"},
    {.reg = parameter("Subnet1"), .tab = 0, .columns = &kNetwork, .line = 5, .name = "SUB1", .initialText = "255"},
    {.reg = parameter("Subnet2"), .tab = 0, .columns = &kNetwork, .line = 6, .name = "SUB2", .initialText = "255"},
    {.reg = parameter("Subnet3"), .tab = 0, .columns = &kNetwork, .line = 7, .name = "SUB3", .initialText = "255"},
    {.reg = parameter("Subnet4"), .tab = 0, .columns = &kNetwork, .line = 8, .name = "SUB4", .initialText = "0"},
    {.reg = parameter("Gateway1"), .tab = 0, .columns = &kNetwork, .line = 9, .name = "GET1", .initialText = "192"},
    {.reg = parameter("Gateway2"), .tab = 0, .columns = &kNetwork, .line = 10, .name = "GET2", .initialText = "168"},
    {.reg = parameter("Gateway3"), .tab = 0, .columns = &kNetwork, .line = 11, .name = "GET3", .initialText = "1"},
    {.reg = parameter("Gateway4"), .tab = 0, .columns = &kNetwork, .line = 12, .name = "GET4", .initialText = "1"},
};
// clang-format on

// The help under each group of correction points; the rows have none of their own.
constexpr FreeLabel kLabels[] = {
    {.tab = 6, .place = {3270, 4530, 1000, 285}, .text = "0-20000"},
    {.tab = 6, .place = {6510, 4620, 1500, 285}, .text = "-10000 -  30000"},
};

} // namespace

std::span<const ConfigRow> outputRows()
{
    // The static array converts implicitly to a span over all its rows, so the view stays valid
    // for the whole run.
    return kRows;
}

// Returns both free labels, each placed on tab 6; kLabels is static, so the span stays valid.
std::span<const FreeLabel> outputLabels()
{
    // The span's length follows kLabels, so a label added there is returned without any change
    // here.
    return kLabels;
}

} // namespace config
