// The Oracle tree walker: the code model of the grammar's trees (tests/data/sqlparser/oracle/model.txt),
// the ranges as byte offsets of the text, the statement loop and its errors over trees built by hand,
// ownership of every unit a walk makes, and many parse-and-walk cycles on one engine.
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"
#include "SQLParser/Oracle/OracleGrammar.h"
#include "SQLParser/Oracle/OracleGrammarSupport.h"
#include "tests/SQLParser/Oracle/support/OracleModelDump.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"
#include "tests/SQLParser/support/WalkerRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SQLParser/Oracle/OracleWalker.h"

// Defined by the generated walker (compiled as C++).
extern pANTLR3_UINT8 OracleWalkerTokenNames[];

using korvane::test::oracle::casesFolder;
using korvane::test::oracle::modelDump;
using korvane::test::oracle::readCases;
using korvane::test::oracle::WalkedTree;

namespace {

// Hands the caller a new engine to own. The grammar is installed before each engine is made; the
// tests in this program call this many times, so installing must bear repetition.
std::unique_ptr<KParser> oracleEngine()
{
    installOracleGrammar();
    return korvane::test::grammar::engineOf(ConnTypeOracle, 110200);
}

// The query block of an engine that holds exactly one statement with exactly one block, otherwise
// null. The casts are unchecked, so call it only where the single statement is a collected select;
// the pointer is borrowed from the engine's model.
const SelectStmt *onlyBlock(const KParser &engine)
{
    // The size is tested before element 0 is read, so a walk that produced nothing gives null
    // instead of an access past the end.
    const auto stmts = engine.getStmts();
    if (stmts.size() != 1)
        return nullptr;
    const auto *query = static_cast<const SelectStmt *>(stmts[0]);
    const auto *blocks = query->getSelectObjects();
    return blocks && blocks->size() == 1 ? static_cast<const SelectStmt *>((*blocks)[0]) : nullptr;
}

// Tree of one query block "SELECT <item>" at offsets 10 to 20, the item a column named by its text.
std::string queryTree(const std::string &column)
{
    // The offsets are the same for every column, so several of these trees in a row have equal
    // ranges and can be told apart only by the column name. The name is pasted in as an IDENT's
    // text and must not contain characters of the tree notation.
    return "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] (KEY_SELECT (COLUMN (NAME "
           "IDENT:" +
           column + ") PARENT ALIAS))))";
}

} // namespace

TEST(OracleWalkerSetUp, SharesTheParsersVocabulary)
{
    // Token types go up to 220, so the tables have 221 entries counting index 0. The walker
    // matches nodes by the numbers the parser gave them; if the two tables drifted apart, trees
    // would be read as other constructs.
    korvane::test::grammar::expectSharedTokenNames(OracleWalkerTokenNames, OracleParserTokenNames, 221);
}

TEST(OracleWalkerModel, RowsWalkToTheirModels)
{
    // One engine serves all rows of both files. The dump covers the engine's whole model, so units
    // left over from an earlier row would show up in the next row's comparison.
    auto engine = oracleEngine();
    for (const char *file : {"/model.txt", "/model-plsql.txt"}) {
        const auto rows = readCases(casesFolder() + file);
        ASSERT_FALSE(rows.empty()) << file;
        for (const auto &row : rows) {
            // A refused text ends the test here, because the dump below would then not describe
            // this row.
            ASSERT_TRUE(engine->parse(row.text.c_str(), row.text.size())) << row.name;
            EXPECT_EQ(modelDump(*engine), row.lines) << file << ": " << row.name << " [" << row.text << "]";
        }
    }
}

