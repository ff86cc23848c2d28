// Real T-SQL scripts (GO batches, routines, queries of every kind), each statement parsed alone as the
// engine's splitter cuts it and each whole script at once, at the three server versions: nothing crashes,
// leaks or prints, no tree holds an error node or a type no rule builds, and the token stream holds only
// types the lexer emits. A failure names the file and the statement. After the parses the test prints,
// per version, how many statements gave a tree, how many are of kinds the grammar swallows by design, and
// names each statement of a kind it builds that gave none. The walker's pass then gives every statement to
// the engine as the editor does and asks for completion at its last character.
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "support/EditorRequests.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <set>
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
using korvane::test::mssql::typeName;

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

// Whether a statement's first tokens name a kind the statement rules build a tree for (the rest is
// swallowed by design: CREATE TABLE, EXEC, PRINT and the like). By the types' names: the generated
// parser's token macros include single letters that clash with the test framework.
bool builtKind(const std::vector<ANTLR3_UINT32> &types)
{
    static const std::set<std::string> heads = {"KEY_IF",     "KEY_WHILE",  "KEY_BEGIN",  "KEY_WITH",
                                                "LPAREN",     "KEY_SELECT", "KEY_INSERT", "KEY_UPDATE",
                                                "KEY_DELETE", "KEY_MERGE",  "KEY_RETURN", "KEY_DECLARE",
                                                "KEY_SET",    "KEY_INSERT", "KEY_UPDATE", "KEY_DELETE"};
    static const std::set<std::string> created = {"KEY_PROC", "KEY_PROCEDURE", "KEY_FUNCTION", "KEY_TRIGGER",
                                                  "KEY_VIEW"};
    if (types.empty())
        return false;
    const std::string first = typeName(types[0]);
    if (heads.count(first))
        return true;
    return (first == "KEY_CREATE" || first == "KEY_ALTER") && types.size() > 1 &&
           created.count(typeName(types[1]));
}

// A statement's place below the folder and its text on one line, shortened.
std::string oneLine(const fs::path &folder, std::string where)
{
    const std::string prefix = folder.string() + "/";
    if (where.rfind(prefix, 0) == 0)
        where.erase(0, prefix.size());
    for (char &c : where)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return where.substr(0, 160);
}

// The statements the grammar refuses at 10.0, each for a reason of its own: a driver's parameter marker,
// a reserved word as an alias, a hint the server does not know, and OUTPUT as a column's name (a name
// token there would make every OUTPUT clause ambiguous).
const std::set<std::string> kRefusedAt100000 = {
    "parameters.sql statement 0", "keywords_as_id.sql statement 876", "dml_select.sql statement 268",
    "keywords_as_id.sql statement 372"};

// The file and statement number of a place, without the text after them.
std::string statementOf(const fs::path &folder, const std::string &where)
{
    const std::string line = oneLine(folder, where);
    return line.substr(0, line.find(':'));
}

