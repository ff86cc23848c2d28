// The SQL Server tree walker: the code model of the parser's trees (tests/data/sqlparser/mssql/model-*.txt),
// trees built by hand for what the parser never builds, rules walked alone, the statement loop and its
// errors, the units whose nodes lead back to them, and many parse-and-walk cycles on one engine.
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "SQLParser/KParser.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/MSSQL/MSSQLGrammar.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"
#include "tests/SQLParser/support/ModelDump.h"
#include "tests/SQLParser/support/WalkerRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SQLParser/MSSQL/MSSQLWalker.h"

// Defined by the generated recognizers (the walker compiled as C++, the parser as C).
extern pANTLR3_UINT8 MSSQLWalkerTokenNames[];
// The linkage has to match the C definition: declared as a C++ variable, the name may not link on
// compilers that decorate the names of variables.
extern "C" pANTLR3_UINT8 MSSQLParserTokenNames[];

using korvane::test::grammar::columnOf;
using korvane::test::grammar::queryOf;
using korvane::test::grammar::tableOf;
using korvane::test::grammar::TreeRow;

namespace {

// Every engine in these tests comes from here. Versions are plain integers, with 100000 standing
// for 10.0, the default; the cycle test asks for 90000 instead.
std::unique_ptr<KParser> mssqlEngine(int version = 100000)
{
    // Installing comes before the engine is made and is repeated on each call, so a test can run
    // alone or in any order without relying on another test to have installed the grammar.
    installMSSQLGrammar();
    return korvane::test::grammar::engineOf(ConnTypeMSSQL, version);
}

// The text form of everything the last parse left in the engine. It is taken the same way after a
// failed parse, so broken input can be compared as well.
std::string dump(const KParser &engine)
{
    return korvane::test::grammar::modelDump(korvane::test::mssql::vocabulary(), engine);
}

using Walked = korvane::test::grammar::DialectWalked<korvane::test::mssql::vocabulary, mssqlGrammar>;

// Holds the lines for the collected statement #1 and its block #2, both with the range 10 to 20,
// so the first object a simple case adds is #3. A reference binds to the shared string without
// reading it, so it does not depend on which of the two is initialised first.
const std::string &kQueryHead = korvane::test::grammar::kQueryModelHead;
// The same with a FROM range of 12 to 20.
const std::string kFromHead = "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
                              "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n";

// Each row holds a label, a tree, the expected model and the expected error count. In a tree,
// parentheses enclose a node and its children, TOKEN:text gives a leaf its text and [a..b] its
// positions. The model numbers an object at its first mention, and a scope list is printed on its
// owner's line: a WHERE listed as scopes=#3 therefore gets its number before the column printed
// above it, which is #4.
void expectTrees(const std::vector<TreeRow> &rows)
{
    // The lambda is needed because a default argument is lost through a function pointer:
    // mssqlEngine passed by name would still want its version.
    korvane::test::grammar::expectWalkedTrees(
        korvane::test::mssql::vocabulary(), mssqlGrammar(), [] { return mssqlEngine(); }, rows);
}

} // namespace

// The walker is generated apart from the parser but reads node types the parser wrote as numbers.
// If the two vocabularies drifted apart, a node would be taken for another token without any build
// error, so both name tables go to the check.
TEST(MSSQLWalkerSetUp, SharesTheParsersVocabularyAndNamesItsGrammar)
{
    korvane::test::grammar::expectWalkerSetUp(
        korvane::test::mssql::vocabulary(), mssqlGrammar(), [] { return mssqlEngine(); },
        MSSQLWalkerTokenNames, MSSQLParserTokenNames, 186, MSSQLWalkerNew, "MSSQLWalker.g");
}

// The parameter is the name of one model file, so each file runs and fails as a test of its own.
// The fixture itself holds no state.
class MSSQLWalkerRows : public ::testing::TestWithParam<const char *>
{
};

// "@VERSION ..." rows parse at that server version, the others at 10.0.
TEST_P(MSSQLWalkerRows, TextsWalkToTheirModels)
{
    // The engine lives outside the lambda because the lambda hands out only a raw pointer. That
    // pointer stays valid until the next row assigns a new engine, which destroys the one before
    // it.
    std::unique_ptr<KParser> engine;
    korvane::test::grammar::expectParsedModels(
        korvane::test::mssql::vocabulary(), "mssql", GetParam(), [&](const std::string &name) {
            // Searching backwards from position 0 can match only at the very start, so an @
            // further along in a row's name does not count. std::stoi stops at the first character
            // that is no digit: "@90000 some text" gives 90000. A row that begins with @ but has
            // no number after it throws.
            engine = mssqlEngine(name.rfind('@', 0) == 0 ? std::stoi(name.substr(1)) : 100000);
            return engine.get();
        });
}

