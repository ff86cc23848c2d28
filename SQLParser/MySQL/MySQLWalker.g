// Builds the engine's code model from the MySQL parser's syntax trees: queries as collected SELECT
// scopes with their members, select lists, FROM objects and joins, clause expressions, CASE and calls;
// stored programs with their parameters, blocks with their declarations and statements, and the
// data-changing statements as SELECT block scopes; each scope with the range that finds it at a caret.
// Errors are never shown: a rule that fails keeps what it built, recovers and returns.
tree grammar MySQLWalker;

options {
    language = C;
    tokenVocab = MySQLVocab;
    ASTLabelType = pANTLR3_BASE_TREE;
    backtrack = true;
}

@includes {
#include "SQLParser/MySQL/MySQLWalkerSupport.h"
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
struct MyJoinWalk
{
    KGS_JOIN_CHAIN_WALK(pMySQLWalker, KEY_JOIN, WALK, KEY_JOIN)
    bool typeAhead()
    {
        const ANTLR3_UINT32 t = LA(1);
        return t == KEY_NATURAL || t == KEY_STRAIGHT_JOIN || t == KEY_CROSS || t == KEY_INNER || t == KEY_LEFT ||
               t == KEY_RIGHT;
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
// inside its tree or run past its end. Nodes after the last statement are left alone.
statements[KParser *engine]
@init {
    RECOGNIZER->state->userp = engine;
    ANTLR3_MARKER end = 0;
    ANTLR3_UINT32 errors = 0;
}
    : ( { end = myw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        s=statement[NULL]
        {
            if (RECOGNIZER->state->errorCount != errors)
                ISTREAM->seek(ISTREAM, end);
            walkers::handOver(WALK, KPARSER, $s.stmt);
        }
      )+
    ;

statement[CodeUnit *holder] returns [CodeScope *stmt]
@init { $stmt = NULL; }
    : f=flow_control_block[holder] { $stmt = $f.block; }
    | c=compound_statement[holder] { $stmt = $c.block; }
    | ss=select_statement[holder] { $stmt = $ss.stmt; }
    | t=create_table_statement[holder] { $stmt = $t.stmt; }
    | p=create_stored_prog_statement[holder] { $stmt = $p.stmt; }
    | g=create_trigger_statement[holder] { $stmt = $g.stmt; }
    | v=create_view_statement[holder] { $stmt = $v.stmt; }
    | i=insert_replace_statement[holder] { $stmt = $i.stmt; }
    | u=update_statement[holder] { $stmt = $u.stmt; }
    | d=delete_statement[holder] { $stmt = $d.stmt; }
    | o=do_statement[holder] { $stmt = $o.stmt; }
    ;

// ---------------------------------------------------------------------------------------------------
// Stored programs: the program is the holder of its parameters and its body, its range the statement's.

create_stored_prog_statement[CodeUnit *holder] returns [ParameterCreateStmt *stmt]
@init {
    $stmt = NULL;
    CodeUnit *progName = NULL;
    WalkUnitList *parents = NULL;
    pANTLR3_BASE_TREE returnSpan = NULL;
}
    : ^(c=CREATE_STORED_PROC_STATEMENT s=SCOPE
        ^(NAME ( n=name { progName = $n.unit; } )?)
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        {
            $stmt = walkers::made(WALK, new ParameterCreateStmt($c, holder, walkers::claim(WALK, progName),
                                                                walkers::claimList(WALK, parents)));
            parents = NULL;
            myw::setScopeRange(WALK, $stmt, $s);
        }
        ( KEY_PROCEDURE { $stmt->setCreateStmtType(CreateStmtProcedure); } )?
        ( KEY_FUNCTION { $stmt->setCreateStmtType(CreateStmtFunction); } )?
        stored_prog_param[$stmt]
        RETURN_TYPE? ( r=SCOPE { returnSpan = $r; } )?
        { $stmt->setReturnType(myw::spanText(WALK, returnSpan)); }
        ( q=select_statement[$stmt] { $stmt->addStmt(walkers::claim(WALK, $q.stmt)); } )?
        ( b=compound_statement[$stmt] { $stmt->addStmt(walkers::claim(WALK, $b.block)); } )?
        ( f=flow_control_block[$stmt] { $stmt->addStmt(walkers::claim(WALK, $f.block)); } )?
      )
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// The trigger holds its table, whose rows NEW and OLD name, and its body.
create_trigger_statement[CodeUnit *holder] returns [ParameterCreateStmt *stmt]
@init {
    $stmt = NULL;
    CodeUnit *triggerName = NULL;
    WalkUnitList *parents = NULL;
}
    : ^(c=CREATE_TRIGGER_STATEMENT s=SCOPE
        ^(NAME ( n=name { triggerName = $n.unit; } )?)
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        {
            $stmt = walkers::made(WALK, new ParameterCreateStmt($c, holder, walkers::claim(WALK, triggerName),
                                                                walkers::claimList(WALK, parents)));
            parents = NULL;
            $stmt->setCreateStmtType(CreateStmtTrigger);
            myw::setScopeRange(WALK, $stmt, $s);
        }
        t=table_ref[$stmt] { $stmt->setRowsTable(static_cast<TableInfo *>(walkers::claim(WALK, $t.unit))); }
        ( b=statement[$stmt] { $stmt->addStmt(walkers::claim(WALK, $b.stmt)); } )?
      )
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// The parentheses and, between them, each parameter's name with its type's range; all parameters are
// made on the opening parenthesis.
stored_prog_param[ParameterCreateStmt *stmt]
    : LPAREN RPAREN
    | l=LPAREN stored_prog_param_one[stmt, $l] ( COMMA stored_prog_param_one[stmt, $l] )* RPAREN
    ;

stored_prog_param_one[ParameterCreateStmt *stmt, pANTLR3_BASE_TREE list]
@init { VariableInfo *parameter = NULL; pANTLR3_BASE_TREE span = NULL; }
    : i=identifier
      {
          parameter = new VariableInfo(list, stmt, walkers::claim(WALK, $i.unit));
          stmt->addParameter(parameter);
      }
      DATATYPE? ( s=SCOPE { span = $s; } )?
      { parameter->setDataType(myw::spanText(WALK, span)); }
    ;

// ---------------------------------------------------------------------------------------------------
// Blocks: each a block scope on its root node under the holder, the holder of what is walked inside it;
// the statements of every branch go to its statement list in text order.

compound_statement[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(b=KEY_BEGIN { $block = myw::newBlock(WALK, $b, holder, $b); }
        ( declare_variable_statement[$block]
        | h=declare_handler_statement[$block] { $block->addStmt(walkers::claim(WALK, $h.stmt)); }
        | s=statement[$block] { $block->addStmt(walkers::claim(WALK, $s.stmt)); }
        )*
      )
    ;

// The range node after the block's tree gives the block its range (from its label, when it has one).
flow_control_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : f=flow_control_block_[holder] { $block = $f.block; } ( s=SCOPE { myw::setScopeRange(WALK, $block, $s); } )?
    ;

flow_control_block_[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : i=if_block[holder] { $block = $i.block; }
    | c=case_block[holder] { $block = $c.block; }
    | l=loop_block[holder] { $block = $l.block; }
    | r=repeat_block[holder] { $block = $r.block; }
    | w=while_block[holder] { $block = $w.block; }
    ;

if_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(i=KEY_IF { $block = myw::newBlock(WALK, $i, holder, NULL); }
        expr[$block] KEY_THEN block_statements[$block]
        if_elseif_block[$block]*
        ( KEY_ELSE block_statements[$block] )?
      )
    ;

if_elseif_block[CompoundStmt *block]
    : ^(KEY_ELSEIF expr[block] KEY_THEN block_statements[block])
    ;

case_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(c=KEY_CASE { $block = myw::newBlock(WALK, $c, holder, NULL); }
        expr[$block]?
        case_when_block[$block]*
        ( KEY_ELSE block_statements[$block] )?
      )
    ;

case_when_block[CompoundStmt *block]
    : ^(KEY_WHEN expr[block] block_statements[block])
    | KEY_WHEN
    ;

loop_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(r=RESERVED { $block = myw::newBlock(WALK, $r, holder, NULL); } block_statements[$block])
    ;

repeat_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(r=KEY_REPEAT { $block = myw::newBlock(WALK, $r, holder, NULL); }
        block_statements[$block] ( KEY_UNTIL expr[$block]? )?
      )
    ;

while_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(w=KEY_WHILE { $block = myw::newBlock(WALK, $w, holder, NULL); }
        expr[$block]? ( KEY_DO block_statements[$block] )?
      )
    ;

// Zero or more statements, each to the block's statement list.
block_statements[CompoundStmt *block]
    : ( s=statement[block] { block->addStmt(walkers::claim(WALK, $s.stmt)); } )*
    ;

// ---------------------------------------------------------------------------------------------------
// Declarations: variables in the block, typed by their own DECLARE only (a DECLARE whose type clause
// failed leaves its variables untyped); a cursor's query in the block; a handler's statement as the
// rule's result.

declare_variable_statement[CompoundStmt *block]
@init { std::vector<VariableInfo *> declared; }
    : ^(d=KEY_DECLARE i=IDENT { declared.push_back(myw::newVariable(block, $d, $i)); }
        ( COMMA j=IDENT { declared.push_back(myw::newVariable(block, $d, $j)); } )*
        t=declare_type_clause[block]
        {
            for (VariableInfo *variable : declared)
                variable->setDataType($t.type);
            block->addStmt(walkers::claim(WALK, $t.stmt));
        }
      )
    ;

declare_type_clause[CompoundStmt *block] returns [CodeScope *stmt, const char *type]
@init { $stmt = NULL; $type = NULL; }
    : RESERVED KEY_FOR condition_value { $type = ""; }
    | RESERVED KEY_FOR s=select_statement[block] { $stmt = $s.stmt; $type = ""; }
    | DATATYPE r=SCOPE { $type = myw::spanText(WALK, $r); }
    ;

// A trial of the handler's statement passes no holder, so it makes nothing.
declare_handler_statement[CodeUnit *holder] returns [CodeScope *stmt]
@init { $stmt = NULL; }
    : ^(KEY_DECLARE RESERVED IDENT KEY_FOR? condition_value?
        ( (KEY_BEGIN)=> b=compound_statement[holder] { $stmt = $b.block; }
        | (statement[NULL])=> s=statement[holder] { $stmt = $s.stmt; }
        )?
      )
    ;

condition_value
    : KEY_NOT | RESERVED | IDENT | INTEGER
    ;

// ---------------------------------------------------------------------------------------------------
// CREATE TABLE and CREATE VIEW: the statement's scope is its query's; the name leaves no trace.

create_table_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_TABLE_STATEMENT SCOPE created_name ( s=select_statement[holder] { $stmt = $s.stmt; } )?)
    ;

create_view_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_VIEW_STATEMENT SCOPE created_name col_list? s=select_statement[holder] { $stmt = $s.stmt; })
    ;

// The NAME and PARENT nodes of a created object: walked and released at once.
created_name
    : ^(NAME ( n=name { walkers::release(WALK, $n.unit); } )?)
      ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?)
    ;

col_list
    : LPAREN IDENT ( COMMA IDENT )* RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// INSERT, REPLACE, UPDATE, DELETE and DO: each a SELECT block scope on its keyword, with the keyword's
// range, holding its value lists as select objects and its tables and the queries of a WITH before it
// as FROM objects.

insert_replace_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(i=KEY_INSERT { $stmt = myw::newStatementScope(WALK, $i, holder); } insert_body[$stmt])
    | ^(r=KEY_REPLACE { $stmt = myw::newStatementScope(WALK, $r, holder); } insert_body[$stmt])
    ;

insert_body[SelectStmt *stmt]
    : ( q=select_statement[stmt] { stmt->addSelectObject(walkers::claim(WALK, $q.stmt)); }
      | ^(KEY_VALUES ( l=expr_list[stmt] { stmt->addSelectObject(walkers::claim(WALK, $l.info)); } )*)
      | ^(KEY_SET l=expr_list[stmt] { stmt->addSelectObject(walkers::claim(WALK, $l.info)); })
      )?
      ( ^(KEY_UPDATE u=expr_list[stmt] { stmt->addSelectObject(walkers::claim(WALK, $u.info)); }) )?
    ;

update_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(u=KEY_UPDATE { $stmt = myw::newStatementScope(WALK, $u, holder); }
        with_clause[$stmt]?
        c=from_comma[$stmt] { $stmt->addFromObject(walkers::claim(WALK, $c.unit)); }
        ^(KEY_SET ( l=expr_list[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $l.info)); } )?)
        where_clause[$stmt]?
        order_by_clause[$stmt]?
      )
    ;

delete_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(d=KEY_DELETE { $stmt = myw::newStatementScope(WALK, $d, holder); }
        with_clause[$stmt]?
        ( c=from_comma[$stmt] { $stmt->addFromObject(walkers::claim(WALK, $c.unit)); } )?
        where_clause[$stmt]?
        order_by_clause[$stmt]?
      )
    ;

do_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(d=KEY_DO { $stmt = myw::newStatementScope(WALK, $d, holder); }
        ( l=expr_list[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $l.info)); } )?
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Queries

