// The maintenance statements of the other dialects as a table of (server type, tag, objects) ->
// exact text, window title key and result presentation.

#include "mainwindow/TableMaintenance.h"

#include <gtest/gtest.h>

namespace {

// Compares the four parts of a built result separately, so one run shows every part that differs.
// The row's name goes into each message because the failures all point at these lines and not at
// the table.
void ExpectBuilt(const MaintenanceStatements &built, const QString &sql, const QString &titleKey,
                 const QString &runFirst, bool showRows, const char *name)
{
    EXPECT_EQ(built.sql, sql) << name;
    EXPECT_EQ(built.titleKey, titleKey) << name;
    EXPECT_EQ(built.runFirst, runFirst) << name;
    EXPECT_EQ(built.showRows, showRows) << name;
}

} // namespace

// The dialects join several tables differently. For the two tables, PostgreSQL and SQLite write
// one statement per table, each closed by its own semicolon, with nothing between them; MySQL
// writes one statement over a list of names and leaves the schema out, so {"db", "t"} becomes just
// `t`.
TEST(TableMaintenance, TableStatementsByDialectAndTag)
{
    const QList<MaintainedObject> two{{"public", "orders"}, {"public", "items"}};
    const struct
    {
        const char *name;
        int serverType, tag;
        QList<MaintainedObject> tables;
        // A pair of dialect and tag without a statement is expected as three empty strings and no
        // rows, which is how a caller can tell that there is nothing to run.
        QString sql, titleKey, runFirst;
        // True where the statement in sql answers with rows worth showing. MySQL's check does so
        // by itself and needs no runFirst; SQLite's ANALYZE returns nothing, so it goes into
        // runFirst and sql reads the statistics afterwards.
        bool showRows;
    } cases[] = {
        {"PostgreSQL vacuum analyze, one statement per table, no separator", 2, 234, two,
         R"(vacuum analyze verbose "public"."orders";vacuum analyze verbose "public"."items";)",
         "vacuumtableresult", "", false},
        {"PostgreSQL reindex",
         2,
         237,
         {{"s", "t"}},
         R"(reindex table "s"."t";)",
         "reindextableresult",
         "",
         false},
        {"PostgreSQL has no check", 2, 223, two, "", "", "", false},
        {"MySQL check quick, one statement over the names", 1, 223, two,
         "check table `orders`, `items` quick", "checktableresult", "", true},
        {"MariaDB optimize", 6, 227, {{"db", "t"}}, "optimize table `t`", "optimizetableresult", "", true},
        {"MySQL has no vacuum", 1, 231, two, "", "", "", false},
        {"SQLite analyze runs first, then reads the statistics", 4, 221, two,
         R"(SELECT * FROM "main".sqlite_stat1 WHERE tbl IN ('orders','items');)", "analyzetableresult",
         R"(ANALYZE "public"."orders";ANALYZE "public"."items";)", true},
        {"SQLite reindex",
         4,
         237,
         {{"main", "t"}},
         R"(REINDEX "main"."t";)",
         "reindextableresult",
         "",
         false},
        {"SQLite has no vacuum of a table", 4, 234, two, "", "", "", false},
        {"Oracle has none", 3, 221, two, "", "", "", false},
        {"an unknown tag", 2, 230, two, "", "", "", false},
    };
    // The last argument, "main", names the schema whose statistics are read. In the SQLite analyze
    // row the tables lie in "public", yet the query reads "main".sqlite_stat1, so that name comes
    // from this argument and not from the tables; runFirst still uses each table's own schema.
    for (const auto &c : cases)
        ExpectBuilt(TableMaintenanceSQL(c.serverType, c.tag, c.tables, "main"), c.sql, c.titleKey, c.runFirst,
                    c.showRows, c.name);
}

