#pragma once

// The add dialog's object tree reads a node's children as the editor's job, when the view asks for
// more: a test walks a path as the view expands it, each node's rows waited for (bounded).

#include "designers/privileges/PrivilegeDesignModels.h"
#include "support/RunEventsUntil.h"

#include <QStringList>

// The node's children read, as an expansion asks for them; yes once they came.
inline bool ReadTreeChildren(PrivilegeObjectTreeModel *tree, const QModelIndex &node)
{
    if (tree->canFetchMore(node))
        tree->fetchMore(node);
    return RunEventsUntil([&] { return !tree->isReading(); }, 30000);
}

// The index of the path's last node, every node before it expanded; invalid when one is missing.
inline QModelIndex ReadTreePath(PrivilegeObjectTreeModel *tree, const QStringList &names)
{
    QModelIndex at;
    for (const QString &name : names) {
        if (at.isValid() && !ReadTreeChildren(tree, at))
            return {};
        QModelIndex found;
        for (int row = 0; row < tree->rowCount(at) && !found.isValid(); ++row)
            if (tree->index(row, 0, at).data().toString() == name)
                found = tree->index(row, 0, at);
        if (!found.isValid())
            return {};
        at = found;
    }
    return at;
}
