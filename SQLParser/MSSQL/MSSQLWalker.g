// Builds the engine's code model from the SQL Server parser's syntax trees: queries as collected SELECT
// scopes with their members, common table expressions, select lists and TOP, FROM lists with joins and
// APPLY, named tables, table-valued functions, OPENXML and VALUES row sets, PIVOT and UNPIVOT, the
// clauses after FROM and every expression with its calls, CASE branches and sub-queries, each scope with
// the range that finds it at a caret; blocks, IF and WHILE, DECLARE, SET and RETURN, procedures,
// functions, triggers and views, INSERT, UPDATE, DELETE and MERGE with OUTPUT. Errors are never shown: a
// rule that fails keeps what it built, recovers and returns.
tree grammar MSSQLWalker;

options {
    language = C;
    tokenVocab = MSSQLVocab;
    ASTLabelType = pANTLR3_BASE_TREE;
    backtrack = true;
}

@includes {
#include "SQLParser/MSSQL/MSSQLWalkerSupport.h"
}

@context {
    WalkState *walkState;
}

@apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
    RECOGNIZER->getMissingSymbol = CustomGetMissingSymbol;
}

@members {
#define WALK (ctx->walkState)
#define LIVE (BACKTRACKING == 0)
#define KPARSER (static_cast<KParser *>(RECOGNIZER->state->userp))
// The runtime's tree-parser template uses this for memoized rules without defining it.
#ifndef MEMOIZE
#define MEMOIZE(ri, si) RECOGNIZER->memoize(RECOGNIZER, ri, si)
#endif


// A chain of joins through the walker's own rules (walkers::walkJoinChain).
struct MsJoinWalk
{
    KGS_JOIN_CHAIN_WALK(pMSSQLWalker, KEY_JOIN, WALK, KEY_APPLY)
    bool typeAhead()
    {
        const ANTLR3_UINT32 t = LA(1);
        return t == KEY_INNER || t == KEY_CROSS || t == KEY_OUTER || t == KEY_FULL || t == KEY_LEFT ||
               t == KEY_RIGHT;
    }
    JoinType *type() { return ctx->from_join_type(ctx); }
    CodeUnit *operand() { return ctx->from_comma(ctx, holder); }
    void between() {}
    walkers::JoinCondition condition()
    {
        const MSSQLWalker_join_condition_return c = ctx->join_condition(ctx, holder);
        return {c.onExpr, c.columnList, c.onBeginPos, c.onEndPos};
    }
};
}

// ---------------------------------------------------------------------------------------------------
// Statements

