#include "model/oracle/TAdmTable_oracle.h"

#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/FormatIdent.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"

bool TAdmTable_oracle::init()
{
    m_fields.clear();
    m_foreignKeys.clear();
    m_uniques.clear();
    m_checks.clear();
    m_primaryKey.reset();
    m_newTable = false;
    return TAdmTable::init();
}

std::shared_ptr<TAdmTable> TAdmTable_oracle::cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const
{
    auto copy = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::cloneTableWithConnection(connection));
    copy->setHolder(holder());
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (TAdmFieldDefPtr column = field->copy())
            copy->m_fields.append(column);
    }
    for (const TAdmForeignKeyDefPtr &key : m_foreignKeys)
        copy->m_foreignKeys.append(key->copy());
    for (const TAdmConstraintDefPtr &unique : m_uniques)
        copy->m_uniques.append(unique->copy());
    for (const TAdmConstraintDefPtr &check : m_checks)
        copy->m_checks.append(check->copy());
    copy->m_primaryKey = m_primaryKey ? m_primaryKey->copy() : nullptr;
    copy->m_newTable = m_newTable;
    copy->m_rows = m_rows;
    copy->m_owner = m_owner;
    copy->m_tableSpace = m_tableSpace;
    copy->m_comment = m_comment;
    copy->m_tableTypeID = m_tableTypeID;
    copy->m_options = m_options;
    return copy;
}

int16_t TAdmTable_oracle::GetPrikeyDegree() const
{
    return m_primaryKey ? static_cast<int16_t>(m_primaryKey->numberOfColumns()) : 0;
}

void TAdmTable_oracle::resetFollowingKeyOrder(int64_t position)
{
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->primaryKeyOrder() > position)
            field->setPrimaryKeyOrder(field->primaryKeyOrder() - 1);
    }
}

void TAdmTable_oracle::ResetGenerateTableSQLOptions()
{
    m_options = TableSQLGenerateOptions{true, true, true, true, true, true, true, true, true};
}

bool TAdmTable_oracle::empty()
{
    if (!TAdmTable::empty())
        return false;
    // COMMIT ends the whole transaction of the shared session, other pending work included.
    const std::shared_ptr<TAdmSchema> schema = holder();
    SQLConnectionBase *connection = schema ? schema->sharedConnection().get() : nullptr;
    if (!connection)
        return false;
    connection->queryString(QStringLiteral("COMMIT"));
    if (ConnectionSucceeded(connection))
        return true;
    ModelAlertError(connection->getLastErrorMessage());
    return false;
}

bool TAdmTable_oracle::_duplicateTo(TAdmObject *target, bool withData)
{
    auto schema = dynamic_cast<TAdmSchema *>(target);
    if (!schema || !schema->Active() || !schema->sharedConnection())
        return false;
    SQLConnectionBase *connection = schema->sharedConnection().get();
    QString candidate = name();
    for (int n = 1; schema->FindTable(candidate); ++n)
        candidate = n == 1 ? name() + QStringLiteral("_copy") : name() + QStringLiteral("_copy%1").arg(n);
    connection->queryString(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2%3")
                                .arg(ObjectIdentityInSchema(candidate, schema), identity(),
                                     withData ? QString() : QStringLiteral(" WHERE 1 = 0")));
    if (ConnectionSucceeded(connection))
        return true;
    ModelAlertError(connection->getLastErrorMessage());
    return false;
}

QString TAdmTable_oracle::GetAddChangeFieldSQLWithPrimaryKey(bool withPrimaryKey, bool, const TAdmTable *originalTable) const
{
    const bool creating = isNewTable() || !originalTable;
    return fieldClauses(withPrimaryKey, originalTable).join(creating ? QStringLiteral(",\n") : QStringLiteral(" "));
}

