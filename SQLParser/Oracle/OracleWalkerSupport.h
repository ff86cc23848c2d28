#pragma once

// What the actions of OracleWalker.g call: the code model, the walk's own state and small helpers that
// turn the ranges the parser left on tokens into markers and keep every unit a walk makes owned.
//
// Ownership: each unit or scope the walk makes is entered in its state's list of made units; handing it
// to a model object (as a list element, clause, operand, name or alias) or to the engine takes it out
// again. What is still listed when the walker is released is owned by nobody else and goes with it, so
// a unit left behind by an error, an unused name or a dropped implicit alias is never lost.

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
    // The parsed text's stream: data and return types are its substrings, which live until it closes,
    // after the model is gone.
    pANTLR3_INPUT_STREAM input = nullptr;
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

// The text a SCOPE node's range covers, as written; null unless the range is a real one (begin below
// end) inside the parsed text.
const char *textOver(OracleWalkState *ws, pANTLR3_BASE_TREE scopeNode);
// A node's own text (null without one).
const char *nodeText(pANTLR3_BASE_TREE node);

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
// The same for the scope of an INSERT, UPDATE or DELETE, its range from the keyword's token.
SelectStmt *dmlScope(OracleWalkState *ws, SelectStmt *existing, pANTLR3_BASE_TREE node, CodeUnit *holder);

// Whether the node ahead in an exception handler is an exception's name: an identifier, where the
// words that also begin statements count only before the end of the handler, a statement or a name.
bool exceptionNameAhead(pANTLR3_INT_STREAM nodes);
// Whether BEFORE or AFTER ahead in a compound trigger begins a timing point: an identifier, ROW
// perhaps, then a block with statements, or an empty block after STATEMENT or EACH ROW.
bool timingPointAhead(pANTLR3_TREE_NODE_STREAM nodes);
bool isStatementStart(ANTLR3_UINT32 type);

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
