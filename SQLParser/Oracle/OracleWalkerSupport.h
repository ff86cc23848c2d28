#pragma once

// What the actions of OracleWalker.g call: the code model, the walk's own state and small helpers that
// turn the ranges the parser left on tokens into markers and keep every unit a walk makes owned.
//
// Ownership: each unit or scope the walk makes is entered in its state's list of made units; handing it
// to a model object (as a list element, clause, operand, name or alias) or to the engine takes it out
// again. What is still listed when the walker is released is owned by nobody else and goes with it, so
// a unit left behind by an error, an unused name or a dropped implicit alias is never lost.

#include "Common/ColumnInfo.h"
#include "Common/CustomAntlrApiFuncs.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "SQLParser/KParser.h"

#include <antlr3.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

typedef std::vector<CodeUnit *> OraUnitList;
typedef std::vector<ColumnInfo *> OraColumnList;

struct OracleWalkState
{
    OracleWalkState() = default;
    ~OracleWalkState();
    OracleWalkState(const OracleWalkState &) = delete;
    OracleWalkState &operator=(const OracleWalkState &) = delete;

    uint64_t base = 0; // marker of the first character of the parsed text
    std::unordered_set<CodeUnit *> made;
};

namespace oraw {

template <class T> T *made(OracleWalkState *ws, T *unit)
{
    if (unit)
        ws->made.insert(unit);
    return unit;
}

// The unit is handed to an owner: no longer the walk's.
template <class T> T *claim(OracleWalkState *ws, T *unit)
{
    if (unit)
        ws->made.erase(unit);
    return unit;
}

template <class T> std::vector<T *> *claimList(OracleWalkState *ws, std::vector<T *> *list)
{
    if (list)
        for (T *unit : *list)
            claim(ws, unit);
    return list;
}

// Deletes a unit the walk does not keep; its node no longer leads to it.
void release(OracleWalkState *ws, CodeUnit *unit);
void releaseList(OracleWalkState *ws, OraUnitList *list);

// A unit for an identifier node (null node: a unit without node).
CodeUnit *unitFor(OracleWalkState *ws, pANTLR3_BASE_TREE node);
// Sets an object's alias; an alias it had before stays the walk's.
void giveAlias(OracleWalkState *ws, CodeObj *object, CodeUnit *alias);

// The marker of an offset the parser stored; its open end becomes all ones.
uint64_t markerOf(OracleWalkState *ws, uint64_t offset);
// The range a node's token carries, as markers; begin 0 and end 0 for a null node.
void rangeOf(OracleWalkState *ws, pANTLR3_BASE_TREE node, uint64_t &begin, uint64_t &end);
void setRange(OracleWalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The same from a SCOPE node; a node the error repair put in its place carries no range.
void setScopeRange(OracleWalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The implicit-alias flag of a SCOPE node.
bool aliasFlag(pANTLR3_BASE_TREE node);
// Start and stop markers of a real token's node.
uint64_t startOf(pANTLR3_BASE_TREE node);
uint64_t stopOf(pANTLR3_BASE_TREE node);

// The element objects of a comma list folded left-deep into joins on the COMMA node.
CodeUnit *foldCommaJoin(OracleWalkState *ws, pANTLR3_BASE_TREE comma, CodeUnit *holder,
                        const OraUnitList &elements);
// A KEY_JOIN node's join from the parts its children gave.
JoinInfo *newJoin(OracleWalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder, JoinType *kinds,
                  CodeUnit *left, CodeUnit *right, ExprInfo *on, OraColumnList *columns, uint64_t onBegin,
                  uint64_t onEnd);

// Whether the node after a parenthesised FROM list is its alias: an identifier, where USING, JOIN and
// PARTITION count only without a subtree of their own.
bool parenListAlias(ANTLR3_UINT32 type, ANTLR3_UINT32 next);
bool isIdentifierType(ANTLR3_UINT32 type);

// The position after the statement tree ahead (and the SCOPE node after a flow-control block).
ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes);
// Passes over the children of the node just matched, when it has any.
void skipChildren(pANTLR3_INT_STREAM nodes);

// The top-level scope goes to the engine.
void handOver(OracleWalkState *ws, KParser *engine, CodeScope *scope);

} // namespace oraw
