// What an ALTER TABLE asks of a table's rows: the requirements an alteration gives, each as the
// query the server runs and the error it answers when a row breaks it.
#include "standins/server/AlteredRows.h"

#include <gtest/gtest.h>

namespace {

// Compares the text of what each ALTER TABLE asks of the rows with the text expected; the code
// here starts no server and fills no table. Each alteration is read against this one stored
// definition, and its requirements are turned into a query and an error. The definition's columns
// differ on purpose: NAME is sized without a unit, CODE in characters, and only NOTE is already
// NOT NULL, so changing a column here changes what several cases expect.
const char *const kStored = "CREATE TABLE \"T\" (\"ID\" NUMBER(8) PRIMARY KEY, \"NAME\" VARCHAR2(20), "
                            "\"CODE\" CHAR(4 CHAR), \"QTY\" NUMBER(5), \"NOTE\" VARCHAR2(10) NOT NULL)";

// Gives one "query -> error" line for each requirement, without a trailing newline, and an empty
// string when the alteration asks nothing. A statement that is refused returns its error text
// instead, so it shows up as a mismatch in the case's output.
std::string requirementsOf(const char *alter)
{
    standin::TableAlteration alteration;
    const standin::OraError error = standin::alterTableDefinition(alter, kStored, &alteration);
    if (error.code)
        return error.text;
    std::string out;
    // The order of the requirements is part of the result: the clause that narrows NAME and makes
    // it NOT NULL expects the null query first, then the length query.
    for (const standin::RowRequirement &r : standin::rowRequirements(kStored, alteration))
        out += (out.empty() ? "" : "\n") + standin::violationQuery(r, "\"S\".\"T\"") + " -> " +
               standin::violationError(r, "SCOTT").text;
    return out;
}

TEST(AlteredRows, EachColumnChangeAsksWhatTheRowsMustAllow)
{
    // The expected queries select a breaking row, so nulls matter. A null QTY makes NOT (QTY > 0)
    // null and passes the check, and a null NAME passes the length test. The unique query leaves
    // out keys whose columns are all null, while GROUP BY still puts partly null keys together.
    const struct
    {
        const char *name, *alter, *requirements;
    } cases[] = {
        {"a mandatory column without a default needs an empty table",
         "ALTER TABLE T ADD \"DUE\" DATE NOT NULL",
         "SELECT 1 FROM \"S\".\"T\" WHERE 1 = 1 LIMIT 1 -> ORA-01758: table must be empty to add mandatory (NOT "
         "NULL) column"},
        {"a default fills the rows", "ALTER TABLE T ADD \"DUE\" DATE DEFAULT SYSDATE NOT NULL", ""},
        {"a nullable column asks nothing", "ALTER TABLE T ADD \"DUE\" DATE", ""},
        {"a shorter byte column", "ALTER TABLE T MODIFY \"NAME\" VARCHAR2(5)",
         "SELECT 1 FROM \"S\".\"T\" WHERE length(CAST(\"NAME\" AS BLOB)) > 5 LIMIT 1 -> ORA-01441: cannot decrease "
         "column length because some value is too big"},
        {"a shorter character column counts characters", "ALTER TABLE T MODIFY \"CODE\" CHAR(2 CHAR)",
         "SELECT 1 FROM \"S\".\"T\" WHERE length(\"CODE\") > 2 LIMIT 1 -> ORA-01441: cannot decrease column length "
         "because some value is too big"},
        {"a longer column asks nothing", "ALTER TABLE T MODIFY \"NAME\" VARCHAR2(40)", ""},
        {"a column made NOT NULL", "ALTER TABLE T MODIFY \"QTY\" NOT NULL",
         "SELECT 1 FROM \"S\".\"T\" WHERE \"QTY\" IS NULL LIMIT 1 -> ORA-02296: cannot enable (SCOTT.) - null values "
         "found"},
        {"one that already was asks nothing", "ALTER TABLE T MODIFY \"NOTE\" NOT NULL", ""},
        {"narrowed and made NOT NULL in one clause", "ALTER TABLE T MODIFY \"NAME\" VARCHAR2(8) NOT NULL",
         "SELECT 1 FROM \"S\".\"T\" WHERE \"NAME\" IS NULL LIMIT 1 -> ORA-02296: cannot enable (SCOTT.) - null "
         "values found\nSELECT 1 FROM \"S\".\"T\" WHERE length(CAST(\"NAME\" AS BLOB)) > 8 LIMIT 1 -> ORA-01441: "
         "cannot decrease column length because some value is too big"},
        {"a dropped column asks nothing", "ALTER TABLE T DROP (\"NOTE\")", ""},
        {"an added unique asks for no duplicate keys",
         "ALTER TABLE \"T\" ADD CONSTRAINT \"UQ_N\" UNIQUE (\"NAME\",\"CODE\") ENABLE",
         "SELECT 1 FROM \"S\".\"T\" WHERE \"NAME\" IS NOT NULL OR \"CODE\" IS NOT NULL GROUP BY \"NAME\", "
         "\"CODE\" HAVING COUNT(*) > 1 LIMIT 1 -> ORA-02299: cannot validate (SCOTT.UQ_N) - duplicate keys found"},
        {"an added check asks every row to keep it",
         "ALTER TABLE \"T\" ADD CONSTRAINT \"CK_Q\" CHECK (QTY  > 0 AND (QTY < 9)) ENABLE",
         "SELECT 1 FROM \"S\".\"T\" WHERE NOT (QTY > 0 AND (QTY < 9)) LIMIT 1 -> ORA-02293: cannot validate "
         "(SCOTT.CK_Q) - check constraint violated"},
        {"an unnamed check: the server names it", "ALTER TABLE T ADD CHECK (QTY > 0)",
         "SELECT 1 FROM \"S\".\"T\" WHERE NOT (QTY > 0) LIMIT 1 -> ORA-02293: cannot validate (SCOTT.SYS_C) - "
         "check constraint violated"},
        {"a disabled or unvalidated constraint asks nothing",
         "ALTER TABLE T ADD CONSTRAINT UQ_N UNIQUE (NAME) DISABLE ADD CONSTRAINT CK_Q CHECK (QTY > 0) ENABLE "
         "NOVALIDATE",
         ""},
        {"a foreign key is checked apart",
         "ALTER TABLE T ADD CONSTRAINT FK_S FOREIGN KEY (QTY) REFERENCES U (ID)", ""},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one fails.
    for (const auto &c : cases)
        EXPECT_EQ(requirementsOf(c.alter), c.requirements) << c.name;
}

} // namespace
