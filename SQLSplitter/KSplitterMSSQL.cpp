#include "SQLSplitter/KSplitterMSSQL.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/MSSQL/MSSQLCutter.h"
#include "SQLSplitter/PlainScan.h"

#include <cstring>

void KSplitterMSSQL::_splitStatements(const char *text, uint64_t length, uint64_t start)
{
    inputOrigin = 0;
    resetStatementState();
    run(text, length, start);
}

KSplitter::Cutter KSplitterMSSQL::newCutter(pANTLR3_INPUT_STREAM input)
{
    return cutterOf(MSSQLCutterNew(input));
}

ANTLR3_MARKER KSplitterMSSQL::statementEnd(pANTLR3_COMMON_TOKEN delimiter) const
{
    const ANTLR3_MARKER first = delimiter->getStartIndex(delimiter);
    // A MERGE statement keeps its closing semicolon.
    if (inMerge && *reinterpret_cast<const char *>(first) == ';')
        return first;
    return first - 1;
}

void KSplitterMSSQL::resetStatementState()
{
    lastToken = MSSQL_TOKEN_NONE;
    blocks.clear();
    inRoutine = false;
    inMerge = false;
}

namespace {

namespace c = korvane::cutter;

// Bytes the cutter takes as OTHER and skips: not in a word, a blank, a quote, a comment or a delimiter.
constexpr c::PlainBytes kPlain(" \t\f;\"['-/", true);

// Once a statement's tracker has taken an ordinary word, most words change nothing: only those that can
// be a block word or GOTO (B, E, G, I) do, or a label (a word and a colon). Blanks matter only at a line
// start (a GO line); quotes, comments and the semicolon always.
uint64_t mssqlStopsAfterOrdinaryWord(const c::ByteBlock &b, int before)
{
    const uint64_t words = b.words();
    const uint64_t afterWords =
        c::previousOf(words, before >= 0 && c::isWordByte(static_cast<unsigned char>(before)));
    const uint64_t lineStarts = c::previousOf(b.anyOf<'\n'>(), before == '\n' || before == -1);
    return (words & ~afterWords & b.anyLetterOf<'b', 'e', 'g', 'i'>()) | (b.anyOf<':'>() & afterWords) |
           (b.anyOf<' ', '\t', '\f'>() & lineStarts) | b.anyOf<';', '"', '[', '\'', '-', '/'>();
}

} // namespace

const unsigned char *KSplitterMSSQL::skipAhead(const unsigned char *p, const unsigned char *end)
{
    c::BlockCache<mssqlStopsAfterOrdinaryWord> blocks(textBegin());
    // The byte the cutter stopped at is taken as the cutter would (it may be inside a word); every token
    // after it ends further on.
    auto skip = [this, p, end, &blocks](const unsigned char *q) {
        if (lastToken != MSSQL_TOKEN_OTHER || q == p)
            return c::plainEnd(q, end, kPlain);
        for (;;) {
            q = blocks.find(q, end);
            if (q == end || *q != ':')
                return q;
            inRoutine = true; // after a word the scan passed: a label
            ++q;
        }
    };
    return c::skipTokens(p, end, skip, [this, end](const unsigned char *at) { return cheapToken(at, end); });
}

const unsigned char *KSplitterMSSQL::cheapToken(const unsigned char *at, const unsigned char *end)
{
    // Blanks or a word beginning with G at a line start may open a GO line, which ends the statement.
    const bool mayOpenGo = c::isBlank(*at) || c::upper(*at) == 'G';
    if (mayOpenGo && (previousChar(at) == '\n' || previousChar(at) == -1)) {
        if (const unsigned char *go = mssql_go_line_end(at, end)) {
            endStatementBefore(at, go - 1);
            return go;
        }
    }
    const unsigned char *next = nullptr;
    if (c::isWordByte(*at)) {
        next = c::wordEnd(at + 1, end);
        if (next < end && *next == ':')
            ++next;
        checkMode(reinterpret_cast<const char *>(at), size_t(next - at), size_t(end - at));
        return next;
    }
    switch (*at) {
    case ' ':
    case '\t':
    case '\f':
        for (next = at + 1; next < end && c::isBlank(*next);)
            ++next;
        return next;
    case '\'':
    case '"':
    case '[':
        next = c::quotedEnd(at + 1, end, *at == '[' ? ']' : *at, false);
        if (next)
            checkMode("", 0, 0); // a quoted text is a word of its own for the block tracking
        return next;
    case '-':
    case '/':
        return c::dashOrSlashEnd(at, end);
    default: { // the semicolon
        // Only an open IF asks whether ELSE follows; most semicolons end a statement without a look.
        const bool ifOpen = !inRoutine && !blocks.empty() && blocks.back() == MSSQL_TOKEN_IF;
        if (isCommaDelimiterValid(ifOpen && mssql_else_ahead(at + 1, end)))
            endStatementAt(at, inMerge); // a MERGE statement keeps its closing semicolon
        return at + 1;
    }
    }
}