// The files are not searched for: a new model file is run only once its name is added to this
// list. String literals live for the whole program, so the parameters can stay bare pointers.
INSTANTIATE_TEST_SUITE_P(Files, MSSQLWalkerRows,
                         ::testing::Values("model-statements.txt", "model-select.txt",
                                           "model-select-list.txt", "model-from.txt", "model-row-sets.txt",
                                           "model-expressions.txt", "model-calls-case.txt",
                                           "model-clauses.txt", "model-derived.txt", "model-pivot.txt",
                                           "model-blocks.txt", "model-routines.txt",
                                           "model-triggers-views.txt", "model-changes.txt",
                                           "model-merge-output.txt"));

// The statement loop: statements in order, nodes after the last one left alone, no statement at all
// when the tree does not begin with one, and a statement that breaks off inside still handed over.
TEST(MSSQLWalkerStatements, TheLoopTakesStatementStartsOnly)
{
    // The same SCOPE node gives no error after a statement and one error in front: in the first
    // row the loop simply stops and column b is never seen, in the second nothing has been matched
    // yet. In the third row KEY_INTO cannot stand in a select list, so b is lost, a is kept, and
    // the numbering runs on into the next statement, which begins at #4.
    expectTrees({
        {"a node outside the dispatch after a first statement ends the walk",
         queryOf(columnOf("a")) + " SCOPE " + queryOf(columnOf("b")),
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n", 0},
        {"the same node first: no statement at all", "SCOPE " + queryOf(columnOf("a")), "", 1},
        {"a select list that breaks off keeps what was built, and the next statement is walked",
         queryOf(columnOf("a") + " KEY_INTO " + columnOf("b")) + " " + queryOf(columnOf("c")),
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n"
                      "Select#4 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#5 holder=-\n"
                      "  select: Select#5 SELECT_STATEMENT block [10..20] holder=#4\n"
                      "    select: Column#6 COLUMN c holder=#5\n",
         3},
    });
}

// Names, qualifiers and aliases as the parser never writes them.
TEST(MSSQLWalkerNames, LeavesThatNameAndAlias)
{
    // Builds a query of a single column from its three parts, so that a row can spoil one part and
    // leave the other two valid.
    const auto column = [](const std::string &name, const std::string &parents, const std::string &alias) {
        // The name leaf is wrapped here, but the qualifier and alias arrive as whole nodes: a
        // PARENT or ALIAS without children stands for a column that has none.
        return queryOf("(COLUMN (NAME " + name + ") " + parents + " " + alias + ")");
    };
    // The last two rows differ in what survives. Without a valid name there is no column at all
    // and the model is the bare head; with a valid name and a bad alias the column stays and only
    // the alias is missing.
    expectTrees({
        {"every keyword of the name words is a name",
         queryOf("(COLUMN (NAME KEY_APPLY:apply) PARENT ALIAS) (COLUMN (NAME KEY_EXTERNAL:external) PARENT "
                 "(ALIAS KEY_CATCH:catch)) (COLUMN (NAME KEY_RETURNS:returns) (PARENT KEY_AFTER:after "
                 "KEY_INSTEAD:instead KEY_REPEATABLE:repeatable KEY_TRY:try) ALIAS)"),
         kQueryHead +
             "    select: Column#3 COLUMN apply holder=#2\n"
             "    select: Column#4 COLUMN external alias=catch holder=#2\n"
             "    select: Column#5 COLUMN returns parents=[after,instead,repeatable,try] holder=#2\n",
         0},
        {"a string is no name", column("STRING:'s'", "PARENT", "ALIAS"), kQueryHead, 2},
        {"a reserved word is no alias", column("IDENT:c", "PARENT", "(ALIAS RESERVED:print)"),
         kQueryHead + "    select: Column#3 COLUMN c holder=#2\n", 1},
    });
}

// Queries, select lists and FROM clauses of shapes the parser never builds.
TEST(MSSQLWalkerTrees, QueriesAndListsOfOddShapes)
{
    // One table under a FROM node placed at 12 to 20, the range that kFromHead expects as
    // from[12..20].
    const std::string from = "(KEY_FROM[12..20] " + tableOf("t") + ")";
    // An error count of 0 says that the walker accepts the odd shape, not merely that it recovers
    // from it. For joins, compare the ranges: a comma list shows on[none..none], while a KEY_JOIN
    // without a condition shows on[none..open]. An operand that is missing or lost prints as null,
    // and the join object itself is still built, as in the LEFT before INNER row with its 2
    // errors.
    expectTrees({
        {"a member with WHERE but no FROM keeps its WHERE",
         queryOf(columnOf("a"), "(KEY_WHERE INTEGER:1 SCOPE[15..15])"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
         "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n"
         "    select: Column#4 COLUMN a holder=#2\n"
         "    where: Expr#3 [15..15] holder=#2\n",
         0},
        {"a collected statement of its range alone", "(COLLECTED_SELECT_STATEMENT SCOPE[10..20])",
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] holder=-\n", 0},
        {"an empty WITH builds nothing",
         "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] KEY_WITH (SELECT_STATEMENT SCOPE[10..20] (KEY_SELECT " +
             columnOf("a") + ")))",
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n", 0},
        {"an empty INTO", queryOf(columnOf("a"), "(KEY_INTO NAME PARENT) " + from),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
         "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
         "    select: Column#3 COLUMN a holder=#2\n    from: Table#4 TABLE t holder=#2\n",
         0},
        {"an empty select list",
         "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] KEY_SELECT " + from +
             "))",
         kFromHead + "    from: Table#3 TABLE t holder=#2\n", 0},
        {"an empty column list under a table's alias is an error of its own",
         queryOf(columnOf("a"),
                 "(KEY_FROM[12..20] (SUBQUERY LPAREN (NAME) RPAREN (ALIAS IDENT:d COLUMN_LIST)))"),
         kFromHead + "    select: Column#3 COLUMN a holder=#2\n", 1},
        {"a comma list of one element: a join with a left operand only",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (COMMA " + tableOf("t") + "))"),
         kFromHead +
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 COMMA on[none..none] holder=#2\n      left: Table#5 TABLE t holder=#4\n"
             "      right: null\n",
         0},
        {"a comma list whose first element gave nothing: the second is the first operand",
         queryOf(columnOf("a"),
                 "(KEY_FROM[12..20] (COMMA (SUBQUERY LPAREN NAME RPAREN ALIAS) " + tableOf("t") + "))"),
         kFromHead +
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 COMMA on[none..none] holder=#2\n      left: Table#5 TABLE t holder=#4\n"
             "      right: null\n",
         0},
        {"a derived table holding an INSERT: the INSERT's scope (the hand-built parentheses carry no positions)",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (SUBQUERY LPAREN (NAME (KEY_INSERT (KEY_INTO " +
                                    tableOf("u") + "))) RPAREN (ALIAS IDENT:d)))"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
         "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1 from[12..20]\n"
         "    select: Column#4 COLUMN a holder=#2\n"
         "    from: Select#3 KEY_INSERT block [none..none] holder=#2 alias=d\n"
         "      from: Table#5 TABLE u holder=#3\n",
         0},
        {"a DELETE without children: a scope with nothing attached", "KEY_DELETE",
         "Select#1 KEY_DELETE block [none..none] holder=-\n", 0},
        {"a JOIN without children: nothing but its positions",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] KEY_JOIN)"),
         kFromHead +
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n      left: null\n      right: null\n",
         0},
        {"a join without keywords has no kinds",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (KEY_JOIN " + tableOf("t") + " " + tableOf("u") + "))"),
         kFromHead +
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n      left: Table#5 TABLE t holder=#4\n"
             "      right: Table#6 TABLE u holder=#4\n",
         0},
        {"LEFT before INNER: LEFT's kind, and the operands after the stray keyword lost",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (KEY_JOIN KEY_LEFT KEY_INNER " + tableOf("t") + " " +
                                    tableOf("u") + "))"),
         kFromHead +
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 KEY_JOIN kinds={3} on[none..open] holder=#2\n      left: null\n      right: null\n",
         2},
        {"a bare FROM before WHERE keeps its range", queryOf(columnOf("a"), "KEY_FROM[12..20] KEY_WHERE"),
         kFromHead + "    select: Column#3 COLUMN a holder=#2\n", 0},
        {"a bare APPLY after a parenthesised list is its alias",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] LPAREN " + tableOf("t") + " RPAREN KEY_APPLY:apply)"),
         kFromHead +
             "    select: Column#3 COLUMN a holder=#2\n    from: Table#4 TABLE t alias=apply{holder=-} holder=#2\n",
         0},
        {"an empty VALUES list and an empty ALIAS: the row set without alias",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (TABLE SCOPE[13..19] KEY_VALUES ALIAS))"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
         "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1 from[12..20]\n"
         "    select: Column#4 COLUMN a holder=#2\n"
         "    from: Select#3 TABLE block [13..19] holder=#2\n",
         1},
    });
}

