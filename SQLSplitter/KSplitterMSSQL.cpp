#include "SQLSplitter/KSplitterMSSQL.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/MSSQL/MSSQLCutter.h"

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

void KSplitterMSSQL::checkMode(const char *word)
{
    const size_t n = std::strlen(word);
    if (lastToken == MSSQL_TOKEN_NONE && (mystr_equal(word, "CREATE") || mystr_equal(word, "ALTER"))) {
        lastToken = MSSQL_TOKEN_CREATE;
    } else if (lastToken == MSSQL_TOKEN_CREATE &&
               (mystr_equal(word, "FUNCTION") || mystr_equal(word, "PROC") ||
                mystr_equal(word, "PROCEDURE") || mystr_equal(word, "TRIGGER"))) {
        inRoutine = true;
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (lastToken == MSSQL_TOKEN_NONE && mystr_equal(word, "MERGE")) {
        inMerge = true;
    } else if (mystr_equal(word, "GOTO") || (n > 1 && word[n - 1] == ':')) {
        inRoutine = true;
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (lastToken == MSSQL_TOKEN_BEGIN && !blocks.empty() && blocks.back() == MSSQL_TOKEN_BEGIN &&
               (mystr_equal(word, "TRAN") || mystr_equal(word, "TRANSACTION") ||
                mystr_equal(word, "DISTRIBUTED") || mystr_equal(word, "DIALOG") ||
                mystr_equal(word, "CONVERSATION"))) {
        // BEGIN TRANSACTION and the like start no block: no END will close them.
        blocks.pop_back();
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (mystr_equal(word, "BEGIN")) {
        blocks.push_back(MSSQL_TOKEN_BEGIN);
        lastToken = MSSQL_TOKEN_BEGIN;
    } else if (mystr_equal(word, "END")) {
        if (!blocks.empty() && blocks.back() == MSSQL_TOKEN_BEGIN)
            blocks.pop_back();
        lastToken = MSSQL_TOKEN_OTHER;
    } else if (mystr_equal(word, "IF")) {
        blocks.push_back(MSSQL_TOKEN_IF);
        lastToken = MSSQL_TOKEN_IF;
    } else if (mystr_equal(word, "ELSE")) {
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

bool check_next_token_is_else(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto space = [](int ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    int i = 1;
    while (space(c::la(lexer, i)))
        ++i;
    static const char word[] = "ELSE";
    for (int k = 0; k < 4; ++k, ++i)
        if (c::la(lexer, i) == -1 || std::toupper(c::la(lexer, i)) != word[k])
            return false;
    return space(c::la(lexer, i));
}
