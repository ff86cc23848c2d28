/*
 * Shows a flat list of items as a grid of icon cells, the item index serving as the model row.
 * reloadData asks the data source callbacks for the count and texts, settles one cell size for the
 * whole grid and derives rows and columns with the free grid functions. The cell model reports
 * rows times columns entries and asks the view back for text, icon and flags. Resizing or changing
 * the flow goes through reorganizeCellsIfNeeded, which resets the model when the shape changes. A
 * rename runs from the model's setData through endEditing to the callback.
 */
#include "mainwindow/ListView.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QResizeEvent>

bool GridPositionForItem(qint64 index, qint64 rows, qint64 columns, bool columnMajor, qint64 *row,
                         qint64 *column)
{
    // The index is not checked against the grid: one past the last item gives the position after
    // it, which GridBlankCells relies on. With 5 rows column by column, index 7 is at row 2,
    // column 1.
    if (columnMajor) {
        if (rows == 0)
            return false;
        *row = index % rows;
        *column = index / rows;
    } else {
        if (columns == 0)
            return false;
        *row = index / columns;
        *column = index % columns;
    }
    return true;
}

qint64 GridItemAtPosition(qint64 row, qint64 column, qint64 rows, qint64 columns, bool columnMajor)
{
    // Inverse of GridPositionForItem: with 4 columns line by line, row 2, column 1 gives item 9,
    // and 9 splits back into 9 / 4 = 2 and 9 % 4 = 1.
    return columnMajor ? column * rows + row : column + row * columns;
}

qint64 GridCellsPerLine(double extent, double cell, double spacing)
{
    // The last cell is counted with its spacing too: cells of 48 with spacing 2 fit twice in 100
    // but once in 98.
    const double step = cell + spacing;
    const qint64 count = step > 0 ? qint64(extent / step) : 0;
    return count > 0 ? count : 1;
}

void GridShapeFor(qint64 items, qint64 perLine, bool columnMajor, qint64 *rows, qint64 *columns)
{
    if (items <= 0 || perLine <= 0) {
        *rows = *columns = 0;
        return;
    }
    // Rounds up, so a partly filled line counts: 10 items at 4 per line make (10 + 3) / 4 = 3
    // lines.
    const qint64 lines = (items + perLine - 1) / perLine;
    *rows = columnMajor ? perLine : lines;
    *columns = columnMajor ? lines : perLine;
}

QList<QPair<qint64, qint64>> GridBlankCells(qint64 items, qint64 rows, qint64 columns, bool columnMajor)
{
    QList<QPair<qint64, qint64>> cells;
    qint64 row = 0, column = 0;
    // The item count used as an index is the position just after the last item, where the blanks
    // begin.
    if (items <= 0 || !GridPositionForItem(items, rows, columns, columnMajor, &row, &column))
        return cells;
    // When that position is on the last line, this is exactly the rest of the line: 9 items in 3
    // rows of 4 start at row 2, column 1, and 3 + 4 - 2 - 1 - 1 = 3 blanks follow.
    const qint64 count = rows + columns - row - column - 1;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 r = columnMajor ? row + i : row, c = columnMajor ? column : column + i;
        // Items that fill the grid exactly leave the first position outside it.
        if (r < rows && c < columns)
            cells << qMakePair(r, c);
    }
    return cells;
}

// The grid's cells in item order (the view's flow lays them out line by line, or column by
// column); cells past the items are blank and disabled.
class ListViewCells : public QAbstractListModel
{
public:
    explicit ListViewCells(ListView *view) : QAbstractListModel(view), m_view(view) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Blank cells count as rows: 7 items in 2 rows of 4 give 8. A valid parent has no children
        // in a flat list.
        return parent.isValid() ? 0 : int(m_view->m_rows * m_view->m_columns);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const qint64 item = index.row();
        // The invalid value is part of what isBlankCell recognises a blank cell by.
        if (item >= m_view->m_lastNumItems)
            return {};
        const ListViewItem object = m_view->itemAtRow(item);
        // The editor starts from the same text that the cell displays.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_view->objectValueByItem ? m_view->objectValueByItem(m_view, object) : QString();
        if (role == Qt::DecorationRole && m_view->iconForItem)
            return m_view->iconForItem(m_view, object);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (index.row() >= m_view->m_lastNumItems)
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_view->setObjectValueForItemAtIndex)
            flags |= Qt::ItemIsEditable;
        return flags;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.row() >= m_view->m_lastNumItems)
            return false;
        m_view->endEditing(index.row(), value.toString());
        // The cell shows what the rename produced, read back from the data source.
        emit dataChanged(index, index);
        return true;
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    ListView *m_view;
};

