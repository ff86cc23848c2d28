// SQLite: tokens (reserved words by the engine's list, whitespace and comments on the hidden channel) and
// syntax trees for the code model's walker. Expressions are flat sequences closed by SCOPE nodes that
// carry text ranges; statements the grammar does not describe yet are passed over. Errors are never
// shown: every rule recovers and returns the tree built so far.
grammar SQLite;

options {
    language = C;
    tokenVocab = SQLiteVocab;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

@lexer::includes {
#include "SQLParser/SQLite/SQLiteGrammarSupport.h"
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = kgsNoDisplayError;
}

@parser::includes {
#include "SQLParser/SQLite/SQLiteGrammarSupport.h"
#define SQL_IN(tokenClass, type) sqlIs(SQL_##tokenClass, (type))
#define SQL_LIVE (BACKTRACKING == 0)
}

// The element form last worked out, by token index; the last run of parentheses looked past for a query;
// the trials' shared root.
@parser::context {
    struct KgsNesting nesting;
    ANTLR3_INT64 formIndex;
    int form;
    struct KgsQueryRun queryRun;
    struct KgsTrialRoots trialRoots;
}

@parser::apifuncs {
    RECOGNIZER->displayRecognitionError = kgsNoDisplayError;
    ctx->formIndex = -1;
    kgsForgetQueryRun(&ctx->queryRun);
    // The look-ahead helpers reach the context through the runtime parser.
    PARSER->super = ctx;
    kgsShareTrialRoots(ADAPTOR, RECOGNIZER->state, &ctx->trialRoots);
    kgsShareMarkerTokens(ADAPTOR, sqlMarkerTypes, sqlMarkerTypeCount);
}

// A failed rule keeps the tree it built: report, recover, no error node. The recovery stops at a
// semicolon it stands on, so the statements after a failed one stay.
@parser::rulecatch {
    if (HASEXCEPTION()) {
        if (!kgsFailWhileTrying(PARSER)) {
            PREPORTERROR();
            kgsRecoverBefore(PARSER, SEMICOLON);
        }
    }
}

// Trial parses: what a syntactic predicate does, called from the gated predicates so that each decision
// tries exactly the fragment its rule names (the tool would drop a syntactic predicate that a gated one
// makes look unneeded).
@parser::members {
#define SQL_STEP(call) do { call; if (FAILEDFLAG || HASEXCEPTION()) return; } while (0)
#define SQL_TOKEN(type) do { if (LA(1) != (type)) { FAILEDFLAG = ANTLR3_TRUE; return; } CONSUME(); } while (0)

struct SqlStopsTrial
{
    pSQLiteParser ctx;
    int stops;
};

static void attemptOperStep(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    if (SQL_IN(OPERATOR, LA(1)))
        SQL_STEP(ctx->expr_oper(ctx));
    SQL_STEP(ctx->expr_elem(ctx));
}
static void attemptColumnRef(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_STEP(ctx->column_ref(ctx));
}
static void attemptSelectExpr(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_STEP(ctx->select_expr(ctx));
}
// The select list after SELECT, as select_clause parses it.
static void attemptSelectList(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    while (LA(1) == KEY_DISTINCT || LA(1) == KEY_ALL)
        CONSUME();
    SQL_STEP(ctx->select_expr(ctx));
    while (LA(1) == COMMA) {
        CONSUME();
        if (SQL_IN(EXPR_START, LA(1)))
            SQL_STEP(ctx->select_expr(ctx));
    }
}
static void attemptLimitClause(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_STEP(ctx->limit_clause(ctx));
}
static void attemptTableRef(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_STEP(ctx->table_ref(ctx));
}
static void attemptParenTableList(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_TOKEN(LPAREN);
    SQL_STEP(ctx->from_comma(ctx));
    SQL_TOKEN(RPAREN);
}
static void attemptUsingColumn(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_TOKEN(KEY_USING);
    SQL_TOKEN(LPAREN);
    SQL_STEP(ctx->column_ref(ctx));
}
static void attemptExpr(void *c)
{
    struct SqlStopsTrial *trial = (struct SqlStopsTrial *)c;
    pSQLiteParser ctx = trial->ctx;
    SQL_STEP(ctx->expr(ctx, trial->stops));
}
static void attemptElseExpr(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_TOKEN(KEY_ELSE);
    SQL_STEP(ctx->expr(ctx, SQL_STOP_END));
}
static void attemptThenExpr(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_TOKEN(KEY_THEN);
    SQL_STEP(ctx->expr(ctx, SQL_STOP_END));
}
static void attemptCast(void *c)
{
    pSQLiteParser ctx = (pSQLiteParser)c;
    SQL_TOKEN(KEY_CAST);
    SQL_TOKEN(LPAREN);
    SQL_STEP(ctx->expr_elem(ctx));
    SQL_TOKEN(KEY_AS);
    SQL_STEP(ctx->name(ctx));
    SQL_TOKEN(RPAREN);
}

#define SQL_TRY_(name) kgsTry(PARSER, attempt##name, ctx)

// Whether a select-list item starts here: a compound operator only when the item parses whole.
static int sqlItemAhead(pSQLiteParser ctx)
{
    return SQL_IN(EXPR_START, LA(1)) && (!SQL_IN(COMPOUND, LA(1)) || SQL_TRY_(SelectExpr));
}

// Whether the expression stops at its caller's word: a trial with the same stops.
static int sqlExprAhead(pSQLiteParser ctx, int stops)
{
    struct SqlStopsTrial trial = {ctx, stops};
    return kgsTry(ctx->pParser, attemptExpr, &trial);
}

// The element's alternative: the look-ahead's answer, CAST before a whole cast taken first. A form
// depends on the tokens from its position on only, so one answer per position serves every decision.
static int sqlElemFormOf(pSQLiteParser ctx)
{
    pANTLR3_COMMON_TOKEN next = LT(1);
    const ANTLR3_INT64 index = next->getTokenIndex(next);
    if (index == ctx->formIndex)
        return ctx->form;
    int form = (LA(1) == KEY_CAST && SQL_TRY_(Cast)) ? SQL_ELEM_CAST : (int)sqlElemForm(PARSER);
    ctx->formIndex = index;
    ctx->form = form;
    return form;
}

// Nesting past the guard's levels (the same in every build, whatever its frames): a trial fails; a real
// parse passes over the rest of the text, so the enclosing rules end with their trees.
#define SQL_DEPTH_GUARD()                                                                                  \
    struct KgsLevel nestingLevel __attribute__((cleanup(kgsLeaveLevel))) = kgsEnterLevel(&ctx->nesting);   \
    do {                                                                                                   \
        if (kgsPastGuard(&nestingLevel, BACKTRACKING > 0)) {                                               \
            if (BACKTRACKING > 0)                                                                          \
                FAILEDFLAG = ANTLR3_TRUE;                                                                  \
            else                                                                                           \
                kgsSkipToEnd(PARSER);                                                                      \
            retval.tree = NULL;                                                                            \
            return retval;                                                                                 \
        }                                                                                                  \
    } while (0)
}

// ---------------------------------------------------------------------------------------------------
// Statements

statements
@init { ctx->nesting.levels = 0; ctx->nesting.pastGuard = 0; }
    : statement ( {LA(2) != EOF}?=> SEMICOLON statement )* SEMICOLON? EOF -> statement*
    ;

// The first tokens choose the kind; the end of the input, the kinds they refuse and a CREATE that goes on
// as neither a view nor a trigger have no alternative.
// The empty action keeps the choice inside the rule (a trigger body asks only for its END).
statement
@init { const enum SqlStatementKind kind = sqlStatementKind(PARSER); }
    : { }
      ( options {k = 1;} : {kind == SQL_STMT_SELECT}?=> select_statement
      | {kind == SQL_STMT_CREATE_TABLE}?=> create_table_statement
      | {kind == SQL_STMT_CREATE_OTHER && sqlCreateObject(PARSER) == SQL_CREATE_TRIGGER}?=> create_trigger_statement
      | {kind == SQL_STMT_CREATE_OTHER && sqlCreateObject(PARSER) == SQL_CREATE_VIEW}?=> create_view_statement
      | {kind == SQL_STMT_INSERT}?=> insert_replace_statement
      | {kind == SQL_STMT_UPDATE}?=> update_statement
      | {kind == SQL_STMT_DELETE}?=> delete_statement
      | {kind != SQL_STMT_NONE && kind != SQL_STMT_CREATE_OTHER}?=> other_statement
      // A text of comments and blanks only: no statement and no error.
      | {LA(1) == EOF && LT(-1) == NULL}?=> { } )
      {LA(1) == SEMICOLON || LA(1) == EOF}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_STATEMENT);
    }

