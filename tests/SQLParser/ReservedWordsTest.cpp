// Reserved words per dialect and server version, and the grammars' keyword helpers.
#include "SQLParser/ReservedWords.h"
#include "Common/AntlrTextRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>

namespace {

// Counts by exact, case-sensitive comparison over the whole list, so the result depends neither on
// the sort order nor on the case-insensitive lookup, and repeated words show as 2 or more.
size_t occurrences(const std::vector<const char *> &list, const char *word)
{
    return std::count_if(list.begin(), list.end(), [&](const char *w) { return std::strcmp(w, word) == 0; });
}

struct CountRow
{
    ConnType type;
    int version;
    // Expected sizes of `reserved`, `reservedForFunc` and `nonReservedNotForFunc`, in that order;
    // the rows give the last two a nonzero size for PostgreSQL alone.
    size_t reserved, forFunc, notForFunc;
};

TEST(ReservedWords, ListSizesPerVersion)
{
    // Several rows sit on both sides of a version step: SQLite goes from 100 words at 29999 to 125
    // at 30000. The MySQL sums add up to 235 at 60000 and 161 at version 0. The last two rows pass
    // bare type numbers, which must give three empty lists.
    const CountRow rows[] = {
        {ConnTypeMySQL, 60000, 157 + 1 + 8 + 20 + 37 + 6 + 6, 0, 0},
        {ConnTypeMySQL, 0, 157 + 4, 0, 0},
        {ConnTypeOracle, 80000, 110, 0, 0},
        {ConnTypeOracle, 80100, 110, 0, 0},
        {ConnTypePostgreSQL, 80400, 78, 21, 45},
        {ConnTypePostgreSQL, 0, 68, 21, 31},
        {ConnTypeSQLite, 29999, 100, 0, 0},
        {ConnTypeSQLite, 30000, 125, 0, 0},
        {ConnTypeMSSQL, 70000, 174, 0, 0},
        {ConnTypeMSSQL, 80000, 173, 0, 0},
        {ConnTypeMSSQL, 89999, 173, 0, 0},
        {ConnTypeMSSQL, 90000, 179, 0, 0},
        {ConnTypeMSSQL, 100000, 180, 0, 0},
        {0, 50000, 0, 0, 0},
        {6, 50000, 0, 0, 0},
    };
    for (const CountRow &row : rows) {
        const ReservedWordLists lists = reservedWordsFor(row.type, row.version);
        EXPECT_EQ(lists.reserved.size(), row.reserved) << row.type << " at " << row.version;
        EXPECT_EQ(lists.reservedForFunc.size(), row.forFunc) << row.type << " at " << row.version;
        EXPECT_EQ(lists.nonReservedNotForFunc.size(), row.notForFunc) << row.type << " at " << row.version;
    }
}

enum class In { Reserved, ForFunc, NotForFunc };

struct WordRow
{
    ConnType type;
    int version;
    const char *word;
    In list;
    // Exact number of copies expected: 0 means the word is absent, and 2 that the list holds it
    // twice.
    size_t times;
};

TEST(ReservedWords, VersionThresholds)
{
    // Neighbouring versions pin whether a limit is inclusive: ACCESSIBLE is present at 50100
    // itself, SONAME only from 50101. A word can also change lists, as IN does at PostgreSQL
    // 80000, so both lists are checked. Oracle keeps 110 words at 80000 and 80100 because the
    // second NETWORK gives way to MLSLABEL.
    const WordRow rows[] = {
        {ConnTypeMySQL, 50100, "SONAME", In::Reserved, 0}, // appended above 50100 only
        {ConnTypeMySQL, 50101, "SONAME", In::Reserved, 1},
        {ConnTypeMySQL, 50099, "ACCESSIBLE", In::Reserved, 0},
        {ConnTypeMySQL, 50100, "ACCESSIBLE", In::Reserved, 1},
        {ConnTypeMySQL, 40099, "CHECK", In::Reserved, 1},
        {ConnTypeMySQL, 40099, "COLLATE", In::Reserved, 0},
        {ConnTypeMySQL, 49999, "COLUMNS", In::Reserved, 1},
        {ConnTypeMySQL, 50000, "COLUMNS", In::Reserved, 0},
        {ConnTypeMySQL, 50000, "CALL", In::Reserved, 1},
        {ConnTypeOracle, 80000, "NETWORK", In::Reserved, 2},
        {ConnTypeOracle, 80000, "MLSLABEL", In::Reserved, 0},
        {ConnTypeOracle, 80100, "NETWORK", In::Reserved, 1},
        {ConnTypeOracle, 80100, "MLSLABEL", In::Reserved, 1},
        {ConnTypePostgreSQL, 80299, "CONVERT", In::NotForFunc, 1},
        {ConnTypePostgreSQL, 80299, "WITH", In::Reserved, 0},
        {ConnTypePostgreSQL, 80300, "CONVERT", In::NotForFunc, 0},
        {ConnTypePostgreSQL, 80300, "WITH", In::Reserved, 1},
        {ConnTypePostgreSQL, 79999, "IN", In::ForFunc, 1},
        {ConnTypePostgreSQL, 79999, "IN", In::Reserved, 0},
        {ConnTypePostgreSQL, 80000, "IN", In::ForFunc, 0},
        {ConnTypePostgreSQL, 80000, "IN", In::Reserved, 1},
        {ConnTypeMSSQL, 79999, "DUMMY", In::Reserved, 1},
        {ConnTypeMSSQL, 90000, "DUMMY", In::Reserved, 0},
        {ConnTypeMSSQL, 99999, "MERGE", In::Reserved, 0},
        {ConnTypeMSSQL, 100000, "MERGE", In::Reserved, 1},
        {ConnTypeSQLite, 30000, "AUTOINCREMENT", In::Reserved, 1},
    };
    for (const WordRow &row : rows) {
        const ReservedWordLists lists = reservedWordsFor(row.type, row.version);
        // The reference points into the local `lists`, which has to stay alive until both checks
        // are done.
        const std::vector<const char *> &list = row.list == In::Reserved  ? lists.reserved
                                                : row.list == In::ForFunc ? lists.reservedForFunc
                                                                          : lists.nonReservedNotForFunc;
        EXPECT_EQ(occurrences(list, row.word), row.times)
            << row.type << " at " << row.version << ": " << row.word;
        // The lookup has to agree with the plain count; a word held twice is still simply found.
        EXPECT_EQ(isWordInSortedList(list, row.word), row.times > 0) << row.word;
    }
}

// The sequence must stand in this order, adjacent, in the sorted list.
struct OrderRow
{
    ConnType type;
    int version;
    std::vector<std::string> sequence;
};

TEST(ReservedWords, CaseInsensitiveByteOrder)
{
    // The underscore (0x5F) sorts after upper-case letters but before lower-case ones.
    // SQL_SMALL_RESULT before SQLEXCEPTION therefore holds only if letters are compared in lower
    // case; folding to upper case would reverse them. A word that is a prefix of another comes
    // first, as CHAR before CHARACTER.
    const OrderRow rows[] = {
        {ConnTypeMySQL,
         50000,
         {"SQL", "SQL_BIG_RESULT", "SQL_CALC_FOUND_ROWS", "SQL_SMALL_RESULT", "SQLEXCEPTION", "SQLSTATE",
          "SQLWARNING"}},
        {ConnTypeMySQL, 50000, {"CHAR", "CHARACTER"}},
        {ConnTypePostgreSQL,
         80100,
         {"CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER"}},
        {ConnTypeSQLite, 30000, {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"}},
        {ConnTypeSQLite, 30000, {"IS", "ISNULL"}},
        {ConnTypeMSSQL, 90000, {"IDENTITY", "IDENTITY_INSERT", "IDENTITYCOL"}},
    };
    for (const OrderRow &row : rows) {
        const std::vector<const char *> list = reservedWordsFor(row.type, row.version).reserved;
        // The left side is a std::string, so this compares characters and not pointers.
        const auto first =
            std::find_if(list.begin(), list.end(), [&](const char *w) { return row.sequence.front() == w; });
        // These two checks are ASSERTs because the range built below would run past the end of the
        // list if the word were missing or too close to the end. A failure ends the whole test,
        // including the sortedness loop.
        ASSERT_NE(first, list.end()) << row.sequence.front();
        ASSERT_LE(row.sequence.size(), static_cast<size_t>(list.end() - first));
        EXPECT_EQ(std::vector<std::string>(first, first + row.sequence.size()), row.sequence);
    }
    // Every list of every dialect is sorted, and no PostgreSQL list repeats a word.
    for (ConnType type = ConnTypeMySQL; type <= ConnTypeMSSQL; ++type)
        for (int version : {0, 29999, 30000, 40000, 70400, 80000, 80100, 80300, 80400, 90000, 100000}) {
            const ReservedWordLists lists = reservedWordsFor(type, version);
            for (const auto *list : {&lists.reserved, &lists.reservedForFunc, &lists.nonReservedNotForFunc}) {
                // The comparator acts as "less than", so equal neighbours still count as sorted.
                EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), mystrcasecmp))
                    << type << " " << version;
                // Uniqueness is asked of PostgreSQL alone, since Oracle at 80000 holds NETWORK
                // twice. Each list is checked by itself; a word shared between two lists is not
                // looked for.
                if (type == ConnTypePostgreSQL) {
                    EXPECT_EQ(std::set<std::string>(list->begin(), list->end()).size(), list->size());
                }
            }
        }
}

