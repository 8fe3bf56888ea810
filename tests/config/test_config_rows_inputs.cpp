// The rows of tabs 1 to 5 against the controller's configuration map: a
// sample of rows of every tab and coding with their name, list and help,
// and every list's entries with the code each writes and the text each code
// shows.
#include "config_rows_sample.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

using config::ConfigRow;

// Short names for the codings so the sample table stays narrow; the rarer MainScaledLeading is
// spelled out in full where row 10 uses it.
constexpr auto Code = ParamCoding::Code;
constexpr auto Tenths = ParamCoding::Tenths;
constexpr auto MainScaled = ParamCoding::MainScaled;
constexpr auto AuxScaled = ParamCoding::AuxScaled;
constexpr auto Plain = ParamCoding::Plain;

// clang-format off
const SampleRow kSample[] = {
    // Tab 1
    {6, "单位转换", Code, "Combo5", 3, "0-摄氏度，1-华氏度，2-绝对温度"},
    {7, "数字滤波时间", Tenths, nullptr, 0, "0.1-100.0 S"},
    {8, "控制方式", Code, "Combo6", 5,
     "0-单输出，1-双输出， 2-无反馈阀门控制，3有反馈阀门控制，4-大小火控制(第二输出为继电器，输出值大于等于3.0%后保持导通状态)"},
    {10, "设定值上限SVHI", ParamCoding::MainScaledLeading, nullptr, 0, "-10000~30000"},
    // Tab 2
    {13, "输入类型设定", Code, "Combo1", 32, "0-31种传感器输入类型"},
    {14, "显示上限", MainScaled, nullptr, 0, "-10000~ 30000"},
    {17, "输入异常处理处理", Code, "Combo9", 2, "0-转输出预置值，1-保持开路输出"},
    {18, "输入异常预置值", Tenths, nullptr, 0, "0.0% - 100.0%"},
    // Tab 3
    {23, "辅助通道功能", Code, "Combo32", 7,
     "0-禁止，1-加热断线报警，2-阀位反馈，3-远程SV设定，4-双输入高低温切换，5-双传感器冗余控制，6-PV1 2 偏差报警"},
    {24, "输入类型设定", Code, "Combo11", 32, "0-28种传感器输入类型"},
    {25, "显示上限", AuxScaled, nullptr, 0, "-10000~ 30000"},
    {30, "修正偏移量", AuxScaled, nullptr, 0, "-500 ~ 500 LSB"},
    // Tab 4
    {33, "传感器上切换点", MainScaled, nullptr, 0, "-10000~ 30000"},
    {34, "传感器下切换点", MainScaled, nullptr, 0, "-10000~ 30000"},
    // Tab 5: one tall help beside rows 37 and 38, continued on the line of 39.
    {37, "开关量输入1功能选择", Code, "Combo14", 19,
     "0-无，1-手动自动切换（闭合手动/断开自动），2-遥控设定（闭合遥控给定/断开本地给定），3-自整定，4-作为加键，"
     "5-作为减键，6-程序运行，7-程序暂停，8-程序停止，9-程序运行中跳到下一段，10-缓启动（闭合待机状态/断开缓启动），"
     "11-切换SV（闭合SV2/断开SV1），12-程序工艺曲线选择（点动加1）,13-待机（闭合待机）,14-面板按键锁定（闭合锁定）"},
    {38, "开关量输入2功能选择", Code, "Combo15", 19, nullptr},
    {39, "待机缓启动时间", Plain, nullptr, 0,
     "15-曲线5倍速运行，16-曲线10倍速运行，17-曲线20倍速运行，18-曲线30倍速运行"},
};
// clang-format on

TEST(InputRows, ASampleOfEveryTabAndCodingStandsWithItsNameListAndHelp)
{
    // Each sample gives the row's index, name, coding, list control name, entry count and help
    // text. A row without a list has nullptr and 0, and row 38 has a nullptr help because the help
    // of row 37 covers it.
    for (const SampleRow& e : kSample)
        expectRow(e);
}

// Checks every input row, not just a sample: none opens with a text in its box.
TEST(InputRows, NoBoxHasADesignTextAndOnlyTheSoftStartBoxIsNarrower)
{
    for (const ConfigRow& row : config::inputRows()) {
        SCOPED_TRACE(row.index());
        EXPECT_EQ(row.initialText, nullptr);
        // Only row 39 sets an entry width of its own (1275); every other row's 0 leaves the box at
        // the common width.
        EXPECT_EQ(row.entryWidth, row.index() == 39 ? 1275 : 0);
    }
}

