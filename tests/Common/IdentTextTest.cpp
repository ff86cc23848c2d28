// Candidate records, identifier texts per dialect, and the outline records.
#include "Common/OutlineIdent_.h"
#include "Common/PossibleIdent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct DequoteRow
{
    ConnType type;
    // Whether the text stands where an alias is written. This decides if single quotes, and in
    // MySQL double quotes, count as quoting.
    bool alias;
    const char *text;
    const char *expected;
};

TEST(IdentText, DequotePerDialect)
{
    // A quoted text loses its outer quotes, and a doubled closing quote inside becomes one:
    // "[a]]b]" gives "a]b". Quotes that do not delimit in the given place stay part of the text.
    // So MySQL keeps "a""b" whole as a name but not as an alias, and Oracle treats 'emp' as an
    // unquoted name and raises it to 'EMP', quotes included. Oracle leaves the case alone only
    // inside real quotes.
    const DequoteRow rows[] = {
        {ConnTypeMySQL, true, R"("a""b")", R"(a"b)"},
        {ConnTypeMySQL, false, R"("a""b")", R"("a""b")"},
        {ConnTypeMySQL, false, "`a``b`", "a`b"},
        {ConnTypeMySQL, true, "`x`", "x"},
        {ConnTypeMySQL, true, "'x'", "x"},
        {ConnTypeMySQL, false, "'x'", "'x'"},
        {ConnTypeMySQL, false, "Emp", "Emp"},
        {ConnTypePostgreSQL, true, "'x'", "x"},
        {ConnTypePostgreSQL, false, "'x'", "'x'"},
        {ConnTypePostgreSQL, false, R"("X")", "X"},
        {ConnTypePostgreSQL, false, "`x`", "`x`"},
        {ConnTypeOracle, false, "emp", "EMP"},
        {ConnTypeOracle, true, "emp", "EMP"},
        {ConnTypeOracle, false, R"("emp")", "emp"},
        {ConnTypeOracle, true, "'emp'", "emp"},
        {ConnTypeOracle, false, "'emp'", "'EMP'"},
        {ConnTypeOracle, false, "emp_\xc3\xa9", "EMP_\xc3\xa9"}, // only ASCII letters change
        {ConnTypeSQLite, false, "`x`", "x"},
        {ConnTypeSQLite, false, R"("x")", "x"},
        {ConnTypeSQLite, true, "'x'", "x"},
        {ConnTypeSQLite, false, "'x'", "'x'"},
        {ConnTypeMSSQL, false, "[a]]b]", "a]b"},
        {ConnTypeMSSQL, false, "[ab", "[ab"},
        {ConnTypeMSSQL, false, "ab]", "ab]"},
        {ConnTypeMSSQL, true, "[x]", "x"},
        {ConnTypeMSSQL, true, "'x'", "x"},
        {ConnTypeMSSQL, false, "'x'", "'x'"},
        {ConnTypeMSSQL, false, R"("x")", "x"},
        {ConnTypeMSSQL, false, "[", "["},
        {ConnTypeMSSQL, false, "[]", ""},
        // Texts too short to be quoted, and a doubled quote just before the closing one.
        {ConnTypeMySQL, true, "\"", "\""},
        {ConnTypeMySQL, true, "\"\"", ""},
        {ConnTypeOracle, false, "\"", "\""},
        {ConnTypeMySQL, true, R"("a"")", R"(a")"},
        {ConnTypeMySQL, true, "", ""},
        {9, true, "'x'", "'x'"}, // not a dialect of the engine: unchanged
    };
    for (const DequoteRow &row : rows) {
        // An exact-size copy, so the sanitizer build sees any read past the text.
        const size_t length = std::strlen(row.text);
        std::unique_ptr<char[]> text(new char[length + 1]);
        std::memcpy(text.get(), row.text, length + 1);
        // The result is a new array even when the text is unchanged, and the smart pointer frees
        // it.
        const std::unique_ptr<char[]> out = dequoted(text.get(), row.type, row.alias);
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(out.get(), row.expected) << row.type << (row.alias ? " alias " : " name ") << row.text;
    }
    // Null gives null, in contrast to the empty text in the rows above, which gives an empty
    // string.
    EXPECT_EQ(dequote(nullptr, ConnTypeMySQL, true), nullptr);
}

TEST(IdentText, DequoteIntoABuffer)
{
    // The buffer starts with a known text so the next check can show that a null source leaves it
    // untouched.
    char out[8] = "unset";
    EXPECT_FALSE(dequote(out, nullptr, '"'));
    EXPECT_STREQ(out, "unset");
    EXPECT_FALSE(dequote(nullptr, "\"a\"", '"'));
    // The result tells whether quotes were removed. Two lines down the opening quote is missing,
    // so the text is copied whole and the answer is false.
    EXPECT_TRUE(dequote(out, "\"a\"", '"'));
    EXPECT_STREQ(out, "a");
    EXPECT_FALSE(dequote(out, "a\"", '"'));
    EXPECT_STREQ(out, "a\"");
    // The four-argument form takes separate opening and closing quotes, as brackets need.
    EXPECT_TRUE(dequote(out, "[a]", '[', ']'));
    EXPECT_STREQ(out, "a");

    const char text[] = "a''b'";
    // The end pointer is inclusive: text + 4 is the last quote itself. The pair at 1 and 2 becomes
    // one quote, b is copied, and the lone quote follows, giving a'b'.
    readEscapedString('\'', text, text + 4, out); // a lone quote at the end is copied as it is
    EXPECT_STREQ(out, "a'b'");
    // With an inclusive end, an empty stretch has its end one before its start. The buffer must
    // still be terminated, which clears the earlier result.
    readEscapedString('\'', text + 1, text, out); // an empty stretch
    EXPECT_STREQ(out, "");
}

