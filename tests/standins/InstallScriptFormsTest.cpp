// Forms that install scripts written for a 12c server send, as the server answers them: LISTAGG's
// ON OVERFLOW clause, a view grouped by GROUPING SETS, a JSON check added by ALTER TABLE, UTL_RAW's
// casts in SQL and the month's name in a date format.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;

namespace {

class InstallScriptForms : public korvane::test::Standin12cSession
{
protected:
    InstallScriptForms() : Standin12cSession("standin-script-forms-") {}
    // ASSERT_EQ returns from this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test when a setup statement fails.
    void run(const std::vector<std::string> &statements)
    {
        for (const std::string &sql : statements)
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << "\n" << c.error();
    }
};

} // namespace

TEST_F(InstallScriptForms, ListaggOnOverflowTruncatesOrRefusesWhatAVarchar2CannotHold)
{
    // K puts b before a and a before c, unlike the insertion order, so "b, a, c" can only come
    // from the WITHIN GROUP ordering.
    ASSERT_NO_FATAL_FAILURE(
        run({"CREATE TABLE T (D NUMBER, N VARCHAR2(10), K NUMBER)", "INSERT INTO T VALUES (1, 'a', 2)",
             "INSERT INTO T VALUES (1, 'b', 1)", "INSERT INTO T VALUES (1, 'c', 3)"}));
    // Two padded values and their comma take 1500 + 1 + 1500 = 3001 characters; a third would make
    // 4502, past the 4000 of a VARCHAR2. Truncation keeps the 3001, then adds a comma, the filler
    // and the count of values left out: 3001 + 1 + 3 + 3 = 3008. SUBSTR from 3000 therefore shows
    // the last two x's and that ending.
    const struct
    {
        const char *sql;
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT LISTAGG(N, ', ' ON OVERFLOW TRUNCATE '...' WITH COUNT) WITHIN GROUP (ORDER BY K) FROM T",
         {"b, a, c"}},
        {"SELECT LISTAGG(N, ', ' ON OVERFLOW ERROR) WITHIN GROUP (ORDER BY K) FROM T", {"b, a, c"}},
        // 1500 characters each: the third does not fit.
        {"SELECT LENGTH(L), SUBSTR(L, 3000) FROM (SELECT LISTAGG(RPAD(N, 1500, 'x'), ',' ON OVERFLOW "
         "TRUNCATE) WITHIN GROUP (ORDER BY K) L FROM T)",
         {"3008|xx,...(1)"}},
        {"SELECT SUBSTR(LISTAGG(RPAD(N, 1500, 'x'), ',' ON OVERFLOW TRUNCATE '~' WITHOUT COUNT) WITHIN GROUP "
         "(ORDER BY K), 3000) FROM T",
         {"xx,~"}},
        {"SELECT LISTAGG(RPAD(N, 1500, 'x'), ',' ON OVERFLOW ERROR) WITHIN GROUP (ORDER BY K) FROM T",
         {"<error> ORA-01489: result of string concatenation is too long"}},
        {"SELECT LISTAGG(RPAD(N, 1500, 'x'), ',') WITHIN GROUP (ORDER BY K) FROM T",
         {"<error> ORA-01489: result of string concatenation is too long"}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(rowsOf(c, k.sql), k.rows) << k.sql;
}

TEST_F(InstallScriptForms, AViewGroupedByGroupingSetsGivesEachSetsRows)
{
    // GROUPING_ID sets a bit for a column that is rolled up, with name as the high bit and status
    // as the low one. The set (s.name) rolls up status and gives 1, o.status alone gives 2 and the
    // empty set gives 3. The full pair gives 0, which no WHEN matches, so its total is NULL.
    ASSERT_NO_FATAL_FAILURE(run(
        {"CREATE TABLE S (ID NUMBER, NAME VARCHAR2(10))", "CREATE TABLE O (SID NUMBER, STATUS VARCHAR2(10))",
         "INSERT INTO S VALUES (1, 'north')", "INSERT INTO S VALUES (2, 'south')",
         "INSERT INTO O VALUES (1, 'open')", "INSERT INTO O VALUES (1, 'done')",
         "INSERT INTO O VALUES (2, 'open')",
         // GROUPING_ID names the columns without their table, the sets with it.
         "CREATE OR REPLACE VIEW totals AS SELECT CASE grouping_id(name, status) WHEN 1 THEN 'NAME' WHEN 2 "
         "THEN 'STATUS' WHEN 3 THEN 'ALL' END total, s.name, o.status, COUNT(*) n FROM s JOIN o ON s.id = "
         "o.sid GROUP BY GROUPING SETS ((s.name), (s.name, o.status), o.status, ())"}));
    // The join yields three rows, so the counts within a grouping set add up to 3: 2 + 1 by name,
    // 1 + 2 by status.
    EXPECT_EQ(rowsOf(c, "SELECT total, name, status, n FROM totals ORDER BY total NULLS FIRST, name, status"),
              (std::vector<std::string>{"<null>|north|done|1", "<null>|north|open|1", "<null>|south|open|1",
                                        "ALL|<null>|<null>|3", "NAME|north|<null>|2", "NAME|south|<null>|1",
                                        "STATUS|<null>|done|1", "STATUS|<null>|open|2"}));
    // The view and its columns were written in lower case without quotes, so the catalog lists
    // them in upper case, in the order of the select list.
    EXPECT_EQ(
        rowsOf(c, "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'TOTALS' ORDER BY COLUMN_ID"),
        (std::vector<std::string>{"TOTAL", "NAME", "STATUS", "N"}));
}

TEST_F(InstallScriptForms, AJsonCheckAddedByAlterTableHoldsAndReadsAsWritten)
{
    // Row 1 is there before the constraint, so adding it has to check stored rows as well as later
    // ones.
    ASSERT_NO_FATAL_FAILURE(run({"CREATE TABLE P (ID NUMBER, DETAILS BLOB)",
                                 "INSERT INTO P VALUES (1, UTL_RAW.CAST_TO_RAW('{\"a\": 1}'))",
                                 "ALTER TABLE P ADD CONSTRAINT P_JSON_C CHECK (details IS JSON)"}));
    // A new row that breaks the check gives 2290. A check that rows already in the table break
    // gives 2293 when it is added: the ids as text are bare numbers, which do not count as JSON
    // here.
    const struct
    {
        const char *sql;
        sb4 code;
    } cases[] = {
        {"INSERT INTO P VALUES (2, utl_raw.cast_to_raw('[1, 2]'))", 0},
        {"INSERT INTO P VALUES (3, UTL_RAW.CAST_TO_RAW('not json'))", 2290},
        {"BEGIN INSERT INTO P VALUES (4, UTL_RAW.CAST_TO_RAW('{}')); END;", 0},
        {"ALTER TABLE P ADD CONSTRAINT P_ID_JSON_C CHECK (TO_CHAR(id) IS JSON)", 2293},
    };
    for (const auto &k : cases) {
        // Stays 0 when the statement succeeds, which is how the accepted cases are written in the
        // table.
        sb4 code = 0;
        if (c.run(k.sql) != OCI_SUCCESS)
            c.error(&code);
        EXPECT_EQ(code, k.code) << k.sql << "\n" << c.error();
    }
    // Row 3 was refused and is missing; the others come back byte for byte, including the space
    // after the colon.
    EXPECT_EQ(rowsOf(c, "SELECT ID, UTL_RAW.CAST_TO_VARCHAR2(DETAILS) FROM P ORDER BY ID"),
              (std::vector<std::string>{"1|{\"a\": 1}", "2|[1, 2]", "4|{}"}));
    EXPECT_EQ(rowsOf(c, "SELECT SEARCH_CONDITION FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'P_JSON_C'"),
              (std::vector<std::string>{"details IS JSON"}));
}

TEST_F(InstallScriptForms, DateFormatsReadAndWriteTheMonthsName)
{
    // The column keeps six fractional digits, so .245676861 is rounded to .245677. The second
    // value has its month in lower case, which MON accepts when reading.
    ASSERT_NO_FATAL_FAILURE(run({"CREATE TABLE O (T TIMESTAMP(6))",
                                 "INSERT INTO O VALUES (TO_TIMESTAMP('04-FEB-2021 13.20.22.245676861', "
                                 "'DD-MON-YYYY HH24.MI.SS.FF'))",
                                 "INSERT INTO O VALUES (TO_TIMESTAMP('31-dec-2020 01:02:03', 'DD-MON-YYYY "
                                 "HH24:MI:SS'))"}));
    // MON writes the month in capitals even for the value read from "dec". FF without a digit
    // count writes the column's six digits, zeros included.
    EXPECT_EQ(
        rowsOf(c,
               "SELECT TO_CHAR(T, 'YYYY-MM-DD HH24:MI:SS.FF'), TO_CHAR(T, 'DD-MON-YYYY') FROM O ORDER BY T"),
        (std::vector<std::string>{"2020-12-31 01:02:03.000000|31-DEC-2020",
                                  "2021-02-04 13:20:22.245677|04-FEB-2021"}));
    EXPECT_EQ(rowsOf(c, "SELECT TO_TIMESTAMP('04-FOO-2021', 'DD-MON-YYYY') FROM DUAL"),
              (std::vector<std::string>{"<error> ORA-01861: literal does not match format string"}));
}
