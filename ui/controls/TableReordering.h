#pragma once

// Table companions: type-to-select by first characters (PrefixLookupTableView), a column whose
// cells a delegate gives per row (TableColumnWithDelegateCells), and drag reordering or copying of
// the rows of a list shown in a table (TableViewProxyForArrayReordering).

#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class QMimeData;

// The row whose text begins with key (any case), looking from start + 1 to the end, then from 0 up to
// start; -1 for none.
int PrefixLookupMatch(const QStringList &rowTexts, const QString &key, int start);

class PrefixLookupTableView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    // The text tested for a row: the only column's display text.
    QString rowText(int row) const;
    // Selects the next row matching key after start; false when none matches.
    bool selectRowThatMatches(const QString &key, int start);
    int selectedRowAtLastSearch() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A column that asks per row which item delegate draws and edits its cell.
class TableColumnWithDelegateCells : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The delegate of a row, or null for the column's own cells.
    std::function<QStyledItemDelegate *(int row)> dataCellForRow;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    const QStyledItemDelegate *cellFor(const QModelIndex &index) const;
};

// Reorders (or duplicates) the entries of a list by dragging its rows.
class TableViewProxyForArrayReordering
{
public:
    static const QString pasteboardType; // "PboardType for row ordering"

    TableViewProxyForArrayReordering(QStringList *rowValues, bool allowsCopying)
        : m_rowValues(rowValues), m_fAllowsCopy(allowsCopying)
    {
    }
    // A contiguous block dropped right behind itself is a copy.
    static bool isTreatedAsCopyingWhenDraggingRows(QList<int> rows, int toRow);
    // The drag data: the row numbers in ascending order.
    static QMimeData *writeRows(QList<int> rows);
    static QList<int> rowsOfDrag(const QMimeData *data);
    // The operation a drop between rows (onItem: onto a row) from the same view (sameSource) gets.
    Qt::DropAction validateDrop(const QList<int> &rows, int row, bool onItem, bool sameSource) const;
    // Carries out a drop at row; *inserted receives the rows to select. False leaves the list as it was.
    bool acceptDrop(const QList<int> &rows, int row, QList<int> *inserted);

private:
    QStringList *m_rowValues;
    bool m_fAllowsCopy;
};
