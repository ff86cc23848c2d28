// The flat parser interface over an engine: version, reserved words, buffer, outlines and record readers.
#include "Common/OutlineIdent_.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "SQLParser/ScopeParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using korvane::test::ScopeParser;

// Drives the C-style functions with a ScopeParser, which the tests allocate with new and hand to
// kparser_free for release. Engine calls are checked first on a live engine and later on null. The
// record readers are checked on two kinds of outline node: one the engine builds from scopes the
// test assembles, and one filled in field by field, which reaches shapes such as a missing body
// list. Reserved words depend on order: the list is null until a version has been set.
TEST(KParserInterface, ReservedWordsFollowTheVersion)
{
    auto *engine = new ScopeParser;
    // Starts at a nonzero value so that the 0 expected below proves the call wrote the count even
    // though it returned no list.
    unsigned long count = 7;
    EXPECT_EQ(kparser_get_reserved_words(engine, &count), nullptr);
    EXPECT_EQ(count, 0u);
    kparser_set_version(engine, 50000);
    EXPECT_EQ(kparser_get_version(engine), 50000);
    char **words = kparser_get_reserved_words(engine, &count);
    ASSERT_NE(words, nullptr);
    const std::vector<const char *> expected = reservedWordsFor(ConnTypeMySQL, 50000).reserved;
    ASSERT_EQ(count, expected.size());
    for (unsigned long i = 0; i < count; ++i)
        EXPECT_STREQ(words[i], expected[i]);
    kparser_free_reserved_words(engine, words);
    words = kparser_get_reserved_words(engine, nullptr); // no count wanted
    EXPECT_NE(words, nullptr);
    kparser_free_reserved_words(engine, words);
    kparser_free_reserved_words(engine, nullptr);
    kparser_free(engine);
    kparser_free(nullptr);
}

TEST(KParserInterface, ParsesTheStatementBufferInPlace)
{
    auto *engine = new ScopeParser;
    const std::string statement = "BEGIN NULL; END;";
    // The extra byte holds the terminator: the 16 characters of the statement need 17 bytes, and
    // the memcpy below copies all 17.
    char *buffer = kparser_alloc_sql_memory(engine, statement.size() + 1);
    ASSERT_NE(buffer, nullptr);
    std::memcpy(buffer, statement.c_str(), statement.size() + 1);
    EXPECT_TRUE(kparser_parse(engine, buffer));
    // The stream starts at the buffer's own address, which shows that the text was not copied
    // before parsing; the buffer therefore has to keep its contents while positions in it are in
    // use.
    EXPECT_EQ(engine->getStreamStartingPos(), reinterpret_cast<uint64_t>(buffer));
    EXPECT_FALSE(kparser_parse(engine, nullptr));
    kparser_free(engine);
}