// A statement of a kind no rule covers, or an empty one: passed over up to its semicolon.
other_statement
@init { ANTLR3_MARKER mark = 0; }
    : { if (SQL_LIVE) mark = MARK(); } . { if (SQL_LIVE) kgsPassOverStatement(PARSER, mark, SEMICOLON, 0); } ->
    ;

// ---------------------------------------------------------------------------------------------------
// CREATE TRIGGER: the name, the table (a TABLE node as a FROM list's, without alias) and the body reach
// the tree; timing, event and condition are checked only. The soft words are matched as IDENT or RESERVED
// and tested by their text.

create_trigger_statement
@init {
    SQL_DEPTH_GUARD();
    ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0;
}
    : KEY_CREATE
      ( {sqlTriggerTempAhead(PARSER)}?=> ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {sqlTempWord(LT(-1))}? )?
      ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {sqlWordReads(LT(-1), "TRIGGER")}?
      ( {LA(1) == KEY_IF}?=> KEY_IF KEY_NOT KEY_EXISTS )?
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> p=parent )? n=name
      ( {LA(1) == KEY_BEFORE}?=> KEY_BEFORE
      | {LA(1) == KEY_AFTER}?=> KEY_AFTER
      | {LA(1) == KEY_INSTEAD}?=> KEY_INSTEAD KEY_OF
      )?
      ( options {k = 1;} : {LA(1) == KEY_DELETE}?=> KEY_DELETE
      | {LA(1) == KEY_INSERT}?=> KEY_INSERT
      | {LA(1) == KEY_UPDATE}?=> KEY_UPDATE ( {LA(1) == KEY_OF}?=> KEY_OF col_list )?
      )
      KEY_ON ( {LA(1) == IDENT && LA(2) == PERIOD}?=> tp=parent )? t=name
      ( {LA(1) == KEY_FOR}?=> KEY_FOR KEY_EACH KEY_ROW )?
      ( {LA(1) == KEY_WHEN}?=> KEY_WHEN expr[SQL_STOP_BEGIN] )?
      compound_statement
      -> ^(CREATE_TRIGGER_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME $n) ^(PARENT $p?)
           ^(TABLE ^(NAME $t) ^(PARENT $tp?) ALIAS) compound_statement?)
    ;

col_list
    : name ( {LA(1) == COMMA}?=> COMMA name )*
    ;

// The body's range stays open until its END is matched (a conjured END leaves it open). A conjured
// BEGIN has no position of its own: the body begins where the next token does.
compound_statement
    : b=KEY_BEGIN^
      { if (SQL_LIVE) kgsSetOpenRange($b, $b == LT(-1) ? kgsStartOf(PARSER, $b) : kgsNextStart(PARSER)); }
      ( {LA(1) != KEY_END && LA(1) != EOF}?=> statement SEMICOLON! )*
      e=KEY_END! { if (SQL_LIVE && $e == LT(-1)) kgsSetRangeEnd($b, kgsLastStop(PARSER)); }
    ;

// ---------------------------------------------------------------------------------------------------
// CREATE VIEW and CREATE TABLE: the name and the defining query reach the tree; column definitions and
// table options are passed over.

create_view_statement
@init { ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE
      ( {sqlViewTempAhead(PARSER)}?=> ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {sqlTempWord(LT(-1))}? )?
      ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {sqlWordReads(LT(-1), "VIEW")}?
      ( {LA(1) == KEY_IF}?=> KEY_IF KEY_NOT KEY_EXISTS )?
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      KEY_AS select_statement
      -> ^(CREATE_VIEW_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME name) ^(PARENT parent?)
           select_statement?)
    ;

