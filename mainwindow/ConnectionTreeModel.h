#pragma once

// The connection tree as an item model over the data source's rows. Children are listed once per
// row, when first asked, and kept until the row (or the whole tree) is reloaded, so counts never
// change between the model's signals.

#include <QAbstractItemModel>
#include <memory>
#include <vector>

class ConnectionTreeDataSource;
class QTreeView;
struct ConnectionTreeItem;

class ConnectionTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ConnectionTreeModel(ConnectionTreeDataSource &dataSource, QObject *parent = nullptr);
    ~ConnectionTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    ConnectionTreeItem itemForIndex(const QModelIndex &index) const;
    // The index of a row already listed, or an invalid index.
    QModelIndex indexForItem(const ConnectionTreeItem &item) const;

    // Lists the row's children again (null: the whole tree) with the matching signals; expanded
    // rows of the view are expanded again from the rows' own flags.
    void reloadItem(const ConnectionTreeItem *item);
    void setView(QTreeView *view);
    // Every persistent index the views hold names a row that is listed now (none names a freed one).
    bool persistentIndexesAreLive() const;

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    void ensureListed(Node *node) const;
    Node *findListed(Node *from, const ConnectionTreeItem &item) const;
    void restoreExpansion(const QModelIndex &parent);
    void restoreExpansionBelow(const QModelIndex &parent);

    ConnectionTreeDataSource &m_dataSource;
    std::unique_ptr<Node> m_root;
    QTreeView *m_view = nullptr;
    bool m_restoring = false;
};

// The role that carries a row's cell tag (the type id of object-group and object rows).
constexpr int ConnectionTreeTagRole = Qt::UserRole + 1;
// The role that carries the end of a row's text drawn light grey (a shared project's owner).
constexpr int ConnectionTreeGreySuffixRole = Qt::UserRole + 2;