// A statement whose walk met an error goes on at the next statement: the runtime's recovery may stop
// inside its tree or run past its end. Nodes after the last statement are left alone.
statements[KParser *engine]
@init {
    RECOGNIZER->state->userp = engine;
    ANTLR3_MARKER end = 0;
    ANTLR3_UINT32 errors = 0;
}
    : ( { end = msw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        s=statement[NULL]
        {
            if (RECOGNIZER->state->errorCount != errors)
                ISTREAM->seek(ISTREAM, end);
            walkers::handOver(WALK, KPARSER, $s.value);
        }
      )+
    ;

statement[CodeUnit *holder] returns [CodeScope *value]
@init { $value = NULL; }
    : fb=flow_control_block[holder] { $value = $fb.value; }
    | cs=compound_statement[holder] { $value = $cs.value; }
    | ss=select_statement[holder] { $value = $ss.value; }
    | is=insert_statement[holder] { $value = $is.value; }
    | us=update_statement[holder] { $value = $us.value; }
    | de=delete_statement[holder] { $value = $de.value; }
    | ms=merge_statement[holder] { $value = $ms.value; }
    | cp=create_stored_prog_statement[holder] { $value = $cp.value; }
    | ct=create_trigger_statement[holder] { $value = $ct.value; }
    | cv=create_view_statement[holder] { $value = $cv.value; }
    | rs=return_statement[holder] { $value = $rs.value; }
    | ds=declare_statement[holder] { $value = $ds.value; }
    | st=set_statement[holder] { $value = $st.value; }
    ;

// A block holds the scopes of its statements; TRY and CATCH parts go to one list, in text order.
compound_statement[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; }
    : ^(b=KEY_BEGIN { $value = msw::newBlock(WALK, $b, holder); }
        KEY_TRY?
        ( s=statement[$value] { if ($value) $value->addStmt(walkers::claim(WALK, $s.value)); } )*
        ( ^(KEY_CATCH ( c=statement[$value] { if ($value) $value->addStmt(walkers::claim(WALK, $c.value)); } )*) )?
      )
    ;

// The block takes its range from the SCOPE leaf after the statement, once its subtree is walked.
flow_control_block[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; }
    : b=flow_control_block_[holder] s=SCOPE
      {
          $value = $b.value;
          msw::setScopeRange(WALK, $value, $s);
      }
    ;

flow_control_block_[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; }
    : i=if_block[holder] { $value = $i.value; }
    | w=while_block[holder] { $value = $w.value; }
    ;

// The branches' statements in the block's list, THEN first; the condition's scopes under the block.
if_block[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; }
    : ^(i=KEY_IF { $value = walkers::made(WALK, new CompoundStmt($i, holder)); }
        expr[$value]?
        ^(SUB_STATEMENT ( s=statement[$value] { if ($value) $value->addStmt(walkers::claim(WALK, $s.value)); } )?)
        ^(SUB_STATEMENT KEY_ELSE? ( e=statement[$value] { if ($value) $value->addStmt(walkers::claim(WALK, $e.value)); } )?)
      )
    ;

while_block[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; }
    : ^(w=KEY_WHILE { $value = walkers::made(WALK, new CompoundStmt($w, holder)); }
        expr[$value]?
        ^(SUB_STATEMENT ( s=statement[$value] { if ($value) $value->addStmt(walkers::claim(WALK, $s.value)); } )?)
      )
    ;

// A value's scope stands under the block; a query goes to its list.
return_statement[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; }
    : ^(r=KEY_RETURN { $value = msw::newBlock(WALK, $r, holder); }
        expr[$value]?
        ^(SUB_STATEMENT ( q=select_statement[$value] { if ($value) $value->addStmt(walkers::claim(WALK, $q.value)); } )?)
      )
    ;

// Variables and cursors join the block or stored program that encloses the DECLARE; only at the top
// level or under another statement the DECLARE makes a block of its own, which it hands on.
declare_statement[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; CodeUnit *current = holder; }
    : ^(d=KEY_DECLARE
        ( i=identifier
          {
              CompoundStmt *target = msw::declareTarget(WALK, $d, holder, $value);
              current = $value ? $value : holder;
              target->addVariable(new VariableInfo($d, target, walkers::claim(WALK, $i.value)));
          }
          ( q=select_statement[current]
            {
                CompoundStmt *target = msw::declareTarget(WALK, $d, holder, $value);
                current = $value ? $value : holder;
                target->addStmt(walkers::claim(WALK, $q.value));
            }
          )?
        )*
      )
    ;

set_statement[CodeUnit *holder] returns [CompoundStmt *value]
@init { $value = NULL; }
    : ^(s=KEY_SET { $value = msw::newBlock(WALK, $s, holder); }
        expr[$value]?
        ^(SUB_STATEMENT KEY_FOR? ( q=select_statement[$value] { if ($value) $value->addStmt(walkers::claim(WALK, $q.value)); } )?)
      )
    ;

// A procedure or function: its name, parameters with their type texts, return type and body statements.
create_stored_prog_statement[CodeUnit *holder] returns [ParameterCreateStmt *value]
@init {
    $value = NULL;
    CodeUnit *programName = NULL;
    WalkUnitList *parents = NULL;
}
    : ^(c=CREATE_STORED_PROC_STATEMENT s=SCOPE
        ^(NAME ( n=name { programName = $n.value; } )?)
        ^(PARENT ( p=parent { parents = $p.value; } )?)
        {
            $value = walkers::made(WALK, new ParameterCreateStmt($c, holder, walkers::claim(WALK, programName),
                                                                 walkers::claimList(WALK, parents)));
            parents = NULL;
            msw::setScopeRange(WALK, $value, $s);
        }
        ( ( KEY_PROC | KEY_PROCEDURE ) { $value->setCreateStmtType(CreateStmtProcedure); }
        | KEY_FUNCTION { $value->setCreateStmtType(CreateStmtFunction); }
        )
        param_declaration[$value]?
        return_type[$value]?
        ( b=statement[$value] { $value->addStmt(walkers::claim(WALK, $b.value)); } )*
      )
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// Each parameter's type text runs over the range leaf after its name, when it has one of its own.
param_declaration[ParameterCreateStmt *program]
@init { pANTLR3_BASE_TREE typeRange = NULL; }
    : LPAREN
      ( { typeRange = NULL; } i=identifier ( t=SCOPE { typeRange = $t; } )?
        { msw::addParameter(WALK, program, $i.value, typeRange); }
      )+
      RPAREN
    | LPAREN RPAREN
    ;

// An empty or one-character type gives the empty text; a RETURNS without children none.
return_type[ParameterCreateStmt *program]
@init { bool typed = false; }
    : ^(KEY_RETURNS { typed = LA(1) == ANTLR3_TOKEN_DOWN; }
        ( t=SCOPE )?
        {
            if (program && typed) {
                const char *text = msw::rangeText(WALK, $t);
                program->setReturnType(text ? text : "");
            }
        }
      )
    ;

// A trigger: a stored program of kind 5 with its name and body; its target and events leave no trace.
create_trigger_statement[CodeUnit *holder] returns [ParameterCreateStmt *value]
@init {
    $value = NULL;
    CodeUnit *triggerName = NULL;
    WalkUnitList *parents = NULL;
}
    : ^(c=CREATE_TRIGGER_STATEMENT s=SCOPE KEY_TRIGGER
        ^(NAME ( n=name { triggerName = $n.value; } )?)
        ^(PARENT ( p=parent { parents = $p.value; } )?)
        {
            $value = walkers::made(WALK, new ParameterCreateStmt($c, holder, walkers::claim(WALK, triggerName),
                                                                 walkers::claimList(WALK, parents)));
            parents = NULL;
            $value->setCreateStmtType(CreateStmtTrigger);
            msw::setScopeRange(WALK, $value, $s);
        }
        trigger_on_clause
        trigger_event_clause?
        ( b=statement[$value] { $value->addStmt(walkers::claim(WALK, $b.value)); } )*
      )
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// The target's units go at once: their leaves no longer lead to them.
trigger_on_clause
    : ^(KEY_ON KEY_DATABASE? KEY_ALL? ( (parent)=> p=parent { walkers::releaseList(WALK, $p.value); } )?)
    ;

// An event written as a name makes a unit that stays the walk's.
trigger_event_clause
    : ^(KEY_FOR ( KEY_INSERT | KEY_UPDATE | KEY_DELETE | identifier )*)
    | ^(KEY_AFTER ( KEY_INSERT | KEY_UPDATE | KEY_DELETE | identifier )*)
    | ^(KEY_INSTEAD ( KEY_INSERT | KEY_UPDATE | KEY_DELETE | identifier )*)
    ;

// A view is its query; its name, qualifiers and column names leave no trace.
create_view_statement[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(CREATE_VIEW_STATEMENT SCOPE KEY_VIEW
        ^(NAME name?)
        ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.value); } )?)
        ( LPAREN name* RPAREN )?
        q=select_statement[holder] { $value = $q.value; }
      )
    ;

