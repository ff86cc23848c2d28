/* Builders of the SQLite schema records and of the dialect's SELECT and FROM shapes. */
#include "DParser/src/sqlite/dparser_sqlite_int.h"

#include <stdlib.h>
#include <string.h>

/* Turns parsed clauses into heap records and releases them again. DParserSQLiteStartTable opens a
   table in pNewTable, the column and constraint functions attach to that open table, and
   DParserSQLiteEndTable moves it to the finished list; indexes, triggers and views go straight to
   lists on the state. Column clauses carry no column name and act on the column added last, so
   calls must follow the order of the text. Records own copies of their strings and lists, so
   callers keep what they pass in. If a record cannot be allocated, it is left out without an
   error. */
static char *nameOf(DParserSQLiteState *s, const DParserToken *t)
{
    return DParserGetNameFromToken(s->pParser, t);
}

/* Depends on new columns being appended at the tail, which makes the last one the column whose
   definition is being read. Gives null for a null table or one without columns. */
static DParserSQLiteColumn *lastColumn(DParserSQLiteTable *t)
{
    DParserSQLiteColumn *c = t ? t->columns : NULL;
    while (c && c->next)
        c = c->next;
    return c;
}

static DParserSQLiteColumn *currentColumn(DParserSQLiteState *s)
{
    return s ? lastColumn(s->pNewTable) : NULL;
}

void DParserSQLiteStartTable(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                             int temp, int ifNotExists)
{
    DParserSQLiteTable *t;
    (void)temp;
    (void)ifNotExists;
    if (!s)
        return;
    /* Drops a table left open by an earlier statement that never reached DParserSQLiteEndTable;
       overwriting the pointer would leak it. */
    DParserSQLiteDeleteTable(s->pNewTable);
    t = (DParserSQLiteTable *)calloc(1, sizeof(*t));
    if (!t) {
        /* The old record has just been freed, so the pointer must be cleared or DParserSQLiteFree
           would free it a second time. */
        s->pNewTable = NULL;
        return;
    }
    /* For a qualified name such as main.t the second token is present and names the table; the
       qualifier is not kept. */
    t->name = nameOf(s, DParserPresent(name2) ? name2 : name);
    s->pNewTable = t;
}

void DParserSQLiteEndTable(DParserSQLiteState *s, int options)
{
    DParserSQLiteTable *t;
    if (!s || !s->pNewTable)
        return;
    t = s->pNewTable;
    /* Ownership passes to the finished list here. Were the pointer left set, the next
       DParserSQLiteStartTable would free a table that is still listed. */
    s->pNewTable = NULL;
    /* Only the WITHOUT ROWID bit is carried over: options of 0x21 leave flags at 0x20. */
    if (options & 0x20)
        t->flags |= 0x20;
    DPARSER_APPEND(s->tables, t);
    s->tableCount++;
}

void DParserSQLiteAddColumn(DParserSQLiteState *s, const DParserToken *name)
{
    DParserSQLiteColumn *c;
    if (!s || !s->pNewTable)
        return;
    c = (DParserSQLiteColumn *)calloc(1, sizeof(*c));
    if (!c)
        return;
    c->name = nameOf(s, name);
    /* Appending at the tail keeps declaration order for readers and is what lets lastColumn find
       this column for the clauses that follow. */
    DPARSER_APPEND(s->pNewTable->columns, c);
    s->pNewTable->columnCount++;
}

/* Takes ownership of value and frees the string it replaces, so a clause given twice for one
   column keeps the later text and leaks nothing. */
static void replaceString(char **slot, char *value)
{
    free(*slot);
    *slot = value;
}

void DParserSQLiteAddColumnType(DParserSQLiteState *s, const DParserToken *type)
{
    DParserSQLiteColumn *c = currentColumn(s);
    if (c)
        replaceString(&c->type, nameOf(s, type));
}

void DParserSQLiteAddDefaultValue(DParserSQLiteState *s, const DParserToken *span)
{
    DParserSQLiteColumn *c = currentColumn(s);
    /* The default is taken as the text of its span and not as a name, unlike the type and the
       collation, which go through nameOf. */
    if (c)
        replaceString(&c->defaultValue, DParserGetStringFromToken(span));
}

