// MySQL and MariaDB completion end to end, asked as the SQL editor asks (the full split, the statement at
// the character before the caret, the engine's buffer, the flat kparser_ functions) with the MySQL
// grammar: tables, aliases and columns of queries, derived tables and joins, and many cycles on one
// engine over texts with errors.
#include "Common/ConnType.h"
#include "SQLParser/EditorRows.h"
#include "support/Corpora.h"
#include "tests/SQLParser/support/GrammarParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using korvane::test::Candidate;
using korvane::test::CompletionRow;
using korvane::test::EditorSession;
using namespace std::string_literals;

namespace {

// One engine and one splitter of the MySQL dialect, made as the editor makes them.
class MySQLEditor : public EditorSession
{
public:
    MySQLEditor() : EditorSession(ConnTypeMySQL, 80000) {}
};

// word: what the editor passes for the identifier at the caret (none: the engine takes it from the text).
void expectCompletions(const std::optional<std::string> &word, std::vector<CompletionRow> rows)
{
    for (CompletionRow &row : rows)
        row.word = word ? word->c_str() : nullptr;
    korvane::test::expectCompletions(ConnTypeMySQL, 80000, rows);
}

} // namespace

// The rows the engine's own completion tests ask of every dialect's grammar.
TEST(MySQLEditorCompletion, TheEnginesSelectRows)
{
    expectCompletions(std::nullopt, korvane::test::engineSelectRows());
}

TEST(MySQLEditorCompletion, TablesAliasesAndDerivedTables)
{
    expectCompletions(
        std::nullopt,
        {
            {"a qualified table, an alias and a second table",
             "SELECT | FROM db1.t1 a, t2",
             {{"db1", "t1", 4, 2}, {"", "a", 8, 2}, {"", "t2", 4, 2}}},
            {"a qualifier of a join with USING",
             "SELECT a.x| FROM t1 a JOIN t2 b USING (id)",
             {{"", "t1", 4, 2}}},
            {"a query after an UPDATE without SET in a procedure's block",
             "CREATE PROCEDURE p() BEGIN UPDATE t a = 1; SELECT x.| FROM t1 x; END",
             {{"", "t1", 4, 2}}},
            {"a table after an index hint naming PRIMARY",
             "SELECT * FROM t1 x FORCE INDEX (PRIMARY, i2) WHERE x.|",
             {{"", "t1", 4, 2}}},
            {"the same inside a derived table",
             "SELECT * FROM (SELECT a.x| FROM t1 a JOIN t2 b USING (id)) d",
             {{"", "t1", 4, 2}}},
            {"after DISTINCT", "SELECT DISTINCT | FROM t", {{"", "t", 4, 2}}},
            {"a sub-query of an IN condition",
             "SELECT * FROM t WHERE x IN (SELECT y| FROM u)",
             {{"", "u", 4, 2}}},
            {"the second member of a union", "SELECT 1 UNION SELECT a| FROM u", {{"", "u", 4, 2}}},
            {"inside a CASE of a condition",
             "SELECT * FROM t1 a WHERE CASE WHEN a.| = 1 THEN 2 END = 2",
             {{"", "t1", 4, 2}}},
            {"a WHERE after a third word in the select list",
             "SELECT a b c FROM emp e WHERE e.|",
             {{"", "emp", 4, 2}}},
            {"an ORDER BY after the same, past WHERE and GROUP BY",
             "SELECT a b c FROM emp e WHERE e.k = 1 GROUP BY a HAVING 1 = 1 ORDER BY e.|",
             {{"", "emp", 4, 2}}},
            {"a WHERE after a third word behind a sub-query's alias",
             "SELECT (SELECT 1) s y FROM emp e WHERE e.|",
             {{"", "emp", 4, 2}}},
        });
}

// The caret on the text's last character and the same caret with more text after it ask the same
// scope: the WHERE condition that ends there.
TEST(MySQLEditorCompletion, TheCaretAtTheVeryEndFindsTheScopeThatEndsThere)
{
    korvane::test::expectCaretAtEndAsWithTextAfter(ConnTypeMySQL, 80000);
}

