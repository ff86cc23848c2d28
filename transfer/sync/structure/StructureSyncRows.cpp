/*
 * Keeps the position stored in a statement in step with that statement's index in the script list.
 * Rows are shared pointers, and the merge takes one pointer found in both the source and the
 * target list as a matched pair. Placing gives a statement its position, the range search reads
 * the positions of one part back, and replacing splices new statements in and renumbers what
 * follows. Negative positions are markers, not indexes.
 */
#include "transfer/sync/structure/StructureSyncRows.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/structure/DBStructureSyncDelegate.h"

namespace {

// Columns and triggers fall to the default, so their drops are appended in order like other
// statements.
bool StructureDropsToBlockStart(int64_t tag, int32_t status)
{
    if (status != StructureSyncOnlyInTarget)
        return false;
    switch (tag) {
    case StructureSyncTagPartIndexes:
    case StructureSyncTagPartForeignKeys:
    case StructureSyncTagPartPrimaryKey:
    case StructureSyncTagPartUniques:
    case StructureSyncTagPartChecks:
    case StructureSyncTagPartRules:
    case StructureSyncTagPartExcludes:
        return true;
    default:
        return false;
    }
}

// Foreign keys of these targets are added after every table exists, so they hold no place of their own.
bool StructureUnpositionedForeignKey(DBSynchronizerEx *owner)
{
    if (!owner || owner->tag() != StructureSyncTagPartForeignKeys)
        return false;
    const SyncConnectionPtr target = owner->connectionFromUrl(owner->url2());
    const int type = target ? target->serverType() : 0;
    return type == kServerTypePostgreSQL || type == kServerTypeOracle || type == kServerTypeSQLServer;
}

bool StructureSameTargetTable(const SyncStructQuery &entry, const DBSynchronizerEx *owner)
{
    // Tables are matched by target URL, so the statements of different parts of one table form one
    // block.
    return entry.owner() && owner && entry.owner()->url2() == owner->url2();
}

} // namespace

int64_t StructureIndexOfRow(int64_t number, bool sourceSide, const QList<SyncStructQueryPtr> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int32_t index = sourceSide ? rows.at(i)->rowOfLeftField() : rows.at(i)->rowOfRightField();
        if (index == number)
            return i;
    }
    return kStructureSyncNotFound;
}

QList<StructureMergedRow> StructureMergeRows(const QList<SyncStructQueryPtr> &source,
                                             const QList<SyncStructQueryPtr> &target)
{
    // A missing source index reads as the largest unsigned number.
    const auto sourceIndex = [](const SyncStructQuery &row) {
        return static_cast<uint32_t>(row.rowOfLeftField());
    };
    QList<StructureMergedRow> merged;
    qsizetype l = 0, r = 0;
    // With source A, B and target A, X, B, where X is target-only, A comes out once, X (target
    // index 1) goes before B (target index 2), and the result is A, X, B.
    while (l < source.size() && r < target.size()) {
        const SyncStructQueryPtr &left = source.at(l), &right = target.at(r);
        if (left == right) {
            merged.append({left, false});
            ++l;
            ++r;
        } else if (right->rowOfRightField() < left->rowOfRightField() && right->rowOfLeftField() < 0) {
            merged.append({right, true});
            ++r;
        } else if (sourceIndex(*left) <= sourceIndex(*right)) {
            merged.append({left, false});
            ++l;
        } else {
            // This row's source index is below the current source row's, so the source list has
            // already yielded it; appending it would show it twice.
            ++r;
        }
    }
    for (; l < source.size(); ++l)
        merged.append({source.at(l), false});
    // A target-only row's source index of -1 reads as 4294967295 and passes; a matched row's index
    // is below the source size, and that row came out with the source list.
    for (; r < target.size(); ++r)
        if (sourceIndex(*target.at(r)) >= static_cast<uint64_t>(source.size()))
            merged.append({target.at(r), true});
    return merged;
}

