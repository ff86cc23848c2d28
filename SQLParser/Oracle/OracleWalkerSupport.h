#pragma once

// What the actions of OracleWalker.g call: the code model, the walk's own state (shared with the other
// walkers, SQLParser/WalkerSupport.h, which says who owns what) and the Oracle trees' own helpers.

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

#include <cstdint>
#include <vector>

typedef WalkUnitList OraUnitList;
typedef WalkColumnList OraColumnList;

struct OracleWalkState : WalkState
{
};

namespace oraw {

using walkers::claim;
using walkers::claimList;
using walkers::foldCommaJoin;
using walkers::giveAlias;
using walkers::handOver;
using walkers::made;
using walkers::newJoin;
using walkers::nodeText;
using walkers::rangeOf;
using walkers::release;
using walkers::releaseList;
using walkers::setRange;
using walkers::skipChildren;
using walkers::startOf;
using walkers::stopOf;
using walkers::unitFor;

// The range of a SCOPE node; a node the error repair put in its place carries no range.
void setScopeRange(OracleWalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The implicit-alias flag of a SCOPE node.
bool aliasFlag(pANTLR3_BASE_TREE node);

// The range of a FROM clause: one that nothing follows (its range ends at the keyword) reaches the end
// of the parsed text, so that a table being typed there is in the clause.
void fromRange(OracleWalkState *ws, pANTLR3_BASE_TREE from, uint64_t &begin, uint64_t &end);
// An UPDATE's or a DELETE's target as the statement's FROM range: from the keyword (a DELETE's FROM
// inside it) to the clause after the target (next), or to the end of the parsed text when none follows,
// so that a table being typed is asked for.
void targetRange(OracleWalkState *ws, SelectStmt *stmt, pANTLR3_BASE_TREE keyword, pANTLR3_BASE_TREE next);
// "UPDATE " or "DELETE FROM " with nothing after it has no children, so the target's range was never
// set inside the tree: the target is still being named and is given the range after it.
void childlessTargetRange(OracleWalkState *ws, SelectStmt *stmt, pANTLR3_BASE_TREE keyword);

// An INSERT's target as the statement's FROM range, as an UPDATE's: from INTO to the target's column list
// or the clause after the target (next), or, when nothing follows, to the end of the parsed text. A
// multi-table INSERT keeps the range of its last INTO walked, the one a text typed up to it ends at.
void insertTargetRange(OracleWalkState *ws, SelectStmt *stmt, pANTLR3_BASE_TREE into, pANTLR3_BASE_TREE next);
// An INTO the text ends at leaves no node ("INSERT INTO ", or a multi-table INSERT's next INTO): the
// range after that INTO, given after the tree, replaces the range of a target walked before it.
void lastIntoTargetRange(OracleWalkState *ws, SelectStmt *stmt);

// The text a SCOPE node's range covers, as written; null unless the range is a real one (begin below
// end) inside the parsed text.
const char *textOver(OracleWalkState *ws, pANTLR3_BASE_TREE scopeNode);

// A variable or parameter under holder named by the walk's unit, with the text over typeScope as its
// type (none without one). The caller hands it to its owner.
VariableInfo *newVariable(OracleWalkState *ws, CodeUnit *holder, CodeUnit *nameUnit,
                          pANTLR3_BASE_TREE typeScope);
// A stored program, package, trigger or type of that kind, named by the walk's units, with the range
// of the statement's SCOPE node.
ParameterCreateStmt *newProgram(OracleWalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder,
                                CodeUnit *nameUnit, OraUnitList *parents, pANTLR3_BASE_TREE scopeNode,
                                int32_t kind);
// A name and its qualifiers that nothing keeps.
void releaseName(OracleWalkState *ws, CodeUnit *nameUnit, OraUnitList *parents);
// The block of a keyword node, made the first time it is asked for (a keyword with or without children);
// rangedBlock also takes the range the keyword's token carries.
CompoundStmt *block(OracleWalkState *ws, CompoundStmt *existing, pANTLR3_BASE_TREE node, CodeUnit *holder);
CompoundStmt *rangedBlock(OracleWalkState *ws, CompoundStmt *existing, pANTLR3_BASE_TREE node,
                          CodeUnit *holder);
// The declare section of an anonymous block, from its DECLARE node: the block begins there, so that the
// caret in a declaration (a cursor's query, a variable's type) is inside it.
void declareRange(OracleWalkState *ws, CompoundStmt *block, pANTLR3_BASE_TREE declare);
// The same for the scope of an INSERT, UPDATE or DELETE, its range from the keyword's token.
SelectStmt *dmlScope(OracleWalkState *ws, SelectStmt *existing, pANTLR3_BASE_TREE node, CodeUnit *holder);

// Whether the node ahead in an exception handler is an exception's name: an identifier, where the
// words that also begin statements count only before the end of the handler, a statement or a name.
bool exceptionNameAhead(pANTLR3_INT_STREAM nodes);
// Whether BEFORE or AFTER ahead in a compound trigger begins a timing point: an identifier, ROW
// perhaps, then a block with statements, or an empty block after STATEMENT or EACH ROW.
bool timingPointAhead(pANTLR3_TREE_NODE_STREAM nodes);
bool isStatementStart(ANTLR3_UINT32 type);

// Whether the node after a parenthesised FROM list is its alias: an identifier, where USING, JOIN and
// PARTITION count only without a subtree of their own.
bool parenListAlias(ANTLR3_UINT32 type, ANTLR3_UINT32 next);
bool isIdentifierType(ANTLR3_UINT32 type);

// The position after the statement tree ahead (and the SCOPE node after a flow-control block or a
// declaration's name).
ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes);
// After a statement or declaration whose walk met an error (the error count is no longer errors): goes
// on at end, its tree's end, and counts the next error again.
void keepErrorInside(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_INT_STREAM nodes, ANTLR3_MARKER end,
                     ANTLR3_UINT32 errors);

} // namespace oraw
