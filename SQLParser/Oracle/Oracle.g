// Oracle SQL and PL/SQL: tokens and syntax trees for the code model's walker. Expressions are flat
// chains closed by SCOPE nodes that carry text ranges; statements the grammar does not describe are
// passed over. Errors are never shown: every rule recovers and returns the tree built so far.
grammar Oracle;

options {
    language = C;
    tokenVocab = OracleVocab;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
    memoize = true;
}

@lexer::includes {
#include "SQLParser/Oracle/OracleGrammarSupport.h"
}

@lexer::context {
    struct OraCloseSearch labelClose;
}

@lexer::apifuncs {
    RECOGNIZER->displayRecognitionError = oraNoDisplayError;
}

@parser::includes {
#include "SQLParser/GrammarSupport.h"
#include "SQLParser/Oracle/OracleGrammarSupport.h"
#define ORA_IN(set, type) oraIn(ORA_SET_##set, (type))
#define ORA_IDENT(type) oraIn(ORA_SET_IDENTIFIER, (type))
#define ORA_LIVE (BACKTRACKING == 0)
// A token of the set at LA(1) that goes on a parenthesised list: a FROM only where the list holds one.
#define ORA_PAREN_IN(set) (ORA_IN(set, LA(1)) && (LA(1) != KEY_FROM || oraFromInParen(PARSER)))
}

@parser::context {
    struct KgsNesting nesting;
    // The first token of the trials the memo table holds outcomes for.
    ANTLR3_MARKER memoFrom;
    // The one nil root every rule a trial enters gets, and the tokens the marker nodes share.
    struct KgsTrialRoots trialRoots;
}

@parser::apifuncs {
    RECOGNIZER->displayRecognitionError = oraNoDisplayError;
    oraReuseNilRoots(ADAPTOR);
    kgsShareTrialRoots(ADAPTOR, RECOGNIZER->state, &ctx->trialRoots);
    kgsShareMarkerTokens(ADAPTOR, oraMarkerTypes, oraMarkerTypeCount);
}

// A failed rule keeps the tree it built: report, recover, no error node. The recovery stops at a
// semicolon it stands on, so the statements after a failed one stay.
@parser::rulecatch {
    if (HASEXCEPTION()) {
        if (!oraFailWhileTrying(PARSER)) {
            PREPORTERROR();
            kgsRecoverBefore(PARSER, SEMICOLON);
        }
    }
}

// Trial parses: what a syntactic predicate does, called from the gated predicates so that each
// decision tries exactly the fragment its rule names (the tool would drop a syntactic predicate that a
// gated one makes look unneeded). Each runs with actions and trees off and rewinds the input.
@parser::members {
typedef void (*OraAttempt)(pOracleParser ctx);

// Outcomes are keyed by the token where a rule started, and the live parse never goes back: once an
// outermost trial starts far past the oldest outcome, the table is dropped rather than kept for the
// whole text. A trial after the drop computes again what it needs, at most once per window.
#define ORA_MEMO_WINDOW 4096

static void oraForgetPassedTrials(pOracleParser ctx)
{
    const ANTLR3_MARKER here = INDEX();
    if (BACKTRACKING > 0 || here - ctx->memoFrom < ORA_MEMO_WINDOW)
        return;
    RECOGNIZER->state->ruleMemo->free(RECOGNIZER->state->ruleMemo);
    RECOGNIZER->state->ruleMemo = antlr3IntTrieNew(15);
    ctx->memoFrom = here;
}

static ANTLR3_BOOLEAN oraTry(pOracleParser ctx, OraAttempt attempt)
{
    ANTLR3_MARKER start;
    ANTLR3_BOOLEAN success;
    oraForgetPassedTrials(ctx);
    BACKTRACKING++;
    start = MARK();
    attempt(ctx);
    success = !(FAILEDFLAG) && !(HASEXCEPTION());
    RECOGNIZER->state->error = ANTLR3_FALSE;
    REWIND(start);
    BACKTRACKING--;
    FAILEDFLAG = ANTLR3_FALSE;
    return success;
}

#define ORA_STEP(call) do { call; if (FAILEDFLAG || HASEXCEPTION()) return; } while (0)
#define ORA_TOKEN(type) do { if (LA(1) != (type)) { FAILEDFLAG = ANTLR3_TRUE; return; } CONSUME(); } while (0)

static void attemptCommaSelectItem(pOracleParser ctx)
{
    ORA_TOKEN(COMMA);
    if (oraIn(ORA_SET_ITEM_START, LA(1)))
        ORA_STEP(ctx->select_expr(ctx));
}
static void attemptSelectExpr(pOracleParser ctx) { ORA_STEP(ctx->select_expr(ctx)); }
static void attemptSelectList(pOracleParser ctx) { ORA_STEP(ctx->select_list(ctx)); }
static void attemptColumnRef(pOracleParser ctx) { ORA_STEP(ctx->column_ref(ctx)); }
static void attemptCommaFromJoin(pOracleParser ctx)
{
    ORA_TOKEN(COMMA);
    ORA_STEP(ctx->from_join(ctx));
}
static void attemptParenFromComma(pOracleParser ctx)
{
    ORA_TOKEN(LPAREN);
    ORA_STEP(ctx->from_comma(ctx));
    ORA_TOKEN(RPAREN);
}
static void attemptJoinPartition(pOracleParser ctx) { ORA_STEP(ctx->join_partition(ctx)); }
static void attemptParenExprList(pOracleParser ctx)
{
    ORA_TOKEN(LPAREN);
    ORA_STEP(ctx->expr(ctx));
    while (LA(1) == COMMA) {
        CONSUME();
        ORA_STEP(ctx->expr(ctx));
    }
    ORA_TOKEN(RPAREN);
}
static void attemptCommaExpr(pOracleParser ctx)
{
    ORA_TOKEN(COMMA);
    ORA_STEP(ctx->expr(ctx));
}
static void attemptUsingColumn(pOracleParser ctx)
{
    ORA_TOKEN(KEY_USING);
    ORA_TOKEN(LPAREN);
    ORA_STEP(ctx->column_ref(ctx));
}
static void attemptPartitionExtension(pOracleParser ctx) { ORA_STEP(ctx->partition_extension_clause(ctx)); }
static void attemptSampleClause(pOracleParser ctx) { ORA_STEP(ctx->sample_clause(ctx)); }
static void attemptSampleGroup(pOracleParser ctx)
{
    ORA_STEP(ctx->identifier(ctx));
    ORA_TOKEN(LPAREN);
    ORA_STEP(ctx->expr(ctx));
    ORA_TOKEN(RPAREN);
}
static void attemptCommaOrderItem(pOracleParser ctx)
{
    ORA_TOKEN(COMMA);
    ORA_STEP(ctx->expr_order_item(ctx));
}
static void attemptCommaColumnRef(pOracleParser ctx)
{
    ORA_TOKEN(COMMA);
    ORA_STEP(ctx->column_ref(ctx));
}
static void attemptForUpdate(pOracleParser ctx) { ORA_STEP(ctx->for_update_clause(ctx)); }
static void attemptChainStep(pOracleParser ctx)
{
    if (oraIn(ORA_SET_OPERATOR, LA(1)))
        ORA_STEP(ctx->expr_oper(ctx));
    ORA_STEP(ctx->expr_elem(ctx));
}
static void attemptExpr(pOracleParser ctx) { ORA_STEP(ctx->expr(ctx)); }
static void attemptElseExpr(pOracleParser ctx)
{
    ORA_TOKEN(KEY_ELSE);
    ORA_STEP(ctx->expr(ctx));
}
static void attemptThenExpr(pOracleParser ctx)
{
    ORA_TOKEN(KEY_THEN);
    ORA_STEP(ctx->expr(ctx));
}
static void attemptExprThen(pOracleParser ctx)
{
    ORA_STEP(ctx->expr(ctx));
    ORA_TOKEN(KEY_THEN);
}
static void attemptExprLoop(pOracleParser ctx)
{
    ORA_STEP(ctx->expr(ctx));
    ORA_TOKEN(KEY_LOOP);
}

#define ORA_TRY_(name) oraTry(ctx, attempt##name)
// The chain of an expression goes on at the next token: an operator or an element that parses from there.
// NULLS before FIRST or LAST is a sort item's null ordering, never two more names of its expression. An
// operator (with or without ALL, ANY or SOME), an IN or an [NOT] EXISTS before a sub-query goes on whether
// or not the sub-query parses whole (its condition still being typed): the sub-query recovers inside
// itself, as one standing first in the chain does, and keeps its names.
#define ORA_CHAIN_STEP_AHEAD()                                                                               \
    (ORA_IN(CHAIN_GOES_ON, LA(1)) && !oraJoinAhead(PARSER) && !(LA(1) == KEY_END && LA(2) == KEY_REPEAT) &&  \
     !(LA(1) == KEY_OR && ORA_IN(DML_EVENT, LA(2))) &&                                                       \
     !(LA(1) == KEY_NULLS && (LA(2) == KEY_FIRST || LA(2) == KEY_LAST)) &&                                   \
     ((ORA_IN(OPERATOR, LA(1)) && oraComparedQueryAhead(PARSER, 2)) ||                                       \
      oraElemAhead(PARSER, ORA_ELEM_IN_QUERY) || oraElemAhead(PARSER, ORA_ELEM_QUANTIFIED_QUERY) ||          \
      ORA_TRY_(ChainStep) || oraChainStepOpen(PARSER)))
#define ORA_TRY_CONDITION(stop) oraTry(ctx, (stop) == KEY_LOOP ? attemptExprLoop : attemptExprThen)

static void attemptTypeMethod(pOracleParser ctx)
{
    if (ORA_IN(METHOD_START, LA(1)))
        ORA_STEP(ctx->type_stored_prog_spec(ctx));
    if (LA(1) != KEY_PROCEDURE && LA(1) != KEY_FUNCTION) {
        FAILEDFLAG = ANTLR3_TRUE;
        return;
    }
    CONSUME();
}

// The alternative of one member of an object type's list.
static enum OraDeclareItem typeMemberKind(pOracleParser ctx)
{
    const ANTLR3_UINT32 t1 = LA(1);
    const ANTLR3_UINT32 t2 = LA(2);
    if (t1 == KEY_PRAGMA)
        return ORA_DECL_PRAGMA;
    if (t1 == KEY_PROCEDURE || t1 == KEY_FUNCTION)
        return ORA_IDENT(t2) ? ORA_DECL_PROGRAM : ORA_DECL_VARIABLE;
    if (t1 == KEY_CURSOR)
        return ORA_IDENT(t2) ? ORA_DECL_CURSOR : ORA_DECL_VARIABLE;
    if (ORA_IN(METHOD_START, t1)) {
        if (ORA_TRY_(TypeMethod))
            return ORA_DECL_PROGRAM;
        if (t1 == KEY_NOT || t1 == KEY_ORDER)
            return t2 == COMMA || t2 == RPAREN || t2 == EOF ? ORA_DECL_ANY : ORA_DECL_NONE;
        return ORA_DECL_VARIABLE;
    }
    if (ORA_IDENT(t1))
        return ORA_DECL_VARIABLE;
    return t1 == EOF ? ORA_DECL_NONE : ORA_DECL_ANY;
}

// Nesting past the guard's levels (the same in every build, whatever its frames): a trial fails; a real
// parse passes over the rest of the text, so the enclosing rules end with their trees.
#define ORA_DEPTH_GUARD()                                                                                    \
    struct KgsLevel nestingLevel __attribute__((cleanup(kgsLeaveLevel))) = kgsEnterLevel(&ctx->nesting);     \
    do {                                                                                                     \
        if (kgsPastGuard(&nestingLevel, BACKTRACKING > 0)) {                                                 \
            if (BACKTRACKING > 0)                                                                            \
                FAILEDFLAG = ANTLR3_TRUE;                                                                    \
            else                                                                                             \
                oraSkipToEnd(PARSER);                                                                        \
            retval.tree = NULL;                                                                              \
            return retval;                                                                                   \
        }                                                                                                    \
    } while (0)
}

