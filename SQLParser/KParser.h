#pragma once

// The engine object of the parsing side: one per editor, bound to one dialect. It keeps the dialect, the
// server version and its reserved words, the statement buffer of the flat interface, the code model of
// the last parsed text (its top-level statement scopes, in text order), the candidates it handed out and
// the outline nodes it made. Each dialect's subclass parses with its lexer, parser and tree walker
// (KParserFrontEnd); the completion queries (KParser+Completion.cpp) read the model and token stream.
//
// Offsets that cross the flat interface are markers minus streamStartingPos (Common/CodeUnit.h): byte
// offsets from the first character of the last parsed text.

#include "Common/ConnType.h"

#include <antlr3.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CodeScope;
struct CompoundStmtIdent;
struct PossibleIdent;

class KParser
{
public:
    // The engine of a dialect code (1 MySQL, 2 PostgreSQL, 3 Oracle, 4 SQLite, 5 SQL Server) with the
    // grammar installed for it (KParserGrammar.h); null for any other code.
    static KParser *NewParser(ConnType type);

    KParser();
    virtual ~KParser();
    KParser(const KParser &) = delete;
    KParser &operator=(const KParser &) = delete;

    virtual pANTLR3_COMMON_TOKEN_STREAM getTokenStream() { return nullptr; }
    // The engine whose tokens cover an offset of the parsed text: this one, or the nested engine of a
    // quoted body parsed again, whose tokens are the body's words where this engine has one literal.
    virtual KParser *tokenEngineAt(uint64_t) { return this; }
    // The identifier text at an offset of the parsed text, never null (empty when there is none); sets
    // afterDot when a "." token stands right before it. The text stays the engine's until the next parse.
    virtual const char *findIdentInTokens(uint64_t offset, uint64_t streamStart, bool &afterDot);
    // Every candidate of every statement, duplicates left out, in possibleIdentCompare order.
    virtual std::vector<PossibleIdent *> getPossibleIdents();
    // The aliases every statement declares, a nested query's too: of a table, a derived table or a
    // select item, each candidate naming the alias itself. The engine's result list, as below.
    const std::vector<PossibleIdent *> &getDeclaredAliases();
    // The candidates for the word at an offset (word may be null): the engine's result list, refilled by
    // every query; its records stay the engine's until the next parse.
    virtual const std::vector<PossibleIdent *> &findPossibleIdents(uint64_t offset);
    virtual const std::vector<PossibleIdent *> &findPossibleIdents(const char *word, uint64_t offset);
    // The variables and parameters visible in the compound statement at the offset.
    virtual const std::vector<PossibleIdent *> &getPossibleVars(uint64_t offset);
    // A new outline root for the compound statement at the offset, kept until clearOutlineData; null for
    // any other statement.
    virtual CompoundStmtIdent *getOutline(uint64_t offset);
    virtual void setVersion(int newVersion) { version = newVersion; }
    virtual const std::vector<const char *> &getReservedWords() { return reservedWords; }
    virtual const std::vector<const char *> &getReservedWordsForFunc();
    virtual const std::vector<const char *> &getNonReservedWordsNotForFunc();
    // The statements of a function body parsed again (PostgreSQL); a new list the caller owns.
    virtual std::vector<CodeScope *> *getQuotedStringStmts() { return new std::vector<CodeScope *>; }
    virtual void setDollarTag(const char *) {}
    virtual const char *getDollarTag() { return nullptr; }
    virtual bool parse(const char *, uint64_t, bool) { return true; }
    virtual bool quotedStringParse(const char *, uint64_t) { return true; }
    // Run at the start of every parse: the previous model, candidates and token texts go.
    virtual void beforeParse();
    // The NUL-terminated text (its strlen) and a text of a length. A parse that fails by an exception
    // throws std::invalid_argument ("KParser is not able to parse the statement.").
    virtual bool parse(const char *text) = 0;
    virtual bool parse(const char *text, uint64_t length) = 0;

    // The walkers hand over each top-level statement scope; the engine owns it. Null is ignored.
    void addStmt(CodeScope *stmt);
    std::vector<CodeScope *> getStmts() const { return stmts; }
    // The statement scope that holds an offset of the parsed text, or null.
    CodeScope *findStmt(uint64_t offset) const;

    // A marker of the parsed text as an offset from its first character.
    uint64_t offsetOf(uint64_t marker) const { return marker - streamStartingPos; }
    // The address in the statement buffer of a marker of the text being parsed, when that text is the
    // statement buffer (a walker re-reads a quoted body there); null otherwise.
    const char *statementBufferAt(uint64_t marker) const;

