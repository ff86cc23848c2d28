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
using korvane::test::grammar::forEachStatement;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::readFile;
using korvane::test::grammar::sqlFilesBelow;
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
    size_t files = 0;
    size_t statements = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const fs::path &folder : folders) {
        size_t clean = 0;
        const size_t before = statements;
        for (const fs::path &file : sqlFilesBelow(folder)) {
            ++files;
            forEachStatement(ConnTypeMySQL, readFile(file), [&](uint64_t i, const std::string &statement) {
                MySQLParse parse(statement, engine.get());
                const std::string where =
                    file.string() + " statement " + std::to_string(i) + ": " + statement.substr(0, 200);
                EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
                for (ANTLR3_UINT32 type : {91u, 92u, 175u})
                    EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
                clean += parse.errors() == 0;
                ++statements;
            });
        }
        // How much of the folder the grammar reads so far, in the XML report (--gtest_output=xml).
        const std::string name = folder.parent_path().filename().string() + "_" + folder.filename().string();
        RecordProperty("clean_" + name, std::to_string(clean));
        RecordProperty("statements_" + name, std::to_string(statements - before));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(files, 60u);
    EXPECT_GT(statements, 1000u);
}
