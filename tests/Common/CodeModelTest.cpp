// The code model's base: class codes, pools, constructors and holders, scope search by position.
#include "Common/ColumnInfo.h"
#include "Common/CompoundStmt.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/ParameterCreateStmt.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "Common/VariableInfo.h"
#include "Common/support/ModelText.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

namespace {

using korvane::test::ModelText;

// One class under test: `make` returns a new object that the test's loop takes over, `own` is the
// single code isClassType accepts, and `inherited` holds the class's own code besides those of its
// bases.
struct ClassRow
{
    const char *name;
    std::function<CodeUnit *()> make;
    ClassType own;
    std::set<ClassType> inherited; // codes isInheritedFrom answers true for
};

TEST(CodeModelClasses, ClassCodesAndInheritance)
{
    // Code 0 stands only in CodeUnit's own row: a derived class answers false to
    // isInheritedFrom(0) although CodeUnit is its base. ParameterCreateStmt, for example, answers
    // true for 10, 8, 5 and 1 and false for the other seven codes.
    const ClassRow rows[] = {
        {"CodeUnit", [] { return new CodeUnit(nullptr); }, 0, {0}},
        {"CodeObj", [] { return new CodeObj(nullptr, nullptr); }, 1, {1}},
        {"ColumnInfo", [] { return new ColumnInfo(nullptr, nullptr, nullptr, nullptr, nullptr); }, 2, {2, 1}},
        {"TableInfo", [] { return new TableInfo(nullptr, nullptr); }, 3, {3, 1}},
        {"SelectStmt", [] { return new SelectStmt(nullptr, nullptr, false); }, 4, {4, 5, 1}},
        {"CodeScope", [] { return new CodeScope(nullptr, nullptr); }, 5, {5, 1}},
        {"ExprInfo", [] { return new ExprInfo(nullptr, nullptr); }, 6, {6, 5, 1}},
        {"JoinInfo",
         [] { return new JoinInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); },
         7,
         {7, 1}},
        {"CompoundStmt", [] { return new CompoundStmt(nullptr, nullptr); }, 8, {8, 5, 1}},
        {"VariableInfo", [] { return new VariableInfo(nullptr, nullptr, nullptr); }, 9, {9, 1}},
        {"ParameterCreateStmt",
         [] { return new ParameterCreateStmt(nullptr, nullptr, nullptr, nullptr); },
         10,
         {10, 8, 5, 1}},
    };
    for (const ClassRow &row : rows) {
        // The object is deleted through a CodeUnit pointer, so this also relies on CodeUnit's
        // destructor being virtual.
        std::unique_ptr<CodeUnit> object(row.make());
        // Runs over all eleven codes, not just the listed ones, so a code answered true by mistake
        // fails as well.
        for (ClassType code = 0; code <= 10; ++code) {
            EXPECT_EQ(object->isClassType(code), code == row.own) << row.name << " isClassType " << code;
            EXPECT_EQ(object->isInheritedFrom(code), row.inherited.count(code) == 1)
                << row.name << " isInheritedFrom " << code;
        }
    }
}

// Gives the tests a pool of their own, whose counts start at zero whatever the model's classes
// have done. Only its size matters, as the blocks are handled as raw memory and no Probe is
// constructed.
struct Probe
{
    char bytes[24];
};

TEST(ObjectPool, HoldsAtMostOneHundredBlocks)
{
    ObjectPool<Probe> pool;
    // Stops one short of the limit, so that the next releases show both sides of it: 99 becomes
    // 100, then stays 100. The test frees none of these blocks, as a released block belongs to the
    // pool.
    for (int i = 0; i < 99; ++i)
        pool.releaseObject(std::malloc(sizeof(Probe)));
    EXPECT_EQ(pool.heldBlocks(), 99u);
    pool.releaseObject(std::malloc(sizeof(Probe)));
    EXPECT_EQ(pool.heldBlocks(), 100u);
    // The 101st goes back to the heap (a leak here would fail the sanitizer build).
    pool.releaseObject(std::malloc(sizeof(Probe)));
    EXPECT_EQ(pool.heldBlocks(), 100u);
    // Null is accepted and is not counted as a block.
    pool.releaseObject(nullptr);
    EXPECT_EQ(pool.heldBlocks(), 100u);
}

