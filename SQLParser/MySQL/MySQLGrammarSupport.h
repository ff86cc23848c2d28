#pragma once

// What the actions and predicates of MySQL.g call beyond the shared grammar helpers: the version gates
// and the word rule of the lexer, the token classes of the MySQL vocabulary, the statement and element
// choices, and the stop sets of the recovery passes. The generated lexer and parser are C; these
// helpers have C linkage.

#include "SQLParser/GrammarSupport.h"

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

// The names of the token types 0 to 184 by number (defined by the generated parser).
extern pANTLR3_UINT8 MySQLParserTokenNames[];

// The type of the word just matched: IDENT when non-ASCII characters go on (then consumed), RESERVED
// when the engine lists the word as reserved for its version, else IDENT.
ANTLR3_UINT32 myWordType(pANTLR3_LEXER lexer);

// Token classes.
enum MyTokenClass {
    MY_OPERATOR,            // the nineteen binary operators
    MY_IDENTIFIER,          // what may stand as a name
    MY_EXPR_START,          // the 28 tokens that can begin an expression
    MY_SELECT_OPTION,       // DISTINCT, SQL_CACHE and the other select options
    MY_SELECT_GROUP_START,  // what begins the list after SELECT: an option or an expression
    MY_SELECT_EXPR_FOLLOW,  // what may follow a select expression
    MY_JOIN_WORD,           // the seven join keywords: a further link of a join starts at one
    MY_JOIN_FOLLOW,         // what may follow a join link or a join condition
    MY_TABLE_START,         // what begins a table reference: a name or DUAL
    MY_TABLE_ELEM_FOLLOW,   // what may follow a table element
    MY_HINT_FOLLOW,         // what may follow an index hint
    MY_WHERE_FOLLOW,        // what may follow a WHERE clause: a later clause, UNION, RPAREN, SEMICOLON
    MY_GROUP_FOLLOW,        // the same after GROUP BY
    MY_HAVING_FOLLOW,       // after HAVING
    MY_ORDER_FOLLOW,        // after ORDER BY
    MY_LIMIT_FOLLOW,        // after LIMIT
    MY_PROC_FOLLOW,         // after PROCEDURE: no RPAREN
    MY_INTO_FOLLOW,         // after INTO: FROM, the locking clauses, UNION, SEMICOLON
    MY_FIELDS_OPTION_START, // TERMINATED, OPTIONALLY, ENCLOSED, ESCAPED
    MY_RETURNS_FOLLOW,      // what may follow the word RETURNS for the clause to be read
    MY_FLOW_START,          // what begins a routine's flow-control body (a reserved word: LOOP)
    MY_PARAMETER_TYPE_END,  // what ends a parameter before its type: SEMICOLON, COMMA, RPAREN, the end
    MY_CLASS_COUNT
};
int myIs(enum MyTokenClass tokenClass, ANTLR3_UINT32 type);

// Whether one or more LPAREN and then KEY_SELECT follow from LA(k).
int myQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k);
// Whether the parenthesised query at LA(1) is a whole select item: an item end or an alias after it.
int myQueryItemAhead(pANTLR3_PARSER parser);

// Whether the next tokens begin a join condition: USING, or ON before an expression that is not the
// ON DUPLICATE KEY UPDATE of an INSERT.
int myJoinConditionAhead(pANTLR3_PARSER parser);
// Whether the next tokens are an INSERT's ON DUPLICATE KEY UPDATE, which may follow a join too.
int myDuplicateKeyAhead(pANTLR3_PARSER parser);

// Whether WITH and a word after GROUP BY are its suffix (WITH ROLLUP), not an enclosing statement's WITH.
int myGroupSuffixAhead(pANTLR3_PARSER parser);

// Which form of LIMIT the next three tokens choose: 1 offset and count, 2 count and OFFSET, 3 the count
// alone, 0 none.
int myLimitForm(pANTLR3_PARSER parser);

// Whether the engine's server version reads CHARACTER SET after INTO OUTFILE: 50138 up to 50200 and
// 50404 up to 50500 (no engine: never).
int myExportCharsetVersion(pANTLR3_PARSER parser);

// Whether the engine's server version is below version (no engine: never).
int myVersionBelow(pANTLR3_PARSER parser, int version);

// Whether the engine's server version is at least version (no engine: never).
int myVersionAtLeast(pANTLR3_PARSER parser, int version);

// Whether the k-th next token's text is word, in any letter case.
int myWordAt(pANTLR3_PARSER parser, int k, const char *word);
// The nearest join, from join down its left operands, whose last child is no ON or USING condition.
pANTLR3_BASE_TREE myJoinWithoutCondition(pANTLR3_BASE_TREE join);
// Whether a WINDOW clause begins: the word WINDOW, a name, AS and "(".
int myWindowClauseAhead(pANTLR3_PARSER parser);