create_table_statement
@init { ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE
      ( {sqlSoftWord(LT(1))}?=> ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {sqlTempWord(LT(-1))}? )?
      KEY_TABLE
      ( {LA(1) == KEY_IF}?=> KEY_IF KEY_NOT KEY_EXISTS )?
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == LPAREN}?=> create_definition )?
      { sqlSkipToAs(PARSER); }
      ( {LA(1) == KEY_AS}?=> KEY_AS select_statement )?
      -> ^(CREATE_TABLE_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME name) ^(PARENT parent?)
           select_statement?)
    ;

create_definition
    : LPAREN { sqlSkipBalanced(PARSER); } RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// INSERT and REPLACE: the first token is the root and carries the statement's range; the rows or the
// query follow. Only the first row of VALUES is taken; the rows after it are read over.

insert_replace_statement
@init { ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( options {k = 1;} : {LA(1) == KEY_INSERT}?=> kir=KEY_INSERT ( {LA(1) == KEY_OR}?=> insert_update_opt )?
      | {LA(1) == KEY_REPLACE}?=> kir=KEY_REPLACE
      )
      KEY_INTO ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      insert_definition
      { if (SQL_LIVE) sqlSkipReturning(PARSER); }
      { if (SQL_LIVE) kgsSetRange($kir, begin, kgsLastStop(PARSER)); }
      -> ^($kir insert_definition?)
    ;

insert_update_opt
    : KEY_OR ( KEY_REPLACE | KEY_ROLLBACK | KEY_ABORT | KEY_FAIL | KEY_IGNORE )
    ;

// The parentheses kept are the first pair matched: the column list's when there is one.
insert_definition
@init { int columns = 0; }
    : ( options {k = 1;} :
        {sqlInsertForm(PARSER) == SQL_INSERT_VALUES}?=>
        ( {LA(1) == LPAREN}?=> cl=LPAREN col_list cr=RPAREN { columns = 1; } )?
        KEY_VALUES vl=LPAREN ev=expr_list vr=RPAREN
        ( {LA(1) == COMMA && LA(2) == LPAREN}?=> COMMA LPAREN expr_list RPAREN )*
        -> {columns}? $cl $ev $cr
        -> $vl $ev $vr
      | {sqlInsertForm(PARSER) == SQL_INSERT_QUERY}?=>
        ( {LA(1) == LPAREN && SQL_IN(IDENTIFIER, LA(2))}?=> LPAREN col_list RPAREN )? select_statement
        -> select_statement
      | {sqlInsertForm(PARSER) == SQL_INSERT_DEFAULT}?=> KEY_DEFAULT KEY_VALUES -> KEY_DEFAULT KEY_VALUES
      )
    ;

// ---------------------------------------------------------------------------------------------------
// UPDATE and DELETE: the first token is the root and carries the statement's range; the target table,
// the conflict clause and LIMIT are checked only.

update_statement
@init { ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0; }
    : u=KEY_UPDATE ( {LA(1) == KEY_OR}?=> insert_update_opt )? qualified_table_name
      KEY_SET expr_list
      // The tables of UPDATE ... FROM are read and left out of the tree.
      ( {LA(1) == KEY_FROM}?=> from_clause )?
      ( {LA(1) == KEY_WHERE}?=> where_clause )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {LA(1) == KEY_LIMIT}?=> limit_clause )?
      { if (SQL_LIVE) sqlSkipReturning(PARSER); }
      { if (SQL_LIVE) kgsSetRange($u, begin, kgsLastStop(PARSER)); }
      -> ^($u ^(KEY_SET expr_list?) where_clause? order_by_clause?)
    ;

delete_statement
@init { ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0; }
    : d=KEY_DELETE KEY_FROM qualified_table_name
      ( {LA(1) == KEY_WHERE}?=> where_clause )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {LA(1) == KEY_LIMIT}?=> limit_clause )?
      { if (SQL_LIVE) sqlSkipReturning(PARSER); }
      { if (SQL_LIVE) kgsSetRange($d, begin, kgsLastStop(PARSER)); }
      -> ^($d where_clause?)
    ;

// Parentheses and whatever they hold, nested ones paired.
balanced_parens
@init { SQL_DEPTH_GUARD(); }
    : LPAREN
      ( {LA(1) != RPAREN && LA(1) != EOF}?=>
        ( options {k = 1;} : {LA(1) == LPAREN}?=> balanced_parens | ~( LPAREN | RPAREN ) ) )*
      RPAREN
    ;

qualified_table_name
    : ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name ( {LA(1) == KEY_AS}?=> KEY_AS IDENT )?
      ( {LA(1) == KEY_INDEXED || LA(1) == KEY_NOT}?=> index_hint )?
    ;

// INDEXED BY an index, or NOT INDEXED: read and left out of the tree, so the clauses after it stay.
index_hint
    : ( {LA(1) == KEY_INDEXED}?=> KEY_INDEXED KEY_BY name
      | {LA(1) == KEY_NOT}?=> KEY_NOT KEY_INDEXED
      )
      ->
    ;

// ---------------------------------------------------------------------------------------------------
// Queries: members joined by compound operators; the statement and each plain member have a range node
// as their first child. The operators and a LIMIT after the last member leave no node.

select_statement
options { memoize = true; }
@init {
    SQL_DEPTH_GUARD();
    ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0;
}
    : select_statement_one ( {SQL_IN(COMPOUND, LA(1))}?=> union_opt select_statement_one )*
      ( {LA(1) == KEY_LIMIT}?=> limit_clause )?
      -> ^(COLLECTED_SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} select_statement_one*)
    ;

