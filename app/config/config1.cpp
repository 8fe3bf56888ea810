/*
 * Builds the configuration window and keeps its rows in step with the controller. Construction
 * makes the tabs, then makes each row's controls from the input and output row tables through
 * layout_table::buildRow, whose callback hands every part to addPart. rows_ keeps the rows in
 * table order, and position_ maps a parameter index to its place there. Form_Load fills the lists
 * and starts Timer1. Each tick with no cycle on line chains the reads of
 * regmap::kConfigurationReads, showing after each the rows whose register it covered, and a row's
 * "DOWN" converts and writes its entry.
 */
#include "config/config1.h"

#include "core/navigation.h"
#include "core/register_map.h"
#include "core/scaling_block.h"
#include "core/state.h"
#include "platform/layout_table.h"
#include "platform/utf8.h"

#include <QFont>

#include <stdexcept>
#include <string>

namespace {

using config::ConfigRow;

// The window's client size in twips, the unit of every place and size in this file.
constexpr int kClientWidth = 14610; // twips
constexpr int kClientHeight = 11400;
constexpr TwipsRect kFrame1{60, 0, 14535, 6645};
constexpr TwipsRect kTabs{150, 300, 14325, 6255};
// Two rows of tabs above the pages' title bands (Top 750).
constexpr int kTabRowHeight = 375;
constexpr TwipsRect kTitleBand{150, 750, 13815, 495};
constexpr TwipsRect kTitle{5700, 180, 6000, 285};
constexpr TwipsRect kReturn{5850, 10830, 1410, 435};
constexpr int kLabelHeight = 285;
constexpr int kEntryHeight = 330;
constexpr int kButtonHeight = 315;
constexpr int kHelpGap = 30;
constexpr double kHelpFontScale = 0.9;

constexpr uint32_t kValueBack = 0xFFC0FF;
constexpr uint32_t kRed = 0xFF0000;

struct TabText {
    const char* caption;
    const char* title;
};
constexpr TabText kTabTexts[] = {
    {"1.Instrument ", "功能参数设定"},
    {"2.主输入设置", "主输入参数设定"},
    {"3.付输入设置", "付输入参数设定"},
    {"4.传感器切换", "双传感器切换点设定"},
    {"5.DI 输入设定", "输入开关量点一动作指令"},
    {"6.主输入多点修正", "主输入PV多点修正"},
    {"7.Value Position", "阀位控制功能"},
    {"8.通讯设定", "通讯参数设定"},
    {"9.主输出1设定", "主控输出1设定"},
    {"10.付输出2设定", "付输出设定"},
    {"11.变送设定", "变送输出设定"},
    {"12.报警设定", "报警功能设定"},
};
constexpr int kTabsPerRow = 6;
constexpr int kShownAtOpening = 11; // tab 12

QString indexed(const char* name, int index)
{
    return QString::fromStdString(layout_table::controlName(name, index));
}

// The number in a list's name: 31 for "Combo31".
int listNumber(const char* combo)
{
    // mid(5) drops the five letters of "Combo". A name whose rest is no number gives 0, as toInt
    // does on failure.
    return QLatin1String(combo).mid(5).toInt();
}

} // namespace

CONFIG1::CONFIG1()
{
    // Every index starts as -1, meaning "no row". This must come before build(), whose buildRow
    // fills in the positions of the rows it makes.
    position_.fill(-1);
    setWindowTitle("TZ7315 CONFIG ");
    setClientSizeTwips(this, kClientWidth, kClientHeight);
    build();
    centerOnScreen(this);
}

void CONFIG1::build()
{
    Frame1 = addControl<Frame>(this, kFrame1, "CONFIG");
    buildTabs();
    // Inputs first, then outputs: rows_ takes this order, and showRows walks rows_ in it.
    for (const ConfigRow& row : config::inputRows())
        buildRow(row);
    for (const ConfigRow& row : config::outputRows())
        buildRow(row);

    // Free labels share Label2 with the rows' help labels, which are keyed by parameter index, so
    // free labels are numbered from kFreeLabelBase upward in table order.
    int k = kFreeLabelBase;
    for (const config::FreeLabel& free : config::outputLabels()) {
        auto* label =
            Label2.add(k, addControl<QLabel>(containerOf(free.tab), free.place, qs(free.text)));
        label->setObjectName(indexed("Label2", k++));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setForeColor(label, QColor::fromRgb(free.color));
    }
    for (const config::ConfigPicture& picture : config::pictures()) {
        // make builds the widget in its tab page or in the window; the widget is then placed,
        // named and kept in Pictures under that name.
        QWidget* widget = picture.make(containerOf(picture.tab));
        placeTwips(widget, picture.place);
        widget->setObjectName(picture.name);
        Pictures[picture.name] = widget;
    }

    Command11 = addControl<QPushButton>(this, kReturn, qs(" Esc 返回"));
    Command11->setObjectName("Command11");
    setBackColor(Command11, QColor::fromRgb(kRed));
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    pressOnEscape(this, Command11);
}

