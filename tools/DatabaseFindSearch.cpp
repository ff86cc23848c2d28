#include "tools/DatabaseFindSearch.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"

#include <type_traits>

namespace DatabaseFind {

namespace {

// The rows of a statement, 100 at a time, binary values as text: as arrays or as dictionaries (by
// column name); nothing when it fails.
template <class Row> QList<Row> Fetched(SQLConnection &connection, const QString &statement)
{
    QList<Row> rows;
    connection.setAbsentOfBinaryData(true);
    std::unique_ptr<SQLResult> result = connection.queryString(statement);
    connection.setAbsentOfBinaryData(false);
    if (!result)
        return rows;
    result->setAbsentOfBinaryData(true);
    for (;;) {
        constexpr bool kByName = std::is_same_v<Row, QVariantMap>;
        const QVariantList batch =
            (kByName ? result->fetchRowsAsDictionaries(100) : result->fetchRowsAsArrays(100)).toList();
        if (batch.isEmpty())
            break;
        for (const QVariant &row : batch)
            rows << row.value<Row>();
    }
    return rows;
}

QList<QVariantList> Rows(SQLConnection &connection, const QString &statement)
{
    return Fetched<QVariantList>(connection, statement);
}

QString FirstText(const QVariantList &row)
{
    return row.isEmpty() ? QString() : row.first().toString();
}

} // namespace

QList<Object> ListObjects(SQLConnection &connection, const QString &schema, const std::atomic<bool> &stop)
{
    QList<Object> objects;
    const QString names = TableNamesStatement(&connection, true);
    if (!names.isEmpty()) {
        // MySQL: names first, then each one's columns.
        for (const bool tables : {true, false}) {
            for (const QVariantList &row : Rows(connection, TableNamesStatement(&connection, tables))) {
                if (stop.load())
                    return objects;
                Object object{FirstText(row), !tables, {}};
                for (const QVariantList &column :
                     Rows(connection, ColumnsStatement(&connection, schema, object.name)))
                    if (column.size() >= 2 && !column[0].toString().isEmpty())
                        object.fields.append({column[0].toString(), column[1].toString()});
                objects << object;
            }
        }
        return objects;
    }
    const QList<QVariantList> tables = Rows(connection, TablesStatement(&connection, schema));
    // SQLite lists each table with its CREATE text, which the query analyser reads for the columns.
    objects << (connection.serverType() == kServerTypeSQLite ? SQLiteTables(tables)
                                                             : GroupRows(tables, false));
    const QList<QVariantList> views = Rows(connection, ViewsStatement(&connection, schema));
    if (connection.serverType() == kServerTypeSQLServer)
        return objects << GroupRows(views, true);
    for (const QVariantList &row : views) {
        Object view{FirstText(row), true, {}};
        if (view.name.isEmpty())
            continue;
        for (const QVariantList &column :
             Rows(connection, ViewColumnsStatement(&connection, schema, view.name))) {
            // SQLite's table_info gives the name second.
            const QString name = connection.serverType() == kServerTypeSQLite && column.size() > 1
                                     ? column[1].toString()
                                     : FirstText(column);
            if (!name.isEmpty())
                view.fields.append({name, QString()});
        }
        objects << view;
    }
    return objects;
}

void SearchSchema(SQLConnection &connection, Search search, const TypeClasses &classes,
                  const std::atomic<bool> &stop,
                  const std::function<void(const ObjectCount &, qint64)> &searched)
{
    // Errors of the session statements are not the user's concern: the counts then follow the server's
    // default.
    for (const QString &statement : SessionStatements(&connection, search.ignoreCase))
        connection.queryString(statement);
    const QList<Object> objects = ListObjects(connection, search.schema, stop);
    search.pgDateCast = connection.serverType() == kServerTypePostgreSQL &&
                        DateCastFound(Fetched<QVariantMap>(connection, DateCastProbeStatement()));
    qint64 total = 0;
    for (const Object &object : objects) {
        if (stop.load())
            break;
        const QString statement = ObjectStatement(object, false, search, classes, &connection);
        if (statement.isEmpty())
            continue;
        const QList<QVariantList> rows = Rows(connection, statement);
        ObjectCount found{object, 0, {}};
        if (!rows.isEmpty() && !rows.last().isEmpty()) {
            found.count = rows.last().first().toLongLong();
            total += found.count;
        } else {
            found.error = connection.getLastErrorMessage();
            found.patternError = IsPatternError(found.error, search.mode);
        }
        searched(found, total);
        if (found.patternError)
            break;
    }
}

} // namespace DatabaseFind
