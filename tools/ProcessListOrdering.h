#pragma once

// The server monitor's view of a re-fetched process list kept stable: a multi-column sort that puts
// nulls first, rows pinned to the top in the order they were pinned, the selection carried over by
// process identity, and the search of the grid's cells and column titles. Pure functions over the
// rows; the window keeps the lists.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace ProcessListOrdering {

// -1, 0 or 1: null before anything, texts case-sensitively, numbers as numbers, a number against
// the leading integer of a text; any other pair is the same.
int compareWithNullHandling(const QVariant &left, const QVariant &right);

struct SortKey
{
    QString key;
    bool ascending = true;
    bool operator==(const SortKey &) const = default;
};
using SortKeys = QList<SortKey>;

enum SortKind { kRemoveKey = 0, kAscending = 1, kDescending = 2 };
// Replaces the key's entry in place or appends one; kRemoveKey drops it.
void setupPlSortDescriptor(SortKeys &keys, int kind, const QString &key);
// "User Desc, Time Asc"; empty without keys.
QString seqPlSortDescriptor(const SortKeys &keys);

using Rows = QList<QVariantMap>;
// An entry of the pinned or focus list: the identity keys' values of one row.
using Entries = QList<QVariantMap>;

// The index of the first row whose every identity value compares the same as the entry's, or -1.
int locateConnectionAndId(const Rows &rows, const QVariantMap &entry, const QStringList &identityKeys);

// Taking the rows from the last to the first, each one not in the list yet is inserted at its top.
void storeHighlightedRows(Entries &list, const Rows &selectedRows, const QStringList &identityKeys);
void removeRowInStoredRows(Entries &list, const Rows &selectedRows, const QStringList &identityKeys);
// Drops the entries whose process is no longer among the rows.
void refreshStoredRows(Entries &list, const Rows &rows, const QStringList &identityKeys);

// Sorts the rows by the keys (none: the statement's order stays), drops pinned entries that are
// gone and moves the pinned rows to the top in the list's order; answers how many lead the rows.
int sortProcessList(Rows &rows, const SortKeys &keys, Entries &pinned, const QStringList &identityKeys);

// The rows the focus entries find among new rows, in the entries' order.
QList<int> retrieveFocusRows(const Rows &rows, const Entries &focus, const QStringList &identityKeys);

// Search of the grid's cells. Modes: 0 again from the current match, 1 next, 2 previous.
enum FindMode { kFindAgain = 0, kFindNext = 1, kFindPrevious = 2 };
struct CellMatch
{
    int row = 0;
    int column = 0;
    int location = -1; // -1: no range in the cell
    int length = 0;
    bool operator==(const CellMatch &) const = default;
};
struct GridText
{
    int rows = 0;
    int columns = 0;
    std::function<QString(int row, int column)> cell;
};
// From the starting cell (its range, when it has one, is the current match) to the next match in the
// mode's direction, wrapping around the grid; the starting cell is searched whole once more last.
std::optional<CellMatch> FindInGrid(const GridText &grid, const CellMatch &start, const QString &text,
                                    int mode, bool matchCase);
// The next column whose title holds the text, from the current one in the mode's direction; -1 for none.
int FindColumnTitle(const QStringList &titles, int current, const QString &text, int mode, bool matchCase);
// Every cell holding the text, row by row.
QList<CellMatch> MatchedCells(const GridText &grid, const QString &text, bool matchCase);

} // namespace ProcessListOrdering
