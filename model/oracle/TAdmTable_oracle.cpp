#include "model/oracle/TAdmTable_oracle.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

#include <QRegularExpression>

bool TAdmTable_oracle::init()
{
    m_fields.clear();
    m_indexes.clear();
    m_foreignKeys.clear();
    m_uniques.clear();
    m_checks.clear();
    m_triggers.clear();
    m_primaryKey.reset();
    m_newTable = false;
    m_properties = Properties();
    return TAdmTable::init();
}

std::shared_ptr<TAdmTable>
TAdmTable_oracle::cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const
{
    auto copy = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::cloneTableWithConnection(connection));
    copy->setHolder(holder());
    for (const TAdmFieldDefPtr &field : m_fields) {
        if (TAdmFieldDefPtr column = field->copy())
            copy->m_fields.append(column);
    }
    for (const TAdmIndexPtr &index : m_indexes)
        copy->m_indexes.append(index->copy());
    for (const TAdmForeignKeyDefPtr &key : m_foreignKeys)
        copy->m_foreignKeys.append(key->copy());
    for (const TAdmConstraintDefPtr &unique : m_uniques)
        copy->m_uniques.append(unique->copy());
    for (const TAdmConstraintDefPtr &check : m_checks)
        copy->m_checks.append(check->copy());
    for (const TAdmTriggerPtr &trigger : m_triggers)
        copy->m_triggers.append(trigger->copy());
    copy->m_primaryKey = m_primaryKey ? m_primaryKey->copy() : nullptr;
    copy->m_newTable = m_newTable;
    copy->m_properties = m_properties;
    copy->m_options = m_options;
    return copy;
}

int64_t TAdmTable_oracle::parallelCount(const QString &text, int64_t unchanged)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    static const QRegularExpression leading(QStringLiteral("^[+-]?\\d+"));
    const QRegularExpressionMatch m = leading.match(trimmed);
    return m.hasMatch() ? m.captured(0).toLongLong() : unchanged;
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

QString TAdmTable_oracle::GetAddChangeFieldSQLWithPrimaryKey(bool withPrimaryKey, bool,
                                                             const TAdmTable *originalTable) const
{
    const bool creating = isNewTable() || !originalTable;
    return fieldClauses(withPrimaryKey, originalTable)
        .join(creating ? QStringLiteral(",\n") : QStringLiteral(" "));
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
        const TAdmFieldDefPtr loaded =
            field->oldname().isNull() ? nullptr : originalTable->FindField(field->oldname());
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
                                    nullabilityChanged && field->isAllowNull() ? QStringLiteral(" NULL")
                                                                               : QString());
            }
        }
    }
    if (creating && withPrimaryKey && m_options.includePrimaryKeys && hasPrimaryKey())
        clauses << QStringLiteral("  ") + primaryKeyClause();
    return clauses;
}

QString TAdmTable_oracle::GetDropPrimaryKeySQL(const TAdmTable *originalTable) const
{
    if (!originalTable || isNewTable() || !originalTable->primaryKeyDef() || !originalTable->hasPrimaryKey())
        return QStringLiteral("");
    if (m_primaryKey && m_primaryKey->compare(originalTable->primaryKeyDef().get(), connection().get()) ==
                            TAdmCompareUnchanged)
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
    return QStringLiteral("ALTER TABLE %1 ADD %2").arg(identity(), primaryKeyClause());
}

QString TAdmTable_oracle::primaryKeyClause() const
{
    const SQLContext *context = connection().get();
    QStringList columns;
    for (qsizetype i = 0; i < m_primaryKey->numberOfColumns(); ++i)
        columns << FormatIdent(m_primaryKey->columnNameAtIndex(i), context);
    const QString constraint =
        m_primaryKey->name().isEmpty()
            ? QString()
            : QStringLiteral("CONSTRAINT %1 ").arg(FormatIdent(m_primaryKey->name(), context));
    return QStringLiteral("%1PRIMARY KEY (%2)").arg(constraint, columns.join(QStringLiteral(", ")));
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
                          .arg(identity(), FormatIdent(field->oldname(), context),
                               FormatIdent(field->name(), context));
    }
    return statements;
}

bool TAdmTable_oracle::PrepareAlterSQL(QStringList *statements, QStringList *followUp,
                                       const TAdmTable *originalTable)
{
    statements->clear();
    if (isNewTable() || !originalTable) {
        statements->append(QStringLiteral("CREATE TABLE %1 (\n%2\n)")
                               .arg(identity(), GetAddChangeFieldSQLWithPrimaryKey(true, false, nullptr)));
        // Foreign keys follow the table, so that tables referring to each other can all be made first.
        if (m_options.includeForeignKeys)
            *followUp += foreignKeyAdditions(originalTable);
    } else {
        // A key goes before the columns it names.
        if (m_options.includeForeignKeys)
            *statements += foreignKeyDrops(originalTable);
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
            statements->append(QStringLiteral("ALTER TABLE %1 DROP (%2)")
                                   .arg(identity(), dropped.join(QStringLiteral(", "))));
        for (const QString &clause : fieldClauses(true, originalTable))
            statements->append(QStringLiteral("ALTER TABLE %1 %2").arg(identity(), clause));
        *followUp += GetRenameFieldArray();
        if (m_options.includePrimaryKeys) {
            const QString primaryKey = GetAddChangePrimaryKeySQL(originalTable);
            if (!primaryKey.isEmpty())
                followUp->append(primaryKey);
        }
        if (m_options.includeForeignKeys)
            *followUp += foreignKeyAdditions(originalTable);
    }
    return true;
}

