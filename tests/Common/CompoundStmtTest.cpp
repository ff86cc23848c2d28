// Blocks and routines: variable candidates, FOR-loop columns and outlines.
#include "Common/CompoundStmt.h"
#include "Common/ColumnInfo.h"
#include "Common/ExprInfo.h"
#include "Common/OutlineIdent_.h"
#include "Common/ParameterCreateStmt.h"
#include "Common/PossibleIdent.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "Common/VariableInfo.h"
#include "Common/support/ModelText.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

using korvane::test::Candidates;
using korvane::test::dump;
using korvane::test::ModelText;

// The outline dump of a block filled into a new root node, which is then freed.
std::string outline(CompoundStmt &block, int &counter, uint64_t base)
{
    // The text is built before the root is deleted, so the caller holds no pointer into the freed
    // tree. The counter is passed on by reference, which lets a test check afterwards how many
    // block numbers were used up.
    CompoundStmtIdent *root = newCompoundStmtIdent();
    block.getOutlineIdents(ConnTypeOracle, *root, counter, base);
    std::string text = dump(*root);
    deleteCompoundStmtIdent(root);
    return text;
}

// A routine with one block that holds one block, as the walkers build CREATE PROCEDURE p ... BEGIN ...
// BEGIN ... END; END.
const char *kProcedure = "CREATE PROCEDURE s.p (a IN NUMBER) AS v NUMBER; BEGIN BEGIN NULL; END; END;";

// Builds the model of kProcedure by hand; the caller owns the returned routine. Offsets are looked
// up in the text, so changing kProcedure moves the ranges and the numbers expected by the test
// below.
ParameterCreateStmt *procedure(ModelText &m, int32_t kind)
{
    auto *parents = new std::vector<CodeUnit *>{m.unit("s")};
    auto *p = new ParameterCreateStmt(nullptr, nullptr, m.unit("p"), parents);
    p->setCreateStmtType(kind);
    m.span(p, 0, m.text().size() - 1);
    // The search takes the first match, so the text must hold no earlier lower-case v and no
    // earlier semicolon. Here v is at 38 and the semicolon at 46, which gives "declare 38-46".
    p->declareBeginPos = m.marker(m.at("v"));
    p->declareEndPos = m.marker(m.at(";"));
    VariableInfo *a = m.variable(p, "a", "NUMBER");
    p->addParameter(a);
    VariableInfo *v = m.variable(p, "v", "NUMBER");
    p->addVariable(v);
    auto *outer = new CompoundStmt(nullptr, p);
    m.span(outer, m.at("BEGIN"), m.text().size() - 1);
    auto *inner = new CompoundStmt(nullptr, outer);
    // The second argument of at() counts occurrences from zero: BEGIN number 1 is the second one,
    // at 54. endOf("END") ends on the D of the first END, at 68, so the inner range stops before
    // its semicolon.
    m.span(inner, m.at("BEGIN", 1), m.endOf("END"));
    outer->addStmt(inner);
    p->addStmt(outer);
    return p;
}

TEST(CompoundOutline, ARoutineNumbersItsBlocksInTheOrderMet)
{
    ModelText m(kProcedure);
    std::unique_ptr<ParameterCreateStmt> p(procedure(m, CreateStmtProcedure));
    // The count starts at 0 and a block takes its number before the blocks inside it: the outer
    // one becomes krv_block_0, the inner one krv_block_1.
    int counter = 0;
    // The routine's position is its name's (its schema's), replacing the block's start.
    EXPECT_EQ(outline(*p, counter, m.base()), "64 s.p @17-74 declare 38-46\n"
                                              "  parameter 16 a NUMBER @22\n"
                                              "  variable 16 v NUMBER @38\n"
                                              "  32 krv_block_0 @48-74 declare 0-0\n"
                                              "    32 krv_block_1 @54-68 declare 0-0\n");
    // Two numbers for two blocks: the routine itself has a name and uses none.
    EXPECT_EQ(counter, 2);
}

