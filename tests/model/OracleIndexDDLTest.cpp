// Oracle index comparison and statements without a server: the answers of compare for edited
// copies, and the CREATE, DROP and ALTER INDEX statements as golden files
// (tests/data/oracle-ddl/index-*.sql, one statement a line).
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/oracle/TAdmIndex_oracle.h"

#include <functional>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

using Index = std::shared_ptr<TAdmIndex_oracle>;

Index newIndex(int version, int32_t type, const char *name, const char *table)
{
    auto connection = PlainConnection(3, version);
    auto i = std::static_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(connection));
    i->setConnection(connection);
    i->type = type;
    i->setName(QString::fromLatin1(name));
    i->oldname = i->name();
    i->setOwner("SCOTT");
    i->setTableSchema("SCOTT");
    i->setTableName(QString::fromLatin1(table));
    return i;
}

QVariantMap entry(const char *column, const char *order)
{
    return {{"column", QString::fromLatin1(column)}, {"order", QString::fromLatin1(order)}};
}

QVariantMap joinRow(const char *innerTable, const char *innerColumn, const char *outerTable,
                    const char *outerColumn)
{
    return {{"INNER_TABLE_OWNER", "SCOTT"},      {"INNER_TABLE_NAME", innerTable},
            {"INNER_TABLE_COLUMN", innerColumn}, {"OUTER_TABLE_OWNER", "SCOTT"},
            {"OUTER_TABLE_NAME", outerTable},    {"OUTER_TABLE_COLUMN", outerColumn}};
}

// SCOTT.EMP_UK on EMP (ENAME ASC, JOB ASC) in USERS, as loaded.
Index empUk(int version = 112040)
{
    auto i = newIndex(version, 2, "EMP_UK", "EMP");
    i->columns = {entry("ENAME", "ASC"), entry("JOB", "ASC")};
    i->setTablespace("USERS");
    return i;
}

Index bitmapJoin(int version = 112040)
{
    auto i = newIndex(version, 5, "SALES_BJIX", "SALES");
    i->setIsJoin(true);
    i->joinColumns() = {QVariantMap{{"schema", "SCOTT"}, {"table", "CUSTOMERS"}, {"column", "STATE"}}};
    i->addJoinInfo(joinRow("SALES", "CUST_ID", "CUSTOMERS", "CUST_ID"));
    return i;
}

Index docIndex()
{
    auto i = newIndex(112040, 6, "DOC_IDX", "DOCS");
    i->columns = {entry("TEXT", "")};
    i->setIndextypeSchema("CTXSYS");
    i->setIndextypeName("CONTEXT");
    // never written for a domain index
    i->setTablespace("USERS");
    i->setLogging("NOLOGGING");
    i->phyAttrs().setPctFree("20");
    return i;
}

Index clusterIndex()
{
    auto i = newIndex(112040, 7, "EMP_CLU_IDX", "EMP_CLU");
    i->setBuildOptions(1 << 8); // NOSORT
    return i;
}

QString lines(const QStringList &statements)
{
    return statements.isEmpty() ? QString() : statements.join("\n") + "\n";
}

