// MySQL and MariaDB: tokens (keywords gated by server version, reserved words by the engine's list,
// whitespace and comments on the hidden channel) and syntax trees for the code model's walker.
// Expressions are flat sequences closed by SCOPE nodes that carry text ranges; statements the grammar
// does not describe are passed over. Errors are never shown: every rule recovers and returns the tree
// built so far.
grammar MySQL;

options {
    language = C;
    tokenVocab = MySQLVocab;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

@lexer::includes {
#include "SQLParser/MySQL/MySQLGrammarSupport.h"
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = kgsNoDisplayError;
}

@parser::includes {
#include "SQLParser/MySQL/MySQLGrammarSupport.h"
#define MY_IN(tokenClass, type) myIs(MY_##tokenClass, (type))
// An operator, or the := that assigns a user variable inside an expression.
#define MY_OPER_AHEAD() (MY_IN(OPERATOR, LA(1)) || (LA(1) == COLON && LA(2) == EQUAL))
#define MY_LIVE (BACKTRACKING == 0)
}

@parser::context {
    struct KgsNesting nesting;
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
// makes look unneeded).
@parser::members {
#define MY_STEP(call) do { call; if (FAILEDFLAG || HASEXCEPTION()) return; } while (0)
#define MY_TOKEN(type) do { if (LA(1) != (type)) { FAILEDFLAG = ANTLR3_TRUE; return; } CONSUME(); } while (0)

static void attemptOperStep(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    if (MY_OPER_AHEAD())
        MY_STEP(ctx->expr_oper(ctx));
    MY_STEP(ctx->expr_elem(ctx));
}
static void attemptColumnRef(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_STEP(ctx->column_ref(ctx));
}
static void attemptTableRef(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_STEP(ctx->table_ref(ctx));
}
// A WINDOW clause, read from a predicate that always holds (in trials too) and left out of the tree: as a
// rule reference its first word would join the follow sets that the recovery of the clauses before it
// skips to.
static int myWindowClauseRead(pMySQLParser ctx)
{
    if (myWindowClauseAhead(PARSER))
        ctx->window_clause(ctx);
    return 1;
}

// The conditions after a join's own belong to the joins before it that have none, the nearest first
// (t1 LEFT JOIN t2 JOIN t3 ON c3 ON c2 joins t1 and t2 on c2); read from a predicate that always holds,
// in trials too. Outside trials a condition no join lacks is left for the caller's check.
static int myNestedJoinConditions(pMySQLParser ctx, pANTLR3_BASE_TREE join)
{
    while (!HASEXCEPTION() && !FAILEDFLAG && myJoinConditionAhead(PARSER)) {
        pANTLR3_BASE_TREE open = MY_LIVE ? myJoinWithoutCondition(join) : NULL;
        if (MY_LIVE && open == NULL)
            break;
        const ANTLR3_MARKER before = INDEX();
        MySQLParser_join_condition_return condition = ctx->join_condition(ctx);
        if (open != NULL && condition.tree != NULL)
            ADAPTOR->addChild(ADAPTOR, open, condition.tree);
        if (INDEX() == before)
            break;
    }
    return 1;
}

// An alias may follow: AS, a name or a string, but not the WINDOW of a WINDOW clause.
#define MY_ALIAS_AHEAD ((LA(1) == KEY_AS || LA(1) == IDENT || LA(1) == STRING) && !myWindowClauseAhead(PARSER))
// A parenthesised table list, without and with its alias. The runtime remembers the rules that pass, not
// those that fail: the bare list's outcome is kept (trial numbers no generated rule takes), or the list and
// the alternatives after it would each read the same failing list again at every level of nesting.
enum { MY_TRIAL_PAREN_TABLES = 30000 };
static void attemptParenTables(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_TOKEN(LPAREN);
    MY_STEP(ctx->from_comma(ctx));
    MY_TOKEN(RPAREN);
}
#define MY_PAREN_TABLES_AHEAD                                                                              \
    kgsTryKept(PARSER, attemptParenTables, ctx, MY_TRIAL_PAREN_TABLES, &ctx->nesting)
static void attemptParenTableList(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    if (!MY_PAREN_TABLES_AHEAD) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    MY_TOKEN(LPAREN);
    MY_STEP(ctx->from_comma(ctx));
    MY_TOKEN(RPAREN);
    if (MY_ALIAS_AHEAD)
        MY_STEP(ctx->alias(ctx));
}
static void attemptUsingColumn(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_TOKEN(KEY_USING);
    MY_TOKEN(LPAREN);
    MY_STEP(ctx->column_ref(ctx));
}
static void attemptLimitClause(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_STEP(ctx->limit_clause(ctx));
}
static void attemptIntoClause(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_STEP(ctx->into_clause(ctx));
}
static void attemptProcCall(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    if (LA(1) == RESERVED)
        CONSUME();
    else
        MY_STEP(ctx->name(ctx));
    MY_TOKEN(LPAREN);
    if (MY_IN(EXPR_START, LA(1)))
        MY_STEP(ctx->expr_list(ctx));
    MY_TOKEN(RPAREN);
}
static void attemptExportFields(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    if (!myWordAt(PARSER, 1, "FIELDS") && !myWordAt(PARSER, 1, "COLUMNS")) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    CONSUME();
    MY_STEP(ctx->export_fields_opt_list(ctx));
}
static void attemptExpr(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_STEP(ctx->expr(ctx));
}
static void attemptElseExpr(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_TOKEN(KEY_ELSE);
    MY_STEP(ctx->expr(ctx));
}
static void attemptThenExpr(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_TOKEN(KEY_THEN);
    MY_STEP(ctx->expr(ctx));
}

static void attemptColumnList(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_TOKEN(LPAREN);
    if (MY_IN(EXPR_START, LA(1)))
        MY_STEP(ctx->expr_list(ctx));
    MY_TOKEN(RPAREN);
}
static void attemptCompoundStatement(void *c)
{
    pMySQLParser ctx = (pMySQLParser)c;
    MY_STEP(ctx->compound_statement(ctx));
}

#define MY_TRY_(name) kgsTry(PARSER, attempt##name, ctx)

// A failed predicate that does not leave the rule: a real parse records the error, and the next rule
// called matches its first token and then handles it. (Actions do not run in a trial: the grammar pairs
// this with a validating predicate that fails the trial.)
#define MY_PENDING_PREDICATE(predicate)                                                                    \
    do {                                                                                                   \
        CONSTRUCTEX();                                                                                     \
        EXCEPTION->type = ANTLR3_FAILED_PREDICATE_EXCEPTION;                                               \
        EXCEPTION->message = (void *)predicate;                                                            \
        EXCEPTION->ruleName = (void *)"select_statement_one";                                              \
    } while (0)

// The word test after a matched token, as a validating predicate: {MY_WORD("A|B")}?. (A failed
// validating predicate records its error and the rule goes on to its next check; a trial fails.)
#define MY_WORD(words) myLastWordIn(PARSER, words)

// A rule that an error already pending must end before its first token.
#define MY_LEAVE_ON_PENDING(name)                                                                          \
    do {                                                                                                   \
        if (HASEXCEPTION())                                                                                \
            goto rule##name##Ex;                                                                           \
    } while (0)

// Nesting past the guard's levels (the same in every build, whatever its frames): a trial fails; a real
// parse passes over the rest of the text, so the enclosing rules end with their trees.
#define MY_DEPTH_GUARD()                                                                                   \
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

statement
    : ( options {k = 1;} : {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_FLOW}?=> flow_control_block
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_COMPOUND}?=> compound_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_SELECT}?=> select_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_CREATE_TABLE}?=> create_table_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_CREATE_ROUTINE}?=> create_stored_prog_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_CREATE_TRIGGER}?=> create_trigger_statement
      // Below 5.0.1 the view is still chosen; its rule then ends at its first check, with no tree.
      // (An action before a validating predicate keeps the tool from hoisting it into the choice.)
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_CREATE_VIEW}?=> { } {myVersionAtLeast(PARSER, 50001)}?
        create_view_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_INSERT}?=> insert_replace_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_UPDATE}?=> update_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_DELETE}?=> delete_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_DO}?=> do_statement
      | {myStatementKind(PARSER, &ctx->queryRun) == MY_STMT_OTHER}?=> other_statement
      // A text of comments and blanks only: no statement and no error.
      | {LA(1) == EOF && LT(-1) == NULL}?=> { }
      )
      {LA(1) == SEMICOLON || LA(1) == EOF}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