// Per row: each list entry at its position and the text its code shows.
using ListTable = std::map<int, std::vector<std::pair<const char*, const char*>>>;
// Keyed by row index, each pair holds a list entry as the list shows it and the text the read
// cycle shows for that entry's code. Entry 8 of row 13 has a space after its code instead of a
// colon, and the test still expects EntryCode to read 8 from it.
const ListTable kInputLists = {
    {1,
     {
         {"0:禁止锁定 ", "禁止锁定"},
         {"1:使能锁定 ", "使能锁定"},
     }},
    {2,
     {
         {"0:自动 ", "自动"},
         {"1:自动/手动", "自动/手动"},
         {"2:自动/手动/待机", "自动/手动/待机"},
     }},
    {3,
     {
         {"0:FIX SV1 ", "FIX SV1"},
         {"1:PROG ", "PROG"},
         {"2:SV1/PROG", "SV1/PROG"},
     }},
    {4,
     {
         {"0:FIX SV1 ", "FIX SV1"},
         {"1:FIX SV2 ", "FIX SV2"},
         {"2:SV1/SV2 ", "SV1/SV2"},
     }},
    {5,
     {
         {"0:单点SV运行 ", "单点SV1/SV2模式"},
         {"1:程序段模式 ", "程序段模式"},
     }},
    {6,
     {
         {"0:摄氏度 ", "摄氏度"},
         {"1:华氏度 ", "华氏度"},
         {"2:绝对温度 ", "绝对温度"},
     }},
    {8,
     {
         {"0:单输出 ", "单输出"},
         {"1:加热制冷 ", "双输出"},
         {"2:无反馈阀控 ", "无反馈阀控"},
         {"3:有反馈阀控 ", "有反馈阀控"},
         {"4:大小火控制 ", "大小火控制"},
     }},
    {9,
     {
         {"0:经典PID ", "经典PID"},
         {"1:PV微分PID ", "PV微分PID"},
         {"2:无超调PID ", "无超调PID"},
     }},
    {13,
     {
         {"0:K(-200-1300)", "K(-200~1300)"},
         {"1:S(0-1700) ", "S(0~1700)"},
         {"2:R(0-1700) ", "R(0~1700)"},
         {"3:T(-200-400) ", "T(-200~400)"},
         {"4:E(0-1000) ", "E(0~1000)"},
         {"5:J(0-1200) ", "J(0~1200)"},
         {"6:B(400-1800) ", "B(400~1800)"},
         {"7:N(0-1300) ", "N(0~1300)"},
         {"8 WRe325(0-2300)", "WRe325(0~2300)"},
         {"9:WRe526(0-2300) ", "WRe526(0~2300)"},
         {"10:Cu50(-50-150)", "Cu50(-50-150)"},
         {"11:PT100(-200-850) ", "PT100(-200-850)"},
         {"12:PT500(-200-850) ", "PT500(-200-850)"},
         {"13:PT1000(-200-850) ", "PT1000   "},
         {"14:0Ω80(0～80Ω) ", " 0Ω80 "},
         {"15:0Ω400(0～400Ω) ", " 0Ω400 "},
         {"16:0Ω4000(0～4000Ω) ", " 0Ω5000"},
         {"17:0MA10(0～10MA) ", " 0MA10"},
         {"18:0MA20(0～20MA) ", " 0MA20"},
         {"19:4MA20(4-20MA) ", " 4MA20"},
         {"20:0MV20(0-20MV) ", " 0MV20"},
         {"21:0MV100(0-100MV)", " 0MV100"},
         {"22:正负20MV(-20-+20MV) ", " 正负20MV"},
         {"23:正负100MV(-100-+100MV)", " 正负100MV"},
         {"24:0V1(0-1V) ", "  0V1"},
         {"25:0V2(0-2V) ", " 0V2"},
         {"26:0V5(0-5V) ", " 0V5"},
         {"27:1V5(1-5V) ", " 1V5"},
         {"28:0V10(0-+10V) ", " 0V10"},
         {"29:2V10(2-+10V) ", " 2V10"},
         {"30:正负5V(-5-+5V) ", " 正负5V"},
         {"31:正负10V(-10-+10V) ", " 正负10V"},
     }},
    {16,
     {
         {"0:XXXXX ", "XXXXX"},
         {"1:XXXX.X ", "XXXX.X"},
         {"2:XXX.XX ", "XXX.XX"},
         {"3:XX.XXX ", "XX.XXX"},
         {"4:X.XXXX ", "X.XXXX"},
     }},
    {17,
     {
         {"0:转预置输出值", "异常转预置"},
         {"1:维持开路输出 ", "保持开路输出"},
     }},
    {20,
     {
         {"0:内部补偿", "内部补偿"},
         {"1:0度补偿 ", "0度补偿"},
         {"2:45度补偿 ", "45度补偿"},
         {"3:50度补偿", "50度补偿"},
     }},
    {21,
     {
         {"0:禁止 ", "禁止"},
         {"1:允许 ", "允许"},
     }},
    {23,
     {
         {"0:禁止 ", "禁止使用"},
         {"1:加热器断线报警 ", "加热器断线测量"},
         {"2:阀位反馈 ", "阀位反馈"},
         {"3:远程SV ", "远程SV设定"},
         {"4:双输入高低温切换 ", "双传感高低切换"},
         {"5:双传感器冗余", "双传感器冗余"},
         {"6:PV和PV2偏差报警 ", "双输入偏差报警"},
     }},
    {37,
     {
         {"0:无 ", "无"},
         {"1:手动/自动 ", "手动自动"},
         {"2:遥控设定 ", "遥控设定"},
         {"3:自整定 ", "自整定"},
         {"4:加键 ", "作为加键"},
         {"5:减键 ", "作为减键"},
         {"6:运行程序 ", "运行程序"},
         {"7:暂停 ", "暂停"},
         {"8:停止 ", "停止"},
         {"9:跳步 ", "转跳步"},
         {"10:待机缓启动（闭合待机、断开缓启动） ", "待机缓启动（闭合待机、断开缓启动）"},
         {"11:切换SV(闭合SV2/断开SV1) ", "切换SV(闭合SV2/断开SV1)"},
         {"12:工艺选择 ", "工艺号选择"},
         {"13:待机(闭合待机) ", "待机（闭合待机）"},
         {"14:按键锁定(闭合锁定) ", "按键锁定（闭合锁定）"},
         {"15:曲线5倍速快速运行 ", "FAST:5X"},
         {"16:曲线10倍速快速运行 ", "FAST:10X"},
         {"17:曲线20倍速快速运行 ", "FAST:20X"},
         {"18:曲线30倍速快速运行 ", "FAST:30X"},
     }},
};

