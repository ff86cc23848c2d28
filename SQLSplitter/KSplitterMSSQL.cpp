#include "SQLSplitter/KSplitterMSSQL.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/MSSQL/MSSQLCutter.h"
#include "SQLSplitter/PlainScan.h"

#include <cctype>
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

// Bytes the cutter takes as OTHER and skips: not in a word, a blank, a quote, a comment or a delimiter.
constexpr korvane::cutter::PlainBytes kPlain(" \t\f;\"['-/", true);

} // namespace

const unsigned char *KSplitterMSSQL::skipAhead(const unsigned char *p, const unsigned char *end)
{
    namespace c = korvane::cutter;
    return c::skipPlain(p, end, kPlain, [this, end](const unsigned char *at) -> const unsigned char * {
        // Blanks or a word beginning with G at a line start may open a GO line: the cutter decides.
        const int before = previousChar(at);
        const bool lineStart = before == '\n' || before == -1;
        const unsigned char *next = nullptr;
        if (c::isWordByte(*at)) {
            if (lineStart && c::upper(*at) == 'G')
                return nullptr;
            next = at;
            while (next < end && c::isWordByte(*next))
                ++next;
            if (next < end && *next == ':')
                ++next;
            checkMode(reinterpret_cast<const char *>(at), size_t(next - at));
            return next;
        }
        switch (*at) {
        case ' ':
        case '\t':
        case '\f':
            if (lineStart)
                return nullptr;
            for (next = at + 1; next < end && c::isBlank(*next);)
                ++next;
            return next;
        case '\'':
        case '"':
        case '[':
            next = c::quotedEnd(at + 1, end, *at == '[' ? ']' : *at, false);
            if (next)
                checkMode(""); // a quoted text is a word of its own for the block tracking
            return next;
        case '-':
        case '/':
            return c::dashOrSlashEnd(at, end);
        default: // the semicolon
            if (isCommaDelimiterValid(mssql_else_ahead(at + 1, end)))
                endStatementAt(at, inMerge); // a MERGE statement keeps its closing semicolon
            return at + 1;
        }
    });
}

namespace {

// The words the block tracking knows.
enum class Keyword { Other, Create, Alter, Routine, Merge, Goto, Transaction, Begin, End, If, Else };

Keyword keywordOf(const char *word, size_t length)
{
    static const struct
    {
        const char *text;
        Keyword kind;
    } words[] = {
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
    };
    // Keywords are letters only: a cheap test on the first one keeps most words out.
    if (length == 0)
        return Keyword::Other;
    const char first = static_cast<char>(korvane::cutter::upper(static_cast<unsigned char>(word[0])));
    for (const auto &w : words)
        if (w.text[0] == first && korvane::cutter::spells(word, length, w.text))
            return w.kind;
    return Keyword::Other;
}

} // namespace

void KSplitterMSSQL::checkMode(const char *word)
{
    checkMode(word, std::strlen(word));
}

void KSplitterMSSQL::checkMode(const char *word, size_t n)
{
    const Keyword k = keywordOf(word, n);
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

bool check_go_delimiter(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitter *>(lexer->rec->state->userp);
    // The start of the whole text counts as a line start.
    const int before = splitter->previousChar(c::position(lexer));
    if (before != '\n' && before != -1)
        return false;
    int i = 1;
    while (c::isBlank(c::la(lexer, i)))
        ++i;
    if (std::toupper(c::la(lexer, i)) != 'G' || std::toupper(c::la(lexer, i + 1)) != 'O')
        return false;
    i += 2;
    if (c::isBlank(c::la(lexer, i))) {
        while (c::isBlank(c::la(lexer, i)))
            ++i;
        if (std::isdigit(c::la(lexer, i))) {
            while (std::isdigit(c::la(lexer, i)))
                ++i;
            while (c::isBlank(c::la(lexer, i)))
                ++i;
        }
    }
    const int next = c::la(lexer, i);
    return next == -1 || next == '\n' || (next == '\r' && c::la(lexer, i + 1) == '\n');
}

bool mssql_else_ahead(const unsigned char *p, const unsigned char *end)
{
    auto space = [](unsigned char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (p < end && space(*p))
        ++p;
    static const char word[] = "ELSE";
    for (int k = 0; k < 4; ++k, ++p)
        if (p == end || std::toupper(*p) != word[k])
            return false;
    return p < end && space(*p);
}

bool check_next_token_is_else(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    return mssql_else_ahead(c::position(lexer), c::end(lexer));
}
