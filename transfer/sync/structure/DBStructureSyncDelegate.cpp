/*
 * Drives a structure comparison between two databases through callbacks made on a tree of
 * synchronizers. createNewDBSynchronizer builds the root at depth 2 with a connection and a URL
 * for each side; synchronizerWillReturnSynchronizersToSyncModificationOfEntity then makes the
 * children, each one level deeper. The two compare methods decide whether entities match, and the
 * copy, remove, replace and compare callbacks file the outcome in the synchronizers' lists without
 * changing a database themselves. dbSynchronizerWillDismiss finally collects depth 3 synchronizers
 * in the schema or the table pool. The main direction and mode, the alone-table lists and the
 * pools are delegate state shared by the whole tree.
 */
#include "transfer/sync/structure/DBStructureSyncDelegate.h"

#include "transfer/sync/structure/DBStructureSyncDelegate_oracle.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/ModelConnection.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmView.h"
#include "transfer/sync/SyncIdent.h"

#include <limits>
#include <mutex>

namespace {

// Holds the single maker for the process. It is a function-local static, so it is constructed on
// first use, and the reference lets SetInstanceMaker replace it in place.
DBStructureSyncDelegate::InstanceMaker &StructureDelegateMaker()
{
    static DBStructureSyncDelegate::InstanceMaker maker;
    return maker;
}

// The fold over || stops at the first kind that matches. A null object matches none, because
// dynamic_cast of null gives null.
template <class... Kinds> bool IsOneOf(const TAdmObject *object)
{
    return ((dynamic_cast<const Kinds *>(object) != nullptr) || ...);
}

// A side's own connection: a fresh one with the given one's settings, or the given one.
SyncConnectionPtr StructureSideConnection(const SyncConnectionPtr &config, const QString &db,
                                          const QString &schema, bool newConnection)
{
    // The shared connection is returned as it is: neither db nor schema is applied to it, and it
    // is not connected here.
    if (!newConnection)
        return config;
    const int type = config->serverType();
    SyncConnectionPtr connection = NewConnectionForServerType(type);
    auto *sql = dynamic_cast<SQLConnection *>(connection.get());
    // Settings are copied only when both objects are SQLConnection instances; otherwise the new
    // connection keeps what NewConnectionForServerType gave it.
    if (auto *source = dynamic_cast<SQLConnection *>(config.get()); sql && source)
        CopyConnectionConfig(sql, source);
    connection->setTimeoutValue(0);
    if (sql && type != kServerTypeOracle)
        sql->setDefaultDatabase(db);
    // On the MySQL family and Oracle the database name takes the schema's place. With db "shop"
    // and schema "public", MySQL gets "shop" as default schema, while PostgreSQL gets "shop" as
    // database and "public" as schema.
    const bool schemaIsDatabase = IsMySQLFamily(type) || type == kServerTypeOracle;
    connection->setDefaultSchema(schemaIsDatabase ? db : schema);
    connection->connect();
    return connection;
}

} // namespace

// An installed maker takes precedence; without one the Oracle delegate is the default. The context
// argument has no influence on the choice.
std::unique_ptr<DBStructureSyncDelegate> DBStructureSyncDelegate::GetInstanceByContext(const void *)
{
    if (StructureDelegateMaker())
        return StructureDelegateMaker()();
    return std::make_unique<DBStructureSyncDelegate_oracle>();
}

// Hands back the replaced maker, so a caller can install its own for a while and put the earlier
// one back.
DBStructureSyncDelegate::InstanceMaker DBStructureSyncDelegate::SetInstanceMaker(InstanceMaker maker)
{
    InstanceMaker previous = std::move(StructureDelegateMaker());
    StructureDelegateMaker() = std::move(maker);
    return previous;
}

