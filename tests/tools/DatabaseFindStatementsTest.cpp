// The find window's statements as texts for every server family, and the SQLite ones run on a real
// SQLite database.

#include "tools/DatabaseFindStatements.h"
#include "access/SQLContext.h"
#include "access/SQLEscapeMethods.h"
#include "platform/StringEncoding.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace DatabaseFind;

namespace {

// A context of the server type whose literals double their quotes (the only escaping this
// program's connections carry).
class QuotingContext : public SQLContextStub
{
public:
    // Stands in for a connection without opening one: the statement functions read the server
    // type, the version and the escaping from it.
    QuotingContext(int type, int serverVersion)
    {
        setServerType(type);
        version = serverVersion;
        setEncoding(kStringEncodingUTF8);
        // The same escaper serves each server type here. It leaves backslashes alone, so the typed
        // text 50\% arrives in the literal as '50\%'.
        m_escapeMethods = std::make_shared<OracleEscapeMethods>();
    }
};

// The statement functions get a pointer to the context held here, so a Server has to live until
// its statement has been built.
struct Server
{
    QuotingContext context;
    Server(int type, int version) : context(type, version) {}
};

struct ConditionCase
{
    // The numbers used are 1 and 6 for MySQL and MariaDB, 2 for PostgreSQL, 3 for Oracle, 4 for
    // SQLite and 5 for SQL Server. The last case takes 7, for which no condition is built.
    int type;
    // One packed number whose scale differs by family: 112040 belongs to Oracle and 3040000 to
    // SQLite, so versions compare only within a family.
    int version;
    Field field;
    // False stands for a view, whose columns may come without a type; such a column is searched as
    // text.
    bool table;
    QString text;
    int mode;
    bool ignoreCase;
    // Makes a difference only in the PostgreSQL date cases: the same search for 2024 gives a
    // condition with it and none without it.
    bool pgDateCast;
    // Compared to the last character, blanks included: a plain LIKE ends in a blank, while one
    // with an escape clause, a number comparison and a regular expression do not.
    QString expected;
};

} // namespace

