/*
 * Copies a node shallowly: the copied list points to the same child nodes, whose own parent links
 * are untouched.
 */
#include "designers/privileges/TAdmObjectTreeNode.h"

TAdmObjectTreeNodePtr TAdmObjectTreeNode::copy() const
{
    auto node = std::make_shared<TAdmObjectTreeNode>(*this);
    node->m_parent.reset();
    return node;
}
