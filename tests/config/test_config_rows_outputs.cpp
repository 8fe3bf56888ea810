// The rows of tabs 6 to 12 and the network block as data: register, tab,
// coding, list and the texts shown for every code, against the controller's
// documentation.
#include "config/code_texts.h"
#include "config/config_rows.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <string>
#include <vector>

using namespace config;

namespace {

const ConfigRow* rowOf(int index)
{
    for (const ConfigRow& row : outputRows())
        if (row.index == index) return &row;
    return nullptr;
}

std::string shown(const CodeTexts& texts, int code)
{
    const QString* t = texts.text(code);
    return t ? t->toStdString() : std::string("(keeps)");
}

struct Expected {
    int index;
    int tab;
    ParamCoding coding;
    const char* name;
    const char* combo; // nullptr: a text box
    const char* initialText;
};

using enum ParamCoding;

// clang-format off
const Expected kExpected[] = {
    {41, 9, Code, "输出方式设定", "Combo20", nullptr},
    {42, 9, Code, "输出作用方向", "Combo21", nullptr},
    {43, 9, Code, "输出信号类型", "Combo22", nullptr},
    {44, 9, Tenths, "输出上限", nullptr, nullptr},
    {45, 9, Tenths, "输出下限", nullptr, nullptr},
    {49, 10, Code, "输出方式设定", "Combo23", nullptr},
    {50, 10, Code, "输出作用方向", "Combo24", nullptr},
    {51, 10, Code, "输出信号类型", "Combo25", nullptr},
    {52, 10, Tenths, "输出上限", nullptr, nullptr},
    {53, 10, Tenths, "输出下限", nullptr, nullptr},
    {57, 11, Code, "变送信号类型", "Combo28", nullptr},
    {58, 11, MainScaled, "变送上限", nullptr, nullptr},
    {59, 11, MainScaled, "变送下限", nullptr, nullptr},
    {60, 11, Code, "输出方式设定", "Combo26", nullptr},
    {61, 8, Code, "通讯波特率", "Combo18", nullptr},
    {62, 8, Code, "校验方式", "Combo19", nullptr},
    {63, 8, Plain, "通讯地址", nullptr, nullptr},
    {64, 8, Plain, "通讯延迟", nullptr, nullptr},
    {65, 12, Code, "报警一类型设定", "Combo30", nullptr},
    {66, 12, Code, "报警二类型设定", "Combo29", nullptr},
    {67, 12, Code, "上电报警免除功能", "Combo27", nullptr},
    {68, 12, Code, "继电器常开常闭选择", "Combo34", nullptr},
    {69, 12, MainScaled, "SV1 TO SV2斜坡速率", nullptr, nullptr},
    {70, 12, Plain, "联机从站SV寄存器", nullptr, "3"},
    {73, 6, Electrical, "电气值1", nullptr, nullptr},
    {75, 6, Electrical, "电气值2", nullptr, nullptr},
    {77, 6, Electrical, "电气值3", nullptr, nullptr},
    {79, 6, Electrical, "电气值4", nullptr, nullptr},
    {81, 6, Electrical, "电气值5", nullptr, nullptr},
    {83, 6, Electrical, "电气值6", nullptr, nullptr},
    {85, 6, Electrical, "电气值7", nullptr, nullptr},
    {87, 6, Electrical, "电气值8", nullptr, nullptr},
    {74, 6, MainScaled, "显示值1", nullptr, nullptr},
    {76, 6, MainScaled, "显示值2", nullptr, nullptr},
    {78, 6, MainScaled, "显示值3", nullptr, nullptr},
    {80, 6, MainScaled, "显示值4", nullptr, nullptr},
    {82, 6, MainScaled, "显示值5", nullptr, nullptr},
    {84, 6, MainScaled, "显示值6", nullptr, nullptr},
    {86, 6, MainScaled, "显示值7", nullptr, nullptr},
    {88, 6, MainScaled, "显示值8", nullptr, nullptr},
    {89, 7, TenthsDouble, "阀门全行程时间", nullptr, "2"},
    {90, 7, TenthsDouble, "阀门最小导通时间", nullptr, "2"},
    {91, 7, Code, "阀门开路处理方法", "Combo33", nullptr},
    {92, 7, TenthsDouble, "阀门动作死区", nullptr, "2"},
    {95, 0, Code, "MTCP", "Combo35", nullptr},
    {96, 0, Plain, "IP1", nullptr, "192"},
    {97, 0, Plain, "IP2", nullptr, "168"},
    {98, 0, Plain, "IP3", nullptr, "1"},
    {99, 0, Plain, "IP4", nullptr, "200"},
    {100, 0, Plain, "SUB1", nullptr, "255"},
    {101, 0, Plain, "SUB2", nullptr, "255"},
    {102, 0, Plain, "SUB3", nullptr, "255"},
    {103, 0, Plain, "SUB4", nullptr, "0"},
    {104, 0, Plain, "GET1", nullptr, "192"},
    {105, 0, Plain, "GET2", nullptr, "168"},
    {106, 0, Plain, "GET3", nullptr, "1"},
    {107, 0, Plain, "GET4", nullptr, "1"},
};
// clang-format on

} // namespace

