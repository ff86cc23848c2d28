/*
 * Holds one record of an import file and writes it into SQL statements as literals or, on Oracle,
 * as numbered binds. The set functions place column values in one shared buffer, and the
 * readRecordFor functions call readRecord and append the columns not ignored to the statements
 * owned by the import target. The analysis and stream functions here are defaults that deliver no
 * records. allocInternalArrays has to run after the field count is known, because the column
 * arrays take their size from it.
 */
#include "transfer/import/RecordsFileReader_Base.h"

#include "access/SQLConnection.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "transfer/import/ImportStatementTarget.h"

#include <QFileInfo>
#include <charconv>
#include <cstring>

namespace {

constexpr int32_t kServerMySQL = 1;
constexpr int32_t kServerPostgreSQL = 2;
constexpr int32_t kServerOracle = 3;
constexpr int32_t kServerSQLServer = 5;
constexpr int32_t kServerMariaDB = 6;
constexpr qsizetype kExtendedInsertLimit = 65535;
constexpr uint32_t kAnalysisDefaultColumns = 50;

// Bind types of the Oracle client interface.
constexpr int kBindInteger = 3;
constexpr int kBindNumber = 2;
constexpr int kBindString = 5;
constexpr int kBindBlob = 113;
constexpr int kBindTimestamp = 187;

const QByteArray kAnd = " and ";

// Expects at least one condition, each followed by the joint, and cuts the last joint off: "a=1
// and b=2 and " becomes " where a=1 and b=2".
void appendWhere(QByteArray &text, const QByteArray &conditions)
{
    text.append(" where ");
    text.append(conditions.left(conditions.size() - kAnd.size()));
}

// The three lists run in parallel, one entry per bound value, so they have to be extended
// together.
void appendBinds(ImportStatement &to, const ImportStatement &from)
{
    to.values.append(from.values);
    to.types.append(from.types);
    to.nchars.append(from.nchars);
}

} // namespace

// Terminates the destination whenever n is not 0 and tells whether the whole text fitted: with n =
// 4, "abc" is copied and gives true, while "abcd" is cut to "abc" and gives false.
bool my_strncpy(char *destination, const char *source, size_t n)
{
    if (n == 0)
        return false;
    const size_t length = strnlen(source, n);
    if (length < n) {
        std::memcpy(destination, source, length + 1);
        return true;
    }
    std::memcpy(destination, source, n - 1);
    destination[n - 1] = '\0';
    return false;
}

RecordsFileReader_Base::RecordsFileReader_Base(ImportStatementTarget *importObject)
    : m_importObject(importObject), m_szStreamBuffer(kBufferStep), m_recordBuffer(kBufferStep)
{
}

void RecordsFileReader_Base::setTargetSomeSQLConnection(SQLConnection *connection)
{
    m_connection = connection;
    setFormatContext(connection);
    if (connection)
        connection->connect();
}

bool RecordsFileReader_Base::isOracle() const
{
    return formatContext() && formatContext()->serverType() == kServerOracle;
}

void RecordsFileReader_Base::setAnalysisError(const QString &title, const QString &text)
{
    m_analysisErrorTitle = title;
    m_analysisErrorText = text;
}

void RecordsFileReader_Base::setAnalysisOpenError()
{
    setAnalysisError(Localized(QStringLiteral("error")),
                     Localized(QStringLiteral("cannotOpenFile")) + QLatin1Char('\n') + m_sFileName);
}

void RecordsFileReader_Base::setAnalysisParseError(const QString &format, const QString &why)
{
    setAnalysisError(QStringLiteral("Parse %1 Error").arg(format),
                     QStringLiteral("Failed to parse the %1 file.\nError:%2").arg(format, why));
}

// Reports failure, yet leaves the arrays set up for 50 columns named field1 to field50.
bool RecordsFileReader_Base::analysisFileContent()
{
    m_nTotalFieldsCount = kAnalysisDefaultColumns;
    allocInternalArrays();
    return false;
}

