// Builds the engine's code model from the PostgreSQL parser's syntax trees: queries as collected SELECT
// scopes with their WITH queries and members, select lists, FROM objects and joins, clause expressions,
// CASE and calls, each scope with the range that finds it at a caret; functions with their parameters
// and their bodies parsed again, blocks with their variables and loop queries, views, tables and the
// data-changing statements with their tables and clauses. Errors are never shown: a rule that fails
// keeps what it built, recovers and returns.
tree grammar PostgreSQLWalker;

options {
    language = C;
    tokenVocab = PostgreSQLVocab;
    ASTLabelType = pANTLR3_BASE_TREE;
    backtrack = true;
}

@includes {
#include "SQLParser/PostgreSQL/PostgreSQLWalkerSupport.h"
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


// A chain of joins through the walker's own rules (walkers::walkJoinChain); FULL is a word.
struct PgJoinWalk
{
    KGS_JOIN_CHAIN_WALK(pPostgreSQLWalker, KEY_JOIN, WALK, KEY_JOIN)
    bool typeAhead()
    {
        const ANTLR3_UINT32 t = LA(1);
        return t == KEY_NATURAL || t == KEY_CROSS || t == KEY_INNER || t == KEY_LEFT || t == KEY_RIGHT ||
               t == IDENT || t == RESERVED;
    }
    JoinType *type() { return ctx->from_join_type(ctx); }
    CodeUnit *operand() { return ctx->from_elem(ctx, holder); }
    void between() {}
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
    : ( { end = pgw::statementEnd(ISTREAM); errors = RECOGNIZER->state->errorCount; }
        s=statement[NULL]
        {
            if (RECOGNIZER->state->errorCount != errors)
                ISTREAM->seek(ISTREAM, end);
            walkers::handOver(WALK, KPARSER, $s.stmt);
        }
      )*
    ;

statement[CodeUnit *holder] returns [CodeScope *stmt]
@init { $stmt = NULL; }
    : f=flow_control_block[holder] { $stmt = $f.block; }
    | c=compound_statement[holder] { $stmt = $c.block; }
    | ss=select_statement[holder] { $stmt = $ss.stmt; }
    | t=create_table_statement[holder] { $stmt = $t.stmt; }
    | p=create_stored_prog_statement[holder] { $stmt = $p.stmt; }
    | v=create_view_statement[holder] { $stmt = $v.stmt; }
    | i=insert_statement[holder] { $stmt = $i.stmt; }
    | u=update_statement[holder] { $stmt = $u.stmt; }
    | d=delete_statement[holder] { $stmt = $d.stmt; }
    | KEY_CREATE
    ;

// ---------------------------------------------------------------------------------------------------
// Functions: the definition is the holder of its parameters; its quoted body is parsed again by the
// engine, and the body's statements become its child scopes.

create_stored_prog_statement[CodeUnit *holder] returns [ParameterCreateStmt *stmt]
@init {
    $stmt = NULL;
    CodeUnit *progName = NULL;
    WalkUnitList *parents = NULL;
    pANTLR3_BASE_TREE returnSpan = NULL;
}
    : ^(c=CREATE_STORED_PROC_STATEMENT s=SCOPE
        ^(NAME ( n=func_name { progName = $n.unit; } )?)
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        {
            $stmt = walkers::made(WALK, new ParameterCreateStmt($c, holder, walkers::claim(WALK, progName),
                                                                walkers::claimList(WALK, parents)));
            parents = NULL;
            $stmt->setCreateStmtType(CreateStmtFunction);
            pgw::setScopeRange(WALK, $stmt, $s);
        }
        stored_prog_param[$stmt]?
        ( RETURN_TYPE ( r=SCOPE { returnSpan = $r; } )? )?
        {
            $stmt->setReturnType(pgw::spanText(WALK, returnSpan));
            pgw::takeTriggerTables(KPARSER, $stmt);
        }
        ( ( b=STRING | b=ESCAPE_STRING | b=STRING_DOLLAR ) { pgw::parseBody(WALK, KPARSER, $stmt, $b); } )?
      )
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// All parameters are made on the opening parenthesis.
stored_prog_param[ParameterCreateStmt *stmt]
    : LPAREN RPAREN
    | l=LPAREN stored_prog_param_one[stmt, $l] ( COMMA stored_prog_param_one[stmt, $l] )* RPAREN
    ;

stored_prog_param_one[ParameterCreateStmt *stmt, pANTLR3_BASE_TREE list]
@init { VariableInfo *parameter = NULL; pANTLR3_BASE_TREE span = NULL; CodeUnit *parameterName = NULL; }
    : ( i=identifier { parameterName = $i.unit; } )?
      {
          parameter = new VariableInfo(list, stmt, walkers::claim(WALK, parameterName));
          stmt->addParameter(parameter);
      }
      DATATYPE? ( s=SCOPE { span = $s; } )?
      { parameter->setDataType(pgw::spanText(WALK, span)); }
    ;

// A join word or a reserved word names a function too.
func_name returns [CodeUnit *unit]
@init { $unit = NULL; pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(LT(1)); }
    : n=name { $unit = $n.unit; }
    | ( KEY_JOIN | KEY_LEFT | KEY_RIGHT | KEY_OUTER | KEY_INNER | KEY_CROSS | KEY_NATURAL | RESERVED )
      { $unit = walkers::unitFor(WALK, node); }
    ;

// ---------------------------------------------------------------------------------------------------
// Blocks: each a block scope on its root node under the holder, the holder of what is walked inside it;
// the statements of every branch go to its statement list in text order.

compound_statement[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(c=COMPOUND_STATEMENT s=SCOPE
        { $block = pgw::newBlock(WALK, $c, holder); pgw::setScopeRange(WALK, $block, $s); }
        declare_variable_statement[$block]*
        block_statements[$block]
      )
    ;

// The range node after the block's tree gives the block its range.
flow_control_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : f=flow_control_block_[holder] { $block = $f.block; } ( s=SCOPE { if ($block) pgw::setScopeRange(WALK, $block, $s); } )?
    ;

flow_control_block_[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : i=if_block[holder] { $block = $i.block; }
    | c=case_block[holder] { $block = $c.block; }
    | l=loop_block[holder] { $block = $l.block; }
    | w=while_block[holder] { $block = $w.block; }
    | f=for_block[holder] { $block = $f.block; }
    ;

if_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(i=KEY_IF { $block = pgw::newBlock(WALK, $i, holder); }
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
    : ^(c=KEY_CASE { $block = pgw::newBlock(WALK, $c, holder); }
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
    : ^(l=KEY_LOOP { $block = pgw::newBlock(WALK, $l, holder); } block_statements[$block])
    ;

while_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; }
    : ^(w=KEY_WHILE { $block = pgw::newBlock(WALK, $w, holder); }
        expr[$block]? ( KEY_LOOP block_statements[$block] )?
      )
    ;

// The loop variable is bound to the query after IN; a LOOP node with children there is that query's
// place taken by a loop block, a bare one the loop's own keyword.
for_block[CodeUnit *holder] returns [CompoundStmt *block]
@init { $block = NULL; VariableInfo *variable = NULL; }
    : ^(f=KEY_FOR { $block = pgw::newBlock(WALK, $f, holder); }
        i=identifier
        {
            variable = new VariableInfo(NULL, $block, walkers::claim(WALK, $i.unit));
            $block->addVariable(variable);
        }
        KEY_IN
        ( options { backtrack = false; } :
          {LA(1) != KEY_LOOP || LA(2) == ANTLR3_TOKEN_DOWN}?=> q=statement[$block]
          {
              if ($q.stmt && variable && variable->getNameText()) {
                  $block->addExpr(walkers::claim(WALK, $q.stmt));
                  $block->setExprsAlias(variable);
              }
          }
        )?
        ( KEY_LOOP block_statements[$block] )?
      )
    ;

// Zero or more statements, each to the block's statement list.
block_statements[CompoundStmt *block]
    : ( s=statement[block] { block->addStmt(walkers::claim(WALK, $s.stmt)); } )*
    ;

// Each variable of a DECLARE section is typed by its own clause; a cursor's query goes to the block's
// statements.
declare_variable_statement[CompoundStmt *block]
@init { VariableInfo *variable = NULL; }
    : ^(d=KEY_DECLARE
        ( i=identifier
          {
              variable = new VariableInfo($d, block, walkers::claim(WALK, $i.unit));
              block->addVariable(variable);
          }
          t=declare_type_clause[block]
          {
              variable->setDataType($t.type);
              block->addStmt(walkers::claim(WALK, $t.stmt));
          }
        )+
      )
    ;

declare_type_clause[CompoundStmt *block] returns [CodeScope *stmt, const char *type]
@init { $stmt = NULL; $type = NULL; }
    : KEY_FOR s=select_statement[block] { $stmt = $s.stmt; $type = ""; }
    | DATATYPE r=SCOPE { $type = pgw::spanText(WALK, $r); }
    ;

// ---------------------------------------------------------------------------------------------------
// CREATE VIEW and CREATE TABLE: the statement's scope is its query's; the name leaves no trace.

create_view_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_VIEW_STATEMENT SCOPE created_name col_list? s=select_statement[holder] { $stmt = $s.stmt; })
    ;

create_table_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(CREATE_TABLE_STATEMENT SCOPE created_name ( s=select_statement[holder] { $stmt = $s.stmt; } )?)
    ;

// The NAME and PARENT nodes of a created object: walked and released at once.
created_name
    : ^(NAME ( n=name { walkers::release(WALK, $n.unit); } )?)
      ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?)
    ;

col_list
    : LPAREN c=col_array { walkers::release(WALK, $c.unit); }
      ( COMMA d=col_array { walkers::release(WALK, $d.unit); } )* RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// INSERT, UPDATE and DELETE: each a SELECT block scope on its keyword with its range node's range,
// holding its value lists, assignments and RETURNING list as select objects, its tables and the queries
// of a WITH before it as FROM objects.

// An INSERT without one of its forms is an error of the walk; its scope stays.
insert_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(i=KEY_INSERT s=SCOPE { $stmt = pgw::newStatementScope(WALK, $i, holder, $s); }
        with_clause[$stmt]?
        ( ( LPAREN l=expr_list[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $l.info)); } RPAREN )+
        | q=select_statement[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $q.stmt)); }
        | KEY_DEFAULT IDENT
        )
        ( r=returning_clause[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $r.info)); } )?
      )
    ;

