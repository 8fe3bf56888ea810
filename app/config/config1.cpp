#include "config/config1.h"

#include "core/controller_link.h"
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

// The read cycle: block reads of the parameters from `first`, the rows shown
// after each, and the yields between them.
struct CycleStep {
    enum Kind { Read, Show, Yield } kind;
    int first = 0;
    int countOrLast = 0; // a read's count, or the last row shown
};
constexpr CycleStep kReadCycle[] = {
    {CycleStep::Read, 1, 32},  {CycleStep::Show, 1, 30},  {CycleStep::Yield},
    {CycleStep::Read, 33, 32}, {CycleStep::Show, 33, 64}, {CycleStep::Yield},
    {CycleStep::Read, 65, 32}, {CycleStep::Show, 65, 92}, {CycleStep::Yield},
    {CycleStep::Show, 95, 96}, {CycleStep::Read, 97, 16}, {CycleStep::Show, 97, 107},
};

QString indexed(const char* name, int index)
{
    return QString::fromStdString(layout_table::controlName(name, index));
}

// The number in a list's name: 31 for "Combo31".
int listNumber(const char* combo)
{
    return QLatin1String(combo).mid(5).toInt();
}

} // namespace

CONFIG1::CONFIG1()
{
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
    for (const ConfigRow& row : config::inputRows())
        buildRow(row);
    for (const ConfigRow& row : config::outputRows())
        buildRow(row);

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
    return tab >= 1 && tab <= SSTab2->Tabs() ? SSTab2->page(tab - 1) : const_cast<CONFIG1*>(this);
}

// The controls of a row, left to right (the order of the tab chain): its
// name, its value label, its entry or list, its "DOWN" and its help.
void CONFIG1::buildRow(const ConfigRow& row)
{
    if (row.index < 1 || row.index >= static_cast<int>(position_.size()) || !row.columns) return;
    const layout_table::RowColumns& c = *row.columns;
    QWidget* parent = containerOf(row.tab);
    const int top = layout_table::lineTop(c, row.line);
    const int i = row.index;

    auto* name = Label1.add(
        i, addControl<QLabel>(parent, {c.caption.x, top, c.caption.w, kLabelHeight}, qs(row.name)));
    name->setObjectName(indexed("Label1", i));

    auto* value =
        D_4W.add(i, addControl<QLabel>(parent, {c.value.x, top, c.value.w, kLabelHeight}));
    value->setObjectName(indexed("D_4W", i));
    value->setFrameShape(QFrame::Box);
    value->setAlignment(Qt::AlignCenter);
    value->setAutoFillBackground(true);
    setBackColor(value, QColor::fromRgb(kValueBack));

    auto [box, list] = addEntry(row, parent, top);

    auto* down = Command1.add(
        i,
        addControl<QPushButton>(parent, {c.button.x, top - 15, c.button.w, kButtonHeight}, "DOWN"));
    down->setObjectName(indexed("Command1", i));
    connect(down, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });

    if (row.help) addHelp(row, parent, top);

    position_[static_cast<size_t>(i)] = static_cast<int>(rows_.size());
    rows_.push_back({&row,
                     row.coding == ParamCoding::Code ? config::CodeTexts(row) : config::CodeTexts(),
                     value, box, list});
}

// The row's list (a coded row) or text box.
std::pair<QLineEdit*, ComboBox*> CONFIG1::addEntry(const ConfigRow& row, QWidget* parent, int top)
{
    const layout_table::RowColumns& c = *row.columns;
    const int i = row.index;
    const TwipsRect entry{c.entry.x, top - 15, row.entryWidth ? row.entryWidth : c.entry.w,
                          kEntryHeight};
    QLineEdit* box = nullptr;
    ComboBox* list = nullptr;
    if (row.combo) {
        list = Combo.add(listNumber(row.combo), addControl<ComboBox>(parent, entry));
        list->setObjectName(row.combo);
        list->setAccessibleName(qs(row.name));
    } else {
        box = T_3RW.add(i, addControl<QLineEdit>(parent, entry));
        box->setObjectName(indexed("T_3RW", i));
        box->setAccessibleName(qs(row.name));
        if (row.initialText) box->setText(qs(row.initialText));
    }
    return {box, list};
}

// The help right of the row, down to the next row's line, so that a long
// help wraps onto a second line.
void CONFIG1::addHelp(const ConfigRow& row, QWidget* parent, int top)
{
    const layout_table::RowColumns& c = *row.columns;
    const int height = static_cast<int>(row.helpLines * c.pitch + 0.5) - kHelpGap;
    auto* help = Label2.add(
        row.index, addControl<QLabel>(parent, {c.help.x, top, c.help.w, height}, qs(row.help)));
    help->setObjectName(indexed("Label2", row.index));
    help->setWordWrap(true);
    QFont small = help->font();
    small.setPointSizeF(small.pointSizeF() * kHelpFontScale);
    help->setFont(small);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForeColor(help, QColor::fromRgb(row.helpColor));
}

void CONFIG1::Form_Load()
{
    CloseGuard = true;
    for (const RowControls& r : rows_) {
        if (!r.list) continue;
        for (const QString& entry : config::listEntries(*r.row))
            r.list->AddItem(entry);
        r.list->setListIndex(0);
    }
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
    if (!r || !r->combo)
        throw std::out_of_range("parameter " + std::to_string(index) + " has no list");
    return Combo(listNumber(r->combo));
}

void CONFIG1::Timer1_Timer()
{
    for (const CycleStep& step : kReadCycle) {
        switch (step.kind) {
        case CycleStep::Read:
            controllerLink().Get_4X_DX(PortNo, SlaveAddr, regmap::configRegister(step.first),
                                       step.countOrLast,
                                       &CfgValues[static_cast<size_t>(step.first)]);
            break;
        case CycleStep::Show:
            showRows(step.first, step.countOrLast);
            break;
        case CycleStep::Yield:
            yieldEvents();
            if (isUnloaded()) return;
            break;
        }
    }
}

void CONFIG1::showRows(int first, int last)
{
    for (RowControls& r : rows_)
        if (r.row->index >= first && r.row->index <= last) showRow(r);
}

void CONFIG1::showRow(RowControls& r)
{
    const int32_t v = CfgValues[static_cast<size_t>(r.row->index)];
    if (r.row->coding == ParamCoding::Electrical) ElectricalScale = electricalFactor(InType1);
    const RegisterTextKey key = registerTextKey(r.row->coding, v);
    if (r.shownFor == key) return;
    r.shownFor = key;
    if (r.row->coding == ParamCoding::Code) {
        if (const QString* text = r.texts.text(v)) r.value->setText(*text);
    } else if (const std::optional<QString> text = registerText(r.row->coding, v)) {
        r.value->setText(*text);
    }
}

void CONFIG1::Command1_Click(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(position_.size())) return;
    const int p = position_[static_cast<size_t>(Index)];
    if (p < 0) return;
    const RowControls& r = rows_[static_cast<size_t>(p)];
    const QString entry = r.list ? r.list->Text() : r.box->text();
    // Before the electrical rows are first shown, a scale of 0 lets their
    // factor follow the main input type at once: never an entry times 0.
    const regmap::Register reg{regmap::configRegister(Index), r.row->coding, r.row->name};
    if (!regmap::write(reg, entry, ElectricalScale)) return;
    if (r.row->rereadsScaling) ScalingReread();
}
