// SQLite completion end to end, asked as the SQL editor asks (the full split, the statement at the
// character before the caret, the engine's buffer, the flat kparser_ functions) with the SQLite grammar:
// tables, aliases and columns of queries, sub-queries and compound queries, and many cycles on one
// engine over texts with errors.
#include "Common/ConnType.h"
#include "SQLParser/EditorRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Candidate;
using korvane::test::EditorSession;
using korvane::test::outlineAtCaret;

namespace {

// One engine and one splitter of the SQLite dialect, made as the editor makes them.
class SQLiteEditor : public EditorSession
{
public:
    SQLiteEditor() : EditorSession(ConnTypeSQLite, 30000) {}
};

void expectCompletions(const std::vector<korvane::test::CompletionRow> &rows)
{
    korvane::test::expectCompletions(ConnTypeSQLite, 30000, rows);
}

} // namespace

// The rows the engine's own completion tests ask of every dialect's grammar.
TEST(SQLiteEditorCompletion, TheEnginesSelectRows)
{
    expectCompletions(korvane::test::engineSelectRows());
}

TEST(SQLiteEditorCompletion, TablesAliasesAndQueries)
{
    expectCompletions({
        {"a qualified table, an alias and a second table",
         "SELECT | FROM main.t1 a, t2",
         {{"main", "t1", 4, 2}, {"", "a", 8, 2}, {"", "t2", 4, 2}}},
        {"a qualifier of a join with USING",
         "SELECT a.x| FROM t1 a JOIN t2 b USING (id)",
         {{"", "t1", 4, 2}}},
        {"a sub-query of an IN condition",
         "SELECT * FROM t WHERE x IN (SELECT y| FROM u)",
         {{"", "u", 4, 2}}},
        {"the second member of a compound query", "SELECT 1 UNION SELECT a| FROM u", {{"", "u", 4, 2}}},
        {"a bracketed table under a bracketed alias",
         "SELECT [my x].| FROM [my t] [my x]",
         {{"", "my t", 4, 2}}},
        {"a bracketed schema and table", "SELECT | FROM [s].[t]", {{"s", "t", 4, 2}}},
        {"a qualifier in the WHERE after a table's index hint",
         "SELECT * FROM t1 a INDEXED BY t1_ix WHERE a.x|",
         {{"", "t1", 4, 2}}},
        {"a qualifier typed last in a sub-query, before its closing parenthesis",
         "SELECT * FROM t2 WHERE x IN (SELECT * FROM t1 a WHERE a.|)",
         {{"", "t1", 4, 2}}},
        {"a sub-query in the WHERE of a query without FROM",
         "SELECT 1 WHERE x IN (SELECT y| FROM t1)",
         {{"", "t1", 4, 2}}},
        {"a keyword written as a qualifier in the item after the caret",
         "SELECT x.|, key.a FROM t1 x",
         {{"", "t1", 4, 2}}},
        {"a keyword written as a schema in FROM, the caret in the WHERE",
         "SELECT * FROM abort.fail f, t1 a WHERE a.|",
         {{"", "t1", 4, 2}}},
        {"a WHERE after a third word in the select list",
         "SELECT a b c FROM t1 x WHERE x.|",
         {{"", "t1", 4, 2}}},
        {"a WHERE after an option with no item", "SELECT DISTINCT FROM t1 x WHERE x.|", {{"", "t1", 4, 2}}},
        {"an ORDER BY after a third word behind a sub-query's alias",
         "SELECT (SELECT 1) s y FROM t1 x ORDER BY x.|",
         {{"", "t1", 4, 2}}},
        {"the caret in an item before one with a third word",
         "SELECT x.|, a b c FROM t1 x",
         {{"", "t1", 4, 2}}},
    });
}

