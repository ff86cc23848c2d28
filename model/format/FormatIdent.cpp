/*
 * Turns names and values into SQL text for the server type of a connection, and takes such text
 * apart again. FormatIdent wraps a single name in double quotes for PostgreSQL, Oracle and SQLite
 * and returns it unchanged for other types; SmartFormatIdent and SmartFormatIdentReserved first
 * ask needsQuotes whether the bare name would do. Values pass through quotedString, which picks
 * the literal by the type of the variant and leaves the escaping of text to the connection when
 * there is one. The trimming and splitting helpers at the end and in the middle depend on no
 * connection.
 */
#include "model/format/FormatIdent.h"

#include "Common/ServerType.h"
#include "model/format/Keywords.h"
#include "model/format/NonFlattenPath.h"
#include "platform/NullValue.h"

#include <QSet>
#include <QStringDecoder>
#include <cctype>
#include <cstring>

const QuoteSyntax g_PostgresQuoteSyntax{QChar('"'), QChar('"'), QStringLiteral("\""), QStringLiteral("\"\"")};
const QuoteSyntax g_MyQuoteSyntax{QChar('`'), QChar('`'), QStringLiteral("`"), QStringLiteral("``")};
const QuoteSyntax defaultQuoteSyntax{QChar('`'), QChar('`'), QStringLiteral("`"), QStringLiteral("``")};
const QuoteSyntax *g_UserDefaultsQuoteSyntax = &defaultQuoteSyntax;
const QChar g_cStringQuote('\'');
const QChar g_cIDQuoteInPgSQL('"');

namespace {

int32_t typeOf(const FormatContext *connection)
{
    // No connection gives 0, which matches no server type, so callers fall to their default
    // branch.
    return connection ? connection->serverType() : 0;
}

bool quotesWithDoubleQuotes(int32_t type)
{
    return type == kServerTypePostgreSQL || type == kServerTypeOracle || type == kServerTypeSQLite;
}

// The first call fills all five sets whatever the code, because each static is initialised as
// control passes it. The returned references stay valid until the program ends.
const QSet<QString> &reservedWords(int languageCode)
{
    // Built once per family on first use; MySQL and MariaDB share one list.
    static const QSet<QString> mysql = [] {
        const QStringList l = Keywords::highlightKeywordList(1);
        return QSet<QString>(l.begin(), l.end());
    }();
    static const QSet<QString> pgsql = [] {
        const QStringList l = Keywords::highlightKeywordList(2);
        return QSet<QString>(l.begin(), l.end());
    }();
    static const QSet<QString> oracle = [] {
        const QStringList l = Keywords::highlightKeywordList(3);
        return QSet<QString>(l.begin(), l.end());
    }();
    static const QSet<QString> sqlite = [] {
        const QStringList l = Keywords::highlightKeywordList(4);
        return QSet<QString>(l.begin(), l.end());
    }();
    static const QSet<QString> mssql = [] {
        const QStringList l = Keywords::highlightKeywordList(5);
        return QSet<QString>(l.begin(), l.end());
    }();
    switch (languageCode) {
    case 2:
        return pgsql;
    case 3:
        return oracle;
    case 4:
        return sqlite;
    case 5:
        return mssql;
    // Codes 1 and 6 both land here, and so would an unknown code.
    default:
        return mysql;
    }
}

// The words Oracle refuses as bare names. The further highlight words (hints, one-letter words such as
// A and P) are keywords it takes as names.
const QSet<QString> &oracleReservedWords()
{
    static const QSet<QString> words = [] {
        QStringList l = Keywords::keywordList(3) + Keywords::majorKeywordList(3);
        l << QStringLiteral("CURSOR") << QStringLiteral("FUNCTION");
        return QSet<QString>(l.begin(), l.end());
    }();
    return words;
}

bool holdsNonWordCharacter(const QString &name)
{
    // Letters and digits are meant in the Unicode sense, so "größe" passes, while "$", "#", spaces
    // and the surrogate halves of characters beyond the basic plane do not.
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return true;
    return false;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The parameter type selects the const member among the overloads of QChar::isUpper and
// QChar::isLower.
bool holds(const QString &name, bool (QChar::*predicate)() const)
{
    for (QChar c : name)
        if ((c.*predicate)())
            return true;
    return false;
}

bool needsQuotes(const QString &name, int32_t type, const QSet<QString> &reserved)
{
    // These tests hold for every server type. The name is upper-cased for the lookup, so "select"
    // finds "SELECT"; an empty name can only be written in quotes.
    if (name.isEmpty() || holdsNonWordCharacter(name) || reserved.contains(name.toUpper()))
        return true;
    const QChar first = name.front();
    switch (type) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return isDecimalDigit(first);
    case kServerTypePostgreSQL:
        // PostgreSQL folds bare names to lower case, so "Orders" without quotes would mean
        // "orders".
        return isDecimalDigit(first) || holds(name, &QChar::isUpper);
    case kServerTypeOracle:
        // Oracle folds the other way: "EMP" can stay bare, "emp" cannot. A leading underscore or a
        // non-ASCII letter needs quotes too.
        return !isAsciiLetter(first) || holds(name, &QChar::isLower);
    case kServerTypeSQLite:
        return !isAsciiLetter(first);
    case kServerTypeSQLServer:
        return !isAsciiLetter(first) && first != QLatin1Char('_') && first != QLatin1Char('@') &&
               first != QLatin1Char('#');
    default:
        return true;
    }
}

} // namespace

