// PostgreSQL query analyser grammar (lemon). Queries build SELECT models on the handle; bare parameter
// declarations leave function-parameter records on the dialect state.

%name DParserPostgreSQLParse
%token_prefix PG_TK_
%token_type {DParserToken}
%default_type {DParserToken}
%extra_argument {DParserPostgreSQLState *pState}
%stack_size 100
%start_symbol input

%include {
/* The trace entry point stays in every build; tracing is off unless a developer turns it on. */
#undef NDEBUG
#include "DParser/src/postgresql/dparser_postgresql_int.h"
#define H (pState->pParser)
}

%syntax_error {
  (void)yymajor;
  DParserGrammarSyntaxError(H, &TOKEN);
}
%stack_overflow {
  DParserGrammarStackOverflow(H);
}

%token
  SEMI COMMA IN OUT INOUT ID BY CURRENT ESCAPE EXISTS FIRST FOLLOWING LAST MATCH NEXT NOWAIT NULLS OF
  PARTITION PRECEDING RANGE REGISTER ROW ROWS SHARE UNBOUNDED UPDATE VARIABLE WINDOW TYPE_KW ANY OR AND NOT NE
  EQ GT LE LT GE LIKE ILIKE SIMILAR OVERLAPS BETWEEN NOTNULL ISNULL IS BITAND BITOR LSHIFT RSHIFT PLUS MINUS
  STAR SLASH REM EXPO CONCAT BITNOT TYPECAST CONSTRAINT TABLE LEADING GRANT DEFERRABLE TRAILING PLACING
  ANALYSE TRUE SESSION_USER USER REFERENCES AUTHORIZATION BOTH FALSE CHECK RETURNING NEW LOCALTIME
  LOCALTIMESTAMP PRIMARY VERBOSE WITH ANALYZE DEFAULT ASYMMETRIC SYMMETRIC COLUMNKW COMMENT CREATE SOME
  CURRENT_CATALOG CURRENT_USER DO OFF FORCE FOREIGN FREEZE INTO TO OLD UNIQUE VARIADIC BINARY INITIALLY
  END_OF_FILE ILLEGAL SPACE UNCLOSED_STRING AGG_FUNCTION AGG_COLUMN CONST_FUNC VALUE_STRING JOIN_KW LP RP DOT
  UNION ALL EXCEPT INTERSECT SELECT DISTINCT ON AS ONLY FROM JOIN USING WHERE ORDER ASC DESC GROUP HAVING
  LIMIT OFFSET FETCH VALUE_INTEGER FOR LB RB COLON NULL VALUE_FLOAT VALUE_BLOB VALUE_BINARY DOLLAR_STRING
  COLLATE CAST CTIME_KW ARRAY LIKE_KW CASE END WHEN THEN ELSE.

%fallback ID
  BY CURRENT ESCAPE EXISTS FIRST FOLLOWING LAST MATCH NEXT NOWAIT NULLS OF PARTITION PRECEDING RANGE REGISTER
  ROW ROWS SHARE UNBOUNDED UPDATE VARIABLE WINDOW TYPE_KW.
%wildcard ANY.

%left OR.
%left AND.
%right NOT.
%right EQ NE.
%right LT GT LE GE.
%right BETWEEN.
%left IN ISNULL NOTNULL.
%right IS.
%left BITAND BITOR LSHIFT RSHIFT.
%left PLUS MINUS.
%left STAR SLASH REM.
%left CONCAT.
%right BITNOT.
%left COLLATE TYPECAST.