// ---------------------------------------------------------------------------------------------------
// Statements

statements
@init { ctx->nesting.levels = 0; ctx->nesting.pastGuard = 0; ctx->memoFrom = 0; oraNamesAfterDots(PARSER); }
    : statement ( {LA(2) != EOF}?=> SEMICOLON statement )* SEMICOLON? EOF -> statement*
    ;

statement
    : ( {LA(1) == LABEL && LA(2) != EOF}?=> LABEL! )*
      ( options {k = 1;} : {oraStatementKind(PARSER) == ORA_STMT_FLOW}?=> flow_control_block
      | {oraStatementKind(PARSER) == ORA_STMT_BLOCK}?=> compound_statement
      | {oraStatementKind(PARSER) == ORA_STMT_QUERY}?=> select_statement
      | {oraStatementKind(PARSER) == ORA_STMT_CREATE}?=>
        ( {oraCreateKind(PARSER) == ORA_CREATE_TABLE}?=> create_table_statement
        | {oraCreateKind(PARSER) == ORA_CREATE_PROGRAM}?=> create_stored_prog_statement
        | {oraCreateKind(PARSER) == ORA_CREATE_VIEW}?=> create_view_statement
        | {oraCreateKind(PARSER) == ORA_CREATE_TRIGGER}?=> create_trigger_statement
        | {oraCreateKind(PARSER) == ORA_CREATE_PACKAGE}?=> create_package_statement
        | {oraCreateKind(PARSER) == ORA_CREATE_TYPE}?=> create_type_statement
        | {oraCreateKind(PARSER) == ORA_CREATE_TYPE_BODY}?=> create_type_body_statement
        )
      | {oraStatementKind(PARSER) == ORA_STMT_PROGRAM}?=> create_stored_prog_statement
      | {oraStatementKind(PARSER) == ORA_STMT_DECLARE}?=> declare_statement
      | {oraStatementKind(PARSER) == ORA_STMT_INSERT}?=> insert_statement
      | {oraStatementKind(PARSER) == ORA_STMT_UPDATE}?=> update_statement
      | {oraStatementKind(PARSER) == ORA_STMT_DELETE}?=> delete_statement
      | {oraStatementKind(PARSER) == ORA_STMT_OPEN_FOR}?=> open_for
      | {oraStatementKind(PARSER) == ORA_STMT_FORALL}?=> forall_statement
      | {oraStatementKind(PARSER) == ORA_STMT_OTHER}?=> random_statement
      )
      {LA(1) == SEMICOLON || LA(1) == EOF}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

// The header (index, bounds, SAVE EXCEPTIONS) is passed over; the DML it runs reads as on its own.
forall_statement
    : IDENT! ( options {k = 1;} : {!oraForallBodyStart(PARSER)}?=> .! )* statement
    ;

random_statement
@init { ANTLR3_MARKER mark = 0; }
    : { if (ORA_LIVE) mark = MARK(); } . { if (ORA_LIVE) oraRandomStatementRest(PARSER, mark); } ->
    ;

// After a loop that ended: a decision without a viable alternative there is an error of the caller.
// The leading action keeps the callers' decisions from taking the check as a predicate of theirs.
decision_check[int outcome]
    : { (void)0; } {$outcome != ORA_ERROR}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraReportOnly(PARSER);
    }

// The same after a list's loop, where the standard recovery then passes over what the list could not
// take (up to a token that may follow a rule in progress, FROM after a select list).
recovered_decision_check[int outcome]
    : { (void)0; } {$outcome != ORA_ERROR}?
    ;

// Passes over a parameter, attribute or column text up to its COMMA, RPAREN or SEMICOLON.
random_clause_in_paren
    : { oraBalancedSkip(PARSER, ORA_SET_CLAUSE_STOP); }
    ;

// ---------------------------------------------------------------------------------------------------
// Stored programs

create_stored_prog_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; pANTLR3_BASE_TREE body = NULL; }
    : ( KEY_CREATE ( KEY_OR KEY_REPLACE )? edition? )?
      pf=( KEY_PROCEDURE | KEY_FUNCTION )
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> p=parent )? n=program_name
      ( {LA(1) == LPAREN}?=> param_declaration )?
      ( {LA(1) == KEY_RETURN}?=> return_type )?
      { oraSkipProgramOptions(PARSER); }
      ( {LA(1) == KEY_IS || LA(1) == KEY_AS}?=> ia=( KEY_IS | KEY_AS )
        ( options {k = 1;} : {oraProgramDeclareLoop(PARSER)}?=> declare_section )*
        { oraSkipToBody(PARSER); }
        ( {LA(1) == KEY_SELECT}?=> select_statement
        | {LA(1) == KEY_BEGIN}?=> c=compound_statement { body = $c.tree; }
        | {ORA_IN(FLOW_START, LA(1))}?=> flow_control_block
        )?
      )?
      -> ^(CREATE_STORED_PROC_STATEMENT {oraProgramScopeNode(PARSER, ADAPTOR, begin, body)} ^(NAME $n)
           ^(PARENT $p?) $pf param_declaration? return_type?
           ( ^($ia declare_section*) select_statement? compound_statement? flow_control_block? )?)
    ;

// A subprogram may be named by a reserved word or a statement's keyword (a package's DELETE).
program_name
    : {ORA_IDENT(LA(1))}?=> identifier
    | {oraProgramWord(LA(1))}?=> ( RESERVED | KEY_DELETE | KEY_INSERT | KEY_UPDATE )
    ;

// EDITIONABLE or NONEDITIONABLE before the unit's kind: no part of its tree.
edition
    : {oraEditionWord(PARSER)}?=> IDENT!
    ;

// The choice after LPAREN, so that callers' decisions take no predicate of it.
param_declaration
    : LPAREN
      ( {LA(1) == RPAREN}?=> RPAREN
      | {ORA_IDENT(LA(1))}?=> parameter ( {LA(1) == COMMA}?=> COMMA! parameter )* RPAREN
      )
    ;

parameter
@init { ANTLR3_UINT32 begin = 0; int hasStart = 0; }
    : identifier { hasStart = oraDeclarationStart(PARSER, &begin); } random_clause_in_paren
      -> identifier {oraTextScope(PARSER, ADAPTOR, hasStart, begin, 1)}
    ;

return_type
@init { ANTLR3_UINT32 begin = 0; int consumed = 0; }
    : KEY_RETURN { consumed = oraSkipReturnType(PARSER, 0, &begin); }
      -> KEY_RETURN {oraTextScope(PARSER, ADAPTOR, consumed, begin, 0)}
    ;

// ---------------------------------------------------------------------------------------------------
// Declare sections

// The leading action keeps callers' decisions from taking the alternatives' predicates: a declaration
// that fits none of them is an error here.
declare_section
@init { ANTLR3_MARKER mark = 0; }
    : { mark = 0; }
      ( options {k = 1;} : {oraDeclareItem(PARSER) == ORA_DECL_PRAGMA}?=> KEY_PRAGMA!
      | {oraDeclareItem(PARSER) == ORA_DECL_PROGRAM}?=> create_stored_prog_statement
      | {oraDeclareItem(PARSER) == ORA_DECL_CURSOR}?=> cursor_declaration
      | {oraDeclareItem(PARSER) == ORA_DECL_VARIABLE}?=> variable_declaration
      | {oraDeclareItem(PARSER) == ORA_DECL_ANY}?=> { mark = MARK(); } .! { oraRewindOverSemicolon(PARSER, mark); }
      )
      { oraBalancedSkip(PARSER, ORA_SET_DECLARE_STOP); }
      SEMICOLON!
    ;

declare_statement
@init { pANTLR3_COMMON_TOKEN keyword = NULL; }
    : d=KEY_DECLARE { keyword = $d; oraSetOpenRange(keyword, oraStartOf(PARSER, keyword)); }
      ( options {k = 1;} : {oraDeclareLoop(PARSER) == ORA_GO_ON}?=> declare_section )*
      decision_check[oraDeclareLoop(PARSER)]
      { oraSetRangeEnd(keyword, oraLastStop(PARSER)); }
      compound_statement
      -> ^(KEY_DECLARE compound_statement declare_section*)
    ;

// A cursor whose IS has nothing after it keeps no query: its variable stays, no statement comes of it.
// A query ending in a dot before the block's BEGIN ends there: the block is not read as a column.
cursor_declaration
@init { ANTLR3_MARKER query = 0; pANTLR3_COMMON_TOKEN stop = NULL; }
    : KEY_CURSOR^ identifier ( {LA(1) == LPAREN}?=> param_declaration )?
      { oraBalancedSkip(PARSER, ORA_SET_CURSOR_STOP); }
      KEY_IS { query = INDEX(); if (ORA_LIVE) stop = oraQueryStopHold(PARSER, ORA_STOP_BLOCK_BEGIN); }
      q=select_statement!
      {
          oraQueryStopRelease(stop, ORA_STOP_BLOCK_BEGIN);
          stop = NULL;
          if (ORA_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, oraQueryRead(PARSER, query, $q.tree));
      }
    ;
    finally { oraQueryStopRelease(stop, ORA_STOP_BLOCK_BEGIN); }

variable_declaration
@init { ANTLR3_UINT32 begin = 0; int consumed = 0; }
    : ( {(LA(1) == KEY_TYPE || LA(1) == KEY_SUBTYPE) && ORA_IDENT(LA(2))}?=> ( KEY_TYPE | KEY_SUBTYPE ) )?
      identifier { consumed = oraSkipText(PARSER, ORA_SET_DECLARE_STOP, &begin); }
      -> identifier {oraTextScope(PARSER, ADAPTOR, consumed, begin, 1)}
    ;

// USING ends the query: its bind list is no part of the WHERE or ORDER BY before it.
open_for
@init { pANTLR3_COMMON_TOKEN stop = NULL; }
    : KEY_OPEN^ ( {ORA_IDENT(LA(1))}?=> identifier | {LA(1) == VARIABLE}?=> VARIABLE ) KEY_FOR
      ( {LA(1) == KEY_SELECT}?=> { if (ORA_LIVE) stop = oraQueryStopHold(PARSER, ORA_STOP_USING); }
        select_statement { oraQueryStopRelease(stop, ORA_STOP_USING); stop = NULL; } )?
      ( {LA(1) == KEY_USING}?=> KEY_USING! )?
      { oraSkipUntil(PARSER, ORA_SET_SEMICOLON); }
    ;
    finally { oraQueryStopRelease(stop, ORA_STOP_USING); }

// ---------------------------------------------------------------------------------------------------
// Blocks

