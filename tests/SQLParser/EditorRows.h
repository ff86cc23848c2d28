#pragma once

// What the editor tests of the dialects share: completion and outline rows asked of fresh sessions, the
// rows every dialect's grammar answers alike, the caret at the text's very end, and many cycles on one
// session.

#include "SQLParser/EditorSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::test {

struct CompletionRow
{
    const char *what;
    std::string text; // "|" marks the caret
    std::vector<Candidate> expected;
    const char *word = nullptr; // what the editor passes as typed, when it passes anything
};

// Each row completed by a fresh session of the dialect at the version; the statement at the caret parsed.
inline void expectCompletions(int dialect, int version, const std::vector<CompletionRow> &rows)
{
    for (const CompletionRow &row : rows) {
        EditorSession editor(dialect, version);
        EXPECT_EQ(editor.complete(row.text, row.word), row.expected) << row.what << ": " << row.text;
        EXPECT_TRUE(editor.parsed) << row.text;
    }
}

// The rows the engine's own completion tests ask of every dialect's grammar.
inline const std::vector<CompletionRow> &engineSelectRows()
{
    static const std::vector<CompletionRow> rows = {
        {"after a qualifier and a dot", "SELECT e.x| FROM emp e", {{"", "emp", 4, 2}}},
        {"the alias itself", "SELECT e| FROM emp e", {{"", "emp", 4, 2}, {"", "e", 8, 2}}},
        {"right after the dot", "SELECT e.| FROM emp e", {{"", "emp", 4, 2}}},
        {"a table being typed", "SELECT * FROM em|", {{"", "em", 4, 4}, {"", "em", 1, 1}}},
        {"a word matching nothing", "SELECT x| FROM emp", {{"", "emp", 4, 2}}},
        {"an ON condition after a dot", "SELECT * FROM emp JOIN dept d ON d.x|", {{"", "dept", 4, 2}}},
        {"a subquery in the select list",
         "SELECT (SELECT d| FROM dept d) FROM emp",
         {{"", "dept", 4, 2}, {"", "d", 8, 2}}},
        {"the second statement of a script", "SELECT a FROM emp; SELECT b| FROM dept", {{"", "dept", 4, 2}}},
        {"a sub-query before an operator in the select list keeps the FROM clause",
         "SELECT (SELECT 1) + 2 AS s FROM emp e WHERE e.|",
         {{"", "emp", 4, 2}}},
        {"a sub-query in parentheses before an operator keeps it too",
         "SELECT ((SELECT 1)) * 3, b FROM emp e WHERE e.|",
         {{"", "emp", 4, 2}}},
        // Right after the dot of one of two qualifiers: that one's table alone, never the other table.
        {"right after the second table's dot", "SELECT * FROM emp e, dept d WHERE d.|", {{"", "dept", 4, 2}}},
        {"right after the first table's dot", "SELECT * FROM emp e, dept d WHERE e.|", {{"", "emp", 4, 2}}},
        {"right after the dot, more text after it",
         "SELECT * FROM emp e, dept d WHERE d.| AND e.x = 1",
         {{"", "dept", 4, 2}}},
        {"right after the dot in a join's ON",
         "SELECT * FROM emp e JOIN dept d ON d.|",
         {{"", "dept", 4, 2}}},
        // The ON holding the caret may be any join's: below the list's last join, after a comma, nested.
        {"the first ON of two joins",
         "SELECT * FROM emp e JOIN dept d ON d.| = e.k JOIN loc l ON l.k = d.k",
         {{"", "dept", 4, 2}}},
        {"the second ON of two joins",
         "SELECT * FROM emp e JOIN dept d ON d.k = e.k JOIN loc l ON l.|",
         {{"", "loc", 4, 2}}},
        {"a join's ON after a comma", "SELECT * FROM emp x, emp e JOIN dept d ON d.|", {{"", "dept", 4, 2}}},
        {"the ON of a join in parentheses",
         "SELECT * FROM emp e JOIN (dept d JOIN loc l ON l.|) ON 1 = 1",
         {{"", "loc", 4, 2}}},
    };
    return rows;
}

// The caret on the text's last character and the same caret with more text after it ask the same
// scope: the WHERE condition that ends there, which offers the qualifier's table.
inline void expectCaretAtEndAsWithTextAfter(int dialect, int version, const std::string &after = " AND 1 = 1")
{
    const std::string query = "SELECT * FROM t1 a WHERE a.|";
    EditorSession atEnd(dialect, version);
    const std::vector<Candidate> last = atEnd.complete(query);
    EditorSession inside(dialect, version);
    EXPECT_EQ(last, inside.complete(query + after));
    EXPECT_EQ(last, (std::vector<Candidate>{{"", "t1", 4, 2}}));
}

// Every text completed a thousand times on one session answers as it did the first time.
inline void expectSteadyCompletions(EditorSession &editor, const std::vector<std::string> &texts)
{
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

struct OutlineRow
{
    const char *what;
    std::string text; // "|" marks the caret
    std::string outline;
};

// Each row's outline asked at its caret by a fresh session of the dialect at the version.
inline void expectOutlines(int dialect, int version, const std::vector<OutlineRow> &rows)
{
    for (const OutlineRow &row : rows) {
        EditorSession editor(dialect, version);
        EXPECT_EQ(outlineAtCaret(editor.engine, editor.splitter, row.text), row.outline)
            << version << " " << row.what;
    }
}

} // namespace korvane::test
