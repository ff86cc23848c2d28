#pragma once

// The edit buffers of the index designer's grids: one list of strings per grid column, parallel
// to the rows, and the item lists of the per-row table and column cells. An edit changes a buffer
// entry and the working copy's list is built again from the buffers; every reload fills the
// buffers from the working copy, replacing what they held, so both always hold the same rows.

#include <QList>
#include <QString>
#include <QStringList>

class TAdmIndex_oracle;

struct IndexGridBuffers
{
    // Key columns ("column", "order").
    QStringList fieldnames, orders;
    // Join columns of a bitmap join index ("schema", "table", "column") and their cells' items.
    QStringList joinSchemas, joinTables, joinFields;
    QList<QStringList> joinTableCells, joinColumnCells;
    // Join conditions: the left and right sides of each row, and their cells' items.
    QStringList joinLeftSchemas, joinLeftTables, joinLeftFields;
    QStringList joinRightSchemas, joinRightTables, joinRightFields;
    QList<QStringList> leftTableCells, leftColumnCells, rightTableCells, rightColumnCells;

    // Replaces every buffer by the working copy's lists; the per-row cells start empty.
    void fillFrom(const TAdmIndex_oracle &index);

    void updateModifiedColumns(TAdmIndex_oracle &index) const;
    void updateModifiedJoinColumns(TAdmIndex_oracle &index) const;
    void updateModifiedJoinLeftColumns(TAdmIndex_oracle &index) const;
    void updateModifiedJoinRightColumns(TAdmIndex_oracle &index) const;

    void appendColumn();
    void appendJoinColumn(const QStringList &tables);
    void appendCondition(const QStringList &tables);
    void removeColumn(int row);
    void removeJoinColumn(int row);
    void removeCondition(int row);
    // Moves a key-grid row (with its cells for a join index); false when an index is outside.
    bool reorderColumn(bool join, int from, int to);

    int keyRowCount(bool join) const
    {
        return static_cast<int>(join ? joinFields.size() : fieldnames.size());
    }
    int conditionRowCount() const { return static_cast<int>(joinLeftFields.size()); }
};
