#include "transfer/sync/RecordSyncStatements.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "platform/NullValue.h"
#include "transfer/sync/RowData.h"
#include "transfer/sync/SyncIdent.h"

namespace {

const QString kCutValue = QStringLiteral("a value longer than %1 bytes was cut when the rows were read");
const QString kMissingValue = QStringLiteral("the row lacks the value of column %1");
const QString kNoKeys = QStringLiteral("the table has no key columns");
const QString kNoDataColumns = QStringLiteral("the table has no columns to update");
const QString kNoEscaping = QStringLiteral("values cannot be written for this server type");

// Renders values and conditions, remembering the first refusal.
class Renderer
{
public:
    Renderer(const SQLConnectionBase *connection, QString *error) : m_connection(connection), m_error(error)
    {
    }

    bool failed() const { return m_failed; }
    QString fail(const QString &message)
    {
        if (!m_failed && m_error)
            *m_error = message;
        m_failed = true;
        return QString();
    }
    QString value(const QVariant &v)
    {
        if (IsCutRowValue(v))
            return fail(kCutValue.arg(RowData::kValueCap));
        // Without the server's escape rules a text would come out empty: refuse rather than lose it.
        if (m_connection && !m_connection->sqlEscapeMethods() && !IsNullValue(v) &&
            v.typeId() != QMetaType::QByteArray)
            return fail(kNoEscaping);
        return FormatValue(v, m_connection);
    }
    // The row's value at the index, or a refusal naming the column.
    QString valueAt(const QVariantList &row, qsizetype index, const QString &column)
    {
        // The last element is the digest, never a column value.
        if (index >= row.size() - 1)
            return fail(kMissingValue.arg(column));
        return value(row.at(index));
    }
    QString equals(const QString &quotedName, const QVariant &v, const QString &equalSign)
    {
        if (IsNullValue(v))
            return quotedName + QStringLiteral(" IS NULL");
        return quotedName + equalSign + value(v);
    }
    QString name(const SQLDatasetField &field) const { return SyncIdent(field.name(), m_connection); }
    QString table(const NonFlattenPath &path) const { return SyncIdent2(path, m_connection); }
    // The key condition of a row: "k1 = v1 AND k2 = v2".
    QString keyCondition(const QVariantList &row, const QList<SQLDatasetField> &keys)
    {
        if (keys.isEmpty())
            return fail(kNoKeys);
        QStringList terms;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i + 1 >= row.size() - 1)
                return fail(kMissingValue.arg(keys.at(i).name()));
            terms.append(equals(name(keys.at(i)), row.at(i + 1), QStringLiteral(" = ")));
        }
        return terms.join(QStringLiteral(" AND "));
    }
    QString columnList(const RecordSyncFields &fields) const
    {
        QStringList names;
        for (const SQLDatasetField &f : fields.primaryKeyFields)
            names.append(name(f));
        for (const SQLDatasetField &f : fields.dataFields)
            names.append(name(f));
        return names.join(QStringLiteral(", "));
    }
    // The row's values from index 1 up to the digest, one per column.
    QString valueList(const QVariantList &row, const RecordSyncFields &fields)
    {
        const qsizetype columns = fields.primaryKeyFields.size() + fields.dataFields.size();
        if (row.size() - 2 < columns)
            return fail(kMissingValue.arg(columns));
        QStringList values;
        for (qsizetype i = 1; i < row.size() - 1; ++i)
            values.append(value(row.at(i)));
        return values.join(QStringLiteral(", "));
    }

private:
    const SQLConnectionBase *m_connection;
    QString *m_error;
    bool m_failed = false;
};

QString Refused(const Renderer &renderer, const QString &text)
{
    return renderer.failed() ? QString() : text;
}

// The head and the groups of a batched statement: groups are joined by the separator while they fit.
template <class Group>
QString Batch(const QString &head, const QString &separator, const QList<QVariantList> &rows,
              qsizetype *index, Renderer &renderer, Group group)
{
    QString statement = head;
    bool first = true;
    while (*index < rows.size()) {
        const QString text =
            (first ? QString() : separator) + QLatin1Char('(') + group(rows.at(*index)) + QLatin1Char(')');
        if (renderer.failed())
            return QString();
        if (!first && statement.size() + text.size() > kRecordSyncBatchLimit)
            break;
        statement += text;
        ++*index;
        first = false;
    }
    return statement;
}

} // namespace

QString DataSyncFormat(const SQLDatasetField &field, const SQLConnectionBase *connection)
{
    QString text = SyncIdent(field.name(), connection);
    if (connection && IsMySQLFamily(connection->serverType()) && field.typeIsTimestamp())
        text += QStringLiteral(" + 0");
    return text;
}

QString ConcatDatabaseTable(const QString &, const NonFlattenPath &table, const SQLConnectionBase *connection)
{
    if (connection)
        return SyncIdent2(table, connection);
    return table.fullPathUnderSeparator(QStringLiteral("."), nullptr);
}

QString concatFormattedEntities(const QList<SQLDatasetField> &fields, const QString &format,
                                const SQLConnectionBase *connection)
{
    QString text("");
    for (const SQLDatasetField &field : fields)
        text += QString(format).replace(QLatin1String("%1"), DataSyncFormat(field, connection));
    if (text.size() > 2)
        text.chop(2);
    return text;
}

