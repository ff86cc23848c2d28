#pragma once

// A node of the privilege editor's add-dialog tree: a group, a schema or a grantable object. A
// node owns its children; the link back to the parent is weak.

#include "designers/privileges/PrivilegeObjectKinds.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TAdmObjectTreeNode;
using TAdmObjectTreeNodePtr = std::shared_ptr<TAdmObjectTreeNode>;

class TAdmObjectTreeNode
{
public:
    static TAdmObjectTreeNodePtr GetInstanceByContext() { return std::make_shared<TAdmObjectTreeNode>(); }

    char type() const { return m_type; }
    void setType(char type) { m_type = type; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool grantable() const { return m_grantable; }
    void setGrantable(bool grantable) { m_grantable = grantable; }
    // No children array until the node is expanded: nullopt, unlike an empty array.
    const std::optional<QList<TAdmObjectTreeNodePtr>> &children() const { return m_children; }
    void setChildren(const QList<TAdmObjectTreeNodePtr> &children) { m_children = children; }
    TAdmObjectTreeNodePtr parent() const { return m_parent.lock(); }
    void setParent(const TAdmObjectTreeNodePtr &parent) { m_parent = parent; }
    // Its children are being read.
    bool readingChildren() const { return m_readingChildren; }
    void setReadingChildren(bool reading) { m_readingChildren = reading; }

    QString processedSchemaName() const { return m_name; }
    // Only other servers' nodes keep routine names and parameters; this node keeps none.
    QString functionName() const { return {}; }
    QString functionParam() const { return {}; }

    // Type, name, flags and the same children; the copy has no parent.
    TAdmObjectTreeNodePtr copy() const;

private:
    char m_type = PrivilegeKind::Unknown;
    QString m_name = QStringLiteral("");
    bool m_selected = false;
    bool m_enabled = true;
    bool m_grantable = true;
    bool m_readingChildren = false;
    std::optional<QList<TAdmObjectTreeNodePtr>> m_children;
    std::weak_ptr<TAdmObjectTreeNode> m_parent;
};
