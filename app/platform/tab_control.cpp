/*
 * Builds one page widget per caption and one Row tab bar per tabsPerRow captions, so tab t sits at
 * position t % tabsPerRow of row t / tabsPerRow (7 captions at 3 a row give rows of 3, 3 and 1;
 * tab 4 is row 1, position 1). Clicks and keyboard changes on any row funnel into setTab, which
 * swaps the visible page, marks the row that holds the shown tab and sets that row's current
 * index. layoutRows then stacks the other rows from the top and places the shown row last, next to
 * the pages, while every page covers the whole control beneath the raised bars.
 */
#include "platform/tab_control.h"

#include "platform/twips.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

#include <algorithm>

// One row of tabs. A row whose tabs are all not shown paints none of them
// as selected, although a tab bar always has a current tab of its own.
class TabControl::Row : public QTabBar {
public:
    explicit Row(QWidget* parent) : QTabBar(parent)
    {
        // Tabs share the row's width and elide long captions instead of scrolling, so every tab of
        // a row stays visible.
        setExpanding(true);
        setUsesScrollButtons(false);
        setDrawBase(false);
        setElideMode(Qt::ElideRight);
    }

    bool holdsShownTab = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (holdsShownTab) {
            QTabBar::paintEvent(event);
            return;
        }
        // Paints each tab without the selected and focus states and as not adjacent to a selected
        // one, so this row looks wholly unselected.
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            option.selectedPosition = QStyleOptionTab::NotAdjacent;
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
    }
};

TabControl::TabControl(QWidget* parent, const QStringList& captions, int tabsPerRow,
                       int rowHeightTwips)
    : QWidget(parent), tabsPerRow_(std::max(1, tabsPerRow)), rowHeight_(toPixels(rowHeightTwips))
{
    for (int t = 0; t < captions.size(); ++t) {
        auto* page = new QWidget(this);
        page->setVisible(t == 0);
        pages_.push_back(page);
    }
    // Bars after the pages, so that they stay above them.
    for (int t = 0; t < captions.size(); ++t) {
        // A new Row starts every tabsPerRow captions, and r captures that row's number for mapping
        // its positions back to tab numbers.
        if (t % tabsPerRow_ == 0) {
            auto* row = new Row(this);
            const int r = static_cast<int>(rows_.size());
            connect(row, &QTabBar::tabBarClicked, this,
                    [this, r](int i) { setTab(r * tabsPerRow_ + i); });
            // Only the row holding the shown tab follows its own current-index changes, such as
            // keyboard moves. addTab on an empty bar also emits this signal, but while the loop
            // runs no row is marked yet, so that emission is ignored.
            connect(row, &QTabBar::currentChanged, this, [this, r](int i) {
                if (rows_[r]->holdsShownTab && i >= 0) setTab(r * tabsPerRow_ + i);
            });
            rows_.push_back(row);
        }
        rows_.back()->addTab(captions[t]);
    }
    // Tab 0 is shown at the start, so row 0 holds it.
    if (!rows_.empty()) rows_.front()->holdsShownTab = true;
    layoutRows();
}

QTabBar* TabControl::row(int r) const
{
    // at() throws std::out_of_range for a row that does not exist.
    return rows_.at(static_cast<size_t>(r));
}

QString TabControl::TabCaption(int tab) const
{
    return rows_.at(static_cast<size_t>(tab / tabsPerRow_))->tabText(tab % tabsPerRow_);
}

void TabControl::setTab(int tab)
{
    // Returning early for the shown tab also ends the second call when a click has already moved
    // the bar's own current index.
    if (tab < 0 || tab >= Tabs() || tab == tab_) return;
    pages_[static_cast<size_t>(tab_)]->hide();
    tab_ = tab;
    const int shownRow = tab / tabsPerRow_;
    for (size_t r = 0; r < rows_.size(); ++r) {
        rows_[r]->holdsShownTab = static_cast<int>(r) == shownRow;
        if (rows_[r]->holdsShownTab) {
            // Signals are blocked so that setting the index does not re-enter setTab through
            // currentChanged.
            const QSignalBlocker quiet(rows_[r]);
            rows_[r]->setCurrentIndex(tab % tabsPerRow_);
        }
        // Every row repaints, because holdsShownTab decides whether its tabs paint as selected.
        rows_[r]->update();
    }
    pages_[static_cast<size_t>(tab)]->show();
    layoutRows();
    if (onTabChanged) onTabChanged(tab);
}

// The row of the shown tab lies next to the pages, the others above it in
// their order.
void TabControl::layoutRows()
{
    // Example with three rows and the shown tab in row 0: rows 1 and 2 take slots 0 and 1, and row
    // 0 goes to y = 2 × rowHeight_.
    const int shownRow = tab_ / tabsPerRow_;
    int slot = 0;
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (static_cast<int>(r) == shownRow) continue;
        rows_[r]->setGeometry(0, slot++ * rowHeight_, width(), rowHeight_);
    }
    if (!rows_.empty())
        rows_[static_cast<size_t>(shownRow)]->setGeometry(0, slot * rowHeight_, width(),
                                                          rowHeight_);
    for (QWidget* page : pages_)
        page->setGeometry(0, 0, width(), height());
    // Raising the bars keeps them above the pages, which span the whole control.
    for (Row* row : rows_)
        row->raise();
}

void TabControl::resizeEvent(QResizeEvent*)
{
    layoutRows();
}

void TabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame starts one pixel above the area below all rows, so its top edge meets the bottom
    // of the shown row.
    const int top = rowCount() * rowHeight_;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRect(0, top - 1, width() - 1, height() - top));
}
