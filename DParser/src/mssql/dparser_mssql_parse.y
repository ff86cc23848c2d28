// SQL Server query analyser grammar (lemon). SELECT statements build models on the handle; CREATE VIEW,
// CREATE TRIGGER, CREATE/ALTER PROCEDURE/FUNCTION and bare four-part names leave records on the state.

%name DParserMSSQLParse
%token_prefix MSSQL_TK_
%token_type {DParserToken}
%default_type {DParserToken}
%extra_argument {DParserMSSQLState *pState}
%stack_size 100
%start_symbol input

%include {
/* The trace entry point stays in every build; tracing is off unless a developer turns it on. */
#undef NDEBUG
#include "DParser/src/mssql/dparser_mssql_int.h"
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
  SEMI ID MATCH ISNULL NOTNULL TRUE FALSE LIMIT OFFSET CAST XML RAW AUTO EXPLICIT XMLDATA ELEMENTS BINARY
  BASE64 HASH CONCAT_ LOOP FAST FORCE MAXDOP ROBUST KEEP KEEPFIXED EXPAND VIEWS TIES REMOTE APPLY FASTFIRSTROW
  NOLOCK PAGLOCK READCOMMITTED READPAST READUNCOMMITTED REPEATABLEREAD ROWLOCK SERIALIZABLE TABLOCK TABLOCKX
  UPDLOCK XLOCK NOEXPAND CHARSET_PREFIX CUBE ROLLUP GROUPING SETS PATH XMLSCHEMA TYPE_ ROOT XSINIL ABSENT
  FORCESEEK NOWAIT READCOMMITTEDLOCK KEEPIDENTITY KEEPDEFAULTS IGNORE_CONSTRAINTS IGNORE_TRIGGERS OPTIMIZE
  UNKNOWN PARAMETERIZATION SIMPLE FORCED RECOMPILE MAXRECURSION HINT ENCRYPTION SCHEMABINDING VIEW_METADATA
  SERVER CALLER SELF OWNER AFTER INSTEAD LOGON APPEND NAME DISK DUMP LOAD PRECISION SECURITYAUDIT SPACE
  ILLEGAL ANY STRING INTEGER_VALUE FLOAT_VALUE BLOB_VALUE BIT_VALUE VARIABLE INVOKE PROC_NUM REGISTER LP RP
  COMMA PLUS STAR REM BITAND BITXOR BITNOT MINUS SLASH EQ LE NE LSHIFT LT GE RSHIFT GT NGT NLT CONCAT BITOR
  DOT ANY_ LIKE_KW JOIN_KW CTIME_KW ADD ALL ALTER AND AS ASC AUTHORIZATION BACKUP BEGIN BETWEEN BREAK BROWSE
  BULK BY CASCADE CASE CHECK CHECKPOINT CLOSE CLUSTERED COALESCE COLLATE COLUMN COMMIT COMPUTE CONSTRAINT
  CONTAINS CONTAINSTABLE CONTINUE CONVERT CREATE CURRENT_USER CURSOR DATABASE DBCC DEALLOCATE DECLARE DEFAULT
  DELETE DENY DESC DISTINCT DISTRIBUTED DOUBLE DROP ELSE END ERRLVL ESCAPE EXCEPT EXEC EXECUTE EXISTS EXIT
  EXTERNAL FETCH FILE FILLFACTOR FOR FOREIGN FREETEXT FREETEXTTABLE FROM FUNCTION GOTO GRANT GROUP HAVING
  HOLDLOCK IDENTITY IDENTITYCOL IDENTITY_INSERT IF IN INDEX INSERT INTERSECT INTO IS JOIN KEY KILL LINENO
  MERGE NATIONAL NOCHECK NONCLUSTERED NOT NULL NULLIF OF OFF OFFSETS ON OPEN OPENDATASOURCE OPENQUERY
  OPENROWSET OPENXML OPTION OR ORDER OVER PERCENT PIVOT PLAN PRIMARY PRINT PROC PROCEDURE PUBLIC RAISERROR
  READ READTEXT RECONFIGURE REFERENCES REPLICATION RESTORE RESTRICT RETURN REVERT REVOKE ROLLBACK ROWCOUNT
  ROWGUIDCOL RULE SAVE SCHEMA SELECT SESSION_USER SET SETUSER SHUTDOWN SOME STATISTICS SYSTEM_USER TABLE
  TABLESAMPLE TEXTSIZE THEN TO TOP TRAN TRANSACTION TRIGGER TRUNCATE TSEQUAL UNION UNIQUE UNPIVOT UPDATE
  UPDATETEXT USE USER USING VALUES VARYING VIEW WAITFOR WHEN WHERE WHILE WITH WRITETEXT.

%fallback ID
  MATCH ISNULL NOTNULL TRUE FALSE LIMIT OFFSET CAST XML RAW AUTO EXPLICIT XMLDATA ELEMENTS BINARY BASE64 HASH
  CONCAT_ LOOP FAST FORCE MAXDOP ROBUST KEEP KEEPFIXED EXPAND VIEWS TIES REMOTE APPLY FASTFIRSTROW NOLOCK
  PAGLOCK READCOMMITTED READPAST READUNCOMMITTED REPEATABLEREAD ROWLOCK SERIALIZABLE TABLOCK TABLOCKX UPDLOCK
  XLOCK NOEXPAND CHARSET_PREFIX CUBE ROLLUP GROUPING SETS PATH XMLSCHEMA TYPE_ ROOT XSINIL ABSENT FORCESEEK
  NOWAIT READCOMMITTEDLOCK KEEPIDENTITY KEEPDEFAULTS IGNORE_CONSTRAINTS IGNORE_TRIGGERS OPTIMIZE UNKNOWN
  PARAMETERIZATION SIMPLE FORCED RECOMPILE MAXRECURSION HINT ENCRYPTION SCHEMABINDING VIEW_METADATA SERVER
  CALLER SELF OWNER AFTER INSTEAD LOGON APPEND NAME DISK DUMP LOAD PRECISION SECURITYAUDIT SPACE ILLEGAL.
%wildcard ANY.

%left OR.
%left AND.
%right NOT.
%left BITXOR BITOR.
%left IS MATCH LIKE_KW BETWEEN IN ISNULL NOTNULL NE EQ.
%left GT LE LT GE NGT NLT.
%right ESCAPE.
%left BITAND LSHIFT RSHIFT.
%left PLUS MINUS.
%left STAR SLASH REM.
%left CONCAT.
%left COLLATE.
%right BITNOT.

%type distinct {DParserTokenCode}
%type sortorder2 {DParserTokenCode}
%type view_attr {DParserTokenCode}
%type view_attrs {DParserTokenCode}
%type with_view_attrs {DParserTokenCode}
%type trigger_options {DParserTokenCode}
%type from {DParserFromValue}
%destructor from {DParserDeleteSelectTab(H, $$.pTab);}
%type using_opt {DParserUsingValue}
%destructor using_opt {DParserDeleteToken(H, $$.pList);}
%type joinop {DParserToken3}
%type likeop {DParserToken3}
%type between_op {DParserToken3}
%type in_op {DParserToken3}
%type expr {DParserExpr*}
%destructor expr {DParserDeleteExpr(H, $$);}
%type on_opt {DParserExpr*}
%destructor on_opt {DParserDeleteExpr(H, $$);}
%type sortitem {DParserExpr*}
%destructor sortitem {DParserDeleteExpr(H, $$);}
%type sort_collate {DParserExpr*}
%destructor sort_collate {DParserDeleteExpr(H, $$);}
%type sclp {DParserColumn*}
%destructor sclp {DParserDeleteSelectCol(H, $$);}
%type selcollist {DParserColumn*}
%destructor selcollist {DParserDeleteSelectCol(H, $$);}
%type exprlist {DParserColumn*}
%destructor exprlist {if ($$) DParserDeleteSelectCol(H, $$);}
%type nexprlist {DParserColumn*}
%destructor nexprlist {if ($$) DParserDeleteSelectCol(H, $$);}
%type sortlist {DParserColumn*}
%destructor sortlist {DParserDeleteSelectCol(H, $$);}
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
%type inscollist {DParserDToken*}
%destructor inscollist {DParserDeleteToken(H, $$);}
%type anys_for_create_stmt {DParserDToken*}
%destructor anys_for_create_stmt {DParserDeleteToken(H, $$);}

input ::= cmdlist.
cmdlist ::= cmdlist ecmd.
cmdlist ::= ecmd.
ecmd ::= SEMI.
ecmd ::= cmd SEMI.
id(A) ::= ID(X). {A = X;}
ids(A) ::= ID|STRING(X). {A = X;}
nm(A) ::= id(X). {A = X;}
nm(A) ::= STRING(X). {A = X;}
nm(A) ::= JOIN_KW(X). {A = X;}
typetoken(A) ::= typename(X). {A = X;}
typetoken(A) ::= typename(X) LP signed RP(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) LP signed COMMA signed RP(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= ids(X). {A = X;}
typename(A) ::= typename(X) ids(Y). {A = DParserSpan(&X, &Y);}
signed ::= plus_num.
signed ::= minus_num.
four_parts_name ::= nm(A) dbnm(B) dbnm(C) dbnm(D). {
  if (D.n) DParserMSSQLCreate4Parts(pState, &A, &B, &C, &D);
  else if (C.n) DParserMSSQLCreate4Parts(pState, NULL, &A, &B, &C);
  else if (B.n) DParserMSSQLCreate4Parts(pState, NULL, NULL, &A, &B);
  else DParserMSSQLCreate4Parts(pState, NULL, NULL, NULL, &A);
}
four_parts_name ::= nm(A) DOT nm(B) DOT nm(C) DOT nm(D). {DParserMSSQLCreate4Parts(pState, &A, &B, &C, &D);}
four_parts_name ::= nm(A) DOT nm(B) DOT nm(C). {DParserMSSQLCreate4Parts(pState, NULL, &A, &B, &C);}
four_parts_name ::= nm(A) DOT DOT nm(B) dbnm(C). {
  if (C.n) DParserMSSQLCreate4Parts(pState, &A, NULL, &B, &C);
  else DParserMSSQLCreate4Parts(pState, NULL, &A, NULL, &B);
}
four_parts_name ::= nm(A) DOT nm(B) DOT DOT nm(C). {DParserMSSQLCreate4Parts(pState, &A, &B, NULL, &C);}
four_parts_name ::= nm(A) DOT DOT DOT nm(B). {DParserMSSQLCreate4Parts(pState, &A, NULL, NULL, &B);}

cmd ::= select. {DParserStmt(H, 2);}
select(A) ::= oneselect(X). {A = X;}
select(A) ::= select(X) multiselect_op oneselect(Y). {A = DParserSpan(&X, &Y);}
select(A) ::= LP(X) select RP multiselect_op oneselect(Y). {A = DParserSpan(&X, &Y);}
multiselect_op ::= UNION.
multiselect_op ::= UNION ALL.
multiselect_op ::= UNION DISTINCT.
multiselect_op ::= EXCEPT|INTERSECT.
oneselect(A) ::= SELECT(S) distinct(D) top_opt(T) selcollist(W) into_opt(I) from(X) where_opt(Y) groupby_opt(P) having_opt(Q) orderby_opt(Z) limit_opt(L) compute_opt(C) for_opt(F) option_opt(O). {
  DParserColumn *last = W ? DParserGetLastSelectCol(H, W) : NULL;
  const DParserToken *e = DParserFirstPresent(14, &O, &F, &C, DParserRec(L), DParserRec(Z), DParserRec(Q),
                                              DParserRec(P), DParserRec(Y), &X.span, &I,
                                              last ? &last->span : NULL, &T, &D.t, &S);
  const char *tail;
  A = DParserSpan(&S, e);
  if (C.n) tail = C.z;
  else if (F.n) tail = F.z;
  else if (O.n) tail = O.z;
  else tail = A.z + A.n;
  DParserSelect(H, D.code, W, X.pTab, Y, Q, Z, P, L);
  DParserSetSelectInternalPointer(H, S.z, I.n ? I.z : NULL, X.span.n ? X.span.z : NULL, tail);
}
distinct(A) ::= DISTINCT(X). {A.t = X; A.code = 1;}
distinct(A) ::= ALL(X). {A.t = X; A.code = 0;}
distinct(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
top_opt(A) ::= . {A.z = NULL; A.n = 0;}
top_opt(A) ::= TOP(X) expr(E). {A = DParserSpanToRec(&X, E); DParserDeleteExpr(H, E);}
top_opt(A) ::= TOP(X) expr(E) PERCENT(Y). {A = DParserSpan(&X, &Y); DParserDeleteExpr(H, E);}
top_opt(A) ::= TOP(X) expr(E) WITH TIES(Y). {A = DParserSpan(&X, &Y); DParserDeleteExpr(H, E);}
top_opt(A) ::= TOP(X) expr(E) PERCENT WITH TIES(Y). {A = DParserSpan(&X, &Y); DParserDeleteExpr(H, E);}
sclp(A) ::= selcollist(X) COMMA. {A = X;}
sclp(A) ::= . {A = NULL;}
selcollist(A) ::= sclp(P) expr(X) as(Y). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &Y), DParserFirst2(&Y, DParserRec(X)));
  A = DParserAddSelectCol(H, P, NULL, NULL, &Y, &s, X);
}
selcollist(A) ::= sclp(P) nm(N) DOT IDENTITYCOL|ROWGUIDCOL(K) as(Y). {
  DParserToken s = DParserSpan(&N, DParserFirst2(&Y, &K));
  A = DParserAddSelectCol(H, P, &N, &K, &Y, &s, NULL);
}
selcollist(A) ::= sclp(P) IDENTITYCOL|ROWGUIDCOL(K) as(Y). {
  DParserToken s = DParserSpan(&K, DParserFirst2(&Y, &K));
  A = DParserAddSelectCol(H, P, NULL, &K, &Y, &s, NULL);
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
col_as(A) ::= . {A.z = NULL; A.n = 0;}
col_as(A) ::= LP(X) nexprlist(L) RP(Y). {A = DParserSpan(&X, &Y); if (L) DParserDeleteSelectCol(H, L);}
into_opt(A) ::= INTO(X) nm(N) dbnm(D). {A = DParserSpan(&X, DParserFirst2(&D, &N));}
into_opt(A) ::= . {A.z = NULL; A.n = 0;}
from(A) ::= . {A.span.z = NULL; A.span.n = 0; A.pTab = NULL;}
from(A) ::= FROM(F) seltablist(X). {A.span = DParserSpanToRec(&F, X); A.pTab = X;}
stl_prefix(A) ::= seltablist(X) joinop(Y). {A = DParserGrammarJoinPrefix(H, X, &Y);}
stl_prefix(A) ::= . {A = NULL;}
seltablist(A) ::= stl_prefix(X) expr(E) as(Z) with_tab_hint(W) on_opt(N) using_opt(U). {
  A = DParserMSSQLFromTable(H, X, E, &Z, &W, N, &U);
}
seltablist(A) ::= stl_prefix(X) LP(L) select RP(R) as(Z) col_as(C) on_opt(N) using_opt(U). {
  A = DParserMSSQLFromSubquery(H, X, &L, &R, &Z, &C, N, &U);
}
seltablist(A) ::= stl_prefix(X) LP(L) seltablist(F) RP(R) as(Z) col_as(C) on_opt(N) using_opt(U). {
  A = DParserMSSQLFromParen(H, X, &L, F, &R, &Z, &C, N, &U);
}
seltablist(A) ::= stl_prefix(X) error. {A = DParserGrammarJoinError(H, X); DParserErrorClear(H);}
dbnm(A) ::= . {A.z = NULL; A.n = 0;}
dbnm(A) ::= DOT nm(X). {A = X;}
joinop(X) ::= join_hint(J) COMMA|JOIN(OP). {DParserToken k = DParserSpan(J.n ? &J : &OP, &OP); X = DParserPrepareToken3(NULL, NULL, NULL, &k);}
joinop(X) ::= JOIN_KW(A) join_hint(J) JOIN(B). {DParserToken k = DParserSpan(J.n ? &J : &B, &B); X = DParserPrepareToken3(NULL, NULL, &A, &k);}
joinop(X) ::= JOIN_KW(A) nm(B) join_hint(J) JOIN(C). {DParserToken k = DParserSpan(J.n ? &J : &C, &C); X = DParserPrepareToken3(NULL, &A, &B, &k);}
joinop(X) ::= JOIN_KW(A) nm(B) nm(C) join_hint(J) JOIN(D). {DParserToken k = DParserSpan(J.n ? &J : &D, &D); X = DParserPrepareToken3(&A, &B, &C, &k);}
joinop(X) ::= JOIN_KW(A) APPLY(B). {X = DParserPrepareToken3(NULL, NULL, &A, &B);}
with_tab_hint(A) ::= . {A.z = NULL; A.n = 0;}
with_tab_hint(A) ::= WITH(X) LP hint_opts RP(Y). {A = DParserSpan(&X, &Y);}
join_hint(A) ::= . {A.z = NULL; A.n = 0;}
join_hint(A) ::= hint_opt(X). {A = X;}
hint_opts(A) ::= hint_opts(X) COMMA hint_opt(Y). {A = DParserSpan(&X, &Y);}
hint_opts(A) ::= hint_opt(X). {A = X;}
hint_opt(A) ::= INDEX(X) LP nexprlist(L) RP(Y). {A = DParserSpan(&X, &Y); if (L) DParserDeleteSelectCol(H, L);}
hint_opt(A) ::= INDEX(X) EQ id(Y). {A = DParserSpan(&X, &Y);}
hint_opt(A) ::= FASTFIRSTROW|NOLOCK|PAGLOCK|READCOMMITTED(X). {A = X;}
hint_opt(A) ::= HOLDLOCK(X). {A = X;}
hint_opt(A) ::= READPAST|READUNCOMMITTED|REPEATABLEREAD|ROWLOCK(X). {A = X;}
hint_opt(A) ::= SERIALIZABLE|TABLOCK|TABLOCKX|UPDLOCK|XLOCK(X). {A = X;}
hint_opt(A) ::= FORCESEEK|NOWAIT|READCOMMITTEDLOCK|KEEPIDENTITY(X). {A = X;}
hint_opt(A) ::= KEEPDEFAULTS|IGNORE_CONSTRAINTS|IGNORE_TRIGGERS(X). {A = X;}
hint_opt(A) ::= NOEXPAND(X). {A = X;}
hint_opt(A) ::= NOEXPAND(X) hint_opt(Y). {A = DParserSpan(&X, &Y);}
hint_opt(A) ::= LOOP|HASH|MERGE|REMOTE(X). {A = X;}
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
sortlist(A) ::= sortlist(X) COMMA sortitem(Y) sort_collate(C) sortorder2(Z). {A = DParserMSSQLSortItem(H, X, Y, C, &Z);}
sortlist(A) ::= sortitem(Y) sort_collate(C) sortorder2(Z). {A = DParserMSSQLSortItem(H, NULL, Y, C, &Z);}
sortitem(A) ::= expr(X). {A = X;}
sort_collate(A) ::= . {A = NULL;}
sort_collate(A) ::= expr(X). {A = X;}
sortorder2(A) ::= ASC(X). {A.t = X; A.code = 0;}
sortorder2(A) ::= DESC(X). {A.t = X; A.code = 1;}
sortorder2(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
groupby_opt(A) ::= . {A = NULL;}
groupby_opt(A) ::= GROUP(G) BY(B) nexprlist(X) groupby_opt_mod(M). {
  DParserColumn *first = X;
  DParserToken start = first && first->span.n ? first->span : B;
  DParserToken clause = DParserSpan(&G, &M);
  DParserToken text;
  if (!(first && first->span.n)) { start.z = B.z + B.n; start.n = 0; }
  text = DParserSpan(&start, &M);
  A = DParserMSSQLGroupByColumn(H, &clause, &text);
  if (X) DParserDeleteSelectCol(H, X);
}
groupby_opt(A) ::= GROUP(G) BY(B) nexprlist(X). {
  DParserToken s = DParserClauseSpan(H, &G, &B, X);
  A = DParserAddSelectGroupBy(H, X, &s);
}
groupby_opt(A) ::= GROUP(G) BY ALL(K) nexprlist(X) groupby_opt_mod(M). {
  DParserToken clause = DParserSpan(&G, &M);
  DParserToken text = DParserSpan(&K, &M);
  A = DParserMSSQLGroupByColumn(H, &clause, &text);
  if (X) DParserDeleteSelectCol(H, X);
}
groupby_opt(A) ::= GROUP(G) BY ALL(K) nexprlist(X). {
  DParserColumn *last = DParserGetLastSelectCol(H, X);
  const DParserToken *end = last && last->span.n ? &last->span : &K;
  DParserToken clause = DParserSpan(&G, end);
  DParserToken text = DParserSpan(&K, end);
  A = DParserMSSQLGroupByColumn(H, &clause, &text);
  if (X) DParserDeleteSelectCol(H, X);
}
groupby_opt(A) ::= GROUP(G) BY GROUPING(K) SETS LP nexprlist(X) RP(R). {
  DParserToken clause = DParserSpan(&G, &R);
  DParserToken text = DParserSpan(&K, &R);
  A = DParserMSSQLGroupByColumn(H, &clause, &text);
  if (X) DParserDeleteSelectCol(H, X);
}
groupby_opt_mod(A) ::= WITH(X) CUBE|ROLLUP(Y). {A = DParserSpan(&X, &Y);}
having_opt(A) ::= . {A = NULL;}
having_opt(A) ::= HAVING(H0) expr(X). {DParserToken s = DParserSpanToRec(&H0, X); A = DParserAddSelectHaving(H, X, &s);}
limit_opt(A) ::= . {A = NULL;}
limit_opt(A) ::= LIMIT(L) expr(X). {
  DParserToken s = DParserSpanToRec(&L, X);
  A = DParserAddSelectLimit(H, DParserRec(X), NULL, &s);
  DParserDeleteExpr(H, X);
}
limit_opt(A) ::= LIMIT(L) expr(X) OFFSET(O) expr(Y). {
  DParserToken s = DParserSpan(&L, DParserFirst2(DParserRec(Y), &O));
  A = DParserAddSelectLimit(H, DParserRec(X), DParserRec(Y), &s);
  DParserDeleteExpr(H, X);
  DParserDeleteExpr(H, Y);
}
limit_opt(A) ::= LIMIT(L) expr(X) COMMA(C) expr(Y). {
  DParserToken s = DParserSpan(&L, DParserFirst2(DParserRec(Y), &C));
  A = DParserAddSelectLimit(H, DParserRec(Y), DParserRec(X), &s);
  DParserDeleteExpr(H, X);
  DParserDeleteExpr(H, Y);
}
compute_opt(A) ::= . {A.z = NULL; A.n = 0;}
compute_opt(A) ::= COMPUTE(C) nexprlist(X) BY(B) nexprlist(Y). {
  DParserColumn *last = DParserGetLastSelectCol(H, Y);
  A = DParserSpan(&C, last && last->span.n ? &last->span : &B);
  if (X) DParserDeleteSelectCol(H, X);
  if (Y) DParserDeleteSelectCol(H, Y);
}
compute_opt(A) ::= COMPUTE(C) nexprlist(X). {
  DParserColumn *last = DParserGetLastSelectCol(H, X);
  A = DParserSpan(&C, last && last->span.n ? &last->span : &C);
  if (X) DParserDeleteSelectCol(H, X);
}
for_opt(A) ::= . {A.z = NULL; A.n = 0;}
for_opt(A) ::= FOR(X) BROWSE(Y). {A = DParserSpan(&X, &Y);}
for_opt(A) ::= FOR(X) BROWSE for_result_opt(Y). {A = DParserSpan(&X, &Y);}
for_opt(A) ::= FOR(X) XML(Y). {A = DParserSpan(&X, &Y);}
for_opt(A) ::= FOR(X) XML for_result_opt(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= AUTO(X) ret_opts(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= AUTO(X). {A = X;}
for_result_opt(A) ::= EXPLICIT(X) ret_opts(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= EXPLICIT(X). {A = X;}
for_result_opt(A) ::= RAW(X) LP STRING RP ret_opts(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= RAW(X) LP STRING RP(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= RAW(X) ret_opts(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= RAW(X). {A = X;}
for_result_opt(A) ::= PATH(X) LP STRING RP ret_opts(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= PATH(X) LP STRING RP(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= PATH(X) ret_opts(Y). {A = DParserSpan(&X, &Y);}
for_result_opt(A) ::= PATH(X). {A = X;}
ret_opts(A) ::= ret_opts(X) ret_opt(Y). {A = DParserSpan(&X, &Y);}
ret_opts(A) ::= ret_opt(X). {A = X;}
ret_opt(A) ::= COMMA(X) XMLDATA(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) XMLSCHEMA(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) XMLSCHEMA LP STRING RP(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) ELEMENTS(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) ELEMENTS XSINIL(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) ELEMENTS ABSENT(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) BINARY BASE64(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) TYPE_(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) ROOT(Y). {A = DParserSpan(&X, &Y);}
ret_opt(A) ::= COMMA(X) ROOT LP STRING RP(Y). {A = DParserSpan(&X, &Y);}
option_opt(A) ::= . {A.z = NULL; A.n = 0;}
option_opt(A) ::= OPTION(X) LP query_hints RP(Y). {A = DParserSpan(&X, &Y);}
query_hints(A) ::= query_hints(X) COMMA query_hint(Y). {A = DParserSpan(&X, &Y);}
query_hints(A) ::= query_hint(X). {A = X;}
query_hint(A) ::= HASH(X) GROUP(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= ORDER(X) GROUP(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= CONCAT_(X) UNION(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= HASH(X) UNION(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= MERGE(X) UNION(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= LOOP(X) JOIN(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= MERGE(X) JOIN(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= HASH(X) JOIN(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= FAST(X) INTEGER_VALUE(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= FORCE(X) ORDER(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= MAXDOP(X) INTEGER_VALUE(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= ROBUST(X) PLAN(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= KEEP(X) PLAN(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= KEEPFIXED(X) PLAN(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= EXPAND(X) VIEWS(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= OPTIMIZE(X) FOR LP optimize_list RP(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= OPTIMIZE(X) FOR UNKNOWN(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= PARAMETERIZATION(X) SIMPLE|FORCED(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= RECOMPILE(X). {A = X;}
query_hint(A) ::= MAXRECURSION(X) INTEGER_VALUE(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= USE(X) PLAN CHARSET_PREFIX STRING(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= TABLE(X) HINT LP id RP(Y). {A = DParserSpan(&X, &Y);}
query_hint(A) ::= TABLE(X) HINT LP id COMMA hint_opts RP(Y). {A = DParserSpan(&X, &Y);}
optimize_list(A) ::= optimize_list(X) COMMA optimize_item(Y). {A = DParserSpan(&X, &Y);}
optimize_list(A) ::= optimize_item(X). {A = X;}
optimize_item(A) ::= VARIABLE(X) EQ STRING(Y). {A = DParserSpan(&X, &Y);}
optimize_item(A) ::= VARIABLE(X) UNKNOWN(Y). {A = DParserSpan(&X, &Y);}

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
expr(A) ::= nm(X) DOT nm(Y). {DParserToken s = DParserSpan(&X, &Y); A = DParserAddExpr(H, NULL, NULL, NULL, NULL, &X, &Y, &s);}
expr(A) ::= nm(X) DOT nm(Y) DOT nm(Z). {DParserToken s = DParserSpan(&X, &Z); A = DParserAddExpr(H, NULL, NULL, NULL, &X, &Y, &Z, &s);}
expr(A) ::= nm(X) DOT DOT nm(Z). {DParserToken s = DParserSpan(&X, &Z); A = DParserAddExpr(H, NULL, NULL, &X, NULL, NULL, &Z, &s);}
expr(A) ::= nm(W) DOT nm(X) DOT nm(Y) DOT nm(Z). {DParserToken s = DParserSpan(&W, &Z); A = DParserAddExpr(H, NULL, NULL, &W, &X, &Y, &Z, &s);}
expr(A) ::= nm(W) DOT DOT nm(Y) DOT nm(Z). {DParserToken s = DParserSpan(&W, &Z); A = DParserAddExpr(H, NULL, NULL, &W, NULL, &Y, &Z, &s);}
expr(A) ::= nm(W) DOT nm(X) DOT DOT nm(Z). {DParserToken s = DParserSpan(&W, &Z); A = DParserAddExpr(H, NULL, NULL, &W, &X, NULL, &Z, &s);}
expr(A) ::= nm(W) DOT DOT DOT nm(Z). {DParserToken s = DParserSpan(&W, &Z); A = DParserAddExpr(H, NULL, NULL, &W, NULL, NULL, &Z, &s);}
term(A) ::= INTEGER_VALUE|FLOAT_VALUE|BLOB_VALUE|BIT_VALUE(X). {A = X;}
term(A) ::= bool_value(X). {A = X;}
term(A) ::= STRING(X). {A = X;}
term(A) ::= CHARSET_PREFIX(X) STRING(Y). {A = DParserSpan(&X, &Y);}
term(A) ::= INVOKE(X). {A = X;}
term(A) ::= id(X) INVOKE(Y). {A = DParserSpan(&X, &Y);}
expr(A) ::= REGISTER(X). {A = DParserGrammarLeaf(H, &X);}
expr(A) ::= VARIABLE(X). {A = DParserGrammarLeaf(H, &X);}
expr(A) ::= VARIABLE(V) DOT(D) expr(X). {
  DParserToken s = DParserSpan(&V, DParserFirst2(DParserRec(X), &D));
  A = DParserGrammarLeaf(H, &s);
  DParserDeleteExpr(H, X);
}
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
expr(A) ::= JOIN_KW(X) LP distinct exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= CONVERT|COALESCE|IDENTITY|CURRENT_USER(X) LP distinct exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= NULLIF|SESSION_USER|SYSTEM_USER|UPDATE(X) LP distinct exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= CONTAINSTABLE|FREETEXTTABLE(X) LP distinct exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= OPENDATASOURCE|OPENQUERY|OPENROWSET|OPENXML|USER(X) LP distinct exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= ID(X) LP STAR(S) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  DParserSetExprAggreFunc(H, A, &X, NULL, &S);
}
term(A) ::= CTIME_KW(X). {A = X;}
expr(A) ::= nm(X) DOT nm LP exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= nm(X) DOT JOIN_KW LP exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= JOIN_KW(X) DOT ID LP exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= JOIN_KW(X) DOT JOIN_KW LP exprlist(Y) RP(E). {A = DParserMSSQLCallLeaf(H, &X, Y, &E);}
expr(A) ::= expr(X) AND(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) OR(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) LT|GT|GE|LE|NGT|NLT(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) EQ(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
expr(A) ::= expr(X) NE(OP) expr(Y). {A = DParserGrammarInfix(H, X, &OP, Y);}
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
escape(A) ::= ESCAPE(E) expr(X). [ESCAPE] {A = DParserSpanToRec(&E, X); DParserDeleteExpr(H, X);}
escape(A) ::= . [ESCAPE] {A.z = NULL; A.n = 0;}
expr(A) ::= expr(X) likeop(OP) expr(Y) escape(E). [LIKE_KW] {A = DParserGrammarLike(H, X, &OP, Y, &E);}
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
expr(A) ::= LP(B) select RP DOT(D) expr(X). {
  DParserToken s = DParserSpan(&B, DParserFirst2(DParserRec(X), &D));
  A = DParserGrammarLeaf(H, &s);
  DParserDeleteExpr(H, X);
}
expr(A) ::= expr(X) in_op(N) LP(B) select RP(E). [IN] {
  DParserToken s = DParserSpan(&B, &E);
  A = DParserGrammarIn(H, X, &N, DParserGrammarLeaf(H, &s), &E);
}
expr(A) ::= expr(X) in_op(N) nm(Y) dbnm(Z). [IN] {A = DParserGrammarInName(H, X, &N, &Y, &Z);}
expr(A) ::= EXISTS(B) LP select RP(E). {DParserToken s = DParserSpan(&B, &E); A = DParserGrammarLeaf(H, &s);}
expr(A) ::= ALL(B) LP expr(X) RP(E). {DParserToken s = DParserSpan(&B, &E); A = DParserGrammarLeaf(H, &s); DParserDeleteExpr(H, X);}
expr(A) ::= ANY_|SOME(B) LP expr(X) RP(E). {DParserToken s = DParserSpan(&B, &E); A = DParserGrammarLeaf(H, &s); DParserDeleteExpr(H, X);}
expr(A) ::= CONTAINS|FREETEXT(B) LP id COMMA STRING|VARIABLE RP(E). {DParserToken s = DParserSpan(&B, &E); A = DParserGrammarLeaf(H, &s);}
// Written with the multiplication's operator position so that both share one parser state: STAR then EQ
// is the comparison, STAR then an operand the product.
expr(A) ::= expr(X) STAR|SLASH|REM(S) EQ(Q) expr(Y). [STAR] {DParserToken op = DParserSpan(&S, &Q); A = DParserGrammarInfix(H, X, &op, Y);}
expr(A) ::= expr(X) EQ(Q) STAR(S) expr(Y). {DParserToken op = DParserSpan(&Q, &S); A = DParserGrammarInfix(H, X, &op, Y);}
expr(A) ::= expr(X) INVOKE(I) expr(Y). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(X), &I), DParserFirst2(DParserRec(Y), &I));
  DParserDeleteExpr(H, X);
  DParserDeleteExpr(H, Y);
  A = DParserGrammarLeaf(H, &s);
}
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
number(A) ::= INTEGER_VALUE|FLOAT_VALUE(X). {A = X;}
plus_opt(A) ::= PLUS. {A.z = NULL; A.n = 0;}
plus_opt(A) ::= . {A.z = NULL; A.n = 0;}
bool_value(A) ::= TRUE|FALSE(X). {A = X;}

cmd ::= CREATE VIEW nm(N) dbnm(D) view_cols(C) with_view_attrs(W) AS anys_for_create_stmt(B). {
  DParserMSSQLViewStatement(pState, D.n ? &D : &N, &C, W.code, B);
  DParserDeleteToken(H, B);
  DParserStmt(H, 1);
}
view_cols(A) ::= . {A.z = NULL; A.n = 0;}
view_cols(A) ::= LP(X) nexprlist(L) RP(Y). {A = DParserSpan(&X, &Y); if (L) DParserDeleteSelectCol(H, L);}
with_view_attrs(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
with_view_attrs(A) ::= WITH(X) view_attrs(Y). {A.t = DParserSpan(&X, &Y.t); A.code = Y.code;}
view_attrs(A) ::= view_attrs(X) COMMA view_attr(Y). {A.t = DParserSpan(&X.t, &Y.t); A.code = X.code | Y.code;}
view_attrs(A) ::= view_attr(X). {A = X;}
view_attr(A) ::= ENCRYPTION(X). {A.t = X; A.code = 1;}
view_attr(A) ::= SCHEMABINDING(X). {A.t = X; A.code = 2;}
view_attr(A) ::= VIEW_METADATA(X). {A.t = X; A.code = 4;}
anys_for_create_stmt(A) ::= . {A = NULL;}
anys_for_create_stmt(A) ::= anys_for_create_stmt(X) ANY(Y). {
  H->mode = DPARSER_MODE_ANY;
  A = DParserAddToken(H, X, &Y);
}
cmd ::= CREATE TRIGGER nm(N) dbnm(D) trigger_on trigger_with trigger_fire trigger_events trigger_options(O) trigger_body_type(T) anys_for_create_stmt(B). {
  DParserMSSQLTriggerStatement(pState, D.n ? &D : &N, &T, O.code);
  DParserDeleteToken(H, B);
  DParserStmt(H, 1);
}
trigger_on(A) ::= ON(X) nm(N) dbnm(D). {A = DParserSpan(&X, D.n ? &D : &N);}
trigger_on(A) ::= ON(X) ALL SERVER(Y). {A = DParserSpan(&X, &Y);}
trigger_on(A) ::= ON(X) DATABASE(Y). {A = DParserSpan(&X, &Y);}
trigger_with(A) ::= WITH(X) ENCRYPTION(Y). {A = DParserSpan(&X, &Y);}
trigger_with(A) ::= WITH(X) execute_as(Y). {A = DParserSpan(&X, &Y);}
trigger_with(A) ::= WITH(X) ENCRYPTION execute_as(Y). {A = DParserSpan(&X, &Y);}
trigger_with(A) ::= WITH(X) execute_as ENCRYPTION(Y). {A = DParserSpan(&X, &Y);}
trigger_with(A) ::= . {A.z = NULL; A.n = 0;}
execute_as(A) ::= EXECUTE|EXEC(X) AS CALLER|SELF|OWNER(Y). {A = DParserSpan(&X, &Y);}
execute_as(A) ::= EXECUTE|EXEC(X) AS CHARSET_PREFIX STRING(Y). {A = DParserSpan(&X, &Y);}
execute_as(A) ::= EXECUTE|EXEC(X) AS STRING(Y). {A = DParserSpan(&X, &Y);}
trigger_fire(A) ::= FOR(X). {A = X;}
trigger_fire(A) ::= AFTER(X). {A = X;}
trigger_fire(A) ::= INSTEAD(X) OF(Y). {A = DParserSpan(&X, &Y);}
trigger_fire(A) ::= . {A.z = NULL; A.n = 0;}
trigger_event(A) ::= INSERT(X). {A = X;}
trigger_event(A) ::= UPDATE(X). {A = X;}
trigger_event(A) ::= DELETE(X). {A = X;}
trigger_event(A) ::= LOGON(X). {A = X;}
trigger_event(A) ::= error. {A.z = NULL; A.n = 0; DParserErrorClear(H);}
trigger_events(A) ::= trigger_events(X) COMMA trigger_event(Y). {A = DParserSpan(&X, DParserFirst2(&Y, &X));}
trigger_events(A) ::= trigger_event(X). {A = X;}
trigger_options(A) ::= WITH(X) APPEND NOT FOR REPLICATION(Y). {A.t = DParserSpan(&X, &Y); A.code = 3;}
trigger_options(A) ::= WITH(X) APPEND(Y). {A.t = DParserSpan(&X, &Y); A.code = 1;}
trigger_options(A) ::= NOT(X) FOR REPLICATION(Y). {A.t = DParserSpan(&X, &Y); A.code = 2;}
trigger_options(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
trigger_body_type(A) ::= AS(X). {A = X;}
trigger_body_type(A) ::= AS(X) EXTERNAL NAME(Y). {A = DParserSpan(&X, &Y);}
cmd ::= create_alter(C) PROC|PROCEDURE|FUNCTION(K) nm(N) dbnm(D) proc_num(P) anys_for_create_stmt(B). {
  DParserMSSQLProcStatement(pState, &C, &K, &N, &D, &P);
  DParserDeleteToken(H, B);
  DParserStmt(H, 1);
}
create_alter(A) ::= CREATE(X). {A = X;}
create_alter(A) ::= ALTER(X). {A = X;}
proc_num(A) ::= . {A.z = NULL; A.n = 0;}
proc_num(A) ::= PROC_NUM(X). {A = X;}
cmd ::= four_parts_name.
