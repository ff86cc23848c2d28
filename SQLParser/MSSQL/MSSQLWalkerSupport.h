#pragma once

// What the actions of MSSQLWalker.g call: the code model, the walk's state shared with the other
// walkers (SQLParser/WalkerSupport.h, which says who owns what) and the SQL Server trees' own helpers.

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

namespace msw {

// The range of a SCOPE node; a node the error repair put in its place carries no range.
void setScopeRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The implicit-alias flag of a SCOPE node.
bool aliasFlag(pANTLR3_BASE_TREE node);
// The position after the statement tree ahead, and after the range node an IF or WHILE has behind it.
ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes);
// A name of a column alias list as a column of the row source: a column alias of exactly a select scope,
// a column of exactly a table reference; under any other holder the name stays the walk's.
void addAliasColumn(WalkState *ws, pANTLR3_BASE_TREE list, CodeUnit *holder, CodeUnit *name);
// After a parenthesised FROM list: whether an alias comes next. APPLY is one only as a leaf before a
// node that may follow the list, never as the root of an APPLY join.
bool listAliasAhead(pANTLR3_INT_STREAM nodes);

// The scope of an INSERT, UPDATE or DELETE on its root node, ranged by its token.
SelectStmt *newStatement(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder);
// A block on a statement's root node, ranged by its token.
CompoundStmt *newBlock(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder);
// Where a DECLARE's variable or cursor query goes: the stored program whose body block holds the
// DECLARE, the enclosing block, or else the DECLARE's own block (own; made on its node the first time).
CompoundStmt *declareTarget(WalkState *ws, pANTLR3_BASE_TREE declare, CodeUnit *holder, CompoundStmt *&own);

// The text a range leaf covers, cut from the parse's input: null without a leaf, for a range that does
// not run forward (one character, an open or failed end) or that leaves the text.
char *rangeText(WalkState *ws, pANTLR3_BASE_TREE range);
// A parameter of a stored program with its type text from the range leaf after its name (none without).
void addParameter(WalkState *ws, ParameterCreateStmt *program, CodeUnit *name, pANTLR3_BASE_TREE range);

// The scope of a PIVOT or UNPIVOT clause (its node) over source: ranged from the source's start when that
// is a scope, else from the keyword, to the end of the IN list; the source becomes its inner object.
SelectStmt *newPivot(WalkState *ws, pANTLR3_BASE_TREE clause, CodeUnit *holder, CodeUnit *source);
// After the clause's alias: the clause's columns, then those of the source whose names it does not
// consume, as exposed objects; the alias; the pivot scope as the source's holder.
void finishPivot(WalkState *ws, SelectStmt *pivot, CodeUnit *source, const WalkUnitList &consumed,
                 CodeUnit *alias, ConnType type);
// The consumed names go with the clause; their leaves no longer lead to them.
void dropNames(WalkState *ws, WalkUnitList &names);

} // namespace msw
