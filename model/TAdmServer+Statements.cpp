// Statements a saved connection runs directly; success is an empty last error text.
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"

namespace {
bool runAndReport(SQLConnectionBase *connection, const QString *statement)
{
    if (statement)
        connection->queryString(*statement);
    if (ConnectionSucceeded(connection))
        return true;
    TAdmServer::alertConnectionError(connection, connection->getLastErrorMessage());
    return false;
}
} // namespace

bool TAdmServer::DropEntity(const QString &name, const QString &kind)
{
    if (!m_fActive)
        return false;
    const QString statement = QStringLiteral("DROP %1 %2").arg(kind, name);
    return runAndReport(m_connection.get(), &statement);
}

bool TAdmServer::RenameEntity(const QString &name, const QString &kind, const QString &newName,
                              const QString &suffix)
{
    if (!m_fActive)
        return false;
    const QString statement = QStringLiteral("ALTER %1 %2 RENAME TO %3%4")
                                  .arg(kind.toUpper(), FormatIdent(name, m_connection.get()),
                                       FormatIdent(newName, m_connection.get()), suffix);
    return runAndReport(m_connection.get(), &statement);
}

bool TAdmServer::DropDatabase(const QString &name)
{
    if (!m_fActive)
        return false;
    const QString statement = QStringLiteral("DROP DATABASE %1").arg(FormatIdent(name, m_connection.get()));
    return runAndReport(m_connection.get(), &statement);
}

bool TAdmServer::Flush(int code)
{
    if (!m_fActive)
        return false;
    QString statement;
    switch (code) {
    case 141:
        statement = QStringLiteral("flush privileges");
        break;
    case 142:
        statement = QStringLiteral("flush hosts");
        break;
    case 143:
        statement = QStringLiteral("flush logs");
        break;
    case 144:
        statement = QStringLiteral("flush status");
        break;
    case 145:
        statement = QStringLiteral("flush tables");
        break;
    default:
        statement = QStringLiteral("");
        break;
    }
    return runAndReport(m_connection.get(), &statement);
}

bool TAdmServer::CreateDatabase(const QString &, const QString &)
{
    if (!m_fActive)
        return false;
    return runAndReport(m_connection.get(), nullptr);
}
