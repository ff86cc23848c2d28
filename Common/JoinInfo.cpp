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
    // A FROM list is a chain of joins down the left operands, as long as the list: each one is taken off
    // the chain before it is deleted, so deleting the chain takes no stack frame per join.
    CodeUnit *next = left;
    left = nullptr;
    while (next && next->isClassType(ClassTypeJoinInfo)) {
        auto *join = static_cast<JoinInfo *>(next);
        next = join->left;
        join->left = nullptr;
        delete join;
    }
    delete next;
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

namespace {

// Whether visit holds for the join or a join below it. The joins still to look at are kept on a list of
// their own: a FROM list is a chain of joins as long as the list.
template <class Visit> bool anyJoinBelow(const JoinInfo *join, Visit visit)
{
    std::vector<const JoinInfo *> pending;
    if (join)
        pending.push_back(join);
    while (!pending.empty()) {
        const JoinInfo *next = pending.back();
        pending.pop_back();
        if (visit(next))
            return true;
        for (const CodeUnit *operand : {next->getLeft(), next->getRight()})
            if (operand && operand->isClassType(ClassTypeJoinInfo))
                pending.push_back(static_cast<const JoinInfo *>(operand));
    }
    return false;
}

} // namespace

bool posInsideJoinOn(uint64_t offset, const JoinInfo *join, uint64_t base)
{
    // True when the offset is inside the ON range of the join or of a join below it, or when one of
    // those joins has a table operand.
    return anyJoinBelow(join, [&](const JoinInfo *next) {
        if (posInsideOn(offset, next, base))
            return true;
        for (const CodeUnit *operand : {next->getLeft(), next->getRight()})
            if (operand && operand->isClassType(ClassTypeTableInfo))
                return true;
        return false;
    });
}

bool posInsideAnyOn(uint64_t offset, const JoinInfo *join, uint64_t base)
{
    return anyJoinBelow(join, [&](const JoinInfo *next) { return posInsideOn(offset, next, base); });
}

bool awaitsTable(uint64_t offset, const JoinInfo *join, uint64_t base)
{
    bool open = false;
    const bool inOn = anyJoinBelow(join, [&](const JoinInfo *next) {
        open = open || !next->getRight();
        return posInsideOn(offset, next, base);
    });
    return open && !inOn;
}
