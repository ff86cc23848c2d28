// The stand-in's table definitions: CREATE TABLE as SQLite runs it with its table clauses kept as
// ALL_TABLES values, and ALTER TABLE's clauses applied to a stored CREATE TABLE text (the new list,
// the columns whose rows are kept, the values recorded, or the server's error).
#include "standins/server/TableDefinition.h"
#include "standins/server/Rewriter.h"

#include <gtest/gtest.h>

namespace {

// Joins the settings as "name=value;" in the map's key order, not in the order of the statement's
// clauses. LOGGING=NO and DEGREE=2 come out as "DEGREE=2;LOGGING=NO;", so the expected texts below
// are sorted by name.
std::string settingsText(const std::map<std::string, std::string> &settings)
{
    std::string text;
    for (const auto &[column, value] : settings)
        text += column + "=" + value + ";";
    return text;
}

TEST(TableDefinition, CreateTableAndIndexRunWithoutWhatSQLiteCannotRun)
{
    // One statement with what must come of it. A row with an error leaves the SQL and the settings
    // empty, because neither is compared then.
    struct Case
    {
        const char *name, *oracle, *sqlite, *settings, *error;
        const char *made = "T"; // an index when it is not T
    };
    // Values are expected as the dictionary view shows them, not as written. DEGREE is padded on
    // the left to ten characters, CACHE to five, and sizes become bytes: 64K is 65536 and 128K is
    // 131072. An external table's locations are numbered from 001, each holding the directory, a
    // line break and the file name. A file without a directory therefore starts with the line
    // break, and a doubled quote is reduced to one, so 'o''b.csv' ends as o'b.csv.
    const Case cases[] = {
        {"constraints enabled, own schema referenced, clauses after the list",
         "CREATE TABLE \"SCOTT\".\"T\" (  \"A\" NUMBER NOT NULL, \"B\" NUMBER, CONSTRAINT \"PK_T\" PRIMARY KEY(\"A\"), "
         "CONSTRAINT \"FK\" FOREIGN KEY (\"B\") REFERENCES \"SCOTT\".\"P\" (\"ID\") ON DELETE CASCADE ENABLE, "
         "CHECK (B > 0) ENABLE) TABLESPACE \"USERS\" LOGGING NOCACHE PARALLEL 4 ENABLE ROW MOVEMENT PCTFREE 20 "
         "STORAGE(INITIAL 64K MAXEXTENTS UNLIMITED)",
         "CREATE TABLE main.\"T\" ( \"A\" NUMBER NOT NULL, \"B\" NUMBER, CONSTRAINT \"PK_T\" PRIMARY KEY(\"A\"), "
         "CONSTRAINT \"FK\" FOREIGN KEY (\"B\") REFERENCES \"P\" (\"ID\") ON DELETE CASCADE , CHECK (B > 0) )",
         "CACHE=    N;DEGREE=         4;INITIAL_EXTENT=65536;LOGGING=YES;MAX_EXTENTS=2147483645;PCT_FREE=20;"
         "ROW_MOVEMENT=ENABLED;TABLESPACE_NAME=USERS;",
         ""},
        {"parallel without a degree, no parallel", "CREATE TABLE T (A NUMBER) PARALLEL",
         "CREATE TABLE T (A NUMBER)", "DEGREE=   DEFAULT;", ""},
        {"disabled constraints kept as checks that hold, a table of another schema referenced by one",
         "CREATE TABLE T (A NUMBER, B NUMBER, CONSTRAINT \"FK\" FOREIGN KEY (\"B\") REFERENCES HR.P (ID) ON DELETE "
         "CASCADE DISABLE, CHECK (A > 0) DISABLE, CONSTRAINT U UNIQUE (A, B)   DISABLE)",
         "CREATE TABLE T (A NUMBER, B NUMBER, CONSTRAINT \"FK\" CHECK (korvane_disabled('CONSTRAINT \"FK\" FOREIGN "
         "KEY (\"B\") REFERENCES HR.P (ID) ON DELETE CASCADE')), CHECK (korvane_disabled('CHECK (A > 0)')), "
         "CONSTRAINT U CHECK (korvane_disabled('CONSTRAINT U UNIQUE (A, B)')))",
         "", ""},
        {"a column's constraint disabled", "CREATE TABLE T (A NUMBER CHECK (A > 0) DISABLE)", "", "",
         "ORA-03001: unimplemented feature"},
        {"an external table: its settings and locations, the reject limit and degree after its clause",
         "CREATE TABLE \"SCOTT\".\"T\" (   \"A\" NUMBER(10,0), \"B\" VARCHAR2(20)) ORGANIZATION EXTERNAL (TYPE "
         "ORACLE_LOADER DEFAULT DIRECTORY \"D\" ACCESS PARAMETERS (RECORDS DELIMITED BY NEWLINE FIELDS (A, B)) "
         "LOCATION (\"D\":'a.csv','o''b.csv')) REJECT LIMIT UNLIMITED PARALLEL 2",
         "CREATE TABLE main.\"T\" ( \"A\" NUMBER(10,0), \"B\" VARCHAR2(20))",
         "DEGREE=         2;EXTERNAL.ACCESS_PARAMETERS=RECORDS DELIMITED BY NEWLINE FIELDS (A, B);"
         "EXTERNAL.ACCESS_TYPE=CLOB;EXTERNAL.DEFAULT_DIRECTORY_NAME=D;EXTERNAL.LOCATION.001=D\na.csv;"
         "EXTERNAL.LOCATION.002=\no'b.csv;EXTERNAL.LOCATIONS=REPLACED;EXTERNAL.REJECT_LIMIT=UNLIMITED;"
         "EXTERNAL.TYPE_NAME=ORACLE_LOADER;ORGANIZATION=EXTERNAL;",
         ""},
        {"an external table with a key",
         "CREATE TABLE T (A NUMBER PRIMARY KEY) ORGANIZATION EXTERNAL (TYPE "
         "ORACLE_LOADER DEFAULT DIRECTORY D)",
         "", "", "ORA-30657: operation not supported on external organized table"},
        {"access parameters from a query",
         "CREATE TABLE T (A NUMBER) ORGANIZATION EXTERNAL (TYPE ORACLE_LOADER "
         "DEFAULT DIRECTORY D ACCESS PARAMETERS USING CLOB (SELECT P FROM Q))",
         "", "", "ORA-03001: unimplemented feature"},
        {"an index-organized table: the key index's and the overflow segment's clauses apart",
         "CREATE TABLE T (A NUMBER NOT NULL, B NUMBER, C VARCHAR2(9), CONSTRAINT PK PRIMARY KEY (A, B)) "
         "ORGANIZATION INDEX TABLESPACE \"USERS\" NOLOGGING PARALLEL 3 MAPPING TABLE COMPRESS 1 PCTTHRESHOLD 30 "
         "INCLUDING \"C\" OVERFLOW TABLESPACE \"Overflow_TS\" LOGGING PCTFREE 5",
         "CREATE TABLE T (A NUMBER NOT NULL, B NUMBER, C VARCHAR2(9), CONSTRAINT PK PRIMARY KEY (A, B))",
         "DEGREE=         3;IOT.COMPRESSION=ENABLED;IOT.INCLUDE_COLUMN_NAME=C;IOT.LOGGING=NO;IOT.PCT_THRESHOLD=30;"
         "IOT.PREFIX_LENGTH=1;IOT.TABLESPACE_NAME=USERS;MAPPING=YES;ORGANIZATION=INDEX;OVERFLOW=YES;"
         "OVERFLOW.LOGGING=YES;OVERFLOW.PCT_FREE=5;OVERFLOW.TABLESPACE_NAME=Overflow_TS;",
         ""},
        {"an index-organized table without a key", "CREATE TABLE T (A NUMBER) ORGANIZATION INDEX", "", "",
         "ORA-25175: no PRIMARY KEY constraint found"},
        {"an index-organized table including an unknown column",
         "CREATE TABLE T (A NUMBER PRIMARY KEY) ORGANIZATION INDEX INCLUDING Z OVERFLOW", "", "",
         "ORA-00904: \"Z\": invalid identifier"},
        {"a table of another schema referenced from a column, kept for the session to enforce",
         "CREATE TABLE T (A NUMBER REFERENCES HR.P)",
         "CREATE TABLE T (A NUMBER , CHECK (korvane_cross_key('FOREIGN KEY (A) REFERENCES HR.P')))", "", ""},
        {"named in a column with its default and rule",
         "CREATE TABLE T (A NUMBER DEFAULT 1 CONSTRAINT FK REFERENCES hr.p (id) ON DELETE SET NULL NOT NULL, B DATE)",
         "CREATE TABLE T (A NUMBER DEFAULT 1  NOT NULL, CONSTRAINT FK CHECK (korvane_cross_key('CONSTRAINT FK FOREIGN "
         "KEY (A) REFERENCES hr.p (id) ON DELETE SET NULL')), B DATE)",
         "", ""},
        {"in the list, enabled",
         "CREATE TABLE T (A NUMBER, FOREIGN KEY (A) REFERENCES HR.P (ID) ENABLE VALIDATE)",
         "CREATE TABLE T (A NUMBER, CHECK (korvane_cross_key('FOREIGN KEY (A) REFERENCES HR.P (ID)')))", "",
         ""},
        {"an unknown clause", "CREATE TABLE T (A NUMBER) SOMETHING", "", "",
         "ORA-00922: missing or invalid option"},
        {"an unclosed list", "CREATE TABLE T (A NUMBER", "", "", "ORA-00907: missing right parenthesis"},
        {"an index with its storage and build clauses",
         "CREATE UNIQUE INDEX \"SCOTT\".\"I\" ON \"SCOTT\".\"T\" (\"A\", \"B\" DESC) TABLESPACE \"USERS\" "
         "COMPRESS 1 PARALLEL 2 ONLINE REVERSE COMPUTE STATISTICS NOLOGGING NOSORT INVISIBLE PCTFREE 5 "
         "INITRANS 4 STORAGE(INITIAL 128K)",
         "CREATE UNIQUE INDEX main.\"I\" ON \"T\" (\"A\", \"B\" DESC)",
         "COMPRESSION=ENABLED;DEGREE=         2;INDEX_TYPE=NORMAL/REV;INITIAL_EXTENT=131072;INI_TRANS=4;"
         "LOGGING=NO;PCT_FREE=5;PREFIX_LENGTH=1;TABLESPACE_NAME=USERS;VISIBILITY=INVISIBLE;",
         "", "I"},
        {"an index without clauses", "CREATE INDEX I ON T (A)", "CREATE INDEX I ON T (A)", "", "", "I"},
        {"an index with a table's clause", "CREATE INDEX I ON T (A) NOCACHE", "", "",
         "ORA-00922: missing or invalid option", "I"},
        {"an index with an unknown clause", "CREATE INDEX I ON T (A) SOMETHING", "", "",
         "ORA-00922: missing or invalid option", "I"},
    };
    // Three outcomes for constraints are told apart by the rows above. An enabled key to the
    // current schema stays a real foreign key, with the schema's name taken off. A disabled
    // constraint becomes a check calling korvane_disabled with its text, and an enabled key to
    // another schema becomes one calling korvane_cross_key. Both keep the constraint's name and
    // full text, so the definition isn't lost. A key written in a column moves to the list and
    // gains the FOREIGN KEY (A) it didn't need there.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SCOTT is the current schema and HR another known one. A created object qualified with
        // SCOTT is therefore expected under main, while HR.P keeps its qualifier in the recorded
        // text.
        const standin::Rewritten r = standin::rewriteStatement(c.oracle, {"SCOTT", {"SCOTT", "HR"}});
        // A refused statement is judged by its kind and message alone; the other members are not
        // looked at.
        if (*c.error) {
            EXPECT_EQ(r.kind, standin::Rewritten::Error);
            EXPECT_EQ(r.errorText, c.error);
            continue;
        }
        // A failure here leaves the whole test, not only this row, so the rows after it don't run.
        // The trace above names the row that stopped it.
        ASSERT_EQ(r.kind, standin::Rewritten::Sql) << r.errorText;
        EXPECT_EQ(r.sql, c.sqlite);
        EXPECT_TRUE(r.ddl);
        const bool index = std::string(c.made) != "T";
        EXPECT_EQ(r.createsTable, !index);
        EXPECT_EQ(r.createsIndex, index);
        EXPECT_EQ(r.tableName, c.made);
        // The schema is left empty even when the statement writes "SCOTT" before the name, so both
        // spellings give the same result.
        EXPECT_EQ(r.tableSchema, "") << "the current schema";
        EXPECT_EQ(settingsText(r.tableSettings), c.settings);
    }
}

