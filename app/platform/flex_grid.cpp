#include "platform/flex_grid.h"

#include "platform/keys.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>

namespace {

constexpr int kDefaultRowHeight = 285; // twips: one line of the grid's font with its margins

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(2, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(toPixels(kDefaultRowHeight));
    // Cells change only through the program; the pages edit them with their
    // own editor laid over the cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    restyle();
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) { click(row, col); });
}

void FlexGrid::setRows(int rows)
{
    const int before = rowCount();
    setRowCount(rows < 0 ? 0 : rows);
    for (int r = before; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleCell(r, c);
}

void FlexGrid::setCols(int cols)
{
    const int before = columnCount();
    setColumnCount(cols < 0 ? 0 : cols);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = before; c < columnCount(); ++c)
            styleCell(r, c);
}

void FlexGrid::setFixedRows(int rows)
{
    fixedRows_ = rows;
    restyle();
}

void FlexGrid::setFixedCols(int cols)
{
    fixedCols_ = cols;
    restyle();
}

namespace {

// The size kept for `index`, or the twips of the pixels in use where none was set.
int keptTwips(const std::vector<int>& kept, int index, int pixels)
{
    if (index >= 0 && index < static_cast<int>(kept.size()) && kept[index] >= 0) return kept[index];
    return toTwips(pixels);
}

void keepTwips(std::vector<int>& kept, int index, int twips)
{
    if (index < 0) return;
    if (index >= static_cast<int>(kept.size())) kept.resize(index + 1, -1);
    kept[index] = twips;
}

} // namespace

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= columnCount()) return;
    keepTwips(colTwips_, col, twips);
    setColumnWidth(col, toPixels(twips));
}

int FlexGrid::ColWidth(int col) const
{
    return keptTwips(colTwips_, col, columnWidth(col));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rowCount()) return;
    keepTwips(rowTwips_, row, twips);
    QTableWidget::setRowHeight(row, toPixels(twips));
}

int FlexGrid::RowHeight(int row) const
{
    return keptTwips(rowTwips_, row, rowHeight(row));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    QTableWidgetItem* cell = item(row, col);
    if (!cell) return;
    if (cell->text() != text) cell->setText(text);
}

void FlexGrid::selectCell(int row, int col)
{
    row_ = row;
    col_ = col;
    // A header cell is current for the program, while the highlight stays on
    // the last cell that can be selected.
    if (row >= fixedRows_ && col >= fixedCols_) highlighted_ = {row, col};
    if (highlighted_.first >= 0)
        setCurrentCell(highlighted_.first, highlighted_.second);
    else
        setCurrentIndex(QModelIndex());
}

void FlexGrid::click(int row, int col)
{
    selectCell(row, col);
    if (onClick) onClick();
}

int FlexGrid::CellLeft() const
{
    return toTwips(viewport()->x() + columnViewportPosition(col_));
}

int FlexGrid::CellTop() const
{
    return toTwips(viewport()->y() + rowViewportPosition(row_));
}

int FlexGrid::CellWidth() const
{
    return ColWidth(col_);
}

int FlexGrid::CellHeight() const
{
    return RowHeight(row_);
}

// Fixed cells look like headers and cannot be selected; the others take the
// selection. Every cell has its item, so its text is there for a reader.
void FlexGrid::styleCell(int row, int col)
{
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, col, cell);
    }
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    cell->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setBackground(fixed ? palette().button() : palette().base());
}

void FlexGrid::restyle()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleCell(r, c);
}

namespace {

// Esc in an open cell editor cancels the edit: the editor closes, what was
// typed is dropped uncommitted, and the grid has the focus again. The key goes
// no further, so it presses no cancel button of the window.
class CellEditCancel : public QObject {
public:
    CellEditCancel(QLineEdit& editor, FlexGrid& grid)
        : QObject(&editor), editor_(editor), grid_(&grid)
    {
        editor.installEventFilter(this);
    }

    // The editor's, made with its first opening.
    static CellEditCancel& of(QLineEdit& editor, FlexGrid& grid)
    {
        for (QObject* child : editor.children())
            if (auto* cancel = dynamic_cast<CellEditCancel*>(child)) {
                cancel->grid_ = &grid;
                return *cancel;
            }
        return *new CellEditCancel(editor, grid);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !editor_.isVisible()) return false;
        if (!isEscKey(static_cast<const QKeyEvent&>(*event))) return false;
        editor_.hide();
        if (grid_) grid_->setFocus();
        return true;
    }

private:
    QLineEdit& editor_;
    QPointer<FlexGrid> grid_;
};

} // namespace

void openCellEditor(QLineEdit& editor, FlexGrid& grid)
{
    CellEditCancel::of(editor, grid);
    const TwipsRect at = twipsGeometry(&grid);
    placeTwips(&editor, {at.Left + grid.CellLeft(), at.Top + grid.CellTop(), grid.CellWidth(),
                         grid.CellHeight()});
    editor.setText(grid.TextMatrix(grid.Row(), grid.Col()));
    editor.show();
    editor.raise();
    editor.setFocus();
    editor.selectAll();
}