// A block the text ends in before its END keeps its range open: the caret at the end is inside it.
compound_statement
@init { pANTLR3_COMMON_TOKEN keyword = NULL; int cut = 0; ORA_DEPTH_GUARD(); }
    : b=KEY_BEGIN^ { keyword = $b; oraSetOpenRange(keyword, oraStartOf(PARSER, keyword)); }
      ( options {k = 1;} : {LA(1) != KEY_EXCEPTION && LA(1) != KEY_END && LA(1) != EOF}?=> statement SEMICOLON! )*
      ( {LA(1) == KEY_EXCEPTION}?=> KEY_EXCEPTION ( {LA(1) == KEY_WHEN}?=> exception_handler )* )?
      { cut = LA(1) == EOF; }
      KEY_END! ( {LA(1) == IDENT}?=> IDENT! )?
      { if (!cut) oraSetRangeEnd(keyword, oraLastStop(PARSER)); }
    ;

exception_handler
@init { pANTLR3_COMMON_TOKEN keyword = NULL; }
    : w=KEY_WHEN^ { keyword = $w; oraSetOpenRange(keyword, oraStartOf(PARSER, keyword)); }
      ( {ORA_IDENT(LA(1))}?=> exception_name ( {LA(1) == KEY_OR}?=> KEY_OR! exception_name )* )?
      KEY_THEN!
      ( options {k = 1;} : {LA(1) != KEY_END && LA(1) != KEY_WHEN && LA(1) != EOF}?=> statement SEMICOLON! )*
      { oraSetRangeEnd(keyword, oraLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

// A qualified exception keeps its own name only.
exception_name
    : ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent! )? identifier
    ;

// ---------------------------------------------------------------------------------------------------
// Flow control

flow_control_block
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; ORA_DEPTH_GUARD(); }
    : flow_control_block_ -> flow_control_block_? {oraScopeNode(PARSER, ADAPTOR, begin)}
    ;

flow_control_block_
    : {LA(1) == KEY_IF}?=> if_block
    | {LA(1) == KEY_CASE}?=> case_block
    | {LA(1) == KEY_LOOP}?=> loop_block
    | {LA(1) == KEY_REPEAT}?=> repeat_block
    | {LA(1) == KEY_WHILE}?=> while_block
    | {LA(1) == KEY_FOR}?=> for_block
    ;

if_block
    : KEY_IF^ ( {ORA_IN(ITEM_START, LA(1))}?=> condition[KEY_THEN] ( options {k = 1;} : {LA(1) == KEY_THEN}?=> KEY_THEN )? )?
      ( options {k = 1;} : {oraBodyLoop(PARSER, ORA_BODY_IF) == ORA_GO_ON}?=> statement SEMICOLON! )*
      decision_check[oraBodyLoop(PARSER, ORA_BODY_IF)]
      ( {LA(1) == KEY_ELSIF}?=> if_elseif_block )*
      ( {LA(1) == KEY_ELSE}?=> KEY_ELSE ( options {k = 1;} : {LA(1) != KEY_END && LA(1) != EOF}?=> statement SEMICOLON! )* )?
      KEY_END! KEY_IF!
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

// A condition the expression rules cannot read is passed over to its THEN or LOOP, never into the
// branch; then no expression starts there. A condition no THEN or LOOP follows is still being typed:
// it is read as far as it goes, so its names and queries keep their scope. So is one that holds a
// sub-query (its THEN there, the condition being edited): the sub-query recovers inside itself, and
// what the expression leaves before the THEN or LOOP is passed over. One rule for every condition,
// without predicates: its decision stays a plain token test.
condition[ANTLR3_UINT32 stop]
@init { int held = 0; }
    : { if (!ORA_TRY_CONDITION($stop) && !oraConditionOpen(PARSER, $stop)) {
            held = oraConditionHoldsQuery(PARSER, $stop);
            if (!held) oraSkipCondition(PARSER, $stop);
        } }
      ( options {greedy = true;} : expr )?
      { if (held && LA(1) != $stop) oraSkipCondition(PARSER, $stop); }
    ;

if_elseif_block
    : KEY_ELSIF^ condition[KEY_THEN] ( options {k = 1;} : {LA(1) == KEY_THEN}?=> KEY_THEN )?
      ( options {k = 1;} : {oraBodyLoop(PARSER, ORA_BODY_ELSIF) == ORA_GO_ON}?=> statement SEMICOLON! )*
      decision_check[oraBodyLoop(PARSER, ORA_BODY_ELSIF)]
    ;

case_block
    : KEY_CASE^ ( {oraCaseSelector(PARSER)}?=> expr )?
      ( {LA(1) == KEY_WHEN}?=> case_when_block )*
      ( {LA(1) == KEY_ELSE}?=> KEY_ELSE ( options {k = 1;} : {LA(1) != KEY_END && LA(1) != EOF}?=> statement SEMICOLON! )* )?
      KEY_END! KEY_CASE! ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

case_when_block
    : KEY_WHEN^ condition[KEY_THEN] ( options {k = 1;} : {LA(1) == KEY_THEN}?=> KEY_THEN! )?
      ( options {k = 1;} : {oraBodyLoop(PARSER, ORA_BODY_WHEN) == ORA_GO_ON}?=> statement SEMICOLON! )*
      decision_check[oraBodyLoop(PARSER, ORA_BODY_WHEN)]
    ;

loop_block
    : KEY_LOOP^ ( options {k = 1;} : {LA(1) != KEY_END && LA(1) != EOF}?=> statement SEMICOLON! )*
      KEY_END! KEY_LOOP! ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

// The UNTIL condition stops before END REPEAT (the chain takes no END there).
repeat_block
    : KEY_REPEAT^ ( options {k = 1;} : {LA(1) != KEY_UNTIL && LA(1) != EOF}?=> statement SEMICOLON! )*
      KEY_UNTIL expr KEY_END! KEY_REPEAT! ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

while_block
    : KEY_WHILE^ condition[KEY_LOOP] ( options {k = 1;} : {LA(1) == KEY_LOOP}?=> KEY_LOOP )? ( options {k = 1;} : {LA(1) != KEY_END && LA(1) != EOF}?=> statement SEMICOLON! )*
      KEY_END! KEY_LOOP! ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

for_block
    : KEY_FOR^ identifier KEY_IN expr KEY_LOOP ( options {k = 1;} : {LA(1) != KEY_END && LA(1) != EOF}?=> statement SEMICOLON! )*
      KEY_END! KEY_LOOP! ( {LA(1) == IDENT}?=> IDENT! )?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
        oraRecoverPass(PARSER, ORA_SET_SEMICOLON);
    }

// ---------------------------------------------------------------------------------------------------
// Packages

// A package still being typed (no END yet) gives its tree as if END followed the text.
create_package_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_CREATE}?=> KEY_CREATE ( {LA(1) == KEY_OR}?=> KEY_OR KEY_REPLACE )? edition? )? KEY_PACKAGE
      ( {LA(1) == KEY_BODY && ORA_IDENT(LA(2))}?=> KEY_BODY )?
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> p=parent )? n=name
      { oraBalancedSkip(PARSER, ORA_SET_HEADER_STOP); }
      ia=( KEY_IS | KEY_AS )
      ( options {k = 1;} : {LA(1) != KEY_BEGIN && LA(1) != KEY_END && LA(1) != EOF}?=> declare_section )*
      ( {LA(1) == KEY_BEGIN}?=> compound_statement
      | {LA(1) == KEY_END}?=> KEY_END ( {ORA_IDENT(LA(1))}?=> e=name )?
      | {LA(1) == EOF}?=>
      )
      -> ^(CREATE_PACKAGE_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} KEY_PACKAGE KEY_BODY? ^(NAME $n)
           ^(PARENT $p?) ^($ia declare_section*) compound_statement?)
    ;

// ---------------------------------------------------------------------------------------------------
// Triggers

create_trigger_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_CREATE}?=> KEY_CREATE ( {LA(1) == KEY_OR}?=> KEY_OR KEY_REPLACE )? edition? )? KEY_TRIGGER
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD && ORA_IDENT(LA(3))}?=> parent )? name
      ( {oraTriggerEventAhead(PARSER)}?=> trigger_event_clause )?
      ( {LA(1) == KEY_ON && ORA_IDENT(LA(2))}?=> trigger_on_clause )?
      ( {LA(1) == KEY_REFERENCING}?=> trigger_referencing_clause )?
      { oraBalancedSkip(PARSER, ORA_SET_TRIGGER_HEADER_STOP); }
      ( {LA(1) == KEY_WHEN && LA(2) == LPAREN}?=> KEY_WHEN LPAREN expr RPAREN )?
      ( options {k = 1;} : {oraTriggerBody(PARSER) == ORA_TRIGGER_DECLARE}?=> declare_statement
      | {oraTriggerBody(PARSER) == ORA_TRIGGER_BLOCK}?=> compound_statement
      | {oraTriggerBody(PARSER) == ORA_TRIGGER_COMPOUND}?=> compound_trigger_block
      | {oraTriggerBody(PARSER) == ORA_TRIGGER_OTHER}?=> random_statement
      )?
      decision_check[oraTriggerBody(PARSER) == ORA_TRIGGER_ERROR ? ORA_ERROR : ORA_GO_ON]
      -> ^(CREATE_TRIGGER_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} KEY_TRIGGER ^(NAME name) ^(PARENT parent?)
           trigger_event_clause? trigger_on_clause? trigger_referencing_clause? ^(KEY_WHEN expr)?
           declare_statement? compound_statement? compound_trigger_block?)
    ;

trigger_event_clause
    : ( {LA(1) == KEY_INSTEAD}?=> KEY_INSTEAD^ KEY_OF! | {LA(1) == KEY_FOR}?=> KEY_FOR^
      | {(LA(1) == KEY_BEFORE || LA(1) == KEY_AFTER) && oraIn(ORA_SET_DML_EVENT, LA(2))}?=> ( KEY_BEFORE^ | KEY_AFTER^ )
      )
      trigger_events ( {LA(1) == KEY_OR && oraIn(ORA_SET_DML_EVENT, LA(2))}?=> KEY_OR trigger_events )*
    | {(LA(1) == KEY_BEFORE || LA(1) == KEY_AFTER) && ORA_IDENT(LA(2))}?=> ( KEY_BEFORE^ | KEY_AFTER^ )
      ( {ORA_IDENT(LA(1)) && ORA_IDENT(LA(2))}?=> identifier )? identifier
      ( {LA(1) == KEY_OR && ORA_IDENT(LA(2))}?=> KEY_OR ( {ORA_IDENT(LA(1)) && ORA_IDENT(LA(2))}?=> identifier )? identifier )*
    ;

trigger_events
    : KEY_DELETE
    | KEY_INSERT
    | KEY_UPDATE ( {LA(1) == KEY_OF && ORA_IN(ITEM_START, LA(2))}?=> KEY_OF expr
        ( {LA(1) == COMMA && ORA_IN(ITEM_START, LA(2))}?=> COMMA! expr )* )?
    ;

trigger_on_clause
    : KEY_ON^
      ( {ORA_IDENT(LA(1)) && LA(2) == KEY_TABLE && ORA_IDENT(LA(3)) && oraWordIs(LT(1), "NESTED")}?=>
        identifier KEY_TABLE identifier KEY_OF )?
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD && ORA_IDENT(LA(3))}?=> parent )? name
    ;

trigger_referencing_clause
    : KEY_REFERENCING^ ( {oraReferencingItem(PARSER)}?=> identifier ( {LA(1) == KEY_AS}?=> KEY_AS! )? name )*
    ;

