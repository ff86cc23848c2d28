/*
 * Turns each row of a table into an INSERT statement, by three routes that share the statement
 * head in m_insertFormat. For a server, itemForRow pairs numbered markers with bound values; for a
 * file it writes literals, and appendRawRow writes them straight from fetched bytes. The calls
 * have an order: switchToTable clears the table's state, setDataFields or setColumnDefinitions
 * builds the head, takeRawRowsOf picks the literal form of the fields when raw rows are used, and
 * then the rows follow. m_firstRecord keeps the start message available until a row is written.
 */
#include "transfer/DTRowStatements.h"

#include "Common/ServerType.h"
#include "access/FileObject.h"
#include "access/oracle/OracleLibrary.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmFieldDef.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"
#include "transfer/DTProcesses.h"
#include "transfer/DTTransfer.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>

namespace {
// Oracle type codes of column definitions.
enum OracleFieldNumber : int32_t {
    kOracleBLOB = 3,
    kOracleCLOB = 5,
    kOracleDate = 6,
    kOracleDSInterval = 10,
    kOracleYMInterval = 11,
    kOracleLong = 12,
    kOracleLongRaw = 13,
    kOracleNCLOB = 15,
    kOracleRaw = 18,
    kOracleTimestamp = 20,
    kOracleTimestampTZ = 21,
    kOracleUserDefined = 24,
};

// The formats of OracleDateTimeFormat.
enum OracleDateTimeKind { kDateFormat = 1, kTimestampFormat = 2, kTimestampTZFormat = 3 };

QString FormatLiteral(int kind, const FormatContext *target)
{
    return FormatValue(QString::fromLatin1(OracleDateTimeFormat(kind)), target);
}

// A date text as a DATE column holds it: a day alone when shorter than 11 characters, else a day and a
// time. The whole text must read; a text that does not stays text.
struct ReadDate
{
    std::tm time{};
    const char *pattern = nullptr;
};

std::optional<ReadDate> ReadDateText(const QString &text)
{
    ReadDate read;
    // "2024-01-15" has 10 characters and reads as a day; "2024-01-15 10:30" has 16, takes the
    // longer pattern and fails for want of seconds.
    read.pattern = text.size() < 11 ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S";
    const QByteArray bytes = text.toLatin1();
    const char *end = strptime(bytes.constData(), read.pattern, &read.time);
    // strptime gives null on a mismatch, else the first character it did not read. "2024-01-15
    // 10:30:00.5" stops at ".5" and is refused, so a fraction is not dropped silently.
    if (!end || *end != '\0')
        return std::nullopt;
    return read;
}

// Writes the date with the pattern that read it, which evens out the digits: "2024-1-5" comes back
// as "2024-01-05", and a day alone gains no time.
QString DateTextAgain(const ReadDate &read)
{
    char buffer[64];
    const size_t length = strftime(buffer, sizeof buffer, read.pattern, &read.time);
    return QString::fromLatin1(buffer, qsizetype(length));
}

QDateTime DateOf(const ReadDate &read)
{
    // std::tm counts years from 1900 and months from 0, so 2024-01-15 is held as 124, 0, 15. A day
    // read alone keeps the zeroed time fields and becomes midnight.
    return QDateTime(QDate(read.time.tm_year + 1900, read.time.tm_mon + 1, read.time.tm_mday),
                     QTime(read.time.tm_hour, read.time.tm_min, read.time.tm_sec));
}

// The text of a number as the source gives it, written without quotes only when it is a number:
// -?(digits[.digits] | .digits)([eE][-+]?digits)?, a final line break allowed. Text is QStringView or
// std::string_view.
char16_t CodeOf(QChar c)
{
    return c.unicode();
}

char16_t CodeOf(char c)
{
    // The step through uint8_t keeps a byte above 0x7F from being sign-extended where char is
    // signed.
    return char16_t(uint8_t(c));
}

// Walks the text once with i as the first unread position. "-12.5e3" moves i past the sign, the
// digits, the fraction and the exponent to the end; an empty text fails in the branch for a
// missing whole part.
template <typename Text> bool IsNumberText(Text text)
{
    const auto at = [&](qsizetype i) { return CodeOf(text[static_cast<typename Text::size_type>(i)]); };
    qsizetype size = qsizetype(text.size());
    if (size > 0 && at(size - 1) == u'\n')
        --size;
    const auto skipDigits = [&](qsizetype i) {
        while (i < size && at(i) >= u'0' && at(i) <= u'9')
            ++i;
        return i;
    };
    qsizetype i = size > 0 && at(0) == u'-' ? 1 : 0;
    const qsizetype whole = skipDigits(i);
    if (whole > i) {
        i = whole;
        if (i < size && at(i) == u'.')
            i = skipDigits(i + 1);
    } else {
        if (i >= size || at(i) != u'.')
            return false;
        // Without whole digits the fraction needs one of its own: ".5" passes, "." and "-." do
        // not. After whole digits the fraction may be empty, so "12." passes.
        const qsizetype fraction = skipDigits(i + 1);
        if (fraction == i + 1)
            return false;
        i = fraction;
    }
    if (i < size && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        if (i < size && (at(i) == u'+' || at(i) == u'-'))
            ++i;
        const qsizetype exponent = skipDigits(i);
        if (exponent == i)
            return false;
        i = exponent;
    }
    // Anything left over, as in "12abc" or "1 2", makes it text.
    return i == size;
}

// Characters that no text escaping changes, on the target checked once per table: a raw text made of
// them is its own literal.
constexpr std::string_view kPlainCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:-/_+#@";

bool IsPlainText(const char *bytes, uint64_t length)
{
    // Built on the first call and then only read. The index is cast to uint8_t here and below,
    // since a negative char would reach outside the table.
    static const auto plain = [] {
        std::array<bool, 256> table{};
        for (const char c : kPlainCharacters)
            table[uint8_t(c)] = true;
        return table;
    }();
    if (length == 0)
        return false; // an empty text is written as its conversion writes it
    for (uint64_t i = 0; i < length; ++i)
        if (!plain[uint8_t(bytes[i])])
            return false;
    return true;
}

// Tests the very text that is later written unquoted. A double shown as "1e+20" passes, while one
// shown as "inf" or "nan" fails and goes through the ordinary literal.
bool IsNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
        return IsNumberText(QStringView(value.toString()));
    default:
        return false;
    }
}