// A statement of a kind no rule covers, or an empty one: passed over up to its semicolon.
other_statement
@init { ANTLR3_MARKER mark = 0; }
    : { if (MY_LIVE) mark = MARK(); } . { if (MY_LIVE) kgsPassOverStatement(PARSER, mark, SEMICOLON, 0); } ->
    ;

do_statement
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : d=KEY_DO expr_list { if (MY_LIVE) kgsSetRange($d, begin, kgsLastStop(PARSER)); }
      // A list whose first expression failed has nothing to emit: the statement gives no tree.
      -> {kgsHasNodes($expr_list.tree)}? ^(KEY_DO expr_list)
      ->
    ;

// ---------------------------------------------------------------------------------------------------
// INSERT, REPLACE, UPDATE and DELETE: the verb's token is the root and carries the statement's range,
// which runs to the last token before the semicolon (a trailing skip passes over what no rule reads).

insert_replace_statement
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( v=KEY_INSERT | v=KEY_REPLACE ) ( KEY_LOW_PRIORITY | KEY_DELAYED | KEY_HIGH_PRIORITY )? KEY_IGNORE? KEY_INTO?
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == LPAREN && MY_TRY_(ColumnList)}?=> LPAREN ( {MY_IN(EXPR_START, LA(1))}?=> expr_list )? RPAREN )?
      insert_definition
      ( {LA(1) == KEY_ON}?=> KEY_ON IDENT {MY_WORD("DUPLICATE")}? KEY_KEY
        u=KEY_UPDATE e=expr_list )?
      { if (MY_LIVE) mySkipToStatementEnd(PARSER, $v, begin); }
      -> ^($v insert_definition? ^($u $e)?)
    ;

// VALUE, a word, becomes a KEY_VALUES root as the keyword VALUES is (its text as written).
insert_definition
    : ( options {k = 1;} :
        {(LA(1) == LPAREN || LA(1) == KEY_SELECT) && myQueryOrSelectAhead(PARSER, &ctx->queryRun)}?=> select_statement
      | {LA(1) == KEY_VALUES}?=> KEY_VALUES^ insert_rows
      | {LA(1) == IDENT && myWordAt(PARSER, 1, "VALUE")}?=> w=IDENT^ { if (MY_LIVE) $w->setType($w, KEY_VALUES); }
        insert_rows
      | {LA(1) == KEY_SET}?=> KEY_SET^ expr_list
      )
    ;

// The rows' expression lists, flat: an empty row adds nothing.
insert_rows
    : LPAREN! ( {MY_IN(EXPR_START, LA(1))}?=> expr_list )? RPAREN!
      ( {LA(1) == COMMA}?=> COMMA! LPAREN! ( {MY_IN(EXPR_START, LA(1))}?=> expr_list )? RPAREN! )*
    ;

update_statement
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      u=KEY_UPDATE KEY_LOW_PRIORITY? KEY_IGNORE? from_comma s=KEY_SET expr_list
      ( {LA(1) == KEY_WHERE}?=> where_clause )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {LA(1) == KEY_LIMIT}?=> limit_clause )?
      { if (MY_LIVE) mySkipToStatementEnd(PARSER, $u, begin); }
      -> ^($u with_clause? from_comma ^($s expr_list) where_clause? order_by_clause?)
    ;

delete_statement
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      d=KEY_DELETE KEY_LOW_PRIORITY?
      ( {myQuickAhead(PARSER)}?=> IDENT {MY_WORD("QUICK")}? )?
      KEY_IGNORE?
      delete_definition
      ( {LA(1) == KEY_WHERE}?=> where_clause )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {LA(1) == KEY_LIMIT}?=> limit_clause )?
      { if (MY_LIVE) mySkipToStatementEnd(PARSER, $d, begin); }
      -> ^($d with_clause? delete_definition? where_clause? order_by_clause?)
    ;

// The tables rows come from; the tables deleted from, and the one table of the single-table form, are
// left out. A wrong word where QUICK stands ends the rule before its first token.
delete_definition
    : { MY_LEAVE_ON_PENDING(delete_definition); }
      ( options {k = 1;} :
        {myDeleteForm(PARSER) == MY_DELETE_FROM_USING}?=>
        KEY_FROM! delete_target! ( {LA(1) == COMMA}?=> COMMA! delete_target! )* KEY_USING! from_comma
      | {myDeleteForm(PARSER) == MY_DELETE_SINGLE}?=> KEY_FROM! ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent! )? name!
        ( {LA(1) == KEY_AS || LA(1) == IDENT}?=> KEY_AS!? IDENT! )?
      | {myDeleteForm(PARSER) == MY_DELETE_TARGETS_FROM}?=>
        delete_target! ( {LA(1) == COMMA}?=> COMMA! delete_target! )* KEY_FROM! from_comma
      )
    ;

delete_target
    : ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )?
      ( options {k = 1;} : {LA(1) == ASTERISK}?=> ASTERISK | {MY_IN(IDENTIFIER, LA(1))}?=> name )
    ;

// ---------------------------------------------------------------------------------------------------
// CREATE TABLE and CREATE VIEW: an imaginary root whose first child, a range node, carries the
// statement's range.

// The definitions and options are passed over up to a query or the semicolon.
create_table_statement
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE ( {LA(1) == IDENT}?=> IDENT {MY_WORD("TEMPORARY")}? )? KEY_TABLE
      ( {LA(1) == KEY_IF}?=> KEY_IF KEY_NOT KEY_EXISTS )?
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == LPAREN && LA(2) == RPAREN}?=> LPAREN { if (MY_LIVE) mySkipToCloseParen(PARSER); } RPAREN )?
      { if (MY_LIVE) mySkip(PARSER, MY_STOP_TABLE_TAIL); }
      ( {LA(1) == KEY_SELECT || LA(1) == LPAREN}?=> select_statement )?
      -> ^(CREATE_TABLE_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME name) ^(PARENT parent?)
           select_statement?)
    ;

create_view_statement
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE ( {LA(1) == KEY_OR}?=> KEY_OR KEY_REPLACE )?
      ( {myAlgorithmAhead(PARSER)}?=> algorithm_opt )?
      ( {LA(1) == IDENT && LA(2) == EQUAL}?=> definer_opt )?
      ( {LA(1) == RESERVED}?=> sql_security_opt )?
      IDENT {MY_WORD("VIEW")}?
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == LPAREN}?=> col_list )?
      KEY_AS select_statement
      ( {LA(1) == KEY_WITH}?=> with_check_opt )?
      -> ^(CREATE_VIEW_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME name) ^(PARENT parent?)
           col_list? select_statement)
    ;

algorithm_opt
    : IDENT {MY_WORD("ALGORITHM")}? EQUAL IDENT {MY_WORD("UNDEFINED|MERGE|TEMPTABLE")}?
    ;

definer_opt
    : IDENT {MY_WORD("DEFINER")}? EQUAL
      ( options {k = 1;} :
        {LA(1) == IDENT || LA(1) == STRING}?=> user
      | {LA(1) == RESERVED}?=> RESERVED {MY_WORD("CURRENT_USER")}? ( {LA(1) == LPAREN}?=> LPAREN RPAREN )?
      )
    ;

// The host part is one VARIABLE token: the at sign and what follows it.
user
    : ( IDENT | STRING ) VARIABLE
    ;

sql_security_opt
    : RESERVED {MY_WORD("SQL")}? IDENT {MY_WORD("SECURITY")}?
      IDENT {MY_WORD("DEFINER|INVOKER")}?
    ;

col_list
    : LPAREN IDENT ( {LA(1) == COMMA}?=> COMMA IDENT )* RPAREN
    ;

with_check_opt
    : KEY_WITH ( {LA(1) == IDENT}?=> IDENT {MY_WORD("CASCADED|LOCAL")}? )?
      RESERVED {MY_WORD("CHECK")}? KEY_OPTION
    ;

// ---------------------------------------------------------------------------------------------------
// Stored procedures and functions: data types, the return type and the characteristics are passed over
// and reach the tree only as ranges.

