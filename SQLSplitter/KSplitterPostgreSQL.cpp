#include "SQLSplitter/KSplitterPostgreSQL.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/PlainScan.h"
#include "SQLSplitter/PostgreSQL/PostgreSQLCutter.h"

#include <cstdlib>
#include <cstring>

KSplitterPostgreSQL::~KSplitterPostgreSQL()
{
    std::free(dollarTag);
}

void KSplitterPostgreSQL::setDollarTag(const char *tag)
{
    setDollarTag(tag, tag ? std::strlen(tag) : 0);
}

void KSplitterPostgreSQL::setDollarTag(const char *tag, size_t length)
{
    std::free(dollarTag);
    dollarTag = nullptr;
    if (!tag)
        return;
    dollarTag = static_cast<char *>(std::malloc(length + 1));
    if (!dollarTag)
        return;
    std::memcpy(dollarTag, tag, length);
    dollarTag[length] = '\0';
}

void KSplitterPostgreSQL::_splitStatements(const char *text, uint64_t length, uint64_t start)
{
    inputOrigin = 0;
    run(text, length, start);
}

KSplitter::Cutter KSplitterPostgreSQL::newCutter(pANTLR3_INPUT_STREAM input)
{
    return cutterOf(PostgreSQLCutterNew(input));
}

namespace {

bool isTagChar(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Length of the candidate tag ("$", tag characters, "$") at the next character; 0 when there is none,
// -1 when the end of the text cuts it off.
long candidateTag(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    const unsigned char *p = c::position(lexer);
    const unsigned char *end = c::end(lexer);
    if (p >= end || *p != '$')
        return 0;
    const unsigned char *q = p + 1;
    while (q < end && isTagChar(*q))
        ++q;
    if (q == end)
        return -1;
    return *q == '$' ? static_cast<long>(q + 1 - p) : 0;
}

} // namespace

bool tagcmp(pANTLR3_LEXER lexer, const char *tag)
{
    namespace c = korvane::cutter;
    if (!tag)
        return false;
    const size_t n = std::strlen(tag);
    const unsigned char *p = c::position(lexer);
    return static_cast<size_t>(c::end(lexer) - p) >= n && std::memcmp(p, tag, n) == 0;
}

bool pg_dollar_string_starts(pANTLR3_LEXER lexer)
{
    // A tag is "$$" or "$name$" where the name does not begin with a digit, so a positional
    // parameter such as $1 never opens a string.
    const int first = korvane::cutter::la(lexer, 2);
    return !(first >= '0' && first <= '9') && candidateTag(lexer) > 0;
}

bool pg_dollar_body_ends(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitterPostgreSQL *>(lexer->rec->state->userp);
    const long n = candidateTag(lexer);
    if (n > 0) {
        if (tagcmp(lexer, splitter->getDollarTag()))
            return true;
        if (c::position(lexer) + n == c::end(lexer))
            return true;
        return false;
    }
    // The end of the text, or a tag the end cuts off: the string is unterminated.
    return n < 0 || c::la(lexer, 1) == -1;
}

const unsigned char *KSplitterPostgreSQL::skipAhead(const unsigned char *p, const unsigned char *end)
{
    namespace c = korvane::cutter;
    // Dollar signs (which may open a dollar-quoted string) and semicolons are the cutter's.
    static constexpr c::PlainBytes plain("\"'$-/;", false);
    return c::skipPlain(p, end, plain, [end](const unsigned char *at) -> const unsigned char * {
        switch (*at) {
        case '"':
            // A quoted name holds at least one character.
            return at + 1 < end && at[1] != '"' ? c::quotedEnd(at + 1, end, '"', false) : nullptr;
        case '\'':
            return c::quotedEnd(at + 1, end, '\'', true);
        case '-':
        case '/':
            return c::dashOrSlashEnd(at, end);
        default:
            return nullptr;
        }
    });
}
