#pragma once

#include "Common/CodeScope.h"
#include "Common/ConnType.h"

#include <cstdint>

class ExprInfo;
struct PossibleIdent;

// What a SELECT scope tells the completion driver after adding its candidates.
enum FindIdentResult : int32_t {
    FindIdentStop = 0,       // finished in this scope
    FindIdentStopInOn = 1,   // caret in an ON condition, nothing matched
    FindIdentMatched = 2,    // something matched here or further in: go on outward
    FindIdentNotMatched = 3, // nothing matched yet: go on outward
};

class JoinInfo;

// One SELECT block, a whole query (its blocks joined by set operators, in selectObjects), or an INSERT,
// UPDATE, DELETE, DO, MERGE, OUTPUT, VALUES or PIVOT scope. It owns every clause list and expression,
// except exposedObjects, which refers to objects owned elsewhere.
class SelectStmt : public CodeScope
{
public:
    SelectStmt(pANTLR3_BASE_TREE node, CodeUnit *holder, bool isWholeQuery);
    ~SelectStmt() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;
    void setAlias(CodeUnit *aliasUnit) override;
    CodeScope *findScope(uint64_t offset, uint64_t base) override;

    // Building (the walkers). Adders ignore null; setters take ownership and are called once a scope.
    void addSelectObject(CodeUnit *unit);
    void addColumnAlias(CodeUnit *unit);
    void addFromObject(CodeUnit *unit);
    void addExposedObject(CodeUnit *unit);
    void addWindowObjects(const std::vector<CodeUnit *> *units); // the list stays the caller's
    void addUnionSelectStmt(SelectStmt *stmt);
    void setWhereExpr(ExprInfo *expr);
    void setHavingExpr(ExprInfo *expr);
    void setProcExpr(ExprInfo *expr);
    void setTopExpr(ExprInfo *expr);
    void setGroupByObjects(std::vector<CodeUnit *> *units);
    void setOrderByObjects(std::vector<CodeUnit *> *units);
    void setWithList(std::vector<SelectStmt *> *stmts);
    void setInnerPivoted(CodeUnit *source);
    // For PIVOT and UNPIVOT, after the clause's own result columns: appends the source's visible objects
    // whose names the clause does not consume (units of the consumed columns in consumed).
    void moveInnerPivotedObjectsToExposedObjects(ConnType type, const std::vector<CodeUnit *> *consumed);

    const std::vector<CodeUnit *> *getSelectObjects() const { return selectObjects; }
    const std::vector<CodeUnit *> *getColumnAliasList() const { return columnAliasList; }
    const std::vector<CodeUnit *> *getFromObjects() const { return fromObjects; }
    const std::vector<CodeUnit *> *getExposedObjects() const { return exposedObjects; }
    const std::vector<SelectStmt *> *getUnionList() const { return unionList; }
    const std::vector<SelectStmt *> *getWithList() const { return withList; }
    ExprInfo *getWhereExpr() const { return whereExpr; }
    ExprInfo *getHavingExpr() const { return havingExpr; }
    ExprInfo *getProcExpr() const { return procExpr; }
    ExprInfo *getTopExpr() const { return topExpr; }
    const std::vector<CodeUnit *> *getGroupByObjects() const { return groupByObjects; }
    const std::vector<CodeUnit *> *getWindowObjects() const { return windowObjects; }
    const std::vector<CodeUnit *> *getOrderByObjects() const { return orderByObjects; }
    CodeUnit *getInnerPivoted() const { return innerPivoted; }
    // The objects the scope shows to an enclosing query (its result columns), or null.
    const std::vector<CodeUnit *> *getMostVisibleObjects() const;

    // Completion (SelectStmt+Completion.cpp). word is the dequoted identifier at the caret (may be null
    // or empty); afterDot: a "." stands right before the caret's token; tableContext: the word may also
    // be a table or schema name. Candidates are appended to result, whose owner takes them.
    FindIdentResult findPossibleIdents(ConnType type, const char *word, uint64_t offset, uint64_t base,
                                       std::vector<PossibleIdent *> &result, bool afterDot,
                                       FindIdentResult soFar, bool first);
    void getPossibleIdents(ConnType type, std::vector<PossibleIdent *> &result);
    // Whether a query around this one has a table the qualifier names (its alias or its name).
    bool enclosingQueryAnswers(ConnType type, const char *qualifier);
    int32_t getPossibleFromObjects(ConnType type, const char *word, CodeUnit *object,
                                   std::vector<PossibleIdent *> &result, bool afterDot, bool tableContext);
    int32_t getPossibleFromObjects(ConnType type, const char *word, std::vector<PossibleIdent *> &result,
                                   bool afterDot, bool tableContext);
    int32_t getPossibleJoinObjects(ConnType type, const char *word, const JoinInfo *join,
                                   std::vector<PossibleIdent *> &result, bool afterDot, bool tableContext);
    void getPossibleSelectObjects(ConnType type, const char *word, CodeUnit *object,
                                  std::vector<PossibleIdent *> &result, bool afterDot);
    void getPossibleSelectObjects(ConnType type, const char *word, std::vector<PossibleIdent *> &result,
                                  bool afterDot);
    void getPossibleColumnAliasList(ConnType type, const char *word, std::vector<PossibleIdent *> &result,
                                    bool afterDot);

    const bool isWholeQuery;
    uint64_t fromBeginPos = 0; // markers of the FROM clause; 0 when there is none
    uint64_t fromEndPos = 0;
    // The range's table is not named yet and none of the FROM objects stands in it (an INSERT's next
    // INTO): the caret there asks for a table.
    bool fromAwaitsTable = false;
    uint64_t pivotPos = 0; // start of a PIVOT or UNPIVOT clause

    CODE_MODEL_POOLED(SelectStmt)

private:
    // A derived table's or subquery's result columns.
    void addSubqueryColumns(ConnType type, const char *word, std::vector<PossibleIdent *> &result,
                            bool afterDot);

    std::vector<CodeUnit *> *selectObjects = nullptr;
    std::vector<CodeUnit *> *columnAliasList = nullptr;
    std::vector<CodeUnit *> *fromObjects = nullptr;
    ExprInfo *whereExpr = nullptr;
    ExprInfo *havingExpr = nullptr;
    std::vector<CodeUnit *> *groupByObjects = nullptr;
    std::vector<CodeUnit *> *windowObjects = nullptr;
    std::vector<CodeUnit *> *orderByObjects = nullptr;
    CodeUnit *innerPivoted = nullptr;
    std::vector<CodeUnit *> *exposedObjects = nullptr; // not owned
    ExprInfo *procExpr = nullptr;
    ExprInfo *topExpr = nullptr;
    std::vector<SelectStmt *> *unionList = nullptr;
    std::vector<SelectStmt *> *withList = nullptr;
};
