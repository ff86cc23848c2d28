// The dialect engines through the flat interface: which codes make one, the reserved words each keeps
// per version, the parse pipeline over a grammar record (what it answers when a step cannot be made,
// syntax errors, exceptions, a second parse) and outlines of a parsed procedure.
#include "Common/OutlineIdent_.h"
#include "Common/PossibleIdent.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "SQLParser/EditorSession.h"
#include "SQLParser/KParser.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/KParserMySQL.h"
#include "SQLParser/toy/ToyGrammar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

// Last: the generated header defines the token names as macros.
#include "tests/SQLParser/toy/ToyLexer.h"

namespace {

using korvane::test::EditorSession;

// Puts the toy grammar behind dialect codes 1 to 5, so that engines made by kparser_create parse
// with one small grammar.
class Pipeline : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, so the installed grammars are shared by its tests;
    // a test that needs a different grammar passes its own record to an engine instead of
    // installing it.
    static void SetUpTestSuite()
    {
        for (int dialect = 1; dialect <= 5; ++dialect)
            installToyGrammar(dialect);
    }
};

TEST_F(Pipeline, DialectCodesMakeTheirEngines)
{
    // Values on both sides of the valid range 1 to 5 give a null pointer rather than a default
    // engine.
    for (int code : {0, 6, 50, -1})
        EXPECT_EQ(kparser_create(code), nullptr) << code;
    for (int code = 1; code <= 5; ++code) {
        KParser *engine = kparser_create(code);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->getConnType(), code);
        // Starts at a nonzero value, so the check below proves that the call writes zero and does
        // not just leave the count alone.
        unsigned long count = 9;
        EXPECT_EQ(kparser_get_reserved_words(engine, &count), nullptr) << "no version set yet";
        EXPECT_EQ(count, 0u);
        kparser_free(engine);
    }
}

TEST_F(Pipeline, EachEngineKeepsItsDialectsWords)
{
    // Many rows sit on either side of a version step: MySQL 50100 has 228 words without SONAME and
    // 50101 has 229 with it, while SQL Server goes from 173 words at 89999 to 179 at 90000, where
    // PIVOT comes in.
    struct Row
    {
        int dialect;
        int version;
        unsigned long count;
        const char *word; // stands this many times in the list
        int times;
    } rows[] = {
        {ConnTypeMySQL, 60000, 235, "SIGNAL", 1},    {ConnTypeMySQL, 50100, 228, "SONAME", 0},
        {ConnTypeMySQL, 50101, 229, "SONAME", 1},    {ConnTypeOracle, 80000, 110, "NETWORK", 2},
        {ConnTypeOracle, 80000, 110, "MLSLABEL", 0}, {ConnTypeOracle, 80100, 110, "MLSLABEL", 1},
        {ConnTypePostgreSQL, 80400, 78, "FETCH", 1}, {ConnTypePostgreSQL, 0, 68, "WITH", 0},
        {ConnTypeSQLite, 29999, 100, "VACUUM", 1},   {ConnTypeSQLite, 30000, 125, "VIRTUAL", 1},
        {ConnTypeMSSQL, 70000, 174, "DUMMY", 1},     {ConnTypeMSSQL, 80000, 173, "DUMMY", 0},
        {ConnTypeMSSQL, 89999, 173, "PIVOT", 0},     {ConnTypeMSSQL, 90000, 179, "PIVOT", 1},
        {ConnTypeMSSQL, 100000, 180, "MERGE", 1},
    };
    for (const Row &row : rows) {
        KParser *engine = kparser_create(row.dialect);
        kparser_set_version(engine, row.version);
        kparser_set_version(engine, row.version); // set twice: each word once
        unsigned long count = 0;
        char **words = kparser_get_reserved_words(engine, &count);
        EXPECT_EQ(count, row.count) << row.dialect << "@" << row.version;
        // Counts matches over the whole list instead of stopping at the first, because a list may
        // hold a word twice, as Oracle 80000 does with NETWORK.
        int times = 0;
        for (unsigned long i = 0; i < count; ++i)
            times += std::strcmp(words[i], row.word) == 0;
        EXPECT_EQ(times, row.times) << row.word;
        EXPECT_TRUE(is_reserved_word(engine, "select")) << "in any letter case";
        // The release call takes the engine as well, so the words go back before the engine is
        // freed.
        kparser_free_reserved_words(engine, words);
        kparser_free(engine);
    }
    KParser *pg = kparser_create(ConnTypePostgreSQL);
    // Both function-related lists stay empty until a version is set.
    EXPECT_TRUE(pg->getReservedWordsForFunc().empty());
    EXPECT_TRUE(pg->getNonReservedWordsNotForFunc().empty());
    kparser_set_version(pg, 80400);
    EXPECT_EQ(pg->getReservedWordsForFunc().size(), 21u);
    EXPECT_EQ(pg->getNonReservedWordsNotForFunc().size(), 45u);
    // Going back to a lower version rebuilds the list instead of adding to it: 45 words at 80400
    // become 31 at 0.
    kparser_set_version(pg, 0);
    EXPECT_EQ(pg->getNonReservedWordsNotForFunc().size(), 31u);
    kparser_free(pg);
}

