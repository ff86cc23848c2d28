// Random text through the SQLite analyser: every model and schema reader is walked, so ASan sees every
// record the parse left behind.
#include "DParser/src/sqlite/dparser_sqlite_int.h"
#include "DParser/support/FuzzRun.h"

#include <cstdint>
#include <string>

// Reads back what one parse left in the handle. Each table on the state's own list is looked up
// again by name, so the columns come from the record the lookup returns, while keys, indexes and
// triggers are read from the list entry itself.
static void walkSchema(DParser *p)
{
    // The cast holds just for a handle created with dialect 4, whose state has this type, and the
    // state is dereferenced at once, so the caller must pass a live handle.
    DParserSQLiteState *s = static_cast<DParserSQLiteState *>(p->state);
    for (DParserSQLiteTable *t = s->tables; t; t = t->next) {
        DParserSQLiteTable *found = dparser_sqlite_find_table(p, dparser_sqlite_table_name(t));
        for (unsigned i = 0; i < static_cast<unsigned>(dparser_sqlite_table_number_of_columns(found)); i++) {
            DParserSQLiteColumn *c = dparser_sqlite_table_column_at(found, i);
            (void)dparser_sqlite_column_type(c);
            (void)dparser_sqlite_column_default_value(c);
        }
        for (unsigned i = 0; i < static_cast<unsigned>(dparser_sqlite_table_number_of_fkeys(t)); i++) {
            DParserSQLiteForeignKey *f = dparser_sqlite_table_fkey_at(t, i);
            // The bound is inclusive on purpose: a key with 2 columns is asked for 0, 1 and 2, so
            // the accessors also meet the first index past the end, where the schema tests expect
            // null from the column reader.
            for (unsigned j = 0; j <= static_cast<unsigned>(dparser_sqlite_fkey_number_of_columns(f)); j++) {
                (void)dparser_sqlite_fkey_column_at(f, j);
                (void)dparser_sqlite_fkey_reference_column_at(f, j);
            }
        }
        // Indexes and triggers hang off the handle and refer to their table by name, so these
        // calls need both p and t.
        for (unsigned i = 0; i < static_cast<unsigned>(dparser_sqlite_table_number_of_indexes(p, t)); i++) {
            DParserSQLiteIndex *x = dparser_sqlite_table_index_at(p, t, i);
            for (unsigned j = 0; j <= static_cast<unsigned>(dparser_sqlite_index_number_of_columns(x)); j++)
                (void)dparser_sqlite_index_column_at(x, j);
        }
        for (unsigned i = 0; i < static_cast<unsigned>(dparser_sqlite_table_number_of_triggers(p, t)); i++)
            (void)dparser_sqlite_trigger_body(dparser_sqlite_table_trigger_at(p, t, i));
        (void)dparser_sqlite_index_column_at(dparser_sqlite_table_primary_key(t), 0);
    }
    // Walking the state's list rather than the tables also reaches a trigger whose table the text
    // never creates. Column 0 is requested even where the trigger has no UPDATE OF list.
    for (DParserSQLiteTrigger *tr = s->triggers; tr; tr = tr->next)
        (void)dparser_sqlite_trigger_update_of_column_at(dparser_sqlite_find_trigger(p, tr->name), 0);
    for (DParserSQLiteView *v = s->views; v; v = v->next)
        (void)dparser_sqlite_view_body(dparser_sqlite_find_view(p, v->name));
}

// Words of the dialect for the token-soup half of the input.
static const char *const words[] = {
    "SELECT",     "DISTINCT",
    "ALL",        "FROM",
    "WHERE",      "GROUP",
    "BY",         "HAVING",
    "ORDER",      "LIMIT",
    "OFFSET",     "UNION",
    "EXCEPT",     "INTERSECT",
    "JOIN",       "LEFT",
    "OUTER",      "NATURAL",
    "ON",         "USING",
    "AS",         "INDEXED",
    "NOT",        "NULL",
    "IS",         "IN",
    "BETWEEN",    "AND",
    "OR",         "LIKE",
    "ESCAPE",     "CASE",
    "WHEN",       "THEN",
    "ELSE",       "END",
    "CAST",       "EXISTS",
    "COLLATE",    "ASC",
    "DESC",       "CREATE",
    "TEMP",       "TABLE",
    "VIEW",       "INDEX",
    "UNIQUE",     "TRIGGER",
    "BEFORE",     "AFTER",
    "INSTEAD",    "OF",
    "INSERT",     "UPDATE",
    "DELETE",     "FOR",
    "EACH",       "ROW",
    "BEGIN",      "PRIMARY",
    "KEY",        "AUTOINCREMENT",
    "CONSTRAINT", "CHECK",
    "DEFAULT",    "REFERENCES",
    "FOREIGN",    "CASCADE",
    "SET",        "RESTRICT",
    "DEFERRABLE", "INITIALLY",
    "DEFERRED",   "CONFLICT",
    "REPLACE",    "IGNORE",
    "WITHOUT",    "ROWID",
    "IF",         "VIRTUAL",
    "INTO",       "VALUES",
    "RAISE",      "(",
    ")",          ",",
    ".",          ";",
    "*",          "=",
    "<",          "+",
    "-",          "||",
    "?",          ":a",
    "x",          "y",
    "t",          "1",
    "2.5",        "'s'",
    "\"q\"",      "[b]",
    "[$p]",       "x'0A'",
    "count",      "sum",
};

// Each input goes through the analyser twice, first with models and schema, then through the lexer
// entry point. Both passes see the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text = FuzzText(data, size, words);
    text = text.c_str(); // the analyser reads up to the first NUL
    DParser *p = dparser_create(4, text.c_str(), 0);
    // walkSchema dereferences the handle, so both readers run just when one was created, and
    // before it is freed.
    if (p) {
        ReadModelsBack(p);
        walkSchema(p);
        dparser_free(p);
    }
    // The variable is reused once the first handle is gone; this second result is released without
    // being walked.
    p = dparser_create_lex(4, text.c_str(), 0);
    dparser_free(p);
    return 0;
}
