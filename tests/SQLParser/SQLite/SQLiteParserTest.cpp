// The SQLite parser: the tree rows of the statement level, names, expressions, elements, CASE and
// function calls (tests/data/sqlparser/sqlite; each row names the rule it starts from), the statement
// list's shape, deep nesting, and the choices the engine's reserved-word list makes.
#include "SQLParser/SQLite/SQLiteParser.h"
#include "SQLParser/KParser.h"
#include "SQLParser/SQLite/SQLiteGrammarSupport.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"
#include "tests/SQLParser/support/RowGuard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using korvane::test::grammar::casesFolder;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::readCases;
using korvane::test::grammar::repeated;
using korvane::test::sqlite::entryOfRow;
using korvane::test::sqlite::SQLiteParse;

namespace {

std::unique_ptr<KParser> sqliteEngine()
{
    return korvane::test::grammar::engineOf(ConnTypeSQLite, 30000);
}

class SQLiteTrees : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(SQLiteTrees, RowsParseToTheirTreesQuietly)
{
    auto engine = sqliteEngine();
    const auto rows = readCases(casesFolder("sqlite") + "/" + GetParam());
    ASSERT_FALSE(rows.empty()) << GetParam();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const auto &row : rows)
        korvane::test::grammar::CheckRow(row.name, [&] {
            SQLiteParse parse(row.text, engine.get(), entryOfRow(row.name));
            EXPECT_EQ(parse.dump(), row.expected) << row.name << " [" << row.text << "]";
            EXPECT_EQ(parse.errors(), row.errors) << row.name << " [" << row.text << "]";
            EXPECT_FALSE(hasErrorNode(parse.tree())) << row.name;
        });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A row the harness cannot read fails by its name, and the rows after it are still checked.
TEST(SQLiteRows, ARowThatCannotBeReadFailsByItsNameAndTheNextRowsStillRun)
{
    int read = 0;
    EXPECT_NONFATAL_FAILURE(for (const std::string name
                                 : {"nosuchrule: a", "expr: b"})
                                korvane::test::grammar::CheckRow(name,
                                                                 [&] {
                                                                     entryOfRow(name);
                                                                     ++read;
                                                                 }),
                            "nosuchrule: a: no entry rule in row nosuchrule: a");
    EXPECT_EQ(read, 1);
}

INSTANTIATE_TEST_SUITE_P(Parts, SQLiteTrees,
                         ::testing::Values("statements.txt", "names.txt", "expressions.txt", "elements.txt",
                                           "case-and-calls.txt", "select.txt", "select-list.txt", "from.txt",
                                           "clauses.txt", "triggers.txt", "views-and-tables.txt",
                                           "insert.txt", "update-delete.txt"));

// Every imaginary node but the range nodes shares one token per type with the others of its type: no
// rule may store a range or a flag on those tokens (it would show on every node of the type), and every
// range node keeps a token of its own.
TEST_P(SQLiteTrees, MarkerNodesShareOneTokenThatHoldsNoRange)
{
    auto engine = sqliteEngine();
    const std::set<ANTLR3_UINT32> markerTypes(sqlMarkerTypes, sqlMarkerTypes + sqlMarkerTypeCount);
    for (const auto &row : readCases(casesFolder("sqlite") + "/" + GetParam()))
        korvane::test::grammar::CheckRow(row.name, [&] {
            SQLiteParse parse(row.text, engine.get(), entryOfRow(row.name));
            EXPECT_EQ(korvane::test::grammar::markerTokenFaults(korvane::test::sqlite::vocabulary(),
                                                                parse.tree(), markerTypes),
                      "")
                << row.name;
        });
}

// The engine's list makes TEMP, TEMPORARY, TRIGGER and VIEW reserved words: the statement rows read the
// same without an engine, where every bare word is an IDENT.
TEST(SQLiteStatements, SoftWordsGiveTheSameTreesWithAndWithoutTheEnginesList)
{
    for (const char *file :
         {"statements.txt", "triggers.txt", "views-and-tables.txt", "insert.txt", "update-delete.txt"}) {
        for (const auto &row : readCases(casesFolder("sqlite") + "/" + file))
            korvane::test::grammar::CheckRow(row.name, [&] {
                SQLiteParse parse(row.text, nullptr, entryOfRow(row.name));
                EXPECT_EQ(parse.dump(), row.expected) << file << ": " << row.name << " [" << row.text << "]";
                EXPECT_EQ(parse.errors(), row.errors) << file << ": " << row.name;
            });
    }
}

// The first tokens' choice of a statement kind, the same with the engine's list (TEMP, VIEW and TRIGGER
// reserved) and without an engine (every bare word an IDENT); the kinds with a rule give a tree.
TEST(SQLiteStatements, FirstTokensChooseTheStatementKind)
{
    struct Row
    {
        const char *text;
        SqlStatementKind kind;
    } rows[] = {
        {"SELECT 1", SQL_STMT_SELECT},
        {"((SELECT 1))", SQL_STMT_SELECT},
        {"((1))", SQL_STMT_NONE},
        {"(;", SQL_STMT_OTHER},
        {"(", SQL_STMT_OTHER},
        {"CREATE TABLE t(a)", SQL_STMT_CREATE_TABLE},
        {"CREATE TEMP TABLE t(a)", SQL_STMT_CREATE_TABLE},
        {"CREATE temporary TABLE t(a)", SQL_STMT_CREATE_TABLE},
        {"CREATE FOO TABLE t(a)", SQL_STMT_NONE},
        {"CREATE TEMPORARY VIEW v AS SELECT 1", SQL_STMT_CREATE_OTHER},
        {"CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END", SQL_STMT_CREATE_OTHER},
        {"CREATE TEMP TRIGGER g BEFORE DELETE ON t BEGIN END", SQL_STMT_CREATE_OTHER},
        {"CREATE VIEW IF NOT EXISTS v AS SELECT 1", SQL_STMT_CREATE_OTHER},
        {"CREATE VIEW v AS SELECT 1", SQL_STMT_CREATE_OTHER},
        {"CREATE INDEX i ON t(c)", SQL_STMT_OTHER},
        {"CREATE UNIQUE INDEX i ON t(c)", SQL_STMT_OTHER},
        {"CREATE UNIQUE (i)", SQL_STMT_NONE},
        {"CREATE;", SQL_STMT_OTHER},
        {"INSERT INTO t VALUES (1)", SQL_STMT_INSERT},
        {"INSERT OR REPLACE INTO t VALUES (1)", SQL_STMT_INSERT},
        {"INSERT;", SQL_STMT_OTHER},
        {"INSERT t", SQL_STMT_NONE},
        {"REPLACE INTO t VALUES (1)", SQL_STMT_INSERT},
        {"REPLACE(x)", SQL_STMT_NONE},
        {"UPDATE t SET a = 1", SQL_STMT_UPDATE},
        {"UPDATE OR ROLLBACK t SET a = 1", SQL_STMT_UPDATE},
        {"UPDATE key SET a = 1", SQL_STMT_UPDATE},
        {"UPDATE 1", SQL_STMT_NONE},
        {"DELETE FROM t", SQL_STMT_DELETE},
        {"DELETE", SQL_STMT_OTHER},
        {"DELETE t", SQL_STMT_NONE},
        {"ALTER TABLE t ADD c", SQL_STMT_OTHER},
        {";", SQL_STMT_OTHER},
        {"WITH x AS (SELECT 1) SELECT * FROM x", SQL_STMT_OTHER},
        {"", SQL_STMT_NONE},
    };
    auto engine = sqliteEngine();
    for (const Row &row : rows) {
        for (KParser *words : {engine.get(), static_cast<KParser *>(nullptr)}) {
            const char *which = words ? "" : " (no engine)";
            SQLiteParse parse(row.text, words, korvane::test::sqlite::Entry::None);
            EXPECT_EQ(sqlStatementKind(parse.runtimeParser()), row.kind) << row.text << which;
            SQLiteParse whole(row.text, words);
            const bool built = row.kind != SQL_STMT_NONE && row.kind != SQL_STMT_OTHER;
            EXPECT_EQ(whole.tree() != nullptr, built) << row.text << which;
            // A statement of another kind is passed over without an error, and so is an empty text; one
            // that begins no kind is one.
            EXPECT_EQ(whole.errors(), row.kind == SQL_STMT_NONE && row.text[0] ? 1u : 0u)
                << row.text << which;
        }
    }
}

// Deep nesting on an 8 MiB stack, as the editor's parse thread has: parentheses, CASEs, calls, signs,
// whole statements of nested sub-queries and trigger bodies, and parentheses in a column definition.
TEST(SQLiteDepth, DeepNestingKeepsATreeWithoutOverflowingTheStack)
{
    using korvane::test::sqlite::Entry;
    struct Row
    {
        const char *name;
        std::string text;
        Entry entry;
    };
    const std::vector<Row> rows = {
        {"parentheses", repeated("(", 10000) + "1" + repeated(")", 10000), Entry::Expr},
        {"cases", repeated("CASE WHEN a THEN ", 1000) + "1" + repeated(" END", 1000), Entry::Expr},
        {"case operands", repeated("CASE ", 1000) + "1" + repeated(" END", 1000), Entry::Expr},
        {"calls", repeated("f(", 1000) + "1" + repeated(")", 1000), Entry::Expr},
        {"signs", repeated("- ", 10000) + "1", Entry::Expr},
        {"in lists", "a" + repeated(" IN (a", 1000) + repeated(")", 1000), Entry::Expr},
        {"select-list sub-queries", repeated("SELECT (", 1000) + "1" + repeated(")", 1000),
         Entry::Statements},
        {"FROM sub-queries", repeated("SELECT * FROM (", 1000) + "SELECT 1" + repeated(")", 1000),
         Entry::Statements},
        {"trigger bodies",
         repeated("CREATE TRIGGER g AFTER INSERT ON t BEGIN ", 1000) + "SELECT 1" + repeated("; END", 1000),
         Entry::Statements},
        {"column definition", "CREATE TABLE t (a" + repeated("(", 10000) + repeated(")", 10000) + ")",
         Entry::Statements},
    };
    auto engine = sqliteEngine();
    for (const Row &row : rows) {
        bool tree = false;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            SQLiteParse parse(row.text, engine.get(), row.entry);
            tree = parse.tree() != nullptr;
        });
        EXPECT_TRUE(tree) << row.name;
    }
}
