// The grammar's skipping loops over token lists: where each stops, and that a semicolon ends even an
// unbalanced parenthesised group.
#include "SQLParser/Oracle/OracleGrammarSupport.h"
#include "SQLParser/KParser.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using korvane::test::oracle::OracleParse;
using korvane::test::oracle::typeName;

namespace {

struct SkipRow
{
    const char *name;
    const char *text;
    std::function<void(pANTLR3_PARSER)> skip;
    const char *stopsAt; // type of the next token after the skip
    int consumed;        // tokens the skip consumed
};

} // namespace

TEST(OracleSkips, EachLoopStopsWhereItsContractSays)
{
    auto balanced = [](OraTokenSet set) { return [set](pANTLR3_PARSER p) { oraBalancedSkip(p, set); }; };
    const std::vector<SkipRow> rows = {
        {"clause: up to the comma outside parentheses", "a(b, c), d", balanced(ORA_SET_CLAUSE_STOP), "COMMA",
         6},
        {"clause: nothing before a closing parenthesis", ") x", balanced(ORA_SET_CLAUSE_STOP), "RPAREN", 0},
        {"clause: a semicolon ends an unbalanced group", "a (b (c ; d", balanced(ORA_SET_CLAUSE_STOP),
         "SEMICOLON", 5},
        {"clause: an unbalanced group runs to the end", "a (b, c", balanced(ORA_SET_CLAUSE_STOP), "EOF", 5},
        {"declaration: up to END", "NUMBER := CASE WHEN a THEN 1 END;", balanced(ORA_SET_DECLARE_STOP),
         "KEY_END", 8},
        {"declaration: BEGIN inside parentheses is skipped", "t (BEGIN) ;", balanced(ORA_SET_DECLARE_STOP),
         "SEMICOLON", 4},
        {"cursor: a RETURN clause up to IS", "RETURN t%ROWTYPE IS SELECT", balanced(ORA_SET_CURSOR_STOP),
         "KEY_IS", 4},
        {"program options: an AS of SELF AS RESULT is taken", "SELF AS RESULT PIPELINED IS",
         oraSkipProgramOptions, "KEY_IS", 4},
        {"program options: AS ends them", "AUTHID DEFINER AS x", oraSkipProgramOptions, "KEY_AS", 2},
        {"program body: up to BEGIN", "LANGUAGE C NAME 'x' BEGIN", oraSkipToBody, "KEY_BEGIN", 4},
        {"table body: an AS without a query stays in it", "(a) LOB (c) STORE AS (x) AS SELECT",
         oraSkipTableBody, "KEY_AS", 12},
        {"table body: AS after the name ends it", "AS (SELECT 1)", oraSkipTableBody, "KEY_AS", 0},
        {"error logging: ends before INTO", "ERRORS INTO e ('x')", oraSkipErrorLogging, "KEY_INTO", 1},
        {"error logging: a group is passed up to SELECT", "e ('x') REJECT LIMIT 1 SELECT",
         oraSkipErrorLogging, "KEY_SELECT", 7},
        {"error logging: an LPAREN before SELECT ends it", "e (SELECT 1)", oraSkipErrorLogging, "LPAREN", 1},
        {"trigger header: FOR EACH ROW up to BEGIN", "FOR EACH ROW FOLLOWS (a) BEGIN",
         balanced(ORA_SET_TRIGGER_HEADER_STOP), "KEY_BEGIN", 7},
    };
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeOracle));
    engine->setVersion(110200);
    for (const SkipRow &row : rows) {
        OracleParse parse(row.text, engine.get(), false);
        pANTLR3_PARSER parser = parse.runtimeParser();
        pANTLR3_INT_STREAM stream = parser->tstream->istream;
        stream->_LA(stream, 1);
        const ANTLR3_MARKER before = stream->index(stream);
        row.skip(parser);
        EXPECT_EQ(typeName(stream->_LA(stream, 1)), row.stopsAt) << row.name;
        EXPECT_EQ(stream->index(stream) - before, row.consumed) << row.name;
    }
}
