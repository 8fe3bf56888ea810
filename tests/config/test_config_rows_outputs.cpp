// The rows of tabs 6 to 12 and the network block against the controller's
// documentation: the order in which the read cycle shows them, a sample of
// rows of every tab and coding, and the texts shown for every code.
#include "config_rows_sample.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <string>
#include <vector>

using namespace config;

namespace {

// Scans outputRows() from the front and returns the first row whose index() matches, or nullptr
// when no row has that index. The tests further down dereference its result directly for indexes
// 41 to 66, so those rows must exist.
const ConfigRow* rowOf(int index)
{
    for (const ConfigRow& row : outputRows())
        if (row.index() == index) return &row;
    return nullptr;
}

// Turns what a code shows into a std::string so it compares with the literals below. A code with
// no text becomes "(keeps)", the marker the tests expect for codes outside a list.
std::string shown(const CodeTexts& texts, int code)
{
    const QString* t = texts.text(code);
    return t ? t->toStdString() : std::string("(keeps)");
}

using enum ParamCoding;

} // namespace

// The table stands in the order in which the read cycle shows the rows.
TEST(ConfigRowsOutputs, RowsStandInTheOrderTheReadCycleShowsThem)
{
    // Rows 41–45, 49–53 and 57–70 come first. The correction points follow, with the electrical
    // values 73 to 87 (odd) before the display values 74 to 88 (even). Then come 89–92 and the
    // network block 95–107. Indexes 46–48, 54–56, 71–72 and 93–94 are absent, leaving 57 rows in
    // all.
    const std::vector<int> order = {
        41, 42, 43, 44, 45, 49, 50, 51, 52, 53, 57, 58,  59,  60,  61,  62,  63,  64,  65,
        66, 67, 68, 69, 70, 73, 75, 77, 79, 81, 83, 85,  87,  74,  76,  78,  80,  82,  84,
        86, 88, 89, 90, 91, 92, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107};
    // Collecting every index in iteration order lets one comparison catch a missing, extra,
    // duplicated or misplaced row.
    std::vector<int> indexes;
    for (const ConfigRow& row : outputRows())
        indexes.push_back(row.index());
    EXPECT_EQ(indexes, order);
}

// Each sample gives the row index, its name and its coding. It also gives the list's name and
// entry count (nullptr and 0 for rows without a list) and the help text, or nullptr where none is
// expected. expectRow checks one row against it. Rows 65 and 66 both name a 12-entry list, while
// 65's help covers codes 0 to 7 and 66's covers 8 to 11.
TEST(ConfigRowsOutputs, ASampleOfEveryTabAndCodingStandsWithItsNameListAndHelp)
{
    // clang-format off
    const SampleRow sample[] = {
        // Tab 9, control output 1, and tab 10, output 2
        {41, "输出方式设定", Code, "Combo20", 4, "0-线性电流，1-继电器，2-晶体管，3-可控硅"},
        {42, "输出作用方向", Code, "Combo21", 2, "0-加热（反作用），1-制冷（正作用）"},
        {44, "输出上限", Tenths, nullptr, 0, "0.0% ~ 100.0%"},
        {51, "输出信号类型", Code, "Combo25", 3, "0-4MA20,1-0MA10,2-0MA20(0V5,0V10)"},
        {53, "输出下限", Tenths, nullptr, 0, "0.0% ~ 100.0%"},
        // Tab 11, retransmission
        {58, "变送上限", MainScaled, nullptr, 0, "-10000 ~ 30000"},
        {60, "输出方式设定", Code, "Combo26", 8,
         "0-变送测量值，1-变送设定值，2-变送输出值，3-变送偏差值（PV-SV）4-变送偏差值（SV-PV），"
         "5-变送PV偏差值（PV1-PV2）,6-变送PV偏差值（PV2-PV1）,7-变送偏差绝对值  ABS(PV1-PV2)"},
        // Tab 8, communication
        {61, "通讯波特率", Code, "Combo18", 3, "0-4800，1-9600，2-19200"},
        {64, "通讯延迟", Plain, nullptr, 0, "延迟时间：0-60MS"},
        // Tab 12, alarms
        {65, "报警一类型设定", Code, "Combo30", 12,
         "0-无，1-上限报警，2-下限报警，3-上偏差报警，4-下偏差报警，5-偏差带报警，6-加热器断线报警，7-传感器故障报警"},
        {66, "报警二类型设定", Code, "Combo29", 12,
         "8-程序运行状态指示，9-(PV1-PV2) , 10-(PV2-PV1) , 11- ABS(PV1-PV2)"},
        {68, "继电器常开常闭选择", Code, "Combo34", 2, "0-默认常开，1-默认常闭"},
        {69, "SV1 TO SV2斜坡速率", MainScaled, nullptr, 0,
         "SV1切换到SV2斜坡速率，单位 LSB/分钟，0-关闭该功能. 0-3000LSB"},
        {70, "联机从站SV寄存器", Plain, nullptr, 0, "默认MODBUS RTU寄存器地址3，设置范围：0-100"},
        // Tab 6, the correction points
        {73, "电气值1", Electrical, nullptr, 0, nullptr},
        {87, "电气值8", Electrical, nullptr, 0, nullptr},
        {74, "显示值1", MainScaled, nullptr, 0, nullptr},
        {88, "显示值8", MainScaled, nullptr, 0, nullptr},
        // Tab 7, valve position
        {89, "阀门全行程时间", TenthsDouble, nullptr, 0, "阀门全行程时间，单位：秒。 0.1-300 秒，默认：30秒"},
        {91, "阀门开路处理方法", Code, "Combo33", 3,
         "0-CLOSE(down)，1-OPEN(up)，2-NO ACT(keep) .Default:0-Down"},
        {92, "阀门动作死区", TenthsDouble, nullptr, 0, "输出百分比，单位：%。 0.1-10.0  默认：2.0"},
        // The network block
        {95, "MTCP", Code, "Combo35", 2, nullptr},
        {96, "IP1", Plain, nullptr, 0, nullptr},
        {103, "SUB4", Plain, nullptr, 0, nullptr},
        {107, "GET4", Plain, nullptr, 0, nullptr},
    };
    // clang-format on
    for (const SampleRow& e : sample)
        expectRow(e);
}

