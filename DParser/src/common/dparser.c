/*
 * Parses or lexes a text for one dialect as soon as a handle is created, then answers questions
 * about the recorded select models, parameters, errors and statements. Creation looks up the
 * dialect's functions, allocates its state and runs it; the records stay reachable through the
 * handle until dparser_free. Getters walk linked lists and follow left, right and parent links
 * through the table and expression trees. Some texts are built on first request and kept in their
 * record, so a getter may write as well as read. A null record gives NULL, 0 or -1.
 */
#include "DParser/src/common/dparser.h"

#include "DParser/src/common/dparser_build.h"
#include "DParser/src/common/dparser_dialect.h"

#include <stdlib.h>
#include <string.h>

/* ---- Handle ---- */

DParser *dparser_create_parser(int dialect, const char *text, int mode, int option)
{
    const DParserDialect *d;
    DParser *p;
    /* A null text is parsed as an empty one, so strlen and the run get a real string. */
    if (!text)
        text = "";
    d = DParserFindDialect(dialect);
    if (!d)
        return NULL;
    p = DParserNewHandle();
    if (!p)
        return NULL;
    p->dialect = dialect;
    p->state = d->alloc();
    /* dparser_free cannot clean up at this point, because p->free is not set yet and there is no
       state to pass to it. The arena and the handle are released by hand instead. */
    if (!p->state) {
        DParserArenaRelease(&p->arena);
        free(p);
        return NULL;
    }
    /* Both functions are kept in the handle, so dparser_free needs no second dialect lookup. A
       dialect's state has to begin with a DParser pointer, because the handle's address is written
       over its first bytes. */
    p->run = d->run;
    p->free = d->free;
    *(DParser **)p->state = p;
    if (d->setOption)
        d->setOption(p->state, option);
    p->mode = mode;
    /* The handle keeps the caller's pointer, not a copy, and dparser_select_by_parts reads through
       it later. The text must stay alive and unchanged for as long as the handle is used. */
    p->text = text;
    p->textLength = (uint32_t)strlen(text);
    /* Mode, text and length have to be in place by now, since the run can reach the handle through
       its state. The handle is returned whatever the run finds; dparser_number_of_error tells the
       caller about errors. */
    p->run(p->state, text);
    return p;
}

DParser *dparser_create(int dialect, const char *text, int option)
{
    return dparser_create_parser(dialect, text, DPARSER_MODE_PARSE, option);
}

DParser *dparser_create_lex(int dialect, const char *text, int option)
{
    return dparser_create_parser(dialect, text, DPARSER_MODE_LEX, option);
}

void dparser_free(DParser *p)
{
    if (!p)
        return;
    /* The handle is freed last because the steps before it still read its fields. Strings and
       records obtained from the getters must not be used after this call. */
    if (p->selects)
        DParserDeleteSelect(p, p->selects);
    p->free(p->state);
    DParserErrorClear(p);
    DParserDeleteKrvParam(p, p->params);
    DParserArenaRelease(&p->arena);
    free(p);
}

void dparser_set_mysql_lower_case_table_names(DParser *p, int value)
{
    /* A caller gets the handle only after the text has been run, so a value set here comes after
       that parse. */
    if (p)
        p->mysqlLowerCaseTableNames = value;
}

