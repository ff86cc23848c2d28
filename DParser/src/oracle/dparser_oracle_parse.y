// Oracle query analyser grammar: queries (built into SELECT models) and stored-program heads.
// Terminal order fixes the terminal codes the tokenizer returns; do not reorder.

%name DParserOracleParse
%token_prefix TK_
%token_type {DParserToken}
%extra_argument {DParserOracleState *pState}
%stack_size 100
%start_symbol input

%include {
/* Keep the trace entry point in every build; tracing stays off unless a developer turns it on. */
#undef NDEBUG
#include "DParser/src/common/dparser_build.h"
#include "DParser/src/oracle/dparser_oracle.h"

#include <stdlib.h>
#include <string.h>

typedef struct OraTokenCode {
    DParserToken span;
    int32_t code;
    int32_t nulls; /* sort items: 0 none, 1 NULLS FIRST, 2 NULLS LAST */
} OraTokenCode;

typedef struct OraFrom {
    DParserToken span;
    DParserTab *tab;
} OraFrom;

typedef struct OraUsing {
    DParserToken span;
    DParserDToken *list;
} OraUsing;

#define H (pState->handle)
#define SP(x) ((x) ? &(x)->span : (const DParserToken *)0)

static const DParserToken oraEmpty = {0, 0};

static DParserToken oraToken(const char *z, uint32_t n)
{
    DParserToken t;
    t.z = z;
    t.n = n;
    return t;
}

/* The first present of two or three tokens, else an empty one. */
static inline const DParserToken *fp2(const DParserToken *a, const DParserToken *b)
{
    return DParserPresent(a) ? a : DParserPresent(b) ? b : &oraEmpty;
}

static inline const DParserToken *fp3(const DParserToken *a, const DParserToken *b, const DParserToken *c)
{
    return DParserPresent(a) ? a : fp2(b, c);
}

/* The span from a keyword to an expression, or the keyword alone when the expression has no text. */
static DParserToken oraKeywordTo(const DParserToken *kw, const DParserExpr *e)
{
    return e && e->span.n ? DParserSpan(kw, &e->span) : *kw;
}

static DParserExpr *oraLeaf(DParserOracleState *pState, DParserToken span)
{
    return DParserAddExpr(H, 0, 0, 0, 0, 0, 0, &span);
}

static DParserExpr *oraBinary(DParserOracleState *pState, DParserExpr *l, const DParserToken *op, DParserExpr *r)
{
    DParserToken span = DParserSpan(fp2(SP(l), op), fp2(SP(r), op));
    DParserExpr *e = DParserAddExpr(H, l, r, 0, 0, 0, 0, &span);
    DParserSetExprOp(H, e, op, 0, 0, 0, 0);
    return e;
}

static DParserExpr *oraBinary3(DParserOracleState *pState, DParserExpr *l, DParserExpr *r, DParserToken span,
                               const DParserToken3 *ops)
{
    DParserExpr *e = DParserAddExpr(H, l, r, 0, 0, 0, 0, &span);
    DParserSetExprOp(H, e, 0, ops, 0, 0, 0);
    return e;
}

static DParserColumn *oraListAdd(DParserOracleState *pState, DParserColumn *list, DParserExpr *e)
{
    DParserToken span = e ? e->span : oraEmpty;
    return DParserAddSelectCol(H, list, 0, 0, 0, &span, e);
}

static int oraIsNullText(const DParserExpr *e)
{
    return e && e->span.n == 4 && DParserStrNICmp(e->span.z, "NULL", 4) == 0;
}

/* IS [NOT] NULL keeps an empty right operand and the operator as written. */
static DParserExpr *oraIs(DParserOracleState *pState, DParserExpr *l, const DParserToken *is,
                          const DParserToken *not, DParserExpr *r)
{
    const DParserToken *lastKw = not ? not : is;
    DParserToken span = DParserSpan(fp2(SP(l), is), fp2(SP(r), lastKw));
    DParserToken3 ops;
    DParserExpr *e;
    if (oraIsNullText(r)) {
        ops = not ? DParserPrepareToken3(0, is, not, &r->span) : DParserPrepareToken3(0, 0, is, &r->span);
        e = DParserAddExpr(H, l, DParserAddExpr(H, 0, 0, 0, 0, 0, 0, 0), 0, 0, 0, 0, &span);
        DParserSetExprOp(H, e, 0, &ops, 0, 0, 0);
        DParserDeleteExpr(H, r);
        return e;
    }
    if (!not)
        return oraBinary3(pState, l, r, span, (ops = DParserPrepareToken3(0, 0, 0, is), &ops));
    ops = DParserPrepareToken3(0, 0, is, not);
    return oraBinary3(pState, l, r, span, &ops);
}

/* A table reference, a derived table or a parenthesised list joined to what stands before it. */
static DParserTab *oraJoinRef(DParserOracleState *pState, DParserTab *prefix, DParserTab *node, DParserExpr *on,
                              OraUsing *usingList, const DParserToken *start, const DParserToken *end)
{
    DParserTab *result;
    if (prefix) {
        DParserToken whole = DParserSpan(&prefix->span, end);
        DParserTab *left = prefix->left;
        result = DParserAddSelectTab(H, left, node, 0, 0, 0, &whole, prefix, 0);
        if (!on)
            on = DParserUsingTokenToExpr(H, left, node, usingList->list);
        DParserSetSelectTabJoinAction(H, prefix, 0, 0, on);
    } else {
        (void)start;
        result = node;
        DParserDeleteExpr(H, on);
    }
    DParserDeleteToken(H, usingList->list);
    return result;
}

static const DParserToken *oraOnSpan(const DParserExpr *on)
{
    return on && on->span.n ? &on->span : 0;
}

/* NULLS FIRST or NULLS LAST after a sort item and its direction. */
static OraTokenCode oraSortNulls(const DParserToken *order, int32_t code, const DParserToken *nulls,
                                 const DParserToken *which)
{
    OraTokenCode r;
    r.span = DParserSpan(order ? order : nulls, which);
    r.code = code;
    r.nulls = (which->z[0] | 0x20) == 'f' ? 1 : 2;
    return r;
}

/* Reports the syntax error at "at" unless the interval unit is SECOND. */
static void oraRequireSecond(DParserOracleState *pState, const DParserToken *unit, const DParserToken *at)
{
    char *text;
    if (unit->n == 6 && DParserStrNICmp(unit->z, "SECOND", 6) == 0)
        return;
    text = DParserGetStringFromToken(at);
    DParserErrorMsg(H, "near \"%s\": syntax error", text ? text : "");
    free(text);
}

static void oraStoredProg(DParserOracleState *pState, int32_t kind, const DParserToken *create,
                          const DParserToken *nm, const DParserToken *dbnm)
{
    const DParserToken *schema = dbnm->n ? nm : 0;
    const DParserToken *name = dbnm->n ? dbnm : nm;
    DParserOracleCreateStoredProg(pState, kind, schema, name, (int32_t)(nm->z - create->z),
                                  (int32_t)(name->z + name->n - create->z));
}
}

