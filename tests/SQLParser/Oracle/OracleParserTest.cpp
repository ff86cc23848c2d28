// The Oracle parser: the tree rows of the statement frame, queries, select lists, FROM clauses, table
// references, the clause rules, expressions and names (tests/data/sqlparser/oracle), real scripts parsed
// statement by statement, and deep nesting.
#include "SQLParser/Oracle/OracleParser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "SQLParser/KParser.h"
#include "SQLParser/Oracle/OracleGrammarSupport.h"
#include "support/Corpora.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::oracle::casesFolder;
using korvane::test::oracle::corpora;
using korvane::test::oracle::forEachStatement;
using korvane::test::oracle::OracleParse;
using korvane::test::oracle::readCases;
using korvane::test::oracle::readFile;
using korvane::test::oracle::withoutSqlPlusLines;

namespace {

std::unique_ptr<KParser> oracleEngine()
{
    return korvane::test::grammar::engineOf(ConnTypeOracle, 110200);
}

class OracleTrees : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(OracleTrees, RowsParseToTheirTrees)
{
    auto engine = oracleEngine();
    const auto rows = readCases(casesFolder() + "/" + GetParam());
    ASSERT_FALSE(rows.empty()) << GetParam();
    for (const auto &row : rows) {
        OracleParse parse(row.text, engine.get());
        EXPECT_EQ(parse.dump(), row.expected) << row.name << " [" << row.text << "]";
        EXPECT_EQ(parse.errors(), row.errors) << row.name << " [" << row.text << "]";
        EXPECT_FALSE(parse.hasErrorNode()) << row.name;
    }
}

// Every imaginary node but the range nodes shares one token per type with the others of its type: no
// rule may store a range or a flag on those tokens (it would show on every node of the type), and every
// range node keeps a token of its own. A node the tree factory hands out again has no child list until it
// gets a child: no node keeps an empty one.
TEST_P(OracleTrees, MarkerNodesShareOneTokenAndNoNodeKeepsAnEmptyChildList)
{
    auto engine = oracleEngine();
    const std::set<ANTLR3_UINT32> markerTypes(oraMarkerTypes, oraMarkerTypes + oraMarkerTypeCount);
    for (const auto &row : readCases(casesFolder() + "/" + GetParam())) {
        OracleParse parse(row.text, engine.get());
        EXPECT_EQ(korvane::test::grammar::markerTokenFaults(korvane::test::oracle::vocabulary(), parse.tree(),
                                                            markerTypes),
                  "")
            << row.name;
        EXPECT_EQ(korvane::test::grammar::emptyChildLists(parse.tree()), 0u) << row.name;
    }
}

// The object type rule takes its text without CREATE as well: the same tree, its range from TYPE.
TEST(OracleTypeRule, TakesTheTypeWithAndWithoutCreate)
{
    const struct
    {
        const char *text;
        const char *tree;
    } rows[] = {
        {"CREATE TYPE point AS OBJECT (x NUMBER)",
         "(CREATE_TYPE_STATEMENT SCOPE[0..37] KEY_TYPE:TYPE (NAME IDENT:point) PARENT LPAREN:( IDENT:x SCOPE[31..36] "
         "RPAREN:))"},
        {"TYPE point AS OBJECT (x NUMBER)",
         "(CREATE_TYPE_STATEMENT SCOPE[0..30] KEY_TYPE:TYPE (NAME IDENT:point) PARENT LPAREN:( IDENT:x SCOPE[24..29] "
         "RPAREN:))"},
    };
    auto engine = oracleEngine();
    for (const auto &row : rows) {
        OracleParse parse(row.text, engine.get(), false);
        parse.parseCreateType();
        EXPECT_EQ(parse.dump(), row.tree) << row.text;
        EXPECT_EQ(parse.errors(), 0u) << row.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, OracleTrees,
                         ::testing::Values("statements.txt", "queries.txt", "select-list.txt", "from.txt",
                                           "tables.txt", "clauses.txt", "expressions.txt", "names.txt",
                                           "blocks.txt", "programs.txt", "declarations.txt", "flow.txt",
                                           "dml.txt", "views.txt", "conditions.txt", "packages.txt",
                                           "types.txt", "triggers.txt", "insert-form.txt",
                                           "case-selector.txt", "body-loops.txt", "declare-loop.txt"));

namespace {

// Parses each statement of a file alone; returns how many the splitter found.
size_t parseEveryStatement(const fs::path &file, KParser *engine)
{
    size_t count = 0;
    forEachStatement(readFile(file), [&](uint64_t i, const std::string &statement) {
        OracleParse parse(statement, engine);
        EXPECT_FALSE(parse.hasErrorNode()) << file << " statement " << i << ": " << statement.substr(0, 200);
        count = static_cast<size_t>(i) + 1;
    });
    return count;
}

} // namespace

// Real install scripts, and other dialects' scripts as foreign text: nothing crashes, leaks or prints.
TEST(OracleCorpora, EveryStatementParsesQuietly)
{
    const fs::path root = corpora();
    if (!fs::exists(root / "sample-schemas") || !fs::exists(root / "sql-examples"))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    auto engine = oracleEngine();
    const std::vector<fs::path> files = korvane::test::oracle::corpusScripts();
    ASSERT_GT(files.size(), 100u);
    size_t statements = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const fs::path &file : files)
        statements += parseEveryStatement(file, engine.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(statements, 1000u);
}

namespace {

// The types of the top-level trees of every statement of a file, each parsed alone.
std::map<std::string, int> statementRoots(const fs::path &file, KParser *engine)
{
    std::map<std::string, int> roots;
    forEachStatement(withoutSqlPlusLines(readFile(file)), [&](uint64_t i, const std::string &statement) {
        OracleParse parse(statement, engine);
        EXPECT_FALSE(parse.hasErrorNode()) << file << " statement " << i << ": " << statement.substr(0, 200);
        pANTLR3_BASE_TREE tree = parse.tree();
        if (!tree)
            return;
        const bool list = tree->isNilNode(tree);
        const ANTLR3_UINT32 count = list ? tree->getChildCount(tree) : 1;
        for (ANTLR3_UINT32 c = 0; c < count; ++c) {
            auto *node = list ? static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, c)) : tree;
            ++roots[korvane::test::oracle::typeName(node->getType(node))];
        }
    });
    return roots;
}

} // namespace