// A body no alternative reads (RETURN 1, a SET or an INSERT) is passed over: the definition keeps its
// name, parameters and return type, its range over the whole statement. The characteristics skip stops
// before parentheses that open a query body.
create_stored_prog_statement
@init {
    ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0;
    int isFunction = 0;
}
    : KEY_CREATE ( {LA(1) == IDENT}?=> definer_opt )?
      ( KEY_PROCEDURE | KEY_FUNCTION { isFunction = 1; } )
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name stored_prog_param
      // Any word before a type's first token enters the clause, which checks it is RETURNS: a misspelt
      // RETURNS keeps its type. A procedure enters it too (RETURNS, or a characteristic such as LANGUAGE
      // SQL): the word's error, then the clause gives nothing and the skip goes on.
      ( {LA(1) == IDENT && MY_IN(RETURNS_FOLLOW, LA(2))}?=> { } {isFunction}? return_type )?
      { if (MY_LIVE) myRoutineSkip(PARSER, &ctx->queryRun); }
      ( options {k = 1;} :
        {(LA(1) == LPAREN || LA(1) == KEY_SELECT) && myQueryOrSelectAhead(PARSER, &ctx->queryRun)}?=> select_statement
      | {LA(1) == KEY_BEGIN}?=> compound_statement
      | {MY_IN(FLOW_START, LA(1)) && (LA(1) != RESERVED || myWordAt(PARSER, 1, "LOOP"))}?=> flow_control_block
      | {MY_LIVE}?=> other_statement
      )?
      -> ^(CREATE_STORED_PROC_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME name) ^(PARENT parent?)
           KEY_PROCEDURE? KEY_FUNCTION? stored_prog_param? return_type? select_statement? compound_statement?
           flow_control_block?)
    ;

// Triggers: the name, the table (a TABLE node as a FROM list's, without alias) and the body, one
// statement of any kind; timing, event, row clause and order are checked only.
create_trigger_statement
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : KEY_CREATE ( {LA(1) == IDENT}?=> definer_opt )?
      ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {MY_WORD("TRIGGER")}?
      ( {LA(1) == KEY_IF}?=> KEY_IF KEY_NOT KEY_EXISTS )?
      ( {LA(1) == IDENT && LA(2) == PERIOD}?=> np=parent )? n=name
      ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {MY_WORD("BEFORE|AFTER")}?
      ( KEY_INSERT | KEY_UPDATE | KEY_DELETE )
      KEY_ON ( {LA(1) == IDENT && LA(2) == PERIOD}?=> tp=parent )? t=name
      KEY_FOR ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {MY_WORD("EACH")}?
      ( {LA(1) == RESERVED}?=> RESERVED | IDENT ) {MY_WORD("ROW")}?
      ( {LA(1) == IDENT && (myWordAt(PARSER, 1, "FOLLOWS") || myWordAt(PARSER, 1, "PRECEDES"))}?=> IDENT identifier )?
      ( {LA(1) != SEMICOLON && LA(1) != EOF}?=> statement )?
      -> ^(CREATE_TRIGGER_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} ^(NAME $n) ^(PARENT $np?)
           ^(TABLE ^(NAME $t) ^(PARENT $tp?) ALIAS INDEX_HINT) statement?)
    ;

// Flat: the parentheses, each parameter's name with its type's DATATYPE and range node, the commas. The
// modes are left out.
stored_prog_param
    : ( options {k = 1;} :
        {LA(1) == LPAREN && LA(2) == RPAREN}?=> LPAREN RPAREN
      | {LA(1) == LPAREN && (LA(2) == KEY_IN || LA(2) == RESERVED || MY_IN(IDENTIFIER, LA(2)))}?=>
        LPAREN stored_prog_param_one ( {LA(1) == COMMA}?=> COMMA stored_prog_param_one )* RPAREN
      )
    ;

stored_prog_param_one
    : ( {LA(1) == KEY_IN || LA(1) == RESERVED}?=> stored_prog_param_mode! )? identifier
      ( {!MY_IN(PARAMETER_TYPE_END, LA(1))}?=> datatype_for_parameter )?
    ;

// A wrong mode word is settled here: the parameter goes on.
stored_prog_param_mode
    : KEY_IN | RESERVED {MY_WORD("OUT|INOUT")}?
    ;

// One token, then the rest up to a comma or the closing parenthesis, with one parenthesised group.
datatype_for_parameter
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : datatype_for_parameter_ { if (MY_LIVE) myParameterTypeSkip(PARSER); }
      -> DATATYPE {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)}
    ;

// (The tool cannot build a rewrite over a complement set: these two rules hold them.)
datatype_for_parameter_
    : ~( SEMICOLON | COMMA | RPAREN )
    ;

// The type runs up to the first characteristic; a range node only when it holds a token.
return_type
@init { pANTLR3_BASE_TREE scope = NULL; }
    : IDENT {MY_WORD("RETURNS")}? { if (MY_LIVE) scope = myReturnTypeSkip(PARSER, ADAPTOR); }
      -> RETURN_TYPE {scope}
    ;

// ---------------------------------------------------------------------------------------------------
// Blocks: BEGIN ... END and the flow-control statements. A statement list ends where a table of its next
// tokens says (mySubList); an error there is a failed check, which the block's handler settles.

// A label may stand before BEGIN and after END.
compound_statement
options { memoize = true; }
@init { MY_DEPTH_GUARD(); }
    : ( {LA(1) == IDENT}?=> IDENT! COLON! )?
      b=KEY_BEGIN^ { if (MY_LIVE) kgsSetOpenRange($b, kgsStartOf(PARSER, $b)); }
      ( options {k = 1;} :
        {myBlockStep(PARSER) == MY_BLOCK_VARIABLE}?=> declare_variable_statement SEMICOLON!
      | {myBlockStep(PARSER) == MY_BLOCK_HANDLER}?=> declare_handler_statement SEMICOLON!
      | {myBlockStep(PARSER) == MY_BLOCK_STATEMENT}?=> statement SEMICOLON!
      )*
      // A missing END that the match conjured leaves the range open (the text ends inside the block).
      KEY_END! { if (MY_LIVE && LT(-1)->getType(LT(-1)) == KEY_END) kgsSetRangeEnd($b, kgsLastStop(PARSER)); }
      ( {LA(1) == IDENT}?=> IDENT! )?
    ;

