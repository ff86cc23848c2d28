/*
 * Holds one result set for a grid and builds the WHERE clause that finds one of its rows again.
 * The factory creates the Oracle dataset, the fields are then set, and the clause is built from
 * the fields' old values or from a row dictionary. The Oracle overrides try the row's ROWID first
 * and fall back to the base class's column rule, which reads the field flags, the table path and
 * the key degrees. Base versions of the dialect operations log the call or answer a neutral value.
 */
#include "grid/SQLDataset.h"

#include "access/SQLConnection.h"
#include "grid/GridTypes.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"
#include "platform/SystemLog.h"

const QString OracleExtraColumn_ROWID = QStringLiteral("KORVANE_ROWID");
const QString OracleExtraColumn_ROWNUM = QStringLiteral("KORVANE_ROWNUM");

namespace {

void logAbstract(const char *operation)
{
    SystemLog(QStringLiteral("Function %1 implemented in subclasses").arg(QLatin1String(operation)));
}

constexpr int kMySQLVersionWithLimitInUpdates = 32300;

} // namespace

// The null answer also covers a missing connection, so callers must test the result before using
// it.
std::shared_ptr<SQLDataset> SQLDataset::GetInstanceByContext(SQLConnection *connection,
                                                             GridCallbackView *owner, const QString &query)
{
    if (!connection || connection->serverType() != kServerTypeOracle)
        return nullptr;
    return std::make_shared<SQLDataset_oracle>(connection, owner, query);
}

// Starts with a table of zero columns, so the destructor and resetGridData have an allocated table
// to free even when no row was loaded.
SQLDataset::SQLDataset(SQLConnection *connection, GridCallbackView *owner, const QString &query)
    : mySQLConnection(connection), m_callbackView(owner), m_querysql(query)
{
    tabu_table_alloc(&m_gridData, 0);
}

SQLDataset::~SQLDataset()
{
    // Replaced rows are kept outside the table, so they are freed one by one here.
    for (const tabu_row &row : m_retiredRows)
        tabu_row_free(row);
    tabu_table_free(m_gridData);
}

void SQLDataset::DrawDBGrid()
{
    if (m_listener)
        m_listener->datasetDidChange(*this);
}

// The hash and the list share the same field objects, so a change through one shows in the other.
// With two columns of one composed name the list keeps both but the hash only the last, and
// columnWhere walks the hash.
void SQLDataset::setFields(const QList<SQLDatasetField> &fields)
{
    removeAllFields();
    for (const SQLDatasetField &f : fields) {
        auto ref = std::make_shared<SQLDatasetField>(f);
        m_fields.insert(ref->composedName, ref);
        m_fieldsInOrder.append(ref);
    }
}

void SQLDataset::removeAllFields()
{
    m_fields.clear();
    m_fieldsInOrder.clear();
}

// Row storage obtained earlier is gone after this, and the row lock is not taken here, so no
// reader may still be using the old rows. Retired rows stay until the destructor.
void SQLDataset::resetGridData(uint32_t columnCount)
{
    tabu_table_free(m_gridData);
    tabu_table_alloc(&m_gridData, columnCount);
}

void SQLDataset::setTablePath(const NonFlattenPath &path)
{
    // An empty path becomes one empty component, the value the member starts with, so key degree
    // lookups use the same key in both cases.
    m_tablePath = path.numComponents() == 0 ? NonFlattenPath(QStringList{QString()}) : path;
}

uint64_t SQLDataset::numberOfSourceTablesInDataset() const
{
    // With one known table name and a set count of 2 the answer is 2; the larger figure wins.
    return std::max<uint64_t>(static_cast<uint64_t>(m_tablesname.size()), m_numSourceTablesInDataset);
}

bool SQLDataset::shouldValidateFieldsEditable() const
{
    return m_listener && m_listener->validatesFieldsEditable();
}

void SQLDataset::determineFieldsEditable()
{
    logAbstract("determineFieldsEditable");
}

QString SQLDataset::columnHeaderNameForField(const SQLDatasetField &field) const
{
    return field.composedName;
}

bool SQLDataset::isInternalField(const SQLDatasetField &) const
{
    return false;
}

QString SQLDataset::GetWhereFormatString(const SQLDatasetField &) const
{
    logAbstract("GetWhereFormatString");
    return QString();
}

