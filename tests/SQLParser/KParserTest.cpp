// The engine base: statements by offset, the per-parse reset, buffers, delimiter and outline nodes.
#include "Common/OutlineIdent_.h"
#include "SQLParser/ScopeParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using korvane::test::ScopeParser;

// Blank text is enough because the tests place statements by hand through statementAt. At 600
// characters it is longer than the largest offset asked for, 500.
const std::string kText(600, ' ');

struct FindStmtRow
{
    const char *name;
    std::vector<size_t> starts;
    size_t offset;
    int expected; // index of the statement, -1 for none
};

TEST(KParserBase, FindStmt)
{
    // The rows pin down an asymmetry before the first start. With starts {3, 12}, offset 1 still
    // yields statement 0, but with the single start {4}, offsets 1 and 3 yield none and only
    // offset 0 is let through.
    const FindStmtRow rows[] = {
        {"the first statement's start", {0, 10, 20}, 0, 0},
        {"inside the first", {0, 10, 20}, 9, 0},
        {"the second's start", {0, 10, 20}, 10, 1},
        {"inside the second", {0, 10, 20}, 19, 1},
        {"the last's start", {0, 10, 20}, 20, 2},
        {"past the end, the last", {0, 10, 20}, 500, 2},
        // Leading blanks belong to the first statement, not to the last one.
        {"offset 0 before the first start", {3, 12}, 0, 0},
        {"blanks before the first start", {3, 12}, 1, 0},
        {"inside the first after blanks", {3, 12}, 5, 0},
        {"one statement: offset 0", {4}, 0, 0},
        {"one statement: its start", {4}, 4, 0},
        {"one statement: before its start", {4}, 1, -1},
        {"one statement: just before its start", {4}, 3, -1},
        {"no statements", {}, 0, -1},
    };
    for (const FindStmtRow &row : rows) {
        // A new engine for each row keeps one row's statements out of the next row's search.
        ScopeParser engine;
        engine.parse(kText.c_str());
        std::vector<CodeScope *> made;
        // One statement is made per start, in order, so an index into starts is also an index into
        // made, which is what expected relies on.
        for (size_t start : row.starts)
            made.push_back(engine.statementAt(start));
        // The comparison is by pointer, so the very object made for that start has to come back.
        // Starts {0, 10, 20} with offset 19 must give made[1].
        EXPECT_EQ(engine.findStmt(row.offset), row.expected < 0 ? nullptr : made[row.expected]) << row.name;
    }
}

TEST(KParserBase, AFreshEngine)
{
    ScopeParser engine;
    EXPECT_STREQ(engine.getDelimiter(), ";");
    EXPECT_EQ(engine.getVersion(), 0);
    EXPECT_EQ(engine.getConnType(), 0);
    EXPECT_EQ(engine.getDollarTag(), nullptr);
    EXPECT_TRUE(engine.getReservedWords().empty());
    EXPECT_TRUE(engine.getReservedWordsForFunc().empty());
    EXPECT_TRUE(engine.getNonReservedWordsNotForFunc().empty());
    EXPECT_EQ(engine.getSQLMemory(), nullptr);
    EXPECT_EQ(engine.getStreamStartingPos(), 0u);
    EXPECT_EQ(engine.getTokenStream(), nullptr);
    EXPECT_EQ(engine.roots(), 1u); // one empty outline root from the start
    EXPECT_TRUE(engine.parse("x", 1, false));
    EXPECT_TRUE(engine.quotedStringParse("x", 1));
    std::vector<CodeScope *> *quoted = engine.getQuotedStringStmts();
    EXPECT_TRUE(quoted->empty());
    // The caller owns the returned vector and deletes it even when it is empty.
    delete quoted;
    // These two checks have to come before setVersion: at version 0 even SELECT is not reserved,
    // while at 50000 the lower-case spelling is.
    EXPECT_FALSE(is_reserved_word(&engine, "SELECT"));
    EXPECT_FALSE(is_reserved_word(nullptr, "SELECT"));
    engine.setVersion(50000);
    EXPECT_EQ(engine.getVersion(), 50000);
    EXPECT_TRUE(is_reserved_word(&engine, "select"));
    EXPECT_FALSE(is_reserved_word(&engine, "emp"));
}

