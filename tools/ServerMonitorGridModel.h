#pragma once

// The server monitor's grid: the columns of the current page and the rows of the last finished
// fetch. The process page's rows are dictionaries read by column identifier (null shown as "Null",
// the pinned rows at the top in red); the other pages' rows are cell lists read by column index.
// A cell request never waits: the rows change only on the main thread, all at once.

#include "tools/ServerMonitorStatements.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QVariantMap>

class ServerMonitorGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString identifier;
        QString title;
    };

    explicit ServerMonitorGridModel(QObject *parent = nullptr);

    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return m_columns; }
    void setProcessRows(const QList<QVariantMap> &rows, int numOnTop);
    void setVariableRows(const QList<ServerMonitorSQL::VariableRow> &rows);
    void clearRows();
    void setConnectionIcons(const QIcon &local, const QIcon &cloud);

    bool isProcessPage() const { return m_processPage; }
    const QList<QVariantMap> &processRows() const { return m_processRows; }
    const QList<ServerMonitorSQL::VariableRow> &variableRows() const { return m_variableRows; }
    int numOnTop() const { return m_numOnTop; }
    // The text of a cell as shown and searched.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<Column> m_columns;
    QList<QVariantMap> m_processRows;
    QList<ServerMonitorSQL::VariableRow> m_variableRows;
    bool m_processPage = true;
    int m_numOnTop = 0;
    QIcon m_localIcon, m_cloudIcon;
};
