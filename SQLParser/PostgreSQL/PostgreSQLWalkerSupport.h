#pragma once

// What the actions of PostgreSQLWalker.g call: the code model, the walk's state shared with the other
// walkers (SQLParser/WalkerSupport.h, which says who owns what) and the PostgreSQL trees' own helpers.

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
#include "SQLParser/WalkerSupport.h"

#include <antlr3.h>

namespace pgw {

// The range of a SCOPE node; a node the error repair put in its place carries no range.
void setScopeRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The implicit-alias flag of a SCOPE node.
bool aliasFlag(pANTLR3_BASE_TREE node);
// The position after the statement tree ahead, and after the range node a flow-control block has
// behind it.
ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes);
// Whether the list holds a unit.
bool anyUnit(const WalkUnitList &units);
// The range of the parenthesised column list after a USING node, read from the engine's tokens (the
// tree keeps no parentheses): the opening parenthesis's start and the matching closing one's stop;
// begin and end stay as they are when no list follows.
void usingRange(KParser *engine, pANTLR3_BASE_TREE usingNode, uint64_t &begin, uint64_t &end);

// The text a SCOPE node's range covers (walkers::typedSpanText).
const char *spanText(WalkState *ws, pANTLR3_BASE_TREE scopeNode);
// A block on its root node under holder.
CompoundStmt *newBlock(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder);
// The scope of an INSERT, UPDATE or DELETE on its root node, with its range node's range.
SelectStmt *newStatementScope(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder,
                              pANTLR3_BASE_TREE range);
// Has the engine parse the quoted body on its body node again, when the token lies inside the parsed
// text, and makes the body's statements the definition's child scopes, held by it (the nested engine
// keeps owning them).
void parseBody(WalkState *ws, KParser *engine, ParameterCreateStmt *definition, pANTLR3_BASE_TREE body);
// A function returning trigger takes, as the tables NEW and OLD are rows of, those of the triggers of
// the engine's script that execute it.
void takeTriggerTables(KParser *engine, ParameterCreateStmt *definition);
// A window definition's objects to the block's window objects, or to a call's argument list; the list
// goes either way, and objects without a receiver stay the walk's.
void giveWindowObjects(WalkState *ws, SelectStmt *stmt, WalkUnitList *objects);
void appendWindowObjects(WalkState *ws, ExprInfo *arguments, WalkUnitList *objects);

} // namespace pgw
