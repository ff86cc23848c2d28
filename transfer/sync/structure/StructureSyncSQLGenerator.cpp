/*
 * Builds a structure-synchronization script for two database connections.
 * ResetResourcesAndAlgoInit creates a main synchronizer and one per chosen object kind,
 * synchronizeWithReordering walks them, setupSyncObjectsTrees sorts what the delegate pooled, and
 * createDBObjectSynchronizationSQL turns the sorted lists into statements, in that order. The
 * synchronizers point to delegates that the generator owns, so its destructor detaches them first.
 * Each statement records the synchronizer it came from, and a later refresh of one table uses
 * these owners to find which stretch of the script to replace.
 */
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator_oracle.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/QueryLog.h"
#include "access/SQLConnection.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "transfer/sync/SyncIdent.h"

#include <QSet>
#include <mutex>

namespace {

// Handed to the caller of ResetResourcesAndAlgoInit when the delegate answers no main
// synchronizer.
const QString kDifferentEncodings = QStringLiteral(
    "The source and the target connection use different text encodings, so their structures cannot be "
    "compared. Use connections with the same encoding.");
// Queued in the script in place of a statement when a SQL Server view is encrypted.
const QString kEncryptedView = QStringLiteral("/* Encrypted View cannot be synchronized */");

// One maker for the whole program, built on first use, so it is ready even if asked for while
// other static objects are still being set up. It starts empty, which means the default Oracle
// generator.
StructureSyncSQLGenerator::InstanceMaker &StructureGeneratorMaker()
{
    static StructureSyncSQLGenerator::InstanceMaker maker;
    return maker;
}

QString StructureTextOf(const QVariant &value)
{
    return value.toString();
}

// Tells which sides an object exists on. A synchronizer whose url1 is absent stands for something
// found in the target alone, and one whose url2 is absent for something found in the source alone.
// An invalid variant and a null one both count as absent.
bool StructureUrlPresent(const QVariant &url)
{
    return url.isValid() && !url.isNull();
}

// Null when the entity holds no view model; viewStatements then gives no statements or treats the
// target version as unknown.
std::shared_ptr<TAdmView> StructureViewOf(const QVariant &entity)
{
    return std::dynamic_pointer_cast<TAdmView>(ModelObjectOfEntity(entity));
}

// A connection of the changed view's own with the target's settings. The one it has is the source
// schema's, shared by every object of the source side, so the target's settings cannot go into it; and
// the target's own connection belongs to the comparison and the script's run.
SyncConnectionPtr ConnectionWithSettingsOf(const SyncConnectionPtr &target)
{
    auto *settings = dynamic_cast<SQLConnection *>(target.get());
    // Settings can be copied only from an SQLConnection. With any other kind of connection the
    // caller gets the target itself, shared and not a copy.
    if (!settings)
        return target;
    auto own = std::make_shared<SQLConnection>(settings->serverType());
    CopyConnectionConfig(own.get(), settings);
    return own;
}

// The main synchronizer's target connection.
SyncConnectionPtr StructureTargetOf(const DBSynchronizerEx &synchronizer)
{
    auto *main = dynamic_cast<DBSynchronizer *>(synchronizer.mainSynchronizer());
    return main ? main->connectionFromUrl(main->url2()) : nullptr;
}

} // namespace

std::unique_ptr<StructureSyncSQLGenerator>
StructureSyncSQLGenerator::GetInstanceByServerType(int serverType, StructureSyncController *controller)
{
    // The type is tested before the maker is consulted, so a replaced maker is not asked for other
    // servers either, and callers must expect null for them.
    if (serverType != kServerTypeOracle)
        return nullptr;
    if (StructureGeneratorMaker())
        return StructureGeneratorMaker()(controller);
    return std::make_unique<StructureSyncSQLGenerator_oracle>(controller);
}

StructureSyncSQLGenerator::InstanceMaker StructureSyncSQLGenerator::SetInstanceMaker(InstanceMaker maker)
{
    // The old maker is moved out first, so it can be returned after the slot has been overwritten.
    // Passing the returned maker back in later restores the earlier state.
    InstanceMaker previous = std::move(StructureGeneratorMaker());
    StructureGeneratorMaker() = std::move(maker);
    return previous;
}

StructureSyncSQLGenerator::StructureSyncSQLGenerator(StructureSyncController *controller)
    : m_syncController(controller)
{
}

StructureSyncSQLGenerator::~StructureSyncSQLGenerator()
{
    // The synchronizers are shared and may outlive the generator, while the delegate they point to
    // is destroyed with it. Detaching here, before the members go, keeps them from holding a
    // dangling pointer.
    clearSynchronizerDelegate();
}