// Bytes held by a bound value: its text or data, or a server file's two names.
uint64_t BoundBytes(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return uint64_t(value.toString().size()) * sizeof(QChar);
    if (value.typeId() == QMetaType::QByteArray)
        return uint64_t(value.toByteArray().size());
    if (value.metaType() == QMetaType::fromType<FileObject>()) {
        const FileObject file = value.value<FileObject>();
        return uint64_t(file.directory().size() + file.fileName().size()) * sizeof(QChar);
    }
    // Dates, numbers and other small values count as nothing; the size is an estimate for the
    // queue, not an exact account.
    return 0;
}

bool IsEmptyTextOrData(const QVariant &value)
{
    return (value.typeId() == QMetaType::QString && value.toString().isEmpty()) ||
           (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty());
}
} // namespace

// What one row gathers on its way to a server. texts has an entry per column, either a marker or
// SQL text; binds, types and nchars run in parallel and have entries only for the columns that got
// a marker.
struct DTRowStatements::Values
{
    QStringList texts;
    QVariantList binds;
    QList<int> types;
    QList<bool> nchars;
    uint64_t size = 0;

    void bind(const QVariant &value, int type, bool nchar)
    {
        binds.append(value);
        types.append(type);
        nchars.append(nchar);
        // The marker's number comes from binds after the append, so it counts bound values and not
        // columns: with SQL text in the second of three columns the texts are ":1", that text,
        // ":2".
        texts.append(QStringLiteral(":%1").arg(binds.size()));
        size += BoundBytes(value);
    }
};

DTRowStatements::Options DTRowStatements::OptionsOfProfile(const TAdmDataTransferProfile &profile,
                                                           bool toServer)
{
    Options options;
    options.toServer = toServer;
    options.ignoreBLOB = profile.isIgnoreBLOB();
    options.useCompleteInsert = profile.isUseCompleteInsert();
    options.includeSchemaName = profile.isIncludeSchemaNameInStatements();
    return options;
}

bool DTRowStatements::IsConversionMode(const TAdmDataTransferProfile &profile, bool toServer)
{
    if (toServer)
        return profile.toServerConnectionType() != profile.sourceConnectionType();
    // A file set to the source's own type is never a conversion, whatever server type is stored
    // beside it.
    return !profile.toFileSameAsSource() &&
           int64_t(profile.toFileServerType()) != int64_t(profile.sourceConnectionType());
}

