// PostgreSQL: tokens (keywords gated by server version, reserved words by the engine's list, dollar
// quotes, whitespace and comments on the hidden channel) and syntax trees for the code model's walker.
// The statement dispatch chooses by the first tokens; statements the grammar does not describe are
// passed over. Errors are never shown: every rule recovers and returns the tree built so far.
grammar PostgreSQL;

options {
    language = C;
    tokenVocab = PostgreSQLVocab;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

@lexer::includes {
#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"
// A failed predicate leaves the rule where it stands: the match after it would consume the character.
#define PG_LEAVE_IF_FAILED                                                                                 \
    if (HASEXCEPTION())                                                                                    \
    return
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = kgsNoDisplayError;
}

@parser::includes {
#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"
#define PG_IN(tokenClass, type) pgIs(PG_##tokenClass, (type))
#define PG_LIVE (BACKTRACKING == 0)
// No failed predicate is pending: the statement heads build their root only then.
#define PG_OK (!HASEXCEPTION())
// What may follow a clause: its follow set, or the ON CONFLICT that ends an INSERT's query.
#define PG_FOLLOWS(tokenClass)                                                                             \
    (PG_IN(tokenClass, LA(1)) || (LA(1) == KEY_ON && pgWordAt(PARSER, 2, "CONFLICT")))
}

@parser::context {
    struct KgsNesting nesting;
    int caseEnds; // inside a CASE, outside any parentheses of its own: END closes its expressions
    struct KgsQueryRun queryRun;
}

@parser::apifuncs {
    RECOGNIZER->displayRecognitionError = kgsNoDisplayError;
    kgsForgetQueryRun(&ctx->queryRun);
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
// makes look unneeded). Rules a trial enters answer from the memo table when tried again at a token.
@parser::members {
#define PG_STEP(call) do { call; if (FAILEDFLAG || HASEXCEPTION()) return; } while (0)
#define PG_TOKEN(type) do { if (LA(1) != (type)) { FAILEDFLAG = ANTLR3_TRUE; return; } CONSUME(); } while (0)
#define PG_WORD(word) do { if (!pgWordAt(PARSER, 1, (word))) { FAILEDFLAG = ANTLR3_TRUE; return; } CONSUME(); } while (0)
#define PG_WORD2(word1, word2)                                                                             \
    do {                                                                                                   \
        if (!pgWordAt(PARSER, 1, (word1)) && !pgWordAt(PARSER, 1, (word2))) {                              \
            FAILEDFLAG = ANTLR3_TRUE;                                                                      \
            return;                                                                                        \
        }                                                                                                  \
        CONSUME();                                                                                         \
    } while (0)

// IF, LOOP, WHILE, FOR, a label, or CASE from server version 8.4 on.
static void attemptFlowStart(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    if (LA(1) == KEY_CASE && !pgVersionAtLeast(PARSER, 80400)) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    if (!PG_IN(FLOW_START, LA(1))) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    CONSUME();
}
static void attemptBlockStart(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    if ((LA(1) != KEY_BEGIN && LA(1) != KEY_DECLARE) || pgBeginsTransaction(PARSER)) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    CONSUME();
}
// DECLARE name [options] CURSOR ... FOR query, up to the statement's end.
static void attemptSqlCursor(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(KEY_DECLARE);
    PG_STEP(ctx->identifier(ctx));
    if (LA(1) != IDENT && LA(1) != RESERVED) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    PG_STEP(ctx->cursor_definition(ctx));
    if (LA(1) != SEMICOLON && LA(1) != EOF)
        FAILEDFLAG = ANTLR3_TRUE;
}
static void attemptBlock(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->compound_statement(ctx));
}
// Any number of opening parentheses, then SELECT, WITH or VALUES rows.
static void attemptQueryStart(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    while (LA(1) == LPAREN)
        CONSUME();
    if (LA(1) != KEY_SELECT && LA(1) != KEY_WITH && !pgValuesAt(PARSER, 1)) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    CONSUME();
}
// CREATE [[GLOBAL | LOCAL] TEMPORARY | TEMP] TABLE; GLOBAL or LOCAL is read when two words follow.
static void attemptCreateTable(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(KEY_CREATE);
    if (LA(1) == IDENT) {
        if (LA(2) == IDENT)
            PG_WORD2("GLOBAL", "LOCAL");
        PG_WORD2("TEMPORARY", "TEMP");
    }
    PG_TOKEN(KEY_TABLE);
}
static void attemptCreate(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(KEY_CREATE);
}
static void attemptInsert(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(KEY_INSERT);
}
static void attemptUpdate(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_WORD("UPDATE");
}
static void attemptDelete(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_WORD("DELETE");
}
// WITH and its queries before INSERT, UPDATE or DELETE.
static void withThenVerb(pPostgreSQLParser ctx, const char *verb)
{
    PG_STEP(ctx->with_clause(ctx));
    if (verb == NULL)
        PG_TOKEN(KEY_INSERT);
    else
        PG_WORD(verb);
}
static void attemptWithInsert(void *c)
{
    withThenVerb((pPostgreSQLParser)c, NULL);
}
static void attemptWithUpdate(void *c)
{
    withThenVerb((pPostgreSQLParser)c, "UPDATE");
}
static void attemptWithDelete(void *c)
{
    withThenVerb((pPostgreSQLParser)c, "DELETE");
}

// A parameter's mode: OUT, INOUT or VARIADIC.
static void attemptParamMode(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    if (pgWordAt(PARSER, 1, "VARIADIC")) {
        CONSUME();
        return;
    }
    PG_WORD2("OUT", "INOUT");
}
// The statement lists: one token of any type but the list's closing words (never the end of input).
#define PG_NOT_TOKENS(condition)                                                                           \
    do {                                                                                                   \
        if (LA(1) == EOF || (condition)) {                                                                 \
            FAILEDFLAG = ANTLR3_TRUE;                                                                      \
            return;                                                                                        \
        }                                                                                                  \
        CONSUME();                                                                                         \
    } while (0)
static void attemptNotEnd(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_NOT_TOKENS(LA(1) == KEY_END);
}
static void attemptNotElseifEnd(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_NOT_TOKENS(LA(1) == KEY_ELSEIF || LA(1) == KEY_END);
}
static void attemptNotElseifElseEnd(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_NOT_TOKENS(LA(1) == KEY_ELSEIF || LA(1) == KEY_ELSE || LA(1) == KEY_END);
}
static void attemptNotElseEnd(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_NOT_TOKENS(LA(1) == KEY_ELSE || LA(1) == KEY_END);
}
// The query of a FOR loop: WITH, parentheses before SELECT or WITH, CREATE, or SELECT itself.
static void attemptForQuery(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    switch (LA(1)) {
    case KEY_WITH:
    case KEY_CREATE:
    case KEY_SELECT:
        CONSUME();
        return;
    case LPAREN:
        attemptQueryStart(c);
        return;
    default:
        FAILEDFLAG = ANTLR3_TRUE;
    }
}
// A whole declaration: its name, its type or cursor, its semicolon.
static void attemptDeclaration(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->identifier(ctx));
    PG_STEP(ctx->declare_type_clause(ctx));
    PG_TOKEN(SEMICOLON);
}
// A variable's type begins with a word that begins no cursor.
static void attemptVariableType(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    if (!pgVariableTypeStart(PARSER)) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    CONSUME();
}
static void attemptBeforeCursorOpt(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->before_cursor_opt(ctx));
}
static void attemptInsensitive(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_WORD("INSENSITIVE");
}
static void attemptScrollOpt(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->scroll_opt(ctx));
}
static void attemptNoWord(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_WORD("NO");
}
// [NO] SCROLL, from server version 7.4 on.
static void attemptScrollFrom74(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    if (!pgVersionAtLeast(PARSER, 70400)) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    if (LA(1) == IDENT && LA(2) == IDENT)
        PG_WORD("NO");
    PG_WORD("SCROLL");
}

static void attemptSelectOpt(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->select_opt(ctx));
}
static void attemptSelectExpr(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->select_expr(ctx));
}
// The whole list after SELECT, an item after a comma tried whenever one can begin there.
static void attemptSelectList(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    if (LA(1) == KEY_ALL || LA(1) == KEY_DISTINCT)
        PG_STEP(ctx->select_opt(ctx));
    PG_STEP(ctx->select_expr(ctx));
    while (LA(1) == COMMA) {
        CONSUME();
        if (PG_IN(ITEM_START, LA(1)) || LA(1) == KEY_WITH)
            PG_STEP(ctx->select_expr(ctx));
    }
}
static void attemptColumnRef(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->column_ref(ctx));
}
// A column as a select item. A WITH taken as its alias that an item cannot follow begins a type's words
// instead (timestamp with time zone '...'): the item is an expression.
static void attemptSelectColumn(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->column_ref(ctx));
    if (LA(-1) == KEY_WITH && !PG_IN(SELECT_EXPR_FOLLOW, LA(1)))
        FAILEDFLAG = ANTLR3_TRUE;
}
static void attemptAlias(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->alias(ctx));
}
static void attemptTableRef(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->table_ref(ctx));
}
// A parenthesised FROM list and its alias, which a WITH begins only when a whole alias parses.
static void attemptParenFromList(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(LPAREN);
    PG_STEP(ctx->from_comma(ctx));
    PG_TOKEN(RPAREN);
    if (PG_IN(ALIAS_START, LA(1)) || (LA(1) == KEY_WITH && kgsTry(PARSER, attemptAlias, ctx)))
        PG_STEP(ctx->alias(ctx));
}
static void attemptUsingColumn(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(KEY_USING);
    PG_TOKEN(LPAREN);
    PG_STEP(ctx->column_ref(ctx));
}
// The OF list of a locking clause.
static void attemptForOf(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_WORD("OF");
    PG_STEP(ctx->identifier(ctx));
    while (LA(1) == COMMA) {
        CONSUME();
        PG_STEP(ctx->identifier(ctx));
    }
}
static void attemptIdentifier(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->identifier(ctx));
}
static void attemptWindowFunc(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->window_func(ctx));
}
static void attemptLimitClause(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->limit_clause(ctx));
}
// One further step of an expression: an optional operator, then an element.
static void attemptOperStep(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    if (PG_IN(OPERATOR, LA(1))) {
        PG_STEP(ctx->expr_oper(ctx));
        pgPassOperatorRun(PARSER);
    }
    PG_STEP(ctx->expr_elem(ctx));
    pgSkipSubscripts(PARSER);
}
static void attemptExpr(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_STEP(ctx->expr(ctx));
}
static void attemptElseExpr(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(KEY_ELSE);
    PG_STEP(ctx->expr(ctx));
}
static void attemptThenExpr(void *c)
{
    pPostgreSQLParser ctx = (pPostgreSQLParser)c;
    PG_TOKEN(KEY_THEN);
    PG_STEP(ctx->expr(ctx));
}

