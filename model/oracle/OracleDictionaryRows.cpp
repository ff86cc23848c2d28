#include "model/oracle/OracleDictionaryRows.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "platform/NullValue.h"

bool DictionaryIsNull(const QVariant &value)
{
    return !value.isValid() || IsNullValue(value) || value.isNull();
}

QString DictionaryText(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    return DictionaryIsNull(value) ? QStringLiteral("") : value.toString();
}

bool DictionaryFlag(const QVariantMap &row, const char *column, const char *expected)
{
    return DictionaryText(row, column) == QLatin1String(expected);
}

bool DictionaryRows(SQLConnectionBase *connection, const QString &statement, QVariantList *rows)
{
    if (!connection)
        return false;
    if (!connection->isConnected())
        connection->connect();
    connection->_clearErrorBuffer();
    std::unique_ptr<SQLResult> result = connection->queryString(statement);
    if (!connection->getLastErrorMessage().isEmpty())
        return false;
    for (QVariant batch = result ? result->fetchRowsAsDictionaries(100) : QVariant(); batch.isValid();
         batch = result->fetchRowsAsDictionaries(100))
        *rows += batch.toList();
    if (result)
        result->fetchIsOver();
    return connection->getLastErrorMessage().isEmpty();
}

QString YesNoText(bool flag)
{
    return flag ? QStringLiteral("YES") : QStringLiteral("NO");
}

void FillPhysicalAttributes(TAdmPhysicalAttributes *attributes, const QVariantMap &row, const char *prefix)
{
    const auto text = [&](const char *column) {
        return DictionaryText(row, (QByteArray(prefix) + column).constData());
    };
    attributes->setPctFree(text("PCT_FREE"));
    attributes->setPctUsed(text("PCT_USED"));
    attributes->setIniTrans(text("INI_TRANS"));
    attributes->setMaxTrans(text("MAX_TRANS"));
    attributes->setInitialExtent(text("INITIAL_EXTENT"));
    attributes->setNextExtent(text("NEXT_EXTENT"));
    attributes->setMinExtents(text("MIN_EXTENTS"));
    attributes->setMaxExtents(text("MAX_EXTENTS"));
    attributes->setPctIncrease(text("PCT_INCREASE"));
    attributes->setBufferPool(text("BUFFER_POOL"));
    attributes->setFreelists(text("FREELISTS"));
    attributes->setFreelistGroups(text("FREELIST_GROUPS"));
}
