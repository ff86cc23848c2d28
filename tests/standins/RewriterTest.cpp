/*
 * Feeds Oracle statements to rewriteStatement and checks what comes back: SQL for SQLite, a
 * session action, the steps of a block or an ORA error. A RewriteContext gives the session's
 * schema, the schemas it may name and, for datetime arithmetic, a callback that answers column
 * types. The kind of the returned Rewritten decides which of its other members a test reads, so
 * kind is checked before them. The statements are compared as text and not run here, so a changed
 * blank in the output is enough to fail a row. No test leaves state for another, so they can run
 * in any order.
 */
#include "standins/server/Rewriter.h"
#include "standins/server/PseudoColumns.h"
#include "standins/server/RewriterTokens.h"

#include "tests/support/OracleAltQuoteCases.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using standin::Rewritten;

namespace {

// One input with the answer expected for it. The last two members have defaults, so a row that
// expects neither a definition nor an attached schema stops after the fourth value. A row that
// needs only attach must still write false for ddl, since the values are given by position.
struct Case
{
    // Shown only when a check fails, as the trace of the row. Two rows may carry the same name,
    // because nothing looks a row up by it.
    const char *name;
    // Besides being the input, this text is searched by StatementShapes for the lower-case word
    // "returning", which sets the bind position expected of an Sql row. A new Sql row with that
    // word anywhere, even inside a literal, is therefore expected to report bind 3, and one that
    // writes it in capitals is expected to report 0.
    const char *oracle;
    // Selects the comparison made for the row. Commit, Rollback, Enable, Disable, GetLine and
    // Block have no branch of their own in StatementShapes, so for them the kind is the whole
    // expectation and the sqlite text, left empty, is not read.
    Rewritten::Kind kind;
    // For SetParameter this is the name and the value joined by an equals sign, as in
    // NLS_DATE_FORMAT=YYYY. An Sql text must match to the blank: where a (+) is taken out between
    // two blanks both stay, so "DOB.OWNER (+) = USER" is expected as "DOB.OWNER  = korvane_user()"
    // with two blanks before the sign.
    const char *sqlite; // Sql: the text run; SetSchema: the schema; Error: the ORA text
    // Tells whether the Oracle statement is a definition, which can't be read off the SQLite text.
    // TRUNCATE TABLE turns into DELETE FROM and is still expected to be ddl, while a DELETE
    // written as such is not. It is compared for Sql rows only.
    bool ddl = false;
    // The session's own schema does not appear here, because it is addressed as main: a statement
    // over SCOTT.T and HR.T lists just HR. A schema the context doesn't know isn't listed either,
    // as the row asking for the tables of NOBODY shows. Compared for Sql rows only.
    const char *attach = ""; // schemas attached first, comma separated
};

// The expected texts carry differences between the two servers. Oracle sorts NULL as the largest
// value and SQLite as the smallest, so ORDER BY A gains NULLS LAST and B DESC gains NULLS FIRST.
// SQLite's || gives NULL as soon as one operand is NULL, so operands that may be NULL are wrapped
// in IFNULL(x, ''), and the whole in NULLIF(..., '') to turn an empty result back into NULL; a
// text such as 'k' stays bare. ROWNUM <= 10 becomes LIMIT 10, but ROWNUM < 3 becomes LIMIT 2.
const Case kCases[] = {
    {"order by: NULLs last ascending, first descending, an explicit order kept",
     "SELECT A, B FROM T ORDER BY A, B DESC, C ASC NULLS FIRST", Rewritten::Sql,
     "SELECT A, B FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST, C ASC NULLS FIRST"},
    {"order by inside a subquery and a window",
     "SELECT (SELECT MAX(X) FROM (SELECT X FROM U ORDER BY X)) M, "
     "ROW_NUMBER() OVER (ORDER BY Y DESC) R FROM T ORDER BY M",
     Rewritten::Sql,
     "SELECT (SELECT MAX(X) FROM (SELECT X FROM U ORDER BY X NULLS LAST )) M, "
     "ROW_NUMBER() OVER (ORDER BY Y DESC NULLS FIRST ) R FROM T ORDER BY M NULLS LAST"},
    {"dual", "select 1 from dual", Rewritten::Sql, "select 1 from dual"},
    {"a date cast to a timestamp keeps its text, whatever the timestamp's precision and zone",
     "SELECT CAST(D AS TIMESTAMP(6) WITH TIME ZONE), CAST((D) AS timestamp) FROM T", Rewritten::Sql,
     "SELECT CAST(D AS TEXT), CAST((D) AS TEXT) FROM T"},
    {"each divisor is handed to the divisor check with its dividend: a signed name, a qualified one, a bind",
     "SELECT A / -B, N.A/N.B, A/:1 FROM N", Rewritten::Sql,
     "SELECT A / korvane_divisor(-B, A), N.A/korvane_divisor(N.B, N.A), A/korvane_divisor(?, A) FROM N"},
    {"a divisor that is a call, a bracket or a CASE, and divisions in a row and nested",
     "UPDATE N SET A = A/NVL(B, 1)/(B + C/D) WHERE A/CASE WHEN B = 0 THEN 1 ELSE B END > 1", Rewritten::Sql,
     "UPDATE N SET A = A/korvane_divisor(NVL(B, 1), A)/korvane_divisor((B + C/korvane_divisor(D, C)), A/NVL(B, 1)) "
     "WHERE A/korvane_divisor(CASE WHEN B = 0 THEN 1 ELSE B END, A) > 1"},
    {"a divisor written with an exponent is one number", "SELECT A/1e3, A/1.5E-3, A/2E+1, A/1 e FROM N",
     Rewritten::Sql,
     "SELECT A/korvane_divisor(1e3, A), A/korvane_divisor(1.5E-3, A), A/korvane_divisor(2E+1, A), "
     "A/korvane_divisor(1, A) e FROM N"},
    {"a slash in a text, a comment or a hint divides nothing",
     "SELECT /*+ FIRST_ROWS */ '1/0', X /* /0 */ FROM N", Rewritten::Sql, "SELECT   '1/0', X   FROM N"},
    {"a definition keeps its division as written", "ALTER TABLE N ADD CHECK (A/B > 1)", Rewritten::Sql,
     "ALTER TABLE N ADD CHECK (A/B > 1)", true},
    {"alternative-quote strings as plain literals", "select q'[it's]' a, nq'<b>' from dual", Rewritten::Sql,
     "select 'it''s' a, 'b' from dual"},
    {"index of a table named with its schema", "CREATE INDEX SCOTT.IX_C ON SCOTT.\"T\" (C ASC)",
     Rewritten::Sql, "CREATE INDEX main.IX_C ON \"T\" (C ASC)", true},
    {"index in another schema", "CREATE INDEX HR.IX ON HR.T (C)", Rewritten::Sql,
     "CREATE INDEX \"HR\".IX ON T (C)", true, "HR"},
    {"alter trigger", "ALTER TRIGGER \"SCOTT\".\"Tr\" COMPILE DEBUG", Rewritten::Error,
     "ORA-04080: trigger 'Tr' does not exist"},
    {"drop trigger", "drop trigger tr_emp", Rewritten::Error, "ORA-04080: trigger 'TR_EMP' does not exist"},
    {"outer join, marked on the left", "SELECT A.X FROM T A, U B WHERE B.K(+) = A.K AND A.X = 1",
     Rewritten::Sql, "SELECT A.X FROM T A LEFT JOIN U B ON B.K = A.K WHERE A.X = 1"},
    {"outer join, marked on the right and the first table marked",
     "SELECT * FROM J, I WHERE I.T = 'S' AND I.O(+) = J.O AND I.N(+) = J.N ORDER BY J.O", Rewritten::Sql,
     "SELECT * FROM J LEFT JOIN I ON I.O = J.O AND I.N = J.N WHERE I.T = 'S' ORDER BY J.O NULLS LAST"},
    {"outer join against a constant", "SELECT * FROM P A, S B WHERE B.N(+) = A.N AND B.K(+) = 'debug'",
     Rewritten::Sql, "SELECT * FROM P A LEFT JOIN S B ON B.N = A.N AND B.K = 'debug'"},
    {"outer join chain and anti-join",
     "SELECT I.N FROM X I, C C, Y IC, Z IE WHERE I.O = 'S' AND C.N(+) = I.N AND C.N IS NULL AND IC.N(+) = I.N AND "
     "IE.N(+) = IC.N ORDER BY I.N",
     Rewritten::Sql,
     "SELECT I.N FROM X I LEFT JOIN C C ON C.N = I.N LEFT JOIN Y IC ON IC.N = I.N LEFT JOIN Z IE ON IE.N = IC.N WHERE "
     "I.O = 'S' AND C.N IS NULL ORDER BY I.N NULLS LAST"},
    {"outer join on a number-sign column and a later table",
     "SELECT UT.N, ET.A FROM SYS.D UT, SYS.E ET, SYS.V T WHERE T.TS# = ET.TS#(+) AND T.NAME = UT.N",
     Rewritten::Sql,
     "SELECT UT.N, ET.A FROM \"SYS\".D UT, \"SYS\".V T LEFT JOIN \"SYS\".E ET ON T.\"TS#\" = ET.\"TS#\" WHERE "
     "T.NAME = UT.N",
     false, "SYS"},
    {"outer joins on inline views in each select of a union",
     "SELECT A.N, B.S FROM A, (SELECT N, SUM(X) S FROM C GROUP BY N) B WHERE A.N = B.N(+) UNION "
     "SELECT H.N, SUM(P.U) FROM H, P WHERE H.F = P.F(+) GROUP BY H.N",
     Rewritten::Sql,
     "SELECT A.N, B.S FROM A LEFT JOIN (SELECT N, SUM(X) S FROM C GROUP BY N) B ON A.N = B.N UNION SELECT H.N, "
     "SUM(P.U) FROM H LEFT JOIN P ON H.F = P.F GROUP BY H.N"},
    {"outer join in an or", "SELECT * FROM A, B WHERE B.K(+) = A.K OR A.K = 1", Rewritten::Error,
     "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
    {"outer joins both ways", "SELECT * FROM A, B WHERE B.K(+) = A.K AND A.J(+) = B.J", Rewritten::Error,
     "ORA-01416: two tables cannot be outer-joined to each other"},
    {"session id", "SELECT USERENV('SID') FROM DUAL", Rewritten::Sql, "SELECT USERENV('SID') FROM DUAL"},
    {"rownum only condition", "SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1", Rewritten::Sql,
     "SELECT SID FROM V$MYSTAT LIMIT 1"},
    {"rownum after and", "SELECT * FROM T WHERE A = 1 AND ROWNUM <= 10", Rewritten::Sql,
     "SELECT * FROM T WHERE A = 1 LIMIT 10"},
    {"rownum before and", "SELECT * FROM T WHERE ROWNUM < 3 AND A = 1", Rewritten::Sql,
     "SELECT * FROM T WHERE A = 1 LIMIT 2"},
    {"rownum inside a subquery limits it", "SELECT * FROM (SELECT A FROM T WHERE ROWNUM <= 5)",
     Rewritten::Sql, "SELECT * FROM (SELECT A FROM T LIMIT 5)"},
    // The data grid's table select: its ROWID list, filter and order tails, trailing blanks and paging.
    {"grid rowid select", "select \"SCOTT\".\"T\".*, ROWID \"KORVANE_ROWID\" from \"SCOTT\".\"T\"  ",
     Rewritten::Sql, "select \"T\".*, korvane_rowid(rowid) \"KORVANE_ROWID\" from main.\"T\""},
    {"grid rowid select of another schema",
     "select \"HR\".\"T\".*, ROWID \"KORVANE_ROWID\" from \"HR\".\"T\" where \"A\" > 1 order by \"A\", \"B\" desc ",
     Rewritten::Sql,
     "select \"T\".*, korvane_rowid(rowid) \"KORVANE_ROWID\" from \"HR\".\"T\" where \"A\" > 1 order by \"A\" NULLS "
     "LAST, \"B\" desc NULLS FIRST",
     false, "HR"},
    {"grid page",
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select \"SCOTT\".\"T\".*, ROWID "
     "\"KORVANE_ROWID\" from \"SCOTT\".\"T\"  ) \"KORVANE_TABLE\" WHERE ROWNUM <= 300) WHERE \"KORVANE_ROWNUM\" > 200",
     Rewritten::Sql,
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, row_number() OVER () \"KORVANE_ROWNUM\" FROM (select \"T\".*, "
     "korvane_rowid(rowid) \"KORVANE_ROWID\" from main.\"T\" ) \"KORVANE_TABLE\" LIMIT 300) WHERE \"KORVANE_ROWNUM\" > 200"},
    {"dump page",
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (SELECT \"SCOTT\".\"T\".*, ROWID "
     "\"KORVANE_ROWID\" FROM \"SCOTT\".\"T\" ) \"KORVANE_TABLE\" WHERE ROWNUM <= 300) WHERE \"KORVANE_ROWNUM\" > 200",
     Rewritten::Sql,
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, row_number() OVER () \"KORVANE_ROWNUM\" FROM (SELECT \"T\".*, "
     "korvane_rowid(rowid) \"KORVANE_ROWID\" FROM main.\"T\" ) \"KORVANE_TABLE\" LIMIT 300) WHERE \"KORVANE_ROWNUM\" > 200"},
    {"grid retry of a view",
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select * from \"SCOTT\".\"V\" "
     "where \"A\" = 1 order by \"A\", \"B\" desc ) \"KORVANE_TABLE\" WHERE ROWNUM <= 100) WHERE \"KORVANE_ROWNUM\" > 0",
     Rewritten::Sql,
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, row_number() OVER () \"KORVANE_ROWNUM\" FROM (select * from "
     "main.\"V\" where \"A\" = 1 order by \"A\" NULLS LAST, \"B\" desc NULLS FIRST ) \"KORVANE_TABLE\" LIMIT 100) "
     "WHERE \"KORVANE_ROWNUM\" > 0"},
    {"update by rowid", "UPDATE T SET A = 1 WHERE ROWID = 'AAAAAAAAAAAAAAAAAB'", Rewritten::Sql,
     "UPDATE T SET A = 1 WHERE korvane_rowid(rowid) = 'AAAAAAAAAAAAAAAAAB'"},
    {"updatable columns of a view",
     "SELECT COLUMN_NAME FROM SYS.ALL_UPDATABLE_COLUMNS WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'V' AND UPDATABLE = 'YES'",
     Rewritten::Sql,
     "SELECT COLUMN_NAME FROM \"SYS\".ALL_UPDATABLE_COLUMNS WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'V' AND UPDATABLE = "
     "'YES'",
     false, "SYS"},
    {"grid page count", "select count(1) from \"SCOTT\".\"T\" where \"A\" > 1", Rewritten::Sql,
     "select count(1) from main.\"T\" where \"A\" > 1"},
    {"count ordered by a column", "select count(1) from \"SCOTT\".\"T\" order by \"A\"", Rewritten::Error,
     "ORA-00979: not a GROUP BY expression"},
    {"count ordered by itself", "select count(1) from T order by count(1)", Rewritten::Sql,
     "select count(1) from T order by count(1) NULLS LAST"},
    {"user listing",
     "SELECT USERNAME, CASE WHEN (USERNAME = USER) THEN 1 ELSE 0 END ISCURRENTUSER FROM SYS.ALL_USERS",
     Rewritten::Sql,
     "SELECT USERNAME, CASE WHEN (USERNAME = korvane_user()) THEN 1 ELSE 0 END ISCURRENTUSER FROM \"SYS\".ALL_USERS",
     false, "SYS"},
    {"own schema is main", "select * from \"SCOTT\".\"EMP\" where 0=1", Rewritten::Sql,
     "select * from main.\"EMP\" where 0=1"},
    {"other schema attached", "SELECT * FROM hr.jobs", Rewritten::Sql, "SELECT * FROM \"HR\".jobs", false,
     "HR"},
    {"own table list", "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SCOTT' ORDER BY TABLE_NAME",
     Rewritten::Sql,
     "SELECT name AS TABLE_NAME FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'BIN$%' AND korvane_sees_table('SCOTT', name) ORDER BY name"},
    {"other table list", "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'HR' ORDER BY TABLE_NAME",
     Rewritten::Sql,
     "SELECT name AS TABLE_NAME FROM \"HR\".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'BIN$%' AND korvane_sees_table('HR', name) ORDER BY name",
     false, "HR"},
    {"table list of no schema",
     "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'NOBODY' ORDER BY TABLE_NAME", Rewritten::Sql,
     "SELECT NULL AS TABLE_NAME WHERE 0"},
    {"table alias is no schema", "SELECT e.ename FROM emp e", Rewritten::Sql, "SELECT e.ename FROM emp e"},
    {"quoted schema switch", "ALTER SESSION SET CURRENT_SCHEMA = \"HR\"", Rewritten::SetSchema, "HR"},
    {"plain schema switch", "ALTER SESSION SET CURRENT_SCHEMA = hr", Rewritten::SetSchema, "HR"},
    {"the session's date picture", "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY'", Rewritten::SetParameter,
     "NLS_DATE_FORMAT=YYYY"},
    {"the date picture, its letters kept", "ALTER SESSION SET NLS_DATE_FORMAT='dd.mm.yyyy'",
     Rewritten::SetParameter, "NLS_DATE_FORMAT=dd.mm.yyyy"},
    {"no option", "ALTER SESSION SET", Rewritten::Error, "ORA-00922: missing or invalid option"},
    {"the server's own language as a text", "ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'", Rewritten::Block,
     ""},
    {"the server's own language, as install scripts set it", "ALTER SESSION SET NLS_LANGUAGE=American",
     Rewritten::Block, ""},
    {"the server's own territory", "ALTER SESSION SET NLS_TERRITORY = \"AMERICA\"", Rewritten::Block, ""},
    {"a language the stand-in does not have", "ALTER SESSION SET NLS_LANGUAGE = GERMAN", Rewritten::Error,
     "ORA-03001: unimplemented feature"},
    {"drop cascade", "DROP TABLE \"SCOTT\".\"T\" CASCADE CONSTRAINTS", Rewritten::Sql,
     "DROP TABLE main.\"T\"", true},
    {"drop cascade constraint", "DROP TABLE \"SCOTT\".\"T\" CASCADE CONSTRAINT", Rewritten::Sql,
     "DROP TABLE main.\"T\"", true},
    {"drop purge", "DROP TABLE T PURGE", Rewritten::Sql, "DROP TABLE T", true},
    {"rename", "RENAME \"A\" TO \"B\"", Rewritten::Sql, "ALTER TABLE \"A\" RENAME TO \"B\"", true},
    {"truncate", "TRUNCATE TABLE \"SCOTT\".\"T\"", Rewritten::Sql, "DELETE FROM main.\"T\"", true},
    {"delete", "DELETE FROM \"T\"", Rewritten::Sql, "DELETE FROM \"T\""},
    {"cursor column", "SELECT ID, CURSOR(SELECT NAME FROM K WHERE N = 'it''s' AND (ID > 0)) C FROM K",
     Rewritten::Sql,
     "SELECT ID, korvane_cursor('SELECT NAME FROM K WHERE N = ''it''''s'' AND (ID > 0)') C FROM K"},
    {"temporary lobs", "SELECT CACHE_LOBS + NOCACHE_LOBS FROM V$TEMPORARY_LOBS", Rewritten::Sql,
     "SELECT CACHE_LOBS + NOCACHE_LOBS FROM V$TEMPORARY_LOBS"},
    {"dependencies of an object",
     "SELECT OWNER, NAME, TYPE FROM SYS.DBA_DEPENDENCIES WHERE REFERENCED_OWNER = "
     "'SCOTT' AND REFERENCED_NAME = 'EMP' AND REFERENCED_TYPE = 'TABLE'",
     Rewritten::Sql,
     "SELECT OWNER, NAME, TYPE FROM \"SYS\".DBA_DEPENDENCIES WHERE REFERENCED_OWNER = 'SCOTT' AND REFERENCED_NAME "
     "= 'EMP' AND REFERENCED_TYPE = 'TABLE'",
     false, "SYS"},
    {"a tablespace's objects, the user's own segments",
     "SELECT USER \"OWNER\", DECODE(PARTITION_NAME, NULL, SEGMENT_NAME, SEGMENT_NAME || ':' || PARTITION_NAME) "
     "\"NAME\", INITCAP(SEGMENT_TYPE) \"TYPE\", ROUND(NVL(BYTES / 1048576, 0), 3) \"SIZE\", DOB.CREATED, "
     "DOB.LAST_DDL_TIME FROM USER_SEGMENTS DSE, ALL_OBJECTS DOB WHERE DOB.OWNER (+) = USER AND DOB.OBJECT_NAME (+) "
     "= DSE.SEGMENT_NAME AND TABLESPACE_NAME = 'USERS'",
     Rewritten::Sql,
     "SELECT korvane_user() \"OWNER\", DECODE(PARTITION_NAME, NULL, SEGMENT_NAME, NULLIF(IFNULL(SEGMENT_NAME, '') || ':' || "
     "IFNULL(PARTITION_NAME, ''), '')) \"NAME\", INITCAP(SEGMENT_TYPE) \"TYPE\", ROUND(NVL(BYTES / korvane_divisor(1048576, BYTES), 0), 3) \"SIZE\", "
     "DOB.CREATED, DOB.LAST_DDL_TIME FROM USER_SEGMENTS DSE LEFT JOIN ALL_OBJECTS DOB ON DOB.OWNER  = korvane_user() "
     "AND DOB.OBJECT_NAME  = DSE.SEGMENT_NAME WHERE TABLESPACE_NAME = 'USERS'"},
    {"a tablespace's objects, every owner's",
     "SELECT DSE.OWNER \"OWNER\", DECODE(PARTITION_NAME, NULL, SEGMENT_NAME, SEGMENT_NAME || ':' || PARTITION_NAME) "
     "\"NAME\", INITCAP(SEGMENT_TYPE) \"TYPE\", ROUND(NVL(BYTES / 1048576, 0), 3) \"SIZE\", DOB.CREATED, "
     "DOB.LAST_DDL_TIME FROM DBA_SEGMENTS DSE, DBA_OBJECTS DOB WHERE DOB.OWNER (+) = DSE.OWNER AND "
     "DOB.OBJECT_NAME (+) = DSE.SEGMENT_NAME AND TABLESPACE_NAME = 'O''NEIL'",
     Rewritten::Sql,
     "SELECT DSE.OWNER \"OWNER\", DECODE(PARTITION_NAME, NULL, SEGMENT_NAME, "
     "NULLIF(IFNULL(SEGMENT_NAME, '') || ':' || IFNULL(PARTITION_NAME, ''), '')) "
     "\"NAME\", INITCAP(SEGMENT_TYPE) \"TYPE\", ROUND(NVL(BYTES / korvane_divisor(1048576, BYTES), 0), 3) \"SIZE\", DOB.CREATED, "
     "DOB.LAST_DDL_TIME FROM DBA_SEGMENTS DSE LEFT JOIN DBA_OBJECTS DOB ON DOB.OWNER  = DSE.OWNER AND "
     "DOB.OBJECT_NAME  = DSE.SEGMENT_NAME WHERE TABLESPACE_NAME = 'O''NEIL'"},
    // The grid filter's conditions inside the grid select and its count.
    {"grid filter: like, not like",
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select \"SCOTT\".\"T\".*, ROWID "
     "\"KORVANE_ROWID\" from \"SCOTT\".\"T\" where \"B\" LIKE '%it''s%' AND \"B\" NOT LIKE 'b%'   ) \"KORVANE_TABLE\" "
     "WHERE ROWNUM <= 100) WHERE \"KORVANE_ROWNUM\" > 0",
     Rewritten::Sql,
     "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, row_number() OVER () \"KORVANE_ROWNUM\" FROM (select \"T\".*, korvane_rowid(rowid) \"KORVANE_ROWID\" from main.\"T\" where \"B\" LIKE '%it''s%' AND \"B\" NOT LIKE 'b%' ) \"KORVANE_TABLE\" LIMIT 100) WHERE \"KORVANE_ROWNUM\" > 0"},
    {"grid filter: not ( between or = '' ) and is null",
     "select \"SCOTT\".\"T\".*, ROWID \"KORVANE_ROWID\" from \"SCOTT\".\"T\" where NOT ( \"A\" BETWEEN '1' AND '3' "
     "OR \"D\" = '' ) AND \"E\" IS NULL   order by \"A\" desc",
     Rewritten::Sql,
     "select \"T\".*, korvane_rowid(rowid) \"KORVANE_ROWID\" from main.\"T\" where NOT ( \"A\" BETWEEN '1' AND '3' OR \"D\" = NULL ) AND \"E\" IS NULL order by \"A\" desc NULLS FIRST"},
    {"grid filter: rowid condition",
     "select \"SCOTT\".\"T\".*, ROWID \"KORVANE_ROWID\" from \"SCOTT\".\"T\" where ROWID = 'AAAAAAAAAAAAAAAAAB'   ",
     Rewritten::Sql,
     "select \"T\".*, korvane_rowid(rowid) \"KORVANE_ROWID\" from main.\"T\" where korvane_rowid(rowid) = 'AAAAAAAAAAAAAAAAAB'"},
    {"grid filter count: rowid", "select count(1) from \"SCOTT\".\"T\" where ROWID = 'AAAAAAAAAAAAAAAAAB' ",
     Rewritten::Sql, "select count(1) from main.\"T\" where korvane_rowid(rowid) = 'AAAAAAAAAAAAAAAAAB'"},
    {"grid filter count: like and not ( )",
     "select count(1) from \"SCOTT\".\"T\" where \"B\" LIKE '%x%' OR NOT ( \"A\" <> '1' ) ", Rewritten::Sql,
     "select count(1) from main.\"T\" where \"B\" LIKE '%x%' OR NOT ( \"A\" <> '1' )"},
    // The foreign-key picker's listing: literal matching under ESCAPE, the limit outside the order.
    {"picker listing, limited", "SELECT * FROM (SELECT * FROM \"HR\".\"D\") WHERE ROWNUM <= 100",
     Rewritten::Sql,

     "SELECT * FROM (SELECT * FROM \"HR\".\"D\") LIMIT 100", false, "HR"},
    {"picker listing, filtered and ordered",
     "SELECT * FROM (SELECT * FROM \"HR\".\"D\" WHERE (\"HR\".\"D\".\"ID\" LIKE '%5\\%\\_''%' ESCAPE '\\' OR "
     "\"HR\".\"D\".\"NAME\" LIKE '%5\\%\\_''%' ESCAPE '\\') ORDER BY \"NAME\" DESC) WHERE ROWNUM <= 100",
     Rewritten::Sql,
     "SELECT * FROM (SELECT * FROM \"HR\".\"D\" WHERE (\"HR\".\"D\".\"ID\" LIKE '%5\\%\\_''%' ESCAPE '\\' OR \"HR\".\"D\".\"NAME\" LIKE '%5\\%\\_''%' ESCAPE '\\') ORDER BY \"NAME\" DESC NULLS FIRST ) LIMIT 100",
     false, "HR"},
    {"picker listing of the own schema, all rows",
     "SELECT * FROM \"SCOTT\".\"T\" WHERE (\"SCOTT\".\"T\".\"B\" LIKE '%a%' ESCAPE '\\') ORDER BY \"B\"",
     Rewritten::Sql,

     "SELECT * FROM main.\"T\" WHERE (main.\"T\".\"B\" LIKE '%a%' ESCAPE '\\') ORDER BY \"B\" NULLS LAST"},
    {"date and timestamp literals",
     "SELECT DATE '2024-03-05', TIMESTAMP '2024-03-05 10:11:12.5' FROM T WHERE D > DATE '2020-01-01'",
     Rewritten::Sql,
     "SELECT to_date( '2024-03-05', 'YYYY-MM-DD'), to_timestamp( '2024-03-05 10:11:12.5', 'YYYY-MM-DD HH24:MI:SS.FF') FROM T WHERE D > to_date( '2020-01-01', 'YYYY-MM-DD')"},
    {"minus as except, evaluated left to right with union",
     "SELECT K, SUM(F) FROM ( SELECT SOURCE.K, 1 AS F FROM SCOTT.T SOURCE MINUS SELECT TARGET.K, 1 AS F FROM HR.T "
     "TARGET UNION SELECT TARGET.K, 2 AS F FROM HR.T TARGET MINUS SELECT SOURCE.K, 2 AS F FROM SCOTT.T SOURCE ) "
     "GROUP BY K",
     Rewritten::Sql,
     "SELECT K, SUM(F) FROM ( SELECT SOURCE.K, 1 AS F FROM main.T SOURCE EXCEPT SELECT TARGET.K, 1 AS F FROM "
     "\"HR\".T TARGET UNION SELECT TARGET.K, 2 AS F FROM \"HR\".T TARGET EXCEPT SELECT SOURCE.K, 2 AS F FROM "
     "main.T SOURCE ) GROUP BY K",
     false, "HR"},
    {"correlated update with an alias after the target",
     "UPDATE \"HR\".\"T\" TARGET SET (\"A\", \"B\") = (SELECT \"A\", \"B\" FROM \"SCOTT\".\"T\" SOURCE WHERE "
     "SOURCE.\"K\" = TARGET.\"K\") WHERE \"K\"='1'",
     Rewritten::Sql,
     "UPDATE \"HR\".\"T\" AS TARGET SET (\"A\", \"B\") = (SELECT \"A\", \"B\" FROM main.\"T\" SOURCE WHERE "
     "SOURCE.\"K\" = TARGET.\"K\") WHERE \"K\"='1'",
     false, "HR"},
    {"insert from a select of another schema",
     "INSERT INTO \"HR\".\"T\" (\"A\" ,\"K\")SELECT \"A\" ,\"K\" FROM \"SCOTT\".\"T\" WHERE \"K\"='1' OR  \"K\"='2'",
     Rewritten::Sql,
     "INSERT INTO \"HR\".\"T\" (\"A\" ,\"K\")SELECT \"A\" ,\"K\" FROM main.\"T\" WHERE \"K\"='1' OR \"K\"='2'",
     false, "HR"},
    // SQLite compares with no list: each value is compared on its own, joined as ALL or ANY join them.
    {"comparisons with ALL, ANY and SOME over lists",
     "SELECT ename FROM emp e WHERE e.sal > ALL (1000, 2000) AND e.sal * 2 <> ANY (1, (3)) OR -e.sal = SOME (4)",
     Rewritten::Sql,
     "SELECT ename FROM emp e WHERE (e.sal > 1000 AND e.sal > 2000) AND (e.sal * 2 <> 1 OR e.sal * 2 <> (3)) "
     "OR (-e.sal = 4)"},
    {"commit", "COMMIT", Rewritten::Commit, ""},
    {"rollback work", "ROLLBACK WORK", Rewritten::Rollback, ""},
    {"output on", "CALL DBMS_OUTPUT.ENABLE()", Rewritten::Enable, ""},
    {"output off", "CALL DBMS_OUTPUT.DISABLE()", Rewritten::Disable, ""},
    {"unknown call", "CALL FOO.BAR()", Rewritten::Error, "ORA-06576: not a valid function or procedure name"},
    {"get line block",
     "DECLARE \t\t\t\tKORVANE_BUFFER VARCHAR2(32767) := ''; \t\t\t\tBEGIN \t\t\t\tDBMS_OUTPUT.GET_LINE(KORVANE_BUFFER, :1); "
     "\t\t\t\tIF (KORVANE_BUFFER IS NULL) \t\t\t\tTHEN KORVANE_BUFFER := ' '; \t\t\t\t:2 := 1; \t\t\t\tELSE :2 := 0; "
     "\t\t\t\tEND IF; \t\t\t\t:3 := KORVANE_BUFFER; \t\t\t\tEND;",
     Rewritten::GetLine, ""},
    {"binds", "INSERT INTO T VALUES (:1, :2, :name)", Rewritten::Sql, "INSERT INTO T VALUES (?, ?, ?)"},
    {"datetime types with their precisions inside",
     "CREATE TABLE T (A TIMESTAMP(6) WITH TIME ZONE, B TIMESTAMP (3) WITH LOCAL TIME ZONE, "
     "C INTERVAL DAY(3) TO SECOND(2), D INTERVAL DAY TO SECOND, E INTERVAL YEAR(4) TO MONTH, F TIMESTAMP(6))",
     Rewritten::Sql,
     "CREATE TABLE T (A TIMESTAMP WITH TIME ZONE(6), B TIMESTAMP  WITH LOCAL TIME ZONE(3), "
     "C INTERVAL DAY_TO_SECOND(3,2)  , D INTERVAL DAY_TO_SECOND(2,6)  , E INTERVAL YEAR_TO_MONTH(4)  , "
     "F TIMESTAMP(6))",
     true},
    {"is json as the session's match", "SELECT ID FROM T WHERE DOC IS JSON AND NOTE IS NOT JSON STRICT",
     Rewritten::Sql, "SELECT ID FROM T WHERE DOC MATCH 'korvane:json' AND NOTE MATCH 'korvane:not json'"},
    {"rollup as one grouped query per set", "SELECT D, J, SUM(S) FROM T GROUP BY ROLLUP(D, J) ORDER BY D",
     Rewritten::Sql,
     "SELECT D, J, SUM(S) FROM T GROUP BY D, J UNION ALL SELECT D, NULL AS \"J\", SUM(S) FROM T GROUP BY D UNION "
     "ALL SELECT NULL AS \"D\", NULL AS \"J\", SUM(S) FROM T ORDER BY 1 NULLS LAST"},
    {"grouping sets with their grouping numbers",
     "SELECT D, GROUPING_ID(D, J) G FROM T GROUP BY GROUPING SETS ((D, J), (D), ())", Rewritten::Sql,
     "SELECT D, 0 AS G FROM T GROUP BY D, J UNION ALL SELECT D, 1 AS G FROM T GROUP BY D UNION ALL SELECT NULL AS "
     "\"D\", 3 AS G FROM T"},
    {"listagg orders its values by the keys it is given",
     "SELECT D, LISTAGG(N, ',') WITHIN GROUP (ORDER BY N DESC, K NULLS FIRST) FROM T GROUP BY D",
     Rewritten::Sql, "SELECT D, korvane_listagg(N, ',', 1, N, 2, K) FROM T GROUP BY D"},
    {"an identity column takes its sequence as its default",
     "CREATE TABLE T (ID NUMBER GENERATED ALWAYS AS IDENTITY (START WITH 5 CACHE 10) PRIMARY KEY, N NUMBER)",
     Rewritten::Sql,
     "CREATE TABLE T (ID NUMBER DEFAULT (korvane_identity('korvane identity 0')) NOT NULL PRIMARY KEY, N NUMBER)",
     true},
    {"an identity column that takes the next value for a NULL too",
     "CREATE TABLE T (ID NUMBER GENERATED BY DEFAULT ON NULL AS IDENTITY, N NUMBER)", Rewritten::Sql,
     "CREATE TABLE T (ID NUMBER DEFAULT (korvane_identity('korvane identity 0')) NOT NULL ON CONFLICT REPLACE , N "
     "NUMBER)",
     true},
    {"a virtual column stays as written",
     "CREATE TABLE T (A NUMBER, B NUMBER GENERATED ALWAYS AS (A * 2) VIRTUAL)", Rewritten::Sql,
     "CREATE TABLE T (A NUMBER, B NUMBER GENERATED ALWAYS AS (A * 2) VIRTUAL)", true},
    {"char semantics", "CREATE TABLE T (A VARCHAR2(40 CHAR), B VARCHAR2(10 BYTE), C NUMBER(10,2))",
     Rewritten::Sql, "CREATE TABLE T (A VARCHAR2(40,1), B VARCHAR2(10), C NUMBER(10,2))", true},
    {"a CHAR takes a size of 1, a VARCHAR2 none", "CREATE TABLE T (A CHAR, B VARCHAR2 NOT NULL)",
     Rewritten::Error, "ORA-00906: missing left parenthesis"},
    {"nor does an NVARCHAR2 or a RAW", "CREATE TABLE T (A NUMBER, B NVARCHAR2, C RAW(16))", Rewritten::Error,
     "ORA-00906: missing left parenthesis"},
    {"a CHAR alone is one character", "CREATE TABLE T (A CHAR, B NCHAR DEFAULT 'x', C RAW(16))",
     Rewritten::Sql, "CREATE TABLE T (A CHAR, B NCHAR DEFAULT 'x', C RAW(16))", true},
    {"sysdate", "select sysdate, systimestamp from dual", Rewritten::Sql,
     "select korvane_sysdate(), korvane_systimestamp() from dual"},
    {"merge unknown", "MERGE INTO t USING s ON (t.a = s.a) WHEN MATCHED THEN UPDATE SET b = 1",
     Rewritten::Error, "ORA-00900: invalid SQL statement"},
    {"grant unknown", "GRANT SELECT ON t TO u", Rewritten::Error, "ORA-00900: invalid SQL statement"},
    {"create sequence unknown", "CREATE SEQUENCE s", Rewritten::Error, "ORA-00900: invalid SQL statement"},
    {"empty", "   ", Rewritten::Error, "ORA-00900: invalid SQL statement"},
    // A query tab sends a mistyped statement as it stands.
    {"no statement word", "bogus stuff", Rewritten::Error, "ORA-00900: invalid SQL statement"},
    {"a mistyped select", "selct 1 from dual", Rewritten::Error, "ORA-00900: invalid SQL statement"},
    // The event scheduler panel's statements are another server's: Oracle refuses them.
    {"show variables", "show variables like 'event_scheduler'", Rewritten::Error,
     "ORA-00900: invalid SQL statement"},
    {"set global variable", "set @@global.event_scheduler = ON", Rewritten::Error,
     "ORA-00900: invalid SQL statement"},
    {"comments are blanks", "select /* a */ 1 -- b\n from dual", Rewritten::Sql, "select   1   from dual"},
    {"string with quote", "select 'it''s USER' from dual", Rewritten::Sql, "select 'it''s USER' from dual"},
    // The data grid's saves, read-backs and deletes.
    {"grid update with binds by rowid",
     "update \"SCOTT\".\"T\" set \"NAME\"=:1, \"N\"=:2 where ROWID='AAAAAAAAAAAAAAAAAB'", Rewritten::Sql,
     "update main.\"T\" set \"NAME\"=?, \"N\"=? where korvane_rowid(rowid)='AAAAAAAAAAAAAAAAAB'"},
    {"grid update of qualified columns",
     "update \"HR\".\"T\" set \"HR\".\"T\".\"C\"=:1, \"T\".\"D\"=f(:2) where \"K\"=1", Rewritten::Sql,
     "update \"HR\".\"T\" set \"C\"=?, \"D\"=f(?) where \"K\"=1", false, "HR"},
    {"grid insert returning rowid",
     "insert into \"SCOTT\".\"T\" ( \"ID\", \"NAME\") values ( :1, :2) returning ROWID into :KRV_ROWID",
     Rewritten::Sql,
     "insert into main.\"T\" ( \"ID\", \"NAME\") values ( ?, ?)  RETURNING korvane_rowid(rowid)"},
    {"returning another expression", "insert into T (A) values (:1) returning A into :x", Rewritten::Error,
     "ORA-03001: unimplemented feature"},
    {"returning without into", "insert into T (A) values (:1) returning ROWID :x", Rewritten::Error,
     "ORA-00925: missing INTO keyword"},
    {"returning into nothing", "insert into T (A) values (:1) returning ROWID into", Rewritten::Error,
     "ORA-01008: not all variables bound"},
    {"grid read-back by rowid",
     "select \"SCOTT\".\"T\".*, ROWID \"KORVANE_ROWID\" from \"SCOTT\".\"T\" where ROWID='AAAAAAAAAAAAAAAAAB'",
     Rewritten::Sql,
     "select \"T\".*, korvane_rowid(rowid) \"KORVANE_ROWID\" from main.\"T\" where korvane_rowid(rowid)='AAAAAAAAAAAAAAAAAB'"},
    {"grid delete by rowid", "delete from \"SCOTT\".\"T\" where ROWID='AAAAAAAAAAAAAAAAAB'", Rewritten::Sql,
     "delete from main.\"T\" where korvane_rowid(rowid)='AAAAAAAAAAAAAAAAAB'"},
    {"grid count of matching rows", "select count(*) from \"SCOTT\".\"T\" where \"A\"='x' and \"B\" is null",
     Rewritten::Sql, "select count(*) from main.\"T\" where \"A\"='x' and \"B\" is null"},
    // Records pasted into the grid, saved by its batch.
    {"pasted record update",
     "update \"SCOTT\".\"T\" set  \"SCOTT\".\"T\".\"NAME\"=:1 where ROWID='AAAAAAAAAAAAAAAAAB'",
     Rewritten::Sql, "update main.\"T\" set \"NAME\"=? where korvane_rowid(rowid)='AAAAAAAAAAAAAAAAAB'"},
    {"pasted record insert with binds", "insert into \"SCOTT\".\"T\"( \"ID\", \"NAME\") values ( :1, :2)",
     Rewritten::Sql, "insert into main.\"T\"( \"ID\", \"NAME\") values ( ?, ?)"},
    {"pasted text insert", "insert into \"SCOTT\".\"T\"( \"ID\", \"NAME\") values ( '1', 'a''b\tc')",
     Rewritten::Sql, "insert into main.\"T\"( \"ID\", \"NAME\") values ( '1', 'a''b\tc')"},
    {"pasted text insert with a missing value",
     "insert into \"SCOTT\".\"T\"( \"ID\", \"NAME\") values ( '7', NULL)", Rewritten::Sql,
     "insert into main.\"T\"( \"ID\", \"NAME\") values ( '7', NULL)"},
    // The server keeps no empty text: '' is NULL, and || passes over NULL operands as SQLite binds them.
    {"empty texts are NULL, the column keeps its name", "SELECT '' FROM DUAL WHERE X = '' OR N'' IS NULL",
     Rewritten::Sql, "SELECT NULL AS \"''\" FROM DUAL WHERE X = NULL OR NULL IS NULL"},
    {"concatenation of a column, a call, a sign, a case and a bind",
     "select t.a || upper(b) || -1 || case when c = 1 then 'x' end || :1 x from t", Rewritten::Sql,
     "select NULLIF(IFNULL(t.a, '') || IFNULL(upper(b), '') || IFNULL(-1, '') || IFNULL(case when c = 1 then "
     "'x' end, '') || IFNULL(?, ''), '') x from t"},
    {"concatenation inside a concatenated call", "SELECT UPPER(A || B) || C, 'k' || (D) FROM T",
     Rewritten::Sql,
     "SELECT NULLIF(IFNULL(UPPER(NULLIF(IFNULL(A, '') || IFNULL(B, ''), '')), '') || IFNULL(C, ''), '') AS "
     "\"UPPER(A || B) || C\", NULLIF('k' || IFNULL((D), ''), '') AS \"'k' || (D)\" FROM T"},
    {"concatenation after a binary minus", "SELECT N - 1 || 'a' R FROM T WHERE (A) || B = 'x'",
     Rewritten::Sql,
     "SELECT N - NULLIF(1 || 'a', '') R FROM T WHERE NULLIF(IFNULL((A), '') || IFNULL(B, ''), '') = 'x'"},
    {"concatenation in the query of a WITH", "WITH Q AS (SELECT A || 'b' X FROM T) SELECT X || '' FROM Q",
     Rewritten::Sql,
     "WITH Q AS (SELECT NULLIF(IFNULL(A, '') || 'b', '') X FROM T) SELECT NULLIF(IFNULL(X, '') || IFNULL(NULL, "
     "''), '') AS \"X || ''\" FROM Q"},
    {"inserted empty texts", "insert into T (A, B) values ('', 'x' || '')", Rewritten::Sql,
     "insert into T (A, B) values (NULL, NULLIF('x' || IFNULL(NULL, ''), ''))"},
    // SQLite compares with no list: each value is compared on its own, joined as ALL or ANY join them.
    {"comparisons with ALL, ANY and SOME over lists",
     "SELECT ename FROM emp e WHERE e.sal > ALL (1000, 2000) AND e.sal * 2 <> ANY (1, (3)) OR -e.sal = SOME (4)",
     Rewritten::Sql,
     "SELECT ename FROM emp e WHERE (e.sal > 1000 AND e.sal > 2000) AND (e.sal * 2 <> 1 OR e.sal * 2 <> (3)) "
     "OR (-e.sal = 4)"},
    {"commit", "COMMIT", Rewritten::Commit, ""},
    {"rollback", "ROLLBACK", Rewritten::Rollback, ""},
};

// Puts a comma before a name once s holds something, so {"HR", "SYS"} gives "HR,SYS" and an empty
// list gives "", which is the default of Case::attach. The order of the list is kept and therefore
// part of the comparison. Names are taken to be non-empty: an empty first one would leave neither
// text nor comma behind.
std::string joined(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &x : v)
        s += (s.empty() ? "" : ",") + x;
    return s;
}

} // namespace

// Runs the whole table through one loop. The checks on the kind are fatal and those on the
// contents are not, so a row with a wrong text still lets the rows after it run, while a row with
// a wrong kind ends the test there and leaves the later rows unreported.
TEST(Rewriter, StatementShapes)
{
    // SCOTT is the session's schema, which is why SCOTT.T is expected as main.T. HR and SYS are
    // the others it may name; they stay in the SQL as quoted prefixes and show up in attach. A row
    // that names a further schema as existing needs that schema added here, or it is treated as
    // unknown.
    standin::RewriteContext ctx{"SCOTT", {"SCOTT", "HR", "SYS"}};
    for (const Case &c : kCases) {
        // The trace lives until the end of the loop's body, so a failure in the checks below names
        // its row. Without it the message would show only the two differing values.
        SCOPED_TRACE(c.name);
        Rewritten r = standin::rewriteStatement(c.oracle, ctx);
        // Fatal because the members read below depend on the kind: comparing the SQL of a result
        // that is really an error would only add a misleading second failure.
        ASSERT_EQ(r.kind, c.kind);
        if (c.kind == Rewritten::Sql) {
            // Conditions marked (+) must land in the ON clause, even one against a constant such
            // as B.K(+) = 'debug', since in WHERE they would drop the rows the outer join fills
            // with NULLs; an unmarked C.N IS NULL stays in WHERE and makes the anti-join.
            // GROUPING_ID(D, J) is written as a number for each grouping set, with a bit for each
            // column rolled up: (D, J) gives 0, (D) gives binary 01 = 1 and () gives binary 11 =
            // 3.
            EXPECT_EQ(r.sql, c.sqlite);
            // The position, counted from 1, of the bind that receives the returned ROWID, or 0
            // without such a clause. In the grid insert :1 and :2 are the values and :KRV_ROWID is
            // the third bind, hence 3. The SQL has just two question marks, so this number is what
            // still ties the third bind to the RETURNING column. The other rows with a returning
            // clause expect an error and don't come here.
            EXPECT_EQ(r.returningBind,
                      std::string(c.oracle).find("returning") != std::string::npos ? 3u : 0u);
            EXPECT_EQ(r.ddl, c.ddl);
            // Checks the names and their order, and also that nothing is attached needlessly: most
            // rows leave attach at "", which an unexpected schema in the result would fail.
            EXPECT_EQ(joined(r.attach), c.attach);
        } else if (c.kind == Rewritten::SetSchema) {
            // The name arrives as Oracle stores it: an unquoted hr is folded to HR, and a quoted
            // "HR" loses its quotes.
            EXPECT_EQ(r.schema, c.sqlite);
            if (std::string(c.oracle).find("IDENTITY") != std::string::npos) {
                ASSERT_EQ(r.identities.size(), 1u);
                EXPECT_EQ(r.identities[0].column, "ID");
                EXPECT_EQ(r.identities[0].always, std::string(c.oracle).find("ALWAYS") != std::string::npos);
                EXPECT_EQ(r.identities[0].onNull, std::string(c.oracle).find("ON NULL") != std::string::npos);
                EXPECT_EQ(r.identities[0].start,
                          std::string(c.oracle).find("START WITH 5") != std::string::npos ? "5" : "1");
            }
        } else if (c.kind == Rewritten::SetParameter) {
            // Joining the two members lets one column of the table cover both. The value comes
            // without its quotes and with its letters as written, so 'dd.mm.yyyy' must not be
            // folded to capitals on the way.
            EXPECT_EQ(r.parameter + "=" + r.parameterValue, c.sqlite);
        } else if (c.kind == Rewritten::Error) {
            // The whole message is compared, code and text. Names inside it follow Oracle's
            // folding: drop trigger tr_emp reports 'TR_EMP', while the quoted "Tr" is reported as
            // 'Tr'. Statements outside the supported set, an empty text and a mistyped first word
            // share ORA-00900.
            EXPECT_EQ(r.errorText, c.sqlite);
        }
    }
}

// Thousands of ORs in a row are grouped into a balanced tree that SQLite's expression limit takes; the
// terms and their order stay as they were.
TEST(Rewriter, LongDisjunctionsAreGroupedAsABalancedTree)
{
    standin::RewriteContext ctx{"SCOTT", {"SCOTT", "HR", "SYS"}};
    // 256 and 257 sit on both sides of the point where grouping starts, and 3 is a plain short
    // condition. 5000 is large enough that a run of ORs left flat would parse into a tree
    // thousands of levels deep, as each OR takes the result of the one before it as its left
    // operand.
    for (int terms : {3, 256, 257, 5000}) {
        std::string condition;
        // Each term carries its index twice, as in "K"='7' and "N"=7, so a term that is lost,
        // doubled or moved shows up in the comparison. The AND inside a term binds tighter than
        // OR, so a bracket may only open and close around whole terms. No term holds a bracket of
        // its own, which lets the loop below count each bracket in the result as one added by the
        // rewriter.
        for (int i = 0; i < terms; ++i)
            condition += (i ? " OR  " : "") + std::string("\"K\"='") + std::to_string(i) +
                         "' and \"N\"=" + std::to_string(i);
        const Rewritten r = standin::rewriteStatement("DELETE FROM HR.T WHERE " + condition, ctx);
        ASSERT_EQ(r.kind, Rewritten::Sql) << terms;
        std::string flat;
        int depth = 0, deepest = 0;
        // Takes the result apart into its nesting and its remaining text. A bracket changes the
        // depth and is left out of flat; any other character is copied. For "((a OR b) OR c)"
        // deepest ends at 2, depth at 0 and flat is "a OR b OR c".
        for (char c : r.sql) {
            if (c == '(' || c == ')') {
                depth += c == '(' ? 1 : -1;
                deepest = std::max(deepest, depth);
                continue;
            }
            flat += c;
        }
        // As many brackets close as open. This has to be checked apart, since flat has lost them
        // and would look the same with one missing.
        EXPECT_EQ(depth, 0) << terms;
        // Halving 5000 terms down to single ones takes 13 levels, as 2^12 = 4096 is too few and
        // 2^13 = 8192 is enough. A bound of 14 therefore admits a balanced tree with one level to
        // spare, while nesting the terms one after the other would go far past it.
        EXPECT_LE(deepest, 14) << terms;
        // Pins the threshold from both sides: up to 256 terms the condition keeps its form without
        // a single bracket, and from 257 on there must be some. Moving the limit in the rewriter
        // means changing this number and the list of sizes together.
        EXPECT_EQ(deepest > 0, terms > 256) << terms;
        // The input again with the schema quoted, the one change expected besides brackets and
        // blanks. HR is not the session's schema, so it stays as a prefix instead of becoming
        // main.
        std::string expected = "DELETE FROM \"HR\".T WHERE " + condition;
        // The input has two blanks after each OR and the rewriter puts out one, so the expected
        // text is brought to the same form. The search starts over after each replacement and
        // still ends, because the shortened "OR " is followed by a quote and can't match again.
        // With 3 terms it replaces twice.
        for (size_t at; (at = expected.find("OR  ")) != std::string::npos;)
            expected.replace(at, 4, "OR ");
        // With the brackets gone the text must equal the input's, which proves that grouping
        // neither reorders the terms nor touches what is in them.
        EXPECT_EQ(flat, expected) << terms;
    }
}

// The server reads every string of the shared table with the value the text gives it.
TEST(Rewriter, AlternativeQuoteStringsAreOneLiteral)
{
    // Works out the expected values from the spans the shared table gives for each text, then
    // compares them with what the tokenizer finds by itself. The spans are in order of appearance,
    // and end is the position just past the literal.
    for (const altquote::Case &c : altquote::cases()) {
        std::vector<std::string> expected;
        for (const altquote::Span &span : c.strings) {
            // Two characters are enough to tell the forms apart, and folding them to capitals lets
            // q, Q, nq and Nq take the same path. An ordinary literal starts with a quote, and a
            // national one with N and a quote, so neither matches.
            const std::string head = standin::upperCase(c.text.substr(span.begin, 2));
            // The offset of the opening delimiter from the start of the literal: past q and the
            // quote it is 2, past n, q and the quote it is 3. Zero can't be such an offset, so it
            // serves to mark a literal without a chosen delimiter.
            const size_t opener = head == "Q'" ? 2 : head == "NQ" ? 3 : 0;
            std::string value;
            if (opener) {
                // The value starts right after the delimiter. For q'[it's]' at position 0 the span
                // ends at 9 and first is 3; a closed literal gives up its last two characters, the
                // closing delimiter and the quote, which leaves 9 - 2 - 3 = 4 characters, "it's".
                // An unclosed literal has no such ending, so its value runs to the end of the
                // span.
                const size_t first = span.begin + opener + 1;
                value = c.text.substr(first, (span.closed ? span.end - 2 : span.end) - first);
            } else {
                // For an ordinary literal the expected value comes from literalValue too, applied
                // to the raw text of the span. What this branch compares is thus where the
                // tokenizer lets the literal begin and end, not how doubled quotes are read.
                value = standin::literalValue(
                    {standin::Token::String, c.text.substr(span.begin, span.end - span.begin)});
            }
            expected.push_back(value);
        }
        // Only string tokens are collected, so the words and signs between them don't matter.
        // Comparing whole vectors also catches a literal that was split in two, joined with its
        // neighbour or found inside a comment.
        std::vector<std::string> values;
        for (const standin::Token &t : standin::tokenize(c.text))
            if (t.kind == standin::Token::String)
                values.push_back(standin::literalValue(t));
        EXPECT_EQ(values, expected) << c.name;
    }
}

// Covers what a rewritten query reports about ROWID besides its SQL: the names of the result
// columns that hold one, and the tables or views they come from. A caller needs the second to tell
// whether the source has row ids at all, which a view may not.
TEST(Rewriter, RowidColumnsAndSources)
{
    standin::RewriteContext ctx{"SCOTT", {"SCOTT", "HR", "SYS"}};
    Rewritten r = standin::rewriteStatement(
        "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (select \"HR\".\"V\".*, ROWID "
        "\"KORVANE_ROWID\" from \"HR\".\"V\"  ) \"KORVANE_TABLE\" WHERE ROWNUM <= 10) WHERE \"KORVANE_ROWNUM\" > 0",
        ctx);
    ASSERT_EQ(r.kind, Rewritten::Sql);
    // The ROWID sits two selects down and reaches the outermost result only through
    // "KORVANE_TABLE".* and *. The column must still be reported, under the alias it was given
    // inside.
    EXPECT_EQ(r.rowidColumns, std::vector<std::string>{"KORVANE_ROWID"});
    ASSERT_EQ(r.rowidSources.size(), 1u);
    // Schema first, then the name, both without quotes. HR.V is named twice in the inner select,
    // in front of the star and after FROM, and must yield one source.
    EXPECT_EQ(r.rowidSources[0], (std::pair<std::string, std::string>{"HR", "V"}));
    r = standin::rewriteStatement("select rowid, a from t", ctx);
    // The schema-less t stays without a prefix, and the bare column gets no alias in the SQL. Its
    // result name is reported in rowidColumns instead, as the next check shows.
    EXPECT_EQ(r.sql, "select korvane_rowid(rowid), a from t");
    // An unaliased column is known by its name in capitals, as Oracle names it, although the
    // statement writes it in lower case.
    EXPECT_EQ(r.rowidColumns, std::vector<std::string>{"ROWID"});
    r = standin::rewriteStatement("select * from t", ctx);
    // A star alone brings no ROWID, since Oracle leaves that pseudo-column out of *. Both lists
    // must be empty, so that plain queries aren't taken for ones that deliver row ids.
    EXPECT_TRUE(r.rowidColumns.empty());
    EXPECT_TRUE(r.rowidSources.empty());
}

// Sorts views by whether one row of the view stands for one row of one table. DISTINCT, GROUP BY
// and a lone MAX without GROUP BY count as Aggregate; two tables count as Join, whether listed
// with a comma or written with JOIN. Only the view's own FROM decides: the comma in the subquery
// "FROM U, W" leaves that view a SingleTable.
TEST(Rewriter, ViewShapesForRowid)
{
    using standin::ViewShape;
    struct Case
    {
        const char *text;
        ViewShape shape;
    } cases[] = {
        {"CREATE VIEW V AS SELECT A, B FROM T WHERE A > 1", ViewShape::SingleTable},
        {"CREATE VIEW V AS SELECT T.A, U.B FROM T, U WHERE T.K = U.K", ViewShape::Join},
        {"CREATE VIEW V AS SELECT T.A FROM T JOIN U ON T.K = U.K", ViewShape::Join},
        {"CREATE VIEW V AS SELECT A FROM T WHERE A IN (SELECT B FROM U, W)", ViewShape::SingleTable},
        {"CREATE VIEW V AS SELECT DISTINCT A FROM T", ViewShape::Aggregate},
        {"CREATE VIEW V AS SELECT A, COUNT(*) C FROM T GROUP BY A", ViewShape::Aggregate},
        {"CREATE VIEW V AS SELECT MAX(A) M FROM T", ViewShape::Aggregate},
    };
    for (const Case &c : cases)
        EXPECT_EQ(standin::viewShapeOfCreateText(c.text), c.shape) << c.text;
    // The number is written in base 64 with A as 0 and B as 1, padded on the left with A to a
    // fixed width. 1 therefore ends in B, and 64 = 1 * 64 + 0 carries into the next digit and ends
    // in BA. The fixed width matters because these texts are compared as strings in conditions
    // such as korvane_rowid(rowid) = '...'.
    EXPECT_EQ(standin::rowidText(1), "AAAAAAAAAAAAAAAAAB");
    EXPECT_EQ(standin::rowidText(64), "AAAAAAAAAAAAAAAABA");
}

// A WITH at the end with fewer words than a restriction has is the query's own (eight solid tokens each,
// so that a read past them leaves the tokens' buffer).
TEST(Rewriter, ShortWithAtTheEndOfAViewIsNoRestriction)
{
    standin::RewriteContext ctx{"SCOTT", {"SCOTT", "HR", "SYS"}};
    // In the first text nothing follows WITH, in the second a single word does, so each stops at a
    // different point of a restriction such as WITH READ ONLY. Looking ahead for the missing words
    // has to check the number of tokens first.
    for (const char *text : {"CREATE VIEW V AS SELECT 1 X WITH", "CREATE VIEW V AS SELECT 1 WITH READ"}) {
        SCOPED_TRACE(text);
        const Rewritten r = standin::rewriteStatement(text, ctx);
        ASSERT_EQ(r.kind, Rewritten::Sql);
        // Zero stands for a view without a restriction. The half-written clause must not count as
        // one, although READ begins like a real one.
        EXPECT_EQ(r.viewRestriction, 0);
        // The stored query runs from SELECT to the very end, with the trailing WITH or WITH READ
        // still in it. Cutting those words off would hide part of what was written.
        EXPECT_EQ(r.viewText, std::string(text).substr(std::string(text).find("SELECT")));
    }
}

// A block is not turned into SQL: it becomes a list of steps in the order of its statements. A
// single statement that isn't understood makes the whole block an error instead of leaving a
// shorter list.
TEST(Rewriter, BlocksBecomeSteps)
{
    standin::RewriteContext ctx{"SCOTT", {"SCOTT"}};
    Rewritten r = standin::rewriteStatement(
        "BEGIN DBMS_OUTPUT.PUT_LINE('a;b'); DBMS_OUTPUT.PUT_LINE(''); DBMS_LOCK.SLEEP(0.5); "
        "INSERT INTO t VALUES (1); NULL; END;",
        ctx);
    ASSERT_EQ(r.kind, Rewritten::Block);
    // Fatal, since the checks below index into the vector and would read past its end if there
    // were fewer steps. Five statements give five steps; the NULL statement counts, and BEGIN and
    // END don't.
    ASSERT_EQ(r.steps.size(), 5u);
    EXPECT_EQ(r.steps[0].kind, standin::BlockStep::PutLine);
    // The semicolon inside the literal must not end the statement. Splitting the raw text at
    // semicolons would break this call in two, so the block has to be cut by tokens.
    EXPECT_EQ(r.steps[0].text, "a;b");
    // An empty line is still a line of output, so the call keeps its place in the list with an
    // empty text.
    EXPECT_EQ(r.steps[1].text, "");
    EXPECT_EQ(r.steps[2].kind, standin::BlockStep::Sleep);
    EXPECT_DOUBLE_EQ(r.steps[2].seconds, 0.5);
    EXPECT_EQ(r.steps[3].kind, standin::BlockStep::Sql);
    // The statement is put together again from its tokens with a blank between each two, hence the
    // blanks inside the brackets that the block doesn't have. It is the Oracle statement still,
    // with its table named as written.
    EXPECT_EQ(r.steps[3].text, "INSERT INTO t VALUES ( 1 )");
    EXPECT_EQ(r.steps[4].kind, standin::BlockStep::Null);

    Rewritten unknown = standin::rewriteStatement("BEGIN my_proc(1); END;", ctx);
    ASSERT_EQ(unknown.kind, Rewritten::Error);
    // A call to an unknown procedure fails as Oracle's compile error ORA-06550, given here as a
    // plain number. CALL FOO.BAR() in the table above fails with another code, ORA-06576, because
    // it is a statement of its own and not part of a block.
    EXPECT_EQ(unknown.errorCode, 6550);
}

// + and - over datetimes, typed by the SQL and by the declared types of the statement's tables'
// columns: each becomes a korvane_datetime call that keeps the operator as written, the pairs the
// server refuses answer its error, and arithmetic of numbers stays SQLite's.
TEST(Rewriter, DateArithmeticIsTypedByTheColumnsDeclaredTypes)
{
    // The third member lets the rewriter ask for a column's declared type. The contexts of the
    // other tests leave it out, so there D and N are names without a type, and this is the only
    // test where a column can turn + or - into a datetime call.
    standin::RewriteContext ctx{
        "SCOTT",
        {"SCOTT", "HR", "SYS"},
        [](const std::string &schema, const std::string &table, const std::string &column) {
            // Keys are schema, table and column joined by dots. A table written without a schema
            // is asked for with an empty one, so its keys begin with a dot: D of T is ".T.D". The
            // alias is resolved before the call, so x.D in "FROM T x" finds the same entry and
            // e.HIRED in "FROM HR.E e" finds "HR.E.HIRED". The match is exact, capitals included.
            const std::map<std::string, std::string> types = {
                {".T.D", "DATE"},       {".T.TS", "TIMESTAMP(6)"},
                {".T.N", "NUMBER"},     {".T.IV", "INTERVAL DAY_TO_SECOND(2,6)"},
                {"HR.E.HIRED", "DATE"}, {".U.D", "VARCHAR2(10)"}};
            const auto it = types.find(schema + "." + table + "." + column);
            // An empty string tells the rewriter that the type isn't known. Dereferencing the end
            // iterator would be undefined, so the lookup has to be tested first.
            return it == types.end() ? std::string() : it->second;
        }};
    const struct
    {
        const char *oracle;
        // The refused rows show where typing must go beyond two neighbouring operands: D * 2 + 1
        // already fails at the multiplication. An interval is checked while it is read: '100' DAY
        // has three digits where two are the default precision, and the 75 in '1:75' HOUR TO
        // MINUTE exceeds 59 minutes.
        const char *sqlite; // or the error's text
    } cases[] = {
        {"SELECT D + 1, D-N, N + 1 FROM T",
         "SELECT korvane_datetime('D + N', D, 1), korvane_datetime('D-N', D, N), N + 1 FROM T"},
        {"SELECT x.D - DATE '2024-01-01', SYSDATE - 1/24 FROM T x",
         "SELECT korvane_datetime('D - D', x.D, to_date( '2024-01-01', 'YYYY-MM-DD')), "
         "korvane_datetime('D - N', korvane_sysdate(), 1/korvane_divisor(24, 1)) FROM T x"},
        {"SELECT TS - TS, TS + IV, D + INTERVAL '1' DAY FROM T",
         "SELECT korvane_datetime('T - T', TS, TS), korvane_datetime('T + I', TS, IV), "
         "korvane_datetime('D + I', D, to_dsinterval('+000000001 00:00:00.000000000')) FROM T"},
        // Left to right: a number chain before a date is one operand, a result the next one's operand.
        {"SELECT 1 + 2 + D - 3 FROM T",
         "SELECT korvane_datetime('? - N', korvane_datetime('N + D', 1 + 2, D), 3) FROM T"},
        {"UPDATE T SET D = D + :1 WHERE D < SYSDATE - 30",
         "UPDATE T SET D = korvane_datetime('D + ?', D, ?) WHERE D < korvane_datetime('D - N', korvane_sysdate(), 30)"},
        {"INSERT INTO T (D) VALUES (TO_DATE('2024-01-01', 'YYYY-MM-DD') + 7)",
         "INSERT INTO T (D) VALUES (korvane_datetime('D + N', TO_DATE('2024-01-01', 'YYYY-MM-DD'), 7))"},
        // Another schema's table; a text column of the same name is no date.
        {"SELECT e.HIRED + 1 FROM HR.E e", "SELECT korvane_datetime('D + N', e.HIRED, 1) FROM \"HR\".E e"},
        {"SELECT D + 1 FROM U", "SELECT D + 1 FROM U"},
        // An analytic or ordered aggregate is no operand of its own.
        {"SELECT SUM(N) OVER (ORDER BY D) - 1, 1 + MAX(N) KEEP (DENSE_RANK LAST ORDER BY D) FROM T",
         "SELECT SUM(N) OVER (ORDER BY D NULLS LAST ) - 1, 1 + MAX(N) KEEP (DENSE_RANK LAST ORDER BY D NULLS LAST ) FROM T"},
        {"SELECT D + D FROM T", "ORA-00975: date + date not allowed"},
        {"SELECT TS + SYSTIMESTAMP FROM T", "ORA-30087: Adding two datetime values is not allowed"},
        {"SELECT 1 - D FROM T", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT D * 2 + 1 FROM T", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT INTERVAL '100' DAY FROM DUAL",
         "ORA-01873: the leading precision of the interval is too small"},
        {"SELECT INTERVAL '1:75' HOUR TO MINUTE FROM DUAL", "ORA-01867: the interval is invalid"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.oracle);
        const Rewritten r = standin::rewriteStatement(k.oracle, ctx);
        // One column holds both outcomes. A row that expects SQL fails with the ORA text in the
        // message if the statement was refused, and the other way round, so the kind needs no
        // check of its own.
        EXPECT_EQ(r.kind == Rewritten::Error ? r.errorText : r.sql, k.sqlite);
    }
    // The way back, from the calls to the expression as it was written. The operator and its
    // blanks are taken from the first argument and put between the other two, and nested calls
    // must be undone as well: the inner one gives "1 + 2 + D", and the outer one adds " - 3". This
    // works only as long as the first argument keeps the blanks, so the two functions have to
    // change together.
    EXPECT_EQ(
        standin::withoutDatetimeCalls("korvane_datetime('? - N', korvane_datetime('N + D', 1 + 2, D), 3)"),
        "1 + 2 + D - 3");
}