%syntax_error {
    char *text = DParserGetStringFromToken(&TOKEN);
    DParserErrorMsg(H, "near \"%s\": syntax error", text ? text : "");
    free(text);
}

%stack_overflow {
    DParserErrorMsg(H, "parser stack overflow");
}

%token SEMI ID INDEXED.
%fallback ID ALL ASC BY CASCADE CAST DATABASE DESC EACH END ESCAPE FOR ISNULL LIKE_KW MATCH NO NOTNULL KEY
    OF OFFSET RAISE ROW EXCEPT INTERSECT UNION IF TIMESTAMP INTERVAL YEAR MONTH DAY HOUR MINUTE SECOND
    SYSTIMESTAMP WAIT SKIP LOCKED CREATE REPLACE PROCEDURE FUNCTION PACKAGE TYPE BODY.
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

%token INTERVAL_KW CONDITION ALTER DATABASES DECIMAL ITERATE CHANGE EXIT VALUES INOUT ASENSITIVE ELSEIF
    FOREIGN REAL SCHEMA SCHEMAS SEPARATOR REFERENCES SONAME OPTIMIZE ZEROFILL LOAD ADD DECLARE DEC MEDIUMBLOB
    REQUIRE REVOKE KEYS SPATIAL LOOP OPTION YEAR_MONTH DELETE SQLSTATE DESCRIBE TABLE LEADING DOUBLE LEAVE
    TINYBLOB BOTH GRANT TINYTEXT TRAILING CONSTRAINT VARCHARACTER VARCHAR CHAR RLIKE DEFAULT READ READS XOR
    REPEAT SSL CURSOR DROP LOCALTIME LOCALTIMESTAMP PRECISION NO_WRITE_TO_BINLOG WRITE FETCH CHECK KILL
    LONGBLOB INFILE MOD MODIFIES SHOW LONG LONGTEXT OUT UNDO RETURN NUMERIC CALL LOW_PRIORITY WHILE DELAYED
    DETERMINISTIC CONTINUE CONVERT PRIMARY CURRENT_USER DIV VARBINARY BINARY MEDIUMTEXT FULLTEXT INSENSITIVE
    SENSITIVE INSERT PURGE SPECIFIC SQLEXCEPTION SQLWARNING SQL UNIQUE UNLOCK UNSIGNED USAGE VARYING SPACE
    ILLEGAL AT_SIGN.
%token STRING JOIN_KW LP RP COMMA DISTINCT SELECT DISTINCTROW DOT AS FROM DUAL VARIABLE PARTITION SUBPARTITION
    UPDATE NOWAIT INTEGER_VALUE JOIN ON USING WHERE ORDER GROUP WITH ROLLUP HAVING LIMIT NULL FLOAT_VALUE
    BLOB_VALUE BIT_VALUE REGISTER CTIME_KW EXISTS CASE WHEN THEN ELSE TRUE FALSE DATE SYSDATE TO.

%type id {DParserToken}
%type ids {DParserToken}
%type nm {DParserToken}
%type typetoken {DParserToken}
%type typename {DParserToken}
%type select {DParserToken}
%type oneselect {DParserToken}
%type as {DParserToken}
%type dbnm {DParserToken}
%type partition_dblink {DParserToken}
%type query_partition {DParserToken}
%type indexed_opt {DParserToken}
%type forupdate_opt {DParserToken}
%type forupdate_action {DParserToken}
%type collist {DParserToken}
%type collistp {DParserToken}
%type groupby_opt_mod {DParserToken}
%type anys {DParserToken}
%type term {DParserToken}
%type number {DParserToken}
%type plus_num {DParserToken}
%type minus_num {DParserToken}
%type bool_value {DParserToken}
%type datetime_value {DParserToken}
%type interval_value {DParserToken}
%type interval_from {DParserToken}
%type interval_to {DParserToken}
%type escape {DParserToken}
%type case_operand {DParserToken}
%type case_exprlist {DParserToken}
%type case_else {DParserToken}
%type distinct {OraTokenCode}
%type sortorder2 {OraTokenCode}
%type from {OraFrom}
%type using_opt {OraUsing}
%type multiselect_op {int32_t}
%type sclp {DParserColumn *}
%type selcollist {DParserColumn *}
%type sortlist {DParserColumn *}
%type exprlist {DParserColumn *}
%type nexprlist {DParserColumn *}
%type seltablist {DParserTab *}
%type stl_prefix {DParserTab *}
%type where_opt {DParserSelectCondition *}
%type having_opt {DParserSelectCondition *}
%type orderby_opt {DParserColumnList *}
%type groupby_opt {DParserColumnList *}
%type limit_opt {DParserSelectLimit *}
%type on_opt {DParserExpr *}
%type sortitem {DParserExpr *}
%type expr {DParserExpr *}
%type joinop {DParserToken3}
%type likeop {DParserToken3}
%type between_op {DParserToken3}
%type in_op {DParserToken3}
%type inscollist {DParserDToken *}

