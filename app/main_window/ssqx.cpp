/*
 * The main overview window. It builds its controls from the layout table, with kMembers binding
 * each layout name to a member, and it fits one font to each run of panel value labels. Timer1
 * advances the live trend and redraws the status panel from status::rows, and Timer3 updates the
 * clock labels. The buttons open pages, the history window, or end the program. The trend lives in
 * trend_, which every path that leaves the window releases.
 */
#include "main_window/ssqx.h"

#include "config/config1.h"
#include "core/navigation.h"
#include "core/numbers.h"
#include "core/scaling.h"
#include "core/state.h"
#include "main_window/open_page.h"
#include "pages/alm1.h"
#include "pages/fenzuout1.h"
#include "pages/pid1.h"
#include "pages/pidc.h"
#include "pages/tech.h"
#include "platform/frame_control.h"
#include "platform/utf8.h"
#include "record/recording.h"
#include "trend/lsqx.h"
#include "trend/trend_panel.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The windows below the main window return to it through the navigation hook.
[[maybe_unused]] const bool mainWindowKnown = (setMainWindowShower([] { showForm<ssqx>(); }), true);

using Kind = ssqx_layout::Kind;

// Below this a panel text would no longer be read at a glance.
constexpr int kSmallestPixels = 8;

// The members of the window that the layout's names stand for; a button with
// its click handler.
using Member = layout_table::Member<ssqx>;
// clang-format off
constexpr Member kMembers[] = {
    {"Frame1", &ssqx::Frame1}, {"Frame2", &ssqx::Frame2}, {"Frame3", &ssqx::Frame3},
    {"Frame4", &ssqx::Frame4}, {"Frame5", &ssqx::Frame5}, {"Frame6", &ssqx::Frame6},
    {"Frame7", &ssqx::Frame7}, {"Frame8", &ssqx::Frame8}, {"Frame9", &ssqx::Frame9},
    {"Frame10", &ssqx::Frame10},

    {"D_3W", &ssqx::D_3W},     {"D3WW", &ssqx::D3WW},       {"D3XX", &ssqx::D3XX},
    {"D_4W", &ssqx::D_4W},     {"D3WWP", &ssqx::D3WWP},     {"D_1RW", &ssqx::D_1RW},
    {"D_2R", &ssqx::D_2R},     {"Label1", &ssqx::Label1},   {"Label2", &ssqx::Label2},
    {"Label3", &ssqx::Label3}, {"Label12", &ssqx::Label12}, {"Label13", &ssqx::Label13},
    {"Label14", &ssqx::Label14},

    {"Combo1", &ssqx::Combo1}, {"Combo2", &ssqx::Combo2}, {"Combo3", &ssqx::Combo3},
    {"Combo4", &ssqx::Combo4}, {"Combo5", &ssqx::Combo5}, {"Combo6", &ssqx::Combo6},
    {"Option2", &ssqx::Option2},
    {"T_3RW", &ssqx::T_3RW},

    {"Command1", &ssqx::Command1, &ssqx::Command1_Click},
    {"Command9", &ssqx::Command9, &ssqx::Command9_Click},
    {"Command10", &ssqx::Command10, &ssqx::Command10_Click},
    {"Command11", &ssqx::Command11, &ssqx::Command11_Click},
    {"Command12", &ssqx::Command12, &ssqx::Command12_Click},
    {"Command13", &ssqx::Command13, &ssqx::Command13_Click},
    {"Command14", &ssqx::Command14, &ssqx::Command14_Click},
    {"Command15", &ssqx::Command15, &ssqx::Command15_Click},
    {"Command16", &ssqx::Command16, &ssqx::Command16_Click},
    {"Command17", &ssqx::Command17, &ssqx::Command17_Click},
    {"Command18", &ssqx::Command18, &ssqx::Command18_Click},
    {"Command19", &ssqx::Command19, &ssqx::Command19_Click},
    {"Command20", &ssqx::Command20, &ssqx::Command20_Click},
    {"Command21", &ssqx::Command21, &ssqx::Command21_Click},
    {"Command22", &ssqx::Command22, &ssqx::Command22_Click},
    {"Command24", &ssqx::Command24, &ssqx::Command24_Click},
    {"Command25", &ssqx::Command25, &ssqx::Command25_Click},
    {"Command27", &ssqx::Command27, &ssqx::Command27_Click},
    {"Command28", &ssqx::Command28, &ssqx::Command28_Click},
    {"Command29", &ssqx::Command29, &ssqx::Command29_Click},
    {"Command30", &ssqx::Command30, &ssqx::Command30_Click},
};
// clang-format on
static_assert(layout_table::bindsEvery(ssqx_layout::kPlacements, kMembers));
static_assert(layout_table::bindsEvery(ssqx_layout::kLists, kMembers));

