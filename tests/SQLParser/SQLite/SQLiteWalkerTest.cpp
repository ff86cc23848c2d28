// The SQLite tree walker: the code model of the parser's trees (tests/data/sqlparser/sqlite/model-*.txt),
// trees built by hand for what the parser never builds, the statement loop and its errors, the units
// whose nodes lead back to them, and many parse-and-walk cycles on one engine.
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/SQLite/SQLiteGrammar.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"
#include "tests/SQLParser/support/ModelDump.h"
#include "tests/SQLParser/support/WalkerRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SQLParser/SQLite/SQLiteWalker.h"

// Defined by the generated recognizers (the walker compiled as C++, the parser as C).
extern pANTLR3_UINT8 SQLiteWalkerTokenNames[];
// The language linkage has to match the unit that defines the array. Without extern "C" a
// toolchain that decorates C++ variable names would look for a symbol the parser's C unit doesn't
// have.
extern "C" pANTLR3_UINT8 SQLiteParserTokenNames[];

using korvane::test::grammar::columnOf;
using korvane::test::grammar::queryOf;
using korvane::test::grammar::TreeRow;

namespace {

// Callers get sole ownership. Tests that also keep a walked tree on the engine declare the engine
// first, so that it is destroyed last.
std::unique_ptr<KParser> sqliteEngine()
{
    // Runs for each engine made here, so many times in one process: the installation has to stay
    // repeatable. It comes before the engine is created, so that no test depends on another one
    // having installed the grammar.
    installSQLiteGrammar();
    return korvane::test::grammar::engineOf(ConnTypeSQLite, 30000);
}

// Objects are numbered through the whole dump, and holder= and scopes= refer to those numbers. One
// object more or less therefore shifts every number after it.
std::string dump(const KParser &engine)
{
    return korvane::test::grammar::modelDump(korvane::test::sqlite::vocabulary(), engine);
}

using Walked = korvane::test::grammar::DialectWalked<korvane::test::sqlite::vocabulary, sqliteGrammar>;

// Stands for the first query's two objects, #1 and its member #2, so the lines added to it begin
// at #3 with holder=#2. A second query in the same tree continues the numbering, which is why rows
// spell it out as Select#4 and Select#5.
const std::string &kQueryHead = korvane::test::grammar::kQueryModelHead;

// A row is a label, a tree in text form, the expected dump and the number of errors. In the tree
// text, parentheses enclose a node with its children, TYPE:text is a leaf with its text and
// TYPE[a..b] gives the node a range. The engine goes in as a factory, which leaves its creation to
// the helper.
void expectTrees(const std::vector<TreeRow> &rows)
{
    korvane::test::grammar::expectWalkedTrees(
        korvane::test::sqlite::vocabulary(), sqliteGrammar(), [] { return sqliteEngine(); }, rows);
}

} // namespace

TEST(SQLiteWalkerSetUp, SharesTheParsersVocabularyAndNamesItsGrammar)
{
    // Trees carry token types as plain numbers, and the walker matches on those numbers. If the
    // two name tables differed in order or length, a node built as one type would be read as
    // another, and rows would fail for no visible reason.
    korvane::test::grammar::expectWalkerSetUp(
        korvane::test::sqlite::vocabulary(), sqliteGrammar(), [] { return sqliteEngine(); },
        SQLiteWalkerTokenNames, SQLiteParserTokenNames, 167, SQLiteWalkerNew, "SQLiteWalker.g");
}

// The parameter is the name of a model file, not its path. The names are string literals, so the
// pointers stay valid for the whole test run.
class SQLiteWalkerRows : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SQLiteWalkerRows, TextsWalkToTheirModels)
{
    auto engine = sqliteEngine();
    // The callback ignores its argument and hands out the same engine for every row of the file,
    // so anything a parse leaves behind on the engine can reach the rows that follow.
    korvane::test::grammar::expectParsedModels(korvane::test::sqlite::vocabulary(), "sqlite", GetParam(),
                                               [&](const std::string &) { return engine.get(); });
}

// The files are listed by hand and no folder is scanned: a new model file is read only after its
// name is added here.
INSTANTIATE_TEST_SUITE_P(Files, SQLiteWalkerRows,
                         ::testing::Values("model-statements.txt", "model-select.txt",
                                           "model-expressions.txt", "model-select-list.txt", "model-from.txt",
                                           "model-clauses.txt", "model-case-calls.txt", "model-dml.txt",
                                           "model-ddl.txt"));

