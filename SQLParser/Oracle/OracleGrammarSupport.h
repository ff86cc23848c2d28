#pragma once

// What the actions and predicates of Oracle.g call: token classes of the Oracle vocabulary, the
// look-ahead tables of the query and expression rules, text ranges on tokens, the skipping loops and
// the recovery passes. The generated lexer and parser are C; these helpers have C linkage.

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

// The names of the 221 token types by number (defined by the generated parser).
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
    ORA_SET_FLOW_START,          // IF, CASE, LOOP, REPEAT, WHILE, FOR
    ORA_SET_CLAUSE_STOP,         // the end of a parameter, attribute or column text: COMMA, RPAREN, SEMICOLON
    ORA_SET_DECLARE_STOP,        // the end of a declaration text: BEGIN, END, SEMICOLON
    ORA_SET_CURSOR_STOP,         // before a cursor's query: IS, SEMICOLON
    ORA_SET_HEADER_STOP,         // after a program's signature or a package's name: IS, AS, SEMICOLON
    ORA_SET_VIEW_OPTION_STOP,    // before a view's query: AS, SEMICOLON
    ORA_SET_TRIGGER_HEADER_STOP, // after a trigger's clauses: WHEN, BEGIN, DECLARE, COMPOUND, SEMICOLON
    ORA_SET_DML_EVENT,           // DELETE, INSERT, UPDATE
    ORA_SET_TYPE_HEADER_STOP,    // before an object type's member list: LPAREN, SEMICOLON
    ORA_SET_METHOD_START,        // a member subprogram's modifiers: NOT, OVERRIDING ... MAP, ORDER
    ORA_SET_COUNT
};

int oraIn(enum OraTokenSet set, ANTLR3_UINT32 type);

// The engine's silent error display, for the recognizers' error hook.
void oraNoDisplayError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames);
// Nil roots of finished rules go back to the tree factory once their trees are placed, and nodes the
// factory hands out again come without a child list until they get a child.
void oraReuseNilRoots(pANTLR3_BASE_TREE_ADAPTOR adaptor);
// The imaginary node types whose nodes share one token per type (kgsShareMarkerTokens): every one but
// SCOPE, whose tokens hold the ranges and flags, and the keyword types, whose tokens are the text's.
extern const ANTLR3_UINT32 oraMarkerTypes[];
extern const int oraMarkerTypeCount;