DTRowStatements::DTRowStatements(const Options &options, const FormatContext *target,
                                 const QString &targetSchema)
    : m_options(options), m_target(target), m_targetSchema(targetSchema)
{
    formatLiteralsOfTarget();
}

// The format texts of the date and time literals, written once per table instead of once per value.
void DTRowStatements::formatLiteralsOfTarget()
{
    // The kinds start at 1 and index both arrays directly, which is why these have four places and
    // leave place 0 unused.
    for (const int kind : {kDateFormat, kTimestampFormat, kTimestampTZFormat}) {
        m_formatLiterals[kind] = FormatLiteral(kind, m_target);
        const QString &literal = m_formatLiterals[kind];
        const bool ascii =
            std::all_of(literal.cbegin(), literal.cend(), [](QChar c) { return c.unicode() < 0x80; });
        // Raw rows gather in a byte string that is widened one byte to one character, which holds
        // for ASCII only. A format literal with other characters is left unset, and takeRawRowsOf
        // then sends its columns through the conversion.
        m_asciiFormatLiterals[kind] = ascii ? std::optional(literal.toLatin1().toStdString()) : std::nullopt;
    }
}

// The start message names tableName, the statements name writtenInto. Fields, columns and the
// statement head are emptied, so one of the two setters must run before the next row; until then
// itemForRow finds no columns and gives no item.
void DTRowStatements::switchToTable(const QString &tableName, const QString &writtenInto)
{
    m_tableName = tableName;
    m_writtenInto = writtenInto.isEmpty() ? tableName : writtenInto;
    m_firstRecord = true;
    formatLiteralsOfTarget();
    m_fields.clear();
    m_columns.clear();
    m_insertFormat.clear();
    m_bound.reset();
}

// Looks at the option and the field, not at where the rows go. setDataFields asks skipping()
// first, itemForRow calls this on its file branch only, and takeRawRowsOf has already turned
// servers away. A caller that omits such a check would drop a column that the server's statement
// still binds.
bool DTRowStatements::ignoreField(const SQLDatasetField &field) const
{
    return m_options.ignoreBLOB && (field.typeIsBLOB() || field.typeIsOracleCLOB() ||
                                    field.typeIsOracleLONG() || field.typeIsOracleRAW());
}

bool DTRowStatements::ignoreTAdmField(const TAdmFieldDef &column) const
{
    if (!m_options.ignoreBLOB)
        return false;
    switch (column.GetOracleFieldNumber()) {
    case kOracleBLOB:
    case kOracleCLOB:
    case kOracleLong:
    case kOracleLongRaw:
    case kOracleRaw:
        return true;
    default:
        return false;
    }
}

void DTRowStatements::setDataFields(const QList<SQLDatasetField> &fields)
{
    m_conversion = false;
    m_fields = fields;
    QStringList names;
    for (const SQLDatasetField &field : fields) {
        // The names left out here must be the columns whose values itemForRow leaves out, or the
        // column list and the values would no longer match.
        if (!skipping() || !ignoreField(field))
            names.append(field.name());
    }
    buildInsertFormat(names);
    // Must follow buildInsertFormat, whose result it copies into the shared statement.
    buildBoundShape();
}

void DTRowStatements::setColumnDefinitions(const QList<std::shared_ptr<TAdmFieldDef>> &columns)
{
    m_conversion = true;
    m_columns = columns;
    QStringList names;
    for (const auto &column : columns) {
        if (!skipping() || !ignoreTAdmField(*column))
            names.append(column->name());
    }
    buildInsertFormat(names);
    buildBoundShape();
}

void DTRowStatements::buildInsertFormat(const QStringList &columnNames)
{
    QString columnList;
    // Skipping forces a column list even without complete inserts: with ID, PHOTO and NAME where
    // PHOTO is a BLOB, two values remain, and only the list of ID and NAME tells the server where
    // they belong.
    if ((skipping() || m_options.useCompleteInsert) && !columnNames.isEmpty()) {
        QStringList quoted;
        for (const QString &name : columnNames)
            quoted.append(FormatIdent(name, m_target));
        columnList = QStringLiteral("(%1) ").arg(quoted.join(QStringLiteral(", ")));
    }
    QString table = FormatIdent(m_writtenInto, m_target);
    if (m_options.includeSchemaName)
        table = FormatIdent(m_targetSchema, m_target) + QLatin1Char('.') + table;
    // The values and the closing parenthesis follow per row; names are never a format of their own.
    m_insertFormat =
        QStringLiteral("INSERT INTO ") + table + QLatin1Char(' ') + columnList + QStringLiteral("VALUES (");
}

