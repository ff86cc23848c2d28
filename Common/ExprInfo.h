#pragma once

#include "Common/CodeScope.h"

// One expression (WHERE, HAVING, ON, a select-list expression): its operands in text order, owned.
// Its alias is the one written after a select-list expression.
class ExprInfo : public CodeScope
{
public:
    ExprInfo(pANTLR3_BASE_TREE node, CodeUnit *holder);
    ~ExprInfo() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;
    void setAlias(CodeUnit *aliasUnit) override;

    void addExprObject(CodeUnit *unit);
    const std::vector<CodeUnit *> *getExprObjects() const { return exprObjects; }

    CODE_MODEL_POOLED(ExprInfo)

private:
    std::vector<CodeUnit *> *exprObjects = nullptr;
};
