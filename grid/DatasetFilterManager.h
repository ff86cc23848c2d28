#pragma once

// The grid's filter manager as far as the grid uses it: the active filter's condition and the sort
// rows. The filter window fills the condition; the grid's sort commands edit the sort rows.

#include "model/format/NonFlattenPath.h"

#include <QList>
#include <QString>
#include <cstdint>

class SQLDatasetView;

struct MySQLDatasetFilter
{
    int16_t sortid = 0; // 1 ascending, 2 descending, anything else unsorted
    NonFlattenPath fieldId;
    QString fieldname;
};

class MySQLDatasetFilterManager
{
public:
    explicit MySQLDatasetFilterManager(SQLDatasetView *grid) : m_grid(grid) {}
    virtual ~MySQLDatasetFilterManager() = default;

    // The active filter's condition, beginning with a blank; empty without an active entry.
    virtual QString GetWhereString() const { return m_where; }
    void setWhereString(const QString &condition) { m_where = condition; }

    const QList<MySQLDatasetFilter> &sortFilters() const { return m_sorts; }
    int16_t sortTypeForField(const NonFlattenPath &field) const;
    // Changes the field's row, appends one, or with 0 removes it.
    void setSortTypeForField(int16_t sortid, const NonFlattenPath &field);
    void removeAllSortings() { m_sorts.clear(); }

    // Marking filtered header cells belongs to the filter window; nothing to mark without it.
    virtual void colorTheHeaderCells() {}

    SQLDatasetView *datasetView() const { return m_grid; }

private:
    SQLDatasetView *m_grid;
    QString m_where;
    QList<MySQLDatasetFilter> m_sorts;
};