// The human resources schema's scripts: its tables, view, procedures and triggers, nothing for its
// indexes and sequences.
TEST(OracleCorpora, HumanResourcesScriptsGiveTheirStatementTrees)
{
    const fs::path folder = corpora() / "sample-schemas" / "human_resources";
    if (!fs::exists(folder))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    auto engine = oracleEngine();
    std::map<std::string, int> roots;
    for (const char *name : {"hr_create.sql", "hr_code.sql"})
        for (const auto &[type, count] : statementRoots(folder / name, engine.get()))
            roots[type] += count;
    const std::map<std::string, int> expected = {{"CREATE_TABLE_STATEMENT", 7},
                                                 {"CREATE_VIEW_STATEMENT", 1},
                                                 {"CREATE_STORED_PROC_STATEMENT", 2},
                                                 {"CREATE_TRIGGER_STATEMENT", 2}};
    std::map<std::string, int> created;
    for (const auto &[type, count] : roots)
        if (type.rfind("CREATE_", 0) == 0)
            created[type] = count;
    EXPECT_EQ(created, expected);
}

// A long PL/SQL script in one parse, finished and unfinished statements mixed: the parse and its free
// leave nothing behind (the sanitizer builds check for leaks).
TEST(OracleScripts, AThousandStatementScriptParsesAndFrees)
{
    const std::vector<std::string> pieces = {
        "CREATE OR REPLACE PROCEDURE p (a IN NUMBER) IS v NUMBER := 1; CURSOR c IS SELECT a FROM t; "
        "BEGIN IF a > 1 THEN OPEN c; ELSIF a < 0 THEN NULL; ELSE RETURN; END IF; "
        "EXCEPTION WHEN OTHERS THEN RAISE; END p",
        "DECLARE x NUMBER; BEGIN FOR r IN (SELECT a FROM t) LOOP UPDATE t SET a = r.a WHERE b = 1; END LOOP; END",
        "CREATE TRIGGER tr FOR UPDATE ON t COMPOUND TRIGGER n NUMBER; BEFORE STATEMENT IS BEGIN NULL; END "
        "BEFORE STATEMENT; END tr",
        "INSERT ALL INTO t VALUES (1) LOG ERRORS INTO e INTO u VALUES (2) SELECT 1 FROM dual",
        "CASE x WHEN 1 THEN DELETE FROM t RETURNING a INTO :y; ELSE NULL; END CASE",
        "SELECT a, FROM t WHERE",
        "CREATE VIEW v (a, CONSTRAINT c PRIMARY KEY (a)) AS SELECT a FROM t",
        "WHILE x LOOP CREATE TABLE t AS SELECT 1 FROM dual; END LOOP",
    };
    std::string script;
    for (int i = 0; i < 1000; ++i)
        script += pieces[static_cast<size_t>(i) % pieces.size()] + ";\n";
    auto engine = oracleEngine();
    OracleParse parse(script, engine.get());
    ASSERT_NE(parse.tree(), nullptr);
    EXPECT_FALSE(parse.hasErrorNode());
    // Every piece gives at least one top-level tree.
    EXPECT_GE(parse.tree()->getChildCount(parse.tree()), 1000u);
}

