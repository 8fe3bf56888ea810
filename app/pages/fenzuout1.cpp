/*
 * Shows the controller's output-limit groups in a grid and lets the operator edit one cell or the
 * group enable at a time. Each Timer1 tick reads two register blocks into GroupBuf, then
 * takeGroups turns each group field into a whole number in one of four per-field arrays, and
 * showGroups redraws only the cells whose number changed. Clicking a non-header cell records
 * EditRow and EditCol and opens Text1 over it. Enter in Text1 commits through commitCellEntry,
 * which updates the same array. Timer2 shows the edited row and column in the status bar.
 */
#include "pages/fenzuout1.h"

#include "core/navigation.h"
#include "core/numbers.h"
#include "core/state.h"
#include "pages/cell_entry.h"
#include "platform/keys.h"
#include "platform/layout_table.h"
#include "platform/utf8.h"

#include <optional>
#include <string_view>

namespace layout = fenzuout1_layout;
using Kind = layout::Kind;

namespace {

// The block comes in two reads: the enable and 63 group registers, then the
// remaining 32 (the last 15 unused), one after the other in GroupBuf.
constexpr const regmap::Block& kFirstRead = regmap::kLimitGroupFirstRead;
constexpr const regmap::Block& kSecondRead = regmap::kLimitGroupSecondRead;
// takeGroups indexes every register through kFirstRead.element. That is right only because the
// second read lands right after the first in GroupBuf, at offset kFirstRead.count.
static_assert(kSecondRead.first == kFirstRead.first + kFirstRead.count);

// The members of the page that the layout's names stand for.
constexpr layout_table::Member<Fenzuout1> kMembers[] = {
    {"Command1", &Fenzuout1::Command1, &Fenzuout1::Command1_Click},
    {"Combo30", &Fenzuout1::Combo30},
    {"MSFlexGrid1", &Fenzuout1::MSFlexGrid1},
    {"Text1", &Fenzuout1::Text1},
    {"Label1", &Fenzuout1::Label1},
    {"Label2", &Fenzuout1::Label2},
    {"D_4WRWC", &Fenzuout1::D_4WRWC},
    {"StatusBar1", &Fenzuout1::StatusBar1},
};
// Fails the build if a placement's name has no member in kMembers.
static_assert(layout_table::bindsEvery(layout::kPlacements, kMembers));

} // namespace

// Controls are built before the timers start, because both timer handlers write into MSFlexGrid1
// and StatusBar1.
Fenzuout1::Fenzuout1()
{
    setWindowTitle(qs("分组输出限制"));
    setClientSizeTwips(this, layout::kClientWidth, layout::kClientHeight);
    build();
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
    centerOnScreen(this);
}

void Fenzuout1::build()
{
    layout_table::Controls controls;
    const auto made = layout_table::buildRuns(
        *this, layout::kPlacements, kMembers, controls,
        [this](const layout::Placement& place, int, QWidget*) { return create(place); });
    // Tab order follows creation order and skips controls that take no focus, so the labels are
    // left out.
    QWidget* previous = nullptr;
    for (QWidget* w : made) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }

    // Qt emits activated only on a user choice, so setListIndex(0) in Form_Load leaves
    // enableChosen_ unset and the first focus loss writes nothing.
    connect(Combo30, &QComboBox::activated, this, [this] { enableChosen_ = true; });
    connect(Combo30->lineEdit(), &QLineEdit::textEdited, this, [this] { enableChosen_ = true; });
    onLostFocus(Combo30, [this] { Combo30_LostFocus(); });
    MSFlexGrid1->onClick = [this] { MSFlexGrid1_Click(); };
    onKeyPress(Text1, [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); });
    Command1->setFocus();
}

// Creates a control of the layout with its design caption and colour.
QWidget* Fenzuout1::create(const layout::Placement& place)
{
    const QString caption = qs(place.captions);
    QWidget* w = nullptr;
    switch (place.kind) {
    case Kind::Label:
    case Kind::Value: {
        auto* label = new QLabel(caption, this);
        if (place.kind == Kind::Value) setValueLook(label);
        w = label;
        break;
    }
    case Kind::Combo:
        w = new ComboBox(this);
        break;
    case Kind::Button:
        w = new QPushButton(caption, this);
        break;
    case Kind::Grid:
        w = new FlexGrid(this);
        break;
    case Kind::Editor:
        w = new QLineEdit(this);
        // openCellEditor shows it over the chosen cell.
        w->setVisible(false);
        break;
    case Kind::Status: {
        auto* bar = new StatusBar(this);
        for (const auto& panel : layout::statusPanels())
            bar->addPanel(PanelStyle::Text, panel.width, qs(panel.text));
        w = bar;
        break;
    }
    }
    // A placement's back of 0 keeps the default colour; only Text1 and D_4WRWC carry one.
    if (place.back) setBackColor(w, QColor::fromRgb(place.back));
    return w;
}

// Maps a group field's number, 0 to 3, to GroupTemp, GroupUpper, GroupLower or GroupPid in that
// order, so callers must pass a number in that range.
std::array<int32_t, 31>& Fenzuout1::fieldArray(int field)
{
    std::array<int32_t, 31>* arrays[] = {&GroupTemp, &GroupUpper, &GroupLower, &GroupPid};
    return *arrays[field];
}

// ---------------------------------------------------------------- load and leave