void DParserSQLiteAddNotNull(DParserSQLiteState *s, int onConflict)
{
    DParserSQLiteColumn *c = currentColumn(s);
    /* Keeps the conflict code itself, which readers then use as the not-null flag. */
    if (c)
        c->notNull = onConflict;
}

void DParserSQLiteAddCollateType(DParserSQLiteState *s, const DParserToken *name)
{
    DParserSQLiteColumn *c = currentColumn(s);
    if (c)
        replaceString(&c->collate, nameOf(s, name));
}

/* Gives a constraint written on a single column the same list shape as one with a column list, so
   readers handle both alike. The collation stays null from calloc. */
static DParserSQLiteIndexList *singleItem(const char *name, int sortOrder)
{
    DParserSQLiteIndexList *l = (DParserSQLiteIndexList *)calloc(1, sizeof(*l));
    if (!l)
        return NULL;
    l->items = (DParserSQLiteIndexItem *)calloc(1, sizeof(*l->items));
    if (!l->items) {
        free(l);
        return NULL;
    }
    l->count = 1;
    l->items[0].name = DparserCopyNameFromName(name);
    l->items[0].sortOrder = sortOrder;
    return l;
}

/* Handles both spellings of the constraint: with a list it is a table constraint such as PRIMARY
   KEY (a, b), without one it belongs to the column just added. Either way the columns are flagged
   and the table gets an index record describing the key. */
void DParserSQLiteAddPrimaryKey(DParserSQLiteState *s, const DParserToken *name, DParserSQLiteIndexList *list,
                                int onConflict, int autoInc, int sortOrder)
{
    DParserSQLiteTable *t = s ? s->pNewTable : NULL;
    DParserSQLiteIndex *pk;
    /* Without a list there must be a column to attach to; this check is what allows lastColumn's
       result to be used below without a null test. */
    if (!t || (!list && !t->columns))
        return;
    DParserSQLiteDeleteIndex(t->primaryKey);
    /* Cleared before the allocation, because on failure the function returns and the table must
       not keep a pointer to the freed index. */
    t->primaryKey = NULL;
    pk = (DParserSQLiteIndex *)calloc(1, sizeof(*pk));
    if (!pk)
        return;
    pk->name = nameOf(s, name);
    pk->code = onConflict;
    if (list) {
        int i;
        for (i = 0; i < list->count; i++) {
            DParserSQLiteColumn *c;
            for (c = t->columns; c; c = c->next) {
                if (c->name && list->items[i].name && strcmp(c->name, list->items[i].name) == 0) {
                    c->primaryKey = 1;
                    c->autoInc = autoInc;
                    /* Stops at the first column of that name. A listed name that matches no column
                       flags nothing but still appears in the index's own list. */
                    break;
                }
            }
        }
        /* Stores a deep copy, so the caller still owns list and must free it. */
        pk->columns = DParserSQLiteIndexListDup(list);
    } else {
        DParserSQLiteColumn *c = lastColumn(t);
        c->primaryKey = 1;
        c->autoInc = autoInc;
        pk->columns = singleItem(c->name, sortOrder);
    }
    t->primaryKey = pk;
}

/* The table token decides where the record goes. CREATE INDEX i ON t (a) passes it, and the index
   joins the state's list with its owner's name; a UNIQUE constraint passes null, and the record
   joins the uniques of the open table with no owner name. */
void DParserSQLiteCreateIndex(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                              const DParserToken *table, DParserSQLiteIndexList *list, int code,
                              int ifNotExists)
{
    DParserSQLiteIndex *idx;
    (void)ifNotExists;
    if (!s)
        return;
    if (!table && !s->pNewTable)
        return;
    /* A constraint without a list covers the last column, so an open table with at least one
       column is required; the lastColumn call below relies on this. */
    if (!list && (!s->pNewTable || !s->pNewTable->columns))
        return;
    idx = (DParserSQLiteIndex *)calloc(1, sizeof(*idx));
    if (!idx)
        return;
    idx->name = nameOf(s, DParserPresent(name2) ? name2 : name);
    idx->table = table ? nameOf(s, table) : NULL;
    idx->columns = list ? DParserSQLiteIndexListDup(list) : singleItem(lastColumn(s->pNewTable)->name, 0);
    idx->code = code;
    if (table) {
        DPARSER_APPEND(s->indexes, idx);
        s->indexCount++;
    } else {
        DPARSER_APPEND(s->pNewTable->uniques, idx);
        s->pNewTable->uniqueCount++;
    }
}

