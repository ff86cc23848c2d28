#include "connection/AdvDatabase.h"

#include "platform/FinderCompare.h"
#include "platform/Localized.h"

#include <QSize>
#include <algorithm>

int SortAdvDatabase(const AdvDatabase &a, const AdvDatabase &b, uintptr_t)
{
    if (a.selected != b.selected)
        return a.selected ? -1 : 1;
    return finderCompare(a.name, b.name);
}

namespace {

struct Column
{
    const char *identifier;
    const char *headerKey; // empty: no header
    int width;
};

const Column kSQLiteColumns[] = {
    {"attacheddatabase", "attacheddatabase", 90},
    {"databasefile", "databasefile", 170},
    {"encrypted", "encrypted", 20},
};
const Column kOtherColumns[] = {
    {"databaseselected", "", 25},
    {"databasename", "database", 105},
};

bool attachedBefore(const QVariant &a, const QVariant &b)
{
    return finderCompare(a.toList().value(0).toString(), b.toList().value(0).toString()) < 0;
}

} // namespace

AdvDatabaseTableModel::AdvDatabaseTableModel(std::optional<QList<AdvDatabase>> *rows, QVariantList *attached,
                                             QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows), m_attached(attached)
{
}

void AdvDatabaseTableModel::setColumns(bool sqlite)
{
    beginResetModel();
    m_sqlite = sqlite;
    endResetModel();
}

QString AdvDatabaseTableModel::columnIdentifier(int column) const
{
    if (m_sqlite)
        return column >= 0 && column < 3 ? QString::fromLatin1(kSQLiteColumns[column].identifier) : QString();
    return column >= 0 && column < 2 ? QString::fromLatin1(kOtherColumns[column].identifier) : QString();
}

void AdvDatabaseTableModel::reload()
{
    beginResetModel();
    if (m_sqlite)
        std::stable_sort(m_attached->begin(), m_attached->end(), attachedBefore);
    else if (m_rows->has_value())
        std::stable_sort(
            (*m_rows)->begin(), (*m_rows)->end(),
            [](const AdvDatabase &a, const AdvDatabase &b) { return SortAdvDatabase(a, b) < 0; });
    endResetModel();
}

int AdvDatabaseTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_sqlite)
        return static_cast<int>(m_attached->size());
    if ((m_listed && !m_listed()) || !m_rows->has_value())
        return 0;
    return static_cast<int>((*m_rows)->size());
}

int AdvDatabaseTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_sqlite ? 3 : 2);
}

QVariant AdvDatabaseTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QString column = columnIdentifier(index.column());
    if (m_sqlite) {
        if (role != Qt::DisplayRole)
            return {};
        const QVariantList entry = m_attached->at(index.row()).toList();
        if (column == QLatin1String("encrypted"))
            return entry.value(2).toBool() ? QStringLiteral("*") : QString();
        return entry.value(column == QLatin1String("attacheddatabase") ? 0 : 1).toString();
    }
    const AdvDatabase &row = (*m_rows)->at(index.row());
    if (column == QLatin1String("databaseselected"))
        return role == Qt::CheckStateRole ? QVariant(row.selected ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (column == QLatin1String("databasename") && role == Qt::DisplayRole)
        return row.name;
    return {};
}

QVariant AdvDatabaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const Column *columns = m_sqlite ? kSQLiteColumns : kOtherColumns;
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return *columns[section].headerKey ? Localized(QString::fromLatin1(columns[section].headerKey))
                                           : QString();
    // Not the size hint: the header takes that as its height too, and a height of 0 hid the titles.
    if (role == kColumnWidthRole)
        return columns[section].width;
    return {};
}

Qt::ItemFlags AdvDatabaseTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_sqlite && columnIdentifier(index.column()) == QLatin1String("databaseselected"))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool AdvDatabaseTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_sqlite || !index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole ||
        columnIdentifier(index.column()) != QLatin1String("databaseselected"))
        return false;
    (**m_rows)[index.row()].selected = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}
