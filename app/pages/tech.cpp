/*
 * Sets up a curve: its twelve settings, its segment table in the Flxg grid, the choice of current
 * curve and a preview. Timer2 reads the settings block into SettingsBuf and takeSettings converts
 * it in place. Timer1 redraws the status panels, the current-curve and settings labels, the grid
 * from the per-column segment arrays, and the preview. Command1A uploads the segment table in
 * three reads, and takeSegments stores it in those arrays. A text setting is sent by Command1(k)
 * and a list setting by its own button through downList. Grid cells are edited through Text1 and
 * committed with Enter.
 */
#include "pages/tech.h"

#include "core/navigation.h"
#include "core/numbers.h"
#include "core/register_map.h"
#include "core/state.h"
#include "pages/cell_entry.h"
#include "platform/keys.h"
#include "platform/utf8.h"

#include <QLineEdit>

#include <span>
#include <string_view>

namespace {

using Kind = tech_layout::Kind;

// Combo4 writes this register and D_4W shows it.
constexpr const regmap::Register& kCurrentCurve =
    regmap::named(regmap::kOperatorRegisters, "CurrentCurve");
constexpr const regmap::GroupedBlock& kSegmentBlock = regmap::kCurveSegments;
constexpr int kUploadReads = 3;
// Three reads of kSegmentReadCount registers must cover every field of every segment.
static_assert(kUploadReads * regmap::kSegmentReadCount >=
              kSegmentBlock.groups * kSegmentBlock.stride);

// The members of the page that the layout's names stand for; a button with
// its click handler.
using Member = layout_table::Member<Tech>;
// clang-format off
constexpr Member kMembers[] = {
    {"Frame2", &Tech::Frame2}, {"Frame3", &Tech::Frame3},

    {"CB1", &Tech::CB1}, {"CB2", &Tech::CB2}, {"CB3", &Tech::CB3}, {"CB4", &Tech::CB4},
    {"CB5", &Tech::CB5}, {"CB6", &Tech::CB6}, {"Combo4", &Tech::Combo4},
    {"TextA", &Tech::TextA},

    {"Label1", &Tech::Label1},   {"Label3", &Tech::Label3}, {"Label4", &Tech::Label4},
    {"Label5", &Tech::Label5},   {"Label6", &Tech::Label6}, {"Label7", &Tech::Label7},
    {"Label8", &Tech::Label8},   {"Label10", &Tech::Label10},
    {"Label11", &Tech::Label11}, {"D_4W", &Tech::D_4W},

    {"Command27", &Tech::Command27, &Tech::Command27_Click},
    {"Command1A", &Tech::Command1A, &Tech::Command1A_Click},
    {"Command11", &Tech::Command11, &Tech::Command11_Click},

    {"Flxg", &Tech::Flxg}, {"Text1", &Tech::Text1}, {"pt1", &Tech::pt1},
    {"StatusBar1", &Tech::StatusBar1},
};
// clang-format on
static_assert(layout_table::bindsEvery(tech_layout::kPlacements, kMembers));
// The lists' names must bind too, because fillLists finds each list by name.
static_assert(layout_table::bindsEvery(tech_layout::kLists, kMembers));

// Setting k of the curve: its register (element k of the settings block),
// its caption, the entry control (a list or TextA(k)) and its "DOWN" button
// (a button of its own with its click handler, or Command1(k)), where it
// stands: line 0..2 of the frame, column group 0..3 left to right. A list's
// setting (coded) sends its code; a box's, its entry by the register's
// coding.
struct Setting {
    const regmap::Register* reg;
    const char* caption;
    const char* entry; // "CB1".."CB6", or "TextA" for TextA(k)
    Member button;
    int row;
    int group;

