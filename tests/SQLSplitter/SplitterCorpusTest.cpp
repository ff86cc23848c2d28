// Real scripts written elsewhere (../shared/corpora): checks against SQLite's own statement-completeness
// test, Oracle install scripts with their "/" lines, and the range invariants on every file.
#include "support/Corpora.h"
#include "tests/SQLSplitter/CheapPathCheck.h"
#include "tests/SQLSplitter/SplitTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Without the environment variable the path is taken from the working directory, which then has to
// be the top of the checkout.
fs::path corpora()
{
    const char *source = std::getenv("KORVANE_SOURCE_DIR");
    return fs::path(source ? source : ".") / ".." / "shared" / "corpora";
}

std::string readFile(const fs::path &p)
{
    // Binary mode keeps line ends as they are on every platform, so offsets count the file's own
    // bytes. A file that can't be opened reads as empty text.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> sqlFiles(const fs::path &dir)
{
    std::vector<fs::path> out;
    // A missing directory gives an empty list, which the tests treat as a reason to skip; the
    // recursive iterator would throw on it.
    if (!fs::exists(dir))
        return out;
    for (const auto &e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".sql")
            out.push_back(e.path());
    // Directory order is unspecified; sorting makes runs visit the files in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

std::string trim(const std::string &s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    // Blank text returns early, so the search from the end below is sure to find a byte. For "
    // a;\n" the first is 2 and the last 3, giving 2 bytes.
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") + 1 - a);
}

// Every text of a statement is what the split says: ranges in order, inside the text, and an
// incremental split from any statement gives the same list.
void checkInvariants(int dialect, const std::string &text, const std::string &name)
{
    // The ASSERT macros return from this function only, which is why it must return void; after a
    // failure forEachScript still goes on to the next file.
    splittest::SplitterPtr s = splittest::make(dialect);
    ksplitter_split_statements(s.get(), text.data(), text.size());
    const std::vector<splittest::Range> full = splittest::ranges(s.get());
    for (size_t i = 0; i < full.size(); ++i) {
        ASSERT_LE(full[i].start, text.size()) << name;
        // Ends are inclusive, so an empty range at 5 is stored as 5 to 4, and one at 0 has an end
        // that wraps round.
        const bool empty = full[i].end + 1 == full[i].start;
        ASSERT_TRUE(empty || (full[i].end >= full[i].start && full[i].end < text.size()))
            << name << " range " << i;
        if (i > 0) {
            ASSERT_GT(full[i].start, full[i - 1].start) << name << " range " << i;
            // A statement must begin after the last byte of the one before. After 0 to 7 the next
            // start is at least 8; after the empty range 5 to 4 the start is compared instead, so
            // at least 6.
            ASSERT_GT(full[i].start,
                      full[i - 1].end + 1 == full[i - 1].start ? full[i - 1].start : full[i - 1].end)
                << name << " range " << i;
        }
    }
    // Restarts are sampled to keep long files quick: 100 ranges give a step of 14 and eight
    // restarts, while fewer than 14 ranges try each one but the first.
    for (size_t i = 1; i < full.size(); i += std::max<size_t>(1, full.size() / 7)) {
        // The same splitter is used again, so each restart builds on the ranges left by the split
        // before it. The position lies one byte past the statement's start.
        ksplitter_split_statements_from_pos(s.get(), text.data(), text.size(), full[i].start + 1);
        ASSERT_EQ(splittest::ranges(s.get()), full) << name << " restart in statement " << i;
    }
}

// Calls check with the dialect, text and name of every script of the corpora; answers how many.
template <class Check> size_t forEachScript(Check check)
{
    const struct
    {
        int dialect;
        const char *dir;
    } sets[] = {
        {1, "sql-examples/sql/mysql"}, {1, "sql-examples/sql/mariadb"}, {2, "sql-examples/sql/postgresql"},
        {3, "sample-schemas"},         {4, "sql-examples/sql/sqlite"},  {5, "sql-examples/sql/tsql"},
    };
    // A count of 0 tells the callers that no script was found, so that they skip rather than pass
    // without checking anything.
    size_t files = 0;
    for (const auto &set : sets) {
        for (const fs::path &p : sqlFiles(corpora() / set.dir)) {
            check(set.dialect, readFile(p), p.string());
            ++files;
        }
    }
    return files;
}

TEST(SplitterCorpus, RangeInvariantsOnEveryFile)
{
    if (forEachScript(checkInvariants) == 0)
        KORVANE_SKIP_WITHOUT_CORPORA("no corpora beside the checkout");
}

TEST(SplitterCorpus, CheapPathCutsAsTheCutterAlone)
{
    if (forEachScript(splittest::expectSameCuts) == 0)
        KORVANE_SKIP_WITHOUT_CORPORA("no corpora beside the checkout");
}

TEST(SplitterCorpus, SQLiteStatementsAreCompleteForSQLite)
{
    const std::vector<fs::path> files = sqlFiles(corpora() / "sql-examples/sql/sqlite");
    if (files.empty())
        KORVANE_SKIP_WITHOUT_CORPORA("no corpora beside the checkout");
    size_t statements = 0;
    for (const fs::path &p : files) {
        const std::string text = readFile(p);
        const std::vector<std::string> parts = splittest::split(4, text);
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string stmt = trim(parts[i]);
            // When the text's last byte is not a semicolon, the last part is a remainder without a
            // delimiter, such as a line end or closing comment, and is left out.
            if (stmt.empty() || (i + 1 == parts.size() && text.back() != ';'))
                continue;
            // Complete once its delimiter is back: the cut is where SQLite ends the statement too.
            EXPECT_TRUE(sqlite3_complete((stmt + ";").c_str())) << p << ": " << stmt;
            ++statements;
        }
    }
    // A minimum keeps the test from passing when nearly all parts were skipped.
    EXPECT_GT(statements, 50u);
}

TEST(SplitterCorpus, OracleProgramUnitsEndAtTheirSlashLine)
{
    const std::vector<fs::path> files = sqlFiles(corpora() / "sample-schemas");
    if (files.empty())
        KORVANE_SKIP_WITHOUT_CORPORA("no corpora beside the checkout");
    // With multiline, ^ matches at each line start, so units are found throughout a file and not
    // just at its beginning.
    const std::regex unit(R"(^CREATE\s+OR\s+REPLACE\s+(PROCEDURE|FUNCTION|TRIGGER|PACKAGE|TYPE)\b)",
                          std::regex::icase | std::regex::multiline);
    // The optional word accepts both "END;" and "END name;". The pattern is tied to the end of the
    // part, so the part is trimmed before the search.
    const std::regex endsBlock(R"(END(\s+\w+)?\s*;$)", std::regex::icase);
    size_t units = 0;
    for (const fs::path &p : files) {
        const std::string text = readFile(p);
        // A default-built iterator marks the end, so the distance is the number of matches.
        const auto inText =
            std::distance(std::sregex_iterator(text.begin(), text.end(), unit), std::sregex_iterator());
        size_t inStatements = 0;
        for (const std::string &part : splittest::split(3, text)) {
            const auto n =
                std::distance(std::sregex_iterator(part.begin(), part.end(), unit), std::sregex_iterator());
            // Parts without a unit header are ordinary statements and have no block end to check.
            if (n == 0)
                continue;
            EXPECT_EQ(n, 1) << p << ": one unit per statement\n" << part;
            EXPECT_TRUE(std::regex_search(trim(part), endsBlock)) << p << ":\n" << part;
            inStatements += static_cast<size_t>(n);
        }
        // Comparing with the count over the uncut text shows a cut that falls inside a header,
        // since neither half would match.
        EXPECT_EQ(inStatements, static_cast<size_t>(inText)) << p;
        units += inStatements;
    }
    EXPECT_GT(units, 3u);
}

} // namespace