compound_trigger_block
    : KEY_COMPOUND^ KEY_TRIGGER!
      // BEFORE and AFTER are names too: a declaration's unless the shape of a timing point follows.
      ( options {k = 1;} : {!oraTimingPointAhead(PARSER) && LA(1) != KEY_END && LA(1) != EOF}?=> declare_section )*
      ( {oraTimingPointAhead(PARSER)}?=> timing_point KEY_IS! compound_statement timing_point! SEMICOLON! )*
      KEY_END! ( {LA(1) == IDENT}?=> IDENT! )?
    ;

timing_point
    : ( KEY_BEFORE | KEY_AFTER )
      ( {ORA_IDENT(LA(1)) && (LA(2) == KEY_IS || LA(2) == SEMICOLON)}?=> identifier
        decision_check[oraWordIs(LT(-1), "STATEMENT") ? ORA_GO_ON : ORA_ERROR]
      | {ORA_IDENT(LA(1)) && LA(2) == KEY_ROW}?=> identifier KEY_ROW
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Object types

create_type_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_CREATE}?=> KEY_CREATE ( {LA(1) == KEY_OR}?=> KEY_OR KEY_REPLACE )? edition? )? KEY_TYPE
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent )? name
      { oraSkipUntil(PARSER, ORA_SET_TYPE_HEADER_STOP); }
      ( {LA(1) == LPAREN}?=> LPAREN
        ( {LA(1) != EOF && !(LA(1) == RPAREN && LA(2) != COMMA && LA(2) != RPAREN)}?=>
          type_declare_section ( {LA(1) == COMMA}?=> COMMA type_declare_section )*
        )?
        RPAREN
      )?
      { oraSkipUntil(PARSER, ORA_SET_SEMICOLON); }
      -> ^(CREATE_TYPE_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} KEY_TYPE ^(NAME name) ^(PARENT parent?)
           LPAREN? type_declare_section* RPAREN?)
    ;

// The leading action keeps callers' decisions from taking the alternatives' predicates.
type_declare_section
@init { ANTLR3_MARKER mark = 0; }
    : { mark = 0; }
      ( options {k = 1;} : {typeMemberKind(ctx) == ORA_DECL_PRAGMA}?=> KEY_PRAGMA!
      | {typeMemberKind(ctx) == ORA_DECL_PROGRAM}?=>
        ( {ORA_IN(METHOD_START, LA(1))}?=> type_stored_prog_spec! )? type_create_stored_prog_statement
      | {typeMemberKind(ctx) == ORA_DECL_CURSOR}?=> cursor_declaration
      | {typeMemberKind(ctx) == ORA_DECL_VARIABLE}?=> type_variable_declaration
      | {typeMemberKind(ctx) == ORA_DECL_ANY}?=> { mark = MARK(); } .! { oraRewindOverClauseEnd(PARSER, mark); }
      )
      random_clause_in_paren
    ;

type_stored_prog_spec
    : ( {LA(1) == KEY_NOT || LA(1) == KEY_OVERRIDING || LA(1) == KEY_FINAL || LA(1) == KEY_INSTANTIABLE}?=>
        ( {LA(1) == KEY_NOT}?=> KEY_NOT )? ( KEY_OVERRIDING | KEY_FINAL | KEY_INSTANTIABLE )
      )*
      ( {LA(1) == KEY_MEMBER}?=> KEY_MEMBER
      | {LA(1) == KEY_STATIC}?=> KEY_STATIC
      | {LA(1) == KEY_CONSTRUCTOR}?=> KEY_CONSTRUCTOR
      | {LA(1) == KEY_MAP}?=> KEY_MAP
      | {LA(1) == KEY_ORDER}?=> KEY_ORDER
      )+
    ;

type_create_stored_prog_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : pf=( KEY_PROCEDURE | KEY_FUNCTION )
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == LPAREN}?=> param_declaration )?
      ( {LA(1) == KEY_RETURN}?=> type_return_type )?
      { oraBalancedSkip(PARSER, ORA_SET_CLAUSE_STOP); }
      -> ^(CREATE_STORED_PROC_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} ^(NAME name) ^(PARENT parent?) $pf
           param_declaration? type_return_type?)
    ;

type_return_type
@init { ANTLR3_UINT32 begin = 0; int consumed = 0; }
    : KEY_RETURN { consumed = oraSkipReturnType(PARSER, 1, &begin); }
      -> KEY_RETURN {oraTextScope(PARSER, ADAPTOR, consumed, begin, 0)}
    ;

type_variable_declaration
@init { ANTLR3_UINT32 begin = 0; int consumed = 0; }
    : ( {(LA(1) == KEY_TYPE || LA(1) == KEY_SUBTYPE) && ORA_IDENT(LA(2))}?=> ( KEY_TYPE | KEY_SUBTYPE ) )?
      identifier { consumed = oraSkipText(PARSER, ORA_SET_CLAUSE_STOP, &begin); }
      -> identifier {oraTextScope(PARSER, ADAPTOR, consumed, begin, 1)}
    ;

// A body still being typed (no END yet) gives its tree as if END followed the text; a member whose
// modifiers fit no subprogram is passed over to its semicolon like any other member.
create_type_body_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : ( {LA(1) == KEY_CREATE}?=> KEY_CREATE ( {LA(1) == KEY_OR}?=> KEY_OR KEY_REPLACE )? edition? )? KEY_TYPE KEY_BODY
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent )? name
      { oraBalancedSkip(PARSER, ORA_SET_HEADER_STOP); }
      ia=( KEY_IS | KEY_AS )
      ( options {k = 1;} : {LA(1) != KEY_END && LA(1) != EOF}?=>
        ( options {k = 1;} : {oraTypeBodyMethod(PARSER)}?=>
          ( {ORA_IN(METHOD_START, LA(1))}?=> type_stored_prog_spec )? create_stored_prog_statement
        | {!oraTypeBodyMethod(PARSER)}?=> random_statement
        )
        SEMICOLON
      )*
      ( {LA(1) == KEY_END}?=> KEY_END
      | {LA(1) == EOF}?=>
      )
      -> ^(CREATE_TYPE_BODY_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} KEY_TYPE KEY_BODY ^(NAME name)
           ^(PARENT parent?) ^($ia create_stored_prog_statement*))
    ;

// ---------------------------------------------------------------------------------------------------
// Views and tables

create_view_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; ANTLR3_MARKER query = 0; }
    : KEY_CREATE ( {LA(1) == KEY_OR}?=> KEY_OR KEY_REPLACE )?
      ( {LA(1) == KEY_NO || LA(1) == KEY_FORCE}?=> ( {LA(1) == KEY_NO}?=> KEY_NO )? KEY_FORCE )?
      ( {LA(1) == KEY_EDITIONING}?=> KEY_EDITIONING )?
      ( {LA(1) == KEY_MATERIALIZED}?=> KEY_MATERIALIZED )?
      KEY_VIEW
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent )? name
      ( {LA(1) == LPAREN}?=> LPAREN
        ( {LA(1) == KEY_UNIQUE || LA(1) == KEY_CHECK || LA(1) == KEY_NOT || ORA_IDENT(LA(1))}?=>
          view_column ( {LA(1) == COMMA}?=> COMMA view_column )*
        )?
        RPAREN
      )?
      { oraBalancedSkip(PARSER, ORA_SET_VIEW_OPTION_STOP); }
      KEY_AS { query = INDEX(); } q=select_statement
      -> ^(CREATE_VIEW_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} KEY_MATERIALIZED? KEY_VIEW ^(NAME name)
           ^(PARENT parent?) LPAREN? view_column* RPAREN? {oraQueryRead(PARSER, query, $q.tree)})
    ;

view_column
    : ( {LA(1) == KEY_UNIQUE}?=> KEY_UNIQUE!
      | {LA(1) == KEY_CHECK}?=> KEY_CHECK!
      | {LA(1) == KEY_NOT}?=> KEY_NOT! identifier! decision_check[oraWordIs(LT(-1), "NULL") ? ORA_GO_ON : ORA_ERROR]
      | {ORA_IDENT(LA(1)) && oraWordIs(LT(1), "NULL")}?=> identifier!
      | {ORA_IDENT(LA(1)) && oraConstraintWord(LT(1))}?=> identifier!
      | {ORA_IDENT(LA(1))}?=> name
      )
      random_clause_in_paren
    ;

create_table_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : KEY_CREATE ( {LA(1) == KEY_GLOBAL}?=> KEY_GLOBAL KEY_TEMPORARY )? KEY_TABLE
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent )? name
      { oraSkipTableBody(PARSER); }
      ( {LA(1) == KEY_AS}?=> KEY_AS )?
      ( {oraQueryAhead(PARSER, 1, 0)}?=> select_statement )?
      -> ^(CREATE_TABLE_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} KEY_TABLE ^(NAME name) ^(PARENT parent?)
           select_statement?)
    ;

// ---------------------------------------------------------------------------------------------------
// INSERT, UPDATE, DELETE

insert_statement
@init { pANTLR3_COMMON_TOKEN keyword = NULL; }
    : i=KEY_INSERT { keyword = $i; }
      ( {LA(1) == KEY_INTO}?=> insert_into_values_clause
        ( {LA(1) == KEY_RETURN || LA(1) == KEY_RETURNING}?=> returning_clause )?
      | {oraInsertConditional(PARSER)}?=> ( {LA(1) == KEY_ALL || LA(1) == KEY_FIRST}?=> ( KEY_ALL | KEY_FIRST ) )?
        ( {LA(1) == KEY_WHEN}?=> insert_when_clause )*
        ( {LA(1) == KEY_ELSE}?=> insert_else_clause )?
      | {LA(1) == KEY_ALL}?=> KEY_ALL
        ( {LA(1) == KEY_INTO}?=> insert_into_values_clause ( {LA(1) == KEY_LOG}?=> error_logging_clause )? )*
      )
      ( {oraQueryAhead(PARSER, 1, 0)}?=> select_statement )?
      ( {LA(1) == KEY_LOG}?=> error_logging_clause )?
      {
          oraSkipUntil(PARSER, ORA_SET_SEMICOLON);
          oraSetRange(keyword, oraStartOf(PARSER, keyword), oraLastStop(PARSER));
      }
      -> ^(KEY_INSERT insert_into_values_clause* insert_when_clause* insert_else_clause? select_statement?
           returning_clause?)
    ;

insert_into_values_clause
    : KEY_INTO
      ( {oraQueryAhead(PARSER, 1, 1)}?=> subquery_ref
      | {LA(1) == KEY_TABLE || ORA_IDENT(LA(1))}?=> table_ref
      )
      ( {LA(1) == LPAREN}?=> LPAREN ( {ORA_PAREN_IN(PAREN_ITEM_START)}?=> expr_list_in_paren )? RPAREN )?
      ( {LA(1) == KEY_VALUES}?=> insert_values )?
      -> ^(KEY_INTO subquery_ref? table_ref?) insert_values?
    ;

// A list still being typed or broken keeps the values before the break, and the target before it stays.
insert_values
    : KEY_VALUES^ LPAREN! expr ( {LA(1) == COMMA}?=> COMMA! expr )* RPAREN!
    ;

insert_when_clause
    : KEY_WHEN^ ( {ORA_IN(ITEM_START, LA(1))}?=> expr )? KEY_THEN
      ( {LA(1) == KEY_INTO}?=> insert_into_values_clause )?
    ;

insert_else_clause
    : KEY_ELSE^ ( {LA(1) == KEY_INTO}?=> insert_into_values_clause )*
    ;

