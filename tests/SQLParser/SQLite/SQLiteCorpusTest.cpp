// Real SQLite scripts, each statement parsed alone as the engine's splitter cuts it, and each expression
// text of the rows' kind: nothing crashes, leaks or prints, and no tree holds an error node or a type
// the lexer never emits.
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using korvane::test::grammar::corpora;
using korvane::test::grammar::forEachStatement;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::readFile;
using korvane::test::grammar::sqlFilesBelow;
using korvane::test::sqlite::Entry;
using korvane::test::sqlite::SQLiteParse;
using korvane::test::sqlite::treeHolds;

TEST(SQLiteCorpora, EveryStatementLexesAndParsesQuietly)
{
    const fs::path folder = corpora() / "sql-examples" / "sql" / "sqlite" / "examples";
    if (!fs::exists(folder))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeSQLite));
    engine->setVersion(30000);
    size_t files = 0;
    size_t statements = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const fs::path &file : sqlFilesBelow(folder)) {
        ++files;
        forEachStatement(ConnTypeSQLite, readFile(file), [&](uint64_t i, const std::string &statement) {
            const std::string where =
                file.string() + " statement " + std::to_string(i) + ": " + statement.substr(0, 200);
            // The whole statement, and its text read as one expression (most of it is names, literals
            // and calls, so the expression rules meet real SQL).
            for (Entry entry : {Entry::Statements, Entry::Expr}) {
                SQLiteParse parse(statement, engine.get(), entry);
                EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
                for (ANTLR3_UINT32 type : {126u, 161u})
                    EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
            }
            ++statements;
        });
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(files, 10u);
    EXPECT_GT(statements, 100u);
}