    // Its position in the settings block, which is also its index in kSettings, TextA, Label3 and
    // Label1.
    constexpr int k() const { return regmap::kCurveSettings.element(reg->number); }
    // Coded settings are entered with a list; all others use a TextA box.
    constexpr bool list() const { return reg->coding == ParamCoding::Code; }
};

consteval const regmap::Register* setting(std::string_view name)
{
    return &regmap::named(regmap::kCurveSettings, name);
}

// The shared member for text settings, whose buttons all go into the Command1 array.
constexpr Member kDown = {"Command1", &Tech::Command1};
// clang-format off
constexpr Setting kSettings[] = {
    {setting("WaitType"),      "程序等待类型", "CB1",   {"Command1b", &Tech::Command1b, &Tech::Command1b_Click}, 0, 0},
    {setting("WaitDeviation"), "等待偏差值",   "TextA", kDown, 0, 1},
    {setting("TimeUnit"),      "曲线时间单位", "CB2",   {"Command1c", &Tech::Command1c, &Tech::Command1c_Click}, 1, 0},
    {setting("Segments"),      "程序段数",     "TextA", kDown, 1, 1},
    {setting("Runs"),          "程序次数",     "TextA", kDown, 2, 1},
    {setting("PowerFailure"),  "电源掉电处理", "CB3",   {"Command1d", &Tech::Command1d, &Tech::Command1d_Click}, 2, 0},
    {setting("StartValue"),    "开始值选择",   "CB4",   {"Command1e", &Tech::Command1e, &Tech::Command1e_Click}, 0, 2},
    {setting("EndOutput"),     "曲线结束OUT",  "CB5",   {"Command1f", &Tech::Command1f, &Tech::Command1f_Click}, 1, 2},
    {setting("LoopCount"),     "循环段次数",   "TextA", kDown, 2, 2},
    {setting("LoopFirst"),     "循环开始段",   "TextA", kDown, 0, 3},
    {setting("LoopLast"),      "循环结束段",   "TextA", kDown, 1, 3},
    {setting("ThirdRow"),      "第三行显示",   "CB6",   {"Command1g", &Tech::Command1g, &Tech::Command1g_Click}, 2, 3},
};
// clang-format on

// Setting k stands at k, so that Command1(k) and TextA(k) find it; every
// entry names a member.
consteval bool settingsInOrder()
{
    for (size_t i = 0; i < std::size(kSettings); ++i) {
        // Forces kSettings into block order, so that Command1_Click(k) reads kSettings[k]. It also
        // looks up each entry name among kMembers.
        if (kSettings[i].k() != static_cast<int>(i)) return false;
        (void)layout_table::findMember(kMembers, kSettings[i].entry);
    }
    return true;
}
static_assert(settingsInOrder());

// The setting whose button `click` handles; every handler has one (the list
// tests press each). Not evaluated at compile time: the undefined-behaviour
// sanitizer makes a comparison of member pointers no constant expression.
constexpr const Setting& settingOfClick(void (Tech::*click)())
{
    // A linear search comparing member pointers; a handler that matches no setting throws a string
    // literal.
    for (const Setting& s : kSettings)
        if (s.button.click == click) return s;
    throw "no setting has this handler";
}

// A list's "DOWN": the code that begins the list's text, never its position.
void downList(const Tech& page, const Setting& setting)
{
    // Finds the list member by the setting's entry name. For example, PowerFailure uses "CB3".
    const ComboBox* list =
        page.*layout_table::memberOf<ComboBox * Tech::*>(kMembers, setting.entry);
    // Sends the list's whole visible text, whose code comes first, not its position in the list.
    regmap::write(*setting.reg, list->Text());
}

// Status bar panels: row and column of the cell last selected, date, time.
struct Panel {
    PanelStyle style;
    int width; // twips
    const char* text;
};
// Panels 2 and 4 start at "0" until Timer1 writes EditRow and EditCol.
const Panel kPanels[] = {
    {PanelStyle::Text, 1200, "当前行"}, {PanelStyle::Text, 900, "0"},
    {PanelStyle::Text, 1200, "当前列"}, {PanelStyle::Text, 900, "0"},
    {PanelStyle::Date, 2000, ""},       {PanelStyle::Time, 2000, ""},
};

} // namespace

Tech::Tech()
{
    setWindowTitle(qs("工艺曲线设定"));
    setClientSizeTwips(this, tech_layout::kClientWidth, tech_layout::kClientHeight);
    // build must come first because it creates Frame3, which buildSettings fills. connectHandlers
    // comes after buildSettings because it connects the Command1 buttons that buildSettings
    // creates.
    build();
    buildSettings();
    connectHandlers();
    // Both timers are on from the page's creation.
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
    centerOnScreen(this);
}

// ---------------------------------------------------------------- building

