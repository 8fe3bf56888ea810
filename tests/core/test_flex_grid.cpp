// The grid with its cell editor and the status bar with panels, on the
// offscreen platform: cells, fixed header cells, widths in twips, the
// current cell that a click selects, the editor laid over it, accessibility.
#include "platform/clock.h"
#include "platform/flex_grid.h"
#include "platform/status_bar.h"
#include "platform/twips.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture builds a 25 by 7 grid in a 600 by 600 window with column widths in twips, plus a
// hidden line edit that serves as the cell editor. Every onClick is recorded as the grid's Row()
// and Col() at that moment.
class GridTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 600);
        // The grid and the editor are children of window, so Qt deletes them when the unique_ptr
        // deletes the window.
        grid = new FlexGrid(window.get());
        placeTwips(grid, {1500, 60, 5265, 7395});
        grid->setRows(25);
        grid->setCols(7);
        const int widths[] = {550, 750, 750, 800, 750, 800, 750};
        for (int c = 0; c < 7; ++c)
            grid->setColWidth(c, widths[c]);
        editor = new QLineEdit(window.get());
        editor->hide();
        grid->onClick = [this] { clicks.push_back({grid->Row(), grid->Col()}); };
    }

    void showWindow()
    {
        window->show();
        window->activateWindow();
        // Processing events lets showing and activation take effect, so cell rectangles and focus
        // are real when the test reads them.
        QApplication::processEvents();
    }

    // A press and release of the left button in the middle of a cell.
    void mouseClick(int row, int col)
    {
        // visualRect is in viewport coordinates, so the events are sent to the viewport, and the
        // global position is mapped from the viewport too.
        const QPoint at = grid->visualRect(grid->model()->index(row, col)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers synchronously, so the click is handled before mouseClick returns.
        QApplication::sendEvent(grid->viewport(), &press);
        QApplication::sendEvent(grid->viewport(), &release);
    }

    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    QLineEdit* editor = nullptr;
    std::vector<std::pair<int, int>> clicks;
};

TEST_F(GridTest, HoldsItsCellsTextsAndWidthsInTwips)
{
    EXPECT_EQ(grid->Rows(), 25);
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_EQ(grid->ColWidth(0), 550);
    EXPECT_EQ(grid->ColWidth(3), 800);
    EXPECT_EQ(grid->columnWidth(3), 53); // 800 twips at 15 a pixel
    grid->setTextMatrix(0, 0, QString::fromUtf8("段号 "));
    grid->setTextMatrix(24, 6, "-8888");
    EXPECT_EQ(grid->TextMatrix(0, 0), QString::fromUtf8("段号 "));
    EXPECT_EQ(grid->TextMatrix(24, 6), "-8888");
    EXPECT_EQ(grid->TextMatrix(5, 5), "");
    // Cells outside the grid have no text and take none.
    grid->setTextMatrix(25, 0, "x");
    // Writes outside the 25 by 7 cells are ignored, and reads there give empty text.
    EXPECT_EQ(grid->TextMatrix(25, 0), "");
    EXPECT_EQ(grid->TextMatrix(-1, 2), "");
}

TEST_F(GridTest, FixedCellsAreHeadersThatTakeNoSelection)
{
    // By default there is one fixed row and one fixed column.
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_FALSE(grid->item(0, 3)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grid->item(7, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid->item(7, 3)->flags() & Qt::ItemIsSelectable);
    // Body cells are not editable in place, because editing goes through the separate line edit.
    EXPECT_FALSE(grid->item(7, 3)->flags() & Qt::ItemIsEditable);
}

TEST_F(GridTest, AMouseClickMakesTheCellCurrentThenRaisesTheClick)
{
    showWindow();
    // Before any click, the current cell is the first cell outside the fixed headers.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    mouseClick(5, 4);
    // A click on a header cell still sets Row and Col and raises onClick, but it leaves the
    // selection where it was.
    mouseClick(0, 2);
    mouseClick(3, 0);
    const std::vector<std::pair<int, int>> expected = {{5, 4}, {0, 2}, {3, 0}};
    EXPECT_EQ(clicks, expected);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 0);
    // The last selectable cell clicked keeps the selection.
    EXPECT_EQ(grid->currentRow(), 5);
    EXPECT_EQ(grid->currentColumn(), 4);
}

