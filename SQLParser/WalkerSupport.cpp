/*
 * Keeps the objects of a tree walk owned and turns the ranges stored on tokens into markers, which
 * are addresses inside the parsed text. startWalk must run first, because the markers and the cut
 * texts depend on the base and input it sets. Objects enter the state's set when they are made and
 * leave it when claimed by an owner; the destructor deletes the rest. The join, alias and
 * hand-over helpers follow that rule, while the stream helpers only move over nodes or look ahead.
 */
#include "SQLParser/WalkerSupport.h"

#include "Common/AntlrTextRange.h"
#include "Common/PossibleIdent.h"
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"

#include <cassert>
#include <memory>

WalkState::~WalkState()
{
    // The tree is gone by now (the parser goes first): only the units themselves are deleted. A unit
    // listed here may own other units, never one that is listed too.
    for (CodeUnit *unit : made)
        delete unit;
}

namespace walkers {

// Follows engine, token stream, token source and lexer down to the input. A null link on the way
// leaves input null and base 0, so markers then equal the plain offsets and typedSpanText gives
// "".
void startWalk(WalkState *ws, KParser *engine)
{
    pANTLR3_COMMON_TOKEN_STREAM tokens = engine ? engine->getTokenStream() : nullptr;
    ws->input = nullptr;
    if (tokens && tokens->tstream && tokens->tstream->tokenSource)
        if (auto *lexer = static_cast<pANTLR3_LEXER>(tokens->tstream->tokenSource->super))
            ws->input = lexer->input;
    ws->base = ws->input ? reinterpret_cast<uint64_t>(ws->input->data) : 0;
}

ExprInfo *newExprScope(WalkState *ws, CodeUnit *holder, ANTLR3_UINT32 backtracking)
{
    // A trial is expected to come without a holder. Where asserts are compiled out, the test below
    // still refuses to make the scope.
    assert((backtracking == 0 || !holder) && "a trial made a scope under a holder");
    if (!holder || backtracking != 0)
        return nullptr;
    return made(ws, new ExprInfo(nullptr, holder));
}

void release(WalkState *ws, CodeUnit *unit)
{
    if (!unit)
        return;
    // The unit must leave the set before it is deleted, or the state's destructor would delete it
    // a second time.
    ws->made.erase(unit);
    // The node may lead to a different unit by now, and that link has to stay.
    if (pANTLR3_BASE_TREE node = unit->getNode(); node && node->u == unit)
        node->u = nullptr;
    delete unit;
}

// Deletes the vector as well as its units. Null entries are passed over, but a unit may stand in
// the list only once, since release deletes it at once.
void releaseList(WalkState *ws, WalkUnitList *list)
{
    if (!list)
        return;
    for (CodeUnit *unit : *list)
        release(ws, unit);
    delete list;
}

CodeUnit *unitFor(WalkState *ws, pANTLR3_BASE_TREE node)
{
    return made(ws, new CodeUnit(node));
}

void giveAlias(WalkState *ws, CodeObj *object, CodeUnit *alias)
{
    if (!object)
        return;
    // The old alias is listed again before setAlias replaces it, as nothing else would lead to it
    // afterwards. Without an object the new alias simply stays listed.
    made(ws, object->getAliasUnit());
    object->setAlias(claim(ws, alias));
}

uint64_t markerOf(WalkState *ws, uint64_t offset)
{
    // The open end is passed through unchanged, since adding the base would wrap it round to a
    // small number. With base 1000, offset 5 becomes 1005.
    return offset == korvane::antlr::kOpenEnd ? korvane::antlr::kOpenEnd : ws->base + offset;
}

void rangeOf(WalkState *ws, pANTLR3_BASE_TREE node, uint64_t &begin, uint64_t &end)
{
    pANTLR3_COMMON_TOKEN token = node ? node->getToken(node) : nullptr;
    if (!token) {
        begin = end = 0;
        return;
    }
    const korvane::antlr::TextRange r = korvane::antlr::storedTokenRange(token);
    begin = markerOf(ws, r.start);
    end = markerOf(ws, r.end);
}

void setRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node)
{
    // Without a node the scope keeps its range; calling rangeOf here would overwrite it with
    // zeros.
    if (scope && node)
        rangeOf(ws, node, scope->beginPos, scope->endPos);
}

void setTypedRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node, ANTLR3_UINT32 rangeType)
{
    // A node of another type leaves the scope's range untouched.
    if (node && node->getType(node) == rangeType)
        setRange(ws, scope, node);
}

bool typedAliasFlag(pANTLR3_BASE_TREE node, ANTLR3_UINT32 rangeType)
{
    pANTLR3_COMMON_TOKEN token = node && node->getType(node) == rangeType ? node->getToken(node) : nullptr;
    return token && korvane::antlr::storedFlag(token) != 0;
}

// The token's own index is used as it stands, with no base added, unlike the stored offsets that
// go through markerOf.
uint64_t startOf(pANTLR3_BASE_TREE node)
{
    pANTLR3_COMMON_TOKEN token = node ? node->getToken(node) : nullptr;
    return token ? static_cast<uint64_t>(token->getStartIndex(token)) : 0;
}

uint64_t stopOf(pANTLR3_BASE_TREE node)
{
    pANTLR3_COMMON_TOKEN token = node ? node->getToken(node) : nullptr;
    // A missing token gives the open end here but 0 in startOf, so the two together then span
    // everything.
    return token ? static_cast<uint64_t>(token->getStopIndex(token)) : korvane::antlr::kOpenEnd;
}

