#include "model/oracle/TAdmSchema_oracle.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/FormatIdent.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"

namespace {
// The owner is a bound literal made by FormatValue, never pasted as raw text.
const QString kTablesOfOwnerQuery =
    QStringLiteral("SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = %1 ORDER BY TABLE_NAME");
} // namespace

TAdmObject *TAdmSchema_oracle::parent() const
{
    return serverObject();
}

QString TAdmSchema_oracle::savepath() const
{
    TAdmServer *server = serverObject();
    return server ? server->savepath() : QStringLiteral("");
}

bool TAdmSchema_oracle::RenameEntity(const QString &identity, const QString &kind, const QString &newName,
                                     const QString &suffix)
{
    if (!Active())
        return false;
    SQLConnectionBase *connection = sharedConnection().get();
    const QString upper = kind.toUpper();
    if (upper == QLatin1String("VIEW") || upper == QLatin1String("SEQUENCE") || upper == QLatin1String("SYNONYM")) {
        ConnectionSelectDB(connection, name());
        connection->queryString(QStringLiteral("RENAME %1 TO %2").arg(identity, FormatIdent(newName, connection)));
    } else {
        connection->queryString(
            QStringLiteral("ALTER %1 %2 RENAME TO %3%4").arg(upper, identity, FormatIdent(newName, connection), suffix));
    }
    return reportStatementOutcome(connection);
}

bool TAdmSchema_oracle::RealGetTables(bool, bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return false;
    std::unique_ptr<SQLResult> result =
        connection->queryString(kTablesOfOwnerQuery.arg(FormatValue(name(), connection.get())));
    if (!result) {
        if (showError && !connection->getLastErrorMessage().isEmpty())
            ModelQueueAlertError(connection->getLastErrorMessage());
        return connection->getLastErrorMessage().isEmpty();
    }
    const TAdmSchemaPtr self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    QList<TAdmTablePtr> tables;
    for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray()) {
        const QString tableName = row.toList().value(0).toString();
        // Objects other windows hold stay the same objects across a reload.
        TAdmTablePtr table = FindTable(tableName);
        if (!table || table->name() != tableName) {
            table = TAdmTable::GetInstanceByContext(connection);
            table->setName(tableName);
            table->setHolder(self);
            table->setConnection(connection);
        }
        tables.append(table);
    }
    result->fetchIsOver();
    setTables(tables);
    return true;
}
