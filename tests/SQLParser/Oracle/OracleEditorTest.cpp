// Oracle completion and outline end to end, asked as the SQL editor asks (the full split, the statement
// at the character before the caret, the engine's buffer, the flat kparser_ functions): candidates of
// queries, programs and FOR loops, outlines of stored programs, the human resources code, and many
// cycles on one engine.
#include "Common/ConnType.h"
#include "Common/PossibleIdent.h"
#include "SQLParser/EditorSession.h"
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::Candidate;
using korvane::test::completeAtCaret;
using korvane::test::outlineAtCaret;
using korvane::test::outlineText;
using korvane::test::oracle::corpora;
using korvane::test::oracle::forEachStatement;
using korvane::test::oracle::readFile;
using korvane::test::oracle::withoutSqlPlusLines;

namespace {

// One engine and one splitter of the Oracle dialect, made as the editor makes them.
class OracleEditor : public korvane::test::EditorSession
{
public:
    OracleEditor() : EditorSession(ConnTypeOracle, 110200) {}
};

struct CompletionRow
{
    const char *what;
    std::string text; // "|" marks the caret
    const char *word; // what the editor passes: "" when nothing is typed at the caret
    std::vector<Candidate> expected;
};

void expectCompletions(const std::vector<CompletionRow> &rows)
{
    for (const CompletionRow &row : rows) {
        OracleEditor editor;
        EXPECT_EQ(completeAtCaret(editor.engine, editor.splitter, row.text, row.word), row.expected)
            << row.what << ": " << row.text;
    }
}

} // namespace