// A condition comes from the quoted column name, the class of its type and the search mode. The
// type is cut at its first bracket before the class is looked up, so TIMESTAMP(6) WITH TIME ZONE
// counts as TIMESTAMP and int(11) unsigned as int.
TEST(DatabaseFindStatements, ConditionPerFamilyKindAndMode)
{
    // A number column is compared by value whatever the LIKE mode, and only if the text is a
    // plainly written number: 12 gives "SAL" = 12, while 12a and 0123 leave the column out. The
    // escape clause appears only when the text holds a backslash and the server knows the clause.
    const ConditionCase cases[] = {
        // Oracle: text, numbers by value, dates through their text, the type cut before "(".
        {3, 112040, {"ENAME", "VARCHAR2"}, true, "SMI", kContains, false, false, "\"ENAME\" like '%SMI%' "},
        {3, 112040, {"ENAME", "VARCHAR2"}, true, "SMI", kStartsWith, false, false, "\"ENAME\" like 'SMI%' "},
        {3, 112040, {"ENAME", "VARCHAR2"}, true, "SMI", kWholeValue, false, false, "\"ENAME\" like 'SMI' "},
        {3,
         112040,
         {"ENAME", "VARCHAR2"},
         true,
         "S.I",
         kRegularExpression,
         false,
         false,
         "regexp_like (\"ENAME\", 'S.I')"},
        {3, 112040, {"SAL", "NUMBER"}, true, "12", kContains, false, false, "\"SAL\" = 12"},
        {3,
         112040,
         {"SAL", "NUMBER"},
         true,
         "12",
         kRegularExpression,
         false,
         false,
         "regexp_like (\"SAL\", '12')"},
        {3, 112040, {"SAL", "NUMBER"}, true, "12a", kContains, false, false, ""},
        {3, 112040, {"SAL", "NUMBER"}, true, "0123", kContains, false, false, ""},
        {3, 112040, {"SAL", "NUMBER"}, true, "", kWholeValue, false, false, ""},
        {3,
         112040,
         {"T", "TIMESTAMP(6) WITH TIME ZONE"},
         true,
         "2024",
         kContains,
         false,
         false,
         "\"T\" like '%2024%' "},
        {3, 112040, {"I", "INTERVAL DAY(2) TO SECOND(6)"}, true, "1", kContains, false, false, ""},
        {3, 112040, {"B", "BLOB"}, true, "1", kContains, false, false, ""},
        {3, 112040, {"V", ""}, false, "1", kContains, false, false, "\"V\" like '%1%' "},
        // The text reaches the statement as a literal, quotes doubled; % and _ are LIKE's wildcards
        // and a backslash in the text escapes them.
        {3,
         112040,
         {"ENAME", "VARCHAR2"},
         true,
         "O'Brien",
         kContains,
         false,
         false,
         "\"ENAME\" like '%O''Brien%' "},
        {3,
         112040,
         {"ENAME", "VARCHAR2"},
         true,
         "'; DROP TABLE EMP; --",
         kWholeValue,
         false,
         false,
         "\"ENAME\" like '''; DROP TABLE EMP; --' "},
        {3, 112040, {"ENAME", "VARCHAR2"}, true, "50%", kWholeValue, false, false, "\"ENAME\" like '50%' "},
        {3,
         112040,
         {"ENAME", "VARCHAR2"},
         true,
         "S_LES",
         kStartsWith,
         false,
         false,
         "\"ENAME\" like 'S_LES%' "},
        {3,
         112040,
         {"ENAME", "VARCHAR2"},
         true,
         "50\\%",
         kWholeValue,
         false,
         false,
         "\"ENAME\" like '50\\%' escape '\\'"},
        {3,
         112040,
         {"ENAME", "VARCHAR2"},
         true,
         "a\\_b",
         kContains,
         false,
         false,
         "\"ENAME\" like '%a\\_b%' escape '\\'"},
        {3, 112040, {"NA\"ME", "CHAR"}, true, "x", kContains, false, false, "\"NA\"\"ME\" like '%x%' "},
        // MySQL and MariaDB: quoted names, unknown types as text, regexp on every column.
        {1, 80000, {"na`me x", "varchar(20)"}, true, "x", kContains, false, false, "`na``me x` like '%x%' "},
        {6, 100500, {"n", "int(11) unsigned"}, true, "12", kWholeValue, false, false, "`n` = 12"},
        {1, 80000, {"j", "json"}, true, "x", kContains, false, false, "`j` like '%x%' "},
        {1, 80000, {"n", "int"}, true, "^1", kRegularExpression, false, false, "`n` regexp '^1'"},
        // PostgreSQL: ilike and ~* ignoring case, dates only with the cast, numbers never by pattern.
        {2, 90600, {"name", "varchar"}, true, "ab", kContains, true, false, "\"name\" ilike '%ab%' "},
        {2, 90600, {"name", "varchar"}, true, "ab", kRegularExpression, true, false, "\"name\" ~* 'ab'"},
        {2, 90600, {"name", "text"}, true, "ab", kRegularExpression, false, false, "\"name\" ~ 'ab'"},
        {2, 90600, {"n", "int4"}, true, "1", kRegularExpression, false, false, ""},
        {2, 90600, {"d", "date"}, true, "2024", kContains, false, false, ""},
        {2, 90600, {"d", "date"}, true, "2024", kContains, false, true, "\"d\" like '%2024%' "},
        {2, 90600, {"v", ""}, false, "a", kRegularExpression, false, false, "\"v\" ~ 'a'"},
        // SQLite: no regular expressions, no escape clause before 3.1 (the text then stands as typed).
        {4, 3040000, {"c", "text"}, true, "a", kRegularExpression, false, false, ""},
        {4, 3040000, {"c", "whatever"}, true, "a", kContains, false, false, "\"c\" like '%a%' "},
        {4, 3000000, {"c", "text"}, true, "5%", kContains, false, false, "\"c\" like '%5%%' "},
        {4, 3000000, {"c", "text"}, true, "a\\_b", kContains, false, false, "\"c\" like '%a\\_b%' "},
        {4,
         3040000,
         {"c", "text"},
         true,
         "a\\_b",
         kContains,
         false,
         false,
         "\"c\" like '%a\\_b%' escape '\\'"},
        // SQL Server: bracketed names, unknown types and regular expressions left out.
        {5, 13000000, {"a]b c", "nvarchar"}, true, "x", kContains, false, false, "[a]]b c] like '%x%' "},
        {5, 13000000, {"g", "geography"}, true, "x", kContains, false, false, ""},
        {5, 13000000, {"c", "varchar"}, true, "x", kRegularExpression, false, false, ""},
        {7, 1, {"c", "varchar"}, true, "x", kContains, false, false, ""},
    };
    for (const ConditionCase &c : cases) {
        Server server(c.type, c.version);
        // The schema S appears in none of the expected texts: it belongs to the whole statement,
        // not to the condition of one column.
        const Search search{"S", c.text, c.mode, c.ignoreCase, c.pgDateCast};
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(FieldCondition(c.field, c.table, search, CompatibleDataTypes(c.type), &server.context)
                      .toStdString(),
                  c.expected.toStdString())
            << c.type << " " << c.field.name.toStdString() << " " << c.text.toStdString() << " mode "
            << c.mode;
    }
}

