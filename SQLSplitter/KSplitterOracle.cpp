#include "SQLSplitter/KSplitterOracle.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/Oracle/OracleCutter.h"
#include "SQLSplitter/PlainScan.h"

#include <cctype>
#include <cstring>

namespace {

// Commands of the command-line client that scripts hold between statements: each takes its whole line
// and needs no semicolon. A word is the command when it is a prefix of the name at least `shortest` long.
struct ClientCommand
{
    const char *name;
    size_t shortest;
};

const ClientCommand kClientCommands[] = {
    {"ACCEPT", 3},    {"BREAK", 3},     {"BTITLE", 3},   {"CLEAR", 2},      {"COLUMN", 3},   {"COMPUTE", 4},
    {"CONNECT", 4},   {"DEFINE", 3},    {"DESCRIBE", 4}, {"DISCONNECT", 4}, {"EXECUTE", 4},  {"EXIT", 4},
    {"HOST", 2},      {"PAUSE", 3},     {"PRINT", 3},    {"PROMPT", 3},     {"QUIT", 4},     {"REMARK", 3},
    {"REPFOOTER", 4}, {"REPHEADER", 4}, {"SET", 3},      {"SHOW", 3},       {"SPOOL", 3},    {"START", 3},
    {"TIMING", 4},    {"TTITLE", 3},    {"UNDEFINE", 5}, {"VARIABLE", 3},   {"WHENEVER", 8},
};

bool isClientCommand(const char *word)
{
    const size_t n = std::strlen(word);
    const auto first = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    for (const ClientCommand &c : kClientCommands) {
        if (c.name[0] != first || n < c.shortest || n > std::strlen(c.name))
            continue;
        size_t i = 0;
        while (i < n && std::toupper(static_cast<unsigned char>(word[i])) == c.name[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

bool isUnitKind(const char *word)
{
    static const char *const units[] = {"FUNCTION", "LIBRARY", "PACKAGE", "PROCEDURE", "TRIGGER", "TYPE"};
    for (const char *u : units)
        if (mystr_equal(word, u))
            return true;
    return false;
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
    keywordState = 0;
    wordSeen = false;
    clientCommand = false;
}

void KSplitterOracle::checkPLSQLMode(const char *word, bool startsLine, bool scriptCall)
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
    if (head) {
        if (scriptCall || isClientCommand(word))
            clientCommand = true;
        else if (mystr_equal(word, "CREATE"))
            keywordState = 1;
        else if (mystr_equal(word, "WITH"))
            keywordState = 4;
        else if (mystr_equal(word, "DECLARE") || mystr_equal(word, "BEGIN"))
            plsqlMode = true;
        return;
    }
    switch (keywordState) {
    case 1:
        if (mystr_equal(word, "OR")) {
            keywordState = 2;
            break;
        }
        [[fallthrough]];
    case 3:
        plsqlMode = isUnitKind(word);
        keywordState = 0;
        break;
    case 2:
        keywordState = mystr_equal(word, "REPLACE") ? 3 : 0;
        break;
    case 4:
        // Functions and procedures declared in a query's WITH clause.
        plsqlMode = mystr_equal(word, "FUNCTION") || mystr_equal(word, "PROCEDURE");
        keywordState = 0;
        break;
    default:
        keywordState = 0;
        break;
    }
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
            const unsigned char *next = at + 1;
            while (next < end && c::isWordByte(*next))
                ++next;
            if (next < end && *next == '#')
                ++next;
            if (watchesWords()) {
                bool startsLine = false, scriptCall = false;
                placeOf(at, &startsLine, &scriptCall);
                checkPLSQLMode(
                    c::Word(reinterpret_cast<const char *>(at), reinterpret_cast<const char *>(next)).c_str(),
                    startsLine, scriptCall);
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
            // A slash or period line is the cutter's to decide.
            if (before == '\n' || before == -1)
                return nullptr;
            return ch == '/' ? c::dashOrSlashEnd(at, end) : at + 1;
        case '<':
            return at + 1 == end || at[1] != '<' ? at + 1 : nullptr;
        case '\'':
        case '"':
            return c::quotedEnd(at + 1, end, ch, false);
        case '-':
            return c::dashOrSlashEnd(at, end);
        default:
            return nullptr;
        }
    });
}

void oracle_word_place(pANTLR3_LEXER lexer, bool *startsLine, bool *scriptCall)
{
    auto *splitter = static_cast<KSplitterOracle *>(lexer->rec->state->userp);
    splitter->placeOf(reinterpret_cast<const unsigned char *>(lexer->rec->state->tokenStartCharIndex),
                      startsLine, scriptCall);
}

bool check_plsql_delimiter(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitter *>(lexer->rec->state->userp);
    // The start of the whole text counts as a line start.
    const int before = splitter->previousChar(c::position(lexer));
    if (before != '\n' && before != -1)
        return false;
    const int ch = c::la(lexer, 1);
    if (ch != '/' && ch != '.')
        return false;
    int n = 2;
    while (c::la(lexer, n) == ' ' || c::la(lexer, n) == '\t')
        ++n;
    int next = c::la(lexer, n);
    if (next == -1)
        return true;
    if (next == '\r')
        next = c::la(lexer, n + 1);
    return next == '\n';
}