#define PG_TRY_(name) kgsTry(PARSER, attempt##name, ctx)
// An alias comes next: AS or a name, WITH only when a whole alias parses from it and it is not the WITH
// of WITH [NO] DATA that ends CREATE TABLE ... AS.
#define PG_ALIAS_AHEAD()                                                                                   \
    (PG_IN(ALIAS_START, LA(1)) || (LA(1) == KEY_WITH && !pgWithDataAhead(PARSER) && PG_TRY_(Alias)))
// Sets ctx->caseEnds for the rule, restored however it returns.
#define PG_CASE_ENDS(value)                                                                                \
    struct PgFlagScope caseEndsScope __attribute__((cleanup(pgRestoreFlag))) = pgSetFlag(&ctx->caseEnds, (value))

// Nesting past the guard's levels (the same in every build, whatever its frames): a trial fails; a real
// parse passes over the rest of the text, so the enclosing rules end with their trees.
#define PG_DEPTH_GUARD()                                                                                   \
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

// No alternative of a choice holds: a trial fails at once; a real parse records the error, which the rule
// handles after the next element (gated predicates that all fail would let the enclosing choice pass the
// whole alternative over instead).
#define PG_NO_VIABLE_ALT(rule)                                                                             \
    do {                                                                                                   \
        if (BACKTRACKING > 0) {                                                                            \
            FAILEDFLAG = ANTLR3_TRUE;                                                                      \
            return retval;                                                                                 \
        }                                                                                                  \
        CONSTRUCTEX();                                                                                     \
        EXCEPTION->type = ANTLR3_NO_VIABLE_ALT_EXCEPTION;                                                  \
        EXCEPTION->message = (void *)"";                                                                   \
        EXCEPTION->ruleName = (void *)(rule);                                                              \
    } while (0)
// A version gate raised as its validating predicate would be (in an action, so that the tool does not
// hoist it into the caller's choice): the error is pending for the next rule frame. Whether it failed.
static int pgRaiseBelowVersion(pPostgreSQLParser ctx, int version, const char *predicate, const char *rule)
{
    if (pgVersionAtLeast(PARSER, version))
        return 0;
    CONSTRUCTEX();
    EXCEPTION->type = ANTLR3_FAILED_PREDICATE_EXCEPTION;
    EXCEPTION->message = (void *)predicate;
    EXCEPTION->ruleName = (void *)rule;
    return 1;
}
// The trial each statement list makes before another statement.
static ANTLR3_BOOLEAN pgTryList(pPostgreSQLParser ctx, enum PgList list)
{
    switch (list) {
    case PG_LIST_IF:
        return PG_TRY_(NotElseifEnd);
    case PG_LIST_ELSEIF:
        return PG_TRY_(NotElseifElseEnd);
    case PG_LIST_WHEN:
        return PG_TRY_(NotElseEnd);
    case PG_LIST_BODY:
        break;
    }
    return PG_TRY_(NotEnd);
}
// A statement list's automaton finds no way on: as PG_NO_VIABLE_ALT, with the loop's own message.
#define PG_LIST_NO_ALT(list)                                                                               \
    do {                                                                                                   \
        if (BACKTRACKING > 0) {                                                                            \
            FAILEDFLAG = ANTLR3_TRUE;                                                                      \
            return retval;                                                                                 \
        }                                                                                                  \
        CONSTRUCTEX();                                                                                     \
        EXCEPTION->type = ANTLR3_NO_VIABLE_ALT_EXCEPTION;                                                  \
        EXCEPTION->message = (void *)pgListLoopback(list);                                                 \
        EXCEPTION->ruleName = (void *)pgListRule(list);                                                    \
    } while (0)
// A block's tree is built as it goes, so that an error keeps what was read: the root, then the block's
// range node (its end set when the block ends, however it ends).
static pANTLR3_BASE_TREE pgBlockRoot(pPostgreSQLParser ctx, pANTLR3_BASE_TREE *root, ANTLR3_UINT32 begin)
{
    if (BACKTRACKING > 0)
        return NULL;
    pANTLR3_BASE_TREE node =
        (pANTLR3_BASE_TREE)ADAPTOR->createTypeText(ADAPTOR, COMPOUND_STATEMENT, (pANTLR3_UINT8)"COMPOUND_STATEMENT");
    *root = (pANTLR3_BASE_TREE)ADAPTOR->becomeRoot(ADAPTOR, node, *root);
    pANTLR3_BASE_TREE range = kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin);
    ADAPTOR->addChild(ADAPTOR, *root, range);
    return range;
}
static void pgCloseRange(pPostgreSQLParser ctx, pANTLR3_BASE_TREE range, ANTLR3_UINT32 begin)
{
    if (range)
        kgsSetRange(range->getToken(range), begin, kgsLastStop(PARSER));
}
// A part that is missing (a function's body) or refused: reported where it stands, and the rule goes on.
static void pgReportMissing(pPostgreSQLParser ctx, const char *rule)
{
    if (BACKTRACKING > 0)
        return;
    CONSTRUCTEX();
    EXCEPTION->type = ANTLR3_NO_VIABLE_ALT_EXCEPTION;
    EXCEPTION->message = (void *)"";
    EXCEPTION->ruleName = (void *)rule;
    pgReportNow(PARSER);
}
// A word test on the token just matched, as a validating predicate.
#define PG_MATCHED(word) pgWordAt(PARSER, -1, (word))
}

// ---------------------------------------------------------------------------------------------------
// Statements

statements
@init { ctx->nesting.levels = 0; ctx->nesting.pastGuard = 0; }
    : statement ( {LA(2) != EOF}?=> SEMICOLON statement )* SEMICOLON? EOF -> statement*
    ;

// A statement ends before a semicolon, the LOOP of a FOR loop's query, or the end of the input.
statement
options { memoize = true; }
@init { pgPerformAsSelect(PARSER); }
    : ( options {k = 1;} :
        {PG_IN(FLOW_START, LA(1)) && PG_TRY_(FlowStart)}?=> flow_control_block
      // A cursor declared by the SQL command ends its statement; in a block, BEGIN follows the section.
      // A body has no such command: its DECLARE opens the block's section, whatever its declarations.
      | {LA(1) == KEY_DECLARE && !pgParsesBody(PARSER) && PG_TRY_(SqlCursor) && !PG_TRY_(Block)}?=>
        declare_cursor_statement
      | {(LA(1) == KEY_DECLARE || LA(1) == KEY_BEGIN) && PG_TRY_(BlockStart)}?=> compound_statement
      // A WITH clause before a data-changing statement is part of it.
      | {LA(1) == KEY_WITH && PG_TRY_(WithInsert)}?=> insert_statement
      | {LA(1) == KEY_WITH && PG_TRY_(WithUpdate)}?=> update_statement
      | {LA(1) == KEY_WITH && PG_TRY_(WithDelete)}?=> delete_statement
      | {(PG_IN(QUERY_START, LA(1)) || pgValuesAt(PARSER, 1)) && PG_TRY_(QueryStart)}?=> select_statement
      | {LA(1) == KEY_CREATE && PG_TRY_(CreateTable)}?=> create_table_statement
      | {LA(1) == KEY_CREATE && PG_TRY_(Create)}?=>
        ( options {k = 1;} :
          {pgCreateKind(PARSER) == PG_CREATE_FUNCTION}?=> create_stored_prog_statement
        | {pgCreateKind(PARSER) == PG_CREATE_VIEW}?=> create_view_statement
        | {pgCreateKind(PARSER) == PG_CREATE_OTHER}?=> other_statement
        | {pgCreateKind(PARSER) == PG_CREATE_NONE}?=> { PG_NO_VIABLE_ALT("statement"); } KEY_CREATE
        )
      | {pgReturnQueryAhead(PARSER, &ctx->queryRun)}?=> return_query_statement
      | {LA(1) == KEY_DO && PG_IN(BODY, LA(pgDoBodyAt(PARSER)))}?=> do_statement
      | {LA(1) == KEY_INSERT && PG_TRY_(Insert)}?=> insert_statement
      | {LA(1) == IDENT && PG_TRY_(Update)}?=> update_statement
      | {LA(1) == IDENT && PG_TRY_(Delete)}?=> delete_statement
      | {LA(1) != EOF}?=> other_statement
      // A text of comments and blanks only: no statement and no error.
      | {LA(1) == EOF && LT(-1) == NULL}?=> { }
      )
      {LA(1) == SEMICOLON || LA(1) == KEY_LOOP || LA(1) == EOF}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_STATEMENT);
    }

// PL/pgSQL's RETURN QUERY query and RETURN (query): the query's tree; what follows the parenthesised
// query is passed over.
return_query_statement
    : IDENT! ( {pgWordAt(PARSER, 1, "QUERY")}?=> IDENT! )? select_statement
      { if (PG_LIVE) pgSkipTo(PARSER, PG_STOP_STATEMENT); }
    ;

// An anonymous block: a function named by its DO, without parameters, its body parsed as a function's.
do_statement
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : d=KEY_DO ( {LA(1) == IDENT}?=> IDENT IDENT )? body ( {LA(1) == IDENT}?=> IDENT IDENT )?
      -> ^(CREATE_STORED_PROC_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME $d) PARENT body)
    ;

// A statement of a kind no rule covers, or an empty one: passed over up to its end.
other_statement
@init { ANTLR3_MARKER mark = 0; }
    : { if (PG_LIVE) mark = MARK(); } . { if (PG_LIVE) kgsPassOverStatement(PARSER, mark, SEMICOLON, KEY_LOOP); } ->
    ;