TEST(DatabaseFindStatements, StatementJoinsConditionsAndLeavesOutUnsearchableTables)
{
    Server oracle(3, 112040);
    const TypeClasses classes = CompatibleDataTypes(3);
    // The text 7 suits a number and a text column alike, so EMPNO and ENAME each give a condition.
    const Search search{"DEMO", "7", kContains, false, false};
    // PHOTO stands between the two searchable columns to show that a column left out leaves no
    // stray "or" behind.
    const Object emp{"EMP", false, {{"EMPNO", "NUMBER"}, {"PHOTO", "BLOB"}, {"ENAME", "VARCHAR2"}}};
    EXPECT_EQ(ObjectStatement(emp, false, search, classes, &oracle.context),
              "select count(*) from \"DEMO\".\"EMP\" where \"EMPNO\" = 7 or \"ENAME\" like '%7%' ");
    // The flag changes only the select list; the count and the rows shown share one where clause.
    EXPECT_EQ(ObjectStatement(emp, true, search, classes, &oracle.context),
              "select * from \"DEMO\".\"EMP\" where \"EMPNO\" = 7 or \"ENAME\" like '%7%' ");
    const Object blobs{"B", false, {{"PHOTO", "BLOB"}}};
    // With no condition to put after where, the whole statement is empty. A select without a where
    // clause would count each row of the table as a match, so callers have to skip an empty text.
    EXPECT_EQ(ObjectStatement(blobs, false, search, classes, &oracle.context), "");
    EXPECT_EQ(ObjectStatement({"NOCOLS", true, {}}, false, search, classes, &oracle.context), "");
    Server mysql(1, 80000);
    // A backtick inside a name is doubled before the closing one is added, so a name ending in one
    // ends in three. The fields of the search not given here keep their defaults.
    EXPECT_EQ(ObjectStatement({"my t`", false, {{"a", "text"}}}, false, {"s b", "x", kWholeValue},
                              CompatibleDataTypes(1), &mysql.context),
              "select count(*) from `s b`.`my t``` where `a` like 'x' ");
}