// The target is the statement's FROM object after its common table expressions; OUTPUT items come
// before the source query among its select objects.
insert_statement[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(i=KEY_INSERT { $value = msw::newStatement(WALK, $i, holder); }
        with_clause[$value]?
        top_clause[$value]?
        insert_into_clause[$value]
        output_clause[$value]?
        values_clause[$value]?
        ( q=select_statement[$value] { if ($value) $value->addSelectObject(walkers::claim(WALK, $q.value)); } )?
      )
    ;

insert_into_clause[SelectStmt *stmt]
    : ^(KEY_INTO
        ( t=table_ref[stmt] { if (stmt) stmt->addFromObject(walkers::claim(WALK, $t.value)); } )?
        ( f=func_ref[stmt] { if (stmt) stmt->addFromObject(walkers::claim(WALK, $f.value)); } )?
      )
    ;

// The FROM objects begin with the target; UPDATE's SET items are its select objects, in list order.
update_statement[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(u=KEY_UPDATE { $value = msw::newStatement(WALK, $u, holder); }
        with_clause[$value]?
        top_clause[$value]?
        ( t=table_ref[$value] { if ($value) $value->addFromObject(walkers::claim(WALK, $t.value)); } )?
        ( f=func_ref[$value] { if ($value) $value->addFromObject(walkers::claim(WALK, $f.value)); } )?
        ^(KEY_SET ( e=expr[$value] { if ($value) $value->addSelectObject(walkers::claim(WALK, $e.value)); } )*)
        output_clause[$value]?
        from_clause[$value]?
        where_clause[$value]?
      )
    ;

delete_statement[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(d=KEY_DELETE { $value = msw::newStatement(WALK, $d, holder); }
        with_clause[$value]?
        top_clause[$value]?
        ( t=table_ref[$value] { if ($value) $value->addFromObject(walkers::claim(WALK, $t.value)); } )?
        ( f=func_ref[$value] { if ($value) $value->addFromObject(walkers::claim(WALK, $f.value)); } )?
        output_clause[$value]?
        from_clause[$value]?
        where_clause[$value]?
      )
    ;

// The target is MERGE's FROM object; the USING source is walked under it and attached nowhere. The select
// objects follow the walk: the ON condition, each WHEN clause's parts, then OUTPUT.
merge_statement[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(m=KEY_MERGE { $value = msw::newStatement(WALK, $m, holder); }
        with_clause[$value]?
        top_clause[$value]?
        ^(KEY_INTO ( t=table_ref[$value] { if ($value) $value->addFromObject(walkers::claim(WALK, $t.value)); } )?)
        ^(KEY_USING from_comma[$value])
        ^(KEY_ON e=expr[$value] { if ($value) $value->addSelectObject(walkers::claim(WALK, $e.value)); })
        merge_when_clause[$value]*
        output_clause[$value]?
      )
    ;

merge_when_clause[SelectStmt *stmt]
    : ^(KEY_WHEN
        ( e=expr[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $e.value)); } )?
        KEY_THEN?
        ( KEY_DELETE
        | KEY_UPDATE ^(KEY_SET ( s=expr[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $s.value)); } )*)
        | i=insert_statement[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $i.value)); }
        )?
      )
    ;

// Items are the statement's select objects; an INTO part is a scope of its own among them, holding its
// target, and the items after it go to the statement again.
output_clause[SelectStmt *stmt]
@init { SelectStmt *into = NULL; }
    : ^(KEY_OUTPUT
        ( e=expr_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $e.value)); } )*
        ( i=KEY_INTO
          {
              into = msw::newStatement(WALK, $i, stmt);
              if (stmt)
                  stmt->addSelectObject(walkers::claim(WALK, into));
          }
          t=table_ref[into] { if (into) into->addFromObject(walkers::claim(WALK, $t.value)); }
          ( KEY_OUTPUT ( f=expr_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $f.value)); } )* )?
        )?
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Queries

// WHERE, GROUP BY and HAVING come only after a FROM clause.
select_statement_one[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(b=SELECT_STATEMENT s=SCOPE
        {
            $value = walkers::made(WALK, new SelectStmt($b, holder, false));
            msw::setScopeRange(WALK, $value, $s);
        }
        select_clause[$value]
        into_clause?
        from_clause[$value]?
        where_clause[$value]?
        group_by_clause[$value]?
        having_clause[$value]?
        order_by_clause[$value]?
      )
    ;

select_statement[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(c=COLLECTED_SELECT_STATEMENT s=SCOPE
        {
            $value = walkers::made(WALK, new SelectStmt($c, holder, true));
            msw::setScopeRange(WALK, $value, $s);
        }
        with_clause[$value]?
        ( (COLLECTED_SELECT_STATEMENT)=> n=select_statement[$value]
          { if ($value) $value->addSelectObject(walkers::claim(WALK, $n.value)); }
        | (SELECT_STATEMENT)=> b=select_statement_one[$value]
          { if ($value) $value->addSelectObject(walkers::claim(WALK, $b.value)); }
        )*
      )
    ;

// Each common table expression is a FROM object of the statement that carries the WITH.
with_clause[SelectStmt *stmt]
    : ^(KEY_WITH ( q=with_query[stmt] { if (stmt) stmt->addFromObject(walkers::claim(WALK, $q.value)); } )+ )
    | KEY_WITH
    ;

// The query's range covers its parentheses; its column names reach nothing.
with_query[SelectStmt *stmt] returns [SelectStmt *value]
@init {
    $value = NULL;
    uint64_t begin = 0;
    uint64_t end = 0;
}
    : ^(SUBQUERY l=LPAREN { begin = walkers::startOf($l); }
        ^(NAME s=select_statement[stmt])
        r=RPAREN { end = walkers::stopOf($r); }
        ^(ALIAS n=name)
        with_query_column_alias?
      )
      {
          $value = $s.value;
          if ($value) {
              $value->setHolder(stmt);
              walkers::giveAlias(WALK, $value, $n.value);
              $value->beginPos = begin;
              $value->endPos = end;
          }
      }
    ;

with_query_column_alias
    : name+
    ;

// ---------------------------------------------------------------------------------------------------
// Select list, TOP and INTO

select_clause[SelectStmt *stmt]
    : ^(KEY_SELECT select_opt* top_clause[stmt]? select_expr[stmt]*)
    | KEY_SELECT
    ;

select_opt
    : KEY_ALL | KEY_DISTINCT
    ;

// PERCENT and WITH TIES are not in the tree.
top_clause[SelectStmt *stmt]
    : ^(KEY_TOP e=expr[stmt]) { if (stmt) stmt->setTopExpr(walkers::claim(WALK, $e.value)); }
    ;

select_expr[SelectStmt *stmt]
    : c=column_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $c.value)); }
    | s=subquery_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $s.value)); }
    | e=expr_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $e.value)); }
    ;