select_statement_one
options { memoize = true; }
@init { ANTLR3_UINT32 begin = 0; }
    : {sqlSelectAhead(PARSER)}?=> LPAREN select_statement RPAREN -> select_statement
    | {LA(1) == KEY_SELECT}?=> { if (SQL_LIVE) begin = kgsNextStart(PARSER); }
      select_clause
      // A query without FROM may still filter and group (SELECT 1 WHERE EXISTS (...)).
      ( {LA(1) == KEY_FROM}?=> from_clause )?
      ( {LA(1) == KEY_WHERE}?=> where_clause )?
      ( {LA(1) == KEY_GROUP}?=> group_by_clause )?
      ( {LA(1) == KEY_HAVING}?=> having_clause )?
      { if (SQL_LIVE) sqlSkipWindowClause(PARSER); }
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {LA(1) == KEY_LIMIT && LA(2) == INTEGER && SQL_TRY_(LimitClause)}?=> limit_clause )?
      -> ^(SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} select_clause from_clause? where_clause?
           group_by_clause? having_clause? order_by_clause? limit_clause?)
    // VALUES rows: a query whose VALUES is its bare select list (retyped once read); the rows leave no node.
    | {LA(1) == KEY_VALUES && LA(2) == LPAREN}?=> { if (SQL_LIVE) begin = kgsNextStart(PARSER); }
      v=KEY_VALUES { if (SQL_LIVE) $v->setType($v, KEY_SELECT); }
      LPAREN expr_list RPAREN ( {LA(1) == COMMA}?=> COMMA LPAREN expr_list RPAREN )*
      -> ^(SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} $v)
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_MEMBER);
        sqlRecoverPass(PARSER, SQL_STOP_MEMBER);
    }

union_opt
    : KEY_UNION ( {LA(1) == KEY_ALL}?=> KEY_ALL | {LA(1) == KEY_SELECT || LA(1) == LPAREN || LA(1) == KEY_VALUES}?=> )
    | KEY_INTERSECT
    | KEY_EXCEPT
    ;

subquery_ref
    : LPAREN select_statement RPAREN ( {LA(1) == KEY_AS || LA(1) == IDENT || LA(1) == STRING}?=> alias )?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// Select list: lenient while the user types (no list, a trailing or doubled comma). A compound operator
// begins an item only where the item parses whole.

select_clause
    : KEY_SELECT^
      ( {LA(1) == KEY_DISTINCT || (SQL_IN(EXPR_START, LA(1)) && (!SQL_IN(COMPOUND, LA(1)) || SQL_TRY_(SelectList)))}?=>
        ( {LA(1) == KEY_DISTINCT || LA(1) == KEY_ALL}?=> select_opt )*
        select_expr
        ( {LA(1) == COMMA}?=> COMMA! ( {sqlItemAhead(ctx)}?=> select_expr )? )*
      )?
    ;

select_opt
    : KEY_ALL | KEY_DISTINCT
    ;

// An expression when a parenthesis is the second token, a column when the whole column reference
// parses, a parenthesised query that is the whole item, else an expression (a query before an
// operator among them); then a token that may follow an item.
select_expr
    : ( options {k = 1;} : {SQL_IN(EXPR_START, LA(1)) && LA(2) == LPAREN}?=> expr_ref
      | {sqlColumnForm(PARSER) != SQL_COLUMN_NONE && SQL_TRY_(ColumnRef)}?=> column_ref
      | {sqlSelectAhead(PARSER) && sqlQueryItemAhead(PARSER)}?=> subquery_ref
      | {SQL_IN(EXPR_START, LA(1))}?=> expr_ref
      )
      {SQL_IN(ITEM_FOLLOW, LA(1)) || sqlWordClauseAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_ITEM);
        sqlRecoverLaterPass(PARSER, SQL_STOP_ITEM2, SQL_STOP_ITEM);
    }

column_ref
    : {sqlColumnForm(PARSER) == SQL_COLUMN_NAME}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == KEY_AS || LA(1) == IDENT || LA(1) == STRING}?=> alias )?
      -> ^(COLUMN ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?))
    | {sqlColumnForm(PARSER) == SQL_COLUMN_STAR}?=> ( {LA(1) == IDENT}?=> parent )? ASTERISK
      -> ^(COLUMN ^(NAME ASTERISK) ^(PARENT parent?) ALIAS)
    ;

// ---------------------------------------------------------------------------------------------------
// FROM: comma lists of left-deep joins; the FROM, ON and USING tokens carry their ranges.

// The range runs to the character before the next token (blanks and comments included).
from_clause
    : f=KEY_FROM^ { if (SQL_LIVE) kgsSetOpenRange($f, kgsStartOf(PARSER, $f)); }
      from_comma
      { if (SQL_LIVE) kgsSetRangeEnd($f, kgsBeforeNext(PARSER)); }
    ;

from_comma
options { memoize = true; }
    : from_join ( {LA(1) == COMMA}?=> COMMA^ from_join ( {LA(1) == COMMA}?=> COMMA! from_join )* )?
    ;

from_join
options { memoize = true; }
    : from_elem
      ( {SQL_IN(JOIN_WORD, LA(1))}?=> from_join_type^ from_elem
        ( {LA(1) == KEY_ON || LA(1) == KEY_USING}?=> join_condition )?
        { if (SQL_LIVE) sqlPassFullWords(PARSER); }
        {SQL_IN(JOIN_FOLLOW, LA(1)) || sqlWordClauseAhead(PARSER)}?
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_JOIN);
    }

from_join_type
    : from_join_type_? KEY_JOIN -> ^(KEY_JOIN from_join_type_?)
    ;

from_join_type_
    : KEY_NATURAL KEY_RIGHT KEY_OUTER
    | KEY_NATURAL KEY_RIGHT
    | KEY_NATURAL KEY_LEFT KEY_OUTER
    | KEY_NATURAL KEY_LEFT
    | KEY_NATURAL
    | KEY_CROSS
    | KEY_INNER
    | KEY_RIGHT KEY_OUTER
    | KEY_LEFT KEY_OUTER
    | KEY_RIGHT
    | KEY_LEFT
    ;