select_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(c=COLLECTED_SELECT_STATEMENT s=SCOPE
        {
            $stmt = walkers::made(WALK, new SelectStmt($c, holder, true));
            myw::setScopeRange(WALK, $stmt, $s);
        }
        with_clause[$stmt]?
        ( (COLLECTED_SELECT_STATEMENT)=> n=select_statement[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $n.stmt)); }
        | (SELECT_STATEMENT)=> b=select_statement_one[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $b.stmt)); }
        )*
      )
    ;

// Each WITH query is a FROM object of the whole query under its name.
with_clause[SelectStmt *stmt]
    : ^(KEY_WITH ( w=with_query[stmt] { if ($w.query) stmt->addFromObject(walkers::claim(WALK, $w.query)); } )+)
    ;

// The scope covers the query's parentheses and carries its name.
with_query[SelectStmt *stmt] returns [SelectStmt *query]
@init {
    $query = NULL;
    SelectStmt *sub = NULL;
    CodeUnit *queryName = NULL;
    uint64_t begin = 0;
    uint64_t end = ~uint64_t{0};
}
    : ^(SUBQUERY l=LPAREN { begin = walkers::startOf($l); }
        ^(NAME s=select_statement[stmt] { sub = $s.stmt; })
        r=RPAREN { end = walkers::stopOf($r); }
        ^(ALIAS n=name { queryName = $n.unit; })
      )
      {
          if (sub) {
              walkers::giveAlias(WALK, sub, queryName);
              sub->beginPos = begin;
              sub->endPos = end;
              $query = sub;
          }
      }
    ;

