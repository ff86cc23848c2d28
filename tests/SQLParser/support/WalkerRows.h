#pragma once
// What the walker tests of the dialects share: trees of a query written by hand, rows of them walked into
// a fresh engine's model, the case files of texts parsed into models, the walker's vocabulary and set-up,
// and the checks every walker answers alike (silence, released leaves, compound and nested queries).
#include "Common/CodeScope.h"
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"
#include "tests/SQLParser/support/ModelDump.h"
#include "tests/SQLParser/support/RowGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test::grammar {

// A query "SELECT <items> <clauses>" at offsets 10 to 20.
inline std::string queryOf(const std::string &items, const std::string &clauses = "")
{
    return "(COLLECTED_SELECT_STATEMENT SCOPE[10..20] (SELECT_STATEMENT SCOPE[10..20] (KEY_SELECT " + items +
           ")" + (clauses.empty() ? "" : " " + clauses) + "))";
}

inline std::string columnOf(const std::string &name)
{
    return "(COLUMN (NAME IDENT:" + name + ") PARENT ALIAS)";
}

inline std::string tableOf(const std::string &name)
{
    return "(TABLE (NAME IDENT:" + name + ") PARENT ALIAS)";
}

// A hand-built tree walked into the engine's model by the walker of the dialect whose vocabulary and
// grammar the two functions give.
template <const Vocabulary &(*vocabularyOf)(), const KParserGrammar &(*grammarOf)()>
class DialectWalked : public WalkedTree
{
public:
    DialectWalked(const std::string &written, KParser *engine)
        : WalkedTree(vocabularyOf(), grammarOf(), written, engine)
    {
    }
};

// The model's first lines for queryOf(...): the collected query and its block.
inline const std::string kQueryModelHead =
    "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
    "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1\n";

struct TreeRow
{
    const char *what;
    std::string tree;
    std::string model;
    unsigned errors;
};

using EngineMaker = std::function<std::unique_ptr<KParser>()>;

// Each row's tree walked into a fresh engine: the model it leaves and the walker's error count.
inline void expectWalkedTrees(const Vocabulary &vocabulary, const KParserGrammar &grammar,
                              const EngineMaker &makeEngine, const std::vector<TreeRow> &rows)
{
    for (const TreeRow &row : rows)
        CheckRow(row.what, [&] {
            std::unique_ptr<KParser> engine = makeEngine();
            WalkedTree walked(vocabulary, grammar, row.tree, engine.get());
            EXPECT_EQ(modelDump(vocabulary, *engine), row.model) << row.what;
            EXPECT_EQ(walked.errors(), row.errors) << row.what;
        });
}

// Every row of a dialect's case file parsed by the engine engineFor gives for the row's name, and its
// model dumped.
inline void expectParsedModels(const Vocabulary &vocabulary, const std::string &dialect,
                               const std::string &file,
                               const std::function<KParser *(const std::string &rowName)> &engineFor)
{
    const auto rows = readCases(casesFolder(dialect) + "/" + file);
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        KParser *engine = engineFor(row.name);
        ASSERT_TRUE(engine->parse(row.text.c_str(), row.text.size())) << row.name;
        EXPECT_EQ(modelDump(vocabulary, *engine), row.lines) << row.name << " [" << row.text << "]";
    }
}

// The walker's token names are the parser's, type by type.
inline void expectSharedTokenNames(pANTLR3_UINT8 *walkerNames, pANTLR3_UINT8 *parserNames,
                                   ANTLR3_UINT32 count)
{
    for (ANTLR3_UINT32 type = 0; type < count; ++type)
        EXPECT_STREQ(reinterpret_cast<const char *>(walkerNames[type]),
                     reinterpret_cast<const char *>(parserNames[type]))
            << type;
}

// The walker's token names are the parser's, a query walks without error, and the generated walker
// names its grammar file.
template <typename WalkerPtr>
void expectWalkerSetUp(const Vocabulary &vocabulary, const KParserGrammar &grammar,
                       const EngineMaker &makeEngine, pANTLR3_UINT8 *walkerNames, pANTLR3_UINT8 *parserNames,
                       ANTLR3_UINT32 count, WalkerPtr (*newWalker)(pANTLR3_COMMON_TREE_NODE_STREAM),
                       const char *grammarFile)
{
    expectSharedTokenNames(walkerNames, parserNames, count);
    std::unique_ptr<KParser> engine = makeEngine();
    WalkedTree walked(vocabulary, grammar, queryOf(columnOf("a")), engine.get());
    EXPECT_EQ(walked.errors(), 0u);
    pANTLR3_COMMON_TREE_NODE_STREAM nodes = antlr3CommonTreeNodeStreamNewTree(walked.tree(), 16);
    WalkerPtr walker = newWalker(nodes);
    ASSERT_NE(walker, nullptr);
    EXPECT_STREQ(walker->getGrammarFileName(), grammarFile);
    walker->free(walker);
    nodes->free(nodes);
}

// The engine the dialect makes walks with its grammar from its first parse on, without any install.
inline void expectEngineParsesWithoutInstall(ConnType dialect, int version)
{
    std::unique_ptr<KParser> engine(KParser::NewParser(dialect));
    engine->setVersion(version);
    const std::string text = "SELECT a FROM t";
    ASSERT_TRUE(engine->parse(text.c_str(), text.size()));
    EXPECT_EQ(engine->getStmts().size(), 1u);
}