// Gives the neutral starting state that both the first comparison and every refresh build on.
// Synchronizing is off here; ResetResourcesAndAlgoInit turns it on for its own delegate, a refresh
// leaves it off. The comparison switches are not set here, so callers follow up with
// applyOptionsTo.
std::unique_ptr<DBStructureSyncDelegate>
StructureSyncSQLGenerator::newSyncAlgoForBasicSetting(const SyncConnectionPtr &)
{
    std::unique_ptr<DBStructureSyncDelegate> delegate = DBStructureSyncDelegate::GetInstanceByContext();
    auto tables = std::make_shared<QList<DBSynchronizerPtr>>();
    auto schemas = std::make_shared<QList<DBSynchronizerPtr>>();
    // Room for four is only a first allocation; the pools grow beyond it as needed.
    tables->reserve(4);
    schemas->reserve(4);
    delegate->setSynchronizersTablePool(tables);
    delegate->setSynchronizersSchemaPool(schemas);
    delegate->setDoSynchronize(false);
    delegate->setComparingRecordsLimitOffset(0, 0);
    delegate->setActiveHandleForSyncQueries(nullptr);
    delegate->setAlivingProxyForSyncQueries(nullptr);
    return delegate;
}

// Reads m_syncOptions, so the options must be stored before this is called. The switches for
// views, procedures, sequences and events are not passed on: they act in
// ResetResourcesAndAlgoInit, by deciding which kind synchronizers are created at all.
void StructureSyncSQLGenerator::applyOptionsTo(DBStructureSyncDelegate *d) const
{
    const StructureSyncOptions &o = m_syncOptions;
    d->compareTables = o.compareTables;
    d->comparePrimaryKeys = o.comparePrimaryKeys;
    d->compareIndexes = o.compareIndexes;
    d->compareForeignKeys = o.compareForeignKeys;
    d->compareTriggers = o.compareTriggers;
    d->compareUniques = o.compareUniques;
    d->compareChecks = o.compareChecks;
    d->compareRules = o.compareRules;
    d->compareExcludes = o.compareExcludes;
    d->compareTablespaceAndPhyAttr = o.compareTablespaceAndPhyAttr;
    d->compareCharset = o.compareCharset;
    d->comparePartition = o.comparePartition;
    d->compareAutoIncValue = o.compareAutoIncValue;
    d->compareDefiner = o.compareDefiner;
    d->compareViewRules = o.compareViewRules;
    d->syncMode = o.syncMode;
}