%type distinct {DParserTokenCode}
%type sortorder2 {DParserTokenCode}
%type sortnull {DParserTokenCode}
%type from {DParserFromValue}
%destructor from {DParserDeleteSelectTab(H, $$.pTab);}
%type using_opt {DParserUsingValue}
%destructor using_opt {DParserDeleteToken(H, $$.pList);}
%type multiselect_op {int}
%type typetoken {DParserDToken*}
%destructor typetoken {DParserDeleteToken(H, $$);}
%type typename {DParserDToken*}
%destructor typename {DParserDeleteToken(H, $$);}
%type inscollist {DParserDToken*}
%destructor inscollist {DParserDeleteToken(H, $$);}
%type sclp {DParserColumn*}
%destructor sclp {DParserDeleteSelectCol(H, $$);}
%type selcollist {DParserColumn*}
%destructor selcollist {DParserDeleteSelectCol(H, $$);}
%type sortlist {DParserColumn*}
%destructor sortlist {DParserDeleteSelectCol(H, $$);}
%type exprlist {DParserColumn*}
%destructor exprlist {if ($$) DParserDeleteSelectCol(H, $$);}
%type nexprlist {DParserColumn*}
%destructor nexprlist {DParserDeleteSelectCol(H, $$);}
%type seltablist {DParserTab*}
%destructor seltablist {DParserDeleteSelectTab(H, $$);}
%type stl_prefix {DParserTab*}
%destructor stl_prefix {DParserDeleteSelectTab(H, $$);}
%type where_opt {DParserSelectCondition*}
%destructor where_opt {DParserDeleteSelectWhere(H, $$);}
%type having_opt {DParserSelectCondition*}
%destructor having_opt {DParserDeleteSelectHaving(H, $$);}
%type orderby_opt {DParserColumnList*}
%destructor orderby_opt {DParserDeleteSelectOrderBy(H, $$);}
%type groupby_opt {DParserColumnList*}
%destructor groupby_opt {DParserDeleteSelectGroupBy(H, $$);}
%type limit_opt {DParserSelectLimit*}
%destructor limit_opt {DParserDeleteSelectLimit(H, $$);}
%type on_opt {DParserExpr*}
%destructor on_opt {DParserDeleteExpr(H, $$);}
%type sortitem {DParserExpr*}
%destructor sortitem {DParserDeleteExpr(H, $$);}
%type expr {DParserExpr*}
%destructor expr {DParserDeleteExpr(H, $$);}
%type joinop {DParserToken3}
%type likeop {DParserToken3}
%type between_op {DParserToken3}
%type in_op {DParserToken3}

input ::= cmdlist.
cmdlist ::= cmdlist ecmd.
cmdlist ::= ecmd.
ecmd ::= SEMI.
ecmd ::= cmd SEMI.
param_decl_list ::= param_decl_list COMMA param_decl.
param_decl_list ::= param_decl.
param_decl ::= IN|OUT|INOUT typetoken(X). {DParserPostgreSQLAddFuncParam(pState, X); DParserDeleteToken(H, X);}
param_decl ::= typetoken(X). {DParserPostgreSQLAddFuncParam(pState, X); DParserDeleteToken(H, X);}
id(A) ::= ID(X). {A = X;}
ids(A) ::= ID|VALUE_STRING(X). {A = X;}
nm(A) ::= id(X). {A = X;}
nm(A) ::= VALUE_STRING(X). {A = X;}
nm(A) ::= JOIN_KW(X). {A = X;}
typetoken(A) ::= typename(X). {A = X;}
typetoken(A) ::= typename(X) LP signed RP typename(Y). {A = DParserAddDToken(H, X, Y);}
typetoken(A) ::= typename(X) LP signed RP(R). {A = DParserPostgreSQLWiden(X, &R);}
typetoken(A) ::= typename(X) LP signed COMMA signed RP typename(Y). {A = DParserAddDToken(H, X, Y);}
typetoken(A) ::= typename(X) LP signed COMMA signed RP(R). {A = DParserPostgreSQLWiden(X, &R);}
typename(A) ::= ids(X). {A = DParserAddToken(H, NULL, &X);}
typename(A) ::= ids(X) TYPE_KW(Y). {A = DParserAddToken(H, DParserAddToken(H, NULL, &X), &Y);}
typename(A) ::= ids(X) DOT ids(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddToken(H, DParserPostgreSQLNoName(H, &X), &s);
}
typename(A) ::= TYPE_KW(X). {A = DParserAddToken(H, DParserPostgreSQLNoName(H, &X), &X);}
typename(A) ::= ids(X) TYPE_KW(Y) TYPE_KW(Z). {A = DParserAddToken(H, DParserAddToken(H, DParserAddToken(H, NULL, &X), &Y), &Z);}
typename(A) ::= TYPE_KW(X) TYPE_KW(Y). {A = DParserAddToken(H, DParserAddToken(H, DParserPostgreSQLNoName(H, &X), &X), &Y);}
typename(A) ::= TYPE_KW(X) TYPE_KW(Y) TYPE_KW(Z). {
  A = DParserAddToken(H, DParserAddToken(H, DParserAddToken(H, DParserPostgreSQLNoName(H, &X), &X), &Y), &Z);
}
typename(A) ::= typename(L) ids(X) DOT ids(Y). {DParserToken s = DParserSpan(&X, &Y); A = DParserAddToken(H, L, &s);}
typename(A) ::= typename(L) ids(X). {A = DParserAddToken(H, L, &X);}
signed ::= plus_num.
signed ::= minus_num.

