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
// Whether the word may name a function at the engine's server version: in neither its reserved words nor
// its words that may not name one (no engine: no).
bool is_function_name(KParser *engine, const char *word);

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
    PG_IDENTIFIER,         // the fourteen tokens that may stand as a name
    PG_FLOW_START,         // IF, CASE, a label, LOOP, WHILE, FOR: a flow-control block
    PG_QUERY_START,        // WITH, LPAREN, SELECT
    PG_ELEM_START,         // the 33 tokens that can begin an expression element
    PG_ITEM_START,         // the 30 tokens that can begin a select item (WITH aside)
    PG_COLUMN_START,       // what can begin a column reference
    PG_EXPR_REF_START,     // what can begin an expression as a select item
    PG_STEP_START,         // what can begin a further step of an expression: an operator or an element
    PG_OPERATOR,           // the binary operators and COLON (of ::)
    PG_SELECT_EXPR_FOLLOW, // what may follow a select item
    PG_COLUMN_FOLLOW,      // what may follow the name of a column reference
    PG_ALIAS_START,        // AS and the identifier tokens but WITH (which a trial decides)
    PG_SET_OPERATOR,       // UNION, INTERSECT, EXCEPT
    PG_JOIN_FOLLOW,        // what may follow a join (the join words aside)
    PG_FROM_ELEM_FOLLOW,   // what may follow a FROM element (the join words aside): ON and USING too
    PG_WHERE_FOLLOW,       // what may follow a WHERE clause
    PG_GROUP_FOLLOW,       // what may follow a GROUP BY clause
    PG_HAVING_FOLLOW,      // what may follow a HAVING clause
    PG_ORDER_FOLLOW,       // what may follow an ORDER BY clause
    PG_ORDER_DIRECTION,    // ASC, DESC, USING after an ordering item
    PG_LIMIT_FOLLOW,       // what may follow a LIMIT or OFFSET clause
    PG_WINDOW_FOLLOW,      // what may follow a WINDOW clause
    PG_WITH_QUERY_FOLLOW,  // what may follow a common table expression
    PG_FUNC_NAME_WORD,     // the join words and RESERVED, which name a stored function as one token
    PG_BODY,               // the literals that hold a function's body
    PG_PARAM_END,          // what ends a parameter: SEMICOLON, COMMA, RPAREN, the end of input
    PG_DECLARATION_START,  // the identifier tokens that begin another declaration at once
    PG_EXPR_START,         // what begins the condition after ELSIF or WHEN in a statement list
    PG_CLASS_COUNT
};
int pgIs(enum PgTokenClass tokenClass, ANTLR3_UINT32 type);

// After an operator's first token: the operator characters written right after it belong to the same
// operator (the server's own operators such as |>>, &<, <-> and ->>), as the server reads them: a
// trailing + or - only when one of ~ ! ? % ^ & | is in it. Passed over; also inside trials.
void pgPassOperatorRun(pANTLR3_PARSER parser);

// Parser: whether the engine's server version is at least version (no engine: never).
int pgVersionAtLeast(pANTLR3_PARSER parser, int version);
// Whether the k-th token (-1: the one just matched) is a word of that text, in any letter case.
int pgWordAt(pANTLR3_PARSER parser, int k, const char *word);
// Whether the BEGIN at LA(1) starts a transaction (BEGIN; BEGIN WORK, TRANSACTION or a transaction mode),
// which is no block.
int pgBeginsTransaction(pANTLR3_PARSER parser);
// Whether the text parsed is a function's or a DO statement's body, where DECLARE always opens a block.
int pgParsesBody(pANTLR3_PARSER parser);

// Whether the token at k is a word of that text, whatever its token type.
// Whether the word at LA(1) names a parameter: false when it and what follows begin a type.
int pgParameterNameAhead(pANTLR3_PARSER parser);
int pgTextAt(pANTLR3_PARSER parser, int k, const char *word);
// Whether the name just matched may name a function (is_function_name).
int pgFunctionNameMatched(pANTLR3_PARSER parser);

