// Oracle indexes: catalog rows fill them, the column list text of the table designer, copies,
// clones, archives and resets, the information pane by release, and the three catalog queries
// (golden files per release and dictionary rights; the documented examples byte for byte).
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "platform/NullValue.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

std::shared_ptr<TAdmIndex_oracle> index(int version)
{
    auto connection = PlainConnection(3, version);
    auto i = std::static_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(connection));
    i->setConnection(connection);
    return i;
}

QVariantMap row(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[key, value] : values)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

TEST(OracleIndex, CommonRowFields)
{
    struct Case
    {
        const char *name;
        int version;
        QVariantMap row;
        int32_t type;
        bool reverse, join;
        int64_t compress, degree;
        const char *logging;
    };
    const QVariant null = KNullValue();
    const Case cases[] = {
        {"reverse normal", 112040,
         row({{"INDEX_TYPE", "NORMAL/REV"}, {"UNIQUENESS", "NONUNIQUE"}, {"DEGREE", "1"}}), 1, true, false,
         -1, 1, ""},
        {"unique function-based", 112040,
         row({{"INDEX_TYPE", "FUNCTION-BASED NORMAL"},
              {"UNIQUENESS", "UNIQUE"},
              {"DEGREE", "DEFAULT"},
              {"LOGGING", "YES"}}),
         2, false, false, -1, 0, "LOGGING"},
        {"bitmap join on 10g", 102040,
         row({{"INDEX_TYPE", "BITMAP"}, {"JOIN_INDEX", "YES"}, {"LOGGING", "NO"}}), 5, false, true, -1, 0,
         "NOLOGGING"},
        {"bitmap on 9i has no join flag", 92010, row({{"INDEX_TYPE", "BITMAP"}, {"JOIN_INDEX", "YES"}}), 5,
         false, false, -1, 0, ""},
        {"domain below 8.1.6", 81500, row({{"INDEX_TYPE", "DOMAIN"}}), 254, false, false, -1, 0, ""},
        {"domain", 112040, row({{"INDEX_TYPE", "DOMAIN"}, {"LOGGING", null}}), 6, false, false, -1, 0, ""},
        {"iot top", 112040, row({{"INDEX_TYPE", "IOT - TOP"}, {"DEGREE", "         4"}}), 8, false, false, -1,
         4, ""},
        {"unknown", 112040, row({{"INDEX_TYPE", "SPATIAL"}}), 254, false, false, -1, 0, ""},
        {"compressed", 112040,
         row({{"INDEX_TYPE", "NORMAL"}, {"COMPRESSION", "ENABLED"}, {"PREFIX_LENGTH", "2"}}), 1, false, false,
         2, 0, ""},
        {"compression without a length", 112040,
         row({{"INDEX_TYPE", "NORMAL"}, {"COMPRESSION", "ENABLED"}, {"PREFIX_LENGTH", null}}), 1, false,
         false, 0, 0, ""},
        {"compression below 8.1", 80500, row({{"INDEX_TYPE", "NORMAL"}, {"COMPRESSION", "ENABLED"}}), 1,
         false, false, -1, 0, ""},
    };
    for (const Case &c : cases) {
        auto i = index(c.version);
        QVariantMap r = c.row;
        r.insert("OWNER", "SCOTT");
        r.insert("INDEX_NAME", "IX");
        i->setBasicInfo(r);
        EXPECT_EQ(i->type, c.type) << c.name;
        EXPECT_EQ(i->reverse(), c.reverse) << c.name;
        EXPECT_EQ(i->isJoin(), c.join) << c.name;
        EXPECT_EQ(i->compress(), c.compress) << c.name;
        EXPECT_EQ(i->degree(), c.degree) << c.name;
        EXPECT_EQ(i->logging(), QString(c.logging)) << c.name;
        EXPECT_EQ(i->oldname, "IX");
        EXPECT_EQ(i->oldowner(), "SCOTT");
    }
}

