#pragma once

#include "Common/CodeScope.h"
#include "Common/ConnType.h"

class ExprInfo;
class ParameterCreateStmt;
class VariableInfo;
struct CompoundStmtIdent;
struct PossibleIdent;

// A BEGIN ... END block, a stored-program body or a FOR loop. It owns its statement scopes, variables,
// methods and FOR-loop units; the loop variable (exprsAlias) is also in variables and owned there.
class CompoundStmt : public CodeScope
{
public:
    CompoundStmt(pANTLR3_BASE_TREE node, CodeUnit *holder);
    ~CompoundStmt() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;

    // The variable candidates of the block (and of a routine its parameters first).
    virtual void getPossibleIdents(ConnType type, std::vector<PossibleIdent *> &result);
    // Fills node from this block; counter numbers the nested blocks, base turns markers into offsets.
    virtual void getOutlineIdents(ConnType type, CompoundStmtIdent &node, int &counter, uint64_t base);

    // The result columns of a FOR loop's query when word names the loop variable.
    void getPossibleExprs(ConnType type, const char *word, std::vector<PossibleIdent *> &result,
                          bool afterDot);
    // The block's own variables, then those of its methods, then of nested blocks, depth first.
    void getPossibleVars(ConnType type, std::vector<PossibleIdent *> &result);

    void addStmt(CodeScope *stmt);
    void addVariable(VariableInfo *variable);
    void addMethod(ParameterCreateStmt *method);
    void addExpr(CodeUnit *unit);
    void setExprsAlias(VariableInfo *variable) { exprsAlias = variable; }

    const std::vector<CodeScope *> *getStmts() const { return stmts; }
    const std::vector<VariableInfo *> *getVariables() const { return variables; }
    const std::vector<ParameterCreateStmt *> *getMethods() const { return methods; }
    const std::vector<CodeUnit *> *getExprs() const { return exprs; }
    VariableInfo *getExprsAlias() const { return exprsAlias; }

    uint64_t declareBeginPos = 0; // markers of the declare section; 0 when there is none
    uint64_t declareEndPos = 0;

    CODE_MODEL_POOLED(CompoundStmt)

private:
    std::vector<CodeScope *> *stmts = nullptr;
    std::vector<VariableInfo *> *variables = nullptr;
    std::vector<ParameterCreateStmt *> *methods = nullptr;
    std::vector<CodeUnit *> *exprs = nullptr;
    VariableInfo *exprsAlias = nullptr;
};

// The result columns of the queries inside an expression, searched through nested expressions.
void getFromExprInfo(const ExprInfo *expr, ConnType type, const char *word,
                     std::vector<PossibleIdent *> &result, bool afterDot);

// Whether a non-null entry equals text ignoring ASCII case.
bool findItem(const std::vector<const char *> &list, const char *text);

// One candidate (mask 16, names as written) per variable or parameter that has a name.
void appendVariableCandidates(const std::vector<VariableInfo *> *variables,
                              std::vector<PossibleIdent *> &result);

// The outline record of a variable or parameter (mask 16).
struct VariableIdent;
VariableIdent *newVariableIdentFrom(const VariableInfo *variable, uint64_t base);
