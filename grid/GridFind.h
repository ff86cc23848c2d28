#pragma once

// The find engine's rules over a grid's match list (a row list and a column list of equal length,
// ordered by row, then column; a cell with n occurrences has n consecutive entries), and what find
// needs of the grid's table view and of the find bar that drives it.

#include <QList>
#include <QString>
#include <cstdint>

// Occurrences of find in text, not overlapping; case-insensitive unless matchCase. 0 for an empty find.
int64_t CountOccurrences(const QString &text, const QString &find, bool matchCase);

// The matching row after (before) currentRow, wrapping around; the first (last) entry's row when
// currentRow has no entry. The lists must not be empty.
int64_t NextSearchRow(const QList<int64_t> &rows, int64_t currentRow);
int64_t PreviousSearchRow(const QList<int64_t> &rows, int64_t currentRow);

// Replaces the entries of cell (row, column) by count new ones, keeping the order.
void UpdateMatchList(QList<int64_t> *rows, QList<int> *columns, int64_t row, int column, int64_t count);

// The table view's highlight operations find draws with.
class GridFindHighlighting
{
public:
    virtual ~GridFindHighlighting() = default;
    virtual int64_t lastHighlightRow() const = 0;
    virtual int lastHighlightColumn() const = 0;
    // Shows the range inside the cell, removing the last one.
    virtual void highlightRange(int64_t start, int64_t length, int column, int64_t row) = 0;
    virtual void unhighlightLastRange() = 0;
    virtual void highlightCellAtColumn(int column, int64_t row) = 0;
    virtual void unhighlightAllCells() = 0;
    virtual int highlightedTableColumn() const = 0;
    virtual void setHighlightedTableColumn(int column) = 0;
};

// The find bar above a grid, as the grid calls it.
class GridSearchBar
{
public:
    virtual ~GridSearchBar() = default;
    virtual void updateFindNumber(int64_t count) = 0;
    // Runs the find of the given mode again (0 new search, 1 next, 2 previous).
    virtual void ParentFind(int mode) = 0;
};
