/*
 * Reads both schemas from the Oracle dictionary for a structure comparison and judges whether two
 * tables or other schema entities are equal. At depth 2 a kind's entities are loaded, filtered and
 * sorted by name; at depth 3 the parts of one table are taken from the schema model stored for
 * that side, which is read on first need and then shared by the tables kind and the table parts.
 * Dictionary loading runs under the query lock, and each load is checked for completeness before
 * its results are used, so that a failed read is reported as an error and not taken for missing
 * objects. Stop requests are tested again after the slow steps.
 */
#include "transfer/sync/structure/DBStructureSyncDelegate_oracle.h"

#include "access/SQLConnectionBase.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmSequence.h"
#include "model/TAdmView.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmLocation.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "transfer/sync/SyncIdent.h"

#include <QRegularExpression>
#include <algorithm>
#include <mutex>

namespace {

// Filled by readsWereWhole: %1 is source or target, %2 the name of the schema or table being read,
// %3 the text of the failure.
const QString kSideNotRead =
    QStringLiteral("[Err] [Dsy] The %1 %2 could not be read, so nothing was compared: %3\n");

// Index types that take no part: IOT top and nested, secondary, ANSI, LOB, and one the loader did not
// recognise.
constexpr int32_t kOracleSkippedIndexTypes[] = {8, 9, 10, 11, 12, 254};
// Compound triggers exist from this release on.
constexpr int32_t kOracleCompoundTriggerVersion = 110000;

// An entity may be a model object or a plain value; without a named model object its string form
// is taken as the name.
QString OracleNameOfEntity(const QVariant &entity)
{
    if (auto *named = dynamic_cast<TAdmNamedObject *>(ModelObjectOfEntity(entity).get()))
        return named->name();
    return entity.toString();
}

// Each object is wrapped as a shared pointer to TAdmObject, whatever T is, so entities of
// different kinds have one QVariant type. The variant shares ownership with the schema's own list.
template <class T> QVariantList OracleEntities(const QList<std::shared_ptr<T>> &objects)
{
    QVariantList entities;
    for (const std::shared_ptr<T> &object : objects)
        entities.append(QVariant::fromValue(std::static_pointer_cast<TAdmObject>(object)));
    return entities;
}

// The sort is stable, so entities the comparator holds equal keep the order in which they were
// read. Source and target lists of one tag go through the same comparator.
void OracleSortByName(QVariantList *entities, int (*order)(const TAdmObject *, const TAdmObject *, uintptr_t))
{
    std::stable_sort(entities->begin(), entities->end(), [order](const QVariant &a, const QVariant &b) {
        return order(ModelObjectOfEntity(a).get(), ModelObjectOfEntity(b).get(), 0) < 0;
    });
}

// Null when the entity is not a T. The pointer does not own the object: it is good only while the
// entity, or another owner, keeps it alive.
template <class T> const T *OracleAs(const QVariant &entity)
{
    return dynamic_cast<const T *>(ModelObjectOfEntity(entity).get());
}

// Locations are matched by position, so the same ones listed in another order can make two
// external tables differ. Lists of different length differ without looking at their elements.
bool OracleLocationsEqual(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto first = a.at(i).value<std::shared_ptr<TAdmLocation>>();
        const auto second = b.at(i).value<std::shared_ptr<TAdmLocation>>();
        if (first && second && first->compare(*second) == TAdmCompareChanged)
            return false;
    }
    return true;
}

// Physical attributes equal when the source's differ from the target's by no clause.
bool OraclePhyAttrsEqual(const TAdmPhysicalAttributesPtr &source, const TAdmPhysicalAttributesPtr &target)
{
    // Without both sides there is nothing to diff: two absent sets are equal, and a set on one
    // side only is a difference.
    if (!source || !target)
        return !source == !target;
    return source->sqlWithOriginalPhyAttrs(target.get()).isEmpty();
}

