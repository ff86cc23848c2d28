// The details interface shared by every table: working copies, detached tables, lookups of
// definition items by loaded name, drop-column clauses and the script builder's options.
#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"

std::shared_ptr<TAdmTable>
TAdmTable::cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const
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

namespace {
// The first item whose loaded name equals the name. A null name equals no loaded name, and an item
// without one (added in a designer) is never found; the empty name finds an item loaded without one.
template <class Item, class LoadedName>
std::shared_ptr<Item> firstLoadedAs(const QList<std::shared_ptr<Item>> &items, const QString &name,
                                    LoadedName loadedName)
{
    if (name.isNull())
        return nullptr;
    for (const std::shared_ptr<Item> &item : items) {
        const QString loaded = loadedName(*item);
        if (!loaded.isNull() && loaded == name)
            return item;
    }
    return nullptr;
}
} // namespace

TAdmIndexPtr TAdmTable::FindIndex(const QString &name) const
{
    return firstLoadedAs(GetIndexDefs(), name, [](const TAdmIndex &index) { return index.oldname; });
}

TAdmTriggerPtr TAdmTable::FindTrigger(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    return firstLoadedAs(GetTriggerDefs(), name, [](const TAdmTrigger &trigger) { return trigger.oldName; });
}

TAdmForeignKeyDefPtr TAdmTable::FindForeignKey(const QString &name) const
{
    return firstLoadedAs(GetForeignKeyDefs(), name, [](const TAdmForeignKeyDef &key) { return key.oldname; });
}

TAdmConstraintDefPtr TAdmTable::FindUnique(const QVariant &name) const
{
    // A null object read from a result row finds nothing.
    if (!name.isValid() || name.isNull() || name.metaType().id() != QMetaType::QString)
        return nullptr;
    return firstLoadedAs(GetUniqueDefs(), name.toString(),
                         [](const TAdmConstraintDef &unique) { return unique.oldname; });
}

TAdmConstraintDefPtr TAdmTable::FindCheck(const QString &name) const
{
    return firstLoadedAs(GetCheckDefs(), name, [](const TAdmConstraintDef &check) { return check.oldname; });
}

QString TAdmTable::GetDropFieldSQL(const TAdmTable *originalTable) const
{
    if (!originalTable || isNewTable())
        return QStringLiteral("");
    QString text = QStringLiteral("");
    for (const TAdmFieldDefPtr &column : GetFieldDefs()) {
        if (column->getChangeStatus() == ChangeStatusDropped && originalTable->FindField(column->oldname()))
            text = QStringLiteral("%1 DROP COLUMN %2,")
                       .arg(text, FormatIdent(column->oldname(), connection().get()));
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
