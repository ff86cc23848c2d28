// The table actions of the main window: duplication into a schema (a working copy read from the
// dictionary, its constraint names freed and its clashing index and trigger names changed, then
// created by the DDL generator), the maintenance statements, the generated DDL text and the
// privileges a table supports.

#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTrigger.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Localized.h"

#include <QSet>

TAdmSchema *_locateSchemaInServer(TAdmServer *server, const QString &name)
{
    if (!server)
        return nullptr;
    for (const TAdmObjectSpacePtr &space : server->schemas())
        if (space && space->name() == name)
            return dynamic_cast<TAdmSchema *>(space.get());
    return nullptr;
}

namespace {

// The schema of an owner, its list loaded once per duplication.
TAdmSchema *ownerSchema(TAdmServer *server, const QString &owner, QSet<TAdmSchema *> *met,
                        const std::function<void(TAdmSchema &)> &load)
{
    TAdmSchema *schema = _locateSchemaInServer(server, owner);
    if (schema && !met->contains(schema)) {
        met->insert(schema);
        if (!schema->Active())
            schema->Activate();
        load(*schema);
    }
    return schema;
}

} // namespace

std::shared_ptr<TAdmTable_oracle> TAdmTable_oracle::duplicateCopy(TAdmSchema &target) const
{
    const std::shared_ptr<TAdmSchema> own = holder();
    if (!own)
        return nullptr;
    auto copy =
        std::dynamic_pointer_cast<TAdmTable_oracle>(cloneTableWithConnection(own->sharedConnection()));
    if (!copy)
        return nullptr;
    DefinitionRead read = copy->GetFieldsInfo();
    const int32_t type = tableTypeID();
    if (type == 1 || type == 3) {
        if (type == 3)
            read &= copy->GetIndexOrganizedTable();
        read &= copy->GetForeignKeysInfo();
        read &= copy->GetIndexesInfoWithUpdatePrimaryKeyInfo(false);
        read &= copy->GetTriggersInfo();
    } else if (type == 2) {
        read &= copy->GetExternalTable();
    } else {
        ModelAlertError(QStringLiteral("Table Type is not supported!"));
        return nullptr;
    }
    read &= copy->GetTableCommentInfo();
    // A copy made from a definition read short would be another table.
    if (!read.isWhole()) {
        TAdmServer::alertConnectionError(own->sharedConnection().get(), read.error());
        return nullptr;
    }

    // The server names the copy's constraints.
    if (copy->m_primaryKey)
        copy->m_primaryKey->setName(QStringLiteral(""));
    for (const TAdmForeignKeyDefPtr &key : copy->m_foreignKeys) {
        key->setName(QStringLiteral(""));
        if (key->referTable.numComponents() >= 2 && key->referTable.pathComponentAtIndex(-2) == own->name()) {
            key->referTable.setComponentAtIndex(-2, target.name());
            if (key->referDatabase == own->name())
                key->referDatabase = target.name();
        }
    }
    for (const TAdmConstraintDefPtr &constraint : copy->m_uniques + copy->m_checks)
        constraint->constraintSymbol = QStringLiteral("");

    copy->chooseFreeIndexAndTriggerNames(target);
    return copy;
}

void TAdmTable_oracle::chooseFreeIndexAndTriggerNames(TAdmSchema &target)
{
    const std::shared_ptr<TAdmSchema> own = holder();
    if (!own)
        return;
    TAdmServer *server = own->serverObject();
    QSet<TAdmSchema *> met;
    for (const TAdmIndexPtr &entry : m_indexes) {
        auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(entry);
        if (!index)
            continue;
        // The schema's index list, read with the design details of its indexes.
        TAdmSchema *schema =
            ownerSchema(server, index->owner(), &met, [](TAdmSchema &s) { s.GetIndexDetails(false, false); });
        if (schema && schema->FindIndex(index->name()))
            index->setName(ChooseDuplicateName(
                index->name(), [schema](const QString &n) { return bool(schema->FindIndex(n)); }));
    }
    met.clear();
    for (const TAdmTriggerPtr &trigger : m_triggers) {
        if (trigger->owner() == own->name())
            trigger->setOwner(target.name());
        TAdmSchema *schema =
            ownerSchema(server, trigger->owner(), &met, [](TAdmSchema &s) { s.GetTriggers(false); });
        if (schema && schema->FindTrigger(trigger->name()))
            trigger->setName(ChooseDuplicateName(
                trigger->name(), [schema](const QString &n) { return bool(schema->FindTrigger(n)); }));
    }
}