%destructor expr {DParserDeleteExpr(H, $$);}
%destructor nexprlist {if ($$) DParserDeleteSelectCol(H, $$);}
%destructor exprlist {if ($$) DParserDeleteSelectCol(H, $$);}
%destructor inscollist {DParserDeleteToken(H, $$);}
// Values dropped during error recovery that would otherwise leak.
%destructor sclp {DParserDeleteSelectCol(H, $$);}
%destructor selcollist {DParserDeleteSelectCol(H, $$);}
%destructor sortlist {DParserDeleteSelectCol(H, $$);}
%destructor seltablist {DParserDeleteSelectTab(H, $$);}
%destructor stl_prefix {DParserDeleteSelectTab(H, $$);}
%destructor where_opt {DParserDeleteSelectWhere(H, $$);}
%destructor having_opt {DParserDeleteSelectHaving(H, $$);}
%destructor orderby_opt {DParserDeleteSelectOrderBy(H, $$);}
%destructor groupby_opt {DParserDeleteSelectGroupBy(H, $$);}
%destructor limit_opt {DParserDeleteSelectLimit(H, $$);}
%destructor on_opt {DParserDeleteExpr(H, $$);}
%destructor sortitem {DParserDeleteExpr(H, $$);}
%destructor from {DParserDeleteSelectTab(H, $$.tab);}
%destructor using_opt {DParserDeleteToken(H, $$.list);}

// ---- Statements ----

input ::= cmdlist.
cmdlist ::= cmdlist ecmd.
cmdlist ::= ecmd.
ecmd ::= SEMI.
ecmd ::= cmd SEMI.

id(A) ::= ID(A).
id(A) ::= INDEXED(A).
ids(A) ::= ID|STRING(A).
nm(A) ::= id(A).
nm(A) ::= STRING(A).
nm(A) ::= JOIN_KW(A).

typetoken(A) ::= typename(A).
typetoken(A) ::= typename(X) LP signed RP(Y). {A = DParserSpan(&X, &Y);}
typetoken(A) ::= typename(X) LP signed COMMA signed RP(Y). {A = DParserSpan(&X, &Y);}
typename(A) ::= ids(A).
typename(A) ::= typename(X) ids(Y). {A = DParserSpan(&X, &Y);}
signed ::= plus_num.
signed ::= minus_num.

cmd ::= select. {DParserStmt(H, DPARSER_STMT_QUERY);}

select(A) ::= oneselect(A).
select(A) ::= select(X) multiselect_op oneselect(Y). {A = DParserSpan(&X, &Y);}
multiselect_op(A) ::= UNION. {A = TK_UNION;}
multiselect_op(A) ::= UNION ALL. {A = TK_ALL;}
multiselect_op(A) ::= UNION DISTINCT. {A = TK_DISTINCT;}
multiselect_op(A) ::= EXCEPT|INTERSECT(X). {A = (X.z[0] | 0x20) == 'e' ? TK_EXCEPT : TK_INTERSECT;}

// A SELECT whose first clause after WHERE is GROUP BY, HAVING or LIMIT.
oneselect(A) ::= SELECT(S) distinct(D) selcollist(W) from(X) where_opt(Y) groupby_opt(P) having_opt(Q)
                 orderby_opt(Z) limit_opt(L) forupdate_opt(F). {
    DParserColumn *last = DParserGetLastSelectCol(H, W);
    const DParserToken *end = DParserFirstPresent(7, &F, SP(L), SP(Z), SP(Q), SP(P), SP(Y), &X.span);
    if (!DParserPresent(end))
        end = last ? &last->span : fp2(&D.span, &S);
    A = DParserSpan(&S, end);
    DParserSelect(H, D.code, W, X.tab, Y, Q, Z, P, L);
    DParserSetSelectInternalPointer(H, S.z, 0, X.span.n ? X.span.z : 0, F.n ? F.z : A.z + A.n);
}

// Every other SELECT: after WHERE at most FOR UPDATE and then ORDER BY.
oneselect(A) ::= SELECT(S) distinct(D) selcollist(W) from(X) where_opt(Y) forupdate_opt(F) orderby_opt(Z). {
    DParserColumn *last = DParserGetLastSelectCol(H, W);
    const DParserToken *end = DParserFirstPresent(4, SP(Z), &F, SP(Y), &X.span);
    if (!DParserPresent(end)) {
        if (last && last->span.n)
            end = &last->span;
        else
            end = fp2(&D.span, &S);
    }
    A = DParserSpan(&S, end);
    DParserSelect(H, D.code, W, X.tab, Y, 0, Z, 0, 0);
    DParserSetSelectInternalPointer(H, S.z, 0, X.span.n ? X.span.z : 0, 0);
}

distinct(A) ::= DISTINCTROW(X). {A.span = X; A.code = 2;}
distinct(A) ::= DISTINCT(X). {A.span = X; A.code = 1;}
distinct(A) ::= ALL(X). {A.span = X; A.code = 0;}
distinct(A) ::= . {A.span = oraEmpty; A.code = 0;}