TEST(DatabaseFindStatements, WindowOffersByServerAndVersion)
{
    struct Case
    {
        int type;
        int version;
        bool regularExpression;
        bool caseBox;
        // In these cases only SQLite 3 starts with the box checked, which fits its LIKE: it
        // ignores the case of ASCII letters unless told otherwise.
        bool checked;
        // Counted with case ignored. PostgreSQL shows the box yet needs no statement, because its
        // conditions switch to ilike and ~* instead.
        int sessionStatements;
    } cases[] = {
        {3, 90200, false, false, false, 0},    {3, 100100, true, false, false, 0},
        {3, 102000, true, true, false, 2},     {2, 90600, true, true, false, 0},
        {4, 2080000, false, false, false, 0},  {4, 3040000, false, true, true, 1},
        {5, 13000000, false, false, false, 0}, {1, 80000, true, false, false, 0},
    };
    // The three Oracle versions mark two separate steps: 100100 brings regular expressions, and
    // 102000 adds the case box with its two session statements.
    for (const Case &c : cases) {
        Server server(c.type, c.version);
        EXPECT_EQ(OffersRegularExpression(&server.context), c.regularExpression)
            << c.type << " " << c.version;
        EXPECT_EQ(ShowsCaseBox(&server.context), c.caseBox) << c.type << " " << c.version;
        EXPECT_EQ(ChecksCaseBoxAtStart(&server.context), c.checked) << c.type << " " << c.version;
        EXPECT_EQ(SessionStatements(&server.context, true).size(), c.sessionStatements) << c.type;
    }
    Server oracle(3, 112040);
    // The order of the list is checked as well as its texts.
    EXPECT_EQ(
        SessionStatements(&oracle.context, true),
        QStringList({"alter session set NLS_COMP = LINGUISTIC", "alter session set NLS_SORT = BINARY_CI"}));
    // Turning the option off takes a statement too, because a setting made for an earlier search
    // would still hold in the session.
    EXPECT_EQ(SessionStatements(&oracle.context, false).last(), "alter session set NLS_SORT = BINARY");
    Server sqlite(4, 3040000);
    EXPECT_EQ(SessionStatements(&sqlite.context, true), QStringList({"PRAGMA case_sensitive_like = off"}));
    EXPECT_EQ(SessionStatements(&sqlite.context, false), QStringList({"PRAGMA case_sensitive_like = on"}));
    // The note is tied to the escape clause. It stays hidden for a SQLite too old to have one, and
    // for regular expressions, where a backslash belongs to the pattern.
    Server oldSqlite(4, 3000000);
    EXPECT_FALSE(ShowsEscapeNote(&oldSqlite.context, kContains));
    EXPECT_TRUE(ShowsEscapeNote(&oracle.context, kContains));
    EXPECT_FALSE(ShowsEscapeNote(&oracle.context, kRegularExpression));
}