TEST_F(GridTest, SelectCellRaisesNoClick)
{
    // Setting the cell from code moves Row and Col without calling onClick.
    grid->selectCell(9, 2);
    EXPECT_EQ(grid->Row(), 9);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridTest, TheEditorLiesOverTheCurrentCellWithItsTextSelected)
{
    showWindow();
    grid->setTextMatrix(5, 4, "12");
    grid->click(5, 4);
    // The editor is laid over the current cell in window coordinates and one pixel wider, takes
    // the cell's text with all of it selected, and gets the focus.
    openCellEditor(*editor, *grid);
    const QRect cell = grid->visualRect(grid->model()->index(5, 4));
    const QPoint topLeft = grid->viewport()->mapTo(window.get(), cell.topLeft());
    EXPECT_EQ(editor->geometry().topLeft(), topLeft);
    EXPECT_EQ(editor->width(), cell.width() + 1); // the cell with its grid line
    EXPECT_EQ(grid->CellWidth(), 750);
    // CellLeft is the viewport's x offset plus the cell's x, converted to twips.
    EXPECT_EQ(grid->CellLeft(), toTwips(grid->viewport()->x() + cell.x()));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "12");
    EXPECT_EQ(editor->selectedText(), "12");
    EXPECT_EQ(QApplication::focusWidget(), editor);

    // Another cell moves the editor and replaces what was typed.
    editor->setText("999");
    // Opening the editor on an empty cell replaces typed text with that cell's empty text.
    grid->click(24, 6);
    openCellEditor(*editor, *grid);
    EXPECT_EQ(editor->text(), "");
    EXPECT_EQ(editor->geometry().topLeft(),
              grid->viewport()->mapTo(window.get(),
                                      grid->visualRect(grid->model()->index(24, 6)).topLeft()));
}

TEST_F(GridTest, ReadersSeeATableOfCellsWithTheirTexts)
{
    showWindow();
    grid->setTextMatrix(0, 1, QString::fromUtf8("温度"));
    grid->setTextMatrix(2, 1, "150");
    // The grid exposes itself as a table. cellAt reaches header cells as well as body cells.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 25);
    EXPECT_EQ(cells->columnCount(), 7);
    QAccessibleInterface* header = cells->cellAt(0, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->role(), QAccessible::Cell);
    EXPECT_EQ(header->text(QAccessible::Name), QString::fromUtf8("温度"));
    EXPECT_EQ(cells->cellAt(2, 1)->text(QAccessible::Name), "150");
}

TEST(StatusBarTest, PanelsCountFromOneAndTheClockPanelsKeepCurrent)
{
    // A fixed clock makes the date and time panels predictable, and useSystem() at the end
    // restores the real clock.
    Clock::set(QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)));
    QWidget window;
    auto* bar = new StatusBar(&window);
    // Panel widths are given in twips.
    bar->addPanel(PanelStyle::Text, 1200, QString::fromUtf8("当前行"));
    bar->addPanel(PanelStyle::Text, 800, "0");
    bar->addPanel(PanelStyle::Date, 1500);
    bar->addPanel(PanelStyle::Time, 1500);
    EXPECT_EQ(bar->Count(), 4);
    EXPECT_EQ(bar->Panels(1).text(), QString::fromUtf8("当前行"));
    EXPECT_EQ(bar->Panels(2).text(), "0");
    const QLocale locale;
    // The date and time panels use the default locale's short format.
    EXPECT_EQ(bar->Panels(3).text(), locale.toString(QDate(2026, 3, 14), QLocale::ShortFormat));
    EXPECT_EQ(bar->Panels(4).text(), locale.toString(QTime(15, 9, 26), QLocale::ShortFormat));
    EXPECT_EQ(bar->style(3), PanelStyle::Date);

    // Advancing 3600 * 1000 ms moves 15:09:26 to 16:09:26. The time panel shows it only after
    // refreshClock().
    Clock::advance(3600 * 1000);
    bar->refreshClock();
    EXPECT_EQ(bar->Panels(4).text(), locale.toString(QTime(16, 9, 26), QLocale::ShortFormat));
    // Panels are numbered 1 to Count(), so 0 and 5 throw.
    EXPECT_THROW(bar->Panels(0), std::out_of_range);
    EXPECT_THROW(bar->Panels(5), std::out_of_range);
    Clock::useSystem();
}

} // namespace
