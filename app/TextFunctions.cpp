#include "app/TextFunctions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstring>

#include "Common/ServerType.h"
#include "platform/SystemLog.h"

namespace {

QString TrimCharacters(const QString &text, const QString &characters)
{
    qsizetype start = 0, end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Items split at ",", trimmed of blanks and lower-cased.
QStringList NormalisedTokens(const QString &text)
{
    return trimCaseSensitiveElementsInArray(text.split(u','), QStringLiteral(" "), true);
}

int Lookup(const QString &name,
           std::initializer_list<std::pair<int, std::initializer_list<const char *>>> table, int otherwise)
{
    for (const auto &[category, names] : table) {
        for (const char *candidate : names) {
            if (name == QLatin1String(candidate))
                return category;
        }
    }
    return otherwise;
}

// State of the in-place extraction between patterns.
char *g_pTail = nullptr;
char *g_pNext = nullptr;
char g_cOldValueAtTail = 0;

} // namespace

QStringList trimCaseSensitiveElementsInArray(const QStringList &list, const QString &characters,
                                             bool lowerCase)
{
    QStringList result;
    result.reserve(list.size());
    for (const QString &item : list) {
        const QString trimmed = TrimCharacters(item, characters);
        result << (lowerCase ? trimmed.toLower() : trimmed);
    }
    return result;
}

QStringList trimElementsInArray(const QStringList &list, const QString &characters)
{
    return trimCaseSensitiveElementsInArray(list, characters, true);
}

bool TokensInStringPrefixOfThatOfAnother(const QString &first, const QString &second)
{
    return NormalisedTokens(second).join(u',').startsWith(NormalisedTokens(first).join(u','));
}

bool TokensInStringSubsetOfThatOfAnother(const QString &first, const QString &second)
{
    const QStringList secondItems = NormalisedTokens(second);
    const QSet<QString> items(secondItems.cbegin(), secondItems.cend());
    for (const QString &item : NormalisedTokens(first)) {
        if (!items.contains(item))
            return false;
    }
    return true;
}

bool TokensInStringInfixOfThatOfAnother(const QString &first, const QString &second)
{
    // Against what its name suggests: YES when the second list does not occur inside the first.
    return !NormalisedTokens(first).join(u',').contains(NormalisedTokens(second).join(u','));
}

int GetFTC(const QString &typeName)
{
    return Lookup(typeName,
                  {{1, {"tinyint", "smallint", "mediumint", "int", "integer", "bigint"}},
                   {2, {"real", "double", "float", "decimal", "numeric"}},
                   {3, {"char", "varchar"}},
                   {4, {"date", "time", "datetime", "year"}},
                   {5, {"tinyblob", "blob", "mediumblob", "longblob"}},
                   {6, {"enum", "set"}}},
                  5);
}

int GetFieldTypeCatagoryM(const QString &internalTypeName)
{
    return Lookup(internalTypeName,
                  {{1, {"tiny", "short", "long", "int24", "longlong"}},
                   {2, {"decimal", "float", "double"}},
                   {4, {"timestamp", "date", "time", "datetime", "year"}},
                   {3, {"varstring", "string", "set", "enum"}},
                   {7, {"bits", "varbits"}},
                   {8, {"file"}}},
                  5);
}

int GetFieldTypeCatagoryN(const QString &typeName, int serverType)
{
    if (serverType != kServerTypeOracle)
        return 5;
    return Lookup(typeName,
                  {{1, {"INT", "INTEGER", "SMALLINT"}},
                   {2,
                    {"BINARY_DOUBLE", "BINARY_FLOAT", "DECIMAL", "DOUBLE PRECISION", "FLOAT", "NUMBER",
                     "NUMERIC", "REAL"}},
                   {4, {"DATE", "TIMESTAMP", "TIMESTAMP WITH LOCAL TIME ZONE", "TIMESTAMP WITH TIME ZONE"}},
                   {3,
                    {"CHAR", "CHAR VARYING", "CHARACTER", "CHARACTER VARYING", "LONG VARCHAR", "VARCHAR",
                     "VARCHAR2", "CLOB"}},
                   {9,
                    {"NATIONAL CHAR", "NATIONAL CHAR VARYING", "NATIONAL CHARACTER",
                     "NATIONAL CHARACTER VARYING", "NCHAR", "NCHAR VARYING", "NVARCHAR2", "NCLOB"}},
                   {8, {"BFILE"}}},
                  5);
}

QString GetFieldType(int category, int serverType)
{
    if (serverType != kServerTypeOracle)
        return QString(QLatin1String(""));
    switch (category) {
    case 1:
        return QStringLiteral("INT");
    case 2:
        return QStringLiteral("FLOAT");
    case 3:
        return QStringLiteral("VARCHAR2");
    case 4:
        return QStringLiteral("TIMESTAMP");
    case 9:
        return QStringLiteral("NVARCHAR2");
    default:
        return QStringLiteral("CLOB");
    }
}

QString GetNeedPopupFormat(const QString &text)
{
    return text + QChar(0x2026);
}

namespace KorvaneExt {

bool isEmpty(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.toString().isEmpty();
}

bool hasNonLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isLetter(); });
}