// What work writes to the standard output and the standard error: nothing.
inline void expectNothingPrinted(const std::function<void()> &work)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    work();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A text that breaks off everywhere, for the parse that must stay silent.
inline const std::string kBrokenText =
    "SELECT a FROM (t JOIN WHERE GROUP ORDER; SELECT CASE WHEN THEN ( FROM";

// The broken text parsed and a broken tree walked on the same engine: errors, and nothing printed.
inline void expectBrokenWalkIsSilent(const Vocabulary &vocabulary, const KParserGrammar &grammar,
                                     const EngineMaker &makeEngine)
{
    expectNothingPrinted([&] {
        std::unique_ptr<KParser> engine = makeEngine();
        engine->parse(kBrokenText.c_str(), kBrokenText.size());
        WalkedTree walked(vocabulary, grammar,
                          "SCOPE " + queryOf(columnOf("a")) + " (COLLECTED_SELECT_STATEMENT KEY_FROM)",
                          engine.get());
        EXPECT_GT(walked.errors(), 0u);
    });
}

// A text and the leaf texts whose units the walk released.
struct ReleasedRow
{
    const char *text;
    std::vector<std::string> released;
};

// Each row parsed by a fresh engine: the leaves of name type whose units are gone, and every unit a
// leaf still leads to stands on that leaf.
inline void expectReleasedLeaves(const EngineMaker &makeEngine, ANTLR3_UINT32 nameType,
                                 const std::vector<ReleasedRow> &rows)
{
    for (const ReleasedRow &row : rows) {
        std::unique_ptr<KParser> engine = makeEngine();
        const std::string text = row.text;
        ASSERT_TRUE(engine->parse(text.c_str(), text.size())) << row.text;
        const LeafUnits leaves = leafUnits(*engine, nameType);
        ASSERT_GT(leaves.nodes, 0u) << row.text;
        EXPECT_EQ(leaves.misplaced, std::vector<std::string>{}) << row.text;
        std::vector<std::string> expected = row.released;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(leaves.released, expected) << row.text;
    }
}

// A compound query shows its first member's columns.
inline void expectCompoundShowsFirstMember(const EngineMaker &makeEngine)
{
    std::unique_ptr<KParser> engine = makeEngine();
    const std::string compound = "SELECT a, b FROM t UNION SELECT c FROM u";
    ASSERT_TRUE(engine->parse(compound.c_str(), compound.size()));
    ASSERT_EQ(engine->getStmts().size(), 1u);
    const auto *query = static_cast<const SelectStmt *>(engine->getStmts()[0]);
    const auto *members = query->getSelectObjects();
    ASSERT_TRUE(members && members->size() == 2);
    EXPECT_EQ(query->getMostVisibleObjects(),
              static_cast<const SelectStmt *>((*members)[0])->getSelectObjects());
}

// Forty levels of sub-queries behind operators, each a scope inside the one before.
inline void expectNestedBehindOperatorsWalked(const EngineMaker &makeEngine)
{
    std::unique_ptr<KParser> engine = makeEngine();
    const std::string text = nestedBehindOperators(40);
    ASSERT_TRUE(engine->parse(text.c_str(), text.size()));
    EXPECT_EQ(nestedQueryDepth(*engine), 41);
}

// A caret and the scope the engine finds for it in a one-statement text.
struct ScopeRow
{
    std::string text;
    std::string at; // the caret stands on the first character of this text
    std::string scopeFrom;
    std::string scopeTo; // the found scope runs from the first character of one to the last of the other
};

inline void expectScopesFound(const EngineMaker &makeEngine, const std::vector<ScopeRow> &rows)
{
    for (const ScopeRow &row : rows) {
        std::unique_ptr<KParser> engine = makeEngine();
        ASSERT_TRUE(engine->parse(row.text.c_str(), row.text.size())) << row.text;
        const uint64_t base = engine->getStreamStartingPos();
        ASSERT_EQ(engine->getStmts().size(), 1u) << row.text;
        const CodeScope *found = engine->getStmts()[0]->findScope(row.text.find(row.at), base);
        ASSERT_NE(found, nullptr) << row.text;
        const std::string &to = row.scopeTo;
        EXPECT_EQ(found->beginPos - base, row.text.find(row.scopeFrom)) << row.text << " at " << row.at;
        EXPECT_EQ(found->endPos - base, row.text.find(to) + to.size() - 1) << row.text << " at " << row.at;
    }
}

// A thousand parses of one script on one engine leave the model of the first; the statements kept.
inline size_t expectSteadyModel(const Vocabulary &vocabulary, KParser &engine, const std::string &script)
{
    std::string first;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        EXPECT_TRUE(engine.parse(script.c_str(), script.size()));
        if (cycle == 0) {
            first = modelDump(vocabulary, engine);
        } else if (cycle == 999) {
            EXPECT_EQ(modelDump(vocabulary, engine), first);
        }
    }
    return engine.getStmts().size();
}

} // namespace korvane::test::grammar
