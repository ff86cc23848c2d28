#pragma once

// What the actions and predicates of MSSQL.g call beyond the shared grammar helpers: the word rule and
// the catch-all rule of the lexer, the hexadecimal-string test, the token classes of the SQL Server
// vocabulary and the skips of the statement rules. The generated lexer and parser are C; these helpers
// have C linkage.

#include "SQLParser/GrammarSupport.h"

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

// The names of the 186 token types by number (defined by the generated parser).
extern pANTLR3_UINT8 MSSQLParserTokenNames[];

// "MSSQL.g": the tool names the grammar by the path it was given, the recognizers by the file's own name.
const char *msGrammarFileName(void);

// The type of the word just matched: IDENT when identifier characters from 0x80 up go on (then
// consumed), RESERVED when the engine lists the word as reserved for its version, else IDENT.
ANTLR3_UINT32 msWordType(pANTLR3_LEXER lexer);
// After a character no other rule takes: true when identifier characters follow it (then consumed), the
// whole run being one word.
int msWordFollows(pANTLR3_LEXER lexer);
// Whether 0x and an even number of hexadecimal digits come next, with no word character after them.
int msHexStringAhead(pANTLR3_LEXER lexer);

// Token classes.
enum MsTokenClass {
    MS_IDENTIFIER, // what may stand as a name: IDENT and eleven keywords
    MS_CLASS_COUNT
};
int msIs(enum MsTokenClass tokenClass, ANTLR3_UINT32 type);

// The stop set of a statement: KEY_END when endWithEnd, KEY_ELSE when endWithElse, SEMICOLON always.
// Built for one use; the caller frees it.
pANTLR3_BITSET msStatementStop(ANTLR3_BOOLEAN endWithEnd, ANTLR3_BOOLEAN endWithElse);
// A statement no rule covers, after its first token was consumed from mark: back to the mark when that
// token was the semicolon or an allowed END or ELSE follows it, else up to the statement's stop set.
void msPassOverStatement(pANTLR3_PARSER parser, ANTLR3_MARKER mark, ANTLR3_BOOLEAN endWithEnd,
                         ANTLR3_BOOLEAN endWithElse);
// The recovery of a failed statement: report, skip to its stop set, the runtime's recovery.
void msRecoverStatement(pANTLR3_PARSER parser, ANTLR3_BOOLEAN endWithEnd, ANTLR3_BOOLEAN endWithElse);
// Skips a clause inside parentheses up to the next comma or closing parenthesis of its own level,
// stepping over balanced parentheses and never past a semicolon.
void msSkipClauseInParen(pANTLR3_PARSER parser);

#ifdef __cplusplus
}
#endif
