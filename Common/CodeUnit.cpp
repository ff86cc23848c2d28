/*
 * Links a syntax-tree node and its model object in both directions. Text and position are not
 * stored here but read from the node at each call, so the tree must outlive such calls.
 */
#include "Common/CodeUnit.h"

CODE_MODEL_POOL_DEFINE(CodeUnit)

CodeUnit::CodeUnit(pANTLR3_BASE_TREE node, CodeUnit *holder) : holder(holder)
{
    setNode(node);
}

CodeUnit::CodeUnit(pANTLR3_BASE_TREE node) : CodeUnit(node, nullptr) {}

CodeUnit::~CodeUnit() = default;

bool CodeUnit::isClassType(ClassType type) const
{
    return type == ClassTypeCodeUnit;
}

bool CodeUnit::isInheritedFrom(ClassType type) const
{
    return isClassType(type);
}

void CodeUnit::setHolder(CodeUnit *newHolder)
{
    holder = newHolder;
}

void CodeUnit::setNode(pANTLR3_BASE_TREE newNode)
{
    node = newNode;
    // When two units are given the same node, u leads to the one set last.
    if (node)
        node->u = this;
}

const char *CodeUnit::getText() const
{
    if (!node)
        return nullptr;
    pANTLR3_STRING text = node->getText(node);
    return text ? reinterpret_cast<const char *>(text->chars) : nullptr;
}

uint64_t CodeUnit::getStartMarker() const
{
    if (!node)
        return 0;
    pANTLR3_COMMON_TOKEN token = node->getToken(node);
    return token ? static_cast<uint64_t>(token->getStartIndex(token)) : 0;
}
