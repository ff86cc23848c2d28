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

// The runtime's recovery of a mismatched token, with one change: the END before a semicolon that a
// block's statement lacks ("BEGIN PRINT 'x' END;", "END GO") is no stray token to drop; the semicolon is
// assumed before it instead, so the block ends there and does not run on to the end of the text.
void msInstallRecovery(pANTLR3_BASE_RECOGNIZER recognizer);

// "MSSQL.g": the tool names the grammar by the path it was given, the recognizers by the file's own name.
const char *msGrammarFileName(void);

// The type of the word just matched: IDENT when identifier characters from 0x80 up go on (then
// consumed), RESERVED when the engine lists the word as reserved for its version, else IDENT.
ANTLR3_UINT32 msWordType(pANTLR3_LEXER lexer);
// After a character no other rule takes: true when identifier characters follow it (then consumed), the
// whole run being one word.
int msWordFollows(pANTLR3_LEXER lexer);
// After a word: whether "(" comes next, blanks aside.
int msCallFollows(pANTLR3_LEXER lexer);
// Whether 0x and an even number of hexadecimal digits come next, with no word character after them.
int msHexStringAhead(pANTLR3_LEXER lexer);

// Token classes.
enum MsTokenClass {
    MS_IDENTIFIER,         // what may stand as a name: IDENT and eleven keywords
    MS_OPERATOR,           // the 23 operators between elements
    MS_EXPR_START,         // what can begin an expression element
    MS_IN_PAREN,           // what goes on a list inside parentheses: the above and sixteen more
    MS_PARAM_START,        // what opens a call's argument list
    MS_CASE_START,         // what may begin the operand after CASE
    MS_SELECT_EXPR_START,  // what may begin a select item: the expression starts with AS and STRING
    MS_SELECT_EXPR_FOLLOW, // what may follow a select item
    MS_COLUMN_START,       // what may begin a column reference: the identifiers and "*"
    MS_ALIAS_START,        // what may begin a column alias: AS, STRING and the identifiers
    MS_CTE_FOLLOW,         // what may follow a common table expression
    MS_FUNC_REF_START,     // what may begin a table-valued function: the identifiers, RESERVED, VARIABLE
    MS_JOIN_HINT_START,    // what may begin a join hint: the identifiers, MERGE, RESERVED
    MS_CLASS_COUNT
};
int msIs(enum MsTokenClass tokenClass, ANTLR3_UINT32 type);

// The alternative of an expression element the next tokens choose, the trials taken in their order.
enum MsElemForm {
    MS_ELEM_NONE,
    MS_ELEM_SIGN,           // + - ~ before an element
    MS_ELEM_QUERY,          // a parenthesised query
    MS_ELEM_PAREN,          // a parenthesised list
    MS_ELEM_SUBQUERY,       // [NOT] EXISTS, ALL or the word ANY or SOME before a parenthesised query
    MS_ELEM_IN_QUERY,       // [NOT] IN before a parenthesised query
    MS_ELEM_IN_LIST,        // [NOT] IN (list)
    MS_ELEM_CALL,           // a call: a name or a reserved word, "(" and then anything but SELECT
    MS_ELEM_CASE,           // CASE
    MS_ELEM_SCOPED_NAME,    // name::name
    MS_ELEM_NAME,           // [qualifiers] name
    MS_ELEM_QUALIFIERS,     // qualifiers with no name after them
    MS_ELEM_VARIABLE,       // a quoted variable
    MS_ELEM_STRINGS,        // one or more strings
    MS_ELEM_RESERVED,       // one or more reserved words
    MS_ELEM_TOKEN,          // a literal, a condition word or "*": the token alone
    MS_ELEM_SEQUENCE_VALUE, // NEXT VALUE FOR sequence
    MS_ELEM_WITHIN_GROUP,   // WITHIN GROUP (ORDER BY ...) after an ordered aggregate
    MS_ELEM_METHOD          // .name( ... ) after a value
};
enum MsElemForm msElemForm(pANTLR3_PARSER parser, struct KgsQueryRun *run);
// The forms that stand for a parenthesised query, with or without the words before it.
int msSubqueryElement(enum MsElemForm form);
// A trial parse (kgsTry) whose outcome is kept per trial and token in the parser's rule memo table under
// the number trial (no generated rule's, below 32768): a trial's outcome depends on the input alone, and
// nested parentheses would otherwise try the same fragment again at every level of every enclosing trial.
ANTLR3_BOOLEAN msTry(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx, int trial);
// The same for a trial that may nest as deep as the text (a statement holding the next): cut is the
// parser's flag that the nesting guard raises inside a trial. A trial it cut fails and is not kept; a
// real parse deciding on such a trial passes over the rest of the text, as the guard does.
ANTLR3_BOOLEAN msTryCut(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx, int trial, int *cut);
// Whether one or more LPAREN and then SELECT or WITH follow from LA(k).
int msQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k);
// Whether the parenthesised query at LA(1) is a whole select item: an item end or an alias after it.
int msQueryItemAhead(pANTLR3_PARSER parser);
// Whether qualifiers (names with periods, empty ones allowed after the first) begin at the next token.
int msQualifiersAhead(pANTLR3_PARSER parser);