// Each list: its entries in order, the code each entry writes, and the text
// the read-back label shows for each code (the alarm rows with their number).
TEST(ConfigRowsOutputs, EveryListWithItsCodesAndTextsShown)
{
    // One case per list: the rows that use it and, for each entry, its exact text (trailing blank
    // included) and the text the read-back label shows. An entry's position in the vector is its
    // code.
    struct ListCase {
        std::vector<int> rows;
        std::vector<std::pair<const char*, const char*>> entriesAndTexts;
    };
    // clang-format off
    const ListCase cases[] = {
        {{41, 49},
         {{"0:线性电流输出 ", "线性电流"}, {"1:继电器 ", "继电器"}, {"2:晶体管 ", "晶体管"},
          {"3:可控硅 ", "可控硅"}}},
        {{42, 50}, {{"0:反作用 ", "反作用"}, {"1:正作用 ", "正作用"}}},
        {{43, 51, 57}, {{"0:4MA20 ", "4MA20"}, {"1:0MA10 ", "0MA10"}, {"2:0MA20 ", "0MA20"}}},
        {{60},
         {{"0:变送测量值 ", "变送测量值"},
          {"1:变送设定值 ", "变送设定值"},
          {"2:变送输出值 ", "变送输出值"},
          {"3:偏差PV-SV ", "变送偏差PV-SV"},
          {"4:偏差SV-PV ", "变送偏差SV-PV"},
          {"5:PV偏差PV1-PV2 ", "PV值（PV1-PV2）"},
          {"6:PV偏差PV2-PV1 ", "PV值（PV2-PV1）"},
          {"7:PV偏差绝对值ABS(PV1-PV2) ", "ABS（PV1-PV2）"}}},
        {{61}, {{"0:4800BPS ", "4800BPS"}, {"1:9600BPS ", "9600BPS"}, {"2:19200BPS ", "19200BPS"}}},
        {{62}, {{"0:无校验 ", "无校验"}, {"1:奇校验 ", "奇校验"}, {"2:偶校验 ", "偶校验"}}},
        {{67}, {{"0:上电报警禁止 ", "禁止"}, {"1:上电报警允许 ", "允许上电报警解除"}}},
        {{68}, {{"0:默认常开 ", "常开"}, {"1:常闭模式 ", "常闭"}}},
        {{91}, {{"0:Close(down) ", "Close"}, {"1:Open(Up) ", "Open"}, {"2:NO Act ", "No Act"}}},
        {{95}, {{"0:禁止 ", "禁止"}, {"1:MODBUS TCP ", "Modbus TCP"}}},
    };
    // clang-format on
    for (const ListCase& c : cases) {
        // The checks run row by row, so every row that shares a list gets the full check of
        // entries, codes and texts.
        for (int index : c.rows) {
            SCOPED_TRACE(index);
            const ConfigRow* row = rowOf(index);
            // ASSERT_* returns from the test body, so a missing row ends the test here instead of
            // dereferencing nullptr below.
            ASSERT_NE(row, nullptr);
            const QStringList entries = listEntries(*row);
            const CodeTexts texts(*row);
            // This is checked before the loop indexes entriesAndTexts by code, which would read
            // past its end if the row's list were longer.
            ASSERT_EQ(entries.size(), static_cast<qsizetype>(c.entriesAndTexts.size()));
            // Example for rows 41 and 49: entry 2 must read "2:晶体管 ", EntryCode must parse it back
            // to 2, and code 2 must show "晶体管".
            for (int code = 0; code < entries.size(); ++code) {
                EXPECT_EQ(entries[code].toStdString(), c.entriesAndTexts[code].first);
                EXPECT_EQ(EntryCode(entries[code]), code);
                EXPECT_EQ(shown(texts, code), c.entriesAndTexts[code].second);
            }
            // The codes just outside the list, entries.size() and -1, must show nothing, so the
            // texts hold no codes beyond the list.
            EXPECT_EQ(shown(texts, entries.size()), "(keeps)") << "one past the last code";
            EXPECT_EQ(shown(texts, -1), "(keeps)");
        }
    }
}

