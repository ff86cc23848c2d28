/*
 * Builds code-model objects for the MySQL tree walk and answers questions about its tree nodes.
 * The range, alias, span and statement-end helpers hand the shared walkers functions this
 * vocabulary's SCOPE type, so those need not know its number. Scopes, blocks and statements pass
 * through walkers::made with the caller's WalkState. Nothing is kept here between calls.
 */
#include "SQLParser/MySQL/MySQLWalkerSupport.h"

#include <algorithm>
#include <cassert>
#include <iterator>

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
    // A holder during a trial stops a build with assertions; without them the test below still
    // returns null, so no scope is registered either way.
    assert((backtracking == 0 || !holder) && "a trial made a scope under a holder");
    if (!holder || backtracking != 0)
        return nullptr;
    return walkers::made(ws, new ExprInfo(nullptr, holder));
}

CompoundStmt *newBlock(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE rangeNode)
{
    auto *block = walkers::made(ws, new CompoundStmt(node, holder));
    // Without a range node the block's range is left untouched, so the caller has to set it later.
    if (rangeNode)
        walkers::setRange(ws, block, rangeNode);
    return block;
}

SelectStmt *newStatementScope(WalkState *ws, pANTLR3_BASE_TREE keyword, CodeUnit *holder)
{
    auto *stmt = walkers::made(ws, new SelectStmt(keyword, holder, false));
    walkers::setRange(ws, stmt, keyword);
    return stmt;
}

VariableInfo *newVariable(CompoundStmt *block, pANTLR3_BASE_TREE declare, pANTLR3_BASE_TREE name)
{
    // Unlike the scopes above, the variable does not go through walkers::made: addVariable on its
    // block is the only place it is handed to.
    auto *variable = new VariableInfo(declare, block, new CodeUnit(name));
    block->addVariable(variable);
    return variable;
}

const char *spanText(WalkState *ws, pANTLR3_BASE_TREE scopeNode)
{
    return walkers::typedSpanText(ws, scopeNode, SCOPE);
}

bool joinTypeEnds(ANTLR3_UINT32 next)
{
    // KEY_JOIN is listed as well, so type words end in front of JOIN itself; a type missing here
    // answers false.
    static constexpr ANTLR3_UINT32 kFollow[] = {ANTLR3_TOKEN_UP,
                                                static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF),
                                                KEY_JOIN,
                                                KEY_ON,
                                                KEY_USING,
                                                TABLE,
                                                SUBQUERY,
                                                LPAREN,
                                                COMMA};
    return std::find(std::begin(kFollow), std::end(kFollow), next) != std::end(kFollow);
}

} // namespace myw
