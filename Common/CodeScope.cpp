#include "Common/CodeScope.h"

#include <algorithm>

CODE_MODEL_POOL_DEFINE(CodeScope)

CodeScope::CodeScope(pANTLR3_BASE_TREE node, CodeUnit *holder) : CodeObj(node, holder)
{
    setAsChildScope();
}

CodeScope::~CodeScope()
{
    delete scopes;
}

bool CodeScope::isClassType(ClassType type) const
{
    return type == ClassTypeCodeScope;
}

bool CodeScope::isInheritedFrom(ClassType type) const
{
    return CodeScope::isClassType(type) || CodeObj::isInheritedFrom(type);
}

void CodeScope::setHolder(CodeUnit *newHolder)
{
    CodeObj::setHolder(newHolder);
    setAsChildScope();
}

CodeUnit *CodeScope::getHolderScope() const
{
    for (CodeUnit *unit = holder; unit; unit = unit->getHolder())
        if (unit->isInheritedFrom(ClassTypeCodeScope))
            return unit;
    return nullptr;
}

void CodeScope::setAsChildScope()
{
    if (CodeUnit *scope = getHolderScope())
        static_cast<CodeScope *>(scope)->addScope(this);
}

void CodeScope::addScope(CodeScope *scope)
{
    // A scope given the holder it was built under again is listed once.
    if (scopes && std::find(scopes->begin(), scopes->end(), scope) != scopes->end())
        return;
    appendTo(scopes, scope);
}

CodeScope *CodeScope::findScope(uint64_t offset, uint64_t base)
{
    // Inside an expression or a block a child's last character counts, as among a query's own scopes:
    // the editor asks at the character before the caret, so the caret typing the last word of a
    // sub-query (right before its closing parenthesis) or of a block's statement (right before its
    // semicolon) stands on that scope's last character.
    const uint64_t lastCounts =
        isClassType(ClassTypeExprInfo) || isInheritedFrom(ClassTypeCompoundStmt) ? 1 : 0;
    if (scopes)
        for (CodeScope *child : *scopes)
            if (child && child->beginPos - base <= offset && offset < child->endPos - base + lastCounts)
                return child->findScope(offset, base);
    return this;
}
