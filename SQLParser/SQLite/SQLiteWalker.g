// Builds the engine's code model from the SQLite parser's syntax trees: queries as collected SELECT
// scopes with their members, select lists, FROM objects and joins and clause expressions; INSERT,
// REPLACE, UPDATE and DELETE as scopes of their rows, SET lists and clauses; triggers as program scopes
// with their body blocks; views and tables as their queries; CASE and calls as scopes of their branches
// and arguments. Each scope has the range that finds it at a caret. Errors are never shown: a rule that
// fails keeps what it built, recovers and returns.
tree grammar SQLiteWalker;

options {
    language = C;
    tokenVocab = SQLiteVocab;
    ASTLabelType = pANTLR3_BASE_TREE;
    backtrack = true;
}

@includes {
#include "SQLParser/SQLite/SQLiteWalkerSupport.h"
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
struct LiteJoinWalk
{
    KGS_JOIN_CHAIN_WALK(pSQLiteWalker, KEY_JOIN, WALK, KEY_JOIN)
    bool typeAhead()
    {
        const ANTLR3_UINT32 t = LA(1);
        return t == KEY_NATURAL || t == KEY_CROSS || t == KEY_INNER || t == KEY_LEFT || t == KEY_RIGHT;
    }
    JoinType *type() { return ctx->from_join_type(ctx); }
    CodeUnit *operand() { return ctx->from_comma(ctx, holder); }
    void between() {}
    walkers::JoinCondition condition() { return walkers::conditionOf(ctx->join_condition(ctx, holder)); }
};
}

// ---------------------------------------------------------------------------------------------------
// Statements

// A statement whose walk met an error goes on at the next statement: the runtime's recovery may stop
// inside its tree, or run past its end into trees it then walked (never walked twice). Nodes after the
// last statement are left alone.
statements[KParser *engine]
@init {
    RECOGNIZER->state->userp = engine;
    ANTLR3_MARKER end = 0;
    ANTLR3_UINT32 errors = 0;
}
    : ( { end = sqlw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        s=statement[NULL]
        {
            if (RECOGNIZER->state->errorCount != errors && ISTREAM->index(ISTREAM) < end)
                ISTREAM->seek(ISTREAM, end);
            walkers::handOver(WALK, KPARSER, $s.stmt);
        }
      )+
    ;

statement[CodeUnit *holder] returns [CodeScope *stmt]
@init { $stmt = NULL; }
    : ss=select_statement[holder] { $stmt = $ss.stmt; }
    | ct=create_table_statement[holder] { $stmt = $ct.stmt; }
    | tr=create_trigger_statement[holder] { $stmt = $tr.trigger; }
    | cv=create_view_statement[holder] { $stmt = $cv.stmt; }
    | ir=insert_replace_statement[holder] { $stmt = $ir.stmt; }
    | us=update_statement[holder] { $stmt = $us.stmt; }
    | ds=delete_statement[holder] { $stmt = $ds.stmt; }
    ;

// The trigger exists before its table and body are walked and holds them, its table the rows NEW and OLD
// name; names of a tree that broke off before the trigger was made go at once.
create_trigger_statement[CodeUnit *holder] returns [ParameterCreateStmt *trigger]
@init { $trigger = NULL; CodeUnit *triggerName = NULL; WalkUnitList *parents = NULL; }
    : ^(c=CREATE_TRIGGER_STATEMENT s=SCOPE u=object_name { triggerName = $u.unit; parents = $u.parents; }
        {
            $trigger = sqlw::newTrigger(WALK, $c, holder, triggerName, parents, $s);
            triggerName = NULL;
            parents = NULL;
        }
        t=table_ref[$trigger] { $trigger->setRowsTable(static_cast<TableInfo *>(walkers::claim(WALK, $t.unit))); }
        b=compound_statement[$trigger] { $trigger->addStmt(walkers::claim(WALK, $b.block)); }
      )
    ;
    finally {
        if (LIVE) {
            walkers::release(WALK, triggerName);
            walkers::releaseList(WALK, parents);
        }
    }

// An empty body is a block without statements. The block exists once its keyword matched: the first
// action runs when the keyword has children, the last one when it has none.
compound_statement[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(b=KEY_BEGIN { $block = sqlw::rangedBlock(WALK, $block, $b, holder); }
        ( s=statement[$block] { $block->addStmt(walkers::claim(WALK, $s.stmt)); } )*
      )
      { $block = sqlw::rangedBlock(WALK, $block, $b, holder); }
    ;

// A view and a table with AS SELECT are their query; their names are read and not kept.
create_view_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_VIEW_STATEMENT SCOPE unkept_name s=select_statement[holder] { $stmt = $s.stmt; })
    ;

create_table_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_TABLE_STATEMENT SCOPE unkept_name ( s=select_statement[holder] { $stmt = $s.stmt; } )?)
    ;

