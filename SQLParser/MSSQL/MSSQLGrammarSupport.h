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
    MS_IDENTIFIER,  // what may stand as a name: IDENT and eleven keywords
    MS_OPERATOR,    // the 23 operators between elements
    MS_EXPR_START,  // what can begin an expression element
    MS_IN_PAREN,    // what goes on a list inside parentheses: the above and sixteen more
    MS_PARAM_START, // what opens a call's argument list
    MS_CASE_START,  // what may begin the operand after CASE
    MS_CLASS_COUNT
};
int msIs(enum MsTokenClass tokenClass, ANTLR3_UINT32 type);

// The alternative of an expression element the next tokens choose, the trials taken in their order.
enum MsElemForm {
    MS_ELEM_NONE,
    MS_ELEM_SIGN,        // + - ~ before an element
    MS_ELEM_PAREN,       // a parenthesised list
    MS_ELEM_IN_LIST,     // [NOT] IN (list)
    MS_ELEM_CALL,        // a call: a name or a reserved word, "(" and then anything but SELECT
    MS_ELEM_CASE,        // CASE
    MS_ELEM_SCOPED_NAME, // name::name
    MS_ELEM_NAME,        // [qualifiers] name
    MS_ELEM_QUALIFIERS,  // qualifiers with no name after them
    MS_ELEM_VARIABLE,    // a quoted variable
    MS_ELEM_STRINGS,     // one or more strings
    MS_ELEM_RESERVED,    // one or more reserved words
    MS_ELEM_TOKEN        // a literal, a condition word or "*": the token alone
};
enum MsElemForm msElemForm(pANTLR3_PARSER parser);
// Whether qualifiers (names with periods, empty ones allowed after the first) begin at the next token.
int msQualifiersAhead(pANTLR3_PARSER parser);

// Stop sets of the rules' recovery passes.
enum MsStopSet {
    MS_STOP_CASE,  // the first pass after an error in a CASE: COMMA, clause keywords, RPAREN, SEMICOLON
    MS_STOP_CASE2, // the second pass: the same with LPAREN
    MS_STOP_COUNT
};
// One recovery pass to the set (report, skip, the runtime's recovery).
void msRecoverPass(pANTLR3_PARSER parser, enum MsStopSet set);
// The element rule's recovery: report, skip to an operator or a clause token; the runtime's recovery
// clears the error only at an operator, else it stays pending for the callers.
void msRecoverElement(pANTLR3_PARSER parser);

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