sclp(A) ::= selcollist(A) COMMA.
sclp(A) ::= . {A = 0;}
selcollist(A) ::= sclp(P) expr(X) as(Y). {
    DParserToken span = DParserSpan(fp2(SP(X), &Y), fp2(&Y, SP(X)));
    A = DParserAddSelectCol(H, P, 0, 0, &Y, &span, X);
}
selcollist(A) ::= sclp(P) STAR(X). {A = DParserAddSelectCol(H, P, 0, &X, 0, &X, 0);}
selcollist(A) ::= sclp(P) nm(N) DOT STAR(X). {
    DParserToken span = DParserSpan(&N, &X);
    A = DParserAddSelectCol(H, P, &N, &X, 0, &span, 0);
}
selcollist(A) ::= sclp(P) error. {A = P; DParserErrorClear(H);}

as(A) ::= AS nm(X). {A = X;}
as(A) ::= ids(A).
as(A) ::= . {A = oraEmpty;}

from(A) ::= . {A.span = oraEmpty; A.tab = 0;}
from(A) ::= FROM(F) seltablist(X). {
    A.span = X && X->span.n ? DParserSpan(&F, &X->span) : F;
    A.tab = X;
}
from(A) ::= FROM(F) DUAL(D). {
    A.span = DParserSpan(&F, &D);
    A.tab = DParserAddSelectTab(H, 0, 0, 0, 0, 0, &D, 0, 0);
}

stl_prefix(A) ::= seltablist(X) joinop(Y). {
    DParserToken first = DParserGetFirstToken3(&Y);
    DParserToken span = DParserSpan(X && X->span.n ? &X->span : &first, &Y.t[3]);
    A = DParserAddSelectTab(H, 0, 0, 0, 0, 0, &span, 0, 0);
    DParserSetSelectTabJoinAction(H, A, &Y, 0, 0);
    if (A) {
        A->left = X;
        if (X)
            X->parent = A;
    } else {
        DParserDeleteSelectTab(H, X);
    }
}
stl_prefix(A) ::= . {A = 0;}

seltablist(A) ::= stl_prefix(P) nm(N) dbnm(D) partition_dblink(L) as(Z) query_partition(Q) indexed_opt(I)
                  on_opt(O) using_opt(U). {
    const DParserToken *refEnd = DParserFirstPresent(8, &U.span, oraOnSpan(O), &I, &Q, &Z, &L, &D, &N);
    const DParserToken *nameEnd = &N;
    const DParserToken *alias = &Z;
    DParserToken nameSpan;
    DParserTab *t;
    if (I.n) {
        nameEnd = &I;
        alias = 0;
    } else if (Q.n) {
        nameEnd = &Q;
        alias = 0;
    } else if (L.n) {
        nameEnd = &L;
    } else if (D.n) {
        nameEnd = &D;
    }
    nameSpan = DParserSpan(&N, nameEnd);
    if (L.n)
        t = DParserAddSelectTab(H, 0, 0, 0, 0, alias, &nameSpan, 0, 0);
    else if (!D.n)
        t = DParserAddSelectTab(H, 0, 0, 0, &N, alias, &nameSpan, 0, 0);
    else
        t = DParserAddSelectTab(H, 0, 0, &N, &D, alias, &nameSpan, 0, 0);
    A = oraJoinRef(pState, P, t, O, &U, &N, refEnd);
}
seltablist(A) ::= stl_prefix(P) LP(B) select RP(E) as(Z) query_partition(Q) on_opt(O) using_opt(U). {
    const DParserToken *refEnd = DParserFirstPresent(5, &U.span, oraOnSpan(O), &Q, &Z, &E);
    DParserToken nameSpan = DParserSpan(&B, Q.n ? &Q : &E);
    DParserTab *t = DParserAddSelectTab(H, 0, 0, 0, 0, Q.n ? 0 : &Z, &nameSpan, 0, 0);
    A = oraJoinRef(pState, P, t, O, &U, &B, refEnd);
}
seltablist(A) ::= stl_prefix(P) LP(B) seltablist(X) RP(E) as(Z) query_partition(Q) on_opt(O) using_opt(U). {
    /* The alias names nothing in the model, but it is part of the reference's text. */
    const DParserToken *refEnd = DParserFirstPresent(5, &U.span, oraOnSpan(O), &Q, &Z, &E);
    DParserToken parenSpan = DParserSpan(&B, Q.n ? &Q : &E);
    DParserTab *t = DParserSetSelectTabParen(H, X, 1, &parenSpan);
    if (!t)
        t = X;
    A = oraJoinRef(pState, P, t, O, &U, &B, refEnd);
}
seltablist(A) ::= stl_prefix(P) error. {
    DParserTab *e = DParserAddSelectTab(H, 0, 0, 0, 0, 0, &oraEmpty, 0, 0);
    if (P)
        A = DParserAddSelectTab(H, P->left, e, 0, 0, 0, &P->span, P, 0);
    else
        A = e;
    DParserErrorClear(H);
}

dbnm(A) ::= . {A = oraEmpty;}
dbnm(A) ::= DOT nm(X). {A = X;}

partition_dblink(A) ::= . {A = oraEmpty;}
partition_dblink(A) ::= VARIABLE(A).
partition_dblink(A) ::= PARTITION(X) LP nm RP(Y). {A = DParserSpan(&X, &Y);}
partition_dblink(A) ::= PARTITION(X) FOR LP nexprlist RP(Y). {A = DParserSpan(&X, &Y);}
partition_dblink(A) ::= SUBPARTITION(X) LP nm RP(Y). {A = DParserSpan(&X, &Y);}
partition_dblink(A) ::= SUBPARTITION(X) FOR LP nexprlist RP(Y). {A = DParserSpan(&X, &Y);}
partition_dblink(A) ::= query_partition(A).