// ---------------------------------------------------------------------------------------------------
// CREATE FUNCTION: the name, its qualifiers, each parameter's name and type range, the return type's
// range and the body literal whole (the engine parses its text again). Types, options and the language
// are read over, not parsed. No trial enters the statement rules below but the declarations' type and
// cursor rules, so only those keep a memo.

create_stored_prog_statement
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE ( options {k = 1;} : {LA(1) == KEY_OR}?=> KEY_OR IDENT {PG_MATCHED("REPLACE")}? )? KEY_FUNCTION
      ( options {k = 1;} : {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )?
      func_name {pgFunctionNameMatched(PARSER)}?
      stored_prog_param
      // LANGUAGE before AS (a function with OUT parameters) begins no return type.
      ( options {k = 1;} : {LA(1) == IDENT && !pgWordAt(PARSER, 1, "LANGUAGE")}?=> return_type )?
      // A header typed without its body yet ends at its semicolon: the next statement keeps its own body.
      { pgSkipTo(PARSER, PG_STOP_BODY); }
      ( options {k = 1;} :
        {PG_IN(BODY, LA(1))}?=> body
        // LANGUAGE may stand before the body, as the server's dumps write it: then the statement ends here.
        ( options {k = 1;} : {LA(1) == IDENT}?=> IDENT {PG_MATCHED("LANGUAGE")}? )?
      | {!PG_IN(BODY, LA(1))}?=> { pgReportMissing(ctx, "create_stored_prog_statement"); }
      )
      // Options after the language, read over also when its word was another (an error, the tree kept).
      { pgSkipTail(PARSER); }
      -> ^(CREATE_STORED_PROC_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME func_name)
           ^(PARENT parent?) stored_prog_param? return_type? body?)
    ;

body
    : STRING | ESCAPE_STRING | STRING_DOLLAR
    ;

// The parameter list, flat: LPAREN, each parameter's name (when one is written) and type, COMMA, RPAREN.
// A mode leaves no node.
stored_prog_param
    : ( options {k = 1;} :
        {LA(1) == LPAREN && LA(2) == RPAREN}?=> LPAREN RPAREN
      | {LA(1) == LPAREN && !PG_IN(PARAM_END, LA(2))}?=>
        LPAREN stored_prog_param_one ( options {k = 1;} : {LA(1) == COMMA}?=> COMMA stored_prog_param_one )* RPAREN
      )
    ;

// IN is a mode when more of the parameter follows it; the first word is a name when more follows it
// that does not go on its type (int[], double precision, timestamp with time zone).
stored_prog_param_one
    : ( options {k = 1;} :
        {LA(1) == KEY_IN && !PG_IN(PARAM_END, LA(2))}?=> KEY_IN!
      | {LA(1) == IDENT && PG_TRY_(ParamMode)}?=> IDENT! {PG_MATCHED("OUT") || PG_MATCHED("INOUT") || PG_MATCHED("VARIADIC")}?
      )?
      ( options {k = 1;} : {PG_IN(IDENTIFIER, LA(1)) && !PG_IN(PARAM_END, LA(2)) && pgParameterNameAhead(PARSER)}?=> identifier )?
      datatype_for_parameter
    ;

// The type's first token, then its words up to a comma or parenthesis, one balanced parenthesised group
// (modifiers) and the words after it (subscripts, a default): DATATYPE and the type's range node.
datatype_for_parameter
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : datatype_for_parameter_ { pgSkipParameterType(PARSER); }
      -> DATATYPE {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)}
    ;

datatype_for_parameter_
    : ~( SEMICOLON | COMMA | RPAREN )
    ;

// RETURNS and the return type's range up to AS, LANGUAGE or the statement's end; none when nothing is
// written there.
return_type
@init {
    ANTLR3_UINT32 begin = 0;
    int typed = 0;
}
    : IDENT {PG_MATCHED("RETURNS")}?
      {
          if (PG_LIVE) {
              begin = kgsNextStart(PARSER);
              typed = pgSkipReturnType(PARSER);
          }
      }
      -> {typed}? RETURN_TYPE {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)}
      -> RETURN_TYPE
    ;

// ---------------------------------------------------------------------------------------------------
// PL/pgSQL blocks: declarations, BEGIN, statements, END, with the block's range node first. Each
// statement of a list is followed by its semicolon, which leaves no node.

compound_statement
@init {
    PG_DEPTH_GUARD();
    ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0;
    pANTLR3_BASE_TREE range = NULL;
}
    : { range = pgBlockRoot(ctx, &root_0, begin); }
      ( options {k = 1;} : {LA(1) == KEY_DECLARE}?=> declare_variable_statement )*
      KEY_BEGIN! statement_list[PG_LIST_BODY, root_0]! KEY_END!
      { pgCloseRange(ctx, range, begin); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgCloseRange(ctx, range, begin);
        if (!kgsFailWhileTrying(PARSER)) {
            PREPORTERROR();
            PRECOVER();
        }
    }

// The statements of a block, a branch or a loop, each followed by its semicolon: the list's automaton
// decides whether another one follows. Each statement's tree goes to the parent as soon as it is read,
// and an error stays pending for the rule the list belongs to, so that its handler keeps them.
statement_list[enum PgList list, pANTLR3_BASE_TREE parent]
    : ( options {k = 1;} :
        {pgListStep(PARSER, list) == PG_STEP_MORE && pgTryList(ctx, list)}?=>
        s=statement! { if (PG_LIVE) ADAPTOR->addChild(ADAPTOR, parent, $s.tree); } SEMICOLON!
      | {pgListStep(PARSER, list) == PG_STEP_NO_ALT}?=> { PG_LIST_NO_ALT(list); } .
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
    }

// IF, CASE and the loops, followed by their construct's range node.
flow_control_block
@init {
    PG_DEPTH_GUARD();
    ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0;
}
    : flow_control_block_
      { if (PG_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

flow_control_block_
    : if_block
    | case_block
    | label_block
    ;

// THEN and ELSE are markers among the statements: what follows each belongs to its branch.
if_block
    : KEY_IF^ expr KEY_THEN
      statement_list[PG_LIST_IF, root_0]!
      ( options {k = 1;} : {LA(1) == KEY_ELSEIF}?=> if_elseif_block )*
      ( options {k = 1;} : {LA(1) == KEY_ELSE}?=> KEY_ELSE statement_list[PG_LIST_BODY, root_0]! )?
      KEY_END! KEY_IF!
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
    }

if_elseif_block
    : KEY_ELSEIF^ expr KEY_THEN
      statement_list[PG_LIST_ELSEIF, root_0]!
    ;

// The selector is read unless END CASE closes an empty CASE.
case_block
    : KEY_CASE^ ( options {k = 1;} : {pgCaseSelectorAhead(PARSER)}?=> expr )?
      ( options {k = 1;} : {LA(1) == KEY_WHEN}?=> case_when_block )*
      ( options {k = 1;} : {LA(1) == KEY_ELSE}?=> KEY_ELSE statement_list[PG_LIST_BODY, root_0]! )?
      KEY_END! KEY_CASE!
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
    }

case_when_block
    : KEY_WHEN^ expr KEY_THEN!
      statement_list[PG_LIST_WHEN, root_0]!
    ;

// ---------------------------------------------------------------------------------------------------
// Loops: a label before a loop (from server version 7.4 on) and after its END LOOP leaves no node.

label_block
    : ( options {k = 1;} :
        {LA(1) == LSHIFT}?=> LSHIFT! identifier! RSHIFT! loop_kind
        { pgRaiseBelowVersion(ctx, 70400, "KPARSER->getVersion() >= 70400", "label_block"); }
        identifier!
      | {LA(1) != LSHIFT}?=> loop_kind
      )
    ;

loop_kind
    : loop_block
    | while_block
    | for_block
    ;

loop_block
    : KEY_LOOP^ statement_list[PG_LIST_BODY, root_0]! KEY_END! KEY_LOOP!
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
    }

// LOOP closes the header: what follows it is the body.
while_block
    : KEY_WHILE^ expr KEY_LOOP statement_list[PG_LIST_BODY, root_0]! KEY_END! KEY_LOOP!
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
    }

// The loop variable, then a query (its statement tree) or another source (a range, a cursor, EXECUTE),
// passed over up to LOOP.
for_block
    : KEY_FOR^ identifier KEY_IN
      ( options {k = 1;} :
        {PG_TRY_(ForQuery)}?=> statement
      | {LA(1) != EOF}?=> .! { pgSkipTo(PARSER, PG_STOP_LOOP_SOURCE); }
      )
      KEY_LOOP statement_list[PG_LIST_BODY, root_0]! KEY_END! KEY_LOOP!
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
    }

// ---------------------------------------------------------------------------------------------------
// DECLARE sections: each name followed by its type's range or its cursor's query. BEGIN and DECLARE name
// a declaration only when a whole one follows them (in a trial the type's semicolon check consumes its
// semicolon, so a second one must follow).

declare_variable_statement
    : KEY_DECLARE^
      ( options {k = 1;} : {PG_IN(DECLARATION_START, LA(1)) || ((LA(1) == KEY_BEGIN || LA(1) == KEY_DECLARE) && PG_TRY_(Declaration))}?=>
        identifier declare_type_clause SEMICOLON!
      )+
    ;

declare_type_clause
options { memoize = true; }
    : ( options {k = 1;} :
        {(LA(1) == IDENT || LA(1) == RESERVED) && PG_TRY_(VariableType)}?=> datatype_for_variable
        ( options {k = 1;} :
          {PG_LIVE}?=> {LA(1) == SEMICOLON}?
        | {!PG_LIVE}?=> SEMICOLON!
        )
      | {LA(1) == IDENT || LA(1) == RESERVED}?=> cursor_definition
      )
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
        pgRecoverPass(PARSER, PG_STOP_SEMICOLON);
    }

