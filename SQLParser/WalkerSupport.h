#pragma once

// What every dialect's tree walker shares: the walk's own state and the helpers that turn the ranges the
// parser left on tokens into markers and keep every unit a walk makes owned.
//
// Ownership: each unit or scope the walk makes is entered in its state's list of made units; handing it
// to a model object (as a list element, clause, operand, name or alias) or to the engine takes it out
// again. What is still listed when the walker is released is owned by nobody else and goes with it, so
// a unit left behind by an error, an unused name or a dropped implicit alias is never lost.

#include "Common/ColumnInfo.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "SQLParser/KParserGrammar.h"

#include <antlr3.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

class CodeScope;
class KParser;

typedef std::vector<CodeUnit *> WalkUnitList;
typedef std::vector<ColumnInfo *> WalkColumnList;

struct WalkState
{
    WalkState() = default;
    ~WalkState();
    WalkState(const WalkState &) = delete;
    WalkState &operator=(const WalkState &) = delete;

    uint64_t base = 0; // marker of the first character of the parsed text
    // The parsed text's stream: texts taken from it live until it closes, after the model is gone.
    pANTLR3_INPUT_STREAM input = nullptr;
    std::unordered_set<CodeUnit *> made;
};

namespace walkers {

// Before the walk: the parsed text's stream and its first character, from the engine's token stream.
void startWalk(WalkState *ws, KParser *engine);

template <class T> T *made(WalkState *ws, T *unit)
{
    if (unit)
        ws->made.insert(unit);
    return unit;
}

// The unit is handed to an owner: no longer the walk's.
template <class T> T *claim(WalkState *ws, T *unit)
{
    if (unit)
        ws->made.erase(unit);
    return unit;
}

template <class T> std::vector<T *> *claimList(WalkState *ws, std::vector<T *> *list)
{
    if (list)
        for (T *unit : *list)
            claim(ws, unit);
    return list;
}

// An expression scope under holder; none without holder or while a predicate tries (a scope made
// there would stay registered under a scope of the real walk).
ExprInfo *newExprScope(WalkState *ws, CodeUnit *holder, ANTLR3_UINT32 backtracking);

// Deletes a unit the walk does not keep; its node no longer leads to it.
void release(WalkState *ws, CodeUnit *unit);
void releaseList(WalkState *ws, WalkUnitList *list);

// A unit for an identifier node (null node: a unit without node).
CodeUnit *unitFor(WalkState *ws, pANTLR3_BASE_TREE node);
// Sets an object's alias; an alias it had before stays the walk's.
void giveAlias(WalkState *ws, CodeObj *object, CodeUnit *alias);
// Whether the name is the name of a WITH query of a query that holds the holder (a FROM object of a
// whole query's scope, compared as the dialect compares names).
bool namesWithQuery(CodeUnit *holder, const CodeUnit *name, ConnType type);

// The marker of an offset the parser stored; its open end becomes all ones.
uint64_t markerOf(WalkState *ws, uint64_t offset);
// The range a node's token carries, as markers; begin 0 and end 0 for a null node.
void rangeOf(WalkState *ws, pANTLR3_BASE_TREE node, uint64_t &begin, uint64_t &end);
void setRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node);
// The same from a node of the dialect's range type; a node the error repair put in its place carries
// no range.
void setTypedRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node, ANTLR3_UINT32 rangeType);
// The implicit-alias flag of a node of the dialect's range type.
bool typedAliasFlag(pANTLR3_BASE_TREE node, ANTLR3_UINT32 rangeType);
// The text the range of a node of the dialect's range type covers, as written, cut from the parsed
// text's stream (it lives as long as the parse); "" without such a node or when the range does not lie
// inside the parsed text. A text of one character is a range whose ends meet.
const char *typedSpanText(WalkState *ws, pANTLR3_BASE_TREE node, ANTLR3_UINT32 rangeType);
// Start and stop markers of a real token's node.
uint64_t startOf(pANTLR3_BASE_TREE node);
uint64_t stopOf(pANTLR3_BASE_TREE node);
// A node's own text (null without one).
const char *nodeText(pANTLR3_BASE_TREE node);

// The element objects of a comma list folded left-deep into joins on the COMMA node.
CodeUnit *foldCommaJoin(WalkState *ws, pANTLR3_BASE_TREE comma, CodeUnit *holder,
                        const WalkUnitList &elements);
// A KEY_JOIN node's join from the parts its children gave.
JoinInfo *newJoin(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder, JoinType *kinds, CodeUnit *left,
                  CodeUnit *right, ExprInfo *on, WalkColumnList *columns, uint64_t onBegin, uint64_t onEnd);

// What the condition of a join gave: ON's expression or USING's columns, and the condition's range.
struct JoinCondition
{
    ExprInfo *on = nullptr;
    WalkColumnList *columns = nullptr;
    uint64_t begin = 0;
    uint64_t end = ~uint64_t{0};
};

