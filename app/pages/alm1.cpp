/*
 * Alarm settings page. It builds three group boxes of entry rows from kRows and kGroups, and files
 * each row's caption, value label, entry box and help label in the control arrays under index 256
 * plus the row. The load and each timer tick read the whole alarm block into AlarmBuf; once that
 * read is done, ShowBlock refreshes the value labels by each register's coding. Editing a box
 * marks it, and leaving a marked box writes its register through the map. The return button
 * commits any entries still marked before it goes back.
 */
#include "pages/alm1.h"

#include "core/register_map.h"
#include "core/state.h"

#include <vector>

namespace {

constexpr const regmap::Block& kBlock = regmap::kAlarmSettings;
constexpr int kFirstIndex = 256; // the index of the block's first register

struct Row {
    // Refers to the register inside the map's block, looked up by name when kRows is built.
    const regmap::Register& reg;
    const char* caption;
    const char* help;
};
using regmap::named;
// Row k has control index 256 + k and shown_ slot k, and kGroups cuts the rows into runs of 3, 3
// and 2.
constexpr Row kRows[] = {
    {named(kBlock, "Alarm1Value"), "报警1设定值/偏差值", "-10000~ 30000"},
    {named(kBlock, "Alarm1Hysteresis"), "报警1动作回差", "0 - 2000 LSB"},
    {named(kBlock, "Alarm1Delay"), "报警1动作延迟时间", "0 - 600 S"},
    {named(kBlock, "Alarm2Value"), "报警2设定值/偏差值", "-10000~ 30000"},
    {named(kBlock, "Alarm2Hysteresis"), "报警2动作回差", "0 - 2000 LSB"},
    {named(kBlock, "Alarm2Delay"), "报警2动作延迟时间", "0 - 600 S"},
    {named(kBlock, "HeaterBreakValue"), "加热器断线报警值", "-10000~ 30000"},
    {named(kBlock, "HeaterBreakOutput"), "加热器断线判断输出值", "0.0% ~ 100.0%"},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// Layout in twips.
struct Group {
    const char* caption;
    TwipsRect rect;
    int firstRow, rowCount;
};
// The groups' firstRow and rowCount cover rows 0 to 7 once each, in order.
const Group kGroups[] = {
    {"ALARM1", {30, 30, 5025, 1575}, 0, 3},
    {"ALARM2", {30, 1680, 5025, 1635}, 3, 3},
    {"加热器断线报警", {30, 3390, 5025, 1155}, 6, 2},
};
constexpr layout_table::RowColumns kColumns{.caption = {120, 1740},
                                            .value = {1890, 645},
                                            .entry = {2580, 645},
                                            .help = {3285, 1700},
                                            .firstTop = 300,
                                            .pitch = 420};
constexpr TwipsRect kReturn{2070, 4650, 1245, 465};
constexpr int kClientWidth = 5115;
constexpr int kClientHeight = 5235;

constexpr QRgb kValueBack = 0xFFC0FF;
constexpr QRgb kEntryBack = 0xFFFFFF;
constexpr QRgb kFocusBack = 0xC0FFFF;

const Row* rowOf(int Index)
{
    // Index 256 gives row 0 and 263 gives row 7; any other index gives null, so the lost-focus
    // handler writes nothing for it.
    const int k = Index - kFirstIndex;
    return k >= 0 && k < kRowCount ? &kRows[k] : nullptr;
}

} // namespace

ALM1::ALM1() : EntryPage(500)
{
    setWindowTitle(QStringLiteral("ALARM"));
    setClientSizeTwips(this, kClientWidth, kClientHeight);
    // The return button comes first in the tab order and holds the focus
    // when the page opens.
    Command1 = addControl<QPushButton>(this, kReturn, QString::fromUtf8("返回"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    std::vector<QWidget*> tabOrder{Command1};
    for (const Group& group : kGroups) {
        Frame* frame = entry_rows::addGroup(this, group.rect, QString::fromUtf8(group.caption));
        // Frames take the next free index, in kGroups order.
        Frame1.add(Frame1.count(), frame);
        for (int k = 0; k < group.rowCount; ++k) {
            const int row = group.firstRow + k;
            // For example, the second ALARM2 row is row 4 with index 260.
            const int i = kFirstIndex + row;
            const entry_rows::RowLook look{QString::fromUtf8(kRows[row].caption),
                                           QString::fromUtf8(kRows[row].help),
                                           kValueBack,
                                           kEntryBack,
                                           {}};
            const auto controls =
                entry_rows::addRow(frame, kColumns, layout_table::lineTop(kColumns, k), look);
            Caption.add(i, controls.caption);
            D_4W.add(i, controls.value);
            T_3RW.add(i, controls.entry);
            Help.add(i, controls.help);
            // i is captured by value, so each box reports its own index.
            connect(controls.entry, &QLineEdit::textChanged, this, [this, i] { T_3RW_Change(i); });
            onGotFocus(controls.entry, [this, i] { T_3RW_GotFocus(i); });
            onLostFocus(controls.entry, [this, i] { T_3RW_LostFocus(i); });
            tabOrder.push_back(controls.entry);
        }
    }
    entry_rows::setTabOrder(tabOrder);
    Command1->setFocus();
}

void ALM1::Form_Load()
{
    EntryPage::Form_Load();
    // Reads at once rather than waiting for the first 500 ms tick.
    Timer1_Timer();
}

// An edited box that still has the focus writes before the page goes (a
// click moves the focus first; a press through the keyboard or an
// accessibility tool may not).
void ALM1::Command1_Click()
{
    leave([this](int i) { T_3RW_LostFocus(i); });
}

void ALM1::Timer1_Timer()
{
    ReadBlock();
}

void ALM1::ReadBlock()
{
    // One request for the whole block in a single step, filling AlarmBuf from its start; the
    // labels refresh only after the read completes.
    reads_.tick({{kBlock.first, kBlock.count, 0}}, WindowReads::Steps::Together, AlarmBuf.data(),
                [this] { ShowBlock(); });
}

void ALM1::ShowBlock()
{
    // Each row's element comes from its register number through the block, not from k, so rows
    // need not follow register order.
    for (int k = 0; k < kRowCount; ++k)
        shown_[k].show(&D_4W(kFirstIndex + k), kRows[k].reg.coding,
                       AlarmBuf[kBlock.element(kRows[k].reg.number)]);
}

void ALM1::T_3RW_Change(int Index)
{
    edits_.mark(Index);
}

void ALM1::T_3RW_GotFocus(int Index)
{
    setBackColor(&T_3RW(Index), QColor::fromRgb(kFocusBack));
}

// A box the focus only passed through writes nothing, so a setting is never
// overwritten by a mere tab through the page.
void ALM1::T_3RW_LostFocus(int Index)
{
    // The background is reset before the early return, so an unedited box also loses its focus
    // colour.
    setBackColor(&T_3RW(Index), QColor::fromRgb(kEntryBack));
    const Row* row = rowOf(Index);
    // take clears the mark, so losing the focus again without a new edit writes nothing.
    if (!row || !edits_.take(Index)) return;
    regmap::write(row->reg, T_3RW(Index).text());
}
