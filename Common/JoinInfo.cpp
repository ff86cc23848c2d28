#include "Common/JoinInfo.h"

#include "Common/ColumnInfo.h"
#include "Common/ExprInfo.h"

CODE_MODEL_POOL_DEFINE(JoinInfo)

JoinInfo::JoinInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, JoinType *joinType, CodeUnit *left,
                   CodeUnit *right, ExprInfo *onExpr, std::vector<ColumnInfo *> *columnList)
    : CodeObj(node, holder), joinType(joinType), left(left), right(right), onExpr(onExpr),
      columnList(columnList)
{
    if (left)
        left->setHolder(this);
    if (right)
        right->setHolder(this);
    if (columnList)
        for (ColumnInfo *column : *columnList)
            if (column)
                column->setHolder(this);
}

JoinInfo::~JoinInfo()
{
    delete left;
    delete right;
    delete onExpr;
    deleteVector(columnList);
    delete joinType;
}

bool JoinInfo::isClassType(ClassType type) const
{
    return type == ClassTypeJoinInfo;
}

bool JoinInfo::isInheritedFrom(ClassType type) const
{
    return JoinInfo::isClassType(type) || CodeObj::isInheritedFrom(type);
}

void JoinInfo::setOnBeginEndPos(uint64_t begin, uint64_t end)
{
    onBeginPos = begin;
    onEndPos = end;
}

bool posInsideOn(uint64_t offset, const JoinInfo *join, uint64_t base)
{
    return join && join->onBeginPos - base <= offset && offset <= join->onEndPos - base;
}

bool posInsideJoinOn(uint64_t offset, const JoinInfo *join, uint64_t base)
{
    if (!join)
        return false;
    if (posInsideOn(offset, join, base))
        return true;
    const CodeUnit *left = join->getLeft();
    const CodeUnit *right = join->getRight();
    if (left && left->isClassType(ClassTypeJoinInfo) &&
        posInsideJoinOn(offset, static_cast<const JoinInfo *>(left), base))
        return true;
    if (right && right->isClassType(ClassTypeJoinInfo) &&
        posInsideJoinOn(offset, static_cast<const JoinInfo *>(right), base))
        return true;
    return (left && left->isClassType(ClassTypeTableInfo)) ||
           (right && right->isClassType(ClassTypeTableInfo));
}