// Both WHERE rules: key columns when the row has enough of them, else every other column. With a row
// dictionary the values come from it (and no trailing blank is kept), else from the old values;
// typedOnly leaves out the columns the user did not type.
QString SQLDataset::columnWhere(const QVariantMap *row, bool typedOnly) const
{
    QString keyText = QStringLiteral("where");
    QString otherText = QStringLiteral("where");
    int keyCount = 0;
    int otherCount = 0;
    for (const DatasetFieldRef &f : m_fields) {
        if (isInternalField(*f) || (typedOnly && !f->edited))
            continue;
        const QVariant value = row ? row->value(f->composedName, KNullValue()) : f->oldvalue;
        const QString column = f->getUpdatePathUsingConnection(mySQLConnection);
        QString term;
        const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
        // In Oracle a comparison with an empty text is never true, so an empty value takes the "is
        // null" form there.
        if (IsNullValue(value) || (emptyText && storesEmptyTextAsNull())) {
            term = QStringLiteral(" %1 is null and").arg(column);
        } else {
            // Only a null format matters here: it leaves the column out of the clause. The
            // two-argument arg call fills both places in one pass, so a "%2" inside a column name
            // stays as it is.
            const QString format = GetWhereFormatString(*f);
            if (format.isNull())
                continue;
            // "%@ %@=%@ and" applied to (text so far, column, literal).
            term = QStringLiteral(" %1=%2 and").arg(column, FormatValue(value, mySQLConnection));
        }
        if (f->primarykey) {
            keyText += term;
            ++keyCount;
            // Without a row dictionary the fallback text also carries the key columns, so an
            // incomplete key still narrows the match.
            if (!row)
                otherText += term;
        } else {
            otherText += term;
            ++otherCount;
        }
    }
    if (keyCount == 0 && otherCount == 0)
        return QString(); // no column to tell the row by: never a bare "where"
    // Each term ends in " and": cutting 3 from "where A=1 and" leaves "where A=1 " with its blank,
    // cutting 4 drops the blank too.
    const int cut = row ? 4 : 3;
    keyText.chop(cut);
    otherText.chop(cut);
    // A table with a two-column key needs both in the result; with one, keyCount 1 is below 2 and
    // the other columns are used. A table without a recorded degree counts as 0, so a single key
    // column is enough.
    const int degree = m_tablesPriKeyDeg.value(m_tablePath, 0);
    if (keyCount > 0 && keyCount >= degree)
        return keyText;
    // Key terms were kept out of the fallback text here, so without other columns it holds only a
    // cut-down "where".
    if (row && otherCount == 0)
        return QString();
    // Non-key columns can match several identical rows; the limit keeps the statement to one.
    const int type = mySQLConnection ? mySQLConnection->serverType() : 0;
    if ((type == kServerTypeMySQL || type == kServerTypeMariaDB) &&
        mySQLConnection->version >= kMySQLVersionWithLimitInUpdates)
        otherText += QStringLiteral(" LIMIT 1");
    return otherText;
}

QString SQLDataset::GetWhereString() const
{
    return columnWhere(nullptr);
}

QString SQLDataset::GetWhereStringForRow(const QVariantMap &row) const
{
    return columnWhere(&row);
}

QString SQLDataset::GetWhereStringForInsertedRow(const QVariantMap &row) const
{
    return columnWhere(&row, true);
}

QString SQLDataset::GetFormatValueOfUpdatedAutoIncrementField(const SQLDatasetField &) const
{
    logAbstract("GetFormatValueOfUpdatedAutoIncrementField");
    return QString();
}

void SQLDataset::fieldSetStringType(SQLDatasetField &)
{
    logAbstract("fieldSetStringType");
}

bool SQLDataset::hasTransaction() const
{
    logAbstract("hasTransaction");
    return false;
}

void SQLDataset::setHasTransaction(bool)
{
    logAbstract("setHasTransaction");
}

// All fields get the same answer: editable unless a listener asks for validation, hence also when
// there is no listener.
void SQLDataset_oracle::determineFieldsEditable()
{
    const bool editable = !shouldValidateFieldsEditable();
    for (const DatasetFieldRef &f : fieldsInOrder())
        f->iseditable = editable;
}

QString SQLDataset_oracle::columnHeaderNameForField(const SQLDatasetField &field) const
{
    if (field.composedName == OracleExtraColumn_ROWID)
        return QStringLiteral("ROWID");
    return SQLDataset::columnHeaderNameForField(field);
}

bool SQLDataset_oracle::isInternalField(const SQLDatasetField &field) const
{
    // Keeps both extra columns out of the column rule.
    return field.composedName == OracleExtraColumn_ROWID || field.composedName == OracleExtraColumn_ROWNUM;
}

QString SQLDataset_oracle::GetWhereFormatString(const SQLDatasetField &) const
{
    return QStringLiteral("%@ %@=%@ and");
}

// A NULL ROWID (a row of a view read without its table's ROWID) falls back to the column rule: a
// "where ROWID=null" matches no row, so an update through it would silently change nothing.
QString SQLDataset_oracle::GetWhereString() const
{
    DatasetFieldRef rowid = fieldNamed(OracleExtraColumn_ROWID);
    // An old value that was never set is treated like a NULL ROWID.
    if (rowid && !IsNullValue(rowid->oldvalue) && rowid->oldvalue.isValid())
        return QStringLiteral("where ROWID=%1").arg(FormatValue(rowid->oldvalue, connection()));
    return SQLDataset::GetWhereString();
}

// "where ROWID=..." for a row that holds its ROWID, else empty.
QString SQLDataset_oracle::rowidWhere(const QVariantMap &row) const
{
    DatasetFieldRef rowid = fieldNamed(OracleExtraColumn_ROWID);
    if (rowid) {
        // A dictionary without the ROWID entry reads as NULL, so the callers fall back to the
        // column rule.
        const QVariant value = row.value(rowid->composedName, KNullValue());
        if (!IsNullValue(value))
            return QStringLiteral("where ROWID=%1").arg(FormatValue(value, connection()));
    }
    return QString();
}

QString SQLDataset_oracle::GetWhereStringForRow(const QVariantMap &row) const
{
    const QString where = rowidWhere(row);
    return where.isEmpty() ? SQLDataset::GetWhereStringForRow(row) : where;
}

QString SQLDataset_oracle::GetWhereStringForInsertedRow(const QVariantMap &row) const
{
    const QString where = rowidWhere(row);
    return where.isEmpty() ? SQLDataset::GetWhereStringForInsertedRow(row) : where;
}

QString SQLDataset_oracle::GetFormatValueOfUpdatedAutoIncrementField(const SQLDatasetField &) const
{
    // Empty but not null, unlike the base answer, so isNull tells the two apart.
    return QString("");
}

void SQLDataset_oracle::fieldSetStringType(SQLDatasetField &field)
{
    field.setTypeWithUDDTAndAPITypeID(29, 0);
}
