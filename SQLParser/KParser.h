#pragma once

// The engine object of the parsing side: one per editor, bound to one dialect. It keeps the dialect, the
// server version and its reserved words, the statement buffer of the flat interface, the code model of
// the last parsed text (its top-level statement scopes, in text order), the candidates it handed out and
// the outline nodes it made. Each dialect's subclass parses with its lexer, parser and tree walker.
//
// Offsets that cross the flat interface are markers minus streamStartingPos (Common/CodeUnit.h): byte
// offsets from the first character of the last parsed text.

#include "Common/ConnType.h"

#include <antlr3.h>

#include <cstdint>
#include <vector>

class CodeScope;
struct CompoundStmtIdent;
struct PossibleIdent;

class KParser
{
public:
    KParser();
    virtual ~KParser();
    KParser(const KParser &) = delete;
    KParser &operator=(const KParser &) = delete;

    virtual pANTLR3_COMMON_TOKEN_STREAM getTokenStream() { return nullptr; }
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
    virtual bool parse(const char *text) = 0;
    virtual bool parse(const char *text, uint64_t length) = 0;

    // The walkers hand over each top-level statement scope; the engine owns it. Null is ignored.
    void addStmt(CodeScope *stmt);
    std::vector<CodeScope *> getStmts() const { return stmts; }
    // The statement scope that holds an offset of the parsed text, or null.
    CodeScope *findStmt(uint64_t offset) const;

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
    std::vector<PossibleIdent *> possibleIdents; // the last query's answer, entries of ownedIdents
    std::vector<PossibleIdent *> ownedIdents;
    CompoundStmtIdent *outlineRoot = nullptr;
    std::vector<CompoundStmtIdent *> outlineRoots;

private:
    void deleteStmts();
};

// Whether the engine's reserved-word list holds the word, ignoring case; false for a null engine.
bool is_reserved_word(KParser *engine, const char *word);
