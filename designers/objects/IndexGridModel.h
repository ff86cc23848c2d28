#pragma once

// The item models of the index designer's two grids over its edit buffers: the key grid (key
// columns, or the join columns of a bitmap join index) and the join-conditions grid. The columns
// are the identifiers the type gives; an edit goes to the designer, which owns what follows from
// it. The key grid's rows are reordered by dragging one row between two others.

#include "designers/objects/IndexGridBuffers.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>

class IndexGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Grid { Key, Conditions };
    // "PboardType for column reordering": the dragged row as 8 bytes in the machine's order.
    static const QString pasteboardType;

    IndexGridModel(Grid grid, IndexGridBuffers *buffers, QObject *parent = nullptr);

    // Lays the columns out again (every type redraw); join: the key grid shows join columns.
    void setColumns(const QStringList &identifiers, bool join);
    void reload();
    QString identifierAt(int column) const { return m_columns.value(column); }
    int columnOf(const QString &identifier) const { return static_cast<int>(m_columns.indexOf(identifier)); }
    bool join() const { return m_join; }
    Grid grid() const { return m_grid; }

    // Called for an edit with the column's identifier, the row and the value.
    std::function<void(const QString &identifier, int row, const QVariant &value)> setObjectValue;
    // Called for an accepted drop: moves the row, answers whether it moved.
    std::function<bool(int from, int to)> reorderColumn;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    QString textAt(const QString &identifier, int row) const;

    Grid m_grid;
    IndexGridBuffers *m_buffers;
    QStringList m_columns;
    bool m_join = false;
};

// The cells of both grids: the order column a pop-up of the empty order, "ASC" and "DESC"; every
// other editable column an editable, auto-completing combo box offering the row's items. The column's
// identifier is the one its grid's model gives (empty in a grid of another model).
class IndexGridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<QStringList(const QString &identifier, int row)> itemsFor;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
