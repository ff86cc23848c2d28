#pragma once

// The list of the set member picker and of the value list editor: a single row is dragged to another
// place between rows of the same list. The dragged row travels as its number (8 bytes, machine order)
// under the private type below; the owner moves its own values.

#include <QList>
#include <QTableWidget>
#include <functional>

inline constexpr const char *kRowReorderingType = "PboardType for column reordering";

// A row dropped above the row `to` (0 .. count) of a list; false when nothing moves (its own place,
// just below itself, or out of range).
template <class T> bool MoveListItem(QList<T> &list, int from, int to)
{
    const int count = static_cast<int>(list.size());
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1)
        return false;
    list.move(from, to > from ? to - 1 : to);
    return true;
}

// The number of a dragged row as the private type carries it, and back (-1 for other data).
QByteArray RowReorderingData(quint64 row);
qint64 RowFromReorderingData(const QByteArray &data);

class ReorderingTable : public QTableWidget
{
public:
    // moveRow(from, to): a drop of row `from` above row `to` (0 .. rowCount).
    ReorderingTable(std::function<void(int, int)> moveRow, QWidget *parent);
    // Tab in a value's editor: the owner decides where editing goes (none: the table's own rule).
    void setTabInEditor(std::function<void(int row)> tab) { m_tab = std::move(tab); }
    void endEditing();

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    int selectedRowCount() const;

    std::function<void(int, int)> m_moveRow;
    std::function<void(int)> m_tab;
};