void CONFIG1::buildTabs()
{
    QStringList captions;
    for (const TabText& t : kTabTexts)
        captions << qs(t.caption);
    // The tab control lies in the frame, whose place is in the window.
    SSTab2 = new TabControl(Frame1, captions, kTabsPerRow, kTabRowHeight);
    placeTwips(SSTab2, {kTabs.Left, kTabs.Top, kTabs.Width, kTabs.Height});
    SSTab2->setObjectName("SSTab2");
    for (int k = 0; k < SSTab2->Tabs(); ++k) {
        auto* band = Frame2.add(k, addControl<QFrame>(SSTab2->page(k), kTitleBand));
        band->setFrameShape(QFrame::Box);
        band->setObjectName(indexed("Frame2", k));
        auto* title = Label3.add(k, addControl<QLabel>(band, kTitle, qs(kTabTexts[k].title)));
        title->setObjectName(indexed("Label3", k));
        setForeColor(title, QColor::fromRgb(kRed));
    }
    SSTab2->setTab(kShownAtOpening);
}

QWidget* CONFIG1::containerOf(int tab) const
{
    // Tabs 1..Tabs() map to the zero-based pages, so tab 4 is page 3. 0 or any other number gives
    // the window itself.
    return tab >= 1 && tab <= SSTab2->Tabs() ? SSTab2->page(tab - 1) : const_cast<CONFIG1*>(this);
}

// The controls of a row, left to right (the order of the tab chain): its
// name, its value label, its entry or list, its "DOWN" and its help. The
// entry and "DOWN" stand a little higher than the labels.
constexpr layout_table::RowShape kRowShape{
    .height = kLabelHeight, .entry = {-15, kEntryHeight}, .button = {-15, kButtonHeight}};

void CONFIG1::buildRow(const ConfigRow& row)
{
    // A row with an index outside position_ or with no columns gets no controls and no position,
    // so row() and Command1_Click treat it as absent.
    if (row.index() < 1 || row.index() >= static_cast<int>(position_.size()) || !row.columns)
        return;
    // A row's own entry width, and its help down to the next row's line, so
    // that a long help wraps onto a second line.
    layout_table::RowColumns columns = *row.columns;
    if (row.entryWidth) columns.entry.w = row.entryWidth;
    if (!row.help) columns.help.w = 0;
    layout_table::RowShape shape = kRowShape;
    // The help label spans helpLines line pitches, rounded, less kHelpGap. With 2 lines at a pitch
    // of 375 it is 750 - 30 = 720 twips tall.
    shape.help.h = static_cast<int>(row.helpLines * columns.pitch + 0.5) - kHelpGap;

    QWidget* parent = containerOf(row.tab);
    // Only a coded row builds its code texts; every other row keeps an empty table.
    RowControls made{
        &row, row.coding() == ParamCoding::Code ? config::CodeTexts(row) : config::CodeTexts(),
        nullptr, nullptr, nullptr};
    // addPart fills made's value, box and list pointers during this call, before made is moved
    // into rows_.
    layout_table::buildRow(columns, shape, layout_table::lineTop(columns, row.line),
                           [&](layout_table::RowPart part, const TwipsRect& rect) {
                               addPart(made, part, parent, rect);
                           });
    // The position is rows_.size() before push_back, which is the index the new row gets. A later
    // row with the same index overwrites this position, but the earlier row stays in rows_ and is
    // still shown.
    position_[static_cast<size_t>(row.index())] = static_cast<int>(rows_.size());
    rows_.push_back(std::move(made));
}