// Returns null when a side is missing or the encodings differ, and does so before a connection is
// opened. Callers must check the result.
DBSynchronizerPtr DBStructureSyncDelegate::createNewDBSynchronizer(
    int64_t tag, const QString &db1, const QString &schema1, const SyncConnectionPtr &config1,
    const QString &db2, const QString &schema2, const SyncConnectionPtr &config2, bool newConnection)
{
    if (!config1 || !config2 || config1->encoding() != config2->encoding())
        return nullptr;
    DBSynchronizerPtr synchronizer = tag == StructureSyncTagMain ? std::make_shared<DBSynchronizer>()
                                                                 : std::make_shared<DBSynchronizerEx>();
    synchronizer->setAsMainSynchronizer();
    synchronizer->setTag(tag);
    synchronizer->setDirection(mainSynchronizeDirection());
    synchronizer->setMode(syncMode);
    const struct
    {
        // These are references to the parameters, which outlive the loop, so nothing is copied to
        // pair up the sides.
        const SyncConnectionPtr &config;
        const QString &db, &schema;
    } sides[2] = {{config1, db1, schema1}, {config2, db2, schema2}};
    for (int side = 0; side < 2; ++side) {
        const SyncConnectionPtr connection =
            StructureSideConnection(sides[side].config, sides[side].db, sides[side].schema, newConnection);
        synchronizer->setResourceHandleAtIndex(connection, side);
        QVariantList url{ConnectionEntity(connection), sides[side].db};
        const int type = connection->serverType();
        // For these two servers the URL has three parts, connection, database and schema; for
        // others it has two. The depth is set to 2 in either case, so depth is not the length of
        // the URL.
        if (type == kServerTypePostgreSQL || type == kServerTypeSQLServer)
            url.append(sides[side].schema);
        (side == 0 ? static_cast<void>(synchronizer->setUrl1(url)) : synchronizer->setUrl2(url));
    }
    synchronizer->setDepthOfPath(2);
    synchronizer->setDelegate(this);
    // Comes last because the synchronizer must already have both connections and URLs when its
    // transaction is entered.
    dbSynchronizerWillEnterDatabaseTransaction(synchronizer.get(), false);
    return synchronizer;
}

// The order matters: the first list is numbered before the second when an entity index is turned
// back into a table.
void DBStructureSyncDelegate::setAloneTablesInUrl1AndInUrl2(const QVariantList &first,
                                                            const QVariantList &second)
{
    m_tablesAlone[0] = first;
    m_tablesAlone[1] = second;
}

void DBStructureSyncDelegate::resetStorageSchema()
{
    m_storageSchema[0].reset();
    m_storageSchema[1].reset();
}

// A zero limit means no limit. Limit 100 with offset 200 gives " LIMIT 200,100". An offset alone
// still needs a row count in this syntax, so offset 50 with no limit gives " LIMIT
// 50,18446744073709551615". With both zero the clause stays empty.
void DBStructureSyncDelegate::setComparingRecordsLimitOffset(uint64_t limit, uint64_t offset)
{
    QString clause("");
    if (limit)
        clause = QStringLiteral(" LIMIT %1,%2").arg(offset).arg(limit);
    else if (offset)
        clause = QStringLiteral(" LIMIT %1,%2").arg(offset).arg(std::numeric_limits<uint64_t>::max());
    setRecordsLimit(limit, clause);
}

