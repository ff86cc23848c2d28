// SQLite query analyser grammar (lemon).  Builds SELECT models on the handle and the
// schema records of CREATE TABLE / INDEX / TRIGGER / VIEW on the dialect state.

%name DParserSQLiteParse
%token_prefix SQLITE_TK_
%token_type {DParserToken}
%default_type {DParserToken}
%extra_argument {DParserSQLiteState *pState}
%stack_size 100
%start_symbol input

%include {
/* The trace entry point stays in every build; tracing is off unless a developer turns it on. */
#undef NDEBUG
#include "DParser/src/sqlite/dparser_sqlite_int.h"
}

%syntax_error {
  (void)yymajor;
  DParserGrammarSyntaxError(pState->pParser, &TOKEN);
}
%stack_overflow {
  DParserGrammarStackOverflow(pState->pParser);
}

// Terminals in code order.
%token SEMI EXPLAIN QUERY PLAN BEGIN TRANSACTION DEFERRED IMMEDIATE EXCLUSIVE COMMIT END
  ROLLBACK SAVEPOINT RELEASE TO TABLE CREATE IF NOT EXISTS TEMP LP RP AS WITHOUT COMMA ID
  INDEXED ABORT ACTION AFTER ANALYZE ASC ATTACH BEFORE BY CASCADE CAST COLUMNKW CONFLICT
  DATABASE DESC DETACH EACH FAIL FOR IGNORE INITIALLY INSTEAD LIKE_KW MATCH NO KEY OF OFFSET
  PRAGMA RAISE REPLACE RESTRICT ROW TRIGGER VACUUM VIEW VIRTUAL REINDEX RENAME CTIME_KW ANY
  OR AND IS BETWEEN IN ISNULL NOTNULL NE EQ GT LE LT GE ESCAPE BITAND BITOR LSHIFT RSHIFT
  PLUS MINUS STAR SLASH REM CONCAT COLLATE BITNOT STRING JOIN_KW DEFAULT NULL CONSTRAINT
  PRIMARY UNIQUE CHECK REFERENCES AUTOINCR ON DELETE UPDATE SET DEFERRABLE FOREIGN DROP
  UNION ALL EXCEPT INTERSECT SELECT DISTINCTROW DISTINCT DOT FROM JOIN USING ORDER GROUP
  HAVING LIMIT WHERE INTO VALUES INSERT INTEGER FLOAT BLOB REGISTER VARIABLE CASE WHEN THEN
  ELSE INDEX ALTER ADD.

%fallback ID
  EXPLAIN QUERY PLAN BEGIN DEFERRED IMMEDIATE EXCLUSIVE END ROLLBACK SAVEPOINT RELEASE IF
  TEMP WITHOUT ABORT ACTION AFTER ANALYZE ASC ATTACH BEFORE BY CASCADE CAST COLUMNKW CONFLICT
  DATABASE DESC DETACH EACH FAIL FOR IGNORE INITIALLY INSTEAD LIKE_KW MATCH NO KEY OF OFFSET
  PRAGMA RAISE REPLACE RESTRICT ROW TRIGGER VACUUM VIEW VIRTUAL REINDEX RENAME CTIME_KW.
%wildcard ANY.

%left OR.
%left AND.
%right NOT.
%left IS MATCH LIKE_KW BETWEEN IN ISNULL NOTNULL NE EQ.
%left GT LE LT GE.
%right ESCAPE.
%left BITAND BITOR LSHIFT RSHIFT.
%left PLUS MINUS.
%left STAR SLASH REM.
%left CONCAT.
%left COLLATE.
%right BITNOT.

%type transtype {int}
%type temp {int}
%type ifnotexists {int}
%type ifexists {int}
%type table_options {int}
%type onconf {int}
%type orconf {int}
%type resolvetype {int}
%type raisetype {int}
%type refargs {int}
%type refact {int}
%type defer_subclause {int}
%type defer_subclause_opt {int}
%type init_deferred_pred_opt {int}
%type autoinc {int}
%type sortorder {int}
%type uniqueflag {int}
%type trigger_time {int}
%type foreach_clause {int}
%type multiselect_op {int}
%type distinct {DParserTokenCode}
%type sortorder2 {DParserTokenCode}
%type from {DParserFromValue}
%destructor from {DParserDeleteSelectTab(pState->pParser, $$.pTab);}
%type using_opt {DParserUsingValue}
%destructor using_opt {DParserDeleteToken(pState->pParser, $$.pList);}
%type refarg {DParserRefArg}
%type trigger_event {DParserSQLiteTriggerEvent}
%destructor trigger_event {DParserSQLiteIndexListDelete($$.pList);}
%type idxlist {DParserSQLiteIndexList*}
%destructor idxlist {DParserSQLiteIndexListDelete($$);}
%type idxlist_opt {DParserSQLiteIndexList*}
%destructor idxlist_opt {DParserSQLiteIndexListDelete($$);}
%type inscollist {DParserDToken*}
%destructor inscollist {DParserDeleteToken(pState->pParser, $$);}
%type sclp {DParserColumn*}
%destructor sclp {DParserDeleteSelectCol(pState->pParser, $$);}
%type selcollist {DParserColumn*}
%destructor selcollist {DParserDeleteSelectCol(pState->pParser, $$);}
%type sortlist {DParserColumn*}
%destructor sortlist {DParserDeleteSelectCol(pState->pParser, $$);}
%type nexprlist {DParserColumn*}
%destructor nexprlist {DParserDeleteSelectCol(pState->pParser, $$);}
%type exprlist {DParserColumn*}
%destructor exprlist {if ($$) DParserDeleteSelectCol(pState->pParser, $$);}
%type seltablist {DParserTab*}
%destructor seltablist {DParserDeleteSelectTab(pState->pParser, $$);}
%type stl_prefix {DParserTab*}
%destructor stl_prefix {DParserDeleteSelectTab(pState->pParser, $$);}
%type where_opt {DParserSelectCondition*}
%destructor where_opt {DParserDeleteSelectWhere(pState->pParser, $$);}
%type having_opt {DParserSelectCondition*}
%destructor having_opt {DParserDeleteSelectHaving(pState->pParser, $$);}
%type orderby_opt {DParserColumnList*}
%destructor orderby_opt {DParserDeleteSelectOrderBy(pState->pParser, $$);}
%type groupby_opt {DParserColumnList*}
%destructor groupby_opt {DParserDeleteSelectGroupBy(pState->pParser, $$);}
%type limit_opt {DParserSelectLimit*}
%destructor limit_opt {DParserDeleteSelectLimit(pState->pParser, $$);}
%type on_opt {DParserExpr*}
%destructor on_opt {DParserDeleteExpr(pState->pParser, $$);}
%type sortitem {DParserExpr*}
%destructor sortitem {DParserDeleteExpr(pState->pParser, $$);}
%type expr {DParserExpr*}
%destructor expr {DParserDeleteExpr(pState->pParser, $$);}
%type joinop {DParserToken3}
%type likeop {DParserToken3}
%type between_op {DParserToken3}
%type in_op {DParserToken3}

