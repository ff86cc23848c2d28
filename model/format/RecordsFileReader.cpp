#include "model/format/RecordsFileReader.h"

#include "model/format/FormatContext.h"
#include "model/format/FormatIdent.h"
#include "platform/LocalDateTime.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kServerMySQL = 1;
constexpr int32_t kServerOracle = 3;
constexpr int32_t kServerMariaDB = 6;

// Which part of a three-part date is year, month and day, by date order.
struct DateOrder
{
    int year, month, day;
};
constexpr DateOrder kDateOrders[] = {
    {2, 0, 1}, // MDY
    {2, 1, 0}, // DMY
    {0, 1, 2}, // YMD
    {0, 2, 1}, // YDM
    {1, 2, 0}, // DYM
    {1, 0, 2}, // MYD
};
const char *const kDateOrderKeys[] = {"mdy", "dmy", "ymd", "ydm", "dym", "myd"};

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// A leading integer as the C library reads one; the end of what was read goes to end.
bool leadingInteger(const char *text, long &value, const char **end)
{
    char *stop = nullptr;
    value = std::strtol(text, &stop, 10);
    if (end)
        *end = stop;
    return stop != text;
}

uint32_t daysInMonth(uint32_t year, uint32_t month)
{
    static const uint32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A part out of range gives no value: never a wrapped date.
uint32_t checkedPart(long value)
{
    return value < 0 || value > 9999 ? UINT32_MAX : static_cast<uint32_t>(value);
}

void readDate(const char *parts[3], int32_t order, bool fourDigitYear, ParsedDateTime &result)
{
    const DateOrder &o = kDateOrders[order >= 0 && order <= kDateMYD ? order : kDateMDY];
    long values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        leadingInteger(parts[i], values[i], nullptr);
    uint32_t year = checkedPart(values[o.year]);
    const uint32_t month = checkedPart(values[o.month]);
    const uint32_t day = checkedPart(values[o.day]);
    if (!fourDigitYear && year <= 99)
        year += year > 69 ? 1900 : 2000;
    if (year == UINT32_MAX || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return;
    result.fDate = true;
    result.year = year;
    result.month = month;
    result.day = day;
}

// hour ":" minute ":" seconds, then a suffix of at most 15 characters.
void readTime(const char *text, const QString &pmMarker, ParsedDateTime &result)
{
    const char *p = text;
    long hour = 0, minute = 0;
    double second = 0;
    if (!leadingInteger(p, hour, &p))
        return;
    if (*p == ':') {
        const char *afterHour = p;
        if (leadingInteger(p + 1, minute, &p)) {
            if (*p == ':') {
                char *stop = nullptr;
                const double value = std::strtod(p + 1, &stop);
                if (stop != p + 1) {
                    second = value;
                    p = stop;
                }
            }
        } else {
            p = afterHour;
        }
    }
    while (isWhite(*p))
        ++p;
    size_t suffixLength = 0;
    while (suffixLength < 15 && p[suffixLength] != '\0' && !isWhite(p[suffixLength]))
        ++suffixLength;
    if (suffixLength > 0) {
        const QString suffix = QString::fromLatin1(p, static_cast<qsizetype>(suffixLength));
        if (suffix.compare(pmMarker, Qt::CaseInsensitive) == 0) {
            if (hour < 12)
                hour += 12;
        } else if (hour == 12) {
            hour = 0;
        }
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || !(second >= 0 && second < 60))
        return;
    result.fTime = true;
    result.hour = static_cast<uint32_t>(hour);
    result.minute = static_cast<uint32_t>(minute);
    result.second = second;
}

} // namespace

RecordsFileReader::RecordsFileReader()
    : m_sPMDesignation(QLocale::system().pmText().trimmed()), m_szFormatBuffer(kBufferStep),
      m_szParseBuffer(kBufferStep)
{
}

char *RecordsFileReader::growBuffer(std::vector<char> &buffer, size_t size)
{
    if (buffer.size() < size)
        buffer.resize(buffer.size() + std::max(size - buffer.size(), kBufferStep));
    return buffer.data();
}

char *RecordsFileReader::formatBufferWithSize(size_t size)
{
    return growBuffer(m_szFormatBuffer, size);
}

char *RecordsFileReader::parseBufferWithSize(size_t size)
{
    return growBuffer(m_szParseBuffer, size);
}

const char *RecordsFileReader::quoteInto(const char *text, size_t length, bool backslashes)
{
    // The text may lie in the format buffer itself.
    size_t quotes = 0;
    for (size_t i = 0; i < length; ++i)
        quotes += text[i] == '\'' || (backslashes && text[i] == '\\');
    std::vector<char> copy(text, text + length);
    char *out = formatBufferWithSize(length + quotes + 3);
    size_t n = 0;
    out[n++] = '\'';
    for (char c : copy) {
        out[n++] = c;
        if (c == '\'' || (backslashes && c == '\\'))
            out[n++] = c;
    }
    out[n++] = '\'';
    out[n] = '\0';
    return out;
}

namespace {
// The length of the separator's bytes when the text starts with them; 0 for none or no separator.
size_t SeparatorAt(const char *text, const QByteArray &separator)
{
    const auto length = static_cast<size_t>(separator.size());
    return length > 0 && std::strncmp(text, separator.constData(), length) == 0 ? length : 0;
}
} // namespace

size_t RecordsFileReader::stripNumber(const char *text, bool decimal, char *out, bool *any) const
{
    size_t n = 0;
    bool decimalDone = false;
    *any = false;
    for (const char *p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        *any = true;
        if (const size_t thousands = SeparatorAt(p, m_thousandsBytes)) {
            p += thousands;
            continue;
        }
        if (decimal && !decimalDone) {
            if (const size_t point = SeparatorAt(p, m_decimalBytes)) {
                out[n++] = '.';
                p += point;
                decimalDone = true;
                continue;
            }
        }
        out[n++] = *p++;
    }
    return n;
}

const char *RecordsFileReader::cleanNumber(const char *text, bool decimal)
{
    char *out = parseBufferWithSize(std::strlen(text) + 1);
    bool any = false;
    out[stripNumber(text, decimal, out, &any)] = '\0';
    return out;
}

const char *RecordsFileReader::formatLong(const char *text)
{
    // An empty field is no number: in Oracle an empty text is null, whatever "Empty text as NULL" says.
    const char *number = cleanNumber(text, false);
    return *number == '\0' ? "NULL" : quoteInto(number, std::strlen(number));
}

const char *RecordsFileReader::formatDouble(const char *text)
{
    const char *number = cleanNumber(text, true);
    return *number == '\0' ? "NULL" : quoteInto(number, std::strlen(number));
}

const char *RecordsFileReader::formatString(const char *text)
{
    // Already escaped by the caller: only enclosed.
    const size_t length = std::strlen(text);
    std::vector<char> copy(text, text + length);
    char *out = formatBufferWithSize(length + 3);
    out[0] = '\'';
    if (length)
        std::memcpy(out + 1, copy.data(), length);
    out[length + 1] = '\'';
    out[length + 2] = '\0';
    return out;
}

const char *RecordsFileReader::formatEscapedString(const char *bytes, uint32_t length)
{
    // Single quotes are doubled for every server (Oracle's own escaping); MySQL and MariaDB also read
    // backslashes as escapes, so those are doubled too. A NUL ends the text.
    const int32_t type = m_dbConn ? m_dbConn->serverType() : 0;
    const bool backslashes = type == kServerMySQL || type == kServerMariaDB;
    return quoteInto(bytes, strnlen(bytes, length), backslashes);
}

bool RecordsFileReader::fractionalSeconds() const
{
    if (!m_dbConn)
        return false;
    const int32_t version = m_dbConn->serverVersion();
    return (m_dbConn->serverType() == kServerMariaDB && version > 50299) ||
           (m_dbConn->serverType() == kServerMySQL && version >= 50604);
}

const char *RecordsFileReader::formatDateTime(const char *text)
{
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    const ParsedDateTime dt = parseDateTime(copy.data());
    const bool fraction = fractionalSeconds();
    char out[160];
    if (dt.fDate && dt.fTime) {
        if (fraction)
            std::snprintf(out, sizeof out, "%04u-%02u-%02u %02u:%02u:%02f", dt.year, dt.month, dt.day,
                          dt.hour, dt.minute, dt.second);
        else
            std::snprintf(out, sizeof out, "%04u-%02u-%02u %02u:%02u:%02u", dt.year, dt.month, dt.day,
                          dt.hour, dt.minute, static_cast<unsigned>(dt.second));
    } else if (dt.fDate) {
        std::snprintf(out, sizeof out, "%04u-%02u-%02u", dt.year, dt.month, dt.day);
    } else if (dt.fTime) {
        if (fraction)
            std::snprintf(out, sizeof out, "%02u:%02u:%02f", dt.hour, dt.minute, dt.second);
        else
            std::snprintf(out, sizeof out, "%02u:%02u:%02u", dt.hour, dt.minute,
                          static_cast<unsigned>(dt.second));
    } else {
        const int32_t type = m_dbConn ? m_dbConn->serverType() : 0;
        if (type == kServerMySQL || type == kServerMariaDB)
            return "null";
        out[0] = '\0';
    }
    return formatString(out);
}

const char *RecordsFileReader::formatBLOB(const char *bytes, uint32_t length)
{
    const QByteArray literal = HexStr(QByteArray(bytes, length), m_dbConn).toUtf8();
    char *out = formatBufferWithSize(static_cast<size_t>(literal.size()) + 1);
    std::memcpy(out, literal.constData(), static_cast<size_t>(literal.size()) + 1);
    return out;
}

QVariant RecordsFileReader::bindLong(const char *text) const
{
    // An empty field is no number: in Oracle an empty text is null, whatever "Empty text as NULL" says.
    if (*text == '\0')
        return KNullValue();
    // Blanks and thousands separators go as in the literal: the server refuses "1,234" as a number.
    // Written into one block as long as the text: it only shrinks.
    QByteArray number(static_cast<qsizetype>(std::strlen(text)), Qt::Uninitialized);
    bool any = false;
    number.truncate(static_cast<qsizetype>(stripNumber(text, false, number.data(), &any)));
    return number.isEmpty() ? KNullValue() : QVariant(number);
}

QVariant RecordsFileReader::bindDouble(const char *text) const
{
    QByteArray number(static_cast<qsizetype>(std::strlen(text)), Qt::Uninitialized);
    bool any = false;
    number.truncate(static_cast<qsizetype>(stripNumber(text, true, number.data(), &any)));
    if (!any)
        return KNullValue();
    if (number.isEmpty())
        return QVariant(QByteArray()); // only separators: no text, as before
    return QVariant(number);
}

QVariant RecordsFileReader::bindString(const char *text) const
{
    if (*text == '\0' && m_fEmptyStringAsNull)
        return KNullValue();
    return QVariant(QByteArray(text, static_cast<qsizetype>(std::strlen(text))));
}

QVariant RecordsFileReader::bindBLOB(const char *bytes, uint32_t length) const
{
    if (length == 0 && m_fEmptyStringAsNull)
        return KNullValue();
    return QVariant(QByteArray(bytes, length));
}

QVariant RecordsFileReader::bindDateTime(const char *text)
{
    if (*text == '\0')
        return m_fEmptyStringAsNull ? KNullValue() : QVariant(QByteArray(""));
    // The parse writes into the text: a copy, on the stack when short.
    const size_t length = std::strlen(text);
    char shortCopy[64];
    std::string longCopy;
    char *copy = shortCopy;
    if (length < sizeof shortCopy) {
        std::memcpy(shortCopy, text, length + 1);
    } else {
        longCopy.assign(text, length);
        copy = longCopy.data();
    }
    const ParsedDateTime dt = parseDateTime(copy);
    // A time without a date names no day: it binds as an empty text.
    if (!dt.fDate)
        return QVariant(QByteArray(""));
    const int year = static_cast<int>(dt.year), month = static_cast<int>(dt.month),
              day = static_cast<int>(dt.day), hour = static_cast<int>(dt.hour),
              minute = static_cast<int>(dt.minute), second = static_cast<int>(dt.second);
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return QVariant(QByteArray(""));
    return LocalDateTime{year, month, day, hour, minute, second}.toVariant();
}

namespace {

// Digits at p, at least one and at most max; answers the position after them, none when there are none.
const char *Digits(const char *p, int max, unsigned *value)
{
    unsigned number = 0;
    int count = 0;
    for (; count < max && *p >= '0' && *p <= '9'; ++count, ++p)
        number = number * 10 + static_cast<unsigned>(*p - '0');
    *value = number;
    return count == 0 ? nullptr : p;
}

// An ISO date (yyyy-mm-dd, then the end, or a space or "T" and the time): answers where the time
// starts, none for any other text.
const char *IsoDate(const char *text, ParsedDateTime &result)
{
    unsigned year = 0, month = 0, day = 0;
    const char *p = Digits(text, 4, &year);
    if (!p || p - text != 4 || *p != '-' || !(p = Digits(p + 1, 2, &month)) || *p != '-' ||
        !(p = Digits(p + 1, 2, &day)) || (*p && *p != ' ' && *p != 'T') || month < 1 || month > 12 ||
        day < 1 || day > 31)
        return nullptr;
    result.fDate = true;
    result.year = year;
    result.month = month;
    result.day = day;
    return *p ? p + 1 : p;
}

} // namespace

bool RecordsFileReader::isIsoDateTime(const char *text)
{
    std::string copy(text, std::strcspn(text, "\r\n"));
    while (!copy.empty() && copy.back() == ' ')
        copy.pop_back();
    ParsedDateTime date;
    const char *time = IsoDate(copy.c_str(), date);
    if (!time)
        return false;
    // The rest is a time: digits and colons, an optional fraction and zone mark.
    return std::all_of(time, copy.c_str() + copy.size(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == 'Z'; });
}

ParsedDateTime RecordsFileReader::parseDateTime(char *text) const
{
    ParsedDateTime result;
    if (*text == '\0')
        return result;
    text = trimSpaces(text);
    // ISO dates read as themselves whatever the options, unless the options say year, day, month
    // with dashes, which would read them otherwise.
    if (!(m_cDateDelimiter == '-' && m_cDateFormat == kDateYDM)) {
        if (char *timeText = const_cast<char *>(IsoDate(text, result))) {
            if (char *zone = std::strchr(timeText, 'Z'); zone && zone[1] == '\0')
                *zone = '\0';
            readTime(timeText, m_sPMDesignation, result);
            return result;
        }
    }
    for (char *p = text; *p; ++p) {
        if (m_cDateDelimiter != 0 && *p == m_cDateDelimiter)
            *p = '/';
        else if (m_cTimeDelimiter != 0 && *p == m_cTimeDelimiter)
            *p = ':';
    }
    const char *timeText = text;
    char *slash1 = std::strchr(text, '/');
    char *slash2 = slash1 ? std::strchr(slash1 + 1, '/') : nullptr;
    if (slash2) {
        const char *parts[3] = {text, slash1 + 1, slash2 + 1};
        char *third = slash2 + 1;
        while (*third && !isWhite(*third))
            ++third;
        timeText = *third ? third + 1 : third;
        readDate(parts, m_cDateFormat, m_fFourDigitYear, result);
    } else if (slash1) {
        const char *space = std::strchr(slash1 + 1, ' ');
        timeText = space ? space + 1 : slash1 + std::strlen(slash1);
    }
    readTime(timeText, m_sPMDesignation, result);
    return result;
}

const char *RecordsFileReader::ftcCString(int32_t code)
{
    static const char *const names[] = {"",        "ftcInt", "ftcFloat", "ftcString", "ftcDatetime",
                                        "ftcBlob", "ftcEnum"};
    return code >= 0 && code <= ftcEnum ? names[code] : "";
}

const char *RecordsFileReader::emptyCString()
{
    return "";
}

QString StringFromRecordDateFormat(int32_t order)
{
    return order >= 0 && order <= kDateMYD ? Localized(QString::fromLatin1(kDateOrderKeys[order]))
                                           : QStringLiteral("MDY");
}

int32_t RecordDateFormatFromString(const QString &text)
{
    for (int32_t order = 0; order <= kDateMYD; ++order)
        if (text == Localized(QString::fromLatin1(kDateOrderKeys[order])))
            return order;
    return kDateMDY;
}

char *deleteblank(char *text)
{
    char *out = text;
    for (const char *p = text; *p; ++p)
        if (*p != ' ')
            *out++ = *p;
    *out = '\0';
    return text;
}
