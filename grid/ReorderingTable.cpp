/*
 * Lets one row be dragged between the rows of its own table and passes the move to a callback. The
 * drag carries only the row number; the drop turns the indicator's position into a target row and
 * leaves the table's items alone. Drags of several rows, drops onto a row and drags from other
 * widgets are refused.
 */
#include "grid/ReorderingTable.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSet>
#include <cstring>

QByteArray RowReorderingData(quint64 row)
{
    QByteArray data(sizeof row, '\0');
    std::memcpy(data.data(), &row, sizeof row);
    return data;
}

// Anything but exactly 8 bytes, or a number beyond int, gives -1, which dropEvent refuses.
qint64 RowFromReorderingData(const QByteArray &data)
{
    quint64 row = 0;
    if (data.size() != sizeof row)
        return -1;
    std::memcpy(&row, data.constData(), sizeof row);
    return row > quint64(INT_MAX) ? -1 : static_cast<qint64>(row);
}

ReorderingTable::ReorderingTable(std::function<void(int, int)> moveRow, QWidget *parent)
    : QTableWidget(parent), m_moveRow(std::move(moveRow))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
}

void ReorderingTable::endEditing()
{
    // indexWidget also answers an open item editor. Its value is committed before it closes,
    // otherwise the typed text would be lost.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Selected indexes are cells, so a selected row of three columns appears three times; the set
// counts it once.
int ReorderingTable::selectedRowCount() const
{
    QSet<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.insert(index.row());
    return static_cast<int>(rows.size());
}

QStringList ReorderingTable::mimeTypes() const
{
    return {QLatin1String(kRowReorderingType)};
}

QMimeData *ReorderingTable::mimeData(const QList<QTableWidgetItem *> &items) const
{
    if (items.isEmpty() || selectedRowCount() != 1)
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kRowReorderingType),
                  RowReorderingData(static_cast<quint64>(items.first()->row())));
    return mime;
}

void ReorderingTable::startDrag(Qt::DropActions supportedActions)
{
    if (selectedRowCount() != 1)
        return; // only a single row moves
    QTableWidget::startDrag(supportedActions & Qt::MoveAction);
}

// The base class runs first because it works out the drop indicator's position, which is tested
// here.
void ReorderingTable::dragMoveEvent(QDragMoveEvent *event)
{
    QTableWidget::dragMoveEvent(event);
    if (event->source() != this || !event->mimeData()->hasFormat(QLatin1String(kRowReorderingType)) ||
        dropIndicatorPosition() == QAbstractItemView::OnItem)
        event->ignore();
}

void ReorderingTable::dropEvent(QDropEvent *event)
{
    const qint64 from = RowFromReorderingData(event->mimeData()->data(QLatin1String(kRowReorderingType)));
    if (event->source() != this || from < 0 || dropIndicatorPosition() == QAbstractItemView::OnItem) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // The target counts gaps between rows: above row 3 is 3, below row 3 is 4, and the empty space
    // under the last row is rowCount().
    int to = at.isValid() ? at.row() : rowCount();
    if (at.isValid() && dropIndicatorPosition() == QAbstractItemView::BelowItem)
        ++to;
    m_moveRow(static_cast<int>(from), to);
    // The owner has moved the row: the view must not remove the dragged one as well.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// With a tab handler set, the editor closes without a hint so the table does not pick the next
// cell itself. The row is read before closing and handed to the handler.
void ReorderingTable::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_tab && hint == QAbstractItemDelegate::EditNextItem) {
        const int row = currentRow();
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_tab(row);
        return;
    }
    QTableWidget::closeEditor(editor, hint);
}
