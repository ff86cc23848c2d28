// PostgreSQL function bodies in quotes: the quote cutter's first token, the nested parse in place with
// offsets of the outer text, and what a body parse answers when there is nothing to parse.
#include "Common/AntlrTextRange.h"
#include "Common/SelectStmt.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "SQLParser/EditorSession.h"
#include "SQLParser/KParser.h"
#include "SQLParser/toy/ToyGrammar.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

// Last: the generated header defines the token names as macros.
#include "SQLParser/PostgreSQL/PostgreSQLQuoteCutter.h"

namespace {

using korvane::test::EditorSession;

class PostgreSQLBody : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installToyGrammar(ConnTypePostgreSQL); }

    // Parses text in the engine's buffer, as the editor does; answers the offsets of the function's
    // child statement scopes.
    std::vector<uint64_t> bodyStarts(const std::string &text, int version = 0)
    {
        engine.reset(kparser_create(ConnTypePostgreSQL));
        kparser_set_version(engine.get(), version);
        char *buffer = kparser_alloc_sql_memory(engine.get(), text.size() + 1);
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        EXPECT_TRUE(kparser_parse(engine.get(), buffer)) << text;
        std::vector<uint64_t> starts;
        const std::vector<CodeScope *> stmts = engine->getStmts();
        if (stmts.empty() || !stmts[0]->getScopes())
            return starts;
        for (CodeScope *child : *stmts[0]->getScopes())
            if (child->isClassType(ClassTypeSelectStmt))
                starts.push_back(engine->offsetOf(child->beginPos));
        return starts;
    }

    struct Free
    {
        void operator()(KParser *e) const { kparser_free(e); }
    };
    std::unique_ptr<KParser, Free> engine;
};

TEST_F(PostgreSQLBody, BodyStatementsCarryOffsetsOfTheOuterText)
{
    const std::string prefix = "CREATE FUNCTION f_with_a_long_name20 AS ";
    ASSERT_EQ(prefix.size(), 40u);
    EXPECT_EQ(bodyStarts(prefix + "$$SELECT x FROM t$$"), std::vector<uint64_t>{42});
    EXPECT_EQ(bodyStarts(prefix + "$body$SELECT x FROM t$body$"), std::vector<uint64_t>{46})
        << "the tag's length";
    EXPECT_EQ(bodyStarts(prefix + "'SELECT x FROM t'"), std::vector<uint64_t>{41}) << "one quote";
    EXPECT_EQ(bodyStarts(prefix + "$$SELECT x FROM t$$", 80000), std::vector<uint64_t>{42});
    EXPECT_TRUE(bodyStarts(prefix + "$$SELECT x FROM t$$", 70400).empty()) << "no dollar quotes before 8.0";
    EXPECT_EQ(engine->getDollarTag(), nullptr) << "the lexer gives the tag back at the body's end";

    // The caret inside the body completes from the body's statement.
    EditorSession session(ConnTypePostgreSQL, 0);
    EXPECT_EQ(session.complete(prefix + "$$SELECT x| FROM t$$"),
              (std::vector<korvane::test::Candidate>{{"", "t", 4, 2}}));
}

// Every body has a nested engine of its own: the second function of a text gets its own body's
// statements, and the first body's stay alive until the next parse.
TEST_F(PostgreSQLBody, EachBodyIsParsedOnItsOwn)
{
    const std::string text =
        "CREATE FUNCTION f AS $$SELECT a FROM t$$; CREATE FUNCTION g AS $$SELECT b FROM u$$";
    ASSERT_EQ(bodyStarts(text), std::vector<uint64_t>{23});
    const std::vector<CodeScope *> stmts = engine->getStmts();
    ASSERT_EQ(stmts.size(), 2u);
    ASSERT_NE(stmts[1]->getScopes(), nullptr);
    ASSERT_EQ(stmts[1]->getScopes()->size(), 1u);
    EXPECT_EQ(engine->offsetOf(stmts[1]->getScopes()->front()->beginPos), 65u) << "the second body's own";

    const char other[] = "'SELECT b FROM u'";
    std::unique_ptr<std::vector<CodeScope *>> before(engine->getQuotedStringStmts());
    EXPECT_TRUE(engine->quotedStringParse(other, sizeof other - 1));
    std::unique_ptr<std::vector<CodeScope *>> after(engine->getQuotedStringStmts());
    ASSERT_EQ(after->size(), 1u);
    EXPECT_NE(*before, *after) << "the last body's statements";
    EXPECT_EQ(engine->offsetOf(stmts[0]->getScopes()->front()->beginPos), 23u) << "the first body lives on";
    // The next parse drops the nested engines with their statements.
    ASSERT_TRUE(kparser_parse(engine.get(), "SELECT a FROM t"));
    std::unique_ptr<std::vector<CodeScope *>> none(engine->getQuotedStringStmts());
    EXPECT_TRUE(none->empty());
}

