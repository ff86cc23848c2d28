#pragma once

#include "Common/CodeObj.h"

#include <bitset>

class ColumnInfo;
class ExprInfo;

// Join kinds: bit 1 INNER, 2 OUTER, 3 LEFT, 4 RIGHT, 5 NATURAL, 6 STRAIGHT_JOIN, 7 CROSS, 8 FULL; a plain
// JOIN sets none and bit 0 is never set.
typedef std::bitset<9> JoinType;

// One join of a FROM clause. It owns its kinds, both operands (tables, derived tables or nested joins),
// the ON expression and the USING columns.
class JoinInfo : public CodeObj
{
public:
    // The operands and USING columns get the join as holder; the ON expression keeps its own.
    JoinInfo(pANTLR3_BASE_TREE node, CodeUnit *holder, JoinType *joinType, CodeUnit *left, CodeUnit *right,
             ExprInfo *onExpr, std::vector<ColumnInfo *> *columnList);
    ~JoinInfo() override;

    bool isInheritedFrom(ClassType type) const override;
    bool isClassType(ClassType type) const override;

    const JoinType *getType() const { return joinType; }
    CodeUnit *getLeft() const { return left; }
    CodeUnit *getRight() const { return right; }
    ExprInfo *getOnExpr() const { return onExpr; }
    const std::vector<ColumnInfo *> *getColumnList() const { return columnList; }
    void setOnBeginEndPos(uint64_t begin, uint64_t end);

    uint64_t onBeginPos = 0; // markers of the ON condition
    uint64_t onEndPos = 0;

    CODE_MODEL_POOLED(JoinInfo)

private:
    JoinType *joinType = nullptr;
    CodeUnit *left = nullptr;
    CodeUnit *right = nullptr;
    ExprInfo *onExpr = nullptr;
    std::vector<ColumnInfo *> *columnList = nullptr;
};

// Whether the caret lies in the join's ON condition (both ends inside).
bool posInsideOn(uint64_t offset, const JoinInfo *join, uint64_t base);
// The same through nested joins; a join with a table operand counts as well.
bool posInsideJoinOn(uint64_t offset, const JoinInfo *join, uint64_t base);
// Whether the caret lies in the ON condition of the join or of any join below it, on either side.
bool posInsideAnyOn(uint64_t offset, const JoinInfo *join, uint64_t base);
// Whether the join or one below it on its right lacks its right operand (a JOIN or comma the text ends at)
// and the caret is in none of their ON conditions: the caret is where that table is being named.
bool awaitsTable(uint64_t offset, const JoinInfo *join, uint64_t base);