// ---------------------------------------------------------------------------------------------------
// Columns

// The column is made once its whole subtree matched; a qualifier list it did not take goes at once.
column_ref[CodeUnit *holder] returns [ColumnInfo *value]
@init {
    $value = NULL;
    CodeUnit *columnName = NULL;
    WalkUnitList *parents = NULL;
    CodeUnit *columnAlias = NULL;
}
    : ^(c=COLUMN ^(NAME n=name { columnName = $n.value; })
        ^(PARENT ( p=parent { parents = $p.value; } )?)
        ^(ALIAS ( a=alias { columnAlias = $a.value; } )?)
      )
      {
          $value = walkers::made(WALK, new ColumnInfo($c, holder, walkers::claim(WALK, columnName),
                                                      walkers::claimList(WALK, parents),
                                                      walkers::claim(WALK, columnAlias)));
          parents = NULL;
      }
    | ^(c=COLUMN ^(NAME star=ASTERISK) ^(PARENT ( p=parent { parents = $p.value; } )?) ALIAS)
      {
          $value = walkers::made(WALK, new ColumnInfo($c, holder, new CodeUnit($star),
                                                      walkers::claimList(WALK, parents), NULL));
          parents = NULL;
      }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

column[CodeUnit *holder] returns [ColumnInfo *value]
@init {
    $value = NULL;
    CodeUnit *columnName = NULL;
    WalkUnitList *parents = NULL;
}
    : ^(c=COLUMN ^(NAME n=name { columnName = $n.value; }) ^(PARENT ( p=parent { parents = $p.value; } )?))
      {
          $value = walkers::made(WALK, new ColumnInfo($c, holder, walkers::claim(WALK, columnName),
                                                      walkers::claimList(WALK, parents), NULL));
          parents = NULL;
      }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

column_list[SelectStmt *holder]
    : ^(COLUMN_LIST ( c=column[holder] { if (holder) holder->addSelectObject(walkers::claim(WALK, $c.value)); } )+ )
    ;

// Only the bare names are kept, for the caller; qualifiers go at once.
shadowed_column_list[WalkUnitList *names]
    : ^(COLUMN_LIST
        ( ^(COLUMN ^(NAME n=name { if (LIVE && names && $n.value) names->push_back($n.value); })
            ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.value); } )?)
          )
        )+
      )
    ;

// Each name is a column of the row source: a column alias of a select scope, a column of a table.
column_alias_list[CodeUnit *holder]
    : ^(l=COLUMN_LIST ( n=name { msw::addAliasColumn(WALK, $l, holder, $n.value); } )+ )
    ;

// ---------------------------------------------------------------------------------------------------
// FROM and joins

// A FROM without list keeps its range.
from_clause[SelectStmt *stmt]
@init { uint64_t begin = 0; uint64_t end = 0; }
    : ^(f=KEY_FROM { walkers::rangeOf(WALK, $f, begin, end); } c=from_comma[stmt])
      {
          if (stmt) {
              stmt->addFromObject(walkers::claim(WALK, $c.value));
              stmt->fromBeginPos = begin;
              stmt->fromEndPos = end;
          }
      }
    | f=KEY_FROM
      {
          walkers::rangeOf(WALK, $f, begin, end);
          if (stmt) {
              stmt->fromBeginPos = begin;
              stmt->fromEndPos = end;
          }
      }
    ;

// A table source, a parenthesised list or a join; PIVOT and UNPIVOT turn what stands before them.
from_comma_elem[CodeUnit *holder] returns [CodeUnit *value]
@init {
    $value = NULL;
    JoinType *kinds = NULL;
    CodeUnit *left = NULL;
    CodeUnit *right = NULL;
}
    : LPAREN c=from_comma[holder] RPAREN
      ( { msw::listAliasAhead(ISTREAM) }?=> a=alias
        { if ($c.value) walkers::giveAlias(WALK, static_cast<CodeObj *>($c.value), $a.value); }
      )?
      { $value = $c.value; }
      ( p=pivot_clause[holder, $value] { $value = $p.value; }
      | u=unpivot_clause[holder, $value] { $value = $u.value; }
      )*
    | ^(ap=KEY_APPLY k=from_join_type { kinds = $k.value; }
        ( l=from_comma[holder] { left = $l.value; } ( r=from_comma[holder] { right = $r.value; } )? )?
      )
      {
          $value = walkers::newJoin(WALK, $ap, holder, kinds, left, right, NULL, NULL, 0, ~uint64_t{0});
          kinds = NULL;
      }
    // A join and the joins down its left operands, in one frame. value: the rule's own return variable,
    // which a predicate cannot name as an attribute.
    | j=KEY_JOIN {} {walkers::joinChain<MsJoinWalk>(ctx, holder, $j, &value)}?
    | ( f=func_ref[holder] { $value = $f.value; }
      | o=openxml_ref[holder] { $value = $o.value; }
      | v=values_ref[holder] { $value = $v.value; }
      | t=table_ref[holder] { $value = $t.value; }
      | s=subquery_ref[holder] { $value = $s.value; }
      )
      ( p=pivot_clause[holder, $value] { $value = $p.value; }
      | u=unpivot_clause[holder, $value] { $value = $u.value; }
      )*
    ;
    finally { delete kinds; }

