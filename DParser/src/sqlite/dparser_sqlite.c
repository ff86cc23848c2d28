/* Readers of the SQLite schema records. */
#include "Common/ServerType.h"
#include "DParser/src/sqlite/dparser_sqlite_int.h"

#include <stddef.h>

/* Read side of the schema model: the functions find records by name, by position in a list, or by
   the table they belong to, and hand out single fields. Functions that take the handle go through
   sqliteState, which yields the state only when the dialect is SQLite, so a null handle or one of
   another dialect looks like an empty schema. Tables carry their own columns, keys, uniques and
   checks, while indexes and triggers sit in lists on the state and are matched to a table by name.
   A failed lookup gives null or zero, and no function here changes a record. */
static DParserSQLiteState *sqliteState(DParser *p)
{
    return p && p->dialect == kServerTypeSQLite ? (DParserSQLiteState *)p->state : NULL;
}

/* Expands to the whole tail of a finder: each path returns, so nothing placed after it in the
   function can run. It also uses the enclosing function's p for DParserNameCmp, so the macro only
   compiles where a handle of that name is in scope. Records without a name are skipped, and when
   two records share a name the one nearer the head of the list wins. */
#define FIND(type, head, field, name)                                                                        \
    do {                                                                                                     \
        type *cur_;                                                                                          \
        if (!(name))                                                                                         \
            return NULL;                                                                                     \
        for (cur_ = (head); cur_; cur_ = cur_->next)                                                         \
            if (cur_->field && DParserNameCmp(p, cur_->field, (name)) == 0)                                  \
                return cur_;                                                                                 \
        return NULL;                                                                                         \
    } while (0)

/* Searches the state's table list, which a table joins only in DParserSQLiteEndTable; one still
   being built, or cut short by an error, is not found. */
DParserSQLiteTable *dparser_sqlite_find_table(DParser *p, const char *name)
{
    DParserSQLiteState *s = sqliteState(p);
    if (!s)
        return NULL;
    FIND(DParserSQLiteTable, s->tables, name, name);
}

/* Getters that read one field of a record; a null record gives the default. */
#define DPARSER_SQLITE_FIELD_GETTERS(X)                                                                      \
    X(const char *, dparser_sqlite_table_name, DParserSQLiteTable, name, NULL)                               \
    X(int, dparser_sqlite_table_number_of_columns, DParserSQLiteTable, columnCount, 0)                       \
    X(DParserSQLiteIndex *, dparser_sqlite_table_primary_key, DParserSQLiteTable, primaryKey, NULL)          \
    X(int, dparser_sqlite_table_number_of_uniques, DParserSQLiteTable, uniqueCount, 0)                       \
    X(int, dparser_sqlite_table_number_of_checks, DParserSQLiteTable, checkCount, 0)                         \
    X(int, dparser_sqlite_table_number_of_fkeys, DParserSQLiteTable, fkeyCount, 0)                           \
    X(const char *, dparser_sqlite_column_name, DParserSQLiteColumn, name, NULL)                             \
    X(const char *, dparser_sqlite_column_default_value, DParserSQLiteColumn, defaultValue, NULL)            \
    X(const char *, dparser_sqlite_column_type, DParserSQLiteColumn, type, NULL)                             \
    X(const char *, dparser_sqlite_column_collate, DParserSQLiteColumn, collate, NULL)                       \
    X(int, dparser_sqlite_column_not_null, DParserSQLiteColumn, notNull, 0)                                  \
    X(int, dparser_sqlite_column_is_primary_key, DParserSQLiteColumn, primaryKey, 0)                         \
    X(int, dparser_sqlite_column_is_auto_inc, DParserSQLiteColumn, autoInc, 0)                               \
    X(const char *, dparser_sqlite_check_name, DParserSQLiteCheck, name, NULL)                               \
    X(const char *, dparser_sqlite_check_expr, DParserSQLiteCheck, expr, NULL)                               \
    X(const char *, dparser_sqlite_fkey_name, DParserSQLiteForeignKey, name, NULL)                           \
    X(const char *, dparser_sqlite_fkey_reference_table, DParserSQLiteForeignKey, refTable, NULL)            \
    X(int, dparser_sqlite_fkey_number_of_columns, DParserSQLiteForeignKey, columnCount, 0)                   \
    X(int, dparser_sqlite_fkey_is_deferred, DParserSQLiteForeignKey, deferred, 0)                            \
    X(int, dparser_sqlite_fkey_update_on_conflict, DParserSQLiteForeignKey, onUpdate, 0)                     \
    X(int, dparser_sqlite_fkey_delete_on_conflict, DParserSQLiteForeignKey, onDelete, 0)                     \
    X(const char *, dparser_sqlite_index_name, DParserSQLiteIndex, name, NULL)                               \
    X(const char *, dparser_sqlite_index_table, DParserSQLiteIndex, table, NULL)                             \
    X(int, dparser_sqlite_index_on_conflict, DParserSQLiteIndex, code, 0)                                    \
    X(const char *, dparser_sqlite_trigger_name, DParserSQLiteTrigger, name, NULL)                           \
    X(const char *, dparser_sqlite_trigger_table, DParserSQLiteTrigger, table, NULL)                         \
    X(int, dparser_sqlite_trigger_event, DParserSQLiteTrigger, event, 0)                                     \
    X(int, dparser_sqlite_trigger_number_of_update_of_columns, DParserSQLiteTrigger, updateOfCount, 0)       \
    X(int, dparser_sqlite_trigger_type, DParserSQLiteTrigger, time, 0)                                       \
    X(int, dparser_sqlite_trigger_is_for_each_row, DParserSQLiteTrigger, forEachRow, 0)                      \
    X(const char *, dparser_sqlite_trigger_when, DParserSQLiteTrigger, when, NULL)                           \
    X(const char *, dparser_sqlite_trigger_body, DParserSQLiteTrigger, body, NULL)                           \
    X(const char *, dparser_sqlite_view_name, DParserSQLiteView, name, NULL)                                 \
    X(const char *, dparser_sqlite_view_body, DParserSQLiteView, body, NULL)

