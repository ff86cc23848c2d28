// The rows and statements of one table part: the rows of both sides with their entities' statuses,
// merged into display order, each with the statements of the part's ALTER TABLE builder placed in
// the script; a table of one side only gives its DROP or CREATE statements instead.

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmTrigger.h"
#include "transfer/sync/SyncIdent.h"
#include "transfer/sync/structure/StructureSyncRows.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

namespace {

bool FieldsUrlPresent(const QVariant &url)
{
    return url.isValid() && !url.isNull();
}

// The status field of each compared entity kind.
struct FieldsStatusAccess
{
    // The getter and setter cast without a check, so they may be called only once this test has
    // accepted the object.
    std::function<bool(TAdmObject *)> is;
    std::function<int32_t(TAdmObject *)> get;
    std::function<void(TAdmObject *, int32_t)> set;
};

// Serves the kinds that keep their status in a plain member; columns use a getter and setter and
// so have an entry written out below.
template <class T> FieldsStatusAccess FieldsStatusField()
{
    return {[](TAdmObject *o) { return dynamic_cast<T *>(o) != nullptr; },
            [](TAdmObject *o) { return static_cast<T *>(o)->status; },
            [](TAdmObject *o, int32_t status) { static_cast<T *>(o)->status = status; }};
}

const QList<FieldsStatusAccess> &FieldsStatusAccesses()
{
    // Built once and constant from then on, so a pointer to an entry stays valid after
    // FieldsStatusAccessOf returns.
    static const QList<FieldsStatusAccess> accesses{
        {[](TAdmObject *o) { return dynamic_cast<TAdmFieldDef *>(o) != nullptr; },
         [](TAdmObject *o) {
             return static_cast<int32_t>(static_cast<TAdmFieldDef *>(o)->getChangeStatus());
         },
         [](TAdmObject *o, int32_t status) { static_cast<TAdmFieldDef *>(o)->setChangeStatus(status); }},
        FieldsStatusField<TAdmIndex>(),
        FieldsStatusField<TAdmForeignKeyDef>(),
        FieldsStatusField<TAdmTrigger>(),
        FieldsStatusField<TAdmPrimaryKeyDef>(),
        FieldsStatusField<TAdmConstraintDef>(),
    };
    return accesses;
}

// Takes the first entry whose cast accepts the object. A null object or another kind gives
// nullptr, which FieldsStatusOf turns into unchanged and FieldsSetStatus ignores.
const FieldsStatusAccess *FieldsStatusAccessOf(TAdmObject *object)
{
    for (const FieldsStatusAccess &access : FieldsStatusAccesses())
        if (object && access.is(object))
            return &access;
    return nullptr;
}

int32_t FieldsStatusOf(const QVariant &entity)
{
    TAdmObject *object = ModelObjectOfEntity(entity).get();
    const FieldsStatusAccess *access = FieldsStatusAccessOf(object);
    return access ? access->get(object) : StructureSyncUnchanged;
}

void FieldsSetStatus(const QVariant &entity, int32_t status)
{
    TAdmObject *object = ModelObjectOfEntity(entity).get();
    if (const FieldsStatusAccess *access = FieldsStatusAccessOf(object))
        access->set(object, status);
}

// Compares object identity, not names or content: the list has to hold the very object the entity
// holds, not an equal copy.
bool FieldsHoldsObject(const QVariantList &list, const QVariant &entity)
{
    const SyncModelObjectPtr object = ModelObjectOfEntity(entity);
    for (const QVariant &entry : list)
        if (ModelObjectOfEntity(entry) == object)
            return true;
    return false;
}

// Gives a list of one or none: a missing entity or one of another kind yields an empty list, which
// is how a builder sees that a side has nothing.
template <class T> QList<std::shared_ptr<T>> FieldsListOf(const QVariant &entity)
{
    if (auto typed = std::dynamic_pointer_cast<T>(ModelObjectOfEntity(entity)))
        return {typed};
    return {};
}

} // namespace

int32_t StructureEntityStatus(const QVariant &entity)
{
    return FieldsStatusOf(entity);
}

int64_t StructureSyncSQLGenerator::indexOfObject(int64_t number, bool sourceSide,
                                                 const QList<SyncStructQueryPtr> &rows)
{
    return StructureIndexOfRow(number, sourceSide, rows);
}

// Works from the positions stored by the last preparation, so it has to run before the part is
// prepared again and they are overwritten.
StructureSyncRange StructureSyncSQLGenerator::refreshRangeForDBSynchronizer(Synchronizer *synchronizer)
{
    auto *part = dynamic_cast<DBSynchronizerEx *>(synchronizer);
    if (!part)
        return {static_cast<uint64_t>(kStructureSyncNotFound), 0};
    return StructureRangeOfQueries(StructureQueriesOf(part->syncQueries()));
}

