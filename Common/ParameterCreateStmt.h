#pragma once

#include "Common/CompoundStmt.h"

#include <string>
#include <vector>

class TableInfo;

// The kind of a stored-program CREATE.
enum CreateStmtType : int32_t {
    CreateStmtNone = 0,
    CreateStmtProcedure = 1,
    CreateStmtFunction = 2,
    CreateStmtPackage = 3,
    CreateStmtTypeOrBody = 4,
    CreateStmtTrigger = 5,
};

// A CREATE PROCEDURE, FUNCTION, PACKAGE, TYPE (BODY) or TRIGGER: the routine's body block with its
// name (qualifiers: the schema), parameters (owned) and a function's return type (the parse's text).
class ParameterCreateStmt : public CompoundStmt
{
public:
    // The name and qualifier units (owned) get the statement as holder.
    ParameterCreateStmt(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
                        std::vector<CodeUnit *> *parentUnits);
    ~ParameterCreateStmt() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;
    void getPossibleIdents(ConnType type, std::vector<PossibleIdent *> &result) override;
    void getOutlineIdents(ConnType type, CompoundStmtIdent &node, int &counter, uint64_t base) override;

    void setCreateStmtType(int32_t type) { createStmtType = type; }
    int32_t getCreateStmtType() const { return createStmtType; }
    void addParameter(VariableInfo *parameter);
    const std::vector<VariableInfo *> *getParameters() const { return parameters; }
    // A trigger's table (owned), whose rows NEW and OLD name in its body.
    void setRowsTable(TableInfo *table);
    const TableInfo *getRowsTable() const { return rowsTable; }
    // A table by its dequoted names (qualifier may be null) whose rows NEW and OLD also name: a trigger
    // function's, from the triggers of the script that execute it. Kept once per table.
    void addRowsTableName(const char *qualifier, const char *name);
    // The rows tables' candidates when word is NEW or OLD; false, adding nothing, otherwise.
    bool getRowsCandidate(ConnType type, const char *word, std::vector<PossibleIdent *> &result) const;
    void setReturnType(const char *type) { returnType = type; }
    const char *getReturnType() const { return returnType; }

    CODE_MODEL_POOLED(ParameterCreateStmt)

private:
    int32_t createStmtType = CreateStmtNone;
    std::vector<VariableInfo *> *parameters = nullptr;
    const char *returnType = nullptr;
    TableInfo *rowsTable = nullptr;
    struct RowsTableName
    {
        std::string qualifier;
        std::string name;
    };
    std::vector<RowsTableName> rowsTableNames;
};
