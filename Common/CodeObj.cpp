/*
 * Manages the name, alias and qualifiers of a model object and frees them with it. A subclass
 * hands them over through adoptNameParts, and the readers answer null or 0 for a part that is
 * absent.
 */
#include "Common/CodeObj.h"

CODE_MODEL_POOL_DEFINE(CodeObj)

CodeObj::CodeObj(pANTLR3_BASE_TREE node, CodeUnit *holder) : CodeUnit(node, holder) {}

CodeObj::~CodeObj()
{
    delete name;
    delete alias;
    deleteVector(parents);
}

bool CodeObj::isClassType(ClassType type) const
{
    return type == ClassTypeCodeObj;
}

bool CodeObj::isInheritedFrom(ClassType type) const
{
    return CodeObj::isClassType(type) || CodeUnit::isInheritedFrom(type);
}

void CodeObj::setAlias(CodeUnit *aliasUnit)
{
    alias = aliasUnit;
}

const char *CodeObj::getParentText(int index) const
{
    return textOf(getParentUnit(index));
}

CodeUnit *CodeObj::getParentUnit(int index) const
{
    // Negative indexes do arrive here: with a single qualifier, getOneBeforeLastParentText asks
    // for 1 - 2 = -1 and gets null.
    if (!parents || index < 0 || static_cast<size_t>(index) >= parents->size())
        return nullptr;
    return (*parents)[index];
}

const char *CodeObj::getLastParentText() const
{
    return getParentText(parentCount() - 1);
}

const char *CodeObj::getOneBeforeLastParentText() const
{
    return getParentText(parentCount() - 2);
}

uint64_t CodeObj::getFirstParentPos() const
{
    return parents && !parents->empty() ? startMarkerOf(parents->front()) : 0;
}

// Meant for an object whose three parts are still null, since the earlier pointers are overwritten
// without being freed.
void CodeObj::adoptNameParts(CodeUnit *nameUnit, std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit)
{
    name = nameUnit;
    parents = parentUnits;
    alias = aliasUnit;
    if (name)
        name->setHolder(this);
    if (alias)
        alias->setHolder(this);
    if (parents)
        for (CodeUnit *unit : *parents)
            if (unit)
                unit->setHolder(this);
}
