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

bool isWordChar(unsigned char c)
{
    return isTagChar(c) || c >= 0x80;
}

bool wordIs(const unsigned char *p, const unsigned char *end, const char *word)
{
    for (; *word; ++p, ++word)
        if (p == end || (*p | 0x20) != (*word | 0x20))
            return false;
    return p == end || !isWordChar(*p);
}

// Whether the statement from first to the semicolon at last is COPY ... FROM STDIN: its data lines follow.
bool copiesFromStdin(const unsigned char *first, const unsigned char *last)
{
    while (first < last && !isWordChar(*first))
        ++first;
    if (!wordIs(first, last, "COPY"))
        return false;
    bool afterFrom = false;
    for (const unsigned char *p = first; p < last;) {
        if (!isWordChar(*p)) {
            ++p;
            continue;
        }
        const unsigned char *q = p;
        while (q < last && isWordChar(*q))
            ++q;
        if (afterFrom && wordIs(p, q, "STDIN"))
            return true;
        afterFrom = wordIs(p, q, "FROM");
        p = q;
    }
    return false;
}

// The last character of COPY's data after its semicolon: the "." of the line holding only "\."; null
// when no such line ends it (then the script has no data there, and nothing is taken).
const unsigned char *copyDataLast(const unsigned char *semicolon, const unsigned char *end)
{
    const unsigned char *line =
        static_cast<const unsigned char *>(std::memchr(semicolon, '\n', size_t(end - semicolon)));
    while (line && line + 1 < end) {
        const unsigned char *p = line + 1;
        line = static_cast<const unsigned char *>(std::memchr(p, '\n', size_t(end - p)));
        const unsigned char *stop = line ? line : end;
        if (stop > p && stop[-1] == '\r')
            --stop;
        if (stop - p == 2 && p[0] == '\\' && p[1] == '.')
            return p + 1;
    }
    return nullptr;
}

} // namespace

const unsigned char *KSplitterPostgreSQL::inertDataLast(const unsigned char *first,
                                                        const unsigned char *delimiter,
                                                        const unsigned char *end) const
{
    return copiesFromStdin(first, delimiter) ? copyDataLast(delimiter, end) : nullptr;
}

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
            return endStatementAt(at);
        }
    });
}
