#pragma once

// What the actions and predicates of Oracle.g call: token classes of the Oracle vocabulary, the
// look-ahead tables of the query and expression rules, text ranges on tokens, the skipping loops and
// the recovery passes. The generated lexer and parser are C; these helpers have C linkage.

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

// The names of the 220 token types by number (defined by the generated parser).
extern pANTLR3_UINT8 OracleParserTokenNames[];

// Token sets named by the rules (follow checks, recovery passes, skip stops).
enum OraTokenSet {
    ORA_SET_SEMICOLON,
    ORA_SET_SELECT_EXPR_FOLLOW,
    ORA_SET_SELECT_EXPR_RECOVER,
    ORA_SET_SELECT_EXPR_RECOVER2,
    ORA_SET_QUERY_BLOCK_RECOVER,
    ORA_SET_WITH_QUERY_SKIP,
    ORA_SET_WITH_QUERY_FOLLOW,
    ORA_SET_COLUMN_ALIAS_RECOVER,
    ORA_SET_FROM_ELEM_FOLLOW,
    ORA_SET_FROM_ELEM_RECOVER,
    ORA_SET_FROM_JOIN_FOLLOW,
    ORA_SET_WHERE_FOLLOW,
    ORA_SET_WHERE_RECOVER,
    ORA_SET_GROUP_FOLLOW,
    ORA_SET_GROUP_RECOVER,
    ORA_SET_GROUP_RECOVER2,
    ORA_SET_HAVING_FOLLOW,
    ORA_SET_HAVING_RECOVER,
    ORA_SET_ORDER_FOLLOW,
    ORA_SET_ORDER_RECOVER,
    ORA_SET_INTO_FOLLOW,
    ORA_SET_INTO_RECOVER,
    ORA_SET_HIERARCHY_FOLLOW,
    ORA_SET_HIERARCHY_RECOVER,
    ORA_SET_CASE_RECOVER,
    ORA_SET_CASE_RECOVER2,
    ORA_SET_ELEM_RECOVER,
    ORA_SET_OPERATOR,
    ORA_SET_IDENTIFIER,
    ORA_SET_ITEM_START,
    ORA_SET_CHAIN_GOES_ON,
    ORA_SET_PAREN_CHAIN_GOES_ON,
    ORA_SET_PAREN_ITEM_START,
    ORA_SET_JOIN_START,
    ORA_SET_JOIN_WORD,
    ORA_SET_EXPR_FOLLOW,
    ORA_SET_MODEL_STOP,
    ORA_SET_COUNT
};

int oraIn(enum OraTokenSet set, ANTLR3_UINT32 type);

// The engine's silent error display, for the recognizers' error hook.
void oraNoDisplayError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames);

// Loop and choice decisions of the query rules: ORA_STOP, ORA_GO_ON, or ORA_TRY (go on when the
// rule's syntactic predicate holds).
enum { ORA_STOP = 0, ORA_GO_ON = 1, ORA_TRY = 2 };
int oraSelectListLoop(pANTLR3_PARSER parser);
int oraOrderListLoop(pANTLR3_PARSER parser);
int oraFromCommaLoop(pANTLR3_PARSER parser);
// Whether LPAREN (at least minParens of them) and then KEY_SELECT or KEY_WITH follow from LA(k).
int oraQueryAhead(pANTLR3_PARSER parser, int k, int minParens);
// The token tests that choose an expression element.
enum OraElemForm {
    ORA_ELEM_QUANTIFIED_QUERY, // [NOT] EXISTS, ALL, ANY or SOME before a parenthesised query
    ORA_ELEM_IN_QUERY,         // [NOT] IN before a parenthesised query
    ORA_ELEM_IN_LIST,          // [NOT] IN (
    ORA_ELEM_OUTER_JOIN,       // a possibly qualified name and (+)
    ORA_ELEM_CALL,             // a possibly qualified name or a reserved word, then ( and no SELECT
    ORA_ELEM_NAME              // a possibly qualified name
};
int oraElemAhead(pANTLR3_PARSER parser, enum OraElemForm form);
// Whether the next tokens begin a join (JOIN and a table, INNER JOIN, LEFT OUTER JOIN, NATURAL ...,
// PARTITION BY), which no expression takes as names.
int oraJoinAhead(pANTLR3_PARSER parser);
// 1: the name form of a column reference, 2: the star form, 0: neither.
int oraColumnForm(pANTLR3_PARSER parser);
int oraTableStarts(pANTLR3_PARSER parser);
int oraTableAlias(pANTLR3_PARSER parser);
int oraParenListAlias(pANTLR3_PARSER parser);
int oraExprAlias(pANTLR3_PARSER parser);
// ANY or SOME, in any letter case.
int oraAnyOrSome(pANTLR3_COMMON_TOKEN token);