// A name with its qualifiers, as every CREATE tree holds them; either may be missing.
object_name returns [CodeUnit *unit, WalkUnitList *parents]
@init { $unit = NULL; $parents = NULL; }
    : ^(NAME ( n=name { $unit = $n.unit; } )?) ^(PARENT ( p=parent { $parents = $p.units; } )?)
    ;

unkept_name
    : u=object_name
      {
          walkers::release(WALK, $u.unit);
          walkers::releaseList(WALK, $u.parents);
      }
    ;

// Each data-changing statement is a scope over its whole text, made before its children are walked:
// the VALUES row or the source query, the SET list, WHERE and ORDER BY are walked under it. A DELETE
// without WHERE gives nothing.
insert_replace_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : { $stmt = sqlw::dmlScope(WALK, static_cast<pANTLR3_BASE_TREE>(LT(1)), holder); } ^(KEY_INSERT insert_body[$stmt]?)
    | { $stmt = sqlw::dmlScope(WALK, static_cast<pANTLR3_BASE_TREE>(LT(1)), holder); } ^(KEY_REPLACE insert_body[$stmt]?)
    ;

insert_body[SelectStmt *stmt]
    : LPAREN l=expr_list[stmt] { stmt->addSelectObject(walkers::claim(WALK, $l.info)); } RPAREN
    | s=select_statement[stmt] { stmt->addSelectObject(walkers::claim(WALK, $s.stmt)); }
    | KEY_DEFAULT KEY_VALUES
    ;

update_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : { $stmt = sqlw::dmlScope(WALK, static_cast<pANTLR3_BASE_TREE>(LT(1)), holder); }
      ^(KEY_UPDATE
        ^(KEY_SET ( l=expr_list[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $l.info)); } )?)
        where_clause[$stmt]?
        order_by_clause[$stmt]?
      )
    ;

delete_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : { $stmt = sqlw::dmlScope(WALK, static_cast<pANTLR3_BASE_TREE>(LT(1)), holder); } ^(KEY_DELETE where_clause[$stmt])
    | KEY_DELETE
    ;

// ---------------------------------------------------------------------------------------------------
// Queries

select_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(c=COLLECTED_SELECT_STATEMENT s=SCOPE
        {
            $stmt = walkers::made(WALK, new SelectStmt($c, holder, true));
            sqlw::setScopeRange(WALK, $stmt, $s);
        }
        ( (COLLECTED_SELECT_STATEMENT)=> n=select_statement[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $n.stmt)); }
        | (SELECT_STATEMENT)=> b=select_statement_one[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $b.stmt)); }
        )*
      )
    ;