// The check the server keeps for a NOT NULL column: the columns part compares nullability, and its
// generated name differs from schema to schema.
bool OracleIsNotNullCheck(const TAdmConstraintDef &check)
{
    // The pattern is anchored at both ends, so only a bare condition on one quoted column matches.
    // "ID" IS NOT NULL is such a check, while "ID" IS NOT NULL AND "ID" > 0 is not and stays in
    // the comparison.
    static const QRegularExpression notNull(QStringLiteral("^\\s*\"[^\"]+\"\\s+IS\\s+NOT\\s+NULL\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return notNull.match(check.checkExpression).hasMatch();
}

} // namespace

// Turns the child made for an entity into the synchronizers that compare it. A table's child
// becomes its columns part and the other parts are new ones configured like it; an index, trigger
// or sequence keeps its single child and only gets a new tag.
QList<SynchronizerPtr>
DBStructureSyncDelegate_oracle::tableSynchronizerFieldSync(Synchronizer *kind,
                                                           const DBSynchronizerExPtr &child)
{
    switch (kind->tag()) {
    case StructureSyncTagTables: {
        child->setTag(StructureSyncTagColumns);
        // All eight slots are emptied first, so a part whose switch is off leaves a null partner
        // rather than one from an earlier use of the child.
        for (int number = 1; number <= 8; ++number)
            child->setPartner(number, nullptr);
        QList<SynchronizerPtr> parts{child};
        // Partner slots are numbered apart from the tags: the primary key has tag 4 but slot 1,
        // uniques tag 5 but slot 3, checks tag 6 but slot 4. Only for foreign keys are both 2.
        const struct
        {
            bool when;
            int64_t tag;
            int partner;
        } kinds[] = {{comparePrimaryKeys, StructureSyncTagPartPrimaryKey, 1},
                     {compareForeignKeys, StructureSyncTagPartForeignKeys, 2},
                     {compareUniques, StructureSyncTagPartUniques, 3},
                     {compareChecks, StructureSyncTagPartChecks, 4}};
        for (const auto &k : kinds) {
            if (!k.when)
                continue;
            auto part = std::make_shared<DBSynchronizerEx>();
            part->copyConfigOf(*child);
            part->setDelegate(this);
            part->setTag(k.tag);
            // The columns part gets a raw pointer to the new part; what owns the part is the
            // returned list, so whoever takes the list must keep the parts alive while the
            // partners are in use.
            child->setPartner(k.partner, part.get());
            parts.append(part);
        }
        return parts;
    }
    case StructureSyncTagIndexes:
    case StructureSyncTagTriggers:
    case StructureSyncTagSequences:
        // For example, indexes have kind 1 and become 9, and sequences have kind 3 and become 11.
        child->setTag(StructureSyncTagSchemaObjectBase + kind->tag());
        return {child};
    default:
        return {child};
    }
}

// Chooses the reader by path depth: 3 is a part of one table, 2 a whole kind in a schema, 0 and 1
// hold nothing to compare and give an empty enumerator. Null, unlike an empty enumerator, means
// there is no list at all: a stop, the main synchronizer or another depth.
std::unique_ptr<SyncEntityEnumerator>
DBStructureSyncDelegate_oracle::synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *s,
                                                                            const QVariant &url,
                                                                            int64_t *count)
{
    checkPause();
    if (isStopRequested())
        return nullptr;
    if (count)
        *count = 0;
    const int side = url == s->url1() ? 0 : 1;
    const int64_t depth = s->depthOfPath();
    if (depth == 3) {
        auto *part = dynamic_cast<DBSynchronizerEx *>(s);
        if (!part)
            return nullptr;
        QVariantList entities = partEntities(part, url, side);
        // Asked again because a stop during the read makes partEntities answer an empty list,
        // which would look just like a table that has no such parts.
        if (isStopRequested())
            return nullptr;
        return std::make_unique<SyncListEnumerator>(entities);
    }
    if (depth == 2) {
        if (s->tag() == StructureSyncTagMain)
            return nullptr;
        QVariantList entities = loadKind(s, url, side);
        if (isStopRequested())
            return nullptr;
        return std::make_unique<SyncListEnumerator>(entities);
    }
    if (depth == 0 || depth == 1)
        return std::make_unique<SyncListEnumerator>(QVariantList());
    return nullptr;
}