// The target table's holder is the statement's holder.
update_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(u=UPDATE_STATEMENT s=SCOPE { $stmt = pgw::newStatementScope(WALK, $u, holder, $s); }
        with_clause[$stmt]?
        t=table_ref[holder] { $stmt->addFromObject(walkers::claim(WALK, $t.unit)); }
        update_assignment[$stmt]*
        from_clause[$stmt]?
        where_clause[$stmt]?
        ( r=returning_clause[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $r.info)); } )?
      )
    ;

// The target columns leave no trace.
update_assignment[SelectStmt *stmt]
    : c=col_array { walkers::release(WALK, $c.unit); }
      EQUAL e=expr[stmt] { stmt->addSelectObject(walkers::claim(WALK, $e.info)); }
    | col_list? EQUAL LPAREN l=expr_list[stmt] { stmt->addSelectObject(walkers::claim(WALK, $l.info)); } RPAREN
    ;

delete_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(d=DELETE_STATEMENT s=SCOPE { $stmt = pgw::newStatementScope(WALK, $d, holder, $s); }
        with_clause[$stmt]?
        t=table_ref[holder] { $stmt->addFromObject(walkers::claim(WALK, $t.unit)); }
        using_clause[$stmt]?
        where_clause[$stmt]?
        ( r=returning_clause[$stmt] { $stmt->addSelectObject(walkers::claim(WALK, $r.info)); } )?
      )
    ;