struct TreeCount
{
    size_t trees = 0;
    size_t byDesign = 0;
    std::vector<std::string> missed;
};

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
    std::vector<std::pair<int, TreeCount>> trees;
    std::set<std::string> refused;
    for (int version : {80000, 90000, 100000}) {
        auto engine = korvane::test::mssql::engineAt(version);
        TreeCount &tally = trees.emplace_back(version, TreeCount{}).second;
        const auto count = parseCorpusStatements(ConnTypeMSSQL, {examples},
                                                 [&](const std::string &statement, const std::string &where) {
                                                     MSSQLParse parse(statement, engine.get());
                                                     checkParse(parse, where);
                                                     if (parse.tree())
                                                         ++tally.trees;
                                                     else if (!builtKind(parse.streamTypes()))
                                                         ++tally.byDesign;
                                                     else
                                                         tally.missed.push_back(oneLine(examples, where));
                                                     if (version == 100000 && parse.errors() != 0)
                                                         refused.insert(statementOf(examples, where));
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
    for (const auto &[version, tally] : trees) {
        std::cout << "version " << version << ": " << tally.trees << " statements with a tree, "
                  << tally.byDesign << " swallowed by design, " << tally.missed.size()
                  << " of a built kind without a tree\n";
        for (const std::string &where : tally.missed)
            std::cout << "  no tree: " << where << "\n";
    }
    EXPECT_GT(scripts, 3u * 100u);
    EXPECT_GT(statements, 3u * 1000u);
    // At 10.0 every other statement parses without an error.
    EXPECT_EQ(refused, kRefusedAt100000);
}

namespace {

// Whether a statement the splitter left whole holds several (no semicolon between them): the parser
// reports an error, and a word that begins a statement stands outside parentheses, strings and comments
// at or after the error's token. Only what the first statement's recovery leaves of such a batch reaches
// the engine.
bool batchWithoutSeparators(const std::string &statement, KParser *engine)
{
    const MSSQLParse parse(statement, engine);
    const std::string at = parse.firstErrorAt();
    if (parse.errors() == 0 || at == "none" || at == "end")
        return false;
    // WITH is left out: after an error it is more often a statement's options than a query's head.
    static const std::set<std::string> heads = {"SELECT",  "INSERT", "UPDATE", "DELETE", "MERGE",  "DECLARE",
                                                "SET",     "IF",     "WHILE",  "BEGIN",  "RETURN", "EXEC",
                                                "EXECUTE", "PRINT",  "CREATE", "ALTER",  "DROP"};
    const size_t error = std::stoul(at);
    int depth = 0;
    for (size_t i = 0; i < statement.size();) {
        const char c = statement[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const size_t end = statement.find(close, i + 1);
            i = end == std::string::npos ? statement.size() : end + 1;
        } else if (statement.compare(i, 2, "--") == 0) {
            i = std::min(statement.find('\n', i), statement.size());
        } else if (statement.compare(i, 2, "/*") == 0) {
            const size_t end = statement.find("*/", i + 2);
            i = end == std::string::npos ? statement.size() : end + 2;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#') {
            size_t to = i;
            while (to < statement.size() &&
                   (std::isalnum(static_cast<unsigned char>(statement[to])) || statement[to] == '_' ||
                    statement[to] == '@' || statement[to] == '#'))
                ++to;
            std::string word = statement.substr(i, to - i);
            for (char &w : word)
                w = static_cast<char>(std::toupper(static_cast<unsigned char>(w)));
            if (i >= error && depth == 0 && heads.count(word))
                return true;
            i = to;
        } else {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++i;
        }
    }
    return false;
}

struct WalkCount
{
    int version = 0;
    size_t statements = 0;
    size_t reached = 0;
    size_t unseparated = 0;
    std::vector<std::string> missed;
};

} // namespace

// Parse, walk, completion and outline at the last character of every statement, as the editor asks, at
// the three server versions. Printed per version: the share of the statements that reach the engine's
// statement list against all; named, those of the kinds the walker builds (queries, blocks, IF and WHILE,
// RETURN, DECLARE and SET, procedures, functions, triggers and views, INSERT, UPDATE, DELETE and MERGE)
// whose tree reaches nothing; and the batches without separators.
TEST(MSSQLCorpora, EveryStatementWalksCompletesAndOutlinesQuietly)
{
    const fs::path examples = corpora() / "sql-examples" / "sql" / "tsql" / "examples";
    if (!fs::exists(examples))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<WalkCount> counts;
    for (int version : {80000, 90000, 100000}) {
        KParser *engine = kparser_create(ConnTypeMSSQL);
        kparser_set_version(engine, version);
        WalkCount &tally = counts.emplace_back();
        tally.version = version;
        const auto count = parseCorpusStatements(
            ConnTypeMSSQL, {examples}, [&](const std::string &statement, const std::string &where) {
                if (statement.empty())
                    return true;
                const auto at =
                    korvane::test::parseRange(engine, statement, 0, statement.size() - 1, statement.size());
                PossibleIdents *idents = kparser_find_possible_idents(engine, nullptr, at.offset);
                korvane::test::readCandidates(idents);
                free_possible_idents(idents);
                const bool reached = !engine->getStmts().empty();
                korvane::test::outlineText(kparser_get_outline(engine, at.offset));
                kparser_clear_outline_data(engine);
                if (reached) {
                    ++tally.reached;
                } else if (at.parsed) {
                    // A tree the walk turned into nothing: named when it is of a kind the walker builds.
                    const MSSQLParse parse(statement, engine);
                    const auto types = parse.streamTypes();
                    const std::string first = types.empty() ? "" : typeName(types[0]);
                    static const std::set<std::string> walked = {
                        "KEY_SELECT", "KEY_WITH",   "LPAREN",      "KEY_BEGIN", "KEY_IF",
                        "KEY_WHILE",  "KEY_RETURN", "KEY_DECLARE", "KEY_SET",   "KEY_INSERT",
                        "KEY_UPDATE", "KEY_DELETE", "KEY_MERGE"};
                    const bool created = (first == "KEY_CREATE" || first == "KEY_ALTER") && builtKind(types);
                    if (walked.count(first) || created)
                        tally.missed.push_back(oneLine(examples, where));
                }
                tally.unseparated += batchWithoutSeparators(statement, engine);
                return true;
            });
        tally.statements = count.statements;
        kparser_free(engine);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const WalkCount &tally : counts) {
        std::cout << "version " << tally.version << ": " << tally.reached << " of " << tally.statements
                  << " statements reach the engine (" << std::fixed << std::setprecision(1)
                  << 100.0 * static_cast<double>(tally.reached) /
                         static_cast<double>(std::max<size_t>(tally.statements, 1))
                  << "%), " << tally.missed.size() << " of the kinds walked reach nothing, "
                  << tally.unseparated << " batches without separators\n";
        for (const std::string &where : tally.missed)
            std::cout << "  nothing: " << where << "\n";
        EXPECT_GT(tally.statements, 1000u);
    }
}
