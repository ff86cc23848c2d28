// The plan statements of the stand-in: what each Oracle text is read as, the SQLite text it becomes,
// and the rows EXPLAIN QUERY PLAN steps give.

#include "standins/server/ExplainPlan.h"

#include <gtest/gtest.h>

using standin::PlanStatement;

namespace {

// The select list that marks a query as the plan query: parsing returns None for the same
// hierarchical clauses over PLAN_TABLE with a bare ID selected. DECODE treats two NULLs as equal,
// so a row without OPTIONS shows no brackets. The labels here must stay in step, in name and
// order, with those in planRest below.
const std::string kColumns =
    "LPAD(' ', 2 * (LEVEL - 1)) || OPERATION || DECODE(OPTIONS, NULL, NULL, ' (' || OPTIONS || ')') \"Operation\", "
    "OBJECT_NAME \"Object\", OPTIMIZER "
    "\"Optimizer\", COST \"Cost\", CARDINALITY \"Cardinality\", BYTES \"Bytes\", PARTITION_START \"Partition Start\", "
    "PARTITION_ID \"Partition ID\", ACCESS_PREDICATES \"Access Predicates\", FILTER_PREDICATES \"Filter Predicates\"";

TEST(StandinExplainPlan, StatementsAreReadWithTheirStatementIds)
{
    // One Oracle text and what parsing must make of it. For kind None the remaining fields are
    // placeholders, since the loop stops at the kind. The const char* members own nothing, so the
    // strings behind withId.c_str() and withoutId.c_str() have to outlive the table of cases.
    struct Case
    {
        const char *name;
        std::string oracle;
        PlanStatement::Kind kind;
        // Tells a statement with no STATEMENT_ID condition from one that names an id; id alone
        // would be empty for the first.
        bool hasId;
        const char *id;
        const char *inner;
        const char *sqlite; // DeletePlan and PlanQuery
    };
    // The anchor of the recursive walk, left without its closing bracket so that an id condition
    // can follow. PATH pads each ID to eight digits because it is sorted as text: unpadded, 10
    // would come before 2, while 00000002 comes before 00000010.
    const std::string planTree =
        "WITH RECURSIVE PLAN_TREE(STATEMENT_ID, ID, LVL, PATH) AS (SELECT STATEMENT_ID, ID, 1, printf('%08d', ID) FROM "
        "temp.PLAN_TABLE WHERE ID = 0";
    // Sorting by PATH puts each parent directly before its subtree, as a parent's path is a prefix
    // of its children's. Indentation starts at nothing for level 1 and reaches four spaces at
    // level 3. The CASE is needed because joining text to a NULL gives NULL in SQLite, which would
    // blank the whole operation.
    const std::string planRest =
        ") SELECT printf('%*s', 2 * (T.LVL - 1), '') || P.OPERATION || CASE WHEN P.OPTIONS IS NULL THEN '' ELSE ' (' "
        "|| P.OPTIONS || ')' END AS "
        "\"Operation\", P.OBJECT_NAME AS \"Object\", P.OPTIMIZER AS \"Optimizer\", P.COST AS \"Cost\", P.CARDINALITY AS "
        "\"Cardinality\", P.BYTES AS \"Bytes\", P.PARTITION_START AS \"Partition Start\", P.PARTITION_ID AS \"Partition "
        "ID\", P.ACCESS_PREDICATES AS \"Access Predicates\", P.FILTER_PREDICATES AS \"Filter Predicates\" FROM PLAN_TREE T "
        "JOIN temp.PLAN_TABLE P ON P.ID = T.ID AND P.STATEMENT_ID IS T.STATEMENT_ID ORDER BY T.PATH";
    // STATEMENT_ID is compared with IS because plans explained without an id hold NULL there, and
    // NULL = NULL would never join a child to its parent.
    const std::string children =
        " UNION ALL SELECT C.STATEMENT_ID, C.ID, T.LVL + 1, T.PATH || printf('%08d', C.ID) FROM "
        "temp.PLAN_TABLE C JOIN PLAN_TREE T ON C.PARENT_ID = T.ID AND C.STATEMENT_ID IS "
        "T.STATEMENT_ID";
    // The id condition stands in both the anchor and the recursive part, mirroring START WITH and
    // CONNECT BY in the Oracle text.
    const std::string withId =
        planTree + " AND STATEMENT_ID = 'KRV_1'" + children + " AND C.STATEMENT_ID = 'KRV_1'" + planRest;
    // With no id named, the walk starts from every row with ID 0, and the IS comparison keeps the
    // trees of different statements apart.
    const std::string withoutId = planTree + children + planRest;
    // The quoted id makes a full round: 'a''b' is read as a'b and doubled again when written. The
    // explained statement keeps its case and line break. Two different ids in one plan query give
    // None, as a single statementId could not hold both.
    const Case cases[] = {
        {"delete all", "DELETE PLAN_TABLE", PlanStatement::DeletePlan, false, "", "",
         "DELETE FROM temp.PLAN_TABLE"},
        {"delete by id", "DELETE PLAN_TABLE WHERE STATEMENT_ID = 'KRV_1'", PlanStatement::DeletePlan, true,
         "KRV_1", "", "DELETE FROM temp.PLAN_TABLE WHERE STATEMENT_ID = 'KRV_1'"},
        {"delete with from and a quote", "delete from plan_table where statement_id = 'a''b'",
         PlanStatement::DeletePlan, true, "a'b", "",
         "DELETE FROM temp.PLAN_TABLE WHERE STATEMENT_ID = 'a''b'"},
        {"explain", "explain plan for select * from T", PlanStatement::Explain, false, "", "select * from T",
         ""},
        {"explain with id", "explain plan SET STATEMENT_ID = 'KRV_1' for select *\nfrom T where A = 1",
         PlanStatement::Explain, true, "KRV_1", "select *\nfrom T where A = 1", ""},
        {"plan query with id",
         "SELECT " + kColumns +
             " FROM PLAN_TABLE START WITH ID = 0 AND STATEMENT_ID = 'KRV_1' CONNECT BY PRIOR "
             "ID=PARENT_ID AND STATEMENT_ID = 'KRV_1'",
         PlanStatement::PlanQuery, true, "KRV_1", "", withId.c_str()},
        {"plan query without id",
         "SELECT " + kColumns + " FROM PLAN_TABLE START WITH ID = 0 CONNECT BY PRIOR ID=PARENT_ID",
         PlanStatement::PlanQuery, false, "", "", withoutId.c_str()},
        {"plan query with two ids",
         "SELECT " + kColumns +
             " FROM PLAN_TABLE START WITH ID = 0 AND STATEMENT_ID = 'a' "
             "CONNECT BY PRIOR ID=PARENT_ID AND STATEMENT_ID = 'b'",
         PlanStatement::None, false, "", "", ""},
        {"another hierarchical query",
         "SELECT ID FROM PLAN_TABLE START WITH ID = 0 CONNECT BY PRIOR ID=PARENT_ID", PlanStatement::None,
         false, "", "", ""},
        {"an ordinary delete", "DELETE FROM T WHERE A = 1", PlanStatement::None, false, "", "", ""},
        {"an ordinary select", "select * from PLAN_TABLE", PlanStatement::None, false, "", "", ""},
    };
    for (const Case &c : cases) {
        const PlanStatement s = standin::parsePlanStatement(c.oracle);
        // The kind decides which fields and which SQL builder apply, so a mismatch ends the test
        // here.
        ASSERT_EQ(s.kind, c.kind) << c.name;
        if (c.kind == PlanStatement::None)
            continue;
        EXPECT_EQ(s.hasId, c.hasId) << c.name;
        EXPECT_EQ(s.statementId, c.id) << c.name;
        EXPECT_EQ(s.inner, c.inner) << c.name;
        if (c.kind == PlanStatement::DeletePlan) {
            EXPECT_EQ(standin::deletePlanSql(s), c.sqlite) << c.name;
        }
        if (c.kind == PlanStatement::PlanQuery) {
            EXPECT_EQ(standin::planQuerySql(s), c.sqlite) << c.name;
        }
    }
}

TEST(StandinExplainPlan, QueryPlanStepsBecomeOperationsUnderTheStatementRow)
{
    // Each step is its id, its parent's id and SQLite's text. The ids have gaps and are renumbered
    // in the rows: step 11 under step 5 becomes row 7 under row 3, because the first step alone
    // yields rows 1 and 2.
    const std::vector<standin::QueryPlanStep> steps = {
        {2, 0, "SEARCH T USING INDEX T_A (A=?)"},
        {5, 0, "SCAN U"},
        {7, 0, "SEARCH V USING INTEGER PRIMARY KEY (rowid=?)"},
        {8, 0, "SEARCH e USING COVERING INDEX sqlite_autoindex_EMP_1 (EMPNO=?)"},
        {9, 0, "USE TEMP B-TREE FOR ORDER BY"},
        {11, 5, "SCAN d"},
    };
    // SQLite's own names as the server answers them: an alias is its table, SQLite's index of a key the
    // key's.
    const auto oracleNames = [](const std::string &name) -> std::string {
        return name == "e"                        ? "EMP"
               : name == "d"                      ? "DEPT"
               : name == "sqlite_autoindex_EMP_1" ? "PK_EMP"
                                                  : name;
    };
    const std::vector<standin::PlanRow> rows =
        standin::planRowsOf("  select * from T, U, V", steps, oracleNames);
    // A search through an ordinary index gives two rows, the table access and the index beneath
    // it. A covering index gives only the index row, and a rowid search only the table row. Rows
    // follow the order of the steps, not of the tree, so DEPT comes last though its parent is row
    // 3.
    const struct
    {
        int id, parent;
        const char *operation, *options, *object, *access;
    } expected[] = {
        {0, -1, "SELECT STATEMENT", "", "", ""},
        {1, 0, "TABLE ACCESS", "BY INDEX ROWID", "T", ""},
        {2, 1, "INDEX", "RANGE SCAN", "T_A", "A=?"},
        {3, 0, "TABLE ACCESS", "FULL", "U", ""},
        {4, 0, "TABLE ACCESS", "BY INDEX ROWID", "V", "rowid=?"},
        {5, 0, "INDEX", "RANGE SCAN", "PK_EMP", "EMPNO=?"},
        {6, 0, "USE TEMP B-TREE FOR ORDER BY", "", "", ""},
        {7, 3, "TABLE ACCESS", "FULL", "DEPT", ""},
    };
    // The loop indexes expected by the row count, so extra rows would read past its end.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, expected[i].id) << i;
        EXPECT_EQ(rows[i].parentId, expected[i].parent) << i;
        EXPECT_EQ(rows[i].operation, expected[i].operation) << i;
        EXPECT_EQ(rows[i].options, expected[i].options) << i;
        EXPECT_EQ(rows[i].objectName, expected[i].object) << i;
        EXPECT_EQ(rows[i].accessPredicates, expected[i].access) << i;
    }
    PlanStatement s;
    s.hasId = true;
    s.statementId = "K'1";
    // The root's parent of -1 and the empty texts are written as NULL, and the quote in the id is
    // doubled. ALL_ROWS appears on the statement row only.
    EXPECT_EQ(
        standin::insertPlanRowSql(s, rows[0]),
        "INSERT INTO temp.PLAN_TABLE (STATEMENT_ID, ID, PARENT_ID, OPERATION, OPTIONS, OBJECT_NAME, OPTIMIZER, "
        "COST, CARDINALITY, BYTES, ACCESS_PREDICATES) VALUES ('K''1', 0, NULL, 'SELECT STATEMENT', NULL, NULL, "
        "'ALL_ROWS', NULL, NULL, NULL, NULL)");
    // planRowsOf sets no figures, so they are filled in by hand. A parent of 0 is a real row and
    // must be written as 0, not NULL.
    standin::PlanRow measured = rows[3];
    measured.cost = 3;
    measured.cardinality = 14;
    measured.bytes = 560;
    EXPECT_EQ(
        standin::insertPlanRowSql(s, measured),
        "INSERT INTO temp.PLAN_TABLE (STATEMENT_ID, ID, PARENT_ID, OPERATION, OPTIONS, OBJECT_NAME, OPTIMIZER, "
        "COST, CARDINALITY, BYTES, ACCESS_PREDICATES) VALUES ('K''1', 3, 0, 'TABLE ACCESS', 'FULL', 'U', NULL, "
        "3, 14, 560, NULL)");
    // Even with no steps there is a statement row, so front() has something to return. A leading
    // WITH counts as a SELECT.
    EXPECT_EQ(standin::planRowsOf("WITH x AS (select 1 from dual) select * from x", {}).front().operation,
              "SELECT STATEMENT");
    EXPECT_EQ(standin::planRowsOf("update T set A = 1", {}).front().operation, "UPDATE STATEMENT");
}