TEST(OracleEditorCompletion, QueriesProgramsAndLoops)
{
    const std::string loop = "CREATE PROCEDURE p IS BEGIN FOR r IN (SELECT a, b FROM t) LOOP ";
    expectCompletions({
        {"the FROM objects of a query",
         "SELECT | FROM hr.employees e, hr.departments",
         "",
         {{"HR", "EMPLOYEES", 4, 2}, {"", "E", 8, 2}, {"HR", "DEPARTMENTS", 4, 2}}},
        {"parameters and variables inside a program's block",
         "CREATE PROCEDURE p(a IN NUMBER) IS v NUMBER; BEGIN | END;",
         "",
         {{"", "a", 16, 2}, {"", "v", 16, 2}}},
        {"the loop variable's columns",
         loop + "x := r.|; END LOOP; END;",
         nullptr,
         {{"", "A", 2, 2}, {"", "B", 2, 2}}},
        {"the loop variable's columns, nothing after the dot yet",
         loop + "r.| END LOOP; END;",
         nullptr,
         {{"", "A", 2, 2}, {"", "B", 2, 2}}},
        {"a variable of the loop inside its body", loop + "| END LOOP; END;", "", {{"", "r", 16, 2}}},
        {"after a cursor's IS with no query yet, the block's variables and the cursor",
         "DECLARE v NUMBER; CURSOR c IS |; BEGIN NULL; END;",
         nullptr,
         {{"", "v", 16, 2}, {"", "c", 16, 2}}},
        {"a qualifier typed last in a sub-query, before its closing parenthesis",
         "SELECT * FROM emp e WHERE e.deptno IN (SELECT d.deptno FROM dept d WHERE d.|)",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        {"an enclosing query's qualifier in a correlated sub-query",
         "SELECT * FROM dept d WHERE d.deptno IN (SELECT x.deptno FROM emp x WHERE x.deptno = d.|)",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        // Right after the dot of one of two qualifiers: that one's table alone, never the other table.
        {"right after the second table's dot",
         "SELECT * FROM emp e, dept d WHERE d.|",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        {"right after the dot, more text after it",
         "SELECT * FROM emp e, dept d WHERE d.| AND e.sal > 0",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        {"right after the dot in a join's ON",
         "SELECT * FROM emp e JOIN dept d ON d.|",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        // Right before a block's semicolon the caret is in the statement it ends, as in its middle.
        {"a DELETE of an IF, before its semicolon",
         "BEGIN IF 1 = 1 THEN DELETE FROM emp e WHERE e.|; END IF; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"a query of a block, before its semicolon",
         "BEGIN SELECT ename INTO x FROM emp e WHERE e.|; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"the same query, more of its condition after the caret",
         "BEGIN SELECT ename INTO x FROM emp e WHERE e.| AND 1 = 1; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        // SET (a) = (SELECT ...) is one expression holding the target and the query.
        {"the query of a SET list's parenthesised target",
         "UPDATE emp e SET (sal) = (SELECT s.| FROM salgrade s)",
         nullptr,
         {{"", "SALGRADE", 4, 2}}},
        {"the target in a SET list's parentheses",
         "UPDATE emp e SET (e.|) = (SELECT s.losal FROM salgrade s)",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"the UPDATE's alias inside that query",
         "UPDATE emp e SET (sal) = (SELECT s.losal FROM salgrade s WHERE s.grade = e.|)",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"a word typed before an UPDATE's semicolon in a loop",
         "BEGIN LOOP UPDATE emp e SET e.sal = e.s|; END LOOP; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"the UPDATE a FORALL runs, as without the FORALL",
         "BEGIN FORALL i IN 1 .. 10 UPDATE emp e SET e.comm = i WHERE e.|; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"the DELETE of a FORALL over a collection's indices",
         "BEGIN FORALL i IN INDICES OF t SAVE EXCEPTIONS DELETE FROM emp a WHERE a.|",
         nullptr,
         {{"", "EMP", 4, 2}}},
    });
}

// A sub-query or a call typed last after an operator, not closed yet: the names of its own query and
// block, never the outer table's alone.
TEST(OracleEditorCompletion, AStepOfTheChainStillBeingTypedKeepsItsScope)
{
    const std::string outer = "SELECT * FROM emp e WHERE e.sal > 1 AND ";
    expectCompletions({
        {"EXISTS after AND", outer + "EXISTS (SELECT 1 FROM dept d WHERE d.|", nullptr, {{"", "DEPT", 4, 2}}},
        {"IN after AND",
         outer + "e.deptno IN (SELECT x.deptno FROM dept x WHERE x.|",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        {"a comparison with a sub-query",
         outer + "e.sal > (SELECT AVG(s.sal) FROM salgrade s WHERE s.|",
         nullptr,
         {{"", "SALGRADE", 4, 2}}},
        {"the statement's semicolon after it",
         outer + "EXISTS (SELECT 1 FROM dept d WHERE d.|;\nSELECT 1 FROM dual",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        {"a call's argument",
         outer + "nvl(e.comm, (SELECT MAX(s.losal) FROM salgrade s WHERE s.|",
         nullptr,
         {{"", "SALGRADE", 4, 2}}},
        // Its parenthesis closed already (typed, or closed by the editor before it asks).
        {"a comparison with a closed sub-query, nothing typed after its WHERE",
         outer + "e.sal > (SELECT AVG(s.sal) FROM salgrade s WHERE |)",
         nullptr,
         {{"", "SALGRADE", 4, 2}, {"", "S", 8, 2}, {"", "EMP", 4, 2}, {"", "E", 8, 2}}},
    });
    // The blanks before a closed sub-query's parenthesis are the sub-query's, whatever its condition
    // holds so far: its own names come first, then the outer query's.
    const std::vector<Candidate> both = {
        {"", "SALGRADE", 4, 2}, {"", "S", 8, 2}, {"", "EMP", 4, 2}, {"", "E", 8, 2}};
    const std::vector<Candidate> deptFirst = {
        {"", "DEPT", 4, 2}, {"", "D", 8, 2}, {"", "EMP", 4, 2}, {"", "E", 8, 2}};
    const std::string inner = outer + "e.sal > (SELECT AVG(s.sal) FROM salgrade s WHERE ";
    expectCompletions({
        {"a comparison half typed", inner + "s.losal > |)", nullptr, both},
        {"a comparison half typed, a line before the parenthesis", inner + "s.losal = |\n)", nullptr, both},
        {"BETWEEN half typed", inner + "s.losal BETWEEN |)", nullptr, both},
        {"a whole comparison", inner + "s.losal > 1 |)", nullptr, both},
        {"after AND", inner + "s.losal > 1 AND |)", nullptr, both},
        {"EXISTS, a comment before the parenthesis",
         "SELECT * FROM emp e WHERE EXISTS (SELECT 1 FROM salgrade s WHERE s.losal < | /* x */)", nullptr,
         both},
        {"IN, its comparison half typed",
         "SELECT * FROM emp e WHERE e.deptno IN (SELECT d.deptno FROM dept d WHERE d.loc = |)", nullptr,
         deptFirst},
        {"NOT IN, its comparison half typed",
         "SELECT * FROM emp e WHERE e.deptno NOT IN (SELECT d.deptno FROM dept d WHERE d.loc = |)", nullptr,
         deptFirst},
        // EXISTS after AND or OR: a condition word, then the sub-query, as an operator before one.
        {"EXISTS after AND, nothing typed after its WHERE",
         "SELECT * FROM emp e WHERE e.sal > 1 AND EXISTS (SELECT 1 FROM dept d WHERE |)", nullptr, deptFirst},
        {"NOT EXISTS after OR, its comparison half typed",
         "SELECT * FROM emp e WHERE e.sal > 1 OR NOT EXISTS (SELECT 1 FROM dept d WHERE d.loc = |)", nullptr,
         deptFirst},
        {"EXISTS after AND, a comment before the caret",
         "SELECT * FROM emp e WHERE e.sal > 1 AND EXISTS (SELECT 1 FROM dept d WHERE /* c */ |)", nullptr,
         deptFirst},
        {"EXISTS after AND in an IF's condition, the editor's closers after it",
         "BEGIN IF 1 > 0 AND EXISTS (SELECT 1 FROM dept d WHERE |\n)\nEND IF;\nEND;",
         nullptr,
         {{"", "DEPT", 4, 2}, {"", "D", 8, 2}}},
        // ALL over a list of values before a later sub-query of the same condition.
        {"IN after ALL over a list",
         "SELECT * FROM emp e WHERE e.sal > ALL (1000, 2000) AND e.deptno IN (SELECT d.deptno FROM dept d "
         "WHERE |)",
         nullptr, deptFirst},
        {"EXISTS after ALL over one value, a qualifier typed",
         "SELECT * FROM emp e WHERE e.sal > ALL (1000) AND EXISTS (SELECT 1 FROM dept d WHERE d.|)",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        // A quantified comparison's sub-query, closed or not yet.
        {"ALL, its comparison half typed",
         "SELECT * FROM emp e WHERE e.sal > ALL (SELECT d.deptno FROM dept d WHERE d.loc = |)", nullptr,
         deptFirst},
        {"ANY, nothing typed after its WHERE",
         "SELECT * FROM emp e WHERE e.sal = ANY (SELECT d.deptno FROM dept d WHERE |)", nullptr, deptFirst},
        {"SOME, not closed yet",
         "SELECT * FROM emp e WHERE e.sal > SOME (SELECT d.deptno FROM dept d WHERE d.loc > |", nullptr,
         deptFirst},
        {"ALL nested in ALL",
         "SELECT * FROM emp e WHERE e.sal > ALL (SELECT d.deptno FROM dept d WHERE d.loc > ALL "
         "(SELECT x.loc FROM dept x WHERE x.deptno = |))",
         nullptr,
         {{"", "DEPT", 4, 2},
          {"", "X", 8, 2},
          {"", "DEPT", 4, 2},
          {"", "D", 8, 2},
          {"", "EMP", 4, 2},
          {"", "E", 8, 2}}},
        // Blanks after the parenthesis are the outer query's.
        {"after the closed sub-query",
         inner + "s.losal > 1) |",
         nullptr,
         {{"", "EMP", 4, 2}, {"", "E", 8, 2}}},
    });
}

// The aliases a parsed text declares, as the editor reads them to draw them as names: of a table, a
// derived table and a select item, a nested query's too, also while its condition is still being typed.
TEST(OracleEditorCompletion, TheDeclaredAliasesAreEveryQuerysOwn)
{
    const struct
    {
        std::string text;
        std::vector<std::string> aliases;
    } rows[] = {
        {"SELECT ename FROM emp", {}},
        {"SELECT ename e, sal * 2 AS twice FROM emp x", {"E", "TWICE", "X"}},
        {"SELECT 1 FROM emp e WHERE e.sal > (SELECT 1 FROM dept d WHERE d.deptno = 1)", {"D", "E"}},
        {"SELECT 1 FROM emp e WHERE e.sal > (SELECT 1 FROM dept d WHERE\n)", {"D", "E"}},
        {"SELECT * FROM (SELECT 1 n FROM dual) q", {"N", "Q"}},
        {"UPDATE emp e SET e.sal = (SELECT MAX(m.sal) FROM emp m)", {"E", "M"}},
        {"SELECT 1 FROM emp e WHERE e.sal > ALL (SELECT 1 FROM dept d WHERE d.loc = )", {"D", "E"}},
        {"SELECT 1 FROM emp e WHERE e.sal = ANY (SELECT 1 FROM dept d WHERE", {"D", "E"}},
        {"SELECT 1 FROM emp e WHERE e.sal > 1 AND EXISTS (SELECT 1 FROM dept d WHERE )", {"D", "E"}},
        {"SELECT 1 FROM emp e WHERE e.sal > ALL (1, 2) AND e.deptno IN (SELECT d.deptno FROM dept d "
         "WHERE d.loc = 'X')",
         {"D", "E"}},
        // A block's condition edited before its THEN or LOOP.
        {"DECLARE v NUMBER; BEGIN IF v > 0 AND EXISTS (SELECT 1 FROM dept d WHERE d.loc = ) THEN NULL; "
         "END IF; END;",
         {"D"}},
        {"DECLARE v NUMBER; BEGIN WHILE v IN (SELECT d.deptno FROM dept d WHERE ) LOOP NULL; END LOOP; END;",
         {"D"}},
        {"BEGIN FORALL i IN 1 .. 10 UPDATE emp e SET e.comm = i WHERE e.deptno IN (SELECT d.deptno FROM dept d)"
         "; END;",
         {"D", "E"}},
        {"BEGIN FORALL i IN VALUES OF v INSERT INTO emp (empno) SELECT x.empno FROM emp x; END;", {"X"}},
    };
    for (const auto &row : rows) {
        OracleEditor editor;
        char *buffer = kparser_alloc_sql_memory(editor.engine, row.text.size() + 1);
        std::memcpy(buffer, row.text.c_str(), row.text.size() + 1);
        kparser_parse(editor.engine, buffer);
        PossibleIdents *idents = kparser_declared_aliases(editor.engine);
        std::vector<std::string> aliases;
        for (unsigned long i = 0; i < number_of_possible_idents(idents); ++i)
            aliases.push_back(possible_ident_name2(possible_ident_at(idents, i)));
        free_possible_idents(idents);
        EXPECT_EQ(aliases, row.aliases) << row.text;
    }
}

// The variables and parameters visible at an offset: a block's own first, then its nested blocks', in text
// order; a plain query has none. The program asks for them through the candidates; this is the engine's own
// question.
TEST(OracleEditorCompletion, TheVisibleVariablesAreTheBlocksOwnThenItsNestedOnes)
{
    struct Row
    {
        std::string text; // "|" marks the offset
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"DECLARE v NUMBER; w DATE; BEGIN DECLARE z NUMBER; BEGIN |NULL; END; END;", {"v", "w", "z"}},
        {"CREATE PROCEDURE p(a IN NUMBER) IS v NUMBER; BEGIN |NULL; END;", {"a", "v"}},
        // A local procedure's parameter and variable after the block's own.
        {"DECLARE v NUMBER; PROCEDURE q(b NUMBER) IS w NUMBER; BEGIN NULL; END; BEGIN |NULL; END;",
         {"v", "b", "w"}},
        // The caret outside the nested block still sees everything nested in its block.
        {"DECLARE v NUMBER; BEGIN |NULL; DECLARE z NUMBER; BEGIN NULL; END; END;", {"v", "z"}},
        // Both: the block's own, its methods', then its nested blocks'.
        {"DECLARE v NUMBER; PROCEDURE q(b NUMBER) IS w NUMBER; BEGIN NULL; END; BEGIN |NULL; DECLARE z NUMBER; "
         "BEGIN NULL; END; END;",
         {"v", "b", "w", "z"}},
        {"SELECT e.ename FROM emp e WHERE |e.sal > 0", {}},
    };
    OracleEditor editor; // one engine for every row, as the editor keeps one
    for (const Row &row : rows) {
        ASSERT_TRUE(editor.prepare(row.text, false)) << row.text;
        std::vector<std::string> names;
        for (const PossibleIdent *ident : editor.engine->getPossibleVars(editor.offset))
            names.emplace_back(ident->name2 ? ident->name2 : "");
        EXPECT_EQ(names, row.expected) << row.text;
    }
}

// A call typed in front of a query's FROM, its parenthesis not closed yet: the FROM stays the query's, so
// the qualifier names its table; a call whose own syntax holds a FROM keeps the first one.
TEST(OracleEditorCompletion, ACallLeftOpenBeforeTheFromKeepsTheQuerysTables)
{
    expectCompletions({
        {"in a CASE condition", "SELECT CASE WHEN NVL(e.| FROM emp e", nullptr, {{"", "EMP", 4, 2}}},
        {"a WHERE after the FROM", "SELECT NVL(e.| FROM emp e WHERE e.sal > 1", nullptr, {{"", "EMP", 4, 2}}},
        {"after a comma of the call", "SELECT NVL(e.comm, e.| FROM emp e", nullptr, {{"", "EMP", 4, 2}}},
        {"after EXTRACT's own FROM", "SELECT EXTRACT(YEAR FROM e.| FROM emp e", nullptr, {{"", "EMP", 4, 2}}},
    });
}

// The editor passes no word when nothing is typed: a blank, "(", "," or ":=" before the caret is no word,
// so the names in scope are offered, not those matching the token before.
TEST(OracleEditorCompletion, NothingTypedAfterABlankOrAnOperatorOffersTheNamesInScope)
{
    const std::string program = "CREATE PROCEDURE p(a IN NUMBER) IS v NUMBER; BEGIN x := ";
    const std::vector<Candidate> both = {{"", "a", 16, 2}, {"", "v", 16, 2}};
    expectCompletions({
        {"after the block's last statement", "DECLARE v NUMBER; BEGIN NULL; |", nullptr, {{"", "v", 16, 2}}},
        {"after an opening parenthesis", program + "nvl(|", nullptr, both},
        {"after a comma", program + "nvl(a, |", nullptr, both},
        {"after an assignment", program + "|", nullptr, both},
        {"a trigger's correlation names in its body",
         "CREATE TRIGGER t BEFORE UPDATE ON emp REFERENCING OLD AS o NEW AS n FOR EACH ROW BEGIN x := |",
         nullptr,
         {{"", "o", 16, 2}, {"", "n", 16, 2}}},
    });
}

// Blanks, a blank line or a comment typed at the statement's end before asking: the last clause's names,
// as with one blank.
TEST(OracleEditorCompletion, BlanksAtTheStatementsEndAreItsLastClauses)
{
    const std::vector<Candidate> both = {{"", "EMP", 4, 2}, {"", "E", 8, 2}};
    const std::string where = "SELECT * FROM emp e WHERE e.sal > 1 AND";
    expectCompletions({
        {"one blank", where + " |", nullptr, both},
        {"two blanks", where + "  |", nullptr, both},
        {"an indented new line", where + "\n    |", nullptr, both},
        {"a blank line", where + "\n\n|", nullptr, both},
        {"a comment", where + " /* c */|", nullptr, both},
        {"blanks before the semicolon", where + "  |;", nullptr, both},
        {"WHERE, a new line and four blanks", "SELECT e.ename FROM emp e\nWHERE\n    |", nullptr, both},
        {"the select list, no FROM yet: nothing to name", "SELECT   |", nullptr, {{"", "", 0, 2}}},
        {"a sub-query's WHERE, not closed",
         "SELECT * FROM emp e WHERE EXISTS (SELECT 1 FROM dept d WHERE   |",
         nullptr,
         {{"", "DEPT", 4, 2}, {"", "D", 8, 2}, {"", "EMP", 4, 2}, {"", "E", 8, 2}}},
    });
}

// Blanks after a closed derived table or sub-query, at the statement's end or before a closing
// parenthesis, are the query's that holds it: the closed group's own tables and aliases are out of scope.
TEST(OracleEditorCompletion, BlanksAfterAClosedGroupAreTheHoldingQuerys)
{
    // After a FROM clause's item its tables come as for a table (type 4); the clause's table
    // placeholder when the item is a derived table with no alias yet.
    const std::vector<Candidate> fromClause = {{"", "", 0, 4}};
    const std::vector<Candidate> emp = {{"", "EMP", 4, 2}, {"", "E", 8, 2}};
    const std::string where = "SELECT * FROM emp e WHERE e.deptno IN ";
    expectCompletions({
        {"a scalar sub-query in the select list",
         "SELECT (SELECT MAX(d.deptno) FROM dept d) |",
         nullptr,
         {{"", "", 0, 2}}},
        {"a derived table", "SELECT * FROM (SELECT d.deptno FROM dept d) |", nullptr, fromClause},
        {"a joined derived table, three blanks",
         "SELECT * FROM emp e JOIN (SELECT d.deptno FROM dept d)   |",
         nullptr,
         {{"", "EMP", 4, 4}, {"", "E", 8, 4}, {"", "EMP", 1, 1}, {"", "E", 1, 1}}},
        {"a derived table inside IN's sub-query", where + "(SELECT x.deptno FROM (SELECT * FROM dept d)   |)",
         nullptr, fromClause},
        {"a parenthesised sub-query inside IN's parentheses", where + "((SELECT d.deptno FROM dept d)   |)",
         nullptr, emp},
        {"a parenthesised member of a UNION",
         "SELECT e.ename FROM emp e UNION (SELECT d.dname FROM dept d) |",
         nullptr,
         {{"", "", 0, 2}}},
        {"a call closed in the last clause", "SELECT * FROM emp e WHERE e.sal > NVL(e.comm, 0) |", nullptr,
         emp},
        {"a derived table in a block, before the semicolon",
         "DECLARE v NUMBER; BEGIN SELECT 1 INTO v FROM (SELECT d.deptno FROM dept d)  |; END;", nullptr,
         fromClause},
    });
}

// A block's condition edited before its THEN or LOOP, its sub-query closed with nothing or half a
// comparison after its WHERE: the sub-query's table and alias, then the block's variables.
TEST(OracleEditorCompletion, ASubQueryOfAConditionEditedBeforeItsThenKeepsItsScope)
{
    const std::string block = "DECLARE v NUMBER; BEGIN ";
    const std::string exists = "EXISTS (SELECT 1 FROM dept d WHERE ";
    const std::string then = ") THEN NULL; END IF; END;";
    const std::vector<Candidate> names = {{"", "DEPT", 4, 2}, {"", "D", 8, 2}, {"", "v", 16, 2}};
    expectCompletions({
        {"EXISTS, a comparison half typed", block + "IF " + exists + "d.loc = |" + then, nullptr, names},
        {"EXISTS, nothing after WHERE", block + "IF " + exists + "|" + then, nullptr, names},
        {"EXISTS after AND", block + "IF v > 0 AND " + exists + "d.loc = |" + then, nullptr, names},
        {"NOT EXISTS", block + "IF NOT " + exists + "d.loc = |" + then, nullptr, names},
        {"an ELSIF", block + "IF v = 1 THEN NULL; ELSIF " + exists + "d.loc = |" + then, nullptr, names},
        {"a WHILE before its LOOP", block + "WHILE " + exists + "d.loc = |) LOOP NULL; END LOOP; END;",
         nullptr, names},
        {"IN", block + "IF v IN (SELECT d.deptno FROM dept d WHERE d.loc = |" + then, nullptr, names},
        {"ALL", block + "IF v > ALL (SELECT d.deptno FROM dept d WHERE d.loc = |" + then, nullptr, names},
        {"a scalar sub-query", block + "IF v = (SELECT MAX(d.deptno) FROM dept d WHERE d.loc = |" + then,
         nullptr, names},
    });
}

// The member of a package or type body being typed (no END yet) keeps its scope, as a standalone
// program does: its parameters and locals come with the package's own declarations.
TEST(OracleEditorCompletion, AnUnfinishedMemberOfABodyKeepsItsScope)
{
    const std::string package =
        "CREATE PACKAGE BODY k IS g NUMBER; PROCEDURE p(a IN NUMBER) IS v NUMBER; BEGIN ";
    const std::string type = "CREATE TYPE BODY t AS MEMBER PROCEDURE p(a IN NUMBER) IS v NUMBER; BEGIN ";
    const std::vector<Candidate> packageNames = {{"", "a", 16, 2}, {"", "v", 16, 2}, {"", "g", 16, 2}};
    const std::vector<Candidate> memberNames = {{"", "a", 16, 2}, {"", "v", 16, 2}};
    expectCompletions({
        {"a package member after its last statement", package + "NULL; |", nullptr, packageNames},
        {"a package member's first statement", package + "|", nullptr, packageNames},
        {"a package member inside an open IF", package + "IF a > 0 THEN x := |", nullptr, packageNames},
        {"a package member after an earlier member",
         "CREATE PACKAGE BODY k IS g NUMBER; PROCEDURE q IS w NUMBER; "
         "BEGIN NULL; END; PROCEDURE p(a IN NUMBER) IS v NUMBER; BEGIN NULL; |",
         nullptr, packageNames},
        {"a type body member after its last statement", type + "NULL; |", nullptr, memberNames},
        {"a type body member inside an open loop", type + "LOOP x := |", nullptr, memberNames},
    });
}

// A letter typed inside a block is the start of a name in scope: the block's variables and the program's
// parameters are offered whether the editor passes the word or leaves it to the engine, in a query of the
// block too; a word after a qualifier's dot is one of the qualifier's members only.
TEST(OracleEditorCompletion, AWordTypedInABlockOffersItsVariables)
{
    const std::string block = "DECLARE v_total NUMBER; n NUMBER; BEGIN ";
    const std::vector<Candidate> variables = {{"", "v_total", 16, 2}, {"", "n", 16, 2}};
    expectCompletions({
        {"an assignment's value", block + "v_total := v_t|", nullptr, variables},
        {"the same with the word passed", block + "v_total := v_t|", "v_t", variables},
        {"a statement's first word", block + "NULL; v|", "v", variables},
        {"an argument, more text after it", block + "n := nvl(v|, 0); END;", nullptr, variables},
        {"a program's parameter and variable",
         "CREATE PROCEDURE p(a_in IN NUMBER) IS v NUMBER; BEGIN v := a_|",
         nullptr,
         {{"", "a_in", 16, 2}, {"", "v", 16, 2}}},
        // The query's own table comes first, wherever in the statement the word is typed.
        {"a query's condition in a block",
         block + "SELECT 1 INTO n FROM t WHERE t.x = v_|",
         nullptr,
         {{"", "T", 4, 2}, {"", "v_total", 16, 2}, {"", "n", 16, 2}}},
        {"the same before the statement's semicolon",
         block + "SELECT 1 INTO n FROM t WHERE t.x = v_|; END;",
         nullptr,
         {{"", "T", 4, 2}, {"", "v_total", 16, 2}, {"", "n", 16, 2}}},
        {"the same with more of the condition after it",
         block + "SELECT 1 INTO n FROM t WHERE t.x = v_| AND 1 = 1; END;",
         nullptr,
         {{"", "T", 4, 2}, {"", "v_total", 16, 2}, {"", "n", 16, 2}}},
        {"a qualifier's member is no variable",
         block + "SELECT e.| INTO n FROM emp e; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"a qualifier's member being typed",
         block + "SELECT e.x| INTO n FROM emp e; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        // The bind list is no part of the query: its table is not offered there.
        {"an OPEN FOR's bind list after the query's WHERE",
         block + "OPEN c FOR SELECT a FROM emp WHERE b = :x USING v|; END;", "v", variables},
    });
}

// An anonymous block begins at its DECLARE: a cursor's query and a variable's type in the declare section
// are inside the block, as its body is.
TEST(OracleEditorCompletion, TheDeclareSectionIsInsideItsBlock)
{
    const std::string body = " BEGIN NULL; END;";
    expectCompletions({
        {"after the dot in a cursor's query",
         "DECLARE CURSOR c IS SELECT e.| FROM emp e;" + body,
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"nothing typed in a cursor's select list",
         "DECLARE v NUMBER; CURSOR c IS SELECT | FROM emp e;" + body,
         nullptr,
         {{"", "EMP", 4, 2}, {"", "E", 8, 2}, {"", "v", 16, 2}, {"", "c", 16, 2}}},
        {"a cursor's query in a block inside a program",
         "CREATE PROCEDURE p IS BEGIN DECLARE CURSOR c IS SELECT d.| FROM dept d;" + body + " END;",
         nullptr,
         {{"", "DEPT", 4, 2}}},
        // The last cursor being typed: the block's BEGIN on the next line is not a column after the dot.
        {"a dot ending the last cursor's query before the block",
         "DECLARE v NUMBER; CURSOR c IS SELECT * FROM dept d WHERE d.|\n" + body,
         nullptr,
         {{"", "DEPT", 4, 2}}},
        {"a variable's type, nothing typed",
         "DECLARE v NUMBER; w |;" + body,
         nullptr,
         {{"", "v", 16, 2}, {"", "w", 16, 2}}},
        // A word typed in a block is the start of a name in scope, as in its body.
        {"a variable's type being typed",
         "DECLARE v NUMBER; w NUM|;" + body,
         nullptr,
         {{"", "v", 16, 2}, {"", "w", 16, 2}}},
    });
}

// An ON, an operator or AND typed last is the condition being written, whatever follows: the join's
// tables and aliases are offered, as names of the condition, not tables to name.
TEST(OracleEditorCompletion, TheCaretAfterAnOnJustTypedIsInItsCondition)
{
    const std::string join = "SELECT * FROM emp e JOIN dept d ON ";
    const std::vector<Candidate> names = {
        {"", "EMP", 4, 2}, {"", "E", 8, 2}, {"", "DEPT", 4, 2}, {"", "D", 8, 2}};
    expectCompletions({
        {"after ON at the end of the text", join + "|", nullptr, names},
        {"after ON, a WHERE after it", join + "| WHERE 1 = 1", nullptr, names},
        {"after ON, another statement after it", join + "|;\nSELECT 1 FROM dual", nullptr, names},
        {"after the condition's operator", join + "e.deptno = |", nullptr, names},
        {"after the operator, a WHERE after it", join + "e.deptno = | WHERE 1 = 1", nullptr, names},
        {"after AND", join + "e.deptno = d.deptno AND |", nullptr, names},
        {"a word after ON", join + "e|", nullptr, names},
    });
}

// The ON condition holding the caret may be any join's of the FROM clause: one below the last join, one
// after a comma, one in parentheses; after its qualifier's dot that table alone is offered.
TEST(OracleEditorCompletion, TheOnOfAnyJoinOfTheListHoldsTheCaret)
{
    const std::vector<Candidate> emp = {{"", "EMP", 4, 2}};
    expectCompletions({
        {"a join's ON after a comma", "SELECT * FROM DEPT X, DEPT D JOIN EMP E ON E.|", nullptr, emp},
        {"the first ON of two joins",
         "SELECT * FROM DEPT D JOIN EMP E ON E.| = D.DEPTNO JOIN EMP M ON M.EMPNO = E.MGR", nullptr, emp},
        {"the second ON of two joins, as before",
         "SELECT * FROM DEPT D JOIN EMP E ON E.DEPTNO = D.DEPTNO JOIN SALGRADE S ON S.|",
         nullptr,
         {{"", "SALGRADE", 4, 2}}},
        {"the ON of a join in parentheses",
         "SELECT * FROM DEPT D JOIN (EMP E JOIN SALGRADE S ON S.|) ON 1 = 1",
         nullptr,
         {{"", "SALGRADE", 4, 2}}},
        // As in the last ON: the names of the whole list, never the schema's tables to name.
        {"a word after the first ON of two joins",
         "SELECT * FROM DEPT D JOIN EMP E ON E| JOIN EMP M ON M.EMPNO = E.MGR",
         nullptr,
         {{"", "DEPT", 4, 2},
          {"", "D", 8, 2},
          {"", "EMP", 4, 2},
          {"", "E", 8, 2},
          {"", "EMP", 4, 2},
          {"", "M", 8, 2}}},
        {"the ON of an UPDATE's sub-query after a comma",
         "UPDATE EMP U SET SAL = (SELECT 1 FROM DEPT X, DEPT D JOIN EMP E ON E.|)", nullptr, emp},
    });
}

// A FROM list that nothing follows reaches the end of the text: after "FROM ", a JOIN or a comma a table
// is asked for, and a word typed there (or as an UPDATE's or a DELETE's target) is a table or a schema
// being named.
TEST(OracleEditorCompletion, AFromListAtTheEndOfTheTextAsksForATable)
{
    expectCompletions({
        {"nothing typed after FROM", "SELECT * FROM |", nullptr, {{"", "", 0, 4}}},
        {"a table being typed", "SELECT * FROM e|", nullptr, {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"nothing typed after JOIN", "SELECT * FROM dept d JOIN |", nullptr, {{"", "", 0, 4}}},
        {"nothing typed after the list's comma", "SELECT * FROM dept d, |", nullptr, {{"", "", 0, 4}}},
        {"nothing typed after a longer list's comma",
         "SELECT * FROM emp e JOIN dept d ON 1 = 1, |",
         nullptr,
         {{"", "", 0, 4}}},
        {"a word after JOIN is a table being named",
         "SELECT * FROM dept d JOIN e|",
         nullptr,
         {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"after the comma, another statement after it",
         "SELECT * FROM dept d, |;\nSELECT 1 FROM dual",
         nullptr,
         {{"", "", 0, 4}}},
        {"after JOIN, another statement after it",
         "SELECT * FROM dept d JOIN |;\nSELECT 1 FROM dual",
         nullptr,
         {{"", "", 0, 4}}},
        {"an UPDATE's target, another statement after it",
         "UPDATE E|;\nSELECT 1 FROM dual",
         nullptr,
         {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"the table of an UPDATE being typed", "UPDATE E|", nullptr, {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"nothing typed after UPDATE", "UPDATE |", nullptr, {{"", "", 0, 4}}},
        {"an UPDATE's alias in its SET", "UPDATE emp e SET e.|", nullptr, {{"", "EMP", 4, 2}}},
        {"the table of a DELETE being typed", "DELETE FROM E|", nullptr, {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"nothing typed after a DELETE's FROM", "DELETE FROM |", nullptr, {{"", "", 0, 4}}},
        {"the table of a DELETE without FROM", "DELETE E|", nullptr, {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"a DELETE's alias in its WHERE", "DELETE FROM emp e WHERE e.|", nullptr, {{"", "EMP", 4, 2}}},
        {"a finished DELETE before another statement of the block",
         "BEGIN DELETE FROM dept; SELECT e.| INTO n FROM emp e; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"nothing typed after an INSERT's INTO", "INSERT INTO |", nullptr, {{"", "", 0, 4}}},
        {"the table of an INSERT being typed", "INSERT INTO E|", nullptr, {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"an INSERT's target, another statement after it",
         "INSERT INTO E|;\nSELECT 1 FROM dual",
         nullptr,
         {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"the last target of a multi-table INSERT being typed",
         "INSERT ALL INTO dept VALUES (1) INTO E|",
         nullptr,
         {{"", "E", 4, 4}, {"", "E", 1, 1}}},
        {"nothing typed after a multi-table INSERT's next INTO",
         "INSERT ALL INTO emp VALUES (1) INTO |",
         nullptr,
         {{"", "", 0, 4}}},
        {"nothing typed after the INTO of a conditional INSERT's ELSE",
         "INSERT FIRST WHEN 1 = 1 THEN INTO emp VALUES (1) ELSE INTO |",
         nullptr,
         {{"", "", 0, 4}}},
        {"the target of a conditional INSERT's ELSE being typed",
         "INSERT FIRST WHEN 1 = 1 THEN INTO emp VALUES (1) ELSE INTO D|",
         nullptr,
         {{"", "D", 4, 4}, {"", "D", 1, 1}}},
        {"an INSERT's column list names no table",
         "INSERT INTO emp (e|) VALUES (1)",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"a finished INSERT before another statement of the block",
         "BEGIN INSERT INTO dept VALUES (1); SELECT e.| INTO n FROM emp e; END;",
         nullptr,
         {{"", "EMP", 4, 2}}},
    });
}

// A select list with an item it cannot take (a comma before a lone operator, a misplaced word, a clause
// word without the word its clause needs next, a third word, ELSE before THEN), or a sub-query before an
// operator, keeps its FROM clause: the qualifier's table is offered after the dot as in the same query
// with a sound item there.
TEST(OracleEditorCompletion, AnItemTheListCannotTakeKeepsTheFromClause)
{
    const struct
    {
        const char *text;
        const char *sound;
        const char *word;
    } rows[] = {
        {"SELECT e.ENAME, - FROM EMP e WHERE e.|", "SELECT e.ENAME, x FROM EMP e WHERE e.|", nullptr},
        {"SELECT e.ENAME, ALL b FROM EMP e WHERE e.|", "SELECT e.ENAME, b FROM EMP e WHERE e.|", nullptr},
        {"SELECT e.ENAME, ORDER x FROM EMP e WHERE e.|", "SELECT e.ENAME, x FROM EMP e WHERE e.|", nullptr},
        {"SELECT e.ENAME, FOR x FROM EMP e WHERE e.|", "SELECT e.ENAME, x FROM EMP e WHERE e.|", nullptr},
        {"SELECT e.ENAME, UNION x FROM EMP e WHERE e.|", "SELECT e.ENAME, x FROM EMP e WHERE e.|", nullptr},
        {"SELECT (SELECT 1 FROM dual) + 2 AS s FROM emp e WHERE e.|",
         "SELECT (SELECT 1 FROM dual) AS s FROM emp e WHERE e.|", nullptr},
        {"SELECT ((SELECT 1 FROM dual)) * 2, e.ENAME FROM emp e WHERE e.|",
         "SELECT ((SELECT 1 FROM dual)), e.ENAME FROM emp e WHERE e.|", nullptr},
        {"SELECT a b c FROM EMP e WHERE e.|", "SELECT a b FROM EMP e WHERE e.|", nullptr},
        {"SELECT CASE WHEN a THEN 1 ELSE THEN END FROM EMP e WHERE e.|",
         "SELECT CASE WHEN a THEN 1 END FROM EMP e WHERE e.|", nullptr},
    };
    for (const auto &row : rows) {
        OracleEditor editor;
        OracleEditor twin;
        const std::vector<Candidate> sound = completeAtCaret(twin.engine, twin.splitter, row.sound, row.word);
        ASSERT_FALSE(sound.empty()) << row.sound;
        EXPECT_EQ(sound[0], (Candidate{"", "EMP", 4, 2})) << row.sound;
        EXPECT_EQ(completeAtCaret(editor.engine, editor.splitter, row.text, row.word), sound) << row.text;
    }
}

// FOR UPDATE after a join ends the join as it ends a lone table: the caret after its OF is in the
// query, not in the FROM clause, and after x's dot is offered x's table alone, the join's other
// table not.
TEST(OracleEditorCompletion, ALockClauseAfterAJoinIsNoPartOfTheFromClause)
{
    const std::vector<Candidate> tables = {{"", "EMP", 4, 2}};
    expectCompletions({
        {"after a join's ON condition", "SELECT x.a FROM emp x JOIN dept y ON x.k = y.k FOR UPDATE OF x.|",
         nullptr, tables},
        {"after a join's USING list", "SELECT x.a FROM emp x JOIN dept y USING (k) FOR UPDATE OF x.|",
         nullptr, tables},
        {"after a cross join", "SELECT x.a FROM emp x CROSS JOIN dept y FOR UPDATE OF x.|", nullptr, tables},
        {"after a comma, as before", "SELECT x.a FROM emp x, dept y FOR UPDATE OF x.|", nullptr, tables},
    });
}

// An analytic function's window frame ending at CURRENT ROW keeps the query's FROM clause.
TEST(OracleEditorCompletion, AWindowFrameKeepsTheFromClause)
{
    expectCompletions({
        {"ROWS BETWEEN ... AND CURRENT ROW",
         "SELECT sum(e.SAL) OVER (ORDER BY e.HIREDATE ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) s "
         "FROM EMP e WHERE e.|",
         nullptr,
         {{"", "EMP", 4, 2}}},
        {"RANGE BETWEEN CURRENT ROW AND ...",
         "SELECT count(*) OVER (ORDER BY e.SAL RANGE BETWEEN CURRENT ROW AND UNBOUNDED FOLLOWING) FROM EMP e "
         "WHERE e.|",
         nullptr,
         {{"", "EMP", 4, 2}}},
    });
}

// The caret on the text's last character and the same caret with more text after it ask the same
// scope: the WHERE condition that ends there.
TEST(OracleEditorCompletion, TheCaretAtTheVeryEndFindsTheScopeThatEndsThere)
{
    const std::string query = "SELECT * FROM hr.employees e WHERE e.|";
    OracleEditor atEnd;
    const std::vector<Candidate> last = completeAtCaret(atEnd.engine, atEnd.splitter, query, nullptr);
    OracleEditor inside;
    const std::vector<Candidate> followed =
        completeAtCaret(inside.engine, inside.splitter, query + " AND 1 = 1", nullptr);
    EXPECT_EQ(last, followed);
    ASSERT_FALSE(last.empty());
    EXPECT_FALSE(last.size() == 1 && last[0].mask == 0) << "a lone placeholder";
}

TEST(OracleEditorOutline, StoredProgramsAndQueries)
{
    const struct
    {
        const char *what;
        std::string text;
        std::string outline;
    } rows[] = {
        {"a package body with a variable, a procedure and its initialisation block",
         "CREATE OR REPLACE PACKAGE BODY hr.pkg AS v NUMBER; PROCEDURE p(a IN NUMBER) IS BEGIN NULL; END p; "
         "BEGIN NULL; END pkg;|",
         "hr.pkg mask 256 [31..116]\n"
         "  variable -.v \"NUMBER\" mask 16 @41\n"
         "  method -.p mask 64 [61..95]\n"
         "    parameter -.a \"IN NUMBER\" mask 16 @63\n"
         "    body -.krv_block_0 mask 32 [79..95]\n"
         "  body -.krv_block_1 mask 32 [98..116]\n"},
        {"a function with a declare section in its block",
         "CREATE FUNCTION s.f(n NUMBER) RETURN NUMBER IS BEGIN DECLARE x NUMBER; BEGIN RETURN x; END; END;|",
         "s.f mask 128 [16..94]\n"
         "  parameter -.n \"NUMBER\" mask 16 @20\n"
         "  body -.krv_block_0 mask 32 [47..94]\n"
         "    body -.krv_block_1 mask 32 [53..89] declare[53..69]\n"
         "      variable -.x \"NUMBER\" mask 16 @61\n"},
        {"a trigger",
         "CREATE TRIGGER t BEFORE INSERT ON emp REFERENCING NEW AS n FOR EACH ROW BEGIN NULL; END;|",
         "-.t mask 1024 [15..86]\n"
         "  variable -.n \"-\" mask 16 @57\n"
         "  body -.krv_block_0 mask 32 [72..86]\n"},
        {"a block without END stays open to the end of the text, wherever the text is",
         "DECLARE x NUMBER := 1; BEGIN NULL|",
         "-.- mask 32 [0..open] declare[0..21]\n"
         "  variable -.x \"NUMBER := 1\" mask 16 @8\n"},
        {"asked in a block's declare section", "DECLARE x NUMBER| := 1; BEGIN NULL; END;",
         "-.- mask 32 [0..37] declare[0..21]\n"
         "  variable -.x \"NUMBER := 1\" mask 16 @8\n"},
        {"a plain query has none", "SELECT a FROM t|", "null\n"},
    };
    for (const auto &row : rows) {
        OracleEditor editor;
        EXPECT_EQ(outlineAtCaret(editor.engine, editor.splitter, row.text), row.outline) << row.what;
    }
}

namespace {

// The methods an outline lists, in order.
std::vector<std::string> outlineMethods(const std::string &outline)
{
    std::vector<std::string> methods;
    std::istringstream lines(outline);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("method -.");
        if (at != std::string::npos)
            methods.push_back(line.substr(at + 9, line.find(' ', at + 9) - at - 9));
    }
    return methods;
}

} // namespace

// A member whose conditions hold constructs the expression rules read only lately, or nothing can
// read, costs no later member of the package: every method stays in the outline.
TEST(OracleEditorOutline, MembersAfterHardConditionsStay)
{
    const char *conditions[] = {
        "x IS OF (t)",        "x IS OF TYPE (ONLY s.t)",
        "c.EXISTS(i)",        "x NOT MEMBER OF c",
        "a SUBMULTISET OF b", "c IS NOT A SET",
        "f(i).y = 1",         "TREAT(x AS t).y = 1",
        "f(a => 1, b => 2)",  "x ?? y",
        "c.COUNT > 0",        "f(i).m(j) AND c.LAST = 2",
    };
    for (const char *condition : conditions) {
        const std::string c = condition;
        const std::string text = "CREATE OR REPLACE PACKAGE BODY k AS PROCEDURE a IS BEGIN IF " + c +
                                 " THEN BEGIN NULL; END; ELSIF " + c + " THEN NULL; END IF; WHILE " + c +
                                 " LOOP BEGIN NULL; END; END LOOP; CASE WHEN " + c +
                                 " THEN BEGIN NULL; END; END CASE; END a; "
                                 "FUNCTION b RETURN NUMBER IS BEGIN RETURN 1; END b; "
                                 "PROCEDURE d IS BEGIN NULL; END d; END k;|";
        OracleEditor editor;
        const std::string outline = outlineAtCaret(editor.engine, editor.splitter, text);
        EXPECT_EQ(outlineMethods(outline), (std::vector<std::string>{"a", "b", "d"})) << condition << "\n"
                                                                                      << outline;
    }
}

// Every member of a package is in its outline: after a select item with a sign and an alias in a
// cursor's query, named by a statement's keyword or a reserved word, and in every branch of
// conditional compilation (which belongs to no statement), whatever follows the closing word.
TEST(OracleEditorOutline, EveryMemberStaysInTheOutline)
{
    const struct
    {
        const char *what;
        std::string text;
        std::vector<std::string> methods;
    } rows[] = {
        {"a signed, aliased select item in a cursor",
         "CREATE OR REPLACE PACKAGE BODY k AS CURSOR c IS SELECT -1 n, - a b FROM dual; "
         "PROCEDURE a IS BEGIN NULL; END a; FUNCTION b RETURN NUMBER IS BEGIN RETURN 1; END b; END k;|",
         {"a", "b"}},
        {"subprograms named by keywords and reserved words",
         "CREATE OR REPLACE PACKAGE BODY k AS PROCEDURE delete(p NUMBER) IS BEGIN NULL; END; "
         "PROCEDURE rename IS BEGIN NULL; END; PROCEDURE comment IS BEGIN NULL; END; "
         "FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; END k;|",
         {"delete", "rename", "comment", "f"}},
        {"a spec: $END before PROCEDURE and before END",
         "CREATE PACKAGE k AS $IF DBMS_DB_VERSION.VER_LE_11 $THEN PROCEDURE a; $ELSE PROCEDURE b; $END "
         "PROCEDURE c; $IF $$debug $THEN FUNCTION d RETURN NUMBER; $END END k;|",
         {"a", "b", "c", "d"}},
        {"a body: $END before EXCEPTION, IF and END, a declaration in a branch",
         "CREATE PACKAGE BODY k AS $IF $$x $THEN v NUMBER; $ELSIF $$y $THEN v VARCHAR2(1); $END "
         "PROCEDURE a IS BEGIN $IF $$x $THEN NULL; $END EXCEPTION WHEN OTHERS THEN NULL; END a; "
         "PROCEDURE b IS BEGIN $IF $$x $THEN x := 1; $ELSE x := 2; $END IF x > 1 THEN NULL; END IF; "
         "$IF $$z $THEN NULL; $END END b; $IF $$x $THEN $ERROR 'no x' $END $END PROCEDURE c IS BEGIN "
         "NULL; END c; END k;|",
         {"a", "b", "c"}},
    };
    for (const auto &row : rows) {
        OracleEditor editor;
        const std::string outline = outlineAtCaret(editor.engine, editor.splitter, row.text);
        EXPECT_EQ(outlineMethods(outline), row.methods) << row.what << "\n" << outline;
    }
}

namespace {

// Every outline of a script's statements, each statement parsed alone as the editor parses it.
std::vector<std::string> scriptOutlines(const std::string &script)
{
    std::vector<std::string> outlines;
    OracleEditor editor;
    forEachStatement(script, [&](uint64_t, const std::string &statement) {
        char *buffer = kparser_alloc_sql_memory(editor.engine, statement.size() + 1);
        std::copy(statement.begin(), statement.end(), buffer);
        buffer[statement.size()] = '\0';
        kparser_parse(editor.engine, buffer);
        if (CompoundStmtIdent *outline = kparser_get_outline(editor.engine, statement.size() - 1))
            outlines.push_back(outlineText(outline));
    });
    return outlines;
}

// Parameters of the outline's root whose type is written with %type.
int typedParameters(const std::string &outline)
{
    std::istringstream lines(outline);
    int typed = 0;
    for (std::string line; std::getline(lines, line);) {
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        typed += line.rfind("  parameter ", 0) == 0 && line.find("%type") != std::string::npos;
    }
    return typed;
}

std::string firstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

// The human resources code: two procedures whose five parameters are typed with %type, two triggers.
TEST(OracleEditorOutline, HumanResourcesCode)
{
    const fs::path file = corpora() / "sample-schemas" / "human_resources" / "hr_code.sql";
    if (!fs::exists(file))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    std::vector<std::string> heads;
    for (const std::string &outline : scriptOutlines(withoutSqlPlusLines(readFile(file)))) {
        std::string head = firstLine(outline);
        heads.push_back(head.substr(0, head.find(" [")));
        if (head.find("add_job_history") != std::string::npos) {
            EXPECT_EQ(typedParameters(outline), 5) << outline;
        }
    }
    std::sort(heads.begin(), heads.end());
    const std::vector<std::string> expected = {"-.add_job_history mask 64", "-.secure_dml mask 64",
                                               "-.secure_employees mask 1024",
                                               "-.update_job_history mask 1024"};
    EXPECT_EQ(heads, expected);
}

// Every kind of unit, finished and cut short, through parse, completion and outline on one engine: the
// answers stay the same and the sanitizer builds find nothing left behind.
TEST(OracleEditorCycles, AThousandParseCompletionAndOutlineCycles)
{
    const std::vector<std::string> scripts = {
        "CREATE OR REPLACE PACKAGE BODY hr.pkg AS v NUMBER; CURSOR c IS SELECT a FROM t; PROCEDURE p(a IN NUMBER) "
        "IS BEGIN FOR r IN (SELECT a, b FROM t) LOOP UPDATE t SET a = r.|a; END LOOP; END p; BEGIN NULL; END pkg;",
        "CREATE TRIGGER t FOR UPDATE ON emp COMPOUND TRIGGER n NUMBER; BEFORE EACH ROW IS BEGIN :new.x := 1; END "
        "BEFORE EACH ROW; AFTER STATEMENT IS BEGIN DELETE FROM t WHERE a = |n; END AFTER STATEMENT; END t;",
        "CREATE TYPE BODY s.t AS MEMBER FUNCTION f(x NUMBER) RETURN NUMBER IS BEGIN IF x > 1 THEN RETURN |x; "
        "END IF; END; END;",
        "DECLARE x NUMBER := 1; BEGIN INSERT ALL WHEN a > 0 THEN INTO t1 VALUES (a) SELECT a FROM u WHERE |",
        "CREATE PACKAGE BODY p IS x NUMBER := 1; PROCEDURE q IS y VARCHAR2(10|",
    };
    OracleEditor editor;
    std::vector<std::vector<Candidate>> firstCandidates;
    std::vector<std::string> firstOutlines;
    // A round asks once for each script; its outlines stay until the next round (blocks are numbered
    // across them).
    const int cycles = 1000;
    const int rounds = cycles / static_cast<int>(scripts.size());
    for (int round = 0; round < rounds; ++round) {
        kparser_clear_outline_data(editor.engine);
        for (size_t i = 0; i < scripts.size(); ++i) {
            const korvane::test::EditorStatement at =
                korvane::test::parseAtCaret(editor.engine, editor.splitter, scripts[i]);
            ASSERT_TRUE(at.asked) << scripts[i];
            PossibleIdents *idents = kparser_find_possible_idents(editor.engine, nullptr, at.offset);
            std::vector<Candidate> candidates = korvane::test::readCandidates(idents);
            free_possible_idents(idents);
            std::string outline = outlineText(kparser_get_outline(editor.engine, at.offset));
            if (round == 0) {
                firstCandidates.push_back(std::move(candidates));
                firstOutlines.push_back(std::move(outline));
            } else if (round == rounds - 1) {
                EXPECT_EQ(candidates, firstCandidates[i]) << scripts[i];
                EXPECT_EQ(outline, firstOutlines[i]) << scripts[i];
            }
        }
    }
    EXPECT_NE(firstOutlines[0], "null\n");
    EXPECT_FALSE(firstCandidates[0].empty());
}

// A FROM list is a chain of joins as long as the list: parsing, completing and outlining at its end and
// releasing the model take no stack frame per table, and the answer is that of a short list.
TEST(OracleEditorCompletion, ALongFromListIsAnsweredAsAShortOne)
{
    const auto fromList = [](int tables) {
        std::string query = "SELECT * FROM t0";
        for (int i = 1; i < tables; i++)
            query += ", t";
        return query;
    };
    OracleEditor shortList;
    const std::vector<Candidate> expected =
        completeAtCaret(shortList.engine, shortList.splitter, fromList(3) + ", |", nullptr);
    ASSERT_FALSE(expected.empty());
    OracleEditor editor;
    EXPECT_TRUE(editor.requestAtEnd(fromList(20000)));
    EXPECT_EQ(completeAtCaret(editor.engine, editor.splitter, fromList(20000) + ", |", nullptr), expected);
    EXPECT_TRUE(editor.requestAtEnd("SELECT 1 FROM dual"));
}

namespace {

// The text typed left to right into one editor, completion asked after every character as the editor
// asks while the user types: the candidates at its end.
std::vector<Candidate> typedLeftToRight(const std::string &text)
{
    OracleEditor editor;
    std::vector<Candidate> last;
    for (size_t typed = 1; typed <= text.size(); ++typed)
        last = editor.complete(text.substr(0, typed) + "|");
    return last;
}

} // namespace

// The tables and variables typed before the caret are offered, after a qualifier its table: a clause that
// leaves no trace in the model, a missing list item, a list still open, a name that is also a keyword
// leave the names around them.
TEST(OracleEditorCompletion, TypedLeftToRightTheNamesTypedSoFarAreOffered)
{
    const struct
    {
        const char *what;
        const char *text;
        std::vector<Candidate> expected;
    } rows[] = {
        {"an alias after a flashback point in time",
         "SELECT * FROM emp AS OF TIMESTAMP SYSDATE h, dept d WHERE h.",
         {{"", "EMP", 4, 2}}},
        {"an alias after VERSIONS BETWEEN",
         "SELECT * FROM t VERSIONS BETWEEN SCN 1 AND 2 x, dept d WHERE x.",
         {{"", "T", 4, 2}}},
        {"a select list whose first column was deleted",
         "SELECT , SAL FROM EMP e WHERE e.",
         {{"", "EMP", 4, 2}}},
        {"an INSERT's target and alias when its VALUES open",
         "INSERT INTO emp e (a) VALUES (",
         {{"", "EMP", 4, 2}, {"", "E", 8, 2}}},
        {"an INSERT's target and alias when its column list opens",
         "INSERT INTO emp e (",
         {{"", "EMP", 4, 2}, {"", "E", 8, 2}}},
        {"an INSERT's target and alias after a value's comma",
         "INSERT INTO emp e VALUES (1, ",
         {{"", "EMP", 4, 2}, {"", "E", 8, 2}}},
        {"an alias after a dotted database link",
         "SELECT * FROM hr.emp@lnk.world e, dept d WHERE e.",
         {{"HR", "EMP", 4, 2}}},
        {"a qualifier after a PIVOT table that follows the list's comma",
         "SELECT * FROM dept p, emp PIVOT (sum(sal) FOR job IN ('X')) v WHERE p.",
         {{"", "DEPT", 4, 2}}},
        {"a table asked for after a JOIN that follows an ON condition",
         "SELECT * FROM emp e JOIN dept d ON e.deptno = d.deptno JOIN ",
         {{"", "", 0, 4}}},
        {"a compound trigger's variables, the first named BEFORE",
         "CREATE TRIGGER t FOR UPDATE ON emp COMPOUND TRIGGER before NUMBER; n NUMBER; AFTER STATEMENT IS BEGIN x := ",
         {{"", "before", 16, 2}, {"", "n", 16, 2}}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(typedLeftToRight(row.text), row.expected) << row.what << ": " << row.text;
}
