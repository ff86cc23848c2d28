#pragma once

// What the actions of MySQLWalker.g call: the code model, the walk's state shared with the other
// walkers (SQLParser/WalkerSupport.h, which says who owns what) and the MySQL trees' own helpers.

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

#include <vector>

namespace myw {

// The range of a SCOPE node; a node the error repair put in its place carries no range.
void setScopeRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The implicit-alias flag of a SCOPE node.
bool aliasFlag(pANTLR3_BASE_TREE node);
// The position after the statement tree ahead, and after the range node a flow-control block has
// behind it.
ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes);
// An expression, list, CASE or WHEN scope under holder; none without holder. A trial passes no holder:
// a scope made there would stay registered under a scope of the real walk.
ExprInfo *newScope(WalkState *ws, CodeUnit *holder, ANTLR3_UINT32 backtracking);
// A block on its root node under holder, with the range rangeNode's token carries (none: no range yet).
CompoundStmt *newBlock(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE rangeNode);
// The scope of an INSERT, REPLACE, UPDATE, DELETE or DO on its keyword, with the keyword's range.
SelectStmt *newStatementScope(WalkState *ws, pANTLR3_BASE_TREE keyword, CodeUnit *holder);
// A declared variable of the block, named by the identifier node, on its DECLARE node.
VariableInfo *newVariable(CompoundStmt *block, pANTLR3_BASE_TREE declare, pANTLR3_BASE_TREE name);
// The text a SCOPE node's range covers, as written, cut from the parsed text's stream (it lives as long
// as the parse); "" without a node or when the range does not lie inside the parsed text. A type of one
// character is a range whose ends meet.
const char *spanText(WalkState *ws, pANTLR3_BASE_TREE scopeNode);
// Whether a join's type words may end before a node of this type: its operands, its condition, or the
// end of its children.
bool joinTypeEnds(ANTLR3_UINT32 next);

} // namespace myw