TEST(ReservedWords, LookupsIgnoreCase)
{
    for (ConnType type : {ConnTypeMySQL, ConnTypeOracle})
        for (int version : {0, 40000, 50000, 60000, 80000, 80100}) {
            const std::vector<const char *> list = reservedWordsFor(type, version).reserved;
            for (const char *word : {"select", "Select", "SELECT"})
                EXPECT_TRUE(isWordInSortedList(list, word)) << word << " " << type << " " << version;
            // Besides an ordinary name, a mere prefix of a reserved word and a null pointer must
            // answer false; the empty list below must do so too.
            EXPECT_FALSE(isWordInSortedList(list, "emp"));
            EXPECT_FALSE(isWordInSortedList(list, "SELEC"));
            EXPECT_FALSE(isWordInSortedList(list, nullptr));
        }
    EXPECT_FALSE(isWordInSortedList({}, "SELECT"));
}

TEST(GrammarSupport, TokenTextAndKeywordSets)
{
    // The token's start and stop are addresses inside this string, so it has to outlive the token
    // and stay unchanged while the token's text is read.
    const std::string text = "Begin";
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    pANTLR3_TOKEN_FACTORY factory = antlr3TokenFactoryNew(input);
    pANTLR3_COMMON_TOKEN token = factory->newToken(factory);
    token->setStartIndex(token, reinterpret_cast<ANTLR3_MARKER>(text.data()));
    // The stop index is inclusive: the last of the five characters is at offset 4.
    token->setStopIndex(token, reinterpret_cast<ANTLR3_MARKER>(text.data() + 4));
    // Despite its LT ending, the helper is expected to return true for equal text, ignoring case.
    // The shorter BEGI must not match, and null on either side gives false.
    EXPECT_TRUE(strcasecmpLT(token, "BEGIN"));
    EXPECT_FALSE(strcasecmpLT(token, "BEGI"));
    EXPECT_FALSE(strcasecmpLT(token, nullptr));
    EXPECT_FALSE(strcasecmpLT(nullptr, "BEGIN"));
    // The factory owns the token, so closing it releases the token as well, and no separate free
    // is needed.
    factory->close(factory);
    input->close(input);

    pANTLR3_BITSET set = antlr3BitsetNew(64);
    // The variadic list ends at -1. The size of 3 checked below shows that the terminator is not
    // added as a member; 63 is the highest bit of the 64 asked for.
    addKeywordsToSet(set, 4, 17, 63, -1);
    EXPECT_TRUE(set->isMember(set, 4));
    EXPECT_TRUE(set->isMember(set, 17));
    EXPECT_TRUE(set->isMember(set, 63));
    EXPECT_FALSE(set->isMember(set, 5));
    EXPECT_EQ(set->size(set), 3);
    set->free(set);
    // A null set must be tolerated; the check is simply that the call returns.
    addKeywordsToSet(nullptr, 4, -1);
}

} // namespace
