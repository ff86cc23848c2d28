// Completion requests end to end through the flat interfaces, with the tests' grammar bound to every
// dialect code: the identifier at the caret, the candidates of the SELECT scopes, the placeholders,
// the whole-text list and the order of candidates.
#include "Common/PossibleIdent.h"
#include "SQLParser/EditorSession.h"
#include "SQLParser/KParser.h"
#include "SQLParser/toy/ToyGrammar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <regex>

namespace {

using korvane::test::Candidate;
using korvane::test::EditorSession;

void installEverywhere()
{
    for (int dialect = 1; dialect <= 5; ++dialect)
        installToyGrammar(dialect);
}

// Oracle names written without quotes come back in upper case (variables keep theirs as written).
std::vector<Candidate> asDialectWrites(std::vector<Candidate> list, int dialect)
{
    if (dialect == ConnTypeOracle)
        for (Candidate &c : list)
            if (c.mask != 16)
                for (std::string *text : {&c.name1, &c.name2})
                    std::transform(text->begin(), text->end(), text->begin(),
                                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return list;
}

struct CompletionRow
{
    const char *what;
    const char *text; // "|" marks the caret
    const char *word; // what the editor passes, may be null
    std::vector<Candidate> expected;
    bool split = true;
};

class Completion : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { installEverywhere(); }

    void expectRows(const std::vector<CompletionRow> &rows)
    {
        for (const CompletionRow &row : rows) {
            EditorSession session(GetParam(), 0);
            EXPECT_EQ(session.complete(row.text, row.word, row.split),
                      asDialectWrites(row.expected, GetParam()))
                << row.what << ": " << row.text;
            EXPECT_TRUE(session.parsed) << row.text;
        }
    }
};

TEST_P(Completion, SelectCandidates)
{
    expectRows({
        {"after a qualifier and a dot", "SELECT e.x| FROM emp e", nullptr, {{"", "emp", 4, 2}}},
        {"the alias itself", "SELECT e| FROM emp e", nullptr, {{"", "emp", 4, 2}, {"", "e", 8, 2}}},
        // The dot is the caret's own token here: the word before it is still a qualifier.
        {"right after the dot", "SELECT e.| FROM emp e", nullptr, {{"", "emp", 4, 2}}},
        {"a table being typed", "SELECT * FROM em|", nullptr, {{"", "em", 4, 4}, {"", "em", 1, 1}}},
        {"a word matching nothing", "SELECT x| FROM emp", nullptr, {{"", "emp", 4, 2}}},
        {"an ON condition after a dot",
         "SELECT * FROM emp JOIN dept d ON d.x|",
         nullptr,
         {{"", "dept", 4, 2}}},
        {"a subquery in the select list",
         "SELECT (SELECT d| FROM dept d) FROM emp",
         nullptr,
         {{"", "dept", 4, 2}, {"", "d", 8, 2}}},
        {"the second statement of a script",
         "SELECT a FROM emp; SELECT b| FROM dept",
         nullptr,
         {{"", "dept", 4, 2}}},
    });
}

TEST_P(Completion, Placeholders)
{
    expectRows({
        {"ON typed in a FROM clause",
         "SELECT * FROM emp e JOIN dept d O|N e.a = d.b",
         nullptr,
         {{"", "", 0, 2}}},
        {"a word no FROM object holds", "SELECT * FR|OM dept d", "emp", {{"", "emp", 1, 1}}},
        {"FROM over subqueries only", "SELECT * FR|OM (SELECT a FROM t) x", nullptr, {{"", "", 0, 4}}},
        {"a qualifier that names nothing", "SELECT x.y| FROM emp", nullptr, {{"", "x", 5, 2}}},
        {"an ON condition naming nothing",
         "SELECT * FROM emp JOIN dept d ON x.y|",
         nullptr,
         {{"", "", 0, 2}}},
        {"a block statement", "BEGIN NUL|L; END", nullptr, {{"", "", 0, 2}}, false},
        {"a block's variables", "D|ECLARE v counter_t; BEGIN NULL; END", nullptr, {{"", "v", 16, 2}}, false},
    });
}

TEST_P(Completion, NothingWithoutAStatement)
{
    EditorSession session(GetParam(), 0);
    EXPECT_FALSE(session.prepare("|SELECT a FROM t")); // no character before the caret
    EXPECT_TRUE(session.complete("   |").empty()) << "no statement: not even a placeholder";
}

INSTANTIATE_TEST_SUITE_P(EveryDialect, Completion, ::testing::Values(1, 2, 3, 4, 5));

// The identifier search over the token stream, straight on a parsed engine.
TEST(FindIdentInTokens, Rows)
{
    installEverywhere();
    struct Row
    {
        const char *text;
        uint64_t offset;
        const char *ident;
        bool afterDot;
    } rows[] = {
        {"SELECT e.x", 9, "e", true},       // on x: steps back over the dot to the qualifier
        {"SELECT a.", 8, "a", false},       // on the dot: it is the caret token, the qualifier before it
        {"SELECT a  (", 10, "  ", false},   // two blanks are no separator
        {"SELECT a (", 9, "a", false},      // one blank is
        {"SELECT a", 3, "", false},         // inside the first token
        {"SELECT a.", 100, "a", true},      // past the end: the last token is a dot
        {"SELECT abc", 1000, "abc", false}, // past the end of an identifier
    };
    for (const Row &row : rows) {
        KParser *engine = kparser_create(ConnTypeMySQL);
        ASSERT_TRUE(kparser_parse(engine, row.text));
        bool afterDot = !row.afterDot;
        EXPECT_STREQ(engine->findIdentInTokens(row.offset, engine->getStreamStartingPos(), afterDot),
                     row.ident)
            << row.text << " @" << row.offset;
        EXPECT_EQ(afterDot, row.afterDot) << row.text << " @" << row.offset;
        // Asked again at the same token: the same text (from the token cache).
        EXPECT_STREQ(engine->findIdentInTokens(row.offset, engine->getStreamStartingPos(), afterDot),
                     row.ident);
        kparser_free(engine);
    }
    KParser *unparsed = kparser_create(ConnTypeMySQL);
    bool afterDot = true;
    EXPECT_STREQ(unparsed->findIdentInTokens(0, 0, afterDot), "");
    EXPECT_FALSE(afterDot);
    kparser_free(unparsed);
}

TEST(WholeTextCandidates, DuplicatesGoAndTheOrderIsCaseInsensitive)
{
    installEverywhere();
    KParser *engine = kparser_create(ConnTypeMySQL);
    ASSERT_TRUE(kparser_parse(engine, "SELECT * FROM EMP; SELECT * FROM emp, dept"));
    std::vector<std::string> names;
    for (PossibleIdent *c : engine->getPossibleIdents())
        names.push_back(c->name2);
    EXPECT_EQ(names, (std::vector<std::string>{"dept", "EMP"})); // the first of EMP and emp stays
    kparser_free(engine);
}

TEST(PossibleIdentOrder, IsAStrictWeakOrderWithAbsentTextsFirst)
{
    std::vector<PossibleIdent *> all;
    const char *texts[] = {nullptr, "a", "A", "b", "B_", "ba"};
    for (const char *name1 : {static_cast<const char *>(nullptr), "s"})
        for (const char *name2 : texts)
            for (int mask : {2, 4}) {
                PossibleIdent *c = newPossibleIdent();
                c->name1 = newIdentFromIdent(name1);
                c->name2 = newIdentFromIdent(name2);
                c->mask = mask;
                all.push_back(c);
            }
    const auto less = [](const PossibleIdent *a, const PossibleIdent *b) {
        return possibleIdentCompare(a, b);
    };
    for (PossibleIdent *a : all) {
        EXPECT_FALSE(less(a, a));
        for (PossibleIdent *b : all) {
            EXPECT_FALSE(less(a, b) && less(b, a));
            for (PossibleIdent *c : all) {
                EXPECT_TRUE(!(less(a, b) && less(b, c)) || less(a, c)) << "transitive";
                const bool ab = !less(a, b) && !less(b, a), bc = !less(b, c) && !less(c, b);
                EXPECT_TRUE(!(ab && bc) || (!less(a, c) && !less(c, a))) << "equivalence is transitive";
            }
        }
    }
    // Any shuffle sorts to the same sequence of equivalence classes, absent texts first.
    std::vector<PossibleIdent *> reference = all;
    std::stable_sort(reference.begin(), reference.end(), less);
    EXPECT_EQ(reference.front()->name1, nullptr);
    EXPECT_EQ(reference.front()->name2, nullptr);
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<PossibleIdent *> shuffled = all;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::sort(shuffled.begin(), shuffled.end(), less);
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_TRUE(!less(shuffled[i], reference[i]) && !less(reference[i], shuffled[i]));
    }
    for (PossibleIdent *c : all)
        deletePossibleIdent(c);
}

TEST(SeparatorText, EqualsThePattern)
{
    const std::regex pattern("[ \\t\\r\\n\\.\\,\\+\\-\\/\\(\\)\\[\\]\\\"\\'\\`]");
    int separators = 0;
    for (int ch = 1; ch < 256; ++ch) {
        const std::string text(1, static_cast<char>(ch));
        EXPECT_EQ(isSeparatorText(text.c_str()), std::regex_match(text, pattern)) << ch;
        separators += isSeparatorText(text.c_str());
    }
    EXPECT_EQ(separators, 16);
    for (const char *text : {"", "  ", "..", "a", ".a"})
        EXPECT_FALSE(isSeparatorText(text)) << '"' << text << '"';
    EXPECT_FALSE(isSeparatorText(nullptr));
}

} // namespace