/* Generates one function per row of the list above, so a new plain getter needs a row there and a
   matching prototype in the header. The count getters read counters the builders raise on each
   append; code that adds to a list without raising its counter would make the two disagree. */
DPARSER_SQLITE_FIELD_GETTERS(DPARSER_DEFINE_FIELD_GETTER)

int dparser_sqlite_table_is_without_rowid(DParserSQLiteTable *t)
{
    /* The result is the flag bit itself, so a table WITHOUT ROWID gives 32 and not 1; test it for
       non-zero rather than comparing with 1. */
    return t ? (int)(t->flags & 0x20) : 0;
}
int dparser_sqlite_table_has_primary_key(DParserSQLiteTable *t)
{
    return t && t->primaryKey ? 1 : 0;
}
DParserSQLiteColumn *dparser_sqlite_table_column_at(DParserSQLiteTable *t, unsigned int index)
{
    /* The macro supplies the return statement. A null table is passed on as an empty list, so the
       three accessors below and this one need no separate null check. */
    DPARSER_RETURN_NTH(t ? t->columns : NULL, index);
}

DParserSQLiteIndex *dparser_sqlite_table_unique_at(DParserSQLiteTable *t, unsigned int index)
{
    DPARSER_RETURN_NTH(t ? t->uniques : NULL, index);
}

DParserSQLiteCheck *dparser_sqlite_table_check_at(DParserSQLiteTable *t, unsigned int index)
{
    DPARSER_RETURN_NTH(t ? t->checks : NULL, index);
}

DParserSQLiteForeignKey *dparser_sqlite_table_fkey_at(DParserSQLiteTable *t, unsigned int index)
{
    DPARSER_RETURN_NTH(t ? t->fkeys : NULL, index);
}

/* Indexes and triggers belong to a table by name, ASCII case ignored. */
static int onTable(const char *owner, DParserSQLiteTable *t)
{
    return owner && t && t->name && DParserStrICmp(owner, t->name) == 0;
}

/* Counts afresh on every call by adding the 0 or 1 that onTable gives for each index of the
   handle. UNIQUE and primary key constraints are not counted, since they are stored inside the
   table record. */
int dparser_sqlite_table_number_of_indexes(DParser *p, DParserSQLiteTable *t)
{
    DParserSQLiteState *s = sqliteState(p);
    DParserSQLiteIndex *i;
    int n = 0;
    for (i = s ? s->indexes : NULL; i; i = i->next)
        n += onTable(i->table, t);
    return n;
}

DParserSQLiteIndex *dparser_sqlite_table_index_at(DParser *p, DParserSQLiteTable *t, unsigned int index)
{
    DParserSQLiteState *s = sqliteState(p);
    DParserSQLiteIndex *i;
    /* The position counts matching indexes only, because && leaves index untouched when onTable
       fails. With indexes on a, b, a and index 1 asked for table a, the first match lowers index
       to 0, b is passed over, and the third entry is returned. */
    for (i = s ? s->indexes : NULL; i; i = i->next)
        if (onTable(i->table, t) && index-- == 0)
            return i;
    return NULL;
}