/* Getters that read one field of a record; a null record gives the default. */
#define DPARSER_FIELD_GETTERS(X)                                                                             \
    X(int, dparser_mysql_lower_case_table_names, DParser, mysqlLowerCaseTableNames, 0)                       \
    X(int, dparser_number_of_error, DParser, errorCount, 0)                                                  \
    X(const char *, dparser_last_error_msg, DParser, errorMsg, NULL)                                         \
    X(int, dparser_last_stmt_type, DParser, lastStmtKind, 0)                                                 \
    X(int, dparser_number_of_korvane_param, DParser, paramCount, 0)                                          \
    X(int, dparser_korvane_param_start, DParserKrvParam, start, 0)                                           \
    X(int, dparser_korvane_param_length, DParserKrvParam, length, 0)                                         \
    X(int, dparser_select_is_distinct, DParserSelectModel, distinct, 0)                                      \
    X(DParserTab *, dparser_select_tab, DParserSelectModel, from, NULL)                                      \
    X(DParserColumn *, dparser_select_column_next, DParserColumn, next, NULL)                                \
    X(int, dparser_select_column_is_desc, DParserColumn, desc, 0)                                            \
    X(int, dparser_select_column_nulls_order, DParserColumn, nullsOrder, 0)                                  \
    X(const char *, dparser_select_column_func, DParserColumn, func, NULL)                                   \
    X(DParserTab *, dparser_select_tab_left, DParserTab, left, NULL)                                         \
    X(DParserTab *, dparser_select_tab_right, DParserTab, right, NULL)                                       \
    X(DParserTab *, dparser_select_tab_parent_tab, DParserTab, parent, NULL)                                 \
    X(const char *, dparser_select_tab_join_op, DParserTab, joinOp, NULL)                                    \
    X(DParserExpr *, dparser_select_tab_on_expr, DParserTab, onExpr, NULL)                                   \
    X(DParserExpr *, dparser_expr_left, DParserExpr, left, NULL)                                             \
    X(DParserExpr *, dparser_expr_right, DParserExpr, right, NULL)                                           \
    X(DParserExpr *, dparser_expr_parent_expr, DParserExpr, parent, NULL)                                    \
    X(const char *, dparser_expr_aggre_func, DParserExpr, aggreFunc, NULL)                                   \
    X(const char *, dparser_expr_aggre_func_param, DParserExpr, aggreParam, NULL)                            \
    X(DParserColumn *, dparser_expr_list_item, DParserExpr, listItems, NULL)                                 \
    X(const char *, dparser_expr_op, DParserExpr, op, NULL)

/* Each row of the table gives a result type, a function name, a record type, the field to read and
   the default. For example, the errorCount row makes dparser_number_of_error, which gives 0 for a
   null handle. */
DPARSER_FIELD_GETTERS(DPARSER_DEFINE_FIELD_GETTER)

int dparser_is_multi_stmts(DParser *p)
{
    /* One recorded statement gives 0 and two give 1; a null handle counts as no statement. */
    return p && p->stmtCount > 1 ? 1 : 0;
}

DParserSelectModel *dparser_select(DParser *p)
{
    DParserSelectModel *m;
    if (!p || !p->selects)
        return NULL;
    /* The last model in the list is the one returned, not the head. The loop has no body because
       moving m along is all its work. */
    for (m = p->selects; m->next; m = m->next) {
    }
    return m;
}

void DParserStmt(DParser *p, int32_t kind)
{
    if (!p)
        return;
    /* Called once per statement: dparser_is_multi_stmts depends on the count, and the kind is
       overwritten each time, so only the latest one is kept. */
    p->stmtCount++;
    p->lastStmtKind = kind;
}

/* ---- Parameters ---- */

void DParserAddKrvParam(DParser *p, int32_t start, int32_t length)
{
    DParserKrvParam *param, *last;
    if (!p)
        return;
    /* calloc leaves next and prev null, which the list code relies on to find both ends. If it
       fails, the parameter is left out and paramCount stays as it was, so count and list still
       agree. */
    param = (DParserKrvParam *)calloc(1, sizeof(*param));
    if (!param)
        return;
    param->start = start;
    param->length = length;
    if (!p->params) {
        p->params = param;
    } else {
        /* Appending at the tail keeps the order in which parameters were added, and
           dparser_korvane_param_at counts in that order. */
        for (last = p->params; last->next; last = last->next) {
        }
        last->next = param;
        param->prev = last;
    }
    p->paramCount++;
}

/* Deletes param and everything after it, not just one entry. With four parameters and the third
   passed in, the second becomes the tail and paramCount drops from 4 to 2. dparser_free passes the
   head and so empties the list. */
void DParserDeleteKrvParam(DParser *p, DParserKrvParam *param)
{
    if (!p || !param)
        return;
    /* The link from the remaining part is cut before anything is freed, so the list never leads
       into freed memory. */
    if (param->prev)
        param->prev->next = NULL;
    if (p->params == param)
        p->params = NULL;
    while (param) {
        /* next is read before free, because the record is gone afterwards. */
        DParserKrvParam *next = param->next;
        free(param);
        p->paramCount--;
        param = next;
    }
}