const QuoteSyntax *GetQuoteSyntaxInConnection(const FormatContext *connection)
{
    // Null tells the caller that no quoting applies for this server type.
    return quotesWithDoubleQuotes(typeOf(connection)) ? &g_PostgresQuoteSyntax : nullptr;
}

void NewQuoteSyntax(QuoteSyntax *record, QChar opening, QChar closing, const QString &quoteText,
                    const QString &escapedQuoteText)
{
    *record = QuoteSyntax{opening, closing, quoteText, escapedQuoteText};
}

QString FormatIdent(const QString &name, const FormatContext *connection)
{
    if (!quotesWithDoubleQuotes(typeOf(connection)))
        return name;
    // Quotes inside the name are doubled, so a"b becomes "a""b". The copy is needed because
    // replace changes the string it is called on.
    return QLatin1Char('"') + QString(name).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString FormatIdent0(const QString &name, const FormatContext *connection)
{
    return FormatIdent(name, connection);
}

QString SmartQuoteIdent(const QString &name, const FormatContext *connection)
{
    return FormatIdent(name, connection);
}

QString SmartQuoteIdent0(const QString &name, const FormatContext *connection)
{
    return FormatIdent0(name, connection);
}

QString SmartFormatIdent(const QString &name, const FormatContext *connection)
{
    // A null name stays null, while an empty one goes on and is treated as a name that needs
    // quotes.
    if (name.isNull())
        return QString();
    const int32_t type = typeOf(connection);
    if (type < kServerTypeMySQL || type > kServerTypeMariaDB)
        return FormatIdent(name, connection);
    return needsQuotes(name, type, reservedWords(type)) ? FormatIdent(name, connection) : name;
}

QString SmartFormatIdentReserved(const QString &name, const FormatContext *connection)
{
    // Only Oracle has a narrower word list: a word found just in the highlight list stays bare
    // here but is quoted by SmartFormatIdent.
    if (typeOf(connection) != kServerTypeOracle)
        return SmartFormatIdent(name, connection);
    if (name.isNull())
        return QString();
    return needsQuotes(name, kServerTypeOracle, oracleReservedWords()) ? FormatIdent(name, connection) : name;
}

QString FormatIdent2(const NonFlattenPath &path, const FormatContext *connection)
{
    return path.fullPathUnderSeparator(QStringLiteral("."), GetQuoteSyntaxInConnection(connection));
}

QString FormatIdentUnderSchema(const QString &name, const QString &schema, const FormatContext *connection)
{
    QString owner = schema;
    // Null and empty differ here: a null schema asks the connection for its own, an empty one asks
    // for a name without any qualifier.
    if (owner.isNull() && connection)
        owner = connection->schemaForUnqualifiedNames();
    const QString quoted = FormatIdent0(name, connection);
    if (owner.isEmpty())
        return quoted;
    return FormatIdent0(owner, connection) + QLatin1Char('.') + quoted;
}

QString FormatCommaSeparatedIdent(const QStringList &names, const FormatContext *connection)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString &n : names)
        quoted << FormatIdent(n, connection);
    return quoted.join(QStringLiteral(", "));
}