// Completion inside every statement kind that builds a scope: trigger bodies, views, the query of an
// INSERT, CASE branches and call arguments; the WHERE of an UPDATE or a DELETE has no table in the model.
TEST(SQLiteEditorCompletion, InsideTriggersViewsDataChangingStatementsCaseAndCalls)
{
    expectCompletions({
        {"a query in a trigger body",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT u.| FROM u; END",
         {{"", "u", 4, 2}}},
        {"a query after a broken compound query in a trigger body",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1 UNION ALL 5; SELECT u.| FROM u; END",
         {{"", "u", 4, 2}}},
        {"a trigger body being typed",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN UPDATE u SET a = (SELECT x.| FROM w x)",
         {{"", "w", 4, 2}}},
        {"the query of a view", "CREATE VIEW v AS SELECT a.| FROM t1 a", {{"", "t1", 4, 2}}},
        {"the query of a table", "CREATE TABLE c AS SELECT | FROM t1 a", {{"", "t1", 4, 2}, {"", "a", 8, 2}}},
        {"the query of an INSERT", "INSERT INTO t SELECT a| FROM u", {{"", "u", 4, 2}}},
        {"a VALUES row", "INSERT INTO t VALUES (a|)", {{"", "", 0, 2}}},
        {"a CASE condition", "SELECT CASE WHEN a.| THEN 1 END FROM t1 a", {{"", "t1", 4, 2}}},
        {"a call's arguments", "SELECT count(a.|) FROM t1 a", {{"", "t1", 4, 2}}},
        {"a sub-query in a call's arguments",
         "SELECT max((SELECT b.| FROM t2 b)) FROM t1 a",
         {{"", "t2", 4, 2}}},
        {"the WHERE of a DELETE", "DELETE FROM t1 WHERE a.|", {{"", "", 0, 2}}},
        {"the WHERE of an UPDATE", "UPDATE t1 SET a = 1 WHERE b|", {{"", "", 0, 2}}},
        {"a sub-query in the WHERE of a DELETE",
         "DELETE FROM t1 WHERE a IN (SELECT b.| FROM t2 b)",
         {{"", "t2", 4, 2}}},
    });
}

// NEW and OLD are rows of the trigger's table: in the body's statements, in its queries and in WHEN.
TEST(SQLiteEditorCompletion, NewAndOldInATriggerAreRowsOfItsTable)
{
    expectCompletions({
        {"NEW in an UPDATE of the body",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN UPDATE u SET a = NEW.|; END",
         {{"", "t", 4, 2}}},
        {"old in the WHEN condition",
         "CREATE TRIGGER g BEFORE DELETE ON t FOR EACH ROW WHEN old.| BEGIN DELETE FROM u; END",
         {{"", "t", 4, 2}}},
        {"NEW in a query of the body, beside the query's own table",
         "CREATE TRIGGER s.g AFTER INSERT ON t BEGIN SELECT x.a FROM u x WHERE x.k = NEW.k|; END",
         {{"", "t", 4, 2}}},
        {"NEW in a trigger on a table of a named schema: that schema's table",
         "CREATE TRIGGER g AFTER INSERT ON s.t BEGIN UPDATE u SET a = NEW.|; END",
         {{"s", "t", 4, 2}}},
    });
}

// A trigger body answers alike without and with the engine's reserved words (set with the version).
TEST(SQLiteEditorCompletion, ATriggerBodyAnswersWithAndWithoutReservedWords)
{
    for (int version : {0, 30000}) {
        EditorSession editor(ConnTypeSQLite, version);
        EXPECT_EQ(editor.complete(
                      "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT u.| FROM u WHERE u.a IS NULL; END"),
                  (std::vector<Candidate>{{"", "u", 4, 2}}))
            << version;
    }
}