// Whether GROUP_CONCAT's SEPARATOR and its string follow: they end the argument before them.
int mySeparatorAhead(pANTLR3_PARSER parser);
// Whether TRIM's BOTH, LEADING or TRAILING stands first in an argument list.
int myTrimSpecAhead(pANTLR3_PARSER parser);

// Whether the token matched last is one of the words ("A|B"), in any letter case.
int myLastWordIn(pANTLR3_PARSER parser, const char *words);

// Whether an INTO target comes after INTO: OUTFILE or a word before a string, or a user variable.
int myIntoTargetAhead(pANTLR3_PARSER parser);

// Whether LOCK IN SHARE MODE comes next, the two words in any letter case.
int myLockShareAhead(pANTLR3_PARSER parser);

// The statement rule a statement's first tokens choose.
enum MyStatementKind {
    MY_STMT_NONE,     // no rule: the end of the input, or a CREATE of neither kind
    MY_STMT_FLOW,     // IF, CASE, LOOP, REPEAT, WHILE, the last three labelled or not
    MY_STMT_COMPOUND, // BEGIN, labelled or not
    MY_STMT_SELECT,
    MY_STMT_CREATE_TABLE,
    MY_STMT_CREATE_ROUTINE,
    MY_STMT_CREATE_VIEW,
    MY_STMT_CREATE_TRIGGER,
    MY_STMT_INSERT, // INSERT or REPLACE
    MY_STMT_UPDATE,
    MY_STMT_DELETE,
    MY_STMT_DO,
    MY_STMT_OTHER // passed over up to its semicolon
};
enum MyStatementKind myStatementKind(pANTLR3_PARSER parser, struct KgsQueryRun *run);

// The alternative of an expression element the next tokens choose.
enum MyElemForm {
    MY_ELEM_NONE,
    MY_ELEM_SIGN,
    MY_ELEM_QUERY,
    MY_ELEM_PAREN,
    MY_ELEM_QUANTIFIED_QUERY, // [NOT] EXISTS, ALL, ANY or SOME before a parenthesised query
    MY_ELEM_IN_QUERY,
    MY_ELEM_IN_LIST,
    MY_ELEM_CALL,
    MY_ELEM_CASE,
    MY_ELEM_IF,
    MY_ELEM_NAME,
    MY_ELEM_QUALIFIERS,
    MY_ELEM_VARIABLE,
    MY_ELEM_STRINGS,
    MY_ELEM_INTEGER,
    MY_ELEM_FLOAT,
    MY_ELEM_BITS, // x'..' and b'..' literals
    MY_ELEM_NOT,
    MY_ELEM_OR,
    MY_ELEM_DEFAULT,
    MY_ELEM_RESERVED,
    MY_ELEM_ASTERISK
};
enum MyElemForm myElemForm(pANTLR3_PARSER parser, struct KgsQueryRun *run);

// The form of a column reference the next tokens choose.
enum MyColumnForm { MY_COLUMN_NONE, MY_COLUMN_NAME, MY_COLUMN_STAR };
enum MyColumnForm myColumnForm(pANTLR3_PARSER parser);

// LA(1) is SELECT, or parentheses open a query.
int myQueryOrSelectAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run);

// The form of DELETE's table part the next tokens choose.
enum MyDeleteForm {
    MY_DELETE_NONE,
    MY_DELETE_FROM_USING,   // FROM tables USING table list
    MY_DELETE_SINGLE,       // FROM one table
    MY_DELETE_TARGETS_FROM, // tables FROM table list
};
enum MyDeleteForm myDeleteForm(pANTLR3_PARSER parser);
// Whether the word after DELETE's options stands where QUICK does (its text is tested only before
// FROM and a name: DELETE t FROM t).
int myQuickAhead(pANTLR3_PARSER parser);
// Whether ALGORITHM = word comes next: IDENT EQUAL IDENT, then IDENT or RESERVED.
int myAlgorithmAhead(pANTLR3_PARSER parser);
// Whether a block of the given first keyword comes next, after a label or not.
int myLabelledAhead(pANTLR3_PARSER parser, ANTLR3_UINT32 keyword);
// Whether a simple CASE statement's operand comes next (END may begin one: END(...)).
int myCaseOperandAhead(pANTLR3_PARSER parser);

// What the next tokens of a BEGIN ... END block begin.
enum MyBlockStep { MY_BLOCK_END, MY_BLOCK_VARIABLE, MY_BLOCK_HANDLER, MY_BLOCK_STATEMENT };
enum MyBlockStep myBlockStep(pANTLR3_PARSER parser);