TEST(KParserInterface, OutlineReaders)
{
    auto *engine = new ScopeParser;
    engine->parse(std::string(100, ' ').c_str());
    CodeScope *plain = engine->statementAt(0, true);
    // static_cast checks nothing at run time, so this relies on statementAt(0, true) returning a
    // CompoundStmt here.
    auto *block = static_cast<CompoundStmt *>(plain);
    // This nested block becomes the single child counted in the outline below. It must be added
    // before the outline is requested.
    block->addStmt(new CompoundStmt(nullptr, block));

    CompoundStmtIdent *node = kparser_get_outline(engine, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(compound_stmt_ident_mask(node), 32);
    EXPECT_EQ(compound_stmt_ident_body(node), node); // a block answers itself
    EXPECT_EQ(compound_stmt_ident_body_number_of_blocks(node), 1u);
    CompoundStmtIdent *inner = compound_stmt_ident_body_block_at(node, 0);
    // The test gives the inner block no name, so this text is one the outline generates.
    EXPECT_STREQ(compound_stmt_ident_name2(inner), "krv_block_0");
    EXPECT_EQ(compound_stmt_ident_body_block_at(node, 1), nullptr);

    // A procedure node: one body block answers the block, two answer the node itself.
    CompoundStmtIdent *procedure = newCompoundStmtIdent();
    // Mask 64 instead of the block's 32 changes what compound_stmt_ident_body answers: with one
    // child, the node of mask 32 above returned itself, while this one returns the child.
    procedure->mask = 64;
    procedure->name2 = newIdentFromIdent("p");
    VariableIdent *parameter = newVariableIdent();
    parameter->name2 = newIdentFromIdent("a");
    parameter->type = newIdentFromIdent("NUMBER");
    // Mask 16 and position 12 differ from each other and from zero, so a reader returning the
    // wrong field or a default would be caught. name1 stays unset and must read as null.
    parameter->mask = 16;
    parameter->position = 12;
    procedure->parameters->push_back(parameter);
    procedure->blocks->push_back(newCompoundStmtIdent());
    EXPECT_EQ(compound_stmt_ident_body(procedure), procedure->blocks->front());
    procedure->blocks->push_back(newCompoundStmtIdent());
    EXPECT_EQ(compound_stmt_ident_body(procedure), procedure);
    EXPECT_EQ(compound_stmt_ident_number_of_parameters(procedure), 1u);
    VariableIdent *read = compound_stmt_ident_parameter_at(procedure, 0);
    EXPECT_STREQ(variable_ident_name2(read), "a");
    EXPECT_STREQ(variable_ident_type(read), "NUMBER");
    EXPECT_EQ(variable_ident_name1(read), nullptr);
    EXPECT_EQ(variable_ident_mask(read), 16);
    EXPECT_EQ(variable_ident_position(read), 12u);
    EXPECT_EQ(compound_stmt_ident_parameter_at(procedure, 1), nullptr);
    EXPECT_EQ(compound_stmt_ident_number_of_variables_declarations(procedure), 0u);
    EXPECT_EQ(compound_stmt_ident_variable_at(procedure, 0), nullptr);
    EXPECT_EQ(compound_stmt_ident_method_at(procedure, 0), nullptr);
    // Frees the two body blocks together with their list. The pointer has to be cleared right
    // after, or the readers below and the final delete would work on a freed vector.
    deleteCompoundStmtIdentVector(procedure->blocks);
    procedure->blocks = nullptr; // a node without a body list
    EXPECT_EQ(compound_stmt_ident_body_number_of_blocks(procedure), 0u);
    EXPECT_EQ(compound_stmt_ident_body_block_at(procedure, 0), nullptr);
    EXPECT_EQ(compound_stmt_ident_body(procedure), procedure);
    deleteCompoundStmtIdent(procedure);

    // The outline in node came from the engine and is released through it, while the hand-built
    // procedure was deleted directly. node and inner must not be read after this call.
    kparser_clear_outline_data(engine);
    kparser_free(engine);
}

// Null yields null from pointer readers and 0 or false from the others, so a caller's loop over a
// null list's count runs zero times. The reserved-word count starts at 3 to show that it is
// overwritten even without an engine.
TEST(KParserInterface, NullEnginesAndRecordsAnswerNothing)
{
    kparser_set_version(nullptr, 50000);
    EXPECT_EQ(kparser_get_version(nullptr), 0);
    EXPECT_EQ(kparser_alloc_sql_memory(nullptr, 10), nullptr);
    EXPECT_FALSE(kparser_parse(nullptr, "SELECT 1"));
    unsigned long count = 3;
    EXPECT_EQ(kparser_get_reserved_words(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(kparser_get_outline(nullptr, 0), nullptr);
    kparser_clear_outline_data(nullptr);
    EXPECT_EQ(kparser_find_possible_idents(nullptr, "x", 0), nullptr);
    EXPECT_EQ(number_of_possible_idents(nullptr), 0u);
    EXPECT_EQ(possible_ident_at(nullptr, 0), nullptr);
    EXPECT_EQ(possible_ident_name1(nullptr), nullptr);
    EXPECT_EQ(possible_ident_mask(nullptr), 0);
    EXPECT_EQ(compound_stmt_ident_body(nullptr), nullptr);
    EXPECT_EQ(compound_stmt_ident_position(nullptr), 0u);
    EXPECT_EQ(compound_stmt_ident_number_of_methods_declarations(nullptr), 0u);
    EXPECT_EQ(variable_ident_type(nullptr), nullptr);

    PossibleIdent *ident = newPossibleIdent();
    ident->name1 = newIdentFromIdent("s");
    ident->name2 = newIdentFromIdent("emp");
    ident->mask = 4;
    EXPECT_STREQ(possible_ident_name1(ident), "s");
    EXPECT_STREQ(possible_ident_name2(ident), "emp");
    EXPECT_EQ(possible_ident_mask(ident), 4);
    // No desired type is assigned above, yet 2 is expected for this record of mask 4.
    EXPECT_EQ(possible_ident_desired_type(ident), 2);
    deletePossibleIdent(ident);
}

} // namespace