select_statement_one[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(b=SELECT_STATEMENT s=SCOPE
        {
            $stmt = walkers::made(WALK, new SelectStmt($b, holder, false));
            sqlw::setScopeRange(WALK, $stmt, $s);
        }
        select_clause[$stmt]
        from_clause[$stmt]?
        where_clause[$stmt]?
        group_by_clause[$stmt]?
        having_clause[$stmt]?
        order_by_clause[$stmt]?
        limit_clause?
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Select list

select_clause[SelectStmt *stmt]
    : ^(KEY_SELECT select_opt* select_expr[stmt]*)
    ;

select_opt
    : KEY_ALL | KEY_DISTINCT
    ;

select_expr[SelectStmt *stmt]
    : c=column_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $c.column)); }
    | s=subquery_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $s.stmt)); }
    | e=expr_ref[stmt] { if (stmt) stmt->addSelectObject(walkers::claim(WALK, $e.info)); }
    ;

// The column is made once its whole subtree matched; a qualifier list it did not take goes at once.
column_ref[CodeUnit *holder] returns [ColumnInfo *column]
@init {
    $column = NULL;
    CodeUnit *columnName = NULL;
    WalkUnitList *parents = NULL;
    CodeUnit *columnAlias = NULL;
}
    : ^(c=COLUMN ^(NAME n=name { columnName = $n.unit; })
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        ^(ALIAS ( a=alias { columnAlias = $a.unit; } )?)
      )
      {
          $column = walkers::made(WALK, new ColumnInfo($c, holder, walkers::claim(WALK, columnName),
                                                       walkers::claimList(WALK, parents),
                                                       walkers::claim(WALK, columnAlias)));
          parents = NULL;
      }
    | ^(c=COLUMN ^(NAME star=ASTERISK) ^(PARENT ( p=parent { parents = $p.units; } )?) ALIAS)
      {
          $column = walkers::made(WALK, new ColumnInfo($c, holder, new CodeUnit($star),
                                                       walkers::claimList(WALK, parents), NULL));
          parents = NULL;
      }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// ---------------------------------------------------------------------------------------------------
// FROM and joins

// A FROM without list keeps its range.
from_clause[SelectStmt *stmt]
@init { uint64_t begin = 0; uint64_t end = 0; }
    : ^(f=KEY_FROM
        {
            walkers::rangeOf(WALK, $f, begin, end);
            stmt->fromBeginPos = begin;
            stmt->fromEndPos = end;
        }
        c=from_comma[stmt] { stmt->addFromObject(walkers::claim(WALK, $c.unit)); }
      )
    | f=KEY_FROM
      {
          walkers::rangeOf(WALK, $f, begin, end);
          stmt->fromBeginPos = begin;
          stmt->fromEndPos = end;
      }
    ;

from_comma[CodeUnit *holder] returns [CodeUnit *unit]
@init { $unit = NULL; WalkUnitList elements; }
    : ^(c=COMMA ( e=from_comma_elem[holder] { elements.push_back($e.unit); } )+ )
      { $unit = walkers::foldCommaJoin(WALK, $c, holder, elements); }
    | e=from_comma_elem[holder] { $unit = $e.unit; }
    ;

from_comma_elem[CodeUnit *holder] returns [CodeUnit *unit]
@init {
    $unit = NULL;
    CodeUnit *inner = NULL;
    CodeUnit *listAlias = NULL;
}
    : LPAREN c=from_comma[holder] { inner = $c.unit; } RPAREN ( a=alias { listAlias = $a.unit; } )?
      {
          $unit = inner;
          if (inner && listAlias)
              walkers::giveAlias(WALK, static_cast<CodeObj *>(inner), listAlias);
      }
    // A join and the joins down its left operands, in one frame. unit: the rule's own return variable,
    // which a predicate cannot name as an attribute.
    | j=KEY_JOIN {} {walkers::joinChain<LiteJoinWalk>(ctx, holder, $j, &unit)}?
    | tr=table_ref[holder] { $unit = $tr.unit; }
    | s=subquery_ref[holder] { $unit = $s.stmt; }
    ;

// Nothing is allocated while a predicate tries the join.
from_join_type returns [JoinType *kinds]
@init { $kinds = LIVE ? new JoinType() : NULL; }
    : KEY_NATURAL ( outer_join_type[$kinds] )? { $kinds->set(5); }
    | KEY_CROSS { $kinds->set(7); }
    | KEY_INNER { $kinds->set(1); }
    | outer_join_type[$kinds]
    ;