// A whole table reference, a parenthesised table list (with an alias when one follows), a sub-query, or
// a parenthesised table list parsed with recovery.
from_elem
options { memoize = true; }
@init { SQL_DEPTH_GUARD(); }
    : ( options {k = 1;} : {(SQL_IN(IDENTIFIER, LA(1)) || LA(1) == KEY_DUAL) && SQL_TRY_(TableRef)}?=> table_ref
      | {LA(1) == LPAREN && SQL_TRY_(ParenTableList)}?=>
        LPAREN from_comma RPAREN ( {LA(1) == KEY_AS || LA(1) == IDENT || LA(1) == STRING}?=> alias )?
      | {sqlSelectAhead(PARSER)}?=> subquery_ref
      | {LA(1) == LPAREN}?=> LPAREN! from_comma RPAREN!
      )
      { if (SQL_LIVE) sqlPassFullWords(PARSER); }
      {SQL_IN(TABLE_ELEM_FOLLOW, LA(1)) || sqlWordClauseAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_TABLE_ELEM);
        sqlRecoverPass(PARSER, SQL_STOP_JOIN);
    }

// The ON range begins with the word ON, the USING range with its opening parenthesis.
join_condition
    : ( options {k = 1;} :
        {LA(1) == KEY_ON}?=> o=KEY_ON^ { if (SQL_LIVE) kgsSetOpenRange($o, kgsStartOf(PARSER, $o)); }
        expr[0] { if (SQL_LIVE) kgsSetRangeEnd($o, kgsLastStop(PARSER)); }
      | {LA(1) == KEY_USING && SQL_TRY_(UsingColumn)}?=>
        u=KEY_USING^ { if (SQL_LIVE) kgsSetOpenRange($u, kgsNextStart(PARSER)); }
        LPAREN! column_ref ( {LA(1) == COMMA}?=> COMMA! column_ref )* RPAREN!
        { if (SQL_LIVE) kgsSetRangeEnd($u, kgsLastStop(PARSER)); }
      )
    ;
    catch [pANTLR3_EXCEPTION e] {
        // An unfinished ON condition ends where it stopped: the caret after ON stands in it.
        if (SQL_LIVE && o != NULL)
            kgsSetRangeEnd(o, kgsLastStop(PARSER));
        sqlRecoverPass(PARSER, SQL_STOP_JOIN);
        sqlRecoverPass(PARSER, SQL_STOP_JOIN);
    }

table_ref
options { memoize = true; }
    : {SQL_IN(IDENTIFIER, LA(1))}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {(LA(1) == KEY_AS || LA(1) == IDENT || LA(1) == STRING) && !sqlWordClauseAhead(PARSER)
         && !sqlFullJoinAhead(PARSER)}?=> alias )?
      ( {LA(1) == KEY_INDEXED || (LA(1) == KEY_NOT && LA(2) == KEY_INDEXED)}?=> index_hint )?
      -> ^(TABLE ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?))
    | {LA(1) == KEY_DUAL}?=> KEY_DUAL -> ^(TABLE ^(NAME KEY_DUAL) PARENT ALIAS)
    ;

// ---------------------------------------------------------------------------------------------------
// WHERE, GROUP BY, HAVING, ORDER BY and LIMIT: each clause is its keyword's node over its contents, and
// ends with a check that a later clause or the member's end follows.

where_clause
options { memoize = true; }
    : KEY_WHERE^ where_expr {sqlClauseEnds(PARSER, SQL_CLAUSE_WHERE)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_WHERE);
    }

where_expr
    : expr[0]
    ;

group_by_clause
options { memoize = true; }
    : KEY_GROUP^ KEY_BY! expr_order_list {sqlClauseEnds(PARSER, SQL_CLAUSE_GROUP)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_GROUP);
        sqlRecoverPass(PARSER, SQL_STOP_GROUP2);
        sqlRecoverPass(PARSER, SQL_STOP_GROUP2);
    }

having_clause
options { memoize = true; }
    : KEY_HAVING^ having_expr {sqlClauseEnds(PARSER, SQL_CLAUSE_HAVING)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_HAVING);
    }

having_expr
    : expr[0]
    ;

order_by_clause
options { memoize = true; }
    : KEY_ORDER^ KEY_BY! expr_order_list {sqlClauseEnds(PARSER, SQL_CLAUSE_ORDER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_ORDER);
        sqlRecoverPass(PARSER, SQL_STOP_ORDER);
    }

// ASC and DESC after an item are its direction, not a further column of it.
expr_order_list
    : expr[SQL_STOP_DIRECTION]
      ( {LA(1) == KEY_COLLATE || LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> expr_order_opt )?
      ( {LA(1) == COMMA}?=> COMMA! expr[SQL_STOP_DIRECTION]
        ( {LA(1) == KEY_COLLATE || LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> expr_order_opt )?
      )*
    ;

expr_order_opt
    : KEY_COLLATE name! ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> ( KEY_ASC | KEY_DESC ) )?
    | KEY_ASC
    | KEY_DESC
    ;

// The row count first, the offset second, in either syntax; only integers count. The empty action keeps
// the choice inside the rule: a caller enters on LIMIT alone, so a LIMIT it cannot take still fails here.
limit_clause
options { memoize = true; }
    : { }
      ( options {k = 1;} :
        {LA(2) == INTEGER && LA(3) == COMMA}?=> KEY_LIMIT o=INTEGER COMMA r=INTEGER -> ^(KEY_LIMIT $r $o)
      | {LA(2) == INTEGER && LA(3) == KEY_OFFSET}?=> KEY_LIMIT r=INTEGER KEY_OFFSET o=INTEGER -> ^(KEY_LIMIT $r $o)
      | {LA(2) == INTEGER && (LA(3) == KEY_LIMIT || LA(3) == SEMICOLON || LA(3) == RPAREN
         || SQL_IN(COMPOUND, LA(3)) || LA(3) == EOF)}?=> KEY_LIMIT INTEGER -> ^(KEY_LIMIT INTEGER)
      )
      {sqlClauseEnds(PARSER, SQL_CLAUSE_LIMIT)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_LIMIT);
        sqlRecoverPass(PARSER, SQL_STOP_LIMIT);
    }

// ---------------------------------------------------------------------------------------------------
// Expressions: no precedence; elements and operators in source order, closed by a range node.

expr_ref
@init { int aliased = 0; }
    : e=expr[0] ( {LA(1) == KEY_AS || LA(1) == IDENT || LA(1) == STRING}?=> alias { aliased = 1; } )?
      { if (SQL_LIVE && !aliased) kgsSetFlag($e.scope_node, $e.alias_candidate); }
      -> ^(EXPRESSION expr ^(ALIAS alias?))
    ;

