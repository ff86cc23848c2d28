// The grid's statements and row conditions, built without a server or a widget.

#include "grid/DatasetFilterManager.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "platform/NullValue.h"

#include <gtest/gtest.h>

namespace {

// The path has a single component equal to composedName, the name by which the helpers and cases
// below look fields up.
SQLDatasetField column(const QString &name, bool key, UniversalDbDataType type = 29)
{
    SQLDatasetField f(1, kServerTypeOracle, false);
    f.setPathname(NonFlattenPath({name}));
    f.composedName = name;
    f.primarykey = key;
    f.setTypeWithUDDTAndAPITypeID(type, 1);
    return f;
}

// A dataset whose fields hold one current row.
std::shared_ptr<SQLDataset> datasetWithRow(SQLConnection &c,
                                           const QList<QPair<SQLDatasetField, QVariant>> &row)
{
    std::shared_ptr<SQLDataset> d = SQLDataset::GetInstanceByContext(&c, nullptr, "select 1 from dual");
    QList<SQLDatasetField> fields;
    for (const auto &[f, v] : row)
        fields.append(f);
    // The fields must be in the dataset before the values are set, because the next loop finds
    // each one there by name.
    d->setFields(fields);
    // The value goes into oldvalue of the dataset's own field, which is where GetWhereString takes
    // the current row from.
    for (const auto &[f, v] : row)
        d->fieldNamed(f.composedName)->oldvalue = v;
    return d;
}

} // namespace

TEST(GridDataset, FactoryAnswersOracleOnly)
{
    // One connection of each type is enough, as the factories choose by server type. For MySQL
    // both return an empty pointer, so callers have to check the result.
    SQLConnection oracle(kServerTypeOracle), mysql(kServerTypeMySQL);
    EXPECT_TRUE(SQLDataset::GetInstanceByContext(&oracle, nullptr, "x"));
    EXPECT_FALSE(SQLDataset::GetInstanceByContext(&mysql, nullptr, "x"));
    EXPECT_TRUE(SQLExecuter::GetInstanceByContext(&oracle, "S", nullptr));
    EXPECT_FALSE(SQLExecuter::GetInstanceByContext(&mysql, "S", nullptr));

    std::shared_ptr<SQLDataset> d = SQLDataset::GetInstanceByContext(&oracle, nullptr, "x");
    d->setTablesname({NonFlattenPath({"S", "A"}), NonFlattenPath({"S", "B"})});
    // A count of 1 set after two table names does not lower the answer, which stays at 2.
    d->setNumSourceTablesInDataset(1);
    EXPECT_EQ(d->numberOfSourceTablesInDataset(), 2u);
    // With two source tables the path has one component, although each of the names set above has
    // two.
    EXPECT_EQ(d->tablePath().numComponents(), 1u);
}