namespace {
// The loaded key that an edited one stands for; none for a key added in a designer.
TAdmForeignKeyDefPtr loadedKey(const TAdmForeignKeyDef &key, const TAdmTable *originalTable)
{
    return originalTable && !key.oldname.isEmpty() ? originalTable->FindForeignKey(key.oldname) : nullptr;
}

QString statementsText(const QStringList &statements)
{
    QString text;
    for (const QString &statement : statements)
        text += statement + QStringLiteral(";\n");
    return text;
}
} // namespace

QStringList TAdmTable_oracle::foreignKeyAdditions(const TAdmTable *originalTable) const
{
    const SQLContext *context = connection().get();
    const bool creating = isNewTable() || !originalTable;
    QStringList statements;
    for (const TAdmForeignKeyDefPtr &key : m_foreignKeys) {
        if (key->status == ChangeStatusDropped)
            continue;
        const TAdmForeignKeyDefPtr loaded = loadedKey(*key, originalTable);
        if (!creating && key->status != ChangeStatusNew && loaded &&
            key->compare(*loaded, context, false) == TAdmCompareUnchanged)
            continue;
        QStringList columns, referenced;
        for (const QString &column : key->fieldNames)
            columns << FormatIdent(column, context);
        for (const QString &column : key->referenceFields)
            referenced << FormatIdent(column, context);
        QString schema = key->referDatabase;
        if (schema.isEmpty() && key->referTable.numComponents() >= 2)
            schema = key->referTable.pathComponentAtIndex(-2);
        QString target = FormatIdent(key->referTable.lastPathComponent(), context);
        if (!schema.isEmpty())
            target = FormatIdent(schema, context) + QLatin1Char('.') + target;
        // Oracle knows only the delete rules CASCADE and SET NULL.
        QString rules;
        if (key->deleteTrigger == 1 || key->deleteTrigger == 2)
            rules = QStringLiteral(" ON DELETE ") + key->deleteTriggerString();
        if (key->isDeferrable)
            rules += QStringLiteral(" DEFERRABLE");
        if (key->initiallyDeferred)
            rules += QStringLiteral(" INITIALLY DEFERRED");
        if (!key->enable)
            rules += QStringLiteral(" DISABLE");
        const QString constraint =
            key->name().isEmpty() ? QString()
                                  : QStringLiteral("CONSTRAINT %1 ").arg(FormatIdent(key->name(), context));
        statements << QStringLiteral("ALTER TABLE %1 ADD %2FOREIGN KEY (%3) REFERENCES %4 (%5)%6")
                          .arg(identity(), constraint, columns.join(QStringLiteral(", ")), target,
                               referenced.join(QStringLiteral(", ")), rules);
    }
    return statements;
}

QStringList TAdmTable_oracle::foreignKeyDrops(const TAdmTable *originalTable) const
{
    QStringList statements;
    if (isNewTable() || !originalTable)
        return statements;
    const SQLContext *context = connection().get();
    for (const TAdmForeignKeyDefPtr &key : m_foreignKeys) {
        const TAdmForeignKeyDefPtr loaded = loadedKey(*key, originalTable);
        if (!loaded)
            continue;
        // A changed key is dropped and added again.
        if (key->status == ChangeStatusDropped ||
            key->compare(*loaded, context, false) != TAdmCompareUnchanged)
            statements << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                              .arg(identity(), FormatIdent(key->oldname, context));
    }
    return statements;
}

QString TAdmTable_oracle::GetAddChangeForeignKeySQL(const TAdmTable *originalTable) const
{
    return statementsText(foreignKeyAdditions(originalTable));
}

QString TAdmTable_oracle::GetDropForeignKeySQL(const TAdmTable *originalTable) const
{
    return statementsText(foreignKeyDrops(originalTable));
}

void TAdmTable_oracle::GetFieldsInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (name().isEmpty() || !schema)
        return;
    m_fields.clear();
    schema->GetTableFields(this, false);
}

void TAdmTable_oracle::GetTableCommentInfo()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (name().isEmpty() || !schema || !connection)
        return;
    connection->connect();
    std::unique_ptr<SQLResult> result = connection->queryString(
        QStringLiteral("SELECT COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = %1 AND TABLE_NAME = %2 AND "
                       "TABLE_TYPE = 'TABLE'")
            .arg(FormatValue(schema->name(), connection.get()), FormatValue(name(), connection.get())));
    const QVariant row = result ? result->fetchRowAsArray() : QVariant();
    if (row.isValid()) {
        const QVariant comment = row.toList().value(0);
        setComment(comment.isNull() || IsNullValue(comment) ? QStringLiteral("") : comment.toString());
    }
    if (result)
        result->fetchIsOver();
}