TEST(OracleIndex, BasicRowStatistics)
{
    auto i = index(112040);
    i->setBasicInfo(row({{"OWNER", "SCOTT"},
                         {"INDEX_NAME", "IX"},
                         {"INDEX_TYPE", "NORMAL"},
                         {"STATUS", "VALID"},
                         {"NUM_ROWS", KNullValue()},
                         {"LAST_ANALYZED", KNullValue()},
                         {"INSTANCES", "DEFAULT"},
                         {"PARTITIONED", "NO"},
                         {"TEMPORARY", "Y"},
                         {"SECONDARY", "N"},
                         {"BUFFER_POOL", "KEEP"},
                         {"PCT_FREE", "10"},
                         {"VISIBILITY", "VISIBLE"}}));
    EXPECT_TRUE(i->valid());
    EXPECT_EQ(i->numRows(), -1);
    EXPECT_EQ(i->lastAnalyzed(), "");
    EXPECT_EQ(i->instances(), -1);
    EXPECT_TRUE(i->temporary());
    EXPECT_FALSE(i->partitioned());
    EXPECT_EQ(i->phyAttrs().bufferPool(), "KEEP");
    EXPECT_EQ(i->phyAttrs().pctFree(), "10");
    EXPECT_EQ(i->visibility(), "VISIBLE");
    const QVariantList values = i->getObjectValues();
    ASSERT_EQ(values.size(), i->getObjectLabels().size());
    EXPECT_EQ(values.size(), 53);
    EXPECT_TRUE(values.contains("DEFAULT")) << "instances -1 shows DEFAULT";
    EXPECT_EQ(index(80500)->getObjectValues().size(), 36) << "the 17 rows of later releases are left out";
}

TEST(OracleIndex, DesignRowsAndJoinRows)
{
    const QVariant null = KNullValue();
    auto design = [&](const char *name, const char *type, const QVariant &column, const QVariant &expression,
                      const char *descend) {
        return row({{"OWNER", "SCOTT"},
                    {"INDEX_NAME", name},
                    {"INDEX_TYPE", type},
                    {"JOIN_INDEX", "NO"},
                    {"COLUMN_OWNER", "SCOTT"},
                    {"COLUMN_TABLE", "EMP"},
                    {"COLUMN_NAME", column},
                    {"COLUMN_EXPRESSION", expression},
                    {"DESCEND", descend}});
    };
    auto functionBased = index(112040);
    functionBased->setDesignInfo(
        design("FX", "FUNCTION-BASED NORMAL", "SYS_NC00009$", "UPPER(\"ENAME\")", "ASC"));
    functionBased->setDesignInfo(design("FX", "FUNCTION-BASED NORMAL", "SAL", null, "DESC"));
    functionBased->afterSetDesignInfo();
    EXPECT_EQ(functionBased->getListFromColumns(), "UPPER(\"ENAME\") ASC, SAL DESC");

    auto old = index(80500);
    old->setDesignInfo(design("FX", "NORMAL", "ENAME", "UPPER(\"ENAME\")", "DESC"));
    EXPECT_EQ(old->getListFromColumns(), "ENAME") << "before 8.1 the name, and no order";

    auto empty = index(112040);
    empty->setDesignInfo(design("NOCOLS", "DOMAIN", null, null, ""));
    EXPECT_TRUE(empty->columns.isEmpty());

    // 9.x: every row goes to both lists until the join rows decide.
    auto plain = index(92010);
    auto joined = index(92010);
    for (const auto &i : {plain, joined})
        i->setDesignInfo(design("BJ", "BITMAP", "DNAME", null, "ASC"));
    EXPECT_EQ(plain->columns.size(), 1);
    EXPECT_EQ(plain->joinColumns().size(), 1);
    joined->setIsJoin(true);
    joined->addJoinInfo(row({{"INNER_TABLE_OWNER", "SCOTT"},
                             {"INNER_TABLE_NAME", "DEPT"},
                             {"INNER_TABLE_COLUMN", "DEPTNO"},
                             {"OUTER_TABLE_OWNER", "SCOTT"},
                             {"OUTER_TABLE_NAME", "EMP"},
                             {"OUTER_TABLE_COLUMN", "DEPTNO"}}));
    for (const auto &i : {plain, joined})
        i->afterSetDesignInfo();
    EXPECT_EQ(plain->columns.size(), 1);
    EXPECT_TRUE(plain->joinColumns().isEmpty());
    EXPECT_TRUE(joined->columns.isEmpty());
    EXPECT_EQ(joined->getListFromColumns(), "SCOTT.EMP.DNAME");
    ASSERT_EQ(joined->joinLeftColumns().size(), 1);
    EXPECT_EQ(joined->joinRightColumns().value(0).toMap().value("table"), "EMP");
}

