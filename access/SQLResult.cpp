/*
 * Reads one driver result and hands its rows out as converted values or as raw rows. A fetch fills
 * a temporary row table from the driver, looks up the field list and converts the cells by their
 * field's type. The field list is built on first use and then shared by conversion, dictionary
 * keys and table statistics, so single table mode has to be set before anything asks for fields.
 * The statistics code at the end counts distinct tables and schemas through two callbacks.
 */
#include "access/SQLResult.h"

#include "access/RawValueConversion.h"
#include "platform/GuiGuard.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"

SQLResult::SQLResult(const std::shared_ptr<DBResult> &result, int32_t serverType)
    : m_resultPtr(result), m_serverType(serverType),
      mEncoding(result ? result->encoding() : kStringEncodingUTF8)
{
}

std::unique_ptr<SQLResult> SQLResult::initWithDBResultServerType(const std::shared_ptr<DBResult> &result,
                                                                 int32_t serverType)
{
    if (!result || !result->hasTableBody())
        return nullptr;
    return std::unique_ptr<SQLResult>(new SQLResult(result, serverType));
}

// The driver result may be shared, yet it is invalidated here for its other holders too, so they
// must not go on reading it once this object is gone.
SQLResult::~SQLResult()
{
    m_cachedFields.reset();
    m_cachedTableNames.reset();
    if (m_resultPtr)
        m_resultPtr->invalidateThisResult();
}

QVariant SQLResult::convert(const tabu_row &row, const QList<SQLDatasetField> &fields, uint32_t column) const
{
    // A column past the field list is still converted, with type -1 and as signed. The row is not
    // measured, so the caller must pass a column that the row has.
    const SQLDatasetField *field = column < fields.size() ? &fields[column] : nullptr;
    return ObjectFromRawDataWithUDDT(row.values[column], row.lengths[column], field ? field->typeEnum() : -1,
                                     mEncoding, m_isAbsentOfBinaryData, m_serverType,
                                     field ? field->isunsigned : false, false, m_serverType);
}

QVariant SQLResult::valueOfRawRow(const tabu_row &row, uint32_t column)
{
    return convert(row, fetchFields(), column);
}

RawValueForm SQLResult::rawValueForm(uint32_t column)
{
    const QList<SQLDatasetField> &fields = fetchFields();
    return RawValueFormOf(column < fields.size() ? fields[column].typeEnum() : -1, m_isAbsentOfBinaryData,
                          m_serverType);
}

// The four value fetches end here. With single set the answer is the row itself, otherwise a list
// of rows. An invalid QVariant stands for no rows, a zero maxCount or a missing driver result.
QVariant SQLResult::fetchBatch(uint64_t maxCount, bool asDictionaries, bool single)
{
    if (!m_resultPtr || maxCount == 0)
        return QVariant();
    GuardServerWork("a fetch");
    const auto columns = static_cast<uint32_t>(m_resultPtr->numberOfColumns());
    tabu_table table;
    tabu_table_init_rows(&table, columns);
    const uint64_t got = m_resultPtr->fetchRowsMaxCount(&table, maxCount);
    if (got == 0 || (single && got != 1)) {
        tabu_table_free(table);
        return QVariant();
    }
    const QList<SQLDatasetField> &fields = fetchFields();
    QVariantList rows;
    rows.reserve(static_cast<qsizetype>(table.row_count));
    for (uint64_t r = 0; r < table.row_count; ++r) {
        const tabu_row &row = *tabu_table_row(&table, r);
        if (asDictionaries) {
            QVariantMap values;
            // QVariantMap keeps one value per key, so two columns of the same name would collapse
            // into one; fetchFields makes the composed names distinct beforehand. A column without
            // a field gets its zero-based index as key.
            for (uint32_t c = 0; c < columns; ++c)
                values.insert(c < fields.size() ? fields[c].composedName : QString::number(c),
                              convert(row, fields, c));
            rows.append(values);
        } else {
            QVariantList values;
            values.reserve(columns);
            for (uint32_t c = 0; c < columns; ++c)
                values.append(convert(row, fields, c));
            // The explicit QVariant keeps the row as one nested element. Appending the bare
            // QVariantList would pick the overload that adds its cells to rows one by one.
            rows.append(QVariant(values));
        }
    }
    tabu_table_free(table);
    if (single)
        return rows.first();
    return rows;
}

QVariant SQLResult::fetchRowAsArray()
{
    return fetchBatch(1, false, true);
}

QVariant SQLResult::fetchRowAsDictionary()
{
    return fetchBatch(1, true, true);
}