namespace {

// One rule of the walker called alone on a hand-built tree, with a walk state of its own.
class RuleWalk
{
public:
    // Each member is built from the one before it: the tree from the engine, the node stream from
    // the tree, the walker from the stream. The 16 is only ANTLR's size hint for the stream, not a
    // limit on the tree.
    explicit RuleWalk(const std::string &written)
        : engine(mssqlEngine()), walked(written, engine.get()),
          nodes(antlr3CommonTreeNodeStreamNewTree(walked.tree(), 16)), walker(MSSQLWalkerNew(nodes))
    {
        // The rules record the units they make in this state, and the tests read its made list
        // afterwards. A rule called directly depends on the state being set here before the call.
        walker->walkState = new WalkState;
    }
    // The body ends the three objects held by raw pointer; the tree and then the engine follow by
    // themselves, as members are destroyed in reverse order of declaration. The node stream is
    // thus gone before the tree it reads.
    ~RuleWalk()
    {
        // This has to come first, since the pointer to the state is stored inside the walker and
        // cannot be read once the walker is freed.
        delete walker->walkState;
        // The walker reads from the node stream, so it goes before the stream does.
        walker->free(walker);
        nodes->free(nodes);
    }
    // A copy would share the raw pointers, and both destructors would free the same walker, stream
    // and state.
    RuleWalk(const RuleWalk &) = delete;
    RuleWalk &operator=(const RuleWalk &) = delete;

