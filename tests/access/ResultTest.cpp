/*
 * Runs scripted driver replies through SQLResult and compares the rows, dictionaries, raw table
 * rows and field names that come out, then checks the type and path rules of SQLDatasetField
 * directly. The result tests build a ScriptedReply, wrap it in a ScriptedResult and give that to
 * SQLResult, or let a ScriptedConnection do so, which means no real database is needed. Fetching
 * uses rows up: a result that has reached its end answers with an invalid QVariant or a count of
 * 0, and a check that needs the rows again has to build a new result.
 */
#include "access/SQLDatasetField.h"
#include "access/SQLResult.h"
#include "access/UniversalDbDataType.h"
#include "platform/NullValue.h"
#include "support/access/ScriptedSocket.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Server type 3 is what the field tests below use for Oracle. The callers pass the same 3 to
// initWithDBResultServerType, so the driver result and the SQLResult agree on how type ids are
// read.
std::shared_ptr<ScriptedResult> resultOf(const ScriptedReply &reply)
{
    return std::make_shared<ScriptedResult>(reply, 3);
}

// Row i holds the text of i, so numbered(3) gives "0", "1", "2". A row's value is its position,
// which lets a test notice rows that are lost, repeated or out of order.
ScriptedReply numbered(int count)
{
    ScriptedReply r;
    r.columns = {"N"};
    r.typeIds = {3};
    for (int i = 0; i < count; ++i)
        r.rows << QList<ScriptedValue>{QByteArray::number(i)};
    return r;
}

} // namespace

TEST(SQLResult, RowsAsArraysAndDictionariesConvertedByType)
{
    ScriptedReply reply;
    reply.columns = {"EMP.ID", "EMP.NAME", "EMP.SALARY", "EMP.PHOTO", "EMP.NOTE"};
    reply.typeIds = {3, 1, 2, 23, 1};
    // The two rows set null against empty. std::nullopt stands for a database null, in NOTE of the
    // first row and SALARY of the second, while the empty NAME and PHOTO of the second row are
    // real values of length zero.
    reply.rows = {
        {QByteArray("7"), QByteArray("Zoë"), QByteArray("1234.50"), QByteArray("\x01\xff", 2), std::nullopt},
        {QByteArray("8"), QByteArray(""), std::nullopt, QByteArray(), QByteArray("x")}};
    auto result = SQLResult::initWithDBResultServerType(resultOf(reply), 3);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->numOfFields(), 5u);

    const QVariantList first = result->fetchRowAsArray().toList();
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0], QVariant(qlonglong(7)));
    EXPECT_EQ(first[1], QString::fromUtf8("Zoë"));
    EXPECT_EQ(first[2], QString("1234.50")); // decimals stay text
    EXPECT_EQ(first[3], QByteArray("\x01\xff", 2));
    EXPECT_TRUE(IsNullValue(first[4]));

    const QVariantMap second = result->fetchRowAsDictionary().toMap();
    // QMap sorts its keys, so they come back in alphabetical order and not in the column order of
    // the reply.
    EXPECT_EQ(second.keys(), (QStringList{"EMP.ID", "EMP.NAME", "EMP.NOTE", "EMP.PHOTO", "EMP.SALARY"}));
    // Within one row the empty name must stay an empty string while the missing salary becomes the
    // null value. Mixing the two up would change what the user sees as data.
    EXPECT_EQ(second["EMP.NAME"], QString(""));
    EXPECT_TRUE(IsNullValue(second["EMP.SALARY"]));
    EXPECT_EQ(second["EMP.PHOTO"], QByteArray());
    // Both rows are used up by now, one as an array and one as a dictionary, since the two kinds
    // of fetch move the same position forward.
    EXPECT_FALSE(result->fetchRowAsArray().isValid());
    EXPECT_EQ(result->numOfRows(), 2u);
}

TEST(SQLResult, BatchesOfAHundred)
{
    auto result = SQLResult::initWithDBResultServerType(resultOf(numbered(250)), 3);
    ASSERT_TRUE(result);
    QList<qsizetype> sizes;
    // Runs on across the batches instead of starting again in each one, so a row skipped or read
    // twice at a batch boundary fails the comparison. EXPECT_EQ evaluates its arguments once, so
    // the increment happens once per row.
    qlonglong expected = 0;
    for (QVariant batch = result->fetchRowsAsArrays(100); batch.isValid();
         batch = result->fetchRowsAsArrays(100)) {
        sizes << batch.toList().size();
        for (const QVariant &row : batch.toList())
            EXPECT_EQ(row.toList().value(0), QVariant(expected++));
    }
    // 250 rows give two full batches and a rest of 50. The fourth call finds nothing and returns
    // an invalid QVariant, which ends the loop.
    EXPECT_EQ(sizes, (QList<qsizetype>{100, 100, 50}));

    auto dictionaries = SQLResult::initWithDBResultServerType(resultOf(numbered(3)), 3);
    const QVariantList rows = dictionaries->fetchRowsAsDictionaries(100).toList();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].toMap().value("N"), QVariant(qlonglong(2)));
    // The three rows all fitted into the first batch. What follows is an invalid value and not an
    // empty list, so isValid() is the test for the end.
    EXPECT_FALSE(dictionaries->fetchRowsAsDictionaries(100).isValid());
}