flow_control_block
@init {
    MY_DEPTH_GUARD();
    ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0;
}
    : flow_control_block_
      { if (MY_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

flow_control_block_
    : ( options {k = 1;} :
        {LA(1) == KEY_IF}?=> if_block
      | {LA(1) == KEY_CASE}?=> case_block
      | {myLabelledAhead(PARSER, RESERVED)}?=> loop_block
      | {myLabelledAhead(PARSER, KEY_REPEAT)}?=> repeat_block
      | {myLabelledAhead(PARSER, KEY_WHILE)}?=> while_block
      )
    ;

if_block
    : KEY_IF^ expr KEY_THEN
      ( options {k = 1;} : {myListStep(PARSER, MY_LIST_THEN) == MY_LIST_MORE}?=> statement SEMICOLON! )*
      {myListStep(PARSER, MY_LIST_THEN) != MY_LIST_ERROR}?
      ( {LA(1) == KEY_ELSEIF}?=> if_elseif_block )*
      ( {LA(1) == KEY_ELSE}?=> KEY_ELSE ( options {k = 1;} : {myListStep(PARSER, MY_LIST_TO_END) == MY_LIST_MORE}?=> statement SEMICOLON! )* )?
      KEY_END! KEY_IF!
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

if_elseif_block
    : KEY_ELSEIF^ expr KEY_THEN
      ( options {k = 1;} : {myListStep(PARSER, MY_LIST_ELSEIF) == MY_LIST_MORE}?=> statement SEMICOLON! )*
      {myListStep(PARSER, MY_LIST_ELSEIF) != MY_LIST_ERROR}?
    ;

case_block
    : KEY_CASE^ ( {myCaseOperandAhead(PARSER)}?=> expr )?
      ( {LA(1) == KEY_WHEN}?=> case_when_block )*
      ( {LA(1) == KEY_ELSE}?=> KEY_ELSE ( options {k = 1;} : {myListStep(PARSER, MY_LIST_TO_END) == MY_LIST_MORE}?=> statement SEMICOLON! )* )?
      KEY_END! KEY_CASE!
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

case_when_block
    : KEY_WHEN^ expr KEY_THEN!
      ( options {k = 1;} : {myListStep(PARSER, MY_LIST_WHEN) == MY_LIST_MORE}?=> statement SEMICOLON! )*
      {myListStep(PARSER, MY_LIST_WHEN) != MY_LIST_ERROR}?
    ;

// The root is the first LOOP as written; the labels are left out and not compared.
loop_block
    : ( {LA(1) == IDENT}?=> IDENT! COLON! )? RESERVED^ {MY_WORD("LOOP")}?
      ( options {k = 1;} : {myListStep(PARSER, MY_LIST_TO_END) == MY_LIST_MORE}?=> statement SEMICOLON! )*
      KEY_END! RESERVED! {MY_WORD("LOOP")}? ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

repeat_block
    : ( {LA(1) == IDENT}?=> IDENT! COLON! )? KEY_REPEAT^
      ( options {k = 1;} : {myListStep(PARSER, MY_LIST_TO_UNTIL) == MY_LIST_MORE}?=> statement SEMICOLON! )*
      KEY_UNTIL expr KEY_END! KEY_REPEAT! ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

while_block
    : ( {LA(1) == IDENT}?=> IDENT! COLON! )? KEY_WHILE^ expr KEY_DO
      ( options {k = 1;} : {myListStep(PARSER, MY_LIST_TO_END) == MY_LIST_MORE}?=> statement SEMICOLON! )*
      KEY_END! KEY_WHILE! ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

// ---------------------------------------------------------------------------------------------------
// DECLARE: variables, conditions and cursors, handlers. A variable's type runs to the semicolon, which
// stays for the block.

declare_variable_statement
    : KEY_DECLARE^ IDENT ( {LA(1) == COMMA && LA(2) == IDENT}?=> COMMA IDENT )* declare_type_clause
    ;

declare_type_clause
@init { ANTLR3_MARKER mark = 0; }
    : ( options {k = 1;} :
        {myDeclareForm(PARSER) == MY_DECLARE_CONDITION}?=> RESERVED {MY_WORD("CONDITION")}?
        KEY_FOR condition_value
      | {myDeclareForm(PARSER) == MY_DECLARE_CURSOR}?=> RESERVED {MY_WORD("CURSOR")}?
        KEY_FOR select_statement
      | {myDeclareForm(PARSER) == MY_DECLARE_TYPE}?=> datatype_for_variable
        // A trial consumes the semicolon: a block declaring a typed variable fails a handler body's trial.
        { if (MY_LIVE) mark = MARK(); } SEMICOLON! { if (MY_LIVE) REWIND(mark); }
      )
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

datatype_for_variable
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : datatype_for_variable_ -> DATATYPE {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)}
    ;

datatype_for_variable_
    : ( {LA(1) != KEY_FOR && LA(1) != SEMICOLON && LA(1) != EOF}?=> ~( KEY_FOR | SEMICOLON ) )+
    ;

declare_handler_statement
    : KEY_DECLARE^ RESERVED {MY_WORD("CONTINUE|EXIT|UNDO")}?
      IDENT {MY_WORD("HANDLER")}? KEY_FOR condition_value
      ( options {k = 1;} :
        {LA(1) == KEY_BEGIN && MY_TRY_(CompoundStatement)}?=> compound_statement
      | {LA(1) != EOF}?=> statement
      )
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
        myRecoverPass(PARSER, MY_STOP_STATEMENT);
    }

// One token of the condition; the rest of a condition list is passed over up to the handler's body.
condition_value
    : ( KEY_NOT | RESERVED | IDENT | INTEGER ) { if (MY_LIVE) mySkip(PARSER, MY_STOP_CONDITION); }
    ;

// ---------------------------------------------------------------------------------------------------
// Queries: blocks joined by UNION; each query and block has a range node as its first child.

select_statement
options { memoize = true; }
@init {
    MY_DEPTH_GUARD();
    ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0;
}
    : ( {LA(1) == KEY_WITH && LA(2) == IDENT}?=> with_clause )?
      select_statement_one ( {LA(1) == KEY_UNION}?=> union_opt select_statement_one )*
      ( {LA(1) == KEY_LIMIT}?=> limit_clause )?
      -> ^(COLLECTED_SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} with_clause? select_statement_one+)
    ;

// WITH [RECURSIVE] and its common table expressions: each a SUBQUERY node with the query under NAME and
// the name under ALIAS; RECURSIVE and the column names leave no node.
with_clause
    : KEY_WITH^ ( {myWordAt(PARSER, 1, "RECURSIVE") && LA(2) == IDENT}?=> IDENT! )?
      with_query ( {LA(1) == COMMA}?=> COMMA! with_query )*
    ;

with_query
    : n=name ( {LA(1) == LPAREN}?=> LPAREN name ( {LA(1) == COMMA}?=> COMMA name )* RPAREN )?
      KEY_AS l=LPAREN select_statement r=RPAREN
      -> ^(SUBQUERY $l ^(NAME select_statement) $r ^(ALIAS $n))
    ;

select_statement_one
options { memoize = true; }
@init {
    ANTLR3_UINT32 begin = 0;
    int hasFrom = 0;
}
    : {LA(1) == LPAREN && myQueryAhead(PARSER, &ctx->queryRun, 1)}?=> LPAREN select_statement RPAREN -> select_statement
    | {LA(1) == KEY_SELECT}?=> { if (MY_LIVE) begin = kgsNextStart(PARSER); }
      select_clause
      ( {LA(1) == KEY_INTO && myIntoTargetAhead(PARSER) && MY_TRY_(IntoClause)}?=> i1=into_clause )?
      ( {LA(1) == KEY_FROM}?=> from_clause
        ( {LA(1) == KEY_WHERE}?=> where_clause )?
        ( {LA(1) == KEY_GROUP}?=> group_by_clause )?
        ( {LA(1) == KEY_HAVING}?=> having_clause )?
        {myWindowClauseRead(ctx)}?
        { if (MY_LIVE) hasFrom = 1; }
      )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {LA(1) == KEY_LIMIT && (LA(2) == INTEGER || LA(2) == IDENT) && MY_TRY_(LimitClause)}?=> limit_clause )?
      // Without FROM the error stays pending: the PROCEDURE clause matches its keyword, then reports it.
      // A trial sets no hasFrom, so there any PROCEDURE fails the trial at once.
      ( {LA(1) == KEY_PROCEDURE}?=> { if (!hasFrom) MY_PENDING_PREDICATE("hasFrom"); } {MY_LIVE || hasFrom}?
        proc_clause )?
      ( {LA(1) == KEY_INTO}?=> i2=into_clause )?
      ( {LA(1) == KEY_FOR || LA(1) == KEY_LOCK}?=> lock_clause )?
      -> ^(SELECT_STATEMENT {kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)} select_clause $i1? from_clause? where_clause?
           group_by_clause? having_clause? order_by_clause? limit_clause? proc_clause? $i2? lock_clause?)
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_BLOCK);
        myRecoverPass(PARSER, MY_STOP_BLOCK);
    }

// WINDOW w AS (...), ...: named windows, read and left out of the tree.
window_clause
    : IDENT window_definition ( {LA(1) == COMMA}?=> COMMA window_definition )*
    ;

window_definition
    : IDENT KEY_AS LPAREN { mySkipToCloseParen(PARSER); } RPAREN
    ;

union_opt
    : KEY_UNION
      ( {LA(1) == KEY_ALL}?=> KEY_ALL
      | {LA(1) == KEY_DISTINCT}?=> KEY_DISTINCT
      | {LA(1) == KEY_SELECT || LA(1) == LPAREN}?=> { }
      )
    ;

subquery_ref
    : LPAREN select_statement RPAREN ( {MY_ALIAS_AHEAD}?=> alias )?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// Select list: lenient (no list, a trailing comma and empty items are accepted).

select_clause
    : KEY_SELECT^
      ( {MY_IN(SELECT_GROUP_START, LA(1))}?=>
        ( {MY_IN(SELECT_OPTION, LA(1))}?=> select_opt )*
        // Options with no item after them are a bare clause, as a bare SELECT: a next token that begins
        // no item (FROM) stays for the block.
        ( {MY_IN(EXPR_START, LA(1))}?=> select_expr )?
        ( {LA(1) == COMMA}?=> COMMA! ( {MY_IN(EXPR_START, LA(1))}?=> select_expr )? )*
      )?
    ;

select_opt
    : KEY_STRAIGHT_JOIN | KEY_ALL | KEY_DISTINCT | KEY_DISTINCTROW | KEY_HIGH_PRIORITY | KEY_SQL_SMALL_RESULT
    | KEY_SQL_BIG_RESULT | KEY_SQL_BUFFER_RESULT | KEY_SQL_CACHE | KEY_SQL_NO_CACHE | KEY_SQL_CALC_FOUND_ROWS
    ;