TEST(OracleIndex, ColumnListText)
{
    struct Case
    {
        const char *list;
        int32_t type;
        QStringList names;
        const char *text;
    };
    const Case cases[] = {
        {"X DESC, B", 1, {"X", "B"}, "X DESC, B"},
        {"X,,B", 1, {"X"}, "X"},
        {"X  DESC", 1, {"X"}, "X"},
        {"X ASC, B DESC", 5, {"X", "B"}, "X, B"},
        {"A DESC", 1, {"A"}, "\"A\" DESC"}, // a reserved word of Oracle
        {"a ASC,\n B DESC", 2, {"a", "B"}, "\"a\" ASC, B DESC"},
        {"", 1, {}, ""},
    };
    for (const Case &c : cases) {
        auto i = index(112040);
        i->type = c.type;
        i->setColumnsWithList(c.list);
        EXPECT_EQ(i->getFieldNamesFromColumns(), c.names) << c.list;
        EXPECT_EQ(i->getListFromColumns(), QString(c.text)) << c.list;
    }
    auto join = index(112040);
    join->setIsJoin(true);
    join->setTableSchema("SCOTT");
    join->setTableName("Emp");
    join->setColumnsWithFieldNames({"ENAME"});
    EXPECT_EQ(join->getListFromColumns(), "SCOTT.\"Emp\".ENAME");
}

TEST(OracleIndex, CopiesOwnTheirEntriesAndClonesStartAfresh)
{
    auto loaded = index(112040);
    loaded->setBasicInfo(
        row({{"OWNER", "SCOTT"}, {"INDEX_NAME", "IX"}, {"INDEX_TYPE", "NORMAL"}, {"PCT_FREE", "10"}}));
    loaded->setColumnsWithList("X ASC");
    loaded->status = 12;
    auto copy = std::static_pointer_cast<TAdmIndex_oracle>(loaded->copy());
    QVariantMap entry = copy->columns[0].toMap();
    entry["order"] = "DESC";
    copy->columns[0] = entry;
    copy->phyAttrs().setPctFree("20");
    EXPECT_EQ(loaded->getListFromColumns(), "X ASC") << "an edit of the copy never reaches the loaded index";
    EXPECT_EQ(loaded->phyAttrs().pctFree(), "10");
    EXPECT_EQ(copy->oldname, "IX");
    EXPECT_EQ(copy->status, 12);

    auto target = PlainConnection(3, 102040);
    auto clone = std::static_pointer_cast<TAdmIndex_oracle>(loaded->cloneIndexWithConnection(target));
    EXPECT_EQ(clone->connection(), target);
    EXPECT_EQ(clone->name(), "IX");
    EXPECT_EQ(clone->oldname, "");
    EXPECT_EQ(clone->oldowner(), "");
    EXPECT_EQ(clone->status, -1);
    EXPECT_EQ(clone->getListFromColumns(), "X ASC");
}

TEST(OracleIndex, ArchiveAndReset)
{
    auto i = index(112040);
    i->setBasicInfo(row({{"OWNER", "SCOTT"},
                         {"INDEX_NAME", "IX"},
                         {"INDEX_TYPE", "NORMAL/REV"},
                         {"STATUS", "UNUSABLE"},
                         {"BUFFER_POOL", "RECYCLE"},
                         {"BLEVEL", "2"}}));
    i->setColumnsWithList("A DESC");
    i->setBuildOptions(0x10001);
    auto restored = std::static_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(nullptr));
    restored->initWithCoder(i->encodeWithCoder());
    EXPECT_TRUE(restored->unusable());
    EXPECT_EQ(restored->encodeWithCoder(), i->encodeWithCoder());
    EXPECT_EQ(restored->buildOptions(), 0x10001);
    EXPECT_EQ(restored->bLevel(), "") << "statistics are not archived";

    auto keepStatistics = std::static_pointer_cast<TAdmIndex_oracle>(i->copy());
    keepStatistics->clearContent(true);
    EXPECT_EQ(keepStatistics->bLevel(), "2");
    EXPECT_EQ(keepStatistics->phyAttrs().bufferPool(), "DEFAULT");
    EXPECT_TRUE(keepStatistics->columns.isEmpty());
    i->clearContent();
    EXPECT_EQ(i->bLevel(), "");
    EXPECT_EQ(i->phyAttrs().bufferPool(), "DEFAULT");
    EXPECT_EQ(i->instances(), 0);
    EXPECT_EQ(i->name(), "IX") << "the name as loaded stays";
    EXPECT_EQ(i->degree(), 1);
}