    // Children count from 0. The runtime's getChild returns an untyped pointer, hence the cast.
    pANTLR3_BASE_TREE child(ANTLR3_UINT32 i) const
    {
        return static_cast<pANTLR3_BASE_TREE>(walked.tree()->getChild(walked.tree(), i));
    }
    // The recognizer's running count, so it means something only after the rule under test has
    // been called.
    unsigned errors() const { return walker->pTreeParser->rec->state->errorCount; }

    // The order of these four members is part of the constructor's logic: C++ initialises them as
    // declared here, whatever order the initialiser list is written in. Moving one above a member
    // it is built from would make it read an uninitialised value.
    std::unique_ptr<KParser> engine;
    Walked walked;
    pANTLR3_COMMON_TREE_NODE_STREAM nodes;
    pMSSQLWalker walker;
};

// Gives "-" for a null unit and for a unit without text, because building a std::string from a
// null pointer is undefined. A failed comparison then prints something readable instead of
// crashing.
std::string unitText(const CodeUnit *unit)
{
    return unit && unit->getText() ? unit->getText() : "-";
}

} // namespace

// The consumed columns of a pivot: the bare names in order for the caller; the qualifier's unit is gone
// and its leaf no longer leads to it.
TEST(MSSQLWalkerRules, AShadowedColumnListKeepsBareNames)
{
    // The first column carries a qualifier, the second an empty PARENT, so one call covers both
    // the path that has something to release and the path that has nothing.
    RuleWalk walk("(COLUMN_LIST (COLUMN (NAME IDENT:a) (PARENT IDENT:s)) (COLUMN (NAME IDENT:b) PARENT))");
    WalkUnitList names;
    // Rules are function pointers stored in the walker and take that same walker as their first
    // argument.
    walk.walker->shadowed_column_list(walk.walker, &names);
    EXPECT_EQ(walk.errors(), 0u);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(unitText(names[0]), "a");
    EXPECT_EQ(unitText(names[1]), "b");
    // No object has taken the name: it is handed to the caller bare, not attached to a column.
    EXPECT_EQ(names[0]->getHolder(), nullptr);
    // The children of a COLUMN are NAME at 0 and PARENT at 1, so the leaf s is child 0 of child 1.
    pANTLR3_BASE_TREE parent = static_cast<pANTLR3_BASE_TREE>(walk.child(0)->getChild(walk.child(0), 1));
    pANTLR3_BASE_TREE s = static_cast<pANTLR3_BASE_TREE>(parent->getChild(parent, 0));
    // The field u is the way from a leaf to the unit made from it. If it were not reset when the
    // qualifier is released, it would point at freed memory.
    EXPECT_EQ(s->u, nullptr);
    // The names belong to this test now, but the walk state has to give each one up before it is
    // deleted, so that it does not keep a pointer to a unit that is gone.
    for (CodeUnit *unit : names)
        delete walkers::claim(walk.walker->walkState, unit);
}

// A column alias list builds columns only under exactly a select scope or exactly a table reference.
TEST(MSSQLWalkerRules, AColumnAliasListUnderOtherHolders)
{
    {
        // An expression is neither of the two accepted holders. Both names still match without an
        // error, yet no column is attached, and the two units remain in the made list.
        RuleWalk walk("(COLUMN_LIST IDENT:a IDENT:b)");
        ExprInfo expr(nullptr, nullptr);
        walk.walker->column_alias_list(walk.walker, &expr);
        EXPECT_EQ(walk.errors(), 0u);
        EXPECT_EQ(expr.getExprObjects(), nullptr);
        EXPECT_EQ(walk.walker->walkState->made.size(), 2u) << "the names stay the walk's";
    }
    {
        // A null holder is allowed and behaves the same: the list is matched, its one name is
        // made, and nothing is built from it.
        RuleWalk walk("(COLUMN_LIST IDENT:a)");
        walk.walker->column_alias_list(walk.walker, nullptr);
        EXPECT_EQ(walk.walker->walkState->made.size(), 1u);
    }
    {
        RuleWalk walk("(COLUMN_LIST IDENT:a IDENT:b)");
        // Declared after the walk, so it is destroyed before it, while the tree and the engine
        // still exist.
        SelectStmt stmt(nullptr, nullptr, false);
        walk.walker->column_alias_list(walk.walker, &stmt);
        // An ASSERT rather than an EXPECT, because the next check indexes the list and would fail
        // badly on a missing or shorter one.
        ASSERT_TRUE(stmt.getColumnAliasList() && stmt.getColumnAliasList()->size() == 2);
        // The listed word becomes the alias of the new column, not its name. Looking at the second
        // entry also pins the order.
        EXPECT_STREQ(static_cast<CodeObj *>((*stmt.getColumnAliasList())[1])->getAliasText(), "b");
        // An empty list shows that both units have passed from the walk to the columns. A unit
        // left here would have two owners.
        EXPECT_TRUE(walk.walker->walkState->made.empty());
    }
    {
        // A COLUMN_LIST without children is an error even under an accepted holder, and the
        // table's column list stays null instead of becoming an empty list.
        RuleWalk walk("COLUMN_LIST");
        TableInfo table(nullptr, nullptr, nullptr, nullptr, nullptr);
        walk.walker->column_alias_list(walk.walker, &table);
        EXPECT_EQ(walk.errors(), 1u) << "a list without names";
        EXPECT_EQ(table.getColumns(), nullptr);
    }
}

