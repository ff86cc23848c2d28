#pragma once

// The list work behind the comparison view's rows and the script: finding a row by an entity index,
// merging the source and target rows into display order, placing a statement in the script, the
// script range of one synchronizer's statements, and splicing refreshed statements into it.

#include "transfer/sync/structure/SyncStructQuery.h"

#include <QList>
#include <cstdint>
#include <limits>

// The script range of a refresh.
struct StructureSyncRange
{
    uint64_t location = 0;
    uint64_t length = 0;
};

inline constexpr int64_t kStructureSyncNotFound = std::numeric_limits<int64_t>::max();

// Entity statuses of compared entities.
enum StructureSyncStatus : int32_t {
    StructureSyncUnchanged = -1,
    StructureSyncOnlyInTarget = 9,
    StructureSyncOnlyInSource = 12,
    StructureSyncChanged = 13,
};

// Script positions without a place of their own.
inline constexpr int32_t kStructureNoStatement = -1;
inline constexpr int32_t kStructureUnpositioned = -2;

// The index of the first row whose source index (sourceSide) or target index equals the number;
// kStructureSyncNotFound when none.
int64_t StructureIndexOfRow(int64_t number, bool sourceSide, const QList<SyncStructQueryPtr> &rows);

struct StructureMergedRow
{
    SyncStructQueryPtr row;
    bool targetOnly = false;
};
// The rows of both sides in display order: a row on both sides once, a target-only row before the
// first remaining source row whose target index is greater than its own.
QList<StructureMergedRow> StructureMergeRows(const QList<SyncStructQueryPtr> &source,
                                             const QList<SyncStructQueryPtr> &target);

// Places one statement: a drop of a key, index or constraint (status 9, part tags 1, 2 and 4 to 8)
// goes to the start of its table's block, later positions moving up; everything else is appended,
// an Oracle, PostgreSQL or SQL Server foreign key at -2. Without a script only the position is set.
void StructurePlaceQuery(QList<SyncStructQueryPtr> *script, const SyncStructQueryPtr &query, int32_t status,
                         int32_t rowShift);

// The contiguous block of script positions the statements hold, -1 entries left out; location
// kStructureSyncNotFound when they are not contiguous or hold none.
StructureSyncRange StructureRangeOfQueries(const QList<SyncStructQueryPtr> &statements);

// Replaces the range of the script with the statements; when the count changes, every statement from
// the range on that has a position takes its index, and a whole-table statement's owner's source rows
// take its position too.
void StructureReplaceQueriesInRange(QList<SyncStructQueryPtr> *script, StructureSyncRange range,
                                    const QList<SyncStructQueryPtr> &statements);

// The comparison status of a column, index, key, trigger or constraint; -1 for anything else.
int32_t StructureEntityStatus(const QVariant &entity);

// The statements of a list of rows and statements as the synchronizers keep them.
QList<SyncStructQueryPtr> StructureQueriesOf(const QVariantList &list);
