#pragma once

// When a selection change in the connection tree switches the object list: not while the tree
// filters its rows, and not while the object list (or a reload) moves the tree's selection itself.

struct ConnectionTreeSelectionState
{
    bool selectionSwitchesList() const { return !m_majoroutlineviewEditConnectiontree && !m_isFiltering; }

    // The search field filters the tree's rows.
    bool m_isFiltering = false;
    bool m_useActiveConnectionInFilter = false;
    bool m_cancelActiveConnectionTreeFilter = false;
    // The object list or a reload selects in the tree.
    bool m_majoroutlineviewEditConnectiontree = false;
    // The tree's selection is changing: the item view still holds the index being selected, so a
    // reload of the tree's rows must wait until the change is over.
    bool m_inSelectionChange = false;
};
