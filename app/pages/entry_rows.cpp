/*
 * Builds and drives the entry rows of the parameter pages. addRow asks layout_table::buildRow for
 * each part's rectangle, creates the matching control there and shrinks fixed texts to fit.
 * RegisterLabel redraws a value only when its text key changes. EntryPage starts its timer and
 * sets the close guard on load, refuses the close while the guard is set, and on leave commits
 * each marked entry before returning to the main window.
 */
#include "pages/entry_rows.h"

#include "core/navigation.h"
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
    // Shrinks in half-point steps. A 9 pt text that is too wide tries 8.5, then 8 and so on, and
    // stops at the first size that fits or at 6, which is kept even if still too wide.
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
    // An equal key means the same text would be formed; the first call always proceeds, because an
    // empty optional equals no key.
    if (shown_ == key) return;
    // The key is stored before the text is formed, so a scaling that gives no text is not tried
    // again until the key changes.
    shown_ = key;
    showRegister(label, coding, raw);
}

Frame* addGroup(QWidget* window, const TwipsRect& rect, const QString& caption)
{
    auto* frame = new Frame(caption, window);
    placeTwips(frame, rect);
    return frame;
}

RowControls addRow(QWidget* parent, const layout_table::RowColumns& c, int top, const RowLook& look)
{
    using layout_table::RowPart;
    constexpr layout_table::RowShape kShape{.height = kRowHeight};
    RowControls row;
    layout_table::buildRow(c, kShape, top, [&](RowPart part, const TwipsRect& rect) {
        switch (part) {
        case RowPart::Caption:
            row.caption = addText(parent, rect, look.caption);
            break;
        case RowPart::Value:
            row.value = addControl<QLabel>(parent, rect);
            setValueLook(row.value);
            setBackColor(row.value, QColor::fromRgb(look.valueBack));
            break;
        case RowPart::Entry:
            row.entry = addControl<QLineEdit>(parent, rect);
            setBackColor(row.entry, QColor::fromRgb(look.entryBack));
            break;
        case RowPart::Button:
            row.button = addControl<QPushButton>(parent, rect, look.button);
            break;
        case RowPart::Help:
            row.help = addText(parent, rect, look.help);
            break;
        }
    });
    return row;
}

void EntryPage::Form_Load()
{
    CloseGuard = true;
    Timer1.setEnabled(true);
}

void EntryPage::Form_Unload(int& Cancel)
{
    // A set guard gives a non-zero Cancel, which keeps the window open.
    Cancel = CloseGuard;
}

void EntryPage::leave(const std::function<void(int)>& commit)
{
    // The marks are copied first, because commit may call edits_.take, which erases from the set
    // being walked.
    if (commit)
        for (int i : std::set<int>(edits_.all()))
            commit(i);
    ReturnToMain(*this);
}

void setTabOrder(std::span<QWidget* const> order)
{
    // Links each control to the next; a list of fewer than two controls sets nothing.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace entry_rows