// Finds the table named last in the URL within the side's stored schema and lists the parts that
// the tag asks for. A URL without a table, or a table that side does not have, gives an empty
// list. The schema name is the second element of the URL.
QVariantList DBStructureSyncDelegate_oracle::partEntities(DBSynchronizerEx *s, const QVariant &url, int side)
{
    const QVariant last = Synchronizer::lastEntityOfUrl(url);
    // A part compared again on its own (a refresh) reads its side's tables afresh.
    const std::shared_ptr<TAdmSchema> storage =
        ensureStorage(side, s->connectionFromUrl(url), url.toList().value(1).toString());
    const TAdmTablePtr table =
        storage && last.isValid() ? storage->FindTable(OracleNameOfEntity(last)) : nullptr;
    QVariantList entities;
    if (table) {
        switch (s->tag()) {
        case StructureSyncTagColumns:
            entities = OracleEntities(table->GetFieldDefs());
            break;
        case StructureSyncTagPartForeignKeys:
            entities = OracleEntities(table->GetForeignKeyDefs());
            break;
        case StructureSyncTagPartPrimaryKey:
            // A table has one primary key at most, so the list holds one entity or none; a key
            // without a name counts as no key.
            if (const TAdmPrimaryKeyDefPtr key = table->primaryKeyDef(); key && !key->name().isEmpty())
                entities = OracleEntities(QList<TAdmPrimaryKeyDefPtr>{key});
            break;
        case StructureSyncTagPartUniques:
            entities = OracleEntities(table->GetUniqueDefs());
            break;
        case StructureSyncTagPartChecks:
            for (const TAdmConstraintDefPtr &check : table->GetCheckDefs())
                if (!OracleIsNotNullCheck(*check))
                    entities.append(QVariant::fromValue(std::static_pointer_cast<TAdmObject>(check)));
            break;
        default:
            break;
        }
    }
    if (isStopRequested())
        return {};
    // Stored before the sort, so the synchronizer keeps the parts in the table's own order, such
    // as the column order, while the enumerator walks the sorted copy. Moving the sort up would
    // lose that order. After a stop this line is not reached and the earlier list stays.
    s->entitiesInUrl(side) = entities;
    // Covers columns (0) and foreign keys (2). The primary key (4) needs no sorting, and uniques
    // and checks use the order that allows for names made by the server.
    if (s->tag() <= StructureSyncTagPartForeignKeys)
        OracleSortByName(&entities, SortByName);
    else if (s->tag() == StructureSyncTagPartUniques || s->tag() == StructureSyncTagPartChecks)
        OracleSortByName(&entities, CompareConstraintIdentity);
    return entities;
}

// Makes and activates a server and a schema object over the given connection. It runs queries, so
// both callers hold the query lock around it. Null when the model made for the connection is not
// an Oracle schema.
std::shared_ptr<TAdmSchema_oracle>
DBStructureSyncDelegate_oracle::openSchema(const SyncConnectionPtr &connection, const QString &name)
{
    // The comparison's own connection serves both objects, never the main window's model.
    TAdmServerPtr server = TAdmServer::GetInstanceByContext(connection);
    server->setSQLConnection(connection);
    server->setActive(true);
    server->GetDBAUser(false);
    auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(TAdmSchema::GetInstanceByContext(connection));
    if (!schema)
        return nullptr;
    schema->setName(name);
    schema->setServer(server);
    schema->setSQLConnection(connection);
    schema->Activate();
    // Holding both here lets them outlive the call: loadKind keeps its schema only in a local
    // pointer, while the entities taken from it are used long after it returns.
    m_loaders.append(server);
    m_loaders.append(schema);
    return schema;
}

