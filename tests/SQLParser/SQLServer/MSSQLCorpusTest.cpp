// Real T-SQL scripts (GO batches, routines, queries of every kind), each statement parsed alone as the
// engine's splitter cuts it and each whole script at once, at the three server versions: nothing crashes,
// leaks or prints, no tree holds an error node or a type no rule builds, and the token stream holds only
// types the lexer emits. A failure names the file and the statement.
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::grammar::corpora;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::parseCorpusStatements;
using korvane::test::grammar::readFile;
using korvane::test::grammar::sqlFilesBelow;
using korvane::test::mssql::MSSQLParse;
using korvane::test::mssql::treeHolds;

namespace {

// Keywords, the tokens the parser names and the lexer's own punctuation; no imaginary type, fragment or
// skipped rule.
bool emitted(ANTLR3_UINT32 type)
{
    return type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || (type >= 4 && type <= 75) ||
           (type >= 97 && type <= 148) || (type >= 153 && type <= 155);
}

void checkParse(const MSSQLParse &parse, const std::string &where)
{
    EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
    // EXPR and JOIN: declared, built by no rule; ANYCHAR: the catch-all rule's own type.
    for (ANTLR3_UINT32 type : {92u, 93u, 180u})
        EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
    for (ANTLR3_UINT32 type : parse.streamTypes())
        EXPECT_TRUE(emitted(type)) << where << ": type " << type;
}

} // namespace

TEST(MSSQLCorpora, EveryStatementAndScriptLexesAndParsesQuietly)
{
    const fs::path examples = corpora() / "sql-examples" / "sql" / "tsql" / "examples";
    if (!fs::exists(examples))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    size_t statements = 0;
    size_t scripts = 0;
    for (int version : {80000, 90000, 100000}) {
        auto engine = korvane::test::mssql::engineAt(version);
        const auto count = parseCorpusStatements(ConnTypeMSSQL, {examples},
                                                 [&](const std::string &statement, const std::string &where) {
                                                     MSSQLParse parse(statement, engine.get());
                                                     checkParse(parse, where);
                                                     return parse.errors() == 0;
                                                 });
        statements += count.statements;
        // How much the grammar reads so far, in the XML report (--gtest_output=xml).
        for (const auto &folder : count.folders)
            RecordProperty("clean_" + std::to_string(version) + "_" + folder.name,
                           std::to_string(folder.clean));
        for (const fs::path &file : sqlFilesBelow(examples)) {
            MSSQLParse parse(readFile(file), engine.get());
            checkParse(parse, file.string());
            ++scripts;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(scripts, 3u * 100u);
    EXPECT_GT(statements, 3u * 1000u);
}
