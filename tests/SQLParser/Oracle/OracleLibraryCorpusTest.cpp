// A real PL/SQL library (package specs and bodies, object types) through the Oracle engine as the editor
// meets it: each statement of each .pks and .pkb file parses without a recognition error, walks,
// completes and outlines at its end, and a package's or type's outline lists exactly the procedures and
// functions the unit's own text declares.
#include "Common/ConnType.h"
#include "SQLParser/EditorSession.h"
#include "support/Corpora.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::EditorSession;
using korvane::test::oracle::corpora;
using korvane::test::oracle::forEachStatement;
using korvane::test::oracle::OracleParse;
using korvane::test::oracle::readFile;
using korvane::test::oracle::withoutSqlPlusLines;

namespace {

// The library's units: every package spec and body and every type spec and body, in path order.
std::vector<fs::path> libraryUnits(const fs::path &root)
{
    std::vector<fs::path> units;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".pks" || ext == ".pkb"))
            units.push_back(entry.path());
    }
    std::sort(units.begin(), units.end());
    return units;
}

std::string upper(std::string word)
{
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

bool wordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

// The words of a PL/SQL text, upper-cased, with comments, strings (q'[...]' included) and the text of
// quoted names taken out; a quoted name stays as one word.
std::vector<std::string> plsqlWords(const std::string &text)
{
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (text.compare(i, 2, "--") == 0) {
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if ((c == 'q' || c == 'Q') && i + 2 < text.size() && text[i + 1] == '\'' &&
                   (i == 0 || !wordChar(text[i - 1]))) {
            const char open = text[i + 2];
            const char close = open == '['   ? ']'
                               : open == '(' ? ')'
                               : open == '{' ? '}'
                               : open == '<' ? '>'
                                             : open;
            const size_t end = text.find(std::string{close, '\''}, i + 3);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (c == '\'') {
            size_t end = i + 1;
            while (end < text.size() &&
                   !(text[end] == '\'' && (end + 1 >= text.size() || text[end + 1] != '\'')))
                end += text[end] == '\'' ? 2 : 1;
            i = end + 1;
        } else if (c == '"') {
            const size_t end = std::min(text.find('"', i + 1), text.size());
            words.push_back(upper(text.substr(i + 1, end - i - 1)));
            i = end + 1;
        } else if (wordChar(c)) {
            size_t end = i;
            while (end < text.size() && wordChar(text[end]))
                ++end;
            words.push_back(upper(text.substr(i, end - i)));
            i = end;
        } else {
            ++i;
        }
    }
    return words;
}

// What a careful reading of a unit finds: every word PROCEDURE or FUNCTION followed by a name declares a
// member (in a spec, a type or a body: forward declarations, constructors and member methods, and
// subprograms nested in a member's declarations included), except the unit's own name after CREATE [OR
// REPLACE] [NON]EDITIONABLE. Upper-cased, in text order.
std::vector<std::string> declaredMembers(const std::string &statement)
{
    const std::vector<std::string> words = plsqlWords(statement);
    std::vector<std::string> members;
    for (size_t i = 1; i + 1 < words.size(); ++i) {
        const std::string &previous = words[i - 1];
        const bool unitHead = previous == "CREATE" || previous == "REPLACE" || previous == "EDITIONABLE" ||
                              previous == "NONEDITIONABLE";
        if ((words[i] == "PROCEDURE" || words[i] == "FUNCTION") && !unitHead)
            members.push_back(words[i + 1]);
    }
    return members;
}

// The names in one list and not in the other, each with what it is ("missing" from the outline or
// "invented" by it), for a failure message; empty when both hold the same names in the same order.
std::string memberDifference(const std::vector<std::string> &declared,
                             const std::vector<std::string> &outlined)
{
    if (declared == outlined)
        return "";
    std::string out;
    std::vector<std::string> left = outlined;
    for (const std::string &name : declared) {
        const auto at = std::find(left.begin(), left.end(), name);
        if (at == left.end())
            out += " missing " + name;
        else
            left.erase(at);
    }
    for (const std::string &name : left)
        out += " invented " + name;
    return out.empty() ? " the same members in another order" : out;
}

// Every method of an outline at any depth, upper-cased, in the outline's order.
void collectMethods(CompoundStmtIdent *node, std::vector<std::string> &out)
{
    for (unsigned long i = 0; i < compound_stmt_ident_number_of_methods_declarations(node); ++i) {
        CompoundStmtIdent *method = compound_stmt_ident_method_at(node, i);
        const char *name = compound_stmt_ident_name2(method);
        out.push_back(upper(name ? name : "-"));
        collectMethods(method, out);
    }
    for (unsigned long i = 0; i < compound_stmt_ident_body_number_of_blocks(node); ++i)
        collectMethods(compound_stmt_ident_body_block_at(node, i), out);
}

} // namespace

TEST(OracleLibraryCorpus, EveryUnitParsesWalksAndOutlinesItsMembers)
{
    const fs::path root = corpora() / "plsql-alexandria";
    if (!fs::exists(root))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    const std::vector<fs::path> units = libraryUnits(root);
    ASSERT_GT(units.size(), 100u);
    EditorSession editor(ConnTypeOracle, 110200);
    size_t members = 0;
    size_t outlines = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const fs::path &unit : units) {
        const std::string name = fs::relative(unit, root).string();
        forEachStatement(withoutSqlPlusLines(readFile(unit)), [&](uint64_t i, const std::string &statement) {
            // What follows a unit's closing "/" line.
            if (statement.find_first_not_of(" \t\r\n") == std::string::npos)
                return;
            const std::string where = name + " statement " + std::to_string(i);
            {
                const OracleParse parse(statement, editor.engine);
                EXPECT_EQ(parse.errors(), 0u) << where;
                EXPECT_FALSE(parse.hasErrorNode()) << where;
            }
            // Parsed, completed and outlined at its end as the editor asks; then the outline read.
            EXPECT_TRUE(editor.requestAtEnd(statement)) << where;
            const unsigned long last = statement.size() - 1;
            CompoundStmtIdent *outline = kparser_get_outline(editor.engine, last);
            EXPECT_NE(outline, nullptr) << where;
            std::vector<std::string> methods;
            if (outline) {
                ++outlines;
                collectMethods(outline, methods);
            }
            const std::vector<std::string> declared = declaredMembers(statement);
            EXPECT_EQ(memberDifference(declared, methods), "") << where;
            members += declared.size();
            kparser_clear_outline_data(editor.engine);
        });
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GE(outlines, units.size());
    EXPECT_GT(members, 1000u);
    RecordProperty("members", std::to_string(members));
}