// Most versions come in pairs on either side of a change: PostgreSQL 70300 reads pg_class where
// 70400 reads information_schema, and SQL Server 8000000 reads sysobjects where 9000000 reads
// sys.objects.
TEST(DatabaseFindStatements, CatalogueStatementsByVersion)
{
    struct Case
    {
        int type;
        int version;
        const char *tablesPart; // a text the tables statement holds
        const char *viewsPart;
    } cases[] = {
        {3, 90200, "LEFT JOIN SYS.ALL_TAB_COLUMNS c ON", "SUBOBJECT_NAME IS NULL ORDER BY OBJECT_NAME"},
        {3, 100100, "WHERE t.OWNER = 'S' ORDER BY t.TABLE_NAME, c.COLUMN_ID",
         "NOT IN ( SELECT PURGE_OBJECT FROM RECYCLEBIN )"},
        {2, 70400, "information_schema.columns AS c", "pg_views WHERE schemaname = 'S'"},
        {2, 70300, "FROM pg_class c JOIN pg_attribute", "pg_views"},
        {4, 3040000, "FROM 'S'.sqlite_master WHERE type = 'table'",
         "FROM 'S'.sqlite_master WHERE type = 'view'"},
        {5, 9000000, "FROM sys.objects o", "FROM sys.all_views v"},
        {5, 8000000, "FROM sysobjects o", "AND o.type = 'V'"},
        {1, 50000, "", "SHOW FULL TABLES WHERE Table_Type = 'VIEW'"},
    };
    for (const Case &c : cases) {
        Server server(c.type, c.version);
        // Only the part that tells the versions apart is looked for, so the rest of a long
        // statement may change without breaking this test.
        EXPECT_TRUE(TablesStatement(&server.context, "S").contains(c.tablesPart))
            << c.type << " " << c.version;
        EXPECT_TRUE(ViewsStatement(&server.context, "S").contains(c.viewsPart)) << c.type << " " << c.version;
    }
    Server mysql4(1, 40100), mysql5(1, 50000), sqlite2(4, 2080000), sqlite3(4, 3040000), oracle(3, 112040);
    // MySQL 40100 gets the plain list and no views statement. From 50000 on, SHOW TABLES would
    // list views as well, so the Table_Type filter keeps them out.
    EXPECT_EQ(TableNamesStatement(&mysql4.context, true), "SHOW TABLES");
    EXPECT_EQ(ViewsStatement(&mysql4.context, "S"), "");
    EXPECT_EQ(TableNamesStatement(&mysql5.context, true), "SHOW FULL TABLES WHERE Table_Type != 'VIEW'");
    EXPECT_EQ(ColumnsStatement(&mysql5.context, "s", "t`1"), "show columns from `s`.`t``1`");
    EXPECT_EQ(ViewColumnsStatement(&sqlite2.context, "main", "v"), "PRAGMA table_info('v')");
    EXPECT_EQ(ViewColumnsStatement(&sqlite3.context, "main", "v"), "PRAGMA 'main'.table_info('v')");
    // Owner and view are literals here, not quoted names, so the single quote in O'S is doubled.
    EXPECT_EQ(
        ViewColumnsStatement(&oracle.context, "O'S", "V"),
        "SELECT COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS WHERE OWNER = 'O''S' AND TABLE_NAME = 'V' ORDER BY COLUMN_ID");
}

// Each row carries an object name, a column and a type. The two rows for A become one object with
// fields X and Y in the order they came.
TEST(DatabaseFindStatements, GroupsCatalogueRows)
{
    // An invalid QVariant plays the database null that a left join gives for a table without
    // columns.
    const QVariant null;
    const QList<QVariantList> rows = {
        {"A", "X", "NUMBER"},
        {"A", "Y", "VARCHAR2"},
        {"EMPTY", null, null},
        {"B", "Z", "DATE"},
    };
    // EMPTY has no column to search and is dropped, so four rows give two tables.
    const QList<Object> tables = GroupRows(rows, false);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0], (Object{"A", false, {{"X", "NUMBER"}, {"Y", "VARCHAR2"}}}));
    EXPECT_EQ(tables[1], (Object{"B", false, {{"Z", "DATE"}}}));
    // With the view flag set, the same kind of row is kept: V1 stays in the list with no fields.
    const QList<Object> views = GroupRows({{"V1", null, null}, {"V2", "c", "int"}}, true);
    ASSERT_EQ(views.size(), 2);
    EXPECT_TRUE(views[0].fields.isEmpty());
    EXPECT_EQ(views[1].fields.size(), 1);
}

namespace {

// Owns a database in memory that vanishes when the handle is closed, so each test starts with an
// empty one.
struct Sqlite
{
    sqlite3 *db = nullptr;
    Sqlite() { sqlite3_open(":memory:", &db); }
    ~Sqlite() { sqlite3_close(db); }
    void exec(const QString &sql)
    {
        ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.toStdString() << sqlite3_errmsg(db);
    }
    // Gives the first column of the first row, or -1 on failure, which no expected count can
    // equal. ADD_FAILURE records the error because ASSERT cannot be used in a function that
    // returns a value.
    long long count(const QString &sql)
    {
        sqlite3_stmt *statement = nullptr;
        // The temporary byte array lives until the whole call has ended, and -1 lets SQLite read
        // up to the closing zero.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
            return -1;
        }
        long long n = -1;
        if (sqlite3_step(statement) == SQLITE_ROW)
            n = sqlite3_column_int64(statement, 0);
        // A statement left unfinalized would make sqlite3_close refuse to close the database.
        sqlite3_finalize(statement);
        return n;
    }
};

} // namespace