// A column (with its alias) or a star when the whole column reference parses, a parenthesised query
// that is the whole item, else an expression (a query before an operator among them); then the next
// token must be one that may follow an item.
select_expr
    : ( options {k = 1;} : {myColumnForm(PARSER) != MY_COLUMN_NONE && MY_TRY_(ColumnRef)}?=> column_ref
      | {LA(1) == LPAREN && myQueryAhead(PARSER, &ctx->queryRun, 1) && myQueryItemAhead(PARSER)}?=> subquery_ref
      | {MY_IN(EXPR_START, LA(1))}?=> expr_ref
      )
      {MY_IN(SELECT_EXPR_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_ITEM);
        myRecoverLaterPass(PARSER, MY_STOP_ITEM2, MY_STOP_ITEM);
    }

column_ref
    : {myColumnForm(PARSER) == MY_COLUMN_NAME}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {MY_ALIAS_AHEAD}?=> alias )?
      -> ^(COLUMN ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?))
    | {myColumnForm(PARSER) == MY_COLUMN_STAR}?=> ( {LA(1) == IDENT}?=> parent )? ASTERISK
      -> ^(COLUMN ^(NAME ASTERISK) ^(PARENT parent?) ALIAS)
    ;

// ---------------------------------------------------------------------------------------------------
// FROM: comma lists of left-deep joins; the FROM, ON and USING tokens carry their ranges.

// The range runs to the character before the next token (blanks and comments included).
from_clause
    : f=KEY_FROM^ { if (MY_LIVE) kgsSetOpenRange($f, kgsStartOf(PARSER, $f)); }
      from_comma
      { if (MY_LIVE) kgsSetRangeEnd($f, kgsBeforeNext(PARSER)); }
    ;

from_comma
options { memoize = true; }
    : from_join ( {LA(1) == COMMA}?=> COMMA^ from_join ( {LA(1) == COMMA}?=> COMMA! from_join )* )?
    ;

from_join
options { memoize = true; }
    : from_elem
      ( {MY_IN(JOIN_WORD, LA(1))}?=> from_join_type^ from_elem ( {myJoinConditionAhead(PARSER)}?=> join_condition )?
        {myNestedJoinConditions(ctx, root_0)}?
        {MY_IN(JOIN_FOLLOW, LA(1)) || myWindowClauseAhead(PARSER) || myDuplicateKeyAhead(PARSER)}?
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_JOIN);
    }

from_join_type
    : from_join_type_? KEY_JOIN -> ^(KEY_JOIN from_join_type_?)
    | KEY_STRAIGHT_JOIN -> ^(KEY_JOIN["KEY_JOIN"] KEY_STRAIGHT_JOIN)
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

// A whole table reference, a parenthesised table list (with an alias when one parses), a subquery, or a
// parenthesised table list whose alias failed.
from_elem
options { memoize = true; }
@init { MY_DEPTH_GUARD(); }
    : ( options {k = 1;} :
        // A LATERAL derived table is a derived table whose query may name the tables before it.
        {myWordAt(PARSER, 1, "LATERAL") && LA(2) == LPAREN && myQueryAhead(PARSER, &ctx->queryRun, 2)}?=>
        IDENT! subquery_ref
      | {MY_IN(TABLE_START, LA(1)) && MY_TRY_(TableRef)}?=> table_ref
      | {LA(1) == LPAREN && MY_TRY_(ParenTableList)}?=>
        LPAREN from_comma RPAREN ( {MY_ALIAS_AHEAD}?=> alias )?
      | {LA(1) == LPAREN && myQueryAhead(PARSER, &ctx->queryRun, 1)}?=> subquery_ref
      | {LA(1) == LPAREN && (MY_LIVE || MY_PAREN_TABLES_AHEAD)}?=> LPAREN! from_comma RPAREN!
      )
      {MY_IN(TABLE_ELEM_FOLLOW, LA(1)) || myWindowClauseAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_TABLE_ELEM);
        myRecoverPass(PARSER, MY_STOP_JOIN);
    }

// The ON range begins with the word ON, the USING range with its opening parenthesis.
join_condition
    : ( options {k = 1;} :
        {LA(1) == KEY_ON}?=> o=KEY_ON^ { if (MY_LIVE) kgsSetOpenRange($o, kgsStartOf(PARSER, $o)); }
        expr { if (MY_LIVE) kgsSetRangeEnd($o, kgsLastStop(PARSER)); }
      | {LA(1) == KEY_USING && MY_TRY_(UsingColumn)}?=>
        u=KEY_USING^ { if (MY_LIVE) kgsSetOpenRange($u, kgsNextStart(PARSER)); }
        LPAREN! column_ref ( {LA(1) == COMMA}?=> COMMA! column_ref )* RPAREN!
        { if (MY_LIVE) kgsSetRangeEnd($u, kgsLastStop(PARSER)); }
      )
      // Another condition may follow: a join before this one's may lack its own.
      {MY_IN(JOIN_FOLLOW, LA(1)) || myWindowClauseAhead(PARSER) || myJoinConditionAhead(PARSER) ||
       myDuplicateKeyAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_JOIN);
        myRecoverPass(PARSER, MY_STOP_JOIN);
    }

// ---------------------------------------------------------------------------------------------------
// Table references: the four children always present; index hints flat under INDEX_HINT.

table_ref
options { memoize = true; }
    : {MY_IN(IDENTIFIER, LA(1))}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      ( {MY_ALIAS_AHEAD}?=> alias )?
      ( {LA(1) == KEY_USE || LA(1) == KEY_IGNORE || LA(1) == KEY_FORCE}?=> index_hint )*
      -> ^(TABLE ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?) ^(INDEX_HINT index_hint*))
    | {LA(1) == KEY_DUAL}?=> KEY_DUAL -> ^(TABLE ^(NAME KEY_DUAL) PARENT ALIAS)
    ;

index_hint
    : ( KEY_USE | KEY_IGNORE | KEY_FORCE ) ( KEY_INDEX | KEY_KEY ) index_hint_for
      {MY_IN(HINT_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_HINT);
        myRecoverPass(PARSER, MY_STOP_HINT);
    }

index_hint_for
    : ( KEY_FOR ( KEY_JOIN | KEY_ORDER KEY_BY | KEY_GROUP KEY_BY ) )? LPAREN
      ( {LA(1) == IDENT || LA(1) == RESERVED}?=> index_list )? RPAREN
    ;

// PRIMARY is a reserved word.
index_list
    : ( IDENT | RESERVED ) ( COMMA ( IDENT | RESERVED ) )*
    ;

// ---------------------------------------------------------------------------------------------------
// WHERE, GROUP BY, HAVING, ORDER BY: each clause is its keyword's node over its contents, and ends with
// a check that a later clause or the block's end follows.

where_clause
options { memoize = true; }
    : KEY_WHERE^ where_expr {MY_IN(WHERE_FOLLOW, LA(1)) || myWindowClauseAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_WHERE);
    }

// An error inside the condition is settled here: the clause goes on without the condition's nodes.
where_expr
options { memoize = true; }
    : expr
    ;

// A missing BY that the match cannot repair leaves no tree.
group_by_clause
options { memoize = true; }
@init { int byMatched = 0; }
    : KEY_GROUP^ KEY_BY! { byMatched = 1; } expr_order_list ( {myGroupSuffixAhead(PARSER)}?=> group_by_opt )?
      {MY_IN(GROUP_FOLLOW, LA(1)) || myWindowClauseAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        if (!byMatched && MY_LIVE)
            retval.tree = NULL;
        myRecoverPass(PARSER, MY_STOP_GROUP);
        myRecoverPass(PARSER, MY_STOP_GROUP2);
        myRecoverPass(PARSER, MY_STOP_GROUP2);
    }

group_by_opt
options { memoize = true; }
    : KEY_WITH IDENT
    ;

expr_order_list
options { memoize = true; }
    : expr ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> expr_order_opt )?
      ( {LA(1) == COMMA}?=> COMMA! expr ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> expr_order_opt )? )*
    ;

expr_order_opt
options { memoize = true; }
    : KEY_ASC | KEY_DESC
    ;

having_clause
options { memoize = true; }
    : KEY_HAVING^ having_expr {MY_IN(HAVING_FOLLOW, LA(1)) || myWindowClauseAhead(PARSER)}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_HAVING);
    }

having_expr
options { memoize = true; }
    : expr
    ;

