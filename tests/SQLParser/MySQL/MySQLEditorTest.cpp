// MySQL and MariaDB completion end to end, asked as the SQL editor asks (the full split, the statement at
// the character before the caret, the engine's buffer, the flat kparser_ functions) with the MySQL
// grammar: tables, aliases and columns of queries, derived tables and joins, and many cycles on one
// engine over texts with errors.
#include "Common/ConnType.h"
#include "SQLParser/EditorSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Candidate;
using korvane::test::EditorSession;

namespace {

// One engine and one splitter of the MySQL dialect, made as the editor makes them.
class MySQLEditor : public EditorSession
{
public:
    MySQLEditor() : EditorSession(ConnTypeMySQL, 80000) {}
};

struct CompletionRow
{
    const char *what;
    std::string text; // "|" marks the caret
    std::vector<Candidate> expected;
};

void expectCompletions(const std::vector<CompletionRow> &rows)
{
    for (const CompletionRow &row : rows) {
        MySQLEditor editor;
        EXPECT_EQ(editor.complete(row.text), row.expected) << row.what << ": " << row.text;
        EXPECT_TRUE(editor.parsed) << row.text;
    }
}

} // namespace

// The rows the engine's own completion tests ask of every dialect's grammar.
TEST(MySQLEditorCompletion, TheEnginesSelectRows)
{
    expectCompletions({
        {"after a qualifier and a dot", "SELECT e.x| FROM emp e", {{"", "emp", 4, 2}}},
        {"the alias itself", "SELECT e| FROM emp e", {{"", "emp", 4, 2}, {"", "e", 8, 2}}},
        {"right after the dot", "SELECT e.| FROM emp e", {{"", "emp", 4, 2}, {"", "e", 8, 2}}},
        {"a table being typed", "SELECT * FROM em|", {{"", "em", 4, 4}, {"", "em", 1, 1}}},
        {"a word matching nothing", "SELECT x| FROM emp", {{"", "emp", 4, 2}}},
        {"an ON condition after a dot", "SELECT * FROM emp JOIN dept d ON d.x|", {{"", "dept", 4, 2}}},
        {"a subquery in the select list",
         "SELECT (SELECT d| FROM dept d) FROM emp",
         {{"", "dept", 4, 2}, {"", "d", 8, 2}}},
        {"the second statement of a script", "SELECT a FROM emp; SELECT b| FROM dept", {{"", "dept", 4, 2}}},
    });
}

TEST(MySQLEditorCompletion, TablesAliasesAndDerivedTables)
{
    expectCompletions({
        {"a qualified table, an alias and a second table",
         "SELECT | FROM db1.t1 a, t2",
         {{"db1", "t1", 4, 2}, {"", "a", 8, 2}, {"", "t2", 4, 2}}},
        {"a qualifier of a join with USING",
         "SELECT a.x| FROM t1 a JOIN t2 b USING (id)",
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
         {{"", "t1", 4, 2}, {"", "a", 8, 2}}},
    });
}

// The caret on the text's last character and the same caret with more text after it ask the same
// scope: the WHERE condition that ends there.
TEST(MySQLEditorCompletion, TheCaretAtTheVeryEndFindsTheScopeThatEndsThere)
{
    const std::string query = "SELECT * FROM t1 a WHERE a.|";
    MySQLEditor atEnd;
    const std::vector<Candidate> last = atEnd.complete(query);
    MySQLEditor inside;
    const std::vector<Candidate> followed = inside.complete(query + " AND 1 = 1");
    EXPECT_EQ(last, followed);
    EXPECT_EQ(last, (std::vector<Candidate>{{"", "t1", 4, 2}, {"", "a", 8, 2}}));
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
    std::vector<std::vector<Candidate>> first;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::vector<Candidate> got = editor.complete(texts[i]);
            if (cycle == 0)
                first.push_back(got);
            else
                ASSERT_EQ(got, first[i]) << texts[i];
        }
    }
}