namespace {

// The words the block tracking knows.
enum class Keyword { Other, Create, Alter, Routine, Merge, Goto, Transaction, Begin, End, If, Else };

constexpr auto kKeywords = korvane::cutter::keywordSet<Keyword>({
    {"CREATE", Keyword::Create},
    {"ALTER", Keyword::Alter},
    {"FUNCTION", Keyword::Routine},
    {"PROC", Keyword::Routine},
    {"PROCEDURE", Keyword::Routine},
    {"TRIGGER", Keyword::Routine},
    {"MERGE", Keyword::Merge},
    {"GOTO", Keyword::Goto},
    {"TRAN", Keyword::Transaction},
    {"TRANSACTION", Keyword::Transaction},
    {"DISTRIBUTED", Keyword::Transaction},
    {"DIALOG", Keyword::Transaction},
    {"CONVERSATION", Keyword::Transaction},
    {"BEGIN", Keyword::Begin},
    {"END", Keyword::End},
    {"IF", Keyword::If},
    {"ELSE", Keyword::Else},
});

} // namespace

void KSplitterMSSQL::checkMode(const char *word)
{
    const size_t n = std::strlen(word);
    checkMode(word, n, n);
}

void KSplitterMSSQL::checkMode(const char *word, size_t n, size_t readable)
{
    const Keyword k = kKeywords.find(word, n, readable, Keyword::Other);
    if (lastToken == MSSQL_TOKEN_NONE && (k == Keyword::Create || k == Keyword::Alter)) {
        lastToken = MSSQL_TOKEN_CREATE;
    } else if (lastToken == MSSQL_TOKEN_CREATE && k == Keyword::Routine) {
        inRoutine = true;
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (lastToken == MSSQL_TOKEN_NONE && k == Keyword::Merge) {
        inMerge = true;
    } else if (k == Keyword::Goto || (n > 1 && word[n - 1] == ':')) {
        inRoutine = true;
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (lastToken == MSSQL_TOKEN_BEGIN && !blocks.empty() && blocks.back() == MSSQL_TOKEN_BEGIN &&
               k == Keyword::Transaction) {
        // BEGIN TRANSACTION and the like start no block: no END will close them.
        blocks.pop_back();
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (k == Keyword::Begin) {
        blocks.push_back(MSSQL_TOKEN_BEGIN);
        lastToken = MSSQL_TOKEN_BEGIN;
    } else if (k == Keyword::End) {
        if (!blocks.empty() && blocks.back() == MSSQL_TOKEN_BEGIN)
            blocks.pop_back();
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (k == Keyword::If) {
        blocks.push_back(MSSQL_TOKEN_IF);
        lastToken = MSSQL_TOKEN_IF;
    } else if (k == Keyword::Else) {
        if (!blocks.empty() && blocks.back() == MSSQL_TOKEN_IF)
            blocks.pop_back();
        lastToken = MSSQL_TOKEN_OTHER;
    } else {
        lastToken = MSSQL_TOKEN_OTHER;
    }
}

bool KSplitterMSSQL::isCommaDelimiterValid(bool nextIsElse)
{
    if (inRoutine)
        return false;
    if (blocks.empty())
        return true;
    if (blocks.back() == MSSQL_TOKEN_IF) {
        if (nextIsElse)
            return false;
        blocks.pop_back(); // the semicolon closes the IF
        if (blocks.empty())
            return false;
    }
    return blocks.back() != MSSQL_TOKEN_BEGIN;
}

const unsigned char *mssql_go_line_end(const unsigned char *p, const unsigned char *end)
{
    namespace c = korvane::cutter;
    auto at = [end](const unsigned char *q) { return q < end ? int(*q) : -1; };
    auto isDigit = [](int ch) { return ch >= '0' && ch <= '9'; };
    while (c::isBlank(at(p)))
        ++p;
    if (end - p < 2 || c::upper(p[0]) != 'G' || c::upper(p[1]) != 'O')
        return nullptr;
    p += 2;
    if (c::isBlank(at(p))) {
        while (c::isBlank(at(p)))
            ++p;
        if (isDigit(at(p))) {
            while (isDigit(at(p)))
                ++p;
            while (c::isBlank(at(p)))
                ++p;
        }
    }
    const int next = at(p);
    return next == -1 || next == '\n' || (next == '\r' && at(p + 1) == '\n') ? p : nullptr;
}

bool check_go_delimiter(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitter *>(lexer->rec->state->userp);
    // The start of the whole text counts as a line start.
    const int before = splitter->previousChar(c::position(lexer));
    return (before == '\n' || before == -1) && mssql_go_line_end(c::position(lexer), c::end(lexer));
}

bool mssql_else_ahead(const unsigned char *p, const unsigned char *end)
{
    auto space = [](unsigned char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (p < end && space(*p))
        ++p;
    static const char word[] = "ELSE";
    for (int k = 0; k < 4; ++k, ++p)
        if (p == end || korvane::cutter::upper(*p) != word[k])
            return false;
    return p < end && space(*p);
}

bool check_next_token_is_else(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    return mssql_else_ahead(c::position(lexer), c::end(lexer));
}