// Loop and choice decisions of the query rules: ORA_STOP, ORA_GO_ON, or ORA_TRY (go on when the
// rule's syntactic predicate holds); ORA_ERROR: no viable alternative at the decision.
enum { ORA_STOP = 0, ORA_GO_ON = 1, ORA_TRY = 2, ORA_ERROR = 3 };
int oraSelectListLoop(pANTLR3_PARSER parser);
// Recovery where the select list's decision has no viable alternative: a comma and a clause word that
// begins no clause there are passed over, then the standard recovery runs.
void oraRecoverSelectListEnd(pANTLR3_PARSER parser);
int oraOrderListLoop(pANTLR3_PARSER parser);
int oraFromCommaLoop(pANTLR3_PARSER parser);
// Whether LPAREN (at least minParens of them) and then KEY_SELECT or KEY_WITH follow from LA(k).
int oraQueryAhead(pANTLR3_PARSER parser, int k, int minParens);
// Whether a parenthesised query follows from LA(k), possibly after ALL, ANY or SOME: the operand of a
// comparison with a sub-query.
int oraComparedQueryAhead(pANTLR3_PARSER parser, int k);
// Whether the parenthesised query at LA(1) is a whole select item: an item end, an alias or a clause of
// the query reference after it.
int oraQueryItemAhead(pANTLR3_PARSER parser);
// The token tests that choose an expression element.
enum OraElemForm {
    ORA_ELEM_QUANTIFIED_QUERY, // [NOT] EXISTS, ALL, ANY or SOME before a parenthesised query
    ORA_ELEM_IN_QUERY,         // [NOT] IN before a parenthesised query
    ORA_ELEM_IN_LIST,          // [NOT] IN (
    ORA_ELEM_OUTER_JOIN,       // a possibly qualified name and (+)
    ORA_ELEM_CALL,             // a possibly qualified name or a reserved word, then ( and no SELECT
    ORA_ELEM_NAME,             // a possibly qualified name
    ORA_ELEM_MEMBER,           // .name after a call or a group, or EXISTS / DELETE after a qualifier's period
    ORA_ELEM_TYPE_TEST         // OF after IS, NOT, MEMBER or SUBMULTISET; SET after IS [NOT] A
};
int oraElemAhead(pANTLR3_PARSER parser, enum OraElemForm form);
// Before a parse: a keyword written right after a dot is a name ("r.row", "s.table"); EXISTS and DELETE
// stay the collection methods the member rule reads.
void oraNamesAfterDots(pANTLR3_PARSER parser);
// Whether the next tokens begin a join (JOIN and a table, INNER JOIN, LEFT OUTER JOIN, NATURAL ...,
// PARTITION BY), which no expression takes as names.
int oraJoinAhead(pANTLR3_PARSER parser);
// Gives the link token the text of the dotted name matched after it (@lnk.world).
void oraJoinLinkName(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN link);
// BEFORE or AFTER opening a compound trigger's section: a word, then IS or (after EACH) ROW.
int oraTimingPointAhead(pANTLR3_PARSER parser);
// A flashback bound ends before the next token: the table's alias, or the AND after a lower bound.
int oraFlashbackBoundEnds(pANTLR3_PARSER parser, int lower);
// A token ahead that ends the query read next though its rules could take it as a name (at bracket depth 0,
// before the semicolon): in a cursor's query, the block's BEGIN written after a dot where no query goes on
// with the word after it (the last cursor of a declare section being typed); in an OPEN FOR's query, the
// USING of its bind list. Hold stands the token in as a semicolon while the query is read and gives it,
// or null; Release makes it itself again.
enum OraQueryStop { ORA_STOP_BLOCK_BEGIN, ORA_STOP_USING };
pANTLR3_COMMON_TOKEN oraQueryStopHold(pANTLR3_PARSER parser, enum OraQueryStop stop);
void oraQueryStopRelease(pANTLR3_COMMON_TOKEN held, enum OraQueryStop stop);
// 1: the name form of a column reference, 2: the star form, 0: neither.
int oraColumnForm(pANTLR3_PARSER parser);
int oraTableStarts(pANTLR3_PARSER parser);
int oraTableAlias(pANTLR3_PARSER parser);
int oraParenListAlias(pANTLR3_PARSER parser);
// condition: the expression is a join's ON condition.
int oraExprAlias(pANTLR3_PARSER parser, int condition);
// ANY or SOME, in any letter case.
int oraAnyOrSome(pANTLR3_COMMON_TOKEN token);

