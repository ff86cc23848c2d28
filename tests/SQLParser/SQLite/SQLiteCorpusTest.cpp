// Real SQLite scripts, each statement parsed alone as the engine's splitter cuts it, and each statement's
// text read as one expression (most of it is names, literals, operators and calls, so the expression
// rules meet real SQL): nothing crashes, leaks or prints, and no tree holds an error node or a type the
// lexer never emits.
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::grammar::corpora;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::parseCorpusStatements;
using korvane::test::grammar::treeHolds;
using korvane::test::sqlite::Entry;
using korvane::test::sqlite::SQLiteParse;

TEST(SQLiteCorpora, EveryStatementLexesAndParsesQuietly)
{
    const std::vector<fs::path> folders = {corpora() / "sql-examples" / "sql" / "sqlite" / "examples"};
    if (!fs::exists(folders.front()))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeSQLite));
    engine->setVersion(30000);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto count = parseCorpusStatements(ConnTypeSQLite, folders,
                                             [&](const std::string &statement, const std::string &where) {
                                                 bool clean = true;
                                                 for (Entry entry : {Entry::Statements, Entry::Expr}) {
                                                     SQLiteParse parse(statement, engine.get(), entry);
                                                     EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
                                                     for (ANTLR3_UINT32 type : {126u, 161u})
                                                         EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
                                                     clean = clean && parse.errors() == 0;
                                                 }
                                                 return clean;
                                             });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(count.files, 10u);
    EXPECT_GT(count.statements, 100u);
}