// Parse and completion over texts with errors, again and again on one engine: the sanitizer builds
// report what leaks or is used after its release.
TEST(MySQLEditorCompletion, ManyCyclesOverTextsWithErrors)
{
    const std::vector<std::string> texts = {
        "SELECT a.| FROM t a JOIN (SELECT b FROM u NATURAL LEFT JOIN v) s ON",
        "SELECT * FROM t WHERE a IN (SELECT y FROM u JOIN v USING (k) WHERE v.|",
        "SELECT count(*) c, 'p' 'q', t. FROM t GROUP BY|",
        "SELECT (SELECT | FROM (a JOIN b) j",
        "SELECT a, FROM t WHERE x = (SELECT max(z) FROM w|",
        "SELECT CASE WHEN a.| THEN (SELECT 1 FROM u) END FROM t a STRAIGHT_JOIN u ON",
        "INSERT INTO t VALUES (1); SELECT b.| FROM t b PROCEDURE p(",
    };
    MySQLEditor editor;
    korvane::test::expectSteadyCompletions(editor, texts);
}

namespace {

// A script with DELIMITER lines around the statement, as a user types a stored program.
std::string delimited(const std::string &statement)
{
    return "DELIMITER //\n" + statement + " //\nDELIMITER ;\n";
}

} // namespace

// Inside stored programs, nothing typed at the caret yet (the editor asks with an empty word): the
// query's tables, then the variables of the enclosing blocks and the program's parameters.
TEST(MySQLEditorCompletion, ParametersVariablesAndTablesInsideStoredPrograms)
{
    expectCompletions(
        ""s,
        {
            {"a procedure's parameter and variable, then the query's table",
             delimited("CREATE PROCEDURE p(a INT) BEGIN DECLARE v INT; SELECT | FROM t; END"),
             {{"", "t", 4, 2}, {"", "v", 16, 2}, {"", "a", 16, 2}}},
            {"a cursor's query after a qualifier's dot",
             delimited("BEGIN DECLARE c CURSOR FOR SELECT x.| FROM t1 x; END"),
             {{"", "t1", 4, 2}, {"", "x", 8, 2}, {"", "c", 16, 2}}},
            {"a block inside WHILE inside IF: the innermost block's variables first",
             delimited("CREATE PROCEDURE p() BEGIN DECLARE v INT; IF v THEN WHILE v DO BEGIN DECLARE w INT; "
                       "SELECT | FROM t; END; END WHILE; END IF; END"),
             {{"", "t", 4, 2}, {"", "w", 16, 2}, {"", "v", 16, 2}}},
            {"a query with INTO a local variable before FROM",
             delimited("CREATE PROCEDURE p() BEGIN DECLARE v INT; SELECT x.| INTO v FROM t x; END"),
             {{"", "t", 4, 2}, {"", "x", 8, 2}, {"", "v", 16, 2}}},
            {"INTO two local variables",
             delimited(
                 "CREATE PROCEDURE p() BEGIN DECLARE v, w INT; SELECT x.a, x.| INTO v, w FROM t x; END"),
             {{"", "t", 4, 2}, {"", "x", 8, 2}, {"", "v", 16, 2}, {"", "w", 16, 2}}},
            {"a query after a handler whose statement is an IF",
             delimited("CREATE PROCEDURE p() BEGIN DECLARE v INT; DECLARE EXIT HANDLER FOR SQLEXCEPTION IF v "
                       "THEN SELECT 1; END IF; SELECT | FROM t; END"),
             {{"", "t", 4, 2}, {"", "v", 16, 2}}},
        });
    expectCompletions(std::nullopt,
                      {
                          {"a multi-table UPDATE", "UPDATE t1 a, t2 b SET a.x| = 1", {{"", "t1", 4, 2}}},
                      });
}