// The alternative of a column reference the chain of names and periods ahead chooses: a name when it
// ends at a token that may follow a column, a star, or none.
enum MsColumnForm { MS_COLUMN_NONE, MS_COLUMN_NAME, MS_COLUMN_STAR };
enum MsColumnForm msColumnForm(pANTLR3_PARSER parser);

// After a TOP clause's count (and PERCENT): whether WITH TIES comes, or a token that may follow the clause
// (a common table expression named TIES among them), or neither.
enum MsTiesForm { MS_TIES_NONE, MS_TIES_PRESENT, MS_TIES_ABSENT };
enum MsTiesForm msTiesForm(pANTLR3_PARSER parser);

// Stop sets of the rules' recovery passes and skips.
enum MsStopSet {
    MS_STOP_CASE,  // the first pass after an error in a CASE: COMMA, clause keywords, RPAREN, SEMICOLON
    MS_STOP_CASE2, // the second pass: the same with LPAREN
    MS_STOP_BLOCK, // a query block: the set operators and SEMICOLON
    MS_STOP_TOP,   // a TOP clause: COMMA, the clause keywords, RPAREN, SEMICOLON
    MS_STOP_ITEM,  // a select item: the TOP set with ELSE and END
    MS_STOP_ITEM2, // the second pass: the same with LPAREN
    MS_STOP_CTE,   // a common table expression: the statement keywords, LPAREN, RPAREN, COMMA, SEMICOLON
    MS_STOP_CTE_COLUMNS, // its column names: AS, LPAREN, SEMICOLON
    MS_STOP_AFTER_CTE, // the silent skip after a common table expression: as MS_STOP_CTE with FROM, no RPAREN
    MS_STOP_JOIN,    // a join step and its condition: the join keywords, the clause keywords after FROM, the
                     // set operators, ELSE, COMMA, RPAREN, SEMICOLON
    MS_STOP_ELEM,    // a table source: the same with WITH
    MS_STOP_WHERE,   // after WHERE: GROUP, HAVING, ORDER, the closing clauses, the set operators, RPAREN,
                     // SEMICOLON; the caller adds one (a query's ELSE, the RETURN of UPDATE and DELETE)
    MS_STOP_GROUP,   // after GROUP BY: the same from HAVING on, and ELSE
    MS_STOP_GROUP2,  // its second and third passes: the same without RPAREN
    MS_STOP_HAVING,  // after HAVING: the same from ORDER on
    MS_STOP_ORDER,   // after ORDER BY: the closing clauses (COMPUTE, FOR, OPTION, WITH) and the rest
    MS_STOP_INTO,    // after INTO: FROM, ORDER, COMPUTE, FOR, OPTION, the set operators, ELSE, RPAREN,
                     // SEMICOLON
    MS_STOP_COMPUTE, // after COMPUTE: FOR, OPTION, WITH and the rest
    MS_STOP_FOR,     // after FOR: OPTION, WITH and the rest
    MS_STOP_OPTION,  // after OPTION: WITH and the rest
    MS_STOP_SEMICOLON, // a failed IF or WHILE: SEMICOLON alone
    MS_STOP_COUNT
};
// Whether the token may follow a clause whose recovery skips to the set: a member or the end of input.
int msFollows(enum MsStopSet set, ANTLR3_UINT32 type);
// Whether the token may follow a WHERE clause whose caller adds extra. UPDATE and DELETE (extra RETURN) may
// also end at ELSE or END: an IF's branch or a block's last statement without a semicolon.
int msWhereEnds(ANTLR3_UINT32 type, ANTLR3_UINT32 extra);
// A recovery pass to the set and one more token type (a caller's extra follower).
void msRecoverPassWith(pANTLR3_PARSER parser, enum MsStopSet set, ANTLR3_UINT32 extra);
// Whether the engine's server version is at least version (no engine: never).
int msVersionAtLeast(pANTLR3_PARSER parser, int version);