QStringList SplitCommaSeparatedIdent(const QString &text)
{
    // Splits at every comma, even one inside quotes; identsSeparatedByString is the one that
    // respects quotes and brackets. An empty text gives one empty part.
    QStringList parts = text.split(QLatin1Char(','));
    for (QString &p : parts)
        p = trim(p, QStringLiteral(" "));
    return parts;
}

// Splits at each separator first and then joins pieces again while a quote or bracket is open.
// With "," the text "f(a, b), c" falls into "f(a", " b)" and " c"; the first has depth 1 and takes
// in the second, which gives "f(a, b)" and "c".
QStringList identsSeparatedByString(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return {};
    const QStringList plain = text.split(separator);
    QStringList parts = plain;
    QStringList result;
    for (qsizetype i = 0; i < parts.size();) {
        QString part = parts[i];
        qsizetype start = 0;
        while (start < part.size() && part[start] == QLatin1Char(' '))
            ++start;
        part = part.mid(start);
        bool inDouble = false, inSingle = false;
        int depth = 0;
        // The counts start afresh on each pass because a joined part is scanned again from its
        // beginning. A doubled quote flips the flag twice and so leaves it as it was.
        for (QChar c : part) {
            if (c == QLatin1Char('"') && !inSingle)
                inDouble = !inDouble;
            else if (c == QLatin1Char('\'') && !inDouble)
                inSingle = !inSingle;
            else if (!inDouble && !inSingle && c == QLatin1Char('('))
                ++depth;
            else if (!inDouble && !inSingle && c == QLatin1Char(')'))
                --depth;
        }
        // An open part takes in its neighbour and is tried again at the same index. The last part
        // has no neighbour and is accepted even if still open.
        if ((inDouble || inSingle || depth > 0) && i + 1 < parts.size()) {
            parts[i] = part + separator + parts[i + 1];
            parts.removeAt(i + 1);
            continue;
        }
        // A closing bracket too many means the grouping cannot be relied on, so the raw split is
        // returned, with its spaces and without any joining.
        if (!inDouble && !inSingle && depth < 0) {
            qWarning("error in string format");
            return plain;
        }
        qsizetype end = part.size();
        while (end > 0 && part[end - 1] == QLatin1Char(' '))
            --end;
        result << part.left(end);
        ++i;
    }
    return result;
}

QString _UnFormatIdent(const QString &text, QChar quote)
{
    // A lone quote would otherwise count as both the opening and the closing one.
    if (text.size() <= 1)
        return text;
    if (text.front() != quote || text.back() != quote)
        return text;
    // Reverses FormatIdent: "a""b" in quotes becomes a"b. A text quoted at one end only was
    // returned unchanged above.
    return text.mid(1, text.size() - 2).replace(QString(2, quote), QString(quote));
}

QString UnFormatIdent(const QString &text, const FormatContext *connection)
{
    const int32_t type = typeOf(connection);
    // Outer spaces go first, since a space before the quote would hide it from the test at both
    // ends.
    if (type == kServerTypePostgreSQL || type == kServerTypeOracle)
        return _UnFormatIdent(trim(text, QStringLiteral(" ")), QLatin1Char('"'));
    return trim(text, QStringLiteral(" \t"));
}

QString UnFormatIdent0(const QString &text, const FormatContext *connection)
{
    const int32_t type = typeOf(connection);
    // Only a name quoted at both ends loses its quotes; a name that merely ends with one keeps it.
    if ((type == kServerTypePostgreSQL || type == kServerTypeOracle) && text.size() > 1 &&
        text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"'))
        return text.mid(1, text.size() - 2);
    return text;
}

QString NameInOracleDB(const QString &name)
{
    // The dictionary holds a quoted name with its doubled quotes reduced to one.
    if (name.size() >= 2 && name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))
        return name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    // Oracle stores bare names in upper case: emp is looked up as EMP, while "Emp" in quotes stays
    // Emp.
    return name.toUpper();
}

