#include "SQLSplitter/KSplitterOracle.h"

#include "Common/OracleAltQuote.h"
#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/Oracle/OracleCutter.h"
#include "SQLSplitter/OracleClientCommands.h"
#include "SQLSplitter/PlainScan.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// The words that tell a block or a program unit at the head of a statement.
enum class WordKind {
    Other,
    Create,
    With,
    Block,
    Or,
    Replace,
    Edition,
    Routine,
    Unit,
    And,
    Resolve,
    NoForce,
    Java,
    Source,
    As,
    Using
};

constexpr auto kWords = korvane::cutter::keywordSet<WordKind>({
    {"CREATE", WordKind::Create},
    {"WITH", WordKind::With},
    {"DECLARE", WordKind::Block},
    {"BEGIN", WordKind::Block},
    {"OR", WordKind::Or},
    {"REPLACE", WordKind::Replace},
    // The server's own DDL writes one of these between CREATE [OR REPLACE] and the kind.
    {"EDITIONABLE", WordKind::Edition},
    {"NONEDITIONABLE", WordKind::Edition},
    {"EDITIONING", WordKind::Edition},
    {"FUNCTION", WordKind::Routine},
    {"PROCEDURE", WordKind::Routine},
    {"LIBRARY", WordKind::Unit},
    {"PACKAGE", WordKind::Unit},
    {"TRIGGER", WordKind::Unit},
    {"TYPE", WordKind::Unit},
    // CREATE [OR REPLACE] [AND RESOLVE|COMPILE] [NOFORCE] JAVA SOURCE ... AS: Java text, semicolons and all;
    // one that loads its source USING a file or a query is plain SQL.
    {"AND", WordKind::And},
    {"RESOLVE", WordKind::Resolve},
    {"COMPILE", WordKind::Resolve},
    {"NOFORCE", WordKind::NoForce},
    {"JAVA", WordKind::Java},
    {"SOURCE", WordKind::Source},
    {"AS", WordKind::As},
    {"USING", WordKind::Using},
});

// How far the head of a statement has gone towards a program unit (the splitter's keywordState).
enum class Head : int32_t {
    None,
    Create,
    CreateOr,
    Replaced,
    With,
    Edition,
    And,
    Resolved,
    NoForce,
    Java,
    JavaSource,
    Unit
};

struct Step
{
    Head from;
    WordKind word;
    Head to;
};

// The words that carry a head on; any other word ends it as plain SQL.
constexpr Step kSteps[] = {
    {Head::Create, WordKind::Or, Head::CreateOr},
    {Head::CreateOr, WordKind::Replace, Head::Replaced},
    {Head::Create, WordKind::Edition, Head::Edition},
    {Head::Replaced, WordKind::Edition, Head::Edition},
    {Head::Create, WordKind::Routine, Head::Unit},
    {Head::Create, WordKind::Unit, Head::Unit},
    {Head::Replaced, WordKind::Routine, Head::Unit},
    {Head::Replaced, WordKind::Unit, Head::Unit},
    {Head::Edition, WordKind::Routine, Head::Unit},
    {Head::Edition, WordKind::Unit, Head::Unit},
    // Functions and procedures declared in a query's WITH clause.
    {Head::With, WordKind::Routine, Head::Unit},
    {Head::Create, WordKind::And, Head::And},
    {Head::Replaced, WordKind::And, Head::And},
    {Head::And, WordKind::Resolve, Head::Resolved},
    {Head::Create, WordKind::NoForce, Head::NoForce},
    {Head::Replaced, WordKind::NoForce, Head::NoForce},
    {Head::Resolved, WordKind::NoForce, Head::NoForce},
    {Head::Create, WordKind::Java, Head::Java},
    {Head::Replaced, WordKind::Java, Head::Java},
    {Head::Resolved, WordKind::Java, Head::Java},
    {Head::NoForce, WordKind::Java, Head::Java},
    {Head::Java, WordKind::Source, Head::JavaSource},
    {Head::JavaSource, WordKind::As, Head::Unit},
    {Head::JavaSource, WordKind::Using, Head::None},
};