/* Grows a list by one entry, creating it when list is null, so the caller starts with null and
   must carry on with the returned pointer. The new item holds its own copies of the names. */
DParserSQLiteIndexList *DParserSQLiteIndexListAdd(DParserSQLiteIndexList *list, const DParserToken *name,
                                                  const DParserToken *collate, int sortOrder)
{
    DParserSQLiteIndexItem *items;
    if (!list) {
        list = (DParserSQLiteIndexList *)calloc(1, sizeof(*list));
        if (!list)
            return NULL;
    }
    items = (DParserSQLiteIndexItem *)realloc(list->items, sizeof(*items) * (size_t)(list->count + 1));
    /* A failed realloc leaves the old block intact, so the list is returned as it was, without the
       new item. */
    if (!items)
        return list;
    /* Stored at once, since realloc may have moved the block and freed the old one. */
    list->items = items;
    /* Names of the schema records keep their case whatever the dialect: SQLite never folds. */
    items[list->count].name = DParserGetNameFromToken(NULL, name);
    items[list->count].collate = DParserGetNameFromToken(NULL, collate);
    items[list->count].sortOrder = sortOrder;
    list->count++;
    return list;
}

/* Deep copy, names included, so the original and the copy can be freed independently. Null gives
   null, and an empty list gives a copy with no item array. */
DParserSQLiteIndexList *DParserSQLiteIndexListDup(const DParserSQLiteIndexList *list)
{
    DParserSQLiteIndexList *copy;
    int i;
    if (!list)
        return NULL;
    copy = (DParserSQLiteIndexList *)calloc(1, sizeof(*copy));
    if (!copy)
        return NULL;
    if (list->count > 0) {
        copy->items = (DParserSQLiteIndexItem *)calloc((size_t)list->count, sizeof(*copy->items));
        if (!copy->items) {
            free(copy);
            return NULL;
        }
    }
    copy->count = list->count;
    for (i = 0; i < list->count; i++) {
        copy->items[i].name = DparserCopyNameFromName(list->items[i].name);
        copy->items[i].collate = DparserCopyNameFromName(list->items[i].collate);
        copy->items[i].sortOrder = list->items[i].sortOrder;
    }
    return copy;
}

void DParserSQLiteIndexListDelete(DParserSQLiteIndexList *list)
{
    int i;
    if (!list)
        return;
    for (i = 0; i < list->count; i++) {
        free(list->items[i].name);
        free(list->items[i].collate);
    }
    free(list->items);
    free(list);
}

void DParserSQLiteAddCheckConstraint(DParserSQLiteState *s, const DParserToken *name, DParserExpr *expr)
{
    DParserSQLiteCheck *c;
    if (!s || !s->pNewTable)
        return;
    c = (DParserSQLiteCheck *)calloc(1, sizeof(*c));
    if (!c)
        return;
    c->name = nameOf(s, name);
    /* Keeps only the text the expression spans; the tree is not referenced afterwards. An
       expression record starts with its span, which is why it can be read as a token. */
    c->expr = DParserGetStringFromToken(DParserRec(expr));
    DPARSER_APPEND(s->pNewTable->checks, c);
    s->pNewTable->checkCount++;
}

/* The list must not be null. The array has one slot per item and carries no length, so the caller
   has to remember the count for freeNames. */
static char **copyNames(const DParserSQLiteIndexList *list)
{
    char **names = (char **)calloc((size_t)list->count, sizeof(char *));
    int i;
    if (!names)
        return NULL;
    for (i = 0; i < list->count; i++)
        names[i] = DparserCopyNameFromName(list->items[i].name);
    return names;
}

/* A null from list means the REFERENCES clause stands on a column definition, and the key then
   covers the column added last. The key belongs to the open table; the referenced table is kept as
   a name and is not looked up. */
