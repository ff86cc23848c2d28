// Real MySQL and MariaDB scripts, each statement parsed alone as the engine's splitter cuts it: nothing
// crashes, leaks or prints, and no tree holds an error node or a type the lexer never emits; through the
// engine as the editor uses it, each is parsed, walked, completed and outlined at its last character.
#include "SQLParser/EditorSession.h"
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/MySQL/support/MySQLParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using korvane::test::EditorSession;
using korvane::test::outlineText;
using korvane::test::grammar::corpora;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::parseCorpusStatements;
using korvane::test::mysql::MySQLParse;
using korvane::test::mysql::treeHolds;

namespace {

std::vector<fs::path> corpusFolders()
{
    const fs::path examples = corpora() / "sql-examples" / "sql";
    return {examples / "mysql" / "Oracle", examples / "mysql" / "Positive-Technologies",
            examples / "mariadb"};
}

// Per folder: statements modelled without a recognition error, and modelled at all.
struct CorpusFloor
{
    size_t clean;
    size_t modelled;
};
const std::map<std::string, CorpusFloor> kFloors = {
    {"mysql_Oracle", {730, 790}},
    {"mysql_Positive-Technologies", {760, 835}},
    {"sql_mariadb", {710, 770}},
};

} // namespace

TEST(MySQLCorpora, EveryStatementLexesAndParsesQuietly)
{
    const std::vector<fs::path> folders = corpusFolders();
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

// Each statement through the flat interface in the engine's buffer: parsed and walked, completed and
// outlined at its last character. Per folder the XML report gives how many were modelled without a
// recognition error, with errors, and passed over (no tree).
TEST(MySQLCorpora, EveryStatementWalksAndCompletesAtItsEnd)
{
    const std::vector<fs::path> folders = corpusFolders();
    for (const fs::path &folder : folders)
        if (!fs::exists(folder))
            KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    EditorSession editor(ConnTypeMySQL, 80000);
    std::unique_ptr<KParser> parser(KParser::NewParser(ConnTypeMySQL));
    parser->setVersion(80000);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    size_t statements = 0;
    for (const fs::path &folder : folders) {
        size_t withErrors = 0;
        size_t passedOver = 0;
        const auto count = parseCorpusStatements(
            ConnTypeMySQL, {folder}, [&](const std::string &statement, const std::string &where) {
                char *buffer = kparser_alloc_sql_memory(editor.engine, statement.size() + 1);
                std::copy(statement.begin(), statement.end(), buffer);
                buffer[statement.size()] = '\0';
                const bool parsed = kparser_parse(editor.engine, buffer);
                const unsigned long last = statement.empty() ? 0 : statement.size() - 1;
                PossibleIdents *idents = kparser_find_possible_idents(editor.engine, nullptr, last);
                for (unsigned long i = 0; i < number_of_possible_idents(idents); ++i)
                    possible_ident_name2(possible_ident_at(idents, i));
                free_possible_idents(idents);
                outlineText(kparser_get_outline(editor.engine, last));
                kparser_clear_outline_data(editor.engine);
                if (!parsed) {
                    ++passedOver;
                    return false;
                }
                const bool clean = MySQLParse(statement, parser.get()).errors() == 0;
                withErrors += !clean;
                // A query read without error is modelled.
                EXPECT_FALSE(clean && statement.rfind("SELECT", 0) == 0 && editor.engine->getStmts().empty())
                    << where;
                return clean;
            });
        const std::string name = count.folders.front().name;
        const size_t clean = count.folders.front().clean;
        RecordProperty("modelled_clean_" + name, std::to_string(clean));
        RecordProperty("modelled_with_errors_" + name, std::to_string(withErrors));
        RecordProperty("passed_over_" + name, std::to_string(passedOver));
        statements += count.statements;
        // A little below what the grammar and the walker read now: a change that loses statements fails.
        const auto floor = kFloors.find(name);
        ASSERT_NE(floor, kFloors.end()) << name;
        EXPECT_GE(clean, floor->second.clean) << name;
        EXPECT_GE(clean + withErrors, floor->second.modelled) << name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(statements, 1000u);
}