order_by_clause
options { memoize = true; }
@init { int byMatched = 0; }
    : KEY_ORDER^ KEY_BY! { byMatched = 1; } expr_order_list {MY_IN(ORDER_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        if (!byMatched && MY_LIVE)
            retval.tree = NULL;
        myRecoverPass(PARSER, MY_STOP_ORDER);
        myRecoverPass(PARSER, MY_STOP_ORDER);
    }

// ---------------------------------------------------------------------------------------------------
// LIMIT, PROCEDURE, INTO and the locking clauses.

// A count: an integer, or in a stored program a parameter or local variable.
limit_count
    : INTEGER | IDENT
    ;

// The row count comes first whichever form was written; an error before the end leaves no tree.
// The leading action keeps the form tests out of the callers' choice: any LIMIT enters, a bad one fails here.
limit_clause
options { memoize = true; }
@init { int complete = 0; }
    : { }
      ( options {k = 1;} :
        {myLimitForm(PARSER) == 1}?=> KEY_LIMIT^ o=limit_count! COMMA! limit_count
        { complete = 1; if (MY_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, $o.tree); }
      | {myLimitForm(PARSER) == 2}?=> KEY_LIMIT^ limit_count KEY_OFFSET! limit_count { complete = 1; }
      | {myLimitForm(PARSER) == 3}?=> KEY_LIMIT^ limit_count { complete = 1; }
      )
      {MY_IN(LIMIT_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        if (!complete && MY_LIVE)
            retval.tree = NULL;
        myRecoverPass(PARSER, MY_STOP_LIMIT);
        myRecoverPass(PARSER, MY_STOP_LIMIT);
    }

// A call with its arguments (ANALYSE takes two), its name unqualified, is read.
proc_clause
options { memoize = true; }
    : KEY_PROCEDURE^
      ( {(MY_IN(IDENTIFIER, LA(1)) || LA(1) == RESERVED) && MY_TRY_(ProcCall)}?=> func_ref )?
      {MY_IN(PROC_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_PROC);
    }

into_clause
options { memoize = true; }
    : KEY_INTO^ into_opt {MY_IN(INTO_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_INTO);
        myRecoverPass(PARSER, MY_STOP_INTO2);
    }

// DUMPFILE is a word, tested before it is matched.
into_opt
options { memoize = true; }
    : ( options {k = 1;} :
        {LA(1) == KEY_OUTFILE}?=> KEY_OUTFILE STRING
        ( {LA(1) == KEY_CHARACTER && myExportCharsetVersion(PARSER)}?=> export_character_set )?
        ( {LA(1) == RESERVED || LA(1) == IDENT}?=> export_fields_opt )?
        ( {LA(1) == KEY_LINES}?=> export_lines_opt )?
      | {LA(1) == IDENT && myWordAt(PARSER, 1, "DUMPFILE")}?=> IDENT STRING
      | {LA(1) == VARIABLE || (LA(1) == IDENT && LA(2) != STRING)}?=> variable_list
      )
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_INTO_OPT);
    }

// User variables (@x) and a stored program's local variables.
variable_list
options { memoize = true; }
    : ( VARIABLE | IDENT ) ( {LA(1) == COMMA}?=> COMMA! ( VARIABLE | IDENT ) )*
    ;

export_character_set
options { memoize = true; }
    : {myExportCharsetVersion(PARSER)}? KEY_CHARACTER KEY_SET
      ( options {k = 1;} : {LA(1) == IDENT}?=> IDENT | {LA(1) == STRING}?=> STRING )
    ;

// FIELDS or COLUMNS, a word: reserved only before 5.0. The action keeps the trials out of into_opt's choice.
export_fields_opt
options { memoize = true; }
    : { }
      ( options {k = 1;} :
        {LA(1) == RESERVED && myVersionBelow(PARSER, 50000) && MY_TRY_(ExportFields)}?=> RESERVED
        ( {MY_IN(FIELDS_OPTION_START, LA(1))}?=> export_fields_opt_list )+
      | {LA(1) == IDENT && MY_TRY_(ExportFields)}?=> IDENT
        ( {MY_IN(FIELDS_OPTION_START, LA(1))}?=> export_fields_opt_list )+
      )
    ;

export_fields_opt_list
options { memoize = true; }
    : ( options {k = 1;} :
        {LA(1) == KEY_TERMINATED}?=> KEY_TERMINATED KEY_BY STRING
      | {LA(1) == KEY_OPTIONALLY || LA(1) == KEY_ENCLOSED}?=>
        ( {LA(1) == KEY_OPTIONALLY}?=> KEY_OPTIONALLY )? KEY_ENCLOSED KEY_BY STRING
      | {LA(1) == KEY_ESCAPED}?=> KEY_ESCAPED KEY_BY STRING
      )
    ;

export_lines_opt
options { memoize = true; }
    : KEY_LINES ( {LA(1) == KEY_STARTING || LA(1) == KEY_TERMINATED}?=> export_lines_opt_list )+
    ;

export_lines_opt_list
options { memoize = true; }
    : ( options {k = 1;} :
        {LA(1) == KEY_STARTING}?=> KEY_STARTING KEY_BY STRING
      | {LA(1) == KEY_TERMINATED}?=> KEY_TERMINATED KEY_BY STRING
      )
    ;

// As in limit_clause, the action keeps the tests below out of the caller's choice.
lock_clause
options { memoize = true; }
    : { }
      ( options {k = 1;} :
        {myLockShareAhead(PARSER)}?=> KEY_LOCK KEY_IN IDENT IDENT
      | {LA(1) == KEY_FOR && LA(2) == KEY_UPDATE}?=> KEY_FOR KEY_UPDATE
      | {LA(1) == KEY_FOR && myWordAt(PARSER, 2, "SHARE")}?=> KEY_FOR IDENT
      )
      lock_options
    ;

// OF tables, then NOWAIT or SKIP LOCKED: read, no node.
lock_options
    : ( {myWordAt(PARSER, 1, "OF") && LA(2) == IDENT}?=> IDENT! IDENT! ( {LA(1) == COMMA && LA(2) == IDENT}?=> COMMA! IDENT! )* )?
      ( {myWordAt(PARSER, 1, "NOWAIT")}?=> IDENT!
      | {myWordAt(PARSER, 1, "SKIP") && myWordAt(PARSER, 2, "LOCKED")}?=> IDENT! IDENT!
      )?
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions: no precedence; elements and operators in source order, closed by a range node.

expr_ref
@init { int aliased = 0; }
    : e=expr ( {MY_ALIAS_AHEAD}?=> alias { aliased = 1; } )?
      { if (MY_LIVE && !aliased) kgsSetFlag($e.scopeNode, $e.juxtaposed); }
      -> ^(EXPRESSION expr ^(ALIAS alias?))
    ;

expr returns [int juxtaposed, pANTLR3_BASE_TREE scopeNode]
options { memoize = true; }
@init {
    ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0;
    $juxtaposed = 0;
    $scopeNode = NULL;
}
    : l=expr_oper_list
      {
          if (MY_LIVE && kgsHasNodes(root_0)) {
              $scopeNode = kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin);
              $juxtaposed = $l.juxtaposed;
              ADAPTOR->addChild(ADAPTOR, root_0, $scopeNode);
          }
      }
    ;
    catch [pANTLR3_EXCEPTION e] {
        kgsReportOnly(PARSER);
    }