TEST(GridDataset, WhereRules)
{
    SQLConnection c(kServerTypeOracle);
    struct Case
    {
        const char *name;
        QList<QPair<SQLDatasetField, QVariant>> row;
        // Both texts left empty mean one of two things: a row of one column expects no clause, and
        // a longer row has its terms worked out in the loop. A new case without a clause therefore
        // needs exactly one column.
        QString current; // GetWhereString
        QString forRow;  // GetWhereStringForRow with the same values
    } cases[] = {
        {"no key: every column, NULL as is null",
         {{column("A", false), QString("x")}, {column("B", false), KNullValue()}},
         "",
         ""},
        {"two keys among five: the keys only",
         {{column("K1", true), QString("1")},
          {column("A", false), QString("a")},
          {column("K2", true), QString("2")},
          {column("B", false), QString("b")},
          {column("C", false), QString("c")}},
         "",
         ""},
        {"ROWID addresses the row",
         {{column(OracleExtraColumn_ROWID, false), QString("AAAAB")}, {column("A", false), QString("a")}},
         "where ROWID='AAAAB'",
         "where ROWID='AAAAB'"},
        {"a NULL ROWID falls back to the columns",
         {{column(OracleExtraColumn_ROWID, false), KNullValue()}, {column("A", false), QString("a")}},
         "where \"A\"='a' ",
         "where \"A\"='a'"},
        {"quotes inside a value are doubled, a name keeps its case",
         {{column("Name", false), QString("it's")}},
         "where \"Name\"='it''s' ",
         "where \"Name\"='it''s'"},
        {"a quoted key value addresses the row alone",
         {{column("K", true), QString("a'b")}, {column("lower", false), QString("x")}},
         "where \"K\"='a''b' ",
         "where \"K\"='a''b'"},
        {"an empty text is NULL on Oracle: is null, never =''",
         {{column("A", false), QString("")}},
         "where \"A\" is null ",
         "where \"A\" is null"},
        {"only internal columns: no clause",
         {{column(OracleExtraColumn_ROWNUM, false), QString("1")}},
         "",
         ""},
    };
    for (Case &k : cases) {
        std::shared_ptr<SQLDataset> d = datasetWithRow(c, k.row);
        // GetWhereString reads the row held by the dataset, while GetWhereStringForRow gets it as
        // a map by column name. Feeding both the same values shows that they follow the same
        // rules.
        QVariantMap values;
        for (const auto &[f, v] : k.row)
            values.insert(f.composedName, v);
        const QString current = d->GetWhereString();
        const QString forRow = d->GetWhereStringForRow(values);
        // Literal texts are used where the clause has a single term, so term order cannot matter.
        // They include the blank that ends the current row's clause and is absent from the other
        // one.
        if (!k.current.isEmpty()) {
            EXPECT_EQ(current, k.current) << k.name;
            EXPECT_EQ(forRow, k.forRow) << k.name;
            continue;
        }
        if (k.row.size() == 1) {
            EXPECT_EQ(current, "") << k.name;
            EXPECT_EQ(forRow, "") << k.name;
            continue;
        }
        // Dictionary order is not fixed: compare the terms.
        QStringList expected;
        // One key column is enough to leave the other columns out: of K1, A, K2, B and C, the
        // clause names K1 and K2.
        bool keyed = false;
        for (const auto &[f, v] : k.row)
            keyed = keyed || f.primarykey;
        // The expected terms are built without doubling quotes, so a value with a quote belongs in
        // a case with literal texts.
        for (const auto &[f, v] : k.row)
            if (!keyed || f.primarykey)
                expected << (IsNullValue(v) ? QString("\"%1\" is null").arg(f.composedName)
                                            : QString("\"%1\"='%2'").arg(f.composedName, v.toString()));
        // The prefix is checked first because the code below cuts off its six characters blindly.
        ASSERT_TRUE(current.startsWith("where ")) << current.toStdString();
        EXPECT_TRUE(current.endsWith(' ')) << k.name;
        EXPECT_FALSE(forRow.endsWith(' ')) << k.name;
        // Trimming removes the closing blank, which would otherwise stick to the last term and
        // spoil the comparison. Splitting at the word and works as long as no value in the table
        // contains it with blanks around it.
        QStringList got = current.mid(6).trimmed().split(" and ");
        QStringList gotRow = forRow.mid(6).split(" and ");
        // All three lists are sorted, so they match whatever order the terms were written in.
        expected.sort();
        got.sort();
        gotRow.sort();
        EXPECT_EQ(got, expected) << k.name;
        EXPECT_EQ(gotRow, expected) << k.name;
    }
}

// A row just inserted is found by the cells the user typed: the server fills the others (a default, a
// trigger, the join of a view), so their empty texts would match no row. Its ROWID wins when it has one.
TEST(GridDataset, AnInsertedRowIsFoundByItsTypedCells)
{
    SQLConnection c(kServerTypeOracle);
    const struct
    {
        const char *name;
        bool rowid;
        QString where;
    } cases[] = {
        {"no ROWID: the typed cells, a typed empty one as is null", false,
         "where \"ENAME\"='NEW' and \"JOB\" is null"},
        {"the ROWID the INSERT returned", true, "where ROWID='AAAAB'"},
    };
    for (const auto &k : cases) {
        // JOB and LOC hold the same empty text. The edited flag alone separates them: JOB, marked
        // below, becomes is null, and LOC is left out of the clause.
        QList<QPair<SQLDatasetField, QVariant>> row{{column("ENAME", false), QString("NEW")},
                                                    {column("JOB", false), QString("")},
                                                    {column("LOC", false), QString("")}};
        // The typed cells stay marked in this case too, so the result shows that the ROWID
        // replaces them rather than being added to them.
        if (k.rowid)
            row.prepend({column(OracleExtraColumn_ROWID, false), QString("AAAAB")});
        std::shared_ptr<SQLDataset> d = datasetWithRow(c, row);
        d->fieldNamed("ENAME")->edited = true;
        d->fieldNamed("JOB")->edited = true;
        QVariantMap values;
        for (const auto &[f, v] : row)
            values.insert(f.composedName, v);
        // The values come from the map, but which of them count is decided by the edited flags on
        // the dataset's fields, so the flags must be set before this call.
        const QString where = d->GetWhereStringForInsertedRow(values);
        if (k.rowid) {
            EXPECT_EQ(where, k.where) << k.name;
            continue;
        }
        // The order of the terms is not relied on here either, so both texts are split and sorted
        // before comparing.
        QStringList terms = where.mid(6).split(" and ");
        QStringList expected = k.where.mid(6).split(" and ");
        terms.sort();
        expected.sort();
        EXPECT_TRUE(where.startsWith("where ")) << k.name;
        EXPECT_EQ(terms, expected) << k.name;
    }
}