TEST(SQLResult, DuplicateNamesBecomeUnique)
{
    ScriptedReply reply;
    // The last column is already called what the second ID will be renamed to. The repeats of ID
    // become ID(2) and ID(3), then the column that really is named ID(2) collides with the new
    // name and gets a suffix of its own, ID(2)(2).
    reply.columns = {"ID", "NAME", "ID", "ID", "ID(2)"};
    reply.rows = {{QByteArray("1"), QByteArray("a"), QByteArray("2"), QByteArray("3"), QByteArray("4")}};
    auto result = SQLResult::initWithDBResultServerType(resultOf(reply), 3);
    QStringList names;
    for (const SQLDatasetField &f : result->fetchFields())
        names << f.getComposedName();
    EXPECT_EQ(names, (QStringList{"ID", "NAME", "ID(2)", "ID(3)", "ID(2)(2)"}));
    EXPECT_EQ(result->fetchFields()[2].name(), "ID(2)");
    const QVariantMap row = result->fetchRowAsDictionary().toMap();
    // Column names are the dictionary keys, so five entries show that no column has overwritten
    // another.
    EXPECT_EQ(row.size(), 5);
    EXPECT_EQ(row["ID"], "1");
    EXPECT_EQ(row["ID(2)"], "2");
    EXPECT_EQ(row["ID(3)"], "3");
    EXPECT_EQ(row["ID(2)(2)"], "4");
}

TEST(SQLResult, RawBatchesIntoTheCallersTable)
{
    auto result = SQLResult::initWithDBResultServerType(resultOf(numbered(5)), 3);
    tabu_table table;
    tabu_table_init_rows(&table, 1);
    // Fetches append to the table the caller set up with one value per row. Of five rows the first
    // call adds 3, the second adds the 2 that are left and the third adds none, leaving row_count
    // at 5 and the text "4" in the row at index 4.
    EXPECT_EQ(result->fetchRowsMaxCount(&table, 3), 3u);
    EXPECT_EQ(result->fetchRowsCount(&table, 3), 2u);
    EXPECT_EQ(result->fetchRowsMaxCount(&table, 3), 0u);
    EXPECT_EQ(table.row_count, 5u);
    EXPECT_STREQ(tabu_table_row(&table, 4)->values[0], "4");
    tabu_table_free(table);

    // A table of another width is refused instead of being filled wrongly.
    auto other = SQLResult::initWithDBResultServerType(resultOf(numbered(5)), 3);
    tabu_table wide;
    tabu_table_init_rows(&wide, 2);
    // A return of 0 also means that no rows are left, as in the third fetch above. The error flag
    // is what separates a refusal from the end, and it starts at 0 so that the 1 must come from
    // the call.
    char error = 0;
    EXPECT_EQ(other->fetchRowsMaxCountError(&wide, 10, &error), 0u);
    EXPECT_EQ(error, 1);
    tabu_table_free(wide);
}

TEST(SQLResult, EndsAndSourceTables)
{
    // A reply without columns is no result set, so the factory returns null and callers have to
    // check for it.
    ScriptedReply none;
    EXPECT_EQ(SQLResult::initWithDBResultServerType(resultOf(none), 3), nullptr);

    auto driver = resultOf(numbered(5));
    auto result = SQLResult::initWithDBResultServerType(driver, 3);
    // Ends the result while all five rows are still unread; the fetch after it behaves as if the
    // end had been reached.
    result->fetchIsOver();
    EXPECT_FALSE(result->fetchRowAsArray().isValid());

    ScriptedReply joined;
    // The table path keeps just the middle part of a three-part name, so HR.EMP.ID gives EMP. EMP
    // is named by two columns, but the set holds it once.
    joined.columns = {"HR.EMP.ID", "HR.DEPT.NAME", "HR.EMP.DEPT"};
    joined.sourceTables = 2;
    auto statistics = SQLResult::initWithDBResultServerType(resultOf(joined), 3);
    EXPECT_EQ(statistics->numberOfSourceTables(), 2u);
    const QSet<NonFlattenPath> tables = statistics->fetchTablesPathname();
    EXPECT_EQ(tables, (QSet<NonFlattenPath>{NonFlattenPath({"EMP"}), NonFlattenPath({"DEPT"})}));

    auto single = SQLResult::initWithDBResultServerType(resultOf(joined), 3);
    // The mode is set before any field is read. It overrides the two source tables of the reply
    // with 1, cuts HR.DEPT.NAME down to NAME and leaves no table paths.
    single->setEnablesSingleTableMode(true);
    EXPECT_EQ(single->numberOfSourceTables(), 1u);
    EXPECT_EQ(single->fetchFields()[1].getComposedName(), "NAME");
    EXPECT_TRUE(single->fetchTablesPathname().isEmpty());
}