ListView::ListView(QWidget *parent) : QListView(parent), m_cells(new ListViewCells(this))
{
    // Icon mode would let the user drag cells about; static movement keeps each one where the grid
    // arithmetic expects it.
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Clicks and keys open no editor; editRow does it on request.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(32, 32));
    setModel(m_cells);
}

ListView::~ListView() = default;

void ListView::setColumnMajor(bool columnMajor)
{
    // The flow has to agree with this flag, or Qt would draw item i elsewhere than
    // getRowColumnForItemAtIndex says.
    m_fColumnMajor = columnMajor;
    setFlow(columnMajor ? QListView::TopToBottom : QListView::LeftToRight);
    reorganizeCellsIfNeeded();
}

ListViewItem ListView::itemAtRow(qint64 row) const
{
    if (row < 0 || !itemAtIndex)
        return nullptr;
    return itemAtIndex(const_cast<ListView *>(this), row);
}

void ListView::reloadData()
{
    m_lastNumItems = numberOfItemsInListView ? std::max<qint64>(0, numberOfItemsInListView(this)) : 0;
    clearSelection();
    QSize size(1, 1);
    const QFontMetrics metrics(font());
    for (qint64 i = 0; i < m_lastNumItems; ++i) {
        // Set before the callbacks run, so a rowForItem call made from one of them searches just
        // the items reached so far.
        m_lastLoadedItemIndex = i;
        const QString value = objectValueByItem ? objectValueByItem(this, itemAtRow(i)) : QString();
        // A text 80 wide gives a cell 92 wide, an empty one 32 + 12 = 44 with the default icon
        // size. The largest width and height then apply to every cell.
        const QSize cell(std::max(metrics.horizontalAdvance(value), iconSize().width()) + 12,
                         iconSize().height() + metrics.height() + 10);
        size = size.expandedTo(cell);
    }
    m_cellSize = size;
    // The same gaps, 3 across and 2 down, go into GridCellsPerLine, so the computed shape follows
    // Qt's own layout.
    setGridSize(m_cellSize + QSize(3, 2));
    // Forgetting the old shape makes the next call adopt a new one whenever there are items. With
    // none, 0 by 0 compares equal and it returns early, so the reset below is what empties the
    // view.
    m_rows = m_columns = 0;
    reorganizeCellsIfNeeded();
    m_cells->reset();
}

void ListView::reorganizeCellsIfNeeded()
{
    const QSize extent = viewport()->size();
    const qint64 perLine = m_fColumnMajor ? GridCellsPerLine(extent.height(), m_cellSize.height(), 2.0)
                                          : GridCellsPerLine(extent.width(), m_cellSize.width(), 3.0);
    qint64 rows = 0, columns = 0;
    GridShapeFor(m_lastNumItems, perLine, m_fColumnMajor, &rows, &columns);
    // A model reset drops the selection, so a resize that leaves as many cells per line must not
    // cause one.
    if (rows == m_rows && columns == m_columns)
        return;
    m_rows = rows;
    m_columns = columns;
    m_cells->reset();
}

qint64 ListView::indexOfItemAtRow(qint64 row, qint64 column) const
{
    return GridItemAtPosition(row, column, m_rows, m_columns, m_fColumnMajor);
}

bool ListView::getRowColumnForItemAtIndex(qint64 *row, qint64 *column, qint64 index) const
{
    return GridPositionForItem(index, m_rows, m_columns, m_fColumnMajor, row, column);
}

