#pragma once

// The item models of the privilege editor's tables and tree. They hold no state of their own: each
// asks the editor for its rows and hands edits back to it, so the rules stay in one place.

#include "designers/privileges/TAdmObjectTreeNode.h"

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QStringList>

class PrivilegeDesign;
class QHeaderView;

// A table column: its identifier (what the editor's answers are keyed by) and its header.
struct PrivilegeColumn
{
    QString identifier;
    QString header;
    bool checkBox = false; // a check-box cell; otherwise text or an image
    int width = 100;
};

// One of the editor's tables (the object-privilege page, the add dialog's privilege rows, the
// system-privilege page), by the editor's answers for that table.
class PrivilegeTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    PrivilegeTableModel(PrivilegeDesign *editor, QObject *parent);
    void setColumns(const QList<PrivilegeColumn> &columns);
    const QList<PrivilegeColumn> &columns() const { return m_columns; }
    QString identifierAt(int column) const { return m_columns.value(column).identifier; }
    // The rows changed: every row is read again.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    PrivilegeDesign *m_editor;
    QList<PrivilegeColumn> m_columns;
};

// The add dialog's object tree: a node's children are read the first time the view asks for more
// (fetchMore), as the editor's job, and come in as inserted rows; a check box per grantable node.
class PrivilegeObjectTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    PrivilegeObjectTreeModel(PrivilegeDesign *editor, QObject *parent);
    TAdmObjectTreeNode *nodeAt(const QModelIndex &index) const;
    // The index of a node's child by name path ("schemas", "SCOTT", "tables", "EMP") among the rows
    // read so far; invalid when there is none.
    QModelIndex indexOfPath(const QStringList &names) const;
    // Some node's children are being read.
    bool isReading() const { return m_reading > 0; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    const QList<TAdmObjectTreeNodePtr> *childrenOf(TAdmObjectTreeNode *node) const;
    QModelIndex indexOfNode(const TAdmObjectTreeNode *node) const;
    PrivilegeDesign *m_editor;
    int m_reading = 0;
};