// Comma joins fold left-deep on the COMMA node.
from_comma[CodeUnit *holder] returns [CodeUnit *value]
@init { $value = NULL; WalkUnitList elements; }
    : ^(c=COMMA ( e=from_comma_elem[holder] { elements.push_back($e.value); } )+ )
      { $value = walkers::foldCommaJoin(WALK, $c, holder, elements); }
    | e=from_comma_elem[holder] { $value = $e.value; }
    ;

// Nothing is allocated while a predicate tries the join.
from_join_type returns [JoinType *value]
@init { $value = LIVE ? new JoinType() : NULL; }
    : KEY_INNER { $value->set(1); }
    | KEY_CROSS { $value->set(7); }
    | KEY_OUTER { $value->set(2); }
    | KEY_FULL { $value->set(8); } ( KEY_OUTER { $value->set(2); } )?
    | KEY_LEFT { $value->set(3); } ( KEY_OUTER { $value->set(2); } )?
    | KEY_RIGHT { $value->set(4); } ( KEY_OUTER { $value->set(2); } )?
    ;

// The ON expression keeps the rule's holder; the join only refers to it.
join_condition[CodeUnit *holder]
    returns [ExprInfo *onExpr, WalkColumnList *columnList, uint64_t onBeginPos, uint64_t onEndPos]
@init { $onExpr = NULL; $columnList = NULL; $onBeginPos = 0; $onEndPos = ~uint64_t{0}; }
    : ^(o=KEY_ON { walkers::rangeOf(WALK, $o, $onBeginPos, $onEndPos); } e=expr_ref[holder] { $onExpr = $e.value; })
    ;

// ---------------------------------------------------------------------------------------------------
// Table sources

table_ref[CodeUnit *holder] returns [TableInfo *value]
@init {
    $value = NULL;
    CodeUnit *tableName = NULL;
    WalkUnitList *parents = NULL;
    CodeUnit *tableAlias = NULL;
}
    : ^(t=TABLE ^(NAME n=name { tableName = $n.value; })
        ^(PARENT ( p=parent { parents = $p.value; } )?)
        ^(ALIAS ( a=alias { tableAlias = $a.value; } )?)
      )
      {
          $value = walkers::made(WALK, new TableInfo($t, holder, walkers::claim(WALK, tableName),
                                                     walkers::claimList(WALK, parents),
                                                     walkers::claim(WALK, tableAlias)));
          parents = NULL;
      }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// A row set that names no table for its rows has objects of kind 128.
openxml_ref[CodeUnit *holder] returns [TableInfo *value]
@init {
    $value = NULL;
    CodeUnit *tableName = NULL;
    WalkUnitList *parents = NULL;
}
    : ^(t=TABLE
        ^(KEY_OPENXML ^(NAME ( n=name { tableName = $n.value; } )?) ^(PARENT ( p=parent { parents = $p.value; } )?)
          {
              $value = walkers::made(WALK, new TableInfo($t, holder, walkers::claim(WALK, tableName),
                                                         walkers::claimList(WALK, parents), NULL));
              parents = NULL;
              if (!tableName)
                  $value->setIdentMask(128);
          }
          column_alias_list[$value]?
        )
        ^(ALIAS ( a=alias { walkers::giveAlias(WALK, $value, $a.value); } )?)
      )
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// The row set's range runs from its opening parenthesis to the end of its alias part.
values_ref[CodeUnit *holder] returns [SelectStmt *value]
@init { $value = NULL; }
    : ^(t=TABLE s=SCOPE
        {
            $value = walkers::made(WALK, new SelectStmt($t, holder, false));
            msw::setScopeRange(WALK, $value, $s);
        }
        values_clause[$value]
        ^(ALIAS a=alias { walkers::giveAlias(WALK, $value, $a.value); } column_alias_list[$value]?)
      )
    ;

// Each row is a list scope under the holder, found by its range.
values_clause[CodeUnit *holder]
    : ^(KEY_VALUES ( LPAREN expr_list_in_paren[holder] RPAREN )*)
    ;

// ---------------------------------------------------------------------------------------------------
// PIVOT and UNPIVOT: a scope for the turned row set, exposing the columns the clause makes and those of
// its source it leaves. The names it consumes go with the clause.

pivot_clause[CodeUnit *holder, CodeUnit *source] returns [SelectStmt *value]
@init { $value = NULL; WalkUnitList consumed; CodeUnit *pivotAlias = NULL; }
    : ^(k=KEY_PIVOT { $value = msw::newPivot(WALK, $k, holder, source); }
        name?
        RESERVED?
        ^(VALUE_COLUMN_LIST shadowed_column_list[&consumed])
        ^(KEY_FOR
          ^(COLUMN ^(NAME n=name { if ($n.value) consumed.push_back($n.value); })
            ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.value); } )?)
          )
          column_list[$value]
        )
        ^(ALIAS a=alias { pivotAlias = $a.value; })
        { msw::finishPivot(WALK, $value, source, consumed, pivotAlias, KPARSER->getConnType()); }
      )
    ;
    finally { msw::dropNames(WALK, consumed); }

