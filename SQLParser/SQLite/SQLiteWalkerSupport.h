#pragma once

// What the actions of SQLiteWalker.g call: the code model, the walk's state shared with the other
// walkers (SQLParser/WalkerSupport.h, which says who owns what) and the SQLite trees' own helpers.

#include "Common/ColumnInfo.h"
#include "Common/CompoundStmt.h"
#include "Common/CustomAntlrApiFuncs.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/ParameterCreateStmt.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "SQLParser/KParser.h"
#include "SQLParser/WalkerSupport.h"

#include <antlr3.h>

namespace sqlw {

// The range of a SCOPE node; a node the error repair put in its place carries no range.
void setScopeRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The implicit-alias flag of a SCOPE node.
bool aliasFlag(pANTLR3_BASE_TREE node);
// The position after the statement tree ahead.
ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes);

// A trigger of the name and qualifiers it takes over, with the range of its SCOPE node.
ParameterCreateStmt *newTrigger(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
                                WalkUnitList *parents, pANTLR3_BASE_TREE scopeNode);
// The block of a keyword node with the keyword's range, unless it exists already.
CompoundStmt *rangedBlock(WalkState *ws, CompoundStmt *existing, pANTLR3_BASE_TREE node, CodeUnit *holder);
// The scope of a data-changing statement, over the range its root node carries.
SelectStmt *dmlScope(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder);
// An expression scope with the range of the node ahead when it is of the type; none without holder.
ExprInfo *rangedExpr(WalkState *ws, CodeUnit *holder, void *node, ANTLR3_UINT32 rangeType);

} // namespace sqlw