TEST(OracleWalkerModel, FromTreesTheParserLeavesUnfinished)
{
    // Both parentheses stay open: each case appends its FROM part and the walk below adds the
    // closing "))".
    const std::string block =
        "(COLLECTED_SELECT_STATEMENT SCOPE[1..30] (SELECT_STATEMENT SCOPE[1..30] KEY_SELECT ";
    // The two lines common to all models. from[8..20] comes from the range on KEY_FROM itself, so
    // it is expected even when the FROM has no children at all.
    const std::string head = "Select#1 COLLECTED_SELECT_STATEMENT collected [1..30] scopes=#2 holder=-\n"
                             "  select: Select#2 SELECT_STATEMENT block [1..30] holder=#1 from[8..20]\n";
    // The join's ON range depends on the node: a KEY_JOIN without a condition gives
    // on[none..open], since its ON may still be typed, while a COMMA, which takes no ON, gives
    // on[none..none]. Operands that are not there are null in the model and do not count as
    // errors.
    const struct
    {
        const char *what;
        std::string from;
        std::string model;
    } cases[] = {
        {"a FROM without list keeps its range", "KEY_FROM[8..20]", head},
        {"a JOIN without children", "(KEY_FROM[8..20] KEY_JOIN)",
         head + "    from: Join#3 KEY_JOIN on[none..open] holder=#2\n      left: null\n      right: null\n"},
        {"a comma list of one", "(KEY_FROM[8..20] (COMMA (TABLE (NAME IDENT:a) PARENT DBLINK ALIAS)))",
         head + "    from: Join#3 COMMA on[none..none] holder=#2\n      left: Table#4 TABLE a holder=#3\n"
                "      right: null\n"},
        {"a JOIN with only its left operand",
         "(KEY_FROM[8..20] (KEY_JOIN KEY_LEFT (TABLE (NAME IDENT:a) PARENT "
         "DBLINK ALIAS)))",
         head + "    from: Join#3 KEY_JOIN kinds={3} on[none..open] holder=#2\n      left: Table#4 TABLE a "
                "holder=#3\n      right: null\n"},
    };
    for (const auto &c : cases) {
        // A new engine for each case, so that the dump and its numbering from #1 cover this tree
        // alone.
        auto engine = oracleEngine();
        WalkedTree walked(block + c.from + "))", engine.get());
        EXPECT_EQ(walked.errors(), 0u) << c.what;
        EXPECT_EQ(modelDump(*engine), c.model) << c.what;
    }
}

TEST(OracleWalkerModel, RangesAreTheConstructsFirstAndLastByteOffsets)
{
    auto engine = oracleEngine();
    const std::string text =
        "WITH q AS (SELECT a FROM t) SELECT q.a FROM q JOIN u ON q.a = u.b WHERE q.a > 1";
    ASSERT_TRUE(engine->parse(text.c_str(), text.size()));
    // The model stores positions counted from the engine's stream start, not from the start of
    // this text. Each one has the base subtracted before it is compared with an offset in the
    // string.
    const uint64_t base = engine->getStreamStartingPos();
    ASSERT_EQ(engine->getStmts().size(), 1u);
    const auto *query = static_cast<const SelectStmt *>(engine->getStmts()[0]);
    EXPECT_EQ(query->beginPos - base, 0u);
    // Ends are inclusive. The text is 79 bytes long, so the query runs from 0 to 78.
    EXPECT_EQ(query->endPos - base, text.size() - 1);

    ASSERT_TRUE(query->getFromObjects() && query->getFromObjects()->size() == 1);
    // A WITH query is found among the FROM objects of the collecting statement, not of the block
    // that selects from it. Its range takes in the parentheses, here 10 to 26.
    const auto *with = static_cast<const SelectStmt *>((*query->getFromObjects())[0]);
    EXPECT_EQ(with->beginPos - base, text.find('('));
    EXPECT_EQ(with->endPos - base, text.find(')'));

    ASSERT_TRUE(query->getSelectObjects() && query->getSelectObjects()->size() == 1);
    const auto *block = static_cast<const SelectStmt *>((*query->getSelectObjects())[0]);
    EXPECT_EQ(block->beginPos - base, text.find("SELECT q.a"));
    EXPECT_EQ(block->endPos - base, text.size() - 1);
    EXPECT_EQ(block->fromBeginPos - base, text.find("FROM q"));
    // The FROM range reaches the blank in front of WHERE, offset 65, while the ON range checked
    // below stops at 64, the last byte of u.b. The two ends differ by one on purpose of this
    // check, so do not align them.
    EXPECT_EQ(block->fromEndPos - base, text.find(" WHERE"));

    const auto *join = static_cast<const JoinInfo *>((*block->getFromObjects())[0]);
    // The cast above checks nothing, so the class is confirmed before the ON fields are read
    // through it.
    ASSERT_TRUE(join->isClassType(ClassTypeJoinInfo));
    EXPECT_EQ(join->onBeginPos - base, text.find("ON"));
    EXPECT_EQ(join->onEndPos - base, text.find(" WHERE") - 1);
    ASSERT_NE(block->getWhereExpr(), nullptr);
    // The range begins at the condition and leaves the word WHERE out: 72 to 78, with the keyword
    // at 66.
    EXPECT_EQ(block->getWhereExpr()->beginPos - base, text.find("q.a > 1"));
    EXPECT_EQ(block->getWhereExpr()->endPos - base, text.size() - 1);

    // The scope at a caret inside the condition is the WHERE expression's.
    CodeScope *inner = const_cast<SelectStmt *>(query)->findScope(text.find("> 1"), base);
    // Offset 76 lies in the query (0 to 78), in the block (28 to 78) and in the condition (72 to
    // 78); the search must go down to the innermost. The caret is passed as an offset in the text
    // with the base beside it, not as a sum.
    EXPECT_EQ(inner, block->getWhereExpr());
}

