#pragma once

#include "SQLSplitter/KSplitter.h"

// PostgreSQL: a semicolon outside strings, quoted names, dollar-quoted strings and comments ends a statement.
class KSplitterPostgreSQL : public KSplitter
{
public:
    KSplitterPostgreSQL() : KSplitter(2) { inertData_ = true; }
    ~KSplitterPostgreSQL() override;

    // The opening tag of the dollar-quoted string being read (dollar signs included), or null.
    void setDollarTag(const char *tag);
    void setDollarTag(const char *tag, size_t length);
    const char *getDollarTag() const { return dollarTag; }

protected:
    void _splitStatements(const char *text, uint64_t length, uint64_t start) override;
    Cutter newCutter(pANTLR3_INPUT_STREAM input) override;
    ANTLR3_UINT32 delimiterType() const override { return 12; }
    void resetStatementState() override {}
    const unsigned char *skipAhead(const unsigned char *p, const unsigned char *end) override;
    // COPY ... FROM STDIN: its data lines up to the line "\." are one range, cut at no semicolon.
    const unsigned char *inertDataLast(const unsigned char *first, const unsigned char *delimiter,
                                       const unsigned char *end) const override;

private:
    char *dollarTag = nullptr;
};

// Cutter helpers: whether a dollar-quoted string starts here, and whether its body ends here.
bool pg_dollar_string_starts(pANTLR3_LEXER lexer);
bool pg_dollar_body_ends(pANTLR3_LEXER lexer);
bool tagcmp(pANTLR3_LEXER lexer, const char *tag);