bool StructureSyncSQLGenerator::ResetResourcesAndAlgoInit(const StructureSyncOptions &options,
                                                          const std::shared_ptr<TAdmServer> &source,
                                                          const std::shared_ptr<TAdmServer> &target,
                                                          QString *message)
{
    // Stored before anything else because applyOptionsTo and setupStructureSyncNodeArray read the
    // member and not the parameter.
    m_syncOptions = options;
    const SyncConnectionPtr sourceConfig = source ? source->sqlConnection() : nullptr;
    const SyncConnectionPtr targetConfig = target ? target->sqlConnection() : nullptr;
    // A missing server or connection gives false without touching the message, so a caller cannot
    // count on having a text to show after every failure.
    if (!sourceConfig || !targetConfig)
        return false;
    m_delegate = newSyncAlgoForBasicSetting(targetConfig);
    applyOptionsTo(m_delegate.get());
    m_delegate->setDoSynchronize(true);
    m_delegate->setComparingRecordsLimitOffset(0, 0);
    m_delegate->setActiveHandleForSyncQueries(nullptr);

    const int type = sourceConfig->serverType();
    // Only PostgreSQL and SQL Server pass a schema name beside the database name. For an Oracle
    // source, for example, sourceDatabaseName is passed on and the schema argument stays empty,
    // whatever the options hold.
    const bool withSchemas = type == kServerTypePostgreSQL || type == kServerTypeSQLServer;
    const QString db1 = options.sourceDatabaseName, db2 = options.targetDatabaseName;
    const QString schema1 = withSchemas ? options.sourceSchemaName : QString("");
    const QString schema2 = withSchemas ? options.targetSchemaName : QString("");
    m_synchronizer = m_delegate->createNewDBSynchronizer(StructureSyncTagMain, db1, schema1, sourceConfig,
                                                         db2, schema2, targetConfig, true);
    if (!m_synchronizer) {
        // The delegate refuses two connections of different encodings: say so, instead of leaving a
        // comparison without synchronizers for the later steps.
        if (message)
            *message = kDifferentEncodings;
        return false;
    }
    setupStructureSyncNodeArray();
    // The kind synchronizers take the connections the main synchronizer answers for its two URLs,
    // so that all of them work on the same pair.
    const SyncConnectionPtr first = m_synchronizer->connectionFromUrl(m_synchronizer->url1());
    const SyncConnectionPtr second = m_synchronizer->connectionFromUrl(m_synchronizer->url2());
    // Each row names a condition, the member to fill and the tag to create it with. The conditions
    // go by the source's server type. Sequences, indexes and triggers have two rows each, but
    // these require different server types, so at most one of them applies. An Oracle source with
    // tables, views and indexes switched on, and nothing else, gets exactly three kind
    // synchronizers.
    const struct
    {
        bool when;
        DBSynchronizerPtr StructureSyncSQLGenerator::*field;
        int64_t tag;
    } kinds[] = {
        {options.compareTables, &StructureSyncSQLGenerator::m_tableSynchronizer, StructureSyncTagTables},
        {options.compareViews, &StructureSyncSQLGenerator::m_viewSynchronizer, StructureSyncTagViews},
        {options.compareProcFunc, &StructureSyncSQLGenerator::m_procedureSynchronizer,
         StructureSyncTagProcedures},
        {type == kServerTypeOracle && options.compareIndexes, &StructureSyncSQLGenerator::m_indexSynchronizer,
         StructureSyncTagIndexes},
        {type == kServerTypeOracle && options.compareTriggers,
         &StructureSyncSQLGenerator::m_triggerSynchronizer, StructureSyncTagTriggers},
        {type == kServerTypeOracle && options.compareSequences,
         &StructureSyncSQLGenerator::m_sequenceSynchronizer, StructureSyncTagSequences},
        {IsMySQLFamily(type) && options.compareEvents, &StructureSyncSQLGenerator::m_eventSynchronizer,
         StructureSyncTagEvents},
        {type == kServerTypePostgreSQL && options.compareSequences,
         &StructureSyncSQLGenerator::m_sequenceSynchronizer, StructureSyncTagSequences},
        {type == kServerTypeSQLServer && options.compareIndexes,
         &StructureSyncSQLGenerator::m_indexSynchronizer, StructureSyncTagIndexes},
        {type == kServerTypeSQLServer && options.compareTriggers,
         &StructureSyncSQLGenerator::m_triggerSynchronizer, StructureSyncTagTriggers},
    };
    for (const auto &kind : kinds)
        if (kind.when)
            this->*kind.field = m_delegate->createNewDBSynchronizer(kind.tag, db1, schema1, first, db2,
                                                                    schema2, second, false);
    // A refresh later puts a single table's part into m_tableSynchronizer. This second reference
    // keeps the tables kind itself in kindSynchronizers, and so in reach of detaching and
    // disconnecting.
    m_tablesKindSynchronizer = m_tableSynchronizer;
    return true;
}

// Tables and views come first and the server's own nodes after them, since the subclass hook runs
// last. The switches are read from m_syncOptions, which must already hold the options of this
// comparison.
void StructureSyncSQLGenerator::setupStructureSyncNodeArray()
{
    const struct
    {
        bool when;
        const char *key;
        int32_t typeId;
    } nodes[] = {{m_syncOptions.compareTables, "tables", 1}, {m_syncOptions.compareViews, "views", 4}};
    for (const auto &node : nodes)
        if (node.when)
            appendSyncNode(node.key, node.typeId);
    setupExtraSyncNodeArray();
}

void StructureSyncSQLGenerator::appendSyncNode(const char *key, int32_t typeId)
{
    auto entry = std::make_shared<StructureSyncNode>();
    entry->setName(Localized(QString::fromLatin1(key)));
    entry->setTypeId(typeId);
    m_structureSyncNodeArray.append(entry);
}

// Leaves out the kinds that were not created, so callers need no null test. The main synchronizer
// is not among them: walking, detaching and disconnecting each handle it separately.
QList<DBSynchronizerPtr> StructureSyncSQLGenerator::kindSynchronizers() const
{
    QList<DBSynchronizerPtr> present;
    for (const DBSynchronizerPtr &s :
         {m_tablesKindSynchronizer, m_indexSynchronizer, m_triggerSynchronizer, m_sequenceSynchronizer,
          m_viewSynchronizer, m_procedureSynchronizer, m_eventSynchronizer})
        if (s)
            present.append(s);
    return present;
}