void Tech::build()
{
    // captionOf picks each control's caption by its index within a run.
    layout_table::buildRuns(*this, tech_layout::kPlacements, kMembers, controls_,
                            [this](const tech_layout::Placement& place, int i, QWidget* parent) {
                                return create(place.kind, place.name,
                                              QString::fromUtf8(layout_table::captionOf(place, i)),
                                              place.back, parent);
                            });
    Text1->hide();
}

// The twelve settings, each a row of caption, entry control, value label
// and "DOWN" button in its column group.
void Tech::buildSettings()
{
    using layout_table::kSingle;
    using layout_table::RowPart;
    const auto groups = tech_layout::settingGroups();
    for (const Setting& s : kSettings) {
        const layout_table::RowColumns& g = groups[s.group];
        const bool list = s.list();
        // Creates a control in Frame3, places it and binds it under its name and index. members
        // lets a list's button bind to its own Member and click handler.
        const auto place = [&](Kind kind, const char* name, int index, const QString& caption,
                               std::uint32_t back, const TwipsRect& rect,
                               std::span<const Member> members = kMembers) {
            QWidget* w = controls_.add(create(kind, name, caption, back, Frame3), name, index);
            placeTwips(w, rect);
            layout_table::bind(*this, members, name, index, w);
        };
        layout_table::buildRow(
            g, tech_layout::kSettingShape, layout_table::lineTop(g, s.row),
            [&](RowPart part, const TwipsRect& rect) {
                switch (part) {
                case RowPart::Caption:
                    // Label1(k) holds the caption.
                    return place(Kind::Label, "Label1", s.k(), qs(s.caption), 0, rect);
                case RowPart::Entry:
                    // A list binds as the single member it names; a text setting binds as TextA(k)
                    // on white.
                    return place(list ? Kind::Combo : Kind::Text, s.entry, list ? kSingle : s.k(),
                                 {}, 0xFFFFFF, rect);
                case RowPart::Value:
                    // Label3(k) shows the read value, which Timer1 refreshes from SettingsBuf[k].
                    return place(Kind::Value, "Label3", s.k(), {}, tech_layout::kSettingValueBack,
                                 rect);
                case RowPart::Button:
                    // A list setting's button binds as its own member with its handler. A text
                    // setting's button becomes Command1(k), whose click connectHandlers wires
                    // later.
                    return place(Kind::Button, s.button.name, list ? kSingle : s.k(), "DOWN", 0,
                                 rect, {&s.button, 1});
                // No part is placed, because the setting groups give the help column no width.
                case RowPart::Help: // a setting has none: the groups give it no width
                    return;
                }
            });
    }
}

// A value shows as every value does; Label6 stands right of its list.
QLabel* Tech::createLabel(Kind kind, std::string_view name, const QString& caption,
                          std::uint32_t back, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    if (kind == Kind::Value) {
        setValueLook(label);
    } else if (name == "Label6") {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A back of 0 keeps the default colour.
    if (back) setBackColor(label, QColor::fromRgb(back));
    return label;
}

// Creates a control with its design caption and colour.
QWidget* Tech::create(Kind kind, std::string_view name, const QString& caption, std::uint32_t back,
                      QWidget* parent)
{
    switch (kind) {
    case Kind::Frame:
        return new Frame(caption, parent);
    case Kind::Label:
    case Kind::Value:
        return createLabel(kind, name, caption, back, parent);
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Combo:
        return new ComboBox(parent);
    case Kind::Text:
    case Kind::Editor: {
        auto* box = new QLineEdit(parent);
        // Entry boxes always take back, which is white for TextA.
        setBackColor(box, QColor::fromRgb(back));
        return box;
    }
    case Kind::Grid:
        return new FlexGrid(parent);
    case Kind::Picture:
        return new PictureBox(parent);
    case Kind::Status: {
        auto* bar = new StatusBar(parent);
        for (const Panel& p : kPanels)
            bar->addPanel(p.style, p.width, qs(p.text));
        return bar;
    }
    }
    return nullptr;
}

void Tech::connectHandlers()
{
    // k is copied into the lambda because a structured binding cannot be captured directly before
    // C++20.
    for (const auto& [k, button] : Command1)
        connect(button, &QPushButton::clicked, this, [this, k = k] { Command1_Click(k); });
    Flxg->onClick = [this] { Flxg_Click(); };
    onKeyPress(Text1, [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); });
    // Escape presses the return button.
    pressOnEscape(this, Command11);
}