cmd ::= select. {DParserStmt(H, 2);}
select(A) ::= oneselect(X). {A = X;}
select(A) ::= select(X) multiselect_op oneselect(Y). {A = DParserSpan(&X, &Y);}
multiselect_op(A) ::= UNION. {A = PG_TK_UNION;}
multiselect_op(A) ::= UNION ALL. {A = PG_TK_ALL;}
multiselect_op(A) ::= EXCEPT|INTERSECT(OP). {A = OP.n && (OP.z[0] == 'e' || OP.z[0] == 'E') ? PG_TK_EXCEPT : PG_TK_INTERSECT;}
oneselect(A) ::= SELECT(S) distinct(D) selcollist(W) from(X) where_opt(Y) groupby_opt(P) having_opt(Q) window_opt(WI) orderby_opt(Z) limit_opt(L) fetch_opt(FE) for_opt(FO). {
  DParserColumn *last = W ? DParserGetLastSelectCol(H, W) : NULL;
  const DParserToken *e = DParserFirstPresent(11, &FO, &FE, DParserRec(L), DParserRec(Z), &WI, DParserRec(Q),
                                              DParserRec(P), DParserRec(Y), &X.span, last ? &last->span : NULL, &D.t);
  if (!e->n) e = &S;
  A = DParserSpan(&S, e);
  DParserSelect(H, D.code, W, X.pTab, Y, Q, Z, P, L);
  DParserSetSelectInternalPointer(H, S.z, NULL, X.span.n ? X.span.z : NULL, e->z + e->n);
}
distinct(A) ::= DISTINCT(X). {A.t = X; A.code = 1;}
distinct(A) ::= DISTINCT(X) ON LP expr(E) RP(Y). {A.t = DParserSpan(&X, &Y); A.code = 1; DParserDeleteExpr(H, E);}
distinct(A) ::= ALL(X). {A.t = X; A.code = 0;}
distinct(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
sclp(A) ::= selcollist(X) COMMA. {A = X;}
sclp(A) ::= . {A = NULL;}
selcollist(A) ::= sclp(P) expr(X) as(Y). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &Y), DParserFirst2(&Y, DParserRec(X)));
  A = DParserAddSelectCol(H, P, NULL, NULL, &Y, &s, X);
}
selcollist(A) ::= sclp(P) STAR(X). {A = DParserAddSelectCol(H, P, NULL, &X, NULL, &X, NULL);}
selcollist(A) ::= sclp(P) nm(X) DOT STAR(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddSelectCol(H, P, &X, &Y, NULL, &s, NULL);
}
selcollist(A) ::= sclp(P) error. {A = P; DParserErrorClear(H);}
as(X) ::= AS nm(Y). {X = Y;}
as(X) ::= ids(Y). {X = Y;}
as(X) ::= . {X.z = NULL; X.n = 0;}
only(A) ::= ONLY(X). {A = X;}
only(A) ::= . {A.z = NULL; A.n = 0;}
from(A) ::= . {A.span.z = NULL; A.span.n = 0; A.pTab = NULL;}
from(A) ::= FROM(F) seltablist(X). {A.span = DParserSpanToRec(&F, X); A.pTab = X;}
stl_prefix(A) ::= seltablist(X) joinop(Y). {A = DParserGrammarJoinPrefix(H, X, &Y);}
stl_prefix(A) ::= . {A = NULL;}
seltablist(A) ::= stl_prefix(X) only(O) nm(Y) dbnm(D) as(Z) on_opt(N) using_opt(U). {
  A = DParserPostgreSQLFromTable(H, X, &O, &Y, &D, &Z, N, &U);
}
seltablist(A) ::= stl_prefix(X) LP(L) select RP(R) as(Z) on_opt(N) using_opt(U). {
  A = DParserGrammarFromSubquery(H, X, &L, &R, &Z, N, &U);
}
seltablist(A) ::= stl_prefix(X) LP(L) seltablist(F) RP(R) as(Z) on_opt(N) using_opt(U). {
  A = DParserGrammarFromParen(H, X, &L, F, &R, &Z, N, &U);
}
seltablist(A) ::= stl_prefix(X) error. {A = DParserGrammarJoinError(H, X); DParserErrorClear(H);}
dbnm(A) ::= . {A.z = NULL; A.n = 0;}
dbnm(A) ::= DOT nm(X). {A = X;}
joinop(X) ::= COMMA|JOIN(OP). {X = DParserPrepareToken3(NULL, NULL, NULL, &OP);}
joinop(X) ::= JOIN_KW(A) JOIN(B). {X = DParserPrepareToken3(NULL, NULL, &A, &B);}
joinop(X) ::= JOIN_KW(A) nm(B) JOIN(C). {X = DParserPrepareToken3(NULL, &A, &B, &C);}
joinop(X) ::= JOIN_KW(A) nm(B) nm(C) JOIN(D). {X = DParserPrepareToken3(&A, &B, &C, &D);}
on_opt(N) ::= ON expr(E). {N = E;}
on_opt(N) ::= . {N = NULL;}
using_opt(U) ::= USING(X) LP inscollist(L) RP(Y). {U.span = DParserSpan(&X, &Y); U.pList = L;}
using_opt(U) ::= . {U.span.z = NULL; U.span.n = 0; U.pList = NULL;}
where_opt(A) ::= . {A = NULL;}
where_opt(A) ::= WHERE(W) expr(X). {DParserToken s = DParserSpanToRec(&W, X); A = DParserAddSelectWhere(H, X, &s);}
orderby_opt(A) ::= . {A = NULL;}
orderby_opt(A) ::= ORDER(O) BY(B) sortlist(X). {
  DParserToken s = DParserClauseSpan(H, &O, &B, X);
  A = DParserAddSelectOrderBy(H, X, &s);
}
sortlist(A) ::= sortlist(X) COMMA sortitem(Y) sortorder2(Z) sortnull(N). {A = DParserPostgreSQLSortItem(H, X, Y, &Z, &N);}
sortlist(A) ::= sortitem(Y) sortorder2(Z) sortnull(N). {A = DParserPostgreSQLSortItem(H, NULL, Y, &Z, &N);}
sortitem(A) ::= expr(X). {A = X;}
sortorder2(A) ::= ASC(X). {A.t = X; A.code = 0;}
sortorder2(A) ::= DESC(X). {A.t = X; A.code = 1;}
sortorder2(A) ::= USING(X) LT(Y). {A.t = DParserSpan(&X, &Y); A.code = 0;}
sortorder2(A) ::= USING(X) GT(Y). {A.t = DParserSpan(&X, &Y); A.code = 1;}
sortorder2(A) ::= USING(X) nm(Y). {A.t = DParserSpan(&X, &Y); A.code = 0;}
sortorder2(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
sortnull(A) ::= NULLS(X) FIRST(Y). {A.t = DParserSpan(&X, &Y); A.code = 1;}
sortnull(A) ::= NULLS(X) LAST(Y). {A.t = DParserSpan(&X, &Y); A.code = 2;}
sortnull(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
groupby_opt(A) ::= . {A = NULL;}
groupby_opt(A) ::= GROUP(G) BY(B) nexprlist(X). {
  DParserToken s = DParserClauseSpan(H, &G, &B, X);
  A = DParserAddSelectGroupBy(H, X, &s);
}
having_opt(A) ::= . {A = NULL;}
having_opt(A) ::= HAVING(H0) expr(X). {DParserToken s = DParserSpanToRec(&H0, X); A = DParserAddSelectHaving(H, X, &s);}
window_opt(A) ::= . {A.z = NULL; A.n = 0;}
window_opt(A) ::= WINDOW(X) nm AS LP windowdeflist RP(Y). {A = DParserSpan(&X, &Y);}
windowdeflist ::= windowdeflist COMMA windowdef.
windowdeflist ::= windowdef.
windowdef ::= nm.
windowdef ::= PARTITION BY exprlist.
windowdef ::= ORDER BY sortlist.
windowdef ::= RANGE|ROWS UNBOUNDED PRECEDING.
windowdef ::= RANGE|ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW.
windowdef ::= RANGE|ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING.
offset_opt(A) ::= ROW(X). {A = X;}
offset_opt(A) ::= ROWS(X). {A = X;}
offset_opt(A) ::= . {A.z = NULL; A.n = 0;}
limit_opt(A) ::= . {A = NULL;}
limit_opt(A) ::= LIMIT(L) ALL(X). {DParserToken s = DParserSpan(&L, &X); A = DParserAddSelectLimit(H, &X, NULL, &s);}
limit_opt(A) ::= LIMIT(L) expr(X). {
  DParserToken s = DParserSpanToRec(&L, X);
  A = DParserAddSelectLimit(H, DParserRec(X), NULL, &s);
  DParserDeleteExpr(H, X);
}
limit_opt(A) ::= LIMIT(L) ALL(X) OFFSET(O) expr(Y) offset_opt(R). {
  DParserToken s = DParserSpan(&L, DParserFirstPresent(3, &R, DParserRec(Y), &O));
  A = DParserAddSelectLimit(H, &X, DParserRec(Y), &s);
  DParserDeleteExpr(H, Y);
}
limit_opt(A) ::= LIMIT(L) expr(X) OFFSET(O) expr(Y) offset_opt(R). {
  DParserToken s = DParserSpan(&L, DParserFirstPresent(3, &R, DParserRec(Y), &O));
  A = DParserAddSelectLimit(H, DParserRec(X), DParserRec(Y), &s);
  DParserDeleteExpr(H, X);
  DParserDeleteExpr(H, Y);
}
fetch_opt(A) ::= . {A.z = NULL; A.n = 0;}
fetch_opt(A) ::= FETCH(X) FIRST|NEXT ROW|ROWS ONLY(Y). {A = DParserSpan(&X, &Y);}
fetch_opt(A) ::= FETCH(X) FIRST|NEXT VALUE_INTEGER ROW|ROWS ONLY(Y). {A = DParserSpan(&X, &Y);}
for_opt(A) ::= . {A.z = NULL; A.n = 0;}
for_opt(A) ::= FOR(X) foroption(Y). {A = DParserSpan(&X, &Y);}
for_opt(A) ::= FOR(X) foroption NOWAIT(Y). {A = DParserSpan(&X, &Y);}
for_opt(A) ::= FOR(X) foroption OF fortablelist(Y). {A = DParserSpan(&X, &Y);}
for_opt(A) ::= FOR(X) foroption OF fortablelist NOWAIT(Y). {A = DParserSpan(&X, &Y);}
foroption(A) ::= UPDATE(X). {A = X;}
foroption(A) ::= SHARE(X). {A = X;}
fortablelist(A) ::= fortablelist(X) fortable(Y). {A = DParserSpan(&X, &Y);}
fortablelist(A) ::= fortable(X). {A = X;}
fortable(A) ::= nm(X) DOT(D) dbnm(Y). {A = DParserSpan(&X, Y.n ? &Y : &D);}
fortable(A) ::= nm(X). {A = X;}

arrayid(A) ::= id(X) arraylist(Y). {A = DParserSpan(&X, &Y);}
arraylist(A) ::= arraylist(X) arrayelem(Y). {A = DParserSpan(X.n ? &X : &Y, &Y);}
arraylist(A) ::= arrayelem(X). {A = X;}
arrayelem(A) ::= LB(X) VALUE_INTEGER RB(Y). {A = DParserSpan(&X, &Y);}
arrayelem(A) ::= LB(X) VALUE_INTEGER COLON VALUE_INTEGER RB(Y). {A = DParserSpan(&X, &Y);}
arrayelem(A) ::= LB(X) expr(E) RB(Y). {A = DParserSpan(&X, &Y); DParserDeleteExpr(H, E);}
expr(A) ::= term(X). {A = DParserGrammarLeaf(H, &X);}
expr(A) ::= LP(B) expr(X) RP(E). {
  DParserToken s = DParserSpan(&B, &E);
  DParserSetExprOp(H, X, NULL, NULL, &s, 1, NULL);
  A = X;
}
expr(A) ::= LP(B) exprlist(L) RP(E). {
  DParserToken s = DParserSpan(&B, &E);
  A = DParserGrammarLeaf(H, &s);
  if (L) DParserDeleteSelectCol(H, L);
}
term(A) ::= NULL(X). {A = X;}
expr(A) ::= id(X). {A = DParserAddExpr(H, NULL, NULL, NULL, NULL, NULL, &X, &X);}
expr(A) ::= JOIN_KW(X). {A = DParserGrammarLeaf(H, &X);}
expr(A) ::= nm(X) DOT nm(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(H, NULL, NULL, NULL, NULL, &X, &Y, &s);
}
expr(A) ::= nm(X) DOT nm(Y) DOT nm(Z). {
  DParserToken s = DParserSpan(&X, &Z);
  A = DParserAddExpr(H, NULL, NULL, NULL, &X, &Y, &Z, &s);
}
expr(A) ::= nm(X) DOT STAR(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(H, NULL, NULL, NULL, NULL, &X, &Y, &s);
}
expr(A) ::= nm(X) DOT nm(Y) DOT STAR(Z). {
  DParserToken s = DParserSpan(&X, &Z);
  A = DParserAddExpr(H, NULL, NULL, NULL, &X, &Y, &Z, &s);
}
expr(A) ::= arrayid(X). {A = DParserGrammarLeaf(H, &X);}
expr(A) ::= nm(X) DOT arrayid(Y). {DParserToken s = DParserSpan(&X, &Y); A = DParserGrammarLeaf(H, &s);}
expr(A) ::= nm(X) DOT nm DOT arrayid(Y). {DParserToken s = DParserSpan(&X, &Y); A = DParserGrammarLeaf(H, &s);}
term(A) ::= VALUE_INTEGER|VALUE_FLOAT|VALUE_BLOB|VALUE_BINARY(X). {A = X;}
term(A) ::= VALUE_STRING(X). {A = X;}
term(A) ::= DOLLAR_STRING(X). {A = X;}
expr(A) ::= REGISTER(X). {A = DParserGrammarLeaf(H, &X);}
expr(A) ::= VARIABLE(X). {A = DParserGrammarLeaf(H, &X);}
expr(A) ::= expr(E) COLLATE(C) ids(Y). {
  DParserToken op = DParserSpan(&C, &Y);
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(E), &C), &Y);
  DParserSetExprOp(H, E, &op, NULL, &s, 0, NULL);
  A = E;
}
expr(A) ::= CAST(X) LP expr(E) AS typetoken RP(Y). {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(H, NULL, E, NULL, NULL, NULL, NULL, &s);
}
expr(A) ::= ID(X) LP distinct(D) exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (D.t.n == 0) DParserSetExprAggreFunc(H, A, &X, Y, NULL);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= JOIN_KW(X) LP distinct exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= ANY(X) LP distinct exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= ID(X) LP STAR(S) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  DParserSetExprAggreFunc(H, A, &X, NULL, &S);
}
term(A) ::= CTIME_KW(X). {A = X;}
expr(A) ::= nm(X) DOT nm LP exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= nm(X) DOT JOIN_KW LP exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= JOIN_KW(X) DOT ID LP exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= JOIN_KW(X) DOT JOIN_KW LP exprlist(Y) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= expr(X) TYPECAST(C) typetoken(T). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &C), DParserFirst2(T ? &T->span : NULL, &C));
  A = DParserAddExpr(H, NULL, X, NULL, NULL, NULL, NULL, &s);
  DParserDeleteToken(H, T);
}
expr(A) ::= ARRAY(X) LB exprlist(Y) RB(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  if (Y) DParserDeleteSelectCol(H, Y);
}
expr(A) ::= expr(X) AND(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) OR(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) LT|GT|GE|LE(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) EQ|NE(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) BITAND|BITOR|LSHIFT|RSHIFT(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) PLUS|MINUS(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) STAR|SLASH|REM(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) CONCAT(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= error. {
  DParserToken e = {NULL, 0};
  A = DParserGrammarLeaf(H, &e);
  DParserErrorClear(H);
}
expr(A) ::= nm(X) DOT error. {
  A = DParserAddExpr(H, NULL, NULL, NULL, NULL, NULL, &X, &X);
  DParserErrorClear(H);
}
expr(A) ::= nm(X) DOT nm(Y) DOT error. {
  DParserToken s = DParserSpan(&X, &Y);
  A = DParserAddExpr(H, NULL, NULL, NULL, NULL, &X, &Y, &s);
  DParserErrorClear(H);
}
likeop(A) ::= LIKE_KW(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
likeop(A) ::= NOT(N) LIKE_KW(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
likeop(A) ::= MATCH(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
likeop(A) ::= NOT(N) MATCH(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
escape(A) ::= ESCAPE(E) expr(X). {A = DParserSpanToRec(&E, X); DParserDeleteExpr(H, X);}
escape(A) ::= . {A.z = NULL; A.n = 0;}
expr(A) ::= expr(X) likeop(OP) expr(Y) escape(E). {A = DParserGrammarLike(H, X, &OP, Y, &E);}
expr(A) ::= expr(X) ISNULL|NOTNULL(E). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &E), &E);
  DParserDeleteExpr(H, X);
  A = DParserGrammarLeaf(H, &s);
}
expr(A) ::= expr(X) NOT(N) NULL(E). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &N), &E);
  DParserDeleteExpr(H, X);
  A = DParserGrammarLeaf(H, &s);
}
expr(A) ::= expr(X) IS(I) expr(Y). {A = DParserGrammarIs(H, X, &I, NULL, Y);}
expr(A) ::= expr(X) IS(I) NOT(N) expr(Y). {A = DParserGrammarIs(H, X, &I, &N, Y);}
expr(A) ::= NOT(B) expr(X). {A = DParserGrammarPrefix(H, &B, X);}
expr(A) ::= BITNOT(B) expr(X). {A = DParserGrammarPrefix(H, &B, X);}
expr(A) ::= MINUS(B) expr(X). [BITNOT] {A = DParserGrammarPrefix(H, &B, X);}
expr(A) ::= PLUS(B) expr(X). [BITNOT] {A = DParserGrammarPrefix(H, &B, X);}
between_op(A) ::= BETWEEN(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
between_op(A) ::= NOT(N) BETWEEN(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
expr(A) ::= expr(W) between_op(N) expr(X) AND(K) expr(Y). [BETWEEN] {A = DParserGrammarBetween(H, W, &N, X, &K, Y);}
in_op(A) ::= IN(X). {A = DParserPrepareToken3(NULL, NULL, NULL, &X);}
in_op(A) ::= NOT(N) IN(X). {A = DParserPrepareToken3(NULL, NULL, &N, &X);}
expr(A) ::= expr(X) in_op(N) LP(B) exprlist(Y) RP(E). [IN] {
  DParserToken s = DParserSpan(&B, &E);
  DParserExpr *l = DParserGrammarLeaf(H, &s);
  DParserSetExprOp(H, l, NULL, NULL, NULL, 0, Y);
  A = DParserGrammarIn(H, X, &N, l, &E);
}
expr(A) ::= LP(B) select RP(E). {DParserToken s = DParserSpan(&B, &E); A = DParserGrammarLeaf(H, &s);}
expr(A) ::= expr(X) in_op(N) LP(B) select RP(E). [IN] {
  DParserToken s = DParserSpan(&B, &E);
  A = DParserGrammarIn(H, X, &N, DParserGrammarLeaf(H, &s), &E);
}
expr(A) ::= expr(X) in_op(N) nm(Y) dbnm(Z). [IN] {A = DParserGrammarInName(H, X, &N, &Y, &Z);}
expr(A) ::= EXISTS(B) LP select RP(E). {DParserToken s = DParserSpan(&B, &E); A = DParserGrammarLeaf(H, &s);}
expr(A) ::= CASE(C) case_operand case_exprlist case_else END(E). {
  DParserToken s = DParserSpan(&C, &E);
  A = DParserGrammarLeaf(H, &s);
}
case_exprlist(A) ::= case_exprlist(X) WHEN expr(Y) THEN(T) expr(Z). {
  A = DParserSpan(&X, DParserFirst2(DParserRec(Z), &T));
  DParserDeleteExpr(H, Y);
  DParserDeleteExpr(H, Z);
}
case_exprlist(A) ::= WHEN(W) expr(Y) THEN(T) expr(Z). {
  A = DParserSpan(&W, DParserFirst2(DParserRec(Z), &T));
  DParserDeleteExpr(H, Y);
  DParserDeleteExpr(H, Z);
}
case_else(A) ::= ELSE(E) expr(X). {A = DParserSpanToRec(&E, X); DParserDeleteExpr(H, X);}
case_else(A) ::= . {A.z = NULL; A.n = 0;}
case_operand(A) ::= expr(X). {A = *DParserRecOrEmpty(X); DParserDeleteExpr(H, X);}
case_operand(A) ::= . {A.z = NULL; A.n = 0;}
exprlist(A) ::= nexprlist(X). {A = X;}
exprlist(A) ::= . {A = NULL;}
nexprlist(A) ::= nexprlist(X) COMMA expr(Y). {A = DParserAddSelectCol(H, X, NULL, NULL, NULL, DParserRecOrEmpty(Y), Y);}
nexprlist(A) ::= expr(Y). {A = DParserAddSelectCol(H, NULL, NULL, NULL, NULL, DParserRecOrEmpty(Y), Y);}
inscollist(A) ::= inscollist(X) COMMA nm(Y). {A = DParserAddToken(H, X, &Y);}
inscollist(A) ::= nm(Y). {A = DParserAddToken(H, NULL, &Y);}
plus_num(A) ::= plus_opt number(X). {A = X;}
minus_num(A) ::= MINUS number(X). {A = X;}
number(A) ::= VALUE_INTEGER|VALUE_FLOAT(X). {A = X;}
plus_opt ::= PLUS.
plus_opt ::= .
cmd ::= LP params RP.
cmd ::= params.
params ::= param_decl_list.
params ::= .