// Appends a call of a conversion function on the value's literal, with a format literal when given.
void DTRowStatements::appendCall(QString &out, QLatin1StringView function, const QVariant &value,
                                 const QString *format) const
{
    // The function text brings its own opening parenthesis, as in "TO_DATE("; the closing one is
    // added at the end.
    out += function;
    AppendFormatValue(out, value, m_target);
    if (format) {
        out += QLatin1Char(',');
        out += *format;
    }
    out += QLatin1Char(')');
}

void DTRowStatements::appendFileLiteral(QString &out, const SQLDatasetField &field,
                                        const QVariant &value) const
{
    // Null is settled first so that it is written bare and not inside a conversion function.
    // takeRawRowsOf mirrors the choices below, so a change to their order or conditions has to be
    // made there too.
    if (IsNullValue(value))
        AppendFormatValue(out, value, m_target);
    else if (field.typeIsOracleDate())
        appendCall(out, QLatin1StringView("TO_DATE("), value, &m_formatLiterals[kDateFormat]);
    else if (field.typeIsOracleTimestamp())
        appendCall(out, QLatin1StringView("TO_TIMESTAMP("), value, &m_formatLiterals[kTimestampFormat]);
    else if (field.typeIsOracleTimestampWithTimezone())
        appendCall(out, QLatin1StringView("TO_TIMESTAMP_TZ("), value, &m_formatLiterals[kTimestampTZFormat]);
    else if (field.typeIsOracleDSInterval())
        appendCall(out, QLatin1StringView("TO_DSINTERVAL("), value, nullptr);
    else if (field.typeIsOracleYMInterval())
        appendCall(out, QLatin1StringView("TO_YMINTERVAL("), value, nullptr);
    else if (field.typeIsNTY() && value.typeId() == QMetaType::QString)
        out += value.toString();
    // A number column's text is written as a number: quoted, the file would insert text.
    else if (field.typeIsNumeric() && IsNumberValue(value))
        out += value.toString();
    else
        AppendFormatValue(out, value, m_target);
}

// The conversion mode's counterpart chooses by the target column's code, because the source's
// field type no longer says what the column expects.
void DTRowStatements::appendFileLiteral(QString &out, const TAdmFieldDef &column, const QVariant &value) const
{
    if (IsNullValue(value)) {
        AppendFormatValue(out, value, m_target);
        return;
    }
    const bool text = value.typeId() == QMetaType::QString;
    switch (column.GetOracleFieldNumber()) {
    case kOracleDate:
        if (text) {
            // A text that does not read as a date leaves the switch and is written as an ordinary
            // literal, as is a value that is not text.
            if (const std::optional<ReadDate> read = ReadDateText(value.toString())) {
                appendCall(out, QLatin1StringView("TO_DATE("), DateTextAgain(*read),
                           &m_formatLiterals[kDateFormat]);
                return;
            }
        }
        break;
    case kOracleTimestamp:
        appendCall(out, QLatin1StringView("TO_TIMESTAMP("), value, &m_formatLiterals[kTimestampFormat]);
        return;
    case kOracleTimestampTZ:
        appendCall(out, QLatin1StringView("TO_TIMESTAMP_TZ("), value, &m_formatLiterals[kTimestampTZFormat]);
        return;
    case kOracleDSInterval:
        appendCall(out, QLatin1StringView("TO_DSINTERVAL("), value, nullptr);
        return;
    case kOracleYMInterval:
        appendCall(out, QLatin1StringView("TO_YMINTERVAL("), value, nullptr);
        return;
    case kOracleUserDefined:
        // A text for a user-defined column is taken as SQL and written without quotes or escaping.
        if (text) {
            out += value.toString();
            return;
        }
        break;
    default:
        break;
    }
    AppendFormatValue(out, value, m_target);
}

void DTRowStatements::bindField(Values &values, const SQLDatasetField &field, const QVariant &value) const
{
    // Such a value is SQL text that cannot travel as a bind, so it stands in the statement itself.
    // That makes the statement differ from row to row, which is why buildBoundShape gives up on a
    // table with such a field.
    if (field.typeIsNTY()) {
        values.texts.append(value.typeId() == QMetaType::QString ? value.toString()
                                                                 : FormatValue(value, m_target));
        return;
    }
    values.bind(value, int(field.getTypeIDOfAPI()), field.getIsNCharType());
}

