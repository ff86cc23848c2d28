#pragma once

// What the tests' grammar calls from its actions: the engine and the code model, as a dialect
// grammar does, and small helpers that turn syntax-tree nodes into model objects with their markers.

#include "Common/ColumnInfo.h"
#include "Common/CompoundStmt.h"
#include "Common/CustomAntlrApiFuncs.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/ParameterCreateStmt.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "Common/VariableInfo.h"
#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <antlr3.h>

#include <string>

namespace toy {

// The text of the token the lexer is matching.
std::string tokenWord(pANTLR3_LEXER lexer);
// Dollar-quoted strings: PostgreSQL engines at version 0 or from 8.0 on.
bool dollarQuoting(KParser *engine);
// After an opening tag: hands it to the engine. Before each character: whether the closing tag follows.
void openDollar(pANTLR3_LEXER lexer, KParser *engine);
bool dollarCloses(pANTLR3_LEXER lexer, KParser *engine);
[[noreturn]] void raise(const char *what);

// The node ahead of a tree walker (its rule's first node, before the rule sets its start).
inline pANTLR3_BASE_TREE ahead(void *node)
{
    return static_cast<pANTLR3_BASE_TREE>(node);
}

// Markers of the first and last character of a subtree's tokens; 0 when it has none.
uint64_t firstMarker(pANTLR3_BASE_TREE tree);
uint64_t lastMarker(pANTLR3_BASE_TREE tree);
template <class Scope> Scope *scopeOver(Scope *scope, pANTLR3_BASE_TREE tree)
{
    scope->beginPos = firstMarker(tree);
    scope->endPos = lastMarker(tree);
    return scope;
}
// A statement scope with its markers, handed at once to its owner (the engine for a top-level one, the
// block it stands in), so that a recognition error or an exception later in its rule loses nothing.
// A subquery (any other holder) goes to its owner's list after its rule.
template <class Scope> Scope *statementOver(KParser *engine, Scope *scope, pANTLR3_BASE_TREE tree)
{
    scopeOver(scope, tree);
    CodeUnit *holder = scope->getHolder();
    if (!holder)
        engine->addStmt(scope);
    else if (holder->isInheritedFrom(ClassTypeCompoundStmt))
        static_cast<CompoundStmt *>(holder)->addStmt(scope);
    return scope;
}
const char *textOf(pANTLR3_BASE_TREE tree);

// name: a STAR node or a NAME node (its identifiers, the last one the name unless a dot ends it).
ColumnInfo *column(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE name, pANTLR3_BASE_TREE alias);
TableInfo *table(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE name, pANTLR3_BASE_TREE alias);
JoinInfo *join(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *left, CodeUnit *right, ExprInfo *on);
VariableInfo *variable(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE name,
                       pANTLR3_BASE_TREE type);
ParameterCreateStmt *routine(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE kind,
                             pANTLR3_BASE_TREE name);
// The body of a quoted string parsed again through the engine; its statements become child scopes.
void parseQuotedBody(KParser *engine, ParameterCreateStmt *owner, pANTLR3_BASE_TREE string);

} // namespace toy
