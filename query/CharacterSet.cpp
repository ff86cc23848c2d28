/*
 * Builds sets as closures over membership tests: the named sets wrap the two free predicates,
 * while united and without hold copies of both operands, so a combined set outlives them.
 */
#include "query/CharacterSet.h"

bool isWhitespace(QChar c)
{
    // The space separator category also takes in the no-break space U+00A0.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return isWhitespace(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

CharacterSet CharacterSet::fromCharacters(const QString &characters)
{
    return CharacterSet([characters](QChar c) { return characters.contains(c); });
}

CharacterSet CharacterSet::whitespace()
{
    return CharacterSet(&isWhitespace);
}

CharacterSet CharacterSet::whitespaceAndNewlines()
{
    return CharacterSet(&isBlank);
}

CharacterSet CharacterSet::united(const CharacterSet &other) const
{
    // An empty operand answers false, so uniting with the empty set changes nothing.
    return CharacterSet([a = *this, b = other](QChar c) { return a.contains(c) || b.contains(c); });
}

CharacterSet CharacterSet::without(const CharacterSet &other) const
{
    return CharacterSet([a = *this, b = other](QChar c) { return a.contains(c) && !b.contains(c); });
}
