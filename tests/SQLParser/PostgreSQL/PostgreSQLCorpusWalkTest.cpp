// Real PostgreSQL scripts (the regression statements, the rejected ones included) through the engine as
// the editor uses it: each statement as the engine's splitter cuts it is parsed, walked, completed and
// outlined at its last character, quietly. A failure names the file and the statement.
#include "SQLParser/EditorSession.h"
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using korvane::test::EditorSession;
using korvane::test::grammar::corpora;
using korvane::test::grammar::parseCorpusStatements;
using korvane::test::postgresql::PostgreSQLParse;

// Each statement through the flat interface in the engine's buffer: parsed and walked (function bodies
// parsed again), completed and outlined at its last character. Per folder the XML report gives how many
// were modelled without a recognition error, with errors, and passed over (no tree); the shares modelled
// clean and modelled at all may not fall below a floor a little under what the walker reaches.
class PostgreSQLCorpusWalk : public ::testing::TestWithParam<const char *>
{
};

namespace {

struct ShareFloor
{
    std::string folder;
    double clean;    // share of statements modelled without a recognition error
    double modelled; // share modelled, with or without errors
};

const ShareFloor kFloors[] = {
    {"examples", 0.54, 0.62},
    {"examples.errors", 0.59, 0.65},
};

} // namespace

TEST_P(PostgreSQLCorpusWalk, EveryStatementWalksAndCompletesAtItsEnd)
{
    const fs::path folder = corpora() / "sql-examples" / "sql" / "postgresql" / GetParam();
    if (!fs::exists(folder))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    EditorSession editor(ConnTypePostgreSQL, 90600);
    auto parser = korvane::test::postgresql::engineAt(90600);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    size_t withErrors = 0;
    size_t passedOver = 0;
    const auto count = parseCorpusStatements(
        ConnTypePostgreSQL, {folder}, [&](const std::string &statement, const std::string &where) {
            const bool parsed = editor.requestAtEnd(statement);
            if (!parsed) {
                ++passedOver;
                return false;
            }
            const bool clean = PostgreSQLParse(statement, parser.get()).errors() == 0;
            withErrors += !clean;
            // A query read without error is modelled.
            EXPECT_FALSE(clean && statement.rfind("SELECT", 0) == 0 && editor.engine->getStmts().empty())
                << where;
            return clean;
        });
    RecordProperty("modelled_clean", std::to_string(count.folders.front().clean));
    RecordProperty("modelled_with_errors", std::to_string(withErrors));
    RecordProperty("passed_over", std::to_string(passedOver));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(count.statements, 1000u);
    const double total = static_cast<double>(count.statements);
    for (const ShareFloor &floor : kFloors) {
        if (floor.folder != GetParam())
            continue;
        EXPECT_GE(count.folders.front().clean / total, floor.clean) << floor.folder;
        EXPECT_GE((count.statements - passedOver) / total, floor.modelled) << floor.folder;
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, PostgreSQLCorpusWalk, ::testing::Values("examples", "examples.errors"));
