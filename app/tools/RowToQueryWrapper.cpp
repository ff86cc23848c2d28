#include "app/tools/RowToQueryWrapper.h"

#include "access/SQLDatasetField.h"
#include "access/SQLEncoding.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Room a caller buffer keeps free behind the text.
constexpr size_t kReserve = 17;

bool IsNull(const tabu_row &row, uint32_t column)
{
    return row.values[column] == nullptr && row.lengths[column] == TABU_NULL_LENGTH;
}

size_t ValueLength(const tabu_row &row, uint32_t column)
{
    return IsNull(row, column) ? 0 : size_t(row.lengths[column]);
}

} // namespace

size_t my_escape_pascal_string(char *destination, const char *source, size_t length, char c)
{
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        destination[written++] = source[i];
        if (source[i] == c)
            destination[written++] = c;
    }
    return written;
}

std::string RowToQueryWrapper::escapeName(const char *bytes, size_t length) const
{
    if (!quoteIdentifiers)
        return std::string(bytes, length);
    std::string out(2 * length + 2, '\0');
    out[0] = quoteChar;
    const size_t n = my_escape_pascal_string(out.data() + 1, bytes, length, quoteChar);
    out[n + 1] = quoteChar;
    out.resize(n + 2);
    return out;
}

uint32_t RowToQueryWrapper::readyToStart()
{
    const char *name = tableName ? tableName : "";
    if (quoteIdentifiers && quoteTableName)
        m_escapedTableName = escapeName(name, std::strlen(name));
    else
        m_escapedTableName.assign(name);
    precomputeEscapeFieldNames();
    if (!writeColumnList || !m_columnList.empty())
        return 0;
    m_columnList = "(";
    for (size_t i = 0; i < m_escapedFieldNames.size(); ++i) {
        if (i)
            m_columnList += ',';
        m_columnList += m_escapedFieldNames[i];
    }
    m_columnList += ')';
    return uint32_t(m_columnList.size());
}

void RowToQueryWrapper::precomputeEscapeFieldNames()
{
    if (m_namesReady)
        return;
    m_escapedFieldNames.clear();
    m_escapedNamesLength = 0;
    for (const SQLDatasetField *field : fields) {
        uint64_t length = 0;
        const QByteArray bytes = cStringFromString(field ? field->name() : QString(), encoding, &length);
        m_escapedFieldNames.push_back(escapeName(bytes.constData(), size_t(length)));
        m_escapedNamesLength += m_escapedFieldNames.back().size();
    }
    m_namesReady = true;
}

bool RowToQueryWrapper::hasMoreQueries()
{
    if (currentRow)
        return true;
    if (rows == nullptr || nextRow >= rows->row_count)
        return false;
    currentRow = tabu_table_row(rows, nextRow++);
    return currentRow != nullptr;
}

bool RowToQueryWrapper::isNumeric(uint32_t column) const
{
    return column < fields.size() && fields[column] && fields[column]->typeIsNumeric();
}

bool RowToQueryWrapper::isKey(uint32_t column) const
{
    return column < fields.size() && fields[column] && fields[column]->primarykey;
}

// Numbers go as stored; every other value as a literal in single quotes with quotes doubled.
void RowToQueryWrapper::appendValue(const tabu_row &row, uint32_t column, std::string &out) const
{
    if (IsNull(row, column)) {
        out += RS_NULL;
        return;
    }
    const size_t length = size_t(row.lengths[column]);
    const char *value = row.values[column] ? row.values[column] : "";
    if (isNumeric(column)) {
        out.append(value, length);
        return;
    }
    const size_t start = out.size();
    out.resize(start + 2 * length + 2);
    out[start] = '\'';
    const size_t n = my_escape_pascal_string(out.data() + start + 1, value, length, '\'');
    out[start + 1 + n] = '\'';
    out.resize(start + n + 2);
}

size_t RowToQueryWrapper::estimateInsert(const tabu_row &row, bool statementStart) const
{
    const uint32_t count = uint32_t(fields.size());
    size_t estimate = 4 + (count ? count - 1 : 0);
    if (statementStart)
        estimate += std::strlen(statementPrefix ? statementPrefix : "") + m_escapedTableName.size() +
                    m_columnList.size() + 8;
    for (uint32_t i = 0; i < count; ++i)
        estimate += IsNull(row, i) ? 4 : 2 * ValueLength(row, i) + 2;
    return estimate;
}