unpivot_clause[CodeUnit *holder, CodeUnit *source] returns [SelectStmt *value]
@init { $value = NULL; WalkUnitList consumed; CodeUnit *pivotAlias = NULL; }
    : ^(k=KEY_UNPIVOT { $value = msw::newPivot(WALK, $k, holder, source); }
        ^(VALUE_COLUMN_LIST v=column[$value] { if ($value) $value->addSelectObject(walkers::claim(WALK, $v.value)); })
        ^(KEY_FOR f=column[$value] { if ($value) $value->addSelectObject(walkers::claim(WALK, $f.value)); }
          shadowed_column_list[&consumed]
        )
        ^(ALIAS a=alias { pivotAlias = $a.value; })
        { msw::finishPivot(WALK, $value, source, consumed, pivotAlias, KPARSER->getConnType()); }
      )
    ;
    finally { msw::dropNames(WALK, consumed); }

// ---------------------------------------------------------------------------------------------------
// WHERE, GROUP BY, HAVING, ORDER BY

where_clause[SelectStmt *stmt]
    : ^(KEY_WHERE where_expr[stmt])
    | KEY_WHERE
    ;

where_expr[SelectStmt *stmt]
    : e=expr[stmt] { if (stmt) stmt->setWhereExpr(walkers::claim(WALK, $e.value)); }
    ;

// The list goes to the scope before the closing match, so that its scopes stay owned when that fails.
group_by_clause[SelectStmt *stmt]
    : ^(KEY_GROUP l=expr_order_list[stmt] { if (stmt) stmt->setGroupByObjects(walkers::claimList(WALK, $l.value)); })
    | KEY_GROUP
    ;

// The direction is walked and not kept.
expr_order_list[SelectStmt *stmt] returns [WalkUnitList *value]
@init { $value = LIVE && stmt ? new WalkUnitList : NULL; }
    : ( e=expr[stmt] ( (expr_order_opt)=> expr_order_opt )? { if ($value) $value->push_back($e.value); } )+
    ;

expr_order_opt
    : KEY_ASC | KEY_DESC
    ;

having_clause[SelectStmt *stmt]
    : ^(KEY_HAVING having_expr[stmt])
    | KEY_HAVING
    ;

having_expr[SelectStmt *stmt]
    : e=expr[stmt] { if (stmt) stmt->setHavingExpr(walkers::claim(WALK, $e.value)); }
    ;

order_by_clause[SelectStmt *stmt]
    : ^(KEY_ORDER l=expr_order_list[stmt] { if (stmt) stmt->setOrderByObjects(walkers::claimList(WALK, $l.value)); })
    | KEY_ORDER
    ;

// The target of SELECT ... INTO becomes nothing: its qualifiers go at once, its name with the parse.
into_clause
    : ^(KEY_INTO ^(NAME name?) ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.value); } )?))
    ;

// ---------------------------------------------------------------------------------------------------
// Sub-queries

// A derived table or a select-list sub-query: the statement's own scope, found by its parentheses.
subquery_ref[CodeUnit *holder] returns [SelectStmt *value]
@init {
    $value = NULL;
    CodeUnit *subAlias = NULL;
    uint64_t begin = 0;
    uint64_t end = 0;
}
    : ^(SUBQUERY l=LPAREN { begin = walkers::startOf($l); }
        ^(NAME
          ( s=select_statement[holder] { $value = $s.value; } )?
          ( i=insert_statement[holder] { $value = $i.value; } )?
          ( u=update_statement[holder] { $value = $u.value; } )?
          ( d=delete_statement[holder] { $value = $d.value; } )?
          ( m=merge_statement[holder] { $value = $m.value; } )?
        )
        r=RPAREN { end = walkers::stopOf($r); }
        ^(ALIAS ( a=alias { subAlias = $a.value; } )? column_alias_list[$value]?)
      )
      {
          if ($value) {
              $value->setHolder(holder);
              walkers::giveAlias(WALK, $value, subAlias);
              subAlias = NULL;
              $value->beginPos = begin;
              $value->endPos = end;
          }
      }
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions: flat runs of elements and operators closed by a SCOPE node. Every expression and list is
// a scope under its holder, found by its range; what nests inside becomes its objects. Under a predicate
// the holder is null, so nothing is made there.

// Without a written alias the expression's trailing name may stand for one.
expr_ref[CodeUnit *holder] returns [ExprInfo *value]
@init {
    $value = NULL;
    ExprInfo *scope = NULL;
    CodeUnit *trailing = NULL;
    CodeUnit *written = NULL;
}
    : ^(x=EXPRESSION ( e=expr[holder] { scope = $e.value; trailing = $e.nameUnit; } )?
        ^(ALIAS ( a=alias { written = $a.value; } )?)
      )
      {
          if (scope) {
              scope->setNode($x);
              walkers::giveAlias(WALK, scope, written ? written : trailing);
              $value = scope;
          }
      }
    ;

expr[CodeUnit *holder] returns [ExprInfo *value, CodeUnit *nameUnit]
@init {
    $value = LIVE && holder ? walkers::made(WALK, new ExprInfo(NULL, holder)) : NULL;
    $nameUnit = NULL;
}
    : l=expr_oper_list[$value] s=SCOPE
      {
          if ($value) {
              msw::setScopeRange(WALK, $value, $s);
              if (msw::aliasFlag($s))
                  $nameUnit = $l.nameUnit;
          }
      }
    ;

