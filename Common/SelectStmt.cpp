/*
 * Keeps the clause lists and expressions of one query scope, frees them, and answers two questions
 * about it: which scope holds a position, and which objects an enclosing query sees. The adders
 * and setters fill the scope before those questions are asked. For a pivot clause, the source's
 * remaining columns are appended to exposedObjects, and once that list exists it overrides the
 * others as the visible result. That list borrows its objects, so their owners must outlive its
 * use.
 */
#include "Common/SelectStmt.h"

#include "Common/ColumnInfo.h"
#include "Common/ExprInfo.h"
#include "Common/PossibleIdent.h"
#include "Common/TableInfo.h"

CODE_MODEL_POOL_DEFINE(SelectStmt)

SelectStmt::SelectStmt(pANTLR3_BASE_TREE node, CodeUnit *holder, bool isWholeQuery)
    : CodeScope(node, holder), isWholeQuery(isWholeQuery)
{
}

SelectStmt::~SelectStmt()
{
    deleteVector(selectObjects);
    deleteVector(columnAliasList);
    deleteVector(fromObjects);
    delete whereExpr;
    delete havingExpr;
    deleteVector(groupByObjects);
    deleteVector(windowObjects);
    deleteVector(orderByObjects);
    delete innerPivoted;
    delete procExpr;
    delete topExpr;
    deleteVector(withList);
    // A member of the union list would otherwise destroy a WITH list a second time.
    if (unionList)
        for (SelectStmt *member : *unionList)
            if (member)
                member->withList = nullptr;
    deleteVector(unionList);
    delete exposedObjects; // the list only: its objects belong to other lists
}

bool SelectStmt::isClassType(ClassType type) const
{
    return type == ClassTypeSelectStmt;
}

// The class is named in the call to bypass virtual dispatch: a subclass with its own isClassType
// still reports that it inherits from SelectStmt.
bool SelectStmt::isInheritedFrom(ClassType type) const
{
    return SelectStmt::isClassType(type) || CodeScope::isInheritedFrom(type);
}

void SelectStmt::setAlias(CodeUnit *aliasUnit)
{
    alias = aliasUnit;
}

void SelectStmt::addSelectObject(CodeUnit *unit)
{
    appendTo(selectObjects, unit);
}

void SelectStmt::addColumnAlias(CodeUnit *unit)
{
    appendTo(columnAliasList, unit);
}

void SelectStmt::addFromObject(CodeUnit *unit)
{
    appendTo(fromObjects, unit);
}

void SelectStmt::addExposedObject(CodeUnit *unit)
{
    appendTo(exposedObjects, unit);
}

// The unit pointers are copied and the units then belong to this scope, whose destructor deletes
// them through windowObjects.
void SelectStmt::addWindowObjects(const std::vector<CodeUnit *> *units)
{
    if (units)
        for (CodeUnit *unit : *units)
            appendTo(windowObjects, unit);
}

void SelectStmt::addUnionSelectStmt(SelectStmt *stmt)
{
    appendTo(unionList, stmt);
}

// Like the other setters, it overwrites the pointer without deleting an earlier value, so a second
// call would lose the first expression.
void SelectStmt::setWhereExpr(ExprInfo *expr)
{
    whereExpr = expr;
}

void SelectStmt::setHavingExpr(ExprInfo *expr)
{
    havingExpr = expr;
}

void SelectStmt::setProcExpr(ExprInfo *expr)
{
    procExpr = expr;
}

void SelectStmt::setTopExpr(ExprInfo *expr)
{
    topExpr = expr;
}

void SelectStmt::setGroupByObjects(std::vector<CodeUnit *> *units)
{
    groupByObjects = units;
}

void SelectStmt::setOrderByObjects(std::vector<CodeUnit *> *units)
{
    orderByObjects = units;
}

void SelectStmt::setWithList(std::vector<SelectStmt *> *stmts)
{
    withList = stmts;
}

void SelectStmt::setInnerPivoted(CodeUnit *source)
{
    innerPivoted = source;
}