// A lamp of unknown state is disabled, which greys its text, on the grey of
// its disabled colours; its own colours stay in the others and come back
// when it is enabled again.
void setLampKnown(QLabel* label, bool known)
{
    if (!known) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Disabled, label->backgroundRole(),
                         QColor::fromRgb(status::UNKNOWN_COLOR));
        label->setPalette(palette);
    }
    label->setEnabled(known);
}

void styleLabel(QLabel* label, const ssqx_layout::Placement& place)
{
    switch (place.kind) {
    case Kind::Value:
    case Kind::BigValue:
        setValueLook(label);
        break;
    case Kind::Clock:
        MainTrend::setClockLook(label);
        break;
    case Kind::Notice:
        MainTrend::setNoticeLook(label);
        break;
    default:
        // Top-aligned as a caption label is, so a trailing line break only adds an empty line.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setContentsMargins(0, 2, 0, 0);
        break;
    }
    // A zero back means no design colour, and the label keeps its palette.
    if (place.back) setBackColor(label, QColor::fromRgb(place.back));
    // BigValue shares the value look above and only enlarges and bolds its font.
    if (place.kind == Kind::BigValue) {
        QFont font = label->font();
        font.setPointSize(16);
        font.setBold(true);
        label->setFont(font);
    }
}

// The largest pixel size, not above the font's own, at which each of `texts`
// fits on one line within `width` pixels.
QFont fittingFont(QFont font, int width, const QStringList& texts)
{
    auto fits = [&] {
        const QFontMetrics metrics(font);
        return std::all_of(texts.begin(), texts.end(), [&](const QString& text) {
            // horizontalAdvance is the pen advance of the whole text on one line, so text that
            // would need wrapping counts as not fitting.
            return metrics.horizontalAdvance(text) <= width;
        });
    };
    // Shrinks one pixel at a time. For example, a 13-pixel font whose widest text fails at 13 and
    // 12 but fits at 11 ends at 11. When nothing fits, the loop stops at kSmallestPixels.
    for (int pixels = QFontInfo(font).pixelSize(); pixels > kSmallestPixels && !fits();) {
        font.setPixelSize(--pixels);
    }
    return font;
}

} // namespace

ssqx::ssqx() : trend_(std::make_unique<MainTrend>())
{
    setWindowTitle("\r\nProcess Controller  TZ7315       OverView");
    setClientSizeTwips(this, ssqx_layout::kClientWidth, ssqx_layout::kClientHeight);
    build();
    // Written by their focus.
    for (QPushButton* write : {Command11, Command17, Command25})
        write->setVisible(false);
    const auto area = ssqx_layout::kTrendArea;
    // The host gives the trend panel Label2 9 and 10 for the date and time, the trend area from
    // the layout, and Label14 for its notice.
    trend::TrendHost host{.window = this,
                          .Timer1 = &Timer1,
                          .clockDate = &Label2(9),
                          .clockTime = &Label2(10),
                          .values = {},
                          .area = {area.Left, area.Top, area.Width, area.Height},
                          .notRecording = Label14};
    // The panel's labels of the recorded values, in the order of the channels.
    for (size_t k = 0; k < host.values.size(); ++k)
        host.values[k] = &D_3W(int(pollElement(k)));
    // Replaces the empty MainTrend made in the initializer list.
    setTrend(std::make_unique<trend::TrendPanel>(trend::kFastTrend, host));
    setKeyPreview(true);
    centerOnScreen(this);
}