DParserKrvParam *dparser_korvane_param_at(DParser *p, unsigned int index)
{
    DParserKrvParam *param;
    if (!p)
        return NULL;
    /* The index starts at 0. With three parameters, index 2 gives the last one and index 3 runs
       off the end and gives NULL. */
    for (param = p->params; param && index > 0; index--)
        param = param->next;
    return param;
}

/* ---- Model ---- */

static int offsetFrom(DParserSelectModel *m, const char *at)
{
    /* Offsets count bytes from the start of the select, not of the whole text: with the select at
       byte 10 and a name at byte 17 the result is 7. Both pointers must lie in the same text. -1
       stands for an unknown position, since 0 is a valid offset. */
    if (!m || !m->selectStart || !at)
        return -1;
    return (int)(at - m->selectStart);
}

static int countColumns(DParserColumn *c)
{
    int n = 0;
    for (; c; c = c->next)
        n++;
    return n;
}

static DParserColumn *columnAt(DParserColumn *c, unsigned int index)
{
    /* Walks from the head on every call and gives NULL past the end. To visit all columns,
       dparser_select_column_next avoids repeating that walk for each index. */
    for (; c && index > 0; index--)
        c = c->next;
    return c;
}

int dparser_select_number_of_columns(DParserSelectModel *m)
{
    return m ? countColumns(m->columns) : 0;
}

DParserColumn *dparser_select_column_at(DParserSelectModel *m, unsigned int index)
{
    return m ? columnAt(m->columns, index) : NULL;
}

/* Recursion goes as deep as the tree, so get_number_of_tables uses this only for a subtree it has
   no memory to stack. Only nodes without children count; join nodes just add up their sides. */
static int count_tables_recursively(DParserTab *t)
{
    if (!t)
        return 0;
    if (!t->left && !t->right)
        return 1;
    return count_tables_recursively(t->left) + count_tables_recursively(t->right);
}

/* The table nodes below t. A FROM list is a left-deep tree as deep as the list is long, so the nodes
   still to visit are kept on a stack of their own; a left-deep tree never holds more than two there. */
static int get_number_of_tables(DParserTab *t)
{
    DParserTab *fixed[64];
    DParserTab **pending = fixed;
    size_t capacity = sizeof fixed / sizeof fixed[0], top = 0;
    int count = 0;
    /* A lone table is a leaf and gives 1, while a join of a and b, joined with c, has five nodes
       but gives 3. An empty tree never enters the loop and gives 0. */
    if (t)
        pending[top++] = t;
    while (top) {
        t = pending[--top];
        if (!t->left && !t->right) {
            count++;
            continue;
        }
        /* Up to two children are pushed below, so two free slots are needed. With 64 slots and 63
           in use, 65 is greater than 64 and the array doubles to 128. */
        if (top + 2 > capacity) {
            DParserTab **grown = (DParserTab **)malloc(2 * capacity * sizeof *grown);
            if (!grown) {
                /* When growing fails, only this subtree is counted by recursion; the nodes already
                   pending stay on the old array and the loop goes on with them. */
                count += count_tables_recursively(t);
                continue;
            }
            memcpy(grown, pending, top * sizeof *grown);
            /* The first array lives in this function's frame and must not be passed to free; only
               later ones come from malloc. */
            if (pending != fixed)
                free(pending);
            pending = grown;
            capacity *= 2;
        }
        if (t->right)
            pending[top++] = t->right;
        if (t->left)
            pending[top++] = t->left;
    }
    if (pending != fixed)
        free(pending);
    return count;
}

static DParserTab *get_left_bottom_most_tab(DParserTab *t)
{
    /* Follows left links only, and a null tree gives NULL. For joins this is where a left-to-right
       walk starts. */
    while (t && t->left)
        t = t->left;
    return t;
}

int dparser_select_number_of_tables(DParserSelectModel *m)
{
    return m ? get_number_of_tables(m->from) : 0;
}

DParserTab *dparser_select_tab_first(DParserSelectModel *m)
{
    return m ? get_left_bottom_most_tab(m->from) : NULL;
}

