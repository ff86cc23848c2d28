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

namespace {

struct LoopRow
{
    const char *text; // what follows a select item
    int decision;     // ORA_STOP, ORA_GO_ON, ORA_TRY or ORA_ERROR
};

} // namespace

// The select list's decision after an item or a comma, one row (or more) per line of its table: stop,
// go on, try the comma and its item, or no viable alternative (the list's recovery then runs).
TEST(OracleSelectList, TheCommaDecisionAnswersEveryLineOfItsTable)
{
    const std::vector<LoopRow> rows = {
        // No comma: the list's end, or no viable alternative.
        {"FROM t", ORA_STOP},
        {"FOR UPDATE", ORA_STOP},
        {"ORDER BY a", ORA_STOP},
        {"WITH x", ORA_STOP},
        {"INTO x", ORA_STOP},
        {"UNION SELECT", ORA_STOP},
        {"INTERSECT SELECT", ORA_STOP},
        {"MINUS SELECT", ORA_STOP},
        {"BULK COLLECT", ORA_STOP},
        {"LOG ERRORS", ORA_STOP},
        {"USING x", ORA_STOP},
        {";", ORA_STOP},
        {")", ORA_STOP},
        {"", ORA_STOP},
        {"WHERE a", ORA_ERROR},
        {"x", ORA_ERROR},
        {"+ 1", ORA_ERROR},
        {"GROUP BY a", ORA_ERROR},
        // A comma at the end.
        {",", ORA_GO_ON},
        // A comma and a token on which the item after it is tried.
        {", b", ORA_TRY},
        {", USING", ORA_TRY},
        {", *", ORA_TRY},
        {", NOT x", ORA_TRY},
        {", CASE", ORA_TRY},
        {", :v", ORA_TRY},
        {", 'x'", ORA_TRY},
        {", 1", ORA_TRY},
        {", 1.5", ORA_TRY},
        {", NULL", ORA_TRY},
        {", AND", ORA_TRY},
        {", OR", ORA_TRY},
        {", BETWEEN", ORA_TRY},
        {", IS", ORA_TRY},
        {", WITH", ORA_TRY},
        {", ,", ORA_TRY},
        {", )", ORA_TRY},
        // A comma and an opening parenthesis.
        {", (a", ORA_GO_ON},
        {", (SELECT", ORA_GO_ON},
        {", (FROM", ORA_GO_ON},
        {", (AS", ORA_GO_ON},
        {", (ORDER", ORA_GO_ON},
        {", (BY", ORA_GO_ON},
        {", (WITH", ORA_GO_ON},
        {", (ASC", ORA_GO_ON},
        {", (DESC", ORA_GO_ON},
        {", ()", ORA_TRY},
        {", (,", ORA_STOP},
        {", (", ORA_STOP},
        {", (WHERE", ORA_ERROR},
        {", (;", ORA_ERROR},
        // A comma and a sign or a prefix word.
        {", + a", ORA_GO_ON},
        {", - 1", ORA_GO_ON},
        {", ! a", ORA_GO_ON},
        {", ~ a", ORA_GO_ON},
        {", - ,", ORA_STOP},
        {", + )", ORA_STOP},
        {", ~", ORA_STOP},
        {", - FROM", ORA_ERROR},
        {", EXISTS (", ORA_GO_ON},
        {", ALL (", ORA_GO_ON},
        {", IN (", ORA_GO_ON},
        {", ALL ,", ORA_STOP},
        {", IN )", ORA_STOP},
        {", EXISTS", ORA_STOP},
        {", ALL b", ORA_ERROR},
        {", EXISTS x", ORA_ERROR},
        // A comma and a clause word.
        {", ORDER BY", ORA_GO_ON},
        {", ORDER SIBLINGS", ORA_GO_ON},
        {", ORDER ORDER", ORA_STOP},
        {", ORDER PROCEDURE", ORA_STOP},
        {", ORDER FUNCTION", ORA_STOP},
        {", ORDER FINAL", ORA_STOP},
        {", ORDER INSTANTIABLE", ORA_STOP},
        {", ORDER MEMBER", ORA_STOP},
        {", ORDER STATIC", ORA_STOP},
        {", ORDER CONSTRUCTOR", ORA_STOP},
        {", ORDER MAP", ORA_STOP},
        {", ORDER", ORA_STOP},
        {", ORDER x", ORA_ERROR},
        {", BULK COLLECT", ORA_GO_ON},
        {", BULK )", ORA_STOP},
        {", BULK x", ORA_ERROR},
        {", INTO v", ORA_GO_ON},
        {", INTO ,", ORA_STOP},
        {", INTO 1", ORA_ERROR},
        {", FROM t", ORA_GO_ON},
        {", FROM TABLE", ORA_GO_ON},
        {", FROM (", ORA_GO_ON},
        {", FROM", ORA_STOP},
        {", FROM WHERE", ORA_ERROR},
        {", FOR UPDATE", ORA_GO_ON},
        {", FOR )", ORA_STOP},
        {", FOR x", ORA_ERROR},
        {", UNION SELECT", ORA_GO_ON},
        {", UNION ALL", ORA_GO_ON},
        {", UNION (", ORA_GO_ON},
        {", UNION", ORA_STOP},
        {", UNION x", ORA_ERROR},
        {", INTERSECT SELECT", ORA_GO_ON},
        {", MINUS (", ORA_GO_ON},
        {", INTERSECT ,", ORA_STOP},
        {", MINUS ALL", ORA_ERROR},
        {", LOG ;", ORA_GO_ON},
        {", LOG", ORA_STOP},
        {", LOG ERRORS", ORA_ERROR},
        // A comma and a semicolon.
        {", ; )", ORA_TRY},
        {", ;", ORA_STOP},
        {", ; , ; )", ORA_TRY},
        {", ; , ; x", ORA_GO_ON},
        {", ; , ;", ORA_STOP},
        {", ; ,", ORA_GO_ON},
        {", ; , x", ORA_STOP},
        {", ; x", ORA_GO_ON},
        // A comma and any other token.
        {", SELECT", ORA_STOP},
        {", DISTINCT", ORA_STOP},
        {", UNIQUE", ORA_STOP},
        {", WHERE", ORA_STOP},
        {", GROUP", ORA_STOP},
        {", AS", ORA_STOP},
        {", ON", ORA_STOP},
        {", =", ORA_STOP},
        {", .", ORA_STOP},
    };
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeOracle));
    engine->setVersion(110200);
    for (const LoopRow &row : rows) {
        OracleParse parse(row.text, engine.get(), false);
        pANTLR3_PARSER parser = parse.runtimeParser();
        EXPECT_EQ(oraSelectListLoop(parser), row.decision) << "[" << row.text << "]";
    }
}