// The range counts in m_lastSyncQueries, so a range taken before another change to that list may
// no longer fit.
void StructureSyncSQLGenerator::replaceSyncQueriesInRange(StructureSyncRange range,
                                                          const QList<SyncStructQueryPtr> &queries)
{
    StructureReplaceQueriesInRange(&m_lastSyncQueries, range, queries);
}

// The synchronizer argument is unused: the placement rules read the query's owner, so setOwner has
// to come before this call.
void StructureSyncSQLGenerator::setSyncQueryPosition(DBSynchronizerEx *, QList<SyncStructQueryPtr> *script,
                                                     const SyncStructQueryPtr &query, int32_t status,
                                                     int32_t rowShift)
{
    StructurePlaceQuery(script, query, status, rowShift);
}

QStringList StructureSyncSQLGenerator::partStatements(DBSynchronizerEx *s, const QVariant &targetEntity,
                                                      const QVariant &sourceEntity) const
{
    DBStructureSyncDelegate::AlterTableArgs args;
    args.target =
        std::dynamic_pointer_cast<TAdmTable>(ModelObjectOfEntity(Synchronizer::lastEntityOfUrl(s->url2())));
    args.source =
        std::dynamic_pointer_cast<TAdmTable>(ModelObjectOfEntity(Synchronizer::lastEntityOfUrl(s->url1())));
    args.connection = s->connectionFromUrl(s->url2());
    args.sourceConnection = s->connectionFromUrl(s->url1());
    args.dropWithCascade = m_syncOptions.dropWithCascade;
    // An ALTER TABLE needs the table on both sides. When a whole table is created or dropped one
    // is missing, so its rows get no SQL of their own and only carry a position.
    if (!args.target || !args.source)
        return {};
    using D = DBStructureSyncDelegate;
    switch (s->tag()) {
    case StructureSyncTagColumns:
        return D::getAlterTableByFields(args, FieldsListOf<TAdmFieldDef>(targetEntity),
                                        FieldsListOf<TAdmFieldDef>(sourceEntity), false, s->partner(1));
    case StructureSyncTagPartIndexes:
        return D::getAlterTableByIndexes(args, FieldsListOf<TAdmIndex>(targetEntity),
                                         FieldsListOf<TAdmIndex>(sourceEntity));
    case StructureSyncTagPartForeignKeys:
        return D::getAlterTableByForeignKeys(args, FieldsListOf<TAdmForeignKeyDef>(targetEntity),
                                             FieldsListOf<TAdmForeignKeyDef>(sourceEntity));
    case StructureSyncTagPartTriggers:
        return D::getAlterTableByTriggers(args, FieldsListOf<TAdmTrigger>(targetEntity),
                                          FieldsListOf<TAdmTrigger>(sourceEntity));
    // A table has at most one primary key, so this builder takes single pointers, null for a side
    // without one, instead of lists.
    case StructureSyncTagPartPrimaryKey:
        return D::getAlterTableByPrimaryKey(
            args, std::dynamic_pointer_cast<TAdmPrimaryKeyDef>(ModelObjectOfEntity(targetEntity)),
            std::dynamic_pointer_cast<TAdmPrimaryKeyDef>(ModelObjectOfEntity(sourceEntity)));
    case StructureSyncTagPartUniques:
        return D::getAlterTableByUniques(args, FieldsListOf<TAdmConstraintDef>(targetEntity),
                                         FieldsListOf<TAdmConstraintDef>(sourceEntity));
    case StructureSyncTagPartChecks:
        return D::getAlterTableByChecks(args, FieldsListOf<TAdmConstraintDef>(targetEntity),
                                        FieldsListOf<TAdmConstraintDef>(sourceEntity));
    default:
        // Rules and exclusion constraints have no statements here.
        return {};
    }
}

