#pragma once
// What the walker tests of the dialects share: trees of a query written by hand, rows of them walked into
// a fresh engine's model, the case files of texts parsed into models, and the walker's vocabulary.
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

} // namespace korvane::test::grammar