void DTRowStatements::bindColumn(Values &values, const TAdmFieldDef &column, const QVariant &value) const
{
    if (column.GetOracleFieldNumber() == kOracleUserDefined) {
        values.texts.append(value.typeId() == QMetaType::QString ? value.toString()
                                                                 : FormatValue(value, m_target));
        return;
    }
    values.bind(boundValue(column, value), column.OracleInternalTypeID(), column.isNCharType());
}

QVariant DTRowStatements::boundValue(const TAdmFieldDef &column, const QVariant &value) const
{
    const int32_t code = column.GetOracleFieldNumber();
    // Empty text or data for a large object column is bound as null; for other columns it is bound
    // as it stands.
    if ((code == kOracleBLOB || code == kOracleCLOB || code == kOracleNCLOB) && IsEmptyTextOrData(value))
        return KNullValue();
    // A readable date text is bound as a date value, so the server need not interpret it; an
    // unreadable one is bound as text.
    if (code == kOracleDate && value.typeId() == QMetaType::QString) {
        if (const std::optional<ReadDate> read = ReadDateText(value.toString()))
            return DateOf(*read);
    }
    return value;
}

void DTRowStatements::buildBoundShape()
{
    // Cleared first because the early returns below mean that no shared shape exists, and
    // itemForRow then builds each row's statement by itself.
    m_bound.reset();
    if (!m_options.toServer)
        return;
    BoundShape shape;
    QStringList markers;
    const qsizetype count = m_conversion ? m_columns.size() : m_fields.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (m_conversion) {
            const TAdmFieldDef &column = *m_columns.at(i);
            if (column.GetOracleFieldNumber() == kOracleUserDefined)
                return;
            shape.types.append(column.OracleInternalTypeID());
            shape.nchars.append(column.isNCharType());
        } else {
            const SQLDatasetField &field = m_fields.at(i);
            if (field.typeIsNTY())
                return;
            shape.types.append(int(field.getTypeIDOfAPI()));
            shape.nchars.append(field.getIsNCharType());
        }
        // Every column is bound here, so the marker's number is the column's position: three
        // columns give ":1, :2, :3", the same as Values::bind would.
        markers.append(QStringLiteral(":%1").arg(i + 1));
    }
    if (markers.isEmpty())
        return;
    shape.statement = m_insertFormat + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    m_bound = std::move(shape);
}

// Requires m_bound and a row with at least as many values as it has types; itemForRow checks both.
// Values beyond that count are ignored.
std::optional<DTData> DTRowStatements::boundItemForRow(const QVariantList &row)
{
    const qsizetype count = m_bound->types.size();
    QVariantList binds;
    binds.reserve(count);
    uint64_t bytes = 0;
    for (qsizetype i = 0; i < count; ++i) {
        binds.append(m_conversion ? boundValue(*m_columns.at(i), row.at(i)) : row.at(i));
        bytes += BoundBytes(binds.back());
    }
    return rowItem(DTData::dataWithBindSQL(m_bound->statement, binds, m_bound->types, m_bound->nchars),
                   bytes);
}

std::optional<DTData> DTRowStatements::itemForRow(const QVariantList &row)
{
    // A short row binds fewer values than the shared statement has markers.
    if (m_bound && row.size() >= m_bound->types.size())
        return boundItemForRow(row);
    Values values;
    // A file's literals go straight into the statement, which the last row's length sizes.
    QString statement;
    statement.reserve(m_lastStatementLength);
    statement += m_insertFormat;
    bool anyLiteral = false;
    // Puts the separator before a literal and not after it, so columns left out at either end
    // leave no stray comma.
    const auto nextLiteral = [&] {
        if (anyLiteral)
            statement += QLatin1String(", ");
        anyLiteral = true;
    };
    const qsizetype count = m_conversion ? m_columns.size() : m_fields.size();
    // Stops at the shorter of the row and the column list, so a short row yields fewer values.
    for (qsizetype i = 0; i < row.size() && i < count; ++i) {
        const QVariant &value = row.at(i);
        if (m_conversion) {
            const TAdmFieldDef &column = *m_columns.at(i);
            if (m_options.toServer) {
                bindColumn(values, column, value);
            } else if (!ignoreTAdmField(column)) {
                nextLiteral();
                appendFileLiteral(statement, column, value);
            }
        } else {
            const SQLDatasetField &field = m_fields.at(i);
            if (m_options.toServer) {
                bindField(values, field, value);
            } else if (!ignoreField(field)) {
                nextLiteral();
                appendFileLiteral(statement, field, value);
            }
        }
    }
    return finishItem(statement, values, anyLiteral);
}

