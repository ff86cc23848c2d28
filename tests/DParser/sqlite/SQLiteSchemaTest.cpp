/*
 * Parses CREATE statements and reads the resulting tables, keys, indexes, triggers and views back
 * through the public accessors. The parse helper returns an owning handle, records are found in it
 * by name, and the details are then read from the record. Those records belong to the handle, so
 * it has to stay in scope while they are used. Names are looked up without regard to case, and
 * indexes one past the end are expected to give null.
 */
#include "DParser/src/sqlite/dparser_sqlite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Deleter for the handles: unique_ptr calls it once when the owner goes away and skips it for a
// null pointer, so a failed ASSERT that leaves a test early still releases the parse.
struct Free
{
    void operator()(DParser *p) const { dparser_free(p); }
};
using Handle = std::unique_ptr<DParser, Free>;

// Parses with dialect 4 and hands ownership to the caller. The tests pass string literals, whose
// characters outlive the handle.
Handle parse(const char *text)
{
    return Handle(dparser_create(4, text, 0));
}

// Makes a null result comparable: building a std::string from a null pointer is undefined, and the
// row tables need a way to write that nothing is there. An empty string stays distinct from null.
std::string str(const char *s)
{
    return s ? s : "<null>";
}

TEST(SQLiteSchema, ReadsColumnsTypesDefaultsAndCollations)
{
    Handle p = parse(
        "CREATE TABLE \"My Tab\"(a INTEGER PRIMARY KEY AUTOINCREMENT, b VARCHAR(20) NOT NULL DEFAULT 'x', "
        "c TEXT COLLATE NOCASE, d DOUBLE PRECISION DEFAULT -1.5)");
    EXPECT_EQ(dparser_number_of_error(p.get()), 0);
    EXPECT_EQ(dparser_last_stmt_type(p.get()), 1);
    // The name is stored without its quotes and matched regardless of case, while the stored
    // spelling keeps its capitals.
    DParserSQLiteTable *t = dparser_sqlite_find_table(p.get(), "my tab");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(str(dparser_sqlite_table_name(t)), "My Tab");
    ASSERT_EQ(dparser_sqlite_table_number_of_columns(t), 4);
    struct Row
    {
        const char *name, *type, *defaultValue, *collate;
        int notNull, primaryKey, autoInc;
    };
    // The notNull value is a conflict code, not a flag: 0 means no constraint, 99 means NOT NULL
    // without an ON CONFLICT clause, and a clause replaces the 99 with its own code, such as 3 for
    // FAIL.
    const Row rows[] = {
        {"a", "INTEGER", "<null>", "<null>", 0, 1, 1},
        {"b", "VARCHAR(20)", "'x'", "<null>", 99, 0, 0},
        {"c", "TEXT", "<null>", "NOCASE", 0, 0, 0},
        {"d", "DOUBLE PRECISION", "-1.5", "<null>", 0, 0, 0},
    };
    for (unsigned i = 0; i < 4; i++) {
        DParserSQLiteColumn *c = dparser_sqlite_table_column_at(t, i);
        // Scoped to one pass of the loop, so a failure names the column it belongs to.
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(str(dparser_sqlite_column_name(c)), rows[i].name);
        EXPECT_EQ(str(dparser_sqlite_column_type(c)), rows[i].type);
        EXPECT_EQ(str(dparser_sqlite_column_default_value(c)), rows[i].defaultValue);
        EXPECT_EQ(str(dparser_sqlite_column_collate(c)), rows[i].collate);
        EXPECT_EQ(dparser_sqlite_column_not_null(c), rows[i].notNull);
        EXPECT_EQ(dparser_sqlite_column_is_primary_key(c), rows[i].primaryKey);
        EXPECT_EQ(dparser_sqlite_column_is_auto_inc(c), rows[i].autoInc);
    }
    EXPECT_EQ(dparser_sqlite_table_column_at(t, 4), nullptr);
    DParserSQLiteIndex *pk = dparser_sqlite_table_primary_key(t);
    // ASSERT leaves the test on null, which keeps the reads below from running on a missing key.
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(dparser_sqlite_index_number_of_columns(pk), 1);
    EXPECT_EQ(str(dparser_sqlite_index_column_at(pk, 0)), "a");
    // A key written on the column becomes an index of one column, with the same 99 when no
    // conflict clause is given.
    EXPECT_EQ(dparser_sqlite_index_on_conflict(pk), 99);
}