// The first list that exists wins: exposed objects, then column aliases, then the select list of a
// single block. A whole query looks into its first block, as a set operation takes its column
// names from there: select a from t union select b from u shows a. Null means nothing is visible.
const std::vector<CodeUnit *> *SelectStmt::getMostVisibleObjects() const
{
    if (exposedObjects)
        return exposedObjects;
    if (columnAliasList)
        return columnAliasList;
    if (!isWholeQuery)
        return selectObjects;
    if (selectObjects && !selectObjects->empty() && selectObjects->front() &&
        selectObjects->front()->isClassType(ClassTypeSelectStmt))
        return static_cast<const SelectStmt *>(selectObjects->front())->getMostVisibleObjects();
    return nullptr;
}

// Returns the innermost scope at the offset by descending into the first child that holds it, or
// this scope if none does.
CodeScope *SelectStmt::findScope(uint64_t offset, uint64_t base)
{
    if (scopes) {
        const size_t last = scopes->size() - 1;
        for (size_t i = 0; i < scopes->size(); ++i) {
            CodeScope *child = (*scopes)[i];
            if (!child)
                continue;
            // With base 1000, a child from 1010 to 1019 takes offsets 10 to 19. The last child
            // also takes 20, so a caret right behind the final text still belongs to it.
            const uint64_t behind = child->endPos + 1 - base; // the child's last character counts
            if ((child->beginPos - base <= offset && offset < behind) || (i == last && offset == behind))
                return child->findScope(offset, base);
        }
    }
    if (unionList) {
        for (SelectStmt *member : *unionList) {
            if (!member)
                continue;
            // A member's children are tried before its own range, so a child is found even where
            // that range does not cover it. The end is excluded here, unlike above.
            if (member->scopes)
                for (CodeScope *child : *member->scopes)
                    if (child && child->beginPos - base <= offset && child->endPos - base > offset)
                        return child->findScope(offset, base);
            if (member->beginPos - base <= offset && member->endPos - base > offset)
                return member->findScope(offset, base);
        }
    }
    return this;
}

namespace {

// The name under which a pivot source's object is visible, dequoted; null when it has none.
std::unique_ptr<char[]> visibleName(const CodeUnit *object, ConnType type)
{
    if (object->isClassType(ClassTypeSelectStmt) || object->isClassType(ClassTypeExprInfo))
        return dequoted(static_cast<const CodeObj *>(object)->getAliasText(), type, true);
    if (object->isClassType(ClassTypeColumnInfo)) {
        const auto *column = static_cast<const ColumnInfo *>(object);
        // An alias hides the column's name, and it is dequoted by the alias rules, which need not
        // match those for names.
        if (const char *aliasText = column->getAliasText())
            return dequoted(aliasText, type, true);
        return dequoted(column->getNameText(), type, false);
    }
    return nullptr;
}

} // namespace

void SelectStmt::moveInnerPivotedObjectsToExposedObjects(ConnType type,
                                                         const std::vector<CodeUnit *> *consumed)
{
    if (!innerPivoted)
        return;
    // A copy gives both kinds of source, a subquery's visible objects and a table's columns, one
    // element type for the loop below.
    std::vector<CodeUnit *> sources;
    if (innerPivoted->isClassType(ClassTypeSelectStmt)) {
        if (const auto *visible = static_cast<SelectStmt *>(innerPivoted)->getMostVisibleObjects())
            sources = *visible;
    } else if (innerPivoted->isClassType(ClassTypeTableInfo)) {
        if (const auto *columns = static_cast<TableInfo *>(innerPivoted)->getColumns())
            sources.assign(columns->begin(), columns->end());
    }
    if (sources.empty())
        return;

    std::vector<std::unique_ptr<char[]>> consumedNames;
    if (consumed)
        for (const CodeUnit *unit : *consumed)
            consumedNames.push_back(dequoted(textOf(unit), type, false));

    for (CodeUnit *object : sources) {
        if (!object)
            continue;
        // An object without a visible name, such as an expression lacking an alias, cannot be
        // matched and stays exposed. From sources a, b and c with b consumed, a and c are appended
        // in that order, still owned by the source.
        const std::unique_ptr<char[]> name = visibleName(object, type);
        bool isConsumed = false;
        if (name)
            for (const auto &consumedName : consumedNames)
                isConsumed = isConsumed || mystr_equal_cs(name.get(), consumedName.get(), type);
        if (!isConsumed)
            addExposedObject(object);
    }
}