bool TAdmTable_oracle::_duplicateTo(TAdmObject *target, bool withData)
{
    auto *schema = dynamic_cast<TAdmSchema *>(target);
    const std::shared_ptr<TAdmSchema> own = holder();
    if (!schema || !own)
        return false;
    if (schema != own.get()) {
        if (!schema->Active())
            schema->Activate();
        schema->GetTables();
    }
    const std::shared_ptr<SQLConnectionBase> connection = schema->sharedConnection();
    if (!schema->Active() || !connection)
        return false;
    const QString newName =
        ChooseDuplicateName(name(), [schema](const QString &n) { return bool(schema->FindTable(n)); });
    const std::shared_ptr<TAdmTable_oracle> copy = duplicateCopy(*schema);
    if (!copy)
        return false;
    copy->setName(newName);
    copy->setHolder(std::static_pointer_cast<TAdmSchema>(schema->shared_from_this()));
    copy->setConnection(connection);
    copy->setNewTable(true);
    QStringList statements, followUp;
    copy->PrepareAlterSQL(&statements, &followUp, nullptr);
    copy->setConnection(nullptr);
    // What ran stays: the server has no undo for DDL.
    for (const QString &statement : statements + followUp) {
        connection->queryString(statement);
        if (!ConnectionSucceeded(connection.get())) {
            TAdmServer::alertConnectionError(connection.get(), connection->getLastErrorMessage());
            return false;
        }
    }
    if (!withData)
        return true;
    const SQLContext *context = connection.get();
    connection->queryString(QStringLiteral("insert into %1.%2 select * from %3.%4")
                                .arg(FormatIdent(schema->name(), context), FormatIdent(newName, context),
                                     FormatIdent(own->name(), context), FormatIdent(name(), context)));
    if (ConnectionSucceeded(connection.get()))
        return true;
    TAdmServer::alertConnectionError(connection.get(), connection->getLastErrorMessage());
    return false;
}

QString TAdmTable_oracle::maintenanceStatement(const QString &action, const QString &schema,
                                               const QString &table, const SQLContext *context)
{
    const QString owner = FormatIdent(schema, context), name = FormatIdent(table, context);
    if (action == QLatin1String("VALIDATE STRUCTURE"))
        return QStringLiteral("ANALYZE TABLE %1.%2 VALIDATE STRUCTURE").arg(owner, name);
    // The quoted names as literals: a quote in a name cannot end them.
    if (action == QLatin1String("COLLECT STATISTICS"))
        return QStringLiteral("BEGIN DBMS_STATS.GATHER_TABLE_STATS(%1, %2); END;")
            .arg(FormatValue(owner, context), FormatValue(name, context));
    return QStringLiteral("ALTER TABLE %1.%2 %3").arg(owner, name, action);
}

bool TAdmTable_oracle::runAlterAction(const QString &action)
{
    SQLConnectionBase *connection = holderConnection();
    if (!connection)
        return false;
    return RunOracleAlterStatement(connection,
                                   maintenanceStatement(action, holderName(), name(), connection));
}

QList<int> TAdmTable_oracle::supportedPrivileges(SQLConnectionBase *connection)
{
    if (!connection)
        return {};
    if (!connection->isConnected())
        connection->connect();
    if (connection->version < 90000)
        return {1, 9, 15, 16, 19, 23, 29};
    return {1, 211, 9, 214, 15, 16, 93, 91, 19, 23, 29};
}

QStringList TAdmTable_oracle::GetSupportedPrivs() const
{
    QStringList codes;
    for (int code : supportedPrivileges(connection().get()))
        codes << QString::number(code);
    return codes;
}

QString TAdmTable_oracle::obtainObjectDDLWithIndex(bool, bool) const
{
    // Read into a copy: the external and index-organized settings are the ones this table holds.
    auto copy = std::dynamic_pointer_cast<TAdmTable_oracle>(cloneTableWithConnection(connection()));
    if (!copy)
        return QStringLiteral("");
    DefinitionRead read = copy->GetFieldsInfo();
    read &= copy->GetIndexesInfoWithUpdatePrimaryKeyInfo(true);
    read &= copy->GetForeignKeysInfo();
    read &= copy->GetTriggersInfo();
    read &= copy->GetTableCommentInfo();
    // No DDL from a definition read short: it would make another table.
    if (!read.isWhole())
        return QStringLiteral("");
    copy->setNewTable(true);
    QStringList statements, followUp;
    if (!copy->PrepareAlterSQL(&statements, &followUp, nullptr))
        return QStringLiteral("");
    return (statements + followUp).join(QStringLiteral("\n/\n"));
}
