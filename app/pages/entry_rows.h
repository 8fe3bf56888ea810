// The rows of the parameter pages as data: a register value read back shown
// by the row's coding, which entries the operator has edited, and the
// controls of a row placed in twips. A page keeps one table of rows and runs
// it through these routines, so a row is a line of data, never a handler of
// its own.
#pragma once

#include "core/coding.h"
#include "platform/placement.h"
#include "platform/twips.h"
#include "platform/window_platform.h"

#include <QRgb>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Frame;

namespace entry_rows {

// Puts the register's text on the label; a label whose scaling gives no
// result keeps the text it had.
void showRegister(QLabel* label, ParamCoding coding, int32_t raw);

// A value label that a tick refreshes: the text is formed again only when
// the register or the scaling selectors it depends on have changed since
// the last refresh, so a steady controller costs next to nothing.
class RegisterLabel {
public:
    void show(QLabel* label, ParamCoding coding, int32_t raw);

private:
    std::optional<RegisterTextKey> shown_;
};

// Which entries the operator has changed since the page opened or since
// their last write, so that a mere passing of the focus writes nothing.
class EditMarks {
public:
    void mark(int index) { marked_.insert(index); }
    bool marked(int index) const { return marked_.count(index) != 0; }
    // True when the entry was edited; the mark is cleared.
    bool take(int index) { return marked_.erase(index) != 0; }
    // The entries still marked, in index order.
    const std::set<int>& all() const { return marked_; }

private:
    std::set<int> marked_;
};

// What the parameter pages share: their timer Timer1, which runs Timer1_Timer
// from the load on; the close guard, set at the load and refusing the
// title-bar close; the entries edited and not yet written; and the return.
class EntryPage : public Form {
public:
    explicit EntryPage(int timerIntervalMs)
        : Timer1{this, timerIntervalMs, [this] { Timer1_Timer(); }}
    {
    }

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    virtual void Timer1_Timer() = 0;

    Timer Timer1;

protected:
    // Back to the main window, after `commit` of each entry still marked in
    // `edits` (an edit waiting for its commit goes out before the page does).
    void leave(const std::function<void(int)>& commit = {});

    EditMarks edits_;
};

// Every control of an entry row is this high (twips).
inline constexpr int kRowHeight = 300;

// The fixed texts and colours of a row; colours as 0xRRGGBB.
struct RowLook {
    QString caption;
    QString help;
    QRgb valueBack;
    QRgb entryBack;
    QString button; // caption of the row's button, when it has one
};

// The controls of one row; a control left out by its columns is nullptr.
struct RowControls {
    QLabel* caption = nullptr;
    QLabel* value = nullptr;
    QLineEdit* entry = nullptr;
    QPushButton* button = nullptr;
    QLabel* help = nullptr;
};

// A group box of the page at `rect` (window twips) with its caption.
Frame* addGroup(QWidget* window, const TwipsRect& rect, const QString& caption);

// Builds a row at `top` inside `parent`: the caption label, the value label
// (a sunken panel, empty), the entry box (empty), the button and the help
// label, each where `columns` puts it; a column of width 0 is left out.
RowControls addRow(QWidget* parent, const layout_table::RowColumns& columns, int top,
                   const RowLook& look);

// The tab order of the window: each control after the one before it.
void setTabOrder(std::span<QWidget* const> order);

} // namespace entry_rows