query_partition(A) ::= PARTITION(X) BY nexprlist(L). {
    DParserColumn *last = DParserGetLastSelectCol(H, L);
    A = DParserSpan(&X, last ? &last->span : 0);
    DParserDeleteSelectCol(H, L);
}
query_partition(A) ::= PARTITION(X) BY LP nexprlist RP(Y). {A = DParserSpan(&X, &Y);}
query_partition(A) ::= . {A = oraEmpty;}

forupdate_opt(A) ::= FOR(X) UPDATE OF collist(C) forupdate_action(Y). {A = DParserSpan(&X, fp2(&Y, &C));}
forupdate_opt(A) ::= FOR(X) UPDATE(U) forupdate_action(Y). {A = DParserSpan(&X, fp2(&Y, &U));}
forupdate_opt(A) ::= . {A = oraEmpty;}

collistp(A) ::= collist(X) COMMA(Y). {A = DParserSpan(&X, &Y);}
collistp(A) ::= . {A = oraEmpty;}
collist(A) ::= collistp(P) nm(X) DOT nm DOT nm(Y). {A = DParserSpan(fp2(&P, &X), &Y);}
collist(A) ::= collistp(P) nm(X) DOT nm(Y). {A = DParserSpan(fp2(&P, &X), &Y);}
collist(A) ::= collistp(P) nm(X). {A = DParserSpan(fp2(&P, &X), &X);}

forupdate_action(A) ::= NOWAIT(A).
forupdate_action(A) ::= WAIT(X) INTEGER_VALUE(Y). {A = DParserSpan(&X, &Y);}
forupdate_action(A) ::= SKIP(X) LOCKED(Y). {A = DParserSpan(&X, &Y);}
forupdate_action(A) ::= . {A = oraEmpty;}

joinop(A) ::= COMMA|JOIN(X). {A = DParserPrepareToken3(0, 0, 0, &X);}
joinop(A) ::= JOIN_KW(X) JOIN(Y). {A = DParserPrepareToken3(0, 0, &X, &Y);}
joinop(A) ::= JOIN_KW(X) nm(N) JOIN(Y). {A = DParserPrepareToken3(0, &X, &N, &Y);}
joinop(A) ::= JOIN_KW(X) nm(N) nm(M) JOIN(Y). {A = DParserPrepareToken3(&X, &N, &M, &Y);}

on_opt(A) ::= ON expr(X). {A = X;}
on_opt(A) ::= . {A = 0;}

indexed_opt(A) ::= . {A = oraEmpty;}
indexed_opt(A) ::= INDEXED(X) BY nm(Y). {A = DParserSpan(&X, &Y);}
indexed_opt(A) ::= NOT(X) INDEXED(Y). {A = DParserSpan(&X, &Y);}

using_opt(A) ::= USING(X) LP inscollist(L) RP(Y). {A.span = DParserSpan(&X, &Y); A.list = L;}
using_opt(A) ::= . {A.span = oraEmpty; A.list = 0;}

where_opt(A) ::= . {A = 0;}
where_opt(A) ::= WHERE(W) expr(X). {
    DParserToken span = oraKeywordTo(&W, X);
    A = DParserAddSelectWhere(H, X, &span);
}

orderby_opt(A) ::= . {A = 0;}
orderby_opt(A) ::= ORDER(O) BY(B) sortlist(X). {
    DParserColumn *last = DParserGetLastSelectCol(H, X);
    DParserToken span = DParserSpan(&O, last && last->span.n ? &last->span : &B);
    A = DParserAddSelectOrderBy(H, X, &span);
}
sortlist(A) ::= sortlist(X) COMMA sortitem(Y) sortorder2(Z). {
    DParserToken span = DParserSpan(fp2(SP(Y), &Z.span), fp2(&Z.span, SP(Y)));
    A = DParserAddSelectCol(H, X, 0, 0, 0, &span, Y);
    DParserSetSelectOrderByDesc(H, A, Z.code);
    DParserSetSelectOrderByNulls(H, A, Z.nulls);
}
sortlist(A) ::= sortitem(Y) sortorder2(Z). {
    DParserToken span = DParserSpan(fp2(SP(Y), &Z.span), fp2(&Z.span, SP(Y)));
    A = DParserAddSelectCol(H, 0, 0, 0, 0, &span, Y);
    DParserSetSelectOrderByDesc(H, A, Z.code);
    DParserSetSelectOrderByNulls(H, A, Z.nulls);
}
sortitem(A) ::= expr(A).
sortorder2(A) ::= ASC(X). {A.span = X; A.code = 0; A.nulls = 0;}
sortorder2(A) ::= DESC(X). {A.span = X; A.code = 1; A.nulls = 0;}
sortorder2(A) ::= . {A.span = oraEmpty; A.code = 0; A.nulls = 0;}

groupby_opt(A) ::= . {A = 0;}
groupby_opt(A) ::= GROUP(G) BY(B) nexprlist(X) groupby_opt_mod(M). {
    DParserColumn *last = DParserGetLastSelectCol(H, X);
    DParserToken span = DParserSpan(&G, fp3(&M, last ? &last->span : 0, &B));
    A = DParserAddSelectGroupBy(H, X, &span);
}
groupby_opt_mod(A) ::= . {A = oraEmpty;}
groupby_opt_mod(A) ::= WITH(X) ROLLUP(Y). {A = DParserSpan(&X, &Y);}

