#pragma once

// What the actions and predicates of PostgreSQL.g call beyond the shared grammar helpers: the word rule,
// dollar quotes and the backslash rule of plain strings in the lexer; the token classes of the PostgreSQL
// vocabulary, the statement choices and the recovery sets in the parser. The generated lexer and parser
// are C; these helpers have C linkage.

#include "SQLParser/GrammarSupport.h"

#include <antlr3.h>

#ifdef __cplusplus
class KParser;
// Whether the engine lists the word among its reserved words that may name a function (no engine: no).
bool is_reserved_word_pg(KParser *engine, const char *word);

extern "C" {
#endif

// The names of the 159 token types by number (defined by the generated parser).
extern pANTLR3_UINT8 PostgreSQLParserTokenNames[];

// Lexer: the type of the word just matched: IDENT when non-ASCII characters go on (then consumed),
// RESERVED when the engine lists the word as reserved but usable as a function name, else IDENT.
ANTLR3_UINT32 pgWordType(pANTLR3_LEXER lexer);
// Whether the dollar sign at the look-ahead position opens a dollar-quoted string rather than a word.
int pgDollarQuoteAhead(pANTLR3_LEXER lexer);
// The opening tag just matched becomes the engine's dollar tag; closing clears it.
void pgOpenDollarTag(pANTLR3_LEXER lexer);
void pgCloseDollarTag(pANTLR3_LEXER lexer);
// Whether the input from the look-ahead position begins with tag, compared as written (not upper-cased);
// an empty tag: true, none: false. Consumes nothing.
int dollartagcmp(pANTLR3_LEXER lexer, const char *tag);
// Consumes the body of a dollar-quoted string: up to the engine's dollar tag, or to the end of the text.
void pgReadDollarBody(pANTLR3_LEXER lexer);
// In a plain string, after a backslash: consumes the quote that follows when the backslash escapes it.
// From server version 9.1 on a backslash is an ordinary character; below it the run of quotes after it
// decides.
void pgTakeEscapedQuote(pANTLR3_LEXER lexer);

// Token classes.
enum PgTokenClass {
    PG_IDENTIFIER,  // the fourteen tokens that may stand as a name
    PG_FLOW_START,  // IF, CASE, a label, LOOP, WHILE, FOR: a flow-control block
    PG_QUERY_START, // WITH, LPAREN, SELECT
    PG_CLASS_COUNT
};
int pgIs(enum PgTokenClass tokenClass, ANTLR3_UINT32 type);

// Parser: whether the engine's server version is at least version (no engine: never).
int pgVersionAtLeast(pANTLR3_PARSER parser, int version);
// Whether the k-th token (-1: the one just matched) is a word of that text, in any letter case.
int pgWordAt(pANTLR3_PARSER parser, int k, const char *word);

// Which rule a CREATE that is no CREATE TABLE goes to, by the tokens after it.
enum PgCreateKind { PG_CREATE_NONE, PG_CREATE_FUNCTION, PG_CREATE_VIEW };
enum PgCreateKind pgCreateKind(pANTLR3_PARSER parser);

// Stop sets of the rules' recovery passes.
enum PgStopSet {
    PG_STOP_STATEMENT, // SEMICOLON, KEY_LOOP: where a statement ends
    PG_STOP_COUNT
};
// Consumes up to the set (outside trial parses, and with no error pending), without the runtime's
// recovery.
void pgSkipTo(pANTLR3_PARSER parser, enum PgStopSet set);
// One recovery pass to the set (report, skip, the runtime's recovery).
void pgRecoverPass(pANTLR3_PARSER parser, enum PgStopSet set);
// After an alias: a balanced parenthesised list (a column alias list) is consumed whole; an unbalanced
// one up to the next semicolon or the end of the input.
void pgSkipAliasList(pANTLR3_PARSER parser);

#ifdef __cplusplus
}
#endif