DParserTab *dparser_select_tab_at(DParserSelectModel *m, unsigned int index)
{
    DParserTab *t = dparser_select_tab_first(m);
    /* Counts leaves from left to right, starting at 0. For a join of a and b, joined with c, index
       0 is a, 2 is c and 3 gives NULL. */
    for (; t && index > 0; index--)
        t = dparser_select_tab_next(t);
    return t;
}

DParserExpr *dparser_select_where_expr(DParserSelectModel *m)
{
    return m && m->where ? m->where->expr : NULL;
}

DParserExpr *dparser_select_having_expr(DParserSelectModel *m)
{
    return m && m->having ? m->having->expr : NULL;
}

const char *dparser_select_where_string(DParserSelectModel *m)
{
    /* This text comes from the expression and may be built on this call, unlike the order by and
       group by texts, which are read straight from their clause. */
    return dparser_expr_complex(dparser_select_where_expr(m));
}

const char *dparser_select_having_string(DParserSelectModel *m)
{
    return dparser_expr_complex(dparser_select_having_expr(m));
}

const char *dparser_select_order_by_string(DParserSelectModel *m)
{
    return m && m->orderBy ? m->orderBy->text : NULL;
}

const char *dparser_select_group_by_string(DParserSelectModel *m)
{
    return m && m->groupBy ? m->groupBy->text : NULL;
}

int dparser_select_order_by_number_of_columns(DParserSelectModel *m)
{
    return m && m->orderBy ? countColumns(m->orderBy->columns) : 0;
}

int dparser_select_group_by_number_of_columns(DParserSelectModel *m)
{
    return m && m->groupBy ? countColumns(m->groupBy->columns) : 0;
}

DParserColumn *dparser_select_order_by_column_at(DParserSelectModel *m, unsigned int index)
{
    return m && m->orderBy ? columnAt(m->orderBy->columns, index) : NULL;
}

DParserColumn *dparser_select_group_by_column_at(DParserSelectModel *m, unsigned int index)
{
    return m && m->groupBy ? columnAt(m->groupBy->columns, index) : NULL;
}

const char *dparser_select_limit_string(DParserSelectModel *m)
{
    return m && m->limit ? m->limit->whole : NULL;
}

const char *dparser_select_limit_limit(DParserSelectModel *m)
{
    return m && m->limit ? m->limit->limit : NULL;
}

const char *dparser_select_limit_offset(DParserSelectModel *m)
{
    return m && m->limit ? m->limit->offset : NULL;
}

/* Cuts the select returned by dparser_select into up to eight clause strings. The strings belong
   to the model, so the caller must not free them, and a second call on the handle frees and
   replaces them. */
void dparser_select_by_parts(DParser *p, char **selectPart, char **intoPart, char **fromPart,
                             char **wherePart, char **groupByPart, char **havingPart, char **orderByPart,
                             char **limitPart)
{
    char **outputs[8] = {selectPart,  intoPart,   fromPart,    wherePart,
                         groupByPart, havingPart, orderByPart, limitPart};
    const char *starts[8];
    const char *limit;
    DParserSelectModel *m;
    int i;
    /* Cleared before any early return, so a caller sees NULL rather than an old value when there
       is no model. An output the caller doesn't want may be null. */
    for (i = 0; i < 8; i++)
        if (outputs[i])
            *outputs[i] = NULL;
    m = dparser_select(p);
    if (!m || !m->selectStart)
        return;
    /* The order of these entries matters: the loop below takes the start of the next present
       clause as the end of the current one. */
    starts[0] = m->selectStart;
    starts[1] = m->intoStart;
    starts[2] = m->fromStart;
    /* A start counts only if its clause exists. Otherwise a start with no clause behind it would
       cut the preceding clause short. */
    starts[3] = m->where ? m->whereStart : NULL;
    starts[4] = m->groupBy ? m->groupByStart : NULL;
    starts[5] = m->having ? m->havingStart : NULL;
    starts[6] = m->orderBy ? m->orderByStart : NULL;
    starts[7] = m->limit ? m->limitStart : NULL;
    /* A model recorded without an end runs to the end of the text. */
    limit = m->end ? m->end : p->text + p->textLength;
    /* Goes backwards so that each part's end is already known. In "SELECT a FROM t WHERE b=1" the
       starts are 0, 9 and 16 and the end is 25, so the parts are bytes 16 to 25, 9 to 16 and 0 to
       9, with blanks before the next clause included. */
    for (i = 7; i >= 0; i--) {
        if (!starts[i])
            continue;
        free(m->parts[i]);
        m->parts[i] = NULL;
        /* An empty or reversed range yields no string, which also keeps the size from wrapping
           round when it is cast to size_t. */
        if (limit > starts[i]) {
            size_t n = (size_t)(limit - starts[i]);
            m->parts[i] = (char *)malloc(n + 1);
            if (m->parts[i]) {
                memcpy(m->parts[i], starts[i], n);
                m->parts[i][n] = 0;
            }
        }
        if (outputs[i])
            *outputs[i] = m->parts[i];
        /* Moved even when the copy could not be allocated, so the earlier parts still end in the
           right place. */
        limit = starts[i];
    }
}

