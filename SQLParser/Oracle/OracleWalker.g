// Builds the engine's code model from the Oracle parser's syntax trees: queries as collected SELECT
// scopes with their blocks, WITH queries, select lists, FROM objects and joins and clause expressions;
// stored programs, packages, triggers and types as program scopes with their parameters, declarations,
// methods and blocks; IF, CASE and loops as blocks (a FOR loop's variable bound to what it runs over);
// INSERT, UPDATE and DELETE as scopes of their targets and expressions. Each scope has the range that
// finds it at a caret. Errors are never shown: a rule that fails keeps what it built, recovers and
// returns.
tree grammar OracleWalker;

options {
    language = C;
    tokenVocab = OracleVocab;
    ASTLabelType = pANTLR3_BASE_TREE;
    backtrack = true;
}

@includes {
#include "SQLParser/Oracle/OracleWalkerSupport.h"
}

@context {
    OracleWalkState *walkState;
}

@apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
    RECOGNIZER->getMissingSymbol = CustomGetMissingSymbol;
}

@members {
#define WS (ctx->walkState)
#define LIVE (BACKTRACKING == 0)
#define KPARSER (static_cast<KParser *>(RECOGNIZER->state->userp))
// The runtime's tree-parser template uses this for memoized rules without defining it.
#ifndef MEMOIZE
#define MEMOIZE(ri, si) RECOGNIZER->memoize(RECOGNIZER, ri, si)
#endif

// A chain of joins through the walker's own rules (walkers::walkJoinChain); a partition clause may stand
// after either operand.
struct OraJoinWalk
{
    KGS_JOIN_CHAIN_WALK(pOracleWalker, KEY_JOIN, WS, KEY_JOIN)
    bool typeAhead()
    {
        const ANTLR3_UINT32 t = LA(1);
        return t == KEY_INNER || t == KEY_CROSS || t == KEY_NATURAL || t == KEY_FULL || t == KEY_LEFT ||
               t == KEY_RIGHT;
    }
    JoinType *type() { return ctx->from_join_type(ctx); }
    CodeUnit *operand() { return ctx->from_comma(ctx, holder); }
    void between()
    {
        if (LA(1) == KEY_PARTITION)
            ctx->join_partition(ctx);
    }
    walkers::JoinCondition condition() { return walkers::conditionOf(ctx->join_condition(ctx, holder)); }
};
}

// ---------------------------------------------------------------------------------------------------
// Statements