void StructurePlaceQuery(QList<SyncStructQueryPtr> *script, const SyncStructQueryPtr &query, int32_t status,
                         int32_t rowShift)
{
    DBSynchronizerEx *owner = query->owner();
    const qsizetype length = script ? script->size() : 0;
    // Asked before the foreign key rule, so a dropped foreign key gets a real position even on
    // targets where an added one gets -2.
    if (owner && StructureDropsToBlockStart(owner->tag(), status)) {
        qsizetype k = length - 1;
        // The walk stops at the last statement of another table. With rowShift 0 and a script of
        // one statement for table A and two for B, a drop for B lands at 1 and B's statements move
        // from 1 and 2 to 2 and 3.
        while (k >= 0 && StructureSameTargetTable(*script->at(k), owner))
            --k;
        const qsizetype at = k + 1 + rowShift;
        query->setRowOfQuery(static_cast<int32_t>(at));
        if (!script)
            return;
        script->insert(at, query);
        for (qsizetype i = at + 1; i < script->size(); ++i)
            if (script->at(i)->rowOfQuery() >= 0)
                script->at(i)->setRowOfQuery(script->at(i)->rowOfQuery() + 1);
        return;
    }
    query->setRowOfQuery(StructureUnpositionedForeignKey(owner) ? kStructureUnpositioned
                                                                : static_cast<int32_t>(length + rowShift));
    if (script)
        script->append(query);
}

StructureSyncRange StructureRangeOfQueries(const QList<SyncStructQueryPtr> &statements)
{
    // The length loses one for each entry that adds no new position: 4, -1, 5, 5, 6 give location
    // 4 and length 3.
    uint64_t length = statements.size();
    int64_t location = kStructureSyncNotFound;
    for (qsizetype i = statements.size() - 1; i >= 0; --i) {
        const int64_t position = statements.at(i)->rowOfQuery();
        if (position == kStructureNoStatement || position == location) {
            --length;
            continue;
        }
        // Walking backwards, positions must fall by exactly one; a gap or another order means the
        // block cannot be replaced as a whole.
        if (location != kStructureSyncNotFound && position != location - 1)
            return {static_cast<uint64_t>(kStructureSyncNotFound), length};
        location = position;
    }
    return {static_cast<uint64_t>(location), length};
}

void StructureReplaceQueriesInRange(QList<SyncStructQueryPtr> *script, StructureSyncRange range,
                                    const QList<SyncStructQueryPtr> &statements)
{
    if (!script)
        return;
    // A range that names no place in the script (a lone part that held no statement) ends it; a
    // refreshed table always brings the place of its block.
    if (range.location > static_cast<uint64_t>(script->size())) {
        range.location = script->size();
        range.length = 0;
    }
    const qsizetype at = static_cast<qsizetype>(range.location);
    const qsizetype length = std::min<qsizetype>(range.length, script->size() - at);
    script->remove(at, length);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        script->insert(at + i, statements.at(i));
        // Prepared on their own, the new statements count from 0; here they follow the range's start.
        if (statements.at(i)->rowOfQuery() >= 0)
            statements.at(i)->setRowOfQuery(static_cast<int32_t>(at + i));
    }
    // With equal counts the later statements keep their indexes, so their positions still hold.
    if (statements.size() == length)
        return;
    for (qsizetype i = at + statements.size(); i < script->size(); ++i) {
        SyncStructQuery &entry = *script->at(i);
        // A statement listed without a place keeps having none.
        if (entry.rowOfQuery() == kStructureUnpositioned)
            continue;
        entry.setRowOfQuery(static_cast<int32_t>(i));
        // An entry with neither index stands for a whole table; its owner's rows repeat its
        // position and would point at another statement if they were not moved along.
        if (entry.owner() && entry.rowOfLeftField() < 0 && entry.rowOfRightField() < 0)
            for (const SyncStructQueryPtr &row : StructureQueriesOf(entry.owner()->syncFieldsInUrl(0)))
                row->setRowOfQuery(static_cast<int32_t>(i));
    }
}

QList<SyncStructQueryPtr> StructureQueriesOf(const QVariantList &list)
{
    QList<SyncStructQueryPtr> queries;
    // Entries that hold no statement are dropped, so an index in the result need not match one in
    // the given list.
    for (const QVariant &entry : list)
        if (SyncStructQueryPtr query = entry.value<SyncStructQueryPtr>())
            queries.append(query);
    return queries;
}
