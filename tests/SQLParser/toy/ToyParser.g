// The tests' own small SQL, parsed into a syntax tree for the tests' walker.
parser grammar ToyParser;

options {
    language = C;
    tokenVocab = Toy;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

@parser::includes {
#include "tests/SQLParser/toy/ToySupport.h"
}

@parser::apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
}

statements
    : statement? (SEMI statement?)* EOF -> ^(STMTS statement*)
    ;

statement
    : query
    | block
    | routine
    | RAISE
    ;

query
    : SELECT item (COMMA item)* from? where? -> ^(SELECT_QUERY SELECT item+ from? where?)
    ;

item
    : STAR -> ^(COLUMN STAR)
    | name alias? -> ^(COLUMN name alias?)
    | LPAREN query RPAREN alias? -> ^(SUBQUERY query alias?)
    ;

name
    : ident (options {greedy = true;} : DOT ident)* (d=DOT)? -> ^(NAME ident+ $d?)
    ;

ident
    : ID
    | QUOTED_ID
    ;

alias
    : AS? ident -> ^(ALIAS ident)
    ;

from
    : FROM from_item (COMMA from_item)* -> ^(FROM from_item+)
    ;

from_item
    : (table_ref -> table_ref) (JOIN r=table_ref ON expr -> ^(JOIN $from_item $r ^(ON expr)))*
    ;

table_ref
    : name alias? -> ^(TABLE name alias?)
    | LPAREN query RPAREN alias -> ^(DERIVED query alias)
    ;

where
    : WHERE expr -> ^(WHERE expr)
    ;

expr
    : operand (OPERATOR operand)* -> ^(EXPR operand+)
    ;

operand
    : name
    | NUMBER
    | STRING
    | LPAREN query RPAREN -> ^(SUBQUERY query)
    ;

block
    : (DECLARE declaration*)? BEGIN body_stmt* END
      -> ^(BLOCK ^(DECLARATIONS DECLARE declaration*)? BEGIN body_stmt* END)
    ;

declaration
    : ident ID SEMI -> ^(VAR ident ID)
    ;

body_stmt
    : statement SEMI -> statement
    | NULL_ SEMI ->
    ;

routine
    : CREATE (k=PROCEDURE | k=FUNCTION) name params? (RETURNS ID)? AS body
      -> ^(ROUTINE CREATE $k name params? ^(RETURNS ID)? body)
    ;

params
    : LPAREN param (COMMA param)* RPAREN -> ^(PARAMS param+)
    ;

param
    : ident ID -> ^(PARAM ident ID)
    ;

body
    : block -> ^(BODY block)
    | STRING -> ^(BODY STRING)
    ;
