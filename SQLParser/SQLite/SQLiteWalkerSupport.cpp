/*
 * Builds the scopes a walk over a SQLite tree needs and sets their text ranges through the walkers
 * helpers. A new object is entered in the walk state's list of made units and stays there until an
 * owner claims it, so a caller that drops the result loses nothing.
 */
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
    // The stream ends where it began. With the root at index 10, then DOWN, one child and UP, the
    // result is 14.
    const ANTLR3_MARKER start = nodes->mark(nodes);
    nodes->consume(nodes);
    walkers::skipChildren(nodes);
    const ANTLR3_MARKER end = nodes->index(nodes);
    nodes->rewind(nodes, start);
    return end;
}

ParameterCreateStmt *newTrigger(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
                                WalkUnitList *parents, pANTLR3_BASE_TREE scopeNode)
{
    // The name and qualifiers leave the walk's list because the trigger now holds them; the
    // trigger itself stays listed.
    auto *trigger = walkers::made(ws, new ParameterCreateStmt(node, holder, walkers::claim(ws, nameUnit),
                                                              walkers::claimList(ws, parents)));
    trigger->setCreateStmtType(CreateStmtTrigger);
    setScopeRange(ws, trigger, scopeNode);
    return trigger;
}

CompoundStmt *rangedBlock(WalkState *ws, CompoundStmt *existing, pANTLR3_BASE_TREE node, CodeUnit *holder)
{
    // An existing block keeps the range it has.
    if (existing)
        return existing;
    auto *block = walkers::made(ws, new CompoundStmt(node, holder));
    walkers::setRange(ws, block, node);
    return block;
}

SelectStmt *dmlScope(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder)
{
    auto *scope = walkers::made(ws, new SelectStmt(node, holder, false));
    walkers::setRange(ws, scope, node);
    return scope;
}

ExprInfo *rangedExpr(WalkState *ws, CodeUnit *holder, void *node, ANTLR3_UINT32 rangeType)
{
    // The walk goes on without a scope here, so callers must accept null.
    if (!holder)
        return nullptr;
    auto *info = walkers::made(ws, new ExprInfo(nullptr, holder));
    walkers::setTypedRange(ws, info, static_cast<pANTLR3_BASE_TREE>(node), rangeType);
    return info;
}

} // namespace sqlw