// The options, the cursor word and WITH or WITHOUT HOLD leave no node: FOR and the query do. A FOR after
// the query (FOR UPDATE that the query left) is passed over.
cursor_definition
options { memoize = true; }
    : ( options {k = 1;} : {pgCursorOptionsAhead(PARSER) == PG_OPTIONS_YES
         || (pgCursorOptionsAhead(PARSER) == PG_OPTIONS_TRY && PG_TRY_(BeforeCursorOpt))}?=> before_cursor_opt! )?
      IDENT! {PG_MATCHED("CURSOR")}?
      ( options {k = 1;} : {LA(1) == IDENT || LA(1) == KEY_WITH}?=> hold_opt! )?
      // Parameters are refused; the query after them is kept.
      ( options {k = 1;} :
        {LA(1) == LPAREN}?=> { pgReportMissing(ctx, "cursor_definition"); } LPAREN! { pgSkipGroupRest(PARSER); }
      )?
      KEY_FOR select_statement
      ( options {k = 1;} : {LA(1) == KEY_FOR}?=> KEY_FOR! { pgSkipTo(PARSER, PG_STOP_SEMICOLON); } )?
    ;

// The SQL command DECLARE name CURSOR FOR query, outside a block: the query's tree alone (the cursor's
// FOR node left out).
declare_cursor_statement
    : KEY_DECLARE! identifier! c=cursor_definition!
      {
          if (PG_LIVE && $c.tree)
              for (ANTLR3_UINT32 i = 1; i < $c.tree->getChildCount($c.tree); i++)
                  ADAPTOR->addChild(ADAPTOR, root_0, $c.tree->getChild($c.tree, i));
      }
    ;

before_cursor_opt
options { memoize = true; }
    : ( options {k = 1;} :
        {LA(1) == RESERVED}?=> RESERVED {pgTextAt(PARSER, -1, "BINARY")}?
      | {LA(1) == IDENT && PG_TRY_(Insensitive)}?=> IDENT
      | {LA(1) == IDENT && PG_TRY_(ScrollOpt)}?=> scroll_opt
      )+
    ;

// NO SCROLL from server version 7.4 on; SCROLL alone at every version.
scroll_opt
options { memoize = true; }
    : ( options {k = 1;} :
        {LA(1) == IDENT && PG_TRY_(ScrollFrom74)}?=>
        ( options {k = 1;} : {LA(1) == IDENT && PG_TRY_(NoWord)}?=> IDENT )? IDENT {PG_MATCHED("SCROLL")}?
      | {LA(1) == IDENT}?=> IDENT {PG_MATCHED("SCROLL")}?
      )
    ;

// From server version 7.4 on. WITH is a word before 8.3, where it names the option too.
hold_opt
options { memoize = true; }
    : { pgRaiseBelowVersion(ctx, 70400, "KPARSER->getVersion() >= 70400", "hold_opt"); }
      ( options {k = 1;} :
        {LA(1) == KEY_WITH}?=> KEY_WITH
      | {LA(1) == IDENT}?=> IDENT {PG_MATCHED("WITHOUT") || PG_MATCHED("WITH")}?
      )
      IDENT {PG_MATCHED("HOLD")}?
    ;

// The type's words up to the semicolon: DATATYPE and the type's range node.
datatype_for_variable
options { memoize = true; }
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : datatype_for_variable_ -> DATATYPE {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)}
    ;

datatype_for_variable_
    : ( options {k = 1;} : {LA(1) != SEMICOLON && LA(1) != EOF}?=> ~SEMICOLON! )+
    ;

// CREATE [OR REPLACE] [TEMP | TEMPORARY] VIEW: any other CREATE of a named object fails at its words and
// leaves no tree. MATERIALIZED takes the place of TEMP, so that a materialized view keeps its query.
create_view_statement
options { memoize = true; }
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE ( {LA(1) == KEY_OR}?=> KEY_OR IDENT {PG_MATCHED("REPLACE")}? )?
      ( {LA(1) == IDENT && LA(2) == IDENT && PG_IN(IDENTIFIER, LA(3))}?=>
        IDENT {PG_MATCHED("TEMP") || PG_MATCHED("TEMPORARY") || PG_MATCHED("MATERIALIZED")}?
      )?
      IDENT {PG_MATCHED("VIEW")}?
      ( {PG_OK}?=>
        ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
        ( {LA(1) == LPAREN}?=> col_list )?
        KEY_AS select_statement
      )?
      -> {PG_OK}? ^(CREATE_VIEW_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME name) ^(PARENT parent?)
                    col_list? select_statement)
      ->
    ;

// A parenthesised list of column names, flat with its punctuation.
col_list
options { memoize = true; }
    : LPAREN col_array ( {LA(1) == COMMA}?=> COMMA col_array )* RPAREN
    ;

// The head and the query of CREATE TABLE ... AS; column definitions, constraints and options are passed
// over up to a query or the statement's end, DATA or NO DATA after WITH up to the end.
create_table_statement
options { memoize = true; }
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE
      ( {LA(1) == IDENT}?=>
        ( {LA(2) == IDENT}?=> IDENT {PG_MATCHED("GLOBAL") || PG_MATCHED("LOCAL")}? )?
        IDENT {PG_MATCHED("TEMPORARY") || PG_MATCHED("TEMP")}?
      )?
      KEY_TABLE ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == LPAREN && LA(2) == RPAREN}?=> create_definition )?
      { pgSkipTo(PARSER, PG_STOP_TABLE); }
      ( {LA(1) == KEY_SELECT || LA(1) == LPAREN || (LA(1) == KEY_WITH && PG_IN(IDENTIFIER, LA(2)))}?=>
        select_statement
      )?
      ( {LA(1) == KEY_WITH}?=> with_data_opt )?
      { pgSkipTo(PARSER, PG_STOP_STATEMENT); }
      -> ^(CREATE_TABLE_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME name) ^(PARENT parent?)
           select_statement?)
    ;

// Only an empty pair of parentheses comes here: a list with anything in it is passed over by the skip.
create_definition
    : LPAREN RPAREN
    ;

// The WITH of WITH [NO] DATA, from server version 8.4 on.
with_data_opt
    : {pgVersionAtLeast(PARSER, 80400)}? KEY_WITH
    ;

insert_statement
options { memoize = true; }
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      i=KEY_INSERT KEY_INTO ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == KEY_AS}?=> KEY_AS identifier )? insert_definition
      -> ^($i {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} with_clause? insert_definition?)
    ;

// Rows of values, a query, or DEFAULT VALUES, chosen by the tokens after the table (a column list read
// over), and RETURNING after any of them; the target's column list leaves no node. Every row is kept,
// each as its parenthesised list.
insert_definition
options { memoize = true; }
    : ( options {k = 1;} :
        {pgInsertForm(PARSER) == PG_INSERT_VALUES}?=>
        ( {LA(1) == LPAREN}?=> col_list! )? IDENT! {PG_MATCHED("VALUES")}?
        // Another word in place of VALUES ends the form: no row is made up after it.
        ( {PG_OK}?=> LPAREN expr_list RPAREN ( {LA(1) == COMMA}?=> COMMA! LPAREN expr_list RPAREN )* )?
      | {pgInsertForm(PARSER) == PG_INSERT_QUERY}?=> ( {pgInsertColumnsAhead(PARSER)}?=> col_list! )? select_statement
      | {pgInsertForm(PARSER) == PG_INSERT_DEFAULT}?=> KEY_DEFAULT IDENT {PG_MATCHED("VALUES")}?
      )
      // ON CONFLICT [target] DO NOTHING | DO UPDATE SET ...: passed over up to RETURNING or the end, in
      // trials too (a predicate that always holds).
      ( {LA(1) == KEY_ON && pgWordAt(PARSER, 2, "CONFLICT")}?=> KEY_ON! IDENT! {pgSkipConflict(PARSER)}? )?
      ( {LA(1) == KEY_RETURNING}?=> returning_clause )?
    ;

// RETURNING * or a list of expressions, from server version 8.2 on; the star and the commas leave no node.
returning_clause
options { memoize = true; }
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : {pgVersionAtLeast(PARSER, 80200)}? KEY_RETURNING
      ( options {k = 1;} :
        {LA(1) == ASTERISK}?=> ASTERISK
      | {PG_IN(ELEM_START, LA(1))}?=> expr_ref ( {LA(1) == COMMA}?=> COMMA expr_ref )*
      )
      -> ^(KEY_RETURNING {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} expr_ref*)
    ;

// UPDATE and DELETE: the target table as TABLE(NAME PARENT ALIAS), then their clauses, flat.
update_statement
options { memoize = true; }
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      IDENT {PG_MATCHED("UPDATE")}? ( {LA(1) == KEY_ONLY}?=> KEY_ONLY )?
      ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {pgUpdateAliasAhead(PARSER)}?=> update_delete_table_alias )?
      IDENT {PG_MATCHED("SET")}? update_definition
      -> ^(UPDATE_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} with_clause?
           ^(TABLE ^(NAME name) ^(PARENT parent?) ^(ALIAS update_delete_table_alias?)) update_definition?)
    ;

// From server version 8.2 on; below it the alias is still kept.
update_delete_table_alias
options { memoize = true; }
    : { pgRaiseBelowVersion(ctx, 80200, "pgVersionAtLeast(PARSER, 80200)", "update_delete_table_alias"); } alias
    ;

// The assignments, each flat as col = expr or (cols) = (exprs), with no node for their commas.
update_definition
options { memoize = true; }
    : update_assignment ( {LA(1) == COMMA}?=> COMMA! update_assignment )*
      ( {LA(1) == KEY_FROM}?=> from_clause )?
      update_delete_end
    ;

update_assignment
options { memoize = true; }
    : ( options {k = 1;} :
        // Before 8.2 the column list is refused and passed over up to its equals sign: the values stay.
        {LA(1) == LPAREN}?=>
        {
            if (pgRaiseBelowVersion(ctx, 80200, "pgVersionAtLeast(PARSER, 80200)", "update_assignment"))
                pgReportAndSkip(PARSER, PG_STOP_ASSIGN);
        }
        ( {LA(1) == LPAREN}?=> col_list )? EQUAL
        ( {LA(1) == LPAREN && (LA(2) == KEY_SELECT || LA(2) == KEY_WITH)}?=> update_query_values
        | LPAREN expr_list RPAREN
        )
      | {PG_IN(IDENTIFIER, LA(1))}?=> col_array EQUAL expr
      )
    ;

