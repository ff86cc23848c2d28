// Real PostgreSQL scripts (the regression statements, the rejected ones included), each statement parsed
// alone as the engine's splitter cuts it, and every dollar-quoted function body parsed again as a text of
// its own, as the engine's second parse sees it: nothing crashes, leaks or prints, no tree holds an error
// node or a type no rule builds, and the token stream only types the lexer emits. A failure names the
// file and the statement.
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

// The text between the tags of each dollar-quoted function body in the tree.
void collectBodies(pANTLR3_BASE_TREE tree, bool inFunction, std::vector<std::string> &bodies)
{
    if (!tree)
        return;
    const std::string type = korvane::test::postgresql::typeName(tree->getType(tree));
    if (inFunction && type == "STRING_DOLLAR") {
        pANTLR3_STRING text = tree->getText(tree);
        const std::string quoted(reinterpret_cast<const char *>(text->chars), text->len);
        const size_t tag = quoted.find('$', 1) + 1;
        if (tag > 1 && quoted.size() >= 2 * tag &&
            quoted.compare(quoted.size() - tag, tag, quoted, 0, tag) == 0)
            bodies.push_back(quoted.substr(tag, quoted.size() - 2 * tag));
    }
    for (ANTLR3_UINT32 i = 0; i < tree->getChildCount(tree); ++i)
        collectBodies(static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)),
                      type == "CREATE_STORED_PROC_STATEMENT", bodies);
}

// What the trees may hold: EXPR, JOIN and INDEX_HINT are declared, built by no rule; ANYCHAR is the
// catch-all rule's own type.
void expectSoundParse(const PostgreSQLParse &parse, const std::string &where)
{
    EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
    for (ANTLR3_UINT32 type : {57u, 58u, 60u, 152u})
        EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
    for (ANTLR3_UINT32 type : parse.streamTypes())
        EXPECT_TRUE(emitted(type)) << where << ": type " << type;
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
    size_t files = 0;
    size_t statements = 0;
    for (const fs::path &folder : folders) {
        size_t bodies = 0;
        size_t cleanBodies = 0;
        const auto count = parseCorpusStatements(ConnTypePostgreSQL, {folder},
                                                 [&](const std::string &statement, const std::string &where) {
                                                     PostgreSQLParse parse(statement, engine.get());
                                                     expectSoundParse(parse, where);
                                                     std::vector<std::string> texts;
                                                     collectBodies(parse.tree(), false, texts);
                                                     for (const std::string &body : texts) {
                                                         PostgreSQLParse bodyParse(body, engine.get());
                                                         expectSoundParse(bodyParse, where + " (its body)");
                                                         ++bodies;
                                                         cleanBodies += bodyParse.errors() == 0;
                                                     }
                                                     return parse.errors() == 0;
                                                 });
        // How much of each folder the grammar reads, in the XML report (--gtest_output=xml).
        for (const auto &counted : count.folders) {
            RecordProperty("clean_" + counted.name, std::to_string(counted.clean));
            RecordProperty("statements_" + counted.name, std::to_string(counted.statements));
            RecordProperty("clean_bodies_" + counted.name, std::to_string(cleanBodies));
            RecordProperty("bodies_" + counted.name, std::to_string(bodies));
        }
        files += count.files;
        statements += count.statements;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(files, 200u);
    EXPECT_GT(statements, 30000u);
}