// The lexer asks the engine's list: a word reserved at the version is no identifier.
TEST_F(Pipeline, TheLexerTypesReservedWordsByVersion)
{
    for (const auto &[version, type] : {std::pair{40100, ID}, std::pair{50000, RESERVED}}) {
        KParser *engine = kparser_create(ConnTypeMySQL);
        kparser_set_version(engine, version);
        ASSERT_TRUE(kparser_parse(engine, "SELECT call FROM t"));
        pANTLR3_VECTOR tokens = engine->getTokenStream()->tokens;
        // The vector also holds the blanks: SELECT is token 0, the blank after it token 1, and
        // call token 2.
        auto call = static_cast<pANTLR3_COMMON_TOKEN>(tokens->get(tokens, 2));
        EXPECT_EQ(call->getType(call), static_cast<ANTLR3_UINT32>(type)) << version;
        kparser_free(engine);
    }
}

// A grammar record whose step of the given index (0 lexer, 1 parser's tree, 2 walker) is missing.
template <int Step> KParserGrammar brokenToy()
{
    // Works on a copy, so replacing a step here leaves the record used by the other tests whole.
    KParserGrammar g = toyGrammar();
    if (Step == 0)
        g.newLexer = [](pANTLR3_INPUT_STREAM) -> void * { return nullptr; };
    if (Step == 1)
        g.statements = [](void *parser) -> pANTLR3_BASE_TREE {
            // The real rule still runs and consumes the tokens; only its tree is dropped. The
            // record is fetched again because a lambda without captures cannot reach g.
            toyGrammar().statements(parser);
            return nullptr;
        };
    if (Step == 2)
        g.newWalker = [](pANTLR3_COMMON_TREE_NODE_STREAM) -> void * { return nullptr; };
    return g;
}

TEST_F(Pipeline, AStepThatCannotBeMadeAnswersFalse)
{
    static const KParserGrammar noLexer = brokenToy<0>(), noTree = brokenToy<1>(), noWalker = brokenToy<2>();
    struct Row
    {
        const char *what;
        const KParserGrammar *grammar;
    } rows[] = {
        {"no grammar", nullptr}, {"no lexer", &noLexer}, {"no tree", &noTree}, {"no walker", &noWalker}};
    for (const Row &row : rows) {
        // Constructed directly because the grammar record is a constructor argument, which
        // kparser_create does not take. The engine lives on the stack and must not be given to
        // kparser_free.
        KParserMySQL engine(row.grammar);
        EXPECT_FALSE(engine.parse("SELECT a FROM emp")) << row.what;
        // A failed parse leaves the engine looking empty, without a token stream or statements,
        // whichever step was missing.
        EXPECT_EQ(engine.getTokenStream(), nullptr) << row.what;
        EXPECT_TRUE(engine.getStmts().empty()) << row.what;
        // The search may still be called after a failed parse, and its result goes through the
        // usual count, access and free calls; the outline is simply null.
        PossibleIdents *idents = kparser_find_possible_idents(&engine, nullptr, 8);
        EXPECT_EQ(number_of_possible_idents(idents), 0u) << row.what;
        EXPECT_EQ(possible_ident_at(idents, 0), nullptr);
        free_possible_idents(idents);
        EXPECT_EQ(kparser_get_outline(&engine, 0), nullptr) << row.what;
    }
    free_possible_idents(nullptr);
}