// ---------------------------------------------------------------- load and leave

void Tech::setUpGrid()
{
    // Row 0 holds the headers and rows 1 to kSegments hold one segment each.
    Flxg->setRows(tech_layout::kSegments + 1);
    Flxg->setCols(tech_layout::kGridCols);
    const auto widths = tech_layout::gridColumnWidths();
    for (int c = 0; c < tech_layout::kGridCols; ++c)
        Flxg->setColWidth(c, widths[c]);
    Flxg->setTextMatrix(0, 0, qs(tech_layout::kSegmentNumberHeader));
    // Segment columns start at grid column 1; column 0 holds the segment number.
    int c = 1;
    for (const auto& column : tech_layout::segmentColumns())
        Flxg->setTextMatrix(0, c++, qs(column.header));
    for (int s = 1; s <= tech_layout::kSegments; ++s) {
        Flxg->setTextMatrix(s, 0, integerText(s));
        for (int col = 1; col < tech_layout::kGridCols; ++col)
            Flxg->setTextMatrix(s, col, QString());
    }
}

void Tech::fillLists()
{
    for (const auto& list : tech_layout::kLists) {
        ComboBox* combo = this->*layout_table::memberOf<ComboBox * Tech::*>(kMembers, list.name);
        for (const char* entry : list.entries)
            combo->AddItem(qs(entry));
        // Each list starts on its first entry.
        combo->setListIndex(0);
        // A narrow list shows the beginning of its entry, where the code is.
        combo->lineEdit()->setCursorPosition(0);
    }
}

void Tech::Form_Load()
{
    setUpGrid();
    // While CloseGuard is set, Form_Unload cancels every close, so the page is left through
    // Command11.
    CloseGuard = true;
    fillLists();
    Timer2.setEnabled(true);
    setUpPreview();
}

void Tech::Form_Unload(int& Cancel)
{
    Cancel = CloseGuard ? 1 : 0;
}

void Tech::Command11_Click()
{
    ReturnToMain(*this);
}

// ---------------------------------------------------------------- settings

void Tech::Command1_Click(int Index)
{
    // Ignores an index past the twelve settings.
    if (Index < 0 || Index >= static_cast<int>(std::size(kSettings))) return;
    const auto& setting = kSettings[Index];
    // List settings have no TextA box; their own buttons send them.
    if (setting.list()) return;
    regmap::write(*setting.reg, TextA(Index).text());
}

void Tech::Command1b_Click()
{
    // Each list button finds its setting by its own handler. Command1d_Click, for example, sends
    // CB3's text for PowerFailure.
    downList(*this, settingOfClick(&Tech::Command1b_Click));
}

void Tech::Command1c_Click()
{
    downList(*this, settingOfClick(&Tech::Command1c_Click));
}

void Tech::Command1d_Click()
{
    downList(*this, settingOfClick(&Tech::Command1d_Click));
}

void Tech::Command1e_Click()
{
    downList(*this, settingOfClick(&Tech::Command1e_Click));
}

void Tech::Command1f_Click()
{
    downList(*this, settingOfClick(&Tech::Command1f_Click));
}

void Tech::Command1g_Click()
{
    downList(*this, settingOfClick(&Tech::Command1g_Click));
}

void Tech::Command27_Click()
{
    // Timer2 is turned on again so the settings block is read for the curve just chosen.
    regmap::write(kCurrentCurve, Combo4->Text());
    Timer2.setEnabled(true);
}

void Tech::Timer2_Timer()
{
    const regmap::Block& block = regmap::kCurveSettings;
    // One read of the whole settings block into SettingsBuf from element 0, then takeSettings.
    reads_.tick({{block.first, block.count, 0}}, WindowReads::Steps::Together, SettingsBuf.data(),
                [this] { takeSettings(); });
}

void Tech::takeSettings()
{
    const regmap::Block& block = regmap::kCurveSettings;
    for (const regmap::Register& r : block.registers) {
        // Converted in place; when the coding gives no whole value, the raw register value stays.
        int32_t& value = SettingsBuf[block.element(r.number)];
        if (const auto whole = wholeValue(r.coding, value)) value = *whole;
    }
}