struct EqualRow
{
    const char *a;
    const char *b;
    // One expected answer per dialect, in the order of the ConnType values.
    bool mysql, postgresql, oracle, sqlite, mssql;
};

TEST(IdentText, IdentifierEquality)
{
    // Only Oracle compares exactly, because its unquoted names are already raised to upper case by
    // then. A null equals nothing, not even another null, while two empty texts are equal.
    const EqualRow rows[] = {
        {"emp", "EMP", true, true, false, true, true},
        {"EMP", "EMP", true, true, true, true, true},
        {"emp", nullptr, false, false, false, false, false},
        {nullptr, nullptr, false, false, false, false, false},
        {"", "", true, true, true, true, true},
        {"ab", "abc", false, false, false, false, false},
        {"a_1", "A_1", true, true, false, true, true},
        {"\xc3\xa9", "\xc3\x89", false, false, false, false, false}, // no case folding beyond ASCII
    };
    for (const EqualRow &row : rows) {
        const bool expected[] = {row.mysql, row.postgresql, row.oracle, row.sqlite, row.mssql};
        // The loop relies on the five dialects having consecutive values that start at 1, so type
        // - 1 is the index into expected.
        for (ConnType type = ConnTypeMySQL; type <= ConnTypeMSSQL; ++type)
            EXPECT_EQ(mystr_equal_cs(row.a, row.b, type), expected[type - 1])
                << (row.a ? row.a : "null") << " / " << (row.b ? row.b : "null") << " dialect " << type;
    }
}

TEST(IdentText, CandidateRecordsAndCopies)
{
    // An empty text gives null just as a null one does, so a record's name is either null or has
    // at least one character.
    EXPECT_EQ(newIdentFromIdent(""), nullptr);
    EXPECT_EQ(newIdentFromIdent(nullptr), nullptr);
    const char text[] = "emp";
    std::unique_ptr<char[]> copy(newIdentFromIdent(text));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), text);
    EXPECT_STREQ(copy.get(), "emp");

    PossibleIdent *ident = newPossibleIdent();
    EXPECT_EQ(ident->name1, nullptr);
    EXPECT_EQ(ident->name2, nullptr);
    EXPECT_EQ(ident->alias, nullptr);
    EXPECT_EQ(ident->mask, 2);
    EXPECT_EQ(ident->desired_type, 2);
    // name1 stays null, so deletion has to cope with a record that is partly filled. The strings
    // are allocated copies, as the record owns and frees them.
    ident->name2 = newIdentFromIdent("a");
    ident->alias = newIdentFromIdent("b");
    deletePossibleIdent(ident);
    deletePossibleIdent(nullptr);
}

TEST(OutlineRecords, NewRecordsAndTheirDeletion)
{
    VariableIdent *variable = newVariableIdent();
    EXPECT_EQ(variable->name1, nullptr);
    EXPECT_EQ(variable->type, nullptr);
    EXPECT_EQ(variable->mask, 2);
    EXPECT_EQ(variable->position, 0u);
    deleteVariableIdent(variable);

    // A new record comes with its lists already allocated and empty, so callers can add to them at
    // once.
    CompoundStmtIdent *root = newCompoundStmtIdent();
    EXPECT_EQ(root->mask, 2);
    EXPECT_EQ(root->name2, nullptr);
    EXPECT_EQ(root->end_declare_position, 0u);
    ASSERT_NE(root->parameters, nullptr);
    ASSERT_NE(root->blocks, nullptr);
    EXPECT_TRUE(root->methods->empty());
    // Blocks holding blocks that hold variables, and null elements: the tree frees from its root.
    CompoundStmtIdent *block = newCompoundStmtIdent();
    // From here on the strings and child records belong to the tree; none of them may be deleted
    // on its own once it has been pushed.
    block->name2 = newIdentFromIdent("krv_block_0");
    CompoundStmtIdent *inner = newCompoundStmtIdent();
    VariableIdent *v = newVariableIdent();
    v->name2 = newIdentFromIdent("v");
    v->type = newIdentFromIdent("NUMBER");
    inner->variables->push_back(v);
    inner->variables->push_back(nullptr);
    block->blocks->push_back(inner);
    block->methods->push_back(nullptr);
    root->blocks->push_back(block);
    root->parameters->push_back(newVariableIdent());
    // One call releases every level, including the strings, and steps over the null entries in
    // variables and methods.
    deleteCompoundStmtIdent(root);

    deleteCompoundStmtIdent(nullptr);
    deleteVariableIdent(nullptr);
    deleteVariableIdentVector(nullptr);
    deleteCompoundStmtIdentVector(nullptr);
    CompoundStmtIdent *bare = newCompoundStmtIdent();
    // The list is freed separately, and the pointer is then cleared so that deleting the record
    // does not free it a second time.
    deleteVariableIdentVector(bare->variables);
    bare->variables = nullptr; // a record whose list is gone
    deleteCompoundStmtIdent(bare);
}

} // namespace