// The table stands in the order in which the read cycle shows the rows.
TEST(ConfigRowsOutputs, EveryRowInDisplayOrderWithItsTabCodingAndEntry)
{
    const auto rows = outputRows();
    ASSERT_EQ(rows.size(), std::size(kExpected));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ConfigRow& row = rows[k];
        const Expected& e = kExpected[k];
        SCOPED_TRACE(e.index);
        EXPECT_EQ(row.index, e.index);
        EXPECT_EQ(row.tab, e.tab);
        EXPECT_EQ(row.coding, e.coding);
        EXPECT_STREQ(row.name, e.name);
        if (e.combo) {
            EXPECT_STREQ(row.combo, e.combo);
            EXPECT_NE(row.list, nullptr);
        } else {
            EXPECT_EQ(row.combo, nullptr);
            EXPECT_EQ(row.list, nullptr);
        }
        EXPECT_STREQ(row.initialText ? row.initialText : "", e.initialText ? e.initialText : "");
        EXPECT_FALSE(row.rereadsScaling);
    }
}

TEST(ConfigRowsOutputs, OnlyTheValveRowsWorkTenthsInDoublePrecision)
{
    for (const ConfigRow& row : outputRows()) {
        SCOPED_TRACE(row.index);
        const bool valve = row.index == 89 || row.index == 90 || row.index == 92;
        EXPECT_EQ(row.coding == TenthsDouble, valve);
    }
}

// Each list: its entries in order, the code each entry writes, and the text
// the read-back label shows for each code (the alarm rows with their number).
TEST(ConfigRowsOutputs, EveryListWithItsCodesAndTextsShown)
{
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
        for (int index : c.rows) {
            SCOPED_TRACE(index);
            const ConfigRow* row = rowOf(index);
            ASSERT_NE(row, nullptr);
            const QStringList entries = listEntries(*row);
            const CodeTexts texts(*row);
            ASSERT_EQ(entries.size(), static_cast<qsizetype>(c.entriesAndTexts.size()));
            for (int code = 0; code < entries.size(); ++code) {
                EXPECT_EQ(entries[code].toStdString(), c.entriesAndTexts[code].first);
                EXPECT_EQ(EntryCode(entries[code]), code);
                EXPECT_EQ(shown(texts, code), c.entriesAndTexts[code].second);
            }
            EXPECT_EQ(shown(texts, entries.size()), "(keeps)") << "one past the last code";
            EXPECT_EQ(shown(texts, -1), "(keeps)");
        }
    }
}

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
    const CodeTexts texts65(*rowOf(65)), texts66(*rowOf(66));
    for (const int index : {65, 66}) {
        const QStringList list = listEntries(*rowOf(index));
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
    EXPECT_EQ(shown(texts65, 12), "(keeps)");
    // The two rows share one list; only the number differs.
    EXPECT_EQ(rowOf(65)->list, rowOf(66)->list);
}

TEST(ConfigRowsOutputs, OutputsAndRetransmissionShareTheirLists)
{
    EXPECT_EQ(rowOf(41)->list, rowOf(49)->list);
    EXPECT_EQ(rowOf(42)->list, rowOf(50)->list);
    EXPECT_EQ(rowOf(43)->list, rowOf(51)->list);
    EXPECT_EQ(rowOf(43)->list, rowOf(57)->list);
}

TEST(ConfigRowsOutputs, HelpTextsAndTheRedOneOfTheRelayRow)
{
    const std::map<int, const char*> help = {
        {41, "0-线性电流，1-继电器，2-晶体管，3-可控硅"},
        {42, "0-加热（反作用），1-制冷（正作用）"},
        {43, "0-4MA20,1-0MA10,2-0MA20(0V5,0V10)"},
        {44, "0.0% ~ 100.0%"},
        {53, "0.0% ~ 100.0%"},
        {58, "-10000 ~ 30000"},
        {60,
         "0-变送测量值，1-变送设定值，2-变送输出值，3-变送偏差值（PV-SV）4-变送偏差值（SV-PV），"
         "5-变送PV偏差值（PV1-PV2）,6-变送PV偏差值（PV2-PV1）,7-变送偏差绝对值  ABS(PV1-PV2)"},
        {61, "0-4800，1-9600，2-19200"},
        {63, "地址范围：1-247"},
        {64, "延迟时间：0-60MS"},
        {65, "0-无，1-上限报警，2-下限报警，3-上偏差报警，4-下偏差报警，5-偏差带报警，"
             "6-加热器断线报警，7-传感器故障报警"},
        {66, "8-程序运行状态指示，9-(PV1-PV2) , 10-(PV2-PV1) , 11- ABS(PV1-PV2)"},
        {68, "0-默认常开，1-默认常闭"},
        {69, "SV1切换到SV2斜坡速率，单位 LSB/分钟，0-关闭该功能. 0-3000LSB"},
        {70, "默认MODBUS RTU寄存器地址3，设置范围：0-100"},
        {89, "阀门全行程时间，单位：秒。 0.1-300 秒，默认：30秒"},
        {90, " 0.0-100 秒 默认0"},
        {91, "0-CLOSE(down)，1-OPEN(up)，2-NO ACT(keep) .Default:0-Down"},
        {92, "输出百分比，单位：%。 0.1-10.0  默认：2.0"},
    };
    for (const auto& [index, text] : help) {
        SCOPED_TRACE(index);
        ASSERT_NE(rowOf(index)->help, nullptr);
        EXPECT_STREQ(rowOf(index)->help, text);
        EXPECT_EQ(rowOf(index)->helpColor, index == 68 ? 0xFF0000u : 0x0000C0u);
    }
    for (const ConfigRow& row : outputRows())
        if ((row.index >= 73 && row.index <= 88) || row.tab == 0) {
            EXPECT_EQ(row.help, nullptr) << row.index;
        }
    std::vector<std::string> labels;
    for (const FreeLabel& label : outputLabels())
        labels.push_back(label.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0-20000", "-10000 -  30000"}));
}
