// Real MySQL and MariaDB scripts, each statement parsed alone as the engine's splitter cuts it: nothing
// crashes, leaks or prints, and no tree holds an error node or a type the lexer never emits.
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/MySQL/support/MySQLParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::grammar::corpora;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::parseCorpusStatements;
using korvane::test::mysql::MySQLParse;
using korvane::test::mysql::treeHolds;

TEST(MySQLCorpora, EveryStatementLexesAndParsesQuietly)
{
    const fs::path examples = corpora() / "sql-examples" / "sql";
    const std::vector<fs::path> folders = {
        examples / "mysql" / "Oracle", examples / "mysql" / "Positive-Technologies", examples / "mariadb"};
    for (const fs::path &folder : folders)
        if (!fs::exists(folder))
            KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeMySQL));
    engine->setVersion(50100);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto count = parseCorpusStatements(ConnTypeMySQL, folders,
                                             [&](const std::string &statement, const std::string &where) {
                                                 MySQLParse parse(statement, engine.get());
                                                 EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
                                                 for (ANTLR3_UINT32 type : {91u, 92u, 175u})
                                                     EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
                                                 return parse.errors() == 0;
                                             });
    // How much of each folder the grammar reads so far, in the XML report (--gtest_output=xml).
    for (const auto &folder : count.folders) {
        RecordProperty("clean_" + folder.name, std::to_string(folder.clean));
        RecordProperty("statements_" + folder.name, std::to_string(folder.statements));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(count.files, 60u);
    EXPECT_GT(count.statements, 1000u);
}