// Answers the side's stored schema, loading it on the first call. It takes the query lock itself,
// so it must not be called with that lock held. The schema is stored only after a whole read;
// after a failure nothing is kept, and a later call reads again.
std::shared_ptr<TAdmSchema> DBStructureSyncDelegate_oracle::ensureStorage(int side,
                                                                          const SyncConnectionPtr &connection,
                                                                          const QString &name)
{
    if (std::shared_ptr<TAdmSchema> storage = storageSchema(side))
        return storage;
    std::lock_guard<std::mutex> lock(queryExecLock());
    // Tested once the lock is held, because a stop may arrive while another thread's query is
    // being waited for.
    if (isStopRequested() || !connection)
        return nullptr;
    // Created before the first query, so that it is in place for everything read up to
    // readsWereWhole.
    OracleDictionary::ReadFailureWatch watch;
    std::shared_ptr<TAdmSchema_oracle> schema = openSchema(connection, name);
    if (!schema)
        return nullptr;
    // The schema that lists the tables keeps their definitions for the parts, so that a part reads
    // the very table objects the comparison walks.
    schema->RealGetTables(false, false, false);
    DefinitionRead read = schema->GetTableFields(nullptr, false);
    // One read brings all four constraint kinds, so it is skipped only when every one of their
    // switches is off.
    if (comparePrimaryKeys || compareForeignKeys || compareUniques || compareChecks)
        read &= schema->GetTableConstraints(nullptr, false);
    if (!readsWereWhole(watch, read, side, name))
        return nullptr;
    setStorageSchema(side, schema);
    return schema;
}

// Loads one kind for one side, drops the entities that take no part and sorts the rest by name.
// Tables come from the stored schema, which their parts use later; the other kinds each open a
// schema of their own. No connection, a stop or an incomplete read gives an empty list.
QVariantList DBStructureSyncDelegate_oracle::loadKind(Synchronizer *s, const QVariant &url, int side)
{
    auto *db = dynamic_cast<DBSynchronizer *>(s);
    const SyncConnectionPtr connection = db ? db->connectionFromUrl(url) : nullptr;
    if (!connection)
        return {};
    const QString schemaName = Synchronizer::lastEntityOfUrl(url).toString();
    QVariantList entities;
    if (s->tag() == StructureSyncTagTables) {
        if (const std::shared_ptr<TAdmSchema> storage = ensureStorage(side, connection, schemaName))
            entities = OracleEntities(storage->tables());
    } else {
        // The lock is taken only on this branch: ensureStorage locks the same mutex for tables,
        // and a std::mutex locked twice by one thread is undefined behaviour.
        std::lock_guard<std::mutex> lock(queryExecLock());
        if (isStopRequested())
            return {};
        OracleDictionary::ReadFailureWatch watch;
        const std::shared_ptr<TAdmSchema_oracle> schema = openSchema(connection, schemaName);
        if (!schema)
            return {};
        switch (s->tag()) {
        case StructureSyncTagIndexes:
            schema->GetIndexes(false);
            schema->GetIndexDetails(true, false);
            entities = OracleEntities(schema->indexes());
            break;
        case StructureSyncTagTriggers:
            schema->GetTriggers(false);
            entities = OracleEntities(schema->triggers());
            break;
        case StructureSyncTagSequences:
            schema->GetSequences(false);
            entities = OracleEntities(schema->sequences());
            break;
        case StructureSyncTagViews:
            schema->RealGetViews(false, false);
            schema->GetViewDetails(nullptr, false);
            entities = OracleEntities(schema->views());
            break;
        case StructureSyncTagProcedures:
            schema->RealGetStoredProcs(false);
            schema->GetStoredProcDetails(false);
            entities = OracleEntities(schema->storedprocs());
            break;
        default:
            break;
        }
        // The loads above hand back no result that is kept, so a whole read is passed in and the
        // watch alone decides.
        if (!readsWereWhole(watch, DefinitionRead::whole(), side, schemaName))
            return {};
    }
    if (isStopRequested())
        return {};
    const auto drop = [&entities](const auto &skip) {
        entities.erase(std::remove_if(entities.begin(), entities.end(), skip), entities.end());
    };
    switch (s->tag()) {
    case StructureSyncTagTables:
        drop([](const QVariant &e) {
            const auto *table = OracleAs<TAdmTable>(e);
            const int32_t type = table ? table->tableTypeID() : 0;
            return type != kTableTypeNormal && type != kTableTypeExternal && type != kTableTypeIndexOrganized;
        });
        break;
    case StructureSyncTagTriggers: {
        const SyncConnectionPtr first = db->connectionFromUrl(db->url1());
        const SyncConnectionPtr second = db->connectionFromUrl(db->url2());
        // The filter depends on both connections, not on the side being loaded, so compound
        // triggers leave both lists alike. With a source at 110200 and a target at 100200 they are
        // dropped; with the two exchanged, or both at 110000 or later, they stay.
        if (first && second && first->version >= kOracleCompoundTriggerVersion &&
            second->version < kOracleCompoundTriggerVersion)
            drop([](const QVariant &e) {
                const auto *trigger = OracleAs<TAdmTrigger_oracle>(e);
                // By the body too: the loader marks a trigger compound only for one kind of type text.
                return trigger && (trigger->compound() ||
                                   TAdmSchema_oracle::IsCompoundTriggerBody(trigger->statement()));
            });
        break;
    }
    case StructureSyncTagIndexes:
        drop([](const QVariant &e) {
            const auto *index = OracleAs<TAdmIndex_oracle>(e);
            // An entity that is not an Oracle index is dropped as well, whereas the trigger filter
            // above keeps whatever it cannot cast.
            return !index || index->generated() ||
                   std::find(std::begin(kOracleSkippedIndexTypes), std::end(kOracleSkippedIndexTypes),
                             index->type) != std::end(kOracleSkippedIndexTypes);
        });
        break;
    default:
        break;
    }
    OracleSortByName(&entities, SortByName);
    return entities;
}