TEST(TableDefinition, AlterTableClauses)
{
    // The constraints come in different forms on purpose of the cases: UQ_D inside a column, PK_T
    // and UQ_BC in the list, and a check without a name. Dropping D takes UQ_D along, whereas
    // dropping C is refused because UQ_BC also covers B.
    const char *const stored =
        "CREATE TABLE \"T\" (\"A\" NUMBER(10,0) NOT NULL, \"B\" VARCHAR2(20) DEFAULT 'x', "
        "\"C\" NUMBER(5,0), \"D\" NUMBER CONSTRAINT \"UQ_D\" UNIQUE, CONSTRAINT \"PK_T\" "
        "PRIMARY KEY(\"A\"), CONSTRAINT \"UQ_BC\" UNIQUE (\"B\",\"C\"), CHECK (C > 0))";
    // A row gives one ALTER TABLE against the stored text above, and its expected result or error.
    // Statements don't build on each other.
    struct Case
    {
        const char *name, *alter;
        const char *items; // the new list joined by " | ", or the error text
        // The columns whose rows are carried over. Dropping D leaves "A B C"; an added column such
        // as E is not listed, since there are no old values for it.
        const char *kept = "A B C D";
        // Table clauses change no column and are expected here, while the item list stays empty
        // for them.
        const char *settings = "";
        const char *organization = ""; // the table's, as the server passes it
    };
    // The new list keeps columns before constraints: E is placed after D and before PK_T, although
    // ADD comes last in the statement. MODIFY replaces just the parts it names, so B gets its new
    // size and keeps DEFAULT 'x'. A new default goes before the column's own constraint, as D
    // shows. DROP PRIMARY KEY removes PK_T but leaves A's NOT NULL.
    const Case cases[] = {
        {"columns dropped, modified and added in one statement",
         "ALTER TABLE \"SCOTT\".\"T\"  MODIFY \"B\" VARCHAR2(40) NULL  ADD \"E\" DATE DEFAULT SYSDATE NOT NULL ",
         "\"A\" NUMBER(10,0) NOT NULL | \"B\" VARCHAR2(40) DEFAULT 'x' | \"C\" NUMBER(5,0) | \"D\" NUMBER CONSTRAINT "
         "\"UQ_D\" UNIQUE | \"E\" DATE DEFAULT SYSDATE NOT NULL | CONSTRAINT \"PK_T\" PRIMARY KEY(\"A\") | CONSTRAINT "
         "\"UQ_BC\" UNIQUE (\"B\",\"C\") | CHECK (C > 0)"},
        {"a column dropped with its own constraints", "ALTER TABLE T  DROP (\"D\")",
         "\"A\" NUMBER(10,0) NOT NULL | \"B\" VARCHAR2(20) DEFAULT 'x' | \"C\" NUMBER(5,0) | CONSTRAINT \"PK_T\" "
         "PRIMARY KEY(\"A\") | CONSTRAINT \"UQ_BC\" UNIQUE (\"B\",\"C\") | CHECK (C > 0)",
         "A B C"},
        {"a column of a constraint on two columns", "ALTER TABLE T DROP COLUMN C",
         "ORA-12991: column is referenced in a multi-column constraint"},
        {"the key dropped and added again, a default and NOT NULL set", "ALTER TABLE T DROP PRIMARY KEY",
         "\"A\" NUMBER(10,0) NOT NULL | \"B\" VARCHAR2(20) DEFAULT 'x' | \"C\" "
         "NUMBER(5,0) | \"D\" NUMBER CONSTRAINT \"UQ_D\" UNIQUE | CONSTRAINT \"UQ_BC\" "
         "UNIQUE (\"B\",\"C\") | CHECK (C > 0)"},
        {"constraints dropped by name, inline and in the list",
         "ALTER TABLE T DROP CONSTRAINT \"UQ_D\" DROP CONSTRAINT UQ_BC",
         "\"A\" NUMBER(10,0) NOT NULL | \"B\" VARCHAR2(20) DEFAULT 'x' | \"C\" NUMBER(5,0) | \"D\" NUMBER | CONSTRAINT "
         "\"PK_T\" PRIMARY KEY(\"A\") | CHECK (C > 0)"},
        {"constraints added in one statement",
         "ALTER TABLE T ADD CONSTRAINT \"FK_C\" FOREIGN KEY (\"C\") REFERENCES \"SCOTT\".\"P\" (\"ID\") ENABLE ADD "
         "CHECK (B <> 'y') ENABLE",
         "\"A\" NUMBER(10,0) NOT NULL | \"B\" VARCHAR2(20) DEFAULT 'x' | \"C\" NUMBER(5,0) | \"D\" NUMBER CONSTRAINT "
         "\"UQ_D\" UNIQUE | CONSTRAINT \"PK_T\" PRIMARY KEY(\"A\") | CONSTRAINT \"UQ_BC\" UNIQUE (\"B\",\"C\") | CHECK "
         "(C > 0) | CONSTRAINT \"FK_C\" FOREIGN KEY (\"C\") REFERENCES \"SCOTT\".\"P\" (\"ID\") ENABLE | CHECK (B <> "
         "'y') ENABLE"},
        {"a column list in parentheses, NOT NULL modified",
         "ALTER TABLE T MODIFY (\"C\" NOT NULL, \"D\" DEFAULT 0)",
         "\"A\" NUMBER(10,0) NOT NULL | \"B\" VARCHAR2(20) DEFAULT 'x' | \"C\" NUMBER(5,0) NOT NULL | \"D\" NUMBER "
         "DEFAULT 0 CONSTRAINT \"UQ_D\" UNIQUE | CONSTRAINT \"PK_T\" PRIMARY KEY(\"A\") | CONSTRAINT \"UQ_BC\" UNIQUE "
         "(\"B\",\"C\") | CHECK (C > 0)"},
        {"table clauses only", "ALTER TABLE T  NOPARALLEL NOLOGGING", "", "A B C D",
         "DEGREE=         1;LOGGING=NO;"},
        {"moved to a tablespace", "ALTER TABLE T MOVE TABLESPACE \"Data2\"", "", "A B C D",
         "TABLESPACE_NAME=Data2;"},
        {"a second primary key", "ALTER TABLE T ADD PRIMARY KEY(\"C\")",
         "ORA-02260: table can have only one primary key"},
        {"a constraint name in use", "ALTER TABLE T ADD CONSTRAINT UQ_D CHECK (A > 1)",
         "ORA-02264: name already used by an existing constraint"},
        {"a column that exists", "ALTER TABLE T ADD (B NUMBER)",
         "ORA-01430: column being added already exists in table"},
        {"two columns added, each in a clause of its own",
         "ALTER TABLE \"SCOTT\".\"T\" ADD \"X\" VARCHAR2(10) ADD \"Y\" NUMBER",
         "\"A\" NUMBER(10,0) NOT NULL | \"B\" VARCHAR2(20) DEFAULT 'x' | \"C\" NUMBER(5,0) | \"D\" NUMBER CONSTRAINT "
         "\"UQ_D\" UNIQUE | \"X\" VARCHAR2(10) | \"Y\" NUMBER | CONSTRAINT \"PK_T\" PRIMARY KEY(\"A\") | CONSTRAINT "
         "\"UQ_BC\" UNIQUE (\"B\",\"C\") | CHECK (C > 0)"},
        {"a text column added without its size",
         "ALTER TABLE \"SCOTT\".\"T\" ADD \"X\" VARCHAR2 ADD \"Y\" NUMBER",
         "ORA-00906: missing left parenthesis"},
        {"a column of the list added as CHAR VARYING without its size",
         "ALTER TABLE T ADD (Y NUMBER, X CHAR VARYING NOT NULL)", "ORA-00906: missing left parenthesis"},
        {"a column made a RAW without its size", "ALTER TABLE T MODIFY C RAW",
         "ORA-00906: missing left parenthesis"},
        {"an unknown column modified", "ALTER TABLE T MODIFY Z NUMBER",
         "ORA-00904: \"Z\": invalid identifier"},
        {"a key column unknown", "ALTER TABLE T ADD UNIQUE (\"Z\")", "ORA-00904: \"Z\": invalid identifier"},
        {"nothing to drop", "ALTER TABLE T DROP CONSTRAINT NONE",
         "ORA-02443: Cannot drop constraint  - nonexistent constraint"},
        {"an unknown clause", "ALTER TABLE T FROBNICATE", "ORA-00922: missing or invalid option"},
        {"an external table's directory, access parameters, locations and reject limit",
         "ALTER TABLE T DEFAULT DIRECTORY \"New Dir\" ACCESS PARAMETERS (FIELDS TERMINATED BY ',') LOCATION "
         "(\"D\":'a.csv',\"D\":'c.csv') REJECT LIMIT 0",
         "", "A B C D",
         "EXTERNAL.ACCESS_PARAMETERS=FIELDS TERMINATED BY ',';EXTERNAL.ACCESS_TYPE=CLOB;"
         "EXTERNAL.DEFAULT_DIRECTORY_NAME=New Dir;EXTERNAL.LOCATION.001=D\na.csv;EXTERNAL.LOCATION.002=D\nc.csv;"
         "EXTERNAL.LOCATIONS=REPLACED;EXTERNAL.REJECT_LIMIT=0;"},
        {"an index-organized table given an overflow segment",
         "ALTER TABLE T MOVE ADD OVERFLOW TABLESPACE \"Ovf\"", "", "A B C D",
         "ORGANIZATION=INDEX;OVERFLOW=YES;OVERFLOW.TABLESPACE_NAME=Ovf;", "INDEX"},
        {"an index-organized table moved without its mapping table and key compression",
         "ALTER TABLE T MOVE TABLESPACE \"X\" NOMAPPING NOCOMPRESS PCTTHRESHOLD 20", "", "A B C D",
         "IOT.COMPRESSION=DISABLED;IOT.PCT_THRESHOLD=20;IOT.PREFIX_LENGTH=;IOT.TABLESPACE_NAME=X;MAPPING=NO;"
         "ORGANIZATION=INDEX;",
         "INDEX"},
    };
    // The same clause is recorded differently by organization. MOVE TABLESPACE gives
    // TABLESPACE_NAME for a plain table, but IOT.TABLESPACE_NAME for an index-organized one, where
    // the table clauses describe the key's index. NOCOMPRESS there sets the prefix length to an
    // empty value instead of leaving it out, so an earlier length is overwritten.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string schema, table;
        // The rows write the table both as "SCOTT"."T" and as plain T. The second argument
        // supplies the schema for the plain form, so both must end as SCOTT and T.
        ASSERT_TRUE(standin::alteredTable(c.alter, "SCOTT", &schema, &table));
        EXPECT_EQ(schema, "SCOTT");
        EXPECT_EQ(table, "T");
        standin::TableAlteration a;
        // The organization is both input and output: it is put into the settings before the call,
        // because the clauses are read by it, and it is still there afterwards. That is why those
        // rows expect ORGANIZATION=INDEX though no clause says so.
        if (*c.organization)
            a.settings["ORGANIZATION"] = c.organization;
        const standin::OraError error = standin::alterTableDefinition(c.alter, stored, &a);
        // Expected errors share a member with the expected lists. The two can't be confused, since
        // a list begins with a quoted column name and an error with "ORA-".
        if (std::string(c.items).rfind("ORA-", 0) == 0) {
            EXPECT_EQ(error.text, c.items);
            continue;
        }
        ASSERT_EQ(error.code, 0) << error.text;
        std::string items, kept;
        // Without a rebuild the list is not read and the joined text stays empty, which is what
        // the rows with table clauses only expect.
        if (a.rebuild)
            for (const std::string &item : a.items)
                items += (items.empty() ? "" : " | ") + item;
        // Each pair holds a column's new and old name. No statement here renames a column, so the
        // two must agree.
        for (const auto &[now, before] : a.kept) {
            EXPECT_EQ(now, before);
            kept += (kept.empty() ? "" : " ") + now;
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(settingsText(a.settings), c.settings);
    }
    std::string schema, table;
    EXPECT_FALSE(standin::alteredTable("ALTER TABLE T RENAME COLUMN A TO B", "SCOTT", &schema, &table))
        << "SQLite renames a column in every index and constraint itself";
    // Only ALTER TABLE is taken; a statement on an index is left to other handling.
    EXPECT_FALSE(standin::alteredTable("ALTER INDEX I REBUILD", "SCOTT", &schema, &table));
    // A schema written in the statement wins over the one passed in, so HR is expected and not
    // SCOTT.
    EXPECT_TRUE(standin::alteredTable("ALTER TABLE HR.T ADD (X NUMBER)", "SCOTT", &schema, &table));
    EXPECT_EQ(schema, "HR");
}

