#pragma once

// The code model an engine keeps from its last parse, as indented lines: one object a line with its
// class, number, node type, texts, ranges as offsets from the text's start ("open" for an open end,
// "none" while unset), holder, child scopes and, below it, its clause lists and operands.

#include "tests/SQLParser/support/GrammarParse.h"

#include <antlr3.h>

#include <list>
#include <string>
#include <vector>

class KParser;
struct KParserGrammar;

namespace korvane::test::grammar {

// bodies: a program's child scopes that it holds outside its statements (a body parsed on its own) are
// dumped below it as "body: ".
std::string modelDump(const Vocabulary &vocabulary, const KParser &engine, bool bodies = false);

// "SELECT a - (SELECT a - (... SELECT 1 ...) FROM t) FROM t" with levels sub-queries.
std::string nestedBehindOperators(int levels);
// How many queries nest in the first statement, each the only object of the first select-list item of
// the first member of the one before.
int nestedQueryDepth(const KParser &engine);

// The leaves of name type below the engine's statements whose units were released (their user pointer
// cleared), sorted, and every node whose user pointer leads to a unit standing on another node.
struct LeafUnits
{
    std::vector<std::string> released;
    std::vector<std::string> misplaced;
    size_t nodes = 0; // every node below the statements
};
LeafUnits leafUnits(const KParser &engine, ANTLR3_UINT32 nameType);

// A syntax tree written as nested "(TYPE child ...)", leaves as TYPE or TYPE:text, a range the parser
// would store as TYPE[begin..end] (offsets, "open" for an open end) and an implicit-alias flag as /1,
// walked by the grammar's walker into the engine's model. The tree and the walker live as long as this.
class WalkedTree
{
public:
    WalkedTree(const Vocabulary &vocabulary, const KParserGrammar &grammar, const std::string &written,
               KParser *engine);
    ~WalkedTree();
    WalkedTree(const WalkedTree &) = delete;
    WalkedTree &operator=(const WalkedTree &) = delete;

    pANTLR3_BASE_TREE tree() const { return root; }
    // Recognition errors the walker counted.
    unsigned errors() const;

private:
    const KParserGrammar &grammar;
    std::list<std::string> texts; // the tokens point into them
    pANTLR3_STRING_FACTORY strings = nullptr;
    pANTLR3_BASE_TREE_ADAPTOR adaptor = nullptr;
    pANTLR3_BASE_TREE root = nullptr;
    pANTLR3_COMMON_TREE_NODE_STREAM nodes = nullptr;
    void *walker = nullptr;
};

} // namespace korvane::test::grammar
