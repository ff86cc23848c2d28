// Every statement of the shared scripts (the sample schemas, the other dialects' examples) through the
// Oracle engine as the editor uses it: parsed in its buffer, walked, completed and outlined at its last
// character, without a throw, a crash, a leak or a word printed.
#include "Common/ConnType.h"
#include "SQLParser/EditorSession.h"
#include "support/Corpora.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::EditorSession;
using korvane::test::outlineText;
using korvane::test::oracle::corpora;
using korvane::test::oracle::forEachStatement;
using korvane::test::oracle::readFile;
using korvane::test::oracle::withoutSqlPlusLines;

namespace {

enum class Parse { Model, NoTree, Threw };

// Parses a statement in the engine's buffer, completes at its last character and asks its outline. A
// statement the parser does not model gives no tree (CREATE INDEX, GRANT, other dialects' commands).
Parse parseCompleteOutline(EditorSession &editor, const std::string &statement)
{
    char *buffer = kparser_alloc_sql_memory(editor.engine, statement.size() + 1);
    std::copy(statement.begin(), statement.end(), buffer);
    buffer[statement.size()] = '\0';
    bool parsed = false;
    try {
        parsed = kparser_parse(editor.engine, buffer);
    } catch (const std::invalid_argument &) {
        return Parse::Threw;
    }
    const unsigned long last = statement.empty() ? 0 : statement.size() - 1;
    PossibleIdents *idents = kparser_find_possible_idents(editor.engine, nullptr, last);
    for (unsigned long i = 0; i < number_of_possible_idents(idents); ++i)
        possible_ident_name2(possible_ident_at(idents, i));
    free_possible_idents(idents);
    outlineText(kparser_get_outline(editor.engine, last));
    kparser_clear_outline_data(editor.engine);
    return parsed ? Parse::Model : Parse::NoTree;
}

} // namespace

// The sample schemas and the other dialects' examples, statement by statement on one engine.
TEST(OracleEditorCorpora, EveryStatementParsesWalksAndCompletesAtItsEnd)
{
    const fs::path root = corpora();
    if (!fs::exists(root / "sample-schemas") || !fs::exists(root / "sql-examples"))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    const std::vector<fs::path> files = korvane::test::oracle::corpusScripts();
    ASSERT_GT(files.size(), 100u);
    EditorSession editor(ConnTypeOracle, 110200);
    std::map<std::string, size_t> modelled; // statements with a model, by corpus
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const fs::path &file : files) {
        const std::string corpus = fs::relative(file, root).begin()->string();
        forEachStatement(withoutSqlPlusLines(readFile(file)), [&](uint64_t i, const std::string &statement) {
            const Parse parse = parseCompleteOutline(editor, statement);
            EXPECT_NE(parse, Parse::Threw)
                << file.string() << " statement " << i << ": " << statement.substr(0, 200);
            modelled[corpus] += parse == Parse::Model;
        });
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(modelled["sample-schemas"], 50u);
    EXPECT_GT(modelled["sql-examples"], 1000u);
}