TEST(TableDefinition, ForeignKeysAnAlterTableAdds)
{
    // T's keys: the primary key (A), a unique column D and a unique pair (B, C).
    static const char *const referenced =
        "CREATE TABLE \"T\" (\"A\" NUMBER(10,0) NOT NULL, \"B\" VARCHAR2(20), \"C\" NUMBER(5,0), \"D\" NUMBER "
        "CONSTRAINT \"UQ_D\" UNIQUE, CONSTRAINT \"PK_T\" PRIMARY KEY(\"A\"), CONSTRAINT \"UQ_BC\" UNIQUE "
        "(\"B\",\"C\"))";
    // A table with a column but no key, for the case where a reference names no columns and there
    // is no primary key to fall back on.
    const char *const noKey = "CREATE TABLE \"N\" (\"A\" NUMBER)";
    // The statements are parsed on their own, then each key found is checked against the text of
    // the table it refers to. The two lists therefore run in parallel, with one code for each key
    // and 0 for a key that fits.
    const struct
    {
        const char *name, *alter;
        // each key as "name:columns>owner.table(columns):validated", then the target check's code
        std::vector<std::string> keys;
        std::vector<int> codes;
        // A local struct's default can't read an automatic variable of the function, so the text
        // it names is static. The other table's text is used only in a row and needn't be.
        const char *target = referenced;
    } cases[] = {
        {"named, to the primary key",
         "ALTER TABLE \"SCOTT\".\"E\" ADD CONSTRAINT \"FK\" FOREIGN KEY (\"X\") "
         "REFERENCES \"SCOTT\".\"T\" (\"A\") ENABLE",
         {"FK:X>SCOTT.T(A):1"},
         {0}},
        {"the primary key by default, two in one statement, disabled and not validated",
         "ALTER TABLE E ADD FOREIGN KEY (X) REFERENCES T DISABLE ADD CONSTRAINT F2 FOREIGN KEY (Y, Z) REFERENCES "
         "T (C, B) ENABLE NOVALIDATE",
         {":X>.T():0", "F2:Y Z>.T(C B):0"},
         {0, 0}},
        {"in a parenthesised list beside a column",
         "ALTER TABLE E ADD (W NUMBER, FOREIGN KEY (W) REFERENCES T (D))",
         {":W>.T(D):1"},
         {0}},
        {"columns that are no key",
         "ALTER TABLE E ADD FOREIGN KEY (X) REFERENCES T (B)",
         {":X>.T(B):1"},
         {2270}},
        {"a column count that differs",
         "ALTER TABLE E ADD FOREIGN KEY (X) REFERENCES T (B, C, D)",
         {":X>.T(B C D):1"},
         {2256}},
        {"no primary key to take",
         "ALTER TABLE E ADD FOREIGN KEY (X) REFERENCES N",
         {":X>.N():1"},
         {2268},
         noKey},
        {"other clauses add no key",
         "ALTER TABLE E ADD CHECK (X > 0) MODIFY X NOT NULL DROP CONSTRAINT FK",
         {},
         {}},
    };
    // A pair of columns matches a key in any order: (C, B) fits UQ_BC on (B, C). B alone gives
    // 2270, because being part of a key is not enough, and one column against three gives 2256. A
    // key counts as validated unless DISABLE or NOVALIDATE is written, so a clause with neither
    // ends in 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<standin::ForeignKeyClause> keys = standin::addedForeignKeys(c.alter);
        std::vector<std::string> texts;
        std::vector<int> codes;
        const auto joined = [](const std::vector<std::string> &names) {
            std::string text;
            for (const std::string &name : names)
                text += (text.empty() ? "" : " ") + name;
            return text;
        };
        // The keys are taken by non-const reference because the target check writes to them.
        for (standin::ForeignKeyClause &key : keys) {
            // The text must be built before the check below, which fills in columns the statement
            // left out. The other way round, a reference to T without columns would read "T(A)"
            // instead of "T()". A schema that wasn't written leaves nothing before the dot.
            texts.push_back(key.name + ":" + joined(key.columns) + ">" + key.refOwner + "." + key.refTable +
                            "(" + joined(key.refColumns) + "):" + (key.validated ? "1" : "0"));
            codes.push_back(standin::checkForeignKeyTarget(&key, c.target).code);
        }
        EXPECT_EQ(texts, c.keys);
        EXPECT_EQ(codes, c.codes);
    }
    // The primary key's columns fill in what the key left out.
    std::vector<standin::ForeignKeyClause> keys =
        standin::addedForeignKeys("ALTER TABLE E ADD FOREIGN KEY (X) REFERENCES T");
    // Ends the test if the key wasn't found, since the next lines index the first element.
    ASSERT_EQ(keys.size(), 1u);
    ASSERT_EQ(standin::checkForeignKeyTarget(&keys[0], referenced).code, 0);
    EXPECT_EQ(keys[0].refColumns, std::vector<std::string>{"A"});
}