// (cols) = (query): the query is the one expression of the value list, as the walker reads a list.
update_query_values
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : l=LPAREN select_statement r=RPAREN
      -> $l select_statement {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)}
         {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} $r
    ;

delete_statement
options { memoize = true; }
@init { ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      IDENT {PG_MATCHED("DELETE")}? KEY_FROM ( {LA(1) == KEY_ONLY}?=> KEY_ONLY )?
      ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == KEY_AS || PG_IN(IDENTIFIER, LA(1))}?=> update_delete_table_alias )?
      delete_definition
      -> ^(DELETE_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} with_clause?
           ^(TABLE ^(NAME name) ^(PARENT parent?) ^(ALIAS update_delete_table_alias?)) delete_definition?)
    ;

delete_definition
options { memoize = true; }
    : ( {LA(1) == KEY_USING}?=> using_clause )? update_delete_end
    ;

// USING carries the clause's range, up to the character before the next token.
using_clause
options { memoize = true; }
    : {pgVersionAtLeast(PARSER, 80100)}? u=KEY_USING^ { if (PG_LIVE) kgsSetOpenRange($u, kgsStartOf(PARSER, $u)); }
      from_comma
      { if (PG_LIVE) kgsSetRangeEnd($u, kgsBeforeNext(PARSER)); }
    ;

// Nothing, a WHERE clause, or WHERE CURRENT OF, which leaves no node; then RETURNING. Any other token
// has no alternative, and the recovery passes over the rest of the statement.
update_delete_end
options { memoize = true; }
    : ( options {k = 1;} :
        {pgWherePart(PARSER) == PG_WHERE_END}?=> { }
      | {pgWherePart(PARSER) == PG_WHERE_CLAUSE}?=> where_clause
      | {pgWherePart(PARSER) == PG_WHERE_CURRENT_OF}?=> where_current_of_clause!
      )
      ( {LA(1) == KEY_RETURNING}?=> returning_clause )?
    ;

where_current_of_clause
options { memoize = true; }
    : {pgVersionAtLeast(PARSER, 80300)}? KEY_WHERE IDENT {PG_MATCHED("CURRENT")}? IDENT {PG_MATCHED("OF")}? identifier
    ;


// ---------------------------------------------------------------------------------------------------
// Queries: simple queries joined by set operators; each query and block has a range node as its first
// child. The operators and a trailing LIMIT leave no node.

select_statement
options { memoize = true; }
@init {
    PG_DEPTH_GUARD();
    PG_CASE_ENDS(0);
    ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0;
}
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      select_statement_one ( {PG_IN(SET_OPERATOR, LA(1))}?=> union_opt select_statement_one )*
      ( {LA(1) == KEY_LIMIT || LA(1) == KEY_OFFSET}?=> limit_clause )?
      -> ^(COLLECTED_SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} with_clause? select_statement_one+)
    ;

select_statement_one
options { memoize = true; }
@init { ANTLR3_UINT32 begin = 0; }
    : {LA(1) == LPAREN && pgQueryAhead(PARSER, &ctx->queryRun, 1)}?=> LPAREN select_statement RPAREN -> select_statement
    | {LA(1) == KEY_SELECT}?=> { if (PG_LIVE) begin = kgsNextStart(PARSER); }
      select_clause
      ( {LA(1) == KEY_INTO}?=> into_clause )?
      ( {LA(1) == KEY_FROM}?=> from_clause
        ( {LA(1) == KEY_WHERE}?=> where_clause )?
        ( {LA(1) == KEY_GROUP}?=> group_by_clause )?
        ( {LA(1) == KEY_HAVING}?=> having_clause )?
        ( {LA(1) == KEY_WINDOW}?=> window_clause )?
      )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {pgLimitAhead(PARSER) && PG_TRY_(LimitClause)}?=> limit_clause )?
      ( {LA(1) == KEY_FOR && LA(2) == IDENT}?=> for_clause )?
      -> ^(SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} select_clause from_clause? where_clause?
           group_by_clause? having_clause? window_clause? order_by_clause? limit_clause? for_clause?)
    // VALUES rows: a query whose VALUES is its bare select list (retyped once read); the rows leave no node.
    | {pgValuesAt(PARSER, 1)}?=> { if (PG_LIVE) begin = kgsNextStart(PARSER); }
      v=IDENT { if (PG_LIVE) $v->setType($v, KEY_SELECT); }
      LPAREN expr_list RPAREN ( {LA(1) == COMMA}?=> COMMA LPAREN expr_list RPAREN )*
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {pgLimitAhead(PARSER) && PG_TRY_(LimitClause)}?=> limit_clause )?
      -> ^(SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} $v order_by_clause? limit_clause?)
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_BLOCK);
        pgRecoverPass(PARSER, PG_STOP_BLOCK);
    }

// PL/pgSQL's INTO [STRICT] targets (variables, a record's fields) or the table SELECT INTO makes.
into_clause
    : KEY_INTO ( {pgWordAt(PARSER, 1, "STRICT") && PG_IN(IDENTIFIER, LA(2))}?=> IDENT )?
      ( {LA(1) == IDENT && (pgWordAt(PARSER, 1, "TEMPORARY") || pgWordAt(PARSER, 1, "TEMP")
         || pgWordAt(PARSER, 1, "UNLOGGED")) && PG_IN(IDENTIFIER, LA(2))}?=> IDENT
      | {LA(1) == IDENT && pgWordAt(PARSER, 1, "TABLE")}?=> IDENT
      )?
      into_target ( {LA(1) == COMMA}?=> COMMA into_target )*
    ;

into_target
    : identifier ( {LA(1) == PERIOD && PG_IN(IDENTIFIER, LA(2))}?=> PERIOD identifier )*
    ;

union_opt
options { memoize = true; }
    : ( KEY_UNION | KEY_INTERSECT | KEY_EXCEPT )
      ( {LA(1) == KEY_ALL}?=> KEY_ALL
      | {LA(1) == KEY_SELECT || LA(1) == LPAREN || pgValuesAt(PARSER, 1)}?=> { }
      )
    ;

// WITH and its common table expressions: each a SUBQUERY node with the query under NAME, the name under
// ALIAS and the column names after it.
with_clause
options { memoize = true; }
    // The empty action keeps the version test out of the statement's choice: below 8.4 WITH still starts a
    // query, which reports the test, instead of a statement passed over without an error.
    : { } {pgVersionAtLeast(PARSER, 80400)}? KEY_WITH^
      ( {LA(1) == IDENT && PG_IN(IDENTIFIER, LA(2))}?=> IDENT {PG_MATCHED("RECURSIVE")}? )?
      with_query ( {LA(1) == COMMA}?=> COMMA! with_query )*
    ;

// After the query's parenthesis the rest up to a query, a list or a statement's end is passed over (the
// statement a WITH stands before when it is no SELECT).
with_query
options { memoize = true; }
    : name ( {LA(1) == LPAREN}?=> with_query_column_alias )? KEY_AS LPAREN select_statement RPAREN
      { pgSkipWithQueryRest(PARSER); }
      {PG_IN(WITH_QUERY_FOLLOW, LA(1)) || pgChangeVerbAhead(PARSER)}?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS name) with_query_column_alias?)
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_WITH);
        pgRecoverPass(PARSER, PG_STOP_WITH);
    }

with_query_column_alias
options { memoize = true; }
    : LPAREN! col_array ( {LA(1) == COMMA}?=> COMMA! col_array )* RPAREN! {LA(1) == KEY_AS}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_WITH_COLS);
    }

// Named windows: each name followed by its definition under the WINDOW node.
window_clause
options { memoize = true; }
    : {pgVersionAtLeast(PARSER, 80400)}? KEY_WINDOW^ identifier KEY_AS! window_def
      ( {LA(1) == COMMA}?=> COMMA! identifier KEY_AS! window_def )*
      {PG_FOLLOWS(WINDOW_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_WINDOW);
        pgRecoverPass(PARSER, PG_STOP_WINDOW);
    }

// LIMIT with OFFSET after it, or OFFSET with LIMIT after it; the first keyword is the root.
limit_clause
options { memoize = true; }
    : ( options {k = 1;} :
        {LA(1) == KEY_LIMIT}?=> KEY_LIMIT^ limit_count ( {LA(1) == KEY_OFFSET}?=> KEY_OFFSET limit_count )?
      | {LA(1) == KEY_OFFSET}?=> KEY_OFFSET^ limit_count ( {LA(1) == KEY_LIMIT}?=> KEY_LIMIT limit_count )?
      )
      {PG_FOLLOWS(LIMIT_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_LIMIT);
        pgRecoverPass(PARSER, PG_STOP_LIMIT);
    }

// An integer alone or ALL keeps its node; any other count (a variable, a parameter, a parenthesised or
// computed count) is read as an expression that leaves none.
limit_count
options { memoize = true; }
    : ( options {k = 1;} :
        {LA(1) == INTEGER && !PG_IN(STEP_START, LA(2))}?=> INTEGER
      | {LA(1) == KEY_ALL}?=> KEY_ALL
      | {PG_IN(ELEM_START, LA(1))}?=> expr!
      )
    ;

// FOR UPDATE or SHARE, an OF list and NOWAIT: soft keywords, flat nodes with the list's commas. A failed
// word test stops the rule at its next token's match.
for_clause
options { memoize = true; }
    : KEY_FOR IDENT {PG_MATCHED("UPDATE") || PG_MATCHED("SHARE")}?
      ( options {k = 1;} :
        {LA(1) == IDENT && ((PG_IN(IDENTIFIER, LA(2)) && LA(2) != KEY_WITH) || (LA(2) == KEY_WITH && PG_TRY_(ForOf)))}?=>
        IDENT {PG_MATCHED("OF")}? identifier ( {LA(1) == COMMA}?=> COMMA identifier )*
      )?
      ( options {k = 1;} : {LA(1) == IDENT}?=> IDENT {PG_MATCHED("NOWAIT")}? )?
    ;

// ---------------------------------------------------------------------------------------------------
// FROM: comma lists of left-deep joins. The FROM token carries the clause's range, up to the character
// before the next token (at the end of the text, the last character).

