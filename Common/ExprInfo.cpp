/*
 * Collects an expression's operands in the order they are added, ignoring null ones, and destroys
 * them with the expression; getExprObjects() returns null until the first is added.
 */
#include "Common/ExprInfo.h"

CODE_MODEL_POOL_DEFINE(ExprInfo)

ExprInfo::ExprInfo(pANTLR3_BASE_TREE node, CodeUnit *holder) : CodeScope(node, holder) {}

ExprInfo::~ExprInfo()
{
    deleteVector(exprObjects);
}

bool ExprInfo::isClassType(ClassType type) const
{
    return type == ClassTypeExprInfo;
}

bool ExprInfo::isInheritedFrom(ClassType type) const
{
    return ExprInfo::isClassType(type) || CodeScope::isInheritedFrom(type);
}

void ExprInfo::setAlias(CodeUnit *aliasUnit)
{
    alias = aliasUnit;
}

void ExprInfo::addExprObject(CodeUnit *unit)
{
    appendTo(exprObjects, unit);
}