QVariant SQLResult::fetchRowsAsArrays(uint64_t maxCount)
{
    return fetchBatch(maxCount, false, false);
}

QVariant SQLResult::fetchRowsAsDictionaries(uint64_t maxCount)
{
    return fetchBatch(maxCount, true, false);
}

uint64_t SQLResult::fetchRowsMaxCount(tabu_table *table, uint64_t maxCount)
{
    char error = 0;
    return fetchRowsMaxCountError(table, maxCount, &error);
}

uint64_t SQLResult::fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error)
{
    // This early return leaves *error untouched, so the caller must set it to 0 before the call.
    if (!m_resultPtr || table == nullptr)
        return 0;
    GuardServerWork("a fetch");
    // A table of another width would make the driver write rows the caller reads wrongly.
    if (table->column_count != m_resultPtr->numberOfColumns()) {
        if (error)
            *error = 1;
        return 0;
    }
    return m_resultPtr->fetchRowsMaxCountError(table, maxCount, error);
}

// The list is built once and returned by reference, so a caller's changes to it show in later
// conversions and dictionary keys. The reference is valid only as long as this object.
QList<SQLDatasetField> &SQLResult::fetchFields()
{
    if (!m_cachedFields) {
        m_cachedFields = std::make_unique<QList<SQLDatasetField>>();
        if (m_resultPtr) {
            *m_cachedFields = m_resultPtr->newFetchFields();
            // Chopping comes first because it can create duplicates: two fields named id from
            // different tables both end up as id, and the next step then renames the second to
            // id(2).
            if (m_isEnablesSingleTableMode)
                _chopSourceTablesInFields();
            _resolveIdenticalFieldNameProblem();
        }
    }
    return *m_cachedFields;
}

void SQLResult::_chopSourceTablesInFields()
{
    for (SQLDatasetField &f : *m_cachedFields) {
        const QString name = f.name();
        if (f.m_path.numComponents() > 1) {
            f.m_path = NonFlattenPath(QStringList{name});
            f.composedName = name;
        }
        f.m_table = QString("");
        f.ori_table = QString();
        f.ori_name = name;
        f.ori_scope = QString("");
    }
}

// Gives repeated composed names a numbered suffix; the first holder keeps its name. For id, id, id
// the result is id, id(2), id(3). New names count as taken too, so a, a, a(2) becomes a, a(2),
// a(2)(2).
void SQLResult::_resolveIdenticalFieldNameProblem()
{
    QSet<QString> seen;
    for (SQLDatasetField &f : *m_cachedFields) {
        if (!seen.contains(f.composedName)) {
            seen.insert(f.composedName);
            continue;
        }
        for (long n = 2;; ++n) {
            const QString suffix = QStringLiteral("(%1)").arg(n);
            const QString candidate = f.composedName + suffix;
            if (seen.contains(candidate))
                continue;
            seen.insert(candidate);
            f.composedName = candidate;
            if (f.m_path.numComponents() > 0)
                f.m_path.setComponentAtIndex(-1, f.m_path.lastPathComponent() + suffix);
            break;
        }
    }
}

QString SQLResult::fetchError() const
{
    return m_resultPtr ? m_resultPtr->fetchErrorMessage() : QString();
}

// The pointer is kept, so the destructor invalidates the driver result once more.
void SQLResult::fetchIsOver()
{
    if (m_resultPtr)
        m_resultPtr->invalidateThisResult();
}

uint64_t SQLResult::numOfRows() const
{
    return m_resultPtr ? m_resultPtr->numberOfRowsInTotal() : 0;
}

uint64_t SQLResult::numOfFields() const
{
    return m_resultPtr ? m_resultPtr->numberOfColumns() : 0;
}

void SQLResult::setRecoversSourceTablesOfFields(bool v)
{
    if (m_resultPtr)
        m_resultPtr->setRecoversSourceTablesOfFields(v);
}

bool SQLResult::supportDoNotFetchBLOB() const
{
    return m_resultPtr && m_resultPtr->supportDoNotFetchBLOB();
}

void SQLResult::setDoNotFetchBLOB()
{
    if (m_resultPtr)
        m_resultPtr->setDoNotFetchBLOB();
}

void SQLResult::setLargeTextAsBeginning()
{
    if (m_resultPtr)
        m_resultPtr->setLargeTextAsBeginning();
}

bool SQLResult::supportCursor() const
{
    return m_resultPtr && m_resultPtr->supportCursor();
}

void SQLResult::setCursorOffset(uint64_t offset, uint64_t limit)
{
    if (m_resultPtr)
        m_resultPtr->setCursorOffset(offset, limit);
}