error_logging_clause
    : KEY_LOG { oraSkipErrorLogging(PARSER); }
    ;

update_statement
@init { pANTLR3_COMMON_TOKEN keyword = NULL; }
    : u=KEY_UPDATE^ { keyword = $u; }
      ( {LA(1) == KEY_ONLY}?=> KEY_ONLY! )?
      ( {oraQueryAhead(PARSER, 1, 1)}?=> subquery_ref
      | {LA(1) == KEY_TABLE || ORA_IDENT(LA(1))}?=> table_ref
      )?
      update_set_clause
      ( {LA(1) == KEY_WHERE}?=> where_clause[KEY_RETURN, KEY_RETURNING] )?
      ( {LA(1) == KEY_RETURN || LA(1) == KEY_RETURNING}?=> returning_clause )?
      {
          oraSkipUntil(PARSER, ORA_SET_SEMICOLON);
          oraSetRange(keyword, oraStartOf(PARSER, keyword), oraLastStop(PARSER));
      }
    ;

update_set_clause
    : KEY_SET^
      ( {ORA_IDENT(LA(1)) && LA(2) == LPAREN && oraWordIs(LT(1), "VALUE")}?=>
        identifier! LPAREN! alias RPAREN! EQUAL
        ( {oraQueryAhead(PARSER, 1, 1)}?=> LPAREN! select_statement RPAREN!
        | {ORA_IN(ITEM_START, LA(1))}?=> expr
        )
      | {ORA_IN(ITEM_START, LA(1))}?=> expr ( {LA(1) == COMMA}?=> COMMA! expr )*
      )
    ;

delete_statement
@init { pANTLR3_COMMON_TOKEN keyword = NULL; }
    : d=KEY_DELETE^ { keyword = $d; }
      ( {LA(1) == KEY_FROM}?=> KEY_FROM! )?
      ( {LA(1) == KEY_ONLY}?=> KEY_ONLY! )?
      ( {oraQueryAhead(PARSER, 1, 1)}?=> subquery_ref
      | {LA(1) == KEY_TABLE || ORA_IDENT(LA(1))}?=> table_ref
      )?
      ( {LA(1) == KEY_WHERE}?=> where_clause[KEY_RETURN, KEY_RETURNING] )?
      ( {LA(1) == KEY_RETURN || LA(1) == KEY_RETURNING}?=> returning_clause )?
      {
          oraSkipUntil(PARSER, ORA_SET_SEMICOLON);
          oraSetRange(keyword, oraStartOf(PARSER, keyword), oraLastStop(PARSER));
      }
    ;

returning_clause
    : ( KEY_RETURN^ | KEY_RETURNING^ ) expr ( {LA(1) == COMMA}?=> COMMA! expr )*
      ( {LA(1) == KEY_BULK}?=> KEY_BULK! KEY_COLLECT! )? KEY_INTO!
      returning_target ( {LA(1) == COMMA}?=> COMMA! returning_target )*
    ;

// A variable, a record's field or a bind variable: no part of the tree.
returning_target
    : ( {ORA_IDENT(LA(1))}?=> identifier! | {LA(1) == VARIABLE}?=> VARIABLE! )
      ( {LA(1) == PERIOD && ORA_IDENT(LA(2))}?=> PERIOD! identifier! )*
    ;

// ---------------------------------------------------------------------------------------------------
// Queries

select_statement
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; ORA_DEPTH_GUARD(); }
    : ( {LA(1) == KEY_WITH}?=> with_clause )?
      select_statement_one
      ( {LA(1) == KEY_UNION || LA(1) == KEY_INTERSECT || LA(1) == KEY_MINUS}?=> multi_select_oper select_statement_one )*
      ( {LA(1) == KEY_WITH}?=> subquery_restriction_clause )?
      -> ^(COLLECTED_SELECT_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} with_clause? select_statement_one*)
    ;

select_statement_one
@init { ANTLR3_UINT32 begin = 0; }
    : {oraQueryAhead(PARSER, 1, 1)}?=> LPAREN select_statement RPAREN -> select_statement
    | {LA(1) == KEY_SELECT}?=> { if (ORA_LIVE) begin = oraNextStart(PARSER); }
      select_clause
      ( {LA(1) == KEY_INTO || LA(1) == KEY_BULK}?=> into_clause )?
      ( {LA(1) == KEY_FROM}?=> from_clause
        ( {LA(1) == KEY_WHERE}?=> where_clause[NOT_AVAILABLE_KEY, NOT_AVAILABLE_KEY] )?
        ( {LA(1) == KEY_CONNECT || LA(1) == KEY_START}?=> hierarchical_query_clause )?
        ( {LA(1) == KEY_GROUP}?=> group_by_clause )?
        ( {LA(1) == KEY_HAVING}?=> having_clause )?
        ( {LA(1) == KEY_MODEL}?=> model_clause )?
      )?
      ( {LA(1) == KEY_FOR && LA(2) == KEY_UPDATE && ORA_TRY_(ForUpdate)}?=> for_update_clause )?
      ( {LA(1) == KEY_ORDER}?=> order_by_clause )?
      ( {LA(1) == KEY_FOR}?=> for_update_clause )?
      -> ^(SELECT_STATEMENT {oraScopeNode(PARSER, ADAPTOR, begin)} select_clause into_clause? from_clause?
           where_clause? hierarchical_query_clause? group_by_clause? having_clause? model_clause? order_by_clause?)
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_QUERY_BLOCK_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_QUERY_BLOCK_RECOVER);
    }

multi_select_oper
    // The one syntactic predicate of the grammar: with it the generated rules record their trial
    // outcomes in the memo table, which the trial parses of the gated predicates need.
    : KEY_UNION ( (KEY_ALL)=> KEY_ALL )?
    | KEY_INTERSECT
    | KEY_MINUS
    ;

with_clause
    : KEY_WITH^ with_query ( {LA(1) == COMMA}?=> COMMA! with_query )*
    ;

with_query
    : name ( {LA(1) == LPAREN}?=> with_query_column_alias )? KEY_AS LPAREN select_statement RPAREN
      { if (ORA_LIVE) { oraSkipSearchAndCycle(PARSER); oraSkipUntil(PARSER, ORA_SET_WITH_QUERY_SKIP); } }
      {ORA_IN(WITH_QUERY_FOLLOW, LA(1))}?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS name) with_query_column_alias?)
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_WITH_QUERY_FOLLOW);
        oraRecoverPass(PARSER, ORA_SET_WITH_QUERY_FOLLOW);
    }

with_query_column_alias
    : LPAREN name ( {LA(1) == COMMA}?=> COMMA name )* RPAREN {LA(1) == KEY_AS}? -> name+
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_COLUMN_ALIAS_RECOVER);
    }

// ---------------------------------------------------------------------------------------------------
// Select list

select_clause
    : KEY_SELECT^
      ( {(ORA_IN(ITEM_START, LA(1)) && LA(1) != KEY_USING) || LA(1) == KEY_DISTINCT || LA(1) == KEY_UNIQUE}?=> select_list
      | {LA(1) == KEY_USING && ORA_TRY_(SelectList)}?=> select_list
      // A list whose first item is missing: the items after its comma and the clauses after it stay.
      | {LA(1) == COMMA}?=> select_item_missing select_list_rest
      )?
    ;

select_list
    : ( {LA(1) == KEY_ALL || LA(1) == KEY_DISTINCT || LA(1) == KEY_UNIQUE}?=> select_opt )*
      select_expr
      select_list_rest
    ;

// The items after the list's first and the list's end.
select_list_rest
    : ( options {k = 1;} : {oraSelectListLoop(PARSER) == ORA_GO_ON
         || (oraSelectListLoop(PARSER) == ORA_TRY && ORA_TRY_(CommaSelectItem))}?=> COMMA! select_item_after_comma
      )*
      select_list_end[oraSelectListLoop(PARSER)]
    ;

// Reported, and the list goes on at the comma that stands where the item should.
select_item_missing
    : { (void)0; } {0}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraReportOnly(PARSER);
        kgsRecoverBefore(PARSER, COMMA);
    }

// The end of the list where its decision found no way on: the standard recovery, after passing over a
// comma and a clause word that begins no clause here (ORDER without BY, FOR without UPDATE, ...), which
// the recovery would otherwise take for the clause and lose the FROM clause after it.
select_list_end[int outcome]
    : { (void)0; } {$outcome != ORA_ERROR}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverSelectListEnd(PARSER);
    }

select_item_after_comma
    : ( {ORA_IN(ITEM_START, LA(1)) && LA(1) != KEY_USING}?=> select_expr
      | {LA(1) == KEY_USING && ORA_TRY_(SelectExpr)}?=> select_expr
      )?
    ;

select_opt
    : KEY_ALL | KEY_DISTINCT | KEY_UNIQUE
    ;

// A column when the whole reference parses, a parenthesised query that is the whole item, else an
// expression (a query before an operator among them); then a token that may follow an item.
select_expr
    : ( {(ORA_IDENT(LA(1)) || LA(1) == ASTERISK) && ORA_TRY_(ColumnRef)}?=> column_ref
      | {oraQueryAhead(PARSER, 1, 1) && oraQueryItemAhead(PARSER)}?=> subquery_ref
      | {ORA_IN(ITEM_START, LA(1))}?=> expr_ref[0]
      )
      {ORA_IN(SELECT_EXPR_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_SELECT_EXPR_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_SELECT_EXPR_RECOVER2);
    }

column_ref
    : {oraColumnForm(PARSER) == 1}?=>
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent )? name ( {LA(1) == KEY_AS || ORA_IDENT(LA(1))}?=> alias )?
      -> ^(COLUMN ^(NAME name) ^(PARENT parent?) ^(ALIAS alias?))
    | {oraColumnForm(PARSER) == 2}?=>
      ( {ORA_IDENT(LA(1))}?=> parent )? ASTERISK
      -> ^(COLUMN ^(NAME ASTERISK) ^(PARENT parent?) ALIAS)
    ;

// ---------------------------------------------------------------------------------------------------
// FROM and joins

from_clause
    : f=KEY_FROM^ { if (ORA_LIVE) oraSetOpenRange($f, oraStartOf(PARSER, $f)); }
      from_comma
      { if (ORA_LIVE) oraSetRangeEnd($f, oraFromEnd(PARSER, $f->user1)); }
    ;

// A comma the text ends at stays in the tree (the list's last child, or the root of a one-table list):
// the next table is still being typed.
from_comma
    : from_join
      ( options {k = 1;} : {LA(1) == COMMA && LA(2) == EOF}?=> COMMA^ { if (ORA_LIVE) oraReportOnly(PARSER); }
      | {oraFromCommaLoop(PARSER) == ORA_GO_ON
         || (oraFromCommaLoop(PARSER) == ORA_TRY && ORA_TRY_(CommaFromJoin))}?=>
        COMMA^ from_join
        ( options {k = 1;} : {oraFromCommaLoop(PARSER) == ORA_GO_ON
           || (oraFromCommaLoop(PARSER) == ORA_TRY && ORA_TRY_(CommaFromJoin))}?=>
          COMMA! from_join
        )*
        ( {LA(1) == COMMA && LA(2) == EOF}?=> COMMA { if (ORA_LIVE) oraReportOnly(PARSER); } )?
      )?
    ;