// The statement a statement begins with (after its labels), by its first tokens.
enum OraStatementKind {
    ORA_STMT_NONE, // the end of the input
    ORA_STMT_FLOW,
    ORA_STMT_BLOCK,
    ORA_STMT_QUERY,
    ORA_STMT_CREATE,
    ORA_STMT_PROGRAM, // PROCEDURE or FUNCTION without CREATE
    ORA_STMT_DECLARE,
    ORA_STMT_INSERT,
    ORA_STMT_UPDATE,
    ORA_STMT_DELETE,
    ORA_STMT_OPEN_FOR,
    ORA_STMT_FORALL, // FORALL whose INSERT, UPDATE or DELETE follows its header before any ";"
    ORA_STMT_OTHER
};
enum OraStatementKind oraStatementKind(pANTLR3_PARSER parser);
// Inside a FORALL's header: whether LA(1) begins the statement it runs.
int oraForallBodyStart(pANTLR3_PARSER parser);
// Which CREATE rule the tokens after KEY_CREATE (LA(1)) choose.
enum OraCreateKind {
    ORA_CREATE_NONE,
    ORA_CREATE_TABLE,
    ORA_CREATE_PROGRAM,
    ORA_CREATE_PACKAGE,
    ORA_CREATE_VIEW,
    ORA_CREATE_TRIGGER,
    ORA_CREATE_TYPE,
    ORA_CREATE_TYPE_BODY
};
enum OraCreateKind oraCreateKind(pANTLR3_PARSER parser);
// The statement lists whose end looks past the next token.
enum OraBody { ORA_BODY_IF, ORA_BODY_ELSIF, ORA_BODY_WHEN };
// Before a statement of such a list: ORA_GO_ON (another statement), ORA_STOP or ORA_ERROR.
int oraBodyLoop(pANTLR3_PARSER parser, enum OraBody body);
// Before a declaration of a DECLARE block: ORA_GO_ON, ORA_STOP (at its BEGIN) or ORA_ERROR.
int oraDeclareLoop(pANTLR3_PARSER parser);
// Whether a program's IS or AS part takes another declaration.
int oraProgramDeclareLoop(pANTLR3_PARSER parser);
// The alternative of one declaration.
enum OraDeclareItem {
    ORA_DECL_NONE, // no viable alternative
    ORA_DECL_PRAGMA,
    ORA_DECL_PROGRAM,
    ORA_DECL_CURSOR,
    ORA_DECL_VARIABLE,
    ORA_DECL_ANY
};
enum OraDeclareItem oraDeclareItem(pANTLR3_PARSER parser);
// A trigger's body by the tokens after its header.
enum OraTriggerBody {
    ORA_TRIGGER_NONE,
    ORA_TRIGGER_DECLARE,
    ORA_TRIGGER_BLOCK,
    ORA_TRIGGER_COMPOUND,
    ORA_TRIGGER_OTHER, // passed over as a statement no rule covers
    ORA_TRIGGER_ERROR  // COMPOUND and no TRIGGER
};
enum OraTriggerBody oraTriggerBody(pANTLR3_PARSER parser);
// Whether a trigger's timing and events begin here: BEFORE or AFTER and an event, INSTEAD OF, FOR and a
// DML event.
int oraTriggerEventAhead(pANTLR3_PARSER parser);
// Whether a REFERENCING item follows: OLD, NEW or PARENT, [AS], a name.
int oraReferencingItem(pANTLR3_PARSER parser);
// Whether a CASE statement has a selector expression.
int oraCaseSelector(pANTLR3_PARSER parser);
// Whether the next tokens begin the conditional form of a multi-table INSERT: [ALL | FIRST] WHEN.
int oraInsertConditional(pANTLR3_PARSER parser);
// Whether a view column entry's first word begins a constraint: CONSTRAINT, PRIMARY, FOREIGN, REFERENCES.
int oraConstraintWord(pANTLR3_COMMON_TOKEN token);
// Whether a token reads word, in any letter case.
int oraWordIs(pANTLR3_COMMON_TOKEN token, const char *word);

// Text positions: offsets from the first character of the text.
ANTLR3_UINT32 oraNextStart(pANTLR3_PARSER parser);
ANTLR3_UINT32 oraStartOf(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN token);
ANTLR3_UINT32 oraLastStop(pANTLR3_PARSER parser);
// A SCOPE node ranging from begin to the end of the token consumed last.
pANTLR3_BASE_TREE oraScopeNode(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor, ANTLR3_UINT32 begin);
// The tree of a query that began at the token index mark, or none when it read no token there (IS or AS
// with nothing after it): a query that is not in the text leaves no node.
pANTLR3_BASE_TREE oraQueryRead(pANTLR3_PARSER parser, ANTLR3_MARKER mark, pANTLR3_BASE_TREE query);
// The same for a program, open at its end when its body block (null: none) never reached its END: the
// text ends inside the program, so the caret at the end is in its scope.
pANTLR3_BASE_TREE oraProgramScopeNode(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor,
                                      ANTLR3_UINT32 begin, pANTLR3_BASE_TREE body);
void oraSetRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start, ANTLR3_UINT32 end);
void oraSetOpenRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start);
void oraSetRangeEnd(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 end);
void oraSetFlag(pANTLR3_BASE_TREE scope, int flag);
// The end of a FROM clause: the character before the next token, or start when no token follows.
ANTLR3_UINT32 oraFromEnd(pANTLR3_PARSER parser, ANTLR3_UINT32 start);
// The end of a condition begun at keyword, the recognizer's error count then being errors: its last
// token, or, while it is still being written (nothing after the keyword, or an error inside), the
// character before the next token (the end of the text when none follows), so that the caret after a
// keyword or an operator just typed is in it.
ANTLR3_UINT32 oraConditionEnd(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN keyword, ANTLR3_UINT32 errors);
ANTLR3_UINT32 oraErrorCount(pANTLR3_PARSER parser);

// After a STRING or RESERVED element: takes the tokens of the same type that follow directly, one
// node each (outside trial parses; inside them it only consumes).
void oraTakeRun(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_BASE_TREE root,
                ANTLR3_UINT32 type);

// Consumes every token up to the end of the input.
void oraSkipToEnd(pANTLR3_PARSER parser);

// Skipping (outside syntactic predicates only). None consumes the token of the set it stops at, and
// none goes past the end of the input.
void oraSkipUntil(pANTLR3_PARSER parser, enum OraTokenSet set);
// Balanced skip: passes over tokens up to one of the set outside parentheses; a parenthesised group is
// passed whole, whatever it holds, except that a SEMICOLON ends even an unbalanced group (the skip then
// stops there when SEMICOLON is in the set, which every caller's set holds). Answers whether it consumed.
int oraBalancedSkip(pANTLR3_PARSER parser, enum OraTokenSet set);
// After a program's signature: options up to IS, AS or SEMICOLON, an AS of SELF AS RESULT included.
void oraSkipProgramOptions(pANTLR3_PARSER parser);
// A RETURN clause's type: up to IS, AS, SEMICOLON or an option word (AUTHID, DETERMINISTIC, ...), in an
// object type (inType) up to IS, AS, COMMA, RPAREN, SEMICOLON or EXTERNAL; groups passed whole, SELF AS
// RESULT kept; *begin gets the type's start. Answers whether it consumed.
int oraSkipReturnType(pANTLR3_PARSER parser, int inType, ANTLR3_UINT32 *begin);
// A declaration or attribute text after its name: the balanced skip to the set, a CASE expression passed
// to its END; *begin gets its start.
int oraSkipText(pANTLR3_PARSER parser, enum OraTokenSet set, ANTLR3_UINT32 *begin);
// After a WITH query's parentheses: passes over its SEARCH and CYCLE clauses (their key lists too).
void oraSkipSearchAndCycle(pANTLR3_PARSER parser);
// Whether a member of an object type body is a subprogram (else it is passed over as a statement).
int oraTypeBodyMethod(pANTLR3_PARSER parser);
// Before a program's body: up to SELECT, INSERT, CREATE, BEGIN, a flow-control word or SEMICOLON.
void oraSkipToBody(pANTLR3_PARSER parser);
// An error logging clause after LOG: up to SELECT, INTO, an LPAREN before SELECT, SEMICOLON, or an
// LPAREN met at the start of a pass; groups met on the way are passed whole.
void oraSkipErrorLogging(pANTLR3_PARSER parser);
// A table's body after its name, up to SEMICOLON or an AS outside parentheses that a query follows
// (or that follows the name directly).
void oraSkipTableBody(pANTLR3_PARSER parser);
// The start of the next token when it has a place in the text (char position in line not -1).
int oraDeclarationStart(pANTLR3_PARSER parser, ANTLR3_UINT32 *begin);
// A SCOPE node from begin to the last consumed token when have is set and the range is long enough:
// its end past begin (strict) or not before it; null otherwise.
pANTLR3_BASE_TREE oraTextScope(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor, int have,
                               ANTLR3_UINT32 begin, int strict);
