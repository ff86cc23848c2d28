// SQL Server (Transact-SQL): tokens (keywords and compound assignments gated by server version, reserved
// words by the engine's list, bracketed and double-quoted names, GO as a statement separator; whitespace
// and comments dropped) and syntax trees for the code model's walker. Statements the grammar does not
// describe are swallowed up to their end. Errors are never shown: every rule recovers and returns the
// tree built so far.
grammar MSSQL;

options {
    language = C;
    tokenVocab = MSSQLVocab;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

@lexer::includes {
#include "SQLParser/MSSQL/MSSQLGrammarSupport.h"
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = kgsNoDisplayError;
    ctx->getGrammarFileName = msGrammarFileName;
}

@parser::includes {
#include "SQLParser/MSSQL/MSSQLGrammarSupport.h"
#define MS_IN(tokenClass, type) msIs(MS_##tokenClass, (type))
#define MS_LIVE (BACKTRACKING == 0)
// The engine of the running parse (the C side sees it as an opaque pointer).
#define KPARSER (RECOGNIZER->state->userp)
#define LA_1_IS_JOIN                                                                                       \
    (LA(1) == KEY_FULL || LA(1) == KEY_CROSS || LA(1) == KEY_INNER || LA(1) == KEY_RIGHT ||                \
     LA(1) == KEY_LEFT || LA(1) == KEY_OUTER || LA(1) == KEY_JOIN)
#define LA_1_IS_MULTI_OPER (LA(1) == KEY_UNION || LA(1) == KEY_INTERSECT || LA(1) == KEY_EXCEPT)
}

// Where the parse's stack began, for the nesting guard of the recursive rules.
@parser::context {
    const char *stackBase;
    struct KgsQueryRun queryRun;
    int stackCut;
}

@parser::apifuncs {
    RECOGNIZER->displayRecognitionError = kgsNoDisplayError;
    msInstallRecovery(RECOGNIZER);
    ctx->getGrammarFileName = msGrammarFileName;
    kgsForgetQueryRun(&ctx->queryRun);
    ctx->stackCut = 0;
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

@parser::members {
// No alternative of a choice holds: a trial fails at once; a real parse records the error, which the rule
// handles at its end.
#define MS_NO_VIABLE_ALT(rule)                                                                             \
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

// Nesting too deep for the stack (frame addresses: a sanitizer may keep locals elsewhere): a trial
// fails; a real parse passes over the rest of the text, so the enclosing rules end with their trees.
#define MS_DEPTH_GUARD()                                                                                   \
    do {                                                                                                   \
        if (kgsTooDeep(ctx->stackBase, (const char *)__builtin_frame_address(0))) {                        \
            if (BACKTRACKING > 0) {                                                                        \
                FAILEDFLAG = ANTLR3_TRUE;                                                                  \
                ctx->stackCut = 1;                                                                         \
            } else {                                                                                       \
                kgsSkipToEnd(PARSER);                                                                      \
            }                                                                                              \
            retval.tree = NULL;                                                                            \
            return retval;                                                                                 \
        }                                                                                                  \
    } while (0)

// Trial parses: what a syntactic predicate does, called from the gated predicates so that each decision
// tries exactly the fragment its rule names.
#define MS_STEP(call) do { call; if (FAILEDFLAG || HASEXCEPTION()) return; } while (0)
#define MS_TOKEN(type) do { if (LA(1) != (type)) { FAILEDFLAG = ANTLR3_TRUE; return; } CONSUME(); } while (0)

// A statement's head: any number of LPAREN, a WITH clause, any number of LPAREN, then its keyword.
static void attemptStatementHead(pMSSQLParser ctx, ANTLR3_UINT32 keyword)
{
    while (LA(1) == LPAREN)
        CONSUME();
    if (LA(1) == KEY_WITH)
        MS_STEP(ctx->with_clause(ctx));
    while (LA(1) == LPAREN)
        CONSUME();
    MS_TOKEN(keyword);
}
static void attemptQueryHead(void *c) { attemptStatementHead((pMSSQLParser)c, KEY_SELECT); }
static void attemptInsertHead(void *c) { attemptStatementHead((pMSSQLParser)c, KEY_INSERT); }
static void attemptUpdateHead(void *c) { attemptStatementHead((pMSSQLParser)c, KEY_UPDATE); }
static void attemptDeleteHead(void *c) { attemptStatementHead((pMSSQLParser)c, KEY_DELETE); }
static void attemptMergeHead(void *c) { attemptStatementHead((pMSSQLParser)c, KEY_MERGE); }
static void attemptSelectOpt(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->select_opt(ctx));
}
static void attemptColumnRef(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->column_ref(ctx));
}
static void attemptAliasAssign(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->column_alias(ctx));
    MS_TOKEN(EQUAL);
}
static void attemptForClause(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->for_clause(ctx));
}
static void attemptFuncRef(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->func_ref(ctx));
}
static void attemptTableRef(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->table_ref(ctx));
}
static void attemptColumnAliasList(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->column_alias_list(ctx));
}
// A parenthesised FROM list with its alias.
static void attemptParenFromList(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_TOKEN(LPAREN);
    MS_STEP(ctx->from_comma(ctx));
    MS_TOKEN(RPAREN);
    if (LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1)))
        MS_STEP(ctx->alias(ctx));
}
// Opening parentheses, then a statement that a derived table may hold.
static void attemptSubqueryHead(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_TOKEN(LPAREN);
    while (LA(1) == LPAREN)
        CONSUME();
    switch (LA(1)) {
    case KEY_SELECT:
    case KEY_INSERT:
    case KEY_UPDATE:
    case KEY_DELETE:
    case KEY_WITH:
    case KEY_MERGE:
        CONSUME();
        return;
    default:
        FAILEDFLAG = ANTLR3_TRUE;
    }
}
static void attemptAliasEqual(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->alias(ctx));
    MS_TOKEN(EQUAL);
}
static void attemptOperStep(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    if (MS_IN(OPERATOR, LA(1)))
        MS_STEP(ctx->expr_oper(ctx));
    // A sub-query's opening words settle the step: an error inside the query is the query's own to
    // recover from, and must not end the expression before it (x IN (SELECT a b c FROM u) AND y = 1).
    if (msSubqueryElement(msElemForm(PARSER, &ctx->queryRun)))
        return;
    MS_STEP(ctx->expr_elem(ctx));
}
static void attemptExpr(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->expr(ctx));
}
static void attemptElseExpr(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_TOKEN(KEY_ELSE);
    MS_STEP(ctx->expr(ctx));
}
static void attemptThenExpr(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_TOKEN(KEY_THEN);
    MS_STEP(ctx->expr(ctx));
}
static void attemptSelectStatement(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->select_statement(ctx));
}
static void attemptStatement(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->statement(ctx, ANTLR3_FALSE, ANTLR3_FALSE));
}
static void attemptNextStatement(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_TOKEN(SEMICOLON);
    MS_STEP(ctx->statement(ctx, ANTLR3_FALSE, ANTLR3_FALSE));
}
static void attemptTriggerOptions(void *c)
{
    pMSSQLParser ctx = (pMSSQLParser)c;
    MS_STEP(ctx->trigger_option_clause(ctx));
}

// After a statement, the statements written after it without a semicolon, as long as each one moves on,
// each tree to the body or, at the top level, to the statement list's stream (there only from a statement's
// first word: other tokens stay an error of the list); called from an action, so that no decision of the
// grammar sees a statement follow a statement.
static void msStatementsGoOn(pMSSQLParser ctx, pANTLR3_BASE_TREE body, pANTLR3_REWRITE_RULE_SUBTREE_STREAM list)
{
    while (BACKTRACKING == 0 && !HASEXCEPTION() && LA(1) != SEMICOLON && LA(1) != EOF &&
           (body != NULL || msStatementStartAhead(PARSER))) {
        const ANTLR3_MARKER before = INDEX();
        MSSQLParser_statement_return next = ctx->statement(ctx, ANTLR3_FALSE, ANTLR3_FALSE);
        if (next.tree != NULL && body != NULL)
            ADAPTOR->addChild(ADAPTOR, body, next.tree);
        else if (next.tree != NULL)
            list->add(list, next.tree, NULL);
        if (INDEX() == before)
            break;
    }
}

// In a block: the statements that follow the last one without a semicolon, each added to the block's
// node; in trials too (a predicate that always holds).
static int msBlockStatementsGoOn(pMSSQLParser ctx, pANTLR3_BASE_TREE block)
{
    while (!HASEXCEPTION() && !FAILEDFLAG && LA(1) != SEMICOLON && !msBlockEndAhead(PARSER) && msStatementStartAhead(PARSER)) {
        const ANTLR3_MARKER before = INDEX();
        MSSQLParser_statement_return next = ctx->statement(ctx, ANTLR3_TRUE, ANTLR3_FALSE);
        if (BACKTRACKING == 0 && next.tree != NULL && block != NULL)
            ADAPTOR->addChild(ADAPTOR, block, next.tree);
        if (INDEX() == before)
            break;
    }
    return 1;
}

// Each trial's number in the rule memo table, above those of the generated rules.
enum MsTrial {
    MS_TRIAL_QueryHead = 30000, MS_TRIAL_SelectOpt, MS_TRIAL_ColumnRef, MS_TRIAL_AliasAssign, MS_TRIAL_ForClause,
    MS_TRIAL_FuncRef, MS_TRIAL_TableRef, MS_TRIAL_ColumnAliasList, MS_TRIAL_ParenFromList, MS_TRIAL_SubqueryHead,
    MS_TRIAL_AliasEqual, MS_TRIAL_OperStep, MS_TRIAL_Expr, MS_TRIAL_ElseExpr, MS_TRIAL_ThenExpr,
    MS_TRIAL_InsertHead, MS_TRIAL_UpdateHead, MS_TRIAL_DeleteHead, MS_TRIAL_MergeHead, MS_TRIAL_SelectStatement,
    MS_TRIAL_Statement, MS_TRIAL_NextStatement, MS_TRIAL_TriggerOptions
};
#define MS_TRY_(name) msTry(PARSER, attempt##name, ctx, MS_TRIAL_##name)
#define MS_TRY_DEEP_(name) msTryCut(PARSER, attempt##name, ctx, MS_TRIAL_##name, &ctx->stackCut)
#define MS_FORM(form) (msElemForm(PARSER, &ctx->queryRun) == MS_ELEM_##form)
#define MS_QUERY_AHEAD(k) msQueryAhead(PARSER, &ctx->queryRun, (k))
// In the statement list: the statements after the last one that follow it without a semicolon.
#define MS_STATEMENTS_GO_ON()                                                                              \
    do {                                                                                                   \
        if (MS_LIVE) {                                                                                     \
            CREATE_stream_statement;                                                                       \
            msStatementsGoOn(ctx, NULL, stream_statement);                                                 \
        }                                                                                                  \
    } while (0)