ssqx::~ssqx() = default;

void ssqx::build()
{
    layout_table::buildRuns(*this, ssqx_layout::kPlacements, kMembers, controls_,
                            [this](const ssqx_layout::Placement& place, int i, QWidget* parent) {
                                return create(place, i, parent);
                            });
    // Fonts are fitted only after every control exists, since fitPanelFont reads each label's text
    // and its contents width.
    for (const auto& place : ssqx_layout::kPlacements)
        if (place.kind == Kind::Value || place.kind == Kind::BigValue) fitPanelFont(place);
}

// One font for the labels of a run of the status panel, small enough for
// every text that any of them can show, its design caption included.
void ssqx::fitPanelFont(const ssqx_layout::Placement& place)
{
    using Labels = ControlArray<QLabel> ssqx::*;
    // findMember looks up the placement's name in kMembers; get_if yields null when that member is
    // not a label array.
    const auto* member =
        std::get_if<Labels>(&layout_table::findMember(kMembers, place.name).member);
    // A value placement bound to anything other than a label array keeps its default font.
    if (!member) return;
    ControlArray<QLabel>& run = this->**member;
    QStringList texts;
    // Starts at INT_MAX so that the narrowest label of the run sets the width.
    int width = INT_MAX;
    for (int i = 0; i < place.count; ++i) {
        const int index = place.first + i;
        // The caption now shown and every text that status can later put into this label are
        // measured, so none of them will need more than the width.
        texts << run(index).text();
        for (std::string_view text : status::textsOf(*member, index))
            texts << QString::fromUtf8(text.data(), qsizetype(text.size()));
        width = std::min(width, run(index).contentsRect().width());
    }
    // Fitted from the first label's font and applied to the whole run, so all labels of a run
    // share one size.
    const QFont font = fittingFont(run(place.first).font(), width, texts);
    for (int i = 0; i < place.count; ++i)
        run(place.first + i).setFont(font);
}

// Creates the i-th control of a placement with its design caption and
// colour.
QWidget* ssqx::create(const ssqx_layout::Placement& place, int i, QWidget* parent)
{
    const QString caption = QString::fromUtf8(ssqx_layout::captionOf(place, i));
    switch (place.kind) {
    case Kind::Frame:
        return new Frame(caption, parent);
    case Kind::Label:
    case Kind::Value:
    case Kind::BigValue:
    case Kind::Clock:
    case Kind::Notice: {
        auto* label = new QLabel(caption, parent);
        styleLabel(label, place);
        return label;
    }
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Combo:
        return new ComboBox(parent);
    case Kind::Option: {
        auto* option = new OptionButton(parent);
        option->setText(caption);
        return option;
    }
    case Kind::Text: {
        // The index is computed once here, so each box's focus handlers report that box's own
        // element of T_3RW.
        const int index = layout_table::indexOf(place, i);
        auto* box = new QLineEdit(caption, parent);
        setBackColor(box, QColor::fromRgb(place.back));
        onGotFocus(box, [this, index] { T_3RW_GotFocus(index); });
        onLostFocus(box, [this, index] { T_3RW_LostFocus(index); });
        return box;
    }
    }
    // Reached only for a kind that none of the cases above handles; the caller then gets no
    // control.
    return nullptr;
}

void ssqx::setTrend(std::unique_ptr<MainTrend> trend)
{
    // A null argument becomes an empty MainTrend, so trend_ is never null and no caller has to
    // check it.
    trend_ = trend ? std::move(trend) : std::make_unique<MainTrend>();
}

// ---------------------------------------------------------------- load and leave

void ssqx::fillLists()
{
    for (const auto& list : ssqx_layout::kLists) {
        // memberOf looks up the list's name among the bound members and gives the ComboBox member
        // it names.
        ComboBox* combo = this->*layout_table::memberOf<ComboBox * ssqx::*>(kMembers, list.name);
        for (const char* entry : list.entries)
            combo->AddItem(qs(entry));
        // A number range fills a list only when the list has no fixed entries. For example, from 1
        // to 3 adds "1 ", "2 " and "3 ", each with a trailing space.
        for (int n = list.from; list.entries.empty() && n <= list.to; ++n)
            combo->AddItem(QString::number(n) + ' ');
        // Set after the items exist, so the index refers to a filled list.
        combo->setListIndex(list.selected);
    }
}

