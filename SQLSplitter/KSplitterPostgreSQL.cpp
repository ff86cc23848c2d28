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

namespace {

// At a "$": past the dollar-quoted string it opens, as the cutter's rule takes it (null when that is not
// closed), or past the "$" alone when it opens none (a positional parameter, a "$" in a name).
const unsigned char *dollarEnd(const unsigned char *at, const unsigned char *end)
{
    const unsigned char *q = at + 1;
    if (q < end && *q >= '0' && *q <= '9')
        return at + 1;
    while (q < end && isTagChar(*q))
        ++q;
    if (q == end || *q != '$')
        return at + 1;
    const size_t n = static_cast<size_t>(q + 1 - at);
    // The body ends at the opening tag again, or at any tag that reaches the end of the text.
    for (const unsigned char *p = q + 1; p < end; ++p) {
        p = static_cast<const unsigned char *>(std::memchr(p, '$', size_t(end - p)));
        if (!p)
            return nullptr;
        const unsigned char *t = p + 1;
        while (t < end && isTagChar(*t))
            ++t;
        if (t == end)
            return nullptr;
        if (*t != '$')
            continue;
        if (size_t(end - p) >= n && std::memcmp(p, at, n) == 0)
            return p + n;
        if (t + 1 == end)
            return end;
    }
    return nullptr;
}

} // namespace

const unsigned char *KSplitterPostgreSQL::skipAhead(const unsigned char *p, const unsigned char *end)
{
    namespace c = korvane::cutter;
    static constexpr c::PlainBytes plain("\"'$-/;", false);
    return c::skipPlain(p, end, plain, [this, end](const unsigned char *at) -> const unsigned char * {
        switch (*at) {
        case '"':
            // A quoted name holds at least one character.
            return at + 1 < end && at[1] != '"' ? c::quotedEnd(at + 1, end, '"', false) : nullptr;
        case '\'':
            return c::quotedEnd(at + 1, end, '\'', true);
        case '-':
        case '/':
            return c::dashOrSlashEnd(at, end);
        case '$': {
            const unsigned char *next = dollarEnd(at, end);
            if (next && next - at > 1)
                setDollarTag(nullptr); // the tag of a string the cutter left open goes with the next one
            return next;
        }
        default: // the semicolon
            endStatementAt(at);
            return at + 1;
        }
    });
}
