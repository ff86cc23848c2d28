// Check-box states of the export outline and its filter; rules over nodes, no widget.

#include "connection/ExportConnections.h"

void ExportConnections::setChildrenSelectedState(ConnectionNode &node)
{
    for (const ConnectionNodePtr &child : std::as_const(node.nodeChildren)) {
        child->nodeSelectedState = node.nodeSelectedState;
        setChildrenSelectedState(*child);
    }
}

void ExportConnections::setParentSelectedState(ConnectionNode &node)
{
    ConnectionNode *parent = node.parent;
    if (!parent)
        return;
    if (node.nodeSelectedState == -1) {
        parent->nodeSelectedState = -1;
    } else {
        bool anyOff = false, anyOn = false, anyMixed = false;
        for (const ConnectionNodePtr &child : std::as_const(parent->nodeChildren)) {
            anyMixed = anyMixed || child->nodeSelectedState == -1;
            anyOff = anyOff || child->nodeSelectedState == 0;
            anyOn = anyOn || child->nodeSelectedState == 1;
        }
        parent->nodeSelectedState = anyMixed || (anyOff && anyOn) ? -1 : anyOn ? 1 : 0;
    }
    setParentSelectedState(*parent);
}

void ExportConnections::clickNode(ConnectionNode &node)
{
    node.nodeSelectedState = node.nodeSelectedState == 1 ? 0 : 1;
    setChildrenSelectedState(node);
    setParentSelectedState(node);
}

void ExportConnections::filterWithString(ConnectionNode &node, const QString &text)
{
    if (!node.hasChildrenList())
        return;
    for (const ConnectionNodePtr &child : std::as_const(node.nodeChildren))
        filterWithString(*child, text);
    node.nodeFilteredChildren.clear();
    if (text.isEmpty())
        return;
    for (const ConnectionNodePtr &child : std::as_const(node.nodeChildren)) {
        if (child->nodeName.contains(text, Qt::CaseSensitive) || !child->nodeFilteredChildren.isEmpty())
            node.nodeFilteredChildren.append(child);
    }
}

bool ExportConnections::filterNodes(const ConnectionNodeList &nodes, const QString &text,
                                    ConnectionNodeList *filtered)
{
    filtered->clear();
    const bool active = !text.isEmpty();
    for (const ConnectionNodePtr &node : nodes) {
        filterWithString(*node, active ? text : QString());
        if (!active)
            continue;
        const bool nameMatches = node->nodeName.contains(text, Qt::CaseSensitive);
        if (node->nodeType == ConnectionNode::Server) {
            if (nameMatches)
                filtered->append(node);
        } else if (!node->nodeFilteredChildren.isEmpty() ||
                   (node->nodeType != ConnectionNode::Group && nameMatches)) {
            filtered->append(node);
        }
    }
    return active;
}

TAdmServerList ExportConnections::getAllSelectedConnections(const ConnectionNodeList &nodes)
{
    TAdmServerList result;
    for (const ConnectionNodePtr &node : nodes) {
        if (node->hasChildrenList())
            result += getAllSelectedConnections(node->nodeChildren);
        if (node->nodeType == ConnectionNode::Server && node->nodeSelectedState == 1 && node->nodeServer)
            result.append(node->nodeServer);
    }
    return result;
}