// Compares the attributes of the tables themselves, not their columns or constraints. Only the
// type of the first is looked at, so the caller must have checked that both types are the same. A
// type without a case here is never equal.
bool DBStructureSyncDelegate_oracle::tablesEqual(const TAdmTable &a, const TAdmTable &b) const
{
    const bool physical = compareTablespaceAndPhyAttr;
    switch (a.tableTypeID()) {
    case kTableTypeNormal:
        return (!physical || a.tableSpace() == b.tableSpace()) && a.logging() == b.logging() &&
               a.compression() == b.compression() && a.comment() == b.comment() && a.cache() == b.cache() &&
               a.degree() == b.degree() && a.rowMovement() == b.rowMovement() &&
               (!physical || OraclePhyAttrsEqual(a.normalPhyAttrs(), b.normalPhyAttrs()));
    case kTableTypeExternal:
        return a.defaultDirectoryName() == b.defaultDirectoryName() &&
               a.accessParameters() == b.accessParameters() && a.rejectLimit() == b.rejectLimit() &&
               a.degree() == b.degree() && OracleLocationsEqual(a.locationList(), b.locationList());
    case kTableTypeIndexOrganized:
        return (!physical || a.tableSpace() == b.tableSpace()) && a.logging() == b.logging() &&
               a.overflowTablespace() == b.overflowTablespace() &&
               a.overflowLogging() == b.overflowLogging() && a.pctThreshold() == b.pctThreshold() &&
               a.comment() == b.comment() && a.cache() == b.cache() && a.mapping() == b.mapping() &&
               a.keyCompress() == b.keyCompress() && a.degree() == b.degree() &&
               a.rowMovement() == b.rowMovement() &&
               (!physical || (OraclePhyAttrsEqual(a.normalPhyAttrs(), b.normalPhyAttrs()) &&
                              OraclePhyAttrsEqual(a.overflowPhyAttrs(), b.overflowPhyAttrs())));
    default:
        return false;
    }
}