// In units of 1024 bytes, so 1536 bytes give 1.5; a missing or unreadable file gives 0.
double RecordsFileReader_Base::fileSize() const
{
    const QFileInfo info(m_sFileName);
    return info.isFile() && info.isReadable() ? static_cast<double>(info.size()) / 1024.0 : 0.0;
}

bool RecordsFileReader_Base::openStream()
{
    m_sErrorMsg.clear();
    return false;
}

bool RecordsFileReader_Base::readRecord()
{
    return false;
}

void RecordsFileReader_Base::skipRecords(uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        if (!readRecord())
            return;
}

void RecordsFileReader_Base::closeStream()
{
    m_sErrorMsg.clear();
}

void RecordsFileReader_Base::armRowWindow()
{
    // No limit applies while records are skipped, so a count left from an earlier window plays no
    // part.
    m_nRemainRecords = -1;
    m_skipping = true;
    // The location counts from 1: 5 skips four records, while 0 and 1 skip none.
    if (m_rowsRange.location > 1)
        skipRecords(m_rowsRange.location - 1);
    m_skipping = false;
    // A length of 0, or one too large for the counter, means no limit, kept as -1.
    m_nRemainRecords = m_rowsRange.length == 0 || m_rowsRange.length > INT32_MAX
                           ? -1
                           : static_cast<int32_t>(m_rowsRange.length);
    // Reset after the skipping, so that the count starts with the first record of the window.
    m_nRecordsReadSoFar = 0;
}

void RecordsFileReader_Base::countRecord()
{
    // Only a positive count is lowered: -1 stays unlimited, and a used-up 0 does not slip to -1
    // and lift the limit.
    if (m_nRemainRecords > 0)
        --m_nRemainRecords;
    ++m_nRecordsReadSoFar;
}

bool RecordsFileReader_Base::setFieldNames(const std::vector<std::pair<QByteArray, bool>> &names)
{
    m_iFieldNames.clear();
    bool whole = true;
    for (const auto &[name, key] : names) {
        ImportFieldName field;
        // The copy stands left of the &&, so it still runs for the names after one that was cut. A
        // cut name is stored too, and only the result tells of it.
        whole = my_strncpy(field.name.data(), name.constData(), field.name.size()) && whole;
        field.key = key ? 1 : 0;
        m_iFieldNames.push_back(field);
    }
    return whole;
}

void RecordsFileReader_Base::allocInternalArrays()
{
    // A mask of 1 means ignored, so no column reaches a statement until its mask is cleared.
    m_afIgnoreMask.assign(m_nTotalFieldsCount, 1);
    m_aFieldTypes.assign(m_nTotalFieldsCount, ftcInt);
    m_asFieldNames.clear();
    for (uint32_t i = 1; i <= m_nTotalFieldsCount; ++i)
        m_asFieldNames.append(QStringLiteral("field%1").arg(i));
    m_columns.assign(m_nTotalFieldsCount, Column{});
    m_recordLength = 0;
}

// The buffer keeps its size and only the placements are dropped. Without this, columns the next
// record does not set would keep their old values.
void RecordsFileReader_Base::clearRecord()
{
    m_recordError.clear();
    for (Column &column : m_columns)
        column = Column{};
    m_recordLength = 0;
}

// Values are laid one behind another in the record buffer. Setting a column twice leaves the first
// bytes unused and points the column at the new ones.
bool RecordsFileReader_Base::setColumnAtIndex(uint32_t index, const char *value, uint32_t length)
{
    if (index >= m_columns.size())
        return false;
    // Added in size_t, as a 32-bit sum could wrap and pass the check below on a 64-bit build.
    const size_t needed = size_t{m_recordLength} + length;
    if (needed > UINT32_MAX)
        return false;
    growBuffer(m_recordBuffer, needed);
    if (length > 0)
        std::memcpy(m_recordBuffer.data() + m_recordLength, value, length);
    // An offset is stored instead of a pointer, because growing the buffer can move it.
    m_columns[index] = Column{true, false, m_recordLength, length};
    m_recordLength += length;
    return true;
}

