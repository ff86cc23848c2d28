/*
 * Builds a column by passing its name parts to adoptNameParts, which leaves their release to the
 * CodeObj destructor; the type test tries the column's own code before asking CodeObj.
 */
#include "Common/ColumnInfo.h"

CODE_MODEL_POOL_DEFINE(ColumnInfo)

ColumnInfo::ColumnInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
                       std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit)
    : CodeObj(node, holder)
{
    adoptNameParts(nameUnit, parentUnits, aliasUnit);
}

ColumnInfo::~ColumnInfo() = default;

bool ColumnInfo::isClassType(ClassType type) const
{
    return type == ClassTypeColumnInfo;
}

bool ColumnInfo::isInheritedFrom(ClassType type) const
{
    return ColumnInfo::isClassType(type) || CodeObj::isInheritedFrom(type);
}
