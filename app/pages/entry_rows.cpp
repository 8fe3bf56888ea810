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

void showRegister(QLabel* label, ParamCoding coding, int32_t raw)
{
    if (const auto text = registerText(coding, raw)) label->setText(*text);
}

void RegisterLabel::show(QLabel* label, ParamCoding coding, int32_t raw)
{
    const RegisterTextKey key = registerTextKey(coding, raw);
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

RowControls addRow(QWidget* parent, const RowColumns& c, int top, const RowLook& look)
{
    RowControls row;
    if (c.captionWidth > 0)
        row.caption = addText(parent, {c.captionLeft, top, c.captionWidth, c.height}, look.caption);
    if (c.valueWidth > 0) {
        row.value = addControl<QLabel>(parent, {c.valueLeft, top, c.valueWidth, c.height});
        row.value->setFrameShape(QFrame::Panel);
        row.value->setFrameShadow(QFrame::Sunken);
        row.value->setAlignment(Qt::AlignCenter);
        setBackColor(row.value, QColor::fromRgb(look.valueBack));
    }
    if (c.entryWidth > 0) {
        row.entry = addControl<QLineEdit>(parent, {c.entryLeft, top, c.entryWidth, c.height});
        setBackColor(row.entry, QColor::fromRgb(look.entryBack));
    }
    if (c.buttonWidth > 0)
        row.button = addControl<QPushButton>(parent, {c.buttonLeft, top, c.buttonWidth, c.height},
                                             look.button);
    if (c.helpWidth > 0)
        row.help = addText(parent, {c.helpLeft, top, c.helpWidth, c.height}, look.help);
    return row;
}

void setTabOrder(std::span<QWidget* const> order)
{
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace entry_rows