// Text positions: offsets from the first character of the text.
ANTLR3_UINT32 oraNextStart(pANTLR3_PARSER parser);
ANTLR3_UINT32 oraStartOf(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN token);
ANTLR3_UINT32 oraLastStop(pANTLR3_PARSER parser);
// A SCOPE node ranging from begin to the end of the token consumed last.
pANTLR3_BASE_TREE oraScopeNode(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor, ANTLR3_UINT32 begin);
void oraSetRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start, ANTLR3_UINT32 end);
void oraSetOpenRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start);
void oraSetRangeEnd(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 end);
void oraSetFlag(pANTLR3_BASE_TREE scope, int flag);
// The end of a FROM clause: the character before the next token, or start when no token follows.
ANTLR3_UINT32 oraFromEnd(pANTLR3_PARSER parser, ANTLR3_UINT32 start);

// After a STRING or RESERVED element: takes the tokens of the same type that follow directly, one
// node each (outside trial parses; inside them it only consumes).
void oraTakeRun(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_BASE_TREE root,
                ANTLR3_UINT32 type);

// Whether the stack has grown from base to here past what a parse may use (3 MiB, well inside the
// 8 MiB of a thread's stack also in the sanitizer builds).
int oraTooDeep(const char *base, const char *here);
// Consumes every token up to the end of the input.
void oraSkipToEnd(pANTLR3_PARSER parser);

// Skipping (outside syntactic predicates only).
void oraSkipUntil(pANTLR3_PARSER parser, enum OraTokenSet set);
// A statement no rule covers: nothing for ";", else up to the next ";".
void oraRandomStatementRest(pANTLR3_PARSER parser, ANTLR3_MARKER mark);
// Up to the RPAREN that closes no nested LPAREN, a SEMICOLON or the end.
void oraSkipParenContents(pANTLR3_PARSER parser);
void oraSkipModel(pANTLR3_PARSER parser);
void oraSkipRestriction(pANTLR3_PARSER parser);

// While a trial parse runs, a raised error only marks the attempt failed: true then.
int oraFailWhileTrying(pANTLR3_PARSER parser);
// One recovery pass: report the pending error, skip to the set, then the runtime's recovery.
void oraRecoverPass(pANTLR3_PARSER parser, enum OraTokenSet set);
// The same with two more token types in the set.
void oraRecoverPassWith(pANTLR3_PARSER parser, enum OraTokenSet set, int more1, int more2);
// The element rule's recovery: skip to an operator or a clause token; the error stays pending unless
// an operator was reached.
void oraRecoverElement(pANTLR3_PARSER parser);
// Reports the pending error and leaves it pending for the callers.
void oraReportOnly(pANTLR3_PARSER parser);

// Lexer: the type of the word just matched (IDENT or RESERVED, going on over non-ASCII characters).
ANTLR3_UINT32 oraWordType(pANTLR3_LEXER lexer);
// After a character no other rule takes: true when it began a non-ASCII word (then consumed).
int oraNonAsciiWord(pANTLR3_LEXER lexer);
// After q' or nq': consumes the quoted text up to its closing delimiter and quote; false when none.
int oraQuoteBody(pANTLR3_LEXER lexer);
// After "<<": when a ">>" follows, consumes up to it and answers true.
int oraLabelBody(pANTLR3_LEXER lexer);

#ifdef __cplusplus
}
#endif