// The rows that share a list: 27 and 38 as 16 and 37; row 24 offers the
// input types of row 13 and shows two of them otherwise; row 28 words the
// first entry of row 17 otherwise.
ListTable withSharedLists(ListTable lists)
{
    // Rows 27 and 38 expect exactly the entries and texts of 16 and 37.
    lists[27] = lists.at(16);
    lists[38] = lists.at(37);
    // aux refers to row 24's own copy, so the two edits below leave row 13's expectations
    // unchanged.
    auto& aux = lists[24] = lists.at(13);
    // Codes 15 and 31 of row 24 show other texts than row 13's, while the entries themselves stay
    // those of row 13.
    aux[15].second = " 0Ω400";
    aux[31].second = " 正负10V\"";
    // Row 28 keeps row 17's shown texts and differs only in the wording of its first entry.
    lists[28] = lists.at(17);
    lists[28][0].first = "0:转输出预置值 ";
    return lists;
}
// Built once at static initialisation, so each test reads the same table.
const ListTable kLists = withSharedLists(kInputLists);

TEST(InputRows, EveryListEntryWritesItsCodeAndEveryCodeShowsItsText)
{
    // Fifteen rows in kInputLists plus the four added by withSharedLists make 19, so a dropped or
    // merged key fails here before the loop.
    ASSERT_EQ(kLists.size(), 19u);
    for (const auto& [index, expected] : kLists) {
        SCOPED_TRACE(index);
        const ConfigRow* row = findRow(index);
        ASSERT_NE(row, nullptr);
        // Entries come from the row's list, and CodeTexts gives the text for a code read from the
        // controller, or nullptr when the code has none.
        const QStringList entries = config::listEntries(*row);
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(expected.size()));
        const config::CodeTexts texts(*row);
        for (size_t k = 0; k < expected.size(); ++k) {
            // Entry position and code coincide: the k-th entry must both parse to k and be the
            // entry whose code shows the k-th text.
            const int code = static_cast<int>(k); // entry k carries code k
            EXPECT_EQ(entries[k], QString::fromUtf8(expected[k].first));
            EXPECT_EQ(EntryCode(entries[k]), code) << expected[k].first;
            ASSERT_NE(texts.text(code), nullptr) << code;
            EXPECT_EQ(*texts.text(code), QString::fromUtf8(expected[k].second)) << code;
        }
        // One past the last code and -1 both give nullptr. For example, row 6 has three entries,
        // so text(3) has nothing to show and the label is left as it was.
        EXPECT_EQ(texts.text(static_cast<int32_t>(expected.size())), nullptr);
        EXPECT_EQ(texts.text(-1), nullptr);
    }
}

TEST(InputRows, RowsThatShareAListShareItsData)
{
    // Rows 24 and 28 share a list with 13 and 17 here, yet expect other entries or texts above. So
    // listEntries and CodeTexts draw on more of the row than its list pointer, and a change to a
    // shared list reaches both rows.
    for (auto [a, b] : {std::pair{13, 24}, {16, 27}, {17, 28}, {37, 38}})
        EXPECT_EQ(findRow(a)->list, findRow(b)->list) << a << " and " << b;
}

} // namespace