QList<SynchronizerPtr>
DBStructureSyncDelegate::synchronizerWillReturnSynchronizersToSyncModificationOfEntity(Synchronizer *s,
                                                                                       const QVariant &e)
{
    // The stop flag is read after the pause check returns, so a stop requested in the meantime is
    // still honoured.
    checkPause();
    if (isStopRequested())
        return {};
    QVariant e1 = e, e2 = e;
    const int64_t depth = s->depthOfPath();
    const QVariantList map = tablesCorrespondences();
    // With table correspondences set, the entity at depth 2 is an index, not a table. The map is
    // flat, first and second table alternating, and the alone tables are numbered after the pairs.
    // With 3 pairs and 2 tables alone in the first list, index 1 gives map entries 2 and 3, index
    // 4 gives the first list's entry 1, and index 5 gives the second list's entry 0.
    if (depth == 2 && !map.isEmpty()) {
        const qsizetype i = e.toLongLong(), pairs = map.size() / 2;
        if (i < pairs) {
            e1 = map.value(2 * i);
            e2 = map.value(2 * i + 1);
        } else {
            const qsizetype alone = i - pairs;
            // A table without a counterpart is used for both sides, so both child URLs are still
            // built.
            e1 = e2 = alone < m_tablesAlone[0].size()
                          ? m_tablesAlone[0].value(alone)
                          : m_tablesAlone[1].value(alone - m_tablesAlone[0].size());
        }
    }
    DBSynchronizerExPtr child;
    // Depth 3 is the deepest level. There child stays null, so the cases for depth 3 and beyond
    // must not touch it.
    if (depth + 1 <= 3) {
        child = std::make_shared<DBSynchronizerEx>();
        child->copyConfigOf(*s);
        child->setDepthOfPath(depth + 1);
        child->setDelegate(this);
    }
    switch (depth) {
    case -1:
        return {child};
    case 0:
        if (dbSynchronizerShouldEnterDatabase(child.get(), e1.toString())) {
            dbSynchronizerWillEnterDatabaseTransaction(child.get(), false);
            child->setMode(s->mode());
            return {child};
        }
        child->setIgnored(true);
        return {};
    case 1:
        if (s->tag() == StructureSyncTagMain)
            return {};
        // The URL is extended on a copy of the child's list, so the URLs of the parent are left
        // alone.
        child->setUrl1(QVariantList(child->url1().toList()) << e1);
        child->setUrl2(QVariantList(child->url2().toList()) << e2);
        child->setTag(s->tag());
        return {child};
    case 2:
        // Mode and direction come from the delegate's main settings here and override whatever
        // copyConfigOf brought over from the parent.
        child->setMode(mainSynchronizeMode());
        child->setDirection(mainSynchronizeDirection());
        child->setUrl1(QVariantList(child->url1().toList()) << e1);
        child->setUrl2(QVariantList(child->url2().toList()) << e2);
        // The tag for the group of views or procedures becomes the tag for a single one, since the
        // child stands for one object. Other tags go on to tableSynchronizerFieldSync, which
        // decides what is returned.
        if (s->tag() == StructureSyncTagViews || s->tag() == StructureSyncTagProcedures) {
            child->setTag(s->tag() == StructureSyncTagViews ? StructureSyncTagView
                                                            : StructureSyncTagProcedure);
            return {child};
        }
        return tableSynchronizerFieldSync(s, child);
    case 3:
        if (!IsSchemaObjectTag(s->tag())) {
            // The direction is tested as a bit. Forward replaces from the first URL to the second,
            // and without that bit the two are swapped.
            const bool forward = s->direction() & SyncDirectionForward;
            synchronizerReplaceEntityFromUrlToUrl(s, e1, forward ? s->url1() : s->url2(),
                                                  forward ? s->url2() : s->url1());
        }
        return {};
    default:
        return {};
    }
}