// A query may open with parentheses; a data-changing statement with its keyword or a WITH clause.
#define MS_QUERY_HEAD ((LA(1) == KEY_SELECT || LA(1) == LPAREN || LA(1) == KEY_WITH) && MS_TRY_(QueryHead))
#define MS_DATA_HEAD(keyword, name) ((LA(1) == (keyword) || LA(1) == KEY_WITH) && MS_TRY_(name##Head))
// CREATE or ALTER, then the kind of object (one or two keywords).
#define MS_CREATE_OF(kind1, kind2) ((LA(1) == KEY_CREATE || LA(1) == KEY_ALTER) && (LA(2) == (kind1) || LA(2) == (kind2)))
#define MS_QUALIFIED_NAME (MS_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD)
// What may follow a clause, or the next statement's first word.
#define MS_FOLLOWS(set) (msFollows((set), LA(1)) || msNextStatementAhead(PARSER))
}

// ---------------------------------------------------------------------------------------------------
// Statements: separated by semicolons or GO, or by nothing before a statement's first word.

statements
@init { ctx->stackBase = (const char *)__builtin_frame_address(0); }
    : statement[ANTLR3_FALSE, ANTLR3_FALSE] { MS_STATEMENTS_GO_ON(); }
      ( {LA(1) == SEMICOLON && LA(2) != EOF}?=> SEMICOLON statement[ANTLR3_FALSE, ANTLR3_FALSE] { MS_STATEMENTS_GO_ON(); } )*
      SEMICOLON? EOF -> statement*
    ;

// endWithEnd: the statement may end before END; endWithElse: before ELSE. A query and a data-changing
// statement go to their rules when their head parses; CREATE and ALTER by the kind of object after them.
statement[ANTLR3_BOOLEAN endWithEnd, ANTLR3_BOOLEAN endWithElse]
options { memoize = true; }
@init {
    MS_DEPTH_GUARD();
    // Where the statement began: one passed over may end before the next statement's first word only
    // once it has read a token.
    const ANTLR3_MARKER first = INDEX();
    // The action of the end-of-input alternative runs only in a real parse: a trial fails here.
    if (BACKTRACKING > 0 && LA(1) == EOF) {
        FAILEDFLAG = ANTLR3_TRUE;
        return retval;
    }
}
    : ( options {k = 1;} :
        {LA(1) == KEY_IF || LA(1) == KEY_WHILE}?=> {} flow_control_block
      | {LA(1) == KEY_BEGIN && !msBeginsTransaction(PARSER)}?=> {} compound_statement
      | {MS_QUERY_HEAD}?=> {} select_statement
      | {MS_DATA_HEAD(KEY_INSERT, Insert)}?=> {} insert_statement
      | {MS_DATA_HEAD(KEY_UPDATE, Update) && !msWordAt(PARSER, 2, "STATISTICS")}?=> {} update_statement
      | {MS_DATA_HEAD(KEY_DELETE, Delete)}?=> {} delete_statement
      | {MS_DATA_HEAD(KEY_MERGE, Merge)}?=> {} merge_statement
      | {MS_CREATE_OF(KEY_PROC, KEY_PROCEDURE) || MS_CREATE_OF(KEY_FUNCTION, KEY_FUNCTION)}?=> {}
        create_stored_prog_statement
      | {MS_CREATE_OF(KEY_TRIGGER, KEY_TRIGGER)}?=> {} create_trigger_statement
      | {MS_CREATE_OF(KEY_VIEW, KEY_VIEW)}?=> {} create_view_statement
      | {LA(1) == KEY_RETURN}?=> {} return_statement
      | {LA(1) == KEY_DECLARE}?=> {} declare_statement
      | {LA(1) == KEY_SET}?=> {} set_statement
      | {LA(1) != EOF}?=> random_statement[endWithEnd, endWithElse]
        {(endWithEnd==ANTLR3_TRUE && LA(1)==KEY_END)
		|| (endWithElse==ANTLR3_TRUE && LA(1)==KEY_ELSE)
		|| LA(1)==SEMICOLON || LA(1)==EOF || (MS_LIVE && INDEX() > first && msStatementStartAhead(PARSER))}?
      // A text of comments and blanks only: no statement and no error.
      | {LA(1) == EOF && LT(-1) == NULL}?=> { }
      | {LA(1) == EOF}?=> { MS_NO_VIABLE_ALT("statement"); }
      )
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverStatement(PARSER, endWithEnd, endWithElse);
    }

// A statement no rule covers, or an empty one: swallowed up to its end; no tree.
random_statement[ANTLR3_BOOLEAN endWithEnd, ANTLR3_BOOLEAN endWithElse]
@init { ANTLR3_MARKER mark = 0; }
    : { if (MS_LIVE) mark = MARK(); } . { if (MS_LIVE) msPassOverStatement(PARSER, mark, endWithEnd, endWithElse); } ->
    ;

// A clause inside parentheses, skipped up to the next comma or closing parenthesis of its level.
random_clause_in_paren
    : { if (MS_LIVE) msSkipClauseInParen(PARSER); } ->
    ;

// ---------------------------------------------------------------------------------------------------
// Blocks and flow control. BEGIN carries the block's range, open (-1) until the block ends; an IF or
// WHILE at statement level is its tree and a range node beside it.

compound_statement
options { memoize = true; k = 1; }
    : b=KEY_BEGIN^ { if (MS_LIVE) kgsSetOpenRange($b, kgsStartOf(PARSER, $b)); }
      ( {msTryForm(PARSER) == MS_TRY_KEYWORD}?=> KEY_TRY | {msTryForm(PARSER) == MS_TRY_STATEMENT}?=> {} )
      ( {!msBlockEndAhead(PARSER) && LA(1) != EOF}?=> {} statement[ANTLR3_TRUE, ANTLR3_FALSE]
        {msBlockStatementsGoOn(ctx, root_0)}? SEMICOLON!
      )*
      KEY_END!
      ( {LA(1) == KEY_TRY}?=> KEY_TRY! catch_block )?
      { if (MS_LIVE) kgsSetRange($b, kgsStartOf(PARSER, $b), kgsLastStop(PARSER)); }
    ;

catch_block
options { memoize = true; k = 1; }
    : KEY_BEGIN! KEY_CATCH^
      ( {!msBlockEndAhead(PARSER) && LA(1) != EOF}?=> {} statement[ANTLR3_TRUE, ANTLR3_FALSE]
        {msBlockStatementsGoOn(ctx, root_0)}? SEMICOLON!
      )*
      KEY_END! KEY_CATCH!
    ;

flow_control_block
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_IF}?=> if_block | {LA(1) == KEY_WHILE}?=> while_block )
      { if (MS_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

// The condition of IF and WHILE, when an expression parses: it ends before the first token that neither
// is an operator nor begins an element, so statement words end it.
flow_control_expr
options { memoize = true; k = 1; }
    : ( {MS_IN(EXPR_START, LA(1)) && MS_TRY_(Expr)}?=> {} expr )?
    ;

// A semicolon after the first statement is taken only before ELSE.
if_block
options { memoize = true; k = 1; }
    : KEY_IF flow_control_expr
      {} s1=statement[ANTLR3_TRUE, ANTLR3_TRUE]
      {} ( {LA(1) == SEMICOLON && LA(2) == KEY_ELSE}?=> SEMICOLON )?
      ( {LA(1) == KEY_ELSE}?=> KEY_ELSE {} s2=statement[ANTLR3_TRUE, ANTLR3_TRUE] )?
      -> ^(KEY_IF flow_control_expr? ^(SUB_STATEMENT $s1?) ^(SUB_STATEMENT KEY_ELSE? $s2?))
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_SEMICOLON);
        msRecoverPass(PARSER, MS_STOP_SEMICOLON);
        msRecoverPass(PARSER, MS_STOP_SEMICOLON);
    }

while_block
options { memoize = true; k = 1; }
    : KEY_WHILE flow_control_expr
      {} statement[ANTLR3_FALSE, ANTLR3_FALSE]
      -> ^(KEY_WHILE flow_control_expr? ^(SUB_STATEMENT statement?))
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_SEMICOLON);
        msRecoverPass(PARSER, MS_STOP_SEMICOLON);
        msRecoverPass(PARSER, MS_STOP_SEMICOLON);
    }

// ---------------------------------------------------------------------------------------------------
// DECLARE and SET: the names and queries stay in the tree; types, defaults and options are read as
// expressions and left out. DECLARE and SET carry their statement's range, open (-1) until it ends.

// A declaration may also end before END or the next statement's first word, where the missing semicolon
// is assumed.
declare_statement
options { memoize = true; k = 1; }
    : d=KEY_DECLARE^ { if (MS_LIVE) kgsSetOpenRange($d, kgsStartOf(PARSER, $d)); }
      ( options {k = 1;} :
        {msDeclareForm(PARSER) == MS_DECLARE_CURSOR}?=> {} cursor_declaration
      | {msDeclareForm(PARSER) == MS_DECLARE_VARIABLES}?=> {}
        variable_declaration ( {LA(1) == COMMA}?=> COMMA! variable_declaration )*
      )
      { if (MS_LIVE) kgsSetRange($d, kgsStartOf(PARSER, $d), kgsLastStop(PARSER)); }
    ;

// FOR UPDATE [OF] columns after the query: OF reads as the first column's first element.
cursor_declaration
options { memoize = true; k = 1; }
    : n=identifier ( {MS_IN(IDENTIFIER, LA(1))}?=> identifier )* KEY_CURSOR
      ( {MS_IN(IDENTIFIER, LA(1))}?=> identifier )* KEY_FOR select_statement
      {} ( {LA(1) == KEY_FOR}?=> for_update_clause )?
      -> $n select_statement
    ;

for_update_clause
options { memoize = true; k = 1; }
    : KEY_FOR ( {LA(1) == KEY_UPDATE}?=> KEY_UPDATE )? expr ( {LA(1) == COMMA}?=> COMMA expr )* ->
    ;

