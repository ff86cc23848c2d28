#pragma once

#include "SQLSplitter/KSplitter.h"

// Oracle: a semicolon ends a statement outside PL/SQL mode; a "/" or "." alone on its line always does.
class KSplitterOracle : public KSplitter
{
public:
    KSplitterOracle() : KSplitter(3) {}

    bool isPLSQLMode() const { return plsqlMode; }
    void setPLSQLMode() { plsqlMode = true; }
    // startsLine: the word is the first on its line (only blanks before it).
    void checkPLSQLMode(const char *word, bool startsLine = false);

protected:
    void _splitStatements(const char *text, uint64_t length, uint64_t start) override;
    Cutter newCutter(pANTLR3_INPUT_STREAM input) override;
    ANTLR3_UINT32 delimiterType() const override { return 6; }
    void resetStatementState() override;

private:
    bool plsqlMode = false;
    int32_t keywordState = 0;
    bool wordSeen = false; // a word of the current statement has been watched
};

// True when the next character is a "/" or "." standing alone on its line.
bool check_plsql_delimiter(pANTLR3_LEXER lexer);
// True when only blanks stand between the start of the token being matched and its line's start.
bool token_starts_line(pANTLR3_LEXER lexer);
