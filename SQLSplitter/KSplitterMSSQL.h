#pragma once

#include "SQLSplitter/KSplitter.h"

#include <vector>

// Word kinds the SQL Server splitter tracks.
enum MSSQLToken : int32_t {
    MSSQL_TOKEN_NONE = 0,
    MSSQL_TOKEN_CREATE = 1,
    MSSQL_TOKEN_BEGIN = 2,
    MSSQL_TOKEN_IF = 3,
    MSSQL_TOKEN_OTHER = 4,
};

// SQL Server: a statement ends at a semicolon (outside BEGIN ... END, before an ELSE, and not in
// routines or statements with labels) or at a GO line.
class KSplitterMSSQL : public KSplitter
{
public:
    KSplitterMSSQL() : KSplitter(5) {}

    void checkMode(const char *word);
    // The same for a word of the text, where `readable` bytes from word on may be read.
    void checkMode(const char *word, size_t length, size_t readable);
    bool isCommaDelimiterValid(bool nextIsElse);

protected:
    void _splitStatements(const char *text, uint64_t length, uint64_t start) override;
    Cutter newCutter(pANTLR3_INPUT_STREAM input) override;
    ANTLR3_UINT32 delimiterType() const override { return 8; }
    ANTLR3_MARKER statementEnd(pANTLR3_COMMON_TOKEN delimiter) const override;
    void resetStatementState() override;
    const unsigned char *skipAhead(const unsigned char *p, const unsigned char *end) override;

private:
    // Past the token the cheap path takes at `at` (not a plain byte), or null when the cutter has to.
    // Inlined into the cheap path's loop, which takes a token every seven bytes.
    [[gnu::always_inline]] inline const unsigned char *cheapToken(const unsigned char *at,
                                                                  const unsigned char *end);

    MSSQLToken lastToken = MSSQL_TOKEN_NONE;
    std::vector<MSSQLToken> blocks;
    bool inRoutine = false;
    bool inMerge = false;
};

bool check_go_delimiter(pANTLR3_LEXER lexer);
// At a line start: past the GO command that the line holds (blanks, GO, a repeat count, blanks; the line
// end excluded), or null when the line is no GO command.
const unsigned char *mssql_go_line_end(const unsigned char *p, const unsigned char *end);
bool check_next_token_is_else(pANTLR3_LEXER lexer);
// True when the next word from p on is ELSE.
bool mssql_else_ahead(const unsigned char *p, const unsigned char *end);