variable_declaration
options { memoize = true; k = 1; }
    : identifier ( {LA(1) == KEY_AS}?=> KEY_AS )? ( {LA(1) == KEY_TABLE}?=> KEY_TABLE )?
      {} ( {MS_IN(EXPR_START, LA(1))}?=> expr )?
      -> identifier
    ;

set_statement
options { memoize = true; k = 1; }
    : s=KEY_SET { if (MS_LIVE) kgsSetOpenRange($s, kgsStartOf(PARSER, $s)); }
      set_expr
      // Options set together (SET XACT_ABORT, NOCOUNT ON): the others leave no node.
      ( {LA(1) == COMMA}?=> COMMA expr )*
      {} ( {LA(1) == KEY_FOR}?=> f=KEY_FOR select_statement {} ( {LA(1) == KEY_FOR}?=> for_update_clause )? )?
      { if (MS_LIVE) kgsSetRange($s, kgsStartOf(PARSER, $s), kgsLastStop(PARSER)); }
      -> ^(KEY_SET set_expr? ^(SUB_STATEMENT $f? select_statement?))
    ;

set_expr
options { memoize = true; k = 1; }
    : expr
    ;

// ---------------------------------------------------------------------------------------------------
// Procedures, functions, triggers and views: a range node over the statement, the name and its
// qualifiers, the parameters with the ranges of their declarations, and the body statements. What the
// walker does not read (the procedure number, data types, defaults, options) is passed over by skips
// whose ranges alone are kept. CREATE and ALTER leave no node.

create_stored_prog_statement
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( KEY_CREATE | KEY_ALTER ) ( kind=KEY_PROC | kind=KEY_PROCEDURE | kind=KEY_FUNCTION ) object_name[ANTLR3_TRUE]
      ( {LA(1) == SEMICOLON && LA(2) == INTEGER}?=> SEMICOLON INTEGER )?
      {} ( {MS_IN(IDENTIFIER, LA(1)) || (LA(1) == LPAREN && (MS_IN(IDENTIFIER, LA(2)) || LA(2) == RPAREN))}?=>
        param_declaration )?
      {} ( {LA(1) == KEY_RETURNS}?=> return_type )?
      { if (MS_LIVE) msRoutineHeaderSkip(PARSER); }
      ( {LA(1) == KEY_AS}?=> KEY_AS )?
      stored_body
      -> ^(CREATE_STORED_PROC_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} object_name $kind
           param_declaration? return_type? stored_body?)
    ;

// The name of a routine, trigger or view and its qualifiers; a routine's need a name or a period after
// their first period.
object_name[ANTLR3_BOOLEAN routine]
options { memoize = true; k = 1; }
    : ( {MS_QUALIFIED_NAME && (!routine || MS_IN(IDENTIFIER, LA(3)) || LA(3) == PERIOD)}?=> parent )? name
      -> ^(NAME name?) ^(PARENT parent?)
    ;

// Without parentheses the list has imaginary ones; a comma goes on only before another name.
param_declaration
options { memoize = true; k = 1; }
    : {LA(1) == LPAREN && MS_IN(IDENTIFIER, LA(2))}?=>
      LPAREN parameter ( {LA(1) == COMMA}?=> COMMA! parameter )* RPAREN
    | {LA(1) == LPAREN && LA(2) == RPAREN}?=> LPAREN RPAREN
    | {MS_IN(IDENTIFIER, LA(1))}?=> { if (MS_LIVE) msAddImaginary(ADAPTOR, root_0, LPAREN, "LPAREN"); }
      parameter ( {LA(1) == COMMA && MS_IN(IDENTIFIER, LA(2))}?=> COMMA! parameter )*
      { if (MS_LIVE) msAddImaginary(ADAPTOR, root_0, RPAREN, "RPAREN"); }
    | { MS_NO_VIABLE_ALT("param_declaration"); }
    ;

parameter
options { memoize = true; k = 1; }
@init { pANTLR3_BASE_TREE declared = NULL; }
    : identifier
      {
          if (MS_LIVE && (declared = msParameterScope(PARSER, ADAPTOR)) != NULL)
              ADAPTOR->addChild(ADAPTOR, root_0, declared);
      }
    ;

return_type
options { memoize = true; k = 1; }
@init { pANTLR3_BASE_TREE declared = NULL; }
    : KEY_RETURNS^
      {
          if (MS_LIVE && (declared = msReturnTypeScope(PARSER, ADAPTOR)) != NULL)
              ADAPTOR->addChild(ADAPTOR, root_0, declared);
      }
    ;

// The body of a routine or trigger: statements separated by semicolons (GO among them) for as long as
// each parses, so the statements of later batches belong to it; an ELSE run before the first one
// decides by its parity. A body statement written without a semicolon after the one before it belongs
// to the body too (outside trials, which keep to the separated statements), or the text after the
// first one would leave the whole parse without a tree.
stored_body
options { memoize = true; k = 1; }
    : ( {msBodyForm(PARSER) == MS_BODY_TAKE || (msBodyForm(PARSER) == MS_BODY_TRY && MS_TRY_DEEP_(Statement))}?=> {}
        statement[ANTLR3_FALSE, ANTLR3_FALSE] { msStatementsGoOn(ctx, root_0, NULL); } )?
      ( {LA(1) == SEMICOLON && MS_TRY_DEEP_(NextStatement)}?=> SEMICOLON! {} statement[ANTLR3_FALSE, ANTLR3_FALSE]
        { msStatementsGoOn(ctx, root_0, NULL); } )*
      ( {LA(1) == SEMICOLON}?=> SEMICOLON! )?
    ;

// RETURN carries its range, up to the value or query returned.
return_statement
options { memoize = true; k = 1; }
    : r=KEY_RETURN { if (MS_LIVE) kgsSetOpenRange($r, kgsStartOf(PARSER, $r)); }
      ( {LA(1) == KEY_SELECT || LA(1) == KEY_WITH || (LA(1) == LPAREN && MS_TRY_(SelectStatement))}?=> {}
        select_statement
      | {MS_IN(EXPR_START, LA(1)) && (LA(1) != LPAREN || MS_TRY_(Expr))}?=> {} expr
      )?
      { if (MS_LIVE) kgsSetRange($r, kgsStartOf(PARSER, $r), kgsLastStop(PARSER)); }
      -> ^(KEY_RETURN expr? ^(SUB_STATEMENT select_statement?))
    ;

// The options clause is read and left out; SERVER, APPEND, REPLICATION and ENCRYPTION are words whose
// whole text is compared.
create_trigger_statement
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( KEY_CREATE | KEY_ALTER ) KEY_TRIGGER object_name[ANTLR3_FALSE] trigger_on_clause
      {} ( {LA(1) == KEY_WITH && (LA(2) == KEY_EXEC || LA(2) == KEY_EXECUTE_ ||
            (MS_IN(IDENTIFIER, LA(2)) && MS_TRY_(TriggerOptions)))}?=> trigger_option_clause )?
      {} ( {LA(1) == KEY_FOR || LA(1) == KEY_AFTER || LA(1) == KEY_INSTEAD}?=> trigger_event_clause )?
      ( {LA(1) == KEY_WITH}?=> KEY_WITH identifier {msWordWas(PARSER, "APPEND")}? )?
      ( {LA(1) == KEY_NOT}?=> KEY_NOT KEY_FOR RESERVED {msWordWas(PARSER, "REPLICATION")}? )?
      KEY_AS stored_body
      -> ^(CREATE_TRIGGER_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} KEY_TRIGGER object_name
           trigger_on_clause? trigger_event_clause? stored_body?)
    ;

trigger_on_clause
options { memoize = true; k = 1; }
    : KEY_ON^
      ( {LA(1) == KEY_DATABASE}?=> KEY_DATABASE
      | {LA(1) == KEY_ALL}?=> KEY_ALL identifier {msWordWas(PARSER, "SERVER")}?
      | {MS_IN(IDENTIFIER, LA(1))}?=> ( {MS_QUALIFIED_NAME}?=> parent )? identifier
      | { MS_NO_VIABLE_ALT("trigger_on_clause"); }
      )
    ;

trigger_option_clause
options { memoize = true; k = 1; }
    : KEY_WITH^ trigger_options ( {LA(1) == COMMA}?=> COMMA! trigger_options )*
    ;

trigger_options
options { memoize = true; k = 1; }
    : {MS_IN(IDENTIFIER, LA(1))}?=> identifier {msWordWas(PARSER, "ENCRYPTION")}?
    | {LA(1) == KEY_EXEC || LA(1) == KEY_EXECUTE_}?=> ( KEY_EXEC | KEY_EXECUTE_ ) KEY_AS identifier
    | { MS_NO_VIABLE_ALT("trigger_options"); }
    ;

trigger_event_clause
options { memoize = true; k = 1; }
    : ( {LA(1) == KEY_FOR}?=> KEY_FOR^ | {LA(1) == KEY_AFTER}?=> KEY_AFTER^ | {LA(1) == KEY_INSTEAD}?=> KEY_INSTEAD^ KEY_OF!
      | { MS_NO_VIABLE_ALT("trigger_event_clause"); }
      )
      trigger_events ( {LA(1) == COMMA}?=> COMMA! trigger_events )*
    ;

trigger_events
options { memoize = true; k = 1; }
    : {LA(1) == KEY_INSERT}?=> KEY_INSERT
    | {LA(1) == KEY_UPDATE}?=> KEY_UPDATE
    | {LA(1) == KEY_DELETE}?=> KEY_DELETE
    | {MS_IN(IDENTIFIER, LA(1))}?=> identifier
    | { MS_NO_VIABLE_ALT("trigger_events"); }
    ;

// The range ends at the query's last token: a semicolon after it is the enclosing list's.
create_view_statement
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( KEY_CREATE | KEY_ALTER ) KEY_VIEW object_name[ANTLR3_FALSE]
      ( {LA(1) == LPAREN}?=> LPAREN ( {MS_IN(IDENTIFIER, LA(1))}?=> view_column_list )? RPAREN )?
      { if (MS_LIVE) msViewHeaderSkip(PARSER); }
      KEY_AS select_statement
      -> ^(CREATE_VIEW_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} KEY_VIEW object_name
           LPAREN? view_column_list? RPAREN? select_statement?)
    ;

view_column_list
options { memoize = true; k = 1; }
    : name ( {LA(1) == COMMA}?=> COMMA! name )*
    ;