from_join
    : ( from_elem -> from_elem )
      // The labels hold the previous join's parts until this one sets them: a part it lacks is no copy.
      ( ( {ORA_IN(JOIN_START, LA(1))}?=> { lp.tree = NULL; rp.tree = NULL; c.tree = NULL; }
          ( {LA(1) == KEY_PARTITION}?=> lp=join_partition )?
          t=from_join_type r=from_elem
          ( {LA(1) == KEY_PARTITION && ORA_TRY_(JoinPartition)}?=> rp=join_partition )?
          ( {LA(1) == KEY_ON || (LA(1) == KEY_USING && LA(2) == LPAREN)}?=> c=join_condition )?
          -> ^($t $from_join $lp? $r $rp? $c?)
        )
        {ORA_IN(FROM_JOIN_FOLLOW, LA(1))}?
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_FROM_JOIN_FOLLOW);
    }

from_join_type
    : ( {LA(1) != KEY_JOIN}?=> from_join_type_ )? KEY_JOIN^
    ;

from_join_type_
    : KEY_INNER
    | KEY_CROSS
    | KEY_NATURAL ( KEY_INNER | outer_join_type )?
    | outer_join_type
    ;

outer_join_type
    : ( KEY_FULL | KEY_LEFT | KEY_RIGHT ) ( {LA(1) == KEY_OUTER}?=> KEY_OUTER )?
    ;

from_elem
@init { ORA_DEPTH_GUARD(); }
    : ( {ORA_IDENT(LA(1)) && LA(1) != KEY_ONLY && oraElemAhead(PARSER, ORA_ELEM_CALL)}?=> table_function
      | {oraTableStarts(PARSER)}?=> table_ref
      | {LA(1) == LPAREN && ORA_TRY_(ParenFromComma)}?=> LPAREN from_comma RPAREN ( {oraParenListAlias(PARSER)}?=> alias )?
      | {oraQueryAhead(PARSER, 1, 1)}?=> subquery_ref
      | {LA(1) == LPAREN}?=> LPAREN! from_comma RPAREN!
      )
      {ORA_IN(FROM_ELEM_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_FROM_ELEM_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_FROM_ELEM_RECOVER);
    }

join_partition
    : KEY_PARTITION^ KEY_BY!
      ( {LA(1) == LPAREN && ORA_TRY_(ParenExprList)}?=> LPAREN! expr ( COMMA! expr )* RPAREN!
      | {ORA_IN(ITEM_START, LA(1))}?=> expr ( {LA(1) == COMMA && ORA_TRY_(CommaExpr)}?=> COMMA! expr )*
      )
    ;

join_condition
@init { ANTLR3_UINT32 errors = 0; }
    : ( o=KEY_ON^ { if (ORA_LIVE) { oraSetOpenRange($o, oraStartOf(PARSER, $o)); errors = oraErrorCount(PARSER); } }
        e=expr_ref[1] { if (ORA_LIVE) oraSetRange($o, $o->user1, oraConditionEnd(PARSER, $o, errors)); }
      | {LA(1) == KEY_USING && ORA_TRY_(UsingColumn)}?=> u=KEY_USING^ { if (ORA_LIVE) oraSetOpenRange($u, oraNextStart(PARSER)); }
        LPAREN! column_ref ( COMMA! column_ref )* RPAREN!
        { if (ORA_LIVE) oraSetRange($u, $u->user1, oraLastStop(PARSER)); }
      )
      {ORA_IN(FROM_JOIN_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_FROM_JOIN_FOLLOW);
        oraRecoverPass(PARSER, ORA_SET_FROM_JOIN_FOLLOW);
        // A condition cut short is still being written: what the recovery passed over is in it.
        if (ORA_LIVE && o)
            oraSetRange(o, o->user1, oraConditionEnd(PARSER, o, 0));
    }

// ---------------------------------------------------------------------------------------------------
// Table references

table_expr
    : {ORA_IDENT(LA(1))}?=>
      ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent )? name
      // A database link's name may be dotted (@lnk.world): one link, its text the whole name.
      ( l=VARIABLE ( {LA(1) == PERIOD && ORA_IDENT(LA(2))}?=> PERIOD identifier )*
        { if (ORA_LIVE) oraJoinLinkName(PARSER, $l); }
      | {(LA(1) == KEY_PARTITION || LA(1) == KEY_SUBPARTITION) && ORA_TRY_(PartitionExtension)}?=> partition_extension_clause
      )?
      ( {LA(1) == KEY_SAMPLE && ORA_TRY_(SampleClause)}?=> sample_clause )?
      -> ^(NAME name) ^(PARENT parent?) ^(DBLINK VARIABLE?)
    | KEY_TABLE LPAREN
      ( {LA(1) == KEY_SELECT}?=> select_statement
      | {!ORA_LIVE}?=> .!
      )?
      { if (ORA_LIVE && LA(1) != RPAREN) oraSkipParenContents(PARSER); }
      RPAREN
      ( {LA(1) == LPAREN && LA(2) == PLUS && LA(3) == RPAREN}?=> LPAREN! PLUS! RPAREN! )?
    ;

table_ref
    : ( {LA(1) == KEY_ONLY && LA(2) == LPAREN}?=> KEY_ONLY LPAREN table_expr RPAREN
      | table_expr
      )
      ( pivot_clause | unpivot_clause )?
      ( {(LA(1) == KEY_VERSIONS && LA(2) == KEY_BETWEEN) || (LA(1) == KEY_AS && LA(2) == KEY_OF)}?=> flashback_query_clause )?
      ( {oraTableAlias(PARSER)}?=> alias )?
      -> ^(TABLE table_expr ^(ALIAS alias?))
    ;

// A table function called without TABLE (XMLTABLE, JSON_TABLE): read as a collection of unknown
// columns, its arguments dropped.
table_function
    : ( {LA(2) == PERIOD}?=> parent )? name LPAREN ( {ORA_PAREN_IN(PAREN_ITEM_START)}?=> expr_list_in_paren )? RPAREN
      ( {oraTableAlias(PARSER)}?=> alias )?
      -> ^(TABLE KEY_TABLE["TABLE"] LPAREN RPAREN ^(ALIAS alias?))
    ;

partition_extension_clause
    : ( KEY_PARTITION | KEY_SUBPARTITION )
      ( LPAREN expr RPAREN
      | KEY_FOR LPAREN expr ( COMMA expr )* RPAREN
      )
    ;

sample_clause
    : KEY_SAMPLE ( {ORA_IDENT(LA(1))}?=> identifier )? LPAREN expr RPAREN
      ( {ORA_IDENT(LA(1)) && ORA_TRY_(SampleGroup)}?=> identifier LPAREN expr RPAREN )?
    ;

// The contents are passed over in a trial parse as well, so that a trial over such a table (the next
// table of a FROM list) parses it whole.
pivot_clause
    : KEY_PIVOT ( {ORA_IDENT(LA(1))}?=> identifier )? LPAREN {oraPassParenContents(PARSER)}? RPAREN
    ;

unpivot_clause
    : KEY_UNPIVOT ( {ORA_IDENT(LA(1))}?=> identifier identifier )? LPAREN {oraPassParenContents(PARSER)}? RPAREN
    ;

flashback_query_clause
    : {LA(1) == KEY_VERSIONS}?=> KEY_VERSIONS KEY_BETWEEN ( KEY_SCN | KEY_TIMESTAMP ) flashback_bound[1] KEY_AND
      flashback_bound[0]
      ( {LA(1) == KEY_AS && LA(2) == KEY_OF}?=> KEY_AS KEY_OF ( KEY_SCN | KEY_TIMESTAMP ) flashback_bound[0] )?
    | {LA(1) == KEY_AS}?=> KEY_AS KEY_OF ( KEY_SCN | KEY_TIMESTAMP ) flashback_bound[0]
    ;

// A point in time of a flashback clause: an expression that leaves the table's alias after it (a name
// standing alone before what may follow a table) and, as the lower of two bounds, the AND after it.
flashback_bound[int lower]
    : expr_elem
      ( {ORA_CHAIN_STEP_AHEAD() && !oraFlashbackBoundEnds(PARSER, $lower)}?=>
        ( {ORA_IN(OPERATOR, LA(1))}?=> expr_oper )? expr_elem
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraReportOnly(PARSER);
    }

subquery_ref
    : LPAREN select_statement RPAREN
      ( pivot_clause | unpivot_clause )?
      ( {(LA(1) == KEY_VERSIONS && LA(2) == KEY_BETWEEN) || (LA(1) == KEY_AS && LA(2) == KEY_OF)}?=> flashback_query_clause )?
      ( {oraTableAlias(PARSER)}?=> alias )?
      -> ^(SUBQUERY LPAREN ^(NAME select_statement) RPAREN ^(ALIAS alias?))
    ;

expr_ref[int condition]
@init { int aliased = 0; }
    : e=expr ( {oraExprAlias(PARSER, $condition)}?=> alias { aliased = 1; } )?
      { if (ORA_LIVE && !aliased) oraSetFlag($e.scopeNode, $e.aliasFlag); }
      -> ^(EXPRESSION expr ^(ALIAS alias?))
    ;

// ---------------------------------------------------------------------------------------------------
// WHERE, GROUP BY, HAVING, ORDER BY

where_clause[int keyReturn, int keyReturning]
    : KEY_WHERE^ where_expr
      {ORA_IN(WHERE_FOLLOW, LA(1)) || LA(1) == (ANTLR3_UINT32)$keyReturn || LA(1) == (ANTLR3_UINT32)$keyReturning}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPassWith(PARSER, ORA_SET_WHERE_RECOVER, $keyReturn, $keyReturning);
    }

where_expr
    : expr
    ;

group_by_clause
    : KEY_GROUP^ KEY_BY! expr_order_list {ORA_IN(GROUP_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_GROUP_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_GROUP_RECOVER2);
        oraRecoverPass(PARSER, ORA_SET_GROUP_RECOVER2);
    }

expr_order_list
    : expr_order_item
      ( options {k = 1;} : {oraOrderListLoop(PARSER) == ORA_GO_ON
         || (oraOrderListLoop(PARSER) == ORA_TRY && ORA_TRY_(CommaOrderItem))}?=> COMMA! expr_order_item
      )*
    ;

expr_order_item
    : expr ( {LA(1) == KEY_ASC || LA(1) == KEY_DESC}?=> expr_order_opt )? ( {LA(1) == KEY_NULLS}?=> expr_nulls_order_opt )?
    ;

expr_order_opt
    : KEY_ASC | KEY_DESC
    ;

expr_nulls_order_opt
    : KEY_NULLS ( KEY_FIRST | KEY_LAST )
    ;

having_clause
    : KEY_HAVING^ having_expr {ORA_IN(HAVING_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_HAVING_RECOVER);
    }

having_expr
    : expr
    ;

order_by_clause
    : KEY_ORDER^ ( {LA(1) == KEY_SIBLINGS}?=> KEY_SIBLINGS! )? KEY_BY! expr_order_list {ORA_IN(ORDER_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_ORDER_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_ORDER_RECOVER);
    }

// ---------------------------------------------------------------------------------------------------
// INTO, CONNECT BY, MODEL, FOR UPDATE, restriction

// A target is a variable, the field of a record (r.f) or of a bind record (:NEW.id): the tree keeps the
// variable or record.
into_clause
    : ( {LA(1) == KEY_BULK}?=> KEY_BULK KEY_COLLECT )? KEY_INTO^ into_target
      ( {LA(1) == COMMA && ORA_IDENT(LA(2))}?=> COMMA! into_target )*
      {ORA_IN(INTO_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_INTO_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_INTO_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_INTO_RECOVER);
    }