// Another step is taken only when an optional operator and a whole element parse; the flag tells
// whether the last element followed the one before it with no operator and no reserved word between.
expr_oper_list returns [int juxtaposed]
options { memoize = true; }
@init { int hadOper = 0; $juxtaposed = 0; }
    : expr_elem
      ( {(MY_OPER_AHEAD() || MY_IN(EXPR_START, LA(1))) && !mySeparatorAhead(PARSER) && !myWindowClauseAhead(PARSER) &&
         MY_TRY_(OperStep)}?=>
        ( {MY_OPER_AHEAD()}?=> expr_oper { hadOper = 1; } )?
        expr_elem
        {
            if (MY_LIVE) {
                pANTLR3_COMMON_TOKEN before = LT(-2);
                $juxtaposed = (hadOper || (before != NULL && before->getType(before) == RESERVED)) ? 0 : 1;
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
@init { ANTLR3_UINT32 begin = MY_LIVE ? kgsNextStart(PARSER) : 0; }
    : expr ( COMMA! expr )*
      { if (MY_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

// := leaves its EQUAL only.
expr_oper
    : EQUAL | ASTERISK | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR
    | LESS | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT
    | COLON! EQUAL
    ;

expr_elem
options { memoize = true; }
@init { MY_DEPTH_GUARD(); }
    : {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_SIGN}?=> ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) expr_elem
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_QUERY}?=> LPAREN select_statement RPAREN -> select_statement
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_PAREN}?=> LPAREN expr_list RPAREN
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_QUANTIFIED_QUERY}?=>
      ( {LA(1) == KEY_NOT || LA(1) == KEY_EXISTS}?=> KEY_NOT? KEY_EXISTS
      | {LA(1) == KEY_ALL}?=> KEY_ALL
      | {LA(1) == IDENT}?=> IDENT
      )
      LPAREN select_statement RPAREN -> select_statement
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_IN_QUERY}?=> KEY_NOT? KEY_IN LPAREN select_statement RPAREN -> select_statement
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_IN_LIST}?=> KEY_NOT? KEY_IN LPAREN expr_list RPAREN
      -> ^(IN_EXPR_LIST expr_list)
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_CALL}?=> func_ref
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_CASE}?=> case_expr
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_IF}?=> KEY_IF LPAREN expr_list RPAREN -> LPAREN expr_list RPAREN
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_NAME}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name
      -> ^(NAME name) ^(PARENT parent?)
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_QUALIFIERS}?=> parent
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_VARIABLE}?=> VARIABLE
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_STRINGS}?=> STRING ( {LA(1) == STRING}?=> STRING )*
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_INTEGER}?=> INTEGER
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_FLOAT}?=> FLOAT
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_BITS}?=> ( HEX_STRING | BINARY_STRING )
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_NOT}?=> KEY_NOT
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_OR}?=> KEY_OR
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_DEFAULT}?=> KEY_DEFAULT
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_RESERVED}?=> RESERVED ( {LA(1) == RESERVED}?=> RESERVED )*
    | {myElemForm(PARSER, &ctx->queryRun) == MY_ELEM_ASTERISK}?=> ASTERISK
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverElement(PARSER);
    }

// ---------------------------------------------------------------------------------------------------
// CASE expressions: the CASE and WHEN tokens carry their construct's range.

case_expr
options { memoize = true; }
@init { MY_DEPTH_GUARD(); }
    : c=KEY_CASE^ { if (MY_LIVE) kgsSetOpenRange($c, kgsStartOf(PARSER, $c)); }
      ( {MY_IN(EXPR_START, LA(1)) && MY_TRY_(Expr)}?=> expr )?
      ( {LA(1) == KEY_WHEN}?=> case_expr_when )*
      ( {LA(1) == KEY_ELSE && MY_TRY_(ElseExpr)}?=> KEY_ELSE expr )?
      ( {LA(1) == KEY_END}?=> KEY_END! )?
      { if (MY_LIVE) kgsSetRangeEnd($c, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_ITEM);
        myRecoverPass(PARSER, MY_STOP_ITEM2);
    }

case_expr_when
    : w=KEY_WHEN^ { if (MY_LIVE) kgsSetOpenRange($w, kgsStartOf(PARSER, $w)); }
      expr
      ( {LA(1) == KEY_THEN && MY_TRY_(ThenExpr)}?=> KEY_THEN expr )?
      { if (MY_LIVE) kgsSetRangeEnd($w, kgsLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        myRecoverPass(PARSER, MY_STOP_ITEM);
        myRecoverPass(PARSER, MY_STOP_ITEM2);
    }

// ---------------------------------------------------------------------------------------------------
// Function calls

func_ref
options { memoize = true; }
    : {MY_IN(IDENTIFIER, LA(1))}?=> ( {LA(1) == IDENT && LA(2) == PERIOD}?=> parent )? name func_param
      ( {myWordAt(PARSER, 1, "OVER") && (LA(2) == LPAREN || LA(2) == IDENT)}?=> window_over )?
      -> ^(FUNCTION ^(NAME name) ^(PARENT parent?)) func_param
    | {LA(1) == RESERVED}?=> RESERVED func_param ( {myWordAt(PARSER, 1, "OVER") && (LA(2) == LPAREN || LA(2) == IDENT)}?=> window_over )?
      -> ^(FUNCTION ^(NAME RESERVED) PARENT) func_param
    // LEFT and RIGHT are join words, REPLACE a statement's, and each a string function too.
    | {LA(1) == KEY_LEFT || LA(1) == KEY_RIGHT || LA(1) == KEY_REPLACE}?=> ( w=KEY_LEFT | w=KEY_RIGHT | w=KEY_REPLACE ) func_param
      -> ^(FUNCTION ^(NAME $w) PARENT) func_param
    ;

// A window function's OVER (...) or OVER name is read and left out of the tree.
window_over
    : ( IDENT | RESERVED ) ( options {k = 1;} : {LA(1) == LPAREN}?=> balanced_parens | identifier ) ->
    ;

// Parentheses and whatever they hold, nested ones paired.
balanced_parens
@init { MY_DEPTH_GUARD(); }
    : LPAREN
      ( {LA(1) != RPAREN && LA(1) != EOF}?=>
        ( options {k = 1;} : {LA(1) == LPAREN}?=> balanced_parens | ~( LPAREN | RPAREN ) ) )*
      RPAREN
    ;

// An aggregate's DISTINCT or ALL comes before its arguments; GROUP_CONCAT ends them with ORDER BY and
// SEPARATOR (the separator string is no part of the tree).
func_param
    : LPAREN
      ( {LA(1) == KEY_DISTINCT || (LA(1) == KEY_ALL && LA(2) != LPAREN)}?=> ( KEY_DISTINCT | KEY_ALL ) )?
      // TRIM's BOTH, LEADING or TRAILING.
      ( {myTrimSpecAhead(PARSER)}?=> RESERVED! )?
      ( {MY_IN(EXPR_START, LA(1))}?=> expr_list )?
      // The FROM and FOR parts of TRIM, SUBSTRING and EXTRACT are read and leave no node.
      ( {(LA(1) == KEY_FROM || LA(1) == KEY_FOR) && MY_IN(EXPR_START, LA(2))}?=> ( KEY_FROM! | KEY_FOR! ) expr_list! )*
      ( {LA(1) == KEY_ORDER && LA(2) == KEY_BY}?=> func_order )?
      ( {mySeparatorAhead(PARSER)}?=> RESERVED! STRING! )?
      ( {LA(1) == KEY_AS || LA(1) == KEY_USING}?=> cast_target )?
      RPAREN
    ;

// CAST's AS type and CONVERT's USING character set are read and left out of the tree.
cast_target
    : ( KEY_AS | KEY_USING ) cast_tokens ->
    ;

cast_tokens
    : ( {LA(1) != RPAREN && LA(1) != SEMICOLON && LA(1) != EOF}?=>
        ( options {k = 1;} : {LA(1) == LPAREN}?=> balanced_parens | ~( LPAREN | RPAREN ) ) )*
    ;

// The ORDER BY of GROUP_CONCAT: its expressions as one list, their directions left out.
func_order
@init { ANTLR3_UINT32 begin = 0; }
    : KEY_ORDER KEY_BY! { if (MY_LIVE) begin = kgsNextStart(PARSER); }
      expr ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> ( KEY_ASC! | KEY_DESC! ) )?
      ( COMMA! expr ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> ( KEY_ASC! | KEY_DESC! ) )? )*
      { if (MY_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, kgsScopeNode(PARSER, ADAPTOR, SCOPE, begin)); }
    ;

// ---------------------------------------------------------------------------------------------------
// Names: returned flat; the callers wrap them as NAME, PARENT and ALIAS.

name
    : identifier
    ;

// The grammar's one syntactic predicate: it also makes the tool generate the memoization of the rules
// that trials re-enter.
parent
    : ( (IDENT PERIOD)=> IDENT PERIOD! )+
    ;

// Chosen on the first two tokens, without predicates that callers' decisions would take in: AS before
// anything else is an error here.
alias
    : KEY_AS!? IDENT
    | KEY_AS!? STRING
    ;

identifier
    : IDENT | KEY_FUNCTION | KEY_BEGIN | KEY_END | KEY_ELSEIF | KEY_REPEAT | KEY_UNTIL | KEY_WHILE | KEY_DO
    ;

// ===================================================================================================
// Lexer (rule order is the tie-break order: a keyword wins over a word of the same length). The
// look-ahead is upper-cased, so literals are upper case and match any case.

