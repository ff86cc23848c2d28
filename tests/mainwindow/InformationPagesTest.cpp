// The information pane's rules: pages by listed type, dictionary type texts, the header sort and
// its comparators, the copied column text; and the dependency statements and type texts by server.

#include "mainwindow/InformationPages.h"
#include "mainwindow/Dependency.h"
#include "platform/NullValue.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::string pagesText(const QList<InformationPage> &pages)
{
    static const char *const names[] = {"Information", "Columns", "Using",          "UsedBy", "Members",
                                        "MemberOf",    "Objects", "SchemaDocument", "DDL"};
    QStringList out;
    for (InformationPage page : pages)
        out << names[int(page)];
    return out.join(' ').toStdString();
}

InformationPageFacts on(int serverType, int version = 0)
{
    InformationPageFacts f;
    f.serverType = serverType;
    f.serverVersion = version;
    return f;
}

} // namespace

TEST(InformationPages, OfferedByListedTypeAndServer)
{
    InformationPageFacts tvf = on(5);
    tvf.tableValuedFunction = true;
    InformationPageFacts javaSource = on(3), javaClass = on(3), javaResource = on(3);
    javaSource.javaType = "JAVA SOURCE";
    javaClass.javaType = "JAVA CLASS";
    javaResource.javaType = "JAVA RESOURCE";
    const struct
    {
        int typeId;
        InformationPageFacts facts;
        const char *pages;
    } rows[] = {
        {1, on(3), "Information Columns Using UsedBy DDL"},
        {97, on(3), "Information Columns Using UsedBy DDL"},
        {5, on(3), "Information Using UsedBy DDL"},
        {6, tvf, "Information Columns Using UsedBy DDL"},
        {6,
         [] {
             InformationPageFacts f = on(3);
             f.tableValuedFunction = true;
             return f;
         }(),
         "Information Using UsedBy DDL"},
        {56, on(3), "Information Using UsedBy DDL"},
        {51, on(3), "Information Using UsedBy DDL"},
        {55, on(3), "Information Using DDL"},
        {19, on(3), "Information Objects DDL"},
        {72, on(3), "Information SchemaDocument Using UsedBy DDL"},
        {70, javaSource, "Information DDL"},
        {70, javaClass, "Information UsedBy Using"},
        {70, javaResource, "Information"},
        {70, on(3), "Information"},
        {53, on(3), "Information DDL"},
        {8, on(3), "Information DDL"},
        {113, on(3), "Information MemberOf"},
        {113, on(2, 80100), "Information MemberOf Members"},
        {113, on(2, 80000), "Information MemberOf"},
        {115, on(1), "Information"},
        {114, on(3), "Information Members MemberOf"},
        {114, on(5), "Information Members"},
        {116, on(5), "Information Members MemberOf"},
        {39, on(3), "Information"},
        {0, on(0), "Information"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(pagesText(InformationPagesForType(row.typeId, row.facts)), row.pages)
            << "type " << row.typeId << " server " << row.facts.serverType;
}

TEST(InformationPages, DictionaryTypeTexts)
{
    const struct
    {
        const char *text;
        int typeId;
    } rows[] = {
        {"TABLE", 1},
        {"SYSTEM TABLE", 1},
        {"VIEW", 4},
        {"PROCEDURE", 5},
        {"FUNCTION", 6},
        {"TYPE BODY", 23},
        {"PACKAGE BODY", 51},
        {"MATERIALIZED VIEW", 56},
        {"MATERIALIZED VIEW LOG", 57},
        {"JAVA CLASS", 70},
        {"XML SCHEMA", 72},
        {"RECYCLE BIN", 73},
        {"table", -1},
        {"TABLE ", -1},
        {"", -1},
    };
    for (const auto &row : rows)
        EXPECT_EQ(TAdmTypeIdFromDatabaseTypeString(row.text), row.typeId) << row.text;
}

TEST(InformationPages, HeaderClicksCycleAndTheComparatorsSortAscendingWithTheFlag)
{
    EXPECT_EQ(NextInformationSortOrder(0), 1);
    EXPECT_EQ(NextInformationSortOrder(1), -1);
    EXPECT_EQ(NextInformationSortOrder(-1), 0);

    // Numbers in names compare by value; the flag set means ascending for every member.
    EXPECT_LT(SortInformationBy_name("Row 2", "Row 10", 1), 0);
    EXPECT_GT(SortInformationBy_name("Row 2", "Row 10", 0), 0);
    EXPECT_LT(SortString("ALPHA", "BETA", 1), 0);
    EXPECT_GT(SortString("ALPHA", "BETA", 0), 0);
    const Dependency a("EMP", "TABLE", nullptr, "SCOTT", false), b("DEPT", "VIEW", nullptr, "HR", false);
    EXPECT_GT(SortDependencyBy_name(&a, &b, 1), 0);
    EXPECT_LT(SortDependencyBy_name(&a, &b, 0), 0);
    EXPECT_GT(SortDependencyBy_owner(&a, &b, 1), 0);
    EXPECT_LT(SortDependencyBy_type(&a, &b, 1), 0);

    // Sizes are collated texts, so digit runs compare by value; a missing date comes first ascending.
    const QVariantMap small{{"SIZE", "2"}, {"CREATED", KNullValue()}, {"LAST_DDL_TIME", "2024-01-02"}};
    const QVariantMap large{{"SIZE", "10"}, {"CREATED", "2020-05-01"}, {"LAST_DDL_TIME", KNullValue()}};
    const QVariantMap undated{{"CREATED", KNullValue()}};
    EXPECT_LT(SortTablespaceObjectsBy_size(small, large, 1), 0);
    EXPECT_GT(SortTablespaceObjectsBy_size(small, large, 0), 0);
    EXPECT_LT(SortTablespaceObjectsBy_created(small, large, 1), 0);
    EXPECT_GT(SortTablespaceObjectsBy_created(small, large, 0), 0);
    EXPECT_GT(SortTablespaceObjectsBy_lastddl(small, large, 1), 0);
    EXPECT_EQ(SortTablespaceObjectsBy_created(small, undated, 1), 0);
}

TEST(InformationPages, CopiedColumnsLieOnePerLine)
{
    const QStringList names{"EMPNO", "ENAME"}, types{"NUMBER(4)", "VARCHAR2(10)"};
    EXPECT_EQ(CopiedColumnsText(names, types, 0), "EMPNO\nENAME");
    EXPECT_EQ(CopiedColumnsText(names, types, 1), "NUMBER(4)\nVARCHAR2(10)");
    EXPECT_EQ(CopiedColumnsText(names, types, -1), "");
    EXPECT_EQ(CopiedColumnsText({}, {}, 1), "");
}

TEST(InformationPages, TablespaceStatementByRights)
{
    const QString dba = TablespaceObjectsStatement(true, "'USERS'");
    EXPECT_TRUE(dba.startsWith("SELECT DSE.OWNER \"OWNER\", "));
    EXPECT_TRUE(dba.contains("FROM DBA_SEGMENTS DSE, DBA_OBJECTS DOB WHERE DOB.OWNER (+) = DSE.OWNER AND"));
    EXPECT_TRUE(dba.endsWith("TABLESPACE_NAME = 'USERS'"));
    const QString own = TablespaceObjectsStatement(false, "'O''NEIL'");
    EXPECT_TRUE(own.startsWith("SELECT USER \"OWNER\", "));
    EXPECT_TRUE(own.contains("FROM USER_SEGMENTS DSE, ALL_OBJECTS DOB WHERE DOB.OWNER (+) = USER AND"));
    EXPECT_TRUE(own.endsWith("TABLESPACE_NAME = 'O''NEIL'"));
}

TEST(Dependencies, TypeTextsByServer)
{
    const struct
    {
        const char *code, *usingType, *usedByType, *depType;
    } pg[] = {
        {"r", "TABLE", "TABLE", "r"},
        {"n", "SCHEMA", "CONVERSION", "NORMAL"},
        {"p", "FUNCTION", "PRIMARY KEY", "PIN"},
        {"a", "OPERATOR FAMILY", "CAST", "AUTO"},
        {"i", "INDEX", "INDEX", "INTERNAL"},
        {"f", "f", "FOREIGN KEY", "f"},
        {"y", "y", "OPERATOR FAMILY", "y"},
        {"e", "e", "OPERATOR", "e"},
        {"R", "R", "R", "R"},
    };
    for (const auto &row : pg) {
        EXPECT_EQ(ParsePGUsingType(row.code), row.usingType) << row.code;
        EXPECT_EQ(ParsePGUsedByType(row.code), row.usedByType) << row.code;
        EXPECT_EQ(ParsePGDepType(row.code), row.depType) << row.code;
    }
    const struct
    {
        QVariant code;
        const char *text;
    } mssql[] = {{"U ", "TABLE"},     {"U", ""},  {"FN", "FUNCTION"},       {"TT", "TABLE TYPE"},
                 {"X ", "PROCEDURE"}, {"ZZ", ""}, {KNullValue(), "<null>"}, {QVariant(), "<null>"}};
    for (const auto &row : mssql)
        EXPECT_EQ(ParseMSSQLType(row.code), row.text) << row.code.toString().toStdString();
}

TEST(Dependencies, StatementsByServerAndVersion)
{
    EXPECT_EQ(
        OracleDependencyStatement(false, true, "'SCOTT'", "'EMP'", "'TABLE'"),
        "SELECT REFERENCED_OWNER, REFERENCED_NAME, REFERENCED_TYPE FROM SYS.DBA_DEPENDENCIES WHERE OWNER = "
        "'SCOTT' AND NAME = 'EMP' AND TYPE = 'TABLE'");
    EXPECT_EQ(OracleDependencyStatement(true, false, "'SCOTT'", "'EMP'", "'TABLE'"),
              "SELECT OWNER, NAME, TYPE FROM SYS.ALL_DEPENDENCIES WHERE REFERENCED_OWNER = 'SCOTT' AND "
              "REFERENCED_NAME = 'EMP' AND REFERENCED_TYPE = 'TABLE'");

    // The operator families from 8.3 on; the object id in every place.
    const QString pgOld = PostgreSQLDependencyStatement(false, 80200, 16384);
    const QString pgNew = PostgreSQLDependencyStatement(false, 80300, 16384);
    EXPECT_FALSE(pgOld.contains("opf"));
    EXPECT_EQ(pgNew.count("opf."), 4);
    EXPECT_TRUE(pgNew.contains("pro.proname, opf.opfname) AS depname"));
    EXPECT_EQ(pgNew.count("16384"), 3);
    EXPECT_FALSE(pgNew.contains('%'));
    const QString pgUsedBy = PostgreSQLDependencyStatement(true, 90000, 77);
    EXPECT_TRUE(pgUsedBy.contains("LEFT JOIN pg_amproc amproc ON amproc.oid = d.objid WHERE"));
    EXPECT_EQ(pgUsedBy.count("77::OID"), 2);

    const struct
    {
        bool usedBy;
        int version;
        const char *has;
    } mssql[] = {
        {false, 8000000, "FROM sysdepends d LEFT JOIN sysobjects o ON o.id = d.id"},
        {true, 8000000, "SELECT p.id AS object_id"},
        {false, 9000000,
         "SELECT d.object_id AS object_id, o.schema_id, d.referenced_major_id AS referenced_id FROM "
         "sys.sql_dependencies d LEFT JOIN sys.objects o ON o.object_id = d.object_id"},
        {true, 9000000,
         "SELECT d.referenced_major_id AS object_id, o.schema_id, d.object_id AS referencing_id FROM "
         "sys.sql_dependencies d"},
        {false, 10000000,
         "SELECT d.referencing_id AS object_id, o.schema_id, d.referenced_id AS referenced_id FROM "
         "sys.sql_expression_dependencies d LEFT JOIN sys.objects o ON o.object_id = "
         "d.referencing_id"},
        {true, 10000000, "d.referencing_id AS referencing_id FROM sys.sql_expression_dependencies d"},
    };
    for (const auto &row : mssql) {
        const QString statement = SQLServerDependencyStatement(row.usedBy, row.version, "N'dbo'", 42);
        EXPECT_TRUE(statement.contains(row.has)) << row.version << " " << statement.toStdString();
        EXPECT_TRUE(statement.endsWith("name = N'dbo' AND d.object_id = 42")) << statement.toStdString();
    }
}
