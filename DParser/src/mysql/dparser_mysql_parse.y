// MySQL (and MariaDB) query analyser grammar (lemon). SELECT statements build models on the handle;
// CREATE PROCEDURE / FUNCTION / EVENT leave one record each on the dialect state.

%name DParserMySQLParse
%token_prefix MYSQL_TK_
%token_type {DParserToken}
%default_type {DParserToken}
%extra_argument {DParserMySQLState *pState}
%stack_size 100
%start_symbol input

%include {
/* The trace entry point stays in every build; tracing is off unless a developer turns it on. */
#undef NDEBUG
#include "DParser/src/mysql/dparser_mysql_int.h"
#define H (pState->pParser)
}

%syntax_error {
  (void)yymajor;
  DParserGrammarSyntaxError(H, &TOKEN);
}
%stack_overflow {
  DParserGrammarStackOverflow(H);
}

%token SEMI COMMA IN OUT INOUT ID INDEXED ALL ASC BY CASCADE CAST CHARSET_PREFIX DATABASE DESC EACH END ESCAPE FOR
  ISNULL LIKE_KW MATCH NO NOTNULL KEY OF OFFSET RAISE ROW EXCEPT INTERSECT UNION IF HIGH_PRIORITY
  SQL_SMALL_RESULT SQL_BIG_RESULT SQL_BUFFER_RESULT SQL_CACHE SQL_NO_CACHE SQL_CALC_FOUND_ROWS ROLLUP SHARE MODE
  DUMPFILE FIELDS FUNCTION RETURNS DEFINER LANGUAGE CONTAINS DATA SECURITY INVOKER COMMENT NO_ CHARSET EVENT
  SCHEDULE COMPLETION PRESERVE ENABLE DISABLE SLAVE DO AT EVERY STARTS ENDS DATETIME_UNIT TYPE_KW ANY OR AND NOT
  IS BETWEEN NE EQ GT LE LT GE BITAND BITOR LSHIFT RSHIFT PLUS MINUS STAR SLASH REM AT_ COLON CONCAT COLLATE
  BITNOT BEGIN INTERVAL_KW CONDITION ALTER DATABASES DECIMAL ITERATE CHANGE EXIT VALUES ASENSITIVE ELSEIF
  FOREIGN REAL SCHEMA SCHEMAS SEPARATOR REFERENCES SONAME OPTIMIZE LOAD ADD DECLARE DEC MEDIUMBLOB REQUIRE
  REVOKE KEYS SPATIAL LOOP OPTION YEAR_MONTH DELETE SQLSTATE DESCRIBE TABLE LEADING DOUBLE LEAVE TINYBLOB BOTH
  GRANT TINYTEXT TRAILING CONSTRAINT VARCHARACTER VARCHAR CHAR DEFAULT READ XOR REPEAT SSL CURSOR DROP DUAL
  LOCALTIME LOCALTIMESTAMP PRECISION NO_WRITE_TO_BINLOG WRITE TO FETCH CHECK KILL LONGBLOB INFILE MOD SHOW LONG
  LONGTEXT UNDO RETURN NUMERIC CALL LOW_PRIORITY WHILE DELAYED CONTINUE CONVERT PRIMARY DIV VARBINARY BINARY
  MEDIUMTEXT FULLTEXT INSENSITIVE SENSITIVE INSERT PURGE SPECIFIC SQLEXCEPTION SQLWARNING UNIQUE UNLOCK USAGE
  SPACE ILLEGAL STRING JOIN_KW LP RP SET ENUM DOT CHARACTER DISTINCT SELECT DISTINCTROW STRAIGHT_JOIN AS FROM
  JOIN ON USING USE INDEX IGNORE FORCE ORDER GROUP WHERE WITH HAVING LIMIT PROCEDURE INTO OUTFILE LINES
  TERMINATED ENCLOSED ESCAPED OPTIONALLY STARTING UPDATE LOCK NULL INTEGER_VALUE FLOAT_VALUE BLOB_VALUE
  BIT_VALUE REGISTER VARIABLE CTIME_KW EXISTS CASE WHEN THEN ELSE TRUE FALSE CREATE CURRENT_USER SQL
  DETERMINISTIC READS MODIFIES INTERVAL DATETIME_UNIT_KW.

