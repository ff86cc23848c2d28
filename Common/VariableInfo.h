#pragma once

#include "Common/CodeObj.h"

// A declared variable or a parameter.
class VariableInfo : public CodeObj
{
public:
    // The name unit (owned) gets the variable as holder.
    VariableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit);
    ~VariableInfo() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;

    // The declared type's text belongs to the parse; an empty literal when none is written.
    void setDataType(const char *type) { dataType = type; }
    const char *getDataType() const { return dataType; }

    CODE_MODEL_POOLED(VariableInfo)

private:
    const char *dataType = nullptr;
};