// WHERE, GROUP BY and HAVING come only after a FROM clause; an INTO right after the select list is
// taken there when it is a whole INTO clause, else at its later place.
select_statement_one[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(b=SELECT_STATEMENT s=SCOPE
        {
            $stmt = walkers::made(WALK, new SelectStmt($b, holder, false));
            myw::setScopeRange(WALK, $stmt, $s);
        }
        select_clause[$stmt]
        ( (into_clause)=> into_clause )?
        ( from_clause[$stmt]
          where_clause[$stmt]?
          group_by_clause[$stmt]?
          having_clause[$stmt]?
        )?
        order_by_clause[$stmt]?
        limit_clause?
        proc_clause[$stmt]?
        into_clause?
        lock_clause?
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Select list

select_clause[SelectStmt *stmt]
    : ^(KEY_SELECT select_opt* select_expr[stmt]*)
    ;

select_opt
    : KEY_STRAIGHT_JOIN | KEY_ALL | KEY_DISTINCT | KEY_DISTINCTROW | KEY_HIGH_PRIORITY | KEY_SQL_SMALL_RESULT
    | KEY_SQL_BIG_RESULT | KEY_SQL_BUFFER_RESULT | KEY_SQL_CACHE | KEY_SQL_NO_CACHE | KEY_SQL_CALC_FOUND_ROWS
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

// The FROM object and the clause's range go to the scope together; a FROM without list keeps its range.
from_clause[SelectStmt *stmt]
@init { uint64_t begin = 0; uint64_t end = 0; }
    : ^(f=KEY_FROM { walkers::rangeOf(WALK, $f, begin, end); }
        c=from_comma[stmt]
        {
            stmt->addFromObject(walkers::claim(WALK, $c.unit));
            stmt->fromBeginPos = begin;
            stmt->fromEndPos = end;
        }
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
    | j=KEY_JOIN {} {walkers::joinChain<MyJoinWalk>(ctx, holder, $j, &unit)}?
    | tr=table_ref[holder] { $unit = $tr.unit; }
    | s=subquery_ref[holder] { $unit = $s.stmt; }
    ;

// Nothing is allocated while a predicate tries the join. The words' kinds are given only when the type
// ends where an operand or a condition may follow: after a word no type continues with (NATURAL INNER,
// INNER OUTER, LEFT CROSS) the type is an error and its set stays empty.
from_join_type returns [JoinType *kinds]
@init {
    $kinds = LIVE ? new JoinType() : NULL;
    JoinType words;
}
    : ( KEY_NATURAL ( outer_join_type[&words] )? { words.set(5); }
      | KEY_STRAIGHT_JOIN { words.set(6); }
      | KEY_CROSS { words.set(7); }
      | KEY_INNER { words.set(1); }
      | outer_join_type[&words]
      )
      // A failed check does not leave the rule: the kinds are given only without it.
      {myw::joinTypeEnds(LA(1))}? { if (!HASEXCEPTION()) *$kinds = words; }
    ;

outer_join_type[JoinType *kinds]
    : KEY_LEFT { kinds->set(3); } ( KEY_OUTER { kinds->set(2); } )?
    | KEY_RIGHT { kinds->set(4); } ( KEY_OUTER { kinds->set(2); } )?
    ;

// A USING column that is no column (a reserved word) is left out.
join_condition[CodeUnit *holder] returns [ExprInfo *on, WalkColumnList *columns, uint64_t begin, uint64_t end]
@init { $on = NULL; $columns = NULL; $begin = 0; $end = ~uint64_t{0}; }
    : ^(o=KEY_ON { walkers::rangeOf(WALK, $o, $begin, $end); } e=expr[holder] { $on = $e.info; })
    | ^(u=KEY_USING { walkers::rangeOf(WALK, $u, $begin, $end); $columns = new WalkColumnList; }
        ( c=column_ref[holder] { if ($c.column) $columns->push_back($c.column); } )+
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Table references and index hints (which leave no trace)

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
        ^(INDEX_HINT index_hint*)
      )
      {
          // A bare name of an enclosing WITH query is that query, already a FROM object: no table.
          if (!parents && !tableAlias && walkers::namesWithQuery(holder, tableName, ConnTypeMySQL)) {
              walkers::release(WALK, tableName);
          } else {
              $unit = walkers::made(WALK, new TableInfo($t, holder, walkers::claim(WALK, tableName),
                                                        walkers::claimList(WALK, parents),
                                                        walkers::claim(WALK, tableAlias)));
              parents = NULL;
          }
      }
    | ^(t=TABLE ^(NAME d=KEY_DUAL) PARENT ALIAS)
      { $unit = walkers::made(WALK, new TableInfo($t, holder, new CodeUnit($d), NULL, NULL)); }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

index_hint
    : ( KEY_USE | KEY_IGNORE | KEY_FORCE ) ( KEY_KEY | KEY_INDEX ) index_hint_for
    ;

index_hint_for
    : ( KEY_FOR ( KEY_JOIN | KEY_ORDER KEY_BY | KEY_GROUP KEY_BY ) )? LPAREN index_list? RPAREN
    ;

// PRIMARY is a reserved word, as the parser takes it.
index_list
    : ( IDENT | RESERVED ) ( COMMA ( IDENT | RESERVED ) )*
    ;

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
              walkers::giveAlias(WALK, sub, subAlias);
              sub->beginPos = begin;
              sub->endPos = end;
              $stmt = sub;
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
    : e=expr[stmt] { if (stmt) stmt->setWhereExpr(walkers::claim(WALK, $e.info)); }
    ;

// WITH ROLLUP leaves no trace. The list goes to the scope after the closing match: when that fails,
// its scopes stay the walk's.
group_by_clause[SelectStmt *stmt]
@init { WalkUnitList *items = NULL; }
    : ^(KEY_GROUP l=expr_order_list[stmt] { items = $l.list; } group_by_opt?)
      { if (stmt) stmt->setGroupByObjects(walkers::claimList(WALK, items)); items = NULL; }
    | KEY_GROUP
    ;
    finally { delete items; }

group_by_opt
    : KEY_WITH IDENT
    ;

// Direction leaves no trace.
expr_order_list[SelectStmt *stmt] returns [WalkUnitList *list]
@init { $list = LIVE && stmt ? new WalkUnitList : NULL; }
    : ( e=expr[stmt] expr_order_opt? { if ($list) $list->push_back($e.info); } )+
    ;

expr_order_opt
    : KEY_ASC | KEY_DESC
    ;

having_clause[SelectStmt *stmt]
    : ^(KEY_HAVING having_expr[stmt])
    | KEY_HAVING
    ;

having_expr[SelectStmt *stmt]
    : e=expr[stmt] { if (stmt) stmt->setHavingExpr(walkers::claim(WALK, $e.info)); }
    ;

order_by_clause[SelectStmt *stmt]
@init { WalkUnitList *items = NULL; }
    : ^(KEY_ORDER l=expr_order_list[stmt] { items = $l.list; })
      { if (stmt) stmt->setOrderByObjects(walkers::claimList(WALK, items)); items = NULL; }
    | KEY_ORDER
    ;
    finally { delete items; }

// ---------------------------------------------------------------------------------------------------
// LIMIT, PROCEDURE, INTO and locking: only the PROCEDURE call reaches the model.

limit_clause
    : ^(KEY_LIMIT limit_count limit_count)
    | ^(KEY_LIMIT limit_count)
    | KEY_LIMIT
    ;

limit_count
    : INTEGER | IDENT
    ;

proc_clause[SelectStmt *stmt]
    : ^(KEY_PROCEDURE f=func_ref[stmt]) { if (stmt) stmt->setProcExpr(walkers::claim(WALK, $f.info)); }
    | KEY_PROCEDURE
    ;

into_clause
    : ^(KEY_INTO into_opt)
    | KEY_INTO
    ;

into_opt
    : KEY_OUTFILE STRING export_character_set? export_fields_opt? export_lines_opt?
    | IDENT STRING
    | variable_list
    ;

variable_list
    : ( VARIABLE | IDENT )+
    ;

export_character_set
    : KEY_CHARACTER KEY_SET ( IDENT | STRING )
    ;

export_fields_opt
    : ( RESERVED | IDENT ) export_fields_opt_list+
    ;

export_fields_opt_list
    : KEY_TERMINATED KEY_BY STRING
    | KEY_OPTIONALLY? KEY_ENCLOSED KEY_BY STRING
    | KEY_ESCAPED KEY_BY STRING
    ;

export_lines_opt
    : KEY_LINES export_lines_opt_list+
    ;

export_lines_opt_list
    : KEY_STARTING KEY_BY STRING
    | KEY_TERMINATED KEY_BY STRING
    ;

lock_clause
    : KEY_LOCK KEY_IN IDENT IDENT
    | KEY_FOR ( KEY_UPDATE | IDENT )
    ;

// ---------------------------------------------------------------------------------------------------
// Expressions: flat runs of elements and operators closed by a SCOPE node. Every expression, list, CASE
// and WHEN is a scope under its holder; what nests inside becomes its objects. Under a predicate the
// holder is null, so nothing is made there.

// Without an alias the expression's last name or string may stand for one.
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

expr[CodeUnit *holder] returns [ExprInfo *info, CodeUnit *implicitAlias]
@init {
    $info = myw::newScope(WALK, holder, BACKTRACKING);
    $implicitAlias = NULL;
}
    : l=expr_oper_list[$info] s=SCOPE
      {
          if ($info) {
              myw::setScopeRange(WALK, $info, $s);
              if (myw::aliasFlag($s))
                  $implicitAlias = $l.lastName;
          }
      }
    ;

// A leading operator counts as one only before a whole element (a lone star is an element); in the
// element-led form a star, plus or minus between elements is an operator when an element follows. Only
// an element after the first can be an implicit alias.
expr_oper_list[ExprInfo *info] returns [CodeUnit *lastName]
@init { $lastName = NULL; }
    : (expr_oper expr_elem[NULL])=> expr_oper e=expr_elem[info]
      { if (info) info->addExprObject(walkers::claim(WALK, $e.unit)); }
      ( (expr_oper expr_elem[NULL])=> expr_oper n=expr_elem[info]
        {
            if (info)
                info->addExprObject(walkers::claim(WALK, $n.unit));
            $lastName = $n.nameUnit;
        }
      )*
    | e=expr_elem[info]
      { if (info) info->addExprObject(walkers::claim(WALK, $e.unit)); }
      ( ( ((expr_oper)=> expr_oper)? expr_elem[NULL] )=> ((expr_oper)=> expr_oper)? n=expr_elem[info]
        {
            if (info)
                info->addExprObject(walkers::claim(WALK, $n.unit));
            $lastName = $n.nameUnit;
        }
      )*
    ;

expr_list[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = myw::newScope(WALK, holder, BACKTRACKING); }
    : ( e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); } )+
      s=SCOPE { myw::setScopeRange(WALK, $info, $s); }
    ;

// A name builds nothing: it travels up as a possible implicit alias, its qualifiers go at once (their
// nodes no longer lead to them). What a predicate learnt about an element is kept, so that the
// predicates of nested operators and sub-queries walk each element once, not once per level.
expr_elem[ExprInfo *info] returns [CodeUnit *unit, CodeUnit *nameUnit]
options { memoize = true; }
@init { $unit = NULL; $nameUnit = NULL; pANTLR3_BASE_TREE lastString = NULL; }
    : ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) e=expr_elem[info] { $unit = $e.unit; }
    | s=select_statement[info] { $unit = $s.stmt; }
    | LPAREN l=expr_list[info] { $unit = $l.info; } RPAREN
    | ^(IN_EXPR_LIST l=expr_list[info] { $unit = $l.info; })
    | f=func_ref[info] { $unit = $f.info; }
    | c=case_expr[info] { $unit = $c.info; }
    | ^(NAME n=name) ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?) { $nameUnit = $n.unit; }
    | p=parent { walkers::releaseList(WALK, $p.units); }
    | VARIABLE
    | ( (STRING)=> t=STRING { lastString = $t; } )+ { $nameUnit = walkers::unitFor(WALK, lastString); }
    | INTEGER | FLOAT | HEX_STRING | BINARY_STRING | KEY_NOT | KEY_OR | KEY_DEFAULT
    | ( (RESERVED)=> RESERVED )+
    | ASTERISK
    ;

