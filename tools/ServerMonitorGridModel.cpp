/*
 * Serves a table view from two row stores, with m_processPage choosing which one rowCount(),
 * cellText() and data() read. Rows enter through setProcessRows() or setVariableRows(), which set
 * the page kind, fill one store and empty the other inside a model reset. Columns are set
 * separately, so a view may ask for cells between the two calls. The text of a cell comes from
 * cellText(), and data() adds the icon and the text colour.
 */
#include "tools/ServerMonitorGridModel.h"

#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

#include <QBrush>

ServerMonitorGridModel::ServerMonitorGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void ServerMonitorGridModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void ServerMonitorGridModel::setProcessRows(const QList<QVariantMap> &rows, int numOnTop)
{
    beginResetModel();
    m_processPage = true;
    m_processRows = rows;
    m_variableRows.clear();
    m_numOnTop = numOnTop;
    endResetModel();
}

void ServerMonitorGridModel::setVariableRows(const QList<ServerMonitorSQL::VariableRow> &rows)
{
    beginResetModel();
    m_processPage = false;
    m_variableRows = rows;
    m_processRows.clear();
    m_numOnTop = 0;
    endResetModel();
}

void ServerMonitorGridModel::clearRows()
{
    // The page kind and the columns stay as they are, so an emptied grid keeps its headers.
    beginResetModel();
    m_processRows.clear();
    m_variableRows.clear();
    m_numOnTop = 0;
    endResetModel();
}

void ServerMonitorGridModel::setConnectionIcons(const QIcon &local, const QIcon &cloud)
{
    // No signal goes out. data() reads the icons at each request, so a cell already drawn shows
    // the new one at its next repaint.
    m_localIcon = local;
    m_cloudIcon = cloud;
}

int ServerMonitorGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    if (parent.isValid())
        return 0;
    return static_cast<int>(m_processPage ? m_processRows.size() : m_variableRows.size());
}

int ServerMonitorGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString ServerMonitorGridModel::cellText(int row, int column) const
{
    // Callers may pass plain numbers here without an index, so negative values are checked too.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    if (!m_processPage) {
        const ServerMonitorSQL::VariableRow &cells = m_variableRows[row];
        // A row can hold fewer cells than there are columns, for example 2 cells under 3 columns.
        // The missing ones read as empty.
        return column < cells.size() ? cells[column] : QString();
    }
    const QVariant value = m_processRows[row].value(m_columns[column].identifier);
    // A background process has no user: an empty cell, not a user named "Null".
    if (IsNullValue(value))
        return QString();
    return GetStringFromData(value, nullptr);
}

QVariant ServerMonitorGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cellText(index.row(), index.column());
    case Qt::DecorationRole:
        // A row without "QCXSync" reads as false and gets the local icon.
        if (m_processPage && m_columns[index.column()].identifier == QLatin1String("Connection"))
            return m_processRows[index.row()].value(QStringLiteral("QCXSync")).toBool() ? m_cloudIcon
                                                                                        : m_localIcon;
        return QVariant();
    case Qt::ForegroundRole:
        // With numOnTop 2, rows 0 and 1 are red and row 2 onward black. The other pages return no
        // brush and keep the view's own colour.
        if (m_processPage)
            return QBrush(index.row() < m_numOnTop ? Qt::red : Qt::black);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ServerMonitorGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class answers the rest. For a vertical header it gives the row number counted from
    // 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].title;
}

Qt::ItemFlags ServerMonitorGridModel::flags(const QModelIndex &index) const
{
    // Without the editable flag the view opens no editor on a cell.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
