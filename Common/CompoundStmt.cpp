/*
 * Keeps the contents of a block in owned lists and answers completion and outline requests from
 * them. For completion, the methods append candidates to the caller's vector and leave what is
 * already there. For the outline, getOutlineIdents fills a tree of records that mirrors the
 * nesting of methods and blocks, with one counter shared by reference across the whole walk. Both
 * walks go depth first, and a list stays null until something is added to it, so it is tested
 * before use.
 */
#include "Common/CompoundStmt.h"

#include "Common/ExprInfo.h"
#include "Common/OutlineIdent_.h"
#include "Common/ParameterCreateStmt.h"
#include "Common/PossibleIdent.h"
#include "Common/SelectStmt.h"
#include "Common/VariableInfo.h"

#include <climits>
#include <cstdio>
#include <strings.h>

CODE_MODEL_POOL_DEFINE(CompoundStmt)

CompoundStmt::CompoundStmt(pANTLR3_BASE_TREE node, CodeUnit *holder) : CodeScope(node, holder) {}

CompoundStmt::~CompoundStmt()
{
    // These elements may also be listed as child scopes; ~CodeScope runs afterwards and frees only
    // that vector, so they are destroyed once.
    deleteVector(stmts);
    deleteVector(variables);
    deleteVector(methods);
    deleteVector(exprs);
}

bool CompoundStmt::isClassType(ClassType type) const
{
    return type == ClassTypeCompoundStmt;
}

bool CompoundStmt::isInheritedFrom(ClassType type) const
{
    return CompoundStmt::isClassType(type) || CodeScope::isInheritedFrom(type);
}

void CompoundStmt::addStmt(CodeScope *stmt)
{
    appendTo(stmts, stmt);
}

void CompoundStmt::addVariable(VariableInfo *variable)
{
    appendTo(variables, variable);
}

void CompoundStmt::addMethod(ParameterCreateStmt *method)
{
    appendTo(methods, method);
}

void CompoundStmt::addExpr(CodeUnit *unit)
{
    appendTo(exprs, unit);
}

void CompoundStmt::getPossibleIdents(ConnType, std::vector<PossibleIdent *> &result)
{
    appendVariableCandidates(variables, result);
}

void appendVariableCandidates(const std::vector<VariableInfo *> *variables,
                              std::vector<PossibleIdent *> &result)
{
    if (!variables)
        return;
    for (const VariableInfo *variable : *variables) {
        // A parameter declared by its type alone has no name to type.
        const char *name = variable ? variable->getNameText() : nullptr;
        if (!name || !name[0])
            continue;
        PossibleIdent *c = newPossibleIdent();
        c->name1 = newIdentFromIdent(variable->getLastParentText());
        c->name2 = newIdentFromIdent(name);
        c->mask = PossibleIdentVariable;
        result.push_back(c);
    }
}

// getPossibleIdents is virtual, so a nested object that overrides it contributes its own
// candidates. Nothing removes duplicates: a name declared in both an outer and an inner block is
// appended twice, the outer one first.
void CompoundStmt::getPossibleVars(ConnType type, std::vector<PossibleIdent *> &result)
{
    getPossibleIdents(type, result);
    if (methods)
        for (ParameterCreateStmt *method : *methods)
            if (method)
                method->getPossibleVars(type, result);
    if (stmts)
        for (CodeScope *stmt : *stmts)
            if (stmt && stmt->isInheritedFrom(ClassTypeCompoundStmt))
                static_cast<CompoundStmt *>(stmt)->getPossibleVars(type, result);
}

void CompoundStmt::getPossibleExprs(ConnType type, const char *word, std::vector<PossibleIdent *> &result,
                                    bool afterDot)
{
    if (!exprs || !exprsAlias)
        return;
    // Only the declared name is dequoted here; word is compared as the caller passed it.
    const std::unique_ptr<char[]> loopVariable = dequoted(exprsAlias->getNameText(), type, true);
    if (!mystr_equal_cs(loopVariable.get(), word, type))
        return;
    for (CodeUnit *unit : *exprs) {
        if (!unit)
            continue;
        // Units of other classes are ignored. A query may also sit inside an expression, which
        // getFromExprInfo searches.
        if (unit->isClassType(ClassTypeSelectStmt))
            static_cast<SelectStmt *>(unit)->getPossibleSelectObjects(type, word, result, afterDot);
        else if (unit->isClassType(ClassTypeExprInfo))
            getFromExprInfo(static_cast<ExprInfo *>(unit), type, word, result, afterDot);
    }
}

