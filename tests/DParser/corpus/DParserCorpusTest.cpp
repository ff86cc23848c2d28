// The SELECT statements of real scripts (the shared example folders beside the checkout), each as the
// dialect's splitter cuts it, through the query analyser as the query window asks: how many give a model
// a caller may use, and, for the refused ones, the form that makes them refused. Nothing crashes or
// prints; the accepted share may only grow.
#include "DParser/src/common/dparser.h"
#include "DParser/src/common/dparser_build.h"
#include "support/Corpora.h"
#include "tests/SQLParser/support/GrammarParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using korvane::test::grammar::corpora;
using korvane::test::grammar::parseCorpusStatements;

namespace {

// The text without its comments and string literals (kept as ''), in upper case: what the form checks read.
std::string bareUpper(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            // Continues at the newline, which the loop's own step then passes. The space put in
            // its place keeps the neighbours apart: "a--x" followed by a line "b" gives "A B". A
            // comment with no newline after it ends the text.
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
            out += ' ';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*' &&
                   !(i + 2 < text.size() && text[i + 2] == '+')) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
            out += ' ';
        } else if (c == '\'') {
            // Finds the closing quote by stepping over doubled ones. In 'it''s' the quote at 3 is
            // followed by another, so end moves from 3 to 5, and the quote at 6 closes the
            // literal. Without a closer, end reaches the end of the text and the outer loop stops.
            size_t end = i + 1;
            while (end < text.size() &&
                   !(text[end] == '\'' && (end + 1 >= text.size() || text[end + 1] != '\'')))
                end += text[end] == '\'' ? 2 : 1;
            out += "''";
            i = end;
        } else {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// Finds word only where no letter, digit or underscore touches it. In "FORMAT FOR" the hit at 0 is
// turned down because M follows, and the one at 7 counts. The comparison is exact, so both
// arguments must be in upper case.
bool hasWord(const std::string &bare, const std::string &word)
{
    for (size_t at = bare.find(word); at != std::string::npos; at = bare.find(word, at + 1)) {
        const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        const bool before = at == 0 || !isName(bare[at - 1]);
        const bool after = at + word.size() >= bare.size() || !isName(bare[at + word.size()]);
        if (before && after)
            return true;
    }
    return false;
}

// What the statement's first word is, comments and opening parentheses left out.
std::string firstWord(const std::string &bare)
{
    // Text of nothing but blanks and parentheses gives an empty word, and so does text that starts
    // with another symbol, such as ";".
    size_t at = bare.find_first_not_of(" \t\r\n(");
    if (at == std::string::npos)
        return {};
    size_t end = at;
    while (end < bare.size() && (std::isalnum(static_cast<unsigned char>(bare[end])) || bare[end] == '_'))
        ++end;
    return bare.substr(at, end - at);
}

// The first form, in this order, that a refused statement holds.
std::string formOf(const std::string &bare)
{
    // The checks are lambdas without captures, which is what lets them be stored as plain function
    // pointers.
    struct Form
    {
        const char *name;
        bool (*holds)(const std::string &);
    };
    // The order decides the count, as a refused statement is booked under one form only. A WITH
    // query that also holds UNION goes to "WITH clause", so moving a row shifts the figures of the
    // rows around it.
    static const Form forms[] = {
        {"WITH clause", [](const std::string &b) { return firstWord(b) == "WITH"; }},
        {"several statements",
         [](const std::string &b) {
             // Closing semicolons alone do not count: "SELECT 1;" is one statement and "SELECT 1;
             // SELECT 2" is several. Semicolons inside single-quoted literals are already gone
             // from the text.
             const size_t semi = b.find(';');
             return semi != std::string::npos && b.find_first_not_of(" \t\r\n;", semi) != std::string::npos;
         }},
        {"hint", [](const std::string &b) { return b.find("/*+") != std::string::npos; }},
        {"analytic function (OVER)", [](const std::string &b) { return hasWord(b, "OVER"); }},
        {"set operator",
         [](const std::string &b) {
             return hasWord(b, "UNION") || hasWord(b, "EXCEPT") || hasWord(b, "INTERSECT") ||
                    hasWord(b, "MINUS");
         }},
        {"INTO", [](const std::string &b) { return hasWord(b, "INTO"); }},
        {"type cast ::", [](const std::string &b) { return b.find("::") != std::string::npos; }},
        {"FETCH FIRST / OFFSET",
         [](const std::string &b) { return hasWord(b, "FETCH") || hasWord(b, "OFFSET"); }},
        {"LATERAL / APPLY",
         [](const std::string &b) { return hasWord(b, "LATERAL") || hasWord(b, "APPLY"); }},
        {"quoted name",
         [](const std::string &b) {
             // Double quotes are still present because bareUpper blanks single-quoted text only.
             // The bracket test takes any "[", so a subscript such as a[1] lands here too.
             return b.find('"') != std::string::npos || b.find('`') != std::string::npos ||
                    b.find('[') != std::string::npos;
         }},
        {"CASE", [](const std::string &b) { return hasWord(b, "CASE"); }},
        {"locking clause", [](const std::string &b) { return hasWord(b, "FOR") || hasWord(b, "LOCK"); }},
        {"no FROM", [](const std::string &b) { return !hasWord(b, "FROM"); }},
    };
    for (const Form &form : forms)
        if (form.holds(bare))
            return form.name;
    return "other";
}

// Counts for one dialect. Each refused statement is entered once in refusedBy and once in
// refusedAt, so the numbers in either map add up to selects minus accepted.
struct Tally
{
    size_t selects = 0;
    size_t accepted = 0;
    size_t compound = 0; // accepted, and a model begins before the last one: a set operator's parts
    std::map<std::string, size_t> refusedBy;
    std::map<std::string, size_t> refusedAt; // the token the message names
};

// The query window's test of a usable model (the query model and the query builder ask the same).
bool usable(DParser *parser)
{
    // A model alone is not enough, because a parse that ran into a syntax error can still leave
    // one behind.
    return dparser_number_of_error(parser) == 0 && !dparser_is_multi_stmts(parser) &&
           dparser_last_stmt_type(parser) == 2 && dparser_select(parser);
}

// Takes what stands between the first and the last double quote, so a token that holds quotes
// itself stays whole. The message near "2": syntax error gives 2. A message without such a pair is
// used entire, and either way the key is cut to 20 bytes.
std::string nearToken(const char *message)
{
    if (!message)
        return "(no message)";
    std::string m(message);
    const size_t open = m.find('"'), close = m.rfind('"');
    std::string token = open != std::string::npos && close > open ? m.substr(open + 1, close - open - 1) : m;
    std::transform(token.begin(), token.end(), token.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return token.size() > 20 ? token.substr(0, 20) : token;
}

Tally measure(ConnType splitter, int dialect, const std::vector<fs::path> &folders)
{
    Tally tally;
    // The callback answers false for a refused query only; text that starts with neither SELECT
    // nor WITH is passed over with true and not counted.
    parseCorpusStatements(splitter, folders, [&](const std::string &statement, const std::string &) {
        const std::string bare = bareUpper(statement);
        if (firstWord(bare) != "SELECT" && firstWord(bare) != "WITH")
            return true;
        ++tally.selects;
        DParser *parser = dparser_create(dialect, statement.c_str(), 0);
        const bool ok = parser && usable(parser);
        if (ok) {
            ++tally.accepted;
            // usable has already made sure that dparser_select gives a model here. The break keeps
            // a query with many parts from being counted more than once.
            for (DParserSelectModel *m = parser->selects; m; m = m->next)
                if (m->selectStart < dparser_select(parser)->selectStart) {
                    ++tally.compound;
                    break;
                }
        } else {
            ++tally.refusedBy[formOf(bare)];
            // The token is copied out of the message before the parser that holds it is freed.
            ++tally.refusedAt[nearToken(parser ? dparser_last_error_msg(parser) : nullptr)];
        }
        dparser_free(parser);
        return ok;
    });
    return tally;
}

std::string report(const std::string &dialect, const Tally &tally)
{
    std::string text = dialect + ": " + std::to_string(tally.accepted) + " of " +
                       std::to_string(tally.selects) + " accepted (" + std::to_string(tally.compound) +
                       " of them compound)\n  refused, by form:";
    // The count comes first in each pair so that sorting orders by it. Sorting through reverse
    // iterators puts the largest first, and equal counts fall in reverse order of name.
    std::vector<std::pair<size_t, std::string>> forms, tokens;
    for (const auto &[form, n] : tally.refusedBy)
        forms.push_back({n, form});
    for (const auto &[token, n] : tally.refusedAt)
        tokens.push_back({n, token});
    std::sort(forms.rbegin(), forms.rend());
    std::sort(tokens.rbegin(), tokens.rend());
    for (const auto &[n, form] : forms)
        text += " " + form + " " + std::to_string(n) + ";";
    text += "\n  refused at:";
    for (size_t i = 0; i < tokens.size() && i < 12; ++i)
        text += " " + tokens[i].second + " " + std::to_string(tokens[i].first) + ";";
    return text + "\n";
}

// The splitter and the analyser's code are separate fields because they do not pair one to one:
// MySQL and MariaDB share a splitter but use codes 1 and 6.
struct CorpusRow
{
    const char *dialect;
    ConnType splitter;
    int code;
    std::vector<std::string> folders;
    size_t acceptedAtLeast;
};

} // namespace

TEST(DParserCorpora, TheSelectStatementsOfRealScriptsAreReadOrRefusedWhole)
{
    const fs::path sql = corpora() / "sql-examples" / "sql";
    if (!fs::exists(sql))
        KORVANE_SKIP_WITHOUT_CORPORA("the shared corpora are not beside the checkout");
    // The last number of a row is a floor. A change that makes the analyser accept fewer
    // statements of that dialect fails the row, and accepting more passes.
    const std::vector<CorpusRow> rows = {
        {"SQLite", ConnTypeSQLite, 4, {"sqlite/examples"}, 44},
        {"PostgreSQL", ConnTypePostgreSQL, 2, {"postgresql/examples"}, 8564},
        {"MySQL", ConnTypeMySQL, 1, {"mysql/Oracle", "mysql/Positive-Technologies"}, 921},
        {"MariaDB", ConnTypeMySQL, 6, {"mariadb/examples"}, 450},
        {"SQL Server", ConnTypeMSSQL, 5, {"tsql/examples"}, 1473},
    };
    std::string text;
    for (const CorpusRow &row : rows) {
        std::vector<fs::path> folders;
        for (const std::string &folder : row.folders)
            folders.push_back(sql / folder);
        // Google Test allows one capture per stream at a time. Both must be fetched again before
        // the next row starts, and fetching is also what ends them.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Tally tally = measure(row.splitter, row.code, folders);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << row.dialect;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << row.dialect;
        EXPECT_GE(tally.accepted, row.acceptedAtLeast) << row.dialect;
        text += report(row.dialect, tally);
    }
    // Printed after the last capture has ended, so the report reaches the console and is not taken
    // for output of the analyser.
    std::cout << text;
}