input ::= cmdlist.
cmdlist ::= cmdlist ecmd.
cmdlist ::= ecmd.
ecmd ::= SEMI.
ecmd ::= explain cmdx SEMI.
explain ::= .
explain ::= EXPLAIN.
explain ::= EXPLAIN QUERY PLAN.
cmdx ::= cmd.

cmd ::= BEGIN transtype trans_opt.
trans_opt ::= .
trans_opt ::= TRANSACTION.
trans_opt ::= TRANSACTION nm.
transtype(A) ::= . {A = SQLITE_TK_DEFERRED;}
transtype(A) ::= DEFERRED. {A = SQLITE_TK_DEFERRED;}
transtype(A) ::= IMMEDIATE. {A = SQLITE_TK_IMMEDIATE;}
transtype(A) ::= EXCLUSIVE. {A = SQLITE_TK_EXCLUSIVE;}
cmd ::= COMMIT trans_opt.
cmd ::= END trans_opt.
cmd ::= ROLLBACK trans_opt.
savepoint_opt ::= SAVEPOINT.
savepoint_opt ::= .
cmd ::= SAVEPOINT nm.
cmd ::= RELEASE savepoint_opt nm.
cmd ::= ROLLBACK trans_opt TO savepoint_opt nm.

cmd ::= create_table create_table_args.
create_table ::= createkw temp(T) TABLE ifnotexists(E) nm(Y) dbnm(Z). {
  DParserStmt(pState->pParser, 1);
  DParserSQLiteStartTable(pState, &Y, &Z, T, E);
}
createkw(A) ::= CREATE(X). {A = X;}
ifnotexists(A) ::= . {A = 0;}
ifnotexists(A) ::= IF NOT EXISTS. {A = 1;}
temp(A) ::= TEMP. {A = 1;}
temp(A) ::= . {A = 0;}
create_table_args ::= LP columnlist conslist_opt RP table_options(F). {DParserSQLiteEndTable(pState, F);}
create_table_args ::= AS select. {DParserSQLiteEndTable(pState, 0);}
table_options(A) ::= . {A = 0;}
table_options(A) ::= WITHOUT nm(X). {
  A = (X.n == 5 && DParserStrNICmp((const char*)X.z, "rowid", 5) == 0) ? 0x20 : 0;
}
columnlist ::= columnlist COMMA column.
columnlist ::= column.
column ::= columnid type carglist.
columnid ::= nm(X). {DParserSQLiteAddColumn(pState, &X);}

id(A) ::= ID(X). {A = X;}
id(A) ::= INDEXED(X). {A = X;}
ids(A) ::= ID|STRING(X). {A = X;}
nm(A) ::= id(X). {A = X;}
nm(A) ::= STRING(X). {A = X;}
nm(A) ::= JOIN_KW(X). {A = X;}

