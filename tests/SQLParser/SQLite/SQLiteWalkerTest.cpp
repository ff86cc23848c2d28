// The SQLite tree walker: the code model of the parser's trees (tests/data/sqlparser/sqlite/model-*.txt),
// trees built by hand for what the parser never builds, the statement loop and its errors, the units
// whose nodes lead back to them, and many parse-and-walk cycles on one engine.
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/SQLite/SQLiteGrammar.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"
#include "tests/SQLParser/support/ModelDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SQLParser/SQLite/SQLiteWalker.h"

// Defined by the generated recognizers (the walker compiled as C++, the parser as C).
extern pANTLR3_UINT8 SQLiteWalkerTokenNames[];
extern "C" pANTLR3_UINT8 SQLiteParserTokenNames[];

using korvane::test::grammar::casesFolder;
using korvane::test::grammar::readCases;

namespace {

std::unique_ptr<KParser> sqliteEngine()
{
    installSQLiteGrammar();
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeSQLite));
    engine->setVersion(30000);
    return engine;
}

std::string dump(const KParser &engine)
{
    return korvane::test::grammar::modelDump(korvane::test::sqlite::vocabulary(), engine);
}

// A hand-built tree walked by the SQLite walker into the engine's model.
class Walked : public korvane::test::grammar::WalkedTree
{
public:
    Walked(const std::string &spec, KParser *engine)
        : WalkedTree(korvane::test::sqlite::vocabulary(), sqliteGrammar(), spec, engine)
    {
    }
};

// A query "SELECT <items>" at offsets 10 to 20.
std::string queryOf(const std::string &items, const std::string &clauses = "")
{
    return "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] (KEY_SELECT " + items +
           ")" + (clauses.empty() ? "" : " " + clauses) + "))";
}

std::string columnOf(const std::string &name)
{
    return "(COLUMN (NAME IDENT:" + name + ") PARENT ALIAS)";
}

const std::string kQueryHead = "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
                               "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1\n";

struct TreeRow
{
    const char *what;
    std::string tree;
    std::string model;
    unsigned errors;
};

void expectTrees(const std::vector<TreeRow> &rows)
{
    for (const TreeRow &row : rows) {
        auto engine = sqliteEngine();
        Walked walked(row.tree, engine.get());
        EXPECT_EQ(dump(*engine), row.model) << row.what;
        EXPECT_EQ(walked.errors(), row.errors) << row.what;
    }
}

} // namespace

TEST(SQLiteWalkerSetUp, SharesTheParsersVocabularyAndNamesItsGrammar)
{
    for (ANTLR3_UINT32 type = 0; type < 167; ++type)
        EXPECT_STREQ(reinterpret_cast<const char *>(SQLiteWalkerTokenNames[type]),
                     reinterpret_cast<const char *>(SQLiteParserTokenNames[type]))
            << type;
    auto engine = sqliteEngine();
    Walked walked(queryOf(columnOf("a")), engine.get());
    EXPECT_EQ(walked.errors(), 0u);
    pANTLR3_COMMON_TREE_NODE_STREAM nodes = antlr3CommonTreeNodeStreamNewTree(walked.tree(), 16);
    pSQLiteWalker walker = SQLiteWalkerNew(nodes);
    ASSERT_NE(walker, nullptr);
    EXPECT_STREQ(walker->getGrammarFileName(), "SQLiteWalker.g");
    walker->free(walker);
    nodes->free(nodes);
}

class SQLiteWalkerRows : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SQLiteWalkerRows, TextsWalkToTheirModels)
{
    auto engine = sqliteEngine();
    const auto rows = readCases(casesFolder("sqlite") + "/" + GetParam());
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        ASSERT_TRUE(engine->parse(row.text.c_str(), row.text.size())) << row.name;
        EXPECT_EQ(dump(*engine), row.lines) << row.name << " [" << row.text << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SQLiteWalkerRows,
                         ::testing::Values("model-statements.txt", "model-select.txt",
                                           "model-expressions.txt", "model-select-list.txt", "model-from.txt",
                                           "model-clauses.txt"));

