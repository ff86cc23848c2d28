// The SELECT scope: what it shows to an enclosing query, PIVOT sources, and what it destroys.
#include "Common/SelectStmt.h"
#include "Common/ColumnInfo.h"
#include "Common/ExprInfo.h"
#include "Common/TableInfo.h"
#include "Common/support/ModelText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using korvane::test::ModelText;

// Shows a list as one string: the alias of an object wins over its name, so a and b aliased k give
// "a k". A null list gives "null" while an empty one gives "", which lets a row tell the two
// apart.
std::string names(const std::vector<CodeUnit *> *objects)
{
    if (!objects)
        return "null";
    std::string out;
    for (const CodeUnit *object : *objects) {
        // The cast is unchecked, so a list passed here must hold nothing but CodeObj objects. A
        // bare CodeUnit, such as ModelText::unit returns, would be undefined behaviour.
        const auto *named = static_cast<const CodeObj *>(object);
        const char *text = named->getAliasText() ? named->getAliasText() : named->getNameText();
        // An object with neither alias nor name still takes a place as <expr>, so the count and
        // order stay visible.
        out += (out.empty() ? "" : " ") + std::string(text ? text : "<expr>");
    }
    return out;
}

struct VisibleRow
{
    const char *name;
    // Returns a new scope that the test loop owns. The words it looks up must occur in the text
    // the loop gives to ModelText.
    std::function<SelectStmt *(ModelText &)> build;
    const char *expected;
};

TEST(SelectStmtModel, MostVisibleObjects)
{
    const VisibleRow rows[] = {
        {"a block shows its select list",
         [](ModelText &m) {
             auto *s = new SelectStmt(nullptr, nullptr, false);
             s->addSelectObject(m.column(s, "a"));
             s->addSelectObject(m.column(s, "b", "k"));
             return s;
         },
         "a k"},
        {"a block without a select list", [](ModelText &) { return new SelectStmt(nullptr, nullptr, false); },
         "null"},
        {"a column alias list comes before the select list",
         [](ModelText &m) {
             auto *s = new SelectStmt(nullptr, nullptr, false);
             s->addSelectObject(m.column(s, "a"));
             // This column has an alias unit and no name, so names() can print x from the alias
             // alone.
             s->addColumnAlias(new ColumnInfo(nullptr, s, nullptr, nullptr, m.unit("x")));
             return s;
         },
         "x"},
        {"exposed objects come before the column alias list",
         [](ModelText &m) {
             auto *s = new SelectStmt(nullptr, nullptr, false);
             s->addSelectObject(m.column(s, "a"));
             s->addColumnAlias(new ColumnInfo(nullptr, s, nullptr, nullptr, m.unit("x")));
             // The same column now sits in the select list and the exposed list. The answer a
             // instead of x shows that the exposed list was chosen over the alias list.
             s->addExposedObject(s->getSelectObjects()->front());
             return s;
         },
         "a"},
        {"a whole query shows its first block's objects",
         [](ModelText &m) {
             // With true as the third argument the select objects are the blocks of the query. Two
             // blocks are added, and the expected a without b shows that the second has no say.
             auto *q = new SelectStmt(nullptr, nullptr, true);
             auto *first = new SelectStmt(nullptr, q, false);
             first->addSelectObject(m.column(first, "a"));
             auto *second = new SelectStmt(nullptr, q, false);
             second->addSelectObject(m.column(second, "b"));
             q->addSelectObject(first);
             q->addSelectObject(second);
             return q;
         },
         "a"},
        {"a whole query whose first object is no block shows nothing",
         [](ModelText &m) {
             // A column stands where a block is expected, so there is no inner scope to ask and
             // the answer is a null list.
             auto *q = new SelectStmt(nullptr, nullptr, true);
             q->addSelectObject(m.column(q, "a"));
             return q;
         },
         "null"},
    };
    for (const VisibleRow &row : rows) {
        ModelText m("SELECT a, b k FROM t UNION SELECT b x");
        // Declared after the text, so it is destroyed before it, while the tree nodes behind its
        // units still exist.
        std::unique_ptr<SelectStmt> scope(row.build(m));
        EXPECT_EQ(names(scope->getMostVisibleObjects()), row.expected) << row.name;
    }
}

// What the pivot reads from. With None, setInnerPivoted is not called at all.
enum class Source { Subquery, QuotedSubquery, SubqueryWithExpression, Table, None };

struct PivotRow
{
    const char *name;
    ConnType type;
    Source source;
    // Looked up in the test text with case respected, so the spelling chosen here decides which
    // occurrence the unit points at.
    const char *consumed[2];
    const char *expected;
};