// USING's range is the statement's FROM range, also without a list.
using_clause[SelectStmt *stmt]
@init { uint64_t begin = 0; uint64_t end = 0; }
    : ^(u=KEY_USING { walkers::rangeOf(WALK, $u, begin, end); }
        c=from_comma[stmt]
        {
            stmt->addFromObject(walkers::claim(WALK, $c.unit));
            stmt->fromBeginPos = begin;
            stmt->fromEndPos = end;
        }
      )
    | u=KEY_USING
      {
          walkers::rangeOf(WALK, $u, begin, end);
          stmt->fromBeginPos = begin;
          stmt->fromEndPos = end;
      }
    ;

returning_clause[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = walkers::newExprScope(WALK, holder, BACKTRACKING); }
    : ^(KEY_RETURNING s=SCOPE { if ($info) pgw::setScopeRange(WALK, $info, $s); }
        ( e=expr_ref[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); } )*
      )
    ;

// Any node with everything below it.
any_tree
    : ^(any_node any_tree*)
    ;

any_node
    : KEY_SELECT | KEY_CREATE | KEY_FROM | KEY_AS | KEY_JOIN | KEY_ON | KEY_USING | KEY_FOR | KEY_ORDER
    | KEY_GROUP | KEY_LEFT | KEY_RIGHT | KEY_OUTER | KEY_INNER | KEY_CROSS | KEY_NATURAL | KEY_ALL
    | KEY_DISTINCT | KEY_WHERE | KEY_ASC | KEY_DESC | KEY_HAVING | KEY_LIMIT | KEY_OFFSET | KEY_INTO
    | KEY_IN | KEY_THEN | KEY_ELSE | KEY_CASE | KEY_WHEN | KEY_OR | KEY_TABLE | KEY_NOT | KEY_ONLY
    | KEY_UNION | KEY_INTERSECT | KEY_EXCEPT | KEY_DEFAULT | KEY_CAST | SCOPE
    | COLLECTED_SELECT_STATEMENT | SELECT_STATEMENT | CREATE_TABLE_STATEMENT | CREATE_VIEW_STATEMENT
    | CREATE_STORED_PROC_STATEMENT | COMPOUND_STATEMENT | COLUMN | TABLE | NAME | PARENT | ALIAS
    | SUBQUERY | EXPRESSION | EXPR | JOIN | FUNCTION | INDEX_HINT | IN_EXPR_LIST | DATATYPE
    | UPDATE_STATEMENT | DELETE_STATEMENT | RETURN_TYPE | SEMICOLON | IDENT | KEY_FUNCTION | STRING
    | ESCAPE_STRING | STRING_DOLLAR | LPAREN | COMMA | RPAREN | KEY_BEGIN | KEY_END | KEY_IF | KEY_ELSEIF
    | LSHIFT | RSHIFT | KEY_LOOP | KEY_WHILE | KEY_DECLARE | RESERVED | KEY_WITH | KEY_INSERT | EQUAL
    | KEY_RETURNING | ASTERISK | KEY_BY | KEY_WINDOW | INTEGER | PLUS | MINUS | EXCLAMATION | BIT_NOT
    | KEY_EXISTS | FLOAT | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR | LESS | GREATER
    | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | COLON | ARRAY | PERIOD | KEY_DO | KEY_UNTIL
    | LETTER | DIGIT | HEX_DIGIT | ASCII_WORD | DOLLAR_TAG | QUESTION | UNDERSCORE | LBRACKET | RBRACKET
    | BINARY_STRING | HEX_STRING | RANGE | B | Y | E | G | I | N | D | C | L_ | A | R | O | S | F | X
    | T_ | U | P | W | H | WS | SL_COMMENT | ML_COMMENT | ANYCHAR | J | K | M | Q | V | Z
    ;

