/*
 * Turns the differences between a source and a target Oracle schema into statements that run on
 * the target connection. Each synchronizer carries two URLs, the first for the source side and the
 * second for the target side; the main synchronizer above it supplies the target connection and
 * schema. The generating methods cast the model object out of a URL or difference entry, point it
 * at the target schema, let the model build its SQL, and append the result to the script. Many of
 * these edits are made in place on shared model objects, so the order of reading a name, changing
 * it and building SQL matters. A separate path renders objects as text for display and adds
 * nothing to the script.
 */
#include "transfer/sync/structure/StructureSyncSQLGenerator_oracle.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnectionBase.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmView_oracle.h"
#include "transfer/sync/SyncIdent.h"

#include <optional>

namespace {

bool OracleUrlPresent(const QVariant &url)
{
    return url.isValid() && !url.isNull();
}

// Yields null when the entity holds an object of another type, so callers use the cast itself as
// the test for the kind of object they handle.
template <class T> std::shared_ptr<T> OracleObjectOf(const QVariant &entity)
{
    return std::dynamic_pointer_cast<T>(ModelObjectOfEntity(entity));
}

template <class T> std::shared_ptr<T> OracleLastOf(const QVariant &url)
{
    return OracleObjectOf<T>(Synchronizer::lastEntityOfUrl(url));
}

// The synchronizer over the two schemas that the part or object synchronizer descends from.
DBSynchronizer *OracleKindOf(const DBSynchronizer &s)
{
    // Null when the main synchronizer is of another type; the helpers below turn that into a null
    // connection or an empty schema name, and callers stop on the former.
    return dynamic_cast<DBSynchronizer *>(s.mainSynchronizer());
}

SyncConnectionPtr OracleTargetConnection(const DBSynchronizer &s)
{
    DBSynchronizer *kind = OracleKindOf(s);
    return kind ? kind->connectionFromUrl(kind->url2()) : nullptr;
}

// The target side's schema: the last entity of the kind synchronizer's second URL.
QString OracleTargetSchema(const DBSynchronizer &s)
{
    DBSynchronizer *kind = OracleKindOf(s);
    // Reads the entity as plain text, because the last entity of this URL is the schema's name;
    // OracleNameOf is for entities that hold a model object.
    return kind ? Synchronizer::lastEntityOfUrl(kind->url2()).toString() : QString();
}

QString OracleNameOf(const QVariant &entity)
{
    // A missing object and an object without a name both give an empty string, which then takes
    // part in name comparisons like any other name.
    auto *named = dynamic_cast<TAdmNamedObject *>(ModelObjectOfEntity(entity).get());
    return named ? named->name() : QString();
}

// Puts storage attributes and tablespaces at fixed values. When a comparison is to ignore them,
// both sides must go through this, or the side left alone would still differ and produce a
// statement. The table's overflow segment has its own pair of values, so it is reset as well.
void OracleDefaultPhysical(TAdmTable &table)
{
    table.setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    table.setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    table.setTableSpace(QString(""));
    table.setOverflowTablespace(QString(""));
}

void OracleDefaultPhysical(TAdmIndex_oracle &index)
{
    index.setPhyAttrs(TAdmPhysicalAttributes());
    index.setTablespace(QString(""));
}

// Renames a shared holder for the statements built while it lives, and back.
class OracleHolderRename
{
public:
    // A null holder makes the whole object a no-op, so callers need not test for one. The old name
    // is read before the new one is set, since the holder keeps just one.
    OracleHolderRename(const std::shared_ptr<TAdmSchema> &holder, const QString &name) : m_holder(holder)
    {
        if (m_holder) {
            m_name = m_holder->name();
            m_holder->setName(name);
        }
    }
    ~OracleHolderRename()
    {
        // Runs at the end of the enclosing scope, on early returns too. Two renames of one holder
        // must nest, so that the inner one restores first and the outer one puts the original name
        // back last.
        if (m_holder)
            m_holder->setName(m_name);
    }
    // A copy would restore the name a second time, possibly after someone else had set a new one.
    OracleHolderRename(const OracleHolderRename &) = delete;
    OracleHolderRename &operator=(const OracleHolderRename &) = delete;

private:
    // Shared ownership keeps the schema alive until the destructor has written the name back.
    std::shared_ptr<TAdmSchema> m_holder;
    QString m_name;
};

QString OracleWithoutLineBreaks(QString text)
{
    // The pair has to go first: "a\r\nb" becomes "a b" this way, while replacing the single
    // characters first would leave two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Builds the clauses in a fixed order so that equal sequences give equal text. For a sequence S
// with increment 1, minimum 1, no maximum, a cache of 20 and neither cycle nor order, the parts
// are SEQUENCE S INCREMENT BY 1 MINVALUE 1 NOCYCLE CACHE 20 NOORDER.
QString OracleSequenceText(const TAdmSequence &q, const SQLContext *c)
{
    // Drops the whole clause, keyword included, when there is no value, so no keyword is left
    // without its number.
    const auto unlessEmpty = [](const char *format, const QString &value) {
        return value.isEmpty() ? QString() : QString::fromLatin1(format).arg(value);
    };
    // Three outcomes: NOCACHE without a cache, CACHE with its size, and no clause at all when a
    // cache is set but its size is empty.
    const QString cache = q.hasCache() ? unlessEmpty(" CACHE %1", q.cache()) : QStringLiteral(" NOCACHE");
    return QStringLiteral("SEQUENCE %1%2%3%4%5%6%7")
        .arg(FormatIdent(q.name(), c), unlessEmpty(" INCREMENT BY %1", q.incrementBy()),
             unlessEmpty(" MAXVALUE %1", q.maxValue()), unlessEmpty(" MINVALUE %1", q.minValue()),
             q.cycle() ? QStringLiteral(" CYCLE") : QStringLiteral(" NOCYCLE"), cache,
             q.order() ? QStringLiteral(" ORDER") : QStringLiteral(" NOORDER"));
}

QString OracleIndexText(const TAdmIndex_oracle &index, const SQLContext *c)
{
    QString columns;
    for (const QVariant &entry : index.columns) {
        const QVariantMap column = entry.toMap();
        // The text so far is passed as an argument in the same call as the new parts, which Qt
        // substitutes in one pass, so a percent sign inside an earlier column name is not taken
        // for a placeholder. Columns A ASC and B DESC build up to "A ASC,B DESC,".
        columns = QStringLiteral("%1%2 %3,")
                      .arg(columns, FormatIdent(column.value("column").toString(), c),
                           column.value("order").toString());
    }
    // Takes off the comma that follows the last column; an index with no columns has none to
    // remove.
    if (!columns.isEmpty())
        columns.chop(1);
    QString parallel;
    // A degree of 0 gives noparallel, 4 gives parallel 4, and exactly 1 adds nothing.
    if (index.degree() < 1)
        parallel = QStringLiteral(" noparallel");
    else if (index.degree() > 1)
        parallel = QStringLiteral(" parallel %1").arg(index.degree());
    return QStringLiteral("%1 INDEX %2 on %3.%4(%5) %6")
        .arg(index.typeInString(), FormatIdent(index.name(), c), FormatIdent(index.tableSchema(), c),
             FormatIdent(index.tableName(), c), columns, parallel);
}

QString OracleTriggerText(const TAdmTrigger_oracle &t, const SQLContext *c)
{
    QStringList events;
    QString object;
    const QString base = t.baseObjectType();
    // Triggers on a table or view take their events from three flags, in the fixed order insert,
    // delete, update, so the same set gives the same text on both sides: insert and update on
    // gives "INSERT OR UPDATE".
    if (base == QLatin1String("TABLE") || base == QLatin1String("VIEW")) {
        const struct
        {
            bool on;
            const char *word;
        } kinds[] = {{t.insertEvent(), "INSERT"}, {t.deleteEvent(), "DELETE"}, {t.updateEvent(), "UPDATE"}};
        for (const auto &k : kinds)
            if (k.on)
                events << QString::fromLatin1(k.word);
        object = QStringLiteral("%1.%2").arg(FormatIdent(t.tableOwner(), c), FormatIdent(t.tableName(), c));
    } else {
        // For other base types the event words come ready-made from this list. The object is then
        // the owning schema, or the word DATABASE for anything that is not a schema.
        events = t.updateOfColumnList();
        object =
            base == QLatin1String("SCHEMA") ? FormatIdent(t.tableOwner(), c) : QStringLiteral("DATABASE");
    }
    return QStringLiteral("TRIGGER %1 %2 %3 ON %4%5 %6 %7")
        .arg(FormatIdent(t.name(), c), t.before() ? QStringLiteral("BEFORE") : QStringLiteral("AFTER"),
             events.join(QStringLiteral(" OR ")), object,
             t.forEachStatement() ? QString() : QStringLiteral(" FOR EACH ROW"),
             t.enabled() ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE"),
             OracleWithoutLineBreaks(t.statement()));
}

QString OracleViewText(const TAdmView &view, const SQLContext *c)
{
    const QString constraint = view.constraintName();
    // Line breaks in the query become spaces to keep the text on one line, and the constraint
    // clause appears just when a name is set.
    return QStringLiteral("VIEW %1 %2%3")
        .arg(FormatIdent(view.name(), c), OracleWithoutLineBreaks(view.text()),
             constraint.isEmpty() ? QString() : QStringLiteral(" CONSTRAINT %1").arg(constraint));
}

// What a schema-object synchronizer asks for: the object only in the target to drop, or the source's
// object to create (inserted) or to bring the target version to.
struct OracleObjectChange
{
    SyncConnectionPtr connection;
    // Valid for a drop, in which case source stays unset; callers therefore test this first and
    // return before looking at source.
    QVariant dropped;
    QVariant source;
    // When false with a source set, the object exists on both sides and callers load the target
    // version from the second URL.
    bool inserted = false;
};

// Reduces a synchronizer to a single action, or to nothing when it is null, has neither URL, has
// no target connection or shows no difference. Callers rely on a returned change having a non-null
// connection.
std::optional<OracleObjectChange> OracleChangeOf(DBSynchronizerEx *s, const QList<SyncStructQueryPtr> *script)
{
    if (!s || !script || (!OracleUrlPresent(s->url1()) && !OracleUrlPresent(s->url2())))
        return std::nullopt;
    OracleObjectChange change;
    change.connection = OracleTargetConnection(*s);
    if (!change.connection)
        return std::nullopt;
    // Deletion wins over insertion, and insertion over change. The first entry of the chosen list
    // is the one used, as a synchronizer at this level stands for one object.
    if (!s->deleteInfo().isEmpty()) {
        change.dropped = s->deleteInfo().first();
        return change;
    }
    change.inserted = !s->insertInfo().isEmpty();
    if (!change.inserted && s->changeInfo().isEmpty())
        return std::nullopt;
    change.source = change.inserted ? s->insertInfo().first() : s->changeInfo().first();
    return change;
}

} // namespace

// Adds one node for each kind of object whose comparison is switched on. The array order is the
// order in which the nodes are added, and a kind that is switched off gets no node.
void StructureSyncSQLGenerator_oracle::setupExtraSyncNodeArray()
{
    const StructureSyncOptions o = syncOptions();
    const struct
    {
        bool when;
        const char *key;
        int32_t typeId;
    } nodes[] = {{o.compareProcFunc, "procedureandfunction", kTypeIdProcedure},
                 {o.compareIndexes, "indexes", kTypeIdIndex},
                 {o.compareSequences, "sequences", kTypeIdSequence},
                 {o.compareTriggers, "triggers", kTypeIdTrigger}};
    for (const auto &node : nodes)
        if (node.when)
            appendSyncNode(node.key, node.typeId);
}

std::shared_ptr<TAdmSchema>
StructureSyncSQLGenerator_oracle::targetHolder(const QString &name, const SyncConnectionPtr &connection)
{
    std::shared_ptr<TAdmSchema> holder = TAdmSchema::GetInstanceByContext(connection);
    holder->setName(name);
    holder->setSQLConnection(connection);
    // The list holds a reference for as long as the generator lives, whatever the object pointed
    // at this schema does with its own. There is no lookup by name, so each call adds an entry.
    m_targetHolders.append(holder);
    return holder;
}

void StructureSyncSQLGenerator_oracle::appendObjectStatements(DBSynchronizerEx *s,
                                                              const QStringList &statements,
                                                              QList<SyncStructQueryPtr> *script)
{
    // Lets callers pass on what a model returned without checking it: an empty string means there
    // is nothing to run and adds no query.
    for (const QString &statement : statements)
        if (!statement.isEmpty())
            appendSyncQuery(s, statement, script);
}

void StructureSyncSQLGenerator_oracle::appendDrop(DBSynchronizerEx *s, const QString &kind,
                                                  const QString &schema, const QString &name,
                                                  const SyncConnectionPtr &connection,
                                                  QList<SyncStructQueryPtr> *script)
{
    // Schema and name are formatted as identifiers for the target connection, but kind goes in as
    // it is, so it must be an SQL keyword such as INDEX or TRIGGER.
    appendObjectStatements(
        s,
        {QStringLiteral("DROP %1 %2.%3")
             .arg(kind, SyncIdent(schema, connection.get()), SyncIdent(name, connection.get()))},
        script);
}

// Returns up to two groups: the statements that create the table, then one with its foreign keys
// if those are compared. Keeping the keys apart lets a caller run them once the tables they refer
// to exist. An empty result means the source table, the target connection or the comparison flags
// could not be found.
QList<QStringList> StructureSyncSQLGenerator_oracle::createTableSqlFromSynchronizer(DBSynchronizerEx *s,
                                                                                    SQLConnectionBase *)
{
    const std::shared_ptr<TAdmTable_oracle> table = OracleLastOf<TAdmTable_oracle>(s->url1());
    const SyncConnectionPtr connection = OracleTargetConnection(*s);
    if (!table || !connection)
        return {};
    const std::shared_ptr<TAdmSchema> holder = table->holder();
    // Must be read before the rename below. Once the holder carries the target's name, the foreign
    // key loop could no longer tell which references point into the source schema.
    const QString sourceSchema = holder ? holder->name() : QString();
    DBStructureSyncDelegate *flags = delegate();
    // The main synchronizer's own delegate takes precedence over the generator's. This is settled
    // before the table is touched, so a return for want of flags leaves the model as it was.
    if (auto *kind = OracleKindOf(*s))
        if (auto *own = dynamic_cast<DBStructureSyncDelegate *>(kind->delegate()))
            flags = own;
    if (!flags)
        return {};
    table->setNewTable(true);
    table->setConnection(connection);
    // Lives until the method returns, so both the creation statements and the later foreign key
    // statement are built under the target connection's default schema.
    OracleHolderRename rename(holder, connection->getDefaultSchema());
    for (const TAdmFieldDefPtr &column : table->GetFieldDefs())
        column->setSQLContext(connection);
    // Parts that are not compared are taken out of the table itself, so the SQL built below leaves
    // them out. The primary key stays as an object but loses its columns; unique and check
    // constraints are removed whole.
    if (!flags->comparePrimaryKeys)
        if (const TAdmPrimaryKeyDefPtr key = table->primaryKeyDef())
            key->removeAllColumns();
    if (!flags->compareUniques)
        for (const TAdmConstraintDefPtr &unique : table->GetUniqueDefs())
            table->removeUnique(unique);
    if (!flags->compareChecks)
        for (const TAdmConstraintDefPtr &check : table->GetCheckDefs())
            table->removeCheck(check);
    // Foreign keys go even when they are compared, because the first group must not contain them;
    // they are read again from the partner synchronizer below.
    for (const TAdmForeignKeyDefPtr &key : table->GetForeignKeyDefs())
        table->removeForeignKey(key);
    if (!flags->compareTablespaceAndPhyAttr)
        OracleDefaultPhysical(*table);

    QStringList first, other;
    table->PrepareAlterSQL(&first, &other, nullptr);
    QList<QStringList> groups{first + other};
    if (flags->compareForeignKeys) {
        // The first group has created the table by now, so the keys have to be built as additions
        // to an existing table.
        table->setNewTable(false);
        if (DBSynchronizerEx *keys = s->partner(2))
            for (const QVariant &entity : keys->entitiesInUrl(0))
                if (auto key = OracleObjectOf<TAdmForeignKeyDef>(entity))
                    table->addForeignKey(key);
        for (const TAdmForeignKeyDefPtr &key : table->GetForeignKeyDefs()) {
            // Marks the key as one to add, whatever state it was loaded with.
            key->status = ChangeStatusNew;
            // A key to a table of the same schema refers to the table the script makes beside it.
            const NonFlattenPath &path = key->referTable;
            // Index -2 counts from the end and is the schema part. With source schema A, the path
            // A.DEPT shrinks to DEPT and so resolves in the target schema, while C.DEPT keeps its
            // schema. A path with a single component has no schema to strip.
            if (path.numComponents() >= 2 && path.pathComponentAtIndex(-2) == sourceSchema)
                key->referTable = NonFlattenPath(QStringList{path.lastPathComponent()});
        }
        const QString keys = table->GetAddChangeForeignKeySQL(nullptr);
        if (!keys.isEmpty())
            groups.append(QStringList{keys});
    }
    return groups;
}

// Compares two versions of one table, t and o, found by name in the main synchronizer's lists. SQL
// is built from t as the wanted form, with o as the form to change or drop. Columns and
// constraints are not handled here unless the table has to be recreated.
void StructureSyncSQLGenerator_oracle::PrepareForSynchronizedTables(DBSynchronizerEx *s,
                                                                    QList<SyncStructQueryPtr> *script)
{
    DBSynchronizer *kind = s ? OracleKindOf(*s) : nullptr;
    if (!kind || !script)
        return;
    const QString targetName = OracleNameOf(Synchronizer::lastEntityOfUrl(s->url2()));
    const QString sourceName = OracleNameOf(Synchronizer::lastEntityOfUrl(s->url1()));
    const SyncConnectionPtr connection = kind->connectionFromUrl(kind->url2());
    // The delegate's setting applies when there is a delegate; otherwise the generator's options
    // decide.
    const bool physical =
        delegate() ? delegate()->compareTablespaceAndPhyAttr : syncOptions().compareTablespaceAndPhyAttr;
    const auto ident = [&](const QString &name) { return SyncIdent(name, connection.get()); };
    for (const QVariant &entry : kind->tableInfo()) {
        const std::shared_ptr<TAdmTable> t = OracleObjectOf<TAdmTable>(entry);
        if (!t || t->name() != targetName)
            continue;
        // Recorded as soon as t is found, so the synchronizer carries its table entry even if no
        // counterpart turns up and no statement follows.
        s->tableInfo() = {entry};
        std::shared_ptr<TAdmTable> o;
        // There is no early exit, so if several entries share the name, the last one is used.
        for (const QVariant &changed : kind->changeInfo())
            if (OracleNameOf(changed) == sourceName)
                o = OracleObjectOf<TAdmTable>(changed);
        if (!o)
            continue;
        // Both versions are reset before any SQL is built, so that storage settings cancel out in
        // the comparisons that follow.
        if (!physical) {
            OracleDefaultPhysical(*t);
            OracleDefaultPhysical(*o);
        }
        QStringList statements;
        // With equal table types the differences can be made by ALTER statements; with different
        // ones the table is dropped and created anew, as in going from a normal to an
        // index-organized table.
        if (o->tableTypeID() == t->tableTypeID()) {
            const QString prefix =
                QStringLiteral("ALTER TABLE %1.%2 ").arg(ident(o->holderName()), ident(t->name()));
            const QStringList options = t->GetTableOptionsSQL(o.get());
            const QString external = t->GetAddChangeExternalPropertiesSQL(o.get());
            const QString organized = t->GetAddChangeIndexOrganizedSQL(o.get());
            QString comment;
            {
                // The comment statement takes its schema from the holder's name, so the rename
                // covers just this call. The prefix above already names its schema explicitly.
                OracleHolderRename rename(t->holder(), OracleTargetSchema(*s));
                comment = t->GetTableCommentSQL(o.get());
            }
            // The pieces were built regardless of type; these tests choose the ones that fit. A
            // normal table gets one ALTER for each option, and the comment is a full statement
            // that takes no prefix.
            if (t->tableTypeID() == kTableTypeNormal)
                for (const QString &option : options)
                    statements << prefix + option;
            if (t->tableTypeID() == kTableTypeIndexOrganized && !organized.isEmpty())
                statements << prefix + organized;
            if (t->tableTypeID() != kTableTypeExternal && !comment.isEmpty())
                statements << comment;
            if (t->tableTypeID() == kTableTypeExternal && !external.isEmpty())
                statements << QStringLiteral("%1 %2").arg(prefix, external);
        } else {
            statements << QStringLiteral("DROP TABLE %1.%2%3")
                              .arg(ident(o->holderName()), ident(o->name()),
                                   syncOptions().dropWithCascade ? QStringLiteral(" CASCADE CONSTRAINT")
                                                                 : QString());
            // The drop is already first in the list, so the table must be built as new, in full
            // and not as a difference. The rename stays active until the statements have been
            // collected.
            t->setNewTable(true);
            OracleHolderRename rename(t->holder(), OracleTargetSchema(*s));
            QStringList first, other;
            t->PrepareAlterSQL(&first, &other, false, true, nullptr);
            statements += first + other;
        }
        for (const QString &statement : statements) {
            // Skipping here also protects the flag set below: last() must be the query just
            // appended, and an empty statement would append none.
            if (statement.isEmpty())
                continue;
            appendSyncQuery(s, statement, script);
            script->last()->setTableQuery(true);
        }
    }
}

void StructureSyncSQLGenerator_oracle::PrepareForSynchronizedProcedures(DBSynchronizerEx *s,
                                                                        QList<SyncStructQueryPtr> *script)
{
    const std::optional<OracleObjectChange> change = OracleChangeOf(s, script);
    DBSynchronizer *kind = s ? OracleKindOf(*s) : nullptr;
    if (!change || !kind)
        return;
    SQLConnectionBase *connection = change->connection.get();
    // The second element of the target URL is the schema the routine belongs to; a shorter URL
    // gives an empty string.
    const QString targetDatabase = kind->url2().toList().value(1).toString();
    if (change->dropped.isValid()) {
        if (auto routine = OracleObjectOf<TAdmStoredProc>(change->dropped))
            appendDrop(s, routine->procedureType(), targetDatabase, routine->name(), change->connection,
                       script);
        return;
    }
    auto routine = OracleObjectOf<TAdmStoredProc>(change->source);
    if (!routine)
        return;
    // A missing target version does not end the method, since the statement is a CREATE OR REPLACE
    // whether or not the routine exists.
    const auto loaded = change->inserted ? nullptr : OracleLastOf<TAdmStoredProc>(s->url2());
    routine->setDb(targetDatabase);
    const QString text = routine->GetAddChangeSQL(loaded.get(), QString(), connection, true);
    // The test has to come before the prefix is added; afterwards the text would never be empty
    // and appendObjectStatements could not skip it.
    if (!text.isEmpty())
        appendObjectStatements(s, {QStringLiteral("CREATE OR REPLACE %1").arg(text)}, script);
}

void StructureSyncSQLGenerator_oracle::PrepareForSynchronizedTriggers(DBSynchronizerEx *s,
                                                                      QList<SyncStructQueryPtr> *script)
{
    const std::optional<OracleObjectChange> change = OracleChangeOf(s, script);
    if (!change)
        return;
    if (change->dropped.isValid()) {
        if (auto trigger = OracleObjectOf<TAdmTrigger>(change->dropped))
            appendDrop(s, "TRIGGER", trigger->owner(), trigger->name(), change->connection, script);
        return;
    }
    auto source = OracleObjectOf<TAdmTrigger_oracle>(change->source);
    const auto loaded = change->inserted ? nullptr : OracleLastOf<TAdmTrigger_oracle>(s->url2());
    // Works on a copy, because the owner, table owner and holder are all rewritten below and the
    // source trigger must keep its own.
    auto copy = source ? std::dynamic_pointer_cast<TAdmTrigger_oracle>(source->copy()) : nullptr;
    if (!copy || (!change->inserted && !loaded))
        return;
    // A new trigger goes to the target schema, a changed one stays with the owner it already has
    // there. With source schema A and target B, a trigger of A on a table of A moves to a table of
    // B, but one on a table of C stays on C.
    const QString owner = change->inserted ? OracleTargetSchema(*s) : loaded->owner();
    // A trigger on its own schema's table goes on the target schema's table; another table keeps its owner.
    if (copy->tableOwner() == copy->owner())
        copy->setTableOwner(owner);
    // Has to follow the comparison of the table owner with the old owner; set earlier, it would
    // make that test fail for triggers on their own schema's table.
    copy->setOwner(owner);
    copy->setHolder(change->inserted ? targetHolder(owner, change->connection) : loaded->holder());
    appendObjectStatements(s, copy->GetAddChangeSQL(loaded.get(), QString(), true), script);
}

void StructureSyncSQLGenerator_oracle::PrepareForSynchronizedSequences(DBSynchronizerEx *s,
                                                                       QList<SyncStructQueryPtr> *script)
{
    const std::optional<OracleObjectChange> change = OracleChangeOf(s, script);
    if (!change)
        return;
    if (change->dropped.isValid()) {
        if (auto sequence = OracleObjectOf<TAdmSequence>(change->dropped)) {
            // A sequence has its schema in its holder, not in an owner field as triggers and
            // indexes do.
            const auto holder = sequence->holder();
            appendDrop(s, "SEQUENCE", holder ? holder->name() : QString(), sequence->name(),
                       change->connection, script);
        }
        return;
    }
    auto sequence = OracleObjectOf<TAdmSequence>(change->source);
    const auto loaded = change->inserted ? nullptr : OracleLastOf<TAdmSequence>(s->url2());
    if (!sequence || (!change->inserted && !loaded))
        return;
    // The holder decides which schema the statement names. It is replaced on the source sequence
    // itself, not on a copy, so later readers of that object see the target's holder.
    if (change->inserted)
        sequence->setHolder(targetHolder(OracleTargetSchema(*s), change->connection));
    else
        sequence->setHolder(loaded->holder());
    appendObjectStatements(s, {sequence->GetAddChangeSQL(loaded.get(), QString())}, script);
}

void StructureSyncSQLGenerator_oracle::PrepareForSynchronizedIndexes(DBSynchronizerEx *s,
                                                                     QList<SyncStructQueryPtr> *script)
{
    const std::optional<OracleObjectChange> change = OracleChangeOf(s, script);
    if (!change)
        return;
    if (change->dropped.isValid()) {
        if (auto index = OracleObjectOf<TAdmIndex_oracle>(change->dropped))
            appendDrop(s, "INDEX", index->owner(), index->name(), change->connection, script);
        return;
    }
    auto source = OracleObjectOf<TAdmIndex_oracle>(change->source);
    const auto loaded = change->inserted ? nullptr : OracleLastOf<TAdmIndex_oracle>(s->url2());
    // The clone is tied to the target connection, and the rewriting below leaves the source index
    // unchanged, so its owner and name can still be read from it.
    auto copy = source ? std::dynamic_pointer_cast<TAdmIndex_oracle>(
                             source->cloneIndexWithConnection(change->connection))
                       : nullptr;
    if (!copy || (!change->inserted && !loaded))
        return;
    const QString owner = change->inserted ? OracleTargetSchema(*s) : loaded->owner();
    copy->setHolder(targetHolder(owner, change->connection));
    const QString sourceOwner = source->owner();
    // Follows the table into the target schema just when the index and its table share a schema;
    // an index on another schema's table keeps that table.
    if (copy->tableSchema() == sourceOwner)
        copy->setTableSchema(owner);
    // A newly created index may join tables of the source schema, so all three join lists are
    // moved over by the same rule: entries naming the source owner change, others stay.
    if (change->inserted)
        for (QVariantList *joins :
             {&copy->joinColumns(), &copy->joinLeftColumns(), &copy->joinRightColumns()})
            for (QVariant &entry : *joins) {
                // toMap() returns a copy, so the changed map has to be assigned back to the list
                // entry to take effect.
                QVariantMap join = entry.toMap();
                if (join.value("schema").toString() == sourceOwner) {
                    join.insert("schema", owner);
                    entry = join;
                }
            }
    copy->setOwner(owner);
    // The loaded version is reset too, when there is one, since resetting the clone alone would
    // show up as a storage change.
    if (!syncOptions().compareTablespaceAndPhyAttr) {
        OracleDefaultPhysical(*copy);
        if (loaded)
            OracleDefaultPhysical(*loaded);
    }
    appendObjectStatements(s, copy->getAddChangeSQL(loaded.get(), source->name()), script);
}

void StructureSyncSQLGenerator_oracle::syncExtraObjects()
{
    using Sides = QList<DBSynchronizerPtr> (StructureSyncSQLGenerator::*)(bool) const;
    using Prepare =
        void (StructureSyncSQLGenerator_oracle::*)(DBSynchronizerEx *, QList<SyncStructQueryPtr> *);
    // Pairs the method that lists the synchronizers of a kind with the one that writes their
    // statements. Kinds are processed in array order: indexes, sequences, then triggers.
    const struct
    {
        Sides sides;
        Prepare prepare;
    } kinds[] = {
        {&StructureSyncSQLGenerator::lastIndexesInSyncInTree,
         &StructureSyncSQLGenerator_oracle::PrepareForSynchronizedIndexes},
        {&StructureSyncSQLGenerator::lastSequencesInSyncInTree,
         &StructureSyncSQLGenerator_oracle::PrepareForSynchronizedSequences},
        {&StructureSyncSQLGenerator::lastTriggersInSyncInTree,
         &StructureSyncSQLGenerator_oracle::PrepareForSynchronizedTriggers},
    };
    QList<SyncStructQueryPtr> *script = &syncQueries();
    for (const auto &k : kinds) {
        // The first pass takes all synchronizers listed for true. The second takes just those
        // without a source URL, which are the objects to drop, so an object present on both sides
        // is not scripted again. A failed cast passes null, which the called methods accept.
        for (const DBSynchronizerPtr &s : (this->*k.sides)(true))
            (this->*k.prepare)(dynamic_cast<DBSynchronizerEx *>(s.get()), script);
        for (const DBSynchronizerPtr &s : (this->*k.sides)(false))
            if (!OracleUrlPresent(s->url1()))
                (this->*k.prepare)(dynamic_cast<DBSynchronizerEx *>(s.get()), script);
    }
}

// Returns false, leaving value untouched, when neither side holds a supported object. True means
// value was set, even if the side asked for has no object.
bool StructureSyncSQLGenerator_oracle::getObjectValue(DBSynchronizerEx *s, bool rightTree,
                                                      SQLConnectionBase *connection, QString *value)
{
    if (!s || !value)
        return false;
    // The kind is taken from whichever side has an object, source first. An index found just in
    // the target is therefore still recognised when the source side is being shown.
    QVariant kindEntity = Synchronizer::lastEntityOfUrl(s->url1());
    if (!ModelObjectOfEntity(kindEntity))
        kindEntity = Synchronizer::lastEntityOfUrl(s->url2());
    const SyncModelObjectPtr kind = ModelObjectOfEntity(kindEntity);
    const SyncModelObjectPtr shown =
        ModelObjectOfEntity(Synchronizer::lastEntityOfUrl(rightTree ? s->url2() : s->url1()));
    const bool known = dynamic_cast<TAdmSequence *>(kind.get()) ||
                       dynamic_cast<TAdmIndex_oracle *>(kind.get()) ||
                       dynamic_cast<TAdmTrigger_oracle *>(kind.get()) ||
                       dynamic_cast<TAdmView *>(kind.get()) || dynamic_cast<TAdmStoredProc *>(kind.get());
    if (!known)
        return false;
    // The text comes from the requested side alone. A routine gives its definition as it stands,
    // line breaks included, unlike triggers and views, whose text is put on one line.
    if (auto *sequence = dynamic_cast<TAdmSequence *>(shown.get()))
        *value = OracleSequenceText(*sequence, connection);
    else if (auto *index = dynamic_cast<TAdmIndex_oracle *>(shown.get()))
        *value = OracleIndexText(*index, connection);
    else if (auto *trigger = dynamic_cast<TAdmTrigger_oracle *>(shown.get()))
        *value = OracleTriggerText(*trigger, connection);
    else if (auto *view = dynamic_cast<TAdmView *>(shown.get()))
        *value = OracleViewText(*view, connection);
    else if (auto *routine = dynamic_cast<TAdmStoredProc *>(shown.get()))
        *value = routine->definition();
    else
        *value = QString("");
    return true;
}