// A WITH query is a FROM object under its name: its columns answer as a derived table's do under its
// alias, and the FROM name that matches it is that query, not a table as well.
TEST(MySQLEditorCompletion, AWithQueryAnswersAsADerivedTable)
{
    const struct
    {
        const char *with;
        const char *derived;
    } pairs[] = {
        {"WITH w AS (SELECT x FROM t) SELECT w.x| FROM w", "SELECT w.x| FROM (SELECT x FROM t) w"},
        {"WITH a AS (SELECT x FROM t), b AS (SELECT y FROM u) SELECT b.| FROM b",
         "SELECT b.| FROM (SELECT y FROM u) b"},
        {"CREATE VIEW v AS WITH RECURSIVE w (n) AS (SELECT 1) SELECT | FROM w",
         "CREATE VIEW v AS SELECT | FROM (SELECT 1) w"},
    };
    for (const auto &pair : pairs) {
        EditorSession with(ConnTypeMySQL, 80000);
        EditorSession derived(ConnTypeMySQL, 80000);
        const std::vector<Candidate> expected = derived.complete(pair.derived);
        EXPECT_FALSE(expected.empty()) << pair.derived;
        EXPECT_EQ(with.complete(pair.with), expected) << pair.with;
    }
}

// A LATERAL derived table answers as a plain one under its alias; a WINDOW clause, the locking options
// (a malformed locking clause in a derived table too), joins nested with their conditions after them and
// a WITH before UPDATE or DELETE change nothing of what a statement's caret is offered.
TEST(MySQLEditorCompletion, LateralWindowLockingAndNestedJoinFormsAnswerAsThePlainQuery)
{
    const struct
    {
        const char *form;
        const char *plain;
    } pairs[] = {
        {"SELECT m.| FROM s, LATERAL (SELECT x FROM t WHERE t.k = s.k) AS m",
         "SELECT m.| FROM s, (SELECT x FROM t WHERE t.k = s.k) AS m"},
        {"SELECT | FROM t WHERE a = 1 WINDOW w AS (ORDER BY a)", "SELECT | FROM t WHERE a = 1"},
        {"SELECT a.| FROM t a FOR SHARE OF a SKIP LOCKED", "SELECT a.| FROM t a"},
        {"SELECT * FROM (SELECT a FROM t LOCK IN ) x WHERE x.|",
         "SELECT * FROM (SELECT a FROM t) x WHERE x.|"},
        {"SELECT * FROM t1 a LEFT JOIN t2 b JOIN t3 c ON c.k = b.k ON a.| = b.k",
         "SELECT * FROM t1 a LEFT JOIN t2 b ON a.| = b.k JOIN t3 c ON c.k = b.k"},
        {"WITH w AS (SELECT 1) UPDATE t1 a, t2 b SET a.x = 1 WHERE b.| = 2",
         "UPDATE t1 a, t2 b SET a.x = 1 WHERE b.| = 2"},
        {"WITH w AS (SELECT 1) DELETE t1 FROM t1 JOIN t2 ON t1.| = t2.id",
         "DELETE t1 FROM t1 JOIN t2 ON t1.| = t2.id"},
    };
    for (const auto &pair : pairs) {
        EditorSession form(ConnTypeMySQL, 80000);
        EditorSession plain(ConnTypeMySQL, 80000);
        const std::vector<Candidate> expected = plain.complete(pair.plain);
        EXPECT_FALSE(expected.empty()) << pair.plain;
        EXPECT_EQ(form.complete(pair.form), expected) << pair.form;
    }
}

// In a trigger's body NEW and OLD are rows of the trigger's table, in any letter case and inside the
// body's own queries; another qualifier is not.
TEST(MySQLEditorCompletion, NewAndOldInATriggerAreRowsOfItsTable)
{
    expectCompletions(
        std::nullopt,
        {
            {"NEW in a body of one statement, the table qualified",
             "CREATE TRIGGER g BEFORE INSERT ON db.t FOR EACH ROW SET NEW.|",
             {{"db", "t", 4, 2}}},
            {"OLD in a data-changing statement of a block",
             delimited(
                 "CREATE TRIGGER g AFTER UPDATE ON t FOR EACH ROW BEGIN INSERT INTO log VALUES (OLD.|); END"),
             {{"", "t", 4, 2}}},
            {"new in lower case, a word typed after the dot",
             delimited(
                 "CREATE TRIGGER g BEFORE UPDATE ON t FOR EACH ROW BEGIN DECLARE v INT; SET v = new.a|; END"),
             {{"", "t", 4, 2}}},
            {"NEW in the WHERE of a query of the body, beside the query's own alias",
             delimited("CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW BEGIN "
                       "SELECT x.a INTO @v FROM u x WHERE x.k = NEW.|; END"),
             {{"", "t", 4, 2}}},
            {"the same, more of the condition after it",
             delimited("CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW BEGIN "
                       "SELECT x.a INTO @v FROM u x WHERE x.k = NEW.| AND x.a > 0; END"),
             {{"", "t", 4, 2}}},
            {"the query's own alias in the same body",
             delimited("CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW BEGIN "
                       "SELECT x.| INTO @v FROM u x WHERE x.k = NEW.k; END"),
             {{"", "u", 4, 2}}},
        });
}