// Copies a whole record to the start of the buffer, over what was there; its columns are then
// marked out with setColumnInBlock, which needs the length set here.
bool RecordsFileReader_Base::setRecordBlock(const char *data, size_t length)
{
    if (length > UINT32_MAX)
        return false;
    growBuffer(m_recordBuffer, length);
    if (length > 0)
        std::memcpy(m_recordBuffer.data(), data, length);
    m_recordLength = static_cast<uint32_t>(length);
    return true;
}

bool RecordsFileReader_Base::setColumnInBlock(uint32_t index, size_t offset, uint32_t length)
{
    // The offset is tested first so that the subtraction cannot wrap. In a block of 10 bytes,
    // offset 8 takes a length of 2 but not 3.
    if (index >= m_columns.size() || offset > m_recordLength || length > m_recordLength - offset)
        return false;
    m_columns[index] = Column{true, false, offset, length};
    return true;
}

bool RecordsFileReader_Base::setColumnNullAtIndex(uint32_t index)
{
    if (index >= m_columns.size())
        return false;
    // Counts as present with length 0, so columnValue still gives a pointer; only columnIsNull
    // tells it from an empty text.
    m_columns[index] = Column{true, true, m_recordLength, 0};
    return true;
}

// The bytes are not terminated, so they have to be used together with columnLength.
const char *RecordsFileReader_Base::columnValue(uint32_t index) const
{
    return index < m_columns.size() && m_columns[index].present
               ? m_recordBuffer.data() + m_columns[index].offset
               : nullptr;
}

uint32_t RecordsFileReader_Base::columnLength(uint32_t index) const
{
    return index < m_columns.size() ? m_columns[index].length : 0;
}

bool RecordsFileReader_Base::columnIsNull(uint32_t index) const
{
    return index < m_columns.size() && m_columns[index].null;
}

char *RecordsFileReader_Base::terminatedColumnValue(uint32_t index)
{
    // The formatters take terminated text: the value is copied once into the stream buffer.
    const uint32_t length = columnLength(index);
    // The stream buffer is reused, so the pointer holds only until the next use of that buffer. A
    // column that was not set has length 0 and gives an empty text.
    char *value = streamBufferWithSize(size_t{length} + 1);
    if (length > 0)
        std::memcpy(value, columnValue(index), length);
    value[length] = '\0';
    return value;
}

const char *RecordsFileReader_Base::formatColumnValueAtIndex(uint32_t index)
{
    if (index >= m_nTotalFieldsCount || index >= m_columns.size())
        return nullptr;
    const uint32_t length = columnLength(index);
    // Decided before the type is looked at, so an empty number or date becomes NULL as well when
    // empty texts count as null.
    if (columnIsNull(index) || (length == 0 && emptyStringAsNull()))
        return "NULL";
    char *value = terminatedColumnValue(index);
    switch (m_aFieldTypes[index]) {
    case ftcInt:
        return formatLong(value);
    case ftcFloat:
        return formatDouble(value);
    case ftcDatetime:
        return formatDateTime(value);
    case ftcBlob:
        return formatBLOB(value, length);
    case ftcBit:
        return formatBit(value);
    default:
        return formatEscapedString(value, length);
    }
}

QVariant RecordsFileReader_Base::bindColumnValueAtIndex(uint32_t index, int *outType, bool *nchar)
{
    *outType = kBindString;
    *nchar = false;
    if (index >= m_columns.size())
        return QVariant(QByteArray(""));
    const uint32_t length = columnLength(index);
    // Returned before the type is chosen, so a null is bound as a string whatever the column's
    // type.
    if (columnIsNull(index))
        return KNullValue();
    char *value = terminatedColumnValue(index);
    switch (m_aFieldTypes[index]) {
    case ftcInt:
        *outType = kBindInteger;
        return bindLong(value);
    case ftcFloat:
        *outType = kBindNumber;
        return bindDouble(value);
    case ftcString:
        return bindString(value);
    case ftcNString:
        *nchar = true;
        return bindString(value);
    case ftcDatetime:
        *outType = kBindTimestamp;
        return bindDateTime(value);
    case ftcBlob:
        *outType = kBindBlob;
        return bindBLOB(value, length);
    default:
        return QVariant(QByteArray(""));
    }
}

