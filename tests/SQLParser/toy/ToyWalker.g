// Builds the engine's code model from the tests' syntax tree, as the dialect walkers do: statement
// scopes with their text ranges, select lists, FROM objects and joins, blocks with their variables,
// routines with their parameters, and function bodies in quotes parsed again through the engine.
tree grammar ToyWalker;

options {
    language = C;
    tokenVocab = Toy;
    ASTLabelType = pANTLR3_BASE_TREE;
}

@includes {
#include "tests/SQLParser/toy/ToySupport.h"
}

@members {
#define KPARSER (static_cast<KParser *>(RECOGNIZER->state->userp))
}

@apifuncs {
    RECOGNIZER->displayRecognitionError = CustomNoDisplayError;
    RECOGNIZER->getMissingSymbol = CustomGetMissingSymbol;
}

statements[KParser *engine]
    : ^(STMTS statement[nullptr]*)
    | STMTS
    ;

statement[CodeUnit *holder] returns [CodeScope *scope]
@init { $scope = nullptr; }
    : q=query[holder] { $scope = $q.stmt; }
    | b=block[holder] { $scope = $b.stmt; }
    | r=routine[holder] { $scope = $r.stmt; }
    | RAISE { toy::raise("walker action"); }
    ;

query[CodeUnit *holder] returns [SelectStmt *stmt]
@init { $stmt = toy::statementOver(KPARSER, new SelectStmt(toy::ahead(LT(1)), holder, true), toy::ahead(LT(1))); }
    : ^(SELECT_QUERY SELECT item[$stmt]+ from[$stmt]? where[$stmt]?)
    ;

item[SelectStmt *owner]
    : ^(c=COLUMN STAR) { owner->addSelectObject(toy::column($c, owner, $STAR, nullptr)); }
    | ^(c=COLUMN n=name a=opt_alias) { owner->addSelectObject(toy::column($c, owner, $n.node, $a.node)); }
    | ^(SUBQUERY q=query[owner] a=opt_alias)
      { owner->addSelectObject($q.stmt); if ($a.node) $q.stmt->setAlias(new CodeUnit($a.node)); }
    ;

name returns [pANTLR3_BASE_TREE node]
@init { $node = nullptr; }
    : ^(n=NAME .+) { $node = $n; }
    ;

// Always called, so that its label is set when there is no alias.
opt_alias returns [pANTLR3_BASE_TREE node]
@init { $node = nullptr; }
    : (^(ALIAS (i=ID | i=QUOTED_ID)) { $node = $i; })?
    ;

from[SelectStmt *owner]
    : ^(f=FROM (i=from_item[owner] { owner->addFromObject($i.unit); })+)
      { owner->fromBeginPos = toy::firstMarker($f); owner->fromEndPos = toy::lastMarker($f); }
    ;

from_item[SelectStmt *owner] returns [CodeUnit *unit]
@init { $unit = nullptr; }
    : ^(t=TABLE n=name a=opt_alias) { $unit = toy::table($t, owner, $n.node, $a.node); }
    | ^(d=DERIVED q=query[owner] a=opt_alias) { $unit = $q.stmt; $q.stmt->setAlias(new CodeUnit($a.node)); }
    | ^(j=JOIN l=from_item[owner] r=from_item[owner] ^(ON e=expr[owner]))
      { $unit = toy::join($j, owner, $l.unit, $r.unit, $e.info); }
    ;

where[SelectStmt *owner]
    : ^(WHERE e=expr[owner]) { owner->setWhereExpr($e.info); }
    ;

expr[CodeUnit *holder] returns [ExprInfo *info]
@init { $info = toy::scopeOver(new ExprInfo(toy::ahead(LT(1)), holder), toy::ahead(LT(1))); }
    : ^(EXPR operand[$info]+)
    ;

operand[ExprInfo *owner]
    : n=name { owner->addExprObject(toy::column($n.node, owner, $n.node, nullptr)); }
    | NUMBER
    | STRING
    | ^(SUBQUERY q=query[owner]) { owner->addExprObject($q.stmt); }
    ;

block[CodeUnit *holder] returns [CompoundStmt *stmt]
@init { $stmt = toy::statementOver(KPARSER, new CompoundStmt(toy::ahead(LT(1)), holder), toy::ahead(LT(1))); }
    : ^(BLOCK declarations[$stmt]? BEGIN body_stmt[$stmt]* END)
    ;

declarations[CompoundStmt *owner]
    : ^(d=DECLARATIONS DECLARE var[$owner]*)
      { owner->declareBeginPos = toy::firstMarker($d); owner->declareEndPos = toy::lastMarker($d); }
    ;

var[CompoundStmt *owner]
    : ^(v=VAR (n=ID | n=QUOTED_ID) t=ID) { owner->addVariable(toy::variable($v, owner, $n, $t)); }
    ;

body_stmt[CompoundStmt *owner]
    : statement[owner]
    ;

routine[CodeUnit *holder] returns [ParameterCreateStmt *stmt]
@init { $stmt = nullptr; }
    : ^(r=ROUTINE CREATE (k=PROCEDURE | k=FUNCTION) n=name { $stmt = toy::statementOver(KPARSER, toy::routine($r, holder, $k, $n.node), $r); }
        (^(PARAMS (^(p=PARAM (pn=ID | pn=QUOTED_ID) pt=ID) { $stmt->addParameter(toy::variable($p, $stmt, $pn, $pt)); })+))?
        (^(RETURNS rt=ID) { $stmt->setReturnType(toy::textOf($rt)); })?
        ^(BODY body[$stmt]))
    ;

body[ParameterCreateStmt *owner]
    : block[owner]
    | s=STRING { toy::parseQuotedBody(KPARSER, owner, $s); }
    ;
