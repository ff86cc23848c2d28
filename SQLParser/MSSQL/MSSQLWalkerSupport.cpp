/*
 * Helpers that turn nodes of the SQL Server syntax tree into objects of the code model:
 * statements, blocks, alias columns, parameters and pivots. The WalkState passed to most of them
 * carries the input and is what the shared walkers functions work on. Those functions don't know
 * this grammar's token numbers, so SCOPE is handed to them from here. A pivot takes two calls:
 * newPivot creates it around its source, and finishPivot completes it once its columns and alias
 * are known.
 */
#include "SQLParser/MSSQL/MSSQLWalkerSupport.h"

#include "Common/AntlrTextRange.h"

// Last: the walker's header defines the token types as macros.
#include "SQLParser/MSSQL/MSSQLWalker.h"

namespace msw {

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

// The holder's class decides which list takes the column. With any other holder, or without a
// name, nothing is created and the name stays unclaimed.
void addAliasColumn(WalkState *ws, pANTLR3_BASE_TREE list, CodeUnit *holder, CodeUnit *name)
{
    if (!holder || !name)
        return;
    if (holder->isClassType(ClassTypeSelectStmt)) {
        auto *column = new ColumnInfo(list, holder, nullptr, nullptr, walkers::claim(ws, name));
        static_cast<SelectStmt *>(holder)->addColumnAlias(column);
    } else if (holder->isClassType(ClassTypeTableInfo)) {
        auto *column = new ColumnInfo(list, holder, nullptr, nullptr, walkers::claim(ws, name));
        static_cast<TableInfo *>(holder)->addColumn(column);
    }
}

// Only looks ahead, consuming nothing. APPLY alone needs a second token: before COMMA it is an
// alias, before IDENT it is not.
bool listAliasAhead(pANTLR3_INT_STREAM nodes)
{
    switch (nodes->_LA(nodes, 1)) {
    case STRING:
    case IDENT:
    case KEY_TRY:
    case KEY_CATCH:
    case KEY_RETURNS:
    case KEY_AFTER:
    case KEY_INSTEAD:
    case KEY_USING:
    case KEY_TIES:
    case KEY_SYSTEM:
    case KEY_REPEATABLE:
    case KEY_EXTERNAL:
        return true;
    case KEY_APPLY:
        break;
    default:
        return false;
    }
    switch (nodes->_LA(nodes, 2)) {
    case ANTLR3_TOKEN_EOF:
    // UP means that APPLY was the last child of its parent, so no operand can follow it.
    case ANTLR3_TOKEN_UP:
    case KEY_ON:
    case KEY_JOIN:
    case KEY_APPLY:
    case TABLE:
    case SUBQUERY:
    case COMMA:
    case LPAREN:
    case RPAREN:
    case KEY_PIVOT:
    case KEY_UNPIVOT:
        return true;
    default:
        return false;
    }
}

SelectStmt *newStatement(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder)
{
    auto *stmt = walkers::made(ws, new SelectStmt(node, holder, false));
    walkers::setRange(ws, stmt, node);
    return stmt;
}

CompoundStmt *newBlock(WalkState *ws, pANTLR3_BASE_TREE node, CodeUnit *holder)
{
    auto *block = walkers::made(ws, new CompoundStmt(node, holder));
    walkers::setRange(ws, block, node);
    return block;
}

// Inside a routine's block the declarations go to the routine itself, inside another block to that
// block. Elsewhere the first call stores a new block in own and later calls reuse it, so the
// caller must keep own between calls.
CompoundStmt *declareTarget(WalkState *ws, pANTLR3_BASE_TREE declare, CodeUnit *holder, CompoundStmt *&own)
{
    if (holder && holder->isInheritedFrom(ClassTypeCompoundStmt)) {
        CodeUnit *program = holder->getHolder();
        if (program && program->isInheritedFrom(ClassTypeParameterCreateStmt))
            return static_cast<CompoundStmt *>(program);
        return static_cast<CompoundStmt *>(holder);
    }
    if (!own)
        own = newBlock(ws, declare, holder);
    return own;
}

char *rangeText(WalkState *ws, pANTLR3_BASE_TREE range)
{
    pANTLR3_COMMON_TOKEN token = range && range->getType(range) == SCOPE ? range->getToken(range) : nullptr;
    if (!token || !ws->input)
        return nullptr;
    const korvane::antlr::TextRange r = korvane::antlr::storedTokenRange(token);
    // An empty or reversed range gives no text, nor does one ending at or past the buffer's size:
    // with sizeBuf 100, an end of 99 passes and 100 does not.
    if (r.start >= r.end || r.end >= ws->input->sizeBuf)
        return nullptr;
    // substr takes markers, not offsets, so both ends are converted first.
    pANTLR3_STRING text =
        ws->input->substr(ws->input, static_cast<ANTLR3_MARKER>(walkers::markerOf(ws, r.start)),
                          static_cast<ANTLR3_MARKER>(walkers::markerOf(ws, r.end)));
    return text ? reinterpret_cast<char *>(text->chars) : nullptr;
}

void addParameter(WalkState *ws, ParameterCreateStmt *program, CodeUnit *name, pANTLR3_BASE_TREE range)
{
    if (!program)
        return;
    auto *parameter = new VariableInfo(nullptr, program, walkers::claim(ws, name));
    // Without readable range text the parameter is still added, just with no data type set.
    if (char *type = rangeText(ws, range))
        parameter->setDataType(type);
    program->addParameter(parameter);
}

SelectStmt *newPivot(WalkState *ws, pANTLR3_BASE_TREE clause, CodeUnit *holder, CodeUnit *source)
{
    auto *pivot = walkers::made(ws, new SelectStmt(clause, holder, false));
    uint64_t begin = 0;
    uint64_t end = 0;
    walkers::rangeOf(ws, clause, begin, end);
    pivot->pivotPos = begin;
    // The pivot's range takes in its source: a source beginning at 20 and a clause from 35 to 60
    // give beginPos 20, pivotPos 35 and endPos 60.
    pivot->beginPos = source && source->isInheritedFrom(ClassTypeCodeScope)
                          ? static_cast<CodeScope *>(source)->beginPos
                          : begin;
    pivot->endPos = end;
    pivot->setInnerPivoted(walkers::claim(ws, source));
    return pivot;
}

void finishPivot(WalkState *ws, SelectStmt *pivot, CodeUnit *source, const WalkUnitList &consumed,
                 CodeUnit *alias, ConnType type)
{
    if (!pivot)
        return;
    if (const auto *made = pivot->getSelectObjects())
        for (CodeUnit *column : *made)
            pivot->addExposedObject(column);
    pivot->moveInnerPivotedObjectsToExposedObjects(type, &consumed);
    walkers::giveAlias(ws, pivot, alias);
    // The source existed before the pivot around it, so its holder is switched here.
    if (source)
        source->setHolder(pivot);
}

void dropNames(WalkState *ws, WalkUnitList &names)
{
    for (CodeUnit *name : names)
        walkers::release(ws, name);
    // Emptying the list keeps released names from being reached through it again.
    names.clear();
}

} // namespace msw