// The outline of a stored program through the flat interface: its name, parameters, body block with
// its variables and inner blocks; a function's own mask; nothing for a plain query.
TEST(MySQLEditorOutline, StoredProgramsAndTheirBlocks)
{
    korvane::test::expectOutlines(
        ConnTypeMySQL, 80000,
        {
            {"a procedure",
             delimited(
                 "CREATE PROCEDURE db1.p(IN a INT, OUT b VARCHAR(10)) BEGIN DECLARE v INT; BEGIN END; END|"),
             "db1.p mask 64 [17..86]\n"
             "  parameter -.a \"INT\" mask 16 @26\n"
             "  parameter -.b \"VARCHAR(10)\" mask 16 @37\n"
             "  body -.krv_block_0 mask 32 [52..86]\n"
             "    variable -.v \"INT\" mask 16 @66\n"
             "    body -.krv_block_1 mask 32 [73..81]\n"},
            {"a function", delimited("CREATE FUNCTION f(x INT) RETURNS INT BEGIN RETURN x; END|"),
             "-.f mask 128 [16..55]\n  parameter -.x \"INT\" mask 16 @18\n  body -.krv_block_0 mask 32 [37..55]\n"},
            {"a plain query", "SELECT a FROM t|", "null\n"},
        });
}

// Parse, completion and outline over stored programs with errors and over a corpus script of routines,
// again and again on one engine, nothing printed: the sanitizer builds report what leaks or is used
// after its release.
TEST(MySQLEditorOutline, ManyParseCompletionAndOutlineCycles)
{
    const std::vector<std::string> texts = {
        delimited("CREATE PROCEDURE p(a INT, b) BEGIN DECLARE v; DECLARE c CURSOR FOR SELECT x.| FROM t x"),
        delimited(
            "CREATE FUNCTION db.f(x INT) RETURNS DECIMAL(10, BEGIN IF x THEN WHILE DO SELECT |; END IF"),
        delimited("BEGIN DECLARE EXIT HANDLER FOR NOT FOUND BEGIN UPDATE t1 a, t2 SET a.| = ; END; END"),
        "INSERT INTO t VALUES (1, (SELECT | FROM u), 3) ON DUPLICATE KEY UPDATE",
        "DELETE t1 FROM t1 JOIN t2 ON t1.| = t2.id WHERE",
        "CREATE VIEW v (a, AS SELECT b.| FROM t b",
    };
    const std::filesystem::path script = korvane::test::grammar::corpora() / "sql-examples" / "sql" /
                                         "mysql" / "Oracle" / "examples" / "ddl_create.sql";
    if (!std::filesystem::exists(script))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    std::vector<std::string> statements;
    korvane::test::grammar::forEachStatement(
        ConnTypeMySQL, korvane::test::grammar::readFile(script),
        [&](uint64_t, const std::string &statement) { statements.push_back(statement + "|"); });
    ASSERT_GT(statements.size(), 50u);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    MySQLEditor editor;
    const auto outlined = [&](const std::string &text) {
        editor.complete(text, "");
        const std::string outline = korvane::test::outlineAtCaret(editor.engine, editor.splitter, text);
        kparser_clear_outline_data(editor.engine);
        return outline;
    };
    std::vector<std::string> first;
    for (const std::string &text : texts)
        first.push_back(outlined(text));
    for (int cycle = 1; cycle < 1000; ++cycle) {
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(outlined(texts[i]), first[i]) << texts[i];
        if (cycle % 100 == 0) // the script every hundredth cycle
            for (const std::string &statement : statements)
                outlined(statement);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