TEST(OracleWalkerStatements, TopLevelStatementsReachTheEngineInTextOrder)
{
    struct Case
    {
        const char *what;
        std::string tree;
        std::vector<std::string> columns; // of the queries handed over, the node type of others, in order
        unsigned errors;
    };
    // The select list is complete before the surplus KEY_INTO nodes, so the walker meets the error
    // after it has built column b. That is why b is still expected, along with one error.
    const std::string second =
        "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] "
        "(KEY_SELECT (COLUMN (NAME IDENT:b) PARENT ALIAS)) KEY_INTO KEY_INTO KEY_INTO))";
    // The same SCOPE node has three effects. Directly after KEY_IF it belongs to that statement,
    // and the loop goes on to b. As the first node it starts no statement, which is an error and
    // leaves the engine empty. After a finished query it ends the loop without an error, and b is
    // never reached.
    const std::vector<Case> cases = {
        {"three queries", queryTree("a") + " " + queryTree("b") + " " + queryTree("c"), {"a", "b", "c"}, 0},
        {"an error inside the second",
         queryTree("a") + " " + second + " " + queryTree("c"),
         {"a", "b", "c"},
         1},
        {"statements of every kind in between",
         queryTree("a") +
             " (KEY_INSERT (KEY_INTO (TABLE (NAME IDENT:t) PARENT DBLINK ALIAS))) KEY_IF SCOPE " +
             queryTree("b"),
         {"a", "KEY_INSERT", "KEY_IF", "b"},
         0},
        {"a first node that starts no statement", "SCOPE " + queryTree("a"), {}, 1},
        {"a node of another kind ends the loop", queryTree("a") + " SCOPE " + queryTree("b"), {"a"}, 0},
    };
    for (const Case &c : cases) {
        auto engine = oracleEngine();
        WalkedTree walked(c.tree, engine.get());
        std::vector<std::string> columns;
        for (const CodeScope *stmt : engine->getStmts()) {
            // Statements handed to the engine are the outermost units, so none has a holder.
            EXPECT_EQ(stmt->getHolder(), nullptr) << c.what;
            // The node type is tested before the block and its items are unpacked below, because
            // other statements do not have that layout. They are recorded by the name of their
            // node type, in the same list, so that the order across kinds is compared too.
            if (stmt->getNode()->getType(stmt->getNode()) != COLLECTED_SELECT_STATEMENT) {
                columns.push_back(korvane::test::oracle::typeName(stmt->getNode()->getType(stmt->getNode())));
                continue;
            }
            const auto *blocks = static_cast<const SelectStmt *>(stmt)->getSelectObjects();
            ASSERT_TRUE(blocks && blocks->size() == 1) << c.what;
            const auto *items = static_cast<const SelectStmt *>((*blocks)[0])->getSelectObjects();
            ASSERT_TRUE(items && items->size() == 1) << c.what;
            columns.push_back(static_cast<const CodeObj *>((*items)[0])->getNameText());
        }
        EXPECT_EQ(columns, c.columns) << c.what;
        EXPECT_EQ(walked.errors(), c.errors) << c.what;
    }
}