from_clause
    : f=KEY_FROM^ { if (PG_LIVE) kgsSetOpenRange($f, kgsStartOf(PARSER, $f)); }
      from_comma
      { if (PG_LIVE) kgsSetRangeEnd($f, kgsBeforeNext(PARSER)); }
    ;

from_comma
options { memoize = true; }
    : from_join ( {LA(1) == COMMA}?=> COMMA^ from_join ( {LA(1) == COMMA}?=> COMMA! from_join )* )?
    ;

from_join
options { memoize = true; }
    : from_elem
      ( {pgJoinAhead(PARSER)}?=> from_join_type^ from_elem
        ( {LA(1) == KEY_ON || LA(1) == KEY_USING}?=> join_condition )?
        {pgJoinAhead(PARSER) || PG_FOLLOWS(JOIN_FOLLOW)}?
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_FROM);
    }

from_join_type
    : ( options {k = 1;} :
        {LA(1) == KEY_JOIN}?=> KEY_JOIN -> KEY_JOIN
      // Any other join word goes in: words that make no join type are reported there, and its recovery
      // skips to JOIN, so the table after it and the clauses that follow stay.
      | {LA(1) != KEY_JOIN}?=> from_join_type_ KEY_JOIN -> ^(KEY_JOIN from_join_type_)
      )
    ;

// FULL is a word, a join type only before JOIN or OUTER JOIN (where no alias takes it). Other words
// before JOIN have no alternative.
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
    | {pgFullJoinAhead(PARSER)}?=> ( IDENT | RESERVED ) ( {LA(1) == KEY_OUTER}?=> KEY_OUTER )?
    ;

// A function (with its alias and column list: no node), a whole table reference, a parenthesised FROM
// list (with an alias when one parses), a subquery, or a parenthesised list that failed as a whole.
from_elem
options { memoize = true; }
@init { PG_DEPTH_GUARD(); }
    : ( options {k = 1;} :
        // LATERAL before a sub-query, a VALUES list or a call: the word leaves no node.
        {LA(1) == IDENT && pgWordAt(PARSER, 1, "LATERAL") && (LA(2) == LPAREN || LA(2) == RESERVED || PG_IN(IDENTIFIER, LA(2)))}?=>
        IDENT! from_elem
      | {LA(1) == RESERVED || pgCallAhead(PARSER)}?=> func_ref!
        ( {LA(1) == KEY_WITH && pgWordAt(PARSER, 2, "ORDINALITY")}?=> KEY_WITH! IDENT! )?
        ( {LA(1) == KEY_AS}?=> KEY_AS! )?
        ( options {k = 1;} :
          {(PG_IN(IDENTIFIER, LA(1)) && LA(1) != KEY_WITH) || (LA(1) == KEY_WITH && PG_TRY_(Identifier))}?=>
          identifier!
        )?
        { pgSkipAliasList(PARSER); }
      | {(PG_IN(IDENTIFIER, LA(1)) || LA(1) == KEY_ONLY) && PG_TRY_(TableRef)}?=> table_ref
      | {LA(1) == LPAREN && !pgValuesAt(PARSER, 2) && PG_TRY_(ParenFromList)}?=> LPAREN from_comma RPAREN
        ( options {k = 1;} : {PG_ALIAS_AHEAD()}?=> alias )?
      | {LA(1) == LPAREN && pgQueryAhead(PARSER, &ctx->queryRun, 1)}?=> subquery_ref
      | {LA(1) == LPAREN}?=> LPAREN! from_comma RPAREN!
      )
      {pgJoinAhead(PARSER) || PG_IN(FROM_ELEM_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_FROM);
        pgRecoverPass(PARSER, PG_STOP_FROM);
    }

join_condition
    : ( options {k = 1;} :
        {LA(1) == KEY_ON && LA(2) != EOF}?=> KEY_ON^ expr
      | {LA(1) == KEY_USING && PG_TRY_(UsingColumn)}?=>
        KEY_USING^ LPAREN! column_ref ( {LA(1) == COMMA}?=> COMMA! column_ref )* RPAREN!
      )
      {pgJoinAhead(PARSER) || PG_FOLLOWS(JOIN_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_FROM);
        pgRecoverPass(PARSER, PG_STOP_FROM);
    }

// ONLY and a trailing star leave no node; the three children are always present.
table_ref
options { memoize = true; }
    : ( {LA(1) == KEY_ONLY}?=> KEY_ONLY ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      | {PG_IN(IDENTIFIER, LA(1))}?=> ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
        ( {LA(1) == ASTERISK}?=> ASTERISK )?
      )
      ( options {k = 1;} :
        {!pgWordAt(PARSER, 1, "TABLESAMPLE") && PG_ALIAS_AHEAD() && !pgFullJoinAhead(PARSER)}?=> alias
      )?
      // TABLESAMPLE method (arguments) [REPEATABLE (seed)] leaves no node.
      ( {pgWordAt(PARSER, 1, "TABLESAMPLE") && PG_IN(IDENTIFIER, LA(2))}?=> IDENT identifier LPAREN expr_list RPAREN
        ( {pgWordAt(PARSER, 1, "REPEATABLE") && LA(2) == LPAREN}?=> IDENT LPAREN expr RPAREN )?
      )?
      -> ^(TABLE ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// WHERE, GROUP BY and HAVING: each checks that what follows may follow it (trial parses too).

where_clause
options { memoize = true; }
    : KEY_WHERE^ expr {PG_FOLLOWS(WHERE_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_WHERE);
    }

group_by_clause
options { memoize = true; }
    : KEY_GROUP^ KEY_BY! expr_list {PG_FOLLOWS(GROUP_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_GROUP);
        pgRecoverPass(PARSER, PG_STOP_GROUP2);
        pgRecoverPass(PARSER, PG_STOP_GROUP2);
    }

having_clause
options { memoize = true; }
    : KEY_HAVING^ expr {PG_FOLLOWS(HAVING_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_HAVING);
    }

// ---------------------------------------------------------------------------------------------------
// ORDER BY: the items have no node of their own; each expression is followed by its direction and NULLS
// words, flat. A word right after the expression belongs to it (the expression rules take it).

order_by_clause
options { memoize = true; }
    : KEY_ORDER^ KEY_BY! expr_order_list {PG_FOLLOWS(ORDER_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_ORDER);
        pgRecoverPass(PARSER, PG_STOP_ORDER);
    }

expr_order_list
options { memoize = true; }
    : expr ( {PG_IN(ORDER_DIRECTION, LA(1))}?=> expr_order_opt )? ( {LA(1) == IDENT}?=> nulls_opt )?
      ( {LA(1) == COMMA}?=> COMMA! expr ( {PG_IN(ORDER_DIRECTION, LA(1))}?=> expr_order_opt )?
        ( {LA(1) == IDENT}?=> nulls_opt )?
      )*
    ;

expr_order_opt
options { memoize = true; }
    : KEY_ASC | KEY_DESC | KEY_USING expr_oper
    ;

// A failed test stops the rule at its next token's match: the word before it is consumed.
nulls_opt
options { memoize = true; }
    : {pgVersionAtLeast(PARSER, 80300)}? IDENT {PG_MATCHED("NULLS")}? IDENT {PG_MATCHED("FIRST") || PG_MATCHED("LAST")}?
    ;

// ---------------------------------------------------------------------------------------------------
// Select list: optional, a trailing comma and empty items accepted.

select_clause
options { memoize = true; }
    : KEY_SELECT^
      ( {LA(1) == KEY_DISTINCT || PG_IN(ITEM_START, LA(1)) || (LA(1) == KEY_WITH && PG_TRY_(SelectList))}?=>
        ( {LA(1) == KEY_DISTINCT || (LA(1) == KEY_ALL && PG_TRY_(SelectOpt))}?=> select_opt )?
        // Options with no item after them are a bare clause, as a bare SELECT: FROM stays for the block.
        ( {PG_IN(ITEM_START, LA(1)) || (LA(1) == KEY_WITH && PG_TRY_(SelectExpr))}?=> select_expr )?
        ( {LA(1) == COMMA}?=> COMMA!
          ( {PG_IN(ITEM_START, LA(1)) || (LA(1) == KEY_WITH && PG_TRY_(SelectExpr))}?=> select_expr )?
        )*
      )?
    ;

select_opt
options { memoize = true; }
    // ON is taken whatever follows it: without its parenthesis the list still ends before the FROM.
    : ( KEY_ALL | KEY_DISTINCT ) ( options {k = 1;} : {LA(1) == KEY_ON}?=> KEY_ON LPAREN expr_list RPAREN )?
    ;

// A column (with its alias) or a star when the whole column reference parses, a parenthesised query
// that is the whole item, else an expression (a query before an operator among them); then the next
// token must be one that may follow an item.
select_expr
options { memoize = true; }
    : ( options {k = 1;} :
        {PG_IN(COLUMN_START, LA(1)) && PG_TRY_(SelectColumn)}?=> column_ref
      | {LA(1) == LPAREN && pgQueryAhead(PARSER, &ctx->queryRun, 1) && pgQueryItemAhead(PARSER)}?=> subquery_ref
      | {PG_IN(EXPR_REF_START, LA(1))}?=> expr_ref
      )
      {PG_FOLLOWS(SELECT_EXPR_FOLLOW)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverItem(PARSER);
    }

column_ref
options { memoize = true; }
    : {pgColumnForm(PARSER) == PG_COLUMN_NAME}?=>
      ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? col_array ( {PG_ALIAS_AHEAD()}?=> alias )?
      -> ^(COLUMN ^(NAME col_array) ^(PARENT parent?) ^(ALIAS alias?))
    // An alias after a star names no column: it is read and left out.
    | {pgColumnForm(PARSER) == PG_COLUMN_STAR}?=> ( {PG_IN(IDENTIFIER, LA(1))}?=> parent )? ASTERISK
      ( {PG_ALIAS_AHEAD()}?=> alias )?
      -> ^(COLUMN ^(NAME ASTERISK) ^(PARENT parent?) ALIAS)
    ;

subquery_ref
options { memoize = true; }
    : LPAREN select_statement RPAREN ( options {k = 1;} : {PG_ALIAS_AHEAD()}?=> alias )?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions: no precedence; elements and operators in source order, closed by a range node.

expr_ref
options { memoize = true; }
@init { int aliased = 0; }
    : e=expr ( {PG_ALIAS_AHEAD()}?=> alias { aliased = 1; } )?
      { if (PG_LIVE && !aliased) kgsSetFlag($e.scopeNode, $e.implicitAlias); }
      -> ^(EXPRESSION expr ^(ALIAS alias?))
    ;

expr returns [int implicitAlias, pANTLR3_BASE_TREE scopeNode]
options { memoize = true; }
@init {
    ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0;
    $implicitAlias = 0;
    $scopeNode = NULL;
}
    : l=expr_oper_list
      {
          if (PG_LIVE && kgsHasNodes(root_0)) {
              $scopeNode = kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin);
              $implicitAlias = $l.implicitAlias;
              ADAPTOR->addChild(ADAPTOR, root_0, $scopeNode);
          }
      }
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
    }