TEST(OracleIndexDDL, CreateStatements)
{
    struct Case
    {
        const char *name;
        std::function<Index()> make;
        uint32_t options;
        const char *file;
    };
    const uint32_t all = IndexSQLGenerateOptions::all;
    const uint32_t noSchema = all & ~IndexSQLGenerateOptions::includeSchemaName;
    const Case cases[] = {
        {"unique with every option",
         [] {
             auto i = empUk();
             i->columns = {entry("ENAME", "ASC"), entry("JOB", "DESC")};
             i->setCompress(1);
             i->setDegree(4);
             i->setReverse(true);
             i->setLogging("NOLOGGING");
             i->setVisibility("INVISIBLE");
             i->setBuildOptions(1); // ONLINE
             return i;
         },
         all, "index-create-unique-example.sql"},
        {"bitmap join", [] { return bitmapJoin(); }, all, "index-create-bitmap-join.sql"},
        {"join entries keep their schema", [] { return bitmapJoin(); }, noSchema,
         "index-create-without-schema.sql"},
        {"domain without parameters", docIndex, all, "index-create-domain.sql"},
        {"domain parameters are a literal",
         [] {
             auto i = docIndex();
             i->setIndextypeParameters("LEXER my_lexer STOPLIST 'none'");
             i->setDegree(0);
             return i;
         },
         all, "index-create-domain-parameters.sql"},
        {"cluster without sort", clusterIndex, all, "index-create-cluster-nosort.sql"},
        {"unusable below 11g takes a second statement",
         [] {
             auto i = empUk(102050);
             i->setUnusable(true);
             return i;
         },
         all, "index-create-unusable-102.sql"},
        {"unusable from 11g is part of CREATE",
         [] {
             auto i = empUk();
             i->setUnusable(true);
             return i;
         },
         all, "index-create-unusable-112.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Index index = c.make();
        EXPECT_EQ(index->compare(nullptr), TAdmCompareChanged);
        // no index as loaded: never a DROP
        EXPECT_EQ(lines(index->getAddChangeSQL(nullptr, index->name(), c.options)).toStdString(),
                  OracleDdlGolden(c.file).toStdString());
    }
}

TEST(OracleIndexDDL, ChangesAgainstTheIndexAsLoaded)
{
    struct Case
    {
        const char *name;
        std::function<Index()> loaded;
        std::function<void(TAdmIndex_oracle &)> edit;
        int compare;
        const char *file; // null: no statement
    };
    const Case cases[] = {
        {"unchanged", [] { return empUk(); }, [](TAdmIndex_oracle &) {}, TAdmCompareUnchanged, nullptr},
        {"degree and visibility", [] { return empUk(); },
         [](TAdmIndex_oracle &i) {
             i.setDegree(4);
             i.setVisibility("INVISIBLE");
         },
         TAdmCompareChangedLightly, "index-alter-visibility-degree.sql"},
        {"move", [] { return empUk(); }, [](TAdmIndex_oracle &i) { i.setTablespace("USERS2"); },
         TAdmCompareChangedLightly, "index-alter-rebuild-tablespace.sql"},
        {"degree alone", [] { return empUk(); }, [](TAdmIndex_oracle &i) { i.setDegree(8); },
         TAdmCompareChangedLightly, "index-alter-degree-only.sql"},
        {"degree back to one",
         [] {
             auto i = empUk();
             i->setDegree(4);
             return i;
         },
         [](TAdmIndex_oracle &i) { i.setDegree(1); }, TAdmCompareChangedLightly,
         "index-alter-noparallel.sql"},
        {"move with a degree: one rebuild", [] { return empUk(); },
         [](TAdmIndex_oracle &i) {
             i.setTablespace("USERS2");
             i.setDegree(4);
         },
         TAdmCompareChangedLightly, "index-alter-rebuild-tablespace-degree.sql"},
        {"made usable",
         [] {
             auto i = empUk();
             i->setUnusable(true);
             return i;
         },
         [](TAdmIndex_oracle &i) { i.setUnusable(false); }, TAdmCompareChangedLightly,
         "index-alter-make-usable.sql"},
        {"made unusable", [] { return empUk(); }, [](TAdmIndex_oracle &i) { i.setUnusable(true); },
         TAdmCompareChangedLightly, "index-alter-make-unusable.sql"},
        {"moved while unusable",
         [] {
             auto i = empUk();
             i->setUnusable(true);
             return i;
         },
         [](TAdmIndex_oracle &i) { i.setTablespace("USERS2"); }, TAdmCompareChangedLightly,
         "index-alter-unusable-moved.sql"},
        {"renamed: later statements use the new name", [] { return empUk(); },
         [](TAdmIndex_oracle &i) {
             i.setName("EMP_NAME_UK");
             i.setDegree(2);
         },
         TAdmCompareChangedLightly, "index-alter-rename.sql"},
        {"column order", [] { return empUk(); },
         [](TAdmIndex_oracle &i) {
             i.columns = {entry("ENAME", "DESC"), entry("JOB", "ASC")};
         },
         TAdmCompareChanged, "index-recreate-column-order.sql"},
        {"other cluster", clusterIndex,
         [](TAdmIndex_oracle &i) {
             i.setTableName("DEPT_CLU");
             i.setBuildOptions(0);
         },
         TAdmCompareChanged, "index-recreate-cluster.sql"},
        {"pctfree rebuilds", [] { return empUk(); },
         [](TAdmIndex_oracle &i) { i.phyAttrs().setPctFree("20"); }, TAdmCompareChangedLightly,
         "index-alter-pctfree-rebuild.sql"},
        {"next extent alters in place", [] { return empUk(); },
         [](TAdmIndex_oracle &i) { i.phyAttrs().setNextExtent("1048576"); }, TAdmCompareChangedLightly,
         "index-alter-storage.sql"},
        {"emptied next extent counts as unchanged",
         [] {
             auto i = empUk();
             i->phyAttrs().setNextExtent("1048576");
             return i;
         },
         [](TAdmIndex_oracle &i) { i.phyAttrs().setNextExtent(""); }, TAdmCompareUnchanged, nullptr},
        {"initial extent and freelist groups are not compared", [] { return empUk(); },
         [](TAdmIndex_oracle &i) {
             i.phyAttrs().setInitialExtent("65536");
             i.phyAttrs().setFreelistGroups("2");
         },
         TAdmCompareUnchanged, nullptr},
        {"domain index writes no segment attributes", docIndex,
         [](TAdmIndex_oracle &i) {
             i.setTablespace("USERS2");
             i.setLogging("LOGGING");
             i.phyAttrs().setPctFree("30");
         },
         TAdmCompareChangedLightly, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Index loaded = c.loaded();
        const Index edited = std::static_pointer_cast<TAdmIndex_oracle>(loaded->copy());
        c.edit(*edited);
        EXPECT_EQ(edited->compare(loaded.get()), c.compare);
        const QString expected = c.file ? OracleDdlGolden(c.file) : QString();
        EXPECT_EQ(lines(edited->getAddChangeSQL(loaded.get(), edited->name())).toStdString(),
                  expected.toStdString());
    }
}

TEST(OracleIndexDDL, OptionBytesSelectTheStatements)
{
    const Index loaded = empUk();
    const Index edited = std::static_pointer_cast<TAdmIndex_oracle>(loaded->copy());
    edited->columns = {entry("ENAME", "DESC"), entry("JOB", "ASC")};
    const uint32_t schema = IndexSQLGenerateOptions::includeSchemaName;
    EXPECT_EQ(edited->getAddChangeSQL(loaded.get(), "EMP_UK",
                                      schema | IndexSQLGenerateOptions::includeDropStatement),
              QStringList{"DROP INDEX SCOTT.EMP_UK"});
    const QStringList create = edited->getAddChangeSQL(
        loaded.get(), "EMP_UK", IndexSQLGenerateOptions::includeCreateOrAlterStatements);
    ASSERT_EQ(create.size(), 1);
    EXPECT_TRUE(create[0].startsWith("CREATE UNIQUE INDEX EMP_UK ON EMP ("));

    // Removed from a table: sent with an empty index, it drops itself.
    const Index empty = newIndex(112040, 2, "", "");
    EXPECT_EQ(loaded->getAddChangeSQL(empty.get(), loaded->name(),
                                      schema | IndexSQLGenerateOptions::includeDropStatement),
              QStringList{"DROP INDEX SCOTT.EMP_UK"});
    // Renamed as well: the drop names the index the server holds, under its owner.
    const Index renamed = std::static_pointer_cast<TAdmIndex_oracle>(edited->copy());
    renamed->setName("EMP_UK2");
    renamed->setOwner("HR");
    EXPECT_EQ(renamed->getAddChangeSQL(loaded.get(), "EMP_UK2",
                                       schema | IndexSQLGenerateOptions::includeDropStatement),
              QStringList{"DROP INDEX SCOTT.EMP_UK"});
    // Saved under a new name: the old index is not dropped.
    EXPECT_EQ(edited->getAddChangeSQL(loaded.get(), "EMP_UK2", IndexSQLGenerateOptions::all).size(), 1);

    // Nothing for a type that cannot be designed or a join index below 9i.
    const Index lob = newIndex(112040, 12, "SYS_IL01", "DOCS");
    EXPECT_EQ(lob->compare(nullptr), TAdmCompareUnchanged);
    EXPECT_TRUE(lob->getAddChangeSQL(nullptr, lob->name()).isEmpty());
    EXPECT_TRUE(bitmapJoin(81700)->getAddChangeSQL(nullptr, "SALES_BJIX").isEmpty());
}

TEST(OracleIndexDDL, SyncMatchesSchemasByRole)
{
    const Index mine = empUk();
    const Index theirs = std::static_pointer_cast<TAdmIndex_oracle>(mine->copy());
    theirs->setOwner("HR");
    theirs->setTableSchema("HR");
    EXPECT_EQ(mine->compare(theirs.get(), true, true), TAdmCompareUnchanged);
    EXPECT_EQ(mine->compare(theirs.get(), false, true), TAdmCompareChanged);
    // an index on a third schema's table is a different index even with sync
    theirs->setTableSchema("OE");
    EXPECT_EQ(mine->compare(theirs.get(), true, true), TAdmCompareChanged);

    // without phyAttr the tablespace does not count
    const Index moved = std::static_pointer_cast<TAdmIndex_oracle>(mine->copy());
    moved->setTablespace("USERS2");
    EXPECT_EQ(moved->compare(mine.get(), true, false), TAdmCompareUnchanged);
    EXPECT_EQ(moved->compare(mine.get(), true, true), TAdmCompareChangedLightly);

    // join indexes compare their join entries
    const Index join = bitmapJoin();
    const Index otherJoin = bitmapJoin();
    EXPECT_EQ(otherJoin->compare(join.get()), TAdmCompareUnchanged);
    otherJoin->joinColumns() = {QVariantMap{{"schema", "SCOTT"}, {"table", "CUSTOMERS"}, {"column", "CITY"}}};
    EXPECT_EQ(otherJoin->compare(join.get()), TAdmCompareChanged);
}

} // namespace