size_t RowToQueryWrapper::estimateUpdate(const tabu_row &row) const
{
    const uint32_t count = uint32_t(fields.size());
    uint32_t keys = 0;
    size_t estimate = m_escapedTableName.size() + 14;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t length = ValueLength(row, i);
        if (isKey(i)) {
            ++keys;
            estimate += IsNull(row, i) ? 13 : 4 * length + 6;
        } else {
            estimate += IsNull(row, i) ? 5 : 2 * length + 3;
        }
    }
    estimate += (keys ? 5 * keys + 2 : 7) + 2 * m_escapedNamesLength + (count ? count - 1 : 0);
    return estimate;
}

void RowToQueryWrapper::insertRow(const tabu_row &row, bool statementStart, std::string &out) const
{
    if (statementStart) {
        const char *prefix = statementPrefix ? statementPrefix : "";
        out += prefix;
        out += m_escapedTableName;
        out += m_columnList;
        out += RS_VALUES;
        out += '(';
    } else {
        out += "), (";
    }
    for (uint32_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        appendValue(row, i, out);
    }
}

void RowToQueryWrapper::updateRow(const tabu_row &row, bool, std::string &out) const
{
    out += RS_UPDATE;
    out += m_escapedTableName;
    out += RS_SET;
    for (uint32_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += m_escapedFieldNames[i];
        out += '=';
        appendValue(row, i, out);
    }
    out += " WHERE ";
    bool first = true;
    for (uint32_t i = 0; i < fields.size(); ++i) {
        if (!isKey(i))
            continue;
        if (!first)
            out += " and ";
        first = false;
        out += m_escapedFieldNames[i];
        if (IsNull(row, i)) {
            out += " IS ";
            out += RS_NULL;
        } else {
            out += '=';
            appendValue(row, i, out);
        }
    }
}

char *RowToQueryWrapper::generate(char *buffer, std::vector<char *> *starts, RowWriter writer, bool update)
{
    statementsOfLastCall = 0;
    textLengthOfLastCall = -1;
    error = NoError;
    if (starts)
        starts->clear();
    if (!hasMoreQueries())
        return nullptr;
    precomputeEscapeFieldNames();
    if (update) {
        bool anyKey = false;
        for (uint32_t i = 0; i < fields.size(); ++i)
            anyKey = anyKey || isKey(i);
        // Without key columns the WHERE clause could not name the row.
        if (!anyKey) {
            error = NoKeyColumns;
            return nullptr;
        }
    }

    char *text = buffer;
    size_t available = buffer && bufferSize > kReserve ? bufferSize - kReserve : 0;
    if (starts && text)
        starts->push_back(text);
    const bool severalStatements = mode == OneRowPerStatement;
    const bool severalRows = severalStatements || (!update && mode == ManyRowsPerStatement);
    const char *closing = update ? ";" : ");";
    size_t written = 0;

    while (hasMoreQueries()) {
        const tabu_row &row = *currentRow;
        const bool statementStart = statementsOfLastCall == 0 || update || severalStatements;
        std::string separatorText;
        if (statementsOfLastCall > 0 && severalStatements)
            separatorText = std::string(closing) + separator;
        std::string body;
        (this->*writer)(row, statementStart, body);
        // The space taken is never below what was written, whatever the estimate says.
        const size_t estimate = update ? estimateUpdate(row) : estimateInsert(row, statementStart);
        // The closing text and the terminating zero always stay free.
        const size_t need = std::max(estimate, separatorText.size() + body.size()) + std::strlen(closing) + 1;
        if (written + need > available) {
            if (statementsOfLastCall > 0)
                break;
            if (text) {
                error = RowDoesNotFit;
                return nullptr;
            }
            const size_t size = std::max<size_t>(bufferSize, need + 16) + 1;
            text = new (std::nothrow) char[size];
            if (!text) {
                error = OutOfMemory;
                return nullptr;
            }
            available = size > kReserve ? size - kReserve : 0;
            if (starts)
                starts->push_back(text);
        }
        std::memcpy(text + written, separatorText.data(), separatorText.size());
        written += separatorText.size();
        if (starts && !separatorText.empty())
            starts->push_back(text + written);
        std::memcpy(text + written, body.data(), body.size());
        written += body.size();
        ++statementsOfLastCall;
        currentRow = nullptr;
        if (!severalRows)
            break;
    }
    const size_t closingLength = std::strlen(closing);
    std::memcpy(text + written, closing, closingLength);
    written += closingLength;
    text[written] = '\0';
    textLengthOfLastCall = int32_t(written);
    return text;
}

