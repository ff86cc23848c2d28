#include "query/ParseTreeEnumerator.h"

NamedValuePtr ParseTreeEnumerator::nextChild()
{
    if (!m_parseTree)
        return nullptr;
    const NamedValueList &children = m_parseTree->children();
    if (m_childIndex >= children.size())
        return nullptr;
    return children[m_childIndex++];
}

NamedValuePtr ParseTreeEnumerator::lastChild() const
{
    if (!m_parseTree || m_childIndex == 0)
        return nullptr;
    const NamedValueList &children = m_parseTree->children();
    return m_childIndex <= children.size() ? children[m_childIndex - 1] : nullptr;
}

NamedValuePtr ParseTreeEnumerator::nextChildForName(const QString &name)
{
    while (NamedValuePtr child = nextChild())
        if (child->name() == name)
            return child;
    return nullptr;
}

NamedValuePtr ParseTreeEnumerator::toChild()
{
    const uint64_t index = m_childIndex == 0 ? 0 : m_childIndex - 1;
    m_childIndex = 0;
    if (!m_parseTree)
        return nullptr;
    const NamedValueList &children = m_parseTree->children();
    m_parseTree = index < children.size() ? children[index] : nullptr;
    return m_parseTree;
}

NamedValuePtr ParseTreeEnumerator::toChildIfNecessaryUntilFoundName(const QString &name)
{
    if (m_parseTree && m_parseTree->name() == name)
        return m_parseTree;
    toChild();
    while (m_parseTree && m_parseTree->name() != name)
        m_parseTree = m_parseTree->hasChildNodes() ? m_parseTree->children().front() : nullptr;
    return m_parseTree;
}

void ParseTreeEnumerator::savePos()
{
    if (m_parseTree)
        m_nodePositionsSaved.emplace_back(m_parseTree, m_childIndex);
}

void ParseTreeEnumerator::loadLastSaved()
{
    if (m_nodePositionsSaved.empty())
        return;
    std::tie(m_parseTree, m_childIndex) = m_nodePositionsSaved.back();
    m_nodePositionsSaved.pop_back();
}