bool ListView::isBlankCell(qint64 row, qint64 column) const
{
    // Positions outside the grid are not blank cells, they are no cells.
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return false;
    const QModelIndex cell = m_cells->index(int(indexOfItemAtRow(row, column)));
    return cell.isValid() && !(m_cells->flags(cell) & Qt::ItemIsEnabled) && !cell.data().isValid();
}

// Compares pointers, so the data source has to hand out the same object for an index each time.
// The search runs backwards: of duplicates the last is found.
qint64 ListView::rowForItem(const ListViewItem &item) const
{
    // Only the items of the last reload count: after an empty reload none is found.
    for (qint64 i = std::min(m_lastLoadedItemIndex, m_lastNumItems - 1); i >= 0; --i) {
        if (itemAtRow(i) == item)
            return i;
    }
    return -1;
}

qint64 ListView::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    const QModelIndex current = currentIndex();
    // The current cell can be unselected, for example after a Ctrl-click that deselects it; then
    // the first selected cell answers.
    return selectionModel()->isSelected(current) ? current.row() : selected.first().row();
}

qint64 ListView::numberOfSelectedRows() const
{
    return selectionModel()->selectedIndexes().size();
}

QList<qint64> ListView::selectedRows() const
{
    QList<qint64> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows << index.row();
    // Qt returns the selected indexes in no guaranteed order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QModelIndex ListView::cellIndex(qint64 itemIndex) const
{
    qint64 row = 0, column = 0;
    // The grid position itself is not used here; asking for it rejects a grid that has no shape
    // yet.
    if (itemIndex < 0 || itemIndex >= m_lastNumItems || !getRowColumnForItemAtIndex(&row, &column, itemIndex))
        return {};
    return m_cells->index(int(itemIndex));
}

void ListView::selectRow(qint64 row, bool extend)
{
    // -1 stands for no row: it clears the selection, or leaves it alone when extending. Other rows
    // outside the list change nothing.
    if (row == -1) {
        if (!extend)
            clearSelection();
        return;
    }
    const QModelIndex cell = cellIndex(row);
    if (!cell.isValid())
        return;
    selectionModel()->setCurrentIndex(cell, extend ? QItemSelectionModel::Select
                                                   : QItemSelectionModel::ClearAndSelect);
}

void ListView::deselectAll()
{
    clearSelection();
}

QRect ListView::frameOfCellAtRow(qint64 row) const
{
    const QModelIndex cell = cellIndex(row);
    return cell.isValid() ? visualRect(cell) : QRect();
}

void ListView::editRow(qint64 row)
{
    const QModelIndex cell = cellIndex(row);
    if (!cell.isValid() || !setObjectValueForItemAtIndex)
        return;
    // Recorded before the editor opens, so that code running meanwhile sees the edited cell, and
    // taken back if Qt opens none. AllEditTriggers gets past the NoEditTriggers set in the
    // constructor.
    getRowColumnForItemAtIndex(&m_editedRow, &m_editedColumn, row);
    scrollTo(cell);
    if (!edit(cell, QAbstractItemView::AllEditTriggers, nullptr))
        m_editedRow = m_editedColumn = -1;
}

void ListView::endEditing(qint64 index, const QString &text)
{
    // Cleared first, so the rename callback already finds no edited cell.
    m_editedRow = m_editedColumn = -1;
    if (setObjectValueForItemAtIndex)
        setObjectValueForItemAtIndex(this, text, index);
    // The callback may reload the list, which clears the selection; the cell at the edited index
    // is then selected again.
    if (!selectionModel()->hasSelection())
        selectRow(index, false);
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    // While an editor is open, Return and Delete belong to the text being edited.
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (doubleAction)
                doubleAction();
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // The key is consumed even when nothing is selected or no callback is set.
            if (selectedRow() != -1 && DeleteOutlineView)
                DeleteOutlineView(this);
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    // The position of the click is not looked at, so a double click beside the items also runs the
    // action.
    if (doubleAction)
        doubleAction();
}

void ListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    reorganizeCellsIfNeeded();
}