void StructureSyncSQLGenerator::synchronizeWithReordering()
{
    if (m_synchronizer)
        m_synchronizer->synchronizeWithReordering();
    for (const DBSynchronizerPtr &s : kindSynchronizers())
        s->synchronizeWithReordering();
}

void StructureSyncSQLGenerator::setupSyncObjectsTrees(DBStructureSyncDelegate *delegate)
{
    if (!delegate || !m_hasLists)
        return;
    // The pool's list is copied, so taking entries out of group 0 below does not change what the
    // delegate holds.
    QList<DBSynchronizerPtr> &group0 = m_lastTablesInSyncInGroups[0];
    if (const StructureSyncPool tables = delegate->getSynchronizersTablePool())
        group0 = *tables;
    if (const StructureSyncPool schemas = delegate->getSynchronizersSchemaPool())
        m_lastSchemasInSync = *schemas;
    // Moves every table part into the group of its tag and leaves the columns parts in group 0.
    // The index advances only when an entry stays, because takeAt shifts the next one into its
    // place: with columns A, indexes A, columns B, the second entry is taken at 1 and columns B is
    // then looked at, also at 1. Entries keep their relative order within a group. Negative tags
    // and those above the last part tag stay in group 0, so they are never used as an array index.
    for (qsizetype i = 0; i < group0.size();) {
        const int64_t tag = group0.at(i)->tag();
        if (tag == StructureSyncTagColumns || tag < 0 || tag > StructureSyncTagPartExcludes) {
            ++i;
            continue;
        }
        m_lastTablesInSyncInGroups[tag].append(group0.takeAt(i));
    }
    m_lastTablesInSync.clear();
    for (qsizetype i = 0; i < group0.size(); ++i)
        m_lastTablesInSync.append(i);
    // The order here must follow the order of the object tags counted from StructureSyncTagIndex,
    // since the tag's distance from it picks the list: distance 0 is indexes, distance 3 is views.
    // IsSchemaObjectTag keeps other tags from reaching this lookup.
    Sides *const byTag[] = {&m_lastIndexes, &m_lastTriggers,   &m_lastSequences,
                            &m_lastViews,   &m_lastProcedures, &m_lastEvents};
    for (const DBSynchronizerPtr &s : m_lastSchemasInSync) {
        if (!IsSchemaObjectTag(s->tag()))
            continue;
        Sides &sides = *byTag[s->tag() - StructureSyncTagIndex];
        // An object present on both sides goes into both lists, so that each tree can show it.
        // Whoever walks both lists has to allow for meeting it twice.
        if (StructureUrlPresent(s->url1()))
            sides[0].append(s);
        if (StructureUrlPresent(s->url2()))
            sides[1].append(s);
    }
    // Has to come before the tree lists are filled: they store positions in group 0, which would
    // point at other tables if the sort moved entries afterwards. The plain 0 to n-1 list above
    // does not depend on the order.
    sortTablesInGroups();
    m_lastTablesInSyncInTree[0].clear();
    m_lastTablesInSyncInTree[1].clear();
    for (qsizetype i = 0; i < group0.size(); ++i) {
        if (StructureUrlPresent(group0.at(i)->url1()))
            m_lastTablesInSyncInTree[0].append(i);
        if (StructureUrlPresent(group0.at(i)->url2()))
            m_lastTablesInSyncInTree[1].append(i);
    }
}

void StructureSyncSQLGenerator::createDBObjectSynchronizationSQL()
{
    if (!m_hasLists)
        return;
    QList<SyncStructQueryPtr> *script = &m_lastSyncQueries;
    syncObjectsBeforeTable();
    // Noted after the statements that must precede the tables and before the first table's own.
    // rangeOfTable counts from here.
    m_tablesAt = script->size();
    for (qsizetype i = 0; i < m_lastTablesInSyncInGroups[0].size(); ++i)
        prepareTable(i, script);
    // The source list is taken whole, and from the target list only what the source lacks. With V
    // and W in the source and V and X in the target, the order is V, W, X, and V is prepared once.
    // The call through a member pointer still reaches a subclass's override.
    const auto objects = [&](const Sides &sides, void (StructureSyncSQLGenerator::*prepare)(
                                                     DBSynchronizerEx *, QList<SyncStructQueryPtr> *)) {
        for (const DBSynchronizerPtr &s : sides[0])
            (this->*prepare)(dynamic_cast<DBSynchronizerEx *>(s.get()), script);
        for (const DBSynchronizerPtr &s : sides[1])
            if (!StructureUrlPresent(s->url1()))
                (this->*prepare)(dynamic_cast<DBSynchronizerEx *>(s.get()), script);
    };
    objects(m_lastViews, &StructureSyncSQLGenerator::PrepareForSynchronizedViews);
    objects(m_lastProcedures, &StructureSyncSQLGenerator::PrepareForSynchronizedProcedures);
    syncExtraObjects();
}