// The figures come from the tables as they are: a full scan reads them whole, a key's search one row,
// another search a tenth; a parent joins its children (the product of their rows, the sum of their costs)
// and a step over a table the stand-in cannot measure, or with nothing to read, stays NULL.
TEST(StandinExplainPlan, FiguresComeFromTheTablesRowsAndWidths)
{
    const std::vector<standin::QueryPlanStep> steps = {
        {2, 0, "SCAN e"},
        {4, 0, "SEARCH d USING INDEX sqlite_autoindex_DEPT_1 (DEPTNO=?)"},
        {6, 0, "SEARCH s USING INDEX S_GRADE (GRADE=?)"},
        {7, 0, "USE TEMP B-TREE FOR ORDER BY"},
        {8, 0, "SCAN x"},
    };
    const auto names = [](const std::string &name) -> std::string {
        return name == "e"   ? "EMP"
               : name == "d" ? "DEPT"
               : name == "s" ? "SALGRADE"
               : name == "x" ? "REMOTE"
                             : name;
    };
    std::vector<standin::PlanRow> rows =
        standin::planRowsOf("SELECT * FROM EMP e, DEPT d, SALGRADE s", steps, names);
    // The callback gets the table name after aliases are resolved, EMP and not e. The pair it
    // returns is row count and row width: 14 rows of 40 give the 560 bytes expected for EMP.
    standin::estimatePlanFigures(rows, [](const std::string &table) -> std::optional<standin::TableFigures> {
        if (table == "EMP")
            return standin::TableFigures{14, 40};
        if (table == "DEPT")
            return standin::TableFigures{4, 20};
        if (table == "SALGRADE")
            return standin::TableFigures{25, 9000};
        return std::nullopt;
    });
    // The statement's cost is 2 + 2 + 4 = 8, from its direct children only, since the table rows
    // already include their index's cost. Its rows are 14 * 1 * 3 = 42, each as wide as the three
    // tables together. A tenth of SALGRADE's 25 rows is 2.5, counted as 3. Rows left at -1 enter
    // neither the sum nor the product.
    const struct
    {
        const char *operation;
        long long cost, cardinality, bytes;
    } expected[] = {
        {"SELECT STATEMENT", 8, 42, 42 * (40 + 20 + 9000)},
        {"TABLE ACCESS", 2, 14, 560},  // EMP, whole
        {"TABLE ACCESS", 2, 1, 20},    // DEPT by the key's ROWID
        {"INDEX", 1, 1, 20},           // the key's index
        {"TABLE ACCESS", 4, 3, 27000}, // SALGRADE by another index's ROWIDs
        {"INDEX", 1, 3, 27000},        // that index: a tenth of the rows
        {"USE TEMP B-TREE FOR ORDER BY", -1, -1, -1},
        {"TABLE ACCESS", -1, -1, -1}, // a table the stand-in cannot measure
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].operation, expected[i].operation);
        EXPECT_EQ(rows[i].cost, expected[i].cost);
        EXPECT_EQ(rows[i].cardinality, expected[i].cardinality);
        EXPECT_EQ(rows[i].bytes, expected[i].bytes);
    }
}

} // namespace
