#pragma once

// The export window: an outline of the local connections and of the cloud projects with their
// connections, each with a check box, narrowed by a search field; OK writes the ticked connections
// to a connection exchange file.
//
// Files: ExportConnections.cpp (the window and its outline model),
// ExportConnections+ConnectionNodeFunctions.cpp (check-box propagation and filtering, no widget).

#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "ui/dialogs/KRVModalWindowController.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>

class CustomViewWithSearchField;
class MainWindowServices;
class QLineEdit;
class QPushButton;
class QTreeView;
class XMLConnectionManager;

class ConnectionNode;
using ConnectionNodePtr = std::shared_ptr<ConnectionNode>;
using ConnectionNodeList = QList<ConnectionNodePtr>;

// One row of the export outline.
class ConnectionNode
{
public:
    enum Type { Group = -1, Server = 0, Project = 1, Category = 2 };

    static ConnectionNodePtr GroupNodeWithName(const QString &name);
    static ConnectionNodePtr ProjectNodeWithProject(const TAdmProject &project);
    static ConnectionNodePtr ServerNodeWithServer(const TAdmServerPtr &server);
    static ConnectionNodePtr CategoryNodeWithName(const QString &name);

    // Appends a child and makes this node its parent.
    void addChild(const ConnectionNodePtr &child);
    bool hasChildrenList() const { return nodeType != Server; }

    int nodeType = Group;
    QString nodeName;
    ConnectionNodeList nodeChildren;
    ConnectionNodeList nodeFilteredChildren;
    int nodeSelectedState = 0; // 0 off, 1 on, -1 mixed
    QString nodeProjectUUID;
    TAdmServerPtr nodeServer;
    ConnectionNode *parent = nullptr;
};

// The outline's data source: the filtered lists while a filter is active, else the full ones.
class ConnectionNodeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using ImageOfNode = std::function<QIcon(const ConnectionNode &)>;
    // A click on a check box; the owner changes the states and then calls reload.
    using CheckClick = std::function<void(ConnectionNode &)>;

    ConnectionNodeModel(const ConnectionNodeList *nodeList, const ConnectionNodeList *filteredNodeList,
                        const bool *useFilter, QObject *parent = nullptr);
    void setImageOfNode(ImageOfNode image) { m_image = std::move(image); }
    void setCheckClick(CheckClick click) { m_click = std::move(click); }
    void reload();

    ConnectionNode *nodeOfIndex(const QModelIndex &index) const;
    // The index of a node that has a row in the current lists, else invalid.
    QModelIndex indexOfNode(const ConnectionNode *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const ConnectionNodeList &childrenOf(const ConnectionNode *node) const;

    const ConnectionNodeList *m_nodeList;
    const ConnectionNodeList *m_filteredNodeList;
    const bool *m_useFilter;
    ImageOfNode m_image;
    CheckClick m_click;
};

class ExportConnections : public KRVModalWindowController
{
    Q_OBJECT
public:
    // The window as the main window's command makes it; korvanemain gives connections and selection.
    explicit ExportConnections(MainWindowServices *korvanemain, QWidget *parent = nullptr);
    ~ExportConnections() override;

    void PrepareShow();
    void GetExConnectionList();
    void DrawserverOutlineView();
    void controlTextDidChange();
    void SelectAllButton();
    void DeSelectAllButton();
    void OKButton();
    void CloseButton();

    // Check-box propagation and filtering (ExportConnections+ConnectionNodeFunctions.cpp).
    static void setChildrenSelectedState(ConnectionNode &node);
    static void setParentSelectedState(ConnectionNode &node);
    // A click on the node's box: on becomes off, anything else on; then down and up.
    static void clickNode(ConnectionNode &node);
    static void filterWithString(ConnectionNode &node, const QString &text);
    // Filters the top level into filtered; YES when the text makes the filter active.
    static bool filterNodes(const ConnectionNodeList &nodes, const QString &text,
                            ConnectionNodeList *filtered);
    static TAdmServerList getAllSelectedConnections(const ConnectionNodeList &nodes);

    const ConnectionNodeList &nodes() const { return nodeList; }
    ConnectionNodeModel *outlineModel() const { return m_model; }
    QTreeView *outlineView() const { return serverOutlineView; }
    QLineEdit *searchField() const { return serverSearchField; }
    XMLConnectionManager *manager() const { return connManager.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QIcon imageOfNode(const ConnectionNode &node) const;
    void preselect(const ConnectionNodePtr &cloudGroup, const ConnectionNodePtr &localGroup,
                   const QHash<QString, ConnectionNodePtr> &projectNodes);
    void scrollToFirstSelected();
    void reloadOutline();

    MainWindowServices *korvanemain;
    CustomViewWithSearchField *serverCustomView = nullptr;
    QTreeView *serverOutlineView = nullptr;
    QLineEdit *serverSearchField = nullptr;
    QPushButton *btnOK = nullptr;
    ConnectionNodeModel *m_model = nullptr;
    ConnectionNodeList nodeList;
    ConnectionNodeList filteredNodeList;
    bool useConnectionFilter = false;
    QIcon cloudImage, localImage, projectImage, sharedProjectImage, connectionImage;
    std::unique_ptr<XMLConnectionManager> connManager;
};