// Relies on the groups running parallel: position n in every group must belong to the table at
// position n in group 0. A group too short to have that position adds nothing. Group 0 is visited
// first, which puts the columns part in front.
QList<DBSynchronizerEx *> StructureSyncSQLGenerator::partsOfTable(qsizetype table) const
{
    QList<DBSynchronizerEx *> parts;
    for (const QList<DBSynchronizerPtr> &group : m_lastTablesInSyncInGroups)
        if (table < group.size())
            if (auto *part = dynamic_cast<DBSynchronizerEx *>(group.at(table).get()))
                parts.append(part);
    return parts;
}

// Compares addresses, not names, so only the very object held in group 0 is recognised. An index
// or trigger part therefore gives -1 and is handled on its own by the refresh.
qsizetype StructureSyncSQLGenerator::tableOfPart(const Synchronizer *columns) const
{
    const QList<DBSynchronizerPtr> &group0 = m_lastTablesInSyncInGroups[0];
    for (qsizetype i = 0; i < group0.size(); ++i)
        if (group0.at(i).get() == columns)
            return i;
    return -1;
}

// Used for the full script and for a refreshed table alike, so that a table's statements come out
// in the same order both times and can replace the old block.
void StructureSyncSQLGenerator::prepareTable(qsizetype table, QList<SyncStructQueryPtr> *script)
{
    const QList<DBSynchronizerEx *> parts = partsOfTable(table);
    if (parts.isEmpty())
        return;
    // The columns part stands for the table: its columns, then the table's own statements, then the rest.
    PrepareForSynchronizedFields(parts.first(), script, 0);
    PrepareForSynchronizedTables(parts.first(), script);
    for (qsizetype i = 1; i < parts.size(); ++i)
        PrepareForSynchronizedFields(parts.at(i), script, 0);
}

StructureSyncRange StructureSyncSQLGenerator::rangeOfTable(qsizetype table) const
{
    // The tables' blocks follow one another in the tables' order, so a table's block starts after those
    // of the tables before it, whether or not it holds a statement.
    QSet<const Synchronizer *> earlier, own;
    for (qsizetype i = 0; i <= table; ++i)
        for (DBSynchronizerEx *part : partsOfTable(i))
            (i < table ? earlier : own).insert(part);
    StructureSyncRange range{static_cast<uint64_t>(m_tablesAt), 0};
    // Counts statements by owner. If the tables begin at 2, the first has 3 statements, the second
    // none and the third 4, the third table's range is location 5, length 4, and the second's is
    // location 5, length 0, which still tells where new statements would go. A statement with
    // another owner, such as a view, counts for neither.
    for (const SyncStructQueryPtr &entry : m_lastSyncQueries) {
        if (earlier.contains(entry->owner()))
            ++range.location;
        else if (own.contains(entry->owner()))
            ++range.length;
    }
    return range;
}

void StructureSyncSQLGenerator::prepareRefreshed(DBSynchronizerEx *synchronizer,
                                                 QList<SyncStructQueryPtr> *statements)
{
    // The same test as in RefreshForChildSynchronizer, so the statements made here cover just the
    // parts that were compared again: the whole table for a columns part, otherwise the single
    // part.
    const qsizetype table = tableOfPart(synchronizer);
    if (table >= 0)
        prepareTable(table, statements);
    else
        PrepareForSynchronizedFields(synchronizer, statements, 0);
}

void StructureSyncSQLGenerator::appendSyncQuery(DBSynchronizerEx *owner, const QString &text,
                                                QList<SyncStructQueryPtr> *queries)
{
    auto query = std::make_shared<SyncStructQuery>();
    query->setOwner(owner);
    query->setQuerySql(text);
    // The size before appending is the position the new entry will have: with five statements
    // queued, this one gets 5.
    query->setRowOfQuery(static_cast<int32_t>(queries->size()));
    queries->append(query);
    // The owner's list and the script share one statement object. A statement without an owner is
    // in the script alone.
    if (owner)
        owner->syncQueryList().append(QVariant::fromValue(query));
}