QString FormatKeyword(const QString &keyword, const FormatContext *)
{
    return keyword.toUpper();
}

bool isValidQuote(QChar character, const FormatContext *connection)
{
    if (character == QLatin1Char('`'))
        return true;
    return character == QLatin1Char('"') && typeOf(connection) == kServerTypeMariaDB;
}

QString HexStr(const QByteArray &data, const FormatContext *connection)
{
    const int32_t type = typeOf(connection);
    // Handled before the hex forms so that empty data still gives a complete literal.
    if (data.isEmpty())
        return type == kServerTypeSQLServer ? QStringLiteral("CAST('' AS varbinary(8000))")
                                            : QStringLiteral("''");
    // The connection needs no null test here, since the type can be SQLite only when there is one.
    if (type == kServerTypeSQLite && connection->serverVersion() < 3000000)
        return QString("");
    // Two lower-case digits per byte: the bytes 0A FF give 0aff, and for Oracle HEXTORAW('0aff').
    const QString digits = QString::fromLatin1(data.toHex());
    if (type == kServerTypeOracle)
        return QStringLiteral("HEXTORAW('%1')").arg(digits);
    // A bytea literal that reads the same whatever the server's string-escape setting.
    if (type == kServerTypePostgreSQL)
        return QStringLiteral("decode('%1', 'hex')").arg(digits);
    return digits;
}

namespace {
// Without a connection a text is escaped the standard SQL way: the single quote doubled.
QString escapedText(const QString &text, const FormatContext *connection)
{
    if (connection)
        return connection->EscStr(text);
    QString escaped = text;
    // O'Brien becomes O''Brien.
    return escaped.replace(QLatin1Char('\''), QLatin1String("''"));
}

// The order of the tests matters: null values come first so they are never quoted, then bytes and
// text, and only the remaining types are offered to the server. The flag is set for text alone,
// which lets FormatValueWithBoolean tell a text from other quoted values.
QString quotedString(const QVariant &value, const FormatContext *connection, bool *isString)
{
    *isString = false;
    if (IsNullValue(value))
        return QStringLiteral("null");
    if (value.typeId() == QMetaType::QByteArray)
        return HexStr(value.toByteArray(), connection);
    if (value.typeId() == QMetaType::QString) {
        *isString = true;
        return QLatin1Char('\'') + escapedText(value.toString(), connection) + QLatin1Char('\'');
    }
    if (connection) {
        const QString literal = connection->serverValueLiteral(value);
        // Only a null literal means that the server does not know the type; an empty one is taken
        // as the answer.
        if (!literal.isNull())
            return literal;
    }
    // Numbers and dates are quoted too; their text is escaped like any other.
    return QLatin1Char('\'') + escapedText(value.toString(), connection) + QLatin1Char('\'');
}
} // namespace

QString FormatValue(const QVariant &value, const FormatContext *connection)
{
    bool isString = false;
    return quotedString(value, connection, &isString);
}

void AppendFormatValue(QString &out, const QVariant &value, const FormatContext *connection)
{
    // Text is appended piece by piece to save the joined temporary string. It must stay in step
    // with the text branch of quotedString.
    if (value.typeId() == QMetaType::QString) {
        out += QLatin1Char('\'');
        out += escapedText(value.toString(), connection);
        out += QLatin1Char('\'');
        return;
    }
    bool isString = false;
    out += quotedString(value, connection, &isString);
}

