#include "SQLSplitter/KSplitterOracle.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/Oracle/OracleCutter.h"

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
}

void KSplitterOracle::checkPLSQLMode(const char *word, bool startsLine)
{
    if (plsqlMode)
        return;
    static const char *const units[] = {"FUNCTION", "LIBRARY", "PACKAGE", "PROCEDURE", "TRIGGER", "TYPE"};
    auto isUnit = [word] {
        for (const char *u : units)
            if (mystr_equal(word, u))
                return true;
        return false;
    };
    // CREATE, DECLARE and BEGIN count only as the first word of a statement or of a line (a script's
    // client commands such as REM or PROMPT may stand before them without a semicolon): a column named
    // "begin" or "GRANT CREATE PROCEDURE" must not turn the rest of the script into one statement.
    const bool first = !wordSeen || startsLine;
    wordSeen = true;
    switch (keywordState) {
    case 0:
        if (!first)
            break;
        if (mystr_equal(word, "CREATE"))
            keywordState = 1;
        else if (mystr_equal(word, "DECLARE") || mystr_equal(word, "BEGIN"))
            plsqlMode = true;
        break;
    case 1:
        if (mystr_equal(word, "OR")) {
            keywordState = 2;
            break;
        }
        [[fallthrough]];
    case 3:
        if (isUnit())
            plsqlMode = true;
        keywordState = 0;
        break;
    case 2:
        keywordState = mystr_equal(word, "REPLACE") ? 3 : 0;
        break;
    default:
        keywordState = 0;
        break;
    }
}

bool token_starts_line(pANTLR3_LEXER lexer)
{
    auto *splitter = static_cast<KSplitter *>(lexer->rec->state->userp);
    const auto *p = reinterpret_cast<const unsigned char *>(lexer->rec->state->tokenStartCharIndex);
    for (int c = splitter->previousChar(p); c != -1 && c != '\n'; c = splitter->previousChar(--p))
        if (!korvane::cutter::isBlank(c))
            return false;
    return true;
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
    int next = c::la(lexer, 2);
    if (next == -1)
        return true;
    if (next == '\r')
        next = c::la(lexer, 3);
    return next == '\n';
}
