// Builds the engine's code model from the Oracle parser's syntax trees: each top-level query as a
// collected SELECT scope with its blocks and WITH queries, select lists, FROM objects and joins, WHERE,
// GROUP BY, HAVING and ORDER BY, and the expression scopes inside them, each scope with the range that
// finds it at a caret. Statements of other kinds are passed over. Errors are never shown: a rule that
// fails keeps what it built, recovers and returns.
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
            if (RECOGNIZER->state->errorCount != errors)
                ISTREAM->seek(ISTREAM, end);
            oraw::handOver(WS, KPARSER, $s.stmt);
        }
      )+
    ;

statement[CodeUnit *holder] returns [CodeScope *stmt]
@init { $stmt = NULL; }
    : flow_control_block[holder]
    | compound_statement[holder]
    | s=select_statement[holder] { $stmt = $s.stmt; }
    | create_table_statement[holder]
    | create_stored_prog_statement[holder]
    | create_package_statement[holder]
    | create_trigger_statement[holder]
    | create_type_statement[holder]
    | create_type_body_statement[holder]
    | create_view_statement[holder]
    | declare_statement[holder]
    | insert_statement[holder]
    | update_statement[holder]
    | delete_statement[holder]
    | open_for[holder]
    ;

// Statements of these kinds are matched whole and build nothing yet.
flow_control_block[CodeUnit *holder]
    : ( KEY_IF | KEY_CASE | KEY_LOOP | KEY_REPEAT | KEY_WHILE | KEY_FOR ) { oraw::skipChildren(ISTREAM); }
      ( (SCOPE)=> SCOPE )?
    ;
compound_statement[CodeUnit *holder] : KEY_BEGIN { oraw::skipChildren(ISTREAM); } ;
create_table_statement[CodeUnit *holder] : CREATE_TABLE_STATEMENT { oraw::skipChildren(ISTREAM); } ;
create_stored_prog_statement[CodeUnit *holder] : CREATE_STORED_PROC_STATEMENT { oraw::skipChildren(ISTREAM); } ;
create_package_statement[CodeUnit *holder] : CREATE_PACKAGE_STATEMENT { oraw::skipChildren(ISTREAM); } ;
create_trigger_statement[CodeUnit *holder] : CREATE_TRIGGER_STATEMENT { oraw::skipChildren(ISTREAM); } ;
create_type_statement[CodeUnit *holder] : CREATE_TYPE_STATEMENT { oraw::skipChildren(ISTREAM); } ;
create_type_body_statement[CodeUnit *holder] : CREATE_TYPE_BODY_STATEMENT { oraw::skipChildren(ISTREAM); } ;
create_view_statement[CodeUnit *holder] : CREATE_VIEW_STATEMENT { oraw::skipChildren(ISTREAM); } ;
declare_statement[CodeUnit *holder] : KEY_DECLARE { oraw::skipChildren(ISTREAM); } ;
insert_statement[CodeUnit *holder] : KEY_INSERT { oraw::skipChildren(ISTREAM); } ;
update_statement[CodeUnit *holder] : KEY_UPDATE { oraw::skipChildren(ISTREAM); } ;
delete_statement[CodeUnit *holder] : KEY_DELETE { oraw::skipChildren(ISTREAM); } ;
open_for[CodeUnit *holder] : KEY_OPEN { oraw::skipChildren(ISTREAM); } ;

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
            oraw::rangeOf(WS, $f, begin, end);
            stmt->fromBeginPos = begin;
            stmt->fromEndPos = end;
        }
        c=from_comma[stmt] { stmt->addFromObject(oraw::claim(WS, $c.unit)); }
      )
    | f=KEY_FROM
      {
          oraw::rangeOf(WS, $f, begin, end);
          stmt->fromBeginPos = begin;
          stmt->fromEndPos = end;
      }
    ;

from_comma[CodeUnit *holder] returns [CodeUnit *unit]
@init { $unit = NULL; OraUnitList elements; }
    : ^(c=COMMA ( e=from_comma_elem[holder] { elements.push_back($e.unit); } )+ )
      { $unit = oraw::foldCommaJoin(WS, $c, holder, elements); }
    | e=from_comma_elem[holder] { $unit = $e.unit; }
    ;

from_comma_elem[CodeUnit *holder] returns [CodeUnit *unit]
@init {
    $unit = NULL;
    CodeUnit *inner = NULL;
    CodeUnit *listAlias = NULL;
    pANTLR3_BASE_TREE joinNode = NULL;
    JoinType *kinds = NULL;
    CodeUnit *left = NULL;
    CodeUnit *right = NULL;
    ExprInfo *on = NULL;
    OraColumnList *columns = NULL;
    uint64_t onBegin = 0;
    uint64_t onEnd = ~uint64_t{0};
}
    : LPAREN c=from_comma[holder] { inner = $c.unit; } RPAREN
      ( {oraw::parenListAlias(LA(1), LA(2))}?=> a=alias { listAlias = $a.unit; } )?
      {
          $unit = inner;
          if (inner && listAlias)
              oraw::giveAlias(WS, static_cast<CodeObj *>(inner), listAlias);
      }
    | ^(j=KEY_JOIN { joinNode = $j; }
        ( k=from_join_type { kinds = $k.kinds; } )?
        ( l=from_comma[holder] { left = $l.unit; }
          ( (join_partition)=> join_partition )?
          ( r=from_comma[holder] { right = $r.unit; } )?
          join_partition?
        )?
        ( jc=join_condition[holder]
          { on = $jc.on; columns = $jc.columns; onBegin = $jc.begin; onEnd = $jc.end; }
        )?
      )
    | tr=table_ref[holder] { $unit = $tr.unit; }
    | s=subquery_ref[holder] { $unit = $s.stmt; }
    ;
    finally {
        // A JOIN node that matched gives its join, with whatever its children gave.
        if (LIVE && joinNode)
            $unit = oraw::newJoin(WS, joinNode, holder, kinds, left, right, on, columns, onBegin, onEnd);
        else
            delete kinds;
    }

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

expr_oper_list[ExprInfo *info] returns [CodeUnit *lastName]
@init { $lastName = NULL; }
    : (expr_oper expr_elem[NULL])=> expr_oper e=expr_elem[info] { if (info) info->addExprObject(oraw::claim(WS, $e.unit)); }
      ( (expr_oper expr_elem[NULL])=> expr_oper n=expr_elem[info]
        {
            if (info)
                info->addExprObject(oraw::claim(WS, $n.unit));
            $lastName = $n.nameUnit;
        }
      )*
    | e=expr_elem[info] { if (info) info->addExprObject(oraw::claim(WS, $e.unit)); }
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

expr_elem[ExprInfo *info] returns [CodeUnit *unit, CodeUnit *nameUnit]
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
    | KEY_ORDER | KEY_ALL | KEY_FROM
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