// stops: the words (SQL_STOP_...) the caller expects after the expression, where the chain ends.
expr[int stops] returns [int alias_candidate, pANTLR3_BASE_TREE scope_node]
options { memoize = true; }
@init {
    ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0;
    $alias_candidate = 0;
    $scope_node = NULL;
}
    : l=expr_oper_list[stops]
      {
          if (SQL_LIVE && kgsHasNodes(root_0)) {
              $scope_node = kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin);
              $alias_candidate = $l.alias_candidate;
              ADAPTOR->addChild(ADAPTOR, root_0, $scope_node);
          }
      }
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
        if (SQL_LIVE)
            retval.tree = NULL;
    }

// Another step is taken only when an optional operator and a whole element parse, and not at a word
// the caller expects; the flag tells whether the last element may be an alias written without AS.
expr_oper_list[int stops] returns [int alias_candidate]
options { memoize = true; }
@init { int hadOper = 0; $alias_candidate = 0; }
    : first=expr_elem { if (SQL_LIVE) $alias_candidate = $first.alias_candidate; }
      { if (SQL_LIVE) sqlPassDistinctFrom(PARSER); }
      ( {(SQL_IN(OPERATOR, LA(1)) || SQL_IN(EXPR_START, LA(1))) && !sqlChainStops(PARSER, stops)
         && SQL_TRY_(OperStep)}?=>
        ( {SQL_IN(OPERATOR, LA(1))}?=> expr_oper { hadOper = 1; } )?
        next=expr_elem
        {
            if (SQL_LIVE) {
                pANTLR3_COMMON_TOKEN before = LT(-2);
                if ($next.alias_candidate)
                    $alias_candidate = 1;
                else
                    $alias_candidate =
                        (hadOper || (before != NULL && before->getType(before) == RESERVED)) ? 0 : 1;
                sqlPassDistinctFrom(PARSER);
            }
            hadOper = 0;
        }
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
    }

expr_list
options { memoize = true; }
@init { ANTLR3_UINT32 begin = SQL_LIVE ? kgsNextStart(PARSER) : 0; }
    : expr[0] ( COMMA! expr[0] )*
      { if (SQL_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

// The JSON operators -> and ->> arrive as MINUS and GREATER or RSHIFT: one MINUS node stands for them.
expr_oper
    : {LA(1) == MINUS && (LA(2) == GREATER || LA(2) == RSHIFT)}?=> MINUS ( GREATER! | RSHIFT! )
    | ASTERISK | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR | EQUAL
    | LESS | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT
    ;

// A sub-query stands as its SELECT tree alone: the words before it and its parentheses leave no node.
expr_elem returns [int alias_candidate]
options { memoize = true; }
@init { SQL_DEPTH_GUARD(); $alias_candidate = 0; }
    : {sqlElemFormOf(ctx) == SQL_ELEM_SIGN}?=> ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) expr_elem
    | {sqlElemFormOf(ctx) == SQL_ELEM_SUBQUERY}?=> LPAREN select_statement RPAREN -> select_statement
    | {sqlElemFormOf(ctx) == SQL_ELEM_PAREN}?=> LPAREN expr_list RPAREN
    | {sqlElemFormOf(ctx) == SQL_ELEM_QUANTIFIED}?=> ( KEY_NOT? KEY_EXISTS | KEY_ALL | IDENT )
      LPAREN select_statement RPAREN -> select_statement
    // The word is taken, then the element fails: the recovery goes on after it.
    | {sqlElemFormOf(ctx) == SQL_ELEM_QUANTIFIER}?=> ( KEY_EXISTS | KEY_ALL ) {ANTLR3_FALSE}? ->
    | {sqlElemFormOf(ctx) == SQL_ELEM_IN_SUBQUERY}?=> KEY_NOT? KEY_IN LPAREN select_statement RPAREN
      -> select_statement
    | {sqlElemFormOf(ctx) == SQL_ELEM_IN_LIST}?=> KEY_NOT? KEY_IN LPAREN expr_list RPAREN
      -> ^(IN_EXPR_LIST expr_list)
    | {sqlElemFormOf(ctx) == SQL_ELEM_CAST}?=> KEY_CAST LPAREN expr_elem KEY_AS name RPAREN -> KEY_CAST expr_elem
    | {sqlElemFormOf(ctx) == SQL_ELEM_CALL}?=> func_ref
    | {sqlElemFormOf(ctx) == SQL_ELEM_CASE}?=> case_expr
    | {sqlElemFormOf(ctx) == SQL_ELEM_NAME}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      -> ^(NAME name) ^(PARENT parent?)
    | {sqlElemFormOf(ctx) == SQL_ELEM_QUALIFIERS}?=> parent
    | {sqlElemFormOf(ctx) == SQL_ELEM_VARIABLE}?=> VARIABLE
    // A parameter is a variable of the tree: its first token retyped once read, its name or number left out.
    | {sqlElemFormOf(ctx) == SQL_ELEM_PARAMETER}?=> ( p=QUESTION | p=COLON ) { if (SQL_LIVE) $p->setType($p, VARIABLE); }
      ( {(LA(1) == IDENT || LA(1) == INTEGER) && sqlTouchesPrevious(PARSER)}?=> ( IDENT! | INTEGER! ) )?
    | {sqlElemFormOf(ctx) == SQL_ELEM_STRINGS}?=> STRING
      ( {LA(1) == STRING}?=> STRING { if (SQL_LIVE) $alias_candidate = 1; } )*
    | {sqlElemFormOf(ctx) == SQL_ELEM_INTEGER}?=> INTEGER
    | {sqlElemFormOf(ctx) == SQL_ELEM_FLOAT}?=> FLOAT
    | {sqlElemFormOf(ctx) == SQL_ELEM_NOT}?=> KEY_NOT
    | {sqlElemFormOf(ctx) == SQL_ELEM_OR}?=> KEY_OR
    | {sqlElemFormOf(ctx) == SQL_ELEM_RESERVED}?=> RESERVED ( {LA(1) == RESERVED}?=> RESERVED )*
    | {sqlElemFormOf(ctx) == SQL_ELEM_ASTERISK}?=> ASTERISK
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverElement(PARSER);
    }

