/*
 * Supplies this grammar's SCOPE token type to the shared walker helpers and adds the steps that
 * need more than the tree: reading a USING list from the token stream, parsing a quoted body
 * through the engine, and finding the tables behind a trigger function. The walk's state, the
 * engine and the definition come in as arguments, and nothing is kept here between calls. New
 * blocks and scopes pass through walkers::made, and window objects are claimed from the walk only
 * when something is there to receive them.
 */
#include "SQLParser/PostgreSQL/PostgreSQLWalkerSupport.h"

#include "Common/PossibleIdent.h"
#include "SQLParser/PostgreSQL/PostgreSQLTriggerTables.h"

#include <algorithm>
#include <memory>

// Last: the walker's header defines the token types as macros of one or two letters.
#include "SQLParser/PostgreSQL/PostgreSQLWalker.h"

namespace pgw {

void setScopeRange(WalkState *ws, CodeScope *scope, pANTLR3_BASE_TREE node)
{
    walkers::setTypedRange(ws, scope, node, SCOPE);
}

bool aliasFlag(pANTLR3_BASE_TREE node)
{
    return walkers::typedAliasFlag(node, SCOPE);
}

ANTLR3_MARKER statementEnd(pANTLR3_INT_STREAM nodes)
{
    return walkers::statementEnd(nodes, SCOPE);
}

// Entries may be null, so a list that is not empty can still hold no unit: an empty list and one
// of two nulls both give false.
bool anyUnit(const WalkUnitList &units)
{
    return std::any_of(units.begin(), units.end(), [](CodeUnit *unit) { return unit != nullptr; });
}

void usingRange(KParser *engine, pANTLR3_BASE_TREE usingNode, uint64_t &begin, uint64_t &end)
{
    pANTLR3_COMMON_TOKEN_STREAM tokens = engine ? engine->getTokenStream() : nullptr;
    pANTLR3_COMMON_TOKEN keyword = usingNode ? usingNode->getToken(usingNode) : nullptr;
    if (!tokens || !keyword)
        return;
    pANTLR3_TOKEN_STREAM stream = tokens->tstream;
    const ANTLR3_UINT32 count = stream->istream->size(stream->istream);
    ANTLR3_UINT32 depth = 0;
    uint64_t open = 0;
    // In USING (a, b) the first parenthesis takes depth to 1, the names and comma match no branch,
    // and the closing one brings depth back to 0. If the tokens run out before that, begin and end
    // have not been touched.
    for (ANTLR3_UINT32 i = static_cast<ANTLR3_UINT32>(keyword->getTokenIndex(keyword)) + 1; i < count; ++i) {
        pANTLR3_COMMON_TOKEN token = stream->get(stream, i);
        if (!token || token->getChannel(token) != ANTLR3_TOKEN_DEFAULT_CHANNEL)
            continue;
        const ANTLR3_UINT32 type = token->getType(token);
        if (type == LPAREN) {
            // Only the outermost parenthesis sets open, so in ((a)) the inner one just raises
            // depth to 2.
            if (depth++ == 0)
                open = token->getStartIndex(token);
        } else if (type == RPAREN && depth > 0) {
            if (--depth == 0) {
                begin = open;
                end = token->getStopIndex(token);
                return;
            }
        } else if (depth == 0) {
            // The first visible token after the keyword is no opening parenthesis, so no list
            // follows. A closing one at depth 0 ends here too, since the branch above wants depth
            // above 0.
            return;
        }
    }
}

const char *spanText(WalkState *ws, pANTLR3_BASE_TREE scopeNode)
{
    return walkers::typedSpanText(ws, scopeNode, SCOPE);
}

CompoundStmt *newBlock(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder)
{
    return walkers::made(ws, new CompoundStmt(node, holder));
}

SelectStmt *newStatementScope(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder,
                              pANTLR3_BASE_TREE range)
{
    auto *stmt = walkers::made(ws, new SelectStmt(node, holder, false));
    setScopeRange(ws, stmt, range);
    return stmt;
}

void parseBody(WalkState *ws, KParser *engine, ParameterCreateStmt *definition, pANTLR3_BASE_TREE body)
{
    pANTLR3_COMMON_TOKEN token = body ? body->getToken(body) : nullptr;
    pANTLR3_INPUT_STREAM input = ws->input;
    if (!engine || !definition || !token || !input)
        return;
    // A token the error repair made, or one of a statement cut short, may point anywhere.
    const auto start = static_cast<uint64_t>(token->getStartIndex(token));
    const auto stop = static_cast<uint64_t>(token->getStopIndex(token));
    // Token indexes are addresses in the input here, so the range check compares addresses. The
    // stop is the last byte itself: with 100 bytes at address 1000, a stop of 1099 passes and 1100
    // does not.
    const uint64_t first = reinterpret_cast<uint64_t>(input->data);
    if (start > stop || start < first || stop >= first + input->sizeBuf)
        return;
    const char *at = engine->statementBufferAt(start);
    if (!at || !engine->quotedStringParse(at, stop - start + 1))
        return;
    // Frees the vector at return, not the scopes it points to.
    const std::unique_ptr<std::vector<CodeScope *>> stmts(engine->getQuotedStringStmts());
    for (CodeScope *stmt : *stmts) {
        // Held, so that a caret in the body reaches the parameters; listed, so that findScope finds it.
        stmt->CodeUnit::setHolder(definition);
        definition->addScope(stmt);
    }
}

void takeTriggerTables(KParser *engine, ParameterCreateStmt *definition)
{
    if (!engine || !definition || engine->getScript().empty() ||
        !mystr_equal(definition->getReturnType(), "trigger"))
        return;
    // Both dequoted names are arrays owned here, and they must outlive the search below, which
    // reads them through plain pointers.
    const std::unique_ptr<char[]> name(dequote(definition->getNameText(), ConnTypePostgreSQL, false));
    const std::unique_ptr<char[]> schema(dequote(definition->getLastParentText(), ConnTypePostgreSQL, false));
    for (const pgtrigger::TableName &table :
         pgtrigger::TablesOfTriggersExecuting(engine->getScript(), schema.get(), name.get()))
        definition->addRowsTableName(table.qualifier.c_str(), table.name.c_str());
}

void giveWindowObjects(WalkState *ws, SelectStmt *stmt, WalkUnitList *objects)
{
    if (!objects)
        return;
    if (stmt)
        stmt->addWindowObjects(walkers::claimList(ws, objects));
    // Deletes the list alone; its units now belong to the block, or still to the walk when stmt is
    // null.
    delete objects;
}

void appendWindowObjects(WalkState *ws, ExprInfo *arguments, WalkUnitList *objects)
{
    if (!objects)
        return;
    // Without an argument list no object is claimed, so the walk keeps them all.
    if (arguments)
        for (CodeUnit *object : *objects)
            arguments->addExprObject(walkers::claim(ws, object));
    delete objects;
}

} // namespace pgw
