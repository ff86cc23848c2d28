// Real SQLite scripts, each statement parsed alone as the engine's splitter cuts it, and each statement's
// text read as one expression (most of it is names, literals, operators and calls, so the expression
// rules meet real SQL): nothing crashes, leaks or prints, and no tree holds an error node or a type the
// lexer never emits. The SQLite library itself says which statements are valid SQLite; the report of
// what the grammar makes of them is printed, not asserted.
#include "Common/CodeScope.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "SQLParser/KParser.h"
#include "SQLParser/SQLite/SQLiteGrammarSupport.h"
#include "support/Corpora.h"
#include "tests/SQLParser/SQLite/support/SQLiteParse.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::grammar::corpora;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::parseCorpusStatements;
using korvane::test::grammar::treeHolds;
using korvane::test::sqlite::Entry;
using korvane::test::sqlite::SQLiteParse;

namespace {

// Compiled on an empty in-memory database and never stepped, so nothing the statement says is run:
// only a syntax error or incomplete input makes it invalid (a missing table does not).
class SQLiteReference
{
public:
    SQLiteReference()
    {
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    }
    ~SQLiteReference() { sqlite3_close(db); }
    SQLiteReference(const SQLiteReference &) = delete;
    SQLiteReference &operator=(const SQLiteReference &) = delete;

    bool valid(const std::string &statement) const
    {
        sqlite3_stmt *compiled = nullptr;
        const int rc =
            sqlite3_prepare_v2(db, statement.c_str(), static_cast<int>(statement.size()), &compiled, nullptr);
        sqlite3_finalize(compiled);
        if (rc == SQLITE_OK)
            return true;
        const std::string message = sqlite3_errmsg(db);
        return message.find("syntax error") == std::string::npos &&
               message.find("incomplete input") == std::string::npos;
    }

private:
    sqlite3 *db = nullptr;
};

pANTLR3_COMMON_TOKEN tokenAt(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    return parser->tstream->_LT(parser->tstream, k);
}

// Whether the statement is of a kind the grammar builds a tree for, by its first words.
bool builtKind(const std::string &statement, KParser *engine)
{
    SQLiteParse start(statement, engine, Entry::None);
    pANTLR3_PARSER parser = start.runtimeParser();
    auto reads = [&](ANTLR3_INT32 k, const char *word) {
        return sqlWordReads(tokenAt(parser, k), word) != 0;
    };
    for (const char *word : {"(", "SELECT", "INSERT", "REPLACE", "UPDATE", "DELETE"})
        if (reads(1, word))
            return true;
    if (!reads(1, "CREATE"))
        return false;
    const ANTLR3_INT32 k = sqlTempWord(tokenAt(parser, 2)) ? 3 : 2;
    return reads(k, "TABLE") || reads(k, "VIEW") || reads(k, "TRIGGER");
}

struct FileReport
{
    size_t statements = 0;
    size_t valid = 0;
    size_t trees = 0;
    size_t skippedKinds = 0;
    size_t clean = 0; // parsed without a recognition error
    std::vector<std::string> validWithoutTree;
    std::vector<std::string> validWithErrors;
};

std::string fileOf(const std::string &where)
{
    return fs::path(where.substr(0, where.find(" statement "))).filename().string();
}

std::string oneLine(std::string text)
{
    for (char &c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return text;
}

std::string reportText(const std::map<std::string, FileReport> &files)
{
    std::ostringstream out;
    FileReport total;
    out << "SQLite corpus: file, statements, valid by the library, with a tree, of kinds passed over\n";
    for (const auto &[name, file] : files) {
        out << "  " << name << ": " << file.statements << ", " << file.valid << ", " << file.trees << ", "
            << file.skippedKinds << "\n";
        total.statements += file.statements;
        total.valid += file.valid;
        total.trees += file.trees;
        total.skippedKinds += file.skippedKinds;
        total.clean += file.clean;
        total.validWithoutTree.insert(total.validWithoutTree.end(), file.validWithoutTree.begin(),
                                      file.validWithoutTree.end());
        total.validWithErrors.insert(total.validWithErrors.end(), file.validWithErrors.begin(),
                                     file.validWithErrors.end());
    }
    out << "  total: " << total.statements << ", " << total.valid << ", " << total.trees << ", "
        << total.skippedKinds << "\n";
    out << "Valid statements of a kind the grammar builds that give no tree: "
        << total.validWithoutTree.size() << "\n";
    for (const std::string &where : total.validWithoutTree)
        out << "  " << where << "\n";
    out << "Parsed without an error: " << total.clean << " of " << total.statements
        << "; valid statements the grammar reports an error in: " << total.validWithErrors.size() << "\n";
    for (const std::string &where : total.validWithErrors)
        out << "  " << where << "\n";
    return out.str();
}

} // namespace

TEST(SQLiteCorpora, EveryStatementLexesAndParsesQuietly)
{
    const std::vector<fs::path> folders = {corpora() / "sql-examples" / "sql" / "sqlite" / "examples"};
    if (!fs::exists(folders.front()))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeSQLite));
    engine->setVersion(30000);
    const SQLiteReference reference;
    std::map<std::string, FileReport> files;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto count = parseCorpusStatements(
        ConnTypeSQLite, folders, [&](const std::string &statement, const std::string &where) {
            bool clean = true;
            bool tree = false;
            bool statementClean = false;
            for (Entry entry : {Entry::Statements, Entry::Expr}) {
                SQLiteParse parse(statement, engine.get(), entry);
                EXPECT_FALSE(hasErrorNode(parse.tree())) << where;
                for (ANTLR3_UINT32 type : {126u, 161u})
                    EXPECT_FALSE(treeHolds(parse.tree(), type)) << where;
                clean = clean && parse.errors() == 0;
                if (entry == Entry::Statements) {
                    tree = parse.tree() != nullptr;
                    statementClean = parse.errors() == 0;
                }
            }
            FileReport &file = files[fileOf(where)];
            const bool valid = reference.valid(statement);
            const bool built = builtKind(statement, engine.get());
            ++file.statements;
            file.valid += valid;
            file.trees += tree;
            file.skippedKinds += !built;
            file.clean += statementClean;
            if (valid && built && !tree)
                file.validWithoutTree.push_back(
                    oneLine(fileOf(where) + where.substr(where.find(" statement "))));
            if (valid && !statementClean)
                file.validWithErrors.push_back(
                    oneLine(fileOf(where) + where.substr(where.find(" statement "))));
            return clean;
        });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(count.files, 10u);
    EXPECT_GT(count.statements, 100u);
    std::cout << reportText(files);
}