// A statement or declaration whose tree the walker cannot read keeps its error to itself: the block's
// later statements and the package's later members are all in the model.
TEST(OracleWalkerStatements, AnErrorStaysInsideItsStatementOrDeclaration)
{
    // Used twice in the tree below, as a statement of procedure a and as the query of cursor c.
    // Both copies have the range 46 to 60, so that range appears twice in the model.
    const std::string broken =
        "(COLLECTED_SELECT_STATEMENT SCOPE[46..60] (SELECT_STATEMENT SCOPE[46..60] "
        "(KEY_SELECT (COLUMN (NAME IDENT:b) PARENT ALIAS)) KEY_INTO KEY_INTO KEY_INTO))";
    // Follows the broken query inside the same block. It reaches the model only if the walker
    // resumes after the bad statement instead of giving up the block; procedure d does the same
    // for the package after the cursor.
    const std::string update = "(KEY_UPDATE[63..80] (TABLE (NAME IDENT:t) PARENT DBLINK ALIAS) "
                               "(KEY_SET (NAME IDENT:b) PARENT EQUAL INTEGER:1 SCOPE[76..80]))";
    const std::string tree =
        "(CREATE_PACKAGE_STATEMENT SCOPE[0..160] KEY_PACKAGE KEY_BODY (NAME IDENT:k) PARENT (KEY_AS "
        "(CREATE_STORED_PROC_STATEMENT SCOPE[25..87] (NAME IDENT:a) PARENT KEY_PROCEDURE KEY_IS (KEY_BEGIN[40..87] " +
        broken + " " + update + ")) (KEY_CURSOR IDENT:c KEY_IS " + broken +
        ") (CREATE_STORED_PROC_STATEMENT SCOPE[122..153] (NAME IDENT:d) PARENT KEY_PROCEDURE KEY_IS "
        "KEY_BEGIN[137..153])))";
    auto engine = oracleEngine();
    WalkedTree walked(tree, engine.get());
    // One error for each use of the broken query. A higher count would mean that the first error
    // had spread to its neighbours.
    EXPECT_EQ(walked.errors(), 2u);
    // A unit's scopes are numbered before its other members: the package's scopes are #2 to #4 in
    // text order, and cursor c follows as #5. The lines are grouped by kind, so the cursor's query
    // #3 is printed after procedure d, #4, though it comes before it in the tree. The package's
    // start, offset 0, is printed as none.
    EXPECT_EQ(modelDump(*engine),
              "Program#1 CREATE_PACKAGE_STATEMENT kind=3 k [none..160] scopes=#2,#3,#4 holder=-\n"
              "  var: Var#5 c type=\"\" holder=#1\n"
              "  method: Program#2 CREATE_STORED_PROC_STATEMENT kind=1 a [25..87] scopes=#6 holder=#1\n"
              "    stmt: Block#6 KEY_BEGIN [40..87] scopes=#7,#8 holder=#2\n"
              "      stmt: Select#7 COLLECTED_SELECT_STATEMENT collected [46..60] scopes=#9 holder=#6\n"
              "        select: Select#9 SELECT_STATEMENT block [46..60] holder=#7\n"
              "          select: Column#10 COLUMN b holder=#9\n"
              "      stmt: Select#8 KEY_UPDATE block [63..80] scopes=#11 holder=#6\n"
              "        select: Expr#11 [76..80] holder=#8\n"
              "        from: Table#12 TABLE t holder=#8\n"
              "  method: Program#4 CREATE_STORED_PROC_STATEMENT kind=1 d [122..153] scopes=#13 holder=#1\n"
              "    stmt: Block#13 KEY_BEGIN [137..153] holder=#4\n"
              "  stmt: Select#3 COLLECTED_SELECT_STATEMENT collected [46..60] scopes=#14 holder=#1\n"
              "    select: Select#14 SELECT_STATEMENT block [46..60] holder=#3\n"
              "      select: Column#15 COLUMN b holder=#14\n");
}