void getFromExprInfo(const ExprInfo *expr, ConnType type, const char *word,
                     std::vector<PossibleIdent *> &result, bool afterDot)
{
    if (!expr || !expr->getExprObjects())
        return;
    for (CodeUnit *unit : *expr->getExprObjects()) {
        if (!unit)
            continue;
        if (unit->isClassType(ClassTypeSelectStmt))
            static_cast<SelectStmt *>(unit)->getPossibleSelectObjects(type, word, result, afterDot);
        else if (unit->isClassType(ClassTypeExprInfo))
            getFromExprInfo(static_cast<const ExprInfo *>(unit), type, word, result, afterDot);
    }
}

bool findItem(const std::vector<const char *> &list, const char *text)
{
    // A null text matches nothing, not even a null entry in the list.
    if (!text)
        return false;
    for (const char *item : list)
        if (item && strcasecmp(item, text) == 0)
            return true;
    return false;
}

VariableIdent *newVariableIdentFrom(const VariableInfo *variable, uint64_t base)
{
    VariableIdent *ident = newVariableIdent();
    ident->name1 = newIdentFromIdent(variable->getLastParentText());
    ident->name2 = newIdentFromIdent(variable->getNameText());
    ident->type = newIdentFromIdent(variable->getDataType());
    ident->mask = OutlineMaskVariable;
    // A qualified name starts at its first qualifier: for a.b with a at base + 40 and b at base +
    // 42 the position is 40. Without qualifiers the first marker is 0 and the name's own is used.
    const uint64_t first = variable->getFirstParentPos();
    ident->position = markerOffset(first ? first : variable->getNamePos(), base);
    return ident;
}

namespace {

// "krv_block_N" in the fixed 20-character buffer; snprintf cuts what would not fit.
char *blockName(int counter)
{
    // The prefix takes 10 characters and the terminator one, leaving 9 digits: 999999999 fits,
    // while 2147483647 is cut to 214748364.
    char name[20];
    std::snprintf(name, sizeof name, "krv_block_%i", counter);
    return newIdentFromIdent(name);
}

} // namespace

void CompoundStmt::getOutlineIdents(ConnType type, CompoundStmtIdent &node, int &counter, uint64_t base)
{
    node.mask = OutlineMaskBlock;
    // With a nonzero base, an unset end leaves both positions of the record as they were created,
    // even if beginPos is known. With base 1000, markers 1010 and 1050 become 10 and 50; with base
    // 0 the markers pass through unchanged.
    if (endPos != 0 || base == 0) {
        node.position = markerOffset(beginPos, base);
        node.end_position = markerOffset(endPos, base);
    }
    if (declareEndPos != 0 || base == 0) {
        node.declare_position = markerOffset(declareBeginPos, base);
        node.end_declare_position = markerOffset(declareEndPos, base);
    }
    if (variables)
        for (const VariableInfo *variable : *variables)
            if (variable)
                node.variables->push_back(newVariableIdentFrom(variable, base));
    if (methods)
        for (ParameterCreateStmt *method : *methods) {
            if (!method)
                continue;
            CompoundStmtIdent *m = newCompoundStmtIdent();
            node.methods->push_back(m);
            // The method gets the same counter, so blocks numbered inside it push up the numbers
            // of this block's own nested blocks, which are visited later.
            method->getOutlineIdents(type, *m, counter, base);
        }
    if (stmts)
        for (CodeScope *stmt : *stmts) {
            if (!stmt || !stmt->isInheritedFrom(ClassTypeCompoundStmt))
                continue;
            CompoundStmtIdent *b = newCompoundStmtIdent();
            node.blocks->push_back(b);
            b->name2 = blockName(counter);
            // The counter advances before the descent, so an outer block is numbered ahead of its
            // inner ones: starting at 0, A holding B and followed by C gives A 0, B 1, C 2. Going
            // back to 0 at INT_MAX avoids signed overflow, after which names can repeat.
            counter = counter == INT_MAX ? 0 : counter + 1;
            static_cast<CompoundStmt *>(stmt)->getOutlineIdents(type, *b, counter, base);
        }
}
