// The statements of the schema list loaders by server release.
#include "model/oracle/TAdmSchema_oracle.h"

#include <gtest/gtest.h>

namespace {

// The owner is an SQL literal with its quotes, because the statement builders put it into the text
// as it stands: the expected statements read T.OWNER = 'SCOTT' with one pair of quotes.
const QString kOwner = QStringLiteral("'SCOTT'");

TEST(OracleSchemaLoaderStatements, TableStatementHasThePiecesOfItsRelease)
{
    // One row is a release number and the optional column groups its table statement must contain.
    // The number holds two digits for each part after a zero-padded scheme such as 81700 for 8.1.7
    // and 102000 for 10.2.
    struct Case
    {
        int version;
        bool rowMovement, compression, dropStatus, compressFor;
    };
    // In these samples a group that has appeared stays in the later releases: row movement is
    // there at 81700, compression at 101000, the drop status at 102000 and COMPRESS_FOR at 112000.
    // The 92000 row pins that compression is still left out there.
    const Case cases[] = {
        {80500, false, false, false, false}, {81700, true, false, false, false},
        {92000, true, false, false, false},  {101000, true, true, false, false},
        {102000, true, true, true, false},   {112000, true, true, true, true},
    };
    for (const Case &c : cases) {
        // Adds the release number to a failure message, since the same expectations run for six
        // releases.
        SCOPED_TRACE(c.version);
        const QString q = TAdmSchema_oracle::tablesStatement(c.version, false, kOwner);
        // Comparing with the flag checks absence as well as presence. The fragments include their
        // closing comma and space, so a lost separator or a changed column order fails too.
        EXPECT_EQ(q.contains("T.GLOBAL_STATS, T.USER_STATS, T.DURATION, T.SKIP_CORRUPT, T.ROW_MOVEMENT, "),
                  c.rowMovement);
        EXPECT_EQ(q.contains("T.DEPENDENCIES, T.COMPRESSION, "), c.compression);
        EXPECT_EQ(q.contains("T.STATUS DROP_STATUS, "), c.dropStatus);
        EXPECT_EQ(q.contains("T.COMPRESS_FOR, "), c.compressFor);
        EXPECT_TRUE(q.contains("FROM SYS.ALL_TABLES T, SYS.ALL_TAB_COMMENTS TC WHERE T.OWNER = 'SCOTT' AND"));
    }
    // The 80500 text has none of the four optional groups, so it can be pinned whole. Blanks
    // count, including the two before the first subselect. The (+) marks make the comment join an
    // outer join, which keeps tables without a comment row in the list.
    EXPECT_EQ(
        TAdmSchema_oracle::tablesStatement(80500, false, kOwner),
        "SELECT T.TABLE_NAME, T.TABLESPACE_NAME, T.CLUSTER_NAME, T.IOT_NAME, T.PCT_FREE, T.PCT_USED, "
        "T.INI_TRANS, T.MAX_TRANS, T.INITIAL_EXTENT, T.NEXT_EXTENT, T.MIN_EXTENTS, T.MAX_EXTENTS, "
        "T.PCT_INCREASE, T.FREELISTS, T.FREELIST_GROUPS, T.LOGGING, T.BACKED_UP, T.NUM_ROWS, T.BLOCKS, "
        "T.EMPTY_BLOCKS, T.AVG_SPACE, T.CHAIN_CNT, T.AVG_ROW_LEN, T.AVG_SPACE_FREELIST_BLOCKS, "
        "T.NUM_FREELIST_BLOCKS, T.DEGREE, T.INSTANCES, T.CACHE, T.TABLE_LOCK, T.SAMPLE_SIZE, "
        "T.LAST_ANALYZED, T.PARTITIONED, T.IOT_TYPE, T.TEMPORARY, T.SECONDARY, T.NESTED, T.BUFFER_POOL, "
        "T.MONITORING, T.CLUSTER_OWNER, TC.COMMENTS,  (SELECT STATUS FROM ALL_OBJECTS O WHERE O.OWNER = "
        "T.OWNER AND O.OBJECT_NAME = T.TABLE_NAME AND OBJECT_TYPE = 'TABLE') STATUS, (SELECT GENERATED FROM "
        "ALL_OBJECTS O WHERE O.OWNER = T.OWNER AND O.OBJECT_NAME = T.TABLE_NAME AND OBJECT_TYPE = 'TABLE') "
        "GENERATED FROM SYS.ALL_TABLES T, SYS.ALL_TAB_COMMENTS TC WHERE T.OWNER = 'SCOTT' AND T.IOT_NAME IS "
        "NULL AND T.NESTED = 'NO' AND T.SECONDARY = 'N' AND NOT EXISTS (SELECT 1 FROM SYS.ALL_MVIEWS MV "
        "WHERE MV.OWNER = T.OWNER AND MV.MVIEW_NAME = T.TABLE_NAME) AND TC.OWNER(+) = T.OWNER AND "
        "TC.TABLE_NAME(+) = T.TABLE_NAME");
    // With true as the second argument the statement reads ALL_ALL_TABLES, where the calls above
    // with false read ALL_TABLES.
    EXPECT_TRUE(
        TAdmSchema_oracle::tablesStatement(112000, true, kOwner).contains("FROM SYS.ALL_ALL_TABLES T,"));
}

TEST(OracleSchemaLoaderStatements, ViewRoutinePackageAndTypeStatementsByRelease)
{
    // The two blanks before FROM are part of the expected text; the next expectation shows the
    // 112000 columns standing at this place.
    EXPECT_EQ(
        TAdmSchema_oracle::viewsStatement(81700, kOwner),
        "SELECT V.VIEW_NAME, V.TEXT_LENGTH, V.TEXT, V.TYPE_TEXT_LENGTH, V.TYPE_TEXT, V.OID_TEXT_LENGTH, "
        "V.OID_TEXT, V.VIEW_TYPE_OWNER, V.VIEW_TYPE, O.STATUS, TC.COMMENTS  FROM SYS.ALL_VIEWS V, "
        "SYS.ALL_OBJECTS O, SYS.ALL_TAB_COMMENTS TC WHERE V.OWNER = 'SCOTT' AND O.OWNER = V.OWNER AND "
        "O.OBJECT_NAME = V.VIEW_NAME AND O.OBJECT_TYPE = 'VIEW' AND TC.OWNER(+) = V.OWNER AND "
        "TC.TABLE_NAME(+) = V.VIEW_NAME");
    // The blank before the comma is intended in the comparison: the extra columns follow
    // "TC.COMMENTS " and bring their own leading comma.
    EXPECT_TRUE(TAdmSchema_oracle::viewsStatement(112000, kOwner)
                    .contains("TC.COMMENTS , V.SUPERVIEW_NAME, V.EDITIONING_VIEW, V.READ_ONLY FROM"));

    // At 81700 the routines come from ALL_OBJECTS alone. The two later statements below also
    // select from the aliases P and S.
    EXPECT_EQ(TAdmSchema_oracle::routinesStatement(81700, kOwner),
              "SELECT O.OBJECT_NAME, O.OBJECT_TYPE, O.STATUS, O.DATA_OBJECT_ID, O.CREATED, O.LAST_DDL_TIME, "
              "O.TIMESTAMP FROM SYS.ALL_OBJECTS O WHERE O.OWNER = 'SCOTT' AND O.OBJECT_TYPE IN ('PROCEDURE', "
              "'FUNCTION') ORDER BY O.OBJECT_NAME ASC");
    // At 92000 nothing stands between S.PARAM_VALUE and FROM, and the type list runs straight into
    // the outer join on P, with no recycle bin condition in between.
    const QString routines92 = TAdmSchema_oracle::routinesStatement(92000, kOwner);
    EXPECT_TRUE(routines92.contains("S.PARAM_VALUE  FROM") &&
                routines92.contains("('PROCEDURE', 'FUNCTION') AND P.OWNER(+)"));
    const QString routines112 = TAdmSchema_oracle::routinesStatement(112000, kOwner);
    EXPECT_TRUE(routines112.contains("S.PARAM_VALUE , P.OBJECT_ID, P.SUBPROGRAM_ID, P.OVERLOAD FROM"));
    // No blank is needed between the closing parenthesis and AND, since the parenthesis already
    // ends the subselect for the SQL parser. The test compares the text exactly, so adding a blank
    // in the builder means changing it here.
    EXPECT_TRUE(routines112.contains(
        "('PROCEDURE', 'FUNCTION') AND O.OBJECT_ID NOT IN ( SELECT PURGE_OBJECT FROM RECYCLEBIN )AND P.OWNER(+)"))
        << "recycle-bin routines are left out from 10.0";

    const QString packages92 = TAdmSchema_oracle::packagesStatement(92000, kOwner);
    EXPECT_TRUE(packages92.contains("P.GENERATED, S.PARAM_VALUE,  (SELECT STATUS"));
    EXPECT_TRUE(
        packages92.contains("FROM SYS.ALL_OBJECTS P, SYS.ALL_STORED_SETTINGS S WHERE P.OWNER = 'SCOTT'"));
    // 92000 lies below the 10.0 limit named above, so the package list must not mention the
    // recycle bin either.
    EXPECT_FALSE(packages92.contains("RECYCLEBIN"));
    // The oldest statement has no S alias: neither the stored settings nor their join appear. The
    // body's status comes from a subselect, so a package without a body still gives a row, with a
    // NULL BODY_STATUS.
    EXPECT_EQ(
        TAdmSchema_oracle::packagesStatement(80500, kOwner),
        "SELECT P.OBJECT_NAME, P.STATUS, P.OBJECT_ID, P.DATA_OBJECT_ID, P.CREATED, P.LAST_DDL_TIME, "
        "P.TIMESTAMP, P.TEMPORARY, P.GENERATED,  (SELECT STATUS FROM SYS.ALL_OBJECTS WHERE OWNER = P.OWNER "
        "AND OBJECT_NAME = P.OBJECT_NAME AND OBJECT_TYPE = 'PACKAGE BODY' AND SUBOBJECT_NAME IS NULL) AS "
        "BODY_STATUS FROM SYS.ALL_OBJECTS P WHERE P.OWNER = 'SCOTT' AND P.OBJECT_TYPE = 'PACKAGE' AND "
        "P.SUBOBJECT_NAME IS NULL ORDER BY P.OBJECT_NAME");
    EXPECT_TRUE(TAdmSchema_oracle::packagesStatement(112000, kOwner)
                    .contains("S.PARAM_VALUE, P.EDITION_NAME, P.NAMESPACE, (SELECT"));

    // A tab, not a blank, follows SELECT in this statement.
    EXPECT_TRUE(TAdmSchema_oracle::typesStatement(81700, kOwner).startsWith("SELECT\tT.TYPE_NAME"));
    EXPECT_FALSE(TAdmSchema_oracle::typesStatement(81700, kOwner).contains("T.INSTANTIABLE"));
    EXPECT_TRUE(TAdmSchema_oracle::typesStatement(92000, kOwner).contains("T.LOCAL_METHODS, (SELECT STATUS"));

    // ALL_ARGUMENTS has a row per argument, so DISTINCT is what reduces them to one row per
    // routine and overload. The 112000 statement below reads ALL_PROCEDURES instead.
    EXPECT_TRUE(TAdmSchema_oracle::packageRoutinesStatement(81700, kOwner, "'PK'")
                    .startsWith("SELECT DISTINCT OBJECT_NAME, OVERLOAD FROM SYS.ALL_ARGUMENTS"));
    EXPECT_TRUE(TAdmSchema_oracle::packageRoutinesStatement(112000, kOwner, "'PK'")
                    .contains("P.AUTHID , P.OBJECT_ID, P.SUBPROGRAM_ID, P.OVERLOAD FROM SYS.ALL_PROCEDURES P "
                              "WHERE P.OWNER = 'SCOTT' AND P.OBJECT_NAME = 'PK'"));
}

TEST(OracleSchemaLoaderStatements, ColumnStatementForOneTableOrAll)
{
    // The table name is passed as a quoted literal, like the owner, and adds the condition
    // C.TABLE_NAME = 'EMP'. Sorting by table and then COLUMN_ID keeps the columns of one table
    // together and in their order.
    EXPECT_EQ(
        TAdmSchema_oracle::tableFieldsStatement(92000, kOwner, "'EMP'"),
        "SELECT C.TABLE_NAME, C.COLUMN_NAME, C.DATA_TYPE, C.DATA_TYPE_OWNER, C.DATA_LENGTH, C.DATA_PRECISION, "
        "C.DATA_SCALE, C.NULLABLE, C.COLUMN_ID, C.DATA_DEFAULT, C.CHAR_LENGTH, C.CHAR_USED, COM.COMMENTS FROM "
        "\"SYS\".\"ALL_TAB_COLUMNS\" C, \"SYS\".\"ALL_COL_COMMENTS\" COM WHERE C.OWNER = 'SCOTT' AND "
        "C.TABLE_NAME = 'EMP' AND COM.OWNER = C.OWNER AND COM.TABLE_NAME = C.TABLE_NAME AND COM.COLUMN_NAME = "
        "C.COLUMN_NAME ORDER BY C.TABLE_NAME, C.COLUMN_ID");
    // An empty table name stands for all tables of the owner: the table condition drops out and
    // leaves two blanks after AND, as the last expectation shows. CHAR_LENGTH and CHAR_USED drop
    // out for 81700 and leave a similar gap after DATA_DEFAULT.
    const QString all = TAdmSchema_oracle::tableFieldsStatement(81700, kOwner, "");
    EXPECT_TRUE(all.contains("C.DATA_DEFAULT,  COM.COMMENTS")) << "no character semantics before 9.0";
    EXPECT_TRUE(all.contains("WHERE C.OWNER = 'SCOTT' AND  COM.OWNER = C.OWNER"));
}

} // namespace