QString FormatValueWithBoolean(const QVariant &value, const FormatContext *connection)
{
    bool isString = false;
    const QString text = quotedString(value, connection, &isString);
    if (isString) {
        // The compared text still has its quotes, so the whole value has to match: 'TRUE' becomes
        // true, while 'true story' stays a quoted text.
        if (text.compare(QLatin1String("'true'"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("true");
        if (text.compare(QLatin1String("'false'"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("false");
    }
    return text;
}

QString HexStringToString(const QString &text)
{
    // Too short for one byte: the answer is empty but not null, as null is kept for bytes that do
    // not decode.
    if (text.size() < 2)
        return QString("");
    QByteArray bytes;
    auto digit = [](QChar c) -> int {
        const char ch = c.toLatin1();
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        // A character that is no hex digit counts as 0 instead of stopping the conversion.
        return 0;
    };
    // Two digits make one byte, and an odd last digit is ignored: "4a6" gives the single byte 4A,
    // the text "J".
    for (qsizetype i = 0; i + 1 < text.size(); i += 2)
        bytes.append(static_cast<char>((digit(text[i]) << 4) | digit(text[i + 1])));
    // Stateless makes a sequence cut off at the end an error, where the decoder would otherwise
    // wait for more bytes.
    QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = dec.decode(bytes);
    return dec.hasError() ? QString() : s;
}

QString StringToHexString(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

QString GetStringFromData(const QVariant &value, const FormatContext *connection)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        // The connection knows the encoding of its bytes, so the guess below is made only without
        // one.
        if (connection)
            return connection->stringFromBytes(data);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(data);
        // Latin-1 maps every byte to a character, so this fallback cannot fail: a lone E9 is not
        // valid UTF-8 and becomes "é".
        return utf8.hasError() ? QString::fromLatin1(data) : text;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    default:
        // Types not listed, dates among them, give an empty text that is not null.
        return QString("");
    }
}

// Accepts plain decimal notation only: an optional leading minus, digits and at most one point.
// "12", "-3.5", ".5" and "5." pass; "+1", "1e5" and "1-2" do not.
bool isNumericValue(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (text.size() == 1 && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('.')))
        return false;
    int points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('-')) {
            if (i != 0)
                return false;
        } else if (c == QLatin1Char('.')) {
            if (++points > 1)
                return false;
        } else if (!isDecimalDigit(c)) {
            return false;
        }
    }
    // Leading zeros are refused, so "007" is no number, while "0" and "0.5" pass because no digit
    // follows the zero. The next test does the same behind a minus, as in "-01".
    if (text.size() >= 2 && text[0] == QLatin1Char('0') && isDecimalDigit(text[1]))
        return false;
    if (text.size() >= 3 && text[0] == QLatin1Char('-') && text[1] == QLatin1Char('0') &&
        isDecimalDigit(text[2]))
        return false;
    // Refuses "-.5" and also "-.", which holds no digit but got through the loop.
    if (text.size() >= 2 && text[0] == QLatin1Char('-') && text[1] == QLatin1Char('.'))
        return false;
    return true;
}

// The second argument is a set of single characters, not a prefix or suffix, and their order has
// no meaning. Characters inside the text are kept; a text made up only of the set becomes empty.
QString trimSet(const QString &text, const QString &characterSet)
{
    qsizetype start = 0, end = text.size();
    while (start < end && characterSet.contains(text[start]))
        ++start;
    while (end > start && characterSet.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString trim(const QString &text, const QString &characters)
{
    return trimSet(text, characters);
}

// Works in place: the end is cut by writing terminators, the start by returning a pointer further
// into the same buffer. The result must therefore not be freed in place of the original pointer.
char *trimSpaces(char *text)
{
    size_t n = std::strlen(text);
    // The cast is required because isspace is undefined for negative values, which a plain char
    // above 0x7F may have.
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1])))
        text[--n] = '\0';
    char *first = text;
    while (*first != '\0' && std::isspace(static_cast<unsigned char>(*first)))
        ++first;
    return first;
}

// The buffer needs room for length + 1 bytes, since the terminator lands at buffer[length] when
// nothing is trimmed. The answer points at the terminator, not at the start, so subtracting buffer
// gives the new length: "ab\r\n" with length 4 gives 2.
char *trimNewlines(char *buffer, size_t length)
{
    size_t end = length;
    while (end > 0 && (buffer[end - 1] == '\r' || buffer[end - 1] == '\n'))
        --end;
    buffer[end] = '\0';
    return buffer + end;
}