// A leading operator counts as one only before a whole element (a lone star is an element); after an
// element a star, plus or minus is always an operator. Only the elements after the first hand on their
// name.
expr_oper_list[ExprInfo *info] returns [CodeUnit *nameUnit]
@init { $nameUnit = NULL; }
    : (expr_oper expr_elem[NULL])=> expr_oper e=expr_elem[info]
      { if (info) info->addExprObject(walkers::claim(WALK, $e.value)); }
      ( (expr_oper expr_elem[NULL])=> expr_oper n=expr_elem[info]
        {
            if (info)
                info->addExprObject(walkers::claim(WALK, $n.value));
            $nameUnit = $n.nameUnit;
        }
      )*
    | e=expr_elem[info]
      { if (info) info->addExprObject(walkers::claim(WALK, $e.value)); }
      ( ( ((expr_oper)=> expr_oper)? expr_elem[NULL] )=> ((expr_oper)=> expr_oper)? n=expr_elem[info]
        {
            if (info)
                info->addExprObject(walkers::claim(WALK, $n.value));
            $nameUnit = $n.nameUnit;
        }
      )*
    ;

expr_list_in_paren[CodeUnit *holder] returns [ExprInfo *value]
@init { $value = LIVE && holder ? walkers::made(WALK, new ExprInfo(NULL, holder)) : NULL; }
    : ( e=expr[$value] { if ($value) $value->addExprObject(walkers::claim(WALK, $e.value)); } )+
      s=SCOPE { msw::setScopeRange(WALK, $value, $s); }
    ;

// A name builds nothing: its unit travels up as a possible alias, its qualifiers go at once (their
// leaves no longer lead to them). What a predicate learnt about an element is kept, so that the
// predicates of nested operators and sub-queries walk each element once, not once per level.
expr_elem[ExprInfo *info] returns [CodeUnit *value, CodeUnit *nameUnit]
options { memoize = true; }
@init { $value = NULL; $nameUnit = NULL; ExprInfo *list = NULL; }
    : ( PLUS | MINUS | BIT_NOT ) e=expr_elem[info] { $value = $e.value; }
    | s=select_statement[info] { $value = $s.value; }
    | LPAREN ( l=expr_list_in_paren[info] { list = $l.value; } )? RPAREN { $value = list; }
    | ^(IN_EXPR_LIST l=expr_list_in_paren[info] { $value = $l.value; })
    | f=func[info] { $value = $f.value; }
    | c=case_expr[info] { $value = $c.value; }
    | ^(NAME n=name) ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.value); } )?)
      ( (LPAREN PLUS RPAREN)=> LPAREN PLUS RPAREN )?
      { $nameUnit = $n.value; }
    | p=parent { walkers::releaseList(WALK, $p.value); }
    | VARIABLE
    | ( (STRING)=> STRING )+
    | INTEGER | FLOAT | MONEY | HEX_STRING | KEY_NOT | KEY_AND | KEY_OR | KEY_BETWEEN | KEY_IS | KEY_NULL
    | KEY_BY | KEY_DEFAULT | KEY_CURSOR | KEY_OF | KEY_ON | KEY_AS | KEY_ASC | KEY_DESC | KEY_ORDER | KEY_ALL
    | KEY_FROM | KEY_GROUP | KEY_UNION | KEY_JOIN | KEY_TABLE | KEY_INDEX | KEY_FOR | KEY_PERCENT | KEY_MERGE
    | SEMICOLON
    | ( (RESERVED)=> RESERVED )+
    | ASTERISK
    ;

expr_oper
    : ASTERISK | EQUAL | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | LESS | GREATER
    | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | PLUS_EQUAL | MINUS_EQUAL | MULTIPLY_EQUAL | DIVIDE_EQUAL
    | MODULO_EQUAL | BIT_AND_EQUAL | BIT_OR_EQUAL | BIT_XOR_EQUAL | RIGHT_OUTER_JOIN_OP
    ;

// CASE and each WHEN are scopes of their own, ranged from CASE to END and from WHEN to its result.
case_expr[CodeUnit *holder] returns [ExprInfo *value]
@init { $value = LIVE && holder ? walkers::made(WALK, new ExprInfo(NULL, holder)) : NULL; }
    : ^(c=KEY_CASE { walkers::setRange(WALK, $value, $c); }
        ( o=expr[$value] { if ($value) $value->addExprObject(walkers::claim(WALK, $o.value)); } )?
        ( w=case_expr_when[$value] { if ($value) $value->addExprObject(walkers::claim(WALK, $w.value)); } )*
        // ELSE stands alone when its expression failed to parse.
        ( KEY_ELSE ( e=expr[$value] { if ($value) $value->addExprObject(walkers::claim(WALK, $e.value)); } )? )?
      )
    ;

case_expr_when[CodeUnit *holder] returns [ExprInfo *value]
@init { $value = LIVE && holder ? walkers::made(WALK, new ExprInfo(NULL, holder)) : NULL; }
    : ^(w=KEY_WHEN { walkers::setRange(WALK, $value, $w); }
        c=expr[$value] { if ($value) $value->addExprObject(walkers::claim(WALK, $c.value)); }
        ( KEY_THEN r=expr[$value] { if ($value) $value->addExprObject(walkers::claim(WALK, $r.value)); } )?
      )
    ;

// A table-valued function as a table source: objects of kind 128, with or without an alias. Its
// arguments are a scope under the table's holder, not part of the table.
func_ref[CodeUnit *holder] returns [TableInfo *value]
@init {
    $value = NULL;
    CodeUnit *funcName = NULL;
    WalkUnitList *parents = NULL;
}
    : ^(t=TABLE
        ^(FUNCTION
          ^(NAME ( n=name { funcName = $n.value; } | r=RESERVED { funcName = walkers::unitFor(WALK, $r); } ))
          ^(PARENT
            ( p=parent { parents = $p.value; }
            | v=VARIABLE { appendTo(parents, walkers::unitFor(WALK, $v)); }
            )?
          )
          {
              $value = walkers::made(WALK, new TableInfo($t, holder, walkers::claim(WALK, funcName),
                                                         walkers::claimList(WALK, parents), NULL));
              parents = NULL;
              $value->setIdentMask(128);
          }
        )
        func_param[$value]
        ^(ALIAS ( a=alias { walkers::giveAlias(WALK, $value, $a.value); } )? column_alias_list[$value]?)
      )
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// A call keeps only the scope of its arguments; its name and qualifiers go.
func[CodeUnit *holder] returns [ExprInfo *value]
@init { $value = NULL; }
    : ^(FUNCTION ^(NAME name) ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.value); } )? VARIABLE?))
      f=func_param[holder] { $value = $f.value; }
    | ^(FUNCTION ^(NAME RESERVED) PARENT) f=func_param[holder] { $value = $f.value; }
    ;

