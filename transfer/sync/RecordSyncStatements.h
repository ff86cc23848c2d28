#pragma once

// The text of every data-changing statement of record synchronisation, and the conditions they use.
// Rows are value arrays as fetched: index 0 the key text, then the key columns in key order, then the
// data columns, and last the row digest; indexes 0 and last are never used here. Names are quoted with
// SyncIdent, values rendered with FormatValue of the connection that will run the statement.
//
// A builder refuses (null text, error set) rather than build a statement from a value that was cut at
// the row cap, from a row that lacks a value, from a value the connection has no escape rules for, or
// without the columns the statement needs. SQL NULL in a condition is matched with IS NULL.

#include "access/SQLDatasetField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class NonFlattenPath;
class RowData;
class SQLConnectionBase;

// The compared columns of one table.
struct RecordSyncFields
{
    QList<SQLDatasetField> primaryKeyFields;
    QList<SQLDatasetField> dataFields;
};

// Statements of a batch stay at or under this many characters, except a first row that is longer alone.
inline constexpr qsizetype kRecordSyncBatchLimit = 0x100000;

// The quoted column name; " + 0" after a timestamp column on MySQL and MariaDB.
QString DataSyncFormat(const SQLDatasetField &field, const SQLConnectionBase *connection);
// The table's quoted name under a connection; without one, its components joined by "." unquoted (the
// display name of messages). The schema is not used.
QString ConcatDatabaseTable(const QString &schema, const NonFlattenPath &table,
                            const SQLConnectionBase *connection);
// The format ("%1, ") filled with DataSyncFormat of each field, the last 2 characters removed.
QString concatFormattedEntities(const QList<SQLDatasetField> &fields, const QString &format,
                                const SQLConnectionBase *connection);

// The rows whose key tuple lies after the lower bound (largerThanBound) or up to and including the
// upper bound, in lexicographic order; step counts the leading keys held equal.
QString constructWhereClauseWithPrimaryKeys(const QList<SQLDatasetField> &keys,
                                            const QVariantList &boundValues, bool largerThanBound,
                                            const SQLConnectionBase *connection, int step, QString *error);

QString getQueryForRecordSync(const QVariantList &row, const NonFlattenPath &tableName,
                              const RecordSyncFields &fields, const SQLConnectionBase *connection,
                              bool forDelete, bool forInsert, QString *error);
QString getUpdateQueryForRecordSync(const QVariantList &row, const NonFlattenPath &tableName,
                                    const RecordSyncFields &fields, const SQLConnectionBase *connection,
                                    QString *error);
// From the row at *recordIndex on, as many rows as fit; *recordIndex moves past each row taken.
QString getInsertQueryForRecordSyncInBatch(const QList<QVariantList> &rows, qsizetype *recordIndex,
                                           const NonFlattenPath &tableName, const RecordSyncFields &fields,
                                           const SQLConnectionBase *connection, QString *error);
QString getDeleteQueryForRecordSyncInBatch(const QList<QVariantList> &rows, qsizetype *recordIndex,
                                           const NonFlattenPath &tableName, const RecordSyncFields &fields,
                                           const SQLConnectionBase *connection, QString *error);

// name=value pairs joined by " and " for the row's slots 1, 2, ... (slot 0, the key text, is skipped).
QString MakeBooleanMatchSQL(const QStringList &names, const RowData &row, const SQLConnectionBase *connection,
                            QString *error);
QString MakeBooleanMatchSQL(const QList<SQLDatasetField> &fields, const RowData &row,
                            const SQLConnectionBase *connection, QString *error);
