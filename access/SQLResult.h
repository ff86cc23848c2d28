#pragma once

#include "access/DBSocket.h"
#include "access/RawValueConversion.h"
#include "access/SQLDatasetField.h"
#include "platform/StringEncoding.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// What a row-returning statement hands back: one driver result read as arrays, dictionaries keyed by
// the fields' composed names, or raw batches into a row table. Read it completely (or end it with
// fetchIsOver) before the connection runs its next statement.
class SQLResult
{
public:
    // Null when the driver result has no table body.
    static std::unique_ptr<SQLResult> initWithDBResultServerType(const std::shared_ptr<DBResult> &result,
                                                                 int32_t serverType);
    ~SQLResult();
    SQLResult(const SQLResult &) = delete;
    SQLResult &operator=(const SQLResult &) = delete;

    // Invalid QVariant at the end; values converted by universal type (SQL NULL: KNullValue()).
    QVariant fetchRowAsArray();
    QVariant fetchRowAsDictionary();
    // A list of rows (each a QVariantList / QVariantMap); invalid QVariant when no row is left.
    QVariant fetchRowsAsArrays(uint64_t maxCount);
    QVariant fetchRowsAsDictionaries(uint64_t maxCount);
    // Raw rows appended to the caller's table (its column count must be numOfFields; checked).
    uint64_t fetchRowsMaxCount(tabu_table *table, uint64_t maxCount);
    uint64_t fetchRowsCount(tabu_table *table, uint64_t count) { return fetchRowsMaxCount(table, count); }
    uint64_t fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error);

    // A raw row's value as the fetches above convert it, and what the raw bytes of a column become.
    QVariant valueOfRawRow(const tabu_row &row, uint32_t column);
    RawValueForm rawValueForm(uint32_t column);

    // Why the rows ended before the last one (a failed fetch), empty while every fetch succeeded. A
    // fetch answers nothing both at the end and at a cut: this tells them apart, from the result itself.
    QString fetchError() const;
    bool isCut() const { return !fetchError().isEmpty(); }

    QList<SQLDatasetField> &fetchFields();
    QList<SQLDatasetField> &fetchFieldsName() { return fetchFields(); }
    void fetchIsOver();
    uint64_t numOfRows() const;
    uint64_t numOfFields() const;

    void setRecoversSourceTablesOfFields(bool v);
    bool supportDoNotFetchBLOB() const;
    void setDoNotFetchBLOB();
    // Before the first fetch: large text values come as PartialText, for grids that show them.
    void setLargeTextAsBeginning();
    bool supportCursor() const;
    void setCursorOffset(uint64_t offset, uint64_t limit);
    void setAbsentOfBinaryData(bool v) { m_isAbsentOfBinaryData = v; }
    void setEnablesSingleTableMode(bool v) { m_isEnablesSingleTableMode = v; }
    uint64_t numberOfSourceTables();
    const QSet<NonFlattenPath> &fetchTablesPathname();

    uint64_t encoding() const { return mEncoding; }

private:
    SQLResult(const std::shared_ptr<DBResult> &result, int32_t serverType);
    QVariant convert(const tabu_row &row, const QList<SQLDatasetField> &fields, uint32_t column) const;
    QVariant fetchBatch(uint64_t maxCount, bool asDictionaries, bool single);
    void _chopSourceTablesInFields();
    void _resolveIdenticalFieldNameProblem();

    std::shared_ptr<DBResult> m_resultPtr;
    int32_t m_serverType = 0;
    std::unique_ptr<QList<SQLDatasetField>> m_cachedFields;
    uint64_t mEncoding = kStringEncodingUTF8;
    std::unique_ptr<QSet<NonFlattenPath>> m_cachedTableNames;
    uint64_t m_numSourceTables = 0;
    bool m_isNumSourceTablesComputed = false;
    bool m_isAbsentOfBinaryData = false;
    bool m_isEnablesSingleTableMode = false;
};

// Table callback: a new table path (true) or none (false); *extraKey may be set to a key.
using SQLTableSourceCallback = bool (*)(const QList<SQLDatasetField> &fields, qsizetype index,
                                        QVariant *extraKey, NonFlattenPath *tablePath);
using SQLSchemaSourceCallback = QString (*)(const QList<SQLDatasetField> &fields, qsizetype index,
                                            void *context);

// Counts the source tables and schemas of result fields (receiving sets may be null).
void computeStatisticsOfTableSourcesOfDatasetFields(const QList<SQLDatasetField> &fields, qsizetype numFields,
                                                    SQLTableSourceCallback tableCallback,
                                                    SQLSchemaSourceCallback schemaCallback, void *context,
                                                    const QString &defaultSchemaKey, uint64_t *numTables,
                                                    uint64_t *numSchemas, QSet<NonFlattenPath> *tablePaths,
                                                    QSet<QString> *schemaKeys);
bool M_copyTable(const QList<SQLDatasetField> &fields, qsizetype index, QVariant *extraKey,
                 NonFlattenPath *tablePath);
QString M_copySQLSchema(const QList<SQLDatasetField> &fields, qsizetype index, void *context);
