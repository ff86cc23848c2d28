#include "model/oracle/OracleDictionaryRows.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/ModelServices.h"
#include "platform/NullValue.h"

namespace OracleDictionary {

bool isSqlNull(const QVariant &value)
{
    return !value.isValid() || IsNullValue(value) || value.isNull();
}
QString rowText(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    return isSqlNull(value) ? QStringLiteral("") : value.toString();
}
bool rowFlag(const QVariantMap &row, const char *column, const char *expected)
{
    return rowText(row, column) == QLatin1String(expected);
}
bool fetchRows(SQLConnectionBase *connection, const QString &statement, bool showError, QVariantList *rows)
{
    if (!connection)
        return false;
    if (!connection->isConnected())
        connection->connect();
    connection->_clearErrorBuffer();
    std::unique_ptr<SQLResult> result = connection->queryString(statement);
    const auto failed = [&]() {
        const QString message = connection->getLastErrorMessage();
        if (message.isEmpty())
            return false;
        if (showError)
            ModelQueueAlertError(message);
        return true;
    };
    if (failed())
        return false;
    for (QVariant batch = result ? result->fetchRowsAsDictionaries(100) : QVariant(); batch.isValid();
         batch = result->fetchRowsAsDictionaries(100))
        *rows += batch.toList();
    if (result)
        result->fetchIsOver();
    return !failed();
}

} // namespace OracleDictionary