/* ---- Name parts ---- */

typedef struct NamePart
{
    /* The plain getters return name and the formatted ones return text; start, len and quote are
       only read together with the formatted form. */
    const char *name;
    const char *text;
    const char *start;
    int32_t len;
    const char *quote;
} NamePart;

static NamePart makePart(const char *name, const char *text, const char *start, int32_t len,
                         const char *quote)
{
    NamePart r;
    r.name = name;
    r.text = text;
    r.start = start;
    r.len = len;
    r.quote = quote;
    return r;
}

static NamePart exprPart(DParserExpr *e, int which)
{
    NamePart none = {NULL, NULL, NULL, 0, NULL};
    if (!e)
        return none;
    /* The part numbers are shared by all three lookups: 0 to 2 are qualifiers, 3 is the name and 4
       the alias. An expression has no alias, so 4 ends in the empty part. */
    switch (which) {
    case 0:
        return makePart(e->parent0Name, e->parent0Text, e->parent0Start, e->parent0Len, e->parent0Quote);
    case 1:
        return makePart(e->parent1Name, e->parent1Text, e->parent1Start, e->parent1Len, e->parent1Quote);
    case 2:
        return makePart(e->parent2Name, e->parent2Text, e->parent2Start, e->parent2Len, e->parent2Quote);
    case 3:
        return makePart(e->name, e->nameText, e->nameStart, e->nameLen, e->nameQuote);
    default:
        return none;
    }
}

/* parent0, parent1 from the expression; parent2 and name from the column when it has them; alias own. */
static NamePart columnPart(DParserColumn *c, int which, int plain)
{
    NamePart own;
    if (which == 4)
        return makePart(c->aliasName, c->aliasText, c->aliasStart, c->aliasLen, c->aliasQuote);
    if (which == 2 || which == 3) {
        own = which == 2 ? makePart(c->qualifierName, c->qualifierText, c->qualifierStart, c->qualifierLen,
                                    c->qualifierQuote)
                         : makePart(c->name, c->nameText, c->nameStart, c->nameLen, c->nameQuote);
        /* The form asked for decides whether the column's own part is used. A column with a name
           but no text answers the plain getter itself, while the formatted getters fall through to
           its expression. */
        if (plain ? own.name != NULL : own.text != NULL)
            return own;
    }
    return exprPart(c->expr, which);
}

/* parent0, parent1 from the name expression; parent and name from it when it has them; alias own. */
static NamePart tabPart(DParserTab *t, int which, int plain)
{
    NamePart fromExpr;
    if (which == 4)
        return makePart(t->aliasName, t->aliasText, t->aliasStart, t->aliasLen, t->aliasQuote);
    /* Only the expression holds these two qualifiers, so there is nothing to fall back on. */
    if (which < 2)
        return exprPart(t->nameExpr, which);
    fromExpr = exprPart(t->nameExpr, which);
    /* The order is the reverse of columnPart: here the expression comes first, and the table's own
       fields serve when it lacks the form asked for. */
    if (t->nameExpr && (plain ? fromExpr.name != NULL : fromExpr.text != NULL))
        return fromExpr;
    if (which == 2)
        return makePart(t->qualifierName, t->qualifierText, t->qualifierStart, t->qualifierLen,
                        t->qualifierQuote);
    return makePart(t->tableName, t->tableText, t->tableStart, t->tableLen, t->tableQuote);
}

