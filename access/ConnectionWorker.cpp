#include "access/ConnectionWorker.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "platform/MainThread.h"
#include "platform/Task.h"

void WithConnectionOnWorker(SQLConnectionBase &connection, const std::function<void()> &work)
{
    const bool main = IsMainThread();
    const bool suspended = connection.isSuspendPing();
    if (main)
        connection.setSuspendPing(true);
    RunOnWorkerAndWait(connection.serialWorker(), work);
    if (main)
        connection.setSuspendPing(suspended);
}

QVariantList RowsOnWorker(SQLConnectionBase &connection, const QString &statement, QString *error,
                          int batchRows)
{
    QVariantList rows;
    QString message;
    WithConnectionOnWorker(connection, [&] {
        std::unique_ptr<SQLResult> result = connection.queryString(statement);
        message = connection.getLastErrorMessage();
        if (!message.isEmpty() || !result)
            return;
        for (QVariant batch = result->fetchRowsAsDictionaries(batchRows); batch.isValid();
             batch = result->fetchRowsAsDictionaries(batchRows)) {
            if (batch.toList().isEmpty())
                break;
            rows += batch.toList();
        }
        result->fetchIsOver();
        message = connection.getLastErrorMessage();
    });
    if (error)
        *error = message;
    return rows;
}