type ::= .
type ::= typetoken(X). {DParserSQLiteAddColumnType(pState, &X);}
typetoken(A) ::= typename(X). {A = X;}
typetoken(A) ::= typename(X) LP signed RP(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) LP signed COMMA signed RP(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= ids(X). {A = X;}
typename(A) ::= typename(X) ids(Y). {A = DParserSpan(&X, &Y);}
signed ::= plus_num.
signed ::= minus_num.
carglist ::= carglist carg.
carglist ::= .
carg ::= ccons.
ccons ::= DEFAULT term(X). {DParserSQLiteAddDefaultValue(pState, &X);}
ccons ::= DEFAULT LP(A) expr(X) RP(B). {
  DParserToken s = DParserSpan(&A, &B);
  DParserSQLiteAddDefaultValue(pState, &s);
  DParserDeleteExpr(pState->pParser, X);
}
ccons ::= DEFAULT PLUS(A) term(X). {DParserToken s = DParserSpan(&A, &X); DParserSQLiteAddDefaultValue(pState, &s);}
ccons ::= DEFAULT MINUS(A) term(X). {DParserToken s = DParserSpan(&A, &X); DParserSQLiteAddDefaultValue(pState, &s);}
ccons ::= DEFAULT id(X). {DParserSQLiteAddDefaultValue(pState, &X);}
ccons ::= NULL onconf.
ccons ::= CONSTRAINT nm NULL onconf.
ccons ::= NOT NULL onconf(R). {DParserSQLiteAddNotNull(pState, R);}
ccons ::= CONSTRAINT nm NOT NULL onconf(R). {DParserSQLiteAddNotNull(pState, R);}
ccons ::= PRIMARY KEY sortorder(Z) onconf(R) autoinc(I). {
  DParserSQLiteAddPrimaryKey(pState, NULL, NULL, R, I, Z);
}
ccons ::= CONSTRAINT nm(N) PRIMARY KEY sortorder(Z) onconf(R) autoinc(I). {
  DParserSQLiteAddPrimaryKey(pState, &N, NULL, R, I, Z);
}
ccons ::= UNIQUE onconf(R). {DParserSQLiteCreateIndex(pState, NULL, NULL, NULL, NULL, R, 0);}
ccons ::= CONSTRAINT nm(N) UNIQUE onconf(R). {DParserSQLiteCreateIndex(pState, &N, NULL, NULL, NULL, R, 0);}
ccons ::= CHECK LP expr(X) RP. {
  DParserSQLiteAddCheckConstraint(pState, NULL, X);
  DParserDeleteExpr(pState->pParser, X);
}
ccons ::= CONSTRAINT nm(N) CHECK LP expr(X) RP. {
  DParserSQLiteAddCheckConstraint(pState, &N, X);
  DParserDeleteExpr(pState->pParser, X);
}
ccons ::= REFERENCES nm(T) idxlist_opt(TA) refargs(R). {
  DParserSQLiteCreateForeignKey(pState, NULL, NULL, &T, TA, R);
  DParserSQLiteIndexListDelete(TA);
}
ccons ::= CONSTRAINT nm(N) REFERENCES nm(T) idxlist_opt(TA) refargs(R). {
  DParserSQLiteCreateForeignKey(pState, &N, NULL, &T, TA, R);
  DParserSQLiteIndexListDelete(TA);
}
ccons ::= defer_subclause(D). {DParserSQLiteDeferForeignKey(pState, D);}
ccons ::= COLLATE ids(C). {DParserSQLiteAddCollateType(pState, &C);}
ccons ::= CONSTRAINT nm COLLATE ids(C). {DParserSQLiteAddCollateType(pState, &C);}

autoinc(X) ::= . {X = 0;}
autoinc(X) ::= AUTOINCR. {X = 1;}
refargs(A) ::= . {A = 0;}
refargs(A) ::= refargs(X) refarg(Y). {A = (X & ~Y.mask) | Y.value;}
refarg(A) ::= MATCH nm. {A.value = 0; A.mask = 0;}
refarg(A) ::= ON DELETE refact(X). {A.value = X; A.mask = 0xFF;}
refarg(A) ::= ON UPDATE refact(X). {A.value = X << 8; A.mask = 0xFF00;}
refact(A) ::= SET NULL. {A = 7;}
refact(A) ::= SET DEFAULT. {A = 8;}
refact(A) ::= CASCADE. {A = 9;}
refact(A) ::= RESTRICT. {A = 6;}
refact(A) ::= NO ACTION. {A = 0;}
defer_subclause(A) ::= NOT DEFERRABLE init_deferred_pred_opt. {A = 0;}
defer_subclause(A) ::= DEFERRABLE init_deferred_pred_opt(X). {A = X;}
init_deferred_pred_opt(A) ::= . {A = 0;}
init_deferred_pred_opt(A) ::= INITIALLY DEFERRED. {A = 1;}
init_deferred_pred_opt(A) ::= INITIALLY IMMEDIATE. {A = 0;}

conslist_opt(A) ::= . {A.z = NULL; A.n = 0;}
conslist_opt(A) ::= COMMA conslist. {A.z = NULL; A.n = 0;}
conslist ::= conslist COMMA tcons.
conslist ::= conslist tcons.
conslist ::= tcons.
tcons ::= PRIMARY KEY LP idxlist(X) autoinc(I) RP onconf(R). {
  DParserSQLiteAddPrimaryKey(pState, NULL, X, R, I, 0);
  DParserSQLiteIndexListDelete(X);
}
tcons ::= CONSTRAINT nm(N) PRIMARY KEY LP idxlist(X) autoinc(I) RP onconf(R). {
  DParserSQLiteAddPrimaryKey(pState, &N, X, R, I, 0);
  DParserSQLiteIndexListDelete(X);
}
tcons ::= UNIQUE LP idxlist(X) RP onconf(R). {
  DParserSQLiteCreateIndex(pState, NULL, NULL, NULL, X, R, 0);
  DParserSQLiteIndexListDelete(X);
}
tcons ::= CONSTRAINT nm(N) UNIQUE LP idxlist(X) RP onconf(R). {
  DParserSQLiteCreateIndex(pState, &N, NULL, NULL, X, R, 0);
  DParserSQLiteIndexListDelete(X);
}
tcons ::= CHECK LP expr(E) RP onconf. {
  DParserSQLiteAddCheckConstraint(pState, NULL, E);
  DParserDeleteExpr(pState->pParser, E);
}
tcons ::= CONSTRAINT nm(N) CHECK LP expr(E) RP onconf. {
  DParserSQLiteAddCheckConstraint(pState, &N, E);
  DParserDeleteExpr(pState->pParser, E);
}
tcons ::= FOREIGN KEY LP idxlist(FA) RP REFERENCES nm(T) idxlist_opt(TA) refargs(R) defer_subclause_opt(D). {
  DParserSQLiteCreateForeignKey(pState, NULL, FA, &T, TA, R);
  DParserSQLiteDeferForeignKey(pState, D);
  DParserSQLiteIndexListDelete(FA);
  DParserSQLiteIndexListDelete(TA);
}
tcons ::= CONSTRAINT nm(N) FOREIGN KEY LP idxlist(FA) RP REFERENCES nm(T) idxlist_opt(TA) refargs(R) defer_subclause_opt(D). {
  DParserSQLiteCreateForeignKey(pState, &N, FA, &T, TA, R);
  DParserSQLiteDeferForeignKey(pState, D);
  DParserSQLiteIndexListDelete(FA);
  DParserSQLiteIndexListDelete(TA);
}
defer_subclause_opt(A) ::= . {A = 0;}
defer_subclause_opt(A) ::= defer_subclause(X). {A = X;}
onconf(A) ::= . {A = 99;}
onconf(A) ::= ON CONFLICT resolvetype(X). {A = X;}
orconf(A) ::= . {A = 99;}
orconf(A) ::= OR resolvetype(X). {A = X;}
resolvetype(A) ::= raisetype(X). {A = X;}
resolvetype(A) ::= IGNORE. {A = 4;}
resolvetype(A) ::= REPLACE. {A = 5;}

cmd ::= DROP TABLE ifexists fullname.
ifexists(A) ::= IF EXISTS. {A = 1;}
ifexists(A) ::= . {A = 0;}

cmd ::= createkw temp VIEW ifnotexists nm(Y) dbnm(Z) AS select(S). {
  DParserStmt(pState->pParser, 1);
  DParserSQLiteCreateView(pState, &Y, &Z, &S);
}
cmd ::= DROP VIEW ifexists fullname.

cmd ::= select. {DParserStmt(pState->pParser, 2);}
select(A) ::= oneselect(X). {A = X;}
select(A) ::= select(X) multiselect_op oneselect(Y). {A = DParserSpan(&X, &Y);}
multiselect_op(A) ::= UNION. {A = SQLITE_TK_UNION;}
multiselect_op(A) ::= UNION ALL. {A = SQLITE_TK_ALL;}
multiselect_op(A) ::= EXCEPT|INTERSECT(OP). {A = OP.n ? (DParserStrNICmp((const char*)OP.z, "EXCEPT", 6) == 0 ? SQLITE_TK_EXCEPT : SQLITE_TK_INTERSECT) : 0;}
oneselect(A) ::= SELECT(S) distinct(D) selcollist(W) from(X) where_opt(Y) groupby_opt(P) having_opt(Q) orderby_opt(Z) limit_opt(L). {
  const DParserToken *e = DParserSQLiteSelectEnd(pState->pParser, &S, &D, W, &X, Y, P, Q, Z, L);
  A = DParserSpan(&S, e);
  DParserSelect(pState->pParser, D.code, W, X.pTab, Y, Q, Z, P, L);
  DParserSetSelectInternalPointer(pState->pParser, S.z, NULL, X.span.n ? X.span.z : NULL, e->z + e->n);
}
distinct(A) ::= DISTINCTROW(X). {A.t = X; A.code = 2;}
distinct(A) ::= DISTINCT(X). {A.t = X; A.code = 1;}
distinct(A) ::= ALL(X). {A.t = X; A.code = 0;}
distinct(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}

sclp(A) ::= selcollist(X) COMMA. {A = X;}
sclp(A) ::= . {A = NULL;}
selcollist(A) ::= sclp(P) expr(X) as(Y). {
  const DParserToken *b = DParserFirst2(DParserRec(X), &Y);
  const DParserToken *e = DParserFirst2(&Y, DParserRec(X));
  DParserToken s = DParserSpan(b, e);
  A = DParserAddSelectCol(pState->pParser, P, NULL, NULL, &Y, &s, X);
}
selcollist(A) ::= sclp(P) STAR(X). {
  A = DParserAddSelectCol(pState->pParser, P, NULL, &X, NULL, &X, NULL);
}
selcollist(A) ::= sclp(P) nm(X) DOT STAR(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddSelectCol(pState->pParser, P, &X, &Y, NULL, &s, NULL);
}
selcollist(A) ::= sclp(P) error. {
  A = P;
  DParserErrorClear(pState->pParser);
}
as(X) ::= AS nm(Y). {X = Y;}
as(X) ::= ids(Y). {X = Y;}
as(X) ::= . {X.z = NULL; X.n = 0;}

from(A) ::= . {A.span.z = NULL; A.span.n = 0; A.pTab = NULL;}
from(A) ::= FROM(F) seltablist(X). {
  const DParserToken *r = DParserRec(X);
  A.span = r ? DParserSpan(&F, r) : F;
  A.pTab = X;
}
stl_prefix(A) ::= seltablist(X) joinop(Y). {
  A = DParserGrammarJoinPrefix(pState->pParser, X, &Y);
}
stl_prefix(A) ::= . {A = NULL;}
seltablist(A) ::= stl_prefix(X) nm(Y) dbnm(D) as(Z) indexed_opt(I) on_opt(N) using_opt(U). {
  A = DParserGrammarFromTable(pState->pParser, X, &Y, &D, &Z, &I, N, &U);
}
seltablist(A) ::= stl_prefix(X) LP(L) select RP(R) as(Z) on_opt(N) using_opt(U). {
  A = DParserGrammarFromSubquery(pState->pParser, X, &L, &R, &Z, N, &U);
}
seltablist(A) ::= stl_prefix(X) LP(L) seltablist(F) RP(R) as(Z) on_opt(N) using_opt(U). {
  A = DParserGrammarFromParen(pState->pParser, X, &L, F, &R, &Z, N, &U);
}
seltablist(A) ::= stl_prefix(X) error. {
  A = DParserGrammarJoinError(pState->pParser, X);
  DParserErrorClear(pState->pParser);
}
dbnm(A) ::= . {A.z = NULL; A.n = 0;}
dbnm(A) ::= DOT nm(X). {A = X;}
fullname(A) ::= nm(X) dbnm(Y). {A = Y.n ? DParserSpan(&X, &Y) : X;}
joinop(X) ::= COMMA|JOIN(OP). {X = DParserPrepareToken3(NULL, NULL, NULL, &OP);}
joinop(X) ::= JOIN_KW(A) JOIN(B). {X = DParserPrepareToken3(NULL, NULL, &A, &B);}
joinop(X) ::= JOIN_KW(A) nm(B) JOIN(C). {X = DParserPrepareToken3(NULL, &A, &B, &C);}
joinop(X) ::= JOIN_KW(A) nm(B) nm(C) JOIN(D). {X = DParserPrepareToken3(&A, &B, &C, &D);}
on_opt(N) ::= ON expr(E). {N = E;}
on_opt(N) ::= . {N = NULL;}
indexed_opt(A) ::= . {A.z = NULL; A.n = 0;}
indexed_opt(A) ::= INDEXED(X) BY nm(Y). {A = DParserSpan(&X, &Y);}
indexed_opt(A) ::= NOT(X) INDEXED(Y). {A = DParserSpan(&X, &Y);}
using_opt(U) ::= USING(X) LP inscollist(L) RP(Y). {U.span = DParserSpan(&X, &Y); U.pList = L;}
using_opt(U) ::= . {U.span.z = NULL; U.span.n = 0; U.pList = NULL;}

orderby_opt(A) ::= . {A = NULL;}
orderby_opt(A) ::= ORDER(O) BY(B) sortlist(X). {
  DParserToken s = DParserClauseSpan(pState->pParser, &O, &B, X);
  A = DParserAddSelectOrderBy(pState->pParser, X, &s);
}
sortlist(A) ::= sortlist(X) COMMA sortitem(Y) sortorder2(Z). {
  const DParserToken *b = DParserFirst2(DParserRec(Y), &Z.t);
  const DParserToken *e = DParserFirst2(&Z.t, DParserRec(Y));
  DParserToken s = DParserSpan(b, e);
  A = DParserAddSelectCol(pState->pParser, X, NULL, NULL, NULL, &s, Y);
  DParserSetSelectOrderByDesc(pState->pParser, A, Z.code);
}
sortlist(A) ::= sortitem(Y) sortorder2(Z). {
  DParserToken s = Z.t.n ? DParserSpan(DParserRecOrEmpty(Y), &Z.t) : *DParserRecOrEmpty(Y);
  A = DParserAddSelectCol(pState->pParser, NULL, NULL, NULL, NULL, &s, Y);
  DParserSetSelectOrderByDesc(pState->pParser, A, Z.code);
}
sortitem(A) ::= expr(X). {A = X;}
sortorder(A) ::= ASC. {A = 0;}
sortorder(A) ::= DESC. {A = 1;}
sortorder(A) ::= . {A = 0;}
sortorder2(A) ::= ASC(X). {A.t = X; A.code = 0;}
sortorder2(A) ::= DESC(X). {A.t = X; A.code = 1;}
sortorder2(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
groupby_opt(A) ::= . {A = NULL;}
groupby_opt(A) ::= GROUP(G) BY(B) nexprlist(X). {
  DParserToken s = DParserClauseSpan(pState->pParser, &G, &B, X);
  A = DParserAddSelectGroupBy(pState->pParser, X, &s);
}
having_opt(A) ::= . {A = NULL;}
having_opt(A) ::= HAVING(H) expr(X). {
  DParserToken s = DParserSpanToRec(&H, X);
  A = DParserAddSelectHaving(pState->pParser, X, &s);
}
limit_opt(A) ::= . {A = NULL;}
limit_opt(A) ::= LIMIT(L) expr(X). {
  DParserToken s = DParserSpanToRec(&L, X);
  A = DParserAddSelectLimit(pState->pParser, DParserRec(X), NULL, &s);
  DParserDeleteExpr(pState->pParser, X);
}
limit_opt(A) ::= LIMIT(L) expr(X) OFFSET(O) expr(Y). {
  DParserToken s = DParserRecPresent(Y) ? DParserSpan(&L, DParserRec(Y)) : DParserSpan(&L, &O);
  A = DParserAddSelectLimit(pState->pParser, DParserRec(X), DParserRec(Y), &s);
  DParserDeleteExpr(pState->pParser, X);
  DParserDeleteExpr(pState->pParser, Y);
}
limit_opt(A) ::= LIMIT(L) expr(X) COMMA(C) expr(Y). {
  DParserToken s = DParserRecPresent(Y) ? DParserSpan(&L, DParserRec(Y)) : DParserSpan(&L, &C);
  A = DParserAddSelectLimit(pState->pParser, DParserRec(Y), DParserRec(X), &s);
  DParserDeleteExpr(pState->pParser, X);
  DParserDeleteExpr(pState->pParser, Y);
}

cmd ::= DELETE FROM fullname indexed_opt where_opt.
where_opt(A) ::= . {A = NULL;}
where_opt(A) ::= WHERE(W) expr(X). {
  DParserToken s = DParserSpanToRec(&W, X);
  A = DParserAddSelectWhere(pState->pParser, X, &s);
}
cmd ::= UPDATE orconf fullname indexed_opt SET setlist where_opt.
setlist(A) ::= setlist(X) COMMA nm EQ expr(Y). {
  A = DParserSpanToRec(&X, Y);
  DParserDeleteExpr(pState->pParser, Y);
}
setlist(A) ::= nm(X) EQ expr(Y). {
  A = DParserSpanToRec(&X, Y);
  DParserDeleteExpr(pState->pParser, Y);
}
cmd ::= insert_cmd INTO fullname inscollist_opt VALUES LP itemlist RP.
cmd ::= insert_cmd INTO fullname inscollist_opt select.
cmd ::= insert_cmd INTO fullname inscollist_opt DEFAULT VALUES.
insert_cmd ::= INSERT orconf.
insert_cmd ::= REPLACE.
itemlist ::= itemlist COMMA expr.
itemlist ::= expr.
inscollist_opt ::= .
inscollist_opt ::= LP inscollist RP.
inscollist(A) ::= inscollist(X) COMMA nm(Y). {A = DParserAddToken(pState->pParser, X, &Y);}
inscollist(A) ::= nm(Y). {A = DParserAddToken(pState->pParser, NULL, &Y);}

/* Expressions */
expr(A) ::= term(X). {A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &X);}
expr(A) ::= LP(B) expr(X) RP(E). {
  DParserToken s = DParserSpan(&B, &E);
  DParserSetExprOp(pState->pParser, X, NULL, NULL, &s, 1, NULL);
  A = X;
}
term(A) ::= NULL(X). {A = X;}
expr(A) ::= id(X). {A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, &X, &X);}
expr(A) ::= JOIN_KW(X). {A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &X);}
expr(A) ::= nm(X) DOT nm(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, &X, &Y, &s);
}
expr(A) ::= nm(X) DOT nm(Y) DOT nm(Z). {
  DParserToken s = DParserSpan(&X, &Z);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, &X, &Y, &Z, &s);
}
term(A) ::= INTEGER|FLOAT|BLOB(X). {A = X;}
term(A) ::= STRING(X). {A = X;}
expr(A) ::= REGISTER(X). {A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &X);}
expr(A) ::= VARIABLE(X). {A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &X);}
expr(A) ::= expr(E) COLLATE(C) ids(Y). {
  DParserToken op = DParserSpan(&C, &Y);
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(E), &C), &Y);
  DParserSetExprOp(pState->pParser, E, &op, NULL, &s, 0, NULL);
  A = E;
}
expr(A) ::= CAST(X) LP expr(E) AS typetoken RP(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(pState->pParser, NULL, E, NULL, NULL, NULL, NULL, &s);
}
expr(A) ::= ID(X) LP distinct(D) exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
  if (D.t.n == 0) DParserSetExprAggreFunc(pState->pParser, A, &X, Y, NULL);
  if (Y) DParserDeleteSelectCol(pState->pParser, Y);
}
expr(A) ::= ID(X) LP STAR(S) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
  DParserSetExprAggreFunc(pState->pParser, A, &X, NULL, &S);
}
term(A) ::= CTIME_KW(X). {A = X;}
expr(A) ::= expr(X) AND(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= expr(X) OR(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= expr(X) LT|GT|GE|LE(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= expr(X) EQ|NE(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= expr(X) BITAND|BITOR|LSHIFT|RSHIFT(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= expr(X) PLUS|MINUS(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= expr(X) STAR|SLASH|REM(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= expr(X) CONCAT(OP) expr(Y). {A = DParserGrammarInfix(pState->pParser, X, &OP, Y);}
expr(A) ::= error. {
  DParserToken e = {NULL, 0};
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &e);
  DParserErrorClear(pState->pParser);
}
expr(A) ::= nm(X) DOT error. {
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, &X, &X);
  DParserErrorClear(pState->pParser);
}
expr(A) ::= nm(X) DOT nm(Y) DOT error. {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, &X, &Y, &s);
  DParserErrorClear(pState->pParser);
}
likeop(A) ::= LIKE_KW(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
likeop(A) ::= NOT(N) LIKE_KW(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
likeop(A) ::= MATCH(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
likeop(A) ::= NOT(N) MATCH(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
escape(A) ::= ESCAPE(E) expr(X). [ESCAPE] {
  A = DParserSpanToRec(&E, X);
  DParserDeleteExpr(pState->pParser, X);
}
escape(A) ::= . [ESCAPE] {A.z = NULL; A.n = 0;}
expr(A) ::= expr(X) likeop(OP) expr(Y) escape(E). [LIKE_KW] {
  A = DParserGrammarLike(pState->pParser, X, &OP, Y, &E);
}
expr(A) ::= expr(X) ISNULL|NOTNULL(E). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &E), &E);
  DParserDeleteExpr(pState->pParser, X);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
}
expr(A) ::= expr(X) NOT(N) NULL(E). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &N), &E);
  DParserDeleteExpr(pState->pParser, X);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
}
expr(A) ::= expr(X) IS(I) expr(Y). {A = DParserGrammarIs(pState->pParser, X, &I, NULL, Y);}
expr(A) ::= expr(X) IS(I) NOT(N) expr(Y). {A = DParserGrammarIs(pState->pParser, X, &I, &N, Y);}
expr(A) ::= NOT(B) expr(X). {A = DParserGrammarPrefix(pState->pParser, &B, X);}
expr(A) ::= BITNOT(B) expr(X). {A = DParserGrammarPrefix(pState->pParser, &B, X);}
expr(A) ::= MINUS(B) expr(X). [BITNOT] {A = DParserGrammarPrefix(pState->pParser, &B, X);}
expr(A) ::= PLUS(B) expr(X). [BITNOT] {A = DParserGrammarPrefix(pState->pParser, &B, X);}
between_op(A) ::= BETWEEN(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
between_op(A) ::= NOT(N) BETWEEN(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
expr(A) ::= expr(W) between_op(N) expr(X) AND(K) expr(Y). [BETWEEN] {
  A = DParserGrammarBetween(pState->pParser, W, &N, X, &K, Y);
}
in_op(A) ::= IN(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
in_op(A) ::= NOT(N) IN(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
expr(A) ::= expr(X) in_op(N) LP(B) exprlist(Y) RP(E). [IN] {
  DParserToken s = DParserSpan(&B, &E);
  DParserExpr *l = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
  DParserSetExprOp(pState->pParser, l, NULL, NULL, NULL, 0, Y);
  A = DParserGrammarIn(pState->pParser, X, &N, l, &E);
}
expr(A) ::= LP(B) select RP(E). {
  DParserToken s = DParserSpan(&B, &E);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
}
expr(A) ::= expr(X) in_op(N) LP(B) select RP(E). [IN] {
  DParserToken s = DParserSpan(&B, &E);
  DParserExpr *l = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
  A = DParserGrammarIn(pState->pParser, X, &N, l, &E);
}
expr(A) ::= expr(X) in_op(N) nm(Y) dbnm(Z). [IN] {A = DParserGrammarInName(pState->pParser, X, &N, &Y, &Z);}
expr(A) ::= EXISTS(B) LP select RP(E). {
  DParserToken s = DParserSpan(&B, &E);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
}
expr(A) ::= CASE(C) case_operand case_exprlist case_else END(E). {
  DParserToken s = DParserSpan(&C, &E);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
}
case_exprlist(A) ::= case_exprlist(X) WHEN expr(Y) THEN(T) expr(Z). {
  A = DParserRecPresent(Z) ? DParserSpan(&X, DParserRec(Z)) : DParserSpan(&X, &T);
  DParserDeleteExpr(pState->pParser, Y);
  DParserDeleteExpr(pState->pParser, Z);
}
case_exprlist(A) ::= WHEN(W) expr(Y) THEN(T) expr(Z). {
  A = DParserRecPresent(Z) ? DParserSpan(&W, DParserRec(Z)) : DParserSpan(&W, &T);
  DParserDeleteExpr(pState->pParser, Y);
  DParserDeleteExpr(pState->pParser, Z);
}
case_else(A) ::= ELSE(E) expr(X). {
  A = DParserSpanToRec(&E, X);
  DParserDeleteExpr(pState->pParser, X);
}
case_else(A) ::= . {A.z = NULL; A.n = 0;}
case_operand(A) ::= expr(X). {
  A = *DParserRecOrEmpty(X);
  DParserDeleteExpr(pState->pParser, X);
}
case_operand(A) ::= . {A.z = NULL; A.n = 0;}
exprlist(A) ::= nexprlist(X). {A = X;}
exprlist(A) ::= . {A = NULL;}
nexprlist(A) ::= nexprlist(X) COMMA expr(Y). {
  A = DParserAddSelectCol(pState->pParser, X, NULL, NULL, NULL, DParserRecOrEmpty(Y), Y);
}
nexprlist(A) ::= expr(Y). {
  A = DParserAddSelectCol(pState->pParser, NULL, NULL, NULL, NULL, DParserRecOrEmpty(Y), Y);
}

cmd ::= createkw uniqueflag(U) INDEX ifnotexists(NE) nm(X) dbnm(D) ON nm(Y) LP idxlist(Z) RP. {
  DParserStmt(pState->pParser, 1);
  DParserSQLiteCreateIndex(pState, &X, &D, &Y, Z, U, NE);
  DParserSQLiteIndexListDelete(Z);
}
uniqueflag(A) ::= UNIQUE. {A = 2;}
uniqueflag(A) ::= . {A = 0;}
idxlist_opt(A) ::= . {A = NULL;}
idxlist_opt(A) ::= LP idxlist(X) RP. {A = X;}
idxlist(A) ::= idxlist(X) COMMA nm(Y) collate(C) sortorder(Z). {A = DParserSQLiteIndexListAdd(X, &Y, &C, Z);}
idxlist(A) ::= nm(Y) collate(C) sortorder(Z). {A = DParserSQLiteIndexListAdd(NULL, &Y, &C, Z);}
collate(C) ::= . {C.z = NULL; C.n = 0;}
collate(C) ::= COLLATE ids(X). {C = X;}

cmd ::= DROP INDEX ifexists fullname.
cmd ::= VACUUM.
cmd ::= VACUUM nm.
cmd ::= PRAGMA nm dbnm.
cmd ::= PRAGMA nm dbnm EQ nmnum.
cmd ::= PRAGMA nm dbnm LP nmnum RP.
cmd ::= PRAGMA nm dbnm EQ minus_num.
cmd ::= PRAGMA nm dbnm LP minus_num RP.
nmnum(A) ::= plus_num(X). {A = X;}
nmnum(A) ::= nm(X). {A = X;}
nmnum(A) ::= ON(X). {A = X;}
nmnum(A) ::= DELETE(X). {A = X;}
nmnum(A) ::= DEFAULT(X). {A = X;}
plus_num(A) ::= plus_opt number(X). {A = X;}
minus_num(A) ::= MINUS number(X). {A = X;}
number(A) ::= INTEGER|FLOAT(X). {A = X;}
plus_opt ::= PLUS.
plus_opt ::= .

cmd ::= createkw temp(T) TRIGGER ifnotexists(NOERR) nm(B) dbnm(Z) trigger_time(C) trigger_event(D) ON fullname(E) foreach_clause(F) when_clause(G) BEGIN(X) trigger_cmd_list END(Y). {
  DParserToken body = DParserSpan(&X, &Y);
  DParserStmt(pState->pParser, 1);
  DParserSQLiteCreateTrigger(pState, &B, &Z, C, D.code, D.pList, &E, F, G.n ? &G : NULL, T, NOERR, &body);
  DParserSQLiteIndexListDelete(D.pList);
}
trigger_time(A) ::= BEFORE. {A = 0;}
trigger_time(A) ::= AFTER. {A = 1;}
trigger_time(A) ::= INSTEAD OF. {A = 2;}
trigger_time(A) ::= . {A = 0;}
trigger_event(A) ::= DELETE. {A.code = 0; A.pList = NULL;}
trigger_event(A) ::= INSERT. {A.code = 2; A.pList = NULL;}
trigger_event(A) ::= UPDATE. {A.code = 1; A.pList = NULL;}
trigger_event(A) ::= UPDATE OF idxlist(X). {A.code = 1; A.pList = X;}
foreach_clause(A) ::= . {A = 0;}
foreach_clause(A) ::= FOR EACH ROW. {A = 1;}
when_clause(A) ::= . {A.z = NULL; A.n = 0;}
when_clause(A) ::= WHEN expr(X). {
  A = *DParserRecOrEmpty(X);
  DParserDeleteExpr(pState->pParser, X);
}
trigger_cmd_list ::= trigger_cmd_list trigger_cmd SEMI.
trigger_cmd_list ::= trigger_cmd SEMI.
trnm(A) ::= nm(X). {A = X;}
trnm(A) ::= nm DOT nm(X). {A = X;}
tridxby ::= .
tridxby ::= INDEXED BY nm.
tridxby ::= NOT INDEXED.
trigger_cmd ::= UPDATE orconf trnm tridxby SET setlist where_opt.
trigger_cmd ::= insert_cmd INTO trnm inscollist_opt VALUES LP itemlist RP.
trigger_cmd ::= insert_cmd INTO trnm inscollist_opt select.
trigger_cmd ::= DELETE FROM trnm tridxby where_opt.
trigger_cmd ::= select.
expr(A) ::= RAISE(X) LP IGNORE RP(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
}
expr(A) ::= RAISE(X) LP raisetype COMMA nm RP(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(pState->pParser, NULL, NULL, NULL, NULL, NULL, NULL, &s);
}
raisetype(A) ::= ROLLBACK. {A = 1;}
raisetype(A) ::= ABORT. {A = 2;}
raisetype(A) ::= FAIL. {A = 3;}
cmd ::= DROP TRIGGER ifexists fullname.
cmd ::= ATTACH database_kw_opt expr AS expr key_opt.
cmd ::= DETACH database_kw_opt expr.
key_opt(A) ::= . {A.z = NULL; A.n = 0;}
key_opt(A) ::= KEY expr(X). {
  A = *DParserRecOrEmpty(X);
  DParserDeleteExpr(pState->pParser, X);
}
database_kw_opt ::= DATABASE.
database_kw_opt ::= .
cmd ::= REINDEX.
cmd ::= REINDEX nm dbnm.
cmd ::= ANALYZE.
cmd ::= ANALYZE nm dbnm.
cmd ::= ALTER TABLE fullname RENAME TO nm.
cmd ::= ALTER TABLE add_column_fullname ADD kwcolumn_opt column.
add_column_fullname ::= fullname.
kwcolumn_opt ::= .
kwcolumn_opt ::= COLUMNKW.
cmd ::= create_vtab.
cmd ::= create_vtab LP vtabarglist RP.
create_vtab ::= createkw VIRTUAL TABLE nm dbnm USING nm.
vtabarglist ::= vtabarg.
vtabarglist ::= vtabarglist COMMA vtabarg.
vtabarg ::= .
vtabarg ::= vtabarg vtabargtoken.
vtabargtoken ::= ANY.
vtabargtoken ::= lp anylist RP.
lp ::= LP.
anylist ::= .
anylist ::= anylist LP anylist RP.
anylist ::= anylist ANY.
