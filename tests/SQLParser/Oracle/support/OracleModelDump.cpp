/*
 * Binds the shared model dump and tree walker to the Oracle vocabulary and grammar, so callers
 * pass only an engine and the written tree.
 */
#include "tests/SQLParser/Oracle/support/OracleModelDump.h"

#include "SQLParser/Oracle/OracleGrammar.h"
#include "tests/SQLParser/Oracle/support/OracleParse.h"

namespace korvane::test::oracle {

std::string modelDump(const KParser &engine)
{
    return grammar::modelDump(vocabulary(), engine);
}

WalkedTree::WalkedTree(const std::string &written, KParser *engine)
    : grammar::WalkedTree(vocabulary(), oracleGrammar(), written, engine)
{
}

} // namespace korvane::test::oracle
