#pragma once

// The object list as a grid of icon cells. It answers the questions an outline view answers
// (selected row, item at row, row of item, selected rows, edited row), an item's index standing
// for a row, so that code written for the outline view works on it. Items fill the grid line by
// line, or column by column; the cells after the last item are blank and disabled.

#include <QIcon>
#include <QListView>
#include <functional>
#include <memory>

class TAdmObject;
using ListViewItem = std::shared_ptr<TAdmObject>;

// Grid arithmetic; rows and columns are the grid's current numbers. Line by line item i is at
// (i / columns, i % columns); column by column at (i % rows, i / rows). False when the divisor is 0.
bool GridPositionForItem(qint64 index, qint64 rows, qint64 columns, bool columnMajor, qint64 *row,
                         qint64 *column);
qint64 GridItemAtPosition(qint64 row, qint64 column, qint64 rows, qint64 columns, bool columnMajor);
// Cells that fit along one line (a row, or a column when column by column); at least 1.
qint64 GridCellsPerLine(double extent, double cell, double spacing);
// The grid's rows and columns for the items with perLine cells per line.
void GridShapeFor(qint64 items, qint64 perLine, bool columnMajor, qint64 *rows, qint64 *columns);
// The blank cells after the last item, in the order they are blanked.
QList<QPair<qint64, qint64>> GridBlankCells(qint64 items, qint64 rows, qint64 columns, bool columnMajor);

class ListViewCells;

class ListView : public QListView
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);
    ~ListView() override;

    // The data source and delegate; unset members do not answer.
    std::function<qint64(ListView *)> numberOfItemsInListView;
    std::function<ListViewItem(ListView *, qint64 index)> itemAtIndex;
    std::function<QString(ListView *, const ListViewItem &)> objectValueByItem;
    std::function<QIcon(ListView *, const ListViewItem &)> iconForItem;
    std::function<void(ListView *)> DeleteOutlineView;
    std::function<void(ListView *, const QString &text, qint64 index)> setObjectValueForItemAtIndex;
    std::function<void()> doubleAction;

    void setColumnMajor(bool columnMajor);
    bool columnMajor() const { return m_fColumnMajor; }
    void reloadData();
    void reorganizeCellsIfNeeded();

    qint64 gridRows() const { return m_rows; }
    qint64 gridColumns() const { return m_columns; }
    qint64 indexOfItemAtRow(qint64 row, qint64 column) const;
    bool getRowColumnForItemAtIndex(qint64 *row, qint64 *column, qint64 index) const;
    // Whether the cell at (row, column) is a blank one after the items.
    bool isBlankCell(qint64 row, qint64 column) const;

    // Outline-like questions; a row is an item index.
    qint64 numberOfRows() const { return m_lastNumItems; }
    ListViewItem itemAtRow(qint64 row) const;
    qint64 rowForItem(const ListViewItem &item) const;
    qint64 levelForRow(qint64) const { return 0; }
    qint64 selectedRow() const;
    qint64 numberOfSelectedRows() const;
    QList<qint64> selectedRows() const;
    void selectRow(qint64 row, bool extend);
    void deselectAll();
    QRect frameOfCellAtRow(qint64 row) const;
    void editRow(qint64 row);
    qint64 editedRow() const { return m_editedRow; }
    qint64 editedColumn() const { return m_editedColumn; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class ListViewCells;
    void endEditing(qint64 index, const QString &text);
    QModelIndex cellIndex(qint64 itemIndex) const;

    ListViewCells *m_cells;
    bool m_fColumnMajor = false;
    qint64 m_lastNumItems = 0, m_lastLoadedItemIndex = -1;
    qint64 m_rows = 0, m_columns = 0;
    qint64 m_editedRow = -1, m_editedColumn = -1;
    QSize m_cellSize{1, 1};
};