// ---------------------------------------------------------------------------------------------------
// Queries

// The WITH queries become FROM objects of the query scope, under their names. No scope is made while a
// predicate tries the query.
select_statement[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(c=COLLECTED_SELECT_STATEMENT s=SCOPE
        {
            if (LIVE) {
                $stmt = walkers::made(WALK, new SelectStmt($c, holder, true));
                pgw::setScopeRange(WALK, $stmt, $s);
            }
        }
        with_clause[$stmt]?
        ( (COLLECTED_SELECT_STATEMENT)=> n=select_statement[$stmt]
          { if ($stmt) $stmt->addSelectObject(walkers::claim(WALK, $n.stmt)); }
        | (SELECT_STATEMENT)=> b=select_statement_one[$stmt]
          { if ($stmt) $stmt->addSelectObject(walkers::claim(WALK, $b.stmt)); }
        )*
      )
    ;

// WHERE, GROUP BY, HAVING and WINDOW come only after a FROM clause.
select_statement_one[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = NULL; }
    : ^(b=SELECT_STATEMENT s=SCOPE
        {
            if (LIVE) {
                $stmt = walkers::made(WALK, new SelectStmt($b, holder, false));
                pgw::setScopeRange(WALK, $stmt, $s);
            }
        }
        select_clause[$stmt]
        ( from_clause[$stmt]
          where_clause[$stmt]?
          group_by_clause[$stmt]?
          having_clause[$stmt]?
          window_clause[$stmt]?
        )?
        order_by_clause[$stmt]?
        limit_clause?
        for_clause?
      )
    ;

// RECURSIVE changes nothing.
with_clause[SelectStmt *stmt]
    : ^(KEY_WITH IDENT? ( w=with_query[stmt] { if (stmt) stmt->addFromObject(walkers::claim(WALK, $w.query)); } )+)
    | KEY_WITH
    ;

// The scope covers the query's parentheses and carries its name; the column names stay unattached.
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
        with_query_column_alias?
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

with_query_column_alias
    : col_array+
    ;

// ---------------------------------------------------------------------------------------------------
// Select list

select_clause[SelectStmt *stmt]
    : ^(KEY_SELECT select_opt[stmt]? select_expr[stmt]*)
    | KEY_SELECT
    ;

// The DISTINCT ON list is a scope of the block that findScope reaches, in none of its lists: the walk
// keeps it as long as the model.
select_opt[CodeUnit *holder]
    : ( KEY_ALL | KEY_DISTINCT ) ( KEY_ON LPAREN expr_list[holder] RPAREN )?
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
    : ^(c=COLUMN ^(NAME n=col_array { columnName = $n.unit; })
        ^(PARENT ( p=parent { parents = $p.units; } )?)
        ^(ALIAS ( a=alias { columnAlias = $a.unit; } )?)
      )
      {
          if (LIVE) {
              $column = walkers::made(WALK, new ColumnInfo($c, holder, walkers::claim(WALK, columnName),
                                                           walkers::claimList(WALK, parents),
                                                           walkers::claim(WALK, columnAlias)));
              parents = NULL;
          }
      }
    | ^(c=COLUMN ^(NAME star=ASTERISK) ^(PARENT ( p=parent { parents = $p.units; } )?) ALIAS)
      {
          if (LIVE) {
              $column = walkers::made(WALK, new ColumnInfo($c, holder, new CodeUnit($star),
                                                           walkers::claimList(WALK, parents), NULL));
              parents = NULL;
          }
      }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// ---------------------------------------------------------------------------------------------------
// FROM and joins

// The FROM object and the clause's range go to the scope together; a FROM without list keeps its range.
from_clause[SelectStmt *stmt]
@init { uint64_t begin = 0; uint64_t end = 0; }
    : ^(f=KEY_FROM { if (LIVE) walkers::rangeOf(WALK, $f, begin, end); }
        c=from_comma[stmt]
        {
            if (stmt) {
                stmt->addFromObject(walkers::claim(WALK, $c.unit));
                stmt->fromBeginPos = begin;
                stmt->fromEndPos = end;
            }
        }
      )
    | f=KEY_FROM
      {
          if (stmt) {
              walkers::rangeOf(WALK, $f, begin, end);
              stmt->fromBeginPos = begin;
              stmt->fromEndPos = end;
          }
      }
    ;

from_comma[CodeUnit *holder] returns [CodeUnit *unit]
@init { $unit = NULL; }
    : e=from_elem[holder] { $unit = $e.unit; }
    ;

// An element that left no object (a function in FROM) is a null operand.
comma_list[CodeUnit *holder] returns [CodeUnit *unit]
@init { $unit = NULL; WalkUnitList elements; }
    : ^(c=COMMA ( e=from_elem[holder] { elements.push_back($e.unit); } )+ )
    ;
    finally {
        // The elements walked so far are joined also when a later one failed; a list that gave no
        // object at all (commas the error repair left) gives none.
        if (LIVE && $c != NULL && pgw::anyUnit(elements))
            $unit = walkers::foldCommaJoin(WALK, $c, holder, elements);
    }

// A join's left operand is the join before it, an element, a comma list or a parenthesised list with
// its alias.
from_elem[CodeUnit *holder] returns [CodeUnit *unit]
@init {
    $unit = NULL;
    CodeUnit *inner = NULL;
    CodeUnit *listAlias = NULL;
}
    : LPAREN c=from_comma[holder] { inner = $c.unit; } RPAREN ( a=alias { listAlias = $a.unit; } )?
      {
          $unit = inner;
          if (LIVE && inner && listAlias)
              walkers::giveAlias(WALK, static_cast<CodeObj *>(inner), listAlias);
      }
    // A join and the joins down its left operands, in one frame. unit: the rule's own return variable,
    // which a predicate cannot name as an attribute.
    | j=KEY_JOIN {} {walkers::joinChain<PgJoinWalk>(ctx, holder, $j, &unit)}?
    | cl=comma_list[holder] { $unit = $cl.unit; }
    | tr=table_ref[holder] { $unit = $tr.unit; }
    | s=subquery_ref[holder] { $unit = $s.stmt; }
    ;

// Nothing is allocated while a predicate tries the join. FULL is a word before JOIN or OUTER JOIN.
from_join_type returns [JoinType *kinds]
@init { $kinds = LIVE ? new JoinType() : NULL; }
    : KEY_NATURAL ( outer_join_type[$kinds] )? { if ($kinds) $kinds->set(5); }
    | KEY_CROSS { if ($kinds) $kinds->set(7); }
    | KEY_INNER { if ($kinds) $kinds->set(1); }
    | outer_join_type[$kinds]
    | ( IDENT | RESERVED ) { if ($kinds) $kinds->set(8); } ( KEY_OUTER { if ($kinds) $kinds->set(2); } )?
    ;

outer_join_type[JoinType *kinds]
    : KEY_LEFT { if (kinds) kinds->set(3); } ( KEY_OUTER { if (kinds) kinds->set(2); } )?
    | KEY_RIGHT { if (kinds) kinds->set(4); } ( KEY_OUTER { if (kinds) kinds->set(2); } )?
    ;

// The condition's range: from ON to the condition's end, or the parenthesised column list of USING.
join_condition[CodeUnit *holder] returns [ExprInfo *on, WalkColumnList *columns, uint64_t begin, uint64_t end]
@init { $on = NULL; $columns = NULL; $begin = 0; $end = ~uint64_t{0}; }
    : ^(o=KEY_ON { if (LIVE) $begin = walkers::startOf($o); }
        e=expr[holder] { $on = $e.info; if ($on) $end = $on->endPos; }
      )
    | ^(u=KEY_USING { if (LIVE) { pgw::usingRange(KPARSER, $u, $begin, $end); $columns = new WalkColumnList; } }
        ( c=column_ref[holder] { if ($c.column) $columns->push_back($c.column); } )+
      )
    ;

// ---------------------------------------------------------------------------------------------------
// Table references

// A bare name of an enclosing WITH query is that query, already a FROM object of its scope: it makes no
// table. Under an alias it stays a table, so that the alias still answers.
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
          if (LIVE && !parents && !tableAlias && walkers::namesWithQuery(holder, tableName, ConnTypePostgreSQL)) {
              walkers::release(WALK, tableName);
          } else if (LIVE) {
              $unit = walkers::made(WALK, new TableInfo($t, holder, walkers::claim(WALK, tableName),
                                                        walkers::claimList(WALK, parents),
                                                        walkers::claim(WALK, tableAlias)));
              parents = NULL;
          }
      }
    ;
    finally { if (LIVE) walkers::releaseList(WALK, parents); }