having_opt(A) ::= . {A = 0;}
having_opt(A) ::= HAVING(W) expr(X). {
    DParserToken span = oraKeywordTo(&W, X);
    A = DParserAddSelectHaving(H, X, &span);
}

limit_opt(A) ::= . {A = 0;}
limit_opt(A) ::= LIMIT(L) expr(X). {
    DParserToken span = oraKeywordTo(&L, X);
    A = DParserAddSelectLimit(H, SP(X), 0, &span);
    DParserDeleteExpr(H, X);
}
limit_opt(A) ::= LIMIT(L) expr(X) OFFSET(O) expr(Y). {
    DParserToken span = DParserSpan(&L, Y && Y->span.n ? &Y->span : &O);
    A = DParserAddSelectLimit(H, SP(X), SP(Y), &span);
    DParserDeleteExpr(H, X);
    DParserDeleteExpr(H, Y);
}
limit_opt(A) ::= LIMIT(L) expr(X) COMMA(C) expr(Y). {
    DParserToken span = DParserSpan(&L, Y && Y->span.n ? &Y->span : &C);
    A = DParserAddSelectLimit(H, SP(Y), SP(X), &span);
    DParserDeleteExpr(H, X);
    DParserDeleteExpr(H, Y);
}

// ---- Expressions ----

expr(A) ::= term(X). {A = oraLeaf(pState, X);}
expr(A) ::= LP(B) expr(X) RP(E). {
    DParserToken span = DParserSpan(&B, &E);
    DParserSetExprOp(H, X, 0, 0, &span, 1, 0);
    A = X;
}
expr(A) ::= LP(B) exprlist RP(E). {A = oraLeaf(pState, DParserSpan(&B, &E));}
term(A) ::= NULL(A).
expr(A) ::= id(X). {A = DParserAddExpr(H, 0, 0, 0, 0, 0, &X, &X);}
expr(A) ::= JOIN_KW(X). {A = oraLeaf(pState, X);}
expr(A) ::= nm(X) DOT nm(Y). {
    DParserToken span = DParserSpan(&X, &Y);
    A = DParserAddExpr(H, 0, 0, 0, 0, &X, &Y, &span);
}
expr(A) ::= nm(X) DOT nm(Y) DOT nm(Z). {
    DParserToken span = DParserSpan(&X, &Z);
    A = DParserAddExpr(H, 0, 0, 0, &X, &Y, &Z, &span);
}
term(A) ::= INTEGER_VALUE|FLOAT_VALUE|BLOB_VALUE|BIT_VALUE(A).
term(A) ::= bool_value(A).
term(A) ::= datetime_value(A).
term(A) ::= STRING(A).
expr(A) ::= REGISTER(X). {A = oraLeaf(pState, X);}
expr(A) ::= VARIABLE(X). {A = oraLeaf(pState, X);}
expr(A) ::= expr(X) COLLATE(C) ids(Y). {
    DParserToken op = DParserSpan(&C, &Y);
    DParserToken span = DParserSpan(fp2(SP(X), &C), &Y);
    DParserSetExprOp(H, X, &op, 0, &span, 0, 0);
    A = X;
}
expr(A) ::= CAST(C) LP expr(X) AS typetoken RP(E). {
    DParserToken span = DParserSpan(&C, &E);
    A = DParserAddExpr(H, 0, X, 0, 0, 0, 0, &span);
}
expr(A) ::= ID(F) LP distinct(D) exprlist(L) RP(E). {
    A = oraLeaf(pState, DParserSpan(&F, &E));
    if (!D.span.n)
        DParserSetExprAggreFunc(H, A, &F, L, 0);
    DParserDeleteSelectCol(H, L);
}
expr(A) ::= JOIN_KW(F) LP distinct exprlist RP(E). {A = oraLeaf(pState, DParserSpan(&F, &E));}
expr(A) ::= ID(F) LP STAR(S) RP(E). {
    A = oraLeaf(pState, DParserSpan(&F, &E));
    DParserSetExprAggreFunc(H, A, &F, 0, &S);
}
expr(A) ::= ID(F) LP PLUS RP(E). {A = oraLeaf(pState, DParserSpan(&F, &E));}
term(A) ::= CTIME_KW(A).
expr(A) ::= nm(F) DOT nm LP exprlist RP(E). {A = oraLeaf(pState, DParserSpan(&F, &E));}
expr(A) ::= nm(F) DOT JOIN_KW LP exprlist RP(E). {A = oraLeaf(pState, DParserSpan(&F, &E));}
expr(A) ::= JOIN_KW(F) DOT ID LP exprlist RP(E). {A = oraLeaf(pState, DParserSpan(&F, &E));}
expr(A) ::= JOIN_KW(F) DOT JOIN_KW LP exprlist RP(E). {A = oraLeaf(pState, DParserSpan(&F, &E));}
expr(A) ::= expr(X) AND(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}
expr(A) ::= expr(X) OR(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}
expr(A) ::= expr(X) LT|GT|GE|LE(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}
expr(A) ::= expr(X) EQ|NE(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}
expr(A) ::= expr(X) BITAND|BITOR|LSHIFT|RSHIFT(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}
expr(A) ::= expr(X) PLUS|MINUS(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}
expr(A) ::= expr(X) STAR|SLASH|REM(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}
expr(A) ::= expr(X) CONCAT(O) expr(Y). {A = oraBinary(pState, X, &O, Y);}

