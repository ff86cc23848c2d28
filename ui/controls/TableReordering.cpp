#include "ui/controls/TableReordering.h"

#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>

int PrefixLookupMatch(const QStringList &rowTexts, const QString &key, int start)
{
    const auto matches = [&](int row) {
        return rowTexts.at(row).size() >= key.size() && rowTexts.at(row).startsWith(key, Qt::CaseInsensitive);
    };
    for (int row = start + 1; row < rowTexts.size(); ++row) {
        if (matches(row))
            return row;
    }
    for (int row = 0; start >= 0 && row <= start && row < rowTexts.size(); ++row) {
        if (matches(row))
            return row;
    }
    return -1;
}

QString PrefixLookupTableView::rowText(int row) const
{
    if (!model() || model()->columnCount() != 1)
        return QString();
    return model()->index(row, 0).data().toString();
}

int PrefixLookupTableView::selectedRowAtLastSearch() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool PrefixLookupTableView::selectRowThatMatches(const QString &key, int start)
{
    QStringList texts;
    for (int row = 0; model() && row < model()->rowCount(); ++row)
        texts << rowText(row);
    const int row = PrefixLookupMatch(texts, key, start);
    if (row < 0)
        return false;
    if (!hasFocus())
        setFocus();
    // Alone, whatever modifier the typed key carried.
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    return true;
}

void PrefixLookupTableView::keyPressEvent(QKeyEvent *event)
{
    // Only this key's characters are looked up: the same letter again steps to the next match.
    const QString text = event->text();
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    // Any character but a control one, a space included; beyond ASCII only letters, digits and punctuation.
    const bool typeSelect = !text.isEmpty() && !first.isNull() && first.category() != QChar::Other_Control &&
                            (first.unicode() < 128 || first.isLetterOrNumber() || first.isPunct());
    if (typeSelect) {
        selectRowThatMatches(text, selectedRowAtLastSearch());
        return;
    }
    QTableView::keyPressEvent(event);
}

const QStyledItemDelegate *TableColumnWithDelegateCells::cellFor(const QModelIndex &index) const
{
    QStyledItemDelegate *cell = dataCellForRow ? dataCellForRow(index.row()) : nullptr;
    return cell ? cell : this;
}

void TableColumnWithDelegateCells::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const QStyledItemDelegate *cell = cellFor(index);
    if (cell == this)
        QStyledItemDelegate::paint(painter, option, index);
    else
        cell->paint(painter, option, index);
}

QSize TableColumnWithDelegateCells::sizeHint(const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const QStyledItemDelegate *cell = cellFor(index);
    return cell == this ? QStyledItemDelegate::sizeHint(option, index) : cell->sizeHint(option, index);
}

QWidget *TableColumnWithDelegateCells::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                    const QModelIndex &index) const
{
    const QStyledItemDelegate *cell = cellFor(index);
    return cell == this ? QStyledItemDelegate::createEditor(parent, option, index)
                        : cell->createEditor(parent, option, index);
}

void TableColumnWithDelegateCells::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QStyledItemDelegate *cell = cellFor(index);
    if (cell == this)
        QStyledItemDelegate::setEditorData(editor, index);
    else
        cell->setEditorData(editor, index);
}

void TableColumnWithDelegateCells::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                const QModelIndex &index) const
{
    const QStyledItemDelegate *cell = cellFor(index);
    if (cell == this)
        QStyledItemDelegate::setModelData(editor, model, index);
    else
        cell->setModelData(editor, model, index);
}

const QString TableViewProxyForArrayReordering::pasteboardType =
    QStringLiteral("PboardType for row ordering");

bool TableViewProxyForArrayReordering::isTreatedAsCopyingWhenDraggingRows(QList<int> rows, int toRow)
{
    if (rows.isEmpty())
        return false;
    std::sort(rows.begin(), rows.end());
    const bool contiguous = rows.size() == 1 || rows.last() - rows.first() + 1 == rows.size();
    return contiguous && toRow == rows.last() + 1;
}

QMimeData *TableViewProxyForArrayReordering::writeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    auto *data = new QMimeData;
    data->setData(pasteboardType, numbers.join(QLatin1Char(',')).toLatin1());
    return data;
}

QList<int> TableViewProxyForArrayReordering::rowsOfDrag(const QMimeData *data)
{
    QList<int> rows;
    if (!data)
        return rows;
    for (const QByteArray &number : data->data(pasteboardType).split(',')) {
        bool ok = false;
        const int row = number.toInt(&ok);
        if (ok)
            rows << row;
    }
    return rows;
}

Qt::DropAction TableViewProxyForArrayReordering::validateDrop(const QList<int> &rows, int row, bool onItem,
                                                              bool sameSource) const
{
    if (onItem || !sameSource)
        return Qt::IgnoreAction;
    return m_fAllowsCopy && isTreatedAsCopyingWhenDraggingRows(rows, row) ? Qt::CopyAction : Qt::MoveAction;
}

bool TableViewProxyForArrayReordering::acceptDrop(const QList<int> &rows, int row, QList<int> *inserted)
{
    if (row < 0 || row > m_rowValues->size() || rows.isEmpty())
        return false;
    const bool copy = m_fAllowsCopy && isTreatedAsCopyingWhenDraggingRows(rows, row);
    if (rows.size() == 1 && (rows.first() == row || rows.first() + 1 == row) && !copy)
        return false;
    QStringList collected;
    QList<int> indexes;
    int before = 0;
    for (int index : rows) {
        if (index < 0 || index >= m_rowValues->size())
            continue;
        collected << m_rowValues->at(index);
        indexes << index;
        if (index < row)
            ++before;
    }
    int at = row;
    if (!copy) {
        std::sort(indexes.begin(), indexes.end(), std::greater<int>());
        for (int index : indexes)
            m_rowValues->removeAt(index);
        at = row - before;
    }
    for (int i = 0; i < collected.size(); ++i)
        m_rowValues->insert(at + i, collected.at(i));
    if (inserted) {
        inserted->clear();
        for (int i = 0; i < collected.size(); ++i)
            *inserted << at + i;
    }
    return true;
}
