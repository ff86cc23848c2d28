#pragma once

// The PostgreSQL lexer and parser over one text, as the engine's pipeline runs them (an in-place stream
// with upper-cased look-ahead, the lexer with the engine in its state, a token stream, the parser with
// the engine, an entry rule), and dumps of what they made.

#include "tests/SQLParser/support/GrammarParse.h"
#include "tests/SQLParser/support/GrammarRun.h"

#include <antlr3.h>

#include <memory>
#include <string>
#include <vector>

class KParser;

namespace korvane::test::postgresql {

const grammar::Vocabulary &vocabulary();
std::string typeName(ANTLR3_UINT32 type);

// A PostgreSQL engine at a server version.
std::unique_ptr<KParser> engineAt(int version);

// Every token the lexer makes (grammar::dumpTokens).
std::string lexDump(const std::string &text, KParser *engine);

// The rule a parse starts from: the entry rule, or one rule called alone through the parser's context.
enum class Entry {
    Statements,
    Statement,
    SelectStatement,
    CreateView,
    ReturningClause,
    Name,
    ColArray,
    Parent,
    Alias,
    Identifier,
    FuncRef,
    FuncName,
    WindowDef
};
// The entry a case row names as "rule: ..." (Statements for any other name).
Entry entryNamed(const std::string &rowName);

using grammar::treeHolds;

class PostgreSQLParse : public grammar::GrammarRun
{
public:
    PostgreSQLParse(const std::string &text, KParser *engine, Entry entry = Entry::Statements);

    // Each reported error as "error at OFFSET: WHAT", OFFSET the character where the parser stood (the
    // text's length at its end), WHAT "predicate RULE: TEXT", "no viable alternative", "expected TYPE",
    // "expected one of a set", "missing TYPE", "extra TYPE", "no tree to
    // rewrite", "recognition error" or "early exit".
    const std::vector<std::string> &errorLines() const { return reported; }
    // For a rule called alone: the tree, then the rule's first and last token and the token after it,
    // "TREE | FIRST..LAST | next NEXT" with tokens as TYPE:text.
    std::string ruleDump() const;

private:
    pANTLR3_COMMON_TOKEN first = nullptr;
    pANTLR3_COMMON_TOKEN last = nullptr;
    std::vector<std::string> reported;

    static void recordError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames);
};

} // namespace korvane::test::postgresql
