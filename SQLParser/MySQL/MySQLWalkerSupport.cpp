#include "SQLParser/MySQL/MySQLWalkerSupport.h"

#include <cassert>

// Last: the walker's header defines the token types as macros of one or two letters.
#include "SQLParser/MySQL/MySQLWalker.h"

namespace myw {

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
    return walkers::statementEnd(nodes, SCOPE);
}

ExprInfo *newScope(WalkState *ws, CodeUnit *holder, ANTLR3_UINT32 backtracking)
{
    assert((backtracking == 0 || !holder) && "a trial made a scope under a holder");
    if (!holder || backtracking != 0)
        return nullptr;
    return walkers::made(ws, new ExprInfo(nullptr, holder));
}

} // namespace myw