// The statements run on SQLite itself: what they count is what a user looked for.
TEST(DatabaseFindStatements, SQLiteCountsWhatTheTextSays)
{
    Sqlite db;
    db.exec("create table T (name text, n integer)");
    // The number 12 sits beside a_b, whose name holds no digits, so the search for 12 can match by
    // value only.
    db.exec("insert into T values ('50%', 1), ('500', 2), ('a_b', 12), ('axb', 3), ('O''Brien', 4), "
            "('x\\y', 5), ('''; DROP TABLE EMP; --', 6), ('ABC', 7)");
    Server server(4, 3040000);
    const TypeClasses classes = CompatibleDataTypes(4);
    const Object table{"T", false, {{"name", "text"}, {"n", "integer"}}};
    struct Case
    {
        QString text;
        int mode;
        bool ignoreCase;
        long long expected;
    } cases[] = {
        // % and _ are wildcards; a backslash before one (or before itself) finds it as it stands.
        {"50%", kWholeValue, false, 2},
        {"50\\%", kWholeValue, false, 1},
        {"%", kContains, false, 8},
        {"\\%", kContains, false, 1},
        {"_", kContains, false, 8},
        {"\\_", kContains, false, 1},
        {"a_b", kWholeValue, false, 2},
        {"a\\_b", kWholeValue, false, 1},
        {"O'Brien", kWholeValue, false, 1},
        {"x\\\\y", kContains, false, 1},
        {"'; DROP TABLE EMP; --", kWholeValue, false, 1},
        {"12", kContains, false, 1},
        {"abc", kWholeValue, true, 1},
        {"abc", kWholeValue, false, 0},
        {"5", kStartsWith, false, 3}, // 50%, 500 and the number 5
    };
    for (const Case &c : cases) {
        // Needed even before the first case: SQLite's own default ignores case, and abc would then
        // find ABC where 0 is expected.
        for (const QString &statement : SessionStatements(&server.context, c.ignoreCase))
            db.exec(statement);
        // main is SQLite's name for the database opened first.
        const QString sql =
            ObjectStatement(table, false, {"main", c.text, c.mode, c.ignoreCase}, classes, &server.context);
        EXPECT_EQ(db.count(sql), c.expected) << sql.toStdString();
    }
    EXPECT_EQ(db.count("select count(*) from T"), 8);
}