// Expected strings start with the pivot's own x and y, followed by the source columns that no
// consumed name matches. With a, b, c as source and a, b consumed, c is left and the result is "x
// y c".
TEST(SelectStmtModel, PivotExposesItsColumnsThenTheSourceColumnsLeft)
{
    const PivotRow rows[] = {
        {"consumed columns are left out", ConnTypeMySQL, Source::Subquery, {"a", "b"}, "x y c"},
        {"names compare without case", ConnTypeMySQL, Source::Subquery, {"A", "B"}, "x y c"},
        {"Oracle: unquoted names fold to upper case", ConnTypeOracle, Source::Subquery, {"A", "b"}, "x y c"},
        {"Oracle: a quoted name compares byte for byte",
         ConnTypeOracle,
         Source::QuotedSubquery,
         {"A", "B"},
         "x y \"a\" c"},
        {"an unaliased expression has no name and stays",
         ConnTypeMySQL,
         Source::SubqueryWithExpression,
         {"a", "b"},
         "x y <expr> c"},
        {"a table without a column list adds nothing", ConnTypeMySQL, Source::Table, {"a", "b"}, "x y"},
        {"without a source nothing moves", ConnTypeMySQL, Source::None, {"a", "b"}, "x y"},
    };
    for (const PivotRow &row : rows) {
        // The text holds a and b in lower case, A and B in upper case and a quoted "a", because
        // every word a row uses must be found in it.
        ModelText m(
            R"(SELECT * FROM (SELECT a, "a", b, a + 1, c FROM t) s PIVOT (SUM(A) FOR B IN (x, y)) p)");
        std::unique_ptr<SelectStmt> pivot(new SelectStmt(nullptr, nullptr, false));
        // The pivot's own columns are exposed before the move, so the test also proves that the
        // move appends and does not replace.
        for (const char *own : {"x", "y"}) {
            ColumnInfo *column = m.column(pivot.get(), own);
            pivot->addSelectObject(column);
            pivot->addExposedObject(column);
        }
        if (row.source == Source::Table) {
            pivot->setInnerPivoted(m.table(pivot.get(), "t"));
        } else if (row.source != Source::None) {
            auto *source = new SelectStmt(nullptr, pivot.get(), false);
            // The unit covers the quotes too. For Oracle the quoted name stays a while the
            // consumed A stays A, so they differ and the column is kept; the unquoted b folds to
            // B, matches and is left out.
            source->addSelectObject(row.source == Source::QuotedSubquery ? m.column(source, "\"a\"")
                                                                         : m.column(source, "a"));
            source->addSelectObject(m.column(source, "b"));
            // Neither alias nor name is given, so there is nothing to compare with a consumed
            // name, and names() prints <expr>.
            if (row.source == Source::SubqueryWithExpression)
                source->addSelectObject(new ExprInfo(nullptr, source));
            source->addSelectObject(m.column(source, "c"));
            pivot->setInnerPivoted(source);
        }
        // Keeps the consumed units alive during the call and frees them afterwards; the second
        // vector only lends the raw pointers.
        std::vector<std::unique_ptr<CodeUnit>> owned;
        std::vector<CodeUnit *> consumed;
        for (int i = 0; i < 2; ++i) {
            owned.emplace_back(m.unit(row.consumed[i]));
            consumed.push_back(owned.back().get());
        }
        pivot->moveInnerPivotedObjectsToExposedObjects(row.type, &consumed);
        EXPECT_EQ(names(pivot->getExposedObjects()), row.expected) << row.name;
    }
}

TEST(SelectStmtModel, DestroysEveryClauseOnceAndNoSharedWithList)
{
    ModelText m("SELECT a FROM t WHERE b GROUP BY c HAVING d ORDER BY e");
    std::unique_ptr<SelectStmt> s(new SelectStmt(nullptr, nullptr, false));
    s->addSelectObject(m.column(s.get(), "a"));
    s->addFromObject(m.table(s.get(), "t"));
    s->setWhereExpr(new ExprInfo(nullptr, s.get()));
    s->setHavingExpr(new ExprInfo(nullptr, s.get()));
    s->setProcExpr(new ExprInfo(nullptr, s.get()));
    s->setTopExpr(new ExprInfo(nullptr, s.get()));
    s->setGroupByObjects(new std::vector<CodeUnit *>{m.column(s.get(), "c")});
    // The null element checks that destroying the clause list copes with gaps.
    s->setOrderByObjects(new std::vector<CodeUnit *>{m.column(s.get(), "e"), nullptr});
    const std::vector<CodeUnit *> window{m.unit("d"), nullptr};
    s->addWindowObjects(&window); // the elements move, the list stays the caller's
    // A null list must change nothing: the checks below still find the single element from the
    // call before.
    s->addWindowObjects(nullptr);
    ASSERT_NE(s->getWindowObjects(), nullptr);
    EXPECT_EQ(*s->getWindowObjects(), std::vector<CodeUnit *>{window.front()})
        << "the null element is dropped";
    s->addExposedObject(s->getSelectObjects()->front()); // refers, does not own
    s->setInnerPivoted(m.table(nullptr, "t"));

    // A union member that shares the WITH list must not destroy it a second time.
    auto *with = new std::vector<SelectStmt *>{new SelectStmt(nullptr, nullptr, false)};
    auto *member = new SelectStmt(nullptr, nullptr, false);
    member->setWithList(with);
    s->setWithList(with);
    s->addUnionSelectStmt(member);
    // A null member is not stored, which is why the size below is 1 and not 2.
    s->addUnionSelectStmt(nullptr);
    EXPECT_EQ(s->getWithList(), with);
    ASSERT_NE(s->getUnionList(), nullptr);
    EXPECT_EQ(s->getUnionList()->size(), 1u);
    s.reset(); // the sanitizer build reports any leak or double free
}

} // namespace
