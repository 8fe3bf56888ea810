#include "pages/entry_rows.h"

#include "core/numbers.h"
#include "core/scaling.h"
#include "core/state.h"
#include "core/write_holding.h"
#include "platform/controls.h"
#include "platform/frame_control.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace entry_rows {
namespace {

// x times 10 as the scaling helpers form a product: in double precision,
// then rounded to single, so that a tenths row and a main input with one
// decimal turn the same entry into the same register value.
float timesTen(float x)
{
    return static_cast<float>(static_cast<double>(x) * 10.0);
}

std::optional<int32_t> nearest(std::optional<float> r)
{
    if (!r) return std::nullopt;
    return roundHalfEven<int32_t>(*r);
}

std::optional<QString> scaledText(std::optional<float> eng)
{
    if (!eng) return std::nullopt;
    return singleText(*eng);
}

// A fixed text wider than its place in the layout is set a little smaller
// rather than cut off (the widths come from a platform with narrower fonts).
void fitText(QLabel* label)
{
    constexpr double kSmallest = 6.0;
    QFont font = label->font();
    while (font.pointSizeF() > kSmallest &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
}

QLabel* addText(QWidget* parent, const TwipsRect& rect, const QString& text)
{
    auto* label = addControl<QLabel>(parent, rect, text);
    fitText(label);
    return label;
}

} // namespace

std::optional<int32_t> registerValue(Coding coding, QStringView text)
{
    const auto x = static_cast<float>(leadingNumber(text));
    switch (coding) {
    case Coding::MainScaled:
        return nearest(ToRaw1(x));
    case Coding::AuxScaled:
        return nearest(ToRaw2(x));
    case Coding::WholeNumber:
        return truncateToward0<int32_t>(x);
    case Coding::Tenths:
        return nearest(timesTen(x));
    }
    return std::nullopt;
}

void writeEntry(int32_t number, Coding coding, QStringView text)
{
    if (const auto value = registerValue(coding, text)) WriteHolding(number, *value);
}

std::optional<QString> registerText(Coding coding, int32_t raw)
{
    switch (coding) {
    case Coding::MainScaled:
        return scaledText(ToEng1(raw));
    case Coding::AuxScaled:
        return scaledText(ToEng2(raw));
    case Coding::WholeNumber:
        return integerText(raw);
    case Coding::Tenths:
        return doubleText(raw / 10.0);
    }
    return std::nullopt;
}

void showRegister(QLabel* label, Coding coding, int32_t raw)
{
    if (const auto text = registerText(coding, raw)) label->setText(*text);
}

void RegisterLabel::show(QLabel* label, Coding coding, int32_t raw)
{
    Key key{raw, 0, 0, 0};
    if (coding == Coding::MainScaled) key = {raw, TempUnit, InType1, Dot1};
    if (coding == Coding::AuxScaled) key = {raw, TempUnit, InType2, Dot2};
    if (shown_ == key) return;
    shown_ = key;
    showRegister(label, coding, raw);
}

Frame* addGroup(QWidget* window, const TwipsRect& rect, const QString& caption)
{
    auto* frame = new Frame(window);
    frame->setTitle(caption);
    placeTwips(frame, rect);
    return frame;
}

RowControls addRow(QWidget* parent, const layout_table::RowColumns& c, int top, const RowLook& look)
{
    const auto rect = [top](layout_table::Span column) {
        return TwipsRect{column.x, top, column.w, kRowHeight};
    };
    RowControls row;
    if (c.caption.w > 0) row.caption = addText(parent, rect(c.caption), look.caption);
    if (c.value.w > 0) {
        row.value = addControl<QLabel>(parent, rect(c.value));
        row.value->setFrameShape(QFrame::Panel);
        row.value->setFrameShadow(QFrame::Sunken);
        row.value->setAlignment(Qt::AlignCenter);
        setBackColor(row.value, QColor::fromRgb(look.valueBack));
    }
    if (c.entry.w > 0) {
        row.entry = addControl<QLineEdit>(parent, rect(c.entry));
        setBackColor(row.entry, QColor::fromRgb(look.entryBack));
    }
    if (c.button.w > 0) row.button = addControl<QPushButton>(parent, rect(c.button), look.button);
    if (c.help.w > 0) row.help = addText(parent, rect(c.help), look.help);
    return row;
}

void setTabOrder(std::span<QWidget* const> order)
{
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace entry_rows
