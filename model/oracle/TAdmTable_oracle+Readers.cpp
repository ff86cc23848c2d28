// The definition readers of an Oracle table: keys and constraints and indexes through its schema's
// detail loaders, triggers (with their ordering from 11.0) with a statement of their own, and the
// lookups of its indexes and triggers by their loaded names. Errors of the readers' own statements
// are not shown: each reader answers how its reads ended, and its caller decides.

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

namespace {

using OracleDictionary::isSqlNull;
using OracleDictionary::rowFlag;
using OracleDictionary::rowText;

// The outer join keeps a trigger that names no columns: it comes as one row with a NULL
// COLUMN_NAME. A trigger on UPDATE OF COMM, SAL comes as two rows that differ only in that column.
// COLUMN_LIST is filtered inside the subquery because the same test in the outer WHERE would drop
// the triggers without columns. The placeholders stand unquoted, so the arguments must already be
// SQL literals.
const QString kTriggersQuery = QStringLiteral(
    "SELECT DT.OWNER, DT.TRIGGER_NAME, DT.TRIGGER_TYPE, DT.TRIGGER_BODY, DT.TRIGGERING_EVENT, DT.ACTION_TYPE, "
    "DT.WHEN_CLAUSE, DT.REFERENCING_NAMES, DT.STATUS, TC.COLUMN_NAME FROM SYS.ALL_TRIGGERS DT, (SELECT * FROM "
    "SYS.ALL_TRIGGER_COLS WHERE COLUMN_LIST = 'YES') TC WHERE DT.TABLE_OWNER = %1 AND DT.TABLE_NAME = %2 AND "
    "TC.TRIGGER_OWNER(+) = DT.OWNER AND TC.TRIGGER_NAME(+) = DT.TRIGGER_NAME ORDER BY DT.OWNER, "
    "DT.TRIGGER_NAME, TC.COLUMN_NAME");
const QString kTriggerOrderingQuery = QStringLiteral(
    "SELECT REFERENCED_TRIGGER_OWNER, REFERENCED_TRIGGER_NAME FROM ALL_TRIGGER_ORDERING WHERE TRIGGER_OWNER = "
    "%1 AND TRIGGER_NAME = %2 AND ORDERING_TYPE = 'FOLLOWS' ORDER BY REFERENCED_TRIGGER_OWNER, "
    "REFERENCED_TRIGGER_NAME");
// Servers below this version are not asked for trigger ordering, and their triggers are not tested
// for being compound.
constexpr int32_t kTriggerOrderingVersion = 110000;

// A new trigger from the first row of its rows.
std::shared_ptr<TAdmTrigger_oracle> triggerFromRow(const QVariantMap &row,
                                                   const std::shared_ptr<TAdmSchema> &holder,
                                                   const std::shared_ptr<SQLConnectionBase> &connection)
{
    // The factory picks the class by connection and returns the base type. If the result is not an
    // Oracle trigger the cast gives null, and GetTriggersInfo() skips the row.
    auto trigger =
        std::dynamic_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(connection));
    if (!trigger)
        return nullptr;
    const QString name = rowText(row, "TRIGGER_NAME"), owner = rowText(row, "OWNER");
    const QString type = rowText(row, "TRIGGER_TYPE"), event = rowText(row, "TRIGGERING_EVENT");
    trigger->setName(name);
    // The loaded name and owner are kept beside the current ones. FindTriggerOfOwner() compares
    // these old values, which is how the next row of the same trigger finds this object instead of
    // creating a second one.
    trigger->oldName = name;
    trigger->setOwner(owner);
    trigger->setOldOwner(owner);
    trigger->setHolder(holder);
    // The type text carries both timing and level: "BEFORE EACH ROW" sets the before flag here and
    // leaves the statement flag below false, while "AFTER STATEMENT" does the opposite.
    trigger->setBefore(type.contains(QLatin1String("BEFORE")));
    const QString body = rowText(row, "TRIGGER_BODY");
    // For a CALL action the word is put back in front of the body, so the stored statement is
    // complete: a body of "P(1)" becomes "CALL P(1)".
    trigger->setStatement(
        rowText(row, "ACTION_TYPE").contains(QLatin1String("CALL")) ? QStringLiteral("CALL ") + body : body);
    if (connection->version >= kTriggerOrderingVersion && type == QLatin1String("UNDEFINED") &&
        trigger->statement().toUpper().startsWith(QLatin1String("COMPOUND")))
        trigger->setCompound(true);
    else
        trigger->setForEachStatement(type.contains(QLatin1String("STATEMENT")));
    // One trigger can fire on several events, so the tests are independent: "INSERT OR UPDATE"
    // sets two flags. An event that is not named is left at the new object's default.
    if (event.contains(QLatin1String("INSERT")))
        trigger->setInsertEvent(true);
    if (event.contains(QLatin1String("UPDATE")))
        trigger->setUpdateEvent(true);
    if (event.contains(QLatin1String("DELETE")))
        trigger->setDeleteEvent(true);
    if (!isSqlNull(row.value("WHEN_CLAUSE")))
        trigger->setWhenClause(rowText(row, "WHEN_CLAUSE"));
    QString refNew, refOld, refParent;
    ParseReferencingNames(rowText(row, "REFERENCING_NAMES"), false, &refNew, &refOld, &refParent);
    trigger->setRefNew(refNew);
    trigger->setRefOld(refOld);
    trigger->setEnabled(rowFlag(row, "STATUS", "ENABLED"));
    trigger->status = -1;
    return trigger;
}

} // namespace

