// The flat splitter interface: creation, lookup by index and position, incremental re-splits, delimiters.
#include "tests/SQLSplitter/SplitTestSupport.h"

#include <gtest/gtest.h>

using splittest::AllOnes;
using splittest::Range;
using splittest::SplitterPtr;

namespace {

TEST(SplitterInterface, CreatesOnlyTheFiveDialects)
{
    for (int type : {1, 2, 3, 4, 5})
        EXPECT_NE(splittest::make(type), nullptr) << type;
    // The numbers just outside the range 1 to 5, on both sides, plus a larger and a negative one.
    // An unknown dialect has to give null, not some default splitter.
    for (int type : {0, 6, 50, -1})
        EXPECT_EQ(ksplitter_create(type), nullptr) << type;
    // Nothing is asserted here: coming back without a crash is the check, so the null of a failed
    // create can be passed straight on.
    ksplitter_free(nullptr);
}

TEST(SplitterInterface, IndexLookupAnswersNullPastTheEnd)
{
    SplitterPtr s = splittest::make(2);
    // A splitter that has had no text yet must already answer lookups: zero statements, and null
    // for an index or a position.
    EXPECT_EQ(ksplitter_number_of_statements(s.get()), 0u);
    EXPECT_EQ(ksplitter_statement_at(s.get(), AllOnes), nullptr);
    EXPECT_EQ(ksplitter_statement_at_position(s.get(), 0), nullptr);
    const std::string text = "SELECT 1; SELECT 2";
    ksplitter_split_statements(s.get(), text.data(), text.size());
    // The second statement counts although no delimiter ends it. The valid indexes are therefore 0
    // and 1, and 2 is the first one past the end.
    ASSERT_EQ(ksplitter_number_of_statements(s.get()), 2u);
    EXPECT_EQ(ksplitter_statement_at(s.get(), 2), nullptr);
    EXPECT_EQ(ksplitter_statement_at(s.get(), AllOnes), nullptr);
}

// Range ends are inclusive, and a range takes in the blank after the previous delimiter: offset 9
// is that blank. A position in a delimiter belongs to the statement before it, and the last
// statement also owns the position equal to the text's length, where a cursor at the very end
// stands.
TEST(SplitterInterface, StatementAtPosition)
{
    // Ranges [0,7] and [9,17]; the text is 19 bytes long.
    const std::string text = "SELECT 1; SELECT 2;";
    struct Row
    {
        uint64_t position;
        int statement; // -1: none
    } rows[] = {
        {0, 0},
        {7, 0},
        {8, 0} /* in the delimiter */,
        {9, 1},
        {18, 1},
        {19, 1} /* end of the text */,
        {20, -1} /* past the end */,
        {AllOnes, -1} /* the position before offset 0 */,
    };
    for (int dialect : {1, 2, 3, 4, 5}) {
        SplitterPtr s = splittest::make(dialect);
        ksplitter_split_statements(s.get(), text.data(), text.size());
        ASSERT_EQ(ksplitter_number_of_statements(s.get()), 2u) << dialect;
        for (const Row &r : rows) {
            // The pointers are compared, not the ranges: a lookup by position has to answer the
            // same record as a lookup by index, so an equal copy would fail.
            const SplitStatementRange *expected =
                r.statement < 0 ? nullptr : ksplitter_statement_at(s.get(), r.statement);
            EXPECT_EQ(ksplitter_statement_at_position(s.get(), r.position), expected)
                << "dialect " << dialect << " position " << r.position;
        }
    }
}

TEST(SplitterInterface, PositionBeforeTheFirstStatementIsInNone)
{
    // The DELIMITER line with its line break fills offsets 0 to 12 and belongs to no statement, so
    // the first range starts at 13. Position 0 lies before it and has no earlier statement to fall
    // back on.
    const std::string text = "DELIMITER $$\nSELECT 1$$";
    SplitterPtr s = splittest::make(1);
    ksplitter_split_statements(s.get(), text.data(), text.size());
    ASSERT_EQ(splittest::texts(s.get(), text), std::vector<std::string>{"SELECT 1"});
    EXPECT_EQ(ksplitter_statement_at_position(s.get(), 0), nullptr);
    EXPECT_EQ(ksplitter_statement_at_position(s.get(), 13), ksplitter_statement_at(s.get(), 0));
}

// One script per dialect with several statements of the kinds its splitter tracks.
struct Script
{
    int dialect;
    std::string text;
};

// Each script ends in a statement without a terminator. The first four also hold a semicolon
// inside quotes and an empty statement, so the restart positions below fall into those as well.
const Script kScripts[] = {
    {1, "SELECT 1;\nDELIMITER $$\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\nEND$$\nDELIMITER ;\n"
        "CREATE PROCEDURE q()\nBEGIN\n  IF a THEN SELECT 2; END IF;\nEND;\nSELECT 'x;y';\n;SELECT 3"},
    {2, "SELECT 1;\nCREATE FUNCTION f() RETURNS int AS $$ SELECT 1; $$ LANGUAGE sql;\n-- c;\nSELECT "
        "'a;b';;SELECT 2"},
    {3, "SELECT 1 FROM dual;\nBEGIN\n  NULL;\nEND;\n/\nCREATE OR REPLACE PACKAGE p AS\n  x NUMBER;\nEND;\n/\n"
        "SELECT 'a;b' FROM dual;\n;SELECT 2 FROM dual"},
    {4, "SELECT 1;\nCREATE TRIGGER t AFTER INSERT ON x BEGIN SELECT 1; END;\nSELECT \"a;b\";;SELECT 2"},
    {5, "SELECT 1;\nGO\nIF a = 1 SELECT 1; ELSE SELECT 2;\nBEGIN\n  SELECT 3;\nEND;\nGO 2\n"
        "MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE;\nSELECT 4"},
};

TEST(SplitterInterface, IncrementalSplitKeepsEarlierRecordsAndMatchesAFullSplit)
{
    for (const Script &sc : kScripts) {
        SplitterPtr full = splittest::make(sc.dialect);
        ksplitter_split_statements(full.get(), sc.text.data(), sc.text.size());
        const std::vector<Range> expected = splittest::ranges(full.get());
        // Guards the test itself: with too few statements hardly any restart position would have
        // earlier records to keep.
        ASSERT_GE(expected.size(), 4u) << sc.text;

        SplitterPtr s = splittest::make(sc.dialect);
        // Every byte offset is tried, including the one just past the last byte, so restarts also
        // land inside quotes, delimiters and command lines.
        for (uint64_t pos = 0; pos <= sc.text.size(); ++pos) {
            // A full split before each round gives every position the same starting state;
            // otherwise a wrong incremental result could carry over into the next round.
            ksplitter_split_statements(s.get(), sc.text.data(), sc.text.size());
            const SplitStatementRange *holder = ksplitter_statement_at_position(s.get(), pos);
            // Without a holder the loop below would collect all the records, though none of them
            // is promised to survive. This flag leaves them out of the comparison.
            const bool keepsSome = holder && holder->start != 0;
            std::vector<const SplitStatementRange *> before;
            for (uint64_t i = 0; i < ksplitter_number_of_statements(s.get()); ++i) {
                const SplitStatementRange *r = ksplitter_statement_at(s.get(), i);
                // The statement holding the position is itself split again, so its record may be
                // replaced; the promise covers the ones before it.
                if (r == holder)
                    break;
                before.push_back(r);
            }
            ksplitter_split_statements_from_pos(s.get(), sc.text.data(), sc.text.size(), pos);
            EXPECT_EQ(splittest::ranges(s.get()), expected)
                << "dialect " << sc.dialect << " position " << pos;
            if (keepsSome) {
                // Compares addresses without reading through the old pointers: a kept record must
                // be the same object at the same index, not a new one with equal numbers.
                for (size_t i = 0; i < before.size(); ++i)
                    EXPECT_EQ(ksplitter_statement_at(s.get(), i), before[i]) << "kept record " << i;
            }
        }
    }
}

TEST(SplitterInterface, IncrementalSplitRedoesOnlyTheEditedTail)
{
    const std::string before = "SELECT 1; SELECT 2; SELECT 3; SELECT 4;";
    // This is offset 27, in the third range [19,27]. The text inserted there has a semicolon in
    // quotes, which must not end the statement, and moves the fourth range by 10 bytes, from
    // [29,37] to [39,47].
    const uint64_t edit = before.find("3;"); // inside the third statement
    std::string after = before;
    after.insert(edit, "'x; y' || ");

    SplitterPtr s = splittest::make(2);
    ksplitter_split_statements(s.get(), before.data(), before.size());
    SplitStatementRange *first = ksplitter_statement_at(s.get(), 0);
    SplitStatementRange *second = ksplitter_statement_at(s.get(), 1);
    // The position refers to the new text, and the bytes before it are the same in both texts.
    // That is what allows the first two records to stay.
    ksplitter_split_statements_from_pos(s.get(), after.data(), after.size(), edit);
    EXPECT_EQ(ksplitter_statement_at(s.get(), 0), first);
    EXPECT_EQ(ksplitter_statement_at(s.get(), 1), second);
    EXPECT_EQ(splittest::texts(s.get(), after),
              (std::vector<std::string>{"SELECT 1", " SELECT 2", " SELECT 'x; y' || 3", " SELECT 4"}));

    // Inside the first statement, or with nothing split yet: everything is split again.
    ksplitter_split_statements_from_pos(s.get(), before.data(), before.size(), 3);
    // The text also became shorter again, so a record left over from the longer text would show up
    // here.
    EXPECT_EQ(splittest::texts(s.get(), before), splittest::split(2, before));
    SplitterPtr fresh = splittest::make(2);
    ksplitter_split_statements_from_pos(fresh.get(), before.data(), before.size(), 25);
    EXPECT_EQ(splittest::texts(fresh.get(), before), splittest::split(2, before));
}

TEST(SplitterInterface, Delimiters)
{
    SplitterPtr s = splittest::make(1);
    EXPECT_STREQ(ksplitter_current_delimiter(s.get()), ";");
    ksplitter_add_delimiter(s.get(), "");
    // An empty delimiter is ignored, and the one in force stays.
    EXPECT_STREQ(ksplitter_current_delimiter(s.get()), ";");
    ksplitter_add_delimiter(s.get(), "$$");
    EXPECT_STREQ(ksplitter_current_delimiter(s.get()), "$$");

    // A pushed delimiter stays in force through every later split, full or incremental.
    const std::string text = "SELECT 1; SELECT 2$$SELECT 3$$SELECT 4";
    // The second round makes a full split follow an incremental one, which shows that neither kind
    // of run drops the pushed delimiter.
    for (int round = 0; round < 2; ++round) {
        ksplitter_split_statements(s.get(), text.data(), text.size());
        EXPECT_EQ(splittest::texts(s.get(), text),
                  (std::vector<std::string>{"SELECT 1; SELECT 2", "SELECT 3", "SELECT 4"}));
        // Position 25 is inside "SELECT 3", whose range starts at 20. With "$$" in force the
        // semicolon at offset 8 is ordinary text of the first statement.
        ksplitter_split_statements_from_pos(s.get(), text.data(), text.size(), 25);
        EXPECT_EQ(splittest::texts(s.get(), text),
                  (std::vector<std::string>{"SELECT 1; SELECT 2", "SELECT 3", "SELECT 4"}));
        EXPECT_STREQ(ksplitter_current_delimiter(s.get()), "$$");
    }

    // Other dialects ignore the push.
    SplitterPtr pg = splittest::make(2);
    ksplitter_add_delimiter(pg.get(), "$$");
    EXPECT_STREQ(ksplitter_current_delimiter(pg.get()), ";");
}

TEST(SplitterInterface, DelimiterCommandsAcrossIncrementalSplits)
{
    const std::string text = "SELECT 1;\nDELIMITER $$\nSELECT 2$$SELECT 3$$\nDELIMITER ;\nSELECT 4;";
    const std::vector<std::string> expected = {"SELECT 1", "SELECT 2", "SELECT 3", "SELECT 4"};
    SplitterPtr s = splittest::make(1);
    ksplitter_split_statements(s.get(), text.data(), text.size());
    ASSERT_EQ(splittest::texts(s.get(), text), expected);
    EXPECT_STREQ(ksplitter_current_delimiter(s.get()), ";");

    const uint64_t afterCommand = text.find("SELECT 2");
    const uint64_t insideThird = text.find("SELECT 3") + 3;
    const uint64_t beforeCommand = 3; // first statement: full split
    // Each restart works on the records the previous one left, so the order of the positions is
    // part of the test. They are 36, 23, 3 and 9; the last is the line break after the first
    // semicolon.
    for (uint64_t pos : {insideThird, afterCommand, beforeCommand, uint64_t(text.find("\nDELIMITER $$"))}) {
        ksplitter_split_statements_from_pos(s.get(), text.data(), text.size(), pos);
        EXPECT_EQ(splittest::texts(s.get(), text), expected) << pos;
        // The second command line is read again on each restart, so the delimiter has to end up as
        // ";" even when the run began under "$$".
        EXPECT_STREQ(ksplitter_current_delimiter(s.get()), ";") << pos;
    }

    // Restarting in the second statement, whose range begins right after the first "$$" command line,
    // keeps "$$" in force.
    const std::string open = "DELIMITER $$\nSELECT 1$$SELECT 2$$";
    ksplitter_split_statements(s.get(), open.data(), open.size());
    // The restart is at offset 23, and the text from there on has no DELIMITER line. If "$$" were
    // forgotten, the last statement would come out as "SELECT 2$$".
    ksplitter_split_statements_from_pos(s.get(), open.data(), open.size(), open.find("SELECT 2"));
    EXPECT_EQ(splittest::texts(s.get(), open), (std::vector<std::string>{"SELECT 1", "SELECT 2"}));
    EXPECT_STREQ(ksplitter_current_delimiter(s.get()), "$$");
}

// Here a restart gives a different result from a full split of the same text, so the two can't be
// assumed equal for a DELIMITER word that follows a statement on its line.
TEST(SplitterInterface, DelimiterCommandAfterSemicolonCountsWhenARunStartsThere)
{
    // Line positions count from a run's start: restarting at " DELIMITER $$" makes it a command line.
    const std::string text = "SELECT 1; DELIMITER $$\nSELECT 2$$";
    SplitterPtr s = splittest::make(1);
    ksplitter_split_statements(s.get(), text.data(), text.size());
    // In the full split DELIMITER is not first on its line, so it is plain text. The semicolon
    // stays in force, and with none left the rest is one statement starting at offset 9.
    EXPECT_EQ(splittest::texts(s.get(), text),
              (std::vector<std::string>{"SELECT 1", " DELIMITER $$\nSELECT 2$$"}));
    ksplitter_split_statements_from_pos(s.get(), text.data(), text.size(), 12);
    EXPECT_EQ(splittest::texts(s.get(), text), (std::vector<std::string>{"SELECT 1", "SELECT 2"}));
}

} // namespace