// The statement lists after THEN (IF, ELSIF), after a WHEN's THEN, and of a block, an ELSE part or a
// loop (up to END): whether the next tokens take another statement, leave the list, or fit nothing.
enum PgList { PG_LIST_IF, PG_LIST_ELSEIF, PG_LIST_WHEN, PG_LIST_BODY };
enum PgListStep { PG_STEP_MORE, PG_STEP_LEAVE, PG_STEP_NO_ALT };
enum PgListStep pgListStep(pANTLR3_PARSER parser, enum PgList list);
// The rule and message of a list's no-viable-alternative error.
const char *pgListRule(enum PgList list);
const char *pgListLoopback(enum PgList list);
// Whether a CASE statement's selector comes next: an expression start, END only when END CASE does not
// close an empty CASE.
int pgCaseSelectorAhead(pANTLR3_PARSER parser);
// Whether a declaration's first word begins a variable's type: a reserved word but BINARY, or a word
// none of INSENSITIVE, NO, SCROLL and CURSOR.
int pgVariableTypeStart(pANTLR3_PARSER parser);
// Whether options stand before a cursor's word: yes, no, or three words that a trial decides.
enum PgCursorOptions { PG_OPTIONS_NO, PG_OPTIONS_YES, PG_OPTIONS_TRY };
enum PgCursorOptions pgCursorOptionsAhead(pANTLR3_PARSER parser);

// Which rule a CREATE that is no CREATE TABLE goes to, by the tokens after it.
enum PgCreateKind { PG_CREATE_NONE, PG_CREATE_FUNCTION, PG_CREATE_VIEW, PG_CREATE_OTHER };
enum PgCreateKind pgCreateKind(pANTLR3_PARSER parser);

// Whether the next tokens open a query: one or more LPAREN from LA(k), then SELECT or WITH.
int pgQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k);
// Whether the parenthesised query at LA(1) is a whole select item: an item end or an alias after it
// (WITH, which only a trial tells from WITH DATA, counts as an alias).
int pgQueryItemAhead(pANTLR3_PARSER parser);
// Whether VALUES and its first row's parenthesis stand at k: rows of values, a query.
int pgValuesAt(pANTLR3_PARSER parser, int k);
// PL/pgSQL's PERFORM query: its word becomes the SELECT the query leaves out, so that the statement reads
// as a plain query.
void pgPerformAsSelect(pANTLR3_PARSER parser);
// Whether RETURN QUERY and a query, or RETURN and a parenthesised query, follow.
int pgReturnQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run);
// Where the body literal of a DO statement stands: after DO, or after DO LANGUAGE name.
int pgDoBodyAt(pANTLR3_PARSER parser);

// The alternative of an expression element the next tokens choose. Inside a CASE (caseEnds) a KEY_END
// that is no call ends the expression.
enum PgElemForm {
    PG_ELEM_NONE,
    PG_ELEM_SIGN,
    PG_ELEM_QUERY,
    PG_ELEM_PAREN,
    PG_ELEM_QUANTIFIED_QUERY, // [NOT] EXISTS, ALL, ANY or SOME before a parenthesised query
    PG_ELEM_QUANTIFIED_ARRAY, // ALL before one parenthesised expression (an array)
    PG_ELEM_IN_QUERY,
    PG_ELEM_IN_LIST,
    PG_ELEM_CALL,
    PG_ELEM_CASE,
    PG_ELEM_NAME,
    PG_ELEM_STAR,
    PG_ELEM_QUALIFIERS,
    PG_ELEM_CAST,
    PG_ELEM_STRINGS,
    PG_ELEM_INTEGER,
    PG_ELEM_FLOAT,
    PG_ELEM_BITS,
    PG_ELEM_NOT,
    PG_ELEM_DEFAULT,
    PG_ELEM_OR,
    PG_ELEM_RESERVED
};
enum PgElemForm pgElemForm(pANTLR3_PARSER parser, struct KgsQueryRun *run, int caseEnds);

// The form of a column reference the next tokens choose: the qualifiers read over, then the token that
// ends them.
enum PgColumnForm { PG_COLUMN_NONE, PG_COLUMN_NAME, PG_COLUMN_STAR };
enum PgColumnForm pgColumnForm(pANTLR3_PARSER parser);

