/*
 * Gives the toy grammar's actions their lexer decisions and builds code-model objects from its
 * syntax-tree nodes. The lexer helpers read raw bytes of the input and share one piece of state,
 * the dollar tag kept in the engine: openDollar stores it and dollarCloses reads it back. The
 * builders for columns, tables and routines split a NAME node through partsOf and pass the new
 * units to the object they create. parseQuotedBody runs a routine's string through the same engine
 * again and hangs the resulting statements under the routine.
 */
#include "tests/SQLParser/toy/ToySupport.h"

// Last: the generated header defines the token names as macros.
#include "tests/SQLParser/toy/ToyParser.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace toy {

namespace {

pANTLR3_COMMON_TOKEN realToken(pANTLR3_BASE_TREE tree)
{
    pANTLR3_COMMON_TOKEN token = tree ? tree->getToken(tree) : nullptr;
    // A token without an input stream, or the end-of-input token, has no place in the text, so it
    // counts as no token.
    return token && token->input && token->type != ANTLR3_TOKEN_EOF ? token : nullptr;
}

uint64_t extremeMarker(pANTLR3_BASE_TREE tree, bool last)
{
    if (!tree)
        return 0;
    // 0 means no marker found yet. The children are searched even when the node has a token, since
    // a root such as the operator of a = b may start after its first child.
    uint64_t found = 0;
    if (pANTLR3_COMMON_TOKEN token = realToken(tree))
        found = static_cast<uint64_t>(last ? token->getStopIndex(token) : token->getStartIndex(token));
    const ANTLR3_UINT32 n = tree->getChildCount(tree);
    for (ANTLR3_UINT32 i = 0; i < n; ++i) {
        const uint64_t child = extremeMarker(static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)), last);
        if (child && (!found || (last ? child > found : child < found)))
            found = child;
    }
    return found;
}

pANTLR3_BASE_TREE childOf(pANTLR3_BASE_TREE tree, ANTLR3_UINT32 i)
{
    return static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i));
}

// The identifier units of a NAME node: the name (null when a dot ends it) and its qualifiers.
struct NameParts
{
    CodeUnit *name = nullptr;
    std::vector<CodeUnit *> *parents = nullptr;
};

NameParts partsOf(pANTLR3_BASE_TREE name)
{
    NameParts parts;
    if (!name)
        return parts;
    // A node such as STAR is itself the name and has no qualifiers.
    if (name->getType(name) != NAME) {
        parts.name = new CodeUnit(name);
        return parts;
    }
    ANTLR3_UINT32 n = name->getChildCount(name);
    // For a.b the name is b and the parents hold a. With a trailing dot, as in a.b., the DOT child
    // is dropped, both identifiers become parents and the name stays null.
    const bool endsWithDot = n > 0 && childOf(name, n - 1)->getType(childOf(name, n - 1)) == DOT;
    if (endsWithDot)
        --n;
    for (ANTLR3_UINT32 i = 0; i < n; ++i) {
        auto *unit = new CodeUnit(childOf(name, i));
        if (i + 1 == n && !endsWithDot)
            parts.name = unit;
        else
            appendTo(parts.parents, unit);
    }
    return parts;
}

CodeUnit *aliasUnit(pANTLR3_BASE_TREE alias)
{
    return alias ? new CodeUnit(alias) : nullptr;
}

} // namespace

std::string tokenWord(pANTLR3_LEXER lexer)
{
    const auto *first = reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex);
    const auto *next = static_cast<const char *>(lexer->input->nextChar);
    return std::string(first, next);
}

bool dollarQuoting(KParser *engine)
{
    return engine && engine->getConnType() == ConnTypePostgreSQL &&
           (engine->getVersion() == 0 || engine->getVersion() >= 80000);
}

void openDollar(pANTLR3_LEXER lexer, KParser *engine)
{
    engine->setDollarTag(tokenWord(lexer).c_str());
}