TEST(CompoundOutline, AMethodsBlocksComeBeforeTheRoutinesOwn)
{
    ModelText m("PACKAGE BODY k AS PROCEDURE q IS BEGIN NULL; END; BEGIN NULL; END;");
    std::unique_ptr<ParameterCreateStmt> body(
        new ParameterCreateStmt(nullptr, nullptr, m.unit("k"), nullptr));
    body->setCreateStmtType(CreateStmtPackage);
    // The method gets the package as its parent here and is also handed over with addMethod below.
    // That second step puts it under "method" in the dump instead of among the blocks.
    auto *method = new ParameterCreateStmt(nullptr, body.get(), m.unit("q"), nullptr);
    method->setCreateStmtType(CreateStmtProcedure);
    auto *methodBlock = new CompoundStmt(nullptr, method);
    // The first BEGIN and END belong to the method (33 to 47), the second pair to the package body
    // (50 to 64). Mixing up the occurrence indexes would swap the two ranges without breaking the
    // build.
    m.span(methodBlock, m.at("BEGIN"), m.endOf("END"));
    method->addStmt(methodBlock);
    body->addMethod(method);
    auto *ownBlock = new CompoundStmt(nullptr, body.get());
    m.span(ownBlock, m.at("BEGIN", 1), m.endOf("END", 1));
    body->addStmt(ownBlock);

    int counter = 0;
    // Neither routine has an end marker, so only its name's position is set.
    EXPECT_EQ(outline(*body, counter, m.base()), "256 k @13-0 declare 0-0\n"
                                                 "  method\n"
                                                 "    64 q @28-0 declare 0-0\n"
                                                 "      32 krv_block_0 @33-47 declare 0-0\n"
                                                 "  32 krv_block_1 @50-64 declare 0-0\n");
    // One counter runs through both levels. The method's block is met first and takes 0, so the
    // package's own block gets 1 although it lies outside the method.
    EXPECT_EQ(counter, 2);
}

struct RoutineRow
{
    const char *name;
    int32_t kind;
    const char *expected;
};

TEST(CompoundOutline, RoutineKindsNamesAndReturnTypes)
{
    // The leading number is the outline mask derived from the statement kind; it doubles from 64
    // for a procedure to 1024 for a trigger. No kind and a value outside the known ones both give
    // 0, and the node is still filled with name and position.
    const RoutineRow rows[] = {
        {"procedure", CreateStmtProcedure, "64 s.f @7-0 declare 0-0\n"},
        {"function", CreateStmtFunction, "128 s.f : NUMBER @7-0 declare 0-0\n"},
        {"package", CreateStmtPackage, "256 s.f @7-0 declare 0-0\n"},
        {"type", CreateStmtTypeOrBody, "512 s.f @7-0 declare 0-0\n"},
        {"trigger", CreateStmtTrigger, "1024 s.f @7-0 declare 0-0\n"},
        {"no kind", CreateStmtNone, "0 s.f @7-0 declare 0-0\n"},
        {"an unknown kind", 9, "0 s.f @7-0 declare 0-0\n"},
    };
    for (const RoutineRow &row : rows) {
        // The schema s stands at 7 and the name f at 9. The expected @7 shows that a qualified
        // routine is placed at its schema; the end stays 0 because no range is set.
        ModelText m("CREATE s.f RETURN NUMBER");
        std::unique_ptr<ParameterCreateStmt> f(
            new ParameterCreateStmt(nullptr, nullptr, m.unit("f"), new std::vector<CodeUnit *>{m.unit("s")}));
        f->setCreateStmtType(row.kind);
        // The return type is set for the function row alone, so " : NUMBER" is expected there and
        // nowhere else.
        if (row.kind == CreateStmtFunction)
            f->setReturnType("NUMBER");
        int counter = 0;
        EXPECT_EQ(outline(*f, counter, m.base()), row.expected) << row.name;
    }
}

