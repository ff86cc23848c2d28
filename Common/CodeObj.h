#pragma once

#include "Common/CodeUnit.h"

// A named object: its name, alias and qualifier units (all owned) and the kind bits that replace the
// default kind of a completion candidate made from it.
class CodeObj : public CodeUnit
{
public:
    CodeObj(pANTLR3_BASE_TREE node, CodeUnit *holder);
    ~CodeObj() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;
    virtual void setAlias(CodeUnit *aliasUnit);

    const char *getNameText() const { return textOf(name); }
    CodeUnit *getNameUnit() const { return name; }
    CodeUnit *getAliasUnit() const { return alias; }
    const char *getAliasText() const { return textOf(alias); }
    // Qualifiers in text order: for s.t.c, 0 is s and the last is t.
    const char *getParentText(int index) const;
    CodeUnit *getParentUnit(int index) const;
    const char *getLastParentText() const;
    const char *getOneBeforeLastParentText() const;
    int parentCount() const { return parents ? static_cast<int>(parents->size()) : 0; }

    uint64_t getNamePos() const { return startMarkerOf(name); }
    uint64_t getAliasPos() const { return startMarkerOf(alias); }
    uint64_t getFirstParentPos() const;

    uint32_t getIdentMask(uint32_t defaultMask) const { return identMask ? identMask : defaultMask; }
    void setIdentMask(uint32_t mask) { identMask = mask; }

    CODE_MODEL_POOLED(CodeObj)

protected:
    // Stores the three (the object owns them from now on) and makes the object their holder.
    void adoptNameParts(CodeUnit *nameUnit, std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit);

    CodeUnit *name = nullptr;
    CodeUnit *alias = nullptr;
    std::vector<CodeUnit *> *parents = nullptr;
    uint32_t identMask = 0;
};
