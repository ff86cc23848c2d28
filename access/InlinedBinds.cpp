#include "access/InlinedBinds.h"

#include "access/BindSQL.h"
#include "access/FileObject.h"
#include "model/format/FormatContext.h"
#include "model/format/FormatIdent.h"
#include "platform/LocalDateTime.h"
#include "platform/NullValue.h"

#include <QDateTime>
#include <algorithm>

namespace {

// The client library's type codes a literal cannot carry: CLOB, BLOB, BFILE, CFILE, and the raw forms
// (VARRAW, BIN, LONG BINARY, LONG VARRAW).
constexpr int kUninlinedTypes[] = {112, 113, 114, 115, 15, 23, 24, 95};

struct Conversion
{
    int type;
    const char *function; // around the literal and the format
    const char *format;
};
// DATE, ORACLE DATE and ANSI DATE read as a date; TIMESTAMP, WITH LOCAL TIME ZONE, WITH TIME ZONE.
constexpr Conversion kConversions[] = {
    {12, "TO_DATE", "YYYY-MM-DD HH24:MI:SS"},
    {156, "TO_DATE", "YYYY-MM-DD HH24:MI:SS"},
    {184, "TO_DATE", "YYYY-MM-DD HH24:MI:SS"},
    {187, "TO_TIMESTAMP", "YYYY-MM-DD HH24:MI:SS.FF"},
    {232, "TO_TIMESTAMP", "YYYY-MM-DD HH24:MI:SS.FF"},
    {188, "TO_TIMESTAMP_TZ", "YYYY-MM-DD HH24:MI:SS.FF TZR"},
};

// The text a date value is written as for the conversion's format.
QString DateTimeText(const QVariant &value, bool zoned)
{
    QDateTime time;
    if (value.metaType() == QMetaType::fromType<LocalDateTime>())
        time = value.value<LocalDateTime>().toDateTime();
    else if (value.metaType().id() == QMetaType::QDateTime)
        time = value.toDateTime().toLocalTime();
    else if (value.metaType().id() == QMetaType::QDate)
        time = value.toDate().startOfDay();
    else
        return value.toString(); // text: as the bind would read it, in the same format
    QString text = time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (zoned) {
        const int offset = time.offsetFromUtc() / 60;
        text += QStringLiteral(" %1%2:%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                    .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

std::optional<QString> Literal(const QVariant &value, int type, const FormatContext &connection)
{
    if (value.metaType() == QMetaType::fromType<BindOutputObject *>() ||
        value.metaType() == QMetaType::fromType<FileObject>() ||
        std::find(std::begin(kUninlinedTypes), std::end(kUninlinedTypes), type) != std::end(kUninlinedTypes))
        return std::nullopt;
    // Bytes of a text or number type are its text in the connection's encoding (an import's values).
    if (value.metaType().id() == QMetaType::QByteArray)
        return Literal(connection.stringFromBytes(value.toByteArray()), type, connection);
    if (IsNullValue(value) || !value.isValid())
        return QStringLiteral("NULL");
    const Conversion *conversion = std::find_if(std::begin(kConversions), std::end(kConversions),
                                                [type](const Conversion &c) { return c.type == type; });
    if (conversion != std::end(kConversions)) {
        const QString text = DateTimeText(value, type == 188);
        return QStringLiteral("%1(%2, '%3')")
            .arg(QLatin1String(conversion->function), FormatValue(text, &connection),
                 QLatin1String(conversion->format));
    }
    // Numbers too are written as their quoted text, which the server converts as it does a bound text;
    // a national text as a plain one, as the grid's literals always were.
    return FormatValue(value.metaType().id() == QMetaType::QString ? value : QVariant(value.toString()),
                       &connection);
}

// Past the quoted text, quoted name or comment that starts at i; i itself when none does.
qsizetype SkipQuotedOrComment(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        for (qsizetype j = i + 1; j < text.size(); ++j)
            if (text.at(j) == c) {
                if (c == QLatin1Char('\'') && j + 1 < text.size() && text.at(j + 1) == c) {
                    ++j; // a doubled quote stays inside
                    continue;
                }
                return j + 1;
            }
        return text.size();
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? text.size() : end + 1;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? text.size() : end + 2;
    }
    return i;
}

bool IsNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

} // namespace

std::optional<QString> InlinedBindStatement(const QString &statement, const BindSQL &bind,
                                            const FormatContext &connection)
{
    QString out;
    out.reserve(statement.size() + 16 * bind.values.size());
    qsizetype position = 0;
    for (qsizetype i = 0; i < statement.size();) {
        const qsizetype skipped = SkipQuotedOrComment(statement, i);
        if (skipped != i) {
            out += QStringView(statement).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = statement.at(i);
        const bool placeholder = c == QLatin1Char(':') && i + 1 < statement.size() &&
                                 IsNamePart(statement.at(i + 1)) &&
                                 (i == 0 || !IsNamePart(statement.at(i - 1)));
        if (!placeholder) {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < statement.size() && IsNamePart(statement.at(end)))
            ++end;
        if (position >= bind.values.size())
            return std::nullopt;
        const std::optional<QString> literal = Literal(
            bind.values.at(position), position < bind.types.size() ? bind.types.at(position) : 0, connection);
        if (!literal)
            return std::nullopt;
        out += *literal;
        ++position;
        i = end;
    }
    if (position != bind.values.size())
        return std::nullopt;
    return out;
}
