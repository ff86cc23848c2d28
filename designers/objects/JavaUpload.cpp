#include "designers/objects/JavaUpload.h"

#include "access/BindSQL.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "query/PrivateConnection.h"

namespace {

constexpr int kBlobBindType = 113;

} // namespace

JavaUploadOutcome RunJavaUpload(const TaskTicket &, SQLConnection *shared, const QStringList &statements,
                                const QString &leftoverQuery, const QByteArray &bytes)
{
    JavaUploadOutcome outcome;
    if (statements.size() != 4)
        return outcome;
    const std::unique_ptr<SQLConnection> connection = NewConnectionLike(shared);
    const auto failed = [&outcome](const QString &message) {
        if (message.isEmpty())
            return false;
        outcome.errors << message;
        return true;
    };
    if (!connection->connect()) {
        failed(connection->getLastErrorMessage());
        return outcome;
    }
    // The server's message of the statement, empty on success.
    const auto runUploadStatement = [](SQLConnection *on, const QString &statement) {
        on->queryString(statement);
        return on->getLastErrorMessage();
    };
    QString error;
    bool left = false;
    {
        std::unique_ptr<SQLResult> result = connection->queryString(leftoverQuery);
        error = connection->getLastErrorMessage();
        if (error.isEmpty() && result) {
            RowReader reader(std::move(result));
            QVariantList row;
            left = reader.next(&row) && !row.isEmpty();
            // A check cut before its row cannot say there is none.
            if (!left && reader.outcome().isCut())
                error = reader.outcome().error();
        }
    }
    if (failed(error) || (left && failed(runUploadStatement(connection.get(), statements[3]))) ||
        failed(runUploadStatement(connection.get(), statements[0]))) {
        connection->disconnect();
        return outcome;
    }
    BindSQL insert(statements[1], {bytes}, {kBlobBindType}, {false});
    connection->queryBindSQL(&insert);
    if (failed(connection->getLastErrorMessage())) {
        failed(runUploadStatement(connection.get(), statements[3]));
        connection->disconnect();
        return outcome;
    }
    outcome.javaCreated = !failed(runUploadStatement(connection.get(), statements[2]));
    // A new session holds no rows in the table, so it may drop it.
    connection->disconnect();
    if (!connection->connect())
        failed(connection->getLastErrorMessage());
    else
        failed(runUploadStatement(connection.get(), statements[3]));
    connection->disconnect();
    return outcome;
}