bool dollarCloses(pANTLR3_LEXER lexer, KParser *engine)
{
    const char *tag = engine->getDollarTag();
    const auto *next = static_cast<const char *>(lexer->input->nextChar);
    const auto *end = static_cast<const char *>(lexer->input->data) + lexer->input->sizeBuf;
    // Without a stored tag a single dollar sign is enough.
    if (!tag)
        return next < end && *next == '$';
    // The remaining length is tested first, so memcmp does not read past the buffer when fewer
    // than six bytes are left for a tag such as $body$.
    const size_t length = std::strlen(tag);
    return static_cast<size_t>(end - next) >= length && std::memcmp(next, tag, length) == 0;
}

void raise(const char *what)
{
    throw std::runtime_error(what);
}

uint64_t firstMarker(pANTLR3_BASE_TREE tree)
{
    return extremeMarker(tree, false);
}

uint64_t lastMarker(pANTLR3_BASE_TREE tree)
{
    return extremeMarker(tree, true);
}

const char *textOf(pANTLR3_BASE_TREE tree)
{
    // A missing tree, text or character buffer gives an empty string, so variable needs no null
    // check for its type.
    pANTLR3_STRING text = tree ? tree->getText(tree) : nullptr;
    return text && text->chars ? reinterpret_cast<const char *>(text->chars) : "";
}

ColumnInfo *column(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE name, pANTLR3_BASE_TREE alias)
{
    const NameParts parts = partsOf(name);
    return new ColumnInfo(node, holder, parts.name, parts.parents, aliasUnit(alias));
}

TableInfo *table(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE name, pANTLR3_BASE_TREE alias)
{
    const NameParts parts = partsOf(name);
    return new TableInfo(node, holder, parts.name, parts.parents, aliasUnit(alias));
}

JoinInfo *join(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *left, CodeUnit *right, ExprInfo *on)
{
    // The ON expression needs its markers set before this call, because they are copied into the
    // join here.
    auto *result = new JoinInfo(node, holder, new JoinType, left, right, on, nullptr);
    if (on)
        result->setOnBeginEndPos(on->beginPos, on->endPos);
    return result;
}

VariableInfo *variable(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE name,
                       pANTLR3_BASE_TREE type)
{
    auto *result = new VariableInfo(node, holder, new CodeUnit(name));
    result->setDataType(textOf(type));
    return result;
}

ParameterCreateStmt *routine(pANTLR3_BASE_TREE node, CodeUnit *holder, pANTLR3_BASE_TREE kind,
                             pANTLR3_BASE_TREE name)
{
    const NameParts parts = partsOf(name);
    auto *result = new ParameterCreateStmt(node, holder, parts.name, parts.parents);
    // A missing kind node, or one of another type, counts as a procedure.
    result->setCreateStmtType(kind && kind->getType(kind) == FUNCTION ? CreateStmtFunction
                                                                      : CreateStmtProcedure);
    return result;
}

void parseQuotedBody(KParser *engine, ParameterCreateStmt *owner, pANTLR3_BASE_TREE string)
{
    pANTLR3_COMMON_TOKEN token = realToken(string);
    if (!engine || !token)
        return;
    const auto start = static_cast<uint64_t>(token->getStartIndex(token));
    // Both markers are inclusive, hence the + 1 below: 10 to 14 is five bytes.
    const auto stop = static_cast<uint64_t>(token->getStopIndex(token));
    // The body is read in the statement buffer, so only a parse of that buffer finds it.
    if (const char *at = engine->statementBufferAt(start))
        engine->quotedStringParse(at, stop - start + 1);
    // The smart pointer frees only the list; the scopes in it pass to owner.
    std::unique_ptr<std::vector<CodeScope *>> body(engine->getQuotedStringStmts());
    for (CodeScope *stmt : *body)
        owner->addScope(stmt);
}

} // namespace toy
