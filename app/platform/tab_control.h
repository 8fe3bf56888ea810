// The tabbed pages control: tabs in rows of a fixed number, one page per
// tab, the shown tab's page over the others. As on the original control, the
// row of the shown tab moves next to the pages, and the controls of a tab are
// placed on its page in twips from the control's own top-left corner (the tab
// rows included). Each row is a QTabBar, so the tabs are accessible page tabs.
#pragma once

#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <functional>
#include <vector>

class TabControl : public QWidget {
public:
    TabControl(QWidget* parent, const QStringList& captions, int tabsPerRow, int rowHeightTwips);

    int Tabs() const { return static_cast<int>(pages_.size()); }
    // The shown tab, 0-based.
    int Tab() const { return tab_; }
    void setTab(int tab);
    QString TabCaption(int tab) const;

    // The page of a tab: the parent of the tab's controls.
    QWidget* page(int tab) const { return pages_.at(static_cast<size_t>(tab)); }
    // The tab bar of row r, and the row and position of a tab in it.
    QTabBar* row(int r) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // Called after the shown tab has changed (not when set to the tab shown).
    std::function<void(int tab)> onTabChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;
    void layoutRows();

    std::vector<QWidget*> pages_;
    std::vector<Row*> rows_;
    int tabsPerRow_;
    int rowHeight_; // pixels
    int tab_ = 0;
};
