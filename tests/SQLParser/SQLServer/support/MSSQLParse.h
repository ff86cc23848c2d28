#pragma once

// The SQL Server lexer and parser over one text, as the engine's pipeline runs them (an in-place stream
// with upper-cased look-ahead, the lexer with the engine in its state, a token stream, the parser with
// the engine, an entry rule), and dumps of what they made.

#include "tests/SQLParser/support/GrammarParse.h"
#include "tests/SQLParser/support/GrammarRun.h"

#include <antlr3.h>

#include <memory>
#include <string>
#include <vector>

class KParser;

namespace korvane::test::mssql {

const grammar::Vocabulary &vocabulary();
std::string typeName(ANTLR3_UINT32 type);

// A SQL Server engine at a server version.
std::unique_ptr<KParser> engineAt(int version);

// Every token the lexer makes (grammar::dumpTokens).
std::string lexDump(const std::string &text, KParser *engine);

// The rule a parse starts from: the entry rule, or one rule called alone through the parser's context
// (Statement with both ending flags false, StatementInBlock with END allowed, StatementInIf with END and
// ELSE).
enum class Entry {
    Statements,
    Statement,
    StatementInBlock,
    StatementInIf,
    ClauseInParen,
    Name,
    Parent,
    Alias,
    Identifier,
    Expr, // the trailing-alias flag shown on the range node, as the select item puts it there
    ExprListInParen,
    ExprElem,
    Func,
    SelectStatement,
    TopClause,
    ColumnList,
    ColumnAliasList,
    FromClause,
    FromElem,
    TableRef,
    FuncRef,
    WhereClause,       // as a SELECT calls it
    WhereClauseReturn, // as UPDATE and DELETE call it, RETURN admitted after it
    ValuesClause,
    ComputeClause,
    ForClause,
    OptionClause,
    RestrictionClause
};
// The entry a case row names as "rule: ..." (Statements for any other name).
Entry entryNamed(const std::string &rowName);

using grammar::repeated;

using grammar::treeHolds;

class MSSQLParse : public grammar::GrammarRun
{
public:
    MSSQLParse(const std::string &text, KParser *engine, Entry entry = Entry::Statements);

    // The offset of the token at which the first reported error stood: "none", "end" (the end of the
    // input) or the token's start.
    std::string firstErrorAt() const;
    // For a rule called alone: the tree, then the rule's first and last token and the token after it,
    // "TREE | FIRST..LAST | next NEXT" with tokens as TYPE:text.
    std::string ruleDump() const;
    // What the parser answers for its grammar's file name.
    const char *grammarFileName() const;
    // The range the first token of a type carries: "[start..end]", "[start..open]", or "none" when the
    // token has none set (or no such token).
    std::string rangeOf(ANTLR3_UINT32 type) const;

private:
    pANTLR3_COMMON_TOKEN first = nullptr;
    pANTLR3_COMMON_TOKEN last = nullptr;
    long firstError = -2;
};

} // namespace korvane::test::mssql