// The sub-query's scope covers its parentheses, so that a caret inside them finds it. A query that
// failed to walk gives no object.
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
    : ^(KEY_WHERE e=expr[stmt] { if (stmt) stmt->setWhereExpr(walkers::claim(WALK, $e.info)); })
    | KEY_WHERE
    ;

// The list is a scope of the block that findScope reaches (the walk keeps it as long as the model); its
// expressions are the GROUP BY objects. They go to the scope after the closing match: when that fails,
// they stay the walk's.
group_by_clause[SelectStmt *stmt]
@init { ExprInfo *list = NULL; WalkUnitList *items = NULL; }
    : ^(KEY_GROUP
        {
            list = walkers::newExprScope(WALK, stmt, BACKTRACKING);
            items = list ? new WalkUnitList : NULL;
        }
        ( e=expr[list] { if (items) items->push_back($e.info); } )+
        s=SCOPE { if (list) pgw::setScopeRange(WALK, list, $s); }
      )
      { if (stmt) stmt->setGroupByObjects(walkers::claimList(WALK, items)); items = NULL; }
    | KEY_GROUP
    ;
    finally { delete items; }

having_clause[SelectStmt *stmt]
    : ^(KEY_HAVING e=expr[stmt] { if (stmt) stmt->setHavingExpr(walkers::claim(WALK, $e.info)); })
    | KEY_HAVING
    ;