TEST(CompoundOutline, MarkersAndTheBlockCounter)
{
    ModelText m("BEGIN BEGIN NULL; END; END;");
    {
        // An end marker never set keeps the offsets 0 against a real base.
        std::unique_ptr<CompoundStmt> block(new CompoundStmt(nullptr, nullptr));
        // Both start markers are real, yet the dump shows zeros for them: without an end marker
        // neither 6 is carried over.
        block->beginPos = m.marker(6);
        block->declareBeginPos = m.marker(6);
        int counter = 0;
        EXPECT_EQ(outline(*block, counter, m.base()), "32 - @0-0 declare 0-0\n");
        // With base 0 the markers are the offsets themselves.
        block->beginPos = 3;
        block->declareBeginPos = 6;
        // Subtracting a base of 0 leaves 3 and 6 as they are, and the missing end markers stay 0.
        EXPECT_EQ(outline(*block, counter, 0), "32 - @3-0 declare 6-0\n");
        // A start never set stays 0 instead of wrapping below the base.
        block->beginPos = 0;
        block->endPos = m.marker(10);
        // The end marker minus the base gives 10. declareBeginPos still holds the plain 6 from the
        // case above, which is no position under a real base, and it comes out as 0.
        EXPECT_EQ(outline(*block, counter, m.base()), "32 - @0-10 declare 0-0\n");
    }
    struct CounterRow
    {
        int before;
        const char *name;
        int after;
    };
    // The prefix "krv_block_" takes ten characters and the terminator one, which leaves nine of
    // the twenty for the number. 999999999 just fits; INT_MAX, 2147483647, loses its last digit,
    // and INT_MIN, with its minus sign, loses two. The counter itself is not cut: it moves on from
    // the full value.
    const CounterRow rows[] = {
        {7, "krv_block_7", 8},
        {999999999, "krv_block_999999999", 1000000000},
        // Cut to the 20-character buffer; the counter wraps instead of overflowing.
        {INT_MAX, "krv_block_214748364", 0},
        {INT_MIN, "krv_block_-21474836", INT_MIN + 1},
    };
    for (const CounterRow &row : rows) {
        std::unique_ptr<CompoundStmt> outer(new CompoundStmt(nullptr, nullptr));
        // One real block among three statements. The query and the null entry must be passed over
        // without adding a line to the outline.
        outer->addStmt(new CompoundStmt(nullptr, outer.get()));
        outer->addStmt(new SelectStmt(nullptr, outer.get(), false)); // not a block: no outline node
        outer->addStmt(nullptr);
        int counter = row.before;
        EXPECT_EQ(outline(*outer, counter, m.base()),
                  "32 - @0-0 declare 0-0\n  32 " + std::string(row.name) + " @0-0 declare 0-0\n");
        // The counter moves by a single step although three statements were added, so skipped
        // statements use up no number.
        EXPECT_EQ(counter, row.after);
    }
}

TEST(CompoundOutline, ARoutineMetAsABlockTakesItsOwnName)
{
    ModelText m("BEGIN CREATE PROCEDURE q END");
    std::unique_ptr<CompoundStmt> outer(new CompoundStmt(nullptr, nullptr));
    auto *routine = new ParameterCreateStmt(nullptr, outer.get(), m.unit("q"), nullptr);
    routine->setCreateStmtType(CreateStmtProcedure);
    // The routine is added as a statement, not as a method, so it passes through the code that
    // names blocks. It takes a number there first and then puts its own name q in place of the
    // generated one.
    outer->addStmt(routine);
    int counter = 0;
    EXPECT_EQ(outline(*outer, counter, m.base()), "32 - @0-0 declare 0-0\n"
                                                  "  64 q @23-0 declare 0-0\n");
    EXPECT_EQ(counter, 1); // the name it replaced (krv_block_0) is freed, not leaked
}

// FOR r IN (SELECT a, b FROM t) LOOP ... and FOR r IN (<expression holding a query>).
CompoundStmt *forLoop(ModelText &m, bool throughExpression)
{
    // The loop variable has two roles: it is a variable of the block and also the alias of the
    // loop's expressions. The second role links the typed word to the query's columns. The caller
    // owns the returned loop.
    auto *loop = new CompoundStmt(nullptr, nullptr);
    VariableInfo *r = m.variable(loop, "r", "");
    loop->addVariable(r);
    loop->setExprsAlias(r);
    auto *query = new SelectStmt(nullptr, loop, false);
    query->addSelectObject(m.column(query, "a"));
    query->addSelectObject(m.column(query, "b"));
    query->addFromObject(m.table(query, "t"));
    if (throughExpression) {
        // The query sits two expressions deep, so its columns are found only if the search
        // descends through nested expressions. The rows for both shapes expect the same list.
        auto *outer = new ExprInfo(nullptr, loop);
        auto *inner = new ExprInfo(nullptr, outer);
        inner->addExprObject(query);
        outer->addExprObject(m.column(outer, "t")); // adds nothing
        outer->addExprObject(inner);
        loop->addExpr(outer);
    } else {
        loop->addExpr(query);
    }
    return loop;
}

