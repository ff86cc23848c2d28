/*
 * Passes the variable's name unit to adoptNameParts, with null for qualifiers and alias, and
 * answers type queries for its own class, then for CodeObj.
 */
#include "Common/VariableInfo.h"

CODE_MODEL_POOL_DEFINE(VariableInfo)

VariableInfo::VariableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit)
    : CodeObj(node, holder)
{
    adoptNameParts(nameUnit, nullptr, nullptr);
}

VariableInfo::~VariableInfo() = default;

bool VariableInfo::isClassType(ClassType type) const
{
    return type == ClassTypeVariableInfo;
}

bool VariableInfo::isInheritedFrom(ClassType type) const
{
    return VariableInfo::isClassType(type) || CodeObj::isInheritedFrom(type);
}