// Words that are names and also begin a timing point or a statement: the shape after them decides.
TEST(OracleWalkerModel, TimingPointsAndExceptionNamesByTheShapeAfterThem)
{
    // Left open like the block text above; each trigger case closes it with its own last
    // parenthesis.
    const std::string trigger = "(CREATE_TRIGGER_STATEMENT SCOPE[1..99] KEY_TRIGGER (NAME IDENT:t) PARENT ";
    const std::string head = "Program#1 CREATE_TRIGGER_STATEMENT kind=5 t [1..99] ";
    const std::string table = "(TABLE (NAME IDENT:t) PARENT DBLINK ALIAS)";
    // BEFORE or AFTER opens a section when STATEMENT or EACH ROW and then a KEY_BEGIN follow.
    // Otherwise the words are names: BEFORE, other, BEGIN becomes three variables, even though the
    // last has the type of a block. In a handler, a KEY_IF without children is the exception's
    // name, while one with children is a statement with the range of its SCOPE, 15 to 35.
    const struct
    {
        const char *what;
        std::string tree;
        std::string model;
    } cases[] = {
        {"sections whose blocks the parser left empty, after EACH ROW and STATEMENT",
         trigger + "(KEY_COMPOUND KEY_BEFORE IDENT:EACH KEY_ROW KEY_BEGIN[40..60] KEY_AFTER IDENT:STATEMENT "
                   "KEY_BEGIN[61..80]))",
         head + "scopes=#2,#3 holder=-\n  stmt: Block#2 KEY_BEGIN [40..60] holder=#1\n"
                "  stmt: Block#3 KEY_BEGIN [61..80] holder=#1\n"},
        {"a declaration named before, then a section",
         trigger +
             "(KEY_COMPOUND KEY_BEFORE:before SCOPE[30..35] KEY_BEFORE IDENT:STATEMENT KEY_BEGIN[40..60]))",
         head + "scopes=#2 holder=-\n  var: Var#3 before type=- holder=#1\n"
                "  stmt: Block#2 KEY_BEGIN [40..60] holder=#1\n"},
        {"an empty block after another word is no section",
         trigger + "(KEY_COMPOUND KEY_BEFORE:BEFORE IDENT:other KEY_BEGIN:BEGIN[40..60]))",
         head + "holder=-\n  var: Var#2 BEFORE type=- holder=#1\n  var: Var#3 other type=- holder=#1\n"
                "  var: Var#4 BEGIN type=- holder=#1\n"},
        {"an exception named if, before a statement",
         "(KEY_BEGIN[1..50] KEY_EXCEPTION (KEY_WHEN[10..40] KEY_IF:if (KEY_DELETE[20..30] " + table + ")))",
         "Block#1 KEY_BEGIN [1..50] scopes=#2 holder=-\n  stmt: Block#2 KEY_WHEN [10..40] scopes=#3 holder=#1\n"
         "    stmt: Select#3 KEY_DELETE block [20..30] holder=#2\n      from: Table#4 TABLE t holder=#3\n"},
        {"an IF with children begins the handler's statements",
         "(KEY_BEGIN[1..50] KEY_EXCEPTION (KEY_WHEN[10..40] IDENT:e (KEY_IF KEY_THEN (KEY_DELETE[20..30] " +
             table + ")) SCOPE[15..35]))",
         "Block#1 KEY_BEGIN [1..50] scopes=#2 holder=-\n  stmt: Block#2 KEY_WHEN [10..40] scopes=#3 holder=#1\n"
         "    stmt: Block#3 KEY_IF [15..35] scopes=#4 holder=#2\n      stmt: Select#4 KEY_DELETE block [20..30] "
         "holder=#3\n        from: Table#5 TABLE t holder=#4\n"},
    };
    for (const auto &c : cases) {
        auto engine = oracleEngine();
        WalkedTree walked(c.tree, engine.get());
        // Each of these shapes is a regular reading. A model that came out right through error
        // recovery would still fail here.
        EXPECT_EQ(walked.errors(), 0u) << c.what;
        EXPECT_EQ(modelDump(*engine), c.model) << c.what;
    }
}