// Answers whether the parts of the two tables are still to be compared. Equal tables give true;
// tables of one known type that differ are filed as modified and also give true, so a changed
// comment does not hide a changed column. Different types, or a failed read, give false.
bool DBStructureSyncDelegate_oracle::compareTableStatus(Synchronizer *kind, const QVariant &source,
                                                        const QVariant &target)
{
    auto *a = dynamic_cast<TAdmTable *>(ModelObjectOfEntity(source).get());
    auto *b = dynamic_cast<TAdmTable *>(ModelObjectOfEntity(target).get());
    {
        // External and index-organized tables have attributes that must be read before tablesEqual
        // can compare them. The block ends the lock before the synchronizers below are called,
        // since reading entities may take the same mutex.
        std::lock_guard<std::mutex> lock(queryExecLock());
        for (int side = 0; side < 2; ++side) {
            TAdmTable *table = side == 0 ? a : b;
            if (!table)
                continue;
            OracleDictionary::ReadFailureWatch watch;
            DefinitionRead read = DefinitionRead::whole();
            if (table->tableTypeID() == kTableTypeExternal)
                read = table->GetExternalTable();
            else if (table->tableTypeID() == kTableTypeIndexOrganized)
                read = table->GetIndexOrganizedTable();
            // Here the table's name stands in the message where the other callers give the
            // schema's. Returning at once keeps half-read attributes from being filed as a
            // difference.
            if (!readsWereWhole(watch, read, side, table->name()))
                return false;
        }
    }
    if (!a || !b)
        return true;
    const bool sameType = a->tableTypeID() == b->tableTypeID();
    if (sameType && tablesEqual(*a, *b))
        return true;
    kind->synchronizeForTableModification(source);
    synchronizerCompareTable(kind, target);
    if (sameType && a->tableTypeID() >= kTableTypeNormal && a->tableTypeID() <= kTableTypeIndexOrganized)
        return true;
    // Tables of different types are made anew, so their parts are not compared; the parts are still
    // pooled, without entities, for the script to drop and create the table in its place.
    for (const SynchronizerPtr &child :
         synchronizerWillReturnSynchronizersToSyncModificationOfEntity(kind, source))
        child->dismiss();
    return false;
}

// An incomplete definition read is reported with its own error; otherwise the watch is asked for a
// failure. An empty text means the read was whole; any other is reported under the read error
// number, and the caller must then discard what it loaded.
bool DBStructureSyncDelegate_oracle::readsWereWhole(const OracleDictionary::ReadFailureWatch &watch,
                                                    const DefinitionRead &definitions, int side,
                                                    const QString &schema)
{
    const QString failure = definitions.isWhole() ? watch.failure() : definitions.error();
    if (failure.isEmpty())
        return true;
    failWithError(StructureSyncErrorRead,
                  kSideNotRead.arg(side == 0 ? QStringLiteral("source") : QStringLiteral("target"),
                                   OneLineName(schema), failure));
    return false;
}

// Finds the entity's type by trying casts in turn and leaves the verdict to that type's own
// compare. Only an unchanged result counts as equal, and two entities of different types never
// are.
bool DBStructureSyncDelegate_oracle::extraObjectsCompareWithConnection(const QVariant &source,
                                                                       const QVariant &target,
                                                                       SQLConnectionBase *connection)
{
    const SyncModelObjectPtr a = ModelObjectOfEntity(source), b = ModelObjectOfEntity(target);
    if (!a || !b)
        return false;
    if (auto *column = dynamic_cast<TAdmFieldDef *>(a.get())) {
        auto *other = dynamic_cast<TAdmFieldDef *>(b.get());
        return other && column->compare(*other, column->getSQLContext().get()) == TAdmCompareUnchanged;
    }
    if (auto *constraint = dynamic_cast<TAdmConstraintDef *>(a.get())) {
        auto *other = dynamic_cast<TAdmConstraintDef *>(b.get());
        return other &&
               constraint->compare(*other, constraint->getSQLContext().get(), true) == TAdmCompareUnchanged;
    }
    if (auto *view = dynamic_cast<TAdmView *>(a.get())) {
        auto *other = dynamic_cast<TAdmView *>(b.get());
        return other && view->compare(other) == TAdmCompareUnchanged;
    }
    if (auto *sequence = dynamic_cast<TAdmSequence *>(a.get())) {
        auto *other = dynamic_cast<TAdmSequence *>(b.get());
        return other && sequence->compare(*other) == TAdmCompareUnchanged;
    }
    if (auto *routine = dynamic_cast<TAdmStoredProc_oracle *>(a.get())) {
        auto *other = dynamic_cast<TAdmStoredProc *>(b.get());
        return other && routine->compare(other, connection) == TAdmCompareUnchanged;
    }
    // The roles are turned round for indexes: the target's index is compared against the source's,
    // while the branches above start from the source.
    if (auto *index = dynamic_cast<TAdmIndex_oracle *>(b.get())) {
        auto *other = dynamic_cast<TAdmIndex_oracle *>(a.get());
        return other && index->compare(other, true, compareTablespaceAndPhyAttr) == TAdmCompareUnchanged;
    }
    // A type with no branch here counts as different.
    return false;
}
