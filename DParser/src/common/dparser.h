/* Query analyser: a flat C interface over one SQL text and one dialect.
 *
 * The handle borrows the text given to the creator: keep it alive and unchanged until dparser_free.
 * Every string or record an accessor returns is owned by the handle and dies with dparser_free.
 * Every function accepts null pointers and then returns 0, null, or -1 for an offset. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The records hang together by pointer: the handle holds a list of SELECT models, a model leads to
   its columns, its table tree and its clauses, and tables and clauses lead to expression trees.
   The types stay incomplete here, so a caller holds pointers and reads fields through the
   accessors, and a layout change in dparser_build.h does not reach callers that include this
   header alone. */
typedef struct DParser DParser;
typedef struct DParserKrvParam DParserKrvParam;
typedef struct DParserSelectModel DParserSelectModel;
typedef struct DParserColumn DParserColumn;
typedef struct DParserTab DParserTab;
typedef struct DParserExpr DParserExpr;

/* Dialect codes: 1 MySQL, 2 PostgreSQL, 3 Oracle, 4 SQLite, 5 SQL Server, 6 MariaDB (MySQL rules). */
DParser *dparser_create(int dialect, const char *text, int option);
DParser *dparser_create_lex(int dialect, const char *text, int option);
DParser *dparser_create_parser(int dialect, const char *text, int mode, int option);
void dparser_free(DParser *p);

void dparser_set_mysql_lower_case_table_names(DParser *p, int value);
int dparser_mysql_lower_case_table_names(DParser *p);
int dparser_number_of_error(DParser *p);
const char *dparser_last_error_msg(DParser *p);
int dparser_last_stmt_type(DParser *p);
int dparser_is_multi_stmts(DParser *p);
DParserSelectModel *dparser_select(DParser *p);

int dparser_number_of_korvane_param(DParser *p);
DParserKrvParam *dparser_korvane_param_at(DParser *p, unsigned int index);
int dparser_korvane_param_start(DParserKrvParam *param);
int dparser_korvane_param_length(DParserKrvParam *param);

/* Model */
int dparser_select_is_distinct(DParserSelectModel *m);
int dparser_select_number_of_columns(DParserSelectModel *m);
DParserColumn *dparser_select_column_at(DParserSelectModel *m, unsigned int index);
DParserTab *dparser_select_tab(DParserSelectModel *m);
int dparser_select_number_of_tables(DParserSelectModel *m);
DParserTab *dparser_select_tab_first(DParserSelectModel *m);
DParserTab *dparser_select_tab_at(DParserSelectModel *m, unsigned int index);
DParserExpr *dparser_select_where_expr(DParserSelectModel *m);
DParserExpr *dparser_select_having_expr(DParserSelectModel *m);
const char *dparser_select_where_string(DParserSelectModel *m);
const char *dparser_select_having_string(DParserSelectModel *m);
const char *dparser_select_order_by_string(DParserSelectModel *m);
/* The grouping record carries text cut from the start of its first column to the end of its last
   column that has text, so for GROUP BY a, b it reads a, b without the keyword. */
const char *dparser_select_group_by_string(DParserSelectModel *m);
int dparser_select_order_by_number_of_columns(DParserSelectModel *m);
int dparser_select_group_by_number_of_columns(DParserSelectModel *m);
DParserColumn *dparser_select_order_by_column_at(DParserSelectModel *m, unsigned int index);
DParserColumn *dparser_select_group_by_column_at(DParserSelectModel *m, unsigned int index);
const char *dparser_select_limit_string(DParserSelectModel *m);
/* Both bounds are text, not numbers: a caller that needs a value has to convert it and be ready
   for something other than digits, such as a placeholder. */
const char *dparser_select_limit_limit(DParserSelectModel *m);
const char *dparser_select_limit_offset(DParserSelectModel *m);
/* The eight arguments follow the order of the model's parts array. The texts are heap blocks that
   the model keeps and DParserDeleteSelect frees, so the caller must not free them although the
   pointers are not const. */
void dparser_select_by_parts(DParser *p, char **selectPart, char **intoPart, char **fromPart,
                             char **wherePart, char **groupByPart, char **havingPart, char **orderByPart,
                             char **limitPart);

/* Name parts: plain (dequoted or case-folded), formatted (as written), start (from the model's SELECT
 * keyword; -1 when absent), length (as written), quote (one-character string, or null). */
#define DPARSER_NAME_PART_DECL(prefix, rec, part)                                                            \
    const char *prefix##_##part(rec *r);                                                                     \
    const char *prefix##_formatted_##part(rec *r);                                                           \
    int prefix##_formatted_##part##_start(DParserSelectModel *m, rec *r);                                    \
    int prefix##_formatted_##part##_length(rec *r);                                                          \
    const char *prefix##_formatted_##part##_quote(rec *r);