// On Oracle the text gets only a placeholder such as :3, and the value joins the statement's
// lists; elsewhere the literal itself is written. The caller picks the number and has to keep it
// distinct from those of other values in the statement.
void RecordsFileReader_Base::appendValue(uint32_t index, QByteArray &text, ImportStatement &statement,
                                         qsizetype number)
{
    if (isOracle()) {
        char digits[24];
        const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        // to_chars writes no terminator, so the length is passed; 24 characters are enough for a
        // 64-bit number.
        text.append(':').append(digits, end - digits);
        int type = 0;
        bool nchar = false;
        statement.values.append(bindColumnValueAtIndex(index, &type, &nchar));
        statement.types.append(type);
        statement.nchars.append(nchar);
    } else {
        const char *literal = formatColumnValueAtIndex(index);
        text.append(literal ? literal : "NULL");
    }
}

bool RecordsFileReader_Base::isIdentityColumn(const ImportFieldName &field) const
{
    if (!formatContext() || formatContext()->serverType() != kServerSQLServer || !m_importObject)
        return false;
    const QString identity = m_importObject->identityColumn();
    // The mapped names are compared in bracketed form: the identity column id matches the field
    // [id].
    return !identity.isEmpty() && QByteArray(field.name.data()) == ("[" + identity + "]").toUtf8();
}

int RecordsFileReader_Base::readRecordForInsert()
{
    if (!m_importObject || !readRecord())
        return 0;
    ImportStatement &insert = m_importObject->insertstr();
    insert.text.append('(');
    bool written = false;
    for (uint32_t i = 0; i < m_nTotalFieldsCount; ++i) {
        if (m_afIgnoreMask[i])
            continue;
        // The number is the count of values bound so far, which gives :0, :1 and so on.
        appendValue(i, insert.text, insert, insert.values.size());
        insert.text.append(',');
        written = true;
    }
    if (!written)
        return 0;
    // Each value was followed by a comma, and the last comma becomes the bracket: "(1,2," turns
    // into "(1,2)".
    insert.text.back() = ')';
    return 1;
}

int RecordsFileReader_Base::readRecordForExtendedInsert()
{
    const int32_t type = formatContext() ? formatContext()->serverType() : 0;
    const bool comma = type == kServerMySQL || type == kServerMariaDB;
    if (!m_importObject || (!comma && type != kServerPostgreSQL && type != kServerSQLServer))
        return readRecordForInsert();
    ImportStatement &insert = m_importObject->insertstr();
    // Taken before the loop, from the statement's head. With commas the rows form one list,
    // (1),(2); on the other two servers each row becomes a statement of its own, the head repeated
    // after ";\n".
    const QByteArray joint = comma ? QByteArray(",") : ";\n" + insert.text.left(m_importObject->_insertlen());
    int records = 0;
    while (readRecordForInsert()) {
        ++records;
        // Checked after a record is added, so the text can pass the limit by that record. It
        // returns before the joint is appended, and nothing has to be cut off.
        if (insert.text.size() > kExtendedInsertLimit)
            return records;
        insert.text.append(joint);
    }
    if (records > 0)
        insert.text.chop(joint.size());
    return records;
}

template <class Visit> void RecordsFileReader_Base::forEachMappedColumn(Visit visit)
{
    // The n-th column not ignored pairs with the n-th mapped target column.
    size_t field = 0;
    // With the mask 0, 1, 0 and the names a and b, column 0 goes to a and column 2 to b. Columns
    // beyond the last name are passed over.
    for (uint32_t i = 0; i < m_nTotalFieldsCount && field < m_iFieldNames.size(); ++i)
        if (!m_afIgnoreMask[i])
            visit(i, m_iFieldNames[field++]);
}