// Recovery: an unfinished expression or dotted name still yields a model.
expr(A) ::= error. {
    A = DParserAddExpr(H, 0, 0, 0, 0, 0, 0, &oraEmpty);
    DParserErrorClear(H);
}
expr(A) ::= nm(X) DOT error. {
    A = DParserAddExpr(H, 0, 0, 0, 0, 0, &X, &X);
    DParserErrorClear(H);
}
expr(A) ::= nm(X) DOT nm(Y) DOT error. {
    DParserToken span = DParserSpan(&X, &Y);
    A = DParserAddExpr(H, 0, 0, 0, 0, &X, &Y, &span);
    DParserErrorClear(H);
}

likeop(A) ::= LIKE_KW(X). {A = DParserPrepareToken3(0, 0, 0, &X);}
likeop(A) ::= NOT(N) LIKE_KW(X). {A = DParserPrepareToken3(0, 0, &N, &X);}
likeop(A) ::= MATCH(X). {A = DParserPrepareToken3(0, 0, 0, &X);}
likeop(A) ::= NOT(N) MATCH(X). {A = DParserPrepareToken3(0, 0, &N, &X);}
escape(A) ::= ESCAPE(E) expr(X). {
    A = oraKeywordTo(&E, X);
    DParserDeleteExpr(H, X);
}
escape(A) ::= . [ESCAPE] {A = oraEmpty;}
expr(A) ::= expr(X) likeop(O) expr(Y) escape(E). {
    DParserToken first = DParserGetFirstToken3(&O);
    DParserToken last = DParserGetLastToken3(&O);
    DParserToken span = DParserSpan(fp2(SP(X), &first), fp3(&E, SP(Y), &last));
    A = oraBinary3(pState, X, Y, span, &O);
}
expr(A) ::= expr(X) ISNULL|NOTNULL(O). {
    DParserToken span = DParserSpan(fp2(SP(X), &O), &O);
    DParserDeleteExpr(H, X);
    A = oraLeaf(pState, span);
}
expr(A) ::= expr(X) NOT(N) NULL(U). {
    DParserToken span = DParserSpan(fp2(SP(X), &N), &U);
    DParserDeleteExpr(H, X);
    A = oraLeaf(pState, span);
}
expr(A) ::= expr(X) IS(I) expr(Y). {A = oraIs(pState, X, &I, 0, Y);}
expr(A) ::= expr(X) IS(I) NOT(N) expr(Y). {A = oraIs(pState, X, &I, &N, Y);}
expr(A) ::= NOT(N) expr(X). {
    DParserToken span = oraKeywordTo(&N, X);
    DParserDeleteExpr(H, X);
    A = oraLeaf(pState, span);
}
expr(A) ::= BITNOT(N) expr(X). {
    DParserToken span = oraKeywordTo(&N, X);
    DParserDeleteExpr(H, X);
    A = oraLeaf(pState, span);
}
expr(A) ::= MINUS(N) expr(X). [BITNOT] {
    DParserToken span = oraKeywordTo(&N, X);
    DParserDeleteExpr(H, X);
    A = oraLeaf(pState, span);
}
expr(A) ::= PLUS(N) expr(X). [BITNOT] {
    DParserToken span = oraKeywordTo(&N, X);
    DParserDeleteExpr(H, X);
    A = oraLeaf(pState, span);
}
expr(A) ::= LP(N) PLUS RP expr(X). {
    DParserToken span = oraKeywordTo(&N, X);
    DParserDeleteExpr(H, X);
    A = oraLeaf(pState, span);
}
between_op(A) ::= BETWEEN(X). {A = DParserPrepareToken3(0, 0, 0, &X);}
between_op(A) ::= NOT(N) BETWEEN(X). {A = DParserPrepareToken3(0, 0, &N, &X);}
expr(A) ::= expr(X) between_op(O) expr(Y) AND(N) expr(Z). [BETWEEN] {
    DParserToken low = Y ? Y->span : oraEmpty;
    DParserToken high = Z ? Z->span : oraEmpty;
    DParserToken first = DParserGetFirstToken3(&O);
    DParserColumn *bounds = oraListAdd(pState, oraListAdd(pState, 0, Y), Z);
    DParserExpr *range = oraLeaf(pState, DParserSpan(fp2(&low, &N), fp2(&high, &N)));
    DParserToken span = DParserSpan(fp2(SP(X), &first), fp2(&high, &N));
    DParserSetExprOp(H, range, 0, 0, 0, 0, bounds);
    A = oraBinary3(pState, X, range, span, &O);
}
in_op(A) ::= IN(X). {A = DParserPrepareToken3(0, 0, 0, &X);}
in_op(A) ::= NOT(N) IN(X). {A = DParserPrepareToken3(0, 0, &N, &X);}
expr(A) ::= expr(X) in_op(O) LP(B) exprlist(Y) RP(E). {
    DParserToken first = DParserGetFirstToken3(&O);
    DParserExpr *list = oraLeaf(pState, DParserSpan(&B, &E));
    DParserSetExprOp(H, list, 0, 0, 0, 0, Y);
    A = oraBinary3(pState, X, list, DParserSpan(fp2(SP(X), &first), &E), &O);
}
expr(A) ::= LP(B) select RP(E). {A = oraLeaf(pState, DParserSpan(&B, &E));}
expr(A) ::= expr(X) in_op(O) LP(B) select RP(E). {
    DParserToken first = DParserGetFirstToken3(&O);
    DParserExpr *sub = oraLeaf(pState, DParserSpan(&B, &E));
    A = oraBinary3(pState, X, sub, DParserSpan(fp2(SP(X), &first), &E), &O);
}
expr(A) ::= expr(X) in_op(O) nm(N) dbnm(D). {
    DParserToken first = DParserGetFirstToken3(&O);
    DParserToken nameSpan = DParserSpan(&N, &D);
    DParserExpr *right = D.n ? DParserAddExpr(H, 0, 0, 0, 0, &N, &D, &nameSpan)
                             : DParserAddExpr(H, 0, 0, 0, 0, 0, &N, &N);
    A = oraBinary3(pState, X, right, DParserSpan(fp2(SP(X), &first), fp2(&D, &N)), &O);
}
expr(A) ::= EXISTS(B) LP select RP(E). {A = oraLeaf(pState, DParserSpan(&B, &E));}
expr(A) ::= CASE(B) case_operand case_exprlist case_else END(E). {A = oraLeaf(pState, DParserSpan(&B, &E));}
case_exprlist(A) ::= case_exprlist(X) WHEN expr THEN(T) expr(Z). {
    A = DParserSpan(&X, Z && Z->span.z ? &Z->span : &T);
    DParserDeleteExpr(H, Z);
}
case_exprlist(A) ::= WHEN(W) expr THEN(T) expr(Z). {
    A = DParserSpan(&W, Z && Z->span.z ? &Z->span : &T);
    DParserDeleteExpr(H, Z);
}
case_else(A) ::= ELSE(B) expr(X). {
    A = X && X->span.z ? DParserSpan(&B, &X->span) : B;
    DParserDeleteExpr(H, X);
}
case_else(A) ::= . {A = oraEmpty;}
case_operand(A) ::= expr(X). {
    A = X ? X->span : oraEmpty;
    DParserDeleteExpr(H, X);
}
case_operand(A) ::= . {A = oraEmpty;}