// The parser's DISTINCT or ALL before the arguments quantifies them: no element of theirs.
func_param[CodeUnit *holder] returns [ExprInfo *value]
@init { $value = NULL; }
    : LPAREN ( {LA(1) == KEY_DISTINCT || LA(1) == KEY_ALL}?=> ( KEY_DISTINCT | KEY_ALL ) )?
      ( l=expr_list_in_paren[holder] { $value = $l.value; } )? RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// Names: each a unit on its leaf (the leaf leads back to it); the caller hands it on.

name returns [CodeUnit *value]
@init { $value = NULL; }
    : i=identifier { $value = $i.value; }
    ;

parent returns [WalkUnitList *value]
@init { $value = NULL; }
    : ( (identifier)=> i=identifier { if (LIVE) appendTo($value, $i.value); } )+
    ;

alias returns [CodeUnit *value]
@init { $value = NULL; }
    : i=identifier { $value = $i.value; }
    | s=STRING { $value = walkers::unitFor(WALK, $s); }
    ;

identifier returns [CodeUnit *value]
@init { $value = NULL; pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(LT(1)); }
    : ( IDENT | KEY_APPLY | KEY_TRY | KEY_CATCH | KEY_RETURNS | KEY_AFTER | KEY_INSTEAD | KEY_USING | KEY_TIES
      | KEY_SYSTEM | KEY_REPEATABLE | KEY_EXTERNAL
      )
      { $value = walkers::unitFor(WALK, node); }
    ;

// ---------------------------------------------------------------------------------------------------
// Any node with everything below it.

any_tree
    : ^(any_node any_tree*)
    ;

any_node
    : KEY_SELECT | KEY_INSERT | KEY_UPDATE | KEY_DELETE | KEY_CREATE | KEY_ALTER | KEY_FROM | KEY_AS | KEY_ON |
      KEY_ORDER | KEY_GROUP | KEY_BY | KEY_WITH | KEY_ALL | KEY_DISTINCT | KEY_TOP | KEY_PERCENT | KEY_WHERE |
      KEY_ASC | KEY_DESC | KEY_HAVING | KEY_JOIN | KEY_CROSS | KEY_INNER | KEY_OUTER | KEY_FULL | KEY_LEFT |
      KEY_RIGHT | KEY_APPLY | KEY_UNION | KEY_EXCEPT | KEY_INTERSECT | KEY_OPEN | KEY_BEGIN | KEY_END |
      KEY_NOT | KEY_AND | KEY_OR | KEY_IN | KEY_NULL | KEY_EXISTS | KEY_BETWEEN | KEY_CASE | KEY_WHEN |
      KEY_IF | KEY_THEN | KEY_ELSE | KEY_WHILE | KEY_IS | KEY_INTO | KEY_TABLE | KEY_VIEW | KEY_PROC |
      KEY_PROCEDURE | KEY_FUNCTION | KEY_TRIGGER | KEY_INDEX | KEY_COMPUTE | KEY_FOR | KEY_OF | KEY_OPTION |
      KEY_VALUES | KEY_OPENXML | KEY_OUTPUT | KEY_EXEC | KEY_EXECUTE_ | KEY_DEFAULT | KEY_RETURN |
      KEY_DECLARE | KEY_SET | KEY_CURSOR | KEY_DATABASE | SCOPE | COLLECTED_SELECT_STATEMENT |
      SELECT_STATEMENT | CREATE_VIEW_STATEMENT | CREATE_STORED_PROC_STATEMENT | CREATE_TRIGGER_STATEMENT |
      SUB_STATEMENT | COLUMN | COLUMN_LIST | VALUE_COLUMN_LIST | TABLE | NAME | PARENT | ALIAS | SUBQUERY |
      EXPRESSION | EXPR | JOIN | FUNCTION | IN_EXPR_LIST | NOT_AVAILABLE_KEY | SEMICOLON | KEY_TRY |
      KEY_CATCH | COMMA | INTEGER | LPAREN | RPAREN | KEY_RETURNS | RESERVED | KEY_AFTER | KEY_INSTEAD |
      KEY_MERGE | KEY_USING | KEY_TIES | ASTERISK | STRING | KEY_TABLESAMPLE | KEY_SYSTEM | KEY_REPEATABLE |
      KEY_PIVOT | KEY_UNPIVOT | EQUAL | PLUS | MINUS | BIT_NOT | IDENT | SCOPE_RES | VARIABLE | FLOAT | MONEY |
      HEX_STRING | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | LESS | GREATER | LESS_EQUAL |
      GREATER_EQUAL | NOT_EQUAL | PLUS_EQUAL | MINUS_EQUAL | MULTIPLY_EQUAL | DIVIDE_EQUAL | MODULO_EQUAL |
      BIT_AND_EQUAL | BIT_OR_EQUAL | BIT_XOR_EQUAL | RIGHT_OUTER_JOIN_OP | PERIOD | KEY_EXTERNAL | LETTER |
      DIGIT | HEX_DIGIT | ASCII_WORD | UNDERSCORE | NOT_LESS | NOT_GREATER | X | T_ | I | E | S | A | B | L_ |
      M | P | Y | R | V | O | U | N | G | C | H | F | D | WS | SL_COMMENT | ML_COMMENT | ANYCHAR | J | K | Q |
      W | Z
    ;