// ---------------------------------------------------------------------------------------------------
// INSERT, UPDATE, DELETE and MERGE: the statement's keyword carries its range, from a leading WITH to
// the end of the tail that msStatementTail swallows; a statement that fails has no tree and no range.

// The EXEC form, DEFAULT VALUES and every VALUES clause after the first leave no node.
insert_statement
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      i=KEY_INSERT
      ( {LA(1) == KEY_TOP}?=> top_clause )?
      {} insert_into_clause
      {} ( {LA(1) == KEY_OUTPUT}?=> output_clause )?
      {} ( {LA(1) == KEY_VALUES}?=> v=values_clause ( {LA(1) == COMMA}?=> COMMA values_clause )*
      | {LA(1) == KEY_EXEC || LA(1) == KEY_EXECUTE_}?=> ( KEY_EXEC | KEY_EXECUTE_ )
        random_statement[ANTLR3_FALSE, ANTLR3_FALSE]
      | {LA(1) == KEY_SELECT}?=> {} select_statement
      | {LA(1) == KEY_DEFAULT}?=> KEY_DEFAULT KEY_VALUES
      )
      { if (MS_LIVE) { msStatementTail(PARSER); kgsSetRange($i, begin, kgsLastStop(PARSER)); } }
      -> ^(KEY_INSERT with_clause? top_clause? ^(KEY_INTO insert_into_clause?) output_clause? $v?
           select_statement?)
    ;

// A name is tried as a table first, so a name before "(" is a table and its column list. After a call
// the column list is passed over by an action: as a token there, "(" would make the end of every call
// used as a table source ambiguous (the function's own column alias list).
insert_into_clause
options { memoize = true; k = 1; }
    : {} ( {LA(1) == KEY_INTO}?=> KEY_INTO! )?
      ( {MS_IN(IDENTIFIER, LA(1)) && MS_TRY_(TableRef)}?=> {} table_ref
        {} ( {LA(1) == LPAREN}?=> insert_column_list )?
      | {(MS_IN(IDENTIFIER, LA(1)) && MS_TRY_(FuncRef)) || LA(1) == RESERVED || LA(1) == VARIABLE}?=> {}
        func_ref { if (MS_LIVE && LA(1) == LPAREN) msSkipGroup(PARSER); }
      | {LA(1) == LPAREN}?=> insert_column_list
      )?
    ;

insert_column_list
options { memoize = true; k = 1; }
    : LPAREN! ( {MS_IN(PARAM_START, LA(1))}?=> expr_list_in_paren! )? RPAREN!
    ;

update_statement
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      u=KEY_UPDATE
      ( {LA(1) == KEY_TOP}?=> top_clause )?
      {} ( {msTargetForm(PARSER, KEY_UPDATE) == MS_TARGET_TABLE}?=> {} table_ref
      | {msTargetForm(PARSER, KEY_UPDATE) == MS_TARGET_CALL}?=> {} func_ref
      )
      KEY_SET expr ( {LA(1) == COMMA}?=> COMMA expr )*
      {} ( {LA(1) == KEY_OUTPUT}?=> output_clause )?
      {} ( {LA(1) == KEY_FROM}?=> from_clause )?
      {} ( {LA(1) == KEY_WHERE}?=> where_clause[KEY_RETURN] )?
      { if (MS_LIVE) { msStatementTail(PARSER); kgsSetRange($u, begin, kgsLastStop(PARSER)); } }
      -> ^(KEY_UPDATE with_clause? top_clause? table_ref? func_ref? ^(KEY_SET expr*) output_clause? from_clause?
           where_clause?)
    ;

// The SET list of MERGE's UPDATE action.
update_set_clause
options { memoize = true; k = 1; }
    : KEY_SET^ expr ( {LA(1) == COMMA}?=> COMMA! expr )*
    ;

// A FROM before the target leaves no node.
delete_statement
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      d=KEY_DELETE
      ( {LA(1) == KEY_TOP}?=> top_clause )?
      {} ( {LA(1) == KEY_FROM}?=> KEY_FROM )?
      {} ( {msTargetForm(PARSER, KEY_DELETE) == MS_TARGET_TABLE}?=> {} table_ref
      | {msTargetForm(PARSER, KEY_DELETE) == MS_TARGET_CALL}?=> {} func_ref
      )
      {} ( {LA(1) == KEY_OUTPUT}?=> output_clause )?
      {} ( {LA(1) == KEY_FROM}?=> from_clause )?
      {} ( {LA(1) == KEY_WHERE}?=> where_clause[KEY_RETURN] )?
      { if (MS_LIVE) { msStatementTail(PARSER); kgsSetRange($d, begin, kgsLastStop(PARSER)); } }
      -> ^(KEY_DELETE with_clause? top_clause? table_ref? func_ref? output_clause? from_clause? where_clause?)
    ;

// Only from 10.0, where the lexer makes MERGE a keyword.
merge_statement
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      m=KEY_MERGE
      ( {LA(1) == KEY_TOP}?=> top_clause )?
      {} merge_into_clause KEY_USING from_elem KEY_ON expr
      {} ( {LA(1) == KEY_WHEN}?=> merge_when_clause )*
      {} ( {LA(1) == KEY_OUTPUT}?=> output_clause )?
      { if (MS_LIVE) { msStatementTail(PARSER); kgsSetRange($m, begin, kgsLastStop(PARSER)); } }
      -> ^(KEY_MERGE with_clause? top_clause? ^(KEY_INTO merge_into_clause?) ^(KEY_USING from_elem?)
           ^(KEY_ON expr?) merge_when_clause* output_clause?)
    ;

// The target as a table; one hint in WITH (...) leaves no node, a list of them fails the target: the
// closing parenthesis is a choice of one alternative, so that a comma in its place has none rather than
// the runtime assuming the parenthesis. USING ends the target, never an alias.
merge_into_clause
options { memoize = true; k = 1; }
    : {} ( {LA(1) == KEY_INTO}?=> KEY_INTO )?
      ( {MS_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      {} ( {LA(1) == KEY_WITH}?=> KEY_WITH LPAREN expr ( {LA(1) == RPAREN}?=> RPAREN | {ANTLR3_FALSE}?=> COMMA ) )?
      {} ( {LA(1) == KEY_AS || (MS_IN(IDENTIFIER, LA(1)) && LA(1) != KEY_USING)}?=> alias )?
      -> ^(TABLE ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?))
    ;

// The condition (MATCHED, NOT MATCHED BY SOURCE, AND ...) is one expression.
merge_when_clause
options { memoize = true; k = 1; }
    : KEY_WHEN^ expr KEY_THEN
      {} ( {LA(1) == KEY_DELETE}?=> KEY_DELETE
      | {LA(1) == KEY_UPDATE}?=> KEY_UPDATE update_set_clause
      | {LA(1) == KEY_INSERT || LA(1) == KEY_WITH}?=> {} insert_statement
      )
    ;

// INTO carries the range of its part, up to the target or its column list.
output_clause
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 intoStart = 0; }
    : KEY_OUTPUT^ expr_ref ( {LA(1) == COMMA}?=> COMMA! expr_ref )*
      {} ( {LA(1) == KEY_INTO}?=> i=KEY_INTO { if (MS_LIVE) intoStart = kgsStartOf(PARSER, $i); } table_ref
        {} ( {LA(1) == LPAREN && MS_IN(IDENTIFIER, LA(2))}?=> column_list! )?
        { if (MS_LIVE) kgsSetRange($i, intoStart, kgsLastStop(PARSER)); }
        ( {LA(1) == KEY_OUTPUT}?=> KEY_OUTPUT expr_ref ( {LA(1) == COMMA}?=> COMMA! expr_ref )* )?
      )?
    ;

// ---------------------------------------------------------------------------------------------------
// Queries: query blocks joined by set operators, each with a range node as its first child; the set
// operators and the clauses that close a query (COMPUTE, FOR, OPTION, WITH) leave no node. An empty action after a gate keeps the tool from hoisting the gates of the
// rule called next into the decision, which is taken on the gate alone.

select_statement
options { memoize = true; k = 1; }
@init {
    MS_DEPTH_GUARD();
    ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0;
}
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      select_statement_one ( {LA_1_IS_MULTI_OPER}?=> multi_select_oper select_statement_one )*
      ( {LA(1) == KEY_COMPUTE}?=> compute_clause )?
      ( {LA(1) == KEY_FOR && MS_TRY_(ForClause)}?=> for_clause )?
      ( {LA(1) == KEY_OPTION}?=> option_clause )?
      ( {LA(1) == KEY_WITH}?=> subquery_restriction_clause )?
      -> ^(COLLECTED_SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} with_clause? select_statement_one*)
    ;

// WHERE, GROUP BY and HAVING only after a FROM clause. A query's clauses may end before ELSE, so that a
// query closing an IF branch leaves the ELSE to the IF.
select_statement_one
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = 0; }
    : {LA(1) == LPAREN && MS_QUERY_AHEAD(1)}?=> LPAREN select_statement RPAREN -> select_statement
    | {LA(1) == KEY_SELECT}?=> { if (MS_LIVE) begin = kgsNextStart(PARSER); }
      select_clause
      ( {LA(1) == KEY_INTO}?=> into_clause )?
      // A query without FROM may still filter and group (SELECT 1 WHERE EXISTS (...)).
      ( {LA(1) == KEY_FROM}?=> from_clause )?
      ( {LA(1) == KEY_WHERE}?=> where_clause[KEY_ELSE] )?
      ( {LA(1) == KEY_GROUP}?=> group_by_clause )?
      ( {LA(1) == KEY_HAVING}?=> having_clause )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      -> ^(SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} select_clause into_clause?
           from_clause? where_clause? group_by_clause? having_clause? order_by_clause?)
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_BLOCK);
        msRecoverPass(PARSER, MS_STOP_BLOCK);
    }

multi_select_oper
options { memoize = true; k = 1; }
    : KEY_UNION ( {LA(1) == KEY_ALL}?=> KEY_ALL )?
    | KEY_EXCEPT
    | KEY_INTERSECT
    ;

with_clause
options { memoize = true; k = 1; }
    : KEY_WITH^ with_query ( {LA(1) == COMMA}?=> COMMA! with_query )*
    ;

// The check after a common table expression sees its tree built: the body makes it.
with_query
options { memoize = true; k = 1; }
    : with_query_body {MS_IN(CTE_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_CTE);
        msRecoverPass(PARSER, MS_STOP_CTE);
    }