// The statement lists of the flow-control blocks, and whether the next tokens take one more statement,
// end the list, or fit neither (an error of the list).
enum MyList {
    MY_LIST_THEN,     // IF ... THEN
    MY_LIST_ELSEIF,   // ELSEIF ... THEN
    MY_LIST_WHEN,     // a CASE statement's WHEN ... THEN
    MY_LIST_TO_END,   // up to END: ELSE branches, LOOP, WHILE
    MY_LIST_TO_UNTIL, // REPEAT up to UNTIL
};
enum MyListStep { MY_LIST_END, MY_LIST_MORE, MY_LIST_ERROR };
enum MyListStep myListStep(pANTLR3_PARSER parser, enum MyList list);

// The alternative of DECLARE's clause after the variables the next tokens choose.
enum MyDeclareForm { MY_DECLARE_NONE, MY_DECLARE_CONDITION, MY_DECLARE_CURSOR, MY_DECLARE_TYPE };
enum MyDeclareForm myDeclareForm(pANTLR3_PARSER parser);

// Stop sets of the rules' recovery passes.
enum MyStopSet {
    MY_STOP_STATEMENT, // SEMICOLON
    MY_STOP_ITEM,      // after an error in a select item or a CASE: clause keywords, COMMA, RPAREN, SEMICOLON
    MY_STOP_ITEM2,     // the second pass: the same with LPAREN and without WITH
    MY_STOP_BLOCK,     // after an error in a query block: UNION, SEMICOLON
    MY_STOP_JOIN,      // after an error in a join: the join keywords and the clause keywords after FROM
    MY_STOP_TABLE_ELEM, // the first pass after an error in a table element: the join stops and WITH
    MY_STOP_HINT,       // after an error in an index hint
    MY_STOP_WHERE,      // after an error in a WHERE expression: what may follow the clause
    MY_STOP_GROUP,      // the first pass after an error in a GROUP BY item
    MY_STOP_GROUP2,     // the second and third passes: without the list's own commas
    MY_STOP_HAVING,     // after an error in a HAVING expression
    MY_STOP_ORDER,      // after an error in an ORDER BY item
    MY_STOP_LIMIT,      // after an error in a LIMIT clause
    MY_STOP_PROC,       // after an error in a PROCEDURE clause
    MY_STOP_INTO,       // the first pass after an error in an INTO clause
    MY_STOP_INTO2,      // the second pass: the same without UNION
    MY_STOP_INTO_OPT,   // after an error in an INTO target
    MY_STOP_TABLE_TAIL, // CREATE TABLE's definitions and options: up to a query or the semicolon
    MY_STOP_CONDITION,  // a handler's conditions: up to a body's first keyword, LOOP or the semicolon
    MY_STOP_ROUTINE,    // a routine's characteristics, the first step: a body keyword, a reserved word
    MY_STOP_TYPE,       // a parameter's type: up to a parenthesis, a comma or the semicolon
    MY_STOP_COUNT
};
// One recovery pass to the set (report, skip, the runtime's recovery).
void myRecoverPass(pANTLR3_PARSER parser, enum MyStopSet set);
// A pass after an earlier one: nothing when the input still stands where that pass stopped, on a token of
// its set; else one pass to the set.
void myRecoverLaterPass(pANTLR3_PARSER parser, enum MyStopSet set, enum MyStopSet earlier);
// Skips to the set (outside trial parses only: the callers check).
void mySkip(pANTLR3_PARSER parser, enum MyStopSet set);
// Skips to the semicolon and gives the statement's root token its range from begin.
void mySkipToStatementEnd(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN root, ANTLR3_UINT32 begin);
// Inside parentheses: skips to the RPAREN that closes them (left for the match), or the semicolon.
void mySkipToCloseParen(pANTLR3_PARSER parser);
// A routine's characteristics: up to its body's first token (a label before it is passed over), the
// parentheses of a query body included.
void myRoutineSkip(pANTLR3_PARSER parser, struct KgsQueryRun *run);
// A parameter's type after its first token: up to a comma or the closing parenthesis, passing over one
// parenthesised group.
void myParameterTypeSkip(pANTLR3_PARSER parser);
// A function's return type: up to the first characteristic; its range node, or none when it is empty.
pANTLR3_BASE_TREE myReturnTypeSkip(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor);

// The element rule's recovery: report, skip to an operator or a clause token; the runtime's recovery
// clears the error only at an operator, else it stays pending for the callers.
void myRecoverElement(pANTLR3_PARSER parser);

#ifdef __cplusplus
}
#endif