/* Gives exprPart the three arguments the macro below passes. An expression has a single source for
   its parts, so the form makes no difference to the choice. */
static NamePart exprPartForm(DParserExpr *e, int which, int plain)
{
    (void)plain;
    return exprPart(e, which);
}

/* Each use defines five functions. Part alias with prefix dparser_select_tab gives
   dparser_select_tab_alias and dparser_select_tab_formatted_alias, plus the latter with _start,
   _length and _quote. For a null record the start is -1, the length 0 and the others NULL. */
#define DPARSER_NAME_PART_DEFINE(prefix, rec, part, getter, which)                                           \
    const char *prefix##_##part(rec *r)                                                                      \
    {                                                                                                        \
        return r ? getter(r, which, 1).name : NULL;                                                          \
    }                                                                                                        \
    const char *prefix##_formatted_##part(rec *r)                                                            \
    {                                                                                                        \
        return r ? getter(r, which, 0).text : NULL;                                                          \
    }                                                                                                        \
    int prefix##_formatted_##part##_start(DParserSelectModel *m, rec *r)                                     \
    {                                                                                                        \
        return r ? offsetFrom(m, getter(r, which, 0).start) : -1;                                            \
    }                                                                                                        \
    int prefix##_formatted_##part##_length(rec *r)                                                           \
    {                                                                                                        \
        return r ? getter(r, which, 0).len : 0;                                                              \
    }                                                                                                        \
    const char *prefix##_formatted_##part##_quote(rec *r)                                                    \
    {                                                                                                        \
        return r ? getter(r, which, 0).quote : NULL;                                                         \
    }

/* The last argument has to match the part numbers in exprPart. Number 2 is called parent for
   tables but parent2 for columns and expressions. */
DPARSER_NAME_PART_DEFINE(dparser_select_column, DParserColumn, parent0, columnPart, 0)
DPARSER_NAME_PART_DEFINE(dparser_select_column, DParserColumn, parent1, columnPart, 1)
DPARSER_NAME_PART_DEFINE(dparser_select_column, DParserColumn, parent2, columnPart, 2)
DPARSER_NAME_PART_DEFINE(dparser_select_column, DParserColumn, name, columnPart, 3)
DPARSER_NAME_PART_DEFINE(dparser_select_column, DParserColumn, alias, columnPart, 4)
DPARSER_NAME_PART_DEFINE(dparser_select_tab, DParserTab, parent0, tabPart, 0)
DPARSER_NAME_PART_DEFINE(dparser_select_tab, DParserTab, parent1, tabPart, 1)
DPARSER_NAME_PART_DEFINE(dparser_select_tab, DParserTab, parent, tabPart, 2)
DPARSER_NAME_PART_DEFINE(dparser_select_tab, DParserTab, name, tabPart, 3)
DPARSER_NAME_PART_DEFINE(dparser_select_tab, DParserTab, alias, tabPart, 4)
DPARSER_NAME_PART_DEFINE(dparser_expr, DParserExpr, parent1, exprPartForm, 1)
DPARSER_NAME_PART_DEFINE(dparser_expr, DParserExpr, parent2, exprPartForm, 2)
DPARSER_NAME_PART_DEFINE(dparser_expr, DParserExpr, name, exprPartForm, 3)

/* ---- Columns ---- */

const char *dparser_select_column_complex(DParserColumn *c)
{
    const char *s;
    if (!c)
        return NULL;
    /* The expression's text wins; the column's own span is used only when that gives nothing. The
       span is turned into a string once and kept in wholeName, and a column with neither gives
       NULL. */
    s = c->expr ? dparser_expr_complex(c->expr) : NULL;
    if (!s && !c->wholeName && c->wholeSpan.n)
        c->wholeName = DParserArenaName(c->owner, &c->wholeSpan);
    return s ? s : c->wholeName;
}