void ssqx::Form_Load()
{
    fillLists();
    Option2(2).setValue(true);
    trend_->setUp();
    // Held while the window is open; Command1 and Command29 lower it before their own unload.
    CloseGuard = true;
    // The timers start last, after the lists and the trend that their ticks read are ready.
    Timer1.setEnabled(true);
    Timer3.setEnabled(true);
}

void ssqx::Form_Unload(int&)
{
    trend_->release();
}

void ssqx::Command1_Click()
{
    // The trend is released before the guard drops and unload runs; Form_Unload then calls release
    // once more.
    trend_->release();
    CloseGuard = false;
    unload();
    endProgram();
}

void ssqx::Command29_Click()
{
    trend_->release();
    CloseGuard = false;
    unload();
    showForm<lsqx>();
}

void ssqx::Form_KeyDown(int& KeyCode, int)
{
    // Keys go to the trend, which is handed Command1_Click as its way to leave the program as the
    // Exit button does.
    trend_->windowKeyDown(KeyCode, [this] { Command1_Click(); });
}

// The pages open from here once they exist.
void ssqx::Command14_Click()
{
    OpenPage<Tech>();
}
void ssqx::Command15_Click()
{
    OpenPage<ALM1>();
}
void ssqx::Command16_Click()
{
    OpenPage<PIDC>();
}
void ssqx::Command21_Click()
{
    OpenPage<CONFIG1>();
}
void ssqx::Command22_Click()
{
    OpenPage<PID1>();
}
void ssqx::Command24_Click()
{
    OpenPage<Fenzuout1>();
}

// ---------------------------------------------------------------- main loop

void ssqx::Timer1_Timer()
{
    trend_->liveStep();
    RefreshStatus();
}

void ssqx::Timer3_Timer()
{
    trend_->showClock(Label2(9), Label2(10));
}

void ssqx::RefreshStatus()
{
    // Each row names a label array, a first index and a count, and label index + i shows the row's
    // i-th value.
    for (const status::Row& row : status::rows()) {
        ControlArray<QLabel>& array = this->*row.array;
        for (int i = 0; i < row.count; ++i)
            showRow(&array(row.index + i), row, status::valueOf(row, i));
    }
}

// One label by its row's form. The labels are the panel's memory: a coded
// value that is not listed leaves its label as it is.
void ssqx::showRow(QLabel* label, const status::Row& row, double value)
{
    using F = status::Form;
    switch (row.form) {
    case F::Single:
        // Single and Integer convert the double back to the width the value was read with before
        // formatting it.
        label->setText(singleText(static_cast<float>(value)));
        return;
    case F::Integer:
        label->setText(integerText(static_cast<int32_t>(value)));
        return;
    case F::Coded:
        if (const status::Coded* c = status::findCode(row.codes, value)) {
            label->setText(qs(c->text));
            // A code without a colour changes only the text.
            if (c->color) setBackColor(label, QColor::fromRgb(*c->color));
        }
        return;
    case F::TwoState: {
        const auto& two = *row.twoState;
        // Under NonZero any value other than 0 is on. Under the other rule only exactly 1 is on,
        // so a value of 2 shows the off look.
        const bool on = two.rule == status::TwoState::Rule::NonZero ? value != 0 : value == 1;
        const status::Look& look = on ? two.on : two.off;
        // Each part of a look is optional, and an absent part leaves that property as it was.
        if (look.visible) label->setVisible(*look.visible);
        if (look.color) setBackColor(label, QColor::fromRgb(*look.color));
        if (look.text) label->setText(qs(look.text));
        // Applied after the on or off look, so a lamp of unknown state goes grey whatever value
        // came in, and it keeps the colours just set for when it is known again.
        setLampKnown(label, status::known(row));
        return;
    }
    }
}
