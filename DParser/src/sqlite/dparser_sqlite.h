/* Schema objects of the SQLite query analyser (dialect 4): tables, columns, keys, checks, indexes,
 * triggers and views of the CREATE statements in the analysed text. Records are owned by the handle. */
#pragma once

#include "DParser/src/common/dparser.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Public, read-only face of the SQLite schema model: callers see opaque record types and reach
   their contents through functions. A typical walk finds a table, index, trigger or view by name
   through the handle, then reads counts and asks for each element by position. Record functions
   accept null and answer null or zero, so calls can be chained without a check at each step. The
   records are filled while the text is parsed, so the lookups have something to find only after
   that. */
typedef struct DParserSQLiteTable DParserSQLiteTable;
typedef struct DParserSQLiteColumn DParserSQLiteColumn;
/* One type serves three sources: CREATE INDEX statements, UNIQUE constraints and the primary key. */
typedef struct DParserSQLiteIndex DParserSQLiteIndex;
typedef struct DParserSQLiteIndexList DParserSQLiteIndexList;
typedef struct DParserSQLiteIndexItem DParserSQLiteIndexItem;
typedef struct DParserSQLiteForeignKey DParserSQLiteForeignKey;
typedef struct DParserSQLiteCheck DParserSQLiteCheck;
typedef struct DParserSQLiteTrigger DParserSQLiteTrigger;
typedef struct DParserSQLiteView DParserSQLiteView;

DParserSQLiteTable *dparser_sqlite_find_table(DParser *p, const char *name);
const char *dparser_sqlite_table_name(DParserSQLiteTable *t);
/* Non-zero when set, but the value is 32, not 1. */
int dparser_sqlite_table_is_without_rowid(DParserSQLiteTable *t);
int dparser_sqlite_table_number_of_columns(DParserSQLiteTable *t);
DParserSQLiteColumn *dparser_sqlite_table_column_at(DParserSQLiteTable *t, unsigned int index);
int dparser_sqlite_table_has_primary_key(DParserSQLiteTable *t);
/* Null when the table declares no primary key; otherwise its columns are read with the
   dparser_sqlite_index functions. */
DParserSQLiteIndex *dparser_sqlite_table_primary_key(DParserSQLiteTable *t);
int dparser_sqlite_table_number_of_uniques(DParserSQLiteTable *t);
/* Constraint records have no table name of their own, so dparser_sqlite_index_table gives null for
   them. */
DParserSQLiteIndex *dparser_sqlite_table_unique_at(DParserSQLiteTable *t, unsigned int index);
int dparser_sqlite_table_number_of_checks(DParserSQLiteTable *t);
DParserSQLiteCheck *dparser_sqlite_table_check_at(DParserSQLiteTable *t, unsigned int index);
int dparser_sqlite_table_number_of_fkeys(DParserSQLiteTable *t);
DParserSQLiteForeignKey *dparser_sqlite_table_fkey_at(DParserSQLiteTable *t, unsigned int index);
/* Needs the handle as well as the table, because indexes live in the handle's list and are tied to
   the table by name alone. */
int dparser_sqlite_table_number_of_indexes(DParser *p, DParserSQLiteTable *t);
DParserSQLiteIndex *dparser_sqlite_table_index_at(DParser *p, DParserSQLiteTable *t, unsigned int index);
int dparser_sqlite_table_number_of_triggers(DParser *p, DParserSQLiteTable *t);
DParserSQLiteTrigger *dparser_sqlite_table_trigger_at(DParser *p, DParserSQLiteTable *t, unsigned int index);

const char *dparser_sqlite_column_name(DParserSQLiteColumn *c);
const char *dparser_sqlite_column_default_value(DParserSQLiteColumn *c);
const char *dparser_sqlite_column_type(DParserSQLiteColumn *c);
const char *dparser_sqlite_column_collate(DParserSQLiteColumn *c);
/* Gives the conflict code stored with the NOT NULL clause, not a plain 0 or 1. */
int dparser_sqlite_column_not_null(DParserSQLiteColumn *c);
int dparser_sqlite_column_is_primary_key(DParserSQLiteColumn *c);
int dparser_sqlite_column_is_auto_inc(DParserSQLiteColumn *c);

const char *dparser_sqlite_check_name(DParserSQLiteCheck *c);
const char *dparser_sqlite_check_expr(DParserSQLiteCheck *c);

const char *dparser_sqlite_fkey_name(DParserSQLiteForeignKey *f);
const char *dparser_sqlite_fkey_reference_table(DParserSQLiteForeignKey *f);
int dparser_sqlite_fkey_number_of_columns(DParserSQLiteForeignKey *f);
const char *dparser_sqlite_fkey_column_at(DParserSQLiteForeignKey *f, unsigned int index);
/* Null if the REFERENCES clause had no column list, or one whose length differs from the
   referencing list. */
const char *dparser_sqlite_fkey_reference_column_at(DParserSQLiteForeignKey *f, unsigned int index);
int dparser_sqlite_fkey_is_deferred(DParserSQLiteForeignKey *f);
/* Update and delete actions are small codes unpacked from one combined value when the key is
   built. */
int dparser_sqlite_fkey_update_on_conflict(DParserSQLiteForeignKey *f);
int dparser_sqlite_fkey_delete_on_conflict(DParserSQLiteForeignKey *f);

DParserSQLiteIndex *dparser_sqlite_find_index(DParser *p, const char *name);
const char *dparser_sqlite_index_name(DParserSQLiteIndex *i);
const char *dparser_sqlite_index_table(DParserSQLiteIndex *i);
int dparser_sqlite_index_number_of_columns(DParserSQLiteIndex *i);
const char *dparser_sqlite_index_column_at(DParserSQLiteIndex *i, unsigned int index);
/* Any of the three output pointers may be null when the caller does not want that value. */
void dparser_sqlite_index_column_info(DParserSQLiteIndex *i, unsigned int index, const char **name,
                                      const char **collate, int *sortOrder);
int dparser_sqlite_index_on_conflict(DParserSQLiteIndex *i);
int dparser_sqlite_index_is_unique(DParserSQLiteIndex *i);

DParserSQLiteTrigger *dparser_sqlite_find_trigger(DParser *p, const char *name);
const char *dparser_sqlite_trigger_name(DParserSQLiteTrigger *t);
const char *dparser_sqlite_trigger_table(DParserSQLiteTrigger *t);
int dparser_sqlite_trigger_event(DParserSQLiteTrigger *t);
/* Zero when the trigger has no UPDATE OF column list. */
int dparser_sqlite_trigger_number_of_update_of_columns(DParserSQLiteTrigger *t);
const char *dparser_sqlite_trigger_update_of_column_at(DParserSQLiteTrigger *t, unsigned int index);
int dparser_sqlite_trigger_type(DParserSQLiteTrigger *t);
int dparser_sqlite_trigger_is_for_each_row(DParserSQLiteTrigger *t);
/* Null when the trigger has no WHEN clause. */
const char *dparser_sqlite_trigger_when(DParserSQLiteTrigger *t);
const char *dparser_sqlite_trigger_body(DParserSQLiteTrigger *t);

DParserSQLiteView *dparser_sqlite_find_view(DParser *p, const char *name);
const char *dparser_sqlite_view_name(DParserSQLiteView *v);
const char *dparser_sqlite_view_body(DParserSQLiteView *v);

#ifdef __cplusplus
}
#endif