// Looks up by the name and owner the index was loaded with, so an index renamed since loading is
// still found under its old name. The comparison is exact, including case. An entry that is not an
// Oracle index has no owner to compare and is passed over; no match gives null.
TAdmIndexPtr TAdmTable_oracle::FindIndexOfOwner(const QString &name, const QString &owner) const
{
    for (const TAdmIndexPtr &index : m_indexes) {
        const auto *oracle = dynamic_cast<const TAdmIndex_oracle *>(index.get());
        if (oracle && oracle->oldowner() == owner && index->oldname == name)
            return index;
    }
    return nullptr;
}

// The owner is part of the key because a trigger may belong to another schema than its table, so
// two triggers on one table can share a name.
TAdmTriggerPtr TAdmTable_oracle::FindTriggerOfOwner(const QString &name, const QString &owner) const
{
    for (const TAdmTriggerPtr &trigger : m_triggers)
        if (trigger->oldOwner() == owner && trigger->oldName == name)
            return trigger;
    return nullptr;
}

// The flag is ignored here. A table without a name has nothing to read and counts as read whole; a
// missing schema is a failure. Both return before the list is cleared, so the indexes held so far
// survive.
DefinitionRead TAdmTable_oracle::GetIndexesInfoWithUpdatePrimaryKeyInfo(bool)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (name().isEmpty())
        return DefinitionRead::whole();
    if (!schema)
        return DefinitionRead::failed(
            QStringLiteral("The table %1 has no schema to read it from.").arg(name()));
    // Old entries go before the schema's loader runs, so that a second read does not keep indexes
    // dropped since the first.
    m_indexes.clear();
    return schema->GetTableIndexes(this, false);
}

// Despite the name, this refreshes all the constraints, because one schema loader reads them
// together. The early returns come first, so an unnamed table or one without a schema keeps what
// it has.
DefinitionRead TAdmTable_oracle::GetForeignKeysInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (name().isEmpty())
        return DefinitionRead::whole();
    if (!schema)
        return DefinitionRead::failed(
            QStringLiteral("The table %1 has no schema to read it from.").arg(name()));
    m_foreignKeys.clear();
    m_checks.clear();
    m_uniques.clear();
    // The primary key object itself stays and only its columns are emptied, so pointers to it
    // remain valid across a reload.
    if (m_primaryKey)
        m_primaryKey->removeAllColumns();
    return schema->GetTableConstraints(this, false);
}

// Both values go in with a single arg() call, which replaces the markers in one pass. Chained
// calls would treat a "%2" inside the owner's name as a marker.
QString TAdmTable_oracle::triggersStatement(const QString &owner, const QString &table)
{
    return kTriggersQuery.arg(owner, table);
}

QString TAdmTable_oracle::triggerOrderingStatement(const QString &owner, const QString &trigger)
{
    return kTriggerOrderingQuery.arg(owner, trigger);
}

// Works in two passes: one statement for all triggers and their columns, then, from 11.0, one
// ordering statement per trigger. The list is cleared before the first statement, so if that fails
// the table is left with no triggers and the caller gets the failure.
DefinitionRead TAdmTable_oracle::GetTriggersInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (name().isEmpty())
        return DefinitionRead::whole();
    if (!schema || !connection)
        return DefinitionRead::failed(
            QStringLiteral("The table %1 has no schema to read it from.").arg(name()));
    m_triggers.clear();
    connection->connect();
    const auto literal = [&](const QString &value) { return FormatValue(value, connection.get()); };
    QVariantList rows;
    DefinitionRead read = DefinitionRead::of(OracleDictionary::readRows(
        connection.get(), triggersStatement(literal(schema->name()), literal(name())), false, &rows));
    if (!read.isWhole())
        return read;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        // Rows are grouped by looking up the trigger in the list being built. For UPDATE OF COMM,
        // SAL the first row creates the trigger and adds COMM; the second finds it and adds only
        // SAL.
        auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(
            FindTriggerOfOwner(rowText(row, "TRIGGER_NAME"), rowText(row, "OWNER")));
        if (!trigger) {
            trigger = triggerFromRow(row, schema, connection);
            if (!trigger)
                continue;
            m_triggers.append(trigger);
        }
        if (!isSqlNull(row.value("COLUMN_NAME")))
            trigger->setUpdateOfColumnList(trigger->updateOfColumnList() << rowText(row, "COLUMN_NAME"));
    }
    if (connection->version < kTriggerOrderingVersion)
        return read;
    // The list was cleared above and only Oracle triggers were appended, so the cast below cannot
    // give null. std::as_const keeps the loop from detaching the shared Qt list.
    for (const TAdmTriggerPtr &entry : std::as_const(m_triggers)) {
        auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(entry);
        QVariantList ordering;
        // A failed ordering read does not stop the loop: its outcome is merged into the result,
        // and the remaining triggers are still read.
        read &= DefinitionRead::of(OracleDictionary::readRows(
            connection.get(), triggerOrderingStatement(literal(trigger->owner()), literal(trigger->name())),
            false, &ordering));
        QStringList follows;
        for (const QVariant &o : ordering) {
            const QVariantMap row = o.toMap();
            // Owner and name are formatted separately and then joined by a dot, so that each can
            // be quoted by itself. Rows for HR, T1 and HR, T2 give "HR.T1, HR.T2" if neither needs
            // quoting.
            follows << SmartFormatIdent(rowText(row, "REFERENCED_TRIGGER_OWNER"), connection.get()) +
                           QLatin1Char('.') +
                           SmartFormatIdent(rowText(row, "REFERENCED_TRIGGER_NAME"), connection.get());
        }
        trigger->setFollowsString(follows.join(QStringLiteral(", ")));
    }
    return read;
}
