#pragma once
// What the walker tests of the dialects share: trees of a query written by hand, rows of them walked into
// a fresh engine's model, the case files of texts parsed into models, and the walker's vocabulary.
#include "Common/CodeScope.h"
#include "SQLParser/KParser.h"
#include "tests/SQLParser/support/ModelDump.h"

#include <gtest/gtest.h>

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
    for (const TreeRow &row : rows) {
        std::unique_ptr<KParser> engine = makeEngine();
        WalkedTree walked(vocabulary, grammar, row.tree, engine.get());
        EXPECT_EQ(modelDump(vocabulary, *engine), row.model) << row.what;
        EXPECT_EQ(walked.errors(), row.errors) << row.what;
    }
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