// Directions and NULLS words leave no trace.
order_by_clause[SelectStmt *stmt]
@init { WalkUnitList *items = LIVE && stmt ? new WalkUnitList : NULL; }
    : ^(KEY_ORDER
        ( e=expr[stmt] { if (items) items->push_back($e.info); } expr_order_opt? nulls_opt? )+
      )
      { if (stmt) stmt->setOrderByObjects(walkers::claimList(WALK, items)); items = NULL; }
    | KEY_ORDER
    ;
    finally { delete items; }

expr_order_opt
    : KEY_ASC | KEY_DESC | KEY_USING expr_oper
    ;

nulls_opt
    : IDENT IDENT
    ;

// ---------------------------------------------------------------------------------------------------
// WINDOW, LIMIT and FOR: a named window's partition and sort expressions go to the block; LIMIT and FOR
// leave no trace.

window_clause[SelectStmt *stmt]
    : ^(KEY_WINDOW
        ( i=identifier { walkers::release(WALK, $i.unit); }
          d=window_def[stmt] { pgw::giveWindowObjects(WALK, stmt, $d.objects); }
        )+
      )
    | KEY_WINDOW
    ;

limit_clause
    : ^(KEY_LIMIT any_tree*)
    | ^(KEY_OFFSET any_tree*)
    ;

