/*
 * Builds a table reference, answers type queries for it and releases what it holds. Both full
 * constructors end in Init, which hands name, qualifiers and alias to adoptNameParts and keeps the
 * link unit itself. The destructor releases that link unit and the column list.
 */
#include "Common/TableInfo.h"

#include "Common/ColumnInfo.h"

CODE_MODEL_POOL_DEFINE(TableInfo)

TableInfo::TableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder) : CodeObj(node, holder) {}

TableInfo::TableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
                     std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit)
    : TableInfo(node, holder, nameUnit, parentUnits, aliasUnit, nullptr)
{
}

TableInfo::TableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
                     std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit, CodeUnit *dblinkUnit)
    : CodeObj(node, holder)
{
    Init(nameUnit, parentUnits, aliasUnit, dblinkUnit);
}

TableInfo::~TableInfo()
{
    delete dblink;
    deleteVector(columns);
}

bool TableInfo::isClassType(ClassType type) const
{
    return type == ClassTypeTableInfo;
}

bool TableInfo::isInheritedFrom(ClassType type) const
{
    // The qualified call bypasses virtual dispatch, so a subclass that overrides isClassType still
    // gets this level's own answer here.
    return TableInfo::isClassType(type) || CodeObj::isInheritedFrom(type);
}

void TableInfo::Init(CodeUnit *nameUnit, std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit,
                     CodeUnit *dblinkUnit)
{
    adoptNameParts(nameUnit, parentUnits, aliasUnit);
    dblink = dblinkUnit;
    if (dblink)
        dblink->setHolder(this);
}

void TableInfo::addColumn(ColumnInfo *column)
{
    appendTo(columns, column);
}