// What stands between the closing parenthesis and the next statement word is passed over silently.
with_query_body
options { memoize = true; k = 1; }
    : name ( {LA(1) == LPAREN}?=> with_query_column_alias )? KEY_AS LPAREN select_statement RPAREN
      { if (MS_LIVE) msSkipTo(PARSER, MS_STOP_AFTER_CTE); }
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS name) with_query_column_alias?)
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
    }

with_query_column_alias
options { memoize = true; k = 1; }
    : LPAREN! name ( {LA(1) == COMMA}?=> COMMA! name )* RPAREN! {LA(1) == KEY_AS}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_CTE_COLUMNS);
    }

// ---------------------------------------------------------------------------------------------------
// FROM clauses: comma lists of left-nested joins. The FROM token carries the clause's range up to the
// character before the next token, the ON token its condition's.

from_clause
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 fromStart = 0; }
    : f=KEY_FROM { if (MS_LIVE) { fromStart = kgsStartOf(PARSER, $f); kgsSetOpenRange($f, fromStart); } }
      from_comma
      { if (MS_LIVE && !HASEXCEPTION()) kgsSetRange($f, fromStart, kgsBeforeNext(PARSER)); }
      -> ^(KEY_FROM from_comma?)
    ;

// With commas, the first one is the root over every element.
from_comma
options { memoize = true; k = 1; }
    : from_join
      ( {LA(1) == COMMA}?=> c=COMMA from_join ( {LA(1) == COMMA}?=> COMMA from_join )* )?
      -> {$c == NULL}? from_join?
      -> ^($c from_join*)
    ;

// Each join type becomes the root over what was built so far.
from_join
options { memoize = true; k = 1; }
@init { MS_DEPTH_GUARD(); }
    : from_elem
      ( {LA_1_IS_JOIN}?=> {} from_join_type^ from_elem ( {LA(1) == KEY_ON}?=> join_condition )?
        {MS_FOLLOWS(MS_STOP_JOIN)}?
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_JOIN);
    }

from_join_type
options { memoize = true; k = 1; }
    : {msJoinForm(PARSER) == MS_JOIN_PLAIN}?=> ( {LA(1) != KEY_JOIN}?=> from_join_type_ )? KEY_JOIN
      -> ^(KEY_JOIN from_join_type_?)
    | {msJoinForm(PARSER) == MS_JOIN_APPLY}?=> {msVersionAtLeast(PARSER, 90000)}?
      ( {LA(1) == KEY_CROSS}?=> k=KEY_CROSS | {LA(1) == KEY_OUTER}?=> k=KEY_OUTER ) KEY_APPLY
      -> ^(KEY_APPLY $k)
    ;

// The hint leaves no node.
from_join_type_
options { memoize = true; k = 1; }
    : ( KEY_CROSS | KEY_INNER | ( KEY_LEFT | KEY_RIGHT | KEY_FULL ) ( {LA(1) == KEY_OUTER}?=> KEY_OUTER )? )
      ( {MS_IN(JOIN_HINT_START, LA(1))}?=> {} join_hint! )?
    ;

join_hint
options { memoize = true; k = 1; }
    : ( {MS_IN(IDENTIFIER, LA(1))}?=> {} identifier
      | {LA(1) == KEY_MERGE}?=> KEY_MERGE
      | {LA(1) == RESERVED && msVersionAtLeast(PARSER, 100000)}?=> {msVersionAtLeast(PARSER, 100000)}? RESERVED
      )
      {msJoinHintMatched(PARSER)}?
    ;

// One table source and its PIVOT and UNPIVOT clauses; ON may follow (a join's condition, MERGE's USING).
from_elem
options { memoize = true; k = 1; }
@init { MS_DEPTH_GUARD(); }
    : ( {MS_IN(FUNC_REF_START, LA(1)) && MS_TRY_(FuncRef)}?=> {} func_ref
      | {LA(1) == KEY_OPENXML}?=> {} openxml_ref
      // The old spelling of a system function (FROM ::fn_helpcollations()).
      | {LA(1) == SCOPE_RES && MS_IN(FUNC_REF_START, LA(2))}?=> SCOPE_RES! func_ref
      | {LA(1) == LPAREN && LA(2) == KEY_VALUES}?=> {} values_ref
      | {MS_IN(IDENTIFIER, LA(1)) && MS_TRY_(TableRef)}?=> {} table_ref
      | {LA(1) == LPAREN && MS_TRY_(ParenFromList)}?=>
        LPAREN from_comma RPAREN ( {LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1))}?=> alias )?
      | {LA(1) == LPAREN && MS_TRY_(SubqueryHead)}?=> {} subquery_ref
      | {LA(1) == LPAREN}?=> LPAREN! from_comma RPAREN!
      )
      ( {LA(1) == KEY_PIVOT}?=> pivot_clause | {LA(1) == KEY_UNPIVOT}?=> unpivot_clause )*
      {MS_FOLLOWS(MS_STOP_ELEM) || LA(1) == KEY_ON}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_ELEM);
        msRecoverPass(PARSER, MS_STOP_ELEM);
    }

join_condition
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 onStart = 0; }
    : ( o=KEY_ON { if (MS_LIVE) { onStart = kgsStartOf(PARSER, $o); kgsSetOpenRange($o, onStart); } }
        expr_ref
        { if (MS_LIVE && !HASEXCEPTION()) kgsSetRange($o, onStart, kgsLastStop(PARSER)); }
        -> ^(KEY_ON expr_ref?)
      )
      {MS_FOLLOWS(MS_STOP_JOIN)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_JOIN);
        msRecoverPass(PARSER, MS_STOP_JOIN);
    }

// ---------------------------------------------------------------------------------------------------
// Table sources: tables, table-valued functions, OPENXML and VALUES row sets, PIVOT and UNPIVOT. Sampling
// clauses, hints and member suffixes leave no node.

table_ref
options { memoize = true; k = 1; }
    : ( {MS_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1))}?=> alias
        // The old form of a hint, without WITH (t x (NOLOCK)).
        ( {msLegacyHintAhead(PARSER)}?=> LPAREN expr_list_in_paren RPAREN )?
      )?
      ( {LA(1) == KEY_TABLESAMPLE}?=> tablesample_clause )?
      ( {LA(1) == KEY_WITH && LA(2) == LPAREN}?=> table_hint )?
      -> ^(TABLE ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?))
    ;

tablesample_clause
options { memoize = true; k = 1; }
    : KEY_TABLESAMPLE ( {LA(1) == KEY_SYSTEM}?=> KEY_SYSTEM )? LPAREN expr_list_in_paren RPAREN
      ( {LA(1) == KEY_REPEATABLE}?=> KEY_REPEATABLE LPAREN expr_list_in_paren RPAREN )?
    ;

table_hint
options { memoize = true; k = 1; }
    : KEY_WITH LPAREN expr_list_in_paren RPAREN
    ;

// A column alias list follows the alias when the names in parentheses read as one.
func_ref
options { memoize = true; k = 1; }
    : func ( {LA(1) == PERIOD}?=> PERIOD ( {MS_IN(IDENTIFIER, LA(1))}?=> identifier )? )*
      ( {LA(1) == KEY_WITH && LA(2) == LPAREN}?=> table_hint )?
      ( {LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1))}?=> alias
        {msAliasListForm(PARSER) != MS_ALIAS_LIST_NONE}?
        ( options {greedy = true;} :
          {msAliasListForm(PARSER) == MS_ALIAS_LIST_AHEAD && MS_TRY_(ColumnAliasList)}?=> column_alias_list )?
      )?
      -> ^(TABLE func ^(ALIAS alias? column_alias_list?))
    ;

openxml_ref
options { memoize = true; k = 1; }
    : openxml_clause ( {LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1))}?=> alias )?
      -> ^(TABLE openxml_clause ^(ALIAS alias?))
    ;

// The arguments and the column definitions leave no node.
openxml_clause
options { memoize = true; k = 1; }
    : KEY_OPENXML LPAREN expr_list_in_paren RPAREN
      ( {LA(1) == KEY_WITH && (MS_IN(IDENTIFIER, LA(2)) || LA(2) == LPAREN)}?=> KEY_WITH
        ( {MS_IN(IDENTIFIER, LA(1))}?=> ( {MS_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
        | {LA(1) == LPAREN}?=> LPAREN openxml_columns RPAREN
        )
      )?
      -> ^(KEY_OPENXML ^(NAME name?) ^(PARENT parent?) openxml_columns?)
    ;

openxml_columns
options { memoize = true; k = 1; }
    : name expr_in_paren ( {LA(1) == COMMA}?=> COMMA name expr_in_paren )* -> ^(COLUMN_LIST name+)
    ;

// The range node spans the row set with its alias and column names.
values_ref
options { memoize = true; k = 1; }
@init {
    ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0;
    pANTLR3_BASE_TREE scope = NULL;
}
    : LPAREN values_clause RPAREN alias ( {LA(1) == LPAREN}?=> column_alias_list )?
      { if (MS_LIVE) scope = kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin); }
      -> ^(TABLE {scope} values_clause ^(ALIAS alias? column_alias_list?))
    ;

// A comma not followed by a row stays for the caller.
values_clause
options { memoize = true; k = 1; }
    : KEY_VALUES^ values_expr_list ( {LA(1) == COMMA && LA(2) == LPAREN}?=> COMMA! values_expr_list )*
    ;

values_expr_list
options { memoize = true; k = 1; }
    : LPAREN expr_list_in_paren RPAREN
    ;

// The PIVOT and UNPIVOT tokens carry the operator's span up to the IN list's closing parenthesis.
pivot_clause
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : p=KEY_PIVOT LPAREN ( {MS_IN(IDENTIFIER, LA(1))}?=> {} name | {LA(1) == RESERVED}?=> RESERVED )
      v=column_list KEY_FOR c=column KEY_IN l=column_list
      { if (MS_LIVE) kgsSetRange($p, begin, kgsLastStop(PARSER)); }
      RPAREN alias
      -> ^(KEY_PIVOT name? RESERVED? ^(VALUE_COLUMN_LIST $v) ^(KEY_FOR $c $l) ^(ALIAS alias?))
    ;

unpivot_clause
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : u=KEY_UNPIVOT LPAREN v=column KEY_FOR c=column KEY_IN column_list
      { if (MS_LIVE) kgsSetRange($u, begin, kgsLastStop(PARSER)); }
      RPAREN alias
      -> ^(KEY_UNPIVOT ^(VALUE_COLUMN_LIST $v) ^(KEY_FOR $c column_list) ^(ALIAS alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// The clauses after FROM and those that close a query: each builds its tree, then checks what follows.

where_clause[ANTLR3_UINT32 key_return]
options { memoize = true; k = 1; }
    : ( KEY_WHERE where_expr -> ^(KEY_WHERE where_expr?) )
      {msWhereEnds(LA(1), key_return) || msNextStatementAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPassWith(PARSER, MS_STOP_WHERE, key_return);
    }

where_expr
options { memoize = true; k = 1; }
    : expr
    ;

group_by_clause
options { memoize = true; k = 1; }
    : ( KEY_GROUP KEY_BY expr_order_list -> ^(KEY_GROUP expr_order_list?) )
      {MS_FOLLOWS(MS_STOP_GROUP)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_GROUP);
        msRecoverPass(PARSER, MS_STOP_GROUP2);
        msRecoverPass(PARSER, MS_STOP_GROUP2);
    }

expr_order_list
options { memoize = true; k = 1; }
    : expr ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> expr_order_opt )?
      ( {LA(1) == COMMA}?=> COMMA! expr ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> expr_order_opt )? )*
    ;