// The statement loop: statements in order, nodes after the last one left alone, and no statement at all
// when the tree does not begin with one.
TEST(SQLiteWalkerStatements, TheLoopTakesStatementStartsOnly)
{
    expectTrees({
        {"nodes after the last statement are not walked", queryOf(columnOf("a")) + " SCOPE KEY_INTO",
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n", 0},
        {"a tree that begins with no statement start", "SCOPE " + queryOf(columnOf("a")), "", 1},
        {"a select list that breaks off keeps what was built, and the next statement is walked",
         queryOf(columnOf("a") + " KEY_INTO " + columnOf("b")) + " " + queryOf(columnOf("c")),
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n"
                      "Select#4 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#5 holder=-\n"
                      "  select: Select#5 SELECT_STATEMENT block [10..20] holder=#4\n"
                      "    select: Column#6 COLUMN c holder=#5\n",
         2},
    });
}

// Names, qualifiers and aliases as the parser never writes them: which leaves are names and aliases.
TEST(SQLiteWalkerNames, LeavesThatNameAndAlias)
{
    const auto column = [](const std::string &name, const std::string &parents, const std::string &alias) {
        return queryOf("(COLUMN (NAME " + name + ") " + parents + " " + alias + ")");
    };
    expectTrees({
        {"keywords allowed as names",
         queryOf("(COLUMN (NAME KEY_REPLACE:replace) PARENT ALIAS) (COLUMN (NAME KEY_ASC:asc) PARENT ALIAS) "
                 "(COLUMN (NAME KEY_KEY:key) PARENT ALIAS)"),
         kQueryHead +
             "    select: Column#3 COLUMN replace holder=#2\n    select: Column#4 COLUMN asc holder=#2\n"
             "    select: Column#5 COLUMN key holder=#2\n",
         0},
        {"a reserved word is no name", column("RESERVED:null", "PARENT", "ALIAS"), kQueryHead, 2},
        {"a string is no name", column("STRING:'s'", "PARENT", "ALIAS"), kQueryHead, 2},
        {"a string is an alias", column("IDENT:c", "PARENT", "(ALIAS STRING:'x')"),
         kQueryHead + "    select: Column#3 COLUMN c alias='x' holder=#2\n", 0},
        {"a keyword is no alias", column("IDENT:c", "PARENT", "(ALIAS KEY_BEFORE:before)"),
         kQueryHead + "    select: Column#3 COLUMN c holder=#2\n", 1},
        {"three qualifiers in order", column("IDENT:c", "(PARENT IDENT:a IDENT:b IDENT:d)", "ALIAS"),
         kQueryHead + "    select: Column#3 COLUMN c parents=[a,b,d] holder=#2\n", 0},
    });
}

// Select lists, FROM clauses and clauses the parser never builds so.
TEST(SQLiteWalkerTrees, ListsAndClausesOfOddShapes)
{
    const std::string table = "(TABLE (NAME IDENT:t) PARENT ALIAS)";
    const std::string from = "(KEY_FROM[12..20] " + table + ")";
    const std::string head = "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
                             "  select: Select#2 SELECT_STATEMENT block [10..20] ";
    const std::string member = "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] ";
    expectTrees({
        {"a select list without children", member + "KEY_SELECT " + from + "))",
         head + "holder=#1 from[12..20]\n    from: Table#3 TABLE t holder=#2\n", 0},
        {"a COLUMN whose NAME holds neither star nor name, before another column",
         queryOf("(COLUMN (NAME INTEGER:1) PARENT ALIAS) " + columnOf("b")), kQueryHead, 2},
        {"a FROM without list keeps its range", queryOf(columnOf("a"), "KEY_FROM[12..20]"),
         head + "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n", 0},
        {"a comma list whose first element gave nothing: the second is the first operand",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (COMMA (SUBQUERY LPAREN (NAME KEY_INTO) RPAREN ALIAS) " +
                                    table + " (TABLE (NAME IDENT:u) PARENT ALIAS)))"),
         head + "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n"
                "    from: Join#4 COMMA on[none..none] holder=#2\n      left: Table#5 TABLE t holder=#4\n"
                "      right: Table#6 TABLE u holder=#4\n",
         1},
        {"a JOIN without children: nothing but its positions",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] KEY_JOIN)"),
         head + "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n"
                "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n      left: null\n      right: null\n",
         0},
        {"a bare WHERE before the end of the member", queryOf(columnOf("a"), from + " KEY_WHERE"),
         head +
             "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n    from: Table#4 TABLE t holder=#2\n",
         0},
        {"a bare WHERE before GROUP BY, a bare HAVING before ORDER BY",
         queryOf(
             columnOf("a"),
             from +
                 " KEY_WHERE (KEY_GROUP IDENT:g SCOPE[15..15]) KEY_HAVING (KEY_ORDER INTEGER:1 SCOPE[17..17])"),
         head + "scopes=#3,#4 holder=#1 from[12..20]\n    select: Column#5 COLUMN a holder=#2\n"
                "    from: Table#6 TABLE t holder=#2\n    group: Expr#3 [15..15] holder=#2\n"
                "    order: Expr#4 [17..17] holder=#2\n",
         0},
        {"a bare WHERE before a SELECT", queryOf(columnOf("a"), from + " KEY_WHERE KEY_SELECT"),
         head +
             "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n    from: Table#4 TABLE t holder=#2\n",
         1},
        {"an ordering term broken off, then the next term",
         queryOf(columnOf("a"), "(KEY_ORDER INTEGER:1 KEY_INTO SCOPE[14..14] INTEGER:2 SCOPE[16..16])"),
         head +
             "scopes=#3,#4 holder=#1\n    select: Column#5 COLUMN a holder=#2\n    order: Expr#3 [14..14] holder=#2\n"
             "    order: Expr#4 [16..16] holder=#2\n",
         1},
        {"an expression without element keeps its scope and range",
         queryOf(columnOf("a"), from + " (KEY_WHERE SCOPE[13..14])"),
         head + "scopes=#3 holder=#1 from[12..20]\n    select: Column#4 COLUMN a holder=#2\n"
                "    from: Table#5 TABLE t holder=#2\n    where: Expr#3 [13..14] holder=#2\n",
         1},
        {"an EXPRESSION without expression adds nothing",
         queryOf("(EXPRESSION (ALIAS IDENT:x)) " + columnOf("b")),
         kQueryHead + "    select: Column#3 COLUMN b holder=#2\n", 0},
        {"LIMIT in its three shapes leaves no trace",
         queryOf(columnOf("a"), "(KEY_LIMIT INTEGER:1 INTEGER:2)") + " " +
             queryOf(columnOf("b"), "(KEY_LIMIT INTEGER:1)"),
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n"
                      "Select#4 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#5 holder=-\n"
                      "  select: Select#5 SELECT_STATEMENT block [10..20] holder=#4\n"
                      "    select: Column#6 COLUMN b holder=#5\n",
         0},
    });
}

// An ORDER BY whose first child starts no expression still gets its list, empty.
TEST(SQLiteWalkerTrees, AnOrderByWithoutTermsGetsAnEmptyList)
{
    auto engine = sqliteEngine();
    Walked walked(queryOf(columnOf("a"), "(KEY_ORDER KEY_ASC)"), engine.get());
    EXPECT_EQ(walked.errors(), 1u);
    ASSERT_EQ(engine->getStmts().size(), 1u);
    const auto *members = static_cast<const SelectStmt *>(engine->getStmts()[0])->getSelectObjects();
    ASSERT_TRUE(members && members->size() == 1);
    const auto *member = static_cast<const SelectStmt *>((*members)[0]);
    ASSERT_NE(member->getOrderByObjects(), nullptr);
    EXPECT_TRUE(member->getOrderByObjects()->empty());
}