// A row fills either values.texts, for a server, or the statement directly, for a file. When
// neither got anything there is no item, and m_firstRecord stays set so that the start message
// waits for the next row.
std::optional<DTData> DTRowStatements::finishItem(QString &statement, Values &values, bool anyLiteral)
{
    if (values.texts.isEmpty() && !anyLiteral)
        return std::nullopt;
    if (!values.texts.isEmpty())
        statement += values.texts.join(QStringLiteral(", "));
    statement += QLatin1Char(')');
    // The 16 spare characters let a next row that is slightly longer fit without growing the text
    // again.
    m_lastStatementLength = statement.size() + 16;
    // A server row made of SQL text alone has nothing to bind and goes as a plain statement, like
    // a file's row.
    return rowItem(values.binds.isEmpty()
                       ? DTData(statement)
                       : DTData::dataWithBindSQL(statement, values.binds, values.types, values.nchars),
                   values.size);
}

DTData DTRowStatements::rowItem(DTData item, uint64_t boundBytes)
{
    static const QString delimiter = QLatin1String(sqlDelimiter); // one text shared by every row
    item.setCloseDelimiter(delimiter);
    item.setLoad(1);
    // A statement of 50 characters with 6 bound bytes counts 50 * 2 + 6 = 106 bytes.
    item.setSize(uint64_t(item.sql().size()) * sizeof(QChar) + boundBytes);
    if (std::optional<QString> message = startMessage())
        item.setMessage(*message);
    // Cleared only after startMessage has been asked, since that gives nothing once the flag is
    // off.
    m_firstRecord = false;
    return item;
}

// Asking does not use the message up; writing a row does. For raw rows it has to be asked before
// appendRawRow, which clears the flag without attaching a message.
std::optional<QString> DTRowStatements::startMessage() const
{
    if (!m_firstRecord)
        return std::nullopt;
    return QStringLiteral("Start transfer data for table: %1").arg(FormatIdent(m_tableName, m_target));
}

bool DTRowStatements::takeRawRowsOf(DTDataResult &result)
{
    m_rawLiterals.clear();
    if (m_options.toServer || m_conversion || !result.hasRawRows())
        return false;
    const QString plain = QString::fromLatin1(kPlainCharacters.data(), qsizetype(kPlainCharacters.size()));
    // Escapes all the plain characters in one probe. If the target changes any of them, quoted raw
    // texts are off for the whole table and those values take the conversion; without a target
    // nothing is escaped.
    m_plainTextIsLiteral = !m_target || m_target->EscStr(plain) == plain;
    const bool oracle = m_target && m_target->serverType() == kServerTypeOracle;
    // The order of appendFileLiteral's choices: a column its conversion would write otherwise than
    // as the raw bytes is converted.
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const SQLDatasetField &field = m_fields.at(i);
        const RawValueForm form = result.rawValueForm(uint32_t(i));
        // Stays in force when no choice below fits, for example data bytes for a target that is
        // not Oracle, where HEXTORAW would not do.
        RawLiteral literal = RawLiteral::Converted;
        if (ignoreField(field))
            literal = RawLiteral::Left;
        else if (field.typeIsOracleTimestampWithTimezone() || field.typeIsOracleDSInterval() ||
                 field.typeIsOracleYMInterval() || field.typeIsNTY())
            literal = RawLiteral::Converted;
        else if (form == RawValueForm::Text && field.typeIsOracleDate())
            literal = m_asciiFormatLiterals[kDateFormat] ? RawLiteral::Date : RawLiteral::Converted;
        else if (form == RawValueForm::Text && field.typeIsOracleTimestamp())
            literal = m_asciiFormatLiterals[kTimestampFormat] ? RawLiteral::Timestamp : RawLiteral::Converted;
        else if (form == RawValueForm::Text && !field.typeIsOracleDate() && !field.typeIsOracleTimestamp())
            literal = field.typeIsNumeric() ? RawLiteral::Number : RawLiteral::Text;
        else if (form == RawValueForm::Data && oracle && !field.typeIsOracleDate() &&
                 !field.typeIsOracleTimestamp() && !field.typeIsNumeric())
            literal = RawLiteral::Data;
        // One entry per field, left-out ones included, so that the index matches m_fields and the
        // row's values.
        m_rawLiterals.append(literal);
    }
    return true;
}