expr_order_opt
options { memoize = true; k = 1; }
    : KEY_ASC | KEY_DESC
    ;

having_clause
options { memoize = true; k = 1; }
    : ( KEY_HAVING having_expr -> ^(KEY_HAVING having_expr?) )
      {MS_FOLLOWS(MS_STOP_HAVING)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_HAVING);
    }

having_expr
options { memoize = true; k = 1; }
    : expr
    ;

order_by_clause
options { memoize = true; k = 1; }
    : ( KEY_ORDER KEY_BY expr_order_list -> ^(KEY_ORDER expr_order_list?) )
      {MS_FOLLOWS(MS_STOP_ORDER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_ORDER);
        msRecoverPass(PARSER, MS_STOP_ORDER);
    }

into_clause
options { memoize = true; k = 1; }
    : ( KEY_INTO ( {MS_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
        -> ^(KEY_INTO ^(NAME name) ^(PARENT parent?))
      )
      {MS_FOLLOWS(MS_STOP_INTO)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_INTO);
        msRecoverPass(PARSER, MS_STOP_INTO);
        msRecoverPass(PARSER, MS_STOP_INTO);
    }

compute_clause
options { memoize = true; k = 1; }
    : KEY_COMPUTE expr ( {LA(1) == COMMA}?=> COMMA expr )* {MS_FOLLOWS(MS_STOP_COMPUTE)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_COMPUTE);
        msRecoverPass(PARSER, MS_STOP_COMPUTE);
    }

for_clause
options { memoize = true; k = 1; }
    : KEY_FOR expr ( {LA(1) == COMMA}?=> COMMA expr )* {MS_FOLLOWS(MS_STOP_FOR)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_FOR);
        msRecoverPass(PARSER, MS_STOP_FOR);
    }

option_clause
options { memoize = true; k = 1; }
    : KEY_OPTION LPAREN expr_list_in_paren RPAREN {MS_FOLLOWS(MS_STOP_OPTION)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_OPTION);
        msRecoverPass(PARSER, MS_STOP_OPTION);
    }

// WITH CHECK OPTION and the like: the rest of the query is passed over, balanced (not in trial parses).
subquery_restriction_clause
options { memoize = true; k = 1; }
    : KEY_WITH { if (MS_LIVE) msSkipToClosing(PARSER); }
    ;

// ---------------------------------------------------------------------------------------------------
// Derived tables and expressions with aliases.

// A query or a data-changing statement, chosen by its head as at statement level.
subquery_ref
options { memoize = true; k = 1; }
    : LPAREN
      ( {MS_QUERY_HEAD}?=> {} select_statement
      | {MS_DATA_HEAD(KEY_INSERT, Insert)}?=> {} insert_statement
      | {MS_DATA_HEAD(KEY_UPDATE, Update)}?=> {} update_statement
      | {MS_DATA_HEAD(KEY_DELETE, Delete)}?=> {} delete_statement
      | {MS_DATA_HEAD(KEY_MERGE, Merge)}?=> {} merge_statement
      | {MS_CREATE_OF(KEY_PROC, KEY_PROCEDURE) || MS_CREATE_OF(KEY_FUNCTION, KEY_FUNCTION)}?=> {}
        create_stored_prog_statement
      | {MS_CREATE_OF(KEY_TRIGGER, KEY_TRIGGER)}?=> {} create_trigger_statement
      | {MS_CREATE_OF(KEY_VIEW, KEY_VIEW)}?=> {} create_view_statement
      | {LA(1) == KEY_RETURN}?=> {} return_statement
      )
      RPAREN ( {LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1))}?=> alias ( {LA(1) == LPAREN}?=> column_alias_list )? )?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement? insert_statement? update_statement? delete_statement?
           merge_statement?) RPAREN ^(ALIAS alias? column_alias_list?))
    ;