// FOR UPDATE or SHARE, an OF list and NOWAIT: flat words.
for_clause
    : KEY_FOR IDENT ( (IDENT identifier)=> IDENT identifier ( COMMA identifier )* )? IDENT?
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
    $info = walkers::newExprScope(WALK, holder, BACKTRACKING);
    $implicitAlias = NULL;
}
    : l=expr_oper_list[$info] s=SCOPE
      {
          if ($info) {
              pgw::setScopeRange(WALK, $info, $s);
              if (pgw::aliasFlag($s))
                  $implicitAlias = $l.lastName;
          }
      }
    ;

// Only an element after the first can be an implicit alias.
expr_oper_list[ExprInfo *info] returns [CodeUnit *lastName]
@init { $lastName = NULL; }
    : e=expr_elem[info]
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
@init { $info = walkers::newExprScope(WALK, holder, BACKTRACKING); }
    : ( e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); } )+
      s=SCOPE { if ($info) pgw::setScopeRange(WALK, $info, $s); }
    ;

// A name builds nothing: it travels up as a possible implicit alias, its qualifiers go at once. What a
// predicate learnt about an element is kept, so that nested operators and sub-queries walk once.
expr_elem[ExprInfo *info] returns [CodeUnit *unit, CodeUnit *nameUnit]
options { memoize = true; }
@init { $unit = NULL; $nameUnit = NULL; pANTLR3_BASE_TREE lastString = NULL; }
    : ( PLUS | MINUS | EXCLAMATION | BIT_NOT ) e=expr_elem[info] { $unit = $e.unit; }
    | s=select_statement[info] { $unit = $s.stmt; }
    | LPAREN l=expr_list[info] { $unit = $l.info; } RPAREN
    | ^(IN_EXPR_LIST l=expr_list[info] { $unit = $l.info; })
    | f=func_ref[info] { $unit = $f.info; }
    | c=case_expr[info] { $unit = $c.info; }
    | ^(NAME n=col_array) ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?) { $nameUnit = $n.unit; }
    | ^(PARENT p=parent { walkers::releaseList(WALK, $p.units); })
    | KEY_CAST x=expr[info] { $unit = $x.info; }
    | ( (STRING)=> t=STRING { lastString = $t; } )+ { if (LIVE) $nameUnit = walkers::unitFor(WALK, lastString); }
    | INTEGER | FLOAT | BINARY_STRING | HEX_STRING | KEY_NOT | KEY_OR | KEY_DEFAULT
    | ( (RESERVED)=> RESERVED )+
    | ASTERISK
    ;

expr_oper
    : PLUS | MINUS | ASTERISK | SOLIDUS | PERCENT | BIT_AND | BIT_OR | BIT_XOR | AND | OR | EQUAL | LESS
    | GREATER | LESS_EQUAL | GREATER_EQUAL | NOT_EQUAL | NULL_EQUAL | LSHIFT | RSHIFT | QUESTION | BIT_NOT
    | EXCLAMATION | COLON ( COLON | EQUAL )
    ;