TEST(OracleIndex, TypeTexts)
{
    struct Case
    {
        int32_t type;
        bool reverse;
        const char *functionStatus;
        const char *text;
    };
    const Case cases[] = {
        {1, true, "", "NORMAL/REV"},
        {2, false, "ENABLED", "FUNCTION-BASED NORMAL"},
        {2, true, "ENABLED", "FUNCTION-BASED NORMAL/REV"},
        {5, false, "ENABLED", "FUNCTION-BASED BITMAP"},
        {8, false, "", "IOT - TOP"},
        {254, false, "", "UNKNOWN"},
    };
    for (const Case &c : cases) {
        auto i = index(112040);
        i->type = c.type;
        i->setReverse(c.reverse);
        i->setFunctionBasedIndexStatus(c.functionStatus);
        EXPECT_EQ(i->typeInString(), QString(c.text));
    }
    EXPECT_TRUE(TAdmIndex_oracle::IsIndexTypeSupport(7));
    EXPECT_FALSE(TAdmIndex_oracle::IsIndexTypeSupport(8));
}

// The three builders for a schema, a table and an index, on a server of a release with or
// without dictionary rights.
class OracleIndexQueries : public ::testing::Test
{
protected:
    QStringList statements(int version, bool dba)
    {
        auto server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
        server->setDBAUser(dba);
        auto connection = PlainConnection(3, version);
        auto schema =
            std::static_pointer_cast<TAdmSchema_oracle>(TAdmSchema::GetInstanceByContext(connection));
        schema->setName("SCOTT");
        schema->setServer(server);
        schema->setActive(true);
        auto table = TAdmTable::GetInstanceByContext(connection);
        table->setName("EMP");
        table->setHolder(schema);
        auto i = index(version);
        i->setHolder(schema);
        i->setOwner("SCOTT");
        i->setName("EMP_IX");
        QStringList list;
        for (TAdmObject *object :
             {static_cast<TAdmObject *>(schema.get()), static_cast<TAdmObject *>(table.get()),
              static_cast<TAdmObject *>(i.get())}) {
            list << TAdmIndex_oracle::GetBasicInfoQueryForObject(object)
                 << TAdmIndex_oracle::GetDesignInfoQueryForObject(object, false)
                 << TAdmIndex_oracle::GetDesignInfoQueryForObject(object, true)
                 << TAdmIndex_oracle::GetJoinInfoQueryForObject(object);
        }
        return list;
    }
};