void DParserSQLiteCreateForeignKey(DParserSQLiteState *s, const DParserToken *name,
                                   DParserSQLiteIndexList *from, const DParserToken *refTable,
                                   DParserSQLiteIndexList *to, int actions)
{
    DParserSQLiteTable *t = s ? s->pNewTable : NULL;
    DParserSQLiteForeignKey *f;
    if (!t || (!from && !t->columns))
        return;
    f = (DParserSQLiteForeignKey *)calloc(1, sizeof(*f));
    if (!f)
        return;
    f->name = nameOf(s, name);
    f->refTable = nameOf(s, refTable);
    if (from && from->count > 0) {
        f->columnCount = from->count;
        f->columns = copyNames(from);
    } else if (!from) {
        f->columnCount = 1;
        f->columns = (char **)calloc(1, sizeof(char *));
        if (f->columns)
            f->columns[0] = DparserCopyNameFromName(lastColumn(t)->name);
    }
    /* Brings the count in line with the missing array, so neither the readers nor freeNames expect
       entries that are not there. */
    if (!f->columns)
        f->columnCount = 0;
    /* One columnCount describes both arrays, so the referenced names are kept only when the
       lengths agree. FOREIGN KEY (a, b) REFERENCES t (x) compares 1 with 2 and leaves refColumns
       null. */
    if (to && to->count == f->columnCount && f->columnCount > 0)
        f->refColumns = copyNames(to);
    /* The low byte holds the delete action and the next byte the update action: 0x0201 gives
       onDelete 1 and onUpdate 2. */
    f->onDelete = actions & 0xFF;
    f->onUpdate = (actions >> 8) & 0xFF;
    DPARSER_APPEND(t->fkeys, f);
    t->fkeyCount++;
}

void DParserSQLiteDeferForeignKey(DParserSQLiteState *s, int deferred)
{
    /* The clause follows the key it modifies, so it applies to the last foreign key of the open
       table; with none there it does nothing. */
    DParserSQLiteForeignKey *f = s && s->pNewTable ? s->pNewTable->fkeys : NULL;
    while (f && f->next)
        f = f->next;
    if (f)
        f->deferred = deferred;
}

void DParserSQLiteCreateTrigger(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                                int time, int event, DParserSQLiteIndexList *columns,
                                const DParserToken *table, int forEachRow, const DParserToken *when, int temp,
                                int ifNotExists, const DParserToken *body)
{
    DParserSQLiteTrigger *t;
    (void)temp;
    (void)ifNotExists;
    if (!s)
        return;
    t = (DParserSQLiteTrigger *)calloc(1, sizeof(*t));
    if (!t)
        return;
    t->name = nameOf(s, DParserPresent(name2) ? name2 : name);
    /* Only the name is stored, so a trigger is kept even if its table is not created in the same
       text; readers match the two later. */
    t->table = nameOf(s, table);
    t->event = event;
    t->time = time;
    t->forEachRow = forEachRow;
    t->when = when ? DParserGetStringFromToken(when) : NULL;
    if (columns && columns->count > 0) {
        t->updateOf = copyNames(columns);
        /* The count is set only once the array exists, so the pair stays consistent when the copy
           fails. */
        if (t->updateOf)
            t->updateOfCount = columns->count;
    }
    t->body = DParserGetStringFromToken(body);
    DPARSER_APPEND(s->triggers, t);
    s->triggerCount++;
}

/* Needs no open table: the view goes straight to the state's list, with its body kept as text. */
void DParserSQLiteCreateView(DParserSQLiteState *s, const DParserToken *name, const DParserToken *name2,
                             const DParserToken *body)
{
    DParserSQLiteView *v;
    if (!s)
        return;
    v = (DParserSQLiteView *)calloc(1, sizeof(*v));
    if (!v)
        return;
    v->name = nameOf(s, DParserPresent(name2) ? name2 : name);
    v->body = DParserGetStringFromToken(body);
    DPARSER_APPEND(s->views, v);
    s->viewCount++;
}

/* The count must be the one the array was allocated with. Single entries may be null, since free
   ignores null. */
static void freeNames(char **names, int count)
{
    int i;
    if (!names)
        return;
    for (i = 0; i < count; i++)
        free(names[i]);
    free(names);
}

void DParserSQLiteDeleteColumn(DParserSQLiteColumn *c)
{
    if (!c)
        return;
    free(c->name);
    free(c->defaultValue);
    free(c->type);
    free(c->collate);
    free(c);
}

/* Fits all three uses of the record; the table name is null for constraints, which free accepts. */
void DParserSQLiteDeleteIndex(DParserSQLiteIndex *i)
{
    if (!i)
        return;
    free(i->name);
    free(i->table);
    DParserSQLiteIndexListDelete(i->columns);
    free(i);
}