// Without an alias of its own, the expression's range node carries the trailing-alias flag.
expr_ref
options { memoize = true; k = 1; }
@init { int aliased = 0; }
    : {(LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1))) && MS_TRY_(AliasEqual)}?=> {} alias EQUAL expr
      -> ^(EXPRESSION expr ^(ALIAS alias))
    | {LA(1) != KEY_AS && MS_IN(EXPR_START, LA(1))}?=>
      {} e=expr ( {LA(1) == KEY_AS || MS_IN(IDENTIFIER, LA(1))}?=> alias { aliased = 1; } )?
      { if (MS_LIVE && !aliased && $e.scopeNode != NULL) kgsSetFlag($e.scopeNode, $e.trailingAlias); }
      -> ^(EXPRESSION expr ^(ALIAS alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// Select lists: a bare SELECT, a trailing comma and empty items accepted.

select_clause
options { memoize = true; k = 1; }
    : KEY_SELECT^
      ( {LA(1) == KEY_DISTINCT || LA(1) == KEY_TOP || MS_IN(SELECT_EXPR_START, LA(1))}?=> {}
        ( {LA(1) == KEY_DISTINCT || (LA(1) == KEY_ALL && MS_TRY_(SelectOpt))}?=> select_opt )*
        ( {LA(1) == KEY_TOP}?=> top_clause )?
        select_expr
        ( {LA(1) == COMMA}?=> COMMA! ( {MS_IN(SELECT_EXPR_START, LA(1))}?=> {} select_expr )? )*
      )?
    ;

select_opt
options { memoize = true; k = 1; }
    : KEY_ALL | KEY_DISTINCT
    ;

// The count's range node follows it; PERCENT and WITH TIES leave no node.
top_clause
options { memoize = true; k = 1; }
@init { ANTLR3_UINT32 begin = 0; }
    : KEY_TOP^ { if (MS_LIVE) begin = kgsNextStart(PARSER); }
      expr_elem
      { if (MS_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
      ( {LA(1) == KEY_PERCENT}?=> KEY_PERCENT! )?
      {msTiesForm(PARSER) != MS_TIES_NONE}?
      ( {msTiesForm(PARSER) == MS_TIES_PRESENT}?=> KEY_WITH! KEY_TIES! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_TOP);
    }

// A column when the whole reference parses, a parenthesised query that is the whole item, else an
// expression (a query before an operator among them); then the next token must be one that may follow
// an item.
select_expr
options { memoize = true; k = 1; }
    : ( {MS_IN(COLUMN_START, LA(1)) && MS_TRY_(ColumnRef)}?=> {} column_ref
      | {LA(1) == LPAREN && MS_QUERY_AHEAD(1) && msQueryItemAhead(PARSER)}?=> {} column_subquery_ref
      | {MS_IN(SELECT_EXPR_START, LA(1))}?=> {} column_expr_ref
      )
      {MS_IN(SELECT_EXPR_FOLLOW, LA(1)) || msNextStatementAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverItemPass(PARSER, MS_STOP_ITEM);
        msRecoverLaterPass(PARSER, MS_STOP_ITEM2, MS_STOP_ITEM);
    }

// ---------------------------------------------------------------------------------------------------
// Columns, column lists and column aliases. AS enters the alias even when no name follows it (the
// empty action keeps the alias's own gates out of the decision): the alias fails alone and the clause
// word after AS stays.

column_ref
options { memoize = true; k = 1; }
    : {msColumnForm(PARSER) == MS_COLUMN_NAME}?=> {}
      ( {MS_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {MS_IN(ALIAS_START, LA(1))}?=> {} column_alias )?
      -> ^(COLUMN ^(NAME name) ^(PARENT parent?) ^(ALIAS column_alias?))
    | {msColumnForm(PARSER) == MS_COLUMN_STAR}?=> ( {MS_IN(IDENTIFIER, LA(1))}?=> parent )? ASTERISK
      -> ^(COLUMN ^(NAME ASTERISK) ^(PARENT parent?) ALIAS)
    ;

column
options { memoize = true; k = 1; }
    : ( {MS_IN(IDENTIFIER, LA(1)) && LA(2) == PERIOD}?=> parent )? name -> ^(COLUMN ^(NAME name) ^(PARENT parent?))
    ;

column_list
options { memoize = true; k = 1; }
    : LPAREN column ( {LA(1) == COMMA}?=> COMMA column )* RPAREN -> ^(COLUMN_LIST column+)
    ;

column_alias
options { memoize = true; k = 1; }
    : {(LA(1) == KEY_AS && LA(2) == STRING) || LA(1) == STRING}?=> KEY_AS!? STRING
    | {(LA(1) == KEY_AS && MS_IN(IDENTIFIER, LA(2))) || MS_IN(IDENTIFIER, LA(1))}?=> KEY_AS!? identifier
    ;

column_alias_list
options { memoize = true; k = 1; }
    : LPAREN name ( {LA(1) == COMMA}?=> COMMA name )* RPAREN -> ^(COLUMN_LIST name+)
    ;

column_subquery_ref
options { memoize = true; k = 1; }
    : LPAREN select_statement RPAREN ( {MS_IN(ALIAS_START, LA(1))}?=> {} column_alias )?
      ( {LA(1) == LPAREN}?=> column_alias_list )?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS column_alias? column_alias_list?))
    ;

// Without an alias of its own, the expression's range node carries the trailing-alias flag.
column_expr_ref
options { memoize = true; k = 1; }
@init { int aliased = 0; }
    : {(LA(1) == KEY_AS || LA(1) == STRING || MS_IN(IDENTIFIER, LA(1))) && MS_TRY_(AliasAssign)}?=>
      {} column_alias EQUAL expr -> ^(EXPRESSION expr ^(ALIAS column_alias))
    | {LA(1) != KEY_AS && MS_IN(SELECT_EXPR_START, LA(1))}?=>
      {} e=expr ( {MS_IN(ALIAS_START, LA(1))}?=> {} column_alias { aliased = 1; } )?
      { if (MS_LIVE && !aliased && $e.scopeNode != NULL) kgsSetFlag($e.scopeNode, $e.trailingAlias); }
      -> ^(EXPRESSION expr ^(ALIAS column_alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// Names: returned flat; the callers wrap them as NAME, PARENT and ALIAS.

identifier
options { memoize = true; }
    : IDENT | KEY_APPLY | KEY_TRY | KEY_CATCH | KEY_RETURNS | KEY_AFTER | KEY_INSTEAD | KEY_USING | KEY_TIES
    | KEY_SYSTEM | KEY_REPEATABLE | KEY_EXTERNAL
    ;

name
options { memoize = true; }
    : identifier
    ;

// The qualifiers before a name: every name followed by a period, an empty one (two periods) leaving no
// node; the last name stays for the caller. The syntactic predicate also makes the tool generate the
// memoization the trials consult.
parent
options { memoize = true; }
    : identifier PERIOD ( ( identifier? PERIOD )=> identifier? PERIOD )* -> identifier+
    ;

alias
options { memoize = true; }
    : KEY_AS? identifier -> identifier
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions: no precedence; elements and operators in source order, closed by a range node.

expr returns [int trailingAlias, pANTLR3_BASE_TREE scopeNode]
options { memoize = true; }
@init {
    ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0;
    $trailingAlias = 0;
    $scopeNode = NULL;
}
    : l=expr_oper_list
      {
          if (MS_LIVE && kgsHasNodes(root_0)) {
              $scopeNode = kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin);
              $trailingAlias = $l.trailingAlias;
              ADAPTOR->addChild(ADAPTOR, root_0, $scopeNode);
          }
      }
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
        if (MS_LIVE)
            retval.tree = NULL;
    }

// Another step is taken only when an optional operator and a whole element parse; the flag tells
// whether the last element may be an alias written without AS.
expr_oper_list returns [int trailingAlias]
options { memoize = true; }
@init { int hadOper = 0; $trailingAlias = 0; }
    : expr_elem
      // A statement's first word (PRINT, FETCH, a label) ends the list: the next statement follows.
      ( {(MS_IN(OPERATOR, LA(1)) || MS_IN(EXPR_START, LA(1)) || msMethodCallAhead(PARSER)) && !msStatementStartAhead(PARSER) && MS_TRY_(OperStep)}?=>
        ( {MS_IN(OPERATOR, LA(1))}?=> expr_oper { hadOper = 1; } )?
        expr_elem
        {
            if (MS_LIVE) {
                pANTLR3_COMMON_TOKEN before = LT(-2);
                $trailingAlias = (hadOper || (before != NULL && before->getType(before) == RESERVED)) ? 0 : 1;
            }
            hadOper = 0;
        }
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
    }

expr_list_in_paren
options { memoize = true; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : expr_in_paren ( COMMA! expr_in_paren )*
      { if (MS_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

expr_in_paren
options { memoize = true; }
@init { ANTLR3_UINT32 begin = MS_LIVE ? kgsNextStart(PARSER) : 0; }
    : expr_oper_list_in_paren
      {
          if (MS_LIVE && kgsHasNodes(root_0))
              ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin));
      }
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
        if (MS_LIVE)
            retval.tree = NULL;
    }

// Inside parentheses the list goes on at one token of look-ahead, and clause words are plain elements.
expr_oper_list_in_paren
options { memoize = true; }
    : expr_elem_in_paren
      ( {MS_IN(IN_PAREN, LA(1))}?=> ( {MS_IN(OPERATOR, LA(1))}?=> expr_oper )? expr_elem_in_paren )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
    }

expr_elem_in_paren
options { memoize = true; }
    : KEY_AS | KEY_BY | KEY_ASC | KEY_DESC | KEY_ORDER | KEY_ALL | KEY_FROM | KEY_GROUP | KEY_UNION | KEY_JOIN
    | KEY_TABLE | KEY_INDEX | KEY_FOR | KEY_PERCENT | KEY_MERGE | SEMICOLON
    | {MS_IN(EXPR_START, LA(1))}?=> expr_elem
    ;

expr_oper
options { memoize = true; }
    : ASTERISK | EQUAL | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR
    // The server also reads "> =" and "< =" as one operator.
    | LESS ( {LA(1) == EQUAL}?=> EQUAL! )? | GREATER ( {LA(1) == EQUAL}?=> EQUAL! )?
    | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | PLUS_EQUAL | MINUS_EQUAL | MULTIPLY_EQUAL | DIVIDE_EQUAL
    | MODULO_EQUAL | BIT_AND_EQUAL | BIT_OR_EQUAL | BIT_XOR_EQUAL | RIGHT_OUTER_JOIN_OP
    ;

// One element; a sub-query stands as its query's tree, without the words before it and its parentheses.
expr_elem
options { memoize = true; }
@init { MS_DEPTH_GUARD(); }
    : {MS_FORM(SIGN)}?=> ( PLUS | MINUS | BIT_NOT ) expr_elem
    | {MS_FORM(QUERY)}?=> LPAREN select_statement RPAREN -> select_statement
    | {MS_FORM(PAREN)}?=> LPAREN ( {MS_IN(IN_PAREN, LA(1))}?=> expr_list_in_paren )? RPAREN
    | {MS_FORM(SUBQUERY)}?=> ( KEY_NOT? KEY_EXISTS | KEY_ALL | IDENT | RESERVED ) LPAREN select_statement RPAREN -> select_statement
    | {MS_FORM(IN_QUERY)}?=> KEY_NOT? KEY_IN LPAREN select_statement RPAREN -> select_statement
    | {MS_FORM(IN_LIST)}?=> KEY_NOT? KEY_IN LPAREN expr_list_in_paren RPAREN -> ^(IN_EXPR_LIST expr_list_in_paren)
    | {MS_FORM(CALL)}?=> func
    // A method called on the value before it (CAST(x AS xml).value(...)) leaves no node.
    | {MS_FORM(METHOD)}?=> PERIOD! identifier! func_param!
    // The sequence is not kept: FOR stands for the whole value.
    | {MS_FORM(SEQUENCE_VALUE)}?=> IDENT IDENT KEY_FOR ( {msQualifiersAhead(PARSER)}?=> parent )? name -> KEY_FOR
    // The ordering of an ordered aggregate reads as a parenthesised list after the call.
    | {MS_FORM(WITHIN_GROUP)}?=> IDENT KEY_GROUP LPAREN expr_list_in_paren RPAREN -> LPAREN expr_list_in_paren RPAREN
    | {MS_FORM(CASE)}?=> case_expr
    | {MS_FORM(SCOPED_NAME)}?=> n1=name SCOPE_RES n2=name -> ^(NAME $n1) ^(PARENT $n2)
    | {MS_FORM(NAME)}?=> ( {msQualifiersAhead(PARSER)}?=> parent )? name -> ^(NAME name) ^(PARENT parent?)
    | {MS_FORM(QUALIFIERS)}?=> parent
    | {MS_FORM(VARIABLE)}?=> VARIABLE
    | {MS_FORM(STRINGS)}?=> STRING ( {LA(1) == STRING}?=> STRING )*
    | {MS_FORM(RESERVED)}?=> RESERVED ( {LA(1) == RESERVED}?=> RESERVED )*
    | {MS_FORM(TOKEN)}?=> ( INTEGER | FLOAT | MONEY | HEX_STRING | KEY_NOT | KEY_AND | KEY_OR | KEY_BETWEEN
      | KEY_IS | KEY_NULL | KEY_BY | KEY_DEFAULT | KEY_CURSOR | KEY_OF | KEY_ON | ASTERISK )
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverElement(PARSER);
    }

// ---------------------------------------------------------------------------------------------------
// CASE expressions: the CASE and WHEN tokens carry their construct's range, open (-1) until it ends.

case_expr
options { memoize = true; }
@init { MS_DEPTH_GUARD(); }
    : c=KEY_CASE^ { if (MS_LIVE) kgsSetOpenRange($c, kgsStartOf(PARSER, $c)); }
      ( {MS_IN(CASE_START, LA(1)) && MS_TRY_(Expr)}?=> expr )?
      ( {LA(1) == KEY_WHEN}?=> case_expr_when )*
      // ELSE with no expression after it is still the CASE's, unless a statement follows: the ELSE of an IF.
      // Right before END the missing expression is an error of the real parse only: END stays the CASE's,
      // and a trial holds, so a CASE in a THEN keeps the branch.
      ( {LA(1) == KEY_ELSE && (MS_TRY_(ElseExpr) || !msStatementAfterElse(PARSER))}?=> KEY_ELSE
        ( {LA(1) == KEY_END}?=> { if (MS_LIVE) RECOGNIZER->reportError(RECOGNIZER); }
        | {LA(1) != KEY_END}?=> {} expr
        )
      )?
      ( {LA(1) == KEY_END}?=> KEY_END! )?
      { if (MS_LIVE) kgsSetRangeEnd($c, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_CASE);
        msRecoverLaterPass(PARSER, MS_STOP_CASE2, MS_STOP_CASE);
    }