// The literal of a plain raw value; false leaves out unchanged for the converted value's literal.
bool DTRowStatements::appendRawLiteral(std::string &out, qsizetype column, const char *bytes,
                                       uint64_t length) const
{
    const std::string_view text(bytes, size_t(length));
    // Checks before it appends, because on false the caller needs out untouched. A format also
    // brings the closing parenthesis, so a day becomes TO_DATE('2024-01-15', then the format
    // literal and ")"; plain text passes no function and no format.
    const auto quoted = [&](std::string_view function, const std::optional<std::string> *format) {
        if (!m_plainTextIsLiteral || !IsPlainText(bytes, length))
            return false;
        out += function;
        out += '\'';
        out += text;
        out += '\'';
        if (format) {
            out += ',';
            // The format is set here, since takeRawRowsOf chooses Date or Timestamp only when its
            // ASCII literal exists.
            out += **format;
            out += ')';
        }
        return true;
    };
    switch (m_rawLiterals.at(column)) {
    case RawLiteral::Number:
        if (IsNumberText(text)) {
            out += text;
            return true;
        }
        // A text in a number column that is no number, such as "N/A", is quoted like other text,
        // as appendFileLiteral would do.
        return quoted({}, nullptr);
    case RawLiteral::Text:
        return quoted({}, nullptr);
    case RawLiteral::Date:
        return quoted("TO_DATE(", &m_asciiFormatLiterals[kDateFormat]);
    case RawLiteral::Timestamp:
        return quoted("TO_TIMESTAMP(", &m_asciiFormatLiterals[kTimestampFormat]);
    case RawLiteral::Data: {
        if (length == 0)
            return false;
        static constexpr char kDigits[] = "0123456789abcdef";
        out += "HEXTORAW('";
        const size_t at = out.size();
        // Grown once to two digits a byte and then filled in place: byte 0x4F gives '4' from its
        // high half and 'f' from its low half.
        out.resize(at + 2 * size_t(length));
        for (uint64_t i = 0; i < length; ++i) {
            const auto byte = uint8_t(bytes[i]);
            out[at + 2 * i] = kDigits[byte >> 4];
            out[at + 2 * i + 1] = kDigits[byte & 15];
        }
        out += "')";
        return true;
    }
    default:
        return false;
    }
}

// Needs takeRawRowsOf to have returned true for this result, as the literal forms are read by
// field index.
bool DTRowStatements::appendRawRow(QString &out, const tabu_row &row, DTDataResult &result)
{
    out += m_insertFormat;
    // The plain literals gather as bytes and reach the text in one conversion, not a few per value.
    std::string &ascii = m_asciiLiterals;
    ascii.clear();
    bool anyLiteral = false;
    for (qsizetype i = 0; i < m_fields.size() && i < m_rawLiterals.size(); ++i) {
        if (m_rawLiterals.at(i) == RawLiteral::Left)
            continue;
        if (anyLiteral)
            ascii += ", ";
        anyLiteral = true;
        const char *bytes = row.values[i];
        // A null pointer is SQL null. An empty value has a pointer and length 0; no raw form
        // accepts it, so the conversion decides how it is written.
        if (!bytes) {
            ascii += "null";
        } else if (!appendRawLiteral(ascii, i, bytes, row.lengths[i])) {
            // The gathered bytes, separator included, must reach out before the converted literal
            // to keep the column order, and are cleared so they are not written twice. For 7,
            // it's, 3 that is "7, ", then the converted text, then ", 3)".
            out += QLatin1StringView(ascii.data(), qsizetype(ascii.size()));
            ascii.clear();
            appendFileLiteral(out, m_fields.at(i), result.valueOfRawRow(row, uint32_t(i)));
        }
    }
    // The statement head is already in out at this point; DTRowBatch::endRow(false) cuts such a
    // part off again.
    if (!anyLiteral)
        return false;
    ascii += ')';
    out += QLatin1StringView(ascii.data(), qsizetype(ascii.size()));
    m_firstRecord = false;
    return true;
}