TEST(OracleWalkerStatements, AMissingNodeIsRepairedAndTheBlockBuilt)
{
    auto engine = oracleEngine();
    // The block lacks its SCOPE: the repair stands in a copy of the next node, named "<missing SCOPE>".
    WalkedTree walked(
        "(COLLECTED_SELECT_STATEMENT SCOPE[10..30] (SELECT_STATEMENT (KEY_SELECT:SELECT (COLUMN "
        "(NAME IDENT:a) PARENT ALIAS))))",
        engine.get());
    // The repair counts as one error, and the walk goes on as if the node had been there.
    EXPECT_EQ(walked.errors(), 1u);
    const SelectStmt *block = onlyBlock(*engine);
    ASSERT_NE(block, nullptr);
    // No range is taken from the stand-in, and the node it copied keeps its own text.
    EXPECT_EQ(block->beginPos, 0u);
    // Zero stands for a range that was not set. Had the copy been read as a real SCOPE, the
    // positions of the node it copies could have ended up here.
    EXPECT_EQ(block->endPos, 0u);
    ASSERT_TRUE(block->getSelectObjects() && block->getSelectObjects()->size() == 1);
    EXPECT_STREQ(static_cast<const CodeObj *>((*block->getSelectObjects())[0])->getNameText(), "a");
    pANTLR3_BASE_TREE blockNode = block->getNode();
    auto *keyword = static_cast<pANTLR3_BASE_TREE>(blockNode->getChild(blockNode, 0));
    pANTLR3_STRING keywordText = keyword->getText(keyword);
    EXPECT_STREQ(reinterpret_cast<const char *>(keywordText->chars), "SELECT");
}

TEST(OracleWalkerStatements, AnOrderListWhoseClosingMatchFailsStaysWithItsBlock)
{
    auto engine = oracleEngine();
    // The order item, a with its SCOPE, is complete; the two KEY_MODEL nodes stand where the list
    // should close. The failure therefore comes after the item exists but before the list is
    // finished, when the item could be lost or left without an owner.
    WalkedTree walked("(COLLECTED_SELECT_STATEMENT SCOPE[10..40] (SELECT_STATEMENT SCOPE[10..40] KEY_SELECT "
                      "(KEY_ORDER IDENT:a SCOPE[30..30] KEY_MODEL KEY_MODEL)))",
                      engine.get());
    // A lower bound: what matters is that the failure is reported, not how many errors the
    // recovery counts.
    EXPECT_GE(walked.errors(), 1u);
    const SelectStmt *block = onlyBlock(*engine);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->getOrderByObjects() && block->getOrderByObjects()->size() == 1);
    const CodeUnit *item = (*block->getOrderByObjects())[0];
    // 30 comes from SCOPE[30..30], which shows that the item was filled in before the failure.
    EXPECT_EQ(static_cast<const CodeScope *>(item)->beginPos, 30u);
    // The item has to be listed twice over, as an order item and as a scope of the block, and both
    // entries must be the same object. One scope exactly: it was neither dropped nor registered
    // again during recovery.
    ASSERT_TRUE(block->getScopes() && block->getScopes()->size() == 1);
    EXPECT_EQ((*block->getScopes())[0], item);
}