// The outline of the statement at the caret: a trigger with its qualifier, range and body block, also
// while it is typed; views, tables and queries have none.
TEST(SQLiteEditorOutline, TriggersHaveOneViewsTablesAndQueriesNone)
{
    korvane::test::expectOutlines(
        ConnTypeSQLite, 30000,
        {
            {"a trigger with a qualifier and a body of two statements",
             "CREATE TRIGGER s.t AFTER INSERT ON x BEGIN UPDATE y SET a = 1; DELETE FROM z WHERE b = 2; END|",
             "s.t mask 1024 [15..92]\n  body -.krv_block_0 mask 32 [37..92]\n"},
            {"a trigger at a caret inside its body",
             "CREATE TRIGGER s.t AFTER INSERT ON x BEGIN UPDATE y SET a = 1|; DELETE FROM z WHERE b = 2; END",
             "s.t mask 1024 [15..92]\n  body -.krv_block_0 mask 32 [37..92]\n"},
            {"a trigger being typed: its body stays open to the end of the text",
             "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; SELECT CASE WHEN|",
             "-.g mask 1024 [15..66]\n  body -.krv_block_0 mask 32 [35..open]\n"},
            {"a trigger being typed before its body", "CREATE TRIGGER g AFTER INSERT ON t|",
             "-.g mask 1024 [15..33]\n"},
            {"a view", "SELECT 1; CREATE VIEW v AS SELECT a FROM t|; CREATE TABLE u AS SELECT 1", "null\n"},
            {"a table", "SELECT 1; CREATE VIEW v AS SELECT a FROM t; CREATE TABLE u AS SELECT 1|", "null\n"},
            {"a query", "SELECT 1|; CREATE VIEW v AS SELECT a FROM t; CREATE TABLE u AS SELECT 1", "null\n"},
        });
}

// The caret on the text's last character and the same caret with more text after it ask the same
// scope: the WHERE condition that ends there.
TEST(SQLiteEditorCompletion, TheCaretAtTheVeryEndFindsTheScopeThatEndsThere)
{
    korvane::test::expectCaretAtEndAsWithTextAfter(ConnTypeSQLite, 30000);
}

// Parse and completion over texts with errors, again and again on one engine: the sanitizer builds
// report what leaks or is used after its release.
TEST(SQLiteEditorCompletion, ManyCyclesOverTextsWithErrors)
{
    const std::vector<std::string> texts = {
        "SELECT a.| FROM t a JOIN (SELECT b FROM u NATURAL LEFT JOIN v) s ON",
        "SELECT * FROM t WHERE a IN (SELECT y FROM u JOIN v USING (k) WHERE v.|",
        "SELECT count(*) c, 'p' 'q', t. FROM t GROUP BY|",
        "SELECT (SELECT | FROM (a JOIN b) j",
        "SELECT a, FROM t WHERE x = (SELECT max(z) FROM w|",
    };
    SQLiteEditor editor;
    korvane::test::expectSteadyCompletions(editor, texts);
}

// Triggers, views and data-changing statements that break off, through parse, completion and outline
// again and again on one engine: the sanitizer builds report what leaks or is used after its release.
TEST(SQLiteEditorCompletion, ManyCyclesOverTriggersViewsAndDataChangingTextsWithErrors)
{
    const std::vector<std::string> texts = {
        "CREATE TRIGGER s.g AFTER INSERT ON t BEGIN UPDATE u SET a = CASE WHEN x.| THEN",
        "CREATE TRIGGER s.g AFTER INSERT ON t|",
        "CREATE TRIGGER g BEFORE DELETE ON t FOR EACH ROW WHEN old.a > f(| BEGIN DELETE FROM u; END",
        "CREATE VIEW m.v AS SELECT count(DISTINCT a.|) FROM t1 a WHERE",
        "INSERT INTO t SELECT a.| FROM u a JOIN (SELECT b FROM w",
        "UPDATE t SET a = coalesce(b, (SELECT max(c) FROM u|), 0) WHERE CASE d WHEN 1",
        "DELETE FROM t WHERE a IN (SELECT like(b, 'x') FROM u WHERE u.|",
    };
    SQLiteEditor editor;
    std::vector<std::vector<Candidate>> first;
    std::vector<std::string> firstOutlines;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::vector<Candidate> got = editor.complete(texts[i]);
            const std::string outline = outlineAtCaret(editor.engine, editor.splitter, texts[i]);
            kparser_clear_outline_data(editor.engine);
            if (cycle == 0) {
                first.push_back(got);
                firstOutlines.push_back(outline);
            } else {
                ASSERT_EQ(got, first[i]) << texts[i];
                ASSERT_EQ(outline, firstOutlines[i]) << texts[i];
            }
        }
    }
    EXPECT_NE(firstOutlines[1], "null\n") << "a trigger without body has its outline";
}