// ---------------------------------------------------------------------------------------------------
// CASE expressions: the CASE and WHEN tokens carry their construct's range; END closes the CASE, not an
// expression inside it.

case_expr
options { memoize = true; }
@init { SQL_DEPTH_GUARD(); }
    : c=KEY_CASE^ { if (SQL_LIVE) kgsSetOpenRange($c, kgsStartOf(PARSER, $c)); }
      ( {SQL_IN(EXPR_START, LA(1)) && sqlExprAhead(ctx, SQL_STOP_END)}?=> expr[SQL_STOP_END] )?
      ( {LA(1) == KEY_WHEN}?=> case_expr_when )*
      ( {LA(1) == KEY_ELSE && SQL_TRY_(ElseExpr)}?=> KEY_ELSE expr[SQL_STOP_END] )?
      ( {LA(1) == KEY_END}?=> KEY_END! )?
      { if (SQL_LIVE) kgsSetRangeEnd($c, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_CASE);
        sqlRecoverPass(PARSER, SQL_STOP_CASE2);
    }

case_expr_when
    : w=KEY_WHEN^ { if (SQL_LIVE) kgsSetOpenRange($w, kgsStartOf(PARSER, $w)); }
      expr[SQL_STOP_END]
      ( {LA(1) == KEY_THEN && SQL_TRY_(ThenExpr)}?=> KEY_THEN expr[SQL_STOP_END] )?
      { if (SQL_LIVE) kgsSetRangeEnd($w, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        sqlRecoverPass(PARSER, SQL_STOP_CASE);
        sqlRecoverPass(PARSER, SQL_STOP_CASE2);
    }

// ---------------------------------------------------------------------------------------------------
// Function calls

func_ref
options { memoize = true; }
    : {SQL_IN(IDENTIFIER, LA(1))}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name func_param
      window_tail
      -> ^(FUNCTION ^(NAME name) ^(PARENT parent?) func_param)
    | {LA(1) == RESERVED}?=> RESERVED func_param window_tail -> ^(FUNCTION ^(NAME RESERVED) PARENT func_param)
    ;

// An aggregate's FILTER (WHERE ...) and a window function's OVER (...) or OVER name are read and left
// out of the tree.
window_tail
    : ( {sqlWordReads(LT(1), "FILTER") && LA(2) == LPAREN}?=> ( {LA(1) == RESERVED}?=> RESERVED | IDENT )
        balanced_parens )?
      ( {sqlWordReads(LT(1), "OVER") && (LA(2) == LPAREN || LA(2) == IDENT)}?=>
        ( {LA(1) == RESERVED}?=> RESERVED | IDENT )
        ( options {k = 1;} : {LA(1) == LPAREN}?=> balanced_parens | IDENT ) )?
      ->
    ;

func_param
    : LPAREN ( {LA(1) == KEY_DISTINCT}?=> KEY_DISTINCT )? ( {SQL_IN(EXPR_START, LA(1))}?=> expr_list )? RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// Names: returned flat; the callers wrap them as NAME, PARENT and ALIAS.

// A keyword is no qualifier (key.a): the keyword is the name and the rest is passed over.
name
    : identifier { sqlPassKeywordQualified(PARSER); }
    ;

// The grammar's one syntactic predicate: it also makes the tool generate the memoization of the rules
// that trials re-enter.
parent
    : ( (IDENT PERIOD)=> IDENT PERIOD! )+
    ;

// Chosen on the first two tokens: AS before anything but a name or a string is an error here.
// After AS a join keyword is a name too (retyped once read).
alias
    : KEY_AS!? IDENT
    | KEY_AS!? STRING
    | KEY_AS! w=( KEY_NATURAL | KEY_LEFT | KEY_RIGHT | KEY_CROSS | KEY_INNER | KEY_OUTER )
      { if (SQL_LIVE) $w->setType($w, IDENT); }
    ;

identifier
    : IDENT | KEY_BEFORE | KEY_AFTER | KEY_INSTEAD | KEY_OF | KEY_FOR | KEY_EACH | KEY_ROW | KEY_BEGIN
    | KEY_END | KEY_REPLACE | KEY_ROLLBACK | KEY_ABORT | KEY_FAIL | KEY_IGNORE | KEY_INDEXED | KEY_BY
    | KEY_UNION | KEY_INTERSECT | KEY_EXCEPT | KEY_ASC | KEY_DESC | KEY_CAST | KEY_ELSEIF | KEY_UNTIL
    | KEY_WHILE | KEY_DO | KEY_KEY
    ;

// ===================================================================================================
// Lexer (rule order is the tie-break order: a keyword wins over a word of the same length). The
// look-ahead is upper-cased, so literals are upper case and match any case.

KEY_SELECT : 'SELECT' ;
KEY_INSERT : 'INSERT' ;
KEY_CREATE : 'CREATE' ;
KEY_FROM : 'FROM' ;
KEY_AS : 'AS' ;
KEY_DUAL : 'DUAL' ;
KEY_JOIN : 'JOIN' ;
KEY_ON : 'ON' ;
KEY_USING : 'USING' ;
KEY_ORDER : 'ORDER' ;
KEY_GROUP : 'GROUP' ;
KEY_INDEX : 'INDEX' ;
KEY_LEFT : 'LEFT' ;
KEY_RIGHT : 'RIGHT' ;
KEY_OUTER : 'OUTER' ;
KEY_INNER : 'INNER' ;
KEY_CROSS : 'CROSS' ;
KEY_NATURAL : 'NATURAL' ;
KEY_ALL : 'ALL' ;
KEY_DISTINCT : 'DISTINCT' ;
KEY_WHERE : 'WHERE' ;
KEY_WITH : 'WITH' ;
KEY_HAVING : 'HAVING' ;
KEY_LIMIT : 'LIMIT' ;
KEY_OFFSET : 'OFFSET' ;
KEY_INTO : 'INTO' ;
KEY_IN : 'IN' ;
KEY_SET : 'SET' ;
KEY_UPDATE : 'UPDATE' ;
KEY_EXISTS : 'EXISTS' ;
KEY_IF : 'IF' ;
KEY_THEN : 'THEN' ;
KEY_ELSE : 'ELSE' ;
KEY_CASE : 'CASE' ;
KEY_WHEN : 'WHEN' ;
KEY_OR : 'OR' ;
KEY_OPTION : 'OPTION' ;
KEY_TABLE : 'TABLE' ;
KEY_NOT : 'NOT' ;
KEY_COLLATE : 'COLLATE' ;
KEY_DELETE : 'DELETE' ;
KEY_DEFAULT : 'DEFAULT' ;
KEY_VALUES : 'VALUES' ;

LPAREN : '(' ;
RPAREN : ')' ;
ASTERISK : '*' ;
PERIOD : '.' ;
COMMA : ',' ;
SEMICOLON : ';' ;
SOLIDUS : '/' ;
COLON : ':' ;
PERCENT : '%' ;
QUESTION : '?' ;
EXCLAMATION : '!' ;
UNDERSCORE : '_' ;
// A closed pair of square brackets quotes a name (no doubled form inside); a lone one stays itself.
LBRACKET
    : ( '[' ( ~']' )* ']' )=> '[' ( ~']' )* ']' { $type = IDENT; }
    | '['
    ;
RBRACKET : ']' ;
PLUS : '+' ;
MINUS : '-' ;
BIT_NOT : '~' ;
BIT_AND : '&' ;
BIT_OR : '|' ;
BIT_XOR : '^' ;
AND : '&&' ;
OR : '||' ;
EQUAL : '=' ;
LESS : '<' ;
GREATER : '>' ;
LESS_EQUAL : '<=' ;
GREATER_EQUAL : '>=' ;
NOT_EQUAL : '!=' | '<>' ;
NULL_EQUAL : '<=>' ;
LSHIFT : '<<' ;
RSHIFT : '>>' ;

INTEGER : DIGIT+ ;

// An exponent only after fraction digits: 1.E3 is 1. and the word E3.
FLOAT
    : DIGIT+ '.' ( DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )? )?
    | '.' DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )?
    ;