KEY_SELECT : 'SELECT' ;
KEY_INSERT : 'INSERT' ;
KEY_DELETE : 'DELETE' ;
KEY_CREATE : 'CREATE' ;
KEY_FROM : 'FROM' ;
KEY_AS : 'AS' ;
KEY_DUAL : 'DUAL' ;
KEY_JOIN : 'JOIN' ;
KEY_ON : 'ON' ;
KEY_USING : 'USING' ;
KEY_USE : 'USE' ;
KEY_FOR : 'FOR' ;
KEY_ORDER : 'ORDER' ;
KEY_GROUP : 'GROUP' ;
KEY_BY : 'BY' ;
KEY_IGNORE : 'IGNORE' ;
KEY_FORCE : 'FORCE' ;
KEY_KEY : 'KEY' ;
KEY_INDEX : 'INDEX' ;
KEY_LEFT : 'LEFT' ;
KEY_RIGHT : 'RIGHT' ;
KEY_OUTER : 'OUTER' ;
KEY_INNER : 'INNER' ;
KEY_CROSS : 'CROSS' ;
KEY_STRAIGHT_JOIN : 'STRAIGHT_JOIN' ;
KEY_NATURAL : 'NATURAL' ;
KEY_ALL : 'ALL' ;
KEY_DISTINCT : 'DISTINCT' ;
KEY_DISTINCTROW : 'DISTINCTROW' ;
KEY_LOW_PRIORITY : 'LOW_PRIORITY' ;
KEY_HIGH_PRIORITY : 'HIGH_PRIORITY' ;
KEY_SQL_SMALL_RESULT : 'SQL_SMALL_RESULT' ;
KEY_SQL_BIG_RESULT : 'SQL_BIG_RESULT' ;
KEY_SQL_BUFFER_RESULT : 'SQL_BUFFER_RESULT' ;
KEY_SQL_CACHE : 'SQL_CACHE' ;
KEY_SQL_NO_CACHE : 'SQL_NO_CACHE' ;
KEY_SQL_CALC_FOUND_ROWS : 'SQL_CALC_FOUND_ROWS' ;
KEY_WHERE : 'WHERE' ;
KEY_ASC : 'ASC' ;
KEY_DESC : 'DESC' ;
KEY_WITH : 'WITH' ;
KEY_HAVING : 'HAVING' ;
KEY_LIMIT : 'LIMIT' ;
KEY_OFFSET : 'OFFSET' ;
KEY_PROCEDURE : 'PROCEDURE' ;
KEY_INTO : 'INTO' ;
KEY_OUTFILE : 'OUTFILE' ;
KEY_TERMINATED : 'TERMINATED' ;
KEY_OPTIONALLY : 'OPTIONALLY' ;
KEY_ENCLOSED : 'ENCLOSED' ;
KEY_ESCAPED : 'ESCAPED' ;
KEY_LINES : 'LINES' ;
KEY_STARTING : 'STARTING' ;
KEY_IN : 'IN' ;
KEY_CHARACTER : 'CHARACTER' ;
KEY_SET : 'SET' ;
KEY_UPDATE : 'UPDATE' ;
KEY_LOCK : 'LOCK' ;
KEY_EXISTS : 'EXISTS' ;
KEY_DECLARE : 'DECLARE' ;
KEY_IF : 'IF' ;
KEY_THEN : 'THEN' ;
KEY_ELSE : 'ELSE' ;
KEY_CASE : 'CASE' ;
KEY_WHEN : 'WHEN' ;
KEY_OR : 'OR' ;
KEY_REPLACE : 'REPLACE' ;
KEY_OPTION : 'OPTION' ;
KEY_TABLE : 'TABLE' ;
KEY_NOT : 'NOT' ;
KEY_UNION : 'UNION' ;
KEY_DELAYED : 'DELAYED' ;
KEY_VALUES : 'VALUES' ;
KEY_DEFAULT : 'DEFAULT' ;

fragment LETTER : 'A'..'Z' | 'a'..'z' ;
fragment DIGIT : '0'..'9' ;
fragment HEX_DIGIT : '0'..'9' | 'A'..'F' | 'a'..'f' ;
fragment ASCII_WORD : ( '$' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' )+ ;
fragment CHARSET_PREFIX : '_' ( '0'..'9' | 'A'..'Z' | 'a'..'z' )+ ;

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

// An exponent only after fraction digits: 1.E3 is 1. and the word E3.
FLOAT
    : DIGIT+ '.' ( DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )? )?
    | '.' DIGIT+ ( ( 'E' | 'e' ) ( '+' | '-' )? DIGIT+ )?
    ;

fragment BINARY_STRING_ : ( 'B' | 'b' ) '\'' ( '0' | '1' )+ '\'' ;
BINARY_STRING : ( CHARSET_PREFIX ( ' ' | '\t' )+ )? BINARY_STRING_ ;
fragment HEX_STRING_ : ( 'X' | 'x' ) '\'' ( HEX_DIGIT HEX_DIGIT )+ '\'' ;
HEX_STRING : ( CHARSET_PREFIX ( ' ' | '\t' )+ )? HEX_STRING_ ;

fragment ESC_STRING : '\\' . ;
fragment STRING_
    : '\'' ( ESC_STRING | '\'\'' | ~( '\'' | '\\' ) )* '\''
    | '"' ( ESC_STRING | '""' | ~( '"' | '\\' ) )* '"'
    ;
STRING : ( CHARSET_PREFIX ( ' ' | '\t' )* | 'N' | 'n' )? STRING_ ;

KEY_FUNCTION : {kgsLexVersionAtLeast(LEXER, 50001)}?=> F U N C T_ I O N ;
KEY_BEGIN : B E G I N ;
KEY_END : E N D ;
KEY_ELSEIF : E L_ S E I F ;
KEY_REPEAT : {kgsLexVersionAtLeast(LEXER, 50000)}?=> R E P E A T_ ;
KEY_UNTIL : U N T_ I L_ ;
KEY_WHILE : W H I L_ E ;
KEY_DO : D O ;

RESERVED : ASCII_WORD { $type = myWordType(LEXER); } ;

IDENT : '`' ( '``' | ~'`' )* '`' ;

VARIABLE : '@' ( STRING | IDENT | ASCII_WORD ) ;

WS : ( ' ' | '\t' | '\n' | '\f' | '\r' )+ { $channel = HIDDEN; } ;

// Two hyphens begin a comment before a blank, a tab, a line end or the end of the text (as the server
// reads them); before anything else a hyphen is MINUS.
SL_COMMENT
    : '-'
      ( {LA(1) == '-' && (LA(2) == ' ' || LA(2) == '\t' || LA(2) == '\n' || LA(2) == '\r'
                          || LA(2) == ANTLR3_CHARSTREAM_EOF)}?=>
        '-' ( ( ' ' | '\t' ) ( ~( '\n' | '\r' ) )* )? ( '\r'? '\n' | EOF ) { $channel = HIDDEN; }
      | { $type = MINUS; }
      )
    | '#' ( ~( '\n' | '\r' ) )* ( '\r'? '\n' | EOF ) { $channel = HIDDEN; }
    ;

ML_COMMENT : '/*' ( options {greedy = false;} : . )* '*/' { $channel = HIDDEN; } ;

// Anything else: a non-ASCII character begins a word, the rest is dropped.
ANYCHAR : . { if (kgsNonAsciiWord(LEXER)) $type = IDENT; else SKIP(); } ;

fragment F : 'F' | 'f' ;
fragment U : 'U' | 'u' ;
fragment N : 'N' | 'n' ;
fragment C : 'C' | 'c' ;
fragment T_ : 'T' | 't' ;
fragment I : 'I' | 'i' ;
fragment O : 'O' | 'o' ;
fragment B : 'B' | 'b' ;
fragment E : 'E' | 'e' ;
fragment G : 'G' | 'g' ;
fragment D : 'D' | 'd' ;
fragment L_ : 'L' | 'l' ;
fragment S : 'S' | 's' ;
fragment R : 'R' | 'r' ;
fragment P : 'P' | 'p' ;
fragment A : 'A' | 'a' ;
fragment W : 'W' | 'w' ;
fragment H : 'H' | 'h' ;
fragment J : 'J' | 'j' ;
fragment K : 'K' | 'k' ;
fragment M : 'M' | 'm' ;
fragment Q : 'Q' | 'q' ;
fragment V : 'V' | 'v' ;
fragment X : 'X' | 'x' ;
fragment Y : 'Y' | 'y' ;
fragment Z : 'Z' | 'z' ;