expr_oper
    : EQUAL | ASTERISK | PLUS | MINUS | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR
    | LESS | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT
    ;

// ---------------------------------------------------------------------------------------------------
// CASE and function calls

case_expr[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = myw::newScope(WALK, holder, BACKTRACKING); }
    : ^(c=KEY_CASE { walkers::setRange(WALK, $info, $c); }
        ( e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); } )?
        ( w=case_expr_when[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $w.info)); } )*
        ( KEY_ELSE x=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $x.info)); } )?
      )
    ;

case_expr_when[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = myw::newScope(WALK, holder, BACKTRACKING); }
    : ^(w=KEY_WHEN { walkers::setRange(WALK, $info, $w); }
        e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); }
        ( KEY_THEN t=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $t.info)); } )?
      )
    ;

// The function's name is not kept; its qualifiers go at once.
func_ref[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = NULL; }
    : ^(FUNCTION ^(NAME name) ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?))
      f=func_param[holder] { $info = $f.info; }
    | ^(FUNCTION ^(NAME ( RESERVED | KEY_LEFT | KEY_RIGHT | KEY_REPLACE )) PARENT) f=func_param[holder] { $info = $f.info; }
    ;

// The ORDER BY expressions of GROUP_CONCAT join the arguments' scope.
func_param[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = NULL; }
    : LPAREN ( KEY_DISTINCT | KEY_ALL )? ( l=expr_list[holder] { $info = $l.info; } )?
      ( KEY_ORDER o=expr_list[$info ? static_cast<CodeUnit *>($info) : holder]
        {
            if ($info)
                $info->addExprObject(walkers::claim(WALK, $o.info));
            else
                $info = $o.info;
        }
      )?
      RPAREN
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
    : ( KEY_FUNCTION | IDENT | KEY_BEGIN | KEY_END | KEY_ELSEIF | KEY_REPEAT | KEY_UNTIL | KEY_WHILE | KEY_DO )
      { $unit = walkers::unitFor(WALK, node); }
    ;