bool hasUpperCaseLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isUpper(); });
}

bool hasLowerCaseLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLower(); });
}

QString fileSizeToStringFromByte(quint64 bytes)
{
    const double k = double((bytes + 1023) / 1024);
    if (k <= 1022)
        return QString::asprintf("%1.0f KB", k);
    const double m = k / 1024;
    if (m < 1023)
        return QString::asprintf("%1.1f MB", m);
    return QString::asprintf("%1.1f GB", m / 1024);
}

QString formattedDate(const QDateTime &date)
{
    if (!date.isValid())
        return QString(QLatin1String(""));
    return QLocale().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString stringNotNilWithUTF8String(const char *text)
{
    return text ? QString::fromUtf8(text) : QString(QLatin1String(""));
}

QString stringNotNil(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace KorvaneExt

QString urlencode(const QString &text)
{
    QString out;
    for (const char byte : text.toUtf8()) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_')
            out += QChar(c);
        else if (c == ' ')
            out += u'+';
        else
            out += QString::asprintf("%%%02x", c);
    }
    return out;
}

QString jsonStringWithPrettyPrint(const QVariantMap &dictionary, bool pretty)
{
    const QJsonObject object = QJsonObject::fromVariantMap(dictionary);
    if (object.size() != dictionary.size()) {
        SystemLog(
            QStringLiteral("jsonStringWithPrettyPrint: error: %1").arg(QStringLiteral("not convertible")));
        return QStringLiteral("{}");
    }
    return QString::fromUtf8(
        QJsonDocument(object).toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact));
}

QString cStrToNSString(const char *text)
{
    return KorvaneExt::stringNotNilWithUTF8String(text);
}

bool validateEmail(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

const char *skipPattern(const char *text, const char *pattern)
{
    if (!text || !pattern)
        return nullptr;
    const char *found = std::strstr(text, pattern);
    return found ? found + std::strlen(pattern) : nullptr;
}

char *beginExtractContentBetweenPattern(char *text, const char *beginPattern, const char *endPattern)
{
    char *s = *beginPattern ? std::strstr(text, beginPattern) : text;
    if (!s) {
        g_pTail = g_pNext = text;
        g_cOldValueAtTail = *text;
        return nullptr;
    }
    char *content = s + std::strlen(beginPattern);
    char *e = *endPattern ? std::strstr(content, endPattern) : content + std::strlen(content);
    if (!e) {
        g_pTail = g_pNext = content;
        g_cOldValueAtTail = *content;
        return nullptr;
    }
    g_cOldValueAtTail = *e;
    g_pTail = e;
    g_pNext = e + std::strlen(endPattern);
    *e = '\0';
    return content;
}

char *endExtractContentBetweenPattern(bool next)
{
    if (g_pTail)
        *g_pTail = g_cOldValueAtTail;
    return next ? g_pNext : g_pTail;
}

const int *getDefaultInverseEscapeMapping(int *size)
{
    static const auto table = [] {
        std::array<int, 128> t;
        t.fill(-1);
        t['0'] = 0;
        t['a'] = 7;
        t['b'] = 8;
        t['t'] = 9;
        t['n'] = 10;
        t['v'] = 11;
        t['f'] = 12;
        t['r'] = 13;
        return t;
    }();
    if (size)
        *size = 128;
    return table.data();
}

QString FillFormat(const QString &format, const QStringList &values)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QStringView rest = QStringView(format).mid(i + 1);
        if (rest.startsWith(u'%')) {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype length = 0;
        for (const char *spec : {"zd", "ld", "lu", "@", "d", "s", "i"}) {
            if (rest.startsWith(QLatin1String(spec))) {
                length = qsizetype(qstrlen(spec));
                break;
            }
        }
        if (!length) {
            out += c;
            continue;
        }
        out += values.value(next++);
        i += length;
    }
    return out;
}