// While a predicate tries them, the name rules match and make nothing.
TEST(MSSQLWalkerRules, NothingIsMadeWhileBacktracking)
{
    // Captureless lambdas convert to plain function pointers, so each row can name its own rule
    // and keep its check for a null result beside the tree.
    const struct
    {
        const char *tree;
        bool (*walk)(pMSSQLWalker);
    } rows[] = {
        {"IDENT:a", [](pMSSQLWalker w) { return w->identifier(w) == nullptr; }},
        {"IDENT:a", [](pMSSQLWalker w) { return w->name(w) == nullptr; }},
        {"STRING:'a'", [](pMSSQLWalker w) { return w->alias(w) == nullptr; }},
        {"(PARENT IDENT:a IDENT:b)",
         [](pMSSQLWalker w) {
             // The stream presents this tree as PARENT, DOWN, a, b, UP. Two steps skip the node
             // and the DOWN marker, so that the rule starts at the first name.
             w->pTreeParser->ctnstream->tnstream->istream->consume(
                 w->pTreeParser->ctnstream->tnstream->istream);
             w->pTreeParser->ctnstream->tnstream->istream->consume(
                 w->pTreeParser->ctnstream->tnstream->istream);
             return w->parent(w) == nullptr;
         }},
    };
    for (const auto &row : rows) {
        // A new walk for each row, since a rule moves the stream and may change the recognizer's
        // state.
        RuleWalk walk(row.tree);
        // A count above zero is how ANTLR marks a running predicate. Generated code still matches
        // tokens then, but skips the actions guarded by it, and those are what would make units.
        walk.walker->pTreeParser->rec->state->backtracking = 1;
        EXPECT_TRUE(row.walk(walk.walker)) << row.tree;
        // During backtracking a mismatch sets this flag instead of reporting an error. Without the
        // check, a rule that did not match at all would also return null, make nothing and pass.
        EXPECT_FALSE(walk.walker->pTreeParser->rec->state->failed) << row.tree;
        EXPECT_TRUE(walk.walker->walkState->made.empty()) << row.tree;
    }
}

// Qualifier lists the walk does not keep (the INTO target's, a column's that broke off) are released at
// once: their leaves no longer lead to them, and every unit a leaf still leads to is alive and stands on
// that leaf, as completion reads it. The sanitizer builds catch a leaf that leads to a freed unit.
TEST(MSSQLWalkerOwnership, LeavesLeadOnlyToLiveUnits)
{
    // The braces name the identifiers whose units must be released. The third row expects none,
    // because there the qualifiers go to the columns and tables that keep them; in the fourth, a.b
    // stands inside an expression, which keeps no column, so a and b are released.
    korvane::test::grammar::expectReleasedLeaves(
        [] { return mssqlEngine(); }, IDENT,
        {
            {"SELECT a INTO archive.newt FROM t", {"archive"}},
            {"SELECT a INTO db.archive.newt FROM s.t x", {"db", "archive"}},
            {"SELECT t.c, s.t.d AS x FROM s.t, OPENXML(1, 'r') WITH (p int) o", {}},
            {"SELECT a.b.c + f(x) FROM t", {"a", "b"}},
            {"SELECT s.t.f(1)", {"s", "t"}},
            {"SELECT * FROM t PIVOT (MAX(v) FOR t.c IN (x)) p", {"c", "t", "v"}},
            {"SELECT * FROM u UNPIVOT (v FOR q IN (q1, q2)) w", {"q1", "q2"}},
            {"CREATE TRIGGER trg ON dbo.t AFTER INSERT AS SELECT 1", {"dbo", "t"}},
        });
}