%fallback ID
  ALL ASC BY CASCADE CAST CHARSET_PREFIX DATABASE DESC EACH END ESCAPE FOR ISNULL LIKE_KW MATCH NO NOTNULL KEY
  OF OFFSET RAISE ROW EXCEPT INTERSECT UNION IF HIGH_PRIORITY SQL_SMALL_RESULT SQL_BIG_RESULT SQL_BUFFER_RESULT
  SQL_CACHE SQL_NO_CACHE SQL_CALC_FOUND_ROWS ROLLUP SHARE MODE DUMPFILE FIELDS FUNCTION RETURNS DEFINER LANGUAGE
  CONTAINS DATA SECURITY INVOKER COMMENT NO_ CHARSET EVENT SCHEDULE COMPLETION PRESERVE ENABLE DISABLE SLAVE DO
  AT EVERY STARTS ENDS DATETIME_UNIT TYPE_KW.
%wildcard ANY.

%left OR.
%left AND.
%right NOT.
%left IS LIKE_KW MATCH BETWEEN IN ISNULL NOTNULL NE EQ.
%left GT LE LT GE.
%right ESCAPE.
%left BITAND BITOR LSHIFT RSHIFT.
%left PLUS MINUS.
%left STAR SLASH REM.
%left CONCAT.
%left COLLATE.
%right BITNOT.

%type distinct {DParserTokenCode}
%type sortorder2 {DParserTokenCode}
%type from {DParserFromValue}
%destructor from {DParserDeleteSelectTab(H, $$.pTab);}
%type using_opt {DParserUsingValue}
%destructor using_opt {DParserDeleteToken(H, $$.pList);}
%type joinop {DParserToken3}
%type likeop {DParserToken3}
%type between_op {DParserToken3}
%type in_op {DParserToken3}
%type selcollist {DParserColumn*}
%destructor selcollist {DParserDeleteSelectCol(H, $$);}
%type sclp {DParserColumn*}
%destructor sclp {DParserDeleteSelectCol(H, $$);}
%type nexprlist {DParserColumn*}
%destructor nexprlist {if ($$) DParserDeleteSelectCol(H, $$);}
%type exprlist {DParserColumn*}
%destructor exprlist {if ($$) DParserDeleteSelectCol(H, $$);}
%type sortlist {DParserColumn*}
%destructor sortlist {DParserDeleteSelectCol(H, $$);}
%type seltablist {DParserTab*}
%destructor seltablist {DParserDeleteSelectTab(H, $$);}
%type stl_prefix {DParserTab*}
%destructor stl_prefix {DParserDeleteSelectTab(H, $$);}
%type expr {DParserExpr*}
%destructor expr {DParserDeleteExpr(H, $$);}
%type on_opt {DParserExpr*}
%destructor on_opt {DParserDeleteExpr(H, $$);}
%type sortitem {DParserExpr*}
%destructor sortitem {DParserDeleteExpr(H, $$);}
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

