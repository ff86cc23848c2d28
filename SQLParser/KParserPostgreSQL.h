#pragma once

#include "SQLParser/KParserFrontEnd.h"

// The engine of PostgreSQL: three word lists per version (reserved, reserved but usable as a function
// name, non-reserved but not usable as one), the dollar tag its lexer is reading, and a second parse of
// each function body held in a quoted string. A body is parsed in place by a nested engine of its own
// that keeps this engine's stream starting position, so every offset it records is an offset in the
// outer text; the nested engines live until this engine's next parse or its end.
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
    // The nested engine of the body that holds the offset (of a body inside it, when there is one), or
    // this engine.
    KParser *tokenEngineAt(uint64_t offset) override;
    void setDollarTag(const char *tag) override;
    const char *getDollarTag() override { return dollarTag; }

    using KParserFrontEnd::parse;
    // setStart clear: the body parse, which keeps the stream starting position given to it.
    bool parse(const char *text, uint64_t length, bool setStart) override;
    bool parse(const char *text) override;
    bool parse(const char *text, uint64_t length) override;
    // Parses the body of a quoted literal (text starts at its opening quote) in a nested engine of its
    // own; true when that parse succeeded. A literal shorter than its two quotes, that the quote scan
    // cannot read, or nested more than kMaxBodyDepth bodies deep parses nothing (false).
    bool quotedStringParse(const char *text, uint64_t length) override;
    // Whether this engine parses a function's or a DO statement's body.
    bool parsesBody() const { return bodyDepth > 0; }

    // Bodies inside bodies (a function creating a function) are parsed down to this depth.
    static constexpr int kMaxBodyDepth = 16;

protected:
    // The nested engines of the bodies, then the pipeline's resources.
    void freeResources() override;
    // A body's parser builds its tree with the outermost engine's tree adaptor and drops the vector
    // factory it never draws from.
    void parserMade() override;

private:
    void freeQsParserResources();

    pANTLR3_INPUT_STREAM qsInput = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM qsTokens = nullptr;
    struct PostgreSQLQuoteCutter_Ctx_struct *qsCutter = nullptr;
    std::vector<KParserPostgreSQL *> qsParsers; // one per body, in the order parsed
    int bodyDepth = 0;                          // bodies around the text this engine parses
    // A body engine's: the outermost engine's parser's adaptor, whose pools hold every body's tree and
    // imaginary tokens; it lives until that engine's next parse, after the nested engines are gone.
    struct ANTLR3_BASE_TREE_ADAPTOR_struct *sharedAdaptor = nullptr;
    std::vector<const char *> reservedWordsForFunc;
    std::vector<const char *> nonReservedWordsNotForFunc;
    char *dollarTag = nullptr;
};