// The join type the next tokens choose: a JOIN with its kind, CROSS or OUTER APPLY (from 9.0), or none.
enum MsJoinForm { MS_JOIN_NONE, MS_JOIN_PLAIN, MS_JOIN_APPLY };
enum MsJoinForm msJoinForm(pANTLR3_PARSER parser);
// Whether the token just matched is one of the join hints LOOP, HASH, MERGE and REMOTE.
int msJoinHintMatched(pANTLR3_PARSER parser);
// After a table-valued function's alias: whether a column alias list may follow (then tried), a token
// that may follow the table source comes, or neither.
enum MsAliasListForm { MS_ALIAS_LIST_NONE, MS_ALIAS_LIST_AHEAD, MS_ALIAS_LIST_ABSENT };
enum MsAliasListForm msAliasListForm(pANTLR3_PARSER parser);
// One recovery pass to the set (report, skip, the runtime's recovery).
void msRecoverPass(pANTLR3_PARSER parser, enum MsStopSet set);
// A select item's first pass: as msRecoverPass, and the error cleared before the next statement's first word.
void msRecoverItemPass(pANTLR3_PARSER parser, enum MsStopSet set);
// A pass after an earlier one: nothing when the input still stands where that pass stopped, on a token of
// its set; else one pass to the set.
void msRecoverLaterPass(pANTLR3_PARSER parser, enum MsStopSet set, enum MsStopSet earlier);
// Skips to the set, silently.
void msSkipTo(pANTLR3_PARSER parser, enum MsStopSet set);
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
// The same up to a closing parenthesis of its own level or a semicolon, commas included.
void msSkipToClosing(pANTLR3_PARSER parser);

// What INSERT, UPDATE, DELETE and MERGE leave unread is swallowed up to LPAREN, RPAREN or SEMICOLON; at an
// LPAREN one balanced group goes with it. It stops before the RPAREN that closes a derived table.
void msStatementTail(pANTLR3_PARSER parser);
// At an LPAREN: the balanced group it opens, never past a semicolon; elsewhere nothing.
void msSkipGroup(pANTLR3_PARSER parser);

// The target of UPDATE or DELETE (statement: KEY_UPDATE or KEY_DELETE) by the token after its dotted
// name: a call before "(", a table before a token that may follow one there, else none.
enum MsTargetForm { MS_TARGET_NONE, MS_TARGET_TABLE, MS_TARGET_CALL };
enum MsTargetForm msTargetForm(pANTLR3_PARSER parser, ANTLR3_UINT32 statement);