void RecordsFileReader_Base::appendAssignment(QByteArray &text, const ImportFieldName &field, uint32_t index,
                                              ImportStatement &values, qsizetype number,
                                              const QByteArray &end)
{
    text.append(field.name.data()).append('=');
    appendValue(index, text, values, number);
    text.append(end);
}

int RecordsFileReader_Base::readRecordForUpdate()
{
    if (!m_importObject || !readRecord())
        return 0;
    ImportStatement &update = m_importObject->updatestr();
    QByteArray set;
    QByteArray conditions;
    ImportStatement setValues;
    ImportStatement conditionValues;
    forEachMappedColumn([&](uint32_t i, const ImportFieldName &name) {
        // SQL Server does not let an identity column be updated, but it can still serve as a
        // condition below.
        if (!isIdentityColumn(name))
            appendAssignment(set, name, i, setValues, setValues.values.size(), ",");
        if (isConditionColumn(name))
            appendAssignment(conditions, name, i, conditionValues,
                             m_nTotalFieldsCount + conditionValues.values.size(), kAnd);
    });
    // Without a condition the update would touch every row. The target's statement is changed only
    // after this check.
    if (set.isEmpty() || conditions.isEmpty())
        return 0;
    set.chop(1);
    update.text.append(set);
    appendWhere(update.text, conditions);
    // The SET values go first, in the order in which their placeholders stand in the text.
    appendBinds(update, setValues);
    appendBinds(update, conditionValues);
    return 1;
}

int RecordsFileReader_Base::readRecordForUpdateWithInsert()
{
    if (!m_importObject || !readRecord())
        return 0;
    ImportStatement &insert = m_importObject->insertstr();
    ImportStatement &update = m_importObject->updatestr();
    ImportStatement &select = m_importObject->selectstr();
    QByteArray values = "(";
    QByteArray set;
    QByteArray conditions;
    ImportStatement insertValues;
    ImportStatement setValues;
    ImportStatement conditionValues;
    forEachMappedColumn([&](uint32_t i, const ImportFieldName &name) {
        if (!isIdentityColumn(name)) {
            // On Oracle the SET item binds under its insert value's number.
            const qsizetype number = insertValues.values.size();
            appendValue(i, values, insertValues, number);
            values.append(',');
            appendAssignment(set, name, i, setValues, number, ",");
        }
        if (isConditionColumn(name))
            appendAssignment(conditions, name, i, conditionValues,
                             m_nTotalFieldsCount + conditionValues.values.size(), kAnd);
    });
    // A size of 1 means that only the opening bracket was written.
    if (values.size() == 1 || set.isEmpty() || conditions.isEmpty())
        return 0;
    values.back() = ')';
    insert.text.append(values);
    set.chop(1);
    update.text.append(set);
    appendWhere(update.text, conditions);
    // Update and select share one condition text, so on Oracle both need the same condition values
    // under the same numbers; hence the two copies below.
    appendWhere(select.text, conditions);
    appendBinds(insert, insertValues);
    appendBinds(update, setValues);
    appendBinds(update, conditionValues);
    appendBinds(select, conditionValues);
    return 1;
}

int RecordsFileReader_Base::readRecordForDelete()
{
    if (!m_importObject || !readRecord())
        return 0;
    ImportStatement &remove = m_importObject->deletestr();
    QByteArray conditions;
    ImportStatement conditionValues;
    forEachMappedColumn([&](uint32_t i, const ImportFieldName &name) {
        if (isConditionColumn(name))
            appendAssignment(conditions, name, i, conditionValues, conditionValues.values.size(), kAnd);
    });
    // A delete without conditions would empty the table, so such a record gives 0 and leaves the
    // statement as it was.
    if (conditions.isEmpty())
        return 0;
    appendWhere(remove.text, conditions);
    appendBinds(remove, conditionValues);
    return 1;
}