input ::= cmdlist.
cmdlist ::= cmdlist ecmd.
cmdlist ::= ecmd.
ecmd ::= SEMI.
ecmd ::= cmd SEMI.
param_decl_list(A) ::= param_decl_list(X) COMMA param_decl(Y). {A = DParserSpan(&X, &Y);}
param_decl_list(A) ::= param_decl(X). {A = X;}
param_decl(A) ::= IN|OUT|INOUT(X) nm typetoken id(Y). {A = DParserSpan(&X, &Y);}
param_decl(A) ::= IN|OUT|INOUT(X) nm typetoken(Y). {A = DParserSpan(&X, &Y);}
param_decl(A) ::= nm(X) typetoken id(Y). {A = DParserSpan(&X, &Y);}
param_decl(A) ::= nm(X) typetoken(Y). {A = DParserSpan(&X, &Y);}
id(A) ::= ID(X). {A = X;}
id(A) ::= INDEXED(X). {A = X;}
ids(A) ::= ID|STRING(X). {A = X;}
nm(A) ::= id(X). {A = X;}
nm(A) ::= STRING(X). {A = X;}
nm(A) ::= JOIN_KW(X). {A = X;}
typetoken(A) ::= typename(X). {A = X;}
typetoken(A) ::= typename(X) LP signed RP charset_collate(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) charset_collate(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) LP signed RP TYPE_KW TYPE_KW(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) LP signed RP TYPE_KW(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) LP signed RP(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) LP signed COMMA signed RP(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= SET(X) LP nexprlist(L) RP charset_collate(Y). {A = DParserSpan(&X, &Y); DParserDeleteSelectCol(H, L);}
typetoken(A) ::= ENUM(X) LP nexprlist(L) RP charset_collate(Y). {A = DParserSpan(&X, &Y); DParserDeleteSelectCol(H, L);}
typetoken(A) ::= SET(X) LP nexprlist(L) RP(Y). {A = DParserSpan(&X, &Y); DParserDeleteSelectCol(H, L);}
typetoken(A) ::= ENUM(X) LP nexprlist(L) RP(Y). {A = DParserSpan(&X, &Y); DParserDeleteSelectCol(H, L);}
typename(A) ::= ids(X). {A = X;}
typename(A) ::= ids(X) TYPE_KW(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= ids(X) DOT ids(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= TYPE_KW(X). {A = X;}
typename(A) ::= ids(X) TYPE_KW TYPE_KW(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= TYPE_KW(X) TYPE_KW(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= TYPE_KW(X) TYPE_KW TYPE_KW(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= TYPE_KW(X) ids(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= CHARACTER(X). {A = X;}
signed ::= plus_num.
signed ::= minus_num.
charset_collate(A) ::= CHARACTER(X) SET ids COLLATE ids(Y). {A = DParserSpan(&X, &Y);}
charset_collate(A) ::= CHARACTER(X) SET ids(Y). {A = DParserSpan(&X, &Y);}
charset_collate(A) ::= CHARSET(X) ids COLLATE ids(Y). {A = DParserSpan(&X, &Y);}
charset_collate(A) ::= CHARSET(X) ids(Y). {A = DParserSpan(&X, &Y);}

cmd ::= select. {DParserStmt(H, 2);}
select(A) ::= oneselect(X). {A = X;}
select(A) ::= select(X) multiselect_op oneselect(Y). {A = DParserSpan(&X, &Y);}
multiselect_op ::= UNION.
multiselect_op ::= UNION ALL.
multiselect_op ::= UNION DISTINCT.
multiselect_op ::= EXCEPT|INTERSECT.
oneselect(A) ::= SELECT(S) distinct(D) mysql_ext_list(M) selcollist(W) from(X) where_opt(Y) groupby_opt(P) having_opt(Q) orderby_opt(Z) limit_opt(L) proc_opt(PR) into_opt(IN) read_opt(RD). {
  const char *endPos;
  const DParserToken *e = DParserMySQLSelectEnd(H, &S, &D, &M, W, &X, Y, P, Q, Z, L, &PR, &IN, &RD);
  A = DParserSpan(&S, e);
  DParserSelect(H, D.code, W, X.pTab, Y, Q, Z, P, L);
  if (PR.n) endPos = PR.z;
  else if (IN.n) endPos = IN.z;
  else if (RD.n) endPos = RD.z;
  else endPos = A.z + A.n;
  DParserSetSelectInternalPointer(H, S.z, NULL, X.span.n ? X.span.z : NULL, endPos);
}
distinct(A) ::= DISTINCTROW(X). {A.t = X; A.code = 2;}
distinct(A) ::= DISTINCT(X). {A.t = X; A.code = 1;}
distinct(A) ::= ALL(X). {A.t = X; A.code = 0;}
distinct(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
mysql_ext_list(A) ::= mysql_ext(X). {A = X;}
mysql_ext_list(A) ::= . {A.z = NULL; A.n = 0;}
mysql_ext(A) ::= mysql_ext_list(X) HIGH_PRIORITY|STRAIGHT_JOIN|SQL_SMALL_RESULT|SQL_BIG_RESULT|SQL_BUFFER_RESULT|SQL_CACHE|SQL_NO_CACHE|SQL_CALC_FOUND_ROWS(K). {
  A = DParserSpan(&X, &K);
}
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
from(A) ::= . {A.span.z = NULL; A.span.n = 0; A.pTab = NULL;}
from(A) ::= FROM(F) seltablist(X). {A.span = DParserSpanToRec(&F, X); A.pTab = X;}
stl_prefix(A) ::= seltablist(X) joinop(Y). {A = DParserGrammarJoinPrefix(H, X, &Y);}
stl_prefix(A) ::= . {A = NULL;}
seltablist(A) ::= stl_prefix(X) nm(Y) dbnm(D) as(Z) indexed_opt(I) on_opt(N) using_opt(U). {
  A = DParserGrammarFromTable(H, X, &Y, &D, &Z, &I, N, &U);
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
joinop(X) ::= COMMA|JOIN|STRAIGHT_JOIN(OP). {X = DParserPrepareToken3(NULL, NULL, NULL, &OP);}
joinop(X) ::= JOIN_KW(A) JOIN(B). {X = DParserPrepareToken3(NULL, NULL, &A, &B);}
joinop(X) ::= JOIN_KW(A) nm(B) JOIN(C). {X = DParserPrepareToken3(NULL, &A, &B, &C);}
joinop(X) ::= JOIN_KW(A) nm(B) nm(C) JOIN(D). {X = DParserPrepareToken3(&A, &B, &C, &D);}
on_opt(N) ::= ON expr(E). {N = E;}
on_opt(N) ::= . {N = NULL;}
indexed_opt(A) ::= . {A.z = NULL; A.n = 0;}
indexed_opt(A) ::= INDEXED(X) BY nm(Y). {A = DParserSpan(&X, &Y);}
indexed_opt(A) ::= NOT(X) INDEXED(Y). {A = DParserSpan(&X, &Y);}
using_opt(U) ::= USING(X) LP inscollist(L) RP(Y). {U.span = DParserSpan(&X, &Y); U.pList = L;}
using_opt(U) ::= index_hint_opt(X). {U.span = X; U.pList = NULL;}
using_opt(U) ::= . {U.span.z = NULL; U.span.n = 0; U.pList = NULL;}
ihop(A) ::= index_hint_opt(X). {A = X;}
ihop(A) ::= . {A.z = NULL; A.n = 0;}
index_hint_opt(A) ::= ihop(X) USE(U) INDEX|KEY index_for LP inscollist(L) RP(Y). {
  A = DParserSpan(DParserFirst2(&X, &U), &Y);
  DParserDeleteToken(H, L);
}
index_hint_opt(A) ::= ihop(X) IGNORE(U) INDEX|KEY index_for LP inscollist(L) RP(Y). {
  A = DParserSpan(DParserFirst2(&X, &U), &Y);
  DParserDeleteToken(H, L);
}
index_hint_opt(A) ::= ihop(X) FORCE(U) INDEX|KEY index_for LP inscollist(L) RP(Y). {
  A = DParserSpan(DParserFirst2(&X, &U), &Y);
  DParserDeleteToken(H, L);
}
index_for ::= .
index_for ::= FOR JOIN.
index_for ::= FOR ORDER BY.
index_for ::= FOR GROUP BY.
where_opt(A) ::= . {A = NULL;}
where_opt(A) ::= WHERE(W) expr(X). {DParserToken s = DParserSpanToRec(&W, X); A = DParserAddSelectWhere(H, X, &s);}
orderby_opt(A) ::= . {A = NULL;}
orderby_opt(A) ::= ORDER(O) BY(B) sortlist(X). {
  DParserToken s = DParserClauseSpan(H, &O, &B, X);
  A = DParserAddSelectOrderBy(H, X, &s);
}
sortlist(A) ::= sortlist(X) COMMA sortitem(Y) sortorder2(Z). {
  DParserToken s = DParserSpan(DParserFirst2(DParserRec(Y), &Z.t), DParserFirst2(&Z.t, DParserRec(Y)));
  A = DParserAddSelectCol(H, X, NULL, NULL, NULL, &s, Y);
  DParserSetSelectOrderByDesc(H, A, Z.code);
}
sortlist(A) ::= sortitem(Y) sortorder2(Z). {
  DParserToken s = Z.t.n ? DParserSpan(DParserRecOrEmpty(Y), &Z.t) : *DParserRecOrEmpty(Y);
  A = DParserAddSelectCol(H, NULL, NULL, NULL, NULL, &s, Y);
  DParserSetSelectOrderByDesc(H, A, Z.code);
}
sortitem(A) ::= expr(X). {A = X;}
sortorder2(A) ::= ASC(X). {A.t = X; A.code = 0;}
sortorder2(A) ::= DESC(X). {A.t = X; A.code = 1;}
sortorder2(A) ::= . {A.t.z = NULL; A.t.n = 0; A.code = 0;}
groupby_opt(A) ::= . {A = NULL;}
groupby_opt(A) ::= GROUP(G) BY(B) nexprlist(X) groupby_opt_mod(M). {
  DParserToken s = M.n ? DParserSpan(&G, &M) : DParserClauseSpan(H, &G, &B, X);
  A = DParserAddSelectGroupBy(H, X, &s);
}
groupby_opt_mod(A) ::= . {A.z = NULL; A.n = 0;}
groupby_opt_mod(A) ::= WITH(X) ROLLUP(Y). {A = DParserSpan(&X, &Y);}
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
proc_opt(A) ::= . {A.z = NULL; A.n = 0;}
proc_opt(A) ::= PROCEDURE(P) expr(X). {A = DParserSpanToRec(&P, X); DParserDeleteExpr(H, X);}
into_opt(A) ::= . {A.z = NULL; A.n = 0;}
into_opt(A) ::= INTO(X) OUTFILE STRING(S) outfile_opt(Y). {A = DParserSpan(&X, DParserFirst2(&Y, &S));}
into_opt(A) ::= INTO(X) DUMPFILE STRING(Y). {A = DParserSpan(&X, &Y);}
into_opt(A) ::= INTO(X) nexprlist(L). {
  DParserColumn *last = DParserGetLastSelectCol(H, L);
  A = DParserSpan(&X, last ? &last->span : NULL);
  if (L) DParserDeleteSelectCol(H, L);
}
outfile_opt(A) ::= CHARACTER(X) SET ids(I) export_opt(Y). {A = DParserSpan(&X, DParserFirst2(&Y, &I));}
outfile_opt(A) ::= export_opt(X). {A = X;}
export_opt(A) ::= FIELDS(X) fields_formatting_opt(Y). {A = DParserSpan(&X, &Y);}
export_opt(A) ::= LINES(X) lines_formatting_opt(Y). {A = DParserSpan(&X, &Y);}
export_opt(A) ::= FIELDS(X) fields_formatting_opt LINES lines_formatting_opt(Y). {A = DParserSpan(&X, &Y);}
fields_formatting_opt(A) ::= terminated_by_string(X) enclosed_by_string(Y) escaped_by_string(Z). {
  A = DParserSpan(DParserFirstPresent(3, &X, &Y, &Z), DParserFirstPresent(3, &Z, &Y, &X));
}
terminated_by_string(A) ::= TERMINATED(X) BY STRING(Y). {A = DParserSpan(&X, &Y);}
terminated_by_string(A) ::= . {A.z = NULL; A.n = 0;}
enclosed_by_string(A) ::= optionally(O) ENCLOSED(X) BY STRING(Y). {A = DParserSpan(DParserFirst2(&O, &X), &Y);}
enclosed_by_string(A) ::= . {A.z = NULL; A.n = 0;}
escaped_by_string(A) ::= ESCAPED(X) BY STRING(Y). {A = DParserSpan(&X, &Y);}
escaped_by_string(A) ::= . {A.z = NULL; A.n = 0;}
optionally(A) ::= OPTIONALLY(X). {A = X;}
optionally(A) ::= . {A.z = NULL; A.n = 0;}
lines_formatting_opt(A) ::= STARTING(X) BY STRING(Y). {A = DParserSpan(&X, &Y);}
lines_formatting_opt(A) ::= TERMINATED(X) BY STRING(Y). {A = DParserSpan(&X, &Y);}
lines_formatting_opt(A) ::= STARTING(X) BY STRING TERMINATED BY STRING(Y). {A = DParserSpan(&X, &Y);}
lines_formatting_opt(A) ::= TERMINATED(X) BY STRING STARTING BY STRING(Y). {A = DParserSpan(&X, &Y);}
read_opt(A) ::= . {A.z = NULL; A.n = 0;}
read_opt(A) ::= FOR(X) UPDATE(Y). {A = DParserSpan(&X, &Y);}
read_opt(A) ::= LOCK(X) IN SHARE MODE(Y). {A = DParserSpan(&X, &Y);}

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
expr(A) ::= nm(X) DOT nm(Y) DOT STAR(Z). {
  DParserToken s = DParserSpan(&X, &Z);
  A = DParserAddExpr(H, NULL, NULL, NULL, &X, &Y, &Z, &s);
}
term(A) ::= INTEGER_VALUE|FLOAT_VALUE|BLOB_VALUE|BIT_VALUE(X). {A = X;}
term(A) ::= bool_value(X). {A = X;}
term(A) ::= STRING(X). {A = X;}
term(A) ::= CHARSET_PREFIX(X) STRING(Y). {A = DParserSpan(&X, &Y);}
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
expr(A) ::= ID(X) LP STAR(S) RP(E). {
  DParserToken s = DParserSpan(&X, &E);
  A = DParserGrammarLeaf(H, &s);
  DParserSetExprAggreFunc(H, A, &X, NULL, &S);
}
term(A) ::= CTIME_KW(X). {A = X;}
term(A) ::= datetime_interval(X). {A = X;}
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
number(A) ::= INTEGER_VALUE|FLOAT_VALUE(X). {A = X;}
plus_opt ::= PLUS.
plus_opt ::= .
bool_value(A) ::= TRUE|FALSE(X). {A = X;}

cmd ::= CREATE(C) definer_clause(D) PROCEDURE nm(N) LP params(P) RP stored_prog_characteristics anys(B). {
  DParserMySQLCreateStoredProg(pState, &N, &P, NULL, &D, B.n ? (int32_t)(B.z - C.z) : 0);
}
cmd ::= CREATE(C) definer_clause(D) FUNCTION nm(N) LP params(P) RP RETURNS typetoken(T) stored_prog_characteristics anys(B). {
  DParserMySQLCreateStoredProg(pState, &N, &P, &T, &D, B.n ? (int32_t)(B.z - C.z) : 0);
}
params(A) ::= param_decl_list(X). {A = X;}
params(A) ::= . {A.z = NULL; A.n = 0;}
definer_clause(A) ::= DEFINER(X) EQ nm AT_ nm(Y). {A = DParserSpan(&X, &Y);}
definer_clause(A) ::= DEFINER(X) EQ nm(Y). {A = DParserSpan(&X, &Y);}
definer_clause(A) ::= DEFINER(X) EQ CURRENT_USER(Y). {A = DParserSpan(&X, &Y);}
definer_clause(A) ::= . {A.z = NULL; A.n = 0;}
stored_prog_characteristics(A) ::= stored_prog_characteristics(X) stored_prog_characteristic(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristics(A) ::= . {A.z = NULL; A.n = 0;}
stored_prog_characteristic(A) ::= LANGUAGE(X) SQL(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= NOT(X) DETERMINISTIC(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= DETERMINISTIC(X). {A = X;}
stored_prog_characteristic(A) ::= CONTAINS(X) SQL(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= NO_(X) SQL(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= READS(X) SQL DATA(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= MODIFIES(X) SQL DATA(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= SQL(X) SECURITY DEFINER(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= SQL(X) SECURITY INVOKER(Y). {A = DParserSpan(&X, &Y);}
stored_prog_characteristic(A) ::= COMMENT(X) STRING(Y). {A = DParserSpan(&X, &Y);}
cmd ::= CREATE(C) definer_clause(D) EVENT if_not_exists nm(N) ON SCHEDULE schedule on_completion enable_disable_event comment_event DO(X) anys. {
  DParserMySQLCreateEvent(pState, &N, &D, (int32_t)(X.z - C.z) + 3);
}
if_not_exists(A) ::= IF(X) NOT EXISTS(Y). {A = DParserSpan(&X, &Y);}
if_not_exists(A) ::= . {A.z = NULL; A.n = 0;}
on_completion(A) ::= ON(X) COMPLETION NOT PRESERVE(Y). {A = DParserSpan(&X, &Y);}
on_completion(A) ::= ON(X) COMPLETION PRESERVE(Y). {A = DParserSpan(&X, &Y);}
on_completion(A) ::= . {A.z = NULL; A.n = 0;}
enable_disable_event(A) ::= ENABLE(X). {A = X;}
enable_disable_event(A) ::= DISABLE(X) ON SLAVE(Y). {A = DParserSpan(&X, &Y);}
enable_disable_event(A) ::= DISABLE(X). {A = X;}
enable_disable_event(A) ::= . {A.z = NULL; A.n = 0;}
comment_event(A) ::= COMMENT(X) STRING(Y). {A = DParserSpan(&X, &Y);}
comment_event(A) ::= . {A.z = NULL; A.n = 0;}
schedule(A) ::= AT(X) timestamp plus_intervals(Y). {A = DParserSpan(&X, &Y);}
schedule(A) ::= AT(X) timestamp(Y). {A = DParserSpan(&X, &Y);}
schedule(A) ::= EVERY(X) interval STARTS timestamp plus_intervals ENDS timestamp(T) plus_intervals(Y). {A = DParserSpan(&X, DParserFirst2(&Y, &T));}
schedule(A) ::= EVERY(X) interval STARTS timestamp(T) plus_intervals(Y). {A = DParserSpan(&X, DParserFirst2(&Y, &T));}
schedule(A) ::= EVERY(X) interval ENDS timestamp(T) plus_intervals(Y). {A = DParserSpan(&X, DParserFirst2(&Y, &T));}
schedule(A) ::= EVERY(X) interval(Y). {A = DParserSpan(&X, &Y);}
plus_intervals(A) ::= plus_intervals(X) PLUS(P) datetime_interval(Y). {A = DParserSpan(DParserFirst2(&X, &P), &Y);}
plus_intervals(A) ::= . {A.z = NULL; A.n = 0;}
timestamp(A) ::= STRING|CTIME_KW(X). {A = X;}
datetime_interval(A) ::= INTERVAL(X) interval(Y). {A = DParserSpan(&X, &Y);}
interval(A) ::= number(X) DATETIME_UNIT|DATETIME_UNIT_KW(Y). {A = DParserSpan(&X, &Y);}
anys(A) ::= . {A.z = NULL; A.n = 0;}
anys(A) ::= anys(X) ANY(Y). {
  DParserMySQLStartBody(pState);
  A = DParserSpan(X.n ? &X : &Y, &Y);
}