int dparser_select_column_complex_start(DParserSelectModel *m, DParserColumn *c)
{
    if (!c)
        return -1;
    /* Makes the same choice as dparser_select_column_complex, so that offset and text describe the
       same piece of source. The test may build the expression's text as a side effect. */
    if (c->expr && dparser_expr_complex(c->expr))
        return offsetFrom(m, c->expr->complexStart);
    return offsetFrom(m, c->wholeStart);
}

const char *dparser_select_column_aggre_func(DParserColumn *c)
{
    return c && c->expr ? c->expr->aggreFunc : NULL;
}

const char *dparser_select_column_aggre_func_param(DParserColumn *c)
{
    return c && c->expr ? c->expr->aggreParam : NULL;
}

/* ---- Join tree ---- */

static DParserTab *get_common_tab_root(DParserTab *a, DParserTab *b)
{
    DParserTab *x, *y;
    /* Both walks begin at the nodes themselves and go upwards, so the first match is the lowest
       shared node, and a node paired with its own ancestor gives that ancestor. Nodes from
       separate trees, or a null one, give NULL. */
    for (x = a; x; x = x->parent)
        for (y = b; y; y = y->parent)
            if (x == y)
                return x;
    return NULL;
}

DParserTab *dparser_select_tab_deepest_root(DParserTab *a, DParserTab *b)
{
    return get_common_tab_root(a, b);
}

DParserExpr *dparser_select_tab_on_expr_lr(DParserTab *a, DParserTab *b)
{
    /* With a joined to b on x, and the result joined to c on y, the pair a and b gives x, while a
       and c give y. */
    DParserTab *root = get_common_tab_root(a, b);
    return root ? root->onExpr : NULL;
}

const char *dparser_select_tab_complex(DParserTab *t)
{
    if (!t)
        return NULL;
    /* Built on the first request and kept, so later calls return the same pointer. A span of
       length 0 leaves the text null. */
    if (!t->complex && t->complexSpan.n)
        t->complex = DParserArenaString(t->owner, &t->complexSpan);
    return t->complex;
}

int dparser_select_tab_complex_start(DParserSelectModel *m, DParserTab *t)
{
    return t ? offsetFrom(m, t->complexStart) : -1;
}

DParserTab *dparser_select_tab_next(DParserTab *t)
{
    if (!t || !t->parent)
        return NULL;
    /* Climbs past every join whose right side is done or absent. After b in a join of a and b,
       joined with c, it climbs to the inner join and then goes to c; after c it reaches the root,
       which means the walk is over. */
    while (t->parent && (t->parent->right == t || !t->parent->right))
        t = t->parent;
    if (!t->parent)
        return NULL;
    return get_left_bottom_most_tab(t->parent->right);
}

static int insideTab(DParserTab *t)
{
    int n = 0;
    /* Adds the node's own parentheses to those of all joins above it: a table with 1 inside a join
       with 2 gives 3. */
    for (; t; t = t->parent)
        n += t->parens;
    return n;
}

int dparser_select_tab_inside_number_of_parens(DParserTab *t)
{
    return insideTab(t);
}

static DParserTab *get_prev_tab_in_parent(DParserTab *t)
{
    if (!t || !t->parent)
        return NULL;
    /* A left child has nothing before it within its parent, so the climb goes on until the node is
       a right child. Reaching the root means that t was in the leftmost position. */
    while (t->parent && t->parent->right != t)
        t = t->parent;
    if (!t->parent)
        return NULL;
    t = t->parent;
    /* The predecessor is the rightmost node of the left side: from c in a join of a and b, joined
       with c, this arrives at b. Without a left side the parent itself is the answer. */
    if (t->left) {
        t = t->left;
        while (t->right)
            t = t->right;
    }
    return t;
}

int dparser_select_tab_parens_level(DParserTab *t)
{
    DParserTab *prev, *common;
    if (!t || !t->parent)
        return 0;
    /* A right child reports all the parentheses around it, while a left child is compared with the
       table before it. For a, (b, c) with one pair on the inner join, c gives 1 but b gives 0, the
       depth of the join it shares with a. */
    if (t->parent->left != t)
        return insideTab(t);
    prev = get_prev_tab_in_parent(t);
    if (!prev)
        return 0;
    common = get_common_tab_root(prev, t);
    /* The full depth of the shared join is used when the table before is at least as deeply nested
       or is itself a left child. Otherwise only that join's own parentheses count, without those
       of the joins above it. */
    if (insideTab(prev) >= insideTab(t) || (prev->parent && prev->parent->left == prev))
        return insideTab(common);
    return common ? common->parens : 0;
}

