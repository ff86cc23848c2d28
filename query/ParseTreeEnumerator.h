#pragma once

#include "query/NamedValue.h"

#include <cstdint>
#include <utility>
#include <vector>

// A cursor over a parse tree: steps through the children of the current node, descends, and saves and
// restores its position on a stack (savePos before a descent, loadLastSaved after it, found or not).
class ParseTreeEnumerator
{
public:
    explicit ParseTreeEnumerator(NamedValuePtr tree) : m_parseTree(std::move(tree)) {}

    // The current node; null after a descent that found nothing.
    const NamedValuePtr &me() const { return m_parseTree; }
    // The next child of the current node, or null when they have run out.
    NamedValuePtr nextChild();
    // The child last returned by nextChild; null before the first.
    NamedValuePtr lastChild() const;
    // Steps on until a child of that name; null (and no children left) when there is none.
    NamedValuePtr nextChildForName(const QString &name);
    // Descends into the child last returned (the first child when none was): it becomes the current
    // node. On a leaf or without such a child the current node becomes null. The child index is 0.
    NamedValuePtr toChild();
    // The current node when it has that name; otherwise descends through first children until a node
    // of that name (current, returned) or a leaf or childless node (current null, null returned).
    NamedValuePtr toChildIfNecessaryUntilFoundName(const QString &name);
    // Pushes the current node and child index; pushes nothing without a current node.
    void savePos();
    // Pops the last saved position, when there is one.
    void loadLastSaved();

private:
    NamedValuePtr m_parseTree;
    uint64_t m_childIndex = 0;
    std::vector<std::pair<NamedValuePtr, uint64_t>> m_nodePositionsSaved;
};
