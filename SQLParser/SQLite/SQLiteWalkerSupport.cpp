#include "SQLParser/SQLite/SQLiteWalkerSupport.h"

// Last: the walker's header defines the token types as macros of one or two letters.
#include "SQLParser/SQLite/SQLiteWalker.h"

namespace sqlw {

void setScopeRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node)
{
    walkers::setTypedRange(ws, scope, node, SCOPE);
}

bool aliasFlag(pANTLR3_BASE_TREE node)
{
    return walkers::typedAliasFlag(node, SCOPE);
}

ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes)
{
    const ANTLR3_MARKER start = nodes->mark(nodes);
    nodes->consume(nodes);
    walkers::skipChildren(nodes);
    const ANTLR3_MARKER end = nodes->index(nodes);
    nodes->rewind(nodes, start);
    return end;
}

} // namespace sqlw