namespace {

// Whether every position of an outline and of the blocks below it lies inside a text of size
// characters (an open end excepted).
bool outlineInside(CompoundStmtIdent *node, size_t size)
{
    const auto inside = [size](unsigned long position) { return position == ~0UL || position < size; };
    if (!inside(compound_stmt_ident_position(node)) || !inside(compound_stmt_ident_end_position(node)))
        return false;
    for (unsigned long i = 0; i < compound_stmt_ident_body_number_of_blocks(node); ++i)
        if (!outlineInside(compound_stmt_ident_body_block_at(node, i), size))
            return false;
    return true;
}

// Why a statement the library accepts gives the engine nothing, by its tree.
std::string whyNoModel(const std::string &statement, KParser *engine)
{
    SQLiteParse parse(statement, engine, Entry::Statements);
    pANTLR3_BASE_TREE tree = parse.tree();
    if (!tree)
        return "no tree";
    if (tree->isNilNode(tree) && tree->getChildCount(tree) > 0)
        tree = static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, 0));
    const std::string root = korvane::test::sqlite::typeName(tree->getType(tree));
    if (root == "KEY_DELETE" && tree->getChildCount(tree) == 0)
        return "a DELETE without WHERE builds nothing";
    if (root == "CREATE_TABLE_STATEMENT")
        return "a table without AS SELECT builds nothing";
    return "a tree of " + root + " that builds nothing";
}

} // namespace

// Every statement as the editor asks about it: parsed and walked in the engine's buffer, then completion
// and the outline at its last character. Nothing crashes, leaks or prints, every scope and outline lies
// inside its text; the share of the statements the SQLite library accepts that reach the engine's
// statement list is printed, with the accepted statements of a kind the grammar builds that reach none.
TEST(SQLiteCorpora, EveryStatementWalksAndCompletesAtItsEnd)
{
    const std::vector<fs::path> folders = {corpora() / "sql-examples" / "sql" / "sqlite" / "examples"};
    if (!fs::exists(folders.front()))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    KParser *engine = kparser_create(ConnTypeSQLite);
    kparser_set_version(engine, 30000);
    std::unique_ptr<KParser> reader(KParser::NewParser(ConnTypeSQLite));
    reader->setVersion(30000);
    const SQLiteReference reference;
    size_t valid = 0;
    size_t reached = 0;
    size_t outlines = 0;
    std::vector<std::string> noModel;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto count = parseCorpusStatements(
        ConnTypeSQLite, folders, [&](const std::string &statement, const std::string &where) {
            char *buffer = kparser_alloc_sql_memory(engine, statement.size() + 1);
            if (!buffer)
                return false;
            std::memcpy(buffer, statement.c_str(), statement.size() + 1);
            // A statement the parser passes over leaves no tree: the parse answers false then.
            const bool parsed = kparser_parse(engine, buffer);
            const bool inList = !engine->getStmts().empty();
            // Every query's range lies inside its statement.
            const uint64_t base = engine->getStreamStartingPos();
            for (const CodeScope *stmt : engine->getStmts()) {
                EXPECT_LT(stmt->beginPos - base, statement.size()) << where;
                EXPECT_LT(stmt->endPos - base, statement.size()) << where;
            }
            PossibleIdents *idents = kparser_find_possible_idents(engine, nullptr, statement.size() - 1);
            free_possible_idents(idents);
            if (CompoundStmtIdent *outline = kparser_get_outline(engine, statement.size() - 1)) {
                ++outlines;
                EXPECT_TRUE(outlineInside(outline, statement.size())) << where;
            }
            kparser_clear_outline_data(engine);
            if (reference.valid(statement)) {
                ++valid;
                reached += inList;
                if (!inList && builtKind(statement, reader.get()))
                    noModel.push_back(oneLine(fileOf(where) + where.substr(where.find(" statement "))) +
                                      " -- " + whyNoModel(statement, reader.get()));
            }
            return parsed;
        });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    kparser_free(engine);
    EXPECT_GT(count.statements, 100u);
    EXPECT_GT(outlines, 0u) << "the scripts hold triggers";
    ASSERT_GT(valid, 0u);
    std::cout << "SQLite corpus: " << reached << " of the " << valid
              << " statements the library accepts reach the engine's statement list ("
              << (100 * reached / valid) << "%), " << outlines << " with an outline\n"
              << "Accepted statements of a kind the grammar builds that reach no model: " << noModel.size()
              << "\n";
    for (const std::string &line : noModel)
        std::cout << "  " << line << "\n";
}
