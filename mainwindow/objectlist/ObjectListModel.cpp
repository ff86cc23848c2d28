/*
 * Serves the listed objects to Qt views as a flat table. reload swaps the rows together with the
 * type id and server version, setColumns swaps the columns, and each cell's text is worked out on
 * request by ObjectListCellText from these values. Renaming passes from flags, which decides
 * whether a cell may be edited, through setData to the renamer callback, which does the actual
 * work.
 */
#include "mainwindow/objectlist/ObjectListModel.h"

#include "mainwindow/objectlist/ObjectListRules.h"

ObjectListModel::ObjectListModel(QObject *parent) : QAbstractItemModel(parent)
{
    // The same fallback as in setColumns, so the model has at least one column at all times.
    m_columns = {Column{QStringLiteral("name"), QString(), false}};
}

void ObjectListModel::reload(const QList<TAdmObjectPtr> &rows, int typeId, int serverVersion)
{
    // Type id and version change inside the reset along with the rows, because the cell texts
    // depend on all three.
    beginResetModel();
    m_rows = rows;
    m_typeId = typeId;
    m_serverVersion = serverVersion;
    endResetModel();
}

void ObjectListModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns.isEmpty() ? QList<Column>{Column{QStringLiteral("name"), QString(), false}} : columns;
    endResetModel();
}

TAdmObjectPtr ObjectListModel::objectAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int ObjectListModel::rowOf(const TAdmObject *object) const
{
    // Compares addresses, not names, so two objects with the same name stay distinct.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).get() == object)
            return i;
    }
    return -1;
}

int ObjectListModel::columnOf(const QString &identifier) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).identifier == identifier)
            return i;
    }
    return -1;
}

QModelIndex ObjectListModel::index(int row, int column, const QModelIndex &parent) const
{
    // A valid parent is refused because rows have no children.
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return createIndex(row, column);
}

QModelIndex ObjectListModel::parent(const QModelIndex &) const
{
    return {};
}

int ObjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ObjectListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ObjectListModel::data(const QModelIndex &index, int role) const
{
    // The upper bounds are tested as well, since a view may still hold an index from before a
    // reload with fewer rows.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const TAdmObjectPtr &object = m_rows.at(index.row());
    const Column &column = m_columns.at(index.column());
    switch (role) {
    case Qt::EditRole:
        // Renaming starts on the bare name, not the qualified one the cell may show.
        if (const auto *named = dynamic_cast<const TAdmNamedObject *>(object.get());
            named && column.identifier == QLatin1String("name"))
            return named->name();
        // Cells other than the name have no separate edit text and use the displayed one.
        [[fallthrough]];
    case Qt::DisplayRole:
        return ObjectListCellText(object.get(), m_typeId, column.identifier, m_serverVersion);
    case Qt::DecorationRole:
        // m_icon is tested first because calling an empty std::function throws.
        if (object && m_icon && (m_iconsInEveryColumn || column.identifier == QLatin1String("name")) &&
            dynamic_cast<const TAdmNamedObject *>(object.get()))
            return m_icon(*object);
        return {};
    case Qt::TextAlignmentRole:
        return column.rightAligned ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).header;
    if (role == Qt::TextAlignmentRole)
        return Qt::AlignCenter;
    return {};
}

Qt::ItemFlags ObjectListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The controller's drag rules decide which rows really drag.
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
    // The name cell edits only when asked (the Rename command); the view starts no edit by itself.
    if (m_renamer && index.column() < m_columns.size() &&
        m_columns.at(index.column()).identifier == QLatin1String("name") && index.row() < m_rows.size() &&
        dynamic_cast<const TAdmNamedObject *>(m_rows.at(index.row()).get()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ObjectListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The editable flag already implies a valid index, a row and column in range and a renamer
    // that is set, so the lines below use them without further tests.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Held by value, not by reference, so it remains usable if the renamer reloads the model and
    // replaces m_rows.
    const TAdmObjectPtr object = m_rows.at(index.row());
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object.get());
    if (!named || value.toString() == named->name() || !m_renamer(object, value.toString()))
        return false;
    // The object's row is looked up again because the renamer may have changed the rows. If it is
    // no longer listed there is no cell to refresh, yet the rename still counts as done.
    const int row = rowOf(object.get());
    if (row >= 0)
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}
