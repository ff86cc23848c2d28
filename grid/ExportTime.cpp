/*
 * Splits a server's date or time text into numeric parts once, in the constructor, then rebuilds
 * the text from those parts whenever description() is called. The numeric field type steers both
 * halves: it picks the fixed-width reading for old MySQL and MariaDB servers, and it decides which
 * parts are written. Fraction and time zone are kept as text, so their digits come out unchanged.
 */
#include "grid/ExportTime.h"

#include "Common/ServerType.h"
#include "platform/Localized.h"

#include <climits>

namespace {

// Leading decimal integer after optional blanks and sign; 0 when there is none.
int leadingInt(QStringView text)
{
    // The value is capped at INT_MAX after each digit, so a long run of digits cannot overflow.
    // Reading stops at the first character that is no digit: " -12ab" gives -12.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

// A character option; 0 (no choice) writes nothing.
void appendOption(QString &out, char c)
{
    if (c != 0)
        out += QLatin1Char(c);
}

} // namespace

QString intToStringWithZero(int n)
{
    return n <= 9 ? QStringLiteral("0%1").arg(n) : QString::number(n);
}

// parse() runs in the body, after the initializers, because it reads the field type, server type
// and version.
ExportTime::ExportTime(const QString &text, const ExportOptions &options, int fieldType, int dbType,
                       int dbVersion)
    : m_dateDelimiter(options.dateDelimiter), m_timeDelimiter(options.timeDelimiter),
      m_decimalSymbol(options.decimalSymbol), m_dateOrder(options.dateOrder), m_fieldType(fieldType),
      m_dbType(dbType), m_dbVersion(dbVersion)
{
    parse(text);
}

// Parts that the text does not supply keep their initial zero or empty string.
void ExportTime::parse(const QString &source)
{
    const QString text = source.trimmed();
    if (text.isEmpty())
        return;
    // These servers send the two types as bare digits without separators, so the parts are cut by
    // position: 20240131235958 gives 2024, 01, 31, 23, 59 and 58.
    const bool oldMySQL = (m_fieldType == 10 || m_fieldType == 11) &&
                          (m_dbType == kServerTypeMySQL || m_dbType == kServerTypeMariaDB) &&
                          m_dbVersion <= 40999;
    if (oldMySQL) {
        const auto digits = [&](qsizetype from, qsizetype count) {
            // A shorter text ends early; parts that start past its end become 0.
            return from < text.size() ? leadingInt(QStringView(text).mid(from, count)) : 0;
        };
        m_year = digits(0, 4);
        m_month = digits(4, 2);
        m_day = digits(6, 2);
        m_hour = digits(8, 2);
        m_minute = digits(10, 2);
        m_second = digits(12, 2);
        return;
    }
    // Both views point into the local text and must not outlive it.
    QStringView date, time;
    const qsizetype space = text.indexOf(u' ');
    if (space >= 0) {
        date = QStringView(text).left(space);
        time = QStringView(text).mid(space + 1);
    } else if (text.contains(u'-')) {
        date = text;
    } else {
        time = text;
    }
    if (!date.isEmpty()) {
        const qsizetype dash = date.indexOf(u'-');
        m_year = leadingInt(dash >= 0 ? date.left(dash) : date);
        if (dash >= 0) {
            const QStringView rest = date.mid(dash + 1);
            const qsizetype second = rest.indexOf(u'-');
            if (second >= 0) {
                m_month = leadingInt(rest.left(second));
                m_day = leadingInt(rest.mid(second + 1));
            }
        }
    }
    if (time.isEmpty() || !time.contains(u':'))
        return;
    const qsizetype colon = time.indexOf(u':');
    m_hour = leadingInt(time.left(colon));
    const QStringView rest = time.mid(colon + 1);
    const qsizetype second = rest.indexOf(u':');
    if (second < 0)
        return;
    m_minute = leadingInt(rest.left(second));
    QStringView seconds = rest.mid(second + 1);
    qsizetype zone = seconds.indexOf(u'+');
    if (zone < 0)
        zone = seconds.indexOf(u'-');
    // The zone is cut off before the fraction is looked for, otherwise it would end up in the
    // fraction. "30.125+02" gives zone "+02" with its sign, fraction "125" and second 30.
    if (zone >= 0) {
        m_timeZone = seconds.mid(zone).toString();
        seconds = seconds.left(zone);
    }
    const qsizetype point = seconds.indexOf(u'.');
    if (point >= 0) {
        m_millisecond = seconds.mid(point + 1).toString();
        seconds = seconds.left(point);
    }
    m_second = leadingInt(seconds);
}

// Types outside 10 to 17 give an empty string, and type 16 gives the year alone.
QString ExportTime::description() const
{
    const int t = m_fieldType;
    if (t < 10 || t > 17)
        return QString();
    if (t == 16)
        return intToStringWithZero(m_year);
    QString out;
    if (t == 10 || t == 11 || t == 13 || t == 14) {
        // The order is compared with the letters of the localized "ymd", so it has to be spelled
        // with those. A character that is neither the year nor the month letter stands for the
        // day. With order "dmy" and delimiter '/', 2024-01-31 becomes 31/01/2024.
        const QString letters = Localized(QStringLiteral("ymd"));
        const QChar yearLetter = letters.size() > 0 ? letters[0] : u'y';
        const QChar monthLetter = letters.size() > 1 ? letters[1] : u'm';
        for (size_t i = 0; i < 3; ++i) {
            const QChar c = i < m_dateOrder.size() ? QChar(QLatin1Char(m_dateOrder[i])) : QChar();
            out += intToStringWithZero(c == yearLetter ? m_year : c == monthLetter ? m_month : m_day);
            // No delimiter follows the third part; with delimiter 0 the parts join up, as in
            // 20240131.
            if (i < 2)
                appendOption(out, m_dateDelimiter);
        }
    }
    if (t == 10 || t == 11 || t == 13)
        out += u' ';
    if (t == 10 || t == 11 || t == 12 || t == 13 || t == 15 || t == 17) {
        out += intToStringWithZero(m_hour);
        appendOption(out, m_timeDelimiter);
        out += intToStringWithZero(m_minute);
        appendOption(out, m_timeDelimiter);
        out += intToStringWithZero(m_second);
        // The decimal symbol is written only when there is a fraction.
        if (!m_millisecond.isEmpty()) {
            appendOption(out, m_decimalSymbol);
            out += m_millisecond;
        }
    }
    if (t == 12 || (t == 11 && m_dbType == kServerTypePostgreSQL))
        out += m_timeZone;
    return out;
}
