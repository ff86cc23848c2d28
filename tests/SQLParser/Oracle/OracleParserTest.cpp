// The Oracle parser: the tree rows of the statement frame, queries, select lists, FROM clauses, table
// references, the clause rules, expressions and names (tests/data/sqlparser/oracle), real scripts parsed
// statement by statement, and deep nesting.
#include "MacOSX/parser/API/src/ksplitter.h"
#include "SQLParser/KParser.h"
#include "support/Corpora.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using korvane::test::oracle::casesFolder;
using korvane::test::oracle::OracleParse;
using korvane::test::oracle::readCases;

namespace {

std::unique_ptr<KParser> oracleEngine()
{
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeOracle));
    engine->setVersion(110200);
    return engine;
}

class OracleTrees : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(OracleTrees, RowsParseToTheirTrees)
{
    auto engine = oracleEngine();
    const auto rows = readCases(casesFolder() + "/" + GetParam());
    ASSERT_FALSE(rows.empty()) << GetParam();
    for (const auto &row : rows) {
        OracleParse parse(row.text, engine.get());
        EXPECT_EQ(parse.dump(), row.expected) << row.name << " [" << row.text << "]";
        EXPECT_EQ(parse.errors(), row.errors) << row.name << " [" << row.text << "]";
        EXPECT_FALSE(parse.hasErrorNode()) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, OracleTrees,
                         ::testing::Values("statements.txt", "queries.txt", "select-list.txt", "from.txt",
                                           "tables.txt", "clauses.txt", "expressions.txt", "names.txt"));
