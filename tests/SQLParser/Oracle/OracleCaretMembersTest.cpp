// A completion in an Oracle package body parses only what the caret needs: the members that do not hold
// the caret are blanked before the parse, and the candidates at the caret are those the whole body's
// parse gives. Small bodies with what could mislead the scan of blocks, then every package body of a
// real PL/SQL library at carets spread over it.
#include "SQLParser/Oracle/OracleCaretMembers.h"
#include "Common/ConnType.h"
#include "SQLParser/EditorSession.h"
#include "support/Corpora.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::Candidate;
using korvane::test::readCandidates;
using korvane::test::oracle::corpora;
using korvane::test::oracle::forEachStatement;
using korvane::test::oracle::readFile;
using korvane::test::oracle::withoutSqlPlusLines;

namespace {

// The candidates at the offset after parsing the text whole (forCaret false) or for the offset.
std::vector<Candidate> candidatesAt(KParser *engine, const std::string &text, unsigned long offset,
                                    bool forCaret)
{
    // One byte more than the text, for the terminating NUL that c_str() supplies to the copy
    // below.
    char *buffer = kparser_alloc_sql_memory(engine, text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    // Both modes get the same bytes and are asked at the same offset, so a difference between
    // their answers comes from the parse.
    if (forCaret)
        kparser_parse_for_offset(engine, buffer, offset);
    else
        kparser_parse(engine, buffer);
    PossibleIdents *idents = kparser_find_possible_idents(engine, nullptr, offset);
    // Read into the returned vector while the idents still exist; the next line frees them.
    std::vector<Candidate> out = readCandidates(idents);
    free_possible_idents(idents);
    return out;
}

// Returns how many members the blanking took out. It writes into the text it is given, so the
// parameter is by value: the blanked copy is dropped here and the caller's string can still be
// parsed whole.
size_t blankedAt(std::string text, size_t offset)
{
    return OracleBlankMembersAwayFrom(text.data(), text.size(), offset);
}

// A row must pass three checks: the count of members blanked, equal candidates from the focused
// and the whole parse, and the expected names among them. The names matter because two parses that
// both found nothing would also agree.
TEST(OracleCaretMembers, OtherMembersAreBlankedAndTheAnswerStaysTheWholeBodys)
{
    const struct
    {
        const char *what;
        std::string text; // "|" marks the caret
        // In the row with a nested subprogram this is 2: p1 counts once with its inner procedure,
        // the later body of p0 is the second, and p0's forward declaration adds nothing. Where
        // conditional compilation surrounds whole members, p1 counts once in each of its two
        // branches, again 2.
        size_t blanked;   // members left out of the parse
        // Compared as a list, so order and repeats count; candidates with an empty name2 are
        // dropped first.
        std::vector<std::string> names;
    } rows[] = {
        {"the caret in the second of three members",
         "CREATE OR REPLACE PACKAGE BODY pk AS g NUMBER;\n"
         "FUNCTION f1(a NUMBER) RETURN NUMBER IS v1 NUMBER; BEGIN RETURN a; END f1;\n"
         "PROCEDURE p2(b IN NUMBER) IS v2 NUMBER; BEGIN v2 := |; END p2;\n"
         "PROCEDURE p3 IS v3 NUMBER; BEGIN NULL; END;\nEND pk;",
         2,
         {"b", "v2", "g"}},
        {"END inside strings, comments and alternative quotes, and CASE, IF and LOOP ends",
         "CREATE PACKAGE BODY pk AS\n"
         "PROCEDURE p1 IS s VARCHAR2(9) := 'END;'; t VARCHAR2(9) := q'[END]'; BEGIN -- END;\n"
         "  /* END; */ IF s = 'x' THEN s := CASE WHEN t = 'y' THEN 'a' ELSE 'b' END; END IF;\n"
         "  LOOP EXIT; END LOOP; CASE s WHEN 'a' THEN NULL; ELSE NULL; END CASE; END p1;\n"
         "PROCEDURE p2 IS v2 NUMBER; BEGIN v2 := |; END p2;\nEND;",
         1,
         {"v2"}},
        {"a subprogram nested in a member's declarations, a DECLARE block and a forward declaration",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p0(x NUMBER);\n"
         "PROCEDURE p1 IS PROCEDURE inner IS BEGIN NULL; END inner; BEGIN DECLARE d NUMBER; BEGIN inner; END; "
         "END p1;\nPROCEDURE p2 IS v2 NUMBER; BEGIN v2 := |; END p2;\nPROCEDURE p0(x NUMBER) IS BEGIN NULL; END;\n"
         "END pk;",
         2,
         {"v2"}},
        {"the caret in the package's initial block",
         "CREATE PACKAGE BODY pk AS g NUMBER;\nPROCEDURE p1 IS v1 NUMBER; BEGIN NULL; END;\nBEGIN g := |; END pk;",
         1,
         {"g"}},
        {"an unfinished member after the caret's is read, never blanked",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p1 IS v1 NUMBER; BEGIN NULL; END;\n"
         "PROCEDURE p2 IS v2 NUMBER; BEGIN v2 := |; END p2;\nPROCEDURE p3 IS BEGIN IF x THEN\n",
         1,
         {"v2"}},
        {"conditional compilation inside a member, $END closing no block",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p1 IS BEGIN $IF $$debug $THEN NULL; $END END;\n"
         "PROCEDURE p2 IS v2 NUMBER; BEGIN v2 := |; END p2;\nEND pk;",
         1,
         {"v2"}},
        {"conditional compilation around whole members, in the caret's declarations and an $ERROR",
         "CREATE PACKAGE BODY pk AS\n$IF dbms_db_version.ver_le_10 $THEN\n"
         "PROCEDURE p1 IS BEGIN NULL; END;\n$ELSIF (1 = 1) $THEN PROCEDURE p1 IS BEGIN NULL; END;\n"
         "$ELSE $ERROR 'begin END; CASE' $END $END\n"
         "PROCEDURE p2 IS\n$IF $$debug $THEN v2 NUMBER; $ELSE v3 NUMBER; $END\nBEGIN v2 := |; END p2;\n"
         "END pk;",
         2,
         {"v2", "v3"}},
        {"a member whose header is in two branches: nothing blanked",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p1 IS BEGIN NULL; END;\n"
         "$IF $$debug $THEN PROCEDURE p2(a NUMBER) IS BEGIN $ELSE PROCEDURE p2(b NUMBER) IS BEGIN $END\n"
         "NULL; END p2;\nPROCEDURE p3 IS v3 NUMBER; BEGIN v3 := |; END p3;\nEND pk;",
         0,
         {"v3", "a"}},
        {"an $END without its $IF: nothing blanked",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p1 IS BEGIN NULL; END;\n$END\n"
         "PROCEDURE p2 IS v2 NUMBER; BEGIN v2 := |; END p2;\nEND pk;",
         0,
         {"v2"}},
        {"a word typed after the body's END with no \"/\" between: every member blanked",
         "CREATE PACKAGE BODY pk AS g NUMBER;\nPROCEDURE p1 IS v1 NUMBER; BEGIN NULL; END;\n"
         "PROCEDURE p2 IS v2 NUMBER; BEGIN NULL; END p2;\nEND pk;\nv|",
         2,
         {"g"}},
        {"a caret inside a body that other text follows: nothing blanked",
         "CREATE PACKAGE BODY pk AS g NUMBER;\nPROCEDURE p1 IS v1 NUMBER; BEGIN NULL; END;\n"
         "PROCEDURE p2 IS v2 NUMBER; BEGIN v2 := |; END p2;\nEND pk;\nSELECT 1 FROM dual",
         0,
         {"v2", "g"}},
        {"a package header without bodies: nothing blanked",
         "CREATE PACKAGE pk AS g NUMBER := |; PROCEDURE p1; END pk;",
         0,
         {"g"}},
    };
    // One engine serves all rows and parses each text twice, so the checks also rely on a parse
    // not being affected by the one before.
    KParser *engine = kparser_create(ConnTypeOracle);
    kparser_set_version(engine, 110200);
    for (const auto &row : rows) {
        std::string text = row.text;
        const size_t caret = text.find('|');
        // The mark must go before any parse; the index found is then that of the character right
        // after the caret.
        text.erase(caret, 1);
        // The offset names the character before the caret. For "v2 := |;" it is the space after
        // the :=, for "v|" it is the v itself. A mark at the very start would wrap to a huge
        // number, so a row needs text before it.
        const unsigned long offset = caret - 1;
        EXPECT_EQ(blankedAt(text, offset), row.blanked) << row.what;
        const std::vector<Candidate> focused = candidatesAt(engine, text, offset, true);
        // The whole parse is the reference; the focused answer is already held in its vector when
        // the engine parses again.
        EXPECT_EQ(focused, candidatesAt(engine, text, offset, false)) << row.what;
        std::vector<std::string> names;
        for (const Candidate &c : focused)
            if (!c.name2.empty())
                names.push_back(c.name2);
        EXPECT_EQ(names, row.names) << row.what;
    }
    kparser_free(engine);
}

// The members a reader may leave out (the names job parses one at a time) are exactly what an offset in
// none of them blanks: their bytes, no more; a text after the body's END or no package body gives none.
TEST(OracleCaretMembers, BlankableMembersAreWhatAnOffsetOutsideThemBlanks)
{
    const struct
    {
        const char *what;
        std::string text;
        // The exact text of each member in source order, closing semicolon included.
        std::vector<std::string> members;
    } rows[] = {
        {"two members around a global",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p1 IS BEGIN NULL; END;\ng NUMBER;\n"
         "FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END f;\nEND pk;",
         {"PROCEDURE p1 IS BEGIN NULL; END;", "FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END f;"}},
        {"a forward declaration stays, an unfinished member stays",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p0;\nPROCEDURE p1 IS BEGIN NULL; END p1;\nPROCEDURE p2 IS BEGIN\n",
         {"PROCEDURE p1 IS BEGIN NULL; END p1;"}},
        {"text after the body's END",
         "CREATE PACKAGE BODY pk AS\nPROCEDURE p1 IS BEGIN NULL; END;\nEND pk;\nSELECT 1 FROM dual",
         {}},
        {"no package body", "CREATE PACKAGE pk AS PROCEDURE p1; END pk;", {}},
    };
    for (const auto &row : rows) {
        std::vector<std::string> members;
        // Each pair is a half-open range: end is the position just past the member, so end - begin
        // is its length.
        for (const auto &[begin, end] : OracleBlankableMembers(row.text.data(), row.text.size()))
            members.push_back(row.text.substr(begin, end - begin));
        EXPECT_EQ(members, row.members) << row.what;
        std::string blanked = row.text;
        // The offset must lie in no member. Where the text has a body it is the O of BODY, in the
        // header. In the last row BODY is absent: find gives npos, and adding 1 wraps to 0, the
        // start of the text.
        EXPECT_EQ(OracleBlankMembersAwayFrom(blanked.data(), blanked.size(), row.text.find("BODY") + 1),
                  row.members.size())
            << row.what;
    }
}

// A blanked member keeps its length and every line end (CR LF, a lone CR, LF), so every offset and line
// of the text stays where it was; the bytes outside it are untouched. The members start at odd offsets
// and hold tabs and UTF-8 text, so a step of several bytes meets both ends.
TEST(OracleCaretMembers, BlankingKeepsEveryLineEndAndEveryOffset)
{
    // The expected text is built from the same pieces as the input, so a byte changed or moved
    // outside a member shows in the final comparison.
    const std::string head = "CREATE PACKAGE BODY pk AS\r\n g NUMBER;\r\n";
    const std::string first =
        "PROCEDURE p1 IS\r\n\tv1 VARCHAR2(9) := 'd\xc3\xa9j\xc3\xa0';\rBEGIN NULL; END p1;";
    const std::string between = "\r\n";
    const std::string second = "PROCEDURE p2 IS v2 NUMBER; BEGIN v2 := 1; END;";
    const std::string tail = "\nPROCEDURE p3 IS BEGIN NULL; END p3;\nEND pk;\n";
    // Repeats the member that tail contains, so the expected text can blank it apart from the line
    // ends and the END around it.
    const std::string third = "PROCEDURE p3 IS BEGIN NULL; END p3;";
    // Works on bytes, not characters: the two bytes \xc3\xa9 become two spaces, which keeps the
    // length.
    const auto blanked = [](std::string member) {
        for (char &c : member)
            if (c != '\n' && c != '\r')
                c = ' ';
        return member;
    };
    std::string text = head + first + between + second + tail;
    // Matches the assignment in p2's block, as its declaration reads "v2 NUMBER"; p2 is kept, and
    // p1 and p3 are the two blanked.
    const size_t caret = text.find("v2 :=");
    ASSERT_EQ(OracleBlankMembersAwayFrom(text.data(), text.size(), caret), 2u);
    EXPECT_EQ(text, head + blanked(first) + between + second + "\n" + blanked(third) + "\nEND pk;\n");
}

// The carets of one body: after up to `count` of its ":= ", evenly spread.
std::vector<size_t> caretsOf(const std::string &text, size_t count)
{
    std::vector<size_t> all;
    // The positions stored are just past the ":= ", so each is at least 3 and a caller can
    // subtract 1. The search is plain text: a match in a string or a comment counts too.
    for (size_t at = text.find(":= "); at != std::string::npos; at = text.find(":= ", at + 3))
        all.push_back(at + 3);
    std::vector<size_t> picked;
    // With 20 matches and a count of 8 the indexes are 0, 2, 5, 7, 10, 12, 15 and 17; with 3
    // matches all three are taken. The divisor never exceeds the number of matches, so no index
    // repeats. With no match the loop is not entered, so nothing is divided by zero.
    for (size_t i = 0; i < std::min(count, all.size()); ++i)
        picked.push_back(all[i * all.size() / std::min(count, all.size())]);
    return picked;
}

TEST(OracleCaretMembers, EveryLibraryPackageBodyAnswersAsItsWholeText)
{
    const fs::path root = corpora() / "plsql-alexandria";
    if (!fs::exists(root))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    std::vector<fs::path> bodies;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".pkb")
            bodies.push_back(entry.path());
    // Directory iteration has no fixed order; sorting runs the bodies in the same sequence each
    // time.
    std::sort(bodies.begin(), bodies.end());
    // Keeps the test from passing on an empty or partly copied library.
    ASSERT_GT(bodies.size(), 40u);
    // Two engines, so the whole parse of a statement stays in one while the other parses anew for
    // each caret.
    KParser *whole = kparser_create(ConnTypeOracle);
    KParser *focused = kparser_create(ConnTypeOracle);
    // Both need the same version, or candidates could differ for a reason other than the blanking.
    kparser_set_version(whole, 110200);
    kparser_set_version(focused, 110200);
    size_t carets = 0, blanked = 0;
    // Holds back what the loop writes to the two streams. The capture lasts until the matching Get
    // calls, so the test must not be left in between; the checks in the loop are EXPECT, not
    // ASSERT.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const fs::path &body : bodies) {
        const std::string name = fs::relative(body, root).string();
        forEachStatement(withoutSqlPlusLines(readFile(body)), [&](uint64_t i, const std::string &statement) {
            const std::vector<size_t> at = caretsOf(statement, 8);
            // Leaves only the lambda: a statement without ":= " is passed over unparsed and the
            // next one follows.
            if (at.empty())
                return;
            char *buffer = kparser_alloc_sql_memory(whole, statement.size() + 1);
            std::memcpy(buffer, statement.c_str(), statement.size() + 1);
            // Parsed once, then asked at each of up to eight carets.
            kparser_parse(whole, buffer);
            for (const size_t caret : at) {
                const unsigned long offset = caret - 1;
                PossibleIdents *idents = kparser_find_possible_idents(whole, nullptr, offset);
                const std::vector<Candidate> expected = readCandidates(idents);
                free_possible_idents(idents);
                EXPECT_EQ(candidatesAt(focused, statement, offset, true), expected)
                    << name << " statement " << i << " offset " << offset;
                // The count is taken on a copy, so the statement is intact for the next caret.
                blanked += blankedAt(statement, offset);
                ++carets;
            }
        });
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    kparser_free(focused);
    kparser_free(whole);
    EXPECT_GT(carets, 200u);
    // On average more than one member is left out per caret. Without this check the comparisons
    // above would also hold if nothing were ever blanked.
    EXPECT_GT(blanked, carets) << "most carets leave several members out";
    RecordProperty("carets", std::to_string(carets));
    RecordProperty("blanked", std::to_string(blanked));
}

} // namespace
