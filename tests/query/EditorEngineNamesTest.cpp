// The names the editor learns from the Oracle engine to draw as names: a MERGE's tables and aliases,
// which the engine passes over, come from the query the MERGE amounts to; other statements keep theirs;
// the routines a text declares are read from the text.

#include "query/editor/EngineCandidateRuns.h"

#include "Common/ServerType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"

#include <gtest/gtest.h>

namespace {

struct NamesRow
{
    const char *text;
    const char *names; // as the editor learns them, in order
};

template <size_t N> void expectNames(const NamesRow (&rows)[N])
{
    KParser *parser = kparser_create(kServerTypeOracle);
    KSplitter *splitter = ksplitter_create(kServerTypeOracle);
    kparser_set_version(parser, 112040);
    for (const NamesRow &row : rows)
        EXPECT_EQ(EngineNamesIn(parser, splitter, kServerTypeOracle, row.text).join(' ').toStdString(),
                  row.names)
            << row.text;
    kparser_free(parser);
    ksplitter_free(splitter);
}

TEST(EditorEngineNames, AMergeNamesItsTargetSourceAndNestedAliasesAsAQueryDoes)
{
    const NamesRow rows[] = {
        {"MERGE INTO emp e USING dept d ON (e.deptno = d.deptno) WHEN MATCHED THEN UPDATE SET e.sal = 1",
         "EMP E DEPT D"},
        {"merge into hr.emp t using hr.dept a on (t.deptno = a.deptno) when not matched then insert "
         "(deptno) values (a.deptno)",
         "EMP T DEPT A"},
        // A source query's own aliases, and a hint before INTO.
        {"MERGE /*+ APPEND */ INTO emp e USING (SELECT x.deptno, x.loc FROM dept x) d ON (e.deptno = "
         "d.deptno) WHEN MATCHED THEN UPDATE SET e.sal = 1",
         "EMP E D DEPTNO LOC DEPT X"},
        // As much as is typed: no ON yet, no USING yet, the source query still open.
        {"MERGE INTO emp e USING dept d", "EMP E DEPT D"},
        {"MERGE INTO emp e", "EMP E"},
        {"MERGE INTO emp e USING (SELECT 1 FROM dept x WHERE", "EMP E DEPT X"},
        // A MERGE inside a block, after another statement.
        {"BEGIN NULL; MERGE INTO emp e USING dept d ON (e.deptno = d.deptno) WHEN MATCHED THEN UPDATE SET "
         "e.sal = 0; END;",
         "EMP E DEPT D"},
        // After a block's label.
        {"BEGIN <<upd>> MERGE INTO emp e USING dept d ON (e.deptno = d.deptno) WHEN MATCHED THEN UPDATE "
         "SET e.sal = 0; END;",
         "EMP E DEPT D"},
        // The DML a FORALL runs, its header passed over.
        {"BEGIN FORALL i IN 1 .. 10 MERGE INTO emp e USING dept d ON (e.deptno = d.deptno) WHEN MATCHED "
         "THEN UPDATE SET e.comm = i; END;",
         "EMP E DEPT D"},
        {"BEGIN FORALL i IN INDICES OF t SAVE EXCEPTIONS UPDATE emp e SET e.comm = i; END;", "EMP E"},
        // The WHEN clauses' sub-queries, closed or still open.
        {"MERGE INTO emp e USING dept d ON (e.deptno = d.deptno) WHEN MATCHED THEN UPDATE SET e.sal = "
         "(SELECT MAX(m.sal) FROM emp m WHERE m.deptno = d.deptno) WHEN NOT MATCHED THEN INSERT (empno) "
         "VALUES ((SELECT MAX(p.empno) FROM emp p))",
         "EMP E DEPT D M P"},
        {"MERGE INTO emp e USING dept d ON (e.deptno = d.deptno) WHEN MATCHED THEN UPDATE SET e.sal = "
         "(SELECT MAX(m.sal) FROM emp m WHERE",
         "EMP E DEPT D M"},
        // A column named MERGE selected INTO a variable is no MERGE command: TOTAL is no table.
        {"BEGIN SELECT merge INTO total FROM emp; END;", "EMP"},
        // Other statements' aliases as before.
        {"UPDATE emp e SET e.sal = 1", "EMP E"},
        {"SELECT ename n FROM emp e WHERE e.sal > (SELECT 1 FROM dept d WHERE d.deptno = 1)",
         "EMP E DEPT D N"},
    };
    expectNames(rows);
}

// A routine the text declares is a name as its variables are: a block's, a package's member, a created one
// with its owner; a word after PROCEDURE in a comment is not read.
TEST(EditorEngineNames, TheRoutinesATextDeclaresAreNames)
{
    const NamesRow rows[] = {
        {"DECLARE PROCEDURE p(a IN NUMBER) IS BEGIN NULL; END; FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; "
         "END; BEGIN p(f); END;",
         "a P F"},
        {"CREATE OR REPLACE PACKAGE BODY pk AS PROCEDURE /* the member */ q IS BEGIN NULL; END; END pk;",
         "Q"},
        {"CREATE PROCEDURE hr.r IS BEGIN NULL; END;", "HR R"},
        {"BEGIN NULL; -- PROCEDURE x\nEND;", ""},
    };
    expectNames(rows);
}

} // namespace