// A left-deep chain of joins, ^(JOIN type? ^(JOIN type? ... left right cond?) right cond?), walked with a
// heap frame per join instead of a stack frame: DOWN (and each further JOIN) is matched down the chain of
// left operands, then each join's right operand, condition and UP on the way back. first is the JOIN
// node the rule matched. A join whose children failed gives its join with whatever they gave, as the
// rule's own walk does. Walk is the dialect's: its rules (type, operand, condition, between), its tokens
// and the join it makes (see KGS_JOIN_CHAIN_WALK).
template <class Walk> CodeUnit *walkJoinChain(Walk &walk, pANTLR3_BASE_TREE first)
{
    struct Open
    {
        pANTLR3_BASE_TREE node;
        JoinType *kinds;
        bool children;
    };
    std::vector<Open> open;
    for (pANTLR3_BASE_TREE node = first;;) {
        if (!walk.childrenAhead()) {
            open.push_back({node, nullptr, false});
            break;
        }
        walk.down();
        if (walk.failed())
            break;
        open.push_back({node, walk.typeAhead() ? walk.type() : nullptr, true});
        if (walk.failed() || !walk.joinAhead())
            break;
        node = walk.next();
        walk.join();
        if (walk.failed())
            break;
    }
    CodeUnit *unit = nullptr;
    for (size_t i = open.size(); i-- > 0;) {
        CodeUnit *left = unit;
        CodeUnit *right = nullptr;
        JoinCondition condition;
        if (open[i].children) {
            if (i + 1 == open.size())
                left = !walk.failed() && walk.operandAhead() ? walk.operand() : nullptr;
            if (!walk.failed())
                walk.between();
            right = !walk.failed() && walk.operandAhead() ? walk.operand() : nullptr;
            if (!walk.failed())
                walk.between();
            if (!walk.failed() && walk.conditionAhead())
                condition = walk.condition();
            if (!walk.failed())
                walk.leave();
        }
        if (walk.live())
            unit = walk.make(open[i].node, open[i].kinds, left, right, condition);
        else
            delete open[i].kinds;
    }
    return unit;
}

// The chain after its first JOIN, as a predicate that always holds: trials walk it too, since they run
// no actions. unit receives the outermost join.
template <class Walk, class Context>
int joinChain(Context ctx, CodeUnit *holder, pANTLR3_BASE_TREE first, CodeUnit **unit)
{
    Walk walk{ctx, holder};
    *unit = walkJoinChain(walk, first);
    return 1;
}

// A join condition rule's results.
template <class Result> JoinCondition conditionOf(const Result &r)
{
    return {r.on, r.columns, r.begin, r.end};
}

// The part of a join chain's Walk that every generated tree walker shares, written inside the walker's
// own code where its macros name the walker's context (ctx) and tokens.
// An operand begins with a comma list, a parenthesised list, a join, a table, a subquery or otherOperand.
#define KGS_JOIN_CHAIN_WALK(Context, joinToken, walkState, otherOperand)                                     \
    CodeUnit *make(pANTLR3_BASE_TREE node, JoinType *kinds, CodeUnit *left, CodeUnit *right,                 \
                   const walkers::JoinCondition &c)                                                          \
    {                                                                                                        \
        return walkers::newJoin((walkState), node, holder, kinds, left, right, c.on, c.columns, c.begin,     \
                                c.end);                                                                      \
    }                                                                                                        \
    Context ctx;                                                                                             \
    CodeUnit *holder;                                                                                        \
    pANTLR3_BASE_TREE next()                                                                                 \
    {                                                                                                        \
        return static_cast<pANTLR3_BASE_TREE>(LT(1));                                                        \
    }                                                                                                        \
    bool failed()                                                                                            \
    {                                                                                                        \
        return HASEXCEPTION() || FAILEDFLAG;                                                                 \
    }                                                                                                        \
    bool live()                                                                                              \
    {                                                                                                        \
        return BACKTRACKING == 0;                                                                            \
    }                                                                                                        \
    bool joinAhead()                                                                                         \
    {                                                                                                        \
        return LA(1) == (joinToken);                                                                         \
    }                                                                                                        \
    bool childrenAhead()                                                                                     \
    {                                                                                                        \
        return LA(1) == ANTLR3_TOKEN_DOWN;                                                                   \
    }                                                                                                        \
    bool conditionAhead()                                                                                    \
    {                                                                                                        \
        return LA(1) == KEY_ON || LA(1) == KEY_USING;                                                        \
    }                                                                                                        \
    bool operandAhead()                                                                                      \
    {                                                                                                        \
        const ANTLR3_UINT32 t = LA(1);                                                                       \
        return t == COMMA || t == LPAREN || t == (joinToken) || t == TABLE || t == SUBQUERY ||               \
               t == (otherOperand);                                                                          \
    }                                                                                                        \
    void join()                                                                                              \
    {                                                                                                        \
        MATCHT((joinToken), NULL);                                                                           \
    }                                                                                                        \
    void down()                                                                                              \
    {                                                                                                        \
        MATCHT(ANTLR3_TOKEN_DOWN, NULL);                                                                     \
    }                                                                                                        \
    void leave()                                                                                             \
    {                                                                                                        \
        MATCHT(ANTLR3_TOKEN_UP, NULL);                                                                       \
    }

// Passes over the children of the node just matched, when it has any.
void skipChildren(pANTLR3_INT_STREAM nodes);
// The position after the statement tree ahead and, when trailingType is not 0, after a node of that
// type right behind it (a range node the dialect's parser puts after some statements).
ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes, ANTLR3_UINT32 trailingType);

// The top-level scope goes to the engine.
void handOver(WalkState *ws, KParser *engine, CodeScope *scope);

// A grammar record whose walker's context holds a walk state: the state is made with the walker,
// filled before the walk and released with it.
template <class Walker, class State, Walker *(*New)(pANTLR3_COMMON_TREE_NODE_STREAM)>
KParserGrammar withWalkState(KParserGrammar grammar)
{
    grammar.newWalker = [](pANTLR3_COMMON_TREE_NODE_STREAM nodes) -> void * {
        Walker *walker = New(nodes);
        if (walker)
            walker->walkState = new State;
        return walker;
    };
    grammar.walk = [](void *walker, KParser *engine) {
        auto *w = static_cast<Walker *>(walker);
        startWalk(w->walkState, engine);
        w->statements(w, engine);
    };
    grammar.freeWalker = [](void *walker) {
        auto *w = static_cast<Walker *>(walker);
        delete w->walkState;
        w->free(w);
    };
    return grammar;
}

} // namespace walkers