// After one token was matched from mark: when it was a SEMICOLON, back to the mark.
void oraRewindOverSemicolon(pANTLR3_PARSER parser, ANTLR3_MARKER mark);
// The same for a COMMA, RPAREN or SEMICOLON.
void oraRewindOverClauseEnd(pANTLR3_PARSER parser, ANTLR3_MARKER mark);
// A statement no rule covers: nothing for ";", else up to the next ";".
void oraRandomStatementRest(pANTLR3_PARSER parser, ANTLR3_MARKER mark);
// Up to the RPAREN that closes no nested LPAREN, a SEMICOLON or the end.
void oraSkipParenContents(pANTLR3_PARSER parser);
// The same as a predicate, for trial parses too: always true.
int oraPassParenContents(pANTLR3_PARSER parser);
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
// A condition the expression rules cannot read: reports it and passes over it, parentheses whole, up to
// stop (THEN, LOOP) or a SEMICOLON, consuming neither.
void oraSkipCondition(pANTLR3_PARSER parser, ANTLR3_UINT32 stop);
// Whether no stop (THEN, LOOP) follows the condition at LA(1) before a SEMICOLON or the end, parentheses
// whole: the condition is the last thing typed; then the missing stop is reported. Consumes nothing.
int oraConditionOpen(pANTLR3_PARSER parser, ANTLR3_UINT32 stop);
// Whether the condition at LA(1) holds a parenthesised query before its stop (THEN, LOOP) or a
// SEMICOLON. Consumes nothing.
int oraConditionHoldsQuery(pANTLR3_PARSER parser, ANTLR3_UINT32 stop);
// Whether the chain step at LA(1) is still being typed: a parenthesis it opens is not closed before a
// SEMICOLON or the end, and no parenthesis around it closes first. Consumes nothing.
int oraChainStepOpen(pANTLR3_PARSER parser);
// Whether the FROM at LA(1) belongs to the parenthesised list it stands in: the arguments of a call whose
// syntax holds one (EXTRACT, TRIM) that has taken none yet. Any other FROM there is the query's own, the
// list left open before it. Consumes nothing.
int oraFromInParen(pANTLR3_PARSER parser);
// Whether LA(1) is the ">" of a "=>" (an EQUAL just before it, nothing between).
int oraArrowTail(pANTLR3_PARSER parser);
// A word that names a subprogram though no identifier: a reserved word, DELETE, INSERT or UPDATE.
int oraProgramWord(ANTLR3_UINT32 type);
// EDITIONABLE or NONEDITIONABLE at LA(1).
int oraEditionWord(pANTLR3_PARSER parser);

// Lexer: the type of the word just matched (IDENT or RESERVED, going on over non-ASCII characters;
// DIRECTIVE, hidden, for a conditional compilation word and what it takes with it).
ANTLR3_UINT32 oraWordType(pANTLR3_LEXER lexer);
// After a character no other rule takes: true when it began a non-ASCII word (then consumed).
int oraNonAsciiWord(pANTLR3_LEXER lexer);
// After q' or nq': consumes the quoted text up to its closing delimiter and quote (1), or to the end of
// the text when it does not close (0); -1, moving back before the quote, when no delimiter follows it.
int oraQuoteBody(pANTLR3_LEXER lexer);
// Where the lexer last looked for a ">>": from where, in a text ending where, and the first one found
// there (none: null). A text of many "<<" is then searched once, not once for each.
struct OraCloseSearch
{
    const ANTLR3_UINT8 *from;
    const ANTLR3_UINT8 *end;
    const ANTLR3_UINT8 *found;
};
// After "<<": when a ">>" follows, consumes up to it and answers true.
int oraLabelBody(pANTLR3_LEXER lexer, struct OraCloseSearch *search);
// After a blank: consumes the blanks that follow it, counting lines as the stream's own consume does.
void oraBlankRun(pANTLR3_LEXER lexer);

#ifdef __cplusplus
}
#endif