TEST_F(OracleIndexQueries, DocumentedExamples)
{
    const QStringList q = statements(112040, false);
    EXPECT_EQ(
        q.value(0),
        "SELECT OWNER, INDEX_NAME, INDEX_TYPE, TABLE_OWNER, TABLE_NAME, TABLE_TYPE, UNIQUENESS, COMPRESSION, "
        "PREFIX_LENGTH, TABLESPACE_NAME, INI_TRANS, MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, "
        "MAX_EXTENTS, PCT_INCREASE, PCT_THRESHOLD, INCLUDE_COLUMN, FREELISTS, FREELIST_GROUPS, PCT_FREE, LOGGING, "
        "BLEVEL, LEAF_BLOCKS, DISTINCT_KEYS, AVG_LEAF_BLOCKS_PER_KEY, AVG_DATA_BLOCKS_PER_KEY, CLUSTERING_FACTOR, "
        "STATUS, NUM_ROWS, SAMPLE_SIZE, LAST_ANALYZED, DEGREE, INSTANCES, PARTITIONED, TEMPORARY, GENERATED, "
        "SECONDARY, BUFFER_POOL, USER_STATS, DURATION, PCT_DIRECT_ACCESS, ITYP_OWNER, ITYP_NAME, PARAMETERS, "
        "GLOBAL_STATS, DOMIDX_STATUS, DOMIDX_OPSTATUS, FUNCIDX_STATUS, JOIN_INDEX, IOT_REDUNDANT_PKEY_ELIM, "
        "VISIBILITY, DOMIDX_MANAGEMENT FROM SYS.ALL_INDEXES WHERE OWNER = 'SCOTT' ORDER BY OWNER ASC, INDEX_NAME "
        "ASC");
    // The table form, which always leaves out the key indexes.
    EXPECT_EQ(
        q.value(6),
        "SELECT I.OWNER, I.INDEX_NAME, I.INDEX_TYPE, I.UNIQUENESS, I.JOIN_INDEX, I.TABLE_OWNER, I.TABLE_NAME, "
        "I.STATUS, I.TABLESPACE_NAME, I.COMPRESSION, I.PREFIX_LENGTH, I.DEGREE, I.LOGGING, I.VISIBILITY, "
        "I.INI_TRANS, I.MAX_TRANS, I.INITIAL_EXTENT, I.NEXT_EXTENT, I.MIN_EXTENTS, I.MAX_EXTENTS, I.PCT_INCREASE, "
        "I.BUFFER_POOL, I.FREELISTS, I.FREELIST_GROUPS, I.PCT_FREE, I.ITYP_OWNER, I.ITYP_NAME, I.PARAMETERS, "
        "IC.TABLE_OWNER COLUMN_OWNER, IC.TABLE_NAME COLUMN_TABLE, IC.COLUMN_NAME, IE.COLUMN_EXPRESSION, "
        "IC.DESCEND FROM SYS.ALL_INDEXES I, ALL_CONSTRAINTS C, SYS.ALL_IND_COLUMNS IC, SYS.ALL_IND_EXPRESSIONS "
        "IE WHERE I.TABLE_OWNER = 'SCOTT' AND I.TABLE_NAME = 'EMP' AND C.OWNER(+) = I.OWNER AND "
        "C.TABLE_NAME(+) = I.TABLE_NAME AND C.CONSTRAINT_NAME(+) = I.INDEX_NAME AND C.CONSTRAINT_NAME IS NULL "
        "AND IC.INDEX_OWNER(+) = I.OWNER AND IC.INDEX_NAME(+) = I.INDEX_NAME AND IE.INDEX_OWNER(+) = "
        "IC.INDEX_OWNER AND IE.INDEX_NAME(+) = IC.INDEX_NAME AND IE.COLUMN_POSITION(+) = IC.COLUMN_POSITION "
        "ORDER BY I.OWNER, I.INDEX_NAME, IC.COLUMN_POSITION");
    EXPECT_EQ(q.value(5), q.value(6)) << "the skip flag does not matter for a table";
    EXPECT_FALSE(q.value(9).contains("CONSTRAINTS")) << "the index form never leaves out key indexes";
}

TEST_F(OracleIndexQueries, NamesAreLiterals)
{
    auto connection = PlainConnection(3, 112040);
    auto schema = std::static_pointer_cast<TAdmSchema_oracle>(TAdmSchema::GetInstanceByContext(connection));
    schema->setName("O'B");
    schema->setActive(true);
    EXPECT_TRUE(
        TAdmIndex_oracle::GetBasicInfoQueryForObject(schema.get()).contains("WHERE OWNER = 'O''B' ORDER"));
    auto column = TAdmFieldDef::GetInstanceByContext(connection);
    EXPECT_EQ(TAdmIndex_oracle::GetBasicInfoQueryForObject(column.get()), "")
        << "not an index, schema or table";
    auto closed = std::static_pointer_cast<TAdmSchema_oracle>(TAdmSchema::GetInstanceByContext(connection));
    auto onClosed = index(112040);
    onClosed->setHolder(closed);
    EXPECT_EQ(TAdmIndex_oracle::GetJoinInfoQueryForObject(onClosed.get()), "")
        << "a holder that cannot be activated";
}

// Golden files: one per release and rights, each holding the twelve statements in order. With
// KORVANE_WRITE_GOLDEN set the files are written instead (review them before committing).
TEST_F(OracleIndexQueries, GoldenStatementsPerRelease)
{
    const QString folder =
        qEnvironmentVariable("KORVANE_SOURCE_DIR") + QStringLiteral("/tests/data/oracle-queries");
    const bool write = qEnvironmentVariableIsSet("KORVANE_WRITE_GOLDEN");
    for (int version : {80500, 81600, 92010, 102040, 112040}) {
        for (bool dba : {false, true}) {
            const QString path =
                QStringLiteral("%1/indexes-%2-%3.sql").arg(folder).arg(version).arg(dba ? "dba" : "all");
            const QString actual = statements(version, dba).join(QStringLiteral("\n")) + QLatin1Char('\n');
            QFile file(path);
            if (write) {
                QDir().mkpath(folder);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(actual.toUtf8());
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            const QStringList lines = actual.split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), expected.size()) << path.toStdString();
            for (qsizetype k = 0; k < lines.size(); ++k)
                EXPECT_EQ(lines[k], expected[k]) << path.toStdString() << " statement " << k + 1;
        }
    }
}

} // namespace
