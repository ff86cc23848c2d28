#pragma once

#include "SQLSplitter/KSplitter.h"

#include <cstring>
#include <string>
#include <vector>

// What the block tracker is told.
enum MYSQLToken : int32_t {
    MYSQL_TOKEN_NONE = 0,
    MYSQL_TOKEN_CREATE = 1,
    MYSQL_TOKEN_BEGIN = 2,
    MYSQL_TOKEN_IF = 3,
    MYSQL_TOKEN_THEN = 4,
    MYSQL_TOKEN_BLOCK = 5,
    MYSQL_TOKEN_END = 6,
    MYSQL_TOKEN_OTHER = 7,
};

// MySQL and MariaDB: the delimiter in force ends a statement (DELIMITER commands change it), except
// inside a stored-program body while the delimiter is the semicolon.
class KSplitterMySQL : public KSplitter
{
public:
    struct Delimiter
    {
        std::string text; // never empty (short ones, the usual, cost no allocation)
        uint64_t offset;  // in force from this offset of the whole text on
    };

    KSplitterMySQL() : KSplitter(1) {}

    // Pushes a copy of text as the delimiter in force from offset on; an empty text is ignored.
    void addDelimiter(const char *text, uint64_t offset);
    void addDelimiter(const char *text, size_t length, uint64_t offset);
    const char *currentDelimiter() const { return delimiters.empty() ? ";" : delimiters.back().text.c_str(); }
    bool delimiterIsSemicolon() const { return f_.semicolon; }

    void checkPLSQLBlockToken(MYSQLToken t);

    bool isInPotentialPLSQLBlock() const { return f_.inPotentialPLSQLBlock; }
    bool isInPLSQLBlock() const { return f_.inPLSQLBlock; }
    bool isInVariableDef() const { return inVariableDef; }
    void setInVariableDef(bool on) { inVariableDef = on; }
    bool isInSQLStmt() const { return f_.inSQLStmt; }
    void setInSQLStmt(bool on) { f_.inSQLStmt = on; }
    uint64_t getNumOfBracketInPGLSQLBlock() const { return numOfBracketInPGLSQLBlock; }
    void incBracketInPGLSQLBlock() { ++numOfBracketInPGLSQLBlock; }
    void decBracketInPGLSQLBlock()
    {
        if (numOfBracketInPGLSQLBlock > 0)
            --numOfBracketInPGLSQLBlock;
    }
    uint64_t getNumOfBracketBeforeSQLStmt() const { return numOfBracketBeforeSQLStmt; }
    void setNumOfBracketBeforeSQLStmt(uint64_t n) { numOfBracketBeforeSQLStmt = n; }

    // Offset in the whole text of a character of the current run.
    uint64_t offsetInText(const void *at) const;

protected:
    void _splitStatements(const char *text, uint64_t length, uint64_t start) override;
    Cutter newCutter(pANTLR3_INPUT_STREAM input) override;
    ANTLR3_UINT32 delimiterType() const override { return 19; }
    void resetStatementState() override;
    const unsigned char *skipAhead(const unsigned char *p, const unsigned char *end) override;

private:
    void delimitersChanged();

    std::vector<Delimiter> delimiters;
    // The four flags that tell which of the cutter's rules can start, as the bits of one byte in the
    // order stateKey gives them (read at every stop of the cheap path, written at a few).
    struct Flags
    {
        bool inPLSQLBlock : 1 = false;
        bool inPotentialPLSQLBlock : 1 = false;
        bool inSQLStmt : 1 = false;
        bool semicolon : 1 = true; // the delimiter in force is ";"
    };
    static_assert(sizeof(Flags) == 1);
    Flags f_;
    MYSQLToken lastToken = MYSQL_TOKEN_NONE;
    std::vector<MYSQLToken> tokens;
    bool awaitingThen = false;
    bool inVariableDef = false;
    uint64_t numOfBracketInPGLSQLBlock = 0;
    uint64_t numOfBracketBeforeSQLStmt = 0;
    const char *text_ = nullptr;

    // The cheap path takes the cutter's tokens one by one as its rules would (see the cutter).
    // Past the token at p, or null when the cutter has to take it. Both steps are inlined into the
    // cheap path's loop: it stops every ten bytes or so, and the calls cost a tenth of the split.
    [[gnu::always_inline]] inline const unsigned char *cheapToken(const unsigned char *p,
                                                                  const unsigned char *end);
    // At a letter: past the keyword rule's token that starts there, p when none does, null when the
    // cutter has to look.
    [[gnu::always_inline]] inline const unsigned char *keywordToken(const unsigned char *p,
                                                                    const unsigned char *end);
    // At a blank or a D: past the DELIMITER command that starts there (its delimiter pushed), p when
    // none does, null when the cutter has to take it.
    const unsigned char *delimiterCommand(const unsigned char *p, const unsigned char *end);
    // The state of the four flags that tell which of the cutter's rules can start (see the cheap path's
    // tables of inert bytes).
    unsigned stateKey() const
    {
        unsigned char bits;
        std::memcpy(&bits, &f_, 1);
        return bits & 15u;
    }
    unsigned char delimiterFirst_ = ';';
    size_t delimiterLength_ = 1;
};

// Cutter helpers.
bool lexcmp(pANTLR3_LEXER lexer, const char *text);
bool lexcasecmp(pANTLR3_LEXER lexer, const char *text);
bool checkdelim(pANTLR3_LEXER lexer, const char *delimiter);
bool checkdelimdef(pANTLR3_LEXER lexer);
// True when the text from p holds a DELIMITER command that starts its line (only white space before it
// since the line start or `begin`, and white space then DELIMITER from p on).
bool mysql_delimiter_command_ahead(const unsigned char *begin, const unsigned char *p,
                                   const unsigned char *end);
// True when one of the statement words that starts an SQL statement inside a body is ahead.
bool mysql_sql_word_ahead(pANTLR3_LEXER lexer);
constexpr int checkWhitespaces(int c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
inline int checkCommment(int c)
{
    return c == '#' || c == '-' || c == '/';
}
// The matched DELIMITER command line: pushes its delimiter.
void mysql_define_delimiter(pANTLR3_LEXER lexer);
// Consumes the rest of the delimiter in force after its first character.
void mysql_consume_delimiter(pANTLR3_LEXER lexer);
