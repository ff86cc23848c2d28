#pragma once

// Oracle's alternative-quote strings, one rule for every scanner of Oracle text: q'[...]', Q'{...}',
// nq'<...>', q'!...!'. The opener is q or Q, optionally after n or N, then a quote, then a delimiter:
// "[", "{", "(" and "<" close with "]", "}", ")" and ">", any other character closes with itself. The
// string ends at the first closing delimiter (searched from the opening one on) that a quote follows;
// no doubled quote, no escape. White space right after the quote is no delimiter: then the letters are
// a word and the quote opens a plain string. Header only and free of Qt, for every layer; units are
// bytes or UTF-16 units.

#include <cstddef>

namespace oraclequote {

template <class Unit> constexpr unsigned unitValue(Unit u)
{
    if constexpr (sizeof(Unit) == 1)
        return static_cast<unsigned char>(u);
    else
        return static_cast<unsigned>(u);
}

constexpr bool isSpace(unsigned c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr unsigned closerOf(unsigned open)
{
    switch (open) {
    case '[':
        return ']';
    case '{':
        return '}';
    case '(':
        return ')';
    case '<':
        return '>';
    default:
        return open;
    }
}

// The length of the prefix up to and with the quote (2 for q', 3 for nq') when an alternative-quote
// string starts at p, else 0. The caller knows p starts a token (no word character before it).
template <class Unit> constexpr size_t openerLength(const Unit *p, const Unit *end)
{
    const Unit *q = p;
    if (q < end && (unitValue(*q) == 'n' || unitValue(*q) == 'N'))
        ++q;
    if (q >= end || (unitValue(*q) != 'q' && unitValue(*q) != 'Q'))
        return 0;
    ++q;
    if (end - q < 2 || unitValue(q[0]) != '\'' || isSpace(unitValue(q[1])))
        return 0;
    return static_cast<size_t>(q + 1 - p);
}

constexpr bool isWordUnit(unsigned c)
{
    return c >= 0x80 || c == '_' || c == '$' || c == '#' || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// At a quote of a text that starts at `begin`: the opening delimiter when the word just before the quote
// is q, Q, nq ... and a delimiter follows the quote, else null.
template <class Unit>
constexpr const Unit *delimiterAfter(const Unit *quote, const Unit *begin, const Unit *end)
{
    if (quote == begin || quote + 1 >= end || isSpace(unitValue(quote[1])))
        return nullptr;
    const Unit *word = quote - 1;
    if (unitValue(*word) != 'q' && unitValue(*word) != 'Q')
        return nullptr;
    if (word > begin && (unitValue(word[-1]) == 'n' || unitValue(word[-1]) == 'N'))
        --word;
    return word > begin && isWordUnit(unitValue(word[-1])) ? nullptr : quote + 1;
}

// From the opening delimiter (just after the quote): past the closing quote, or null when the text
// ends first (the string then runs to the end of the text).
template <class Unit> constexpr const Unit *stringEnd(const Unit *delimiter, const Unit *end)
{
    const unsigned closer = closerOf(unitValue(*delimiter));
    for (const Unit *p = delimiter; p + 1 < end; ++p)
        if (unitValue(p[0]) == closer && unitValue(p[1]) == '\'')
            return p + 2;
    return nullptr;
}

} // namespace oraclequote