// What the scopes answer the engine at a caret: a common table expression, a select-list sub-query and
// a derived table by their parentheses, a VALUES row, a WHEN branch, a condition and an argument by their
// own ranges.
TEST(MSSQLWalkerModel, ScopesAreFoundByTheirRanges)
{
    // Each row holds a text, the place of the caret, and the pieces at which the found scope
    // begins and ends. The innermost scope wins: in (3, 4) a caret at the comma lies between the
    // elements and finds the whole row "3, 4", while a caret at the 4 finds that element alone. At
    // the comma between the two rows it finds the entire row set, up to the end of its alias list.
    korvane::test::grammar::expectScopesFound(
        [] { return mssqlEngine(); },
        {
            {"WITH c AS (SELECT a FROM t) SELECT * FROM c", "(SELECT", "(", ")"},
            {"WITH c AS (SELECT a FROM t) SELECT * FROM c", "a FROM", "SELECT a", "FROM t"},
            {"SELECT (SELECT b FROM u) x FROM t", "(SELECT", "(", ")"},
            {"SELECT * FROM (VALUES (1, 2), (3, 4)) v (a, b)", ", 4", "3, 4", "3, 4"},
            {"SELECT * FROM (VALUES (1, 2), (3, 4)) v (a, b)", "4)", "4", "4"},
            {"SELECT * FROM (VALUES (1, 2), (3, 4)) v (a, b)", ", (3", "(VALUES", "(a, b)"},
            {"SELECT * FROM (SELECT a FROM t) d, u", "(SELECT", "(", ")"},
            {"SELECT CASE WHEN a = 1 THEN b END FROM t", "WHEN", "WHEN", "THEN b"},
            {"SELECT CASE WHEN a = 1 THEN b END FROM t", "= 1", "a = 1", "a = 1"},
            {"SELECT f(1, x + 2) FROM t", "+ 2", "x + 2", "x + 2"},
        });
}

// Faults that a single parse hides, such as state carried over, units released twice or never,
// should show up here as a changed model or under a sanitizer.
TEST(MSSQLWalkerOwnership, ManyParseAndWalkCyclesOnOneEngine)
{
    // Every kind of object and every unit the walk keeps nowhere (common table expressions' column
    // names, INTO targets), also after errors; joins and APPLY inside sub-queries of conditions and
    // derived tables.
    const std::string script =
        "WITH c (x, y) AS (SELECT a, b FROM t) SELECT DISTINCT TOP (5) PERCENT t.a, s.t.* , (SELECT 1 FROM u) m "
        "INTO archive.newt FROM db.dbo.t t, (SELECT b FROM u LEFT OUTER JOIN v ON u.k = v.k) s "
        "CROSS APPLY (SELECT w.z FROM w FULL JOIN q ON 1 = 1) j, OPENXML(1, 'r') WITH (p int) o, "
        "(VALUES (1, 2), (3, 4)) v (a, b) WHERE a IN (SELECT y FROM u JOIN v ON x = y) ORDER BY a;\n"
        "SELECT a, FROM t JOIN;\n"
        "SELECT t.a INTO FROM (t JOIN u ON) w WHERE;\n"
        "WITH c AS (SELECT FROM) SELECT * FROM (VALUES (1) v;\n"
        "(SELECT a FROM t) UNION SELECT b FROM u INTERSECT SELECT ((((c";
    // Expressions, calls, CASE, clauses and pivots, also broken off.
    const std::string expressions =
        "SELECT CASE WHEN a.b.c = 1 THEN f(x, (SELECT y FROM z)) END, dbo.g(1) total FROM t CROSS APPLY h(t.a) w "
        "(c1) WHERE x IN (SELECT * FROM (SELECT a, b FROM u) s PIVOT (SUM(b) FOR s.c IN (x, y)) p) GROUP BY a HAVING "
        "COUNT(*) > 1 ORDER BY 1 DESC;\n"
        "SELECT * FROM v UNPIVOT (q FOR r IN (r1, r2)) u, (SELECT a FROM t) s PIVOT (SUM(b) FOR c IN (x";
    // Stored programs and blocks, with a parameter list cut off at the end of the text and a bare RETURNS.
    const std::vector<std::string> texts = {
        script,
        expressions,
        "CREATE FUNCTION f (@x INT) RETURNS",
        "BEGIN TRY DECLARE @a INT, c CURSOR FOR SELECT a FROM t END TRY BEGIN CATCH IF @a = 1 RETURN ELSE "
        "WHILE 1 = 1 SET @a = (SELECT 1) END CATCH",
        "CREATE PROCEDURE dbo.p @a INT = 1 OUTPUT, @b VARCH",
        "CREATE PROCEDURE p (@a",
    };
    // One engine serves all texts and cycles, so every parse starts from what the previous text,
    // often a broken one, left behind.
    auto engine = mssqlEngine(90000);
    // One model for each text, filled in the first cycle and compared in the last.
    std::vector<std::string> first(texts.size());
    for (int cycle = 0; cycle < 1000; ++cycle) {
        for (size_t i = 0; i < texts.size(); ++i) {
            // The result is not asserted, as some of the texts are broken on purpose. It goes into
            // the compared string instead, so a text that changes from parsed to failed is
            // noticed.
            const bool parsed = engine->parse(texts[i].c_str(), texts[i].size());
            // The dump is made in every cycle although only two are compared: it reads the whole
            // model each time, so a stale pointer is touched soon after it arises.
            const std::string model = (parsed ? "parsed\n" : "no tree\n") + dump(*engine);
            if (cycle == 0) {
                first[i] = model;
                // Holds for the broken texts too: each must still give at least one statement.
                EXPECT_FALSE(engine->getStmts().empty()) << texts[i];
            } else if (cycle == 999) {
                // Equal text after a thousand cycles also shows that statements do not pile up
                // from one parse to the next, as the dump would then have grown.
                EXPECT_EQ(model, first[i]) << texts[i];
            }
        }
    }
}