// After DECLARE: a cursor when names, CURSOR, names and FOR follow; variables when the names end at a
// token that may follow a variable's name (its type, a default, a comma; once its type has begun, also a
// block's END or the next statement's first word); else none.
enum MsDeclareForm { MS_DECLARE_NONE, MS_DECLARE_CURSOR, MS_DECLARE_VARIABLES };
enum MsDeclareForm msDeclareForm(pANTLR3_PARSER parser);

// Whether LA(1) is the first word of a statement of its own kind (a query, a change, a block, a declaration,
// SET, EXEC, OPEN, PRINT, GOTO and the like, a GOTO label, END CONVERSATION), which may follow the statement
// before it without a semicolon.
int msStatementStartAhead(pANTLR3_PARSER parser);
// A statement's first word after the next token (an ELSE).
int msStatementAfterElse(pANTLR3_PARSER parser);

// After BEGIN: TRY is the keyword when no semicolon or an even number of them follows it, the first word
// of a statement after an odd number; none when the input ends before another token.
enum MsTryForm { MS_TRY_NONE, MS_TRY_KEYWORD, MS_TRY_STATEMENT };
// Whether the BEGIN at LA(1) begins a transaction (BEGIN TRAN, TRANSACTION, DISTRIBUTED) or a dialog
// (BEGIN DIALOG, BEGIN CONVERSATION TIMER), not a block.
int msBeginsTransaction(pANTLR3_PARSER parser);
// The same but for WITH, which after a clause is the clause's (a hint, an option) or a fault: a common
// table expression needs the semicolon before it.
int msNextStatementAhead(pANTLR3_PARSER parser);
// Whether LA(1) is the END of a block, not END CONVERSATION.
int msBlockEndAhead(pANTLR3_PARSER parser);
// Whether a hint list in parentheses follows a table's alias: "(", a word, then ")" or ",".
int msLegacyHintAhead(pANTLR3_PARSER parser);
// Whether a method call (.name( ) follows: on a call's or a parenthesised value (CAST(x AS xml).value(...)).
int msMethodCallAhead(pANTLR3_PARSER parser);
// Whether the word at LA(k) is word, ignoring case.
int msWordAt(pANTLR3_PARSER parser, ANTLR3_INT32 k, const char *word);
enum MsTryForm msTryForm(pANTLR3_PARSER parser);

// The skips of the routine, trigger and view headers (outside trial parses only). A skip loop passes over
// tokens up to its jump set and over a parenthesised group found there, until a token of its stop set or
// the end of the input is next. Before the body of a procedure or function: WITH EXECUTE AS is passed
// over once first and after every group, so that the AS of EXECUTE AS ends the skip only after a list of
// options.
void msRoutineHeaderSkip(pANTLR3_PARSER parser);
// Before the AS of a view: up to AS or a semicolon.
void msViewHeaderSkip(pANTLR3_PARSER parser);
// After a parameter's name: passes over its type, default and markers and returns the range node over
// them (an AS between name and type included; at the end of the input the last token alone); none when
// nothing followed the name.
pANTLR3_BASE_TREE msParameterScope(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor);
// After RETURNS: passes over the declared type (a table type's column list as one group) and returns its
// range node; none when nothing stood before the next stop token.
pANTLR3_BASE_TREE msReturnTypeScope(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor);
// Adds an imaginary node of the type with the text to the tree (a list without parentheses gets them so).
void msAddImaginary(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_BASE_TREE tree, ANTLR3_UINT32 type,
                    const char *text);
// Whether the token just matched is the word, its whole text compared ignoring case (so [SERVER] is not
// SERVER).
int msWordWas(pANTLR3_PARSER parser, const char *word);

// The first statement of a routine or trigger body by the run of ELSE ahead and the token after it: taken
// after an even run (none included) before an ordinary token or an odd one before the end; tried before a
// semicolon; else skipped.
enum MsBodyForm { MS_BODY_SKIP, MS_BODY_TAKE, MS_BODY_TRY };
enum MsBodyForm msBodyForm(pANTLR3_PARSER parser);

#ifdef __cplusplus
}
#endif
