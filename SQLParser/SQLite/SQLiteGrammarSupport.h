#pragma once

// What the actions and predicates of SQLite.g call beyond the shared grammar helpers: the word rule of
// the lexer, the token classes of the SQLite vocabulary, the statement and element choices, the words
// an expression stops at, and the stop sets of the recovery passes. The generated lexer and parser are
// C; these helpers have C linkage.

#include "SQLParser/GrammarSupport.h"

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

// The names of the 167 token types by number (defined by the generated parser).
extern pANTLR3_UINT8 SQLiteParserTokenNames[];

// The imaginary node types whose nodes share one token per type (kgsShareMarkerTokens): every one but
// SCOPE, whose tokens hold the ranges and flags.
extern const ANTLR3_UINT32 sqlMarkerTypes[];
extern const int sqlMarkerTypeCount;

// Lexer: the type of the word just matched: IDENT when non-ASCII characters go on (then consumed),
// RESERVED when the engine lists the word as reserved for its version, else IDENT (no engine: IDENT).
ANTLR3_UINT32 sqlWordType(pANTLR3_LEXER lexer);

// Token classes.
enum SqlTokenClass {
    SQL_OPERATOR,          // the nineteen binary operators
    SQL_IDENTIFIER,        // what may stand as a name: IDENT and 27 keywords
    SQL_EXPR_START,        // what can begin an expression element (and a select-list item)
    SQL_COMPOUND,          // UNION, INTERSECT, EXCEPT
    SQL_JOIN_WORD,         // what begins a join: JOIN and the join kinds but OUTER
    SQL_ITEM_FOLLOW,       // what may follow a select-list item
    SQL_JOIN_FOLLOW,       // what may follow a join
    SQL_TABLE_ELEM_FOLLOW, // what may follow a FROM element
    SQL_CLASS_COUNT
};
int sqlIs(enum SqlTokenClass tokenClass, ANTLR3_UINT32 type);

// Words a caller expects after an expression, where the chain ends instead of taking them as names.
// A compound operator before SELECT, ALL or "(" always ends it, and so do FULL JOIN and the clauses of
// sqlWordClauseAhead.
enum SqlChainStop {
    SQL_STOP_END = 1,       // END inside an open CASE
    SQL_STOP_DIRECTION = 2, // ASC and DESC after an ORDER BY or GROUP BY item
    SQL_STOP_BEGIN = 4      // BEGIN after a trigger's WHEN condition
};
int sqlChainStops(pANTLR3_PARSER parser, int stops);
// Whether the next token begins right where the last one taken ends.
int sqlTouchesPrevious(pANTLR3_PARSER parser);
// After a keyword taken as a name: the components written after its period are passed over with one
// error, so that what follows the name stays.
void sqlPassKeywordQualified(pANTLR3_PARSER parser);

// The statement kind the first tokens choose; NONE where no alternative is viable (the end of the
// input, CREATE before a word that begins no table, view or trigger, and the like).
enum SqlStatementKind {
    SQL_STMT_NONE,
    SQL_STMT_SELECT,
    SQL_STMT_CREATE_TABLE,
    SQL_STMT_CREATE_OTHER, // a view or a trigger
    SQL_STMT_INSERT,       // INSERT or REPLACE
    SQL_STMT_UPDATE,
    SQL_STMT_DELETE,
    SQL_STMT_OTHER // passed over up to its semicolon
};
enum SqlStatementKind sqlStatementKind(pANTLR3_PARSER parser);

// The words TEMP, TEMPORARY, TRIGGER and VIEW are no keywords: an IDENT, or a RESERVED when the engine's
// list holds them. Whether the token may stand as one of them (any IDENT; a RESERVED reading one of the
// four), and whether it reads TEMP or TEMPORARY, or the given word, letter case ignored.
int sqlSoftWord(pANTLR3_COMMON_TOKEN token);
int sqlTempWord(pANTLR3_COMMON_TOKEN token);
// After the rows of an INSERT or the clauses of an UPDATE or DELETE: an upsert's ON CONFLICT clauses and
// a RETURNING list are passed over up to the statement's end (or a trigger body's END).
void sqlSkipReturning(pANTLR3_PARSER parser);
// A clause that begins with a word no name may stand for: RETURNING before "*" or an expression (a
// data-changing statement's RETURNING list), or WINDOW name AS (a query's window definitions).
int sqlWordClauseAhead(pANTLR3_PARSER parser);
// FULL [OUTER] JOIN, its first word a name token; sqlPassFullWords consumes FULL [OUTER] there, so that
// the join reads as a plain one (the model has no such kind). sqlPassDistinctFrom consumes [NOT]
// DISTINCT FROM after IS: the comparison's operand follows as the chain's next element. Actions only (no
// grammar element), so that no rule's recovery set takes in their words.
int sqlFullJoinAhead(pANTLR3_PARSER parser);
void sqlPassFullWords(pANTLR3_PARSER parser);
void sqlPassDistinctFrom(pANTLR3_PARSER parser);
// WINDOW name AS (...), ...: passed over.
void sqlSkipWindowClause(pANTLR3_PARSER parser);
int sqlWordReads(pANTLR3_COMMON_TOKEN token, const char *word);