// Looks at deletion first, then insertion, then change. At least one of the three lists must have
// an entry, because the last case takes the first change without testing;
// PrepareForSynchronizedViews makes sure of that. For a new or changed view the view model itself
// is rewritten for the target: owner, connection and holder stay altered afterwards.
QStringList StructureSyncSQLGenerator::viewStatements(DBSynchronizerEx *s)
{
    const SyncConnectionPtr target = StructureTargetOf(*s);
    if (!target)
        return {};
    const int type = target->serverType();
    // MySQL and SQL Server names get their own quotes too (SyncIdent), so a name cannot change the statement.
    const auto ident = [&](const QString &name) { return SyncIdent(name, target.get()); };
    if (!s->deleteInfo().isEmpty()) {
        const std::shared_ptr<TAdmView> view = StructureViewOf(s->deleteInfo().first());
        if (!view)
            return {};
        if (IsMySQLFamily(type))
            return {QStringLiteral("DROP VIEW %1").arg(ident(view->name()))};
        // The names are filled in by one arg call and not by a chain of them, so a name that
        // contains %2 or %3 is not taken for a placeholder. The suffix is empty unless cascading
        // was chosen.
        if (type == kServerTypePostgreSQL)
            return {QStringLiteral("DROP VIEW %1.%2%3")
                        .arg(ident(view->holderName()), ident(view->name()),
                             m_syncOptions.dropWithCascade ? QStringLiteral(" CASCADE") : QString())};
        if (type == kServerTypeOracle)
            return {QStringLiteral("DROP VIEW %1.%2%3")
                        .arg(ident(view->owner()), ident(view->name()),
                             m_syncOptions.dropWithCascade && target->version >= 90000
                                 ? QStringLiteral(" CASCADE CONSTRAINT")
                                 : QString())};
        if (type == kServerTypeSQLServer)
            return {QStringLiteral("DROP VIEW %1.%2").arg(ident(view->holderName()), ident(view->name()))};
        return {QString("")};
    }
    const bool inserted = !s->insertInfo().isEmpty();
    const std::shared_ptr<TAdmView> view =
        StructureViewOf(inserted ? s->insertInfo().first() : s->changeInfo().first());
    if (!view)
        return {};
    auto *main = dynamic_cast<DBSynchronizer *>(s->mainSynchronizer());
    const QString targetSchema =
        main ? StructureTextOf(Synchronizer::lastEntityOfUrl(main->url2())) : QString();
    // Null for a new view, which passes GetAddChangeSQL no earlier version to compare with. For a
    // changed view it is the target's present one.
    const std::shared_ptr<TAdmView> targetVersion =
        inserted ? nullptr : StructureViewOf(Synchronizer::lastEntityOfUrl(s->url2()));
    const QString newOwner = inserted ? targetSchema : (targetVersion ? targetVersion->owner() : QString());
    // Must come before setOwner, as it compares with the owner the view still has from the source.
    // If owner and type owner are both HR and the target is SCOTT, both become SCOTT; a type owned
    // by a third schema keeps its owner. After setOwner the two would no longer match and the type
    // would stay with HR.
    if (type == kServerTypeOracle && view->viewTypeOwner() == view->owner())
        view->setViewTypeOwner(newOwner);
    if (type == kServerTypeOracle || type == kServerTypePostgreSQL)
        view->setOwner(newOwner);
    const bool otherServer =
        IsMySQLFamily(type) || type == kServerTypePostgreSQL || type == kServerTypeSQLServer;
    // Not connected: this program has no driver for those servers, and the statements need only the
    // settings (type, version, quoting).
    view->setConnection(otherServer && !inserted ? ConnectionWithSettingsOf(target) : target);
    if (otherServer) {
        // Comes before a holder is chosen, since no definition is written for such a view; the
        // placeholder is its only entry.
        if (type == kServerTypeSQLServer && view->encrypted())
            return {kEncryptedView};
        if (inserted) {
            // A new view has no counterpart to borrow a schema from, so one is made that bears the
            // target schema's name and connection. m_viewHolders keeps it alive as long as the
            // generator.
            std::shared_ptr<TAdmSchema> holder = TAdmSchema::GetInstanceByContext(target);
            holder->setName(targetSchema);
            holder->setSQLConnection(target);
            m_viewHolders.append(holder);
            view->setHolder(holder);
        } else if (targetVersion) {
            view->setHolder(targetVersion->holder());
        }
        // The view model builds no view statement with a definer (MySQL, MariaDB) or with rules (a new
        // PostgreSQL view): those queue none. The others take the plain form, owner in front.
        if (IsMySQLFamily(type) || (inserted && type == kServerTypePostgreSQL))
            return {};
        return view->GetAddChangeSQL(targetVersion.get(), QString());
    }
    view->setForceOnCreate(true);
    // The model builds its statements from the text it holds, so the text is cut down to the bare
    // query for that one call and then put back. Later readers of this view see the full text as
    // before.
    const QString kept = view->text();
    view->setText(
        TAdmView::extractSelectQueryFromSchema(kept, nullptr, nullptr, nullptr, view->connection().get()));
    const QStringList statements = view->GetAddChangeSQL(targetVersion.get(), QString());
    view->setText(kept);
    return statements;
}

