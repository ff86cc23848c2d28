/*
 * Splits a list of mail addresses separated by commas or semicolons into names and addresses, and
 * formats one such pair as text. scanEmail reads the entry at p and moves p behind its separator,
 * so repeated calls walk the list; after a false result skipToNextAddressAllowingError gets past
 * the broken entry. Scanning UTF-8 byte by byte works because the delimiters are ASCII, which
 * never occurs inside a multi-byte character.
 */
#include "app/MailAddressParser.h"

namespace {

bool IsWs(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::unique_ptr<MailAddressParser> MailAddressParser::parserWithContent(const QString &text)
{
    if (text.isNull())
        return nullptr;
    return std::unique_ptr<MailAddressParser>(new MailAddressParser(text.toUtf8()));
}

QString MailAddressParser::formatAddressWithName(const QString &name, const QString &email)
{
    if (name.isEmpty())
        return email;
    QString escaped = name;
    // Backslashes go first; the other order would double those added in front of quotes.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("\"%1\" <%2>").arg(escaped, email);
}

void MailAddressParser::skipWs()
{
    while (!atEnd() && IsWs(at(p)))
        ++p;
}

QString MailAddressParser::extractStringFromTo(qsizetype from, qsizetype to) const
{
    return QString::fromUtf8(content.mid(from, to - from)).trimmed();
}

bool MailAddressParser::scanEmail(QString *email, QString *displayName)
{
    skipWs();
    if (atEnd())
        return false;
    QString name;
    bool quotedName = false;
    if (at(p) == '"') {
        QByteArray raw;
        qsizetype i = p + 1;
        for (; i < len && at(i) != '"'; ++i) {
            if (at(i) == '\\' && i + 1 < len)
                ++i;
            raw.append(at(i));
        }
        // No closing quote: p still stands on the opening one.
        if (i >= len)
            return false;
        name = QString::fromUtf8(raw).trimmed();
        quotedName = true;
        p = i + 1;
        skipWs();
    }
    const qsizetype start = p;
    qsizetype sep = p;
    // For "Ann Lee <x>; y" this stops at "<", giving name "Ann Lee" and address "x"; the next call
    // finds "y" with an empty name.
    while (sep < len && at(sep) != '<' && at(sep) != ',' && at(sep) != ';')
        ++sep;
    if (!quotedName && sep < len && at(sep) == '<' && sep > start)
        name = extractStringFromTo(start, sep);

    QString address;
    if (sep < len && at(sep) == '<') {
        const qsizetype close = content.indexOf('>', sep + 1);
        if (close < 0)
            return false;
        address = extractStringFromTo(sep + 1, close);
        p = close + 1;
    } else {
        address = extractStringFromTo(start, sep);
        if (address.isEmpty())
            return false;
        p = sep;
    }
    skipWs();
    if (!atEnd() && (at(p) == ',' || at(p) == ';'))
        ++p;
    if (email)
        *email = address;
    if (displayName)
        *displayName = name;
    return true;
}

// Separators inside quotes do not count. False means the text ended without another separator.
bool MailAddressParser::skipToNextAddressAllowingError()
{
    bool quoted = false;
    for (; p < len; ++p) {
        const char c = at(p);
        if (quoted && c == '\\') {
            ++p;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';')) {
            ++p;
            return true;
        }
    }
    return false;
}