// The parser forgets the outcomes of its trial parses once it is a few thousand tokens past them, and its
// trials build no tree: a statement that needs trials gives the same tree (ranges aside) alone and after
// a script full of trials, wherever the forgetting falls, before it or inside it.
TEST(OracleScripts, AStatementKeepsItsTreeAfterALongScript)
{
    const std::vector<std::string> statements = {
        "SELECT a, -1 n, b FROM t, u WHERE x1 = 1 AND (x2 = 2 OR (x3 = 3 AND (x4 = 4 OR (x5 = 5))))",
        "BEGIN IF c.EXISTS(i) AND x IS OF (t) THEN v := f(a => 1).y; ELSIF (c = (c = a)) THEN NULL; END IF; END",
        "SELECT e.a FROM t e JOIN (u JOIN v USING (k)) ON e.a = u.a WHERE (SELECT 1 FROM dual) = 1",
    };
    auto withoutRanges = [](const std::string &dump) {
        static const std::regex range(R"(\[[0-9]+\.\.([0-9]+|open)\])");
        return std::regex_replace(dump, range, "[]");
    };
    // Fifteen tokens a statement, a trial in each: the scripts end from 76 tokens before the 4,096th
    // to 44 after it, so the first forgetting falls in every part of the statements.
    const std::string line = "SELECT a, b FROM t, u WHERE x = (y + 1);\n";
    auto engine = oracleEngine();
    for (const std::string &statement : statements) {
        OracleParse alone(statement, engine.get());
        const std::string expected = withoutRanges(alone.dump());
        ASSERT_NE(expected, "-") << statement;
        std::string script;
        for (int i = 0; i < 268; ++i)
            script += line;
        for (int lines = 268; lines <= 276; ++lines, script += line) {
            OracleParse late(script + statement, engine.get());
            pANTLR3_BASE_TREE root = late.tree();
            ASSERT_NE(root, nullptr) << statement;
            ASSERT_EQ(root->getChildCount(root), static_cast<ANTLR3_UINT32>(lines + 1)) << statement;
            auto *last = static_cast<pANTLR3_BASE_TREE>(root->getChild(root, root->getChildCount(root) - 1));
            EXPECT_EQ(
                withoutRanges(korvane::test::grammar::dumpTree(korvane::test::oracle::vocabulary(), last)),
                expected)
                << lines << " lines before " << statement;
            EXPECT_EQ(late.errors(), alone.errors()) << lines << " lines before " << statement;
        }
    }
}

// Deep nesting on an 8 MiB stack, as the editor's parse thread has: parentheses, subqueries, CASEs,
// parentheses and joins in a FROM, blocks, IF blocks and loops.
TEST(OracleDepth, DeepNestingKeepsATreeWithoutOverflowingTheStack)
{
    struct Row
    {
        const char *name;
        std::string text;
    };
    auto repeat = [](const std::string &s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::vector<Row> rows = {
        {"parentheses", "SELECT " + repeat("(", 10000) + "1" + repeat(")", 10000) + " FROM dual"},
        {"subqueries", repeat("SELECT * FROM (", 1000) + "SELECT 1 FROM dual" + repeat(")", 1000)},
        {"cases", "SELECT " + repeat("CASE WHEN a THEN ", 1000) + "1" + repeat(" END", 1000) + " FROM t"},
        {"parentheses in a FROM", "SELECT * FROM " + repeat("(", 10000) + "t" + repeat(")", 10000)},
        {"joins in parentheses", "SELECT * FROM t " + repeat("JOIN (u ", 5000) + repeat(") ON 1 = 1", 5000)},
        {"blocks", repeat("BEGIN ", 20000) + "NULL;" + repeat(" END;", 20000)},
        {"IF blocks", repeat("IF a THEN ", 20000) + "NULL;" + repeat(" END IF;", 20000)},
        {"loops", repeat("LOOP ", 20000) + "NULL;" + repeat(" END LOOP;", 20000)},
        // Each group's operand chain is tried before it is read: this must not multiply per level.
        {"comparisons in parentheses",
         "SELECT a FROM t WHERE " + repeat("(c = ", 500) + "a = b" + repeat(")", 500)},
        {"AND and OR groups",
         "SELECT a FROM t WHERE x = 1" + repeat(" AND (y = 2 OR (z = 3", 250) + repeat(")", 500)},
        {"conditions of IF",
         "BEGIN IF " + repeat("(c = ", 500) + "a" + repeat(")", 500) + " THEN NULL; END IF; END;"},
    };
    auto engine = oracleEngine();
    for (const Row &row : rows) {
        bool tree = false;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            OracleParse parse(row.text, engine.get());
            tree = parse.tree() != nullptr;
        });
        EXPECT_TRUE(tree) << row.name;
    }
}