TEST(ObjectPool, HandsOutTheLastReleasedBlockFirst)
{
    ObjectPool<Probe> pool;
    void *a = pool.acquireObject(sizeof(Probe));
    void *b = pool.acquireObject(sizeof(Probe));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Released in the order a, b, so a last-in, first-out pool must answer b and then a. The count
    // of 0 afterwards shows that both were really taken out and not just lent twice.
    pool.releaseObject(a);
    pool.releaseObject(b);
    EXPECT_EQ(pool.acquireObject(sizeof(Probe)), b);
    EXPECT_EQ(pool.acquireObject(sizeof(Probe)), a);
    EXPECT_EQ(pool.heldBlocks(), 0u);
    // Handed back because the test has no other owner for the two blocks.
    pool.releaseObject(a);
    pool.releaseObject(b);
}

TEST(ObjectPool, BlocksNeverChangeClass)
{
    // Every class has its own pool, so a deleted SelectStmt's block serves the next SelectStmt and no
    // CodeScope (its base).
    auto *first = new SelectStmt(nullptr, nullptr, false);
    // The class pools are shared by the whole process and may already hold blocks from other
    // tests, so the counts are compared with these starting values and not with fixed numbers.
    // They are taken after the `new`, which may itself have emptied a slot.
    const size_t selects = SelectStmt::getPool()->heldBlocks();
    const size_t scopes = CodeScope::getPool()->heldBlocks();
    // Only the address is kept for comparing; it must not be read through once the object is
    // deleted.
    void *block = first;
    delete first;
    // A pool already at its limit would give the block to the heap and its count would not rise.
    if (selects < ObjectPool<SelectStmt>::kMaxHeldBlocks) {
        EXPECT_EQ(SelectStmt::getPool()->heldBlocks(), selects + 1);
    }
    EXPECT_EQ(CodeScope::getPool()->heldBlocks(), scopes);
    auto *scope = new CodeScope(nullptr, nullptr);
    EXPECT_NE(static_cast<void *>(scope), block);
    // Passes true where the first object got false, so a value left over in the reused block could
    // not satisfy the isWholeQuery check below.
    auto *second = new SelectStmt(nullptr, nullptr, true);
    EXPECT_EQ(static_cast<void *>(second), block);
    EXPECT_TRUE(second->isWholeQuery);
    EXPECT_EQ(second->getSelectObjects(), nullptr); // the constructor fills a reused block
    delete second;
    delete scope;
    EXPECT_EQ(CodeUnit::getPool(), CodeUnit::getPool());
    // The casts allow pointers to two different pool types to be compared.
    EXPECT_NE(static_cast<void *>(CodeUnit::getPool()), static_cast<void *>(CodeObj::getPool()));
}