/* ---- Expressions ---- */

static DParserExpr *get_common_expr_root(DParserExpr *a, DParserExpr *b)
{
    DParserExpr *x, *y;
    /* Same upward search as get_common_tab_root: starting from a itself, the first node also found
       above b is the lowest shared one. */
    for (x = a; x; x = x->parent)
        for (y = b; y; y = y->parent)
            if (x == y)
                return x;
    return NULL;
}

DParserExpr *dparser_expr_deepest_root(DParserExpr *a, DParserExpr *b)
{
    return get_common_expr_root(a, b);
}

const char *dparser_expr_complex(DParserExpr *e)
{
    /* The complex span is used if it has both a length and a pointer, otherwise the full span. The
       result is stored in the expression, so asking again costs nothing and gives the same
       pointer. */
    if (!e)
        return NULL;
    /* Copied when first asked: most expressions' texts never are. */
    if (!e->complex)
        e->complex = DParserArenaString(e->owner, e->complexSpan.n && e->complexSpan.z ? &e->complexSpan
                                                                                       : &e->fullSpan);
    return e->complex;
}

int dparser_expr_complex_start(DParserSelectModel *m, DParserExpr *e)
{
    /* Reads the recorded position only, so no text is built for it. */
    return e ? offsetFrom(m, e->complexStart) : -1;
}

static DParserExpr *get_left_bottom_most_expr(DParserExpr *e)
{
    while (e && e->left)
        e = e->left;
    return e;
}

DParserExpr *dparser_expr_first(DParserExpr *e)
{
    return get_left_bottom_most_expr(e);
}

DParserExpr *dparser_expr_next(DParserExpr *e)
{
    if (!e || !e->parent)
        return NULL;
    /* Climbs while e is a right child, then enters the right side of the parent. For (p AND q) AND
       r with leaves p, q and r, the walk goes from p to q, climbs to r, and then gives NULL at the
       root. */
    while (e->parent && e->parent->right == e)
        e = e->parent;
    if (!e->parent)
        return NULL;
    return get_left_bottom_most_expr(e->parent->right);
}

static int insideExpr(DParserExpr *e)
{
    int n = 0;
    /* Each node stores only its own parentheses, so the depth of nesting is the sum on the way up
       to the root. */
    for (; e; e = e->parent)
        n += e->parens;
    return n;
}

int dparser_expr_inside_number_of_parens(DParserExpr *e)
{
    return insideExpr(e);
}

static DParserExpr *get_prev_expr_in_parent(DParserExpr *e)
{
    if (!e || !e->parent)
        return NULL;
    /* Finds the nearest ancestor that is a right child, because only there does a left side come
       before e. The leftmost expression has none and gives NULL. */
    while (e->parent && e->parent->right != e)
        e = e->parent;
    if (!e->parent)
        return NULL;
    e = e->parent;
    if (e->left) {
        e = e->left;
        /* The right edge of that left side is the closest predecessor: from r in (p AND q) AND r
           it is q, not p. */
        while (e->right)
            e = e->right;
    }
    return e;
}

int dparser_expr_parens_level(DParserExpr *e)
{
    DParserExpr *prev, *common;
    if (!e || !e->parent)
        return 0;
    /* Same rule as for tables: in p AND (q OR r), with one pair of parentheses on the OR, r gives
       1 and q gives 0. */
    if (e->parent->left != e)
        return insideExpr(e);
    prev = get_prev_expr_in_parent(e);
    if (!prev)
        return 0;
    common = get_common_expr_root(prev, e);
    /* If the right side of p AND q is followed by (r OR s), then r has q before it, a right child
       with depth 0 against 1. Neither condition holds, so the shared node's own count of
       parentheses is returned. */
    if (insideExpr(prev) >= insideExpr(e) || (prev->parent && prev->parent->left == prev))
        return insideExpr(common);
    return common ? common->parens : 0;
}