// Orders constraints so that matching ones on both sides compare as 0. Generated names say nothing
// about identity, so two such constraints are compared by definition, while two chosen names are
// compared by name. In a mixed pair the chosen name sorts first, which keeps the two groups apart.
int CompareConstraintIdentity(const TAdmObject *a, const TAdmObject *b, uintptr_t)
{
    const auto *first = dynamic_cast<const TAdmConstraintDef *>(a);
    const auto *second = dynamic_cast<const TAdmConstraintDef *>(b);
    const bool generated[2] = {first && IsSystemGeneratedConstraintName(first->constraintSymbol),
                               second && IsSystemGeneratedConstraintName(second->constraintSymbol)};
    if (!generated[0] && !generated[1])
        return SortByConstraintSymbol(a, b, 0);
    if (generated[0] != generated[1])
        return generated[0] ? 1 : -1;
    // Builds a key of type, columns and check expression, the columns joined as "A,B". Column
    // order counts: the same columns as "B,A" make a different constraint.
    const auto definition = [](const TAdmConstraintDef &c) {
        QStringList columns;
        for (const QVariant &field : c.fields)
            columns << field.toString();
        return QStringLiteral("%1|%2|%3")
            .arg(c.type)
            .arg(columns.join(QLatin1Char(',')))
            .arg(c.checkExpression);
    };
    // Both pointers are non-null here, because a constraint counts as generated only if its cast
    // succeeded.
    const int order = definition(*first).compare(definition(*second));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// A result of 0 means the same object on both sides, not equal content; equalsEntityWithConnection
// judges the content. The first entity's type selects the comparison, so both are expected to be
// of one kind. Plain values and other types fall through to CompareSyncValues.
int DBStructureSyncDelegate::compareIdOfEntity(const QVariant &first, const QVariant &second)
{
    const SyncModelObjectPtr a = ModelObjectOfEntity(first), b = ModelObjectOfEntity(second);
    if (a && b) {
        // A table has one primary key: its name (one the server made differs from schema to schema)
        // is compared with the key, not taken for its identity.
        if (IsOneOf<TAdmPrimaryKeyDef>(a.get()) && IsOneOf<TAdmPrimaryKeyDef>(b.get()))
            return 0;
        if (IsOneOf<TAdmTable, TAdmFieldDef, TAdmIndex, TAdmForeignKeyDef, TAdmTrigger, TAdmPrimaryKeyDef,
                    TAdmView, TAdmStoredProc, TAdmSequence>(a.get()))
            return SortByName(a.get(), b.get(), 0);
        if (IsOneOf<TAdmConstraintDef>(a.get()))
            return CompareConstraintIdentity(a.get(), b.get());
    }
    return CompareSyncValues(first, second);
}

// Foreign keys, triggers and primary keys compare themselves, and a second entity of another kind
// makes them unequal. Anything else, including an entity with no model object, is left to
// extraObjectsCompareWithConnection.
bool DBStructureSyncDelegate::equalsEntityWithConnection(const QVariant &first, const QVariant &second,
                                                         SQLConnectionBase *connection)
{
    const SyncModelObjectPtr a = ModelObjectOfEntity(first), b = ModelObjectOfEntity(second);
    if (auto *key = dynamic_cast<TAdmForeignKeyDef *>(a.get())) {
        auto *other = dynamic_cast<TAdmForeignKeyDef *>(b.get());
        return other && key->compare(*other, key->getSQLContext().get(), true) == TAdmCompareUnchanged;
    }
    if (auto *trigger = dynamic_cast<TAdmTrigger *>(a.get())) {
        auto *other = dynamic_cast<TAdmTrigger *>(b.get());
        return other && trigger->compare(*other) == TAdmCompareUnchanged;
    }
    if (auto *key = dynamic_cast<TAdmPrimaryKeyDef *>(a.get())) {
        auto *other = dynamic_cast<TAdmPrimaryKeyDef *>(b.get());
        return other && key->compare(other, key->getSQLContext().get(), true) == TAdmCompareUnchanged;
    }
    return extraObjectsCompareWithConnection(first, second, connection);
}

// Run for the effect of the enumeration on the child; the count is required by the call and then
// dropped.
void DBStructureSyncDelegate::readEntitiesOfChild(DBSynchronizerEx *child, const QVariant &url)
{
    int64_t count = 0;
    synchronizerEntitiesEnumeratorAtUrlGetCount(child, url, &count);
}

// Files an entity found on one side only, with copied choosing between making and removing it.
// Returns false only when no child synchronizer was produced, for example after a stop request; a
// table whose definition could not be read still yields true.
bool DBStructureSyncDelegate::fileSchemaLevelEntity(DBSynchronizer *s, const QVariant &e, bool copied,
                                                    bool readsFirstUrl, bool emptiesOtherUrl)
{
    const QList<SynchronizerPtr> children =
        synchronizerWillReturnSynchronizersToSyncModificationOfEntity(s, e);
    if (children.isEmpty())
        return false;
    // Clears the URL of the side that lacks the object: the second for a copy, the first for a
    // removal.
    const auto emptyOtherUrl = [copied](DBSynchronizerEx *c) {
        copied ? c->setUrl2(QVariant()) : c->setUrl1(QVariant());
    };
    for (const SynchronizerPtr &entry : children) {
        auto *c = dynamic_cast<DBSynchronizerEx *>(entry.get());
        if (!c)
            continue;
        // This is a range test, so the tags from indexes to events must stay contiguous. For them
        // the entity is filed in the child's own list, whereas a copied table or other object goes
        // into the parent's insertInfo below.
        if (s->tag() >= StructureSyncTagIndexes && s->tag() <= StructureSyncTagEvents) {
            emptyOtherUrl(c);
            (copied ? c->insertInfo() : c->deleteInfo()).append(e);
        } else {
            // The entities are read before a URL is emptied, from the side that keeps its URL.
            readEntitiesOfChild(c, readsFirstUrl ? c->url1() : c->url2());
            if (emptiesOtherUrl)
                emptyOtherUrl(c);
            if (copied) {
                // The lock covers the definition read and the filing, and is released before the
                // child is dismissed.
                std::lock_guard<std::mutex> lock(queryExecLock());
                // Starting from whole lets everything but external and index-organized tables
                // through without a further read.
                DefinitionRead read = DefinitionRead::whole();
                if (auto *table = dynamic_cast<TAdmTable *>(ModelObjectOfEntity(e).get())) {
                    if (table->tableTypeID() == kTableTypeExternal)
                        read = table->GetExternalTable();
                    else if (table->tableTypeID() == kTableTypeIndexOrganized)
                        read = table->GetIndexOrganizedTable();
                    // A table made without its settings would be another table.
                    if (!read.isWhole())
                        failWithError(
                            StructureSyncErrorRead,
                            QStringLiteral(
                                "[Err] [Dsy] The table %1 could not be read, so it is not made: %2\n")
                                .arg(OneLineName(table->name()), read.error()));
                }
                if (read.isWhole())
                    s->insertInfo().append(e);
            }
        }
        // Dismissed last, once the child's URLs and lists are settled.
        c->dismiss();
    }
    return true;
}

bool DBStructureSyncDelegate::synchronizerCopyEntityFromUrlToUrl(Synchronizer *synchronizer,
                                                                 const QVariant &e, const QVariant &fromUrl,
                                                                 const QVariant &)
{
    auto *s = dynamic_cast<DBSynchronizer *>(synchronizer);
    const bool fromFirst = s && fromUrl == s->url1();
    // At depth 3 the list tells which side holds the entity, whatever the direction: insertInfo
    // for the first side only, deleteInfo for the second only. Copying from the second URL
    // therefore lands in deleteInfo.
    if (s && s->depthOfPath() == 3) {
        (fromFirst ? s->insertInfo() : s->deleteInfo()).append(e);
        return true;
    }
    return s && s->depthOfPath() == 2 && fileSchemaLevelEntity(s, e, true, fromFirst, fromFirst);
}

bool DBStructureSyncDelegate::synchronizerRemoveEntityAtUrl(Synchronizer *synchronizer, const QVariant &e,
                                                            const QVariant &atUrl)
{
    auto *s = dynamic_cast<DBSynchronizer *>(synchronizer);
    const bool atSecond = s && atUrl == s->url2();
    // Follows the same convention as copying: an entity to be removed at the first URL exists only
    // there, so it goes into insertInfo.
    if (s && s->depthOfPath() == 3) {
        (atSecond ? s->deleteInfo() : s->insertInfo()).append(e);
        return true;
    }
    return s && s->depthOfPath() == 2 && fileSchemaLevelEntity(s, e, false, atUrl == s->url1(), atSecond);
}

bool DBStructureSyncDelegate::synchronizerReplaceTable(Synchronizer *synchronizer, const QVariant &table)
{
    if (auto *s = dynamic_cast<DBSynchronizer *>(synchronizer))
        s->tableInfo().append(table);
    return true;
}

// Files an entity present on both sides as changed. An invalid or null entity is refused with
// false, so it never reaches changeInfo.
bool DBStructureSyncDelegate::synchronizerCompareTable(Synchronizer *synchronizer, const QVariant &entity)
{
    auto *s = dynamic_cast<DBSynchronizer *>(synchronizer);
    if (!s || !entity.isValid() || entity.isNull())
        return false;
    s->changeInfo().append(entity);
    return true;
}

void DBStructureSyncDelegate::dbSynchronizerWillDismiss(Synchronizer *synchronizer)
{
    auto *s = dynamic_cast<DBSynchronizer *>(synchronizer);
    if (!s)
        return;
    // Ends the transaction entered for the depth 1 child when the database was entered. Such
    // synchronizers are not pooled.
    if (s->depthOfPath() == 1) {
        dbSynchronizerWillLeaveDatabaseTransaction(s, false);
        return;
    }
    if (s->depthOfPath() != 3)
        return;
    // Leaving the transaction precedes the ignored check, so an ignored synchronizer also ends its
    // transaction but is kept out of the pools.
    dbSynchronizerWillLeaveDatabaseTransaction(s, false);
    if (s->isIgnored())
        return;
    const StructureSyncPool &pool =
        IsSchemaObjectTag(s->tag()) ? m_synchronizersSchemaPool : m_synchronizersTablePool;
    if (!pool)
        return;
    // The pool shares ownership, which keeps the synchronizer and its lists alive after the tree
    // lets go. The lock gives null if no shared_ptr owns the object any more, as during
    // destruction, and then nothing is added.
    if (DBSynchronizerPtr held = std::dynamic_pointer_cast<DBSynchronizer>(s->weak_from_this().lock()))
        pool->append(held);
}
