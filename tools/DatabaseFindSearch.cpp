#include "tools/DatabaseFindSearch.h"

#include "Common/ServerType.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"

#include <type_traits>

namespace DatabaseFind {

namespace {

// The rows of a statement, 100 at a time, binary values as text: as arrays or as dictionaries (by
// column name). A read that failed or was cut sets *error and answers what arrived; a short list is
// never taken for the whole.
template <class Row> QList<Row> Fetched(SQLConnection &connection, const QString &statement, QString *error)
{
    QList<Row> rows;
    connection.setAbsentOfBinaryData(true);
    RowReader reader = RowReader::ofQuery(connection, statement);
    connection.setAbsentOfBinaryData(false);
    if (SQLResult *result = reader.result())
        result->setAbsentOfBinaryData(true);
    constexpr RowForm kForm = std::is_same_v<Row, QVariantMap> ? RowForm::Dictionaries : RowForm::Arrays;
    const RowsOutcome outcome = ReadRows(reader, 100, kForm, [&rows](const QVariantList &batch) {
        for (const QVariant &row : batch)
            rows << row.value<Row>();
        return true;
    });
    if (outcome.isCut() && error && error->isEmpty())
        *error = outcome.error();
    return rows;
}

QList<QVariantList> Rows(SQLConnection &connection, const QString &statement, QString *error)
{
    return Fetched<QVariantList>(connection, statement, error);
}

QString FirstText(const QVariantList &row)
{
    return row.isEmpty() ? QString() : row.first().toString();
}

} // namespace

QList<Object> ListObjects(SQLConnection &connection, const QString &schema, const std::atomic<bool> &stop,
                          QString *error)
{
    QString cut;
    QList<Object> objects = [&] {
        QList<Object> listed;
        const QString names = TableNamesStatement(&connection, true);
        if (!names.isEmpty()) {
            // MySQL: names first, then each one's columns.
            for (const bool tables : {true, false}) {
                for (const QVariantList &row :
                     Rows(connection, TableNamesStatement(&connection, tables), &cut)) {
                    if (stop.load() || !cut.isEmpty())
                        return listed;
                    Object object{FirstText(row), !tables, {}};
                    for (const QVariantList &column :
                         Rows(connection, ColumnsStatement(&connection, schema, object.name), &cut))
                        if (column.size() >= 2 && !column[0].toString().isEmpty())
                            object.fields.append({column[0].toString(), column[1].toString()});
                    listed << object;
                }
            }
            return listed;
        }
        const QList<QVariantList> tables = Rows(connection, TablesStatement(&connection, schema), &cut);
        if (!cut.isEmpty())
            return listed;
        // SQLite lists each table with its CREATE text, which the query analyser reads for the columns.
        listed << (connection.serverType() == kServerTypeSQLite ? SQLiteTables(tables)
                                                                : GroupRows(tables, false));
        const QList<QVariantList> views = Rows(connection, ViewsStatement(&connection, schema), &cut);
        if (!cut.isEmpty())
            return listed;
        if (connection.serverType() == kServerTypeSQLServer)
            return listed << GroupRows(views, true);
        for (const QVariantList &row : views) {
            Object view{FirstText(row), true, {}};
            if (view.name.isEmpty())
                continue;
            for (const QVariantList &column :
                 Rows(connection, ViewColumnsStatement(&connection, schema, view.name), &cut)) {
                // SQLite's table_info gives the name second.
                const QString name = connection.serverType() == kServerTypeSQLite && column.size() > 1
                                         ? column[1].toString()
                                         : FirstText(column);
                if (!name.isEmpty())
                    view.fields.append({name, QString()});
            }
            if (!cut.isEmpty())
                return listed;
            listed << view;
        }
        return listed;
    }();
    if (error)
        *error = cut;
    return cut.isEmpty() ? objects : QList<Object>();
}

QString SearchSchema(SQLConnection &connection, Search search, const TypeClasses &classes,
                     const std::atomic<bool> &stop,
                     const std::function<void(const ObjectCount &, qint64)> &searched)
{
    // Errors of the session statements are not the user's concern: the counts then follow the server's
    // default.
    for (const QString &statement : SessionStatements(&connection, search.ignoreCase))
        connection.queryString(statement);
    QString error;
    const QList<Object> objects = ListObjects(connection, search.schema, stop, &error);
    if (!error.isEmpty())
        return error;
    // A probe that could not be read leaves dates unsearched, as a server without the cast does.
    QString probeError;
    search.pgDateCast =
        connection.serverType() == kServerTypePostgreSQL &&
        DateCastFound(Fetched<QVariantMap>(connection, DateCastProbeStatement(), &probeError)) &&
        probeError.isEmpty();
    qint64 total = 0;
    for (const Object &object : objects) {
        if (stop.load())
            break;
        const QString statement = ObjectStatement(object, false, search, classes, &connection);
        if (statement.isEmpty())
            continue;
        QString countError;
        const QList<QVariantList> rows = Rows(connection, statement, &countError);
        ObjectCount found{object, 0, {}};
        if (countError.isEmpty() && !rows.isEmpty() && !rows.last().isEmpty()) {
            found.count = rows.last().first().toLongLong();
            total += found.count;
        } else {
            found.error = countError.isEmpty() ? QStringLiteral("The count returned no row.") : countError;
            found.patternError = IsPatternError(found.error, search.mode);
            // Without a session every later count fails the same way: the search ends with the error.
            if (!connection.isConnected())
                return found.error;
        }
        searched(found, total);
        if (found.patternError)
            break;
    }
    return {};
}

} // namespace DatabaseFind
