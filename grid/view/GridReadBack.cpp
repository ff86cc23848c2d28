/*
 * Runs a select list joined to the statement's from part on the given connection and answers with
 * the first row as a dictionary, or with an error text.
 */
#include "grid/view/GridReadBack.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"

GridReadBackAnswer ReadBackRow(SQLConnection *connection, const QString &selectList,
                               const GridReadBack &statement)
{
    connection->setAbsentOfBinaryData(false);
    std::unique_ptr<SQLResult> result =
        connection->queryString(selectList + QLatin1Char(' ') + statement.from);
    const QString error = connection->getLastErrorMessage();
    if (!error.isEmpty() || !result)
        return {{}, error};
    if (statement.largeTextAsBeginning)
        result->setLargeTextAsBeginning();
    RowReader reader(std::move(result), QString());
    GridReadBackAnswer answer;
    // No row without a cut leaves both row and error empty: the query ran but matched nothing.
    if (!reader.nextDictionary(&answer.row) && reader.outcome().isCut())
        answer.error = reader.outcome().error();
    reader.stop();
    return answer;
}
