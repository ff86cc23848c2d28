#pragma once

// Adding and deleting the grid's rows. It runs the deletions on the server and sees its grid through
// GridRowsHost only.

#include "access/tabu_table.h"
#include "grid/GridTypes.h"
#include "grid/view/GridRowsHost.h"

#include "platform/Task.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

class SQLConnection;

// One selected row's deletion on the server: its count (when its WHERE may match several rows) and
// its DELETE.
struct RowDeletion
{
    int64_t row;
    QString countSql;
    QString deleteSql;
};

struct RowDeletionAnswer
{
    int deleted = 0; // the first rows of the plan, gone
    QString shown;   // the last DELETE sent
    QString failure; // what stopped it
};

class GridRows
{
public:
    explicit GridRows(GridRowsHost &view) : m_view(view) {}

    // Adding rows and reading saved rows back
    tabu_row getNewRow() const;
    void _addAndSelectRow();
    void AddRow();
    void removeRowAtIndex(int64_t row);
    // Appends a row (composed name to value) to the rows and the table view.
    void addRow(const QVariantMap &row);
    void removeLastRow();
    // Deleting rows
    void DeleteRow();
    void alertDidEndDeleteRow(bool confirmed);

private:
    static RowDeletionAnswer DeleteRows(SQLConnection *connection, const QList<RowDeletion> &plan);
    void showDeletion(const QList<RowDeletion> &plan, const RowDeletionAnswer &answer, int stateBefore);
    void forgetBatchRow(int64_t row);

    GridRowsHost &m_view;
    TaskGeneration m_deleteRuns;
};