/* Each use declares five functions. This one gives dparser_select_column_parent0,
   dparser_select_column_formatted_parent0 and the same formatted name with _start, _length and
   _quote added. The start variant also takes the model, because offsets count from that model's
   own SELECT keyword; pass the model the record belongs to. */
DPARSER_NAME_PART_DECL(dparser_select_column, DParserColumn, parent0)
DPARSER_NAME_PART_DECL(dparser_select_column, DParserColumn, parent1)
DPARSER_NAME_PART_DECL(dparser_select_column, DParserColumn, parent2)
DPARSER_NAME_PART_DECL(dparser_select_column, DParserColumn, name)
DPARSER_NAME_PART_DECL(dparser_select_column, DParserColumn, alias)
DPARSER_NAME_PART_DECL(dparser_select_tab, DParserTab, parent0)
DPARSER_NAME_PART_DECL(dparser_select_tab, DParserTab, parent1)
DPARSER_NAME_PART_DECL(dparser_select_tab, DParserTab, parent)
DPARSER_NAME_PART_DECL(dparser_select_tab, DParserTab, name)
DPARSER_NAME_PART_DECL(dparser_select_tab, DParserTab, alias)
DPARSER_NAME_PART_DECL(dparser_expr, DParserExpr, parent1)
DPARSER_NAME_PART_DECL(dparser_expr, DParserExpr, parent2)
DPARSER_NAME_PART_DECL(dparser_expr, DParserExpr, name)

/* Columns */
DParserColumn *dparser_select_column_next(DParserColumn *c);
const char *dparser_select_column_complex(DParserColumn *c);
int dparser_select_column_complex_start(DParserSelectModel *m, DParserColumn *c);
const char *dparser_select_column_aggre_func(DParserColumn *c);
const char *dparser_select_column_aggre_func_param(DParserColumn *c);
/* The flag is stored as 1 for an explicit descending value and 0 for anything else, so an
   ascending item and one with no direction look the same. */
int dparser_select_column_is_desc(DParserColumn *c);
/* The builder stores this code exactly as it was passed in, unlike the descending flag, which is
   reduced to 0 or 1. */
int dparser_select_column_nulls_order(DParserColumn *c);
const char *dparser_select_column_func(DParserColumn *c);

/* Join tree */
DParserTab *dparser_select_tab_left(DParserTab *t);
/* A join has both sides, but a single table in parentheses sits under a wrapper node that has a
   left side and no right one. Code that walks the tree must accept a null here even when the left
   side is set. */
DParserTab *dparser_select_tab_right(DParserTab *t);
DParserTab *dparser_select_tab_parent_tab(DParserTab *t);
const char *dparser_select_tab_join_op(DParserTab *t);
DParserExpr *dparser_select_tab_on_expr(DParserTab *t);
DParserTab *dparser_select_tab_deepest_root(DParserTab *a, DParserTab *b);
DParserExpr *dparser_select_tab_on_expr_lr(DParserTab *a, DParserTab *b);
const char *dparser_select_tab_complex(DParserTab *t);
int dparser_select_tab_complex_start(DParserSelectModel *m, DParserTab *t);
DParserTab *dparser_select_tab_next(DParserTab *t);
/* Parentheses are counted on the node they enclose: ((a JOIN b)) leaves 2 on the join node, and
   ((a)) leaves 2 on the wrapper above a, not on a itself. */
int dparser_select_tab_inside_number_of_parens(DParserTab *t);
int dparser_select_tab_parens_level(DParserTab *t);

/* Expressions */
DParserExpr *dparser_expr_left(DParserExpr *e);
DParserExpr *dparser_expr_right(DParserExpr *e);
DParserExpr *dparser_expr_parent_expr(DParserExpr *e);
DParserExpr *dparser_expr_deepest_root(DParserExpr *a, DParserExpr *b);
const char *dparser_expr_complex(DParserExpr *e);
int dparser_expr_complex_start(DParserSelectModel *m, DParserExpr *e);
const char *dparser_expr_aggre_func(DParserExpr *e);
/* Aggregate data is recorded for SUM, MAX, MIN, AVG and COUNT, in any letter case. For
   SUM(t.price) the parameter is t.price, and the name parts of the argument move up to this node,
   so its name is price. */
const char *dparser_expr_aggre_func_param(DParserExpr *e);
/* The items are a column list, so the rest are reached with dparser_select_column_next. */
DParserColumn *dparser_expr_list_item(DParserExpr *e);
const char *dparser_expr_op(DParserExpr *e);
DParserExpr *dparser_expr_first(DParserExpr *e);
DParserExpr *dparser_expr_next(DParserExpr *e);
int dparser_expr_inside_number_of_parens(DParserExpr *e);
int dparser_expr_parens_level(DParserExpr *e);

#ifdef __cplusplus
}
#endif