char *RowToQueryWrapper::generateMoreQueries(char *buffer, size_t, std::vector<char *> *starts)
{
    return generate(buffer, starts, &RowToQueryWrapper::insertRow, false);
}

char *RowToQueryWrapper::generateMoreUpdateQueries(char *buffer, size_t, std::vector<char *> *starts)
{
    return generate(buffer, starts, &RowToQueryWrapper::updateRow, true);
}

QString RowToQueryWrapper::errorMessage() const
{
    switch (error) {
    case RowDoesNotFit:
        return QStringLiteral("The next row does not fit into the buffer.");
    case OutOfMemory:
        return QStringLiteral("Not enough memory for the statement text.");
    case NoKeyColumns:
        return QStringLiteral("Rows of table %1 cannot be updated: it has no primary-key columns.")
            .arg(QString::fromUtf8(m_escapedTableName.c_str()));
    default:
        return QString();
    }
}

QString GridRowStatements::valueText(const GridStatementColumn &column, GridStatement &statement) const
{
    const bool isString = column.value.userType() == QMetaType::QString;
    if (column.sqlText && isString) {
        // The text is SQL already; a date or time still needs its conversion, which null does not.
        const QString text = column.value.toString();
        if (column.conversion.isEmpty() ||
            text.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            return text;
        return column.conversion.arg(text);
    }
    if (form == Form::Bind && !column.objectType) {
        statement.values.append(column.value);
        statement.types.append(column.bindType);
        statement.nchars.append(column.nchar);
        return QStringLiteral(":%1").arg(statement.values.size());
    }
    const QString literal = FormatValue(column.value, connection);
    if (!column.conversion.isEmpty() && !IsNullValue(column.value))
        return column.conversion.arg(literal);
    return literal;
}

GridStatement GridRowStatements::update(const QString &table, const QList<GridStatementColumn> &columns,
                                        const QString &where) const
{
    GridStatement statement;
    if (columns.isEmpty())
        return statement;
    QString text = QStringLiteral("update %1 set").arg(table);
    for (const GridStatementColumn &c : columns)
        text += QStringLiteral(" %1=%2,").arg(c.reference, valueText(c, statement));
    text.chop(1);
    statement.text = QStringLiteral("%1 %2").arg(text, where);
    return statement;
}

GridStatement GridRowStatements::insert(const QString &table, const QList<GridStatementColumn> &columns) const
{
    GridStatement statement;
    if (columns.isEmpty())
        return statement;
    QString names = QStringLiteral("(");
    QString values = QStringLiteral("(");
    for (const GridStatementColumn &c : columns) {
        names += QStringLiteral(" %1,").arg(c.reference);
        values += QStringLiteral(" %1,").arg(valueText(c, statement));
    }
    names.chop(1);
    values.chop(1);
    statement.text = QStringLiteral("insert into %1 %2) values %3)").arg(table, names, values);
    if (returningRowid) {
        statement.text += QStringLiteral(" returning ROWID into ") + kRowidBind;
        statement.output = std::make_shared<BindOutputObject>(kRowidBufferLength);
        statement.values.append(QVariant::fromValue(statement.output.get()));
        statement.types.append(kRowidBufferType);
        statement.nchars.append(false);
    } else if (returningAll) {
        statement.text += QStringLiteral(" RETURNING *");
    }
    return statement;
}

QString GridRowStatements::deleteStatement(const QString &table, const QString &where)
{
    return QStringLiteral("delete from %1 %2").arg(table, where);
}

QString GridRowStatements::countStatement(const QString &table, const QString &where)
{
    return QStringLiteral("select count(*) from %1 %2").arg(table, where);
}