// ANTLR's C runtime prints recognition errors to stderr by default. Within this engine errors are
// counted, and a broken walk must leave the output alone.
TEST(MSSQLWalkerStatements, NothingIsPrinted)
{
    korvane::test::grammar::expectBrokenWalkIsSilent(korvane::test::mssql::vocabulary(), mssqlGrammar(),
                                                     [] { return mssqlEngine(); });
}

// Expressions, calls, CASE and clauses of shapes the parser never builds.
TEST(MSSQLWalkerTrees, ExpressionsOfOddShapes)
{
    const std::string from = "(KEY_FROM[12..20] " + tableOf("t") + ")";
    // Wraps a run of elements as the only item of a select list, with no alias. Each run here ends
    // with the SCOPE leaf that gives the whole expression its range: a final SCOPE[11..17] becomes
    // Expr#3 [11..17].
    const auto item = [](const std::string &run) { return queryOf("(EXPRESSION " + run + " ALIAS)"); };
    // In a parenthesised list the SCOPE leaves close from the inside out: after INTEGER:1 the
    // first [16..16] belongs to the element, Expr#5, and the second to the list, Expr#4. An empty
    // pair of parentheses adds no scope. Where no expression comes before the list's own range,
    // the error strikes before the leaf is read, so that scope prints [none..none].
    expectTrees({
        {"the outer-join mark after a name is part of the name; a list after a name is an element of its own",
         item("(NAME IDENT:a) PARENT LPAREN PLUS RPAREN PLUS (NAME IDENT:b) PARENT LPAREN INTEGER:1 "
              "SCOPE[16..16] SCOPE[16..16] RPAREN SCOPE[11..17]"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [11..17] scopes=#4 holder=#2\n      Expr#4 [16..16] scopes=#5 holder=#3\n        Expr#5 [16..16] holder=#4\n",
         0},
        {"a single element is never aliased, even with the mark",
         item("(NAME IDENT:a) PARENT SCOPE[11..11]/1"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [11..11] holder=#2\n",
         0},
        {"an expression without a run makes no scope; its alias stays the walk's",
         queryOf("(EXPRESSION (ALIAS IDENT:x)) " + columnOf("b")),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1\n    select: Column#3 COLUMN b holder=#2\n",
         0},
        {"an operator no element follows, first in a run", item("EQUAL SCOPE[11..11]"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [11..11] holder=#2\n",
         1},
        {"a list with no expression before its range", item("(IN_EXPR_LIST SCOPE[12..14]) SCOPE[11..15]"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [11..15] scopes=#4 holder=#2\n      Expr#4 [none..none] holder=#3\n",
         1},
        {"a call's qualifiers and a variable among them; an empty argument list",
         item("(FUNCTION (NAME IDENT:f) (PARENT IDENT:a IDENT:b VARIABLE:@v)) LPAREN INTEGER:1 SCOPE[13..13] "
              "SCOPE[13..13] RPAREN PLUS (FUNCTION (NAME RESERVED:left) PARENT) LPAREN RPAREN SCOPE[11..19]"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [11..19] scopes=#4 holder=#2\n      Expr#4 [13..13] scopes=#5 holder=#3\n        Expr#5 [13..13] holder=#4\n",
         0},
        {"a CASE without children keeps its range", item("KEY_CASE[11..18] SCOPE[11..18]"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [11..18] scopes=#4 holder=#2\n      Expr#4 [11..18] holder=#3\n",
         0},
        {"a WHEN without THEN",
         item("(KEY_CASE[11..19] (KEY_WHEN[12..15] INTEGER:1 SCOPE[13..13])) SCOPE[11..19]"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [11..19] scopes=#4 holder=#2\n      Expr#4 [11..19] scopes=#5 holder=#3\n        Expr#5 [12..15] scopes=#6 holder=#4\n          Expr#6 [13..13] holder=#5\n",
         0},
        {"a table-valued function named by a reserved word, a variable as its qualifier, no alias node",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (TABLE (FUNCTION (NAME RESERVED:f) (PARENT VARIABLE:@x)) "
                                "LPAREN RPAREN))"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n    from: Table#4 TABLE f parents=[@x] mask=128 holder=#2\n",
         1},
        {"a bare HAVING before GROUP is out of order",
         queryOf(columnOf("a"), from + " KEY_HAVING (KEY_GROUP INTEGER:1 SCOPE[15..15])"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n    from: Table#4 TABLE t holder=#2\n",
         1},
        {"an ORDER BY whose first child begins no expression: an empty list",
         queryOf(columnOf("a"), "(KEY_ORDER KEY_WHEN)"),
         "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1\n    select: Column#3 COLUMN a holder=#2\n",
         1},
    });
}

// Sub-queries nested behind operators: each level's predicates look over the levels inside it, which
// they walk once in all, so forty levels walk as fast as four, each level a scope inside the one before.
TEST(MSSQLWalkerModel, SubQueriesNestedBehindOperatorsWalkOnce)
{
    // If each level walked its inside twice, forty levels would cost about 2 to the 40th, some
    // 10^12 walks. A change that loses the single walk would therefore show as a test that does
    // not finish, not as a wrong model.
    korvane::test::grammar::expectNestedBehindOperatorsWalked([] { return mssqlEngine(); });
}

// IF blocks of shapes the parser never builds: an error in a branch keeps the block when the range leaf
// after it stands or is made up.
TEST(MSSQLWalkerTrees, IfBlocksThatBreakOff)
{
    // A complete branch holding one query, so that in the IF rows the error can come only from
    // what follows it.
    const std::string branch = "(SUB_STATEMENT " + queryOf(columnOf("a")) + ")";
    // The range of a block comes from the SCOPE leaf that follows the IF or WHILE as a sibling,
    // not from a child. Recovery inside a branch must therefore stop short of that leaf, or the
    // block would lose [10..20] and the next statement might be skipped. In the scope list #2 is
    // the condition, which is why the WHILE with its broken branch still shows scopes=#2. Where
    // the leaf is made up, the block reads [none..none] and not the [22..25] of the node that was
    // copied.
    expectTrees({
        {"an error in the ELSE branch",
         "(KEY_IF INTEGER:1 SCOPE[13..13] " + branch + " (SUB_STATEMENT KEY_ELSE KEY_INTO)) SCOPE[10..20]",
         "Block#1 KEY_IF [10..20] scopes=#2,#3 holder=-\n"
         "  stmt: Select#3 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#4 holder=#1\n"
         "    select: Select#4 SELECT_STATEMENT block [10..20] holder=#3\n"
         "      select: Column#5 COLUMN a holder=#4\n",
         1},
        // The made-up leaf is a copy of the node after the IF, with that node's type and positions.
        {"no range leaf after the IF: the repair makes one up, and the block has no range",
         "(KEY_IF INTEGER:1 SCOPE[13..13] " + branch + " SUB_STATEMENT) KEY_INTO[22..25]",
         "Block#1 KEY_IF [none..none] scopes=#2,#3 holder=-\n"
         "  stmt: Select#3 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#4 holder=#1\n"
         "    select: Select#4 SELECT_STATEMENT block [10..20] holder=#3\n"
         "      select: Column#5 COLUMN a holder=#4\n",
         1},
        {"an IF whose branch breaks off: the statement after its range leaf is walked",
         "(KEY_IF INTEGER:1 SCOPE[13..13] " + branch + " (SUB_STATEMENT KEY_ELSE KEY_INTO)) SCOPE[10..20] " +
             queryOf(columnOf("b")),
         "Block#1 KEY_IF [10..20] scopes=#2,#3 holder=-\n"
         "  stmt: Select#3 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#4 holder=#1\n"
         "    select: Select#4 SELECT_STATEMENT block [10..20] holder=#3\n"
         "      select: Column#5 COLUMN a holder=#4\n"
         "Select#6 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#7 holder=-\n"
         "  select: Select#7 SELECT_STATEMENT block [10..20] holder=#6\n"
         "    select: Column#8 COLUMN b holder=#7\n",
         1},
        {"the same after a WHILE",
         "(KEY_WHILE INTEGER:1 SCOPE[13..13] (SUB_STATEMENT KEY_INTO)) SCOPE[10..20] " +
             queryOf(columnOf("b")),
         "Block#1 KEY_WHILE [10..20] scopes=#2 holder=-\n"
         "Select#3 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#4 holder=-\n"
         "  select: Select#4 SELECT_STATEMENT block [10..20] holder=#3\n"
         "    select: Column#5 COLUMN b holder=#4\n",
         1},
        {"a DECLARE without names builds nothing", "KEY_DECLARE " + queryOf(columnOf("a")),
         kQueryHead + "    select: Column#3 COLUMN a holder=#2\n", 0},
    });
}
