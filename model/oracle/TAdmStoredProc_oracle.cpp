#include "model/oracle/TAdmStoredProc_oracle.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"

std::shared_ptr<TAdmStoredProc> TAdmStoredProc_oracle::copyProc() const
{
    std::shared_ptr<TAdmStoredProc> copy = TAdmStoredProc::copyProc();
    auto *routine = dynamic_cast<TAdmStoredProc_oracle *>(copy.get());
    if (!routine)
        return copy;
        // The aggregate flag stays with the routine as loaded.
#define KORVANE_ROUTINE_COPY(getter, Setter) routine->m_##getter = m_##getter;
    KORVANE_ORACLE_ROUTINE_TEXTS(KORVANE_ROUTINE_COPY)
#undef KORVANE_ROUTINE_COPY
    routine->m_aggregate = QStringLiteral("");
    routine->m_valid = m_valid;
    routine->setOid(oid());
    return copy;
}

void TAdmStoredProc_oracle::obtainObjectDetailWithReplace(bool replace)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    SQLConnectionBase *holderConnection = space ? space->sharedConnection().get() : nullptr;
    TAdmServer *server = serverObject();
    SQLConnectionBase *connection =
        server && server->sqlConnection() ? server->sqlConnection().get() : holderConnection;
    QString text = replace ? QStringLiteral("CREATE OR REPLACE\n") : QStringLiteral("CREATE\n");
    if (space && connection) {
        std::unique_ptr<SQLResult> result = connection->queryString(
            TAdmOracleSource::sourceQuery(space->name(), name(), procedureType(), holderConnection));
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            text += row.toList().value(0).toString();
        if (result)
            result->fetchIsOver();
    }
    setDefinition(text);
}

bool TAdmStoredProc_oracle::runAlterAction(const QString &action)
{
    // On the schema's own connection, as the other kinds of a schema run theirs.
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    const std::shared_ptr<SQLConnectionBase> session = space ? space->sqlConnection() : nullptr;
    if (!session)
        return false;
    return RunOracleAlterStatement(
        session.get(),
        QStringLiteral("ALTER %1 %2.%3 %4")
            .arg(isStoredProc() ? QStringLiteral("PROCEDURE") : QStringLiteral("FUNCTION"),
                 FormatIdent(space->name(), session.get()), FormatIdent(name(), session.get()), action));
}