void Fenzuout1::Form_Load()
{
    // While CloseGuard is set, Form_Unload cancels every close, so the page is left through
    // Command1.
    CloseGuard = true;
    const auto columns = layout::columns();
    // Row 0 holds the headers and rows 1 to kGroups hold the groups. For example, 20 groups give
    // 21 rows.
    MSFlexGrid1->setRows(layout::kGroups + 1);
    MSFlexGrid1->setCols(static_cast<int>(columns.size()));
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) {
        MSFlexGrid1->setColWidth(c, columns[c].width);
        MSFlexGrid1->setTextMatrix(0, c, qs(columns[c].header));
    }
    // The value cells stay blank until the first tick; shown_ is all empty then, so that tick
    // fills every cell.
    for (int g = 1; g <= layout::kGroups; ++g) {
        MSFlexGrid1->setTextMatrix(g, 0, integerText(g));
        for (int c = 1; c < MSFlexGrid1->Cols(); ++c)
            MSFlexGrid1->setTextMatrix(g, c, QString());
    }
    for (const char* entry : layout::enableEntries())
        Combo30->AddItem(qs(entry));
    Combo30->setListIndex(0);
}

void Fenzuout1::Form_Unload(int& Cancel)
{
    Cancel = CloseGuard ? 1 : 0;
}

void Fenzuout1::Command1_Click()
{
    ReturnToMain(*this);
}

// ---------------------------------------------------------------- entries

void Fenzuout1::Combo30_LostFocus()
{
    // The flag is cleared only when the write succeeds, so a failed write is retried at the next
    // focus loss.
    if (!enableChosen_) return;
    if (regmap::write(regmap::kLimitGroupEnable, Combo30->Text())) enableChosen_ = false;
}

void Fenzuout1::MSFlexGrid1_Click()
{
    const int c = MSFlexGrid1->Col();
    const int r = MSFlexGrid1->Row();
    if (c == 0 || r == 0) return;
    // The cell is kept here because the grid's current cell may move before Enter is pressed.
    EditRow = r;
    EditCol = c;
    openCellEditor(*Text1, *MSFlexGrid1);
}

void Fenzuout1::Text1_KeyPress(int& KeyAscii)
{
    // Other keys only turn the refresh back on. Enter pauses it so that no tick runs while the
    // entry is committed.
    if (KeyAscii != kKeyEnter) {
        Timer1.setEnabled(true);
        return;
    }
    Timer1.setEnabled(false);
    const auto columns = layout::columns();
    // Rejects EditRow and EditCol still at 0 before any click. In that case Enter just hides the
    // box.
    const bool onGroupCell = EditRow >= 1 && EditRow <= layout::kGroups && EditCol >= 1 &&
                             EditCol < static_cast<int>(columns.size());
    const double x = leadingNumber(Text1->text());
    if (onGroupCell) {
        const layout::Column& column = columns[EditCol];
        // Column 0 has no field and is excluded above. So columns[EditCol] names the field, and
        // the write goes to that field of group EditRow.
        if (commitCellEntry(Text1->text(), regmap::kLimitGroups.at(EditRow, *column.field),
                            fieldArray(column.field->number)[EditRow])) {
            MSFlexGrid1->setTextMatrix(EditRow, EditCol, doubleText(x));
            // Clearing the cache makes the next tick rewrite this cell with the read value, even
            // if that value equals the one shown before.
            shown_[EditRow][EditCol].reset();
        }
    }
    Text1->hide();
    Timer1.setEnabled(true);
}

// ---------------------------------------------------------------- ticks

void Fenzuout1::Timer1_Timer()
{
    // Two steps on the line: what was asked meanwhile goes out between them.
    reads_.tick({{kFirstRead.first, kFirstRead.count, 0},
                 {kSecondRead.first, kSecondRead.count, size_t(kFirstRead.count)}},
                WindowReads::Steps::Apart, GroupBuf.data(), [this] { takeGroups(); });
}

// Runs once both reads have landed in GroupBuf.
void Fenzuout1::takeGroups()
{
    // Without a scaling the temperature keeps its last value.
    for (int g = 1; g <= layout::kGroups; ++g)
        for (const regmap::Register& field : regmap::kLimitGroups.fields) {
            const int32_t raw =
                GroupBuf[kFirstRead.element(regmap::kLimitGroups.at(g, field).number)];
            // A field whose coding gives no whole value keeps its previous value.
            if (const auto whole = wholeValue(field.coding, raw))
                fieldArray(field.number)[g] = *whole;
        }
    // The enable register is shown as a raw integer.
    D_4WRWC(0).setText(integerText(GroupBuf[kFirstRead.element(regmap::kLimitGroupEnable.number)]));
    showGroups();
}

void Fenzuout1::showGroups()
{
    const auto columns = layout::columns();
    for (int g = 1; g <= layout::kGroups; ++g) {
        showCell(g, 0, g);
        for (int c = 1; c < static_cast<int>(columns.size()); ++c)
            showCell(g, c, fieldArray(columns[c].field->number)[g]);
    }
}

void Fenzuout1::showCell(int row, int col, int32_t value)
{
    std::optional<int32_t>& shown = shown_[row][col];
    // An empty entry never equals a value, so a cell with no cached number is always written.
    if (shown == value) return;
    MSFlexGrid1->setTextMatrix(row, col, integerText(value));
    shown = value;
}

void Fenzuout1::Timer2_Timer()
{
    // Panels 2 and 4 are the two panels the layout leaves empty, after the row and column
    // captions.
    StatusBar1->Panels(2).setText(integerText(EditRow));
    StatusBar1->Panels(4).setText(integerText(EditCol));
}