Head stepOf(Head from, WordKind word)
{
    for (const Step &step : kSteps)
        if (step.from == from && step.word == word)
            return step.to;
    // A Java source's name, rights and resolver come before its AS or USING.
    return from == Head::JavaSource ? Head::JavaSource : Head::None;
}

int32_t state(Head head)
{
    return static_cast<int32_t>(head);
}

} // namespace

void KSplitterOracle::_splitStatements(const char *text, uint64_t length, uint64_t start)
{
    inputOrigin = 0;
    resetStatementState();
    run(text, length, start);
}

KSplitter::Cutter KSplitterOracle::newCutter(pANTLR3_INPUT_STREAM input)
{
    return cutterOf(OracleCutterNew(input));
}

void KSplitterOracle::resetStatementState()
{
    plsqlMode = false;
    keywordState = state(Head::None);
    wordSeen = false;
    clientCommand = false;
    textToLineEnd = false;
}

void KSplitterOracle::checkPLSQLMode(const char *word, bool startsLine, bool scriptCall)
{
    checkPLSQLMode(word, std::strlen(word), startsLine, scriptCall);
}

void KSplitterOracle::checkPLSQLMode(const char *word, size_t n, bool startsLine, bool scriptCall)
{
    if (plsqlMode)
        return;
    // A block or a program unit is a statement of its own: CREATE, DECLARE, BEGIN and WITH count only at
    // the head of a statement, which client command lines may precede. A word elsewhere (a column named
    // "begin", GRANT CREATE PROCEDURE) leaves the statement plain SQL.
    bool head = !wordSeen;
    if (clientCommand) {
        if (!startsLine)
            return; // the rest of the command's line
        head = true;
    }
    wordSeen = true;
    clientCommand = false;
    const WordKind kind = kWords.find(word, n, WordKind::Other);
    if (head) {
        if (scriptCall) {
            clientCommand = true;
        } else if (const oracleclient::Command *command = oracleclient::atHead(word, n)) {
            clientCommand = true;
            // A remark or a prompt is text to its line end: a quote or a semicolon in it is no SQL.
            textToLineEnd = startsLine && command->textToLineEnd;
        } else if (kind == WordKind::Create)
            keywordState = state(Head::Create);
        else if (kind == WordKind::With)
            keywordState = state(Head::With);
        else if (kind == WordKind::Block)
            plsqlMode = true;
        return;
    }
    const Head next = stepOf(static_cast<Head>(keywordState), kind);
    plsqlMode = next == Head::Unit;
    keywordState = state(plsqlMode ? Head::None : next);
}

void KSplitterOracle::placeOf(const unsigned char *word, bool *startsLine, bool *scriptCall) const
{
    const unsigned char *p = word;
    int c = previousChar(p);
    *scriptCall = c == '@';
    for (int ats = 0; c == '@' && ats < 2; ++ats)
        c = previousChar(--p);
    for (; c != -1 && c != '\n'; c = previousChar(--p)) {
        if (!korvane::cutter::isBlank(c)) {
            *startsLine = false;
            return;
        }
    }
    *startsLine = true;
}

namespace {

// The line feed that ends the line holding p, or the end of the text.
const unsigned char *lineEnd(const unsigned char *p, const unsigned char *end)
{
    while (p < end && *p != '\n')
        ++p;
    return p;
}

// Bytes the cutter skips with no action whatever the mode: all but the first bytes of words, labels,
// strings, quoted names, comments and delimiters.
constexpr korvane::cutter::PlainBytes kPlain(":;/.<\"'-", true);

} // namespace

