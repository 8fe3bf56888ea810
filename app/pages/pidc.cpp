/*
 * Shows sixteen PID parameters in three framed boxes and lets the operator send any one of them to
 * the controller. The constructor builds one row per kRows entry, with a caption, value label,
 * entry box, "DOWN" button and help text. The row index i is the key in all five control arrays.
 * Each 800 ms tick copies Hold4353Val into the value labels, a "DOWN" click writes that row's
 * entry, and focus changes recolour the entry box.
 */
#include "pages/pidc.h"

#include "core/numbers.h"
#include "core/register_map.h"
#include "core/state.h"
#include "pages/entry_rows.h"

#include <string_view>
#include <vector>

namespace {

// Row i is parameter i of the block, holding register 0x1101 + i.
struct Row {
    const regmap::Register* reg;
    const char* caption;
    const char* help;
};

consteval const regmap::Register* pid(std::string_view name)
{
    return &regmap::named(regmap::kPidParameters, name);
}

constexpr Row kRows[] = {
    {pid("P1"), "输出1比例带", "0-10000工程量"},
    {pid("I1"), "输出1积分时间", "0-3600 S"},
    {pid("D1"), "输出1微分时间", "0-360.0 S"},
    {pid("Hysteresis1"), "输出1控制回差", "0-2000 LSB"},
    {pid("Cycle1"), "输出1开关控制周期", "0.1~200.0 S"},
    {pid("P2"), "输出2比例带", "0-10000工程量"},
    {pid("I2"), "输出2积分时间", "0-3600 S"},
    {pid("D2"), "输出2微分时间", "0-360.0 S"},
    {pid("Hysteresis2"), "输出2控制回差", "0-2000 LSB"},
    {pid("Cycle2"), "输出2开关控制周期", "0.1~200.0 S"},
    {pid("DeadBand"), "冷却死区", "0-1000"},
    {pid("DerivativeFilter"), "微分滤波系数", "1-10"},
    {pid("DualPidMode"), "双PID切换设定", "0-5"},
    {pid("DualPidSwitch"), "双PID值切换值", "-10000--30000"},
    {pid("OvershootUp"), "上过冲抑制", "1.0--4.0"},
    {pid("OvershootDown"), "下过冲抑制", "1.0--4.0"},
};

// Row i shows element i of the poller's Hold4353Val.
consteval bool rowsInBlockOrder()
{
    // Checks that row i holds block element i, because Timer1_Timer pairs D_4W(i) with
    // Hold4353Val[i]. For example, the P2 row at index 5 must be element 5.
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (regmap::kPidParameters.element(kRows[i].reg->number) != static_cast<int>(i))
            return false;
    return true;
}
static_assert(rowsInBlockOrder());
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// Layout in twips: caption, value, entry, "DOWN" and help of a row; rows
// 360 twips apart, 390 in the third box.
constexpr layout_table::RowColumns kColumns{.caption = {120, 2010},
                                            .value = {2160, 1000},
                                            .entry = {3240, 1000},
                                            .button = {4320, 780},
                                            .help = {5180, 1900},
                                            .firstTop = 300,
                                            .pitch = 360};
// A copy of kColumns with a 390-twip pitch, for the third box.
constexpr layout_table::RowColumns kWideColumns = [] {
    layout_table::RowColumns columns = kColumns;
    columns.pitch = 390;
    return columns;
}();

struct Group {
    const char* caption;
    TwipsRect rect;
    int firstRow, rowCount;
    const layout_table::RowColumns& columns;
};
// The boxes take rows 0 to 4, 5 to 10 and 11 to 15, which covers all sixteen rows (5 + 6 + 5).
const Group kGroups[] = {
    {"PID1 设置", {30, 30, 7185, 2175}, 0, 5, kColumns},
    {"PID2 设置", {30, 2280, 7185, 2565}, 5, 6, kColumns},
    {"", {30, 4860, 7185, 2325}, 11, 5, kWideColumns},
};
constexpr TwipsRect kReturn{2880, 7290, 1455, 465};
constexpr int kClientWidth = 7245;
constexpr int kClientHeight = 7905;

constexpr QRgb kValueBack = 0xFFC0FF;
constexpr QRgb kEntryBack = 0xFFFFFF;
constexpr QRgb kFocusBack = 0xFFFFC0;

} // namespace

PIDC::PIDC() : EntryPage(800)
{
    setWindowTitle(QString::fromUtf8("PID参数设置"));
    setClientSizeTwips(this, kClientWidth, kClientHeight);
    std::vector<QWidget*> tabOrder;
    for (const Group& group : kGroups) {
        Frame* frame = entry_rows::addGroup(this, group.rect, QString::fromUtf8(group.caption));
        // The frames are numbered 0, 1, 2 in kGroups order.
        Frame1.add(Frame1.count(), frame);
        for (int k = 0; k < group.rowCount; ++k) {
            // i is the row's index over the whole page; k counts only within the box, for placing
            // the line.
            const int i = group.firstRow + k;
            const entry_rows::RowLook look{QString::fromUtf8(kRows[i].caption),
                                           QString::fromUtf8(kRows[i].help), kValueBack, kEntryBack,
                                           QStringLiteral("DOWN")};
            const auto row = entry_rows::addRow(frame, group.columns,
                                                layout_table::lineTop(group.columns, k), look);
            Caption.add(i, row.caption);
            D_4W.add(i, row.value);
            T_3RW.add(i, row.entry);
            Command1.add(i, row.button);
            Help.add(i, row.help);
            onGotFocus(row.entry, [this, i] { T_3RW_GotFocus(i); });
            onLostFocus(row.entry, [this, i] { T_3RW_LostFocus(i); });
            connect(row.button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
            // Tab goes from each entry to its button, then to the next row, and ends on the return
            // button.
            tabOrder.insert(tabOrder.end(), {row.entry, row.button});
        }
    }
    Command2 = addControl<QPushButton>(this, kReturn, QString::fromUtf8("返回"));
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    tabOrder.push_back(Command2);
    entry_rows::setTabOrder(tabOrder);
}

void PIDC::Command1_Click(int Index)
{
    // Ignores an index outside the sixteen rows.
    if (Index < 0 || Index >= kRowCount) return;
    // Sends the entry text as typed to the row's register. This happens only on the button, never
    // on focus loss.
    regmap::write(*kRows[Index].reg, T_3RW(Index).text());
}

void PIDC::Command2_Click()
{
    leave();
}

void PIDC::T_3RW_GotFocus(int Index)
{
    // The focus colour stays until the box loses focus and gets kEntryBack back.
    setBackColor(&T_3RW(Index), QColor::fromRgb(kFocusBack));
}

void PIDC::T_3RW_LostFocus(int Index)
{
    setBackColor(&T_3RW(Index), QColor::fromRgb(kEntryBack));
}

void PIDC::Timer1_Timer()
{
    // Labels show the poll image as it stands; this page starts no read of its own.
    for (int i = 0; i < kRowCount; ++i)
        D_4W(i).setText(singleText(Hold4353Val[i]));
}