TEST(TableDefinition, TheNamedConstraintsOfACreateTableText)
{
    // Names are expected in the order of the text, from columns and list alike. Quotes are taken
    // off but case and spaces stay, so "Uq c" is one name. Constraints without a name add nothing,
    // and neither does a CREATE TABLE from a query, which has no list. A disabled constraint kept
    // as a check still counts under its own name, as CK_A does.
    const struct
    {
        const char *create, *names;
    } cases[] = {
        {"CREATE TABLE T (A NUMBER CONSTRAINT PK_T PRIMARY KEY, B VARCHAR2(4) CONSTRAINT NN_B NOT NULL, "
         "C NUMBER, CONSTRAINT \"Uq c\" UNIQUE (C), CHECK (C > 0)) TABLESPACE USERS",
         "PK_T NN_B Uq c"},
        {"CREATE TABLE \"S\".\"T\" (\"A\" NUMBER, CONSTRAINT \"CK_A\" CHECK (korvane_disabled('CHECK (A > 0)')))",
         "CK_A"},
        {"CREATE TABLE T (A NUMBER PRIMARY KEY, B NUMBER UNIQUE)", ""},
        {"CREATE TABLE T AS SELECT 1 A FROM DUAL", ""},
    };
    for (const auto &c : cases) {
        std::string names;
        // The names are joined with spaces, so the order is compared as well as the names
        // themselves.
        for (const std::string &name : standin::constraintNames(c.create))
            names += (names.empty() ? "" : " ") + name;
        EXPECT_EQ(names, c.names) << c.create;
    }
}

} // namespace
