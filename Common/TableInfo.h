#pragma once

#include "Common/CodeObj.h"

class ColumnInfo;

// A table reference. Its last qualifier is the schema (a database may stand before it); a row set
// written with a column list (AS t (a, b)) keeps those names as columns whose alias units hold them.
class TableInfo : public CodeObj
{
public:
    TableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder);
    TableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
              std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit);
    TableInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
              std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit, CodeUnit *dblinkUnit);
    ~TableInfo() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;

    // Takes the four units (the table owns them) and becomes their holder.
    void Init(CodeUnit *nameUnit, std::vector<CodeUnit *> *parentUnits, CodeUnit *aliasUnit,
              CodeUnit *dblinkUnit);
    const char *getDblinkText() const { return textOf(dblink); }
    const std::vector<ColumnInfo *> *getColumns() const { return columns; }
    void addColumn(ColumnInfo *column);

    CODE_MODEL_POOLED(TableInfo)

private:
    CodeUnit *dblink = nullptr; // Oracle: the link name after the at sign
    std::vector<ColumnInfo *> *columns = nullptr;
};
