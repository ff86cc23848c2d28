/*
 * Handles the texts of completion candidates: their allocation, the removal of SQL quotes and the
 * comparison of names. Dequoting looks up the dialect's row of quote forms, strips the first pair
 * that encloses the whole text and reduces doubled closing quotes to one. Comparison relies on
 * that step, because for Oracle it has already brought unquoted names to upper case.
 */
#include "Common/PossibleIdent.h"

#include <cstring>
#include <iterator>

namespace {

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The quote forms tried in order for one dialect; open == close except for brackets.
struct QuoteForm
{
    char open;
    char close;
};

// Aliases have their own list because they also accept single quotes, which names do not.
struct DialectQuotes
{
    ConnType type;
    QuoteForm alias[4];
    QuoteForm name[3];
    bool upperCaseUnquoted;
};

// A form with open 0 ends a list. Entries left out of a row are zero too, and a full list ends at
// the array's size.
constexpr QuoteForm kNone{0, 0};
constexpr DialectQuotes kDialectQuotes[] = {
    {ConnTypeMySQL, {{'"', '"'}, {'`', '`'}, {'\'', '\''}}, {{'`', '`'}, kNone}, false},
    {ConnTypePostgreSQL, {{'"', '"'}, {'\'', '\''}, kNone}, {{'"', '"'}, kNone}, false},
    {ConnTypeOracle, {{'"', '"'}, {'\'', '\''}, kNone}, {{'"', '"'}, kNone}, true},
    {ConnTypeSQLite,
     {{'"', '"'}, {'`', '`'}, {'[', ']'}, {'\'', '\''}},
     {{'"', '"'}, {'`', '`'}, {'[', ']'}},
     false},
    {ConnTypeMSSQL, {{'"', '"'}, {'[', ']'}, {'\'', '\''}}, {{'"', '"'}, {'[', ']'}}, false},
};

} // namespace

PossibleIdent *newPossibleIdent()
{
    return new PossibleIdent{nullptr, nullptr, nullptr, PossibleIdentColumn, PossibleIdentColumn};
}

void deletePossibleIdent(PossibleIdent *ident)
{
    if (!ident)
        return;
    delete[] ident->name1;
    delete[] ident->name2;
    delete[] ident->alias;
    delete ident;
}

char *newIdentFromIdent(const char *text)
{
    // Empty text becomes null, so a record has one way to say that a part is absent.
    if (!text || !*text)
        return nullptr;
    const size_t length = std::strlen(text);
    char *copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Both ends are inclusive; last is first - 1 for an empty quoted text, and only the terminator is
// written.
void readEscapedString(char quote, const char *first, const char *last, char *out)
{
    for (const char *p = first; p <= last; ++p) {
        if (*p == quote && p + 1 <= last && p[1] == quote)
            ++p;
        *out++ = *p;
    }
    *out = '\0';
}

bool dequote(char *out, const char *text, char open, char close)
{
    if (!out || !text)
        return false;
    const size_t length = std::strlen(text);
    // The length test keeps a lone quote from serving as both ends. [a]]b] has 6 characters, so 1
    // to 4 are read and give a]b.
    if (length >= 2 && text[0] == open && text[length - 1] == close) {
        readEscapedString(close, text + 1, text + length - 2, out);
        return true;
    }
    std::memcpy(out, text, length + 1);
    return false;
}

bool dequote(char *out, const char *text, char quote)
{
    return dequote(out, text, quote, quote);
}

char *dequote(const char *text, ConnType type, bool alias)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    // Dequoting never lengthens a text, so this size fits every form. The caller frees the result
    // with delete[].
    char *out = new char[length + 1];
    std::memcpy(out, text, length + 1);
    for (const DialectQuotes &d : kDialectQuotes) {
        if (d.type != type)
            continue;
        const QuoteForm *forms = alias ? d.alias : d.name;
        const size_t count = alias ? std::size(d.alias) : std::size(d.name);
        // Returning here skips the upper-casing below: in Oracle "Emp" stays Emp, while emp
        // becomes EMP.
        for (size_t i = 0; i < count && forms[i].open; ++i)
            if (dequote(out, text, forms[i].open, forms[i].close))
                return out;
        if (d.upperCaseUnquoted)
            for (char *p = out; *p; ++p)
                *p = asciiUpper(*p);
    }
    return out;
}

bool mystr_equal_cs(const char *a, const char *b, ConnType type)
{
    // Null equals nothing, not even another null.
    if (!a || !b)
        return false;
    if (type == ConnTypeOracle)
        return std::strcmp(a, b) == 0;
    // One pass: texts of different lengths differ at the shorter one's terminator.
    for (;; ++a, ++b) {
        // Only ASCII letters are folded; other bytes must match exactly.
        if (*a != *b && asciiUpper(*a) != asciiUpper(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

bool mystr_equal(const char *a, const char *b)
{
    return mystr_equal_cs(a, b, 0);
}
