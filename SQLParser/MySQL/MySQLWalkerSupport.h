#pragma once

// What the actions of MySQLWalker.g call: the code model, the walk's state shared with the other
// walkers (SQLParser/WalkerSupport.h, which says who owns what) and the MySQL trees' own helpers.

#include "Common/ColumnInfo.h"
#include "Common/CustomAntlrApiFuncs.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "SQLParser/KParser.h"
#include "SQLParser/WalkerSupport.h"

#include <antlr3.h>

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

} // namespace myw