// Rows 65 and 66 share twelve entries. Their texts differ only for codes 1 to 6, which end in the
// alarm's number 1 or 2. Codes 0 and 7 to 11 read the same in both.
TEST(ConfigRowsOutputs, AlarmTypesEndInTheAlarmsNumber)
{
    const char* const entries[] = {
        "0:无 ",         "1:上限报警 ",       "2:下限报警 ",   "3:上偏差报警 ",     "4:下偏差报警 ",
        "5:偏差带报警 ", "6:加热器断线报警 ", "7:传感器故障 ", "8:程序段状态指示 ", "9:PV1-PV2 ",
        "10:PV2-PV1 ",   "11:ABS(PV1-PV2) "};
    const char* const alarm1[] = {
        "无",          "上限报警1",   "下限报警1",       "上偏差报警1",
        "下偏差报警1", "偏差带报警1", "加热器断线报警1", "传感器故障",
        "段闭合指示",  "PV1-PV2报警", "PV2-PV1报警",     "ABS(PV1-PV2)报警"};
    const char* const alarm2[] = {
        "无",          "上限报警2",   "下限报警2",       "上偏差报警2",
        "下偏差报警2", "偏差带报警2", "加热器断线报警2", "传感器故障",
        "段闭合指示",  "PV1-PV2报警", "PV2-PV1报警",     "ABS(PV1-PV2)报警"};
    // Built once, outside the loops below. rowOf's result is dereferenced unchecked here, so rows
    // 65 and 66 must be in the table.
    const CodeTexts texts65(*rowOf(65)), texts66(*rowOf(66));
    for (const int index : {65, 66}) {
        const QStringList list = listEntries(*rowOf(index));
        // Guards the indexing of list[code] and entries[code] for codes 0 to 11.
        ASSERT_EQ(list.size(), 12);
        for (int code = 0; code < 12; ++code) {
            EXPECT_EQ(list[code].toStdString(), entries[code]);
            EXPECT_EQ(EntryCode(list[code]), code);
        }
    }
    for (int code = 0; code < 12; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(shown(texts65, code), alarm1[code]);
        EXPECT_EQ(shown(texts66, code), alarm2[code]);
    }
    // Code 12 is one past the last alarm type and must show nothing.
    EXPECT_EQ(shown(texts65, 12), "(keeps)");
    // The two rows share one list; only the number differs.
    EXPECT_EQ(rowOf(65)->list, rowOf(66)->list);
}

// Control outputs 1 and 2 use the same method and direction lists. The signal-type list of 43 and
// 51 also serves retransmission row 57. The rows' list members must compare equal.
TEST(ConfigRowsOutputs, OutputsAndRetransmissionShareTheirLists)
{
    EXPECT_EQ(rowOf(41)->list, rowOf(49)->list);
    EXPECT_EQ(rowOf(42)->list, rowOf(50)->list);
    EXPECT_EQ(rowOf(43)->list, rowOf(51)->list);
    EXPECT_EQ(rowOf(43)->list, rowOf(57)->list);
}

// Collects the texts of outputLabels() in order; exactly these two, in this order, must come out.
TEST(ConfigRowsOutputs, TheHelpUnderTheCorrectionPointsStandsApart)
{
    std::vector<std::string> labels;
    for (const FreeLabel& label : outputLabels())
        labels.push_back(label.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0-20000", "-10000 -  30000"}));
}