TEST(SQLResult, ConnectionHandsOverOnlyRowReturningResults)
{
    auto server = std::make_shared<ScriptedServer>();
    // Two rows, so that one is still unread when the next statement runs. With a single row the
    // last check would pass at the ordinary end of the rows and prove nothing.
    ScriptedReply rows = numbered(2);
    server->script("select n from t", rows);
    ScriptedConnection connection(server);
    connection.setAbsentOfBinaryData(true);
    ASSERT_TRUE(connection.connect());
    EXPECT_EQ(connection.queryString("delete from t"), nullptr);
    std::unique_ptr<SQLResult> result = connection.queryString("select n from t");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fetchRowAsArray().toList(), QVariantList{qlonglong(0)});
    // The next statement invalidates the driver result: the rest of the rows are gone.
    connection.queryString("commit");
    EXPECT_FALSE(result->fetchRowAsArray().isValid());
}

TEST(UniversalTypes, OracleIdsCodesAndNames)
{
    struct Case
    {
        uint32_t id;
        UniversalDbDataType code;
        const char *name;
        int format;
    };
    // Neither the name nor the id identifies a type by itself. Ids 232 and 188 share code 11,
    // while codes 29 and 30 are both named VARCHAR2. The name UNKNOWN does not imply code -1
    // either: id 108 has code 44 and id 190 has code 17, each with its own format.
    const Case cases[] = {
        {187, 10, "TIMESTAMP", 4},
        {232, 11, "TIMESTAMP WITH LOCAL TIME ZONE", 4},
        {188, 11, "TIMESTAMP WITH LOCAL TIME ZONE", 4},
        {186, 12, "TIMESTAMP WITH TIME ZONE", 4},
        {108, 44, "UNKNOWN", 0},
        {2, 9, "DECIMAL", 3},
        {3, 3, "INTEGER", 3},
        {68, 3, "INTEGER", 3},
        {100, 6, "FLOAT", 3},
        {101, 7, "DOUBLE PRECISION", 3},
        {12, 13, "DATE", 4},
        {96, 29, "VARCHAR2", 2},
        {1, 30, "VARCHAR2", 2},
        {112, 34, "CLOB", 2},
        {24, 37, "BLOB", 0},
        {113, 41, "BLOB", 0},
        {114, 43, "BFILE", 0},
        {190, 17, "UNKNOWN", -1},
        {9999, -1, "UNKNOWN", 1},
    };
    for (const Case &c : cases) {
        const SQLDatasetField field(c.id, 3, false);
        EXPECT_EQ(field.typeEnum(), c.code) << c.id;
        EXPECT_EQ(field.getType(), QString(c.name)) << c.id;
        EXPECT_EQ(UDDT_FormatForType(c.code), c.format) << c.id;
    }
    // Id 1 is VARCHAR2 for server type 3, but with type 50 it has no meaning. The name is then
    // empty, unlike the UNKNOWN given for id 9999 above.
    const SQLDatasetField other(1, 50, false);
    EXPECT_EQ(other.typeEnum(), -1);
    EXPECT_EQ(other.getType(), "");
    EXPECT_EQ(UDDT_DescribeMySQLType(3), "unknown");
    EXPECT_EQ(UDDT_DescribeSQLiteType(3), "UNKNOWN");
    EXPECT_TRUE(SQLDatasetField(112, 3, false).typeIsOracleCLOB());
    EXPECT_FALSE(SQLDatasetField(112, 1, false).typeIsOracleCLOB());
}

TEST(SQLDatasetField, PathsAndUpdateNames)
{
    SQLContext oracle;
    oracle.setServerType(3);
    SQLDatasetField field(1, 3, false);
    field.setPathname(NonFlattenPath({"HR", "EMPLOYEES", "NAME"}));
    EXPECT_EQ(field.tableName(), "EMPLOYEES");
    EXPECT_EQ(field.getComposedName(), "HR.EMPLOYEES.NAME");
    EXPECT_EQ(field.getUpdatePathUsingConnection(&oracle), "\"HR\".\"EMPLOYEES\".\"NAME\"");

    // The column is shown as N but comes from SCOTT.EMP.ENAME. The source path uses all three
    // source parts, whereas the update path is the quoted source column alone, neither the alias
    // nor a qualified name.
    SQLDatasetField alias(1, 3, false);
    alias.setPathname(NonFlattenPath({"N"}));
    alias.setOriginalTableAndName("EMP", "ENAME");
    alias.setOriginalTableScope("SCOTT");
    EXPECT_EQ(alias.mostPossibleSourcePath(), NonFlattenPath({"SCOTT", "EMP", "ENAME"}));
    EXPECT_EQ(alias.getUpdatePathUsingConnection(&oracle), "\"ENAME\"");

    const SQLDatasetField plain;
    // A default field has a path of one empty part, which is not the same as a path without parts.
    EXPECT_EQ(plain.pathname(), NonFlattenPath({""}));
    EXPECT_EQ(plain.getTypeIDOfAPI(), 0xffffffffu);
}