// SQLite lists its tables with their CREATE texts: the query analyser reads the columns from them,
// and the statements built from those columns count on SQLite itself.
TEST(DatabaseFindStatements, SQLiteTablesComeFromTheirCreateTexts)
{
    Sqlite db;
    // The name with a blank needs quoting in the statements built later, and varchar(40) has a
    // length that must be cut off when the columns are read.
    db.exec("create table \"Order Lines\" (id integer primary key, note varchar(40), price real, "
            "made date)");
    db.exec("create table plain (a, b text)");
    // The view is there to be left out: if the tables statement returned it, the count of three
    // tables below would be wrong.
    db.exec("create view v as select note from \"Order Lines\"");
    db.exec("insert into \"Order Lines\" values (1, 'red box', 2.5, '2024-01-01'), "
            "(2, 'blue box', 3, '2024-02-01'), (3, 'red cup', 1, '2024-03-01')");
    db.exec("insert into plain values ('red', 'box')");
    Server server(4, 3040000);
    QList<QVariantList> rows;
    {
        sqlite3_stmt *statement = nullptr;
        // Kept in a variable so that the pointer passed to prepare stays valid.
        const QByteArray sql = TablesStatement(&server.context, "main").toUtf8();
        ASSERT_EQ(sqlite3_prepare_v2(db.db, sql.constData(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db.db);
        // SQLite may free a column's text at the next step, so fromUtf8 copies it within the loop.
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.append(
                {QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))),
                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)))});
        sqlite3_finalize(statement);
    }
    rows.append({QString("broken"), QString("create table broken (")}); // text the analyser cannot read
    // A row without a CREATE text is dropped, while the unreadable one stays as a table with no
    // fields: four rows give three tables.
    rows.append({QString("nosql"), QVariant()});
    const QList<Object> tables = SQLiteTables(rows);
    ASSERT_EQ(tables.size(), 3);
    EXPECT_EQ(tables[0],
              (Object{"Order Lines",
                      false,
                      {{"id", "integer"}, {"note", "varchar"}, {"price", "real"}, {"made", "date"}}}));
    EXPECT_EQ(tables[1].name, "plain");
    EXPECT_EQ(tables[1].fields.size(), 2);
    EXPECT_EQ(tables[2], (Object{"broken", false, {}}));

    const TypeClasses classes = CompatibleDataTypes(4);
    // No session statement is sent here, so SQLite's default for case applies; the data and the
    // searched texts are both in lower case, and the counts do not depend on it.
    const auto count = [&](const Object &table, const QString &text) {
        return db.count(
            ObjectStatement(table, false, {"main", text, kContains, false}, classes, &server.context));
    };
    EXPECT_EQ(count(tables[0], "red"), 2) << "varchar and date are in no SQLite class: searched as text";
    // The second row matches through its price. The third matches through its id and through
    // 2024-03-01, but is counted once because the conditions are joined with or.
    EXPECT_EQ(count(tables[0], "3"), 2) << "the price 3 by value, the id 3 and its date by text";
    EXPECT_EQ(count(tables[1], "red"), 1) << "an untyped column is searched as text on SQLite";
    EXPECT_TRUE(ObjectStatement(tables[2], false, {"main", "red", kContains, false}, classes, &server.context)
                    .isEmpty());
}

TEST(DatabaseFindStatements, DateCastProbeAndRefusedExpressions)
{
    const QVariant null;
    // Builds one row of the probe's result, keyed by the column names that DateCastFound reads.
    const auto row = [](const QVariant &type, const QVariant &schema, const QVariant &args,
                        const QVariant &proc) {
        return QVariantMap{
            {"source_typname", type}, {"source_schemaname", schema}, {"pronargs", args}, {"proname", proc}};
    };
    // One row has to meet four conditions together: type date, schema pg_catalog, one argument and
    // a function named text. It need not be the first row, and the argument count may arrive as a
    // number or as the text "1".
    const struct
    {
        QList<QVariantMap> rows;
        bool found;
    } probes[] = {
        {{row("date", "pg_catalog", 1, "text")}, true},
        {{row("int4", "pg_catalog", 1, "text"), row("date", "pg_catalog", "1", "text")}, true},
        {{row("date", "public", 1, "text")}, false},
        {{row("date", "pg_catalog", 2, "text")}, false},
        {{row("date", "pg_catalog", 1, null)}, false},
        {{row("date", "pg_catalog", 1, "date")}, false},
        {{}, false}, // the probe failed
    };
    for (const auto &probe : probes)
        EXPECT_EQ(DateCastFound(probe.rows), probe.found) << probe.rows.size();

    // Both the message and the mode decide. The same ORA-12725 text counts as a pattern error for
    // a regular expression but not for a contains search, and ORA-12724 counts in neither case
    // shown as one. PostgreSQL's error has no such code here and is known by its wording.
    const struct
    {
        QString error;
        int mode;
        bool pattern;
    } errors[] = {
        {"ORA-12725: unmatched parentheses in regular expression", kRegularExpression, true},
        {"ORA-12733: regular expression too long", kRegularExpression, true},
        {"ORA-12724: other", kRegularExpression, false},
        {"ORA-12725: unmatched parentheses in regular expression", kContains, false},
        {"ERROR:  invalid regular expression: parentheses () not balanced", kRegularExpression, true},
        {"ORA-00942: table or view does not exist", kRegularExpression, false},
    };
    for (const auto &e : errors)
        EXPECT_EQ(IsPatternError(e.error, e.mode), e.pattern) << e.error.toStdString();
}