const char *nodeText(pANTLR3_BASE_TREE node)
{
    pANTLR3_STRING text = node ? node->getText(node) : nullptr;
    return text ? reinterpret_cast<const char *>(text->chars) : nullptr;
}

// Elements a, b, c give join(join(a, b), c). Each inner join is claimed when it becomes the left
// operand, so only the outermost stays listed. Null elements at the front are skipped; a later one
// becomes an empty right operand.
CodeUnit *foldCommaJoin(WalkState *ws, pANTLR3_BASE_TREE comma, CodeUnit *holder,
                        const WalkUnitList &elements)
{
    CodeUnit *first = nullptr;
    CodeUnit *chain = nullptr;
    for (CodeUnit *element : elements) {
        if (!chain && !first)
            first = element;
        else if (!chain)
            chain = made(ws, new JoinInfo(comma, holder, nullptr, claim(ws, first), claim(ws, element),
                                          nullptr, nullptr));
        else
            chain = made(ws, new JoinInfo(comma, holder, nullptr, claim(ws, chain), claim(ws, element),
                                          nullptr, nullptr));
    }
    // One element gives a join with no right operand, and an empty list a join with neither, so
    // the caller gets a join in every case.
    if (!chain)
        chain = made(ws, new JoinInfo(comma, holder, nullptr, claim(ws, first), nullptr, nullptr, nullptr));
    return chain;
}

JoinInfo *newJoin(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder, JoinType *kinds, CodeUnit *left,
                  CodeUnit *right, ExprInfo *on, WalkColumnList *columns, uint64_t onBegin, uint64_t onEnd)
{
    // The columns are claimed one by one because the set lists the units, not the vector that
    // holds them.
    if (columns)
        for (ColumnInfo *column : *columns)
            claim(ws, column);
    auto *join = made(
        ws, new JoinInfo(node, holder, kinds, claim(ws, left), claim(ws, right), claim(ws, on), columns));
    join->setOnBeginEndPos(onBegin, onEnd);
    return join;
}

// Expects the stream just behind the parent node. For DOWN x DOWN y UP UP the depth runs 1, 1, 2,
// 2, 1, 0, and the last UP is consumed too. A node without children consumes nothing.
void skipChildren(pANTLR3_INT_STREAM nodes)
{
    if (nodes->_LA(nodes, 1) != ANTLR3_TOKEN_DOWN)
        return;
    int depth = 0;
    do {
        const ANTLR3_UINT32 type = nodes->_LA(nodes, 1);
        // Ends the loop on a tree whose DOWN and UP do not balance.
        if (type == ANTLR3_TOKEN_EOF)
            return;
        if (type == ANTLR3_TOKEN_DOWN)
            ++depth;
        else if (type == ANTLR3_TOKEN_UP)
            --depth;
        nodes->consume(nodes);
    } while (depth > 0);
}

ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes, ANTLR3_UINT32 trailingType)
{
    // The mark and the rewind enclose all the consuming, so the caller's position does not change.
    const ANTLR3_MARKER start = nodes->mark(nodes);
    nodes->consume(nodes);
    skipChildren(nodes);
    if (trailingType != 0 && nodes->_LA(nodes, 1) == trailingType)
        nodes->consume(nodes);
    const ANTLR3_MARKER end = nodes->index(nodes);
    nodes->rewind(nodes, start);
    return end;
}

void handOver(WalkState *ws, KParser *engine, CodeScope *scope)
{
    // Without an engine the scope is not claimed and goes with the walk state.
    if (engine && scope)
        engine->addStmt(claim(ws, scope));
}

const char *typedSpanText(WalkState *ws, pANTLR3_BASE_TREE node, ANTLR3_UINT32 rangeType)
{
    pANTLR3_INPUT_STREAM input = ws->input;
    if (!input || !node || node->getType(node) != rangeType)
        return "";
    uint64_t begin = 0;
    uint64_t end = 0;
    rangeOf(ws, node, begin, end);
    const uint64_t first = reinterpret_cast<uint64_t>(input->data);
    // The end is inclusive: with data at 1000 and a size of 10, 1009 is the last valid end. An
    // open end fails this test, and so does the 0 that rangeOf gives for a node without a token.
    if (begin > end || begin < first || end >= first + input->sizeBuf)
        return "";
    pANTLR3_STRING text =
        input->substr(input, static_cast<ANTLR3_MARKER>(begin), static_cast<ANTLR3_MARKER>(end));
    return text ? reinterpret_cast<const char *>(text->chars) : "";
}

bool namesWithQuery(CodeUnit *holder, const CodeUnit *name, ConnType type)
{
    const std::unique_ptr<char[]> wanted = dequoted(textOf(name), type, false);
    if (!wanted)
        return false;
    // Goes outward through the holders, passing over scopes that are not a whole query. A match at
    // any level is enough, so an inner query sees the names of the outer ones.
    for (CodeUnit *unit = holder; unit; unit = unit->getHolder()) {
        if (!unit->isClassType(ClassTypeSelectStmt) || !static_cast<SelectStmt *>(unit)->isWholeQuery)
            continue;
        const std::vector<CodeUnit *> *objects = static_cast<SelectStmt *>(unit)->getFromObjects();
        if (!objects)
            continue;
        for (CodeUnit *object : *objects) {
            // The class check has to come before the cast, since FROM objects can be of other
            // classes or null.
            if (!object || !object->isClassType(ClassTypeSelectStmt))
                continue;
            const auto *query = static_cast<SelectStmt *>(object);
            if (mystr_equal_cs(dequoted(query->getAliasText(), type, true).get(), wanted.get(), type))
                return true;
        }
    }
    return false;
}

} // namespace walkers
