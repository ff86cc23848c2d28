// Real PostgreSQL scripts (the regression statements, the rejected ones included), each statement parsed
// alone as the engine's splitter cuts it: nothing crashes, leaks or prints, no tree holds an error node
// or a type no rule builds, and the token stream only types the lexer emits. A failure names the file
// and the statement.
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::grammar::corpora;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::parseCorpusStatements;
using korvane::test::postgresql::PostgreSQLParse;
using korvane::test::postgresql::treeHolds;

namespace {

// Keywords, the tokens the parser names, the lexer's own punctuation and literals, whitespace and comments.
bool emitted(ANTLR3_UINT32 type)
{
    return type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || (type >= 4 && type <= 42) ||
           (type >= 66 && type <= 116) || (type >= 122 && type <= 128) || (type >= 149 && type <= 151);
}

} // namespace

TEST(PostgreSQLCorpora, EveryStatementLexesAndParsesQuietly)
{
    const fs::path examples = corpora() / "sql-examples" / "sql" / "postgresql";
    const std::vector<fs::path> folders = {examples / "examples", examples / "examples.errors"};
    for (const fs::path &folder : folders)
        if (!fs::exists(folder))
            KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    auto engine = korvane::test::postgresql::engineAt(90100);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto count = parseCorpusStatements(ConnTypePostgreSQL, folders,
                                             [&](const std::string &statement, const std::string &where) {
                                                 PostgreSQLParse parse(statement, engine.get());
                                                 EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
                                                 // EXPR, JOIN and INDEX_HINT: declared, built by no rule;
                                                 // ANYCHAR: the catch-all rule's own type.
                                                 for (ANTLR3_UINT32 type : {57u, 58u, 60u, 152u})
                                                     EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
                                                 for (ANTLR3_UINT32 type : parse.streamTypes())
                                                     EXPECT_TRUE(emitted(type)) << where << ": type " << type;
                                                 return parse.errors() == 0;
                                             });
    // How much of each folder the grammar reads so far, in the XML report (--gtest_output=xml).
    for (const auto &folder : count.folders) {
        RecordProperty("clean_" + folder.name, std::to_string(folder.clean));
        RecordProperty("statements_" + folder.name, std::to_string(folder.statements));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(count.files, 200u);
    EXPECT_GT(count.statements, 30000u);
}