QString constructWhereClauseWithPrimaryKeys(const QList<SQLDatasetField> &keys,
                                            const QVariantList &boundValues, bool largerThanBound,
                                            const SQLConnectionBase *connection, int step, QString *error)
{
    Renderer renderer(connection, error);
    if (keys.isEmpty())
        return renderer.fail(kNoKeys);
    if (boundValues.size() < keys.size())
        return renderer.fail(kMissingValue.arg(keys.at(boundValues.size()).name()));
    QString text;
    for (int s = step; s < keys.size(); ++s) {
        if (s > step)
            text += QStringLiteral(" OR ");
        text += QLatin1Char('(');
        for (int i = 0; i < s; ++i)
            text += DataSyncFormat(keys.at(i), connection) + QStringLiteral(" = ") +
                    renderer.value(boundValues.at(i)) + QStringLiteral(" AND ");
        const bool last = s == keys.size() - 1;
        const QString op =
            largerThanBound ? QStringLiteral(">") : (last ? QStringLiteral("<=") : QStringLiteral("<"));
        text += DataSyncFormat(keys.at(s), connection) + QLatin1Char(' ') + op + QLatin1Char(' ') +
                renderer.value(boundValues.at(s)) + QLatin1Char(')');
    }
    return Refused(renderer, text);
}

QString getQueryForRecordSync(const QVariantList &row, const NonFlattenPath &tableName,
                              const RecordSyncFields &fields, const SQLConnectionBase *connection,
                              bool forDelete, bool forInsert, QString *error)
{
    if (!forDelete && !forInsert)
        return getUpdateQueryForRecordSync(row, tableName, fields, connection, error);
    Renderer renderer(connection, error);
    if (fields.primaryKeyFields.isEmpty())
        return renderer.fail(kNoKeys);
    QString text;
    if (forDelete) {
        text = QStringLiteral("DELETE FROM %1 WHERE ").arg(renderer.table(tableName)) +
               renderer.keyCondition(row, fields.primaryKeyFields);
    } else {
        text = QStringLiteral("INSERT INTO %1 (").arg(renderer.table(tableName)) +
               renderer.columnList(fields) + QStringLiteral(") VALUES (") + renderer.valueList(row, fields) +
               QLatin1Char(')');
    }
    return Refused(renderer, text);
}

QString getUpdateQueryForRecordSync(const QVariantList &row, const NonFlattenPath &tableName,
                                    const RecordSyncFields &fields, const SQLConnectionBase *connection,
                                    QString *error)
{
    Renderer renderer(connection, error);
    if (fields.dataFields.isEmpty())
        return renderer.fail(kNoDataColumns);
    const qsizetype k = fields.primaryKeyFields.size();
    QStringList assignments;
    for (qsizetype j = 0; j < fields.dataFields.size(); ++j) {
        const SQLDatasetField &field = fields.dataFields.at(j);
        assignments.append(renderer.name(field) + QStringLiteral(" = ") +
                           renderer.valueAt(row, k + 1 + j, field.name()));
    }
    const QString text = QStringLiteral("UPDATE %1 SET ").arg(renderer.table(tableName)) +
                         assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                         renderer.keyCondition(row, fields.primaryKeyFields);
    return Refused(renderer, text);
}

QString getInsertQueryForRecordSyncInBatch(const QList<QVariantList> &rows, qsizetype *recordIndex,
                                           const NonFlattenPath &tableName, const RecordSyncFields &fields,
                                           const SQLConnectionBase *connection, QString *error)
{
    Renderer renderer(connection, error);
    if (fields.primaryKeyFields.isEmpty())
        return renderer.fail(kNoKeys);
    const QString head = QStringLiteral("INSERT INTO %1 (").arg(renderer.table(tableName)) +
                         renderer.columnList(fields) + QStringLiteral(") VALUES ");
    return Batch(head, QStringLiteral(", "), rows, recordIndex, renderer,
                 [&](const QVariantList &row) { return renderer.valueList(row, fields); });
}

QString getDeleteQueryForRecordSyncInBatch(const QList<QVariantList> &rows, qsizetype *recordIndex,
                                           const NonFlattenPath &tableName, const RecordSyncFields &fields,
                                           const SQLConnectionBase *connection, QString *error)
{
    Renderer renderer(connection, error);
    if (fields.primaryKeyFields.isEmpty())
        return renderer.fail(kNoKeys);
    const QString head = QStringLiteral("DELETE FROM %1 WHERE ").arg(renderer.table(tableName));
    return Batch(head, QStringLiteral(" OR "), rows, recordIndex, renderer, [&](const QVariantList &row) {
        return renderer.keyCondition(row, fields.primaryKeyFields);
    });
}

QString MakeBooleanMatchSQL(const QStringList &names, const RowData &row, const SQLConnectionBase *connection,
                            QString *error)
{
    Renderer renderer(connection, error);
    QStringList pairs;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString quoted = SyncIdent(names.at(i), connection);
        if (size_t(i) + 1 >= row.count())
            return renderer.fail(kMissingValue.arg(names.at(i)));
        pairs.append(renderer.equals(quoted, row.valueAt(size_t(i) + 1, connection), QStringLiteral("=")));
    }
    return Refused(renderer, pairs.isEmpty() ? QString("") : pairs.join(QStringLiteral(" and ")));
}

QString MakeBooleanMatchSQL(const QList<SQLDatasetField> &fields, const RowData &row,
                            const SQLConnectionBase *connection, QString *error)
{
    QStringList names;
    for (const SQLDatasetField &field : fields)
        names.append(field.name());
    return MakeBooleanMatchSQL(names, row, connection, error);
}