void CONFIG1::addPart(RowControls& made, layout_table::RowPart part, QWidget* parent,
                      const TwipsRect& rect)
{
    const ConfigRow& row = *made.row;
    const int i = row.index();
    switch (part) {
    case layout_table::RowPart::Caption:
        Label1.add(i, addControl<QLabel>(parent, rect, qs(row.name)))
            ->setObjectName(indexed("Label1", i));
        break;
    case layout_table::RowPart::Value:
        made.value = D_4W.add(i, addControl<QLabel>(parent, rect));
        made.value->setObjectName(indexed("D_4W", i));
        made.value->setFrameShape(QFrame::Box);
        made.value->setAlignment(Qt::AlignCenter);
        made.value->setAutoFillBackground(true);
        setBackColor(made.value, QColor::fromRgb(kValueBack));
        break;
    case layout_table::RowPart::Entry:
        addEntry(made, parent, rect);
        break;
    case layout_table::RowPart::Button: {
        auto* down = Command1.add(i, addControl<QPushButton>(parent, rect, "DOWN"));
        down->setObjectName(indexed("Command1", i));
        // i is captured by value, so each button reports its own parameter index.
        connect(down, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        break;
    }
    case layout_table::RowPart::Help:
        addHelp(row, parent, rect);
        break;
    }
}

// The row's list (a coded row) or text box.
void CONFIG1::addEntry(RowControls& made, QWidget* parent, const TwipsRect& rect)
{
    const ConfigRow& row = *made.row;
    if (row.combo) {
        // The list is keyed by the number in its control name, not by parameter index; list()
        // finds it the same way.
        made.list = Combo.add(listNumber(row.combo), addControl<ComboBox>(parent, rect));
        made.list->setObjectName(row.combo);
        made.list->setAccessibleName(qs(row.name));
    } else {
        made.box = T_3RW.add(row.index(), addControl<QLineEdit>(parent, rect));
        made.box->setObjectName(indexed("T_3RW", row.index()));
        made.box->setAccessibleName(qs(row.name));
        if (row.initialText) made.box->setText(qs(row.initialText));
    }
}

void CONFIG1::addHelp(const ConfigRow& row, QWidget* parent, const TwipsRect& rect)
{
    auto* help = Label2.add(row.index(), addControl<QLabel>(parent, rect, qs(row.help)));
    help->setObjectName(indexed("Label2", row.index()));
    help->setWordWrap(true);
    QFont small = help->font();
    // Help text is drawn at 0.9 of the label's default point size.
    small.setPointSizeF(small.pointSizeF() * kHelpFontScale);
    help->setFont(small);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForeColor(help, QColor::fromRgb(row.helpColor));
}

void CONFIG1::Form_Load()
{
    // While CloseGuard is set, Form_Unload cancels every close.
    CloseGuard = true;
    for (const RowControls& r : rows_) {
        if (!r.list) continue;
        for (const QString& entry : config::listEntries(*r.row))
            r.list->AddItem(entry);
        // Only rows with a list are filled, and each list starts on its first entry.
        r.list->setListIndex(0);
    }
    // The timer starts only once the lists are filled; it ticks every 1000 ms.
    Timer1.setEnabled(true);
}

void CONFIG1::Form_Unload(int& Cancel)
{
    if (CloseGuard) Cancel = 1;
}

void CONFIG1::Command11_Click()
{
    ReturnToMain(*this);
}

const ConfigRow* CONFIG1::row(int index) const
{
    if (index < 0 || index >= static_cast<int>(position_.size())) return nullptr;
    const int p = position_[static_cast<size_t>(index)];
    return p < 0 ? nullptr : rows_[static_cast<size_t>(p)].row;
}

ComboBox& CONFIG1::list(int index) const
{
    const ConfigRow* r = row(index);
    // A missing row, or one without a list, throws std::out_of_range instead of returning a
    // reference.
    if (!r || !r->combo)
        throw std::out_of_range("parameter " + std::to_string(index) + " has no list");
    return Combo(listNumber(r->combo));
}

void CONFIG1::Timer1_Timer()
{
    // A tick while a cycle is still on line starts no second one.
    if (!reads_.onLine()) runCycle(0);
}

// The cycle from read `from`: that read, its rows shown once it is done,
// and then the next. Each read is asked when the one before is done, so
// that what was asked meanwhile goes out between two of them.
void CONFIG1::runCycle(size_t from)
{
    // Past the last read the chain stops, and the next timer tick starts it again at 0.
    if (from == std::size(regmap::kConfigurationReads)) return;
    const regmap::Block& read = regmap::kConfigurationReads[from];
    // The values land in CfgValues starting at the slot of the block's first register.
    const auto at = static_cast<size_t>(regmap::configIndex(read.first));
    reads_.ask({{read.first, read.count, at}}, WindowReads::Steps::Together, CfgValues.data(),
               [this, from] {
                   showRows(regmap::kConfigurationReads[from]);
                   runCycle(from + 1);
               });
}

void CONFIG1::showRows(const regmap::Block& read)
{
    // Rows are shown in table order, each only if its register lies in this block.
    for (RowControls& r : rows_)
        if (read.contains(r.row->reg->number)) showRow(r);
}

void CONFIG1::showRow(RowControls& r)
{
    const int32_t v = CfgValues[static_cast<size_t>(r.row->index())];
    // ElectricalScale is refreshed from InType1 each time an electrical row is shown, before its
    // text is worked out.
    if (r.row->coding() == ParamCoding::Electrical) ElectricalScale = electricalFactor(InType1);
    const RegisterTextKey key = registerTextKey(r.row->coding(), v);
    // The same key as last time leaves the label untouched.
    if (r.shownFor == key) return;
    r.shownFor = key;
    if (r.row->coding() == ParamCoding::Code) {
        // A code with no text leaves the label's previous text in place.
        if (const QString* text = r.texts.text(v)) r.value->setText(*text);
    } else if (const std::optional<QString> text = registerText(r.row->coding(), v)) {
        r.value->setText(*text);
    }
}

void CONFIG1::Command1_Click(int Index)
{
    // An index outside position_, or one without a row, does nothing.
    if (Index < 0 || Index >= static_cast<int>(position_.size())) return;
    const int p = position_[static_cast<size_t>(Index)];
    if (p < 0) return;
    const RowControls& r = rows_[static_cast<size_t>(p)];
    // The entry is the list's current text for a coded row and the text box's text otherwise.
    const QString entry = r.list ? r.list->Text() : r.box->text();
    // Before the electrical rows are first shown, a scale of 0 lets their
    // factor follow the main input type at once: never an entry times 0.
    const regmap::Register& reg = *r.row->reg;
    if (!regmap::write(reg, entry, ElectricalScale)) return;
    // The scaling block is read again only after a successful write of a scaling selector.
    if (regmap::selectsScaling(reg)) ScalingReread();
}