// A statement whose walk met an error goes on at the next statement: the runtime's recovery may stop
// inside its tree or run past its end.
statements[KParser *engine]
@init {
    RECOGNIZER->state->userp = engine;
    ANTLR3_MARKER end = 0;
    ANTLR3_UINT32 errors = 0;
}
    : ( { end = oraw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        s=statement[NULL]
        {
            oraw::keepErrorInside(RECOGNIZER, ISTREAM, end, errors);
            oraw::handOver(WS, KPARSER, $s.stmt);
        }
      )+
    ;

statement[CodeUnit *holder] returns [CodeScope *stmt]
@init { $stmt = NULL; }
    : fc=flow_control_block[holder] { $stmt = $fc.block; }
    | cs=compound_statement[holder] { $stmt = $cs.block; }
    | ss=select_statement[holder] { $stmt = $ss.stmt; }
    | ct=create_table_statement[holder] { $stmt = $ct.stmt; }
    | sp=create_stored_prog_statement[holder] { $stmt = $sp.prog; }
    | pk=create_package_statement[holder] { $stmt = $pk.pkg; }
    | tr=create_trigger_statement[holder] { $stmt = $tr.trigger; }
    | ty=create_type_statement[holder] { $stmt = $ty.type; }
    | tb=create_type_body_statement[holder] { $stmt = $tb.type; }
    | cv=create_view_statement[holder] { $stmt = $cv.stmt; }
    | ds=declare_statement[holder] { $stmt = $ds.block; }
    | is=insert_statement[holder] { $stmt = $is.stmt; }
    | us=update_statement[holder] { $stmt = $us.stmt; }
    | de=delete_statement[holder] { $stmt = $de.stmt; }
    | of=open_for[holder] { $stmt = $of.stmt; }
    ;

// The statements of a block, a branch or a loop body, each added to the block; an error stays inside
// its statement.
statement_list[CompoundStmt *block]
@init { ANTLR3_MARKER end = 0; ANTLR3_UINT32 errors = 0; }
    : ( { end = oraw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        s=statement[block]
        {
            oraw::keepErrorInside(RECOGNIZER, ISTREAM, end, errors);
            if (block)
                block->addStmt(oraw::claim(WS, $s.stmt));
        }
      )*
    ;

// A name with its qualifiers, as every CREATE tree holds them.
unit_name returns [CodeUnit *unit, OraUnitList *parents]
@init { $unit = NULL; $parents = NULL; }
    : ^(NAME ( n=name { $unit = $n.unit; } | w=program_word { $unit = $w.unit; } )?)
      ^(PARENT ( p=parent { $parents = $p.units; } )?)
    ;

// A subprogram named by a reserved word or a statement's keyword.
program_word returns [CodeUnit *unit]
@init { $unit = NULL; pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(LT(1)); }
    : ( RESERVED | KEY_DELETE | KEY_INSERT | KEY_UPDATE ) { $unit = oraw::unitFor(WS, node); }
    ;

// An identifier that is walked and not kept.
released_identifier
    : i=identifier { oraw::release(WS, $i.unit); }
    ;

// ---------------------------------------------------------------------------------------------------
// Stored programs and declarations

// The tree of a procedure or function: at the top level, declared in a section or defined in a type
// body. Everything below it is placed under the program.
create_stored_prog_statement[CodeUnit *holder] returns [ParameterCreateStmt *prog]
@init { $prog = NULL; }
    : ^(c=CREATE_STORED_PROC_STATEMENT s=SCOPE u=unit_name
        { $prog = oraw::newProgram(WS, $c, holder, $u.unit, $u.parents, $s, CreateStmtNone); }
        ( KEY_PROCEDURE { $prog->setCreateStmtType(CreateStmtProcedure); }
        | KEY_FUNCTION { $prog->setCreateStmtType(CreateStmtFunction); }
        )
        param_declaration[$prog]?
        return_type[$prog]?
        ( program_declarations[$prog]
          ( q=select_statement[$prog] { $prog->addStmt(oraw::claim(WS, $q.stmt)); } )?
          ( b=compound_statement[$prog] { $prog->addStmt(oraw::claim(WS, $b.block)); } )?
          ( f=flow_control_block[$prog] { $prog->addStmt(oraw::claim(WS, $f.block)); } )?
        )?
      )
    ;

// With no program (a cursor's parameters) the names are walked and nothing is kept.
param_declaration[ParameterCreateStmt *prog]
@init { pANTLR3_BASE_TREE typeText = NULL; }
    : LPAREN RPAREN
    | LPAREN
      ( { typeText = NULL; } i=identifier ( s=SCOPE { typeText = $s; } )?
        {
            if (prog)
                prog->addParameter(oraw::newVariable(WS, prog, $i.unit, typeText));
            else
                oraw::release(WS, $i.unit);
        }
      )+
      RPAREN
    ;

return_type[ParameterCreateStmt *prog]
@init { pANTLR3_BASE_TREE typeText = NULL; }
    : KEY_RETURN ( s=SCOPE { typeText = $s; } )?
      {
          const char *text = oraw::textOver(WS, typeText);
          prog->setReturnType(text ? text : "");
      }
    ;

// The IS or AS part of a program or package: its declarations, kept on the owner.
program_declarations[CompoundStmt *owner]
    : ^(KEY_AS declare_sections[owner])
    | ^(KEY_IS declare_sections[owner])
    ;

// Declarations one after another: an error stays inside its declaration.
declare_sections[CompoundStmt *owner]
@init { ANTLR3_MARKER end = 0; ANTLR3_UINT32 errors = 0; }
    : ( { end = oraw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        declare_section[owner]
        { oraw::keepErrorInside(RECOGNIZER, ISTREAM, end, errors); }
      )*
    ;

// One declaration; with no owner (a DECLARE whose block was not built) nothing is kept.
declare_section[CompoundStmt *owner]
@init { pANTLR3_BASE_TREE typeText = NULL; }
    : p=create_stored_prog_statement[owner] { if (owner) owner->addMethod(oraw::claim(WS, $p.prog)); }
    | c=cursor_declaration[owner]
      {
          if (owner) {
              owner->addVariable(oraw::claim(WS, $c.cursor));
              owner->addStmt(oraw::claim(WS, $c.query));
          }
      }
    | i=identifier ( s=SCOPE { typeText = $s; } )?
      {
          if (owner)
              owner->addVariable(oraw::newVariable(WS, owner, $i.unit, typeText));
          else
              oraw::release(WS, $i.unit);
      }
    ;

// The block comes first in the tree, its declarations after it.
declare_statement[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(d=KEY_DECLARE b=compound_statement[holder]
        {
            $block = $b.block;
            oraw::declareRange(WS, $block, $d);
        }
        declare_sections[$block]
      )
    ;

// The cursor is a variable whose type is the keyword as written; its query a statement of the owner.
cursor_declaration[CodeUnit *holder] returns [VariableInfo *cursor, CodeScope *query]
@init { $cursor = NULL; $query = NULL; }
    : ^(k=KEY_CURSOR i=identifier
        {
            $cursor = oraw::made(WS, oraw::newVariable(WS, holder, $i.unit, NULL));
            $cursor->setDataType(oraw::nodeText($k));
        }
        param_declaration[NULL]?
        ( KEY_IS ( q=select_statement[holder] { $query = $q.stmt; } )? )?
      )
    ;

// The cursor's name is not kept; the query is the statement.
open_for[CodeUnit *holder] returns [CodeScope *stmt]
@init { $stmt = NULL; }
    : ^(KEY_OPEN ( released_identifier | VARIABLE ) KEY_FOR ( q=select_statement[holder] { $stmt = $q.stmt; } )?)
    ;

// ---------------------------------------------------------------------------------------------------
// Blocks

// The block exists once its keyword matched: the first action runs when the keyword has children,
// the last one when it has none.
compound_statement[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(b=KEY_BEGIN { $block = oraw::rangedBlock(WS, $block, $b, holder); }
        statement_list[$block]
        ( KEY_EXCEPTION ( h=exception_handler[$block] { $block->addStmt(oraw::claim(WS, $h.handler)); } )* )?
      )
      { $block = oraw::rangedBlock(WS, $block, $b, holder); }
    ;

// The exception names are walked and not kept.
exception_handler[CodeUnit *holder] returns [CompoundStmt *handler]
@init { $handler = NULL; }
    : ^(w=KEY_WHEN { $handler = oraw::rangedBlock(WS, $handler, $w, holder); }
        ( {oraw::exceptionNameAhead(ISTREAM)}?=> released_identifier )*
        statement_list[$handler]
      )
      { $handler = oraw::rangedBlock(WS, $handler, $w, holder); }
    ;

// ---------------------------------------------------------------------------------------------------
// IF, CASE and loops: one block each, its range from the SCOPE node after it

flow_control_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; CompoundStmt *built = NULL; }
    : f=flow_control_block_[holder] { built = $f.block; } s=SCOPE
      {
          $block = built;
          oraw::setScopeRange(WS, built, $s);
      }
    ;

flow_control_block_[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ib=if_block[holder] { $block = $ib.block; }
    | cb=case_block[holder] { $block = $cb.block; }
    | lb=loop_block[holder] { $block = $lb.block; }
    | rb=repeat_block[holder] { $block = $rb.block; }
    | wb=while_block[holder] { $block = $wb.block; }
    | fb=for_block[holder] { $block = $fb.block; }
    ;

// The conditions are child scopes of the block; the branches' statements all go to its list.
if_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(i=KEY_IF { $block = oraw::block(WS, $block, $i, holder); }
        expr[$block]?
        ( KEY_THEN statement_list[$block] )?
        if_elseif_block[$block]*
        ( KEY_ELSE statement_list[$block] )?
      )
      { $block = oraw::block(WS, $block, $i, holder); }
    ;

if_elseif_block[CompoundStmt *block]
    : ^(KEY_ELSIF expr[block] KEY_THEN statement_list[block])
    ;

case_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(c=KEY_CASE { $block = oraw::block(WS, $block, $c, holder); }
        expr[$block]?
        case_when_block[$block]*
        ( KEY_ELSE statement_list[$block] )?
      )
      { $block = oraw::block(WS, $block, $c, holder); }
    ;

case_when_block[CompoundStmt *block]
    : ^(KEY_WHEN expr[block] statement_list[block])
    | KEY_WHEN
    ;

loop_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(l=KEY_LOOP { $block = oraw::block(WS, $block, $l, holder); } statement_list[$block])
      { $block = oraw::block(WS, $block, $l, holder); }
    ;

repeat_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(r=KEY_REPEAT { $block = oraw::block(WS, $block, $r, holder); }
        statement_list[$block]
        ( KEY_UNTIL expr[$block]? )?
      )
      { $block = oraw::block(WS, $block, $r, holder); }
    ;

while_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(w=KEY_WHILE { $block = oraw::block(WS, $block, $w, holder); }
        expr[$block]?
        ( KEY_LOOP statement_list[$block] )?
      )
      { $block = oraw::block(WS, $block, $w, holder); }
    ;

// The loop variable is the block's; what it runs over (a query, a range, a cursor) is bound to it.
for_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; VariableInfo *loopVariable = NULL; }
    : ^(f=KEY_FOR { $block = oraw::block(WS, $block, $f, holder); }
        ( (identifier)=> i=identifier
          {
              loopVariable = oraw::newVariable(WS, $block, $i.unit, NULL);
              $block->addVariable(loopVariable);
          }
        )?
        KEY_IN?
        ( e=expr[$block]
          {
              if (loopVariable && $e.info) {
                  $block->addExpr(oraw::claim(WS, $e.info));
                  $block->setExprsAlias(loopVariable);
              }
          }
        )?
        ( KEY_LOOP statement_list[$block] )?
      )
      { $block = oraw::block(WS, $block, $f, holder); }
    ;

// ---------------------------------------------------------------------------------------------------
// Packages, triggers, types

// Package spec and body alike; a body's initialisation block is its last statement.
create_package_statement[CodeUnit *holder] returns [ParameterCreateStmt *pkg]
@init { $pkg = NULL; }
    : ^(c=CREATE_PACKAGE_STATEMENT s=SCOPE KEY_PACKAGE KEY_BODY? u=unit_name
        { $pkg = oraw::newProgram(WS, $c, holder, $u.unit, $u.parents, $s, CreateStmtPackage); }
        program_declarations[$pkg]
        ( b=compound_statement[$pkg] { $pkg->addStmt(oraw::claim(WS, $b.block)); } )?
      )
    ;

// The correlation names are the trigger's variables; events, table and condition leave nothing.
create_trigger_statement[CodeUnit *holder] returns [ParameterCreateStmt *trigger]
@init { $trigger = NULL; }
    : ^(c=CREATE_TRIGGER_STATEMENT s=SCOPE KEY_TRIGGER u=unit_name
        { $trigger = oraw::newProgram(WS, $c, holder, $u.unit, $u.parents, $s, CreateStmtTrigger); }
        trigger_event_clause?
        trigger_on_clause?
        trigger_referencing_clause[$trigger]?
        ( ^(KEY_WHEN expr[NULL]) )?
        ( d=declare_statement[$trigger] { $trigger->addStmt(oraw::claim(WS, $d.block)); } )?
        ( b=compound_statement[$trigger] { $trigger->addStmt(oraw::claim(WS, $b.block)); } )?
        compound_trigger_block[$trigger]?
      )
    ;

trigger_event_clause
    : ^(KEY_FOR trigger_event_list?)
    | ^(KEY_BEFORE trigger_event_list?)
    | ^(KEY_AFTER trigger_event_list?)
    | ^(KEY_INSTEAD trigger_event_list?)
    ;

// DML events, or named database and DDL events of one or two words.
trigger_event_list
    : trigger_events ( KEY_OR trigger_events )*
    | released_identifier released_identifier? ( KEY_OR released_identifier released_identifier? )*
    ;

trigger_events
    : KEY_DELETE
    | KEY_INSERT
    | KEY_UPDATE ( KEY_OF expr[NULL]+ )?
    ;

trigger_on_clause
    : ^(KEY_ON ( (identifier KEY_TABLE)=> released_identifier KEY_TABLE released_identifier KEY_OF )?
        released_identifier+
      )
    ;

trigger_referencing_clause[ParameterCreateStmt *trigger]
    : ^(KEY_REFERENCING
        ( released_identifier n=name
          {
              if (trigger)
                  trigger->addVariable(oraw::newVariable(WS, trigger, $n.unit, NULL));
              else
                  oraw::release(WS, $n.unit);
          }
        )*
      )
    ;

// BEFORE and AFTER are names too: they begin a timing point only where its shape follows.
compound_trigger_block[ParameterCreateStmt *trigger]
    : ^(KEY_COMPOUND
        ( options { backtrack = false; } : {!oraw::timingPointAhead(INPUT->tnstream)}?=> declare_section[trigger] )*
        ( timing_point b=compound_statement[trigger] { trigger->addStmt(oraw::claim(WS, $b.block)); } )*
      )
    ;

timing_point
    : ( KEY_BEFORE | KEY_AFTER ) released_identifier KEY_ROW?
    ;

// Attributes are variables, method declarations methods.
create_type_statement[CodeUnit *holder] returns [ParameterCreateStmt *type]
@init { $type = NULL; }
    : ^(c=CREATE_TYPE_STATEMENT s=SCOPE KEY_TYPE u=unit_name
        { $type = oraw::newProgram(WS, $c, holder, $u.unit, $u.parents, $s, CreateStmtTypeOrBody); }
        ( LPAREN declare_sections[$type] RPAREN )?
      )
    ;

create_type_body_statement[CodeUnit *holder] returns [ParameterCreateStmt *type]
@init { $type = NULL; }
    : ^(c=CREATE_TYPE_BODY_STATEMENT s=SCOPE KEY_TYPE KEY_BODY u=unit_name
        { $type = oraw::newProgram(WS, $c, holder, $u.unit, $u.parents, $s, CreateStmtTypeOrBody); }
        ( ^(KEY_IS type_body_members[$type]) | ^(KEY_AS type_body_members[$type]) )
      )
    ;

type_body_members[CompoundStmt *body]
@init { ANTLR3_MARKER end = 0; ANTLR3_UINT32 errors = 0; }
    : ( { end = oraw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        p=create_stored_prog_statement[body]
        {
            oraw::keepErrorInside(RECOGNIZER, ISTREAM, end, errors);
            body->addMethod(oraw::claim(WS, $p.prog));
        }
      )*
    ;

// ---------------------------------------------------------------------------------------------------
// Views and tables: only their queries are kept

// A view whose AS has nothing after it comes without a query.
create_view_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_VIEW_STATEMENT SCOPE KEY_MATERIALIZED? KEY_VIEW u=unit_name { oraw::releaseName(WS, $u.unit, $u.parents); }
        ( LPAREN ( n=name { oraw::release(WS, $n.unit); } )* RPAREN )?
        ( q=select_statement[holder] { $stmt = $q.stmt; } )?
      )
    ;

create_table_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_TABLE_STATEMENT SCOPE KEY_TABLE u=unit_name { oraw::releaseName(WS, $u.unit, $u.parents); }
        ( q=select_statement[holder] { $stmt = $q.stmt; } )?
      )
    ;

// ---------------------------------------------------------------------------------------------------
// INSERT, UPDATE, DELETE: one scope each, its targets FROM objects, its expressions select objects

insert_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(i=KEY_INSERT { $stmt = oraw::dmlScope(WS, $stmt, $i, holder); }
        insert_into_values_clause[$stmt]*
        insert_when_clause[$stmt]*
        insert_else_clause[$stmt]?
        ( q=select_statement[$stmt] { $stmt->addSelectObject(oraw::claim(WS, $q.stmt)); } )?
        returning_clause[$stmt]?
      )
      {
          $stmt = oraw::dmlScope(WS, $stmt, $i, holder);
          oraw::lastIntoTargetRange(WS, $stmt);
      }
    ;

insert_into_values_clause[SelectStmt *stmt]
    : ^(i=KEY_INTO ( s=subquery_ref[stmt] { stmt->addFromObject(oraw::claim(WS, $s.stmt)); } )?
        ( t=table_ref[stmt] { stmt->addFromObject(oraw::claim(WS, $t.unit)); } )?
      )
      { oraw::insertTargetRange(WS, stmt, $i, static_cast<pANTLR3_BASE_TREE>(LT(1))); }
      ( ^(KEY_VALUES ( e=expr[stmt] { stmt->addSelectObject(oraw::claim(WS, $e.info)); } )+) )?
    ;

insert_when_clause[SelectStmt *stmt]
    : ^(KEY_WHEN ( e=expr[stmt] { stmt->addSelectObject(oraw::claim(WS, $e.info)); } )?
        KEY_THEN insert_into_values_clause[stmt]?
      )
    ;

insert_else_clause[SelectStmt *stmt]
    : ^(KEY_ELSE insert_into_values_clause[stmt]*)
    ;

update_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(u=KEY_UPDATE { $stmt = oraw::dmlScope(WS, $stmt, $u, holder); }
        dml_target[$stmt]
        { oraw::targetRange(WS, $stmt, $u, static_cast<pANTLR3_BASE_TREE>(LT(1))); }
        update_set_clause[$stmt]?
        where_clause[$stmt]?
        returning_clause[$stmt]?
      )
      {
          oraw::childlessTargetRange(WS, $stmt, $u);
          $stmt = oraw::dmlScope(WS, $stmt, $u, holder);
      }
    ;

// The SET target's name is not kept.
update_set_clause[SelectStmt *stmt]
    : ^(KEY_SET
        ( (alias)=> a=alias { oraw::release(WS, $a.unit); } )?
        ( (EQUAL)=> EQUAL )?
        ( (COLLECTED_SELECT_STATEMENT)=> q=select_statement[stmt] { stmt->addSelectObject(oraw::claim(WS, $q.stmt)); } )?
        select_items[stmt]
      )
    ;

delete_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(d=KEY_DELETE { $stmt = oraw::dmlScope(WS, $stmt, $d, holder); }
        dml_target[$stmt]
        { oraw::targetRange(WS, $stmt, $d, static_cast<pANTLR3_BASE_TREE>(LT(1))); }
        where_clause[$stmt]?
        returning_clause[$stmt]?
      )
      {
          oraw::childlessTargetRange(WS, $stmt, $d);
          $stmt = oraw::dmlScope(WS, $stmt, $d, holder);
      }
    ;

// An inline view, then a table, as the target of UPDATE or DELETE.
dml_target[SelectStmt *stmt]
    : ( s=subquery_ref[stmt] { stmt->addFromObject(oraw::claim(WS, $s.stmt)); } )?
      ( t=table_ref[stmt] { stmt->addFromObject(oraw::claim(WS, $t.unit)); } )?
    ;

returning_clause[SelectStmt *stmt]
    : ^(KEY_RETURN select_items[stmt])
    | ^(KEY_RETURNING select_items[stmt])
    ;

select_items[SelectStmt *stmt]
    : ( e=expr[stmt] { stmt->addSelectObject(oraw::claim(WS, $e.info)); } )*
    ;

// ---------------------------------------------------------------------------------------------------
// Queries

select_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(c=COLLECTED_SELECT_STATEMENT s=SCOPE
        {
            $stmt = oraw::made(WS, new SelectStmt($c, holder, true));
            oraw::setScopeRange(WS, $stmt, $s);
        }
        with_clause[$stmt]?
        ( (COLLECTED_SELECT_STATEMENT)=> n=select_statement[$stmt] { $stmt->addSelectObject(oraw::claim(WS, $n.stmt)); }
        | (SELECT_STATEMENT)=> b=select_statement_one[$stmt] { $stmt->addSelectObject(oraw::claim(WS, $b.stmt)); }
        )*
      )
    ;

select_statement_one[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(b=SELECT_STATEMENT s=SCOPE
        {
            $stmt = oraw::made(WS, new SelectStmt($b, holder, false));
            oraw::setScopeRange(WS, $stmt, $s);
        }
        select_clause[$stmt]
        into_clause?
        ( from_clause[$stmt]
          where_clause[$stmt]?
          hierarchical_query_clause?
          group_by_clause[$stmt]?
          having_clause[$stmt]?
          model_clause?
        )?
        order_by_clause[$stmt]?
      )
    ;

with_clause[SelectStmt *stmt]
    : ^(KEY_WITH ( q=with_query[stmt] { stmt->addFromObject(oraw::claim(WS, $q.query)); } )+ )
    | KEY_WITH
    ;

with_query[SelectStmt *stmt] returns [SelectStmt *query]
@init {
    $query = NULL;
    SelectStmt *sub = NULL;
    CodeUnit *queryName = NULL;
    uint64_t begin = 0;
    uint64_t end = 0;
}
    : ^(SUBQUERY l=LPAREN { begin = oraw::startOf($l); }
        ^(NAME s=select_statement[stmt] { sub = $s.stmt; })
        r=RPAREN { end = oraw::stopOf($r); }
        ^(ALIAS n=name { queryName = $n.unit; })
        with_query_column_alias?
      )
      {
          if (sub) {
              oraw::giveAlias(WS, sub, queryName);
              sub->beginPos = begin;
              sub->endPos = end;
              $query = sub;
          }
      }
    ;

// The column names of a WITH query are not kept.
with_query_column_alias
    : ( n=name { oraw::release(WS, $n.unit); } )+
    ;

// ---------------------------------------------------------------------------------------------------
// Select list

select_clause[SelectStmt *stmt]
    : ^(KEY_SELECT select_opt* select_expr[stmt]*)
    ;

select_opt
    : KEY_ALL | KEY_DISTINCT | KEY_UNIQUE
    ;

select_expr[SelectStmt *stmt]
    : c=column_ref[stmt] { stmt->addSelectObject(oraw::claim(WS, $c.column)); }
    | s=subquery_ref[stmt] { stmt->addSelectObject(oraw::claim(WS, $s.stmt)); }
    | e=expr_ref[stmt] { stmt->addSelectObject(oraw::claim(WS, $e.info)); }
    ;

column_ref[CodeUnit *holder] returns [ColumnInfo *column]
@init {
    $column = NULL;
    CodeUnit *columnName = NULL;
    OraUnitList *parents = NULL;
    CodeUnit *columnAlias = NULL;
}
    : ^(c=COLUMN ^(NAME n=name { columnName = $n.unit; })
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        ^(ALIAS ( a=alias { columnAlias = $a.unit; } )?)
      )
      {
          $column = oraw::made(WS, new ColumnInfo($c, holder, oraw::claim(WS, columnName),
                                                  oraw::claimList(WS, parents), oraw::claim(WS, columnAlias)));
          parents = NULL;
      }
    | ^(c=COLUMN ^(NAME star=ASTERISK) ^(PARENT ( p=parent { parents = $p.units; } )?) ALIAS)
      {
          $column = oraw::made(WS, new ColumnInfo($c, holder, new CodeUnit($star), oraw::claimList(WS, parents),
                                                  NULL));
          parents = NULL;
      }
    ;
    finally { if (LIVE) oraw::releaseList(WS, parents); }

// ---------------------------------------------------------------------------------------------------
// FROM and joins

from_clause[SelectStmt *stmt]
@init { uint64_t begin = 0; uint64_t end = 0; }
    : ^(f=KEY_FROM
        {
            oraw::fromRange(WS, $f, begin, end);
            stmt->fromBeginPos = begin;
            stmt->fromEndPos = end;
        }
        c=from_comma[stmt] { stmt->addFromObject(oraw::claim(WS, $c.unit)); }
      )
    | f=KEY_FROM
      {
          oraw::fromRange(WS, $f, begin, end);
          stmt->fromBeginPos = begin;
          stmt->fromEndPos = end;
      }
    ;

from_comma[CodeUnit *holder] returns [CodeUnit *unit]
@init { $unit = NULL; OraUnitList elements; }
    : ^(c=COMMA ( e=from_comma_elem[holder] { elements.push_back($e.unit); } )+ ( COMMA { elements.push_back(NULL); } )? )
      { $unit = oraw::foldCommaJoin(WS, $c, holder, elements); }
    | e=from_comma_elem[holder] { $unit = $e.unit; }
    ;

from_comma_elem[CodeUnit *holder] returns [CodeUnit *unit]
@init {
    $unit = NULL;
    CodeUnit *inner = NULL;
    CodeUnit *listAlias = NULL;
}
    : LPAREN c=from_comma[holder] { inner = $c.unit; } RPAREN
      ( {oraw::parenListAlias(LA(1), LA(2))}?=> a=alias { listAlias = $a.unit; } )?
      {
          $unit = inner;
          if (inner && listAlias)
              oraw::giveAlias(WS, static_cast<CodeObj *>(inner), listAlias);
      }
    // A join and the joins down its left operands, in one frame. unit: the rule's own return variable,
    // which a predicate cannot name as an attribute.
    | j=KEY_JOIN {} {walkers::joinChain<OraJoinWalk>(ctx, holder, $j, &unit)}?
    | tr=table_ref[holder] { $unit = $tr.unit; }
    | s=subquery_ref[holder] { $unit = $s.stmt; }
    ;

from_join_type returns [JoinType *kinds]
@init { $kinds = LIVE ? new JoinType() : NULL; }
    : KEY_INNER { $kinds->set(1); }
    | KEY_CROSS { $kinds->set(7); }
    | KEY_NATURAL ( KEY_INNER { $kinds->set(1); } | outer_join_type[$kinds] )? { $kinds->set(5); }
    | outer_join_type[$kinds]
    ;

outer_join_type[JoinType *kinds]
    : KEY_FULL { kinds->set(8); } ( KEY_OUTER { kinds->set(2); } )?
    | KEY_LEFT { kinds->set(3); } ( KEY_OUTER { kinds->set(2); } )?
    | KEY_RIGHT { kinds->set(4); } ( KEY_OUTER { kinds->set(2); } )?
    ;

join_partition
    : ^(KEY_PARTITION expr[NULL]+)
    ;

join_condition[CodeUnit *holder] returns [ExprInfo *on, OraColumnList *columns, uint64_t begin, uint64_t end]
@init { $on = NULL; $columns = NULL; $begin = 0; $end = ~uint64_t{0}; }
    : ^(o=KEY_ON { oraw::rangeOf(WS, $o, $begin, $end); } e=expr_ref[holder] { $on = $e.info; })
    | ^(u=KEY_USING { oraw::rangeOf(WS, $u, $begin, $end); $columns = new OraColumnList; }
        ( c=column_ref[holder] { if ($c.column) $columns->push_back($c.column); } )+
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Table references

table_ref[CodeUnit *holder] returns [CodeUnit *unit]
@init {
    $unit = NULL;
    CodeUnit *tableName = NULL;
    OraUnitList *parents = NULL;
    CodeUnit *tableAlias = NULL;
    pANTLR3_BASE_TREE link = NULL;
    SelectStmt *sub = NULL;
}
    : ^(t=TABLE ^(NAME n=name { tableName = $n.unit; })
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        ^(DBLINK ( v=VARIABLE { link = $v; } )?)
        ^(ALIAS ( a=alias { tableAlias = $a.unit; } )?)
      )
      {
          $unit = oraw::made(WS, new TableInfo($t, holder, oraw::claim(WS, tableName), oraw::claimList(WS, parents),
                                               oraw::claim(WS, tableAlias), new CodeUnit(link)));
          parents = NULL;
      }
    | ^(t=TABLE KEY_TABLE LPAREN ( s=select_statement[holder] { sub = $s.stmt; } )? RPAREN
        ( LPAREN PLUS RPAREN )?
        ^(ALIAS ( a=alias { tableAlias = $a.unit; } )?)
      )
      {
          if (sub) {
              oraw::giveAlias(WS, sub, tableAlias);
              $unit = sub;
          }
      }
    ;
    finally { if (LIVE) oraw::releaseList(WS, parents); }

subquery_ref[CodeUnit *holder] returns [SelectStmt *stmt]
@init {
    $stmt = NULL;
    SelectStmt *sub = NULL;
    CodeUnit *subAlias = NULL;
    uint64_t begin = 0;
    uint64_t end = ~uint64_t{0};
}
    : ^(SUBQUERY l=LPAREN { begin = oraw::startOf($l); }
        ^(NAME s=select_statement[holder] { sub = $s.stmt; })
        r=RPAREN { end = oraw::stopOf($r); }
        ^(ALIAS ( a=alias { subAlias = $a.unit; } )?)
      )
      {
          if (sub) {
              sub->setHolder(holder);
              oraw::giveAlias(WS, sub, subAlias);
              sub->beginPos = begin;
              sub->endPos = end;
              $stmt = sub;
          }
      }
    ;

expr_ref[CodeUnit *holder] returns [ExprInfo *info]
@init {
    $info = NULL;
    ExprInfo *scope = NULL;
    CodeUnit *implicitAlias = NULL;
    CodeUnit *exprAlias = NULL;
}
    : ^(x=EXPRESSION ( e=expr[holder] { scope = $e.info; implicitAlias = $e.implicitAlias; } )?
        ^(ALIAS ( a=alias { exprAlias = $a.unit; } )?)
      )
      {
          if (scope) {
              scope->setNode($x);
              oraw::giveAlias(WS, scope, exprAlias ? exprAlias : implicitAlias);
              $info = scope;
          }
      }
    ;

// ---------------------------------------------------------------------------------------------------
// WHERE, GROUP BY, HAVING, ORDER BY

where_clause[SelectStmt *stmt]
    : ^(KEY_WHERE where_expr[stmt])
    | KEY_WHERE
    ;

where_expr[SelectStmt *stmt]
    : e=expr[stmt] { if (stmt) stmt->setWhereExpr(oraw::claim(WS, $e.info)); }
    ;

// The list goes to the block before the closing match, so that its scopes stay owned when that fails.
group_by_clause[SelectStmt *stmt]
    : ^(KEY_GROUP l=expr_order_list[stmt] { if (stmt) stmt->setGroupByObjects(oraw::claimList(WS, $l.list)); })
    | KEY_GROUP
    ;

expr_order_list[SelectStmt *stmt] returns [OraUnitList *list]
@init { $list = LIVE && stmt ? new OraUnitList : NULL; }
    : ( e=expr[stmt]
        ( (expr_order_opt)=> expr_order_opt )?
        ( (expr_nulls_order_opt)=> expr_nulls_order_opt )?
        { if ($list) $list->push_back($e.info); }
      )+
    ;

expr_order_opt
    : KEY_ASC | KEY_DESC
    ;

expr_nulls_order_opt
    : KEY_NULLS ( KEY_FIRST | KEY_LAST )
    ;

having_clause[SelectStmt *stmt]
    : ^(KEY_HAVING having_expr[stmt])
    | KEY_HAVING
    ;

having_expr[SelectStmt *stmt]
    : e=expr[stmt] { if (stmt) stmt->setHavingExpr(oraw::claim(WS, $e.info)); }
    ;

order_by_clause[SelectStmt *stmt]
    : ^(KEY_ORDER l=expr_order_list[stmt] { if (stmt) stmt->setOrderByObjects(oraw::claimList(WS, $l.list)); })
    | KEY_ORDER
    ;

// ---------------------------------------------------------------------------------------------------
// INTO, CONNECT BY, MODEL: matched, nothing kept

into_clause
    : ^(KEY_INTO ( KEY_BULK KEY_COLLECT )? name*)
    ;

hierarchical_query_clause
    : KEY_CONNECT KEY_BY
    | KEY_START KEY_WITH
    ;

model_clause
    : KEY_MODEL
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions

expr[CodeUnit *holder] returns [ExprInfo *info, CodeUnit *implicitAlias]
@init {
    $info = LIVE && holder ? oraw::made(WS, new ExprInfo(NULL, holder)) : NULL;
    $implicitAlias = NULL;
}
    : l=expr_oper_list[$info] s=SCOPE
      {
          if ($info) {
              oraw::setScopeRange(WS, $info, $s);
              if (oraw::aliasFlag($s))
                  $implicitAlias = $l.lastName;
          }
      }
    ;

// A leading operator (a sign) may stand before the first element; any element may follow without one
// (an alias after "-1", a type test's words).
expr_oper_list[ExprInfo *info] returns [CodeUnit *lastName]
@init { $lastName = NULL; }
    : ( (expr_oper expr_elem[NULL])=> expr_oper )? e=expr_elem[info] { if (info) info->addExprObject(oraw::claim(WS, $e.unit)); }
      ( ( ((expr_oper)=> expr_oper)? expr_elem[NULL] )=> ((expr_oper)=> expr_oper)? n=expr_elem[info]
        {
            if (info)
                info->addExprObject(oraw::claim(WS, $n.unit));
            $lastName = $n.nameUnit;
        }
      )*
    ;

expr_list_in_paren[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = LIVE && holder ? oraw::made(WS, new ExprInfo(NULL, holder)) : NULL; }
    : ( e=expr[$info] { if ($info) $info->addExprObject(oraw::claim(WS, $e.info)); } )+
      s=SCOPE { oraw::setScopeRange(WS, $info, $s); }
    ;

// What a predicate learnt about an element is kept, so that the predicates of nested operators and
// sub-queries walk each element once, not once per level.
expr_elem[ExprInfo *info] returns [CodeUnit *unit, CodeUnit *nameUnit]
options { memoize = true; }
@init { $unit = NULL; $nameUnit = NULL; }
    : ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) e=expr_elem[info] { $unit = $e.unit; }
    | s=select_statement[info] { $unit = $s.stmt; }
    | LPAREN ( l=expr_list_in_paren[info] { $unit = $l.info; } )? RPAREN
    | ^(IN_EXPR_LIST l=expr_list_in_paren[info] { $unit = $l.info; })
    | f=func_ref[info] { $unit = $f.info; }
    | c=case_expr[info] { $unit = $c.info; }
    | ^(NAME n=name) ^(PARENT ( p=parent { oraw::releaseList(WS, $p.units); } )?)
      ( {LA(1) == LPAREN && LA(2) == PLUS && LA(3) == RPAREN}?=> LPAREN PLUS RPAREN )?
      { $nameUnit = $n.unit; }
    | p=parent { oraw::releaseList(WS, $p.units); }
    | VARIABLE
    | ( (STRING)=> STRING )+
    | INTEGER | FLOAT | KEY_NOT | KEY_AND | KEY_OR | KEY_BETWEEN | KEY_IS | KEY_AS | KEY_BY | KEY_ASC | KEY_DESC
    | KEY_ORDER | KEY_ALL | KEY_DISTINCT | KEY_UNIQUE | KEY_FROM | KEY_OF | KEY_SET | KEY_ROW
    | ( (RESERVED)=> RESERVED )+
    | ASTERISK
    ;

expr_oper
    : EQUAL | ASTERISK | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR
    | LESS | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT | RANGE | EXPO
    ;

// ---------------------------------------------------------------------------------------------------
// CASE and function calls

case_expr[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = LIVE && holder ? oraw::made(WS, new ExprInfo(NULL, holder)) : NULL; }
    : ^(c=KEY_CASE { oraw::setRange(WS, $info, $c); }
        ( e=expr[$info] { if ($info) $info->addExprObject(oraw::claim(WS, $e.info)); } )?
        ( w=case_expr_when[$info] { if ($info) $info->addExprObject(oraw::claim(WS, $w.info)); } )*
        ( KEY_ELSE x=expr[$info] { if ($info) $info->addExprObject(oraw::claim(WS, $x.info)); } )?
      )
    ;

case_expr_when[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = LIVE && holder ? oraw::made(WS, new ExprInfo(NULL, holder)) : NULL; }
    : ^(w=KEY_WHEN { oraw::setRange(WS, $info, $w); }
        e=expr[$info] { if ($info) $info->addExprObject(oraw::claim(WS, $e.info)); }
        ( KEY_THEN t=expr[$info] { if ($info) $info->addExprObject(oraw::claim(WS, $t.info)); } )?
      )
    ;

// The function's name is not kept; its qualifiers go at once.
func_ref[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = NULL; }
    : ^(FUNCTION ^(NAME name) ^(PARENT ( p=parent { oraw::releaseList(WS, $p.units); } )?))
      f=func_param[holder] { $info = $f.info; }
    | ^(FUNCTION ^(NAME RESERVED) PARENT) f=func_param[holder] { $info = $f.info; }
    ;

func_param[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = NULL; }
    : LPAREN ( l=expr_list_in_paren[holder] { $info = $l.info; } )? RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// Names

name returns [CodeUnit *unit]
@init { $unit = NULL; }
    : i=identifier { $unit = $i.unit; }
    ;

parent returns [OraUnitList *units]
@init { $units = NULL; }
    : ( (identifier)=> i=identifier { appendTo($units, $i.unit); } )+
    ;

alias returns [CodeUnit *unit]
@init { $unit = NULL; }
    : i=identifier { $unit = $i.unit; }
    ;

identifier returns [CodeUnit *unit]
@init { $unit = NULL; pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(LT(1)); }
    : ( KEY_REPLACE | KEY_PROCEDURE | KEY_FUNCTION | KEY_PRAGMA | KEY_DECLARE | KEY_CURSOR | KEY_TYPE | KEY_SUBTYPE
      | KEY_OPEN | KEY_USING | KEY_BEGIN | KEY_EXCEPTION | KEY_END | IDENT | KEY_IF | KEY_ELSIF | KEY_REPEAT
      | KEY_UNTIL | KEY_WHILE | KEY_PACKAGE | KEY_BODY | KEY_BEFORE | KEY_AFTER | KEY_INSTEAD | KEY_REFERENCING
      | KEY_COMPOUND | KEY_OVERRIDING | KEY_FINAL | KEY_INSTANTIABLE | KEY_MEMBER | KEY_STATIC | KEY_CONSTRUCTOR
      | KEY_MAP | KEY_NO | KEY_FORCE | KEY_EDITIONING | KEY_MATERIALIZED | KEY_GLOBAL | KEY_TEMPORARY | KEY_FIRST
      | KEY_ONLY | KEY_JOIN | KEY_INNER | KEY_CROSS | KEY_NATURAL | KEY_FULL | KEY_LEFT | KEY_RIGHT | KEY_OUTER
      | KEY_PARTITION | KEY_SUBPARTITION | KEY_SAMPLE | KEY_VERSIONS | KEY_SCN | KEY_TIMESTAMP | KEY_NULLS | KEY_LAST
      | KEY_SIBLINGS | KEY_COLLECT | KEY_DO | KEY_OUT
      )
      { $unit = oraw::unitFor(WS, node); }
    ;
