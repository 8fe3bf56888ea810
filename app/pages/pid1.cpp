#include "pages/pid1.h"

#include "core/register_map.h"
#include "core/state.h"
#include "platform/keys.h"

#include <vector>

namespace {

// Field i = 6g + k of group g + 1 is element i of the block read, which
// takes two registers more that the page does not show.
constexpr int kGroups = regmap::kPidGroups.groups;
constexpr int kFieldsPerGroup = 6;
constexpr int kFieldCount = kGroups * kFieldsPerGroup;
static_assert(regmap::kPidGroups.stride == kFieldsPerGroup);

struct Field {
    const regmap::Register& field;
    const char* caption;
    const char* range;
};
constexpr const regmap::GroupedBlock& kBlock = regmap::kPidGroups;
constexpr Field kFields[kFieldsPerGroup] = {
    {kBlock.field("P1"), "主输出比例带P1", "0-10000"},
    {kBlock.field("I1"), "主输出积分时间I1", "0-3600"},
    {kBlock.field("D1"), "主输出微分时间D1", "0-360.0"},
    {kBlock.field("P2"), "付输出比例带P2", "0-10000"},
    {kBlock.field("I2"), "付输出积分时间I2", "0-3600"},
    {kBlock.field("D2"), "付输出微分时间D2", "0-360.0"},
};

regmap::Register registerOf(int i)
{
    return kBlock.at(i / kFieldsPerGroup + 1, kFields[i % kFieldsPerGroup].field);
}

// Layout in twips: five groups one below the other, each of two lines
// (P1 I1 D1 above, P2 I2 D2 below) in three columns.
const char* const kGroupCaptions[kGroups] = {"第一组PID", "第二组PID", "第三组PID", "第四组PID",
                                             "第五组PID"};
constexpr TwipsRect kFirstGroup{30, 60, 15225, 1125};
constexpr int kGroupStep = 1170;
// clang-format off
constexpr layout_table::RowColumns kColumns[3] = {
    {.caption = {120, 1290},   .value = {1410, 1200},  .entry = {2640, 1200},  .help = {3900, 960},
     .firstTop = 240, .pitch = 360},
    {.caption = {4890, 1470},  .value = {6360, 1200},  .entry = {7590, 1200},  .help = {8850, 1260},
     .firstTop = 240, .pitch = 360},
    {.caption = {10170, 1530}, .value = {11700, 1200}, .entry = {12930, 1200}, .help = {14190, 990},
     .firstTop = 240, .pitch = 360},
};
// clang-format on
constexpr TwipsRect kReturn{6780, 6000, 1455, 465};
constexpr int kClientWidth = 15315;
constexpr int kClientHeight = 6600;

constexpr QRgb kValueBack = 0xFFFFFF;
constexpr QRgb kEntryBack = 0xC0FFFF;

} // namespace

PID1::PID1() : EntryPage(800)
{
    setWindowTitle(QString::fromUtf8("分组PID"));
    setClientSizeTwips(this, kClientWidth, kClientHeight);
    std::vector<QWidget*> tabOrder;
    for (int g = 0; g < kGroups; ++g) {
        TwipsRect rect = kFirstGroup;
        rect.Top += g * kGroupStep;
        Frame* frame = entry_rows::addGroup(this, rect, QString::fromUtf8(kGroupCaptions[g]));
        Frame1.add(g, frame);
        for (int k = 0; k < kFieldsPerGroup; ++k) {
            const int i = g * kFieldsPerGroup + k;
            const Field& field = kFields[k];
            const entry_rows::RowLook look{QString::fromUtf8(field.caption),
                                           QString::fromUtf8(field.range),
                                           kValueBack,
                                           kEntryBack,
                                           {}};
            const layout_table::RowColumns& columns = kColumns[k % 3];
            const auto row =
                entry_rows::addRow(frame, columns, layout_table::lineTop(columns, k / 3), look);
            Caption.add(i, row.caption);
            D_4WRWC.add(i, row.value);
            Text1C.add(i, row.entry);
            Help.add(i, row.help);
            connect(row.entry, &QLineEdit::textChanged, this, [this, i] { Text1C_Change(i); });
            onKeyPress(row.entry, [this, i](int& key) { Text1C_KeyPress(i, key); });
            onLostFocus(row.entry, [this, i] { Text1C_LostFocus(i); });
            tabOrder.push_back(row.entry);
        }
    }
    Command2 = addControl<QPushButton>(this, kReturn, QString::fromUtf8("返回"));
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    tabOrder.push_back(Command2);
    entry_rows::setTabOrder(tabOrder);
}

void PID1::Command2_Click()
{
    leave([this](int i) { commit(i); });
}

void PID1::Timer1_Timer()
{
    ReadBlock();
}

void PID1::ReadBlock()
{
    const regmap::Block& block = regmap::kPidGroupBlock;
    reads_.tick({{block.first, block.count, 0}}, WindowReads::Steps::Together, PidGroupBuf.data(),
                [this] { ShowBlock(); });
}

void PID1::ShowBlock()
{
    for (int i = 0; i < kFieldCount; ++i)
        shown_[i].show(&D_4WRWC(i), registerOf(i).coding,
                       PidGroupBuf[regmap::kPidGroupBlock.element(registerOf(i).number)]);
}

// A change only marks the field: typing 125 must not send 1 and 12 first.
void PID1::Text1C_Change(int Index)
{
    edits_.mark(Index);
}

// Enter commits the box as it stands, edited or not.
void PID1::Text1C_KeyPress(int Index, int& KeyAscii)
{
    if (KeyAscii != kKeyEnter) return;
    edits_.take(Index);
    regmap::write(registerOf(Index), Text1C(Index).text());
}

void PID1::Text1C_LostFocus(int Index)
{
    commit(Index);
}

// Writes the field when it was edited since the page opened or its last write.
void PID1::commit(int Index)
{
    if (!edits_.take(Index)) return;
    regmap::write(registerOf(Index), Text1C(Index).text());
}