into_target
    : name ( {LA(1) == PERIOD && ORA_IDENT(LA(2))}?=> PERIOD! identifier! )*
    ;

hierarchical_query_clause
    : ( KEY_CONNECT KEY_BY expr! ( {LA(1) == KEY_START}?=> KEY_START! KEY_WITH! expr! )?
      | KEY_START KEY_WITH expr! KEY_CONNECT! KEY_BY! expr!
      )
      {ORA_IN(HIERARCHY_FOLLOW, LA(1))}?
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_HIERARCHY_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_HIERARCHY_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_HIERARCHY_RECOVER);
    }

model_clause
    : KEY_MODEL { if (ORA_LIVE) oraSkipModel(PARSER); }
    ;

for_update_clause
    : KEY_FOR KEY_UPDATE
      ( {LA(1) == KEY_OF}?=> KEY_OF column_ref
        ( {LA(1) == COMMA && (ORA_IDENT(LA(2)) || LA(2) == ASTERISK) && ORA_TRY_(CommaColumnRef)}?=> COMMA column_ref )*
      )?
      // NOWAIT is on the engine's reserved list: a lock word may be a reserved word too.
      ( {ORA_IDENT(LA(1)) || LA(1) == RESERVED}?=> lock_word
        ( INTEGER | {ORA_IDENT(LA(1)) || LA(1) == RESERVED}?=> lock_word )? )?
    ;

lock_word
    : {ORA_IDENT(LA(1))}?=> identifier
    | {LA(1) == RESERVED}?=> RESERVED
    ;

subquery_restriction_clause
    : KEY_WITH { if (ORA_LIVE) oraSkipRestriction(PARSER); }
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions

expr returns [int aliasFlag, pANTLR3_BASE_TREE scopeNode]
@init {
    ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0;
    $aliasFlag = 0;
    $scopeNode = NULL;
}
    : l=expr_oper_list
      {
          if (ORA_LIVE && $l.tree != NULL) {
              $scopeNode = oraScopeNode(PARSER, ADAPTOR, begin);
              $aliasFlag = $l.aliasFlag;
              ADAPTOR->addChild(ADAPTOR, root_0, $scopeNode);
          }
      }
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraReportOnly(PARSER);
    }

expr_oper_list returns [int aliasFlag]
@init { int hadOper = 0; $aliasFlag = 0; }
    : expr_elem
      // OR before DELETE, INSERT or UPDATE joins a trigger's events: no element begins with those words.
      // A step that does not parse whole is still taken when it is being typed (a query or a call left
      // open at the end): it keeps what it holds.
      ( {ORA_CHAIN_STEP_AHEAD()}?=>
        ( {ORA_IN(OPERATOR, LA(1))}?=> expr_oper { hadOper = 1; } )?
        expr_elem
        {
            if (ORA_LIVE) {
                pANTLR3_COMMON_TOKEN before = LT(-2);
                $aliasFlag = (hadOper || (before != NULL && before->getType(before) == RESERVED)) ? 0 : 1;
            }
            hadOper = 0;
        }
      )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraReportOnly(PARSER);
    }

expr_list_in_paren
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : expr_in_paren ( COMMA! expr_in_paren )*
      { if (ORA_LIVE) ADAPTOR->addChild(ADAPTOR, root_0, oraScopeNode(PARSER, ADAPTOR, begin)); }
    ;

expr_in_paren
@init { ANTLR3_UINT32 begin = ORA_LIVE ? oraNextStart(PARSER) : 0; }
    : l=expr_oper_list_in_paren
      { if (ORA_LIVE && $l.tree != NULL) ADAPTOR->addChild(ADAPTOR, root_0, oraScopeNode(PARSER, ADAPTOR, begin)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraReportOnly(PARSER);
    }

expr_oper_list_in_paren
    : expr_elem_in_paren
      ( {ORA_PAREN_IN(PAREN_CHAIN_GOES_ON)}?=> ( {ORA_IN(OPERATOR, LA(1))}?=> expr_oper )? expr_elem_in_paren )*
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraReportOnly(PARSER);
    }

// The ">" of a named argument's "=>" is dropped: the argument reads as "name = value". ROW is a word of
// an analytic function's window frame (CURRENT ROW).
expr_elem_in_paren
    : KEY_AS | KEY_BY | KEY_ASC | KEY_DESC | KEY_ORDER | KEY_ROW
    | {LA(1) == KEY_FROM && oraFromInParen(PARSER)}?=> KEY_FROM
    | {LA(1) == KEY_DISTINCT || LA(1) == KEY_UNIQUE}?=> ( KEY_DISTINCT | KEY_UNIQUE )
    | {LA(1) == GREATER && oraArrowTail(PARSER)}?=> GREATER!
    | {LA(1) == KEY_ALL}?=> KEY_ALL
    | {ORA_IN(ITEM_START, LA(1)) || oraElemAhead(PARSER, ORA_ELEM_MEMBER)
       || oraElemAhead(PARSER, ORA_ELEM_TYPE_TEST)}?=> expr_elem
    ;

expr_oper
    : EQUAL | ASTERISK | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR
    | LESS | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT | RANGE | EXPO
    ;

expr_elem
@init { ORA_DEPTH_GUARD(); }
    : {LA(1) == PLUS || LA(1) == MINUS || LA(1) == EXCLAMATION || LA(1) == BIT_NOT}?=>
      ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) expr_elem
    | {oraQueryAhead(PARSER, 1, 1)}?=> LPAREN select_statement RPAREN -> select_statement
    | {LA(1) == LPAREN}?=> LPAREN ( {ORA_PAREN_IN(PAREN_ITEM_START)}?=> expr_list_in_paren )? RPAREN
    // An ordered-set aggregate's WITHIN GROUP (ORDER BY ...): its parentheses are a group of the chain.
    | {LA(1) == IDENT && LA(2) == KEY_GROUP && LA(3) == LPAREN && oraWordIs(LT(1), "WITHIN")}?=>
      IDENT KEY_GROUP LPAREN ( {ORA_PAREN_IN(PAREN_ITEM_START)}?=> expr_list_in_paren )? RPAREN
      -> LPAREN expr_list_in_paren? RPAREN
    | {oraElemAhead(PARSER, ORA_ELEM_QUANTIFIED_QUERY)}?=>
      ( {LA(1) == KEY_ALL}?=> KEY_ALL | {LA(1) == IDENT || LA(1) == RESERVED}?=> ( IDENT | RESERVED ) | {LA(1) == KEY_NOT || LA(1) == KEY_EXISTS}?=> KEY_NOT? KEY_EXISTS )
      LPAREN select_statement RPAREN -> select_statement
    // ALL over a list of values (ANY and SOME read as calls there): the list stands as a parenthesised one.
    | {LA(1) == KEY_ALL && LA(2) == LPAREN}?=> KEY_ALL LPAREN expr_list_in_paren RPAREN
      -> LPAREN expr_list_in_paren RPAREN
    | {oraElemAhead(PARSER, ORA_ELEM_IN_QUERY)}?=> KEY_NOT? KEY_IN LPAREN select_statement RPAREN -> select_statement
    | {oraElemAhead(PARSER, ORA_ELEM_IN_LIST)}?=>
      KEY_NOT? KEY_IN LPAREN expr_list_in_paren RPAREN -> ^(IN_EXPR_LIST expr_list_in_paren)
    | {oraElemAhead(PARSER, ORA_ELEM_OUTER_JOIN)}?=>
      ( {LA(2) == PERIOD}?=> parent )? name LPAREN PLUS RPAREN -> ^(NAME name) ^(PARENT parent?) LPAREN PLUS RPAREN
    | {oraElemAhead(PARSER, ORA_ELEM_CALL)}?=> func_ref
    | {LA(1) == KEY_CASE}?=> case_expr
    | {oraElemAhead(PARSER, ORA_ELEM_MEMBER)}?=> member_access
    | {oraElemAhead(PARSER, ORA_ELEM_TYPE_TEST)}?=> ( KEY_OF | KEY_SET )
    | {oraElemAhead(PARSER, ORA_ELEM_NAME)}?=>
      ( {LA(2) == PERIOD && ORA_IDENT(LA(3))}?=> parent )? name -> ^(NAME name) ^(PARENT parent?)
    | {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> parent
    | {LA(1) == VARIABLE}?=> VARIABLE
    | {LA(1) == STRING}?=> STRING { oraTakeRun(PARSER, ADAPTOR, root_0, STRING); }
    | {LA(1) == INTEGER}?=> INTEGER
    | {LA(1) == FLOAT}?=> FLOAT
    | {LA(1) == KEY_NOT}?=> KEY_NOT
    | {LA(1) == KEY_AND}?=> KEY_AND
    | {LA(1) == KEY_OR}?=> KEY_OR
    | {LA(1) == KEY_BETWEEN}?=> KEY_BETWEEN
    | {LA(1) == KEY_IS}?=> KEY_IS
    | {LA(1) == RESERVED}?=> RESERVED { oraTakeRun(PARSER, ADAPTOR, root_0, RESERVED); }
    | {LA(1) == ASTERISK}?=> ASTERISK
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverElement(PARSER);
    }

case_expr
@init { pANTLR3_COMMON_TOKEN keyword = NULL; ORA_DEPTH_GUARD(); }
    : c=KEY_CASE^ { keyword = $c; if (ORA_LIVE) oraSetOpenRange(keyword, oraStartOf(PARSER, keyword)); }
      ( {ORA_IN(ITEM_START, LA(1)) && ORA_TRY_(Expr)}?=> expr )?
      ( {LA(1) == KEY_WHEN}?=> case_expr_when )*
      ( {LA(1) == KEY_ELSE && ORA_TRY_(ElseExpr)}?=> KEY_ELSE expr )?
      ( {LA(1) == KEY_END}?=> KEY_END! )?
      { if (ORA_LIVE) oraSetRangeEnd(keyword, oraLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_CASE_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_CASE_RECOVER2);
    }

case_expr_when
@init { pANTLR3_COMMON_TOKEN keyword = NULL; }
    : w=KEY_WHEN^ { keyword = $w; if (ORA_LIVE) oraSetOpenRange(keyword, oraStartOf(PARSER, keyword)); }
      expr
      ( {LA(1) == KEY_THEN && ORA_TRY_(ThenExpr)}?=> KEY_THEN expr )?
      { if (ORA_LIVE) oraSetRangeEnd(keyword, oraLastStop(PARSER)); }
    ;
    catch [pANTLR3_EXCEPTION e] {
        oraRecoverPass(PARSER, ORA_SET_CASE_RECOVER);
        oraRecoverPass(PARSER, ORA_SET_CASE_RECOVER2);
    }

// A field or method of what a call or a group gives (each step of a chain of them, its name any word),
// or a collection method: the name is not kept, the arguments are a group of their own.
member_access
    : ( {LA(1) == PERIOD}?=> PERIOD! .! | KEY_EXISTS! | KEY_DELETE! )
      ( {LA(1) == LPAREN && LA(2) != KEY_SELECT}?=> func_param )?
    ;

func_ref
    : {ORA_IDENT(LA(1))}?=> ( {LA(2) == PERIOD}?=> parent )? name func_param
      -> ^(FUNCTION ^(NAME name) ^(PARENT parent?)) func_param
    | RESERVED func_param -> ^(FUNCTION ^(NAME RESERVED) PARENT) func_param
    ;