void StructureSyncSQLGenerator::PrepareForSynchronizedViews(DBSynchronizerEx *s,
                                                            QList<SyncStructQueryPtr> *queries)
{
    if (!s || !queries || (!StructureUrlPresent(s->url1()) && !StructureUrlPresent(s->url2())))
        return;
    // Without a recorded difference there is nothing to write. viewStatements depends on this
    // test, because it takes the first entry of a list without checking it.
    if (s->insertInfo().isEmpty() && s->changeInfo().isEmpty() && s->deleteInfo().isEmpty())
        return;
    for (const QString &statement : viewStatements(s))
        appendSyncQuery(s, statement, queries);
}

void StructureSyncSQLGenerator::RefreshForChildSynchronizer(const DBSynchronizerPtr &synchronizer)
{
    if (!synchronizer)
        return;
    // The part is compared with the switches of the set-up, as it was the first time.
    // Kept while the generator lives: a table refreshed before still shows what its delegate read.
    m_refreshDelegates.push_back(newSyncAlgoForBasicSetting(targetConnection()));
    DBStructureSyncDelegate *const fresh = m_refreshDelegates.back().get();
    applyOptionsTo(fresh);
    // The columns part stands for its table: every part of the table is compared again, since a
    // statement of one part left from the first comparison may no longer hold on the server.
    const qsizetype table = tableOfPart(synchronizer.get());
    // Begins with the one part that was asked for, and is replaced by all parts of the table when
    // that part is its columns part.
    QList<Synchronizer *> parts{synchronizer.get()};
    if (table >= 0) {
        parts.clear();
        for (DBSynchronizerEx *part : partsOfTable(table))
            parts.append(part);
    }
    // Taken before the statements are cleared: the new ones go in their place.
    m_refreshRange = table >= 0 ? rangeOfTable(table) : refreshRangeForDBSynchronizer(synchronizer.get());
    // From here on tableSynchronizer() answers the refreshed part.
    m_tableSynchronizer = synchronizer;
    // The main synchronizer gets the new delegate before any part is walked, so that it and its
    // parts work with the same one during the comparison.
    if (Synchronizer *main = synchronizer->mainSynchronizer())
        main->setDelegate(fresh);
    for (Synchronizer *part : parts) {
        // Old results are dropped before the new walk, or the differences of both comparisons
        // would stand side by side.
        if (auto *ex = dynamic_cast<DBSynchronizerEx *>(part))
            ex->clear();
        part->setDelegate(fresh);
        // A part with both sides is compared. One that exists on a single side has nothing to be
        // compared with, so its entities are just listed from the side that has them.
        if (StructureUrlPresent(part->url1()) && StructureUrlPresent(part->url2())) {
            part->synchronizeWithReordering();
        } else {
            int64_t count = 0;
            const QVariant url = StructureUrlPresent(part->url1()) ? part->url1() : part->url2();
            fresh->synchronizerEntitiesEnumeratorAtUrlGetCount(part, url, &count);
        }
    }
    // Waits until the loop is done, because it looks up the tables that the new delegate read
    // during those walks.
    if (table >= 0)
        refreshTableProperties(fresh, synchronizer.get());
    if (m_syncController)
        m_syncController->StartAfterThread(dynamic_cast<DBSynchronizerEx *>(synchronizer.get()));
}

namespace {

// An entity may be a model object or a plain value; the latter is taken as the name itself. This
// lets entries of both forms be matched by name.
QString NameOfTableEntity(const QVariant &entity)
{
    if (auto *named = dynamic_cast<TAdmNamedObject *>(ModelObjectOfEntity(entity).get()))
        return named->name();
    return entity.toString();
}

// The table of that URL as the delegate read it for the side.
TAdmTablePtr TableReadFor(const DBStructureSyncDelegate &delegate, int side, const QVariant &url)
{
    const std::shared_ptr<TAdmSchema> storage = delegate.storageSchema(side);
    return storage ? storage->FindTable(NameOfTableEntity(Synchronizer::lastEntityOfUrl(url))) : nullptr;
}

} // namespace

