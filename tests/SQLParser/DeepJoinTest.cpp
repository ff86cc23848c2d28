// A long chain of joins in every dialect, asked as the editor asks on a thread with a small stack: the
// parse, the walk, the completion at its end and the release of the model take no frame of their own per
// join, and the candidates are those of a short chain.
#include "Common/ConnType.h"
#include "SQLParser/EditorSession.h"
#include "tests/SQLParser/support/GrammarParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Candidate;
using korvane::test::EditorSession;

namespace {

// The caret after the chain's WHERE: nothing typed yet, or after the first table's alias and its dot.
std::string joinChain(int joins, const std::string &atCaret = "")
{
    std::string query = "SELECT * FROM t0 a";
    for (int i = 1; i <= joins; ++i)
        query += " JOIN t" + std::to_string(i) + " ON 1 = 1";
    return query + " WHERE " + atCaret + "|";
}

} // namespace

TEST(DeepJoins, ALongChainIsAnsweredAsAShortOne)
{
    const struct
    {
        int dialect;
        int version;
    } dialects[] = {{ConnTypeMySQL, 80000},
                    {ConnTypeOracle, 190000},
                    {ConnTypePostgreSQL, 90100},
                    {ConnTypeSQLite, 30000},
                    {ConnTypeMSSQL, 100000}};
    // In the sanitizer build a walker frame per join takes half a kilobyte of stack or more: 2,000 joins
    // need twice the 512 KiB or more. What does go deeper per join is the runtime's flattening of the
    // tree for the walker, some 50 bytes a level: the whole chain fits in about 128 KiB.
    const int joins = 2000;
    const size_t stack = 512u << 10;
    ASSERT_TRUE(korvane::test::grammar::runOnStack(stack, [&] {
        for (const auto &row : dialects) {
            // Nothing typed yet: the tables of the chain, the alias after the first one: t0, a, t1, t2, t3.
            EditorSession shortChain(row.dialect, row.version);
            const std::vector<Candidate> expected = shortChain.complete(joinChain(3));
            ASSERT_EQ(expected.size(), 5u) << "dialect " << row.dialect;
            EditorSession longChain(row.dialect, row.version);
            const std::vector<Candidate> candidates = longChain.complete(joinChain(joins));
            EXPECT_TRUE(longChain.parsed) << "dialect " << row.dialect;
            ASSERT_EQ(candidates.size(), joins + 2u) << "dialect " << row.dialect;
            EXPECT_EQ(std::vector<Candidate>(candidates.begin(), candidates.begin() + 5), expected)
                << "dialect " << row.dialect;
            Candidate last = expected.back();
            last.name2 = (expected.back().name2[0] == 'T' ? "T" : "t") + std::to_string(joins);
            EXPECT_EQ(candidates.back(), last) << "dialect " << row.dialect;
            // The same session answers the next statement.
            EXPECT_EQ(longChain.complete(joinChain(3)), expected) << "dialect " << row.dialect;
            // After the alias's dot every join of the chain is walked, and only the alias's table answers.
            const std::vector<Candidate> qualified = longChain.complete(joinChain(joins, "a."));
            ASSERT_EQ(qualified.size(), 1u) << "dialect " << row.dialect;
            EXPECT_EQ(qualified[0], expected[0]) << "dialect " << row.dialect;
        }
    }));
}