TEST(OracleWalkerOwnership, ReleasedUnitsNoLongerHangOnTheirNodes)
{
    auto engine = oracleEngine();
    // WITH q (x) AS (...) SELECT s.f(1) ...: the column name x and the qualifier s are not kept.
    WalkedTree walked(
        "(COLLECTED_SELECT_STATEMENT SCOPE[1..50] (KEY_WITH (SUBQUERY LPAREN (NAME (COLLECTED_SELECT_STATEMENT "
        "SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] KEY_SELECT))) RPAREN (ALIAS IDENT:q) IDENT:x)) "
        "(SELECT_STATEMENT SCOPE[30..50] (KEY_SELECT (EXPRESSION (FUNCTION (NAME IDENT:f) (PARENT IDENT:s)) LPAREN "
        "INTEGER:1 SCOPE[40..40] SCOPE[40..40] RPAREN SCOPE[38..41] ALIAS))))",
        engine.get());
    EXPECT_EQ(walked.errors(), 0u);
    std::vector<pANTLR3_BASE_TREE> released;
    std::vector<pANTLR3_BASE_TREE> kept;
    // Visits all nodes with an explicit stack. The order is not that of the text, which does not
    // matter, since nodes are sorted into the two lists by their text alone.
    std::vector<pANTLR3_BASE_TREE> pending = {walked.tree()};
    while (!pending.empty()) {
        pANTLR3_BASE_TREE node = pending.back();
        pending.pop_back();
        pANTLR3_STRING text = node->getText(node);
        // A node may have no text, and strcmp needs a string, so a missing one is compared as
        // empty.
        const char *chars = text && text->chars ? reinterpret_cast<const char *>(text->chars) : "";
        if (!std::strcmp(chars, "x") || !std::strcmp(chars, "s"))
            released.push_back(node);
        if (!std::strcmp(chars, "q") || !std::strcmp(chars, "f"))
            kept.push_back(node);
        for (ANTLR3_UINT32 i = 0; i < node->getChildCount(node); ++i)
            pending.push_back(static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)));
    }
    // Guards the loop below, which would pass without checking anything if the names were not
    // found. The four names x, s, q and f must each occur once in the tree for these counts to
    // hold.
    ASSERT_EQ(released.size(), 2u);
    // u is the node's pointer to the unit the walk made for it. When a unit is released the
    // pointer has to be cleared, or the tree would lead to freed memory.
    for (pANTLR3_BASE_TREE node : released)
        EXPECT_EQ(node->u, nullptr);
    // The query name is the WITH query's alias; the function name stays the walk's.
    ASSERT_EQ(kept.size(), 2u);
    for (pANTLR3_BASE_TREE node : kept)
        EXPECT_NE(node->u, nullptr);
}

TEST(OracleWalkerOwnership, ManyParseAndWalkCyclesOnOneEngine)
{
    // Every kind of object and every unit the walk keeps nowhere, also after errors; the sanitizer builds
    // report what leaks or is used after its release.
    const std::string script =
        "WITH q (x, y) AS (SELECT a, b FROM t) SELECT q.a, s.f(1) z, (SELECT 1 FROM dual) m, t.* "
        "FROM q, hr.emp@lnk e LEFT OUTER JOIN (SELECT c FROM u) d ON e.c = d.c, (a JOIN b USING (k)) j, "
        "TABLE(SELECT 1 FROM dual) (+) c "
        "WHERE a IN (1, 2) AND CASE x WHEN 1 THEN 'a' ELSE 'b' END = 'a' GROUP BY a, b + 1 "
        "HAVING count(*) > 1 ORDER BY a DESC NULLS LAST, b;\n"
        "SELECT a INTO v FROM t CONNECT BY a = b ORDER BY;\n"
        "SELECT t.a + 1 AS b, c d FROM (t JOIN u ON) w WHERE;\n"
        "SELECT a, FROM t GROUP;\n"
        "INSERT INTO t VALUES (1);\n"
        "SELECT ((((a";
    auto engine = oracleEngine();
    // The first cycle's dump is the reference, so the test asks for equal results and does not fix
    // what the model of this script looks like.
    std::string first;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        // Several statements of the script are broken or cut short, and the parse must report
        // success all the same. Each call also replaces the model of the cycle before, which is
        // where releasing is put to the test.
        ASSERT_TRUE(engine->parse(script.c_str(), script.size()));
        if (cycle == 0) {
            first = modelDump(*engine);
        } else if (cycle == 999) {
            // The dump is compared once, after 999 earlier parses. State carried over from one
            // cycle to the next, such as units that pile up, would make it differ from the first.
            EXPECT_EQ(modelDump(*engine), first);
        }
    }
    // The script has six statements; the bound leaves room for one of the unfinished ones to give
    // nothing.
    EXPECT_GE(engine->getStmts().size(), 5u);
}

TEST(OracleWalkerStatements, NothingIsPrinted)
{
    // The helper receives a function that makes engines, not an engine, so it decides itself when
    // one is created.
    korvane::test::grammar::expectBrokenWalkIsSilent(korvane::test::oracle::vocabulary(), oracleGrammar(),
                                                     [] { return oracleEngine(); });
}

// Sub-queries nested behind operators: each level's predicates look over the levels inside it, which
// they walk once in all, so forty levels walk as fast as four, each level a scope inside the one before.
TEST(OracleWalkerModel, SubQueriesNestedBehindOperatorsWalkOnce)
{
    korvane::test::grammar::expectNestedBehindOperatorsWalked([] { return oracleEngine(); });
}