BINARY_STRING : ( 'B' | 'b' ) '\'' ( '0' | '1' )+ '\'' ;
HEX_STRING : ( 'X' | 'x' ) '\'' ( HEX_DIGIT HEX_DIGIT )+ '\'' ;


KEY_BEGIN : B E G I N ;
KEY_END : E N D ;
KEY_ELSEIF : E L_ S E I F ;
KEY_UNTIL : U N T_ I L_ ;
KEY_WHILE : W H I L_ E ;
KEY_DO : D O ;
KEY_KEY : K E Y ;
KEY_FOR : F O R ;
KEY_BY : B Y ;
KEY_IGNORE : I G N O R E ;
KEY_ASC : A S C ;
KEY_DESC : D E S C ;
KEY_REPLACE : R E P L_ A C E ;
KEY_BEFORE : B E F O R E ;
KEY_AFTER : A F T_ E R ;
KEY_INSTEAD : I N S T_ E A D ;
KEY_OF : O F ;
KEY_UNION : U N I O N ;
KEY_INTERSECT : I N T_ E R S E C T_ ;
KEY_EXCEPT : E X C E P T_ ;
KEY_EACH : E A C H ;
KEY_ROW : R O W ;
KEY_ROLLBACK : R O L_ L_ B A C K ;
KEY_ABORT : A B O R T_ ;
KEY_FAIL : F A I L_ ;
KEY_CAST : C A S T_ ;
KEY_INDEXED : I N D E X E D ;


RESERVED : ASCII_WORD { $type = sqlWordType(LEXER); } ;

// Double quotes and back-quotes quote names; so do square brackets (see LBRACKET).
IDENT
    : '`' ( '``' | ~'`' )* '`'
    | '"' ( '""' | ~'"' )* '"'
    ;

// No backslash escape: a doubled quote stands for one.
STRING : '\'' ( '\'\'' | ~'\'' )* '\'' ;

VARIABLE
    : '@'
      ( ASCII_WORD
      | '`' ( '``' | ~'`' )* '`'
      | '"' ( '""' | ~'"' )* '"'
      | '\'' ( '\'\'' | ~'\'' )* '\''
      )
    ;

WS : ( ' ' | '\t' | '\n' | '\f' | '\r' )+ { $channel = HIDDEN; } ;

SL_COMMENT : ( '--' | '#' ) ( ~( '\n' | '\r' ) )* ( '\r'? '\n' | EOF ) { $channel = HIDDEN; } ;

ML_COMMENT : '/*' ( options {greedy = false;} : . )* '*/' { $channel = HIDDEN; } ;

// Anything else: a non-ASCII character begins a word, the rest is dropped.
ANYCHAR : . { if (kgsNonAsciiWord(LEXER)) $type = IDENT; else SKIP(); } ;

fragment LETTER : 'A'..'Z' | 'a'..'z' ;
fragment DIGIT : '0'..'9' ;
fragment HEX_DIGIT : '0'..'9' | 'A'..'F' | 'a'..'f' ;
fragment ASCII_WORD : ( '$' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' )+ ;


fragment B : 'B' | 'b' ;
fragment E : 'E' | 'e' ;
fragment G : 'G' | 'g' ;
fragment I : 'I' | 'i' ;
fragment N : 'N' | 'n' ;
fragment D : 'D' | 'd' ;
fragment L_ : 'L' | 'l' ;
fragment S : 'S' | 's' ;
fragment F : 'F' | 'f' ;
fragment U : 'U' | 'u' ;
fragment T_ : 'T' | 't' ;
fragment W : 'W' | 'w' ;
fragment H : 'H' | 'h' ;
fragment O : 'O' | 'o' ;
fragment K : 'K' | 'k' ;
fragment Y : 'Y' | 'y' ;
fragment R : 'R' | 'r' ;
fragment A : 'A' | 'a' ;
fragment C : 'C' | 'c' ;
fragment P : 'P' | 'p' ;
fragment X : 'X' | 'x' ;
fragment J : 'J' | 'j' ;
fragment M : 'M' | 'm' ;
fragment Q : 'Q' | 'q' ;
fragment V : 'V' | 'v' ;
fragment Z : 'Z' | 'z' ;
