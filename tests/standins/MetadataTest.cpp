/*
 * Feeds queries that call DBMS_METADATA to the rewriter and compares what it makes of them: a
 * query that selects the CREATE text as a string literal, or the ORA error for an object that is
 * not there. No server runs; a lookup function plays the dictionary and answers by schema, kind
 * and name. The rewriter gets the query, the current schema and that function, and fills a
 * Rewritten whose kind tells which of its texts counts.
 */
#include "standins/server/Metadata.h"

#include <gtest/gtest.h>

using standin::Rewritten;

namespace {

// Stands in for the dictionary. Kinds arrive in lower case and names exactly as the call wrote
// them; an empty string means that no such object exists, which the rewriter turns into an error.
std::string lookup(const std::string &schema, const std::string &kind, const std::string &name)
{
    // The text holds a doubled quote of its own, so the rewriter has to double again what is
    // already doubled: 'it''s' becomes ''it''''s'' inside the literal.
    if (schema == "SCOTT" && kind == "table" && name == "EMP")
        return "CREATE TABLE EMP (NOTE VARCHAR2(10) DEFAULT 'it''s')";
    if (schema == "HR" && kind == "index" && name == "IX")
        return "CREATE INDEX IX ON JOBS (TITLE)";
    // A public synonym is looked up under PUBLIC as its schema.
    if (schema == "PUBLIC" && kind == "synonym" && name == "S")
        return "CREATE OR REPLACE PUBLIC SYNONYM \"S\" FOR \"HR\".\"JOBS\"";
    // The log is found by the name of its master table, which is what GET_DEPENDENT_DDL is given;
    // the type MATERIALIZED_VIEW_LOG arrives here as mview_log.
    if (schema == "SCOTT" && kind == "mview_log" && name == "DEPT")
        return "CREATE MATERIALIZED VIEW LOG ON \"SCOTT\".\"DEPT\" WITH PRIMARY KEY";
    // Tablespaces, like the directories below, belong to no schema, so the schema passed in is not
    // looked at.
    if (kind == "tablespace" && name == "USERS")
        return "CREATE TABLESPACE \"USERS\" DATAFILE 'users01.dbf' SIZE 5242880";
    if (schema == "SCOTT" && kind == "trigger" && name == "T")
        return "CREATE OR REPLACE TRIGGER \"SCOTT\".\"T\" BEFORE INSERT ON EMP";
    if (schema == "SCOTT" && kind == "package" && name == "P")
        return "CREATE OR REPLACE PACKAGE \"SCOTT\".\"P\" AS END;";
    if (schema == "HR" && kind == "type" && name == "T")
        return "CREATE OR REPLACE TYPE \"HR\".\"T\" AS OBJECT (X NUMBER)";
    if (kind == "directory" && name == "D")
        return "CREATE OR REPLACE DIRECTORY \"D\" AS '/data/it''s'";
    // The name is in mixed case with slashes, so it is found only if the rewriter does not fold it
    // to upper case.
    if (schema == "SCOTT" && kind == "java_source" && name == "com/x/Hello")
        return "CREATE OR REPLACE AND RESOLVE NOFORCE JAVA SOURCE NAMED \"SCOTT\".\"com/x/Hello\" AS class H {}";
    // A registered schema has no CREATE statement; its text is a block, and it is quoted into the
    // literal like the others.
    if (schema == "HR" && kind == "xmlschema" && name == "http://x/a.xsd")
        return "BEGIN XDB.DBMS_XMLSCHEMA.REGISTERSCHEMA(schemaurl => 'http://x/a.xsd'); END;";
    if (schema == "SCOTT" && kind == "sequence" && name == "Q")
        return "CREATE SEQUENCE \"SCOTT\".\"Q\" NOCACHE";
    // Reached for names that are not there and for kinds without an entry, such as the database
    // link asked for below.
    return {};
}

TEST(StandinMetadata, CreateTextsAndMissingObjects)
{
    struct Case
    {
        const char *sql;
        Rewritten::Kind kind;
        const char *text; // Sql: the query run; Error: the ORA text
    };
    // Calls with two arguments fall back to the current schema, so EMP with and without 'SCOTT'
    // gives the same query. The two functions fail differently: GET_DDL answers ORA-31603 with
    // name, type and schema, and names SCOTT even for a directory or tablespace, while
    // GET_DEPENDENT_DDL answers ORA-31608 with the type alone.
    const Case cases[] = {
        {"SELECT DBMS_METADATA.GET_DDL('TABLE', 'EMP', 'SCOTT') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE TABLE EMP (NOTE VARCHAR2(10) DEFAULT ''it''''s'')' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('TABLE', 'EMP') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE TABLE EMP (NOTE VARCHAR2(10) DEFAULT ''it''''s'')' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('INDEX', 'IX', 'HR') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE INDEX IX ON JOBS (TITLE)' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('SYNONYM', 'S', 'PUBLIC') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE OR REPLACE PUBLIC SYNONYM \"S\" FOR \"HR\".\"JOBS\"' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('SEQUENCE', 'Q') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE SEQUENCE \"SCOTT\".\"Q\" NOCACHE' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('TABLESPACE', 'USERS') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE TABLESPACE \"USERS\" DATAFILE ''users01.dbf'' SIZE 5242880' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('DIRECTORY', 'D') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE OR REPLACE DIRECTORY \"D\" AS ''/data/it''''s''' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('DIRECTORY', 'GONE') AS DDL FROM DUAL", Rewritten::Error,
         "ORA-31603: object \"GONE\" of type DIRECTORY not found in schema \"SCOTT\""},
        {"SELECT DBMS_METADATA.GET_DDL('TABLESPACE', 'GONE') AS DDL FROM DUAL", Rewritten::Error,
         "ORA-31603: object \"GONE\" of type TABLESPACE not found in schema \"SCOTT\""},
        {"SELECT DBMS_METADATA.GET_DDL('DB_LINK', 'Q', 'SCOTT') AS DDL FROM DUAL", Rewritten::Error,
         "ORA-31603: object \"Q\" of type DB_LINK not found in schema \"SCOTT\""},
        {"SELECT DBMS_METADATA.GET_DEPENDENT_DDL('MATERIALIZED_VIEW_LOG', 'DEPT') AS DDL FROM DUAL",
         Rewritten::Sql,
         "SELECT 'CREATE MATERIALIZED VIEW LOG ON \"SCOTT\".\"DEPT\" WITH PRIMARY KEY' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DEPENDENT_DDL('OBJECT_GRANT', 'DEPT') AS DDL FROM DUAL", Rewritten::Error,
         "ORA-31608: specified object of type OBJECT_GRANT not found"},
        {"SELECT DBMS_METADATA.GET_DEPENDENT_DDL('MATERIALIZED_VIEW_LOG', 'EMP', 'SCOTT') AS DDL FROM DUAL",
         Rewritten::Error, "ORA-31608: specified object of type MATERIALIZED_VIEW_LOG not found"},
        {"SELECT DBMS_METADATA.GET_DDL('TRIGGER', 'T', 'SCOTT') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE OR REPLACE TRIGGER \"SCOTT\".\"T\" BEFORE INSERT ON EMP' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('PACKAGE', 'P') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE OR REPLACE PACKAGE \"SCOTT\".\"P\" AS END;' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('TYPE', 'T', 'HR') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'CREATE OR REPLACE TYPE \"HR\".\"T\" AS OBJECT (X NUMBER)' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('TRIGGER', 'TR', 'SCOTT') AS DDL FROM DUAL", Rewritten::Error,
         "ORA-31603: object \"TR\" of type TRIGGER not found in schema \"SCOTT\""},
        {"SELECT DBMS_METADATA.GET_DDL('JAVA_SOURCE', 'com/x/Hello', 'SCOTT') AS DDL FROM DUAL",
         Rewritten::Sql,
         "SELECT 'CREATE OR REPLACE AND RESOLVE NOFORCE JAVA SOURCE NAMED \"SCOTT\".\"com/x/Hello\" AS class H {}' "
         "AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('XMLSCHEMA', 'http://x/a.xsd', 'HR') AS DDL FROM DUAL", Rewritten::Sql,
         "SELECT 'BEGIN XDB.DBMS_XMLSCHEMA.REGISTERSCHEMA(schemaurl => ''http://x/a.xsd''); END;' AS DDL"},
        {"SELECT DBMS_METADATA.GET_DDL('XMLSCHEMA', 'http://x/a.xsd', 'SCOTT') AS DDL FROM DUAL",
         Rewritten::Error,
         "ORA-31603: object \"http://x/a.xsd\" of type XMLSCHEMA not found in schema \"SCOTT\""},
        {"SELECT DBMS_METADATA.GET_DDL('TABLE', 'NONE', 'HR') AS DDL FROM DUAL", Rewritten::Error,
         "ORA-31603: object \"NONE\" of type TABLE not found in schema \"HR\""},
    };
    for (const Case &c : cases) {
        // A new result for each case, so that no text of the previous one can pass for this one's.
        Rewritten r;
        // True means that the call was recognised, not that the object was found: the Error cases
        // return true as well.
        ASSERT_TRUE(standin::rewriteMetadataCall(c.sql, "SCOTT", lookup, &r)) << c.sql;
        EXPECT_EQ(r.kind, c.kind) << c.sql;
        // Only the text that belongs to the expected kind is compared.
        EXPECT_EQ(c.kind == Rewritten::Sql ? r.sql : r.errorText, c.text) << c.sql;
        // The query flag is set for a rewritten SELECT and clear for an error.
        EXPECT_EQ(r.query, c.kind == Rewritten::Sql);
    }
    // False is the answer for a statement without a metadata call, and for a call whose type is
    // the column X, whose value cannot be known from the text.
    Rewritten r;
    EXPECT_FALSE(standin::rewriteMetadataCall("SELECT 1 FROM DUAL", "SCOTT", lookup, &r));
    EXPECT_FALSE(standin::rewriteMetadataCall("SELECT DBMS_METADATA.GET_DDL(X, 'EMP') AS DDL FROM DUAL",
                                              "SCOTT", lookup, &r))
        << "only literal arguments";
}

} // namespace