// ---------------------------------------------------------------- segment table

void Tech::Command1A_Click()
{
    // Read r asks for count registers from first + count*r and lands at buffer element 1 +
    // count*r. Element 0 is unused, so element 1 + j holds register first + j.
    constexpr int32_t count = regmap::kSegmentReadCount;
    std::vector<HoldingRead> reads;
    for (int read = 0; read < kUploadReads; ++read)
        reads.push_back({kSegmentBlock.first + count * read, count, size_t(1 + count * read)});
    // The three reads go out one after the other, as one upload.
    setMousePointer(MousePointer::Hourglass);
    // takeSegments runs once all three reads are done.
    upload_.ask(std::move(reads), WindowReads::Steps::Together, SegmentBuf.data(),
                [this] { takeSegments(); });
}

void Tech::takeSegments()
{
    // Without a scaling a temperature keeps its last value.
    for (int s = 1; s <= tech_layout::kSegments; ++s)
        for (const auto& column : tech_layout::segmentColumns()) {
            const regmap::Register& field = *column.field;
            const int32_t raw =
                SegmentBuf[1 + kSegmentBlock.at(s, field).number - kSegmentBlock.first];
            // A temperature whose coding gives no whole value keeps its last value.
            if (const auto whole = wholeValue(field.coding, raw))
                (this->*column.values)[s] = *whole;
        }
    setMousePointer(MousePointer::Default);
}

void Tech::Flxg_Click()
{
    const int c = Flxg->Col();
    const int r = Flxg->Row();
    // Header row and segment-number column are not edited.
    if (c == 0 || r == 0) return;
    // Narrowed to 16 bits for EditRow and EditCol.
    EditRow = static_cast<int16_t>(r);
    EditCol = static_cast<int16_t>(c);
    openCellEditor(*Text1, *Flxg);
}

void Tech::Text1_KeyPress(int& KeyAscii)
{
    // Any other key turns both timers back on.
    if (KeyAscii != kKeyEnter) {
        Timer1.setEnabled(true);
        Timer2.setEnabled(true);
        return;
    }
    // Both timers are paused so neither a redraw nor a settings read runs during the commit.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    const auto columns = tech_layout::segmentColumns();
    // Grid column c shows segment column c - 1, because column 0 holds the number. For example,
    // EditCol 1 edits columns[0].
    const bool cell = EditRow >= 1 && EditRow <= tech_layout::kSegments && EditCol >= 1 &&
                      EditCol <= static_cast<int>(columns.size());
    if (cell) {
        const auto& column = columns[EditCol - 1];
        int32_t& field = (this->*column.values)[EditRow];
        // On success the array element holds the committed value.
        if (commitCellEntry(Text1->text(), kSegmentBlock.at(EditRow, *column.field), field))
            // The cell shows the copy at once, as the next refresh would.
            Flxg->setTextMatrix(EditRow, EditCol, integerText(field));
    }
    // The editor closes whether or not the entry was committed, and both timers resume.
    Text1->hide();
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
}

// ---------------------------------------------------------------- refresh

void Tech::Timer1_Timer()
{
    StatusBar1->Panels(2).setText(integerText(EditRow));
    StatusBar1->Panels(4).setText(integerText(EditCol));

    // D_4W is indexed by the operator block's element, so only the current-curve label is written.
    const int curve = regmap::kOperatorRegisters.element(kCurrentCurve.number);
    D_4W(curve).setText(singleText(Hold4XVal[curve]));
    // Each setting's label shows SettingsBuf as last converted by takeSettings.
    for (const Setting& row : kSettings)
        Label3(row.k()).setText(integerText(SettingsBuf[size_t(row.k())]));

    // Unlike the settings, the whole grid is rewritten on every tick.
    for (int s = 1; s <= tech_layout::kSegments; ++s) {
        Flxg->setTextMatrix(s, 0, integerText(s));
        int col = 1;
        for (const auto& column : tech_layout::segmentColumns())
            Flxg->setTextMatrix(s, col++, integerText((this->*column.values)[s]));
    }

    drawPreview();
    computePreviewScale();
}
