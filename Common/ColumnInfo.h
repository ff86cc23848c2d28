#pragma once

#include "Common/CodeObj.h"

// A column reference: name (null for a column-list entry named only by its alias), qualifiers (table,
// schema) and alias. The star of a select list is a column whose name text is "*".
class ColumnInfo : public CodeObj
{
public:
    // Takes the units (the column owns them) and becomes their holder.
    ColumnInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
               std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit);
    ~ColumnInfo() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;

    CODE_MODEL_POOLED(ColumnInfo)
};