// Whether a join comes next: a join keyword, or the word FULL before JOIN or OUTER JOIN (the second).
int pgJoinAhead(pANTLR3_PARSER parser);
int pgFullJoinAhead(pANTLR3_PARSER parser);
// Whether a function call's head comes next: a name or a reserved word right before LPAREN.
int pgCallAhead(pANTLR3_PARSER parser);

// Whether a LIMIT or OFFSET clause a query block may take comes next.
int pgLimitAhead(pANTLR3_PARSER parser);

// What INSERT takes after its table, by the tokens ahead (a column list read over to its end): rows of
// values, a query, or DEFAULT VALUES.
enum PgInsertForm { PG_INSERT_NONE, PG_INSERT_VALUES, PG_INSERT_QUERY, PG_INSERT_DEFAULT };
enum PgInsertForm pgInsertForm(pANTLR3_PARSER parser);
// Whether the parenthesis ahead opens a column list rather than a query (WITH a name when a comma, a
// parenthesis or a subscript follows it).
int pgInsertColumnsAhead(pANTLR3_PARSER parser);
// Whether an alias follows UPDATE's table: AS or a name, a plain word only when the word SET and the start
// of an assignment follow it.
int pgUpdateAliasAhead(pANTLR3_PARSER parser);
// Whether WITH DATA or WITH NO DATA comes next.
int pgWithDataAhead(pANTLR3_PARSER parser);
// What ends an UPDATE or DELETE: nothing more, a WHERE clause, or WHERE CURRENT OF a cursor (from server
// version 8.3 on); PG_WHERE_NO_ALT for anything else.
enum PgWherePart { PG_WHERE_NO_ALT, PG_WHERE_END, PG_WHERE_CLAUSE, PG_WHERE_CURRENT_OF };
enum PgWherePart pgWherePart(pANTLR3_PARSER parser);

// A saved flag restored when the scope that set it ends, however the rule returns.
struct PgFlagScope
{
    int *flag;
    int saved;
};
struct PgFlagScope pgSetFlag(int *flag, int value);
void pgRestoreFlag(struct PgFlagScope *scope);