TEST(TableMaintenance, DatabaseStatementsByDialectAndTag)
{
    const struct
    {
        const char *name;
        int serverType, tag;
        QString database;
        // Used by the SQLite reindex row, where the indexes i1 and i2 become one REINDEX statement
        // each. The other rows pass an empty list, and their text depends on the database name at
        // most.
        QList<MaintainedObject> indexes;
        QString sql, titleKey, runFirst;
        bool showRows;
    } cases[] = {
        {"SQL Server emergency",
         5,
         163,
         "sales",
         {},
         "ALTER DATABASE [sales] SET EMERGENCY WITH NO_WAIT",
         "setstatedbresult",
         "",
         false},
        {"SQL Server read only",
         5,
         160,
         "sales",
         {},
         "ALTER DATABASE [sales] SET READ_ONLY WITH NO_WAIT",
         "setupdatabilitydbresult",
         "",
         false},
        {"SQL Server restricted user",
         5,
         166,
         "sales",
         {},
         "ALTER DATABASE [sales] SET RESTRICTED_USER WITH NO_WAIT",
         "setrestrictaccessdbresult",
         "",
         false},
        {"SQL Server has no vacuum", 5, 152, "sales", {}, "", "", "", false},
        {"PostgreSQL vacuum full", 2, 153, "sales", {}, "vacuum full verbose;", "vacuumdbresult", "", false},
        {"PostgreSQL reindex names the database",
         2,
         158,
         "sales",
         {},
         R"(reindex database "sales";)",
         "reindexdbresult",
         "",
         false},
        {"PostgreSQL has no state", 2, 163, "sales", {}, "", "", "", false},
        {"SQLite analyze",
         4,
         151,
         "main",
         {},
         R"(SELECT * FROM "main".sqlite_stat1;)",
         "analyzedbresult",
         R"(ANALYZE "main")",
         true},
        {"SQLite vacuum", 4, 152, "main", {}, "VACUUM;", "vacuumdbresult", "", false},
        {"SQLite reindex goes over the indexes",
         4,
         158,
         "main",
         {{"main", "i1"}, {"main", "i2"}},
         R"(REINDEX "main"."i1";REINDEX "main"."i2";)",
         "reindexdbresult",
         "",
         false},
        {"Oracle has none", 3, 151, "SCOTT", {}, "", "", "", false},
    };
    // The texts are compared to the character, closing semicolons included: PostgreSQL's and
    // SQLite's sql ends in one, while the ALTER DATABASE statements and SQLite's ANALYZE in
    // runFirst do not. PostgreSQL's full vacuum does not name the database, but its reindex does.
    for (const auto &c : cases)
        ExpectBuilt(DatabaseMaintenanceSQL(c.serverType, c.tag, c.database, c.indexes), c.sql, c.titleKey,
                    c.runFirst, c.showRows, c.name);
}

// Inside a quoted name the character that closes the quotes is doubled, which keeps the rest of
// the name within them: a]b becomes [a]]b]. The opening bracket closes nothing, so a[b stays as it
// is between its brackets.
TEST(TableMaintenance, NamesCannotCloseTheirQuotes)
{
    const struct
    {
        int serverType;
        QString name, quoted;
    } cases[] = {
        {1, "a`b", "`a``b`"},      {6, "x` ; drop table y; --", "`x`` ; drop table y; --`"},
        {5, "a]b", "[a]]b]"},      {5, "a[b", "[a[b]"},
        {2, "a\"b", "\"a\"\"b\""}, {4, "plain", "\"plain\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuoteMaintenanceName(c.serverType, c.name), c.quoted) << c.serverType;
    // The same quoting has to be reached through the statement builders too, not just through the
    // helper called directly.
    EXPECT_EQ(TableMaintenanceSQL(1, 221, {{"db", "t`x"}}, "db").sql, "analyze table `t``x`");
    EXPECT_EQ(DatabaseMaintenanceSQL(5, 161, "d]b").sql, "ALTER DATABASE [d]]b] SET ONLINE WITH NO_WAIT");
    // Here the table name is a value compared with tbl, not an identifier, so it stands in single
    // quotes and the apostrophe is the character doubled: it's becomes 'it''s'.
    EXPECT_EQ(TableMaintenanceSQL(4, 221, {{"main", "it's"}}, "main").sql,
              "SELECT * FROM \"main\".sqlite_stat1 WHERE tbl IN ('it''s');");
}

TEST(TableMaintenance, OracleHasNoStatementForAnyTag)
{
    // Oracle's tables and schemas are maintained through the object list's own menus: whatever
    // the tag, nothing is built, so no window would have anything to run.
    const QList<MaintainedObject> tables{{"SCOTT", "EMP"}};
    // Runs over the whole range without gaps, so it also takes in 230, which the table above lists
    // as an unknown tag.
    for (int tag = 221; tag <= 237; ++tag) {
        const MaintenanceStatements built = TableMaintenanceSQL(3, tag, tables, "SCOTT");
        EXPECT_TRUE(built.sql.isEmpty() && built.titleKey.isEmpty() && built.runFirst.isEmpty()) << tag;
    }
    for (int tag = 151; tag <= 166; ++tag) {
        // The list is handed over filled, so an empty result cannot come from there being no
        // indexes to work on.
        const MaintenanceStatements built = DatabaseMaintenanceSQL(3, tag, "SCOTT", tables);
        EXPECT_TRUE(built.sql.isEmpty() && built.titleKey.isEmpty() && built.runFirst.isEmpty()) << tag;
    }
}