const unsigned char *KSplitterOracle::skipAhead(const unsigned char *p, const unsigned char *end)
{
    namespace c = korvane::cutter;
    return c::skipPlain(p, end, kPlain, [this, end](const unsigned char *at) -> const unsigned char * {
        const unsigned char ch = *at;
        if (c::isWordByte(ch) || (ch == ':' && at + 1 < end && c::isWordByte(at[1]))) {
            // A word, reported as the cutter's IDENT rule reports it.
            const unsigned char *next = c::wordEnd(at + 1, end);
            if (next < end && *next == '#')
                ++next;
            if (watchesWords()) {
                bool startsLine = false, scriptCall = false;
                placeOf(at, &startsLine, &scriptCall);
                checkPLSQLMode(reinterpret_cast<const char *>(at), size_t(next - at), startsLine, scriptCall);
                if (takeTextToLineEnd())
                    return lineEnd(next, end);
            }
            return next;
        }
        const int before = previousChar(at);
        switch (ch) {
        case ':':
            return at + 1;
        case ';':
            if (!plsqlMode)
                endStatementAt(at);
            return at + 1;
        case '.':
        case '/':
            // A slash or period alone on its line ends the statement whatever the mode.
            if (before == '\n' || before == -1) {
                if (const unsigned char *last = oracle_delimiter_line_end(at, end)) {
                    endStatementBefore(at, last - 1);
                    return last;
                }
            }
            return ch == '/' ? c::dashOrSlashEnd(at, end) : at + 1;
        case '<':
            return at + 1 == end || at[1] != '<' ? at + 1 : nullptr;
        case '\'':
            if (const unsigned char *delimiter = oraclequote::delimiterAfter(at, textBegin(), end))
                return oraclequote::stringEnd(delimiter, end); // an open one is the cutter's to run on
            return c::quotedEnd(at + 1, end, ch, false);
        case '"':
            return c::quotedEnd(at + 1, end, ch, false);
        case '-':
            return c::dashOrSlashEnd(at, end);
        default:
            return nullptr;
        }
    });
}

void oracle_skip_line_text(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitterOracle *>(lexer->rec->state->userp);
    if (splitter->takeTextToLineEnd())
        lexer->input->nextChar = const_cast<unsigned char *>(lineEnd(c::position(lexer), c::end(lexer)));
}

void oracle_word_place(pANTLR3_LEXER lexer, bool *startsLine, bool *scriptCall)
{
    auto *splitter = static_cast<KSplitterOracle *>(lexer->rec->state->userp);
    splitter->placeOf(reinterpret_cast<const unsigned char *>(lexer->rec->state->tokenStartCharIndex),
                      startsLine, scriptCall);
}

bool oracle_alt_quote(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitterOracle *>(lexer->rec->state->userp);
    const unsigned char *end = c::end(lexer);
    const unsigned char *delimiter =
        oraclequote::delimiterAfter(c::position(lexer), splitter->textStart(), end);
    if (!delimiter)
        return false;
    // The string is skipped whole, as the cheap path skips text (the line bookkeeping stays behind).
    const unsigned char *last = oraclequote::stringEnd(delimiter, end);
    lexer->input->nextChar = const_cast<unsigned char *>(last ? last : end);
    return true;
}

const unsigned char *oracle_delimiter_line_end(const unsigned char *p, const unsigned char *end)
{
    if (p == end || (*p != '/' && *p != '.'))
        return nullptr;
    const unsigned char *q = p + 1;
    while (q < end && (*q == ' ' || *q == '\t'))
        ++q;
    if (q == end || *q == '\n' || (*q == '\r' && q + 1 < end && q[1] == '\n'))
        return q;
    return nullptr;
}

bool check_plsql_delimiter(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitter *>(lexer->rec->state->userp);
    // The start of the whole text counts as a line start.
    const int before = splitter->previousChar(c::position(lexer));
    return (before == '\n' || before == -1) && oracle_delimiter_line_end(c::position(lexer), c::end(lexer));
}