// The table's own properties (tablespace, comment, options) are compared on the walk of the tables'
// list, which the refresh of one table does not take: compared again here from the tables it read.
void StructureSyncSQLGenerator::refreshTableProperties(DBStructureSyncDelegate *fresh, Synchronizer *columns)
{
    auto *kind = dynamic_cast<DBSynchronizer *>(columns->mainSynchronizer());
    // A table on one side only has no pair of properties to compare.
    if (!kind || !StructureUrlPresent(columns->url1()) || !StructureUrlPresent(columns->url2()))
        return;
    const TAdmTablePtr source = TableReadFor(*fresh, 0, columns->url1());
    const TAdmTablePtr target = TableReadFor(*fresh, 1, columns->url2());
    // Tables of two types are made anew whatever their properties: the first comparison's word stands.
    if (!source || !target || source->tableTypeID() != target->tableTypeID())
        return;
    // Both lists belong to the tables kind and cover all tables, so only this table's entries are
    // removed. Otherwise a difference that is gone would stay listed, and one that remains could
    // be listed twice.
    const auto dropNamed = [](QVariantList &entries, const QString &name) {
        entries.removeIf([&name](const QVariant &entry) { return NameOfTableEntity(entry) == name; });
    };
    dropNamed(kind->tableInfo(), source->name());
    dropNamed(kind->changeInfo(), target->name());
    // QVariant records the exact type it is given, and a pointer to a table is a different type
    // from a pointer to TAdmObject. Both tables are therefore cast to the base pointer before
    // being wrapped.
    fresh->compareTableStatus(kind, QVariant::fromValue(std::static_pointer_cast<TAdmObject>(source)),
                              QVariant::fromValue(std::static_pointer_cast<TAdmObject>(target)));
}

void StructureSyncSQLGenerator::clearSynchronizerDelegate()
{
    if (m_synchronizer)
        m_synchronizer->setDelegate(nullptr);
    for (const DBSynchronizerPtr &s : kindSynchronizers())
        s->setDelegate(nullptr);
}

void StructureSyncSQLGenerator::disconnectSynchronizerDelegate()
{
    if (!m_synchronizer || !m_synchronizer->delegate())
        return;
    auto *d = dynamic_cast<DBSynchronizerDelegate *>(m_synchronizer->delegate());
    if (!d)
        return;
    // The stop is requested before waiting for the lock; the other way round, the walk could go on
    // starting queries in the meantime. The lock is then held until every connection is closed, so
    // the closing does not cut across work done under it.
    d->requestStop();
    std::lock_guard<std::mutex> lock(d->queryExecLock());
    C_VerboseMessage("Structure Sync.", "force disconnecting...");
    QList<DBSynchronizerPtr> all{m_synchronizer};
    all += kindSynchronizers();
    // Synchronizers made from the same pair can answer the same connection, so one connection may
    // be told to disconnect more than once.
    for (const DBSynchronizerPtr &s : all)
        for (int side = 0; side < 2; ++side)
            if (const SyncConnectionPtr connection = s->getResourceHandleAtIndex(side))
                connection->disconnect();
}

// Empties the sorted lists and the script but leaves the synchronizers, the delegates and the
// options in place, so the connections can still be asked for.
void StructureSyncSQLGenerator::clearObjectsInTree()
{
    m_lastTablesInSync.clear();
    m_lastSchemasInSync.clear();
    m_lastSyncQueries.clear();
    m_tablesAt = 0;
    m_lastTablesInSyncInTree[0].clear();
    m_lastTablesInSyncInTree[1].clear();
    for (Sides *sides : {&m_lastSequences, &m_lastIndexes, &m_lastTriggers, &m_lastViews, &m_lastProcedures,
                         &m_lastEvents}) {
        (*sides)[0].clear();
        (*sides)[1].clear();
    }
    for (QList<DBSynchronizerPtr> &group : m_lastTablesInSyncInGroups)
        group.clear();
    // While this is false, setupSyncObjectsTrees and createDBObjectSynchronizationSQL return
    // without doing anything.
    m_hasLists = false;
}

// Null until a main synchronizer has been created; the same holds for the target's connection
// below, which every refresh asks for.
SyncConnectionPtr StructureSyncSQLGenerator::sourceConnection() const
{
    return m_synchronizer ? m_synchronizer->connectionFromUrl(m_synchronizer->url1()) : nullptr;
}

SyncConnectionPtr StructureSyncSQLGenerator::targetConnection() const
{
    return m_synchronizer ? m_synchronizer->connectionFromUrl(m_synchronizer->url2()) : nullptr;
}