    ConnType getConnType() const { return connType; }
    int getVersion() const { return version; }
    // Resizes the statement buffer, keeping its content; null (and no buffer) when memory runs out.
    char *allocSQLMemory(uint64_t size);
    void setSQLMemory(char *memory) { sqlMemory = memory; }
    char *getSQLMemory() const { return sqlMemory; }
    void setStreamStartingPos(uint64_t pos) { streamStartingPos = pos; }
    uint64_t getStreamStartingPos() const { return streamStartingPos; }
    void setDelimiter(const char *text);
    const char *getDelimiter() const { return delimiter; }
    // The whole text around the statement being parsed, where one statement names what another declares
    // (a PostgreSQL trigger function's table); empty when the caller gave none. Not owned.
    void setScript(std::string_view text) { script = text; }
    std::string_view getScript() const { return script; }

    // Delete every candidate handed out, or the one given (when it is the engine's).
    void clearPossibleIdentsData();
    void clearPossibleIdentsData(PossibleIdent *ident);
    // Deletes every outline node kept and restarts the block numbering.
    void clearOutlineData();

protected:
    std::vector<CodeScope *> stmts;
    uint64_t streamStartingPos = 0;
    uint64_t parsedLength = 0;
    int32_t outlineBlockCounter = 0;
    ConnType connType = 0;
    char *delimiter = nullptr;
    int version = 0;
    std::vector<const char *> reservedWords;
    char *sqlMemory = nullptr;
    std::string_view script;
    std::vector<PossibleIdent *> possibleIdents; // the last query's answer, entries of ownedIdents
    std::vector<PossibleIdent *> ownedIdents;
    CompoundStmtIdent *outlineRoot = nullptr;
    std::vector<CompoundStmtIdent *> outlineRoots;

    // The identifier text found for a token's range (offsets of its first and last character). Ranges
    // that overlap are equivalent, so a lookup with (offset, offset) finds the token holding it.
    struct RangedToken
    {
        uint64_t start;
        uint64_t end;
        std::string text;
    };
    struct RangedTokenCompare
    {
        bool operator()(const RangedToken &a, const RangedToken &b) const
        {
            return a.start < b.start && a.end < b.end && a.end < b.start;
        }
    };
    std::set<RangedToken, RangedTokenCompare> tokenTextCache;

private:
    void deleteStmts();
    // Whether the stream's tokens stand in text order (each starts and ends no earlier than the one
    // before), so a token at an offset is found by halving; read once per stream and count.
    bool tokensInTextOrder(pANTLR3_COMMON_TOKEN_STREAM stream, uint64_t streamStart);
    // The number of tokens that start at or before the offset.
    uint32_t tokensUpTo(uint64_t offset, uint64_t streamStart);
    // The last token that starts at or before the offset, or null.
    pANTLR3_COMMON_TOKEN tokenAtOrBefore(uint64_t offset, uint64_t streamStart);
    // Where the scope holding the offset is looked for: on blanks (or comments) before a closing
    // parenthesis, the statement's semicolon or its end, the last character of the token before them,
    // so that the caret stays in the sub-query or clause it is typed in; elsewhere the offset itself.
    uint64_t scopeOffsetAt(uint64_t offset, uint64_t streamStart);
    pANTLR3_COMMON_TOKEN_STREAM orderedStream = nullptr;
    uint32_t orderedCount = 0;
    uint64_t orderedStart = 0;
    bool ordered = false;
    const char *findPreviousTokenString(uint64_t offset, uint64_t streamStart, bool &afterDot,
                                        pANTLR3_COMMON_TOKEN_STREAM stream, pANTLR3_COMMON_TOKEN previous,
                                        pANTLR3_COMMON_TOKEN caret, uint32_t index);
    // Appends every entry of the result list to ownedIdents, which deletes them at the next parse.
    void ownResults();
};

// Whether the engine's reserved-word list holds the word, ignoring case; false for a null engine.
bool is_reserved_word(KParser *engine, const char *word);

// Whether a token text is a separator the identifier search steps over: exactly one of blank, tab,
// carriage return, line feed, . , + - / ( ) [ ] " ' and back quote.
bool isSeparatorText(const char *text);

// The order of candidates: name1, name2, alias (absent first, then case-insensitive byte order), then
// mask and desired_type. Candidates equal in all five are duplicates.
bool possibleIdentCompare(const PossibleIdent *a, const PossibleIdent *b);