TEST(ObjectPool, ManyThreadsShareThePools)
{
    auto work = [] {
        for (int i = 0; i < 2000; ++i) {
            std::vector<CodeUnit *> objects;
            // The batch grows from 1 to 150 and starts over. At 150 a thread holds 300 CodeUnits
            // and 150 ColumnInfos, more than a pool keeps, so the deletes go through both the
            // storing and the freeing path while other threads do the same.
            for (int j = 0; j < 1 + i % 150; ++j) {
                objects.push_back(new CodeUnit(nullptr));
                // The inner CodeUnit is not put in the list: the ColumnInfo has to free it, which
                // makes one delete reach two pools.
                objects.push_back(new ColumnInfo(nullptr, nullptr, new CodeUnit(nullptr), nullptr, nullptr));
            }
            for (CodeUnit *object : objects)
                delete object;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work);
    // The pools are read only after all workers have ended. How many blocks remain depends on how
    // the threads interleaved, so only the upper limit can be checked.
    for (std::thread &t : threads)
        t.join();
    EXPECT_LE(CodeUnit::getPool()->heldBlocks(), 100u);
    EXPECT_LE(ColumnInfo::getPool()->heldBlocks(), 100u);
}

#ifdef KORVANE_POOL_ASAN
// The `new` takes a block out of the pool if one is held, so the `delete` finds room and the block
// stays in the pool instead of going to the heap, where the sanitizer would report a different
// error. The volatile variable keeps the read from being optimised away.
TEST(ObjectPoolDeathTest, UseAfterReleaseIsStillReported)
{
    EXPECT_DEATH(
        {
            auto *unit = new CodeUnit(nullptr);
            delete unit;
            volatile pANTLR3_BASE_TREE node = unit->getNode(); // the block sits poisoned in the pool
            (void)node;
        },
        "use-after-poison");
}
#endif

// Both the constructor and setNode write the node's back pointer, and the later call wins: after
// setNode the node names the scope, no longer the unit. Markers are absolute, so the text's base
// is subtracted to get offset 7.
TEST(CodeModelConstructors, AUnitGivenANodeStoresItselfInTheNode)
{
    ModelText m("SELECT a");
    pANTLR3_BASE_TREE node = m.node(7, 1);
    std::unique_ptr<CodeUnit> unit(new CodeUnit(node));
    EXPECT_EQ(node->u, unit.get());
    EXPECT_STREQ(unit->getText(), "a");
    EXPECT_EQ(unit->getStartMarker() - m.base(), 7u);
    std::unique_ptr<SelectStmt> scope(new SelectStmt(nullptr, nullptr, false));
    scope->setNode(node);
    EXPECT_EQ(node->u, scope.get());
}

TEST(CodeModelConstructors, ScopesRegisterWithTheNearestScopeUpTheHolderChain)
{
    std::unique_ptr<SelectStmt> select(new SelectStmt(nullptr, nullptr, false));
    std::unique_ptr<ColumnInfo> column(new ColumnInfo(nullptr, select.get(), nullptr, nullptr, nullptr));
    // The holder is a column, which is no scope, so the search must go one step further up to
    // reach the SELECT. The expression is owned by this pointer and also listed by the SELECT, so
    // that list must not delete its entries.
    std::unique_ptr<ExprInfo> expr(new ExprInfo(nullptr, column.get()));
    ASSERT_NE(select->getScopes(), nullptr);
    ASSERT_EQ(select->getScopes()->size(), 1u);
    EXPECT_EQ(select->getScopes()->front(), expr.get());
    EXPECT_EQ(expr->getHolderScope(), select.get());

    std::unique_ptr<CodeUnit> plain(new CodeUnit(nullptr));
    // The chain ends at a unit that is not a scope, so there is nowhere to register and the holder
    // scope stays null.
    std::unique_ptr<CodeScope> lonely(new CodeScope(nullptr, plain.get()));
    EXPECT_EQ(lonely->getHolderScope(), nullptr);
    EXPECT_EQ(column->getHolder(), select.get());
}

TEST(CodeModelConstructors, ARoutineHoldsItsNameAndQualifiers)
{
    ModelText m("CREATE PROCEDURE db.s.p");
    auto *name = m.unit("p");
    // Qualifiers are listed from left to right, so the last parent is the one next to the name (s)
    // and the one before it is db. The first parent's position is therefore where the whole dotted
    // name starts.
    auto *parents = new std::vector<CodeUnit *>{m.unit("db"), m.unit("s")};
    std::unique_ptr<ParameterCreateStmt> stmt(new ParameterCreateStmt(nullptr, nullptr, name, parents));
    EXPECT_EQ(name->getHolder(), stmt.get());
    EXPECT_EQ((*parents)[0]->getHolder(), stmt.get());
    EXPECT_EQ((*parents)[1]->getHolder(), stmt.get());
    EXPECT_EQ(stmt->getCreateStmtType(), 0);
    EXPECT_STREQ(stmt->getNameText(), "p");
    EXPECT_STREQ(stmt->getLastParentText(), "s");
    EXPECT_STREQ(stmt->getOneBeforeLastParentText(), "db");
    EXPECT_EQ(stmt->getFirstParentPos() - m.base(), m.at("db"));
    stmt->setCreateStmtType(CreateStmtProcedure);
    EXPECT_EQ(stmt->getCreateStmtType(), 1);
}

TEST(CodeModelConstructors, AJoinOwnsItsOperandsAndUsingColumns)
{
    ModelText m("emp JOIN dept d USING (id) ON x");
    std::unique_ptr<SelectStmt> select(new SelectStmt(nullptr, nullptr, false));
    auto *left = m.table(select.get(), "emp");
    // Created with the SELECT as holder; the join's constructor then makes itself the holder, as
    // the checks below show.
    auto *right = new SelectStmt(nullptr, select.get(), false); // a derived table
    auto *on = new ExprInfo(nullptr, select.get());
    auto *using_ = new std::vector<ColumnInfo *>{m.column(nullptr, "id")};
    // The join type is a set of bits: 0b1000 has only bit 3 set, which is what test(3) reads back.
    auto *join = new JoinInfo(nullptr, select.get(), new JoinType(0b1000), left, right, on, using_);
    // Hands the join to the SELECT, which from here on frees it and, through it, the operands;
    // nothing else in the test deletes them.
    select->addFromObject(join);
    EXPECT_EQ(left->getHolder(), join);
    EXPECT_EQ(right->getHolder(), join);
    EXPECT_EQ(on->getHolder(), select.get()); // the ON expression keeps its holder
    EXPECT_EQ(using_->front()->getHolder(), join);
    EXPECT_TRUE(join->getType()->test(3));
    EXPECT_EQ(join->getColumnList(), using_);
    // The join, not the SELECT scope, owns the operands: destroying the scope frees each once.
}

TEST(CodeModelConstructors, AJoinWithoutPartsTouchesNothing)
{
    // Each optional part is null, so the constructor must check a part before setting its holder.
    // Only the join type is given, with no bit set.
    std::unique_ptr<JoinInfo> join(
        new JoinInfo(nullptr, nullptr, new JoinType, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(join->getLeft(), nullptr);
    EXPECT_EQ(join->getRight(), nullptr);
    EXPECT_EQ(join->getColumnList(), nullptr);
    EXPECT_TRUE(join->getType()->none());
    EXPECT_EQ(join->onBeginPos, 0u);
}

TEST(CodeModelConstructors, AScopeGivenANewHolderStaysWithTheOldOne)
{
    ModelText m("SELECT * FROM (SELECT a FROM t) PIVOT");
    std::unique_ptr<SelectStmt> outer(new SelectStmt(nullptr, nullptr, false));
    std::unique_ptr<SelectStmt> pivot(new SelectStmt(nullptr, nullptr, false));
    // Registers the source with the outer query at once, through the holder passed to the
    // constructor.
    auto *source = new SelectStmt(nullptr, outer.get(), false);
    m.span(source, m.at("("), m.at(")"));
    pivot->setInnerPivoted(source); // the pivot scope owns its source
    // setHolder adds the source to the new holder's scopes but leaves the old entry in place, so
    // both lists now contain it. That is why a search from the outer query still finds it: it
    // spans offsets 14 to 30, and the `a` is at 22.
    source->setHolder(pivot.get());
    ASSERT_NE(pivot->getScopes(), nullptr);
    EXPECT_EQ(pivot->getScopes()->front(), source);
    ASSERT_NE(outer->getScopes(), nullptr);
    EXPECT_EQ(outer->getScopes()->front(), source);
    EXPECT_EQ(outer->findScope(m.at("a"), m.base()), source);
    // The source dies while the outer query still lists it, so the outer query's destructor must
    // not follow its scope list.
    pivot.reset(); // destroys the source once; the old holder's list only points at it
    outer.reset();
}

TEST(CodeModelAccessors, QualifiersNamesAndMasks)
{
    ModelText m("SELECT db.s.t.c AS k FROM s.emp@lnk e, dept");
    std::unique_ptr<ColumnInfo> column(m.column(nullptr, "db.s.t.c", "k"));
    EXPECT_STREQ(column->getNameText(), "c");
    EXPECT_STREQ(column->getAliasText(), "k");
    EXPECT_STREQ(column->getParentText(0), "db");
    EXPECT_STREQ(column->getParentText(2), "t");
    // An index outside 0 to 2 answers null, below as well as above the range.
    EXPECT_EQ(column->getParentText(3), nullptr);
    EXPECT_EQ(column->getParentText(-1), nullptr);
    EXPECT_STREQ(column->getLastParentText(), "t");
    EXPECT_STREQ(column->getOneBeforeLastParentText(), "s");
    EXPECT_EQ(column->getNamePos() - m.base(), m.at("c"));
    EXPECT_EQ(column->getAliasPos() - m.base(), m.at("k"));
    EXPECT_EQ(column->getFirstParentPos() - m.base(), m.at("db"));

    CodeUnit *name = nullptr;
    size_t end = 0;
    std::vector<CodeUnit *> *parents = m.qualifiers("s.emp", 0, name, end);
    std::unique_ptr<TableInfo> linked(
        new TableInfo(nullptr, nullptr, name, parents, m.unit("e"), m.unit("lnk")));
    EXPECT_STREQ(linked->getDblinkText(), "lnk");
    EXPECT_EQ(linked->getOneBeforeLastParentText(), nullptr); // one qualifier only
    // The argument is a fallback: 4 comes back while no mask is set, and is ignored once 128 has
    // been stored.
    EXPECT_EQ(linked->getIdentMask(4), 4u);
    linked->setIdentMask(128);
    EXPECT_EQ(linked->getIdentMask(4), 128u);

    std::unique_ptr<TableInfo> plain(m.table(nullptr, "dept"));
    EXPECT_EQ(plain->getDblinkText(), nullptr);
    EXPECT_EQ(plain->getLastParentText(), nullptr);
    // Absent parts have a null text and position 0. Real positions are absolute, so even the first
    // character of the text would answer m.base() and not 0.
    EXPECT_EQ(plain->getFirstParentPos(), 0u);
    EXPECT_EQ(plain->getAliasText(), nullptr);
    EXPECT_EQ(plain->getAliasPos(), 0u);
    EXPECT_EQ(plain->getColumns(), nullptr);
    // The column list is created by the first real column; adding null neither stores an entry nor
    // creates an empty list.
    plain->addColumn(nullptr);
    EXPECT_EQ(plain->getColumns(), nullptr);
    plain->addColumn(new ColumnInfo(nullptr, nullptr, nullptr, nullptr, m.unit("k")));
    ASSERT_NE(plain->getColumns(), nullptr);
    EXPECT_EQ(plain->getColumns()->size(), 1u);
}

TEST(CodeModelAccessors, DeleteVectorSkipsNullsAndNullLists)
{
    // The type is spelled out because it cannot be deduced from nullptr.
    deleteVector<CodeUnit>(nullptr);
    auto *list = new std::vector<CodeUnit *>{nullptr, new CodeUnit(nullptr), nullptr};
    deleteVector(list); // the sanitizer build checks nothing leaks
}

// A child at [begin, end] (offsets, inclusive) of the root, optionally with a grandchild.
struct Child
{
    size_t begin;
    size_t end;
};

// The root's class: a plain scope, a query (whose last child also takes the position behind it) or a
// block (whose children's last characters count).
enum class Root {
    Plain,
    Select,
    Block,
};

struct FindScopeRow
{
    const char *name;
    Root root;
    std::vector<Child> children;
    size_t offset;
    int expected; // index of the answering child, -1 for the root, 10 for the grandchild of child 0
};

TEST(CodeModelScopes, FindScope)
{
    // What a child covers depends on the root's class. A child at 5 to 10 answers for 5 to 9 under
    // a plain scope, and for 10 too under a query or a block. Under a query the last child, at 15
    // to 20, also answers for 21 but not for 22; under a block 21 already belongs to the root.
    // Where children overlap, the one registered first wins.
    const FindScopeRow rows[] = {
        {"no children", Root::Plain, {}, 3, -1},
        {"inside the child", Root::Plain, {{5, 10}}, 5, 0},
        {"a child ending at the offset answers the parent", Root::Plain, {{5, 10}}, 10, -1},
        {"before the child", Root::Plain, {{5, 10}}, 4, -1},
        {"the first child that holds the offset", Root::Plain, {{5, 10}, {8, 12}}, 9, 0},
        {"the innermost scope", Root::Plain, {{2, 20}}, 6, 10},
        {"select: the last character counts", Root::Select, {{5, 10}, {15, 20}}, 10, 0},
        {"select: behind a child that is not the last", Root::Select, {{5, 10}, {15, 20}}, 11, -1},
        {"select: behind the last child", Root::Select, {{5, 10}, {15, 20}}, 21, 1},
        {"select: two behind the last child", Root::Select, {{5, 10}, {15, 20}}, 22, -1},
        {"select: inside the second", Root::Select, {{5, 10}, {15, 20}}, 15, 1},
        {"block: a statement's last character counts", Root::Block, {{5, 10}, {15, 20}}, 10, 0},
        {"block: the last one's too", Root::Block, {{5, 10}, {15, 20}}, 20, 1},
        {"block: behind a statement", Root::Block, {{5, 10}, {15, 20}}, 11, -1},
        {"block: behind the last statement", Root::Block, {{5, 10}, {15, 20}}, 21, -1},
    };
    // Blanks are enough, as the spans are set by hand and only positions decide the answer.
    ModelText m(std::string(40, ' '));
    for (const FindScopeRow &row : rows) {
        std::unique_ptr<CodeScope> root(row.root == Root::Select  ? new SelectStmt(nullptr, nullptr, false)
                                        : row.root == Root::Block ? new CompoundStmt(nullptr, nullptr)
                                                                  : new CodeScope(nullptr, nullptr));
        std::vector<std::unique_ptr<CodeScope>> children;
        for (const Child &c : row.children) {
            // The constructor registers the child with the root. The children are queries under
            // every kind of root, so differing answers come from the root's class and not from
            // theirs.
            children.emplace_back(new SelectStmt(nullptr, root.get(), false));
            m.span(children.back().get(), c.begin, c.end);
        }
        std::unique_ptr<CodeScope> grandchild;
        // Every row with children gets this grandchild, not only the one that expects it. As the
        // last child of a query it answers for 6, 7 and also 8, so rows meant to test something
        // else must avoid these offsets.
        if (!children.empty()) {
            grandchild.reset(new ExprInfo(nullptr, children.front().get()));
            m.span(grandchild.get(), 6, 7);
        }
        const CodeScope *expected = row.expected == -1   ? root.get()
                                    : row.expected == 10 ? grandchild.get()
                                                         : children[row.expected].get();
        EXPECT_EQ(root->findScope(row.offset, m.base()), expected) << row.name;
    }
}

TEST(CodeModelScopes, FindScopeLooksIntoUnionMembers)
{
    ModelText m(std::string(40, ' '));
    std::unique_ptr<SelectStmt> root(new SelectStmt(nullptr, nullptr, true));
    // Has no holder, so the root can reach it only through its list of union members.
    auto *member = new SelectStmt(nullptr, nullptr, false);
    m.span(member, 20, 30);
    auto *inner = new ExprInfo(nullptr, member);
    m.span(inner, 22, 24);
    root->addUnionSelectStmt(member);
    // The member's scope list does not own the expression, so it needs an owner here, while the
    // member itself is left to the root.
    std::unique_ptr<ExprInfo> innerOwner(inner);
    EXPECT_EQ(root->findScope(23, m.base()), inner);
    // 26 is the first offset that falls to the member: 25 lies directly behind its last child and
    // would still answer the expression.
    EXPECT_EQ(root->findScope(26, m.base()), member);
    // Unlike a child scope of a query, a union member does not answer for its last character, so
    // 30 belongs to the root.
    EXPECT_EQ(root->findScope(30, m.base()), root.get());
}

} // namespace