// Another step is taken only when an optional operator and a whole element parse, and it is not the
// WITH [NO] DATA that ends CREATE TABLE ... AS; the flag tells whether the last element followed the one
// before it with no operator and no reserved word between.
expr_oper_list returns [int implicitAlias]
options { memoize = true; }
@init { int hadOper = 0; $implicitAlias = 0; }
    : expr_elem {pgSkipSubscripts(PARSER)}?
      ( {PG_IN(STEP_START, LA(1)) && !pgWithDataAhead(PARSER) && PG_TRY_(OperStep)}?=>
        ( {PG_IN(OPERATOR, LA(1))}?=> expr_oper { hadOper = 1; } )?
        expr_elem {pgSkipSubscripts(PARSER)}?
        {
            if (PG_LIVE) {
                pANTLR3_COMMON_TOKEN before = LT(-2);
                // FROM of IS DISTINCT FROM, which leaves no node, counts as its reserved word.
                $implicitAlias = (hadOper || (before != NULL && (before->getType(before) == RESERVED ||
                                                                 before->getType(before) == KEY_FROM))) ? 0 : 1;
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
@init {
    PG_CASE_ENDS(0);
    ANTLR3_UINT32 begin = PG_LIVE ? kgsNextStart(PARSER) : 0;
}
    : expr ( {LA(1) == COMMA}?=> COMMA! expr )*
      { if (PG_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

// An operator of several characters stands as its first token (pgPassOperatorRun).
expr_oper
options { memoize = true; }
    : ( PLUS | MINUS | ASTERISK | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR | EQUAL | LESS
      | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT )
      { if (PG_LIVE) pgPassOperatorRun(PARSER); }
    // The regular-expression, JSON and geometric operators (~, ~*, !~, ?|, ~=), begun by a token that
    // before an element is its sign.
    | ( QUESTION | BIT_NOT | EXCLAMATION ) { if (PG_LIVE) pgPassOperatorRun(PARSER); }
    | COLON ( COLON | EQUAL )
    ;

// CAST reads its operand as an expression and passes over the type's words, modifiers and subscripts.
expr_elem
options { memoize = true; }
@init { PG_DEPTH_GUARD(); }
    : {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_SIGN}?=> ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) expr_elem
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_QUERY}?=> LPAREN select_statement RPAREN -> select_statement
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_PAREN}?=> LPAREN expr_list RPAREN
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_QUANTIFIED_QUERY}?=>
      ( {LA(1) == KEY_NOT || LA(1) == KEY_EXISTS}?=> KEY_NOT? KEY_EXISTS
      | {LA(1) == KEY_ALL}?=> KEY_ALL
      | {LA(1) == IDENT}?=> IDENT
      )
      LPAREN select_statement RPAREN -> select_statement
    // ALL (array): the parenthesised expression as any other, ALL leaves no node.
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_QUANTIFIED_ARRAY}?=> KEY_ALL! LPAREN expr_list RPAREN
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_IN_QUERY}?=> KEY_NOT? KEY_IN LPAREN select_statement RPAREN
      -> select_statement
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_IN_LIST}?=> KEY_NOT? KEY_IN LPAREN expr_list RPAREN
      -> ^(IN_EXPR_LIST expr_list)
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_CALL}?=> func_ref
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_CASE}?=> case_expr
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_NAME}?=>
      ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? col_array -> ^(NAME col_array) ^(PARENT parent?)
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_STAR}?=> ( {PG_IN(IDENTIFIER, LA(1))}?=> parent )? ASTERISK
      -> ASTERISK
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_QUALIFIERS}?=> parent -> ^(PARENT parent)
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_CAST}?=>
      KEY_CAST LPAREN! expr KEY_AS! name! { pgSkipToCastEnd(PARSER); } RPAREN!
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_STRINGS}?=> STRING ( {LA(1) == STRING}?=> STRING )*
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_INTEGER}?=> INTEGER
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_FLOAT}?=> FLOAT
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_BITS}?=> ( BINARY_STRING | HEX_STRING )
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_NOT}?=> KEY_NOT ( {pgDistinctFromAhead(PARSER)}?=> KEY_DISTINCT! KEY_FROM! )?
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_DEFAULT}?=> KEY_DEFAULT
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_OR}?=> KEY_OR
    // IS [NOT] DISTINCT FROM: its DISTINCT and FROM leave no node.
    | {pgElemForm(PARSER, &ctx->queryRun, ctx->caseEnds) == PG_ELEM_RESERVED}?=> RESERVED ( {LA(1) == RESERVED}?=> RESERVED )*
      ( {pgDistinctFromAhead(PARSER)}?=> KEY_DISTINCT! KEY_FROM! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverElement(PARSER);
    }

// ---------------------------------------------------------------------------------------------------
// CASE expressions: the CASE and WHEN tokens carry their construct's range. Inside them END closes the
// operand, the conditions and the results, and is the CASE's own.

case_expr
options { memoize = true; }
@init {
    PG_DEPTH_GUARD();
    PG_CASE_ENDS(1);
}
    : c=KEY_CASE^ { if (PG_LIVE) kgsSetOpenRange($c, kgsStartOf(PARSER, $c)); }
      ( {PG_IN(ELEM_START, LA(1)) && PG_TRY_(Expr)}?=> expr )?
      ( {LA(1) == KEY_WHEN}?=> case_expr_when )*
      ( {LA(1) == KEY_ELSE && PG_TRY_(ElseExpr)}?=> KEY_ELSE expr )?
      ( {LA(1) == KEY_END}?=> KEY_END! )?
      { if (PG_LIVE) kgsSetRangeEnd($c, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_CASE);
        pgRecoverPass(PARSER, PG_STOP_CASE2);
    }

