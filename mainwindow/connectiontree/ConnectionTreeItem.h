#pragma once

// One row of the connection tree, in a header of its own: the model, the selection and the tests
// name rows without the data source that lists them.

#include <QString>
#include <memory>

class ConnectionTreeNode;
class OtherSchemasGroup;
class TAdmObject;

// One row of the tree. Rows are the model's objects (or the tree's own nodes), never copies.
struct ConnectionTreeItem
{
    enum Kind { None, Heading, Project, Server, Schema, OtherSchemas, Node, Object };
    Kind kind = None;
    QString heading;
    std::shared_ptr<TAdmObject> object; // project, connection, schema or listed object
    OtherSchemasGroup *group = nullptr;
    std::shared_ptr<ConnectionTreeNode> node;

    static ConnectionTreeItem forObject(const std::shared_ptr<TAdmObject> &object);
    const void *identity() const;
    bool isValid() const { return kind != None; }
    bool operator==(const ConnectionTreeItem &other) const
    {
        return kind == other.kind && identity() == other.identity() && heading == other.heading;
    }
};