QStringList TAdmTable_oracle::fieldClauses(bool withPrimaryKey, const TAdmTable *originalTable) const
{
    const SQLContext *context = connection().get();
    QStringList clauses;
    const bool creating = isNewTable() || !originalTable;
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->getChangeStatus() == ChangeStatusDropped)
            continue;
        if (creating) {
            clauses << QStringLiteral("  ") + field->getFieldDefinition(true, nullptr, false);
            continue;
        }
        const TAdmFieldDefPtr loaded = field->oldname().isNull() ? nullptr : originalTable->FindField(field->oldname());
        if (!loaded) {
            clauses << QStringLiteral("ADD (%1)").arg(field->getFieldDefinition(true, nullptr, false));
        } else {
            // Compare under the loaded name; a rename alone is a follow-up statement.
            std::shared_ptr<TAdmFieldDef> probe = field->copy();
            probe->setName(loaded->name());
            if (probe->compare(*loaded, context) != TAdmCompareUnchanged) {
                std::shared_ptr<TAdmFieldDef> modified = field->copy();
                modified->setName(loaded->name());
                // MODIFY restates NOT NULL only when the nullability changed.
                const bool nullabilityChanged = field->isAllowNull() != loaded->isAllowNull();
                clauses << QStringLiteral("MODIFY (%1%2)")
                               .arg(modified->getFieldDefinition(true, nullptr, !nullabilityChanged),
                                    nullabilityChanged && field->isAllowNull() ? QStringLiteral(" NULL") : QString());
            }
        }
    }
    if (creating && withPrimaryKey && m_options.includePrimaryKeys && hasPrimaryKey()) {
        QStringList columns;
        for (qsizetype i = 0; i < m_primaryKey->numberOfColumns(); ++i)
            columns << FormatIdent(m_primaryKey->columnNameAtIndex(i), context);
        const QString constraint = m_primaryKey->name().isEmpty()
                                       ? QString()
                                       : QStringLiteral("CONSTRAINT %1 ").arg(FormatIdent(m_primaryKey->name(), context));
        clauses << QStringLiteral("  %1PRIMARY KEY (%2)").arg(constraint, columns.join(QStringLiteral(", ")));
    }
    return clauses;
}

QString TAdmTable_oracle::GetDropPrimaryKeySQL(const TAdmTable *originalTable) const
{
    if (!originalTable || isNewTable() || !originalTable->primaryKeyDef() || !originalTable->hasPrimaryKey())
        return QStringLiteral("");
    if (m_primaryKey && m_primaryKey->compare(originalTable->primaryKeyDef().get(), connection().get()) == TAdmCompareUnchanged)
        return QStringLiteral("");
    return QStringLiteral("ALTER TABLE %1 DROP PRIMARY KEY").arg(identity());
}

QString TAdmTable_oracle::GetAddChangePrimaryKeySQL(const TAdmTable *originalTable) const
{
    if (!hasPrimaryKey() || isNewTable() || !originalTable)
        return QStringLiteral("");
    const TAdmPrimaryKeyDefPtr loaded = originalTable->primaryKeyDef();
    if (loaded && m_primaryKey->compare(loaded.get(), connection().get()) == TAdmCompareUnchanged)
        return QStringLiteral("");
    const SQLContext *context = connection().get();
    QStringList columns;
    for (qsizetype i = 0; i < m_primaryKey->numberOfColumns(); ++i)
        columns << FormatIdent(m_primaryKey->columnNameAtIndex(i), context);
    const QString constraint = m_primaryKey->name().isEmpty()
                                   ? QString()
                                   : QStringLiteral("CONSTRAINT %1 ").arg(FormatIdent(m_primaryKey->name(), context));
    return QStringLiteral("ALTER TABLE %1 ADD %2PRIMARY KEY (%3)")
        .arg(identity(), constraint, columns.join(QStringLiteral(", ")));
}

QStringList TAdmTable_oracle::GetRenameFieldArray() const
{
    QStringList statements;
    if (isNewTable())
        return statements;
    const SQLContext *context = connection().get();
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (field->getChangeStatus() == ChangeStatusDropped || field->oldname().isEmpty() ||
            field->oldname() == field->name())
            continue;
        statements << QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                          .arg(identity(), FormatIdent(field->oldname(), context), FormatIdent(field->name(), context));
    }
    return statements;
}

bool TAdmTable_oracle::PrepareAlterSQL(QStringList *statements, QStringList *followUp, const TAdmTable *originalTable)
{
    statements->clear();
    if (isNewTable() || !originalTable) {
        statements->append(QStringLiteral("CREATE TABLE %1 (\n%2\n)")
                               .arg(identity(), GetAddChangeFieldSQLWithPrimaryKey(true, false, nullptr)));
    } else {
        const QString dropPrimaryKey = GetDropPrimaryKeySQL(originalTable);
        if (!dropPrimaryKey.isEmpty())
            statements->append(dropPrimaryKey);
        // One statement per clause: every column change stands on its own.
        QStringList dropped;
        for (const TAdmFieldDefPtr &field : m_fields) {
            if (field->getChangeStatus() == ChangeStatusDropped && originalTable->FindField(field->oldname()))
                dropped << FormatIdent(field->oldname(), connection().get());
        }
        if (!dropped.isEmpty())
            statements->append(QStringLiteral("ALTER TABLE %1 DROP (%2)").arg(identity(), dropped.join(QStringLiteral(", "))));
        for (const QString &clause : fieldClauses(true, originalTable))
            statements->append(QStringLiteral("ALTER TABLE %1 %2").arg(identity(), clause));
        *followUp += GetRenameFieldArray();
        if (m_options.includePrimaryKeys) {
            const QString primaryKey = GetAddChangePrimaryKeySQL(originalTable);
            if (!primaryKey.isEmpty())
                followUp->append(primaryKey);
        }
    }
    return true;
}