// Handles a table that exists on one side only: no source URL means a DROP, otherwise the CREATE
// statements are made. False means that nothing was added and the caller goes on row by row with
// its script, which must not be null here.
bool StructureSyncSQLGenerator::prepareWholeTable(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script,
                                                  int32_t rowShift)
{
    // The connection comes from the main synchronizer because s has no target URL when its table
    // is still to be created.
    auto *main = dynamic_cast<DBSynchronizer *>(s->mainSynchronizer());
    const SyncConnectionPtr connection = main ? main->connectionFromUrl(main->url2()) : nullptr;
    if (!FieldsUrlPresent(s->url1())) {
        const auto *table =
            dynamic_cast<TAdmTable *>(ModelObjectOfEntity(Synchronizer::lastEntityOfUrl(s->url2())).get());
        if (!table || !connection)
            return false;
        const auto ident = [&](const QString &name) { return SyncIdent(name, connection.get()); };
        const QString cascade = m_syncOptions.dropWithCascade ? QStringLiteral(" CASCADE") : QString();
        QString statement;
        // Oracle takes the schema from the connection, PostgreSQL and SQL Server from the table's
        // holder. SQL Server's DROP TABLE knows no CASCADE, so dropWithCascade has no effect
        // there, nor in the default case.
        switch (connection->serverType()) {
        case kServerTypeOracle:
            statement =
                QStringLiteral("DROP TABLE %1.%2%3")
                    .arg(ident(connection->getDefaultSchema()), ident(table->name()),
                         m_syncOptions.dropWithCascade ? QStringLiteral(" CASCADE CONSTRAINT") : QString());
            break;
        case kServerTypePostgreSQL:
            statement = QStringLiteral("DROP TABLE %1.%2%3")
                            .arg(ident(table->holderName()), ident(table->name()), cascade);
            break;
        case kServerTypeSQLServer:
            statement =
                QStringLiteral("DROP TABLE %1.%2").arg(ident(table->holderName()), ident(table->name()));
            break;
        default:
            statement = QStringLiteral("DROP TABLE %1").arg(ident(table->name()));
            break;
        }
        auto query = std::make_shared<SyncStructQuery>();
        query->setOwner(s);
        query->setQuerySql(statement);
        query->setRowOfQuery(static_cast<int32_t>(script->size() + rowShift));
        script->append(query);
        s->syncQueryList() = {QVariant::fromValue(query)};
        return true;
    }
    const QList<QStringList> groups = createTableSqlFromSynchronizer(s, connection.get());
    // Statements of the first group take consecutive positions: with 4 in the script and rowShift
    // 0, two of them get 4 and 5. Later groups are listed in the script too but marked -2, so the
    // renumbering after a refresh passes them by.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        for (const QString &statement : groups.at(g)) {
            auto query = std::make_shared<SyncStructQuery>();
            query->setOwner(s);
            query->setQuerySql(statement);
            query->setRowOfQuery(g == 0 ? static_cast<int32_t>(script->size() + rowShift)
                                        : kStructureUnpositioned);
            script->append(query);
            s->syncQueryList().append(QVariant::fromValue(query));
        }
    }
    return true;
}

// Fills the row lists and writes each status into the entity itself, where prepareRow reads it
// back. The source side goes first so that the target pass can find its rows.
void StructureSyncSQLGenerator::buildRowLists(DBSynchronizerEx *s)
{
    for (int side = 0; side < 2; ++side) {
        QVariantList &rows = s->syncFieldsInUrl(side);
        // A side that already has rows keeps them, and its entities keep their statuses.
        if (!rows.isEmpty())
            continue;
        const QList<SyncStructQueryPtr> other = StructureQueriesOf(s->syncFieldsInUrl(1 - side));
        const QVariantList &entities = s->entitiesInUrl(side);
        for (qsizetype j = 0; j < entities.size(); ++j) {
            const QVariant &entity = entities.at(j);
            int32_t status = StructureSyncUnchanged;
            // A change can concern either side, so it is tested first; deleteInfo then applies to
            // target entities only and insertInfo to source entities only.
            if (SyncStructQuery::FindField(entity, s->changeInfo()) >= 0)
                status = StructureSyncChanged;
            else if (side == 1 && FieldsHoldsObject(s->deleteInfo(), entity))
                status = StructureSyncOnlyInTarget;
            else if (side == 0 && FieldsHoldsObject(s->insertInfo(), entity))
                status = StructureSyncOnlyInSource;
            FieldsSetStatus(entity, status);
            const int64_t found = StructureIndexOfRow(j, side == 0, other);
            // A row that already reports j as its index on this side is shared, not made anew:
            // StructureMergeRows knows a matched pair by the same pointer in both lists.
            SyncStructQueryPtr row =
                found == kStructureSyncNotFound ? std::make_shared<SyncStructQuery>() : other.at(found);
            row->setOwner(s);
            if (side == 0)
                row->setRowOfLeftField(static_cast<int32_t>(j));
            else
                row->setRowOfRightField(static_cast<int32_t>(j));
            rows.append(QVariant::fromValue(row));
        }
    }
}

