// The details interface shared by every table: working copies, detached tables, lookups of
// definition items by loaded name, drop-column clauses and the script builder's options.
#include "access/SQLConnectionBase.h"
#include "model/FormatIdent.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"

std::shared_ptr<TAdmTable> TAdmTable::cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const
{
    std::shared_ptr<TAdmTable> table = GetInstanceByContext(connection);
    table->setName(name());
    table->setConnection(connection);
    return table;
}

void TAdmTable::setupTmpTable(const QString &tableName, const QString &schemaName,
                              const std::shared_ptr<SQLConnectionBase> &connection)
{
    ResetGenerateTableSQLOptions();
    if (tableName.isNull() || !connection)
        return;
    setName(tableName);
    setHolder(nullptr);
    setConnection(connection);
    std::shared_ptr<TAdmSchema> schema = TAdmSchema::GetInstanceByContext(connection);
    schema->setName(schemaName);
    schema->setSQLConnection(connection);
    setHolder(schema, true);
}

TAdmForeignKeyDefPtr TAdmTable::FindForeignKey(const QString &name) const
{
    if (name.isNull())
        return nullptr;
    for (const TAdmForeignKeyDefPtr &key : GetForeignKeyDefs()) {
        if (key->oldname == name)
            return key;
    }
    return nullptr;
}

TAdmConstraintDefPtr TAdmTable::FindUnique(const QVariant &name) const
{
    // A null object read from a result row finds nothing.
    if (!name.isValid() || name.isNull() || name.metaType().id() != QMetaType::QString)
        return nullptr;
    for (const TAdmConstraintDefPtr &unique : GetUniqueDefs()) {
        if (unique->oldname == name.toString())
            return unique;
    }
    return nullptr;
}

TAdmConstraintDefPtr TAdmTable::FindCheck(const QString &name) const
{
    if (name.isNull())
        return nullptr;
    for (const TAdmConstraintDefPtr &check : GetCheckDefs()) {
        if (check->oldname == name)
            return check;
    }
    return nullptr;
}

QString TAdmTable::GetDropFieldSQL(const TAdmTable *originalTable) const
{
    if (!originalTable || isNewTable())
        return QStringLiteral("");
    QString text = QStringLiteral("");
    for (const TAdmFieldDefPtr &column : GetFieldDefs()) {
        if (column->getChangeStatus() == ChangeStatusDropped && originalTable->FindField(column->oldname()))
            text = QStringLiteral("%1 DROP COLUMN %2,").arg(text, FormatIdent(column->oldname(), connection().get()));
    }
    return text;
}

QString TAdmTable::GetAddChangeFieldSQLWithPrimaryKey(bool, bool, const TAdmTable *) const
{
    return QStringLiteral("");
}

QString TAdmTable::obtainObjectDDLWithIndex(bool, bool) const
{
    return QStringLiteral("");
}

bool TAdmTable::PrepareAlterSQL(QStringList *, QStringList *, const TAdmTable *)
{
    return false;
}

bool TAdmTable::PrepareAlterSQL(QStringList *statements, QStringList *followUp, bool withForeignKeys,
                                bool withTableOptions, const TAdmTable *originalTable)
{
    ResetGenerateTableSQLOptions();
    m_options.includeForeignKeys = withForeignKeys;
    m_options.includeTableOptions = withTableOptions;
    const bool ran = PrepareAlterSQL(statements, followUp, originalTable);
    ResetGenerateTableSQLOptions();
    return ran;
}