outer_join_type[JoinType *kinds]
    : KEY_LEFT { kinds->set(3); } ( KEY_OUTER { kinds->set(2); } )?
    | KEY_RIGHT { kinds->set(4); } ( KEY_OUTER { kinds->set(2); } )?
    ;

join_condition[CodeUnit *holder] returns [ExprInfo *on, WalkColumnList *columns, uint64_t begin, uint64_t end]
@init { $on = NULL; $columns = NULL; $begin = 0; $end = ~uint64_t{0}; }
    : ^(o=KEY_ON { walkers::rangeOf(WALK, $o, $begin, $end); } e=expr[holder] { $on = $e.info; })
    | ^(u=KEY_USING { walkers::rangeOf(WALK, $u, $begin, $end); $columns = new WalkColumnList; }
        ( c=column_ref[holder] { if ($c.column) $columns->push_back($c.column); } )+
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Table references

table_ref[CodeUnit *holder] returns [CodeUnit *unit]
@init {
    $unit = NULL;
    CodeUnit *tableName = NULL;
    WalkUnitList *parents = NULL;
    CodeUnit *tableAlias = NULL;
}
    : ^(t=TABLE ^(NAME n=name { tableName = $n.unit; })
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        ^(ALIAS ( a=alias { tableAlias = $a.unit; } )?)
      )
      {
          $unit = walkers::made(WALK, new TableInfo($t, holder, walkers::claim(WALK, tableName),
                                                    walkers::claimList(WALK, parents),
                                                    walkers::claim(WALK, tableAlias)));
          parents = NULL;
      }
    | ^(t=TABLE ^(NAME d=KEY_DUAL) PARENT ALIAS)
      { $unit = walkers::made(WALK, new TableInfo($t, holder, new CodeUnit($d), NULL, NULL)); }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// The sub-query's scope covers its parentheses, so that a caret inside them finds it.
subquery_ref[CodeUnit *holder] returns [SelectStmt *stmt]
@init {
    $stmt = NULL;
    SelectStmt *sub = NULL;
    CodeUnit *subAlias = NULL;
    uint64_t begin = 0;
    uint64_t end = ~uint64_t{0};
}
    : ^(SUBQUERY l=LPAREN { begin = walkers::startOf($l); }
        ^(NAME s=select_statement[holder] { sub = $s.stmt; })
        r=RPAREN { end = walkers::stopOf($r); }
        ^(ALIAS ( a=alias { subAlias = $a.unit; } )?)
      )
      {
          if (sub) {
              sub->setHolder(holder);
              walkers::giveAlias(WALK, sub, subAlias);
              sub->beginPos = begin;
              sub->endPos = end;
              $stmt = sub;
          }
      }
    ;

// Without an alias the expression's last name may stand for one.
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
              walkers::giveAlias(WALK, scope, exprAlias ? exprAlias : implicitAlias);
              $info = scope;
          }
      }
    ;

// ---------------------------------------------------------------------------------------------------
// WHERE, GROUP BY, HAVING, ORDER BY, LIMIT

where_clause[SelectStmt *stmt]
    : ^(KEY_WHERE where_expr[stmt])
    | KEY_WHERE
    ;

where_expr[SelectStmt *stmt]
    : e=expr[stmt] { if (stmt) stmt->setWhereExpr(walkers::claim(WALK, $e.info)); }
    ;

// The list goes to the scope before the closing match, so that its scopes stay owned when that fails.
group_by_clause[SelectStmt *stmt]
    : ^(KEY_GROUP l=expr_order_list[stmt] { if (stmt) stmt->setGroupByObjects(walkers::claimList(WALK, $l.list)); }
        group_by_opt?
      )
    | KEY_GROUP
    ;

group_by_opt
    : KEY_WITH IDENT
    ;

