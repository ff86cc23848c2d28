// Builders of the SELECT model, exercised directly on a handle of their own (no grammar involved).
#include "DParser/src/common/dparser_build.h"
#include "DParser/support/ModelDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Gives each test a fresh handle over one constant text and a few shortcuts for the builder calls.
// Tokens point straight into that text, so the tests can compare addresses as well as characters.
class Builder : public ::testing::Test
{
protected:
    // Tokens are spans of one text, as the tokenizers produce them.
    const char *text = "a LEFT  OUTER JOIN b ON x , c (t) s.t u";
    DParser handle{};

    void SetUp() override
    {
        // Under this dialect unquoted names come back in upper case, which is why the tests expect
        // A for a table written a.
        handle.dialect = 3;
        handle.text = text;
        handle.textLength = static_cast<uint32_t>(std::strlen(text));
    }
    void TearDown() override
    {
        // Some tests never create a model, so this also runs with a null list. The arena goes
        // last, because token nodes that a test did not delete live in it until then.
        DParserDeleteSelect(&handle, handle.selects);
        DParserErrorClear(&handle);
        DParserArenaRelease(&handle.arena); // as dparser_free does
    }
    // Finds plain substrings, not whole words: word("t") is the t in "(t)" and word("t", 1) the
    // one in "s.t". The word must occur at least nth + 1 times.
    DParserToken word(const char *w, int nth = 0)
    {
        const char *at = text;
        for (int i = 0; i <= nth; i++, at++)
            at = std::strstr(at, w);
        // The loop steps one past every hit so that the next search moves on; the final step is
        // taken back here.
        return DParserToken{at - 1, static_cast<uint32_t>(std::strlen(w))};
    }
    DParserTab *table(const char *w)
    {
        // One token is both the name and the whole extent of the table, as there is no alias or
        // qualifier.
        DParserToken t = word(w);
        return DParserAddSelectTab(&handle, nullptr, nullptr, nullptr, &t, nullptr, &t, nullptr, nullptr);
    }
    // The join of tree and right as a grammar builds it: prepared node, then completed.
    DParserTab *joined(DParserTab *tree, DParserTab *right, DParserToken3 ops)
    {
        // The right side is not part of the node yet, so the first span ends with the operator.
        // For a and b it covers offsets 0 to 17, and the completed join covers 0 to 19.
        DParserToken span = DParserSpan(&tree->span, &ops.t[3]);
        DParserTab *node = DParserAddSelectTab(&handle, nullptr, nullptr, nullptr, nullptr, nullptr, &span,
                                               nullptr, nullptr);
        DParserSetSelectTabJoinAction(&handle, node, &ops, 0, nullptr);
        // The completing call below is given node->left, so the links between tree and node have
        // to be set before it.
        node->left = tree;
        tree->parent = node;
        DParserToken whole = DParserSpan(&tree->span, &right->span);
        return DParserAddSelectTab(&handle, node->left, right, nullptr, nullptr, nullptr, &whole, node,
                                   nullptr);
    }
    DParserSelectModel *model(DParserTab *from)
    {
        // The model has to exist before the pointers are set, since setting them does not create
        // one.
        DParserSelect(&handle, 0, nullptr, from, nullptr, nullptr, nullptr, nullptr, nullptr);
        DParserSetSelectInternalPointer(&handle, text, nullptr, text, text + handle.textLength);
        return dparser_select(&handle);
    }
};

TEST_F(Builder, JoinOperatorIsJoinedBySingleSpaces)
{
    // The text has two spaces between LEFT and OUTER. The expected operator has one, so it must be
    // put together from the tokens and not copied from the text.
    DParserToken left = word("LEFT"), outer = word("OUTER"), join = word("JOIN");
    DParserTab *tree = joined(table("a"), table("b"), DParserPrepareToken3(nullptr, &left, &outer, &join));
    DParserSelectModel *m = model(tree);
    EXPECT_STREQ(dparser_select_tab_join_op(tree), "LEFT OUTER JOIN");
    EXPECT_EQ(dparser_select_number_of_tables(m), 2);
    EXPECT_EQ(DumpModel(m), "select d=0\n"
                            "  from\n"
                            "    join 'LEFT OUTER JOIN'\n"
                            "      tab 'a' A:a@0\n"
                            "      tab 'b' B:b@19\n");
}