// Makes a row's statements from the status left in its entity. The row holds the first statement;
// further ones become queries of their own with the same two indexes, so they lead back to the
// same entities.
void StructureSyncSQLGenerator::prepareRow(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *script,
                                           const SyncStructQueryPtr &row, bool targetOnly, bool again,
                                           int32_t rowShift)
{
    const QVariant entity = targetOnly ? row->rightField() : row->leftField();
    const int32_t status = FieldsStatusOf(entity);
    if (status == StructureSyncUnchanged) {
        // The -1 lets StructureRangeOfQueries skip the row instead of seeing a break in the block.
        row->setRowOfQuery(kStructureNoStatement);
        return;
    }
    // An invalid QVariant tells partStatements that a side has no entity: a target-only row passes
    // its target entity and no source.
    const QVariant targetEntity = row->rowOfRightField() >= 0 ? row->rightField() : QVariant();
    const QStringList statements = partStatements(s, targetEntity, targetOnly ? QVariant() : entity);
    row->setQuerySql(statements.value(0, QString("")));
    // The first statement of a changed entity is placed like a drop.
    setSyncQueryPosition(s, script, row,
                         again || status != StructureSyncChanged ? status : StructureSyncOnlyInTarget,
                         rowShift);
    for (qsizetype i = 1; i < statements.size(); ++i) {
        auto further = std::make_shared<SyncStructQuery>();
        further->setQuerySql(statements.at(i));
        further->setOwner(s);
        further->setRowOfLeftField(row->rowOfLeftField());
        further->setRowOfRightField(row->rowOfRightField());
        // With three or more statements the row's partner ends up as the last one, while each
        // further statement points back to the row.
        row->setPartner(further.get());
        further->setPartner(row.get());
        // If a changed index gives two statements, the first preparation puts one at the start of
        // the table's block and the other at the end of the script. A second preparation appends
        // both in order.
        setSyncQueryPosition(s, script, further, again ? status : StructureSyncChanged, rowShift);
        (s->syncQueryList().isEmpty() ? s->syncFields() : s->syncQueryList())
            .append(QVariant::fromValue(further));
    }
}

// Prepares one part. A table of one side first gets its whole-table statements; then the rows are
// built and merged, or reused if they exist, and prepareRow makes and places their statements.
void StructureSyncSQLGenerator::PrepareForSynchronizedFields(DBSynchronizerEx *s,
                                                             QList<SyncStructQueryPtr> *script,
                                                             int32_t rowShift)
{
    if (!s)
        return;
    // Only the columns part does this, so the table is created or dropped once and not again by
    // its other parts.
    if (script && s->tag() == StructureSyncTagColumns &&
        (!FieldsUrlPresent(s->url1()) || !FieldsUrlPresent(s->url2()))) {
        if (prepareWholeTable(s, script, rowShift)) {
            // From here the rows only point at the table's statement. After a DROP is appended to
            // a script of 5 with rowShift 0, the new shift is 0 + 6 - 1 = 5, the DROP's position,
            // and without a script StructurePlaceQuery gives a column row just that number.
            rowShift = static_cast<int32_t>(rowShift + script->size() - 1);
            script = nullptr;
        }
    }
    if (!s->syncFields().isEmpty()) {
        // A second preparation: the rows stay, their statements are made again and the further
        // statements of the first one give way to the new ones.
        QList<SyncStructQueryPtr> rows;
        QVariantList kept;
        const QList<SyncStructQueryPtr> side0 = StructureQueriesOf(s->syncFieldsInUrl(0));
        const QList<SyncStructQueryPtr> side1 = StructureQueriesOf(s->syncFieldsInUrl(1));
        for (const SyncStructQueryPtr &entry : StructureQueriesOf(s->syncFields()))
            if (side0.contains(entry) || side1.contains(entry)) {
                rows.append(entry);
                kept.append(QVariant::fromValue(entry));
            }
        // Trimmed before the loop because prepareRow may append new further statements to this
        // list; the loop runs over a separate one and is not disturbed.
        s->syncFields() = kept;
        for (const SyncStructQueryPtr &row : rows)
            prepareRow(s, script, row, row->rowOfLeftField() < 0, true, rowShift);
        return;
    }
    buildRowLists(s);
    for (const StructureMergedRow &merged : StructureMergeRows(StructureQueriesOf(s->syncFieldsInUrl(0)),
                                                               StructureQueriesOf(s->syncFieldsInUrl(1)))) {
        // Appended before prepareRow, so that further statements added to the same list come after
        // their row.
        s->syncFields().append(QVariant::fromValue(merged.row));
        prepareRow(s, script, merged.row, merged.targetOnly, false, rowShift);
    }
}
