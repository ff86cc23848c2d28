#pragma once

#include "SQLSplitter/KSplitter.h"

// Oracle: a semicolon ends a statement outside PL/SQL mode; a "/" or "." alone on its line always does.
class KSplitterOracle : public KSplitter
{
public:
    KSplitterOracle() : KSplitter(3) {}

    bool isPLSQLMode() const { return plsqlMode; }
    void setPLSQLMode() { plsqlMode = true; }
    // startsLine: only blanks (and the "@" of a script call) stand before the word on its line;
    // scriptCall: the word directly follows "@" or "@@".
    void checkPLSQLMode(const char *word, bool startsLine = false, bool scriptCall = false);
    void checkPLSQLMode(const char *word, size_t length, bool startsLine, bool scriptCall);
    // The first character of the whole text being split, for the cutter's look behind.
    const unsigned char *textStart() const { return textBegin(); }
    // True once after the word of a command whose line is free text (a remark): the cutter skips to
    // the line end.
    bool takeTextToLineEnd()
    {
        const bool take = textToLineEnd;
        textToLineEnd = false;
        return take;
    }
    // Where the word starting at `word` stands, as checkPLSQLMode takes it.
    void placeOf(const unsigned char *word, bool *startsLine, bool *scriptCall) const;

protected:
    void _splitStatements(const char *text, uint64_t length, uint64_t start) override;
    Cutter newCutter(pANTLR3_INPUT_STREAM input) override;
    ANTLR3_UINT32 delimiterType() const override { return 6; }
    void resetStatementState() override;
    const unsigned char *skipAhead(const unsigned char *p, const unsigned char *end) override;

private:
    // False when checkPLSQLMode would change nothing whatever the word and its place.
    bool watchesWords() const { return !plsqlMode && (!wordSeen || clientCommand || keywordState != 0); }

    bool plsqlMode = false;
    int32_t keywordState = 0;
    bool wordSeen = false;      // a word of the current statement has been watched
    bool clientCommand = false; // the statement so far is client command lines, the current one included
    bool textToLineEnd = false; // the word just watched opens a line of free text
};

// Where the word being matched stands: see checkPLSQLMode.
void oracle_word_place(pANTLR3_LEXER lexer, bool *startsLine, bool *scriptCall);
// At a quote: when the word before it opens an alternative-quote string (q'[...]'), moves past the string
// (to the end of the text when it does not close) and answers true.
bool oracle_alt_quote(pANTLR3_LEXER lexer);
// After a word: past the rest of its line when the splitter found it opens a line of free text.
void oracle_skip_line_text(pANTLR3_LEXER lexer);
// True when the next character is a "/" or "." alone on its line (blanks may follow it).
bool check_plsql_delimiter(pANTLR3_LEXER lexer);
// At a "/" or "." that starts a line: past it and the blanks after it when nothing else is on the line,
// else null.
const unsigned char *oracle_delimiter_line_end(const unsigned char *p, const unsigned char *end);