// Direction and collation are walked and not kept.
expr_order_list[SelectStmt *stmt] returns [WalkUnitList *list]
@init { $list = LIVE && stmt ? new WalkUnitList : NULL; }
    : ( e=expr[stmt] expr_order_opt? { if ($list) $list->push_back($e.info); } )+
    ;

expr_order_opt
    : KEY_COLLATE ( KEY_ASC | KEY_DESC )?
    | KEY_ASC
    | KEY_DESC
    ;

having_clause[SelectStmt *stmt]
    : ^(KEY_HAVING having_expr[stmt])
    | KEY_HAVING
    ;

having_expr[SelectStmt *stmt]
    : e=expr[stmt] { if (stmt) stmt->setHavingExpr(walkers::claim(WALK, $e.info)); }
    ;

order_by_clause[SelectStmt *stmt]
    : ^(KEY_ORDER l=expr_order_list[stmt] { if (stmt) stmt->setOrderByObjects(walkers::claimList(WALK, $l.list)); })
    | KEY_ORDER
    ;

// The row count and the offset leave no trace.
limit_clause
    : ^(KEY_LIMIT INTEGER INTEGER)
    | ^(KEY_LIMIT INTEGER)
    | KEY_LIMIT
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions: flat runs of elements and operators closed by a SCOPE node. Every expression and list is
// a scope under its holder; what nests inside becomes its objects. Under a predicate the holder is null,
// so nothing is made there.

expr[CodeUnit *holder] returns [ExprInfo *info, CodeUnit *implicitAlias]
@init {
    $info = LIVE && holder ? walkers::made(WALK, new ExprInfo(NULL, holder)) : NULL;
    $implicitAlias = NULL;
}
    : l=expr_oper_list[$info] s=SCOPE
      {
          if ($info) {
              sqlw::setScopeRange(WALK, $info, $s);
              if (sqlw::aliasFlag($s))
                  $implicitAlias = $l.lastName;
          }
      }
    ;

// A leading operator counts as one only before a whole element (a lone star is an element); in the
// element-led form a star, plus or minus between elements is always an operator.
expr_oper_list[ExprInfo *info] returns [CodeUnit *lastName]
@init { $lastName = NULL; }
    : (expr_oper expr_elem[NULL])=> expr_oper e=expr_elem[info]
      {
          if (info)
              info->addExprObject(walkers::claim(WALK, $e.unit));
          $lastName = $e.nameUnit;
      }
      ( (expr_oper expr_elem[NULL])=> expr_oper n=expr_elem[info]
        {
            if (info)
                info->addExprObject(walkers::claim(WALK, $n.unit));
            $lastName = $n.nameUnit;
        }
      )*
    | e=expr_elem[info]
      {
          if (info)
              info->addExprObject(walkers::claim(WALK, $e.unit));
          $lastName = $e.nameUnit;
      }
      ( ( ((expr_oper)=> expr_oper)? expr_elem[NULL] )=> ((expr_oper)=> expr_oper)? n=expr_elem[info]
        {
            if (info)
                info->addExprObject(walkers::claim(WALK, $n.unit));
            $lastName = $n.nameUnit;
        }
      )*
    ;

expr_list[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = LIVE && holder ? walkers::made(WALK, new ExprInfo(NULL, holder)) : NULL; }
    : ( e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); } )+
      s=SCOPE { sqlw::setScopeRange(WALK, $info, $s); }
    ;