// The statement loop: statements in order, nodes after the last one left alone, no statement at all
// when the tree does not begin with one, and a broken statement's tree never walked from inside.
TEST(SQLiteWalkerStatements, TheLoopTakesStatementStartsOnly)
{
    // In the second row a complete query follows the stray SCOPE, yet the model stays empty,
    // because the loop ends at a node that starts no statement. In the last row the view's first
    // query takes #1 to #3, the two KEY_INTO nodes break the view off, column b inside it never
    // shows up, and the query for c continues as #4.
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
        {"a statement whose recovery stops at a query inside its tree: the walk goes on after that tree",
         "(CREATE_VIEW_STATEMENT SCOPE[0..9] (NAME IDENT:v) PARENT " + queryOf(columnOf("a")) +
             " KEY_INTO KEY_INTO " + queryOf(columnOf("b")) + ") " + queryOf(columnOf("c")),
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n"
                      "Select#4 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#5 holder=-\n"
                      "  select: Select#5 SELECT_STATEMENT block [10..20] holder=#4\n"
                      "    select: Column#6 COLUMN c holder=#5\n",
         1},
    });
}

// Names, qualifiers and aliases as the parser never writes them: which leaves are names and aliases.
TEST(SQLiteWalkerNames, LeavesThatNameAndAlias)
{
    // The three parts are pasted in as they are, so a bare PARENT or ALIAS means an empty node,
    // not a missing one.
    const auto column = [](const std::string &name, const std::string &parents, const std::string &alias) {
        return queryOf("(COLUMN (NAME " + name + ") " + parents + " " + alias + ")");
    };
    // A refused name and a refused alias have different results. Without a usable name the whole
    // column is dropped and two errors are counted; with a bad alias the column stays, only
    // without the alias, and one error is counted. A string alias keeps its quotes ('x'), and
    // qualifiers keep the order of the tree.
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
    // The range differs from the query's own [10..20], so from[12..20] in a dump can only have
    // come from this node.
    const std::string from = "(KEY_FROM[12..20] " + table + ")";
    // Ends in the middle of a line, after the member's range. Each row finishes that line itself:
    // scopes= first if the member has child scopes, then holder=#1, then from[..] if there is a
    // FROM node with a range.
    const std::string head = "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
                             "  select: Select#2 SELECT_STATEMENT block [10..20] ";
    // Opens two nodes and closes neither, so a row that uses it has to end in two closing
    // parentheses. It serves the row whose KEY_SELECT has no children.
    const std::string member = "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] ";
    // Child scopes are numbered before the lists are. With a GROUP BY and an ORDER BY the two
    // expressions take #3 and #4, so the column is #5 and the table #6 although both are printed
    // earlier. In the comma row the broken sub-query costs one error and leaves no operand, so t
    // moves up to the left side and u becomes the right one.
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

// CASE, calls, trigger bodies and data-changing statements in shapes the parser never builds: what a
// node that breaks off keeps, and what a call of another shape gives.
TEST(SQLiteWalkerTrees, CaseCallTriggerAndDataChangingTreesOfOddShapes)
{
    // Wraps one element as the only item of a select list. The wrapper's range [11..19] differs
    // from the ranges used inside the elements, so a dump shows which node a range was taken from.
    const auto item = [](const std::string &element) {
        return queryOf("(EXPRESSION " + element + " SCOPE[11..19] ALIAS)");
    };
    // Ends after the wrapper's range. The wrapper is Expr#3, so the first scope inside the element
    // is #4. The row for a call without a proper name can't use this head: there Expr#3 is still
    // listed in scopes= but never reaches the select list.
    const std::string itemHead = "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
                                 "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n"
                                 "    select: Expr#3 EXPRESSION [11..19] ";
    // Trigger rows keep two ranges apart: the trigger takes [1..30] from its SCOPE, its block
    // [10..30] from KEY_BEGIN. Where the SCOPE is missing, the NAME carries [5..8] so that a
    // wrongly copied range would be visible in place of none..none. INSERT, UPDATE and DELETE give
    // a single block without a collected statement around it, so the second statement is already
    // #2.
    expectTrees({
        {"a CASE without children: its range and no objects", item("KEY_CASE[12..15]"),
         itemHead + "scopes=#4 holder=#2\n      Expr#4 [12..15] holder=#3\n", 0},
        {"a WHEN without children keeps its scope and range",
         item("(KEY_CASE[12..18] KEY_WHEN[14..18] KEY_ELSE INTEGER:2 SCOPE[18..18])"),
         itemHead + "scopes=#4 holder=#2\n      Expr#4 [12..18] scopes=#5,#6 holder=#3\n"
                    "        Expr#5 [14..18] holder=#4\n        Expr#6 [18..18] holder=#4\n",
         1},
        {"a call whose name is no name breaks off its expression",
         item("(FUNCTION (NAME INTEGER:1) PARENT LPAREN INTEGER:2 SCOPE[14..14] SCOPE[14..14] RPAREN)"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
         "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n",
         2},
        {"a call without closing parenthesis keeps its arguments",
         item("(FUNCTION (NAME IDENT:f) PARENT LPAREN INTEGER:2 SCOPE[14..14] SCOPE[14..14])"),
         itemHead + "scopes=#4 holder=#2\n      Expr#4 [14..14] scopes=#5 holder=#3\n"
                    "        Expr#5 [14..14] holder=#4\n",
         1},
        {"a body whose first child is no statement: the trigger gets an empty block",
         "(CREATE_TRIGGER_STATEMENT SCOPE[1..30] (NAME IDENT:g) PARENT (TABLE (NAME IDENT:t) PARENT ALIAS) "
         "(KEY_BEGIN[10..30] KEY_INTO))",
         "Program#1 CREATE_TRIGGER_STATEMENT kind=5 g [1..30] scopes=#2 holder=- rows=-.t\n"
         "  stmt: Block#2 KEY_BEGIN [10..30] holder=#1\n",
         1},
        {"a body without children: an empty block and no error",
         "(CREATE_TRIGGER_STATEMENT SCOPE[1..30] (NAME IDENT:g) PARENT (TABLE (NAME IDENT:t) PARENT ALIAS) "
         "KEY_BEGIN[10..30])",
         "Program#1 CREATE_TRIGGER_STATEMENT kind=5 g [1..30] scopes=#2 holder=- rows=-.t\n"
         "  stmt: Block#2 KEY_BEGIN [10..30] holder=#1\n",
         0},
        {"a trigger without name, qualifier or range",
         "(CREATE_TRIGGER_STATEMENT NAME PARENT (TABLE (NAME IDENT:t) PARENT ALIAS) KEY_BEGIN[10..30])",
         "Program#1 CREATE_TRIGGER_STATEMENT kind=5 - [none..none] scopes=#2 holder=- rows=-.t\n"
         "  stmt: Block#2 KEY_BEGIN [10..30] holder=#1\n",
         1},
        {"a trigger whose SCOPE the repair stands in for takes no range from the node it copies",
         "(CREATE_TRIGGER_STATEMENT (NAME[5..8] IDENT:g) PARENT (TABLE (NAME IDENT:t) PARENT ALIAS) "
         "KEY_BEGIN[10..30])",
         "Program#1 CREATE_TRIGGER_STATEMENT kind=5 g [none..none] scopes=#2 holder=- rows=-.t\n"
         "  stmt: Block#2 KEY_BEGIN [10..30] holder=#1\n",
         1},
        {"a trigger broken off before its body keeps its name",
         "(CREATE_TRIGGER_STATEMENT SCOPE[1..30] (NAME IDENT:g) (PARENT IDENT:s) KEY_INTO)",
         "Program#1 CREATE_TRIGGER_STATEMENT kind=5 g parents=[s] [1..30] holder=-\n", 1},
        {"an INSERT of another body keeps its scope, then the next statement",
         "(KEY_INSERT[1..9] KEY_SET) (KEY_DELETE[10..20] (KEY_WHERE INTEGER:1 SCOPE[18..18]))",
         "Select#1 KEY_INSERT block [1..9] holder=-\n"
         "Select#2 KEY_DELETE block [10..20] scopes=#3 holder=-\n  where: Expr#3 [18..18] holder=#2\n",
         1},
        {"an UPDATE with an empty SET", "(KEY_UPDATE[1..9] KEY_SET (KEY_WHERE INTEGER:1 SCOPE[8..8]))",
         "Select#1 KEY_UPDATE block [1..9] scopes=#2 holder=-\n  where: Expr#2 [8..8] holder=#1\n", 0},
        {"a view without query: the repair takes the next statement as its query, walked once",
         "(CREATE_VIEW_STATEMENT SCOPE[0..9] (NAME IDENT:v) PARENT) " + queryOf(columnOf("a")),
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n", 2},
    });
}

// An ORDER BY whose first child starts no expression still gets its list, empty.
TEST(SQLiteWalkerTrees, AnOrderByWithoutTermsGetsAnEmptyList)
{
    auto engine = sqliteEngine();
    // The walked tree holds a plain pointer to the engine, so the engine must outlive it; the
    // order of the two declarations sees to that.
    Walked walked(queryOf(columnOf("a"), "(KEY_ORDER KEY_ASC)"), engine.get());
    EXPECT_EQ(walked.errors(), 1u);
    ASSERT_EQ(engine->getStmts().size(), 1u);
    // The statement on the engine is the collected one, and its select objects are the member
    // queries. ORDER BY belongs to the member, one level further down. The casts are unchecked and
    // rely on the tree being a plain query.
    const auto *members = static_cast<const SelectStmt *>(engine->getStmts()[0])->getSelectObjects();
    ASSERT_TRUE(members && members->size() == 1);
    const auto *member = static_cast<const SelectStmt *>((*members)[0]);
    // The dump writes one order line per term, so the list is asked for directly here: an empty
    // list and no list at all are different answers. The check must also stop the test before the
    // next line follows a null pointer.
    ASSERT_NE(member->getOrderByObjects(), nullptr);
    EXPECT_TRUE(member->getOrderByObjects()->empty());
}

// Qualifiers of column references and bare qualifiers and the names of calls are released at once: their
// leaves no longer lead to them, and every unit a leaf still leads to is alive and stands on that leaf.
// A trigger keeps its name and qualifier.
TEST(SQLiteWalkerOwnership, LeavesLeadOnlyToLiveUnits)
{
    // Each row lists the names whose leaves must have been let go. For main.t.c these are the
    // qualifiers main and t, but not the column c. For the trigger s.g neither part is listed,
    // because the trigger keeps both; with no call or column reference beside it the list is
    // empty.
    korvane::test::grammar::expectReleasedLeaves(
        [] { return sqliteEngine(); }, IDENT,
        {
            {"SELECT main.t.c + 1 FROM t", {"main", "t"}},
            {"SELECT t. FROM t", {"t"}},
            {"SELECT x FROM t WHERE s.u.v = 1 AND w. IS NULL", {"s", "u", "w"}},
            {"SELECT (SELECT q.r + 1 FROM u) FROM t", {"q"}},
            {"SELECT main.f(a), count(*), like(b, 'x'), g(h(c)) FROM t", {"main", "f", "count", "g", "h"}},
            {"CREATE TRIGGER s.g AFTER INSERT ON t BEGIN DELETE FROM u WHERE f(x) = 1; END", {"f"}},
            {"CREATE TRIGGER s.g AFTER INSERT ON t", {}},
            {"UPDATE t SET a = lower(b) WHERE CASE WHEN c THEN d.e END", {"lower", "d"}},
        });
}

// The names of a view and of a table stand beside their query, outside the model: each is released once
// read, and its leaf no longer leads to it.
TEST(SQLiteWalkerOwnership, ViewAndTableNamesAreReleased)
{
    for (const char *kind : {"CREATE_VIEW_STATEMENT", "CREATE_TABLE_STATEMENT"}) {
        auto engine = sqliteEngine();
        // Gives the statement four children in a fixed order: SCOPE, NAME, PARENT and the query.
        // The checks below address them by position.
        Walked walked("(" + std::string(kind) + " SCOPE[1..20] (NAME IDENT:v) (PARENT IDENT:s IDENT:m) " +
                          queryOf(columnOf("a")) + ")",
                      engine.get());
        EXPECT_EQ(walked.errors(), 0u) << kind;
        // Only the query may show up: neither v nor its qualifiers s and m have a place in the
        // dump.
        EXPECT_EQ(dump(*engine), kQueryHead + "    select: Column#3 COLUMN a holder=#2\n") << kind;
        pANTLR3_BASE_TREE statement = walked.tree();
        // The runtime gathers several top-level nodes under a nil node, while a single one may be
        // the root itself. Both forms are accepted, so that the child positions below count from
        // the statement.
        if (statement->isNilNode(statement))
            statement = static_cast<pANTLR3_BASE_TREE>(statement->getChild(statement, 0));
        // Guards the fixed positions: parts 1 and 2 are the name and the qualifiers only while all
        // four children are there.
        ASSERT_EQ(statement->getChildCount(statement), 4u) << kind;
        for (ANTLR3_UINT32 part : {1u, 2u}) {
            auto *names = static_cast<pANTLR3_BASE_TREE>(statement->getChild(statement, part));
            // Without this a node that had lost its leaves would pass, since the loop below would
            // have nothing to check.
            ASSERT_GT(names->getChildCount(names), 0u) << kind;
            for (ANTLR3_UINT32 i = 0; i < names->getChildCount(names); ++i) {
                auto *leaf = static_cast<pANTLR3_BASE_TREE>(names->getChild(names, i));
                EXPECT_EQ(leaf->u, nullptr) << kind << " part " << part << " leaf " << i;
            }
        }
    }
}

// An expression scope whose EXPRESSION node breaks off after it is linked to nothing, yet stays among the
// select scope's child scopes: the scope search at a caret inside it meets a live scope, which goes with
// the parse.
TEST(SQLiteWalkerOwnership, AScopeLeftUnlinkedIsFoundAndLivesAsLongAsTheParse)
{
    auto engine = sqliteEngine();
    // KEY_INTO stands where the alias would be, after the SCOPE has been read: the expression's
    // scope [12..14] exists by then, but the item is not finished.
    Walked walked(queryOf("(EXPRESSION INTEGER:1 SCOPE[12..14] KEY_INTO)"), engine.get());
    // Only a lower bound: the test is about the scope that remains, not about how many errors the
    // recovery counts.
    EXPECT_GE(walked.errors(), 1u);
    ASSERT_EQ(engine->getStmts().size(), 1u);
    auto *query = static_cast<SelectStmt *>(engine->getStmts()[0]);
    ASSERT_TRUE(query->getSelectObjects() && query->getSelectObjects()->size() == 1);
    const auto *member = static_cast<const SelectStmt *>((*query->getSelectObjects())[0]);
    // The select list is null, not empty as with the ORDER BY above: no item was finished, so no
    // list was made.
    EXPECT_EQ(member->getSelectObjects(), nullptr) << "the expression reached no list";
    // Position 13 lies inside both the query's [10..20] and the expression's [12..14]; the search
    // has to return the inner one.
    CodeScope *found = query->findScope(13, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isClassType(ClassTypeExprInfo));
    EXPECT_EQ(found->beginPos, 12u);
    EXPECT_EQ(found->endPos, 14u);
    // The link upwards is intact although the member has no list that leads down to the
    // expression, so code that climbs from the found scope still arrives at the query.
    EXPECT_EQ(found->getHolder(), member);
}

// The script breaks off in different places on purpose: after a comma, after an operator, at an ON
// and a WHERE without condition, inside an unclosed IN, and behind four open parentheses at the
// very end. Each leaves a different set of half-built objects to be released.
TEST(SQLiteWalkerOwnership, ManyParseAndWalkCyclesOnOneEngine)
{
    // Every kind of object and every unit the walk keeps nowhere, also after errors; joins inside a
    // sub-query of a WHERE condition, which the expression predicates try first. The sanitizer builds
    // report what leaks or is used after its release.
    const std::string script =
        "SELECT DISTINCT t.a, s.t.* x, (SELECT 1 FROM u) m, count(*) c, 'p' 'q', -a, main.t.c + 1 AS d "
        "FROM main.t t, (SELECT b FROM u NATURAL LEFT OUTER JOIN v) s JOIN w ON s.b = w.b, (a JOIN b USING (k)) j "
        "WHERE a IN (1, 2) AND EXISTS (SELECT 1 FROM u JOIN v ON u.x = v.y LEFT JOIN w USING (z)) "
        "GROUP BY a, b + 1 HAVING count(*) > 1 ORDER BY a DESC, b COLLATE nocase LIMIT 5, 10;\n"
        "SELECT a, FROM t GROUP;\n"
        "SELECT t.a + FROM (t JOIN u ON) w WHERE;\n"
        "SELECT * FROM t WHERE a IN (SELECT y FROM u JOIN v\n;"
        "(SELECT a FROM t) UNION SELECT b FROM u INTERSECT SELECT ((((c";
    auto engine = sqliteEngine();
    // Cycles that produce nothing would be steady too, so the returned count also has a floor.
    EXPECT_GE(korvane::test::grammar::expectSteadyModel(korvane::test::sqlite::vocabulary(), *engine, script),
              4u);
}

TEST(SQLiteWalkerStatements, NothingIsPrinted)
{
    // The ANTLR C runtime reports recognition errors on stderr unless its display function is
    // replaced, so a walk over a broken tree is the case that would show a reporter left at its
    // default.
    korvane::test::grammar::expectBrokenWalkIsSilent(korvane::test::sqlite::vocabulary(), sqliteGrammar(),
                                                     [] { return sqliteEngine(); });
}

// What the scopes answer the engine: a compound query shows its first member's columns, and a caret
// inside a sub-query's parentheses finds the sub-query.
TEST(SQLiteWalkerModel, CompoundQueriesAndSubQueriesAsTheEngineReadsThem)
{
    korvane::test::grammar::expectCompoundShowsFirstMember([] { return sqliteEngine(); });
    // A row holds the text, the spot where the caret stands, and the text at which the found scope
    // begins and ends. In IN (1, 2) a caret at the comma finds the whole list 1, 2, while a caret
    // at the 2 finds that element alone. On the opening parenthesis of a sub-query the scope
    // includes the parentheses; on its first word it runs from SELECT to the end of FROM.
    korvane::test::grammar::expectScopesFound(
        [] { return sqliteEngine(); },
        {
            {"SELECT * FROM (SELECT a FROM t) AS s", "(SELECT", "(", ")"},
            {"SELECT * FROM (SELECT a FROM t) AS s", "SELECT a", "SELECT a", "FROM t"},
            {"SELECT (SELECT b FROM u) x FROM t", "(SELECT", "(", ")"},
            {"SELECT * FROM t WHERE a IN (1, 2)", ", 2", "1, 2", "1, 2"},
            {"SELECT * FROM t WHERE a IN (1, 2)", "2)", "2", "2"},
            {"SELECT * FROM t WHERE a IN (SELECT b FROM u) AND c = 1", "b FROM", "SELECT b", "FROM u"},
        });
}

// Sub-queries nested behind operators: each level's predicates look over the levels inside it, which
// they walk once in all, so forty levels walk as fast as four, each level a scope inside the one before.
TEST(SQLiteWalkerModel, SubQueriesNestedBehindOperatorsWalkOnce)
{
    // If every level were walked once by a predicate and once for real with nothing remembered,
    // the work would double per level: 16 walks of the innermost query for four levels, about 1.1
    // trillion for forty. A lost memory of earlier tries would show here as a test that doesn't
    // finish.
    korvane::test::grammar::expectNestedBehindOperatorsWalked([] { return sqliteEngine(); });
}

// The text alone is parsed up to its NUL; with a length, only that many characters are seen.
TEST(SQLiteFrontEnd, ATextAloneAndWithItsLengthBuildTheSameModel)
{
    const std::string text = "SELECT a, t.b FROM t JOIN u ON t.x = u.x; SELECT c FROM v";
    auto alone = sqliteEngine();
    // A second engine, so that the two models exist side by side and neither parse can affect the
    // other's result.
    auto counted = sqliteEngine();
    ASSERT_TRUE(alone->parse(text.c_str()));
    ASSERT_TRUE(counted->parse(text.c_str(), text.size()));
    EXPECT_EQ(alone->getStmts().size(), 2u);
    EXPECT_EQ(dump(*alone), dump(*counted));

    // The index of the first semicolon is also the length of the first statement without it. The
    // text goes on after that point with no NUL, so a parse that ignored the length would find the
    // second statement too.
    const size_t first = text.find(';');
    ASSERT_TRUE(counted->parse(text.c_str(), first));
    // The same engine held two statements from the parse before: a count of 1 shows both that the
    // length was respected and that the new parse replaced the old model.
    EXPECT_EQ(counted->getStmts().size(), 1u);
    // The start position is the address of the caller's own text, so the string must stay in place
    // and unchanged as long as positions are measured from it.
    EXPECT_EQ(counted->getStreamStartingPos(), reinterpret_cast<uint64_t>(text.c_str()));
}
