#pragma once

#include "SQLParser/KParserFrontEnd.h"

// The engine of PostgreSQL: three word lists per version (reserved, reserved but usable as a function
// name, non-reserved but not usable as one), the dollar tag its lexer is reading, and a second parse of a
// function body held in a quoted string. The body is parsed in place by a nested engine that keeps this
// engine's stream starting position, so every offset it records is an offset in the outer text.
class KParserPostgreSQL final : public KParserFrontEnd
{
public:
    explicit KParserPostgreSQL(const KParserGrammar *grammar);
    ~KParserPostgreSQL() override;

    void setVersion(int newVersion) override;
    const std::vector<const char *> &getReservedWordsForFunc() override { return reservedWordsForFunc; }
    const std::vector<const char *> &getNonReservedWordsNotForFunc() override
    {
        return nonReservedWordsNotForFunc;
    }
    std::vector<CodeScope *> *getQuotedStringStmts() override;
    void setDollarTag(const char *tag) override;
    const char *getDollarTag() override { return dollarTag; }

    using KParserFrontEnd::parse;
    // setStart clear: the body parse, which keeps the stream starting position given to it.
    bool parse(const char *text, uint64_t length, bool setStart) override;
    bool parse(const char *text) override;
    bool parse(const char *text, uint64_t length) override;
    // Parses the body of a quoted literal (text starts at its opening quote) once per parse; true when
    // that parse succeeded or a body was already parsed. A literal shorter than its two quotes, or that
    // the quote scan cannot read, parses nothing (false).
    bool quotedStringParse(const char *text, uint64_t length) override;

protected:
    // The pipeline's resources, then the nested engine of the last body.
    void freeResources() override;

private:
    void freeQsParserResources();

    pANTLR3_INPUT_STREAM qsInput = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM qsTokens = nullptr;
    struct PostgreSQLQuoteCutter_Ctx_struct *qsCutter = nullptr;
    KParser *qsParser = nullptr;
    std::vector<const char *> reservedWordsForFunc;
    std::vector<const char *> nonReservedWordsNotForFunc;
    char *dollarTag = nullptr;
};