case_expr_when
options { memoize = true; }
    : w=KEY_WHEN^ { if (MS_LIVE) kgsSetOpenRange($w, kgsStartOf(PARSER, $w)); }
      expr
      ( {LA(1) == KEY_THEN && MS_TRY_(ThenExpr)}?=> KEY_THEN expr )?
      { if (MS_LIVE) kgsSetRangeEnd($w, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        msRecoverPass(PARSER, MS_STOP_CASE);
        msRecoverLaterPass(PARSER, MS_STOP_CASE2, MS_STOP_CASE);
    }

// ---------------------------------------------------------------------------------------------------
// Function calls: the FUNCTION node, then the argument list beside it.

func
options { memoize = true; }
@init { MS_DEPTH_GUARD(); }
    : {MS_IN(IDENTIFIER, LA(1))}?=> ( {LA(2) == PERIOD}?=> parent )? name func_param
      -> ^(FUNCTION ^(NAME name) ^(PARENT parent?)) func_param
    | {LA(1) == RESERVED}?=> RESERVED func_param -> ^(FUNCTION ^(NAME RESERVED) PARENT) func_param
    | {LA(1) == VARIABLE}?=> VARIABLE PERIOD name func_param -> ^(FUNCTION ^(NAME name) ^(PARENT VARIABLE)) func_param
    | { MS_NO_VIABLE_ALT("func"); }
    ;

// DISTINCT or ALL right after the parenthesis (COUNT(DISTINCT x)) is a leaf before the arguments.
func_param
options { memoize = true; }
    : LPAREN ( {LA(1) == KEY_DISTINCT || LA(1) == KEY_ALL}?=> ( KEY_DISTINCT | KEY_ALL ) )?
      ( {MS_IN(PARAM_START, LA(1))}?=> expr_list_in_paren )? RPAREN
    ;

// ===================================================================================================
// Lexer (rule order is the tie-break order: a keyword wins over a word of the same length). The
// look-ahead is upper-cased, so literals are upper case and match any case.

KEY_SELECT : 'SELECT' ;
KEY_INSERT : 'INSERT' ;
KEY_UPDATE : 'UPDATE' ;
KEY_DELETE : 'DELETE' ;
KEY_CREATE : 'CREATE' ;
KEY_ALTER : 'ALTER' ;
KEY_FROM : 'FROM' ;
KEY_AS : 'AS' ;
KEY_ON : 'ON' ;
KEY_ORDER : 'ORDER' ;
KEY_GROUP : 'GROUP' ;
KEY_BY : 'BY' ;
KEY_WITH : 'WITH' ;
KEY_ALL : 'ALL' ;
KEY_DISTINCT : 'DISTINCT' ;
KEY_TOP : 'TOP' ;
KEY_PERCENT : 'PERCENT' ;
KEY_WHERE : 'WHERE' ;
KEY_ASC : 'ASC' ;
KEY_DESC : 'DESC' ;
KEY_HAVING : 'HAVING' ;
KEY_JOIN : 'JOIN' ;
KEY_CROSS : 'CROSS' ;
KEY_INNER : 'INNER' ;
KEY_OUTER : 'OUTER' ;
KEY_FULL : 'FULL' ;
// LEFT( and RIGHT( are the string functions.
KEY_LEFT : 'LEFT' { if (msCallFollows(LEXER)) $type = RESERVED; } ;
KEY_RIGHT : 'RIGHT' { if (msCallFollows(LEXER)) $type = RESERVED; } ;
KEY_APPLY : 'APPLY' ;
KEY_UNION : 'UNION' ;
KEY_EXCEPT : 'EXCEPT' ;
KEY_INTERSECT : 'INTERSECT' ;
KEY_OPEN : 'OPEN' ;
KEY_BEGIN : 'BEGIN' ;
KEY_END : 'END' ;
KEY_NOT : 'NOT' ;
KEY_AND : 'AND' ;
KEY_OR : 'OR' ;
KEY_IN : 'IN' ;
KEY_NULL : 'NULL' ;
KEY_EXISTS : 'EXISTS' ;
KEY_BETWEEN : 'BETWEEN' ;
KEY_CASE : 'CASE' ;
KEY_WHEN : 'WHEN' ;
KEY_IF : 'IF' ;
KEY_THEN : 'THEN' ;
KEY_ELSE : 'ELSE' ;
KEY_WHILE : 'WHILE' ;
KEY_IS : 'IS' ;
KEY_INTO : 'INTO' ;
KEY_TABLE : 'TABLE' ;
KEY_VIEW : 'VIEW' ;
KEY_PROC : 'PROC' ;
KEY_PROCEDURE : 'PROCEDURE' ;
KEY_FUNCTION : 'FUNCTION' ;
KEY_TRIGGER : 'TRIGGER' ;
KEY_INDEX : 'INDEX' ;
KEY_COMPUTE : 'COMPUTE' ;
KEY_FOR : 'FOR' ;
KEY_OF : 'OF' ;
KEY_OPTION : 'OPTION' ;
KEY_VALUES : 'VALUES' ;
KEY_OPENXML : 'OPENXML' ;
KEY_OUTPUT : 'OUTPUT' ;
KEY_EXEC : 'EXEC' ;
KEY_EXECUTE_ : 'EXECUTE' ;
KEY_DEFAULT : 'DEFAULT' ;
KEY_RETURN : 'RETURN' ;
KEY_DECLARE : 'DECLARE' ;
KEY_SET : 'SET' ;
KEY_CURSOR : 'CURSOR' ;
KEY_DATABASE : 'DATABASE' ;

LPAREN : '(' ;
RPAREN : ')' ;
ASTERISK : '*' ;
PERIOD : '.' ;
COMMA : ',' ;
SEMICOLON : ';' | G O ;
SOLIDUS : '/' ;
PERCENT : '%' ;
UNDERSCORE : '_' ;
PLUS : '+' ;
MINUS : '-' ;
PLUS_EQUAL : {kgsLexVersionAtLeast(LEXER, 100000)}?=> '+=' ;
MINUS_EQUAL : {kgsLexVersionAtLeast(LEXER, 100000)}?=> '-=' ;
MULTIPLY_EQUAL : '*=' ;
DIVIDE_EQUAL : {kgsLexVersionAtLeast(LEXER, 100000)}?=> '/=' ;
MODULO_EQUAL : {kgsLexVersionAtLeast(LEXER, 100000)}?=> '%=' ;
BIT_NOT : '~' ;
BIT_AND : '&' ;
// "||" concatenates strings.
BIT_OR : '|' '|'? ;
BIT_XOR : '^' ;
BIT_AND_EQUAL : {kgsLexVersionAtLeast(LEXER, 100000)}?=> '&=' ;
BIT_OR_EQUAL : {kgsLexVersionAtLeast(LEXER, 100000)}?=> '|=' ;
BIT_XOR_EQUAL : {kgsLexVersionAtLeast(LEXER, 100000)}?=> '^=' ;
EQUAL : '=' ;
LESS : '<' ;
GREATER : '>' ;
LESS_EQUAL : '<=' ;
GREATER_EQUAL : '>=' ;
NOT_EQUAL : '!=' | '<>' ;
NOT_LESS : '!<' ;
NOT_GREATER : '!>' ;
SCOPE_RES : '::' ;
RIGHT_OUTER_JOIN_OP : '=*' ;

INTEGER : DIGIT+ ;

// An exponent only after fraction digits: 1.e5 is 1. and a word.
FLOAT
    : DIGIT+ '.' ( DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )? )?
    | '.' DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )?
    ;

MONEY : '$' ( INTEGER | FLOAT ) { $type = MONEY; } ;

// Pairs of digits only: 0x1 and 0xABC are words.
HEX_STRING : {msHexStringAhead(LEXER)}?=> '0' X ( HEX_DIGIT HEX_DIGIT )* ;

KEY_TIES : T_ I E S ;
KEY_TABLESAMPLE : {kgsLexVersionAtLeast(LEXER, 90000)}?=> T_ A B L_ E S A M P L_ E ;
KEY_SYSTEM : S Y S T_ E M ;
KEY_REPEATABLE : R E P E A T_ A B L_ E ;
KEY_PIVOT : {kgsLexVersionAtLeast(LEXER, 90000)}?=> P I V O T_ ;
KEY_UNPIVOT : {kgsLexVersionAtLeast(LEXER, 90000)}?=> U N P I V O T_ ;
KEY_MERGE : {kgsLexVersionAtLeast(LEXER, 100000)}?=> M E R G E ;
KEY_USING : U S I N G ;
KEY_TRY : T_ R Y ;
KEY_CATCH : C A T_ C H ;
KEY_AFTER : A F T_ E R ;
KEY_INSTEAD : I N S T_ E A D ;
KEY_RETURNS : R E T_ U R N S ;
KEY_EXTERNAL : E X T_ E R N A L_ ;

// A word: RESERVED when the engine lists it for its version, else IDENT. Plain variables (@x, @@ROWCOUNT)
// and temporary tables (#t) are words.
RESERVED : ASCII_WORD { $type = msWordType(LEXER); } ;

IDENT
    : '"' ( '""' | ~'"' )* '"'
    | '[' ( ']]' | ~']' )* ']'
    ;

STRING : N? '\'' ( '\'\'' | ~'\'' )* '\'' ;

// Quoted variables only: the plain form is read by RESERVED, which comes first.
VARIABLE
    : '@' ( '@'? ( IDENT | STRING ) | ASCII_WORD? ) { $type = VARIABLE; }
    ;

WS : ( ' ' | '\t' | '\n' | '\r' | '\f' )+ { SKIP(); } ;

SL_COMMENT : '--' ( ~( '\n' | '\r' ) )* ( '\r'? '\n' )? { SKIP(); } ;

ML_COMMENT : '/*' ( options {greedy = false;} : . )* '*/' { SKIP(); } ;

// Anything else: a character that identifier characters follow begins a word (?x, :p, a non-ASCII
// letter), the rest is dropped.
ANYCHAR : . { if (msWordFollows(LEXER)) $type = IDENT; else SKIP(); } ;

fragment LETTER : 'A'..'Z' | 'a'..'z' ;
fragment DIGIT : '0'..'9' ;
fragment HEX_DIGIT : '0'..'9' | 'A'..'F' | 'a'..'f' ;
fragment ASCII_WORD : ( '#' | '$' | '0'..'9' | '@' | 'A'..'Z' | '_' | 'a'..'z' )+ ;
fragment X : 'X' | 'x' ;
fragment T_ : 'T' | 't' ;
fragment I : 'I' | 'i' ;
fragment E : 'E' | 'e' ;
fragment S : 'S' | 's' ;
fragment A : 'A' | 'a' ;
fragment B : 'B' | 'b' ;
fragment L_ : 'L' | 'l' ;
fragment M : 'M' | 'm' ;
fragment P : 'P' | 'p' ;
fragment Y : 'Y' | 'y' ;
fragment R : 'R' | 'r' ;
fragment V : 'V' | 'v' ;
fragment O : 'O' | 'o' ;
fragment U : 'U' | 'u' ;
fragment N : 'N' | 'n' ;
fragment G : 'G' | 'g' ;
fragment C : 'C' | 'c' ;
fragment H : 'H' | 'h' ;
fragment F : 'F' | 'f' ;
fragment D : 'D' | 'd' ;
fragment J : 'J' | 'j' ;
fragment K : 'K' | 'k' ;
fragment Q : 'Q' | 'q' ;
fragment W : 'W' | 'w' ;
fragment Z : 'Z' | 'z' ;