TEST(KParserBase, EachParseStartsFromNothing)
{
    ScopeParser engine;
    engine.parse(kText.c_str());
    engine.statementAt(0);
    engine.statementAt(5, true);
    engine.handOut();
    engine.handOut();
    engine.setDelimiter("$$");
    EXPECT_STREQ(engine.getDelimiter(), "$$");
    // A null delimiter is ignored, so "$$" stays in force.
    engine.setDelimiter(nullptr);
    EXPECT_STREQ(engine.getDelimiter(), "$$");
    // A null statement is not stored, so the count stays at the two made by statementAt.
    engine.addStmt(nullptr);
    EXPECT_EQ(engine.getStmts().size(), 2u);

    // The second parse must undo everything set up above: two statements, two handed-out idents
    // and the changed delimiter.
    engine.parse(kText.c_str());
    EXPECT_TRUE(engine.getStmts().empty());
    EXPECT_EQ(engine.owned(), 0u);
    EXPECT_STREQ(engine.getDelimiter(), ";");
    EXPECT_EQ(engine.findStmt(0), nullptr);

    PossibleIdent *a = engine.handOut();
    engine.handOut();
    // This one lives on the stack, so the engine must recognise that it never handed it out and
    // must not free it.
    PossibleIdent stranger{};
    engine.clearPossibleIdentsData(&stranger); // not the engine's: untouched
    EXPECT_EQ(engine.owned(), 2u);
    engine.clearPossibleIdentsData(a);
    EXPECT_EQ(engine.owned(), 1u);
    // Without an argument the call releases whatever is still owned, here the one ident left of
    // two.
    engine.clearPossibleIdentsData();
    EXPECT_EQ(engine.owned(), 0u);
    engine.handOut(); // freed by the destructor
}

TEST(KParserBase, StatementBufferKeepsItsContent)
{
    ScopeParser engine;
    char *memory = engine.allocSQLMemory(6);
    ASSERT_NE(memory, nullptr);
    // No terminator is copied, so the checks below build their strings with an explicit length.
    std::memcpy(memory, "SELECT", 6);
    // The returned pointer replaces the old one, since growing the buffer may move it.
    memory = engine.allocSQLMemory(4096);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(std::string(memory, 6), "SELECT");
    memory = engine.allocSQLMemory(3);
    EXPECT_EQ(std::string(memory, 3), "SEL");
    EXPECT_EQ(engine.getSQLMemory(), memory);
}

TEST(KParserBase, OutlinesAccumulateUntilCleared)
{
    ScopeParser engine;
    engine.parse(kText.c_str());
    // The true flag is what makes the static_cast below valid, as the cast itself checks nothing.
    CodeScope *block = engine.statementAt(0, true);
    static_cast<CompoundStmt *>(block)->addStmt(new CompoundStmt(nullptr, block));
    engine.statementAt(100);

    CompoundStmtIdent *first = engine.getOutline(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mask, 32);
    ASSERT_EQ(first->blocks->size(), 1u);
    EXPECT_STREQ(first->blocks->front()->name2, "krv_block_0");
    CompoundStmtIdent *second = engine.getOutline(50);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->blocks->front()->name2, "krv_block_1"); // the counter goes on across outlines
    EXPECT_EQ(engine.getOutline(150), nullptr);                  // a plain SELECT keeps no node
    // One root from the start plus one for each of the two outlines found; the null result adds
    // none.
    EXPECT_EQ(engine.roots(), 3u);
    engine.parse(kText.c_str()); // outline nodes outlive a parse
    EXPECT_EQ(engine.roots(), 3u);
    engine.clearOutlineData();
    // Clearing removes the initial empty root too, so the count drops to 0 and not to the 1 of a
    // fresh engine.
    EXPECT_EQ(engine.roots(), 0u);
    // Block numbering starts over as well, after krv_block_0 and krv_block_1 were used.
    EXPECT_EQ(engine.counter(), 0);
    EXPECT_EQ(engine.getOutline(0), nullptr); // nothing parsed into the model now
}

} // namespace