// Asked of the driver once, then cached. Single table mode caps the count at 1 but leaves 0 as it
// is, and switching the mode after the first call changes nothing here.
uint64_t SQLResult::numberOfSourceTables()
{
    if (!m_isNumSourceTablesComputed) {
        m_numSourceTables = m_resultPtr ? m_resultPtr->fetchNumberOfSourceTables() : 0;
        if (m_isEnablesSingleTableMode && m_numSourceTables > 1)
            m_numSourceTables = 1;
        m_isNumSourceTablesComputed = true;
    }
    return m_numSourceTables;
}

// Works on the list from fetchFields, so in single table mode it sees the chopped fields. The two
// counts are dropped and only the set of paths is kept.
const QSet<NonFlattenPath> &SQLResult::fetchTablesPathname()
{
    if (!m_cachedTableNames) {
        m_cachedTableNames = std::make_unique<QSet<NonFlattenPath>>();
        const QList<SQLDatasetField> &fields = fetchFields();
        uint64_t tables = 0, schemas = 0;
        computeStatisticsOfTableSourcesOfDatasetFields(fields, fields.size(), M_copyTable, M_copySQLSchema,
                                                       nullptr, QString(""), &tables, &schemas,
                                                       m_cachedTableNames.get(), nullptr);
    }
    return *m_cachedTableNames;
}

// Prefers the original table name to tableName. A field with neither returns false and is left out
// of the counts. The path is schema and table, or the table alone when the original schema is
// empty.
bool M_copyTable(const QList<SQLDatasetField> &fields, qsizetype index, QVariant *extraKey,
                 NonFlattenPath *tablePath)
{
    const SQLDatasetField &f = fields[index];
    const QString table = !f.originalTableName().isEmpty() ? f.originalTableName() : f.tableName();
    if (table.isEmpty())
        return false;
    if (!f.originalSchemaName().isEmpty())
        *tablePath = NonFlattenPath(QStringList{f.originalSchemaName(), table});
    else
        *tablePath = NonFlattenPath(QStringList{table});
    if (extraKey)
        *extraKey = QVariant();
    return true;
}

// One constant key puts the fields in a single schema group, so tables are told apart by their
// path alone.
QString M_copySQLSchema(const QList<SQLDatasetField> &, qsizetype, void *)
{
    return QString("");
}

// Tables are counted per schema key, so one path under two keys counts twice, while tablePaths
// holds it once. Two fields of table t and one of u under the same key give 2 tables and 1 schema.
void computeStatisticsOfTableSourcesOfDatasetFields(const QList<SQLDatasetField> &fields, qsizetype numFields,
                                                    SQLTableSourceCallback tableCallback,
                                                    SQLSchemaSourceCallback schemaCallback, void *context,
                                                    const QString &defaultSchemaKey, uint64_t *numTables,
                                                    uint64_t *numSchemas, QSet<NonFlattenPath> *tablePaths,
                                                    QSet<QString> *schemaKeys)
{
    QHash<QString, QSet<HashedTuple>> bySchema;
    QStringList order;
    bool defaultSeen = false;
    for (qsizetype i = 0; i < numFields && i < fields.size(); ++i) {
        QVariant extra;
        NonFlattenPath path;
        if (!tableCallback(fields, i, &extra, &path))
            continue;
        const QString schema = schemaCallback(fields, i, context);
        if (tablePaths)
            tablePaths->insert(path);
        if (!bySchema.contains(schema)) {
            bySchema.insert(schema, {});
            order << schema;
            if (schema == defaultSchemaKey)
                defaultSeen = true;
        }
        // A table entry is the path itself, or (extra key, path) when the callback gave a key.
        const QVariantList entry = extra.isValid() ? QVariantList{extra, QVariant::fromValue(path)}
                                                   : QVariantList{QVariant::fromValue(path)};
        bySchema[schema].insert(HashedTuple(entry));
    }
    uint64_t schemas = static_cast<uint64_t>(order.size());
    // The default key is not counted beside other schemas: the default, s1 and s2 count as 2, but
    // the default alone counts as 1. schemaKeys below still receives it.
    if (defaultSeen && schemas > 1)
        --schemas;
    uint64_t tables = 0;
    for (const QSet<HashedTuple> &set : std::as_const(bySchema))
        tables += static_cast<uint64_t>(set.size());
    if (numTables)
        *numTables = tables;
    if (numSchemas)
        *numSchemas = schemas;
    if (schemaKeys)
        for (const QString &k : order)
            schemaKeys->insert(k);
}
