/*
 * Presents rows it does not hold: each read and write goes through the Source callbacks by row
 * number and column identifier, while the fixed columns decide which role carries the value. As
 * nothing is cached, a change made to the data outside setData reaches the views only through
 * reload. Popup columns store an index into their items, which SecurityPopupDelegate edits in a
 * combo box.
 */
#include "designers/security/SecurityGridModel.h"

#include <QComboBox>

SecurityGridModel::SecurityGridModel(QList<SecurityGridColumn> columns, Source source, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_source(std::move(source))
{
}

int SecurityGridModel::columnOf(const QString &identifier) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).identifier == identifier)
            return static_cast<int>(i);
    }
    return -1;
}

void SecurityGridModel::reload()
{
    // Nothing happens between the two calls because the rows live in the source; the reset alone
    // makes the views ask for counts and values again.
    beginResetModel();
    endResetModel();
}

int SecurityGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows. A source without a rows
    // callback gives an empty grid.
    return parent.isValid() || !m_source.rows ? 0 : m_source.rows();
}

int SecurityGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant SecurityGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const SecurityGridColumn &column = m_columns.at(index.column());
    const QVariant value = m_source.value(index.row(), column.identifier);
    switch (column.kind) {
    case SecurityGridColumn::Check:
        // Answering only this role leaves the cell a bare check box with no text beside it.
        return role == Qt::CheckStateRole ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    case SecurityGridColumn::Image:
        return role == Qt::DecorationRole ? value : QVariant();
    case SecurityGridColumn::Popup:
        if (role == Qt::EditRole)
            return value;
        // With the items A, B and C, a stored 1 is edited as 1 and shown as B. An index outside
        // the list shows empty text.
        return role == Qt::DisplayRole ? QVariant(column.items.value(value.toInt())) : QVariant();
    case SecurityGridColumn::Text:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(value.toString()) : QVariant();
    }
    return {};
}

bool SecurityGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return false;
    const SecurityGridColumn &column = m_columns.at(index.column());
    // Asked here as well as in flags, since setData can be called without going through a view.
    if (!m_source.editable(column.identifier))
        return false;
    // The view sends the check state as a number: 2 (Checked) is stored as true, 0 as false.
    if (column.kind == SecurityGridColumn::Check && role == Qt::CheckStateRole)
        m_source.setValue(index.row(), column.identifier, value.toInt() == Qt::Checked);
    else if (column.kind != SecurityGridColumn::Check && role == Qt::EditRole)
        m_source.setValue(index.row(), column.identifier, value);
    else
        return false;
    // The row shows again: one check box may change its neighbours.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags SecurityGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    const SecurityGridColumn &column = m_columns.at(index.column());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_source.editable(column.identifier))
        return flags;
    return flags | (column.kind == SecurityGridColumn::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant SecurityGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
        return {};
    return m_columns.at(section).header;
}

QWidget *SecurityPopupDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->addItems(m_items);
    return box;
}

void SecurityPopupDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentIndex(index.data(Qt::EditRole).toInt());
}

void SecurityPopupDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    // Writes the index, which is what the source stores. The default delegate would write the
    // combo box's text.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        model->setData(index, box->currentIndex(), Qt::EditRole);
}