struct ForRow
{
    const char *name;
    ConnType type;
    bool throughExpression;
    // The typed word, or null when there is none.
    const char *word;
    const char *expected;
};

TEST(CompoundCandidates, ForLoopColumns)
{
    const ForRow rows[] = {
        // Column names are dequoted as names, so Oracle's unquoted ones fold to upper case.
        {"the loop variable lists the query's columns", ConnTypeOracle, false, "R", "A 2/2; B 2/2"},
        {"through nested expressions", ConnTypeOracle, true, "R", "A 2/2; B 2/2"},
        {"Oracle compares the dequoted, upper-cased name", ConnTypeOracle, false, "r", ""},
        {"other dialects ignore case", ConnTypePostgreSQL, false, "R", "a 2/2; b 2/2"},
        {"any other word", ConnTypeOracle, false, "x", ""},
        {"no word", ConnTypeOracle, false, nullptr, ""},
    };
    for (const ForRow &row : rows) {
        ModelText m("FOR r IN (SELECT a, b FROM t) LOOP");
        std::unique_ptr<CompoundStmt> loop(forLoop(m, row.throughExpression));
        Candidates found;
        // The loop variable r is folded to R for Oracle and then compared exactly, so the word R
        // matches and r does not. For PostgreSQL the name stays r and the comparison ignores case,
        // so R matches too, while the columns keep their lower case.
        loop->getPossibleExprs(row.type, row.word, found.list, false);
        EXPECT_EQ(dump(found.list), row.expected) << row.name;
    }
    std::unique_ptr<CompoundStmt> empty(new CompoundStmt(nullptr, nullptr));
    Candidates none;
    // A block without a loop alias or expressions adds nothing, even for a word that matched
    // above.
    empty->getPossibleExprs(ConnTypeOracle, "R", none.list, false);
    EXPECT_TRUE(none.list.empty());
}

TEST(CompoundCandidates, VariablesOfABlockItsMethodsAndNestedBlocks)
{
    ModelText m("PROCEDURE p (a) IS v; PROCEDURE q (b) IS w; BEGIN DECLARE x; BEGIN END; END");
    std::unique_ptr<ParameterCreateStmt> p(new ParameterCreateStmt(nullptr, nullptr, m.unit("p"), nullptr));
    // The variable is added before the parameter on purpose: the expected list still starts with
    // a, so the order comes from the kind and not from the order of the calls.
    p->addVariable(m.variable(p.get(), "v", "NUMBER"));
    p->addParameter(m.variable(p.get(), "a", "NUMBER"));
    // A null parameter must be skipped; it leaves no entry in the lists below.
    p->addParameter(nullptr);
    auto *q = new ParameterCreateStmt(nullptr, p.get(), m.unit("q"), nullptr);
    q->addParameter(m.variable(q, "b", "NUMBER"));
    q->addVariable(m.variable(q, "w", "NUMBER"));
    p->addMethod(q);
    auto *block = new CompoundStmt(nullptr, p.get());
    block->addVariable(m.variable(block, "x", "NUMBER"));
    p->addStmt(block);
    p->addStmt(new SelectStmt(nullptr, p.get(), false));

    Candidates own;
    // This call covers the routine's own names alone. getPossibleVars below also goes down into
    // the method q and then into the nested block, so b, w and x are added after a and v.
    p->getPossibleIdents(ConnTypeOracle, own.list);
    EXPECT_EQ(dump(own.list), "a 16/2; v 16/2"); // parameters first, as written
    Candidates all;
    p->getPossibleVars(ConnTypeOracle, all.list);
    EXPECT_EQ(dump(all.list), "a 16/2; v 16/2; b 16/2; w 16/2; x 16/2");

    // The search ignores case and steps over null elements: Emp is found behind the null. An empty
    // list or a null word gives false.
    EXPECT_TRUE(findItem({"a", nullptr, "Emp"}, "EMP"));
    EXPECT_FALSE(findItem({}, "EMP"));
    EXPECT_FALSE(findItem({"a"}, nullptr));
}

} // namespace