// Stop sets of the rules' recovery passes.
enum PgStopSet {
    PG_STOP_STATEMENT,   // SEMICOLON, KEY_LOOP: where a statement ends
    PG_STOP_BLOCK,       // after an error in a query block: the set operators, SEMICOLON
    PG_STOP_ITEM,        // the first pass after an error in a select item
    PG_STOP_ITEM2,       // the second: the same with LPAREN
    PG_STOP_CASE,        // the first pass after an error in a CASE or a WHEN branch
    PG_STOP_CASE2,       // the second: without WITH, with LPAREN
    PG_STOP_FROM,        // after an error in a FROM element, a join or its condition
    PG_STOP_WHERE,       // after an error in a WHERE clause: what may follow it
    PG_STOP_GROUP,       // the first pass after an error in a GROUP BY clause: what may follow it
    PG_STOP_GROUP2,      // the second and third: the same without RPAREN
    PG_STOP_HAVING,      // after an error in a HAVING clause: what may follow it
    PG_STOP_ORDER,       // both passes after an error in an ORDER BY clause: what may follow it
    PG_STOP_LIMIT,       // both passes after an error in a LIMIT or OFFSET clause: what may follow it
    PG_STOP_WINDOW,      // both passes after an error in a WINDOW clause: what may follow it
    PG_STOP_FRAME,       // the rest of a window definition (a frame): RPAREN, SEMICOLON, a clause word
    PG_STOP_WITH_SKIP,   // after a common table expression's query: a query, a list or a statement's end
    PG_STOP_WITH,        // both passes after an error in a common table expression
    PG_STOP_WITH_COLS,   // after an error in its column names: AS, LPAREN, SEMICOLON
    PG_STOP_TABLE,       // CREATE TABLE's definitions and options: up to SELECT or SEMICOLON
    PG_STOP_ASSIGN,      // a refused column list of an assignment: up to EQUAL or SEMICOLON
    PG_STOP_BODY,        // a function's header up to its body: the literals, SEMICOLON
    PG_STOP_SEMICOLON,   // SEMICOLON alone
    PG_STOP_LOOP_SOURCE, // a FOR loop's source other than a query: KEY_LOOP, SEMICOLON
    PG_STOP_COUNT
};
// Consumes up to the set (outside trial parses, and with no error pending), without the runtime's
// recovery.
void pgSkipTo(pANTLR3_PARSER parser, enum PgStopSet set);
// Whether the next token is the verb of a data-changing statement: INSERT, or the word UPDATE or DELETE.
int pgChangeVerbAhead(pANTLR3_PARSER parser);
// After a common table expression's query: consumes up to a query, a list, a statement's end or a
// data-changing statement's verb, as pgSkipTo does.
void pgSkipWithQueryRest(pANTLR3_PARSER parser);
// Consumes the rest of a window definition up to RPAREN or SEMICOLON, in trial parses too (no error
// pending); always 1.
int pgSkipFrame(pANTLR3_PARSER parser);
// A function's tail after its body: up to SEMICOLON outside trial parses, an error pending or not.
void pgSkipTail(pANTLR3_PARSER parser);
// The rest of a parameter's type after its first token (outside trial parses): words up to a comma or a
// parenthesis, one balanced parenthesised group and the words after it.
void pgSkipParameterType(pANTLR3_PARSER parser);
// A return type's tokens up to AS, a LANGUAGE word or the statement's end (outside trial parses): whether
// any was consumed.
int pgSkipReturnType(pANTLR3_PARSER parser);
// Reports the pending error and clears it where it stands, so that the rule goes on.
void pgReportNow(pANTLR3_PARSER parser);
// One recovery pass to the set (report, skip, the runtime's recovery).
void pgRecoverPass(pANTLR3_PARSER parser, enum PgStopSet set);
// A select item's recovery: a pass to the item's stop set, then, unless it stopped on a member outside the
// parentheses it skipped into, a pass to the same set with LPAREN.
void pgRecoverItem(pANTLR3_PARSER parser);
// Reports the pending error, skips to the set and clears the error, so that the rule goes on there.
void pgReportAndSkip(pANTLR3_PARSER parser, enum PgStopSet set);
// The element rule's recovery: report, skip to an operator or a clause token; the runtime's recovery
// clears the error only at an operator, else it stays pending for the callers.
void pgRecoverElement(pANTLR3_PARSER parser);
// Passes over the rest of a type inside CAST (its modifiers and subscripts) up to the closing RPAREN.
void pgSkipToCastEnd(pANTLR3_PARSER parser);

// After an alias: a balanced parenthesised list (a column alias list) is consumed whole; an unbalanced
// one up to the next semicolon or the end of the input.
void pgSkipAliasList(pANTLR3_PARSER parser);
// Passes over the subscripts and slices after an element ([i], [1:2], [], ARRAY[...]) and a field of a
// parenthesised one ((r).f, (r).*); always 1, so that trials pass over them too.
int pgSkipSubscripts(pANTLR3_PARSER parser);
// Passes over WITHIN GROUP (...) and FILTER (...) after a call's arguments; always 1.
int pgSkipCallTail(pANTLR3_PARSER parser);
// Whether the FROM at LA(1) is a word of the call's arguments it stands in: those of EXTRACT, SUBSTRING,
// TRIM or OVERLAY, none taken at their level yet.
int pgFromInCall(pANTLR3_PARSER parser);
// Whether OVER ( at LA(1) opens a window definition still being typed: its parenthesis is not closed
// before a SEMICOLON or the end. The query after it keeps its clauses, the definition ending before them.
int pgWindowLeftOpen(pANTLR3_PARSER parser);
// DISTINCT FROM after IS or IS NOT.
int pgDistinctFromAhead(pANTLR3_PARSER parser);
// Passes over an INSERT's conflict clause up to RETURNING or the statement's end; always 1.
int pgSkipConflict(pANTLR3_PARSER parser);
// After an LPAREN just matched: the rest of its balanced group, or up to SEMICOLON (outside trial parses).
void pgSkipGroupRest(pANTLR3_PARSER parser);

#ifdef __cplusplus
}
#endif