TEST_F(Pipeline, SyntaxErrorsAreSilentAndKeepWhatCanBeBuilt)
{
    KParser *engine = kparser_create(ConnTypeOracle);
    // Capturing starts before the parse because the ANTLR runtime by default reports syntax errors
    // on stderr, which would show up here if the engine let it through.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Only the first statement is malformed. The parse still answers true, and the model must keep
    // at least one statement.
    EXPECT_TRUE(kparser_parse(engine, "SELECT a FROM emp WHERE = = ) ; SELECT b FROM dept"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(engine->getStmts().empty());
    kparser_free(engine);
}

TEST_F(Pipeline, AnExceptionInsideReachesTheCallerAsInvalidArgument)
{
    // RAISE throws in a walker action, %% in a lexer action (under the runtime's token buffering).
    for (const char *text : {"SELECT a FROM t; RAISE", "SELECT %% FROM t"}) {
        KParser *engine = kparser_create(ConnTypeSQLite);
        try {
            kparser_parse(engine, text);
            // Reached only when nothing was thrown. It records a failure without leaving the test,
            // so the engine is still used again and freed below.
            ADD_FAILURE() << "no exception for " << text;
        } catch (const std::invalid_argument &e) {
            EXPECT_STREQ(e.what(), "KParser is not able to parse the statement.");
        }
        // The engine goes on: the next parse starts from nothing.
        EXPECT_TRUE(kparser_parse(engine, "SELECT b FROM dept"));
        // A statement left over from the failed text, such as the SELECT before RAISE, would push
        // this count above one.
        EXPECT_EQ(engine->getStmts().size(), 1u);
        kparser_free(engine);
    }
}

TEST_F(Pipeline, ASecondParseLeavesOnlyItsOwnTokensAndModel)
{
    EditorSession session(ConnTypeMySQL, 0);
    ASSERT_FALSE(session.complete("SELECT a| FROM emp").empty());
    // Only checked for null: the stream belongs to the first parse and is not touched once the
    // second has run.
    pANTLR3_COMMON_TOKEN_STREAM first = session.engine->getTokenStream();
    ASSERT_NE(first, nullptr);
    const auto second = session.complete("SELECT b| FROM dept");
    ASSERT_EQ(second.size(), 1u);
    PossibleIdents *idents = kparser_find_possible_idents(session.engine, nullptr, session.offset);
    EXPECT_EQ(number_of_possible_idents(idents), 1u);
    EXPECT_EQ(possible_ident_at(idents, 1), nullptr) << "the index equal to the count";
    free_possible_idents(idents);
    EXPECT_EQ(second[0].name2, "dept");
    bool afterDot = false;
    // SELECT and its blank take seven bytes, so offset 7 is the first byte of b. The first text
    // had a at the same offset, so a stale stream would answer a here.
    EXPECT_STREQ(session.engine->findIdentInTokens(7, session.engine->getStreamStartingPos(), afterDot), "b");
    EXPECT_EQ(session.engine->getStmts().size(), 1u);
    std::vector<std::string> all;
    for (PossibleIdent *c : session.engine->getPossibleIdents())
        all.push_back(c->name2);
    // The whole list is compared, so an emp surviving from the first parse would fail the test
    // even though dept is present.
    EXPECT_EQ(all, std::vector<std::string>{"dept"});
}

TEST_F(Pipeline, OutlineOfAProcedure)
{
    // The procedure's body is one block from DECLARE to the last END, with a second block, BEGIN
    // NULL; END, nested inside it. The positions expected below are byte offsets into this text.
    const char *text = "CREATE PROCEDURE s.p(a counter_t, b label_t) AS DECLARE v counter_t; "
                       "BEGIN BEGIN NULL; END; SELECT x FROM t; END";
    KParser *engine = kparser_create(ConnTypeOracle);
    ASSERT_TRUE(kparser_parse(engine, text));
    CompoundStmtIdent *proc = kparser_get_outline(engine, 0);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(compound_stmt_ident_mask(proc), 64);
    EXPECT_STREQ(compound_stmt_ident_name1(proc), "s");
    EXPECT_STREQ(compound_stmt_ident_name2(proc), "p");
    // The position skips CREATE PROCEDURE and its blanks, so it is 17 here.
    EXPECT_EQ(compound_stmt_ident_position(proc), std::string(text).find("s.p")) << "at the routine's name";
    // End positions are inclusive: this is the offset of the D in the final END, one less than the
    // length.
    EXPECT_EQ(compound_stmt_ident_end_position(proc), std::strlen(text) - 1);
    ASSERT_EQ(compound_stmt_ident_number_of_parameters(proc), 2u);
    EXPECT_STREQ(variable_ident_name2(compound_stmt_ident_parameter_at(proc, 1)), "b");
    EXPECT_STREQ(variable_ident_type(compound_stmt_ident_parameter_at(proc, 1)), "label_t");
    // Parameters are indexed from 0, so with two of them index 2 is the first to give null.
    EXPECT_EQ(compound_stmt_ident_parameter_at(proc, 2), nullptr);

    ASSERT_EQ(compound_stmt_ident_body_number_of_blocks(proc), 1u);
    CompoundStmtIdent *body = compound_stmt_ident_body(proc);
    EXPECT_EQ(body, compound_stmt_ident_body_block_at(proc, 0)) << "one block: the body is that block";
    EXPECT_STREQ(compound_stmt_ident_name2(body), "krv_block_0");
    EXPECT_EQ(compound_stmt_ident_mask(body), 32);
    EXPECT_EQ(compound_stmt_ident_position(body), std::string(text).find("DECLARE"));
    EXPECT_EQ(compound_stmt_ident_declare_position(body), std::string(text).find("DECLARE"));
    // The find lands on the semicolon after the declaration's counter_t; one less is the last byte
    // of that type name, so the semicolon lies outside the declare range.
    EXPECT_EQ(compound_stmt_ident_end_declare_position(body), std::string(text).find("; BEGIN") - 1);
    ASSERT_EQ(compound_stmt_ident_number_of_variables_declarations(body), 1u);
    // The first v followed by a blank is the declared variable, so its position is that of its
    // name.
    EXPECT_EQ(variable_ident_position(compound_stmt_ident_variable_at(body, 0)),
              std::string(text).find("v "));
    ASSERT_EQ(compound_stmt_ident_body_number_of_blocks(body), 1u);
    // Blocks are numbered from the outside in: the body took 0, so the block nested in it gets 1.
    EXPECT_STREQ(compound_stmt_ident_name2(compound_stmt_ident_body_block_at(body, 0)), "krv_block_1");
    EXPECT_EQ(compound_stmt_ident_body(body), body) << "a block answers itself";

    // The block numbers go on until the outline data is cleared.
    EXPECT_STREQ(compound_stmt_ident_name2(compound_stmt_ident_body(kparser_get_outline(engine, 0))),
                 "krv_block_2");
    // The first outline used up numbers 0 and 1, so the second began at 2; clearing starts the
    // count at 0 again. The proc and body pointers from the first outline are not used after this
    // call.
    kparser_clear_outline_data(engine);
    EXPECT_STREQ(compound_stmt_ident_name2(compound_stmt_ident_body(kparser_get_outline(engine, 0))),
                 "krv_block_0");
    // Parsed on the same engine, so an outline kept from the procedure would show up in the next
    // check.
    ASSERT_TRUE(kparser_parse(engine, "SELECT a FROM t"));
    EXPECT_EQ(kparser_get_outline(engine, 0), nullptr) << "a plain SELECT has no outline";
    kparser_free(engine);
}

} // namespace
