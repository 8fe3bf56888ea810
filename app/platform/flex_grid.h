// The grid of the program and output-limit pages: rows x cols text cells
// with fixed header rows and columns, column widths in twips, the current
// cell that a click selects, and a cell editor laid over that cell. A
// standard Qt table, so accessibility tools see every cell as a table cell
// with its text.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTableWidget>

#include <functional>
#include <vector>

class FlexGrid : public QTableWidget {
public:
    // 2 x 2 cells, the first row and column fixed, every cell empty.
    explicit FlexGrid(QWidget* parent = nullptr);

    // New rows and columns come empty; fixed ones are drawn as headers and
    // never take the selection colour.
    void setRows(int rows);
    int Rows() const { return rowCount(); }
    void setCols(int cols);
    int Cols() const { return columnCount(); }
    void setFixedRows(int rows);
    int FixedRows() const { return fixedRows_; }
    void setFixedCols(int cols);
    int FixedCols() const { return fixedCols_; }

    // Widths and heights in twips.
    void setColWidth(int col, int twips);
    int ColWidth(int col) const;
    void setRowHeight(int row, int twips);
    int RowHeight(int row) const;

    // The text of a cell; setting the text a cell already has costs nothing.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The current cell: the one last clicked, fixed cells included
    // (row 1, column 1 at creation).
    int Row() const { return row_; }
    int Col() const { return col_; }
    // Makes a cell current without raising the click event.
    void selectCell(int row, int col);

    // Place and size of the current cell in twips, from the grid's own top
    // left corner (so the grid's Left plus CellLeft is the cell's left in the
    // grid's parent).
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // The click event: raised after a mouse click (or click()) has made the
    // clicked cell current.
    std::function<void()> onClick;
    // A click on a cell as the mouse gives it.
    void click(int row, int col);

private:
    void styleCell(int row, int col);
    void restyle();

    // Widths and heights as set, in twips (the pixels they become are rounded).
    std::vector<int> colTwips_;
    std::vector<int> rowTwips_;
    std::pair<int, int> highlighted_{-1, -1};
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
};

// Lays `editor` over the grid's current cell (the editor and the grid share
// a parent), gives it the cell's text, shows it, gives it the focus and
// selects its whole text: the editor of a click on a grid cell. Esc in the
// open editor cancels the edit: the editor closes, the cell keeps its text
// and the grid takes the focus back; the window sees no Esc.
void openCellEditor(QLineEdit& editor, FlexGrid& grid);