// ---------------------------------------------------------------------------------------------------
// CASE and function calls

case_expr[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = walkers::newExprScope(WALK, holder, BACKTRACKING); }
    : ^(c=KEY_CASE { if ($info) walkers::setRange(WALK, $info, $c); }
        ( e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); } )?
        ( w=case_expr_when[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $w.info)); } )*
        ( KEY_ELSE x=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $x.info)); } )?
      )
    ;

case_expr_when[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = walkers::newExprScope(WALK, holder, BACKTRACKING); }
    : ^(w=KEY_WHEN { if ($info) walkers::setRange(WALK, $info, $w); }
        e=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $e.info)); }
        ( KEY_THEN t=expr[$info] { if ($info) $info->addExprObject(walkers::claim(WALK, $t.info)); } )?
      )
    ;

// The function's name is not kept; its qualifiers go at once. The objects of a window after the
// arguments join the argument list.
func_ref[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = NULL; }
    : ^(FUNCTION ^(NAME n=name { walkers::release(WALK, $n.unit); })
        ^(PARENT ( p=parent { walkers::releaseList(WALK, $p.units); } )?))
      f=func_param[holder] { $info = $f.info; }
      ( w=window_func[holder] { pgw::appendWindowObjects(WALK, $info, $w.objects); } )?
    | ^(FUNCTION ^(NAME RESERVED) PARENT) f=func_param[holder] { $info = $f.info; }
      ( w=window_func[holder] { pgw::appendWindowObjects(WALK, $info, $w.objects); } )?
    ;

// The lists after the words inside EXTRACT (... FROM ...), POSITION (... IN ...) and the like join the
// first list, as a window's objects do.
func_param[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = NULL; }
    : LPAREN
      ( l=expr_list[holder] { $info = $l.info; }
        ( m=expr_list[holder] { if ($info && $m.info) $info->addExprObject(walkers::claim(WALK, $m.info)); } )*
      )?
      RPAREN
    ;

window_func[CodeUnit *holder] returns [WalkUnitList *objects]
@init { $objects = NULL; }
    : IDENT ( d=window_def[holder] { $objects = $d.objects; } | i=identifier { walkers::release(WALK, $i.unit); } )
    ;

// The PARTITION BY list scope and each sort expression, in text order; none without holder. The base
// window's name leaves no trace.
window_def[CodeUnit *holder] returns [WalkUnitList *objects]
@init { $objects = holder && LIVE ? new WalkUnitList : NULL; }
    : LPAREN ( i=identifier { walkers::release(WALK, $i.unit); } )?
      ( (IDENT expr_list[NULL])=> IDENT l=expr_list[holder] { if ($objects && $l.info) $objects->push_back($l.info); } )?
      ( KEY_ORDER
        ( e=expr[holder] { if ($objects && $e.info) $objects->push_back($e.info); } expr_order_opt? nulls_opt? )+
      )?
      RPAREN
    ;

// ---------------------------------------------------------------------------------------------------
// Names: each a unit on its leaf (the leaf leads back to it), made only in the real walk, so that a
// node a predicate tried first has one unit; the caller hands it on.

name returns [CodeUnit *unit]
@init { $unit = NULL; }
    : i=identifier { $unit = $i.unit; }
    ;

// Subscripts leave no trace.
col_array returns [CodeUnit *unit]
@init { $unit = NULL; }
    : i=identifier { $unit = $i.unit; } ARRAY*
    ;

parent returns [WalkUnitList *units]
@init { $units = NULL; }
    : ( (identifier)=> i=identifier { if ($i.unit) appendTo($units, $i.unit); } )+
    ;

alias returns [CodeUnit *unit]
@init { $unit = NULL; }
    : i=identifier { $unit = $i.unit; }
    ;

identifier returns [CodeUnit *unit]
@init { $unit = NULL; pANTLR3_BASE_TREE node = static_cast<pANTLR3_BASE_TREE>(LT(1)); }
    : ( IDENT | KEY_FUNCTION | KEY_BEGIN | KEY_END | KEY_IF | KEY_ELSEIF | KEY_WHILE | KEY_DECLARE | KEY_WITH
      | KEY_INSERT | KEY_BY | KEY_EXISTS | KEY_DO | KEY_UNTIL
      )
      { if (LIVE) $unit = walkers::unitFor(WALK, node); }
    ;
