/*
 * Takes a column type written as text, such as "decimal(10,2)", apart into its name, length, scale
 * and value list. Beside the text, the other methods expect the bare lower-case type name, which
 * decides whether and how they read the parentheses. A type they do not list yields 0 or an empty
 * string.
 */
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"

namespace {

const QStringList kWholeNumberTypes = {
    QStringLiteral("tinyint"),   QStringLiteral("smallint"), QStringLiteral("mediumint"),
    QStringLiteral("int"),       QStringLiteral("integer"),  QStringLiteral("bigint"),
    QStringLiteral("char"),      QStringLiteral("varchar"),  QStringLiteral("binary"),
    QStringLiteral("varbinary"), QStringLiteral("bit"),      QStringLiteral("year")};
const QStringList kScaledTypes = {QStringLiteral("real"), QStringLiteral("double"), QStringLiteral("float"),
                                  QStringLiteral("decimal"), QStringLiteral("numeric")};

bool HasBothParentheses(const QString &text)
{
    return text.contains(QLatin1Char('(')) && text.contains(QLatin1Char(')'));
}

// The text between the first `open` and the first `close` after it; empty when either is missing.
QString TextBetween(const QString &text, QChar open, QChar close)
{
    const qsizetype from = text.indexOf(open);
    if (from < 0)
        return QString();
    const qsizetype to = text.indexOf(close, from + 1);
    return to < 0 ? QString() : text.mid(from + 1, to - from - 1);
}

} // namespace

QString TableDesign::ExtractType(const QString &text)
{
    // The parenthesis is tried before the space: "decimal(10,2) unsigned" gives "decimal", while
    // "int unsigned" has no parenthesis and is cut at the space. A separator in first place is
    // passed over, so the result is empty only for empty text.
    for (const QChar separator : {QLatin1Char('('), QLatin1Char(' ')})
        if (const qsizetype at = text.indexOf(separator); at > 0)
            return text.left(at);
    return text;
}

int TableDesign::ExtractLength(const QString &text, const QString &fieldType)
{
    if (!HasBothParentheses(text))
        return 0;
    if (kWholeNumberTypes.contains(fieldType))
        return int(LeadingInteger(TextBetween(text, QLatin1Char('('), QLatin1Char(')'))));
    if (kScaledTypes.contains(fieldType)) {
        // Without a scale the parentheses hold the length alone.
        const QString inside = TextBetween(text, QLatin1Char('('), QLatin1Char(')'));
        // Without a comma indexOf gives -1, and left(-1) returns the whole string: "10,2" gives 10
        // and "7" gives 7.
        return int(LeadingInteger(inside.left(inside.indexOf(QLatin1Char(',')))));
    }
    return 0;
}

int TableDesign::ExtractLength(const QString &text, const QString &fieldType, int)
{
    return ExtractLength(text, fieldType);
}

int TableDesign::ExtractDecimals(const QString &text, const QString &fieldType)
{
    if (!HasBothParentheses(text) || !kScaledTypes.contains(fieldType))
        return 0;
    const QString inside = TextBetween(text, QLatin1Char('('), QLatin1Char(')'));
    const qsizetype comma = inside.indexOf(QLatin1Char(','));
    // For "decimal(10,2)" the comma is at 2 of "10,2", so the scale is read from "2".
    return comma < 0 ? 0 : int(LeadingInteger(inside.mid(comma + 1)));
}

QString TableDesign::ExtractEnumValue(const QString &text, const QString &fieldType)
{
    if (fieldType != QLatin1String("enum") && fieldType != QLatin1String("set"))
        return QString();
    const qsizetype from = text.indexOf(QLatin1Char('('));
    // The last closing parenthesis ends the list, so a value that holds one stays whole:
    // enum('a','b(c)') gives 'a','b(c)'.
    const qsizetype to = text.lastIndexOf(QLatin1Char(')'));
    return from < 0 || to < from ? QString() : text.mid(from + 1, to - from - 1);
}