// At CREATE: what the text goes on as, a view (AS after the name) or a trigger (a timing
// or an event after it), else none.
enum SqlCreateObject { SQL_CREATE_NONE, SQL_CREATE_VIEW, SQL_CREATE_TRIGGER };
enum SqlCreateObject sqlCreateObject(pANTLR3_PARSER parser);
// After CREATE: whether a TEMP word stands before the TRIGGER or VIEW word.
int sqlTriggerTempAhead(pANTLR3_PARSER parser);
int sqlViewTempAhead(pANTLR3_PARSER parser);

// The source of an INSERT's rows, by the tokens ahead (past a column list).
enum SqlInsertForm { SQL_INSERT_NONE, SQL_INSERT_VALUES, SQL_INSERT_QUERY, SQL_INSERT_DEFAULT };
enum SqlInsertForm sqlInsertForm(pANTLR3_PARSER parser);

// A table's column definitions: consumes up to the RPAREN that closes the LPAREN just matched (not
// taking it), or to a semicolon or the end; nesting by a counter, so depth costs no stack.
void sqlSkipBalanced(pANTLR3_PARSER parser);
// Consumes up to AS, a semicolon or the end.
void sqlSkipToAs(pANTLR3_PARSER parser);

// Whether one or more LPAREN and then SELECT follow from LA(1).
int sqlSelectAhead(pANTLR3_PARSER parser);
// Whether the parenthesised query at LA(1) is a whole select item: an item end or an alias after it.
int sqlQueryItemAhead(pANTLR3_PARSER parser);

// The column reference the next tokens choose, past any qualifiers.
enum SqlColumnForm { SQL_COLUMN_NONE, SQL_COLUMN_NAME, SQL_COLUMN_STAR };
enum SqlColumnForm sqlColumnForm(pANTLR3_PARSER parser);

// The alternative of an expression element the next tokens choose (the CAST form is tried by the
// grammar itself).
enum SqlElemForm {
    SQL_ELEM_NONE,
    SQL_ELEM_SIGN,
    SQL_ELEM_SUBQUERY, // a parenthesised SELECT
    SQL_ELEM_PAREN,
    SQL_ELEM_IN_SUBQUERY,
    SQL_ELEM_IN_LIST,
    SQL_ELEM_QUANTIFIED, // [NOT] EXISTS, ALL, ANY or SOME before a sub-query
    SQL_ELEM_QUANTIFIER, // EXISTS or ALL before no sub-query
    SQL_ELEM_CAST,
    SQL_ELEM_CALL,
    SQL_ELEM_CASE,
    SQL_ELEM_NAME,
    SQL_ELEM_QUALIFIERS,
    SQL_ELEM_VARIABLE,
    SQL_ELEM_PARAMETER,
    SQL_ELEM_STRINGS,
    SQL_ELEM_INTEGER,
    SQL_ELEM_FLOAT,
    SQL_ELEM_NOT,
    SQL_ELEM_OR,
    SQL_ELEM_RESERVED,
    SQL_ELEM_ASTERISK
};
enum SqlElemForm sqlElemForm(pANTLR3_PARSER parser);

// The clauses after FROM: what may follow each (its end check) is also the stop set of its first
// recovery pass.
enum SqlClause { SQL_CLAUSE_WHERE, SQL_CLAUSE_GROUP, SQL_CLAUSE_HAVING, SQL_CLAUSE_ORDER, SQL_CLAUSE_LIMIT };
int sqlClauseEnds(pANTLR3_PARSER parser, enum SqlClause clause);

// Stop sets of the rules' recovery passes.
enum SqlStopSet {
    SQL_STOP_STATEMENT,  // SEMICOLON
    SQL_STOP_CASE,       // the first pass after an error in a CASE: clause keywords,
                         // COMMA, RPAREN, SEMICOLON
    SQL_STOP_CASE2,      // the second pass: the same with LPAREN and without WITH
    SQL_STOP_ITEM,       // a select-list item's first pass: the same as a CASE's with WHERE, GROUP, HAVING
    SQL_STOP_ITEM2,      // its second pass: the same with LPAREN and without WITH
    SQL_STOP_MEMBER,     // a SELECT member: the compound operators, SEMICOLON
    SQL_STOP_JOIN,       // a join: the join words, the clause keywords after FROM, COMMA, RPAREN, SEMICOLON
    SQL_STOP_TABLE_ELEM, // a FROM element's first pass: the same with WITH
    SQL_STOP_WHERE,      // the clauses: what may follow each
    SQL_STOP_GROUP,
    SQL_STOP_GROUP2, // the later passes of GROUP BY: the same without RPAREN
    SQL_STOP_HAVING,
    SQL_STOP_ORDER,
    SQL_STOP_LIMIT,
    SQL_STOP_COUNT
};
// One recovery pass to the set (report, skip, the runtime's recovery).
void sqlRecoverPass(pANTLR3_PARSER parser, enum SqlStopSet set);
// A pass after an earlier one: none while the input still stands where that pass stopped, on a token of
// its set; else one pass to the set.
void sqlRecoverLaterPass(pANTLR3_PARSER parser, enum SqlStopSet set, enum SqlStopSet earlier);
// The element rule's recovery: report, skip to an operator or a clause token; the runtime's recovery
// clears the error only at an operator, else it stays pending for the callers.
void sqlRecoverElement(pANTLR3_PARSER parser);

#ifdef __cplusplus
}
#endif