/* Uses the same owner test as dparser_sqlite_table_trigger_at, so positions from 0 to this count
   minus one each yield a trigger as long as the lists do not change. */
int dparser_sqlite_table_number_of_triggers(DParser *p, DParserSQLiteTable *t)
{
    DParserSQLiteState *s = sqliteState(p);
    DParserSQLiteTrigger *tr;
    int n = 0;
    for (tr = s ? s->triggers : NULL; tr; tr = tr->next)
        n += onTable(tr->table, t);
    return n;
}

DParserSQLiteTrigger *dparser_sqlite_table_trigger_at(DParser *p, DParserSQLiteTable *t, unsigned int index)
{
    DParserSQLiteState *s = sqliteState(p);
    DParserSQLiteTrigger *tr;
    /* Same counting as for indexes: index drops only on a trigger of this table, and the loop runs
       out to null when there are too few. */
    for (tr = s ? s->triggers : NULL; tr; tr = tr->next)
        if (onTable(tr->table, t) && index-- == 0)
            return tr;
    return NULL;
}

/* Array readers answer null past the end rather than reading beyond the array. */
static const char *nameAt(char **names, int count, unsigned int index)
{
    /* Both sides are unsigned, so one comparison covers the upper bound. The null test matters for
       arrays that were not stored, such as the referenced columns of a foreign key that names only
       the table. */
    return names && index < (unsigned int)count ? names[index] : NULL;
}

const char *dparser_sqlite_fkey_column_at(DParserSQLiteForeignKey *f, unsigned int index)
{
    return f ? nameAt(f->columns, f->columnCount, index) : NULL;
}

const char *dparser_sqlite_fkey_reference_column_at(DParserSQLiteForeignKey *f, unsigned int index)
{
    /* Shares columnCount with the referencing columns, so the same index in both readers gives a
       matching pair. Null for an index below the count means the key holds no referenced column
       names. */
    return f ? nameAt(f->refColumns, f->columnCount, index) : NULL;
}

/* Looks only at indexes made by CREATE INDEX. A named UNIQUE or PRIMARY KEY constraint has to be
   reached through its table. */
DParserSQLiteIndex *dparser_sqlite_find_index(DParser *p, const char *name)
{
    DParserSQLiteState *s = sqliteState(p);
    if (!s)
        return NULL;
    FIND(DParserSQLiteIndex, s->indexes, name, name);
}

int dparser_sqlite_index_is_unique(DParserSQLiteIndex *i)
{
    /* Only code 2 counts as unique; other codes, and a null index, give 0. */
    return i && i->code == 2 ? 1 : 0;
}

int dparser_sqlite_index_number_of_columns(DParserSQLiteIndex *i)
{
    return i && i->columns ? i->columns->count : 0;
}

static DParserSQLiteIndexItem *itemAt(DParserSQLiteIndex *i, unsigned int index)
{
    if (!i || !i->columns || index >= (unsigned int)i->columns->count)
        return NULL;
    /* Points into the index's own array, so the item is valid only as long as the index record is. */
    return &i->columns->items[index];
}

const char *dparser_sqlite_index_column_at(DParserSQLiteIndex *i, unsigned int index)
{
    DParserSQLiteIndexItem *item = itemAt(i, index);
    return item ? item->name : NULL;
}

void dparser_sqlite_index_column_info(DParserSQLiteIndex *i, unsigned int index, const char **name,
                                      const char **collate, int *sortOrder)
{
    DParserSQLiteIndexItem *item = itemAt(i, index);
    /* Each output is optional and is written even when the index is out of range, so the caller
       gets null or 0 instead of whatever the variable held before. */
    if (name)
        *name = item ? item->name : NULL;
    if (collate)
        *collate = item ? item->collate : NULL;
    if (sortOrder)
        *sortOrder = item ? item->sortOrder : 0;
}

DParserSQLiteTrigger *dparser_sqlite_find_trigger(DParser *p, const char *name)
{
    DParserSQLiteState *s = sqliteState(p);
    if (!s)
        return NULL;
    FIND(DParserSQLiteTrigger, s->triggers, name, name);
}

/* An empty result at index 0 is normal for a trigger without an UPDATE OF list, where updateOf is
   null and updateOfCount is 0. */
const char *dparser_sqlite_trigger_update_of_column_at(DParserSQLiteTrigger *t, unsigned int index)
{
    return t ? nameAt(t->updateOf, t->updateOfCount, index) : NULL;
}

DParserSQLiteView *dparser_sqlite_find_view(DParser *p, const char *name)
{
    DParserSQLiteState *s = sqliteState(p);
    if (!s)
        return NULL;
    FIND(DParserSQLiteView, s->views, name, name);
}