// A column reference builds nothing: its name travels up as a possible implicit alias, its qualifiers
// go at once (their nodes no longer lead to them). What a predicate learnt about an element is kept, so
// that the predicates of nested operators and sub-queries walk each element once, not once per level.
expr_elem[ExprInfo *info] returns [CodeUnit *unit, CodeUnit *nameUnit]
options { memoize = true; }
@init { $unit = NULL; $nameUnit = NULL; pANTLR3_BASE_TREE lastString = NULL; }
    : ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) e=expr_elem[info] { $unit = $e.unit; }
    | s=select_statement[info] { $unit = $s.stmt; }
    | LPAREN l=expr_list[info] { $unit = $l.info; } RPAREN
    | ^(IN_EXPR_LIST l=expr_list[info] { $unit = $l.info; })
    | f=func_ref[info] { $unit = $f.unit; }
    | c=case_expr[info] { $unit = $c.info; }
    | ^(NAME n=name) ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?) { $nameUnit = $n.unit; }
    | p=parent { walkers::releaseList(WALK, $p.units); }
    | KEY_CAST e=expr_elem[info] { $unit = $e.unit; }
    | VARIABLE
    | ( (STRING)=> t=STRING { lastString = $t; } )+ { $nameUnit = walkers::unitFor(WALK, lastString); }
    | INTEGER | FLOAT | KEY_NOT | KEY_OR
    | ( (RESERVED)=> RESERVED )+
    | ASTERISK
    ;

expr_oper
    : ASTERISK | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR | EQUAL
    | LESS | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT
    ;

// A CASE is a scope of its operand, its WHEN branches (each a scope of its condition and result) and
// its ELSE expression; its range is set before its children are walked, so that one that breaks off
// keeps it. Under a predicate the holder is null and nothing is made.
case_expr[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = LIVE ? sqlw::rangedExpr(WALK, holder, LT(1), KEY_CASE) : NULL; }
    : ^(KEY_CASE
        ( o=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $o.info)); } )?
        ( w=case_expr_when[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $w.info)); } )*
        ( KEY_ELSE e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); } )?
      )
    ;

case_expr_when[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = LIVE ? sqlw::rangedExpr(WALK, holder, LT(1), KEY_WHEN) : NULL; }
    : ^(KEY_WHEN
        c=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $c.info)); }
        ( KEY_THEN r=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $r.info)); } )?
      )
    ;

// A call leaves nothing of itself: its name and qualifiers go at once, and what it gives is the scope
// of its arguments (none without arguments).
func_ref[CodeUnit *holder] returns [CodeUnit *unit]
@init { $unit = NULL; }
    : ^(FUNCTION ^(NAME n=name { walkers::release(WALK, $n.unit); })
        ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?)
        f=func_param[holder] { $unit = $f.unit; }
      )
    | ^(FUNCTION ^(NAME RESERVED) PARENT f=func_param[holder] { $unit = $f.unit; })
    ;

func_param[CodeUnit *holder] returns [CodeUnit *unit]
@init { $unit = NULL; }
    : LPAREN KEY_DISTINCT? ( l=expr_list[holder] { $unit = $l.info; } )? RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// Names: each a unit on its leaf (the leaf leads back to it); the caller hands it on.

name returns [CodeUnit *unit]
@init { $unit = NULL; }
    : i=identifier { $unit = $i.unit; }
    ;

parent returns [WalkUnitList *units]
@init { $units = NULL; }
    : ( (IDENT)=> i=IDENT { appendTo($units, walkers::unitFor(WALK, $i)); } )+
    ;

alias returns [CodeUnit *unit]
@init { $unit = NULL; pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(LT(1)); }
    : ( IDENT | STRING ) { $unit = walkers::unitFor(WALK, node); }
    ;

identifier returns [CodeUnit *unit]
@init { $unit = NULL; pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(LT(1)); }
    : ( IDENT | KEY_BEFORE | KEY_AFTER | KEY_INSTEAD | KEY_OF | KEY_FOR | KEY_EACH | KEY_ROW | KEY_BEGIN
      | KEY_END | KEY_REPLACE | KEY_ROLLBACK | KEY_ABORT | KEY_FAIL | KEY_IGNORE | KEY_INDEXED | KEY_BY
      | KEY_UNION | KEY_INTERSECT | KEY_EXCEPT | KEY_ASC | KEY_DESC | KEY_CAST | KEY_ELSEIF | KEY_UNTIL
      | KEY_WHILE | KEY_DO | KEY_KEY
      )
      { $unit = walkers::unitFor(WALK, node); }
    ;