exprlist(A) ::= nexprlist(A).
exprlist(A) ::= . {A = 0;}
nexprlist(A) ::= nexprlist(X) COMMA expr(Y). {A = oraListAdd(pState, X, Y);}
nexprlist(A) ::= expr(Y). {A = oraListAdd(pState, 0, Y);}

inscollist(A) ::= inscollist(X) COMMA nm(Y). {A = DParserAddToken(H, X, &Y);}
inscollist(A) ::= nm(Y). {A = DParserAddToken(H, 0, &Y);}

plus_num(A) ::= plus_opt number(X). {A = X;}
minus_num(A) ::= MINUS number(X). {A = X;}
number(A) ::= INTEGER_VALUE|FLOAT_VALUE(A).
plus_opt ::= PLUS.
plus_opt ::= .

bool_value(A) ::= TRUE|FALSE(A).
datetime_value(A) ::= DATE(X) STRING(Y). {A = DParserSpan(&X, &Y);}
datetime_value(A) ::= TIMESTAMP(X) STRING(Y). {A = DParserSpan(&X, &Y);}
datetime_value(A) ::= interval_value(A).
datetime_value(A) ::= SYSDATE|SYSTIMESTAMP(A).
interval_value(A) ::= INTERVAL(X) STRING interval_from(F) interval_to(T). {A = DParserSpan(&X, fp2(&T, &F));}
interval_from(A) ::= YEAR|MONTH|DAY|HOUR|MINUTE|SECOND(X) LP INTEGER_VALUE RP(Y). {A = DParserSpan(&X, &Y);}
// Only SECOND takes a second precision. The unit is written as the same multi-word position as above so
// that the generator merges the two prefixes; any other unit is the syntax error at the comma.
interval_from(A) ::= YEAR|MONTH|DAY|HOUR|MINUTE|SECOND(X) LP INTEGER_VALUE COMMA(C) INTEGER_VALUE RP(Y). {
    A = DParserSpan(&X, &Y);
    oraRequireSecond(pState, &X, &C);
}
interval_to(A) ::= TO(X) YEAR|MONTH|DAY|HOUR|MINUTE|SECOND(Y). {A = DParserSpan(&X, &Y);}
interval_to(A) ::= TO(X) YEAR|MONTH|DAY|HOUR|MINUTE|SECOND(U) LP(L) INTEGER_VALUE RP(Y). {
    A = DParserSpan(&X, &Y);
    oraRequireSecond(pState, &U, &L);
}
interval_to(A) ::= . {A = oraEmpty;}

// ---- Stored-program heads: the body is any run of tokens ----

cmd ::= CREATE(C) or_replace PROCEDURE nm(N) dbnm(D) anys. {oraStoredProg(pState, 1, &C, &N, &D);}
cmd ::= CREATE(C) or_replace FUNCTION nm(N) dbnm(D) anys. {oraStoredProg(pState, 2, &C, &N, &D);}
cmd ::= CREATE(C) or_replace PACKAGE prog_body nm(N) dbnm(D) anys. {oraStoredProg(pState, 3, &C, &N, &D);}
cmd ::= CREATE(C) or_replace TYPE prog_body nm(N) dbnm(D) anys. {oraStoredProg(pState, 4, &C, &N, &D);}
or_replace ::= OR REPLACE.
or_replace ::= .
prog_body ::= BODY.
prog_body ::= .
anys(A) ::= . {A = oraEmpty;}
anys(A) ::= anys(X) ANY(Y). {
    H->mode = DPARSER_MODE_ANY;
    A = DParserSpan(fp2(&X, &Y), &Y);
}

// ---- Sort items with NULLS FIRST or NULLS LAST ----
// The three words come after every other terminal, so the codes above stay as they are; as names they
// fall back to ID like the other non-reserved words.

%token NULLS FIRST LAST.
%fallback ID NULLS FIRST LAST.

sortorder2(A) ::= NULLS(N) FIRST|LAST(W). {A = oraSortNulls(0, 0, &N, &W);}
sortorder2(A) ::= ASC(X) NULLS(N) FIRST|LAST(W). {A = oraSortNulls(&X, 0, &N, &W);}
sortorder2(A) ::= DESC(X) NULLS(N) FIRST|LAST(W). {A = oraSortNulls(&X, 1, &N, &W);}