case_expr_when
options { memoize = true; }
    : w=KEY_WHEN^ { if (PG_LIVE) kgsSetOpenRange($w, kgsStartOf(PARSER, $w)); }
      expr
      ( {LA(1) == KEY_THEN && PG_TRY_(ThenExpr)}?=> KEY_THEN expr )?
      { if (PG_LIVE) kgsSetRangeEnd($w, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        pgRecoverPass(PARSER, PG_STOP_CASE);
        pgRecoverPass(PARSER, PG_STOP_CASE2);
    }

// ---------------------------------------------------------------------------------------------------
// Function calls: FUNCTION carries the name and its qualifiers; the argument list and the window follow
// it, flat. The window is taken only when a trial of it parses.

func_ref
options { memoize = true; }
    : ( options {k = 1;} :
        {PG_IN(IDENTIFIER, LA(1))}?=>
        ( {PG_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name func_param {pgSkipCallTail(PARSER)}?
        ( {LA(1) == IDENT && (PG_TRY_(WindowFunc) || pgWindowLeftOpen(PARSER))}?=> window_func )?
        -> ^(FUNCTION ^(NAME name) ^(PARENT parent?)) func_param window_func?
      | {LA(1) == RESERVED}?=> RESERVED func_param {pgSkipCallTail(PARSER)}?
        ( {LA(1) == IDENT && (PG_TRY_(WindowFunc) || pgWindowLeftOpen(PARSER))}?=> window_func )?
        -> ^(FUNCTION ^(NAME RESERVED) PARENT) func_param window_func?
      )
    ;

// An aggregate's DISTINCT or ALL before its arguments and its ORDER BY list after them leave no node; so
// do the words between the arguments of EXTRACT (... FROM ...), POSITION (... IN ...) and SUBSTRING
// (... FROM ... FOR ...).
// A FROM of any other call is the query's own: the arguments were left open before it.
func_param
options { memoize = true; }
    : LPAREN
      ( options {k = 1;} :
        {LA(1) == KEY_DISTINCT}?=> KEY_DISTINCT!
      | {LA(1) == KEY_ALL && !(LA(2) == LPAREN && pgQueryAhead(PARSER, &ctx->queryRun, 2))}?=> KEY_ALL!
      )?
      ( {PG_IN(ITEM_START, LA(1)) || LA(1) == KEY_WITH}?=> expr_list
        ( {(LA(1) == KEY_FROM || LA(1) == KEY_IN || LA(1) == KEY_FOR) && PG_IN(ITEM_START, LA(2))
           && (LA(1) != KEY_FROM || pgFromInCall(PARSER))}?=>
          ( KEY_FROM! | KEY_IN! | KEY_FOR! ) expr_list )*
      )?
      ( {LA(1) == KEY_ORDER}?=> KEY_ORDER! KEY_BY! expr_order_list! )?
      RPAREN
    ;

window_func
options { memoize = true; }
    : {pgVersionAtLeast(PARSER, 80400)}? IDENT {PG_MATCHED("OVER")}?
      ( options {k = 1;} :
        {LA(1) == LPAREN}?=> window_def
      | {PG_IN(IDENTIFIER, LA(1))}?=> identifier
      )
    ;

// A word before ORDER, a word or ")" names an existing window. A frame clause (ROWS or RANGE and its
// bounds) that the partition and order parts leave is passed over up to the first ")", in a call's trial
// too: after an ordering item's direction only NULLS begins the NULLS words, so the frame stays for it.
window_def
options { memoize = true; }
    : LPAREN
      ( {(LA(1) == IDENT && (LA(2) == KEY_ORDER || LA(2) == IDENT || LA(2) == RPAREN))
         || (LA(1) != IDENT && PG_IN(IDENTIFIER, LA(1)))}?=> identifier )?
      ( {LA(1) == IDENT}?=> IDENT {PG_MATCHED("PARTITION")}? KEY_BY! expr_list )?
      ( {LA(1) == KEY_ORDER}?=> KEY_ORDER KEY_BY! window_order_item ( {LA(1) == COMMA}?=> COMMA! window_order_item )* )?
      // A predicate that always holds, since trials run no actions.
      {pgSkipFrame(PARSER)}?
      RPAREN
    ;

window_order_item
options { memoize = true; }
    : expr ( {PG_IN(ORDER_DIRECTION, LA(1))}?=> expr_order_opt )?
      ( {LA(1) == IDENT && pgWordAt(PARSER, 1, "NULLS")}?=> nulls_opt )?
    ;

// The name of a function in a stored-program header: the join words and reserved words name one too.
func_name
options { memoize = true; }
    : ( options {k = 1;} :
        {PG_IN(IDENTIFIER, LA(1))}?=> name
      | {PG_IN(FUNC_NAME_WORD, LA(1))}?=> ( KEY_JOIN | KEY_LEFT | KEY_RIGHT | KEY_OUTER | KEY_INNER | KEY_CROSS | KEY_NATURAL | RESERVED )
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Names: returned flat; the callers wrap them as NAME, PARENT and ALIAS.

name
options { memoize = true; }
    : identifier
    ;

// A column name with its integer subscripts.
col_array
options { memoize = true; }
    : identifier ( {LA(1) == ARRAY}?=> ARRAY )*
    ;

// The qualifiers before a name: every name followed by a period; the last name stays for the caller. The
// grammar's syntactic predicate: it also makes the tool generate the memoization the trials consult.
parent
options { memoize = true; }
    : ( (identifier PERIOD)=> identifier PERIOD! )+
    ;

// A parenthesised list right after the alias (t(a, b), f(x) AS t(a int)) leaves no node.
alias
options { memoize = true; }
    : KEY_AS!? identifier { pgSkipAliasList(PARSER); }
    ;

identifier
options { memoize = true; }
    : IDENT | KEY_FUNCTION | KEY_BEGIN | KEY_END | KEY_IF | KEY_ELSEIF | KEY_WHILE | KEY_DECLARE | KEY_WITH
    | KEY_INSERT | KEY_BY | KEY_EXISTS | KEY_DO | KEY_UNTIL
    ;

// ===================================================================================================
// Lexer (rule order is the tie-break order: a keyword wins over a word of the same length). The
// look-ahead is upper-cased, so literals are upper case and match any case.

KEY_SELECT : 'SELECT' ;
KEY_CREATE : 'CREATE' ;
KEY_FROM : 'FROM' ;
KEY_AS : 'AS' ;
KEY_JOIN : 'JOIN' ;
KEY_ON : 'ON' ;
KEY_USING : 'USING' ;
KEY_FOR : 'FOR' ;
KEY_ORDER : 'ORDER' ;
KEY_GROUP : 'GROUP' ;
KEY_LEFT : 'LEFT' ;
KEY_RIGHT : 'RIGHT' ;
KEY_OUTER : 'OUTER' ;
KEY_INNER : 'INNER' ;
KEY_CROSS : 'CROSS' ;
KEY_NATURAL : 'NATURAL' ;
KEY_ALL : 'ALL' ;
KEY_DISTINCT : 'DISTINCT' ;
KEY_WHERE : 'WHERE' ;
KEY_ASC : 'ASC' ;
KEY_DESC : 'DESC' ;
KEY_HAVING : 'HAVING' ;
KEY_LIMIT : 'LIMIT' ;
KEY_OFFSET : 'OFFSET' ;
KEY_INTO : 'INTO' ;
KEY_IN : 'IN' ;
KEY_THEN : 'THEN' ;
KEY_ELSE : 'ELSE' ;
KEY_CASE : 'CASE' ;
KEY_WHEN : 'WHEN' ;
KEY_OR : 'OR' ;
KEY_TABLE : 'TABLE' ;
KEY_NOT : 'NOT' ;
KEY_ONLY : 'ONLY' ;
KEY_UNION : 'UNION' ;
KEY_INTERSECT : 'INTERSECT' ;
KEY_EXCEPT : 'EXCEPT' ;
KEY_DEFAULT : 'DEFAULT' ;
KEY_CAST : 'CAST' ;

fragment LETTER : 'A'..'Z' | 'a'..'z' ;
fragment DIGIT : '0'..'9' ;
fragment HEX_DIGIT : '0'..'9' | 'A'..'F' | 'a'..'f' ;
fragment ASCII_WORD : ( '$' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' )+ ;
fragment DOLLAR_TAG
    : '$$'
    | '$' ( 'A'..'Z' | 'a'..'z' | '_' | '\u0080'..'\u00FF' ) ( 'A'..'Z' | 'a'..'z' | '_' | '0'..'9' | '\u0080'..'\u00FF' )* '$'
    ;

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
LBRACKET : '[' ;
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

// An exponent only after fraction digits: 1.e5 is 1. and the word e5.
FLOAT
    : DIGIT+ '.' ( DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )? )?
    | '.' DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )?
    ;

// Bit strings: any number of digits, none too. A wrong character fails the predicate before the
// closing quote, which consumes nothing, so the runtime skips that character alone (a failed match of
// the quote would consume it and the runtime one more).
BINARY_STRING : ( 'B' | 'b' ) '\'' ( '0' | '1' )* { LA(1) == '\'' }? { PG_LEAVE_IF_FAILED; } '\'' ;
HEX_STRING : ( 'X' | 'x' ) '\'' HEX_DIGIT* { LA(1) == '\'' }? { PG_LEAVE_IF_FAILED; } '\'' ;

RANGE : INTEGER '..' ( INTEGER | FLOAT ) ;

// An integer subscript or slice; a bracket before other text is LBRACKET (ARRAY[1, 2], a[1:n]).
ARRAY
    : '[' ( ( DIGIT+ ( ':' DIGIT+ )? ']' )=> DIGIT+ ( ':' DIGIT+ )? ']' | { $type = LBRACKET; } )
    ;

KEY_BY : B Y ;
KEY_BEGIN : B E G I N ;
KEY_DECLARE : D E C L_ A R E ;
KEY_DO : D O ;
KEY_END : E N D ;
KEY_ELSEIF : E L_ S E I F | E L_ S I F ;
KEY_EXISTS : E X I S T_ S ;
KEY_FUNCTION : F U N C T_ I O N ;
KEY_IF : I F ;
KEY_INSERT : I N S E R T_ ;
KEY_LOOP : L_ O O P ;
KEY_RETURNING : {kgsLexVersionAtLeast(LEXER, 80200)}?=> R E T_ U R N I N G ;
KEY_UNTIL : U N T_ I L_ ;
KEY_WHILE : W H I L_ E ;
KEY_WINDOW : {kgsLexVersionAtLeast(LEXER, 80400)}?=> W I N D O W ;
KEY_WITH : {kgsLexVersionAtLeast(LEXER, 80300)}?=> W I T_ H ;

// Words that begin with a dollar sign are read by STRING_DOLLAR.
RESERVED : ( '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' ) ASCII_WORD? { $type = pgWordType(LEXER); } ;

IDENT : '"' ( '""' | ~'"' )* '"' ;

// E'...' reads backslash escapes at every server version; in a plain string the server version decides.
STRING
    : ( 'E' | 'e' ) '\'' ( '\'\'' | '\\' . | ~( '\'' | '\\' ) )* '\''
    | '\'' ( '\'\'' | '\\' { pgTakeEscapedQuote(LEXER); } | ~( '\'' | '\\' ) )* '\''
    ;

ESCAPE_STRING : '\\' '\'' ( options {greedy = false;} : . )* '\\' '\'' ;

// A dollar quote, closed by its opening tag written the same way, letter case included (the body is
// read up to it); or a word that begins with a dollar sign ($1, $$abc at the end of the text).
STRING_DOLLAR
    : ( options {k = 1;} :
        {pgDollarQuoteAhead(LEXER)}?=> DOLLAR_TAG { pgOpenDollarTag(LEXER); pgReadDollarBody(LEXER); }
        DOLLAR_TAG { pgCloseDollarTag(LEXER); }
      | {!pgDollarQuoteAhead(LEXER)}?=> '$' ASCII_WORD? { $type = pgWordType(LEXER); }
      )
    ;

WS : ( ' ' | '\t' | '\n' | '\f' | '\r' )+ { $channel = HIDDEN; } ;

// Two hyphens begin a comment to the end of the line, which a line feed, a carriage return or both end.
SL_COMMENT
    : '-'
      ( '-' ( ~( '\n' | '\r' ) )* ( '\r' '\n'? | '\n' )? { $channel = HIDDEN; }
      | { $type = MINUS; }
      )
    ;

ML_COMMENT : '/*' ( options {greedy = false;} : . )* '*/' { $channel = HIDDEN; } ;

// Anything else: a non-ASCII character begins a word, the rest is dropped.
ANYCHAR : . { if (kgsNonAsciiWord(LEXER)) $type = IDENT; else SKIP(); } ;

fragment B : 'B' | 'b' ;
fragment Y : 'Y' | 'y' ;
fragment E : 'E' | 'e' ;
fragment G : 'G' | 'g' ;
fragment I : 'I' | 'i' ;
fragment N : 'N' | 'n' ;
fragment D : 'D' | 'd' ;
fragment C : 'C' | 'c' ;
fragment L_ : 'L' | 'l' ;
fragment A : 'A' | 'a' ;
fragment R : 'R' | 'r' ;
fragment O : 'O' | 'o' ;
fragment S : 'S' | 's' ;
fragment F : 'F' | 'f' ;
fragment X : 'X' | 'x' ;
fragment T_ : 'T' | 't' ;
fragment U : 'U' | 'u' ;
fragment P : 'P' | 'p' ;
fragment W : 'W' | 'w' ;
fragment H : 'H' | 'h' ;
fragment J : 'J' | 'j' ;
fragment K : 'K' | 'k' ;
fragment M : 'M' | 'm' ;
fragment Q : 'Q' | 'q' ;
fragment V : 'V' | 'v' ;
fragment Z : 'Z' | 'z' ;