TEST_F(Builder, JoinListsAreLeftDeepAndIterateInTextOrder)
{
    DParserToken comma = word(",");
    // The text has a single comma, so both joins share its token. The shape of the tree comes from
    // the nesting of the joined() calls, not from where the operator stands.
    DParserToken3 ops = DParserPrepareToken3(nullptr, nullptr, nullptr, &comma);
    DParserTab *ab = joined(table("a"), table("b"), ops);
    DParserTab *abc = joined(ab, table("c"), ops);
    DParserSelectModel *m = model(abc);
    // Left-deep means that the second join has the whole first join as its left side and the
    // single table c as its right.
    EXPECT_EQ(dparser_select_tab_left(abc), ab);
    std::string names;
    for (DParserTab *t = dparser_select_tab_first(m); t; t = dparser_select_tab_next(t))
        names += dparser_select_tab_name(t);
    EXPECT_EQ(names, "ABC");
    EXPECT_STREQ(dparser_select_tab_name(dparser_select_tab_at(m, 2)), "C");
    // Three tables have the indexes 0 to 2, and the first index past them gives null.
    EXPECT_EQ(dparser_select_tab_at(m, 3), nullptr);
    DParserTab *a = dparser_select_tab_first(m), *c = dparser_select_tab_at(m, 2);
    // The answer is the lowest node that holds both tables: ab holds a but not c, so it is abc.
    // For a table and itself it is the table.
    EXPECT_EQ(dparser_select_tab_deepest_root(a, c), abc);
    EXPECT_EQ(dparser_select_tab_deepest_root(a, a), a);
}

TEST_F(Builder, ParenthesesWrapATableOnceAndRaiseAJoin)
{
    DParserToken paren = word("(t)");
    DParserTab *t = table("t");
    // Zero parentheses create no wrapper; the null answer means nothing was done, and the table
    // keeps its null parent.
    EXPECT_EQ(DParserSetSelectTabParen(&handle, t, 0, &paren), nullptr);
    EXPECT_EQ(t->parent, nullptr);
    // A wrapper is a node with a left side only. That is how it differs from a join, which has
    // both.
    DParserTab *wrap = DParserSetSelectTabParen(&handle, t, 1, &paren);
    ASSERT_NE(wrap, t);
    EXPECT_EQ(wrap->left, t);
    EXPECT_EQ(wrap->right, nullptr);
    EXPECT_EQ(wrap->parens, 1);
    // A node that is already a wrapper is not wrapped again; its count goes up and the same
    // pointer comes back.
    EXPECT_EQ(DParserSetSelectTabParen(&handle, wrap, 1, &paren), wrap);
    EXPECT_EQ(wrap->parens, 2);
    DParserSelectModel *m = model(wrap);
    // The wrapper itself is no table: the count is 1 and index 0 goes straight to t.
    EXPECT_EQ(dparser_select_number_of_tables(m), 1);
    EXPECT_EQ(dparser_select_tab_at(m, 0), t);
    EXPECT_EQ(dparser_select_tab_at(m, 1), nullptr);
    // The count is kept on the wrapper but asked from the table inside it, so the answer is found
    // by way of the parents.
    EXPECT_EQ(dparser_select_tab_inside_number_of_parens(t), 2);
}