// Told by its columns, a row of a MySQL or MariaDB server from 3.23 on is limited to one row; a key,
// or any other server, needs no limit.
TEST(GridDataset, ColumnRuleLimitsOneRowOnMySQLFamilyServersFromTheirVersion)
{
    const struct
    {
        // The version is one number with two digits each for minor and patch level: 3.23.0 is
        // 32300. The pair 32300 and 32299 checks both sides of the limit.
        int serverType;
        int32_t version;
        bool keyed, limited;
    } cases[] = {
        {kServerTypeMySQL, 50100, false, true},  {kServerTypeMySQL, 32300, false, true},
        {kServerTypeMySQL, 32299, false, false}, {kServerTypeMariaDB, 100400, false, true},
        {kServerTypeMySQL, 50100, true, false},  {kServerTypeOracle, 50100, false, false},
    };
    for (const auto &k : cases) {
        SQLConnection c(kServerTypeOracle); // the factory answers Oracle connections only
        std::shared_ptr<SQLDataset> d = datasetWithRow(c, {{column("A", k.keyed), QString("x")}});
        // The type changes after the dataset exists, and the clause still follows it, so the
        // server type and version are read from the connection when the clause is built.
        c.setServerType(k.serverType);
        c.version = k.version;
        const QString where = d->GetWhereString();
        EXPECT_TRUE(where.startsWith("where ")) << where.toStdString();
        // The two blanks before LIMIT belong to the compared text. The keyed MySQL row must lack
        // the suffix, although its version would allow it.
        EXPECT_EQ(where.endsWith("  LIMIT 1"), k.limited)
            << k.serverType << " " << k.version << " " << k.keyed << ": " << where.toStdString();
    }
}

TEST(GridQueryBuilding, OrderClauseFromSortRows)
{
    SQLConnection c(kServerTypeOracle);
    std::shared_ptr<SQLExecuter> e = SQLExecuter::GetInstanceByContext(&c, "S", nullptr);
    MySQLDatasetFilterManager filter(nullptr);
    // No filter manager and a manager without sortings both give an empty clause, not a bare order
    // by.
    EXPECT_EQ(e->GetORDERClause(), "");
    e->setFilterManager(&filter);
    EXPECT_EQ(e->GetORDERClause(), "");
    // The first argument is the direction: 1 sorts ascending, 2 descending, and 0 takes the field
    // out of the sorting.
    filter.setSortTypeForField(1, NonFlattenPath({"A"}));
    filter.setSortTypeForField(2, NonFlattenPath({"B"}));
    EXPECT_EQ(e->GetORDERClause(), "order by \"A\", \"B\" desc");
    filter.setSortTypeForField(0, NonFlattenPath({"A"}));
    EXPECT_EQ(e->GetORDERClause(), "order by \"B\" desc");
    // Setting a field that is already sorted replaces its direction instead of adding a second
    // entry, so B changes from desc to ascending.
    filter.setSortTypeForField(1, NonFlattenPath({"B"}));
    EXPECT_EQ(e->GetORDERClause(), "order by \"B\"");
    filter.removeAllSortings();
    EXPECT_EQ(e->GetORDERClause(), "");
}

TEST(GridQueryBuilding, RownumPagingWrap)
{
    SQLConnection c(kServerTypeOracle);
    std::shared_ptr<SQLExecuter> e = SQLExecuter::GetInstanceByContext(&c, "S", nullptr);
    e->setTablePath(NonFlattenPath({"S", "T"}));
    // The ROWID is selected next to the table's columns under an alias of its own, so a row can be
    // addressed later without a key.
    EXPECT_EQ(e->GetSelectStatement(), "select \"S\".\"T\".*, ROWID \"KORVANE_ROWID\"");
    const QString inner = "select \"S\".\"T\".*, ROWID \"KORVANE_ROWID\" from \"S\".\"T\"  ";
    struct Case
    {
        int64_t page, rpp;
        // The upper bound is page times rpp and the lower one is a page less: page 3 of 100 gives
        // 300 and 200, so rows 201 to 300. The lower bound tests the alias one level further out,
        // because ROWNUM > 200 in the same query as the numbering would match no row.
        QString expected;
    } cases[] = {
        {3, 100,
         "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (" + inner +
             ") \"KORVANE_TABLE\" WHERE ROWNUM <= 300) WHERE \"KORVANE_ROWNUM\" > 200"},
        {1, 1000,
         "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (" + inner +
             ") \"KORVANE_TABLE\" WHERE ROWNUM <= 1000) WHERE \"KORVANE_ROWNUM\" > 0"},
        {1, -1, inner},
    };
    for (const Case &k : cases) {
        e->setPage(k.page);
        e->setRpp(k.rpp);
        // GenQuerySql reads the query string and writes its result back to it, so the plain
        // statement is set again on each pass. Otherwise the second case would wrap the first
        // one's result.
        e->setQueryString(inner);
        e->GenQuerySql(false);
        EXPECT_EQ(e->queryString(), k.expected);
    }
    // The last case left rpp at -1, which turns paging off. Paging is on again here, so the empty
    // result shows that an empty statement gets no wrapper.
    e->setRpp(100);
    e->setQueryString("");
    e->GenQuerySql(false);
    EXPECT_EQ(e->queryString(), "");
}