func_param
    : LPAREN ( {ORA_PAREN_IN(PAREN_ITEM_START)}?=> expr_list_in_paren )? RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// Names

name
    : identifier
    ;

parent
    : ( {ORA_IDENT(LA(1)) && LA(2) == PERIOD}?=> identifier PERIOD! )+
    ;

alias
    : KEY_AS!? identifier
    ;

identifier
    : KEY_REPLACE | KEY_PROCEDURE | KEY_FUNCTION | KEY_PRAGMA | KEY_DECLARE | KEY_CURSOR | KEY_TYPE | KEY_SUBTYPE
    | KEY_OPEN | KEY_USING | KEY_BEGIN | KEY_EXCEPTION | KEY_END | IDENT | KEY_IF | KEY_ELSIF | KEY_REPEAT
    | KEY_UNTIL | KEY_WHILE | KEY_PACKAGE | KEY_BODY | KEY_BEFORE | KEY_AFTER | KEY_INSTEAD | KEY_REFERENCING
    | KEY_COMPOUND | KEY_OVERRIDING | KEY_FINAL | KEY_INSTANTIABLE | KEY_MEMBER | KEY_STATIC | KEY_CONSTRUCTOR
    | KEY_MAP | KEY_NO | KEY_FORCE | KEY_EDITIONING | KEY_MATERIALIZED | KEY_GLOBAL | KEY_TEMPORARY | KEY_FIRST
    | KEY_ONLY | KEY_JOIN | KEY_INNER | KEY_CROSS | KEY_NATURAL | KEY_FULL | KEY_LEFT | KEY_RIGHT | KEY_OUTER
    | KEY_PARTITION | KEY_SUBPARTITION | KEY_SAMPLE | KEY_VERSIONS | KEY_SCN | KEY_TIMESTAMP | KEY_NULLS | KEY_LAST
    | KEY_SIBLINGS | KEY_COLLECT | KEY_DO | KEY_OUT
    ;

// ===================================================================================================
// Lexer (rule order is the tie-break order: a keyword wins over a word of the same length)

KEY_SELECT : 'SELECT' ;
KEY_INSERT : 'INSERT' ;
KEY_DELETE : 'DELETE' ;
KEY_CREATE : 'CREATE' ;
KEY_FROM : 'FROM' ;
KEY_AS : 'AS' ;
KEY_ON : 'ON' ;
KEY_FOR : 'FOR' ;
KEY_ORDER : 'ORDER' ;
KEY_GROUP : 'GROUP' ;
KEY_BY : 'BY' ;
KEY_CONNECT : 'CONNECT' ;
KEY_START : 'START' ;
KEY_WITH : 'WITH' ;
KEY_INDEX : 'INDEX' ;
KEY_ALL : 'ALL' ;
KEY_DISTINCT : 'DISTINCT' ;
KEY_UNIQUE : 'UNIQUE' ;
KEY_CHECK : 'CHECK' ;
KEY_WHERE : 'WHERE' ;
KEY_ASC : 'ASC' ;
KEY_DESC : 'DESC' ;
KEY_HAVING : 'HAVING' ;
KEY_INTO : 'INTO' ;
KEY_IN : 'IN' ;
KEY_SET : 'SET' ;
KEY_UPDATE : 'UPDATE' ;
KEY_EXISTS : 'EXISTS' ;
KEY_THEN : 'THEN' ;
KEY_ELSE : 'ELSE' ;
KEY_AND : 'AND' ;
KEY_OR : 'OR' ;
KEY_OPTION : 'OPTION' ;
KEY_TABLE : 'TABLE' ;
KEY_VIEW : 'VIEW' ;
KEY_TRIGGER : 'TRIGGER' ;
KEY_VALUES : 'VALUES' ;
KEY_NOT : 'NOT' ;
KEY_BETWEEN : 'BETWEEN' ;
KEY_OF : 'OF' ;
KEY_UNION : 'UNION' ;
KEY_INTERSECT : 'INTERSECT' ;
KEY_MINUS : 'MINUS' ;
KEY_IS : 'IS' ;
KEY_ROW : 'ROW' ;

fragment LETTER : 'A'..'Z' | 'a'..'z' ;
fragment DIGIT : '0'..'9' ;
fragment HEX_DIGIT : '0'..'9' | 'A'..'F' | 'a'..'f' ;
fragment ASCII_WORD : ':'? ( '#' | '$' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z' )+ ;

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
NOT_EQUAL : '!=' | '<>' | '~=' | '^=' ;
NULL_EQUAL : '<=>' ;
// "<<" up to the next ">>" is a label; without a later ">>" it stays a shift.
LSHIFT : '<<' { if (oraLabelBody(LEXER, &ctx->labelClose)) $type = LABEL; } ;
RSHIFT : '>>' ;
RANGE : '..' ;
EXPO : '**' ;

INTEGER : DIGIT+ ;

FLOAT
    : DIGIT+
      ( {LA(2) != '.'}?=> '.' ( DIGIT+ ( options {k = 1;} : 'E' ( '+' | '-' )? DIGIT+ )? )?
      | { $type = INTEGER; }
      )
    | '.' DIGIT+ ( options {k = 1;} : 'E' ( '+' | '-' )? DIGIT+ )?
    ;

BINARY_STRING : 'B' '\'' ( '0' | '1' )+ '\'' ;
HEX_STRING : 'X' '\'' ( HEX_DIGIT HEX_DIGIT )+ '\'' ;

KEY_FUNCTION : 'FUNCTION' ;
KEY_BEGIN : 'BEGIN' ;
KEY_END : 'END' ;
KEY_ELSIF : 'ELSIF' ;
KEY_REPEAT : 'REPEAT' ;
KEY_UNTIL : 'UNTIL' ;
KEY_WHILE : 'WHILE' ;
KEY_DO : 'DO' ;
KEY_JOIN : 'JOIN' ;
KEY_INNER : 'INNER' ;
KEY_OUTER : 'OUTER' ;
KEY_NATURAL : 'NATURAL' ;
KEY_CROSS : 'CROSS' ;
KEY_FULL : 'FULL' ;
KEY_LEFT : 'LEFT' ;
KEY_RIGHT : 'RIGHT' ;
KEY_USING : 'USING' ;
KEY_PARTITION : 'PARTITION' ;
KEY_SIBLINGS : 'SIBLINGS' ;
KEY_NULLS : 'NULLS' ;
KEY_FIRST : 'FIRST' ;
KEY_LAST : 'LAST' ;
KEY_MODEL : 'MODEL' ;
KEY_ONLY : 'ONLY' ;
KEY_VERSIONS : 'VERSIONS' ;
KEY_SCN : 'SCN' ;
KEY_TIMESTAMP : 'TIMESTAMP' ;
KEY_PIVOT : 'PIVOT' ;
KEY_UNPIVOT : 'UNPIVOT' ;
KEY_SAMPLE : 'SAMPLE' ;
KEY_SUBPARTITION : 'SUBPARTITION' ;
KEY_CASE : 'CASE' ;
KEY_WHEN : 'WHEN' ;
KEY_REPLACE : 'REPLACE' ;
KEY_PROCEDURE : 'PROCEDURE' ;
KEY_DECLARE : 'DECLARE' ;
KEY_IF : 'IF' ;
KEY_OUT : 'OUT' ;
KEY_RETURN : 'RETURN' ;
KEY_RETURNING : 'RETURNING' ;
KEY_TYPE : 'TYPE' ;
KEY_SUBTYPE : 'SUBTYPE' ;
KEY_CURSOR : 'CURSOR' ;
KEY_PRAGMA : 'PRAGMA' ;
KEY_LOOP : 'LOOP' ;
KEY_BULK : 'BULK' ;
KEY_COLLECT : 'COLLECT' ;
KEY_EXCEPTION : 'EXCEPTION' ;
KEY_OPEN : 'OPEN' ;
KEY_PACKAGE : 'PACKAGE' ;
KEY_BODY : 'BODY' ;
KEY_MEMBER : 'MEMBER' ;
KEY_STATIC : 'STATIC' ;
KEY_OVERRIDING : 'OVERRIDING' ;
KEY_FINAL : 'FINAL' ;
KEY_INSTANTIABLE : 'INSTANTIABLE' ;
KEY_CONSTRUCTOR : 'CONSTRUCTOR' ;
KEY_MAP : 'MAP' ;
KEY_BEFORE : 'BEFORE' ;
KEY_AFTER : 'AFTER' ;
KEY_INSTEAD : 'INSTEAD' ;
KEY_COMPOUND : 'COMPOUND' ;
KEY_REFERENCING : 'REFERENCING' ;
KEY_MATERIALIZED : 'MATERIALIZED' ;
KEY_NO : 'NO' ;
KEY_FORCE : 'FORCE' ;
KEY_EDITIONING : 'EDITIONING' ;
KEY_GLOBAL : 'GLOBAL' ;
KEY_TEMPORARY : 'TEMPORARY' ;
KEY_LOG : 'LOG' ;

RESERVED : ASCII_WORD { $type = oraWordType(LEXER); } ;

IDENT : '"' ( '""' | ~'"' )* '"' ;

// Alternative quoting q'[...]' (also nq'...') is one string, text as typed.
STRING
    : '\'' ( '\'\'' | ~'\'' )* '\''
    | 'N'? 'Q' '\''
      {
          const int quoted = oraQuoteBody(LEXER);
          if (quoted < 0)
              $type = oraWordType(LEXER);
          else if (quoted == 0)
              SKIP();
      }
    ;

VARIABLE : ( ':' | '@' ) ( ASCII_WORD | IDENT | STRING ) ;

// One blank, then the rest of its run read at once: a completion's text is mostly blanked members.
WS : ( ' ' | '\t' | '\n' | '\f' | '\r' ) { oraBlankRun(LEXER); SKIP(); } ;

SL_COMMENT : '-' {LA(1) == '-'}? '-' ( ~( '\n' | '\r' ) )* ( '\r'? '\n' | EOF ) { SKIP(); } ;

ML_COMMENT : '/*' ( options {greedy = false;} : . )* '*/' { SKIP(); } ;

// Anything else: a non-ASCII character begins a word, the rest is dropped.
ANYCHAR : . { if (oraNonAsciiWord(LEXER)) $type = IDENT; else SKIP(); } ;

fragment A : 'A' | 'a' ;
fragment B : 'B' | 'b' ;
fragment C : 'C' | 'c' ;
fragment D : 'D' | 'd' ;
fragment E : 'E' | 'e' ;
fragment F : 'F' | 'f' ;
fragment G : 'G' | 'g' ;
fragment H : 'H' | 'h' ;
fragment I : 'I' | 'i' ;
fragment J : 'J' | 'j' ;
fragment K : 'K' | 'k' ;
fragment L_ : 'L' | 'l' ;
fragment M : 'M' | 'm' ;
fragment N : 'N' | 'n' ;
fragment O : 'O' | 'o' ;
fragment P : 'P' | 'p' ;
fragment Q : 'Q' | 'q' ;
fragment R : 'R' | 'r' ;
fragment S : 'S' | 's' ;
fragment T_ : 'T' | 't' ;
fragment U : 'U' | 'u' ;
fragment V : 'V' | 'v' ;
fragment W : 'W' | 'w' ;
fragment X : 'X' | 'x' ;
fragment Y : 'Y' | 'y' ;
fragment Z : 'Z' | 'z' ;
