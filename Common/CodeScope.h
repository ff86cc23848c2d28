#pragma once

#include "Common/CodeObj.h"

// An object that covers a stretch of text and holds child scopes. A new scope registers with the
// nearest scope up its holder chain, and again whenever it gets a new holder (once per scope that lists
// it); it is never taken out of an earlier holder's child list. The child list does not own the children
// (their clause lists do).
class CodeScope : public CodeObj
{
public:
    CodeScope(pANTLR3_BASE_TREE node, CodeUnit *holder);
    ~CodeScope() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;
    void setHolder(CodeUnit *newHolder) override;
    // The innermost scope at a caret offset; markers are compared as marker minus base.
    virtual CodeScope *findScope(uint64_t offset, uint64_t base);

    CodeUnit *getHolderScope() const;
    void setAsChildScope();
    void addScope(CodeScope *scope);
    const std::vector<CodeScope *> *getScopes() const { return scopes; }

    uint64_t beginPos = 0; // markers of the first and last character, written by the walkers
    uint64_t endPos = 0;

    CODE_MODEL_POOLED(CodeScope)

protected:
    std::vector<CodeScope *> *scopes = nullptr;
};
