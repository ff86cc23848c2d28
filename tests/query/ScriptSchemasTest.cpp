// The schemas a statement changes by name, read with the script tokenizer: the owner of what a DDL or
// DML statement makes, changes or fills; strings, comments, read-only names and unqualified names
// name none.

#include "query/ScriptSchemas.h"
#include "access/SQLConnection.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptSchemas, TheOwnersOfWhatAStatementChanges)
{
    const struct
    {
        const char *statement;
        QStringList schemas;
    } cases[] = {
        {"DROP TABLE \"SRCB\".\"CUST\" CASCADE CONSTRAINTS", {"SRCB"}},
        {"CREATE TABLE \"SRCB\".\"CUST\" (\"ID\" NUMBER REFERENCES \"X\".\"D\")", {"SRCB"}},
        {"create or replace force view srcb.v as select * from x.t", {"SRCB"}},
        {"CREATE UNIQUE INDEX \"SRCB\".\"I\" ON \"Mixed\".\"T\" (\"ID\")", {"SRCB", "Mixed"}},
        {"CREATE OR REPLACE TRIGGER T BEFORE INSERT ON A.T FOR EACH ROW BEGIN NULL; END;", {"A"}},
        {"ALTER TABLE \"SRCB\".\"A\" ADD CONSTRAINT \"FK\" FOREIGN KEY (\"B\") REFERENCES \"Q\".\"B\" (\"ID\")",
         {"SRCB"}},
        {"INSERT INTO \"SRCB\".\"CUST\" (\"ID\", \"N\") VALUES (1, 'DELETE FROM X.Y')", {"SRCB"}},
        {"INSERT ALL INTO A.T VALUES (1) INTO B.T VALUES (2) SELECT * FROM DUAL", {"A", "B"}},
        {"UPDATE S.T SET C = 1", {"S"}},
        {"DELETE FROM S.T WHERE ID IN (SELECT ID FROM R.T)", {"S"}},
        {"MERGE INTO S.T USING R.T ON (1 = 1) WHEN MATCHED THEN UPDATE SET C = 1", {"S"}},
        {"TRUNCATE TABLE S.T", {"S"}},
        {"COMMENT ON TABLE S.T IS 'x'", {"S"}},
        {"COMMENT ON COLUMN S.T.C IS 'x'", {"S"}},
        {"COMMENT ON COLUMN T.C IS 'x'", {}},
        {"GRANT SELECT ON S.T TO PUBLIC", {"S"}},
        {"ALTER SESSION SET CURRENT_SCHEMA = SRCB", {"SRCB"}},
        {"CREATE TABLE LOG.T (ID NUMBER)", {"LOG"}},
        {"/* DROP TABLE A.T */ -- DELETE FROM B.T\nDROP TABLE T", {}},
        {"SELECT * FROM S.T", {}},
        {"BEGIN S.P; END;", {}},
        {"UPDATE EMP E SET E.SAL = 1", {}},
    };
    SQLConnection connection(3);
    for (const auto &c : cases)
        EXPECT_EQ(SchemasChangedByStatement(QString::fromUtf8(c.statement), &connection), c.schemas)
            << c.statement;
}

} // namespace