TEST_F(Builder, ColumnChains)
{
    DParserToken a = word("a"), b = word("b"), empty{text, 0};
    DParserColumn *list = DParserAddSelectCol(&handle, nullptr, nullptr, &a, nullptr, &a, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(DParserAddSelectCol(&handle, list, nullptr, &b, nullptr, &b, nullptr), list);
    // Appends an item with neither name nor expression and a span of length 0.
    EXPECT_EQ(DParserAddSelectCol(&handle, list, nullptr, nullptr, nullptr, &empty, nullptr), list);
    // The empty item is third in the chain, yet the last column reported is b, the last one with
    // any text.
    EXPECT_EQ(DParserGetLastSelectCol(&handle, list), list->next);
    // The sort direction, in contrast, lands on the third item, empty or not. The value 1 sets
    // desc and 2 clears it again, while the first item keeps its nullsOrder of 0.
    DParserSetSelectOrderByDesc(&handle, list, 1);
    EXPECT_EQ(list->next->next->desc, 1);
    DParserSetSelectOrderByDesc(&handle, list, 2);
    EXPECT_EQ(list->next->next->desc, 0);
    EXPECT_EQ(list->nullsOrder, 0);
    // Without a column list there is nothing to group by, and the answer is null.
    EXPECT_EQ(DParserAddSelectGroupBy(&handle, nullptr, &a), nullptr);
    DParserColumnList *group = DParserAddSelectGroupBy(&handle, list, &a);
    ASSERT_NE(group, nullptr);
    // The text is cut out of the source from a to b with both spaces kept, and the empty last item
    // does not affect where it ends.
    EXPECT_STREQ(group->text, "a LEFT  OUTER JOIN b");
    DParserDeleteSelectGroupBy(&handle, group);
}

// A list cut after its first item grows from the cut, and a token list appended whole ends where it did.
TEST_F(Builder, ListsGrowFromWhereTheyWereCut)
{
    DParserToken a = word("a"), b = word("b"), c = word("c"), s = word("s.t"), u = word("u"), x = word("x");
    DParserColumn *list = DParserAddSelectCol(&handle, nullptr, nullptr, &a, nullptr, &a, nullptr);
    DParserAddSelectCol(&handle, list, nullptr, &b, nullptr, &b, nullptr);
    DParserAddSelectCol(&handle, list, nullptr, &c, nullptr, &c, nullptr);
    // Removes b and c together. The head must then count itself as the end again, or the next
    // append would follow a deleted node.
    DParserDeleteSelectCol(&handle, list->next);
    DParserAddSelectCol(&handle, list, nullptr, &s, nullptr, &s, nullptr);
    ASSERT_NE(list->next, nullptr);
    // Compares addresses, so the item after a must be the s.t of the text and not merely an equal
    // string.
    EXPECT_EQ(list->next->span.z, s.z);
    EXPECT_EQ(list->next->next, nullptr);
    EXPECT_EQ(DParserGetLastSelectCol(&handle, list), list->next);

    DParserDToken *tokens = DParserAddToken(&handle, nullptr, &a);
    DParserAddToken(&handle, tokens, &b);
    DParserAddToken(&handle, tokens, &c);
    DParserDeleteToken(&handle, tokens->next);
    DParserDToken *tail = DParserAddToken(&handle, nullptr, &s);
    DParserAddToken(&handle, tail, &u); // a list of two, appended whole
    EXPECT_EQ(DParserAddDToken(&handle, tokens, tail), tokens);
    // This append shows whether the head knows its new end: x has to come after u, the last node
    // of the list that was appended, and not after s.t.
    DParserAddToken(&handle, tokens, &x);
    std::string chain;
    for (DParserDToken *t = tokens; t; t = t->next)
        chain += std::string(t->token.z, t->token.n) + "|";
    EXPECT_EQ(chain, "a|s.t|u|x|");
}

// A grammar action assigns the answer back to its list: a missing token or node leaves the list as it was
// (never null, which would lose it), and deleting from the first node leaves the nodes to the arena.
TEST_F(Builder, TokenListsSurviveMissingTokensAndADeleteFromTheirStart)
{
    DParserToken a = word("a"), b = word("b");
    DParserDToken *tokens = DParserAddToken(&handle, nullptr, &a);
    DParserAddToken(&handle, tokens, &b);
    const struct
    {
        const char *what;
        DParserDToken *answer;
    } rows[] = {
        {"no token", DParserAddToken(&handle, tokens, nullptr)},
        {"no node", DParserAddDToken(&handle, tokens, nullptr)},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.answer, tokens) << row.what;
    // With neither a list nor a token there is nothing to return, so null is right here.
    EXPECT_EQ(DParserAddToken(&handle, nullptr, nullptr), nullptr);
    DParserDeleteToken(&handle, tokens);
    std::string chain;
    for (DParserDToken *t = tokens; t; t = t->next)
        chain += std::string(t->token.z, t->token.n) + "|";
    EXPECT_EQ(chain, "a|b|") << "the arena releases them with the handle";
    // The head still knows b as its end, so the list could go on growing after the delete.
    EXPECT_EQ(tokens->last, tokens->next);
}

TEST_F(Builder, InternalPointersNeedAModel)
{
    // There is no model to take the pointers, and the call must neither fail nor create one.
    DParserSetSelectInternalPointer(&handle, text, nullptr, text, text + 1);
    EXPECT_EQ(handle.selects, nullptr);
}

TEST_F(Builder, DeletingAModelDeletesItAndTheLaterOnes)
{
    for (int i = 0; i < 3; i++)
        DParserSelect(&handle, i, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Deleting from the second model takes the third with it. The first must have its next pointer
    // cleared, because TearDown walks the list from there.
    DParserDeleteSelect(&handle, handle.selects->next);
    ASSERT_NE(handle.selects, nullptr);
    EXPECT_EQ(handle.selects->next, nullptr);
    EXPECT_EQ(dparser_select(&handle), handle.selects);
}

TEST_F(Builder, ParenthesisedLeafKeepsItsEarlierSpanBelow)
{
    // The two tokens lie at different places in the text, so the checks can tell by address which
    // span went where.
    DParserToken x = word("x"), paren = word("(t)");
    DParserExpr *e = DParserAddExpr(&handle, nullptr, nullptr, nullptr, nullptr, nullptr, &x, &x);
    // The leaf turns into a parent: its earlier span x moves to a new left node, and the
    // expression itself now reads "(t)".
    DParserSetExprOp(&handle, e, nullptr, nullptr, &paren, 1, nullptr);
    ASSERT_NE(e->left, nullptr);
    EXPECT_EQ(e->left->span.z, x.z);
    EXPECT_STREQ(dparser_expr_complex(e), "(t)");
    // A second pair without a span of its own raises the count to 2 and again moves the span held
    // so far down, so the left node now starts at the parenthesis.
    DParserSetExprOp(&handle, e, nullptr, nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(e->parens, 2);
    EXPECT_EQ(e->left->span.z, paren.z);
    DParserDeleteExpr(&handle, e);
}

TEST_F(Builder, OperatorTokensWinOverTheOperatorToken)
{
    DParserToken left = word("LEFT"), outer = word("OUTER"), b = word("b");
    DParserToken3 ops = DParserPrepareToken3(nullptr, nullptr, &left, &outer);
    DParserExpr *e = DParserAddExpr(&handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &b);
    // Both a single operator token and a token group are passed. The group gives the operator,
    // while b remains the text of the expression.
    DParserSetExprOp(&handle, e, &b, &ops, nullptr, 0, nullptr);
    EXPECT_STREQ(dparser_expr_op(e), "LEFT OUTER");
    EXPECT_STREQ(dparser_expr_complex(e), "b");
    // Compares pointers, not characters: a second call must return the same string as the first
    // and not build another.
    EXPECT_EQ(dparser_expr_complex(e), dparser_expr_complex(e));
    DParserDeleteExpr(&handle, e);
}

// The rows cover either letter case, a name that merely ends in sum, and a known function with one
// argument too many.
TEST_F(Builder, AggregatesAreTheFiveFunctionsOfOneArgument)
{
    struct Row
    {
        const char *function;
        int arguments;
        bool aggregate;
    } rows[] = {{"count", 1, true}, {"SUM", 1, true}, {"my_sum", 1, false}, {"sum", 2, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.function);
        const char *fn = row.function;
        // This token points into the row's own string, not into the text of the handle.
        DParserToken f{fn, static_cast<uint32_t>(std::strlen(fn))};
        // The second t is needed because the first one belongs to "(t)"; s and t then are the two
        // parts of s.t.
        DParserToken st = word("s.t"), s = word("s"), t = word("t", 1), x = word("x");
        DParserExpr *arg = DParserAddExpr(&handle, nullptr, nullptr, nullptr, nullptr, &s, &t, &st);
        DParserColumn *args = DParserAddSelectCol(&handle, nullptr, nullptr, nullptr, nullptr, &st, arg);
        if (row.arguments == 2)
            DParserAddSelectCol(&handle, args, nullptr, nullptr, nullptr, &x, nullptr);
        DParserExpr *call = DParserAddExpr(&handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &x);
        DParserSetExprAggreFunc(&handle, call, &f, args, nullptr);
        EXPECT_EQ(call->isAggre, row.aggregate ? 1 : 0);
        if (row.aggregate) {
            EXPECT_STREQ(dparser_expr_aggre_func(call), fn);
            EXPECT_STREQ(dparser_expr_aggre_func_param(call), "s.t");
            EXPECT_STREQ(dparser_expr_name(call), "T");
            EXPECT_STREQ(dparser_expr_parent2(call), "S");
            // The name parts have moved from the argument to the call, so a single owner frees
            // them. If the function is no aggregate they stay with the argument.
            EXPECT_EQ(arg->name, nullptr);
        } else {
            EXPECT_EQ(dparser_expr_name(call), nullptr);
            EXPECT_STREQ(arg->name, "T");
        }
        // The argument expression was handed to this list, so it gets no delete of its own.
        DParserDeleteSelectCol(&handle, args);
        DParserDeleteExpr(&handle, call);
    }
}

// A name part keeps its text as written; its name is dequoted or folded by the dialect, whichever byte
// the folding starts at, and keeps the bytes folding leaves alone.
TEST_F(Builder, NamePartsKeepTheTextAndFoldTheName)
{
    // Quoted names lose their outer quotes, and a doubled closing quote becomes one: [a]]b] gives
    // a]b. In n\xc3\xa4me the ASCII letters fold, while the two bytes between them stay as they
    // are.
    struct Row
    {
        int dialect;
        const char *text;
        const char *name;
        // The opening quote character, or null for an unquoted name; EXPECT_STREQ accepts null on
        // both sides.
        const char *quote;
    } rows[] = {{3, "first_name", "FIRST_NAME", nullptr},
                {3, "EMP_id$1", "EMP_ID$1", nullptr},
                {3, "EMP", "EMP", nullptr},
                {3, "n\xc3\xa4me", "N\xc3\xa4ME", nullptr},
                {3, "\"Mixed\"\"q\"", "Mixed\"q", "\""},
                {2, "emP", "emp", nullptr},
                {2, "emp", "emp", nullptr},
                {1, "Emp", "Emp", nullptr},
                {4, "[a]]b]", "a]b", "["}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // Must be set before the column is added, as the name is expected in the form of the row's
        // dialect.
        handle.dialect = row.dialect;
        DParserToken t{row.text, static_cast<uint32_t>(std::strlen(row.text))};
        DParserColumn *c = DParserAddSelectCol(&handle, nullptr, nullptr, &t, nullptr, &t, nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(dparser_select_column_name(c), row.name);
        EXPECT_STREQ(dparser_select_column_formatted_name(c), row.text);
        EXPECT_EQ(dparser_select_column_formatted_name_length(c), static_cast<int>(t.n));
        EXPECT_STREQ(dparser_select_column_formatted_name_quote(c), row.quote);
    }
}

TEST_F(Builder, UsingListBecomesLeftDeepEqualities)
{
    DParserTab *l = table("a"), *r = table("b");
    DParserToken x = word("x"), t = word("t"), u = word("u");
    DParserDToken *cols = DParserAddToken(&handle, nullptr, &x);
    DParserAddToken(&handle, cols, &t);
    EXPECT_EQ(DParserAddToken(&handle, cols, &u), cols);
    // The first node carries the extent of the whole list: from x at offset 24 to u at 38, which
    // makes 15 characters.
    EXPECT_EQ(cols->span.n, static_cast<uint32_t>(u.z + 1 - x.z));
    DParserExpr *e = DParserUsingTokenToExpr(&handle, l, r, cols);
    // Every column gives one equality between the two tables, and each further one is joined by
    // AND to all before it, so three columns nest two deep on the left.
    EXPECT_EQ(DumpExpr(nullptr, e), "(((A.X = B.X) AND (A.T = B.T)) AND (A.U = B.U))");
    // An equality needs both tables, so a missing one gives null and not half an expression.
    EXPECT_EQ(DParserUsingTokenToExpr(&handle, l, nullptr, cols), nullptr);
    DParserDeleteExpr(&handle, e);
    DParserDeleteToken(&handle, cols);
    // Neither table was put into a model, so TearDown would not reach them by way of the handle's
    // models.
    DParserDeleteSelectTab(&handle, l);
    DParserDeleteSelectTab(&handle, r);
}

} // namespace