TEST(SQLiteSchema, NamesTablesAndOptions)
{
    // The qualifier is not part of the name: main.t is found as t, and main finds nothing.
    Handle qualified = parse("CREATE TABLE main.t(a)");
    EXPECT_NE(dparser_sqlite_find_table(qualified.get(), "t"), nullptr);
    EXPECT_EQ(dparser_sqlite_find_table(qualified.get(), "main"), nullptr);

    Handle rowid = parse("CREATE TABLE t(a) WITHOUT ROWID");
    // The accessor returns the option's bit, 0x20, and not 1, so callers should test for non-zero.
    EXPECT_EQ(dparser_sqlite_table_is_without_rowid(dparser_sqlite_find_table(rowid.get(), "T")), 0x20);
    // An unknown word after WITHOUT parses without an error and simply leaves the bit unset.
    Handle foo = parse("CREATE TABLE t(a) WITHOUT foo");
    EXPECT_EQ(dparser_number_of_error(foo.get()), 0);
    EXPECT_EQ(dparser_sqlite_table_is_without_rowid(dparser_sqlite_find_table(foo.get(), "t")), 0);

    // A table made from a query is recorded, but its columns are not derived from the select.
    Handle as = parse("CREATE TABLE t AS SELECT 1");
    DParserSQLiteTable *t = dparser_sqlite_find_table(as.get(), "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(dparser_sqlite_table_number_of_columns(t), 0);
    EXPECT_EQ(dparser_sqlite_table_has_primary_key(t), 0);

    Handle keywords = parse("CREATE TABLE action(key, desc TEXT)");
    t = dparser_sqlite_find_table(keywords.get(), "action");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(str(dparser_sqlite_column_name(dparser_sqlite_table_column_at(t, 1))), "desc");

    // A definition that breaks off leaves no table behind, even though its name had been read.
    Handle unfinished = parse("CREATE TABLE t(a");
    EXPECT_EQ(dparser_number_of_error(unfinished.get()), 1);
    EXPECT_EQ(dparser_sqlite_find_table(unfinished.get(), "t"), nullptr);

    // Of three statements just the first table can be found, whereas the index test below reads
    // both of its two statements.
    Handle three = parse("CREATE TABLE a(x); CREATE TABLE b(y); CREATE TABLE c(z)");
    EXPECT_NE(dparser_sqlite_find_table(three.get(), "a"), nullptr);
    EXPECT_EQ(dparser_sqlite_find_table(three.get(), "b"), nullptr);
    EXPECT_EQ(dparser_sqlite_find_table(three.get(), "c"), nullptr);

    // Lookups on a handle of another dialect, or on a null handle, give null.
    Handle other = Handle(dparser_create(1, "SELECT 1", 0));
    EXPECT_EQ(dparser_sqlite_find_table(other.get(), "t"), nullptr);
    EXPECT_EQ(dparser_sqlite_find_index(other.get(), "i"), nullptr);
    EXPECT_EQ(dparser_sqlite_find_table(nullptr, "t"), nullptr);
}

TEST(SQLiteSchema, ReadsKeysAndChecks)
{
    Handle p =
        parse("CREATE TABLE t(a, b, PRIMARY KEY(b DESC) ON CONFLICT REPLACE, CONSTRAINT u1 UNIQUE (a, b), "
              "CHECK(a > 0), CONSTRAINT positive CHECK (b >= 0))");
    DParserSQLiteTable *t = dparser_sqlite_find_table(p.get(), "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(dparser_sqlite_column_is_primary_key(dparser_sqlite_table_column_at(t, 0)), 0);
    EXPECT_EQ(dparser_sqlite_column_is_primary_key(dparser_sqlite_table_column_at(t, 1)), 1);
    DParserSQLiteIndex *pk = dparser_sqlite_table_primary_key(t);
    const char *name = nullptr, *collate = nullptr;
    // Starts at -1 so that the 1 for DESC can come only from the call.
    int order = -1;
    dparser_sqlite_index_column_info(pk, 0, &name, &collate, &order);
    EXPECT_EQ(str(name), "b");
    EXPECT_EQ(collate, nullptr);
    EXPECT_EQ(order, 1);
    // Conflict codes seen in this test are 5 for REPLACE, 4 for IGNORE and 3 for FAIL.
    EXPECT_EQ(dparser_sqlite_index_on_conflict(pk), 5);

    ASSERT_EQ(dparser_sqlite_table_number_of_uniques(t), 1);
    DParserSQLiteIndex *u = dparser_sqlite_table_unique_at(t, 0);
    EXPECT_EQ(str(dparser_sqlite_index_name(u)), "u1");
    // A UNIQUE constraint is kept as an index without a table name; one made by CREATE INDEX
    // reports its table.
    EXPECT_EQ(dparser_sqlite_index_table(u), nullptr);
    EXPECT_EQ(dparser_sqlite_index_number_of_columns(u), 2);

    ASSERT_EQ(dparser_sqlite_table_number_of_checks(t), 2);
    EXPECT_EQ(dparser_sqlite_check_name(dparser_sqlite_table_check_at(t, 0)), nullptr);
    // The expression is the source text between the parentheses, without them.
    EXPECT_EQ(str(dparser_sqlite_check_expr(dparser_sqlite_table_check_at(t, 0))), "a > 0");
    EXPECT_EQ(str(dparser_sqlite_check_name(dparser_sqlite_table_check_at(t, 1))), "positive");
    EXPECT_EQ(str(dparser_sqlite_check_expr(dparser_sqlite_table_check_at(t, 1))), "b >= 0");
    EXPECT_EQ(dparser_sqlite_table_check_at(t, 2), nullptr);

    Handle col = parse("CREATE TABLE t(a UNIQUE ON CONFLICT IGNORE, b NOT NULL ON CONFLICT FAIL)");
    t = dparser_sqlite_find_table(col.get(), "t");
    // UNIQUE on a column lands in the same list as a table constraint, as an index over that one
    // column.
    ASSERT_EQ(dparser_sqlite_table_number_of_uniques(t), 1);
    u = dparser_sqlite_table_unique_at(t, 0);
    EXPECT_EQ(str(dparser_sqlite_index_column_at(u, 0)), "a");
    EXPECT_EQ(dparser_sqlite_index_on_conflict(u), 4);
    EXPECT_EQ(dparser_sqlite_column_not_null(dparser_sqlite_table_column_at(t, 1)), 3);
}

TEST(SQLiteSchema, ReadsForeignKeys)
{
    struct Row
    {
        const char *text;
        int columns;
        const char *column0, *refTable, *ref0;
        int onDelete, onUpdate, deferred;
    };
    // In the first row two columns face a single referenced one; the key is kept without an error,
    // but the referenced column reads as null. Action codes are 6 for RESTRICT, 7 for SET NULL, 8
    // for SET DEFAULT and 9 for CASCADE, while NO ACTION and an absent clause both give 0. Only
    // INITIALLY DEFERRED sets the last value.
    const Row rows[] = {
        {"CREATE TABLE t(a INT, b INT, FOREIGN KEY(a, b) REFERENCES p(x) ON DELETE CASCADE DEFERRABLE "
         "INITIALLY "
         "DEFERRED)",
         2, "a", "p", "<null>", 9, 0, 1},
        {"CREATE TABLE t(a REFERENCES p ON UPDATE SET NULL)", 1, "a", "p", "<null>", 0, 7, 0},
        {"CREATE TABLE t(a, FOREIGN KEY(a) REFERENCES p(x) ON DELETE SET DEFAULT ON UPDATE RESTRICT MATCH "
         "full)",
         1, "a", "p", "x", 8, 6, 0},
        {"CREATE TABLE t(a REFERENCES p(y) ON DELETE NO ACTION DEFERRABLE INITIALLY IMMEDIATE)", 1, "a", "p",
         "y", 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Handle p = parse(row.text);
        EXPECT_EQ(dparser_number_of_error(p.get()), 0);
        DParserSQLiteTable *t = dparser_sqlite_find_table(p.get(), "t");
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(dparser_sqlite_table_number_of_fkeys(t), 1);
        DParserSQLiteForeignKey *f = dparser_sqlite_table_fkey_at(t, 0);
        EXPECT_EQ(dparser_sqlite_fkey_number_of_columns(f), row.columns);
        EXPECT_EQ(str(dparser_sqlite_fkey_column_at(f, 0)), row.column0);
        EXPECT_EQ(str(dparser_sqlite_fkey_reference_table(f)), row.refTable);
        EXPECT_EQ(str(dparser_sqlite_fkey_reference_column_at(f, 0)), row.ref0);
        EXPECT_EQ(dparser_sqlite_fkey_delete_on_conflict(f), row.onDelete);
        EXPECT_EQ(dparser_sqlite_fkey_update_on_conflict(f), row.onUpdate);
        EXPECT_EQ(dparser_sqlite_fkey_is_deferred(f), row.deferred);
        EXPECT_EQ(dparser_sqlite_fkey_column_at(f, static_cast<unsigned>(row.columns)), nullptr);
    }
}

TEST(SQLiteSchema, ReadsIndexesOfTheirTables)
{
    // The table is created as T and the index names t: the index keeps its own spelling, and
    // matching the two ignores case.
    Handle p = parse("CREATE TABLE T(a, b); CREATE UNIQUE INDEX i ON t(a COLLATE NOCASE DESC, b)");
    EXPECT_EQ(dparser_number_of_error(p.get()), 0);
    DParserSQLiteIndex *i = dparser_sqlite_find_index(p.get(), "I");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(str(dparser_sqlite_index_table(i)), "t");
    EXPECT_EQ(dparser_sqlite_index_is_unique(i), 1);
    const char *name = nullptr, *collate = nullptr;
    int order = -1;
    dparser_sqlite_index_column_info(i, 0, &name, &collate, &order);
    EXPECT_EQ(str(name), "a");
    EXPECT_EQ(str(collate), "NOCASE");
    EXPECT_EQ(order, 1);
    EXPECT_EQ(str(dparser_sqlite_index_column_at(i, 1)), "b");
    EXPECT_EQ(dparser_sqlite_index_column_at(i, 2), nullptr);
    DParserSQLiteTable *t = dparser_sqlite_find_table(p.get(), "t");
    EXPECT_EQ(dparser_sqlite_table_number_of_indexes(p.get(), t), 1);
    // Compares pointers: both routes must lead to the same record.
    EXPECT_EQ(dparser_sqlite_table_index_at(p.get(), t, 0), i);
    EXPECT_EQ(dparser_sqlite_table_index_at(p.get(), t, 1), nullptr);

    // An index is kept even if its table is not created in the text. Without a conflict clause its
    // code is 0, not the 99 of a key.
    Handle plain = parse("CREATE INDEX IF NOT EXISTS main.j ON u(c)");
    DParserSQLiteIndex *j = dparser_sqlite_find_index(plain.get(), "j");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(dparser_sqlite_index_is_unique(j), 0);
    EXPECT_EQ(dparser_sqlite_index_on_conflict(j), 0);
}

TEST(SQLiteSchema, ReadsTriggers)
{
    Handle p =
        parse("CREATE TRIGGER tr AFTER UPDATE OF a, b ON t FOR EACH ROW WHEN new.a > 0 BEGIN SELECT 1; END");
    EXPECT_EQ(dparser_number_of_error(p.get()), 0);
    // The SELECT inside the body does not replace the type; the statement still counts as a
    // create.
    EXPECT_EQ(dparser_last_stmt_type(p.get()), 1);
    DParserSQLiteTrigger *tr = dparser_sqlite_find_trigger(p.get(), "TR");
    ASSERT_NE(tr, nullptr);
    EXPECT_EQ(str(dparser_sqlite_trigger_name(tr)), "tr");
    EXPECT_EQ(str(dparser_sqlite_trigger_table(tr)), "t");
    // Event codes are 0 for DELETE, 1 for UPDATE and 2 for INSERT.
    EXPECT_EQ(dparser_sqlite_trigger_event(tr), 1);
    EXPECT_EQ(dparser_sqlite_trigger_type(tr), 1);
    EXPECT_EQ(dparser_sqlite_trigger_is_for_each_row(tr), 1);
    ASSERT_EQ(dparser_sqlite_trigger_number_of_update_of_columns(tr), 2);
    EXPECT_EQ(str(dparser_sqlite_trigger_update_of_column_at(tr, 1)), "b");
    EXPECT_EQ(dparser_sqlite_trigger_update_of_column_at(tr, 2), nullptr);
    // The condition is stored without WHEN, but the body includes BEGIN and END.
    EXPECT_EQ(str(dparser_sqlite_trigger_when(tr)), "new.a > 0");
    EXPECT_EQ(str(dparser_sqlite_trigger_body(tr)), "BEGIN SELECT 1; END");

    // Semicolons inside the body do not end the statement, so this text is two statements and both
    // are kept.
    Handle q = parse("CREATE TABLE t(x); CREATE TEMP TRIGGER main.g INSTEAD OF DELETE ON main.t BEGIN "
                     "DELETE FROM u WHERE y = old.x; INSERT INTO u VALUES (1); END");
    EXPECT_EQ(dparser_number_of_error(q.get()), 0);
    DParserSQLiteTrigger *g = dparser_sqlite_find_trigger(q.get(), "g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(str(dparser_sqlite_trigger_table(g)), "main.t");
    EXPECT_EQ(dparser_sqlite_trigger_event(g), 0);
    EXPECT_EQ(dparser_sqlite_trigger_type(g), 2);
    EXPECT_EQ(dparser_sqlite_trigger_is_for_each_row(g), 0);
    EXPECT_EQ(dparser_sqlite_trigger_when(g), nullptr);
    DParserSQLiteTable *t = dparser_sqlite_find_table(q.get(), "t");
    // The trigger's table keeps its qualifier, so it is not the table t by name.
    EXPECT_EQ(dparser_sqlite_table_number_of_triggers(q.get(), t), 0);

    // An unqualified table name does match, again ignoring case, so t finds the trigger of T.
    Handle r = parse("CREATE TABLE T(x); CREATE TRIGGER h BEFORE INSERT ON t BEGIN SELECT 1; END");
    EXPECT_EQ(dparser_sqlite_table_number_of_triggers(r.get(), dparser_sqlite_find_table(r.get(), "t")), 1);
    EXPECT_EQ(dparser_sqlite_trigger_event(
                  dparser_sqlite_table_trigger_at(r.get(), dparser_sqlite_find_table(r.get(), "t"), 0)),
              2);
}

TEST(SQLiteSchema, ReadsViews)
{
    Handle p = parse("CREATE VIEW IF NOT EXISTS main.v AS SELECT a FROM t");
    DParserSQLiteView *v = dparser_sqlite_find_view(p.get(), "V");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(str(dparser_sqlite_view_name(v)), "v");
    // The body starts after AS and is the text of the query alone.
    EXPECT_EQ(str(dparser_sqlite_view_body(v)), "SELECT a FROM t");
    EXPECT_EQ(dparser_sqlite_find_view(p.get(), "w"), nullptr);
}

} // namespace