TEST_F(PostgreSQLBody, NothingToParse)
{
    KParser *pg = kparser_create(ConnTypePostgreSQL);
    EXPECT_FALSE(pg->quotedStringParse("$tag$", 5)) << "shorter than its two quotes";
    EXPECT_FALSE(pg->quotedStringParse("'", 1));
    EXPECT_FALSE(pg->quotedStringParse(nullptr, 0));
    EXPECT_FALSE(pg->quotedStringParse("'x'", uint64_t{1} << 32)) << "4 GiB or more";
    EXPECT_FALSE(pg->parse("SELECT a FROM t", uint64_t{1} << 32));
    std::unique_ptr<std::vector<CodeScope *>> stmts(pg->getQuotedStringStmts());
    EXPECT_TRUE(stmts->empty());

    // A body parse keeps the starting position it was given; an outer parse takes its text's.
    const char text[] = "SELECT a FROM t";
    pg->setStreamStartingPos(12345);
    EXPECT_TRUE(pg->parse(text, sizeof text - 1, false));
    EXPECT_EQ(pg->getStreamStartingPos(), 12345u);
    EXPECT_TRUE(pg->parse(text, sizeof text - 1, true));
    EXPECT_EQ(pg->getStreamStartingPos(), reinterpret_cast<uint64_t>(text));
    kparser_free(pg);
}

TEST_F(PostgreSQLBody, AnExceptionInTheBodyReachesTheOuterCaller)
{
    KParser *pg = kparser_create(ConnTypePostgreSQL);
    const std::string text = "CREATE FUNCTION f AS $$RAISE$$";
    char *buffer = kparser_alloc_sql_memory(pg, text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    EXPECT_THROW(kparser_parse(pg, buffer), std::invalid_argument);
    kparser_free(pg);
}

TEST(PostgreSQLQuoteCutter, FirstTokens)
{
    struct Row
    {
        const char *text;
        ANTLR3_UINT32 type;
        const char *tokenText;
        ANTLR3_UINT32 channel;
    } rows[] = {
        {"$abcd$ x", DOLLAR_TAG, "$abcd$", 0},
        {"$$SELECT", DOLLAR_TAG, "$$", 0},
        {"'SELECT'", QUOTE, "'", 0},
        {"\\'SELECT", ESCAPE_QUOTE, "\\'", 0},
        {"$1;", OTHER, "$", 0},
        {"$_a1$", DOLLAR_TAG, "$_a1$", 0},
        {"\"a\"\"b\" x", IDENT_QUOTED, "\"a\"\"b\"", 0},
        {"--", SL_COMMENT, "--", 0},
        {"-- c\r\nx", SL_COMMENT, "-- c\r\n", 0},
        {"-x", OTHER, "-", 0},
        {" \t'x'", WHITESPACES, " \t", HIDDEN},
        {"/* c */x", ML_COMMENT, "/* c */", HIDDEN},
        {";", DELIMITER, ";", 0},
        {"\"", OTHER, "\"", 0},
    };
    for (const Row &row : rows) {
        pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(row.text, std::strlen(row.text), true);
        pPostgreSQLQuoteCutter cutter = PostgreSQLQuoteCutterNew(input);
        pANTLR3_COMMON_TOKEN_STREAM tokens =
            antlr3CommonTokenStreamSourceNew(1025, cutter->pLexer->rec->state->tokSource);
        pANTLR3_VECTOR all = (tokens->tstream->_LT(tokens->tstream, 1), tokens->tokens);
        ASSERT_GT(all->count, 0u) << row.text;
        auto first = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, 0));
        EXPECT_EQ(first->getType(first), row.type) << row.text;
        EXPECT_STREQ(reinterpret_cast<const char *>(first->getText(first)->chars), row.tokenText) << row.text;
        EXPECT_EQ(first->getChannel(first), row.channel) << row.text;
        tokens->free(tokens);
        cutter->free(cutter);
        input->close(input);
    }

    // A carriage return alone inside a line comment fails the comment silently: no comment token, and
    // the cutter goes on to the end of the text (the next line's semicolon).
    const char *text = "-- c\rx\n;";
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text, std::strlen(text), true);
    pPostgreSQLQuoteCutter cutter = PostgreSQLQuoteCutterNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        antlr3CommonTokenStreamSourceNew(1025, cutter->pLexer->rec->state->tokSource);
    pANTLR3_VECTOR all = (tokens->tstream->_LT(tokens->tstream, 1), tokens->tokens);
    bool comment = false, delimiter = false;
    for (ANTLR3_UINT32 i = 0; i < all->count; i++) {
        auto token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        comment = comment || token->getType(token) == SL_COMMENT;
        delimiter = delimiter || token->getType(token) == DELIMITER;
    }
    EXPECT_FALSE(comment);
    EXPECT_TRUE(delimiter);
    tokens->free(tokens);
    cutter->free(cutter);
    input->close(input);
}

} // namespace