void DParserSQLiteDeleteForeignKey(DParserSQLiteForeignKey *f)
{
    if (!f)
        return;
    free(f->name);
    free(f->refTable);
    /* Both arrays are released with the same count, which holds because the builder never stores
       referenced names of another length. */
    freeNames(f->columns, f->columnCount);
    freeNames(f->refColumns, f->columnCount);
    free(f);
}

void DParserSQLiteDeleteCheckConstraint(DParserSQLiteCheck *c)
{
    if (!c)
        return;
    free(c->name);
    free(c->expr);
    free(c);
}

/* Releases everything the table owns. Indexes and triggers on the table are not touched, as they
   belong to the state and only repeat its name. */
void DParserSQLiteDeleteTable(DParserSQLiteTable *t)
{
    if (!t)
        return;
    free(t->name);
    DPARSER_DELETE_CHAIN(t->columns, DParserSQLiteDeleteColumn);
    DParserSQLiteDeleteIndex(t->primaryKey);
    DPARSER_DELETE_CHAIN(t->fkeys, DParserSQLiteDeleteForeignKey);
    DPARSER_DELETE_CHAIN(t->uniques, DParserSQLiteDeleteIndex);
    DPARSER_DELETE_CHAIN(t->checks, DParserSQLiteDeleteCheckConstraint);
    free(t);
}

void DParserSQLiteDeleteTrigger(DParserSQLiteTrigger *t)
{
    if (!t)
        return;
    free(t->name);
    free(t->table);
    free(t->when);
    freeNames(t->updateOf, t->updateOfCount);
    free(t->body);
    free(t);
}

void DParserSQLiteDeleteView(DParserSQLiteView *v)
{
    if (!v)
        return;
    free(v->name);
    free(v->body);
    free(v);
}

/* Zeroed memory is a valid empty state: all lists are empty and no table is open. The parser
   handle is not set here, and nameOf reads it, so it has to be filled in before any record is
   built. */
void *DParserSQLiteAlloc(void)
{
    return calloc(1, sizeof(DParserSQLiteState));
}

void DParserSQLiteFree(void *state)
{
    DParserSQLiteState *s = (DParserSQLiteState *)state;
    if (!s)
        return;
    /* The handle is null in a state that was allocated but never attached to a parser. */
    if (s->pParser)
        DParserErrorClear(s->pParser);
    /* A CREATE TABLE cut short by an error is never listed, but its record is still ours. */
    DParserSQLiteDeleteTable(s->pNewTable);
    /* These lists never contain the table freed above, because DParserSQLiteEndTable clears
       pNewTable when it lists a table. */
    DPARSER_DELETE_CHAIN(s->tables, DParserSQLiteDeleteTable);
    DPARSER_DELETE_CHAIN(s->indexes, DParserSQLiteDeleteIndex);
    DPARSER_DELETE_CHAIN(s->triggers, DParserSQLiteDeleteTrigger);
    DPARSER_DELETE_CHAIN(s->views, DParserSQLiteDeleteView);
    free(s);
}

/* Rule 128's end token: the last clause present, else the FROM, the last column, DISTINCT, SELECT. */
const DParserToken *DParserSQLiteSelectEnd(DParser *p, const DParserToken *select,
                                           const DParserTokenCode *distinct, DParserColumn *columns,
                                           const DParserFromValue *from, DParserSelectCondition *where,
                                           DParserColumnList *groupBy, DParserSelectCondition *having,
                                           DParserColumnList *orderBy, DParserSelectLimit *limit)
{
    DParserColumn *last;
    /* Clauses are tested from the end of the statement backwards, so the first one present is the
       last in the text: SELECT a FROM t WHERE b ORDER BY c yields the ORDER BY record. */
    if (limit)
        return DParserRec(limit);
    if (orderBy)
        return DParserRec(orderBy);
    if (having)
        return DParserRec(having);
    if (groupBy)
        return DParserRec(groupBy);
    if (where)
        return DParserRec(where);
    /* From here on, absence shows as a zero-length span instead of a null pointer, so from,
       distinct and select must point to real values even when the clause is missing. */
    if (from->span.n)
        return &from->span;
    last = columns ? DParserGetLastSelectCol(p, columns) : NULL;
    if (last && last->span.n)
        return &last->span;
    if (distinct->t.n)
        return &distinct->t;
    return select;
}
