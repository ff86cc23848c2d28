#include "connection/ExportConnections.h"

#include "app/CloudCenter.h"
#include "connection/Connection.h"
#include "connection/ConnectionImages.h"
#include "connection/XMLConnectionManager.h"
#include "mainwindow/MainWindowServices.h"
#include "model/ExtensionSavePanel.h"
#include "model/TAdmFileNames.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/StandardPaths.h"
#include "ui/controls/CustomViewWithSearchField.h"
#include "ui/controls/TableCells.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

// --- ConnectionNode ---

namespace {

ConnectionNodePtr newNode(int type, const QString &name)
{
    auto node = std::make_shared<ConnectionNode>();
    node->nodeType = type;
    node->nodeName = name;
    return node;
}

void sortByName(ConnectionNodeList &nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const ConnectionNodePtr &a, const ConnectionNodePtr &b) {
        return QString::compare(a->nodeName, b->nodeName, Qt::CaseSensitive) < 0;
    });
}

bool signedIn()
{
    CloudCenter *center = SharedCloudCenter();
    return center && center->isLogin();
}

} // namespace

ConnectionNodePtr ConnectionNode::GroupNodeWithName(const QString &name)
{
    return newNode(Group, name);
}

ConnectionNodePtr ConnectionNode::ProjectNodeWithProject(const TAdmProject &project)
{
    ConnectionNodePtr node = newNode(Project, project.name());
    node->nodeProjectUUID = project.qcxProjectUUID();
    return node;
}

ConnectionNodePtr ConnectionNode::ServerNodeWithServer(const TAdmServerPtr &server)
{
    ConnectionNodePtr node = newNode(Server, server->name());
    node->nodeServer = server;
    return node;
}

ConnectionNodePtr ConnectionNode::CategoryNodeWithName(const QString &name)
{
    return newNode(Category, name);
}

void ConnectionNode::addChild(const ConnectionNodePtr &child)
{
    child->parent = this;
    nodeChildren.append(child);
}

// --- ConnectionNodeModel ---

ConnectionNodeModel::ConnectionNodeModel(const ConnectionNodeList *nodeList,
                                         const ConnectionNodeList *filteredNodeList, const bool *useFilter,
                                         QObject *parent)
    : QAbstractItemModel(parent), m_nodeList(nodeList), m_filteredNodeList(filteredNodeList),
      m_useFilter(useFilter)
{
}

void ConnectionNodeModel::reload()
{
    beginResetModel();
    endResetModel();
}

const ConnectionNodeList &ConnectionNodeModel::childrenOf(const ConnectionNode *node) const
{
    if (!node)
        return *m_useFilter ? *m_filteredNodeList : *m_nodeList;
    return *m_useFilter ? node->nodeFilteredChildren : node->nodeChildren;
}

ConnectionNode *ConnectionNodeModel::nodeOfIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<ConnectionNode *>(index.internalPointer()) : nullptr;
}

QModelIndex ConnectionNodeModel::indexOfNode(const ConnectionNode *node) const
{
    if (!node)
        return {};
    const QModelIndex parentIndex = node->parent ? indexOfNode(node->parent) : QModelIndex();
    if (node->parent && !parentIndex.isValid())
        return {};
    const ConnectionNodeList &siblings = childrenOf(node->parent);
    for (int row = 0; row < siblings.size(); ++row)
        if (siblings[row].get() == node)
            return createIndex(row, 0, const_cast<ConnectionNode *>(node));
    return {};
}

QModelIndex ConnectionNodeModel::index(int row, int column, const QModelIndex &parent) const
{
    const ConnectionNodeList &children = childrenOf(nodeOfIndex(parent));
    if (column != 0 || row < 0 || row >= children.size())
        return {};
    return createIndex(row, 0, children[row].get());
}

QModelIndex ConnectionNodeModel::parent(const QModelIndex &child) const
{
    const ConnectionNode *node = nodeOfIndex(child);
    return node && node->parent ? indexOfNode(node->parent) : QModelIndex();
}

int ConnectionNodeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const ConnectionNode *node = nodeOfIndex(parent);
    if (node && !node->hasChildrenList())
        return 0;
    return childrenOf(node).size();
}

int ConnectionNodeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ConnectionNodeModel::hasChildren(const QModelIndex &parent) const
{
    const ConnectionNode *node = nodeOfIndex(parent);
    return node ? node->hasChildrenList() && rowCount(parent) > 0 : rowCount(parent) > 0;
}

QVariant ConnectionNodeModel::data(const QModelIndex &index, int role) const
{
    const ConnectionNode *node = nodeOfIndex(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return node->nodeName;
    case Qt::DecorationRole:
        return m_image ? QVariant(m_image(*node)) : QVariant();
    case Qt::CheckStateRole:
        return node->nodeSelectedState == 1    ? Qt::Checked
               : node->nodeSelectedState == -1 ? Qt::PartiallyChecked
                                               : Qt::Unchecked;
    case Qt::UserRole:
        return node->nodeSelectedState;
    default:
        return {};
    }
}

bool ConnectionNodeModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    ConnectionNode *node = nodeOfIndex(index);
    if (!node || role != Qt::CheckStateRole || !m_click)
        return false;
    m_click(*node);
    return true;
}

Qt::ItemFlags ConnectionNodeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// --- ExportConnections ---

ExportConnections::ExportConnections(MainWindowServices *main, QWidget *parent)
    : KRVModalWindowController(parent), korvanemain(main)
{
    setObjectName(QStringLiteral("ExportConnections"));
    setWindowTitle(Localized(QStringLiteral("exportconnections")).remove(QStringLiteral("...")));
    resize(420, 460);
    serverCustomView = new CustomViewWithSearchField(this);
    serverCustomView->setUsingTableView(false);
    serverOutlineView = serverCustomView->outlineView();
    serverSearchField = serverCustomView->searchField();
    auto *selectAll = new QPushButton(Localized(QStringLiteral("selectall")), this);
    auto *deselectAll = new QPushButton(Localized(QStringLiteral("deselectall")), this);
    auto *closeButton = new QPushButton(Localized(QStringLiteral("close")), this);
    btnOK = new QPushButton(Localized(QStringLiteral("ok")), this);
    selectAll->setObjectName(QStringLiteral("selectall"));
    deselectAll->setObjectName(QStringLiteral("deselectall"));
    closeButton->setObjectName(QStringLiteral("close"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(deselectAll);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    buttons->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(serverCustomView, 1);
    layout->addLayout(buttons);
    connect(selectAll, &QPushButton::clicked, this, &ExportConnections::SelectAllButton);
    connect(deselectAll, &QPushButton::clicked, this, &ExportConnections::DeSelectAllButton);
    connect(closeButton, &QPushButton::clicked, this, &ExportConnections::CloseButton);
    connect(btnOK, &QPushButton::clicked, this, &ExportConnections::OKButton);
    connect(serverSearchField, &QLineEdit::textChanged, this, &ExportConnections::controlTextDidChange);

    cloudImage = ConnectionImage(QStringLiteral("OV_KorvaneCloud"));
    localImage = ConnectionImage(QStringLiteral("OV_MyConnection"));
    projectImage = ConnectionImage(QStringLiteral("OV_Project"));
    sharedProjectImage = ConnectionImage(QStringLiteral("OV_Project_Collaborate"));
    connectionImage = ConnectionImage(QStringLiteral("OV_Connection_On"));
    m_model = new ConnectionNodeModel(&nodeList, &filteredNodeList, &useConnectionFilter, this);
    m_model->setImageOfNode([this](const ConnectionNode &node) { return imageOfNode(node); });
    m_model->setCheckClick([this](ConnectionNode &node) {
        clickNode(node);
        reloadOutline();
    });
    serverOutlineView->setModel(m_model);
    PrepareShow();
}

ExportConnections::~ExportConnections() = default;

void ExportConnections::PrepareShow()
{
    GetExConnectionList();
    DrawserverOutlineView();
    m_model->reload();
    scrollToFirstSelected();
}

void ExportConnections::DrawserverOutlineView()
{
    serverOutlineView->setItemDelegate(new ImageAndButtonCell(serverOutlineView));
}

QIcon ExportConnections::imageOfNode(const ConnectionNode &node) const
{
    switch (node.nodeType) {
    case ConnectionNode::Server:
        return connectionImage;
    case ConnectionNode::Project: {
        const TAdmProjectPtr project = korvanemain ? korvanemain->findProject(node.nodeProjectUUID) : nullptr;
        return project && project->qcxProjectMembersCount() >= 2 ? sharedProjectImage : projectImage;
    }
    case ConnectionNode::Group:
        return node.nodeName == Localized(QStringLiteral("korvanecloud")) ? cloudImage : localImage;
    default:
        return QIcon();
    }
}

void ExportConnections::GetExConnectionList()
{
    nodeList.clear();
    filteredNodeList.clear();
    const TAdmServerList servers = TAdmServer::servers();
    ConnectionNodePtr cloudGroup, localGroup;
    QHash<QString, ConnectionNodePtr> projectNodes;
    if (signedIn()) {
        cloudGroup = ConnectionNode::GroupNodeWithName(Localized(QStringLiteral("korvanecloud")));
        localGroup = ConnectionNode::GroupNodeWithName(Localized(QStringLiteral("myconnections")));
        nodeList << cloudGroup << localGroup;
        QList<TAdmProjectPtr> &projects = TAdmProject::projects();
        SortProjects(projects);
        for (const TAdmProjectPtr &project : std::as_const(projects)) {
            if (!project)
                continue;
            ConnectionNodePtr node = ConnectionNode::ProjectNodeWithProject(*project);
            cloudGroup->addChild(node);
            projectNodes.insert(node->nodeProjectUUID, node);
        }
    }
    for (const TAdmServerPtr &server : servers) {
        ConnectionNodePtr node = ConnectionNode::ServerNodeWithServer(server);
        // A cloud connection whose project is not known stays exportable among the local ones.
        const ConnectionNodePtr project =
            server->qcxUUID().isEmpty() ? nullptr : projectNodes.value(server->qcxProjectUUID());
        if (project)
            project->addChild(node);
        else if (localGroup)
            localGroup->addChild(node);
        else
            nodeList.append(node);
    }
    for (const ConnectionNodePtr &project : std::as_const(projectNodes))
        sortByName(project->nodeChildren);
    sortByName(localGroup ? localGroup->nodeChildren : nodeList);
    preselect(cloudGroup, localGroup, projectNodes);
}

void ExportConnections::preselect(const ConnectionNodePtr &cloudGroup, const ConnectionNodePtr &localGroup,
                                  const QHash<QString, ConnectionNodePtr> &projectNodes)
{
    if (!korvanemain)
        return;
    const auto oneOrMixed = [](const ConnectionNode &node) { return node.nodeChildren.size() == 1 ? 1 : -1; };
    if (const TAdmServerPtr selected = korvanemain->GetSelectedServer()) {
        if (!selected->qcxUUID().isEmpty() && !projectNodes.isEmpty()) {
            const ConnectionNodePtr project = projectNodes.value(selected->qcxProjectUUID());
            if (!project)
                return;
            for (const ConnectionNodePtr &child : std::as_const(project->nodeChildren)) {
                if (child->nodeName != selected->name())
                    continue;
                child->nodeSelectedState = 1;
                project->nodeSelectedState = oneOrMixed(*project);
                cloudGroup->nodeSelectedState =
                    project->nodeSelectedState == 1 && cloudGroup->nodeChildren.size() == 1 ? 1 : -1;
                return;
            }
            return;
        }
        const ConnectionNodeList &local = localGroup ? localGroup->nodeChildren : nodeList;
        for (const ConnectionNodePtr &node : local) {
            if (node->nodeName != selected->name())
                continue;
            node->nodeSelectedState = 1;
            if (localGroup)
                localGroup->nodeSelectedState = oneOrMixed(*localGroup);
            return;
        }
        return;
    }
    const TAdmProjectPtr project = korvanemain->GetSelectedProject();
    if (!project || projectNodes.isEmpty())
        return;
    if (const ConnectionNodePtr node = projectNodes.value(project->qcxProjectUUID())) {
        node->nodeSelectedState = 1;
        setChildrenSelectedState(*node);
        cloudGroup->nodeSelectedState = oneOrMixed(*cloudGroup);
    }
}

void ExportConnections::scrollToFirstSelected()
{
    const auto firstOn = [](const ConnectionNodeList &nodes, bool exactlyOn) -> ConnectionNodePtr {
        for (const ConnectionNodePtr &node : nodes)
            if (exactlyOn ? node->nodeSelectedState == 1 : node->nodeSelectedState != 0)
                return node;
        return nullptr;
    };
    const ConnectionNodePtr top = firstOn(nodeList, false);
    if (!top)
        return;
    ConnectionNodePtr target;
    if (top->nodeType == ConnectionNode::Server) {
        target = top;
    } else if (top->nodeType == ConnectionNode::Group) {
        const ConnectionNodePtr child = firstOn(top->nodeChildren, false);
        if (child && child->nodeType == ConnectionNode::Server) {
            serverOutlineView->expand(m_model->indexOfNode(top.get()));
            target = child;
        } else if (child && child->nodeType == ConnectionNode::Project) {
            target = firstOn(child->nodeChildren, true);
            if (target) {
                serverOutlineView->expand(m_model->indexOfNode(top.get()));
                serverOutlineView->expand(m_model->indexOfNode(child.get()));
            }
        }
    }
    if (target)
        serverOutlineView->scrollTo(m_model->indexOfNode(target.get()));
}

void ExportConnections::reloadOutline()
{
    // Only states changed: every row repaints, and the rows stay expanded as they were.
    std::function<void(const QModelIndex &)> refresh = [&](const QModelIndex &parent) {
        const int rows = m_model->rowCount(parent);
        if (rows == 0)
            return;
        emit m_model->dataChanged(m_model->index(0, 0, parent), m_model->index(rows - 1, 0, parent),
                                  {Qt::CheckStateRole, Qt::UserRole});
        for (int row = 0; row < rows; ++row)
            refresh(m_model->index(row, 0, parent));
    };
    refresh(QModelIndex());
}

void ExportConnections::controlTextDidChange()
{
    const QString text = serverSearchField->text();
    const QModelIndex current = serverOutlineView->selectionModel()->currentIndex();
    const bool hadSelection = serverOutlineView->selectionModel()->isSelected(current);
    const ConnectionNode *remembered = hadSelection ? m_model->nodeOfIndex(current) : nullptr;
    useConnectionFilter = filterNodes(nodeList, text, &filteredNodeList);
    m_model->reload();
    if (useConnectionFilter)
        serverOutlineView->expandAll();
    const QModelIndex again = m_model->indexOfNode(remembered);
    if (again.isValid()) {
        serverOutlineView->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect);
        serverOutlineView->scrollTo(again);
    } else {
        serverOutlineView->clearSelection();
    }
}

void ExportConnections::SelectAllButton()
{
    for (const ConnectionNodePtr &node : std::as_const(nodeList)) {
        node->nodeSelectedState = 1;
        setChildrenSelectedState(*node);
    }
    reloadOutline();
}

void ExportConnections::DeSelectAllButton()
{
    for (const ConnectionNodePtr &node : std::as_const(nodeList)) {
        node->nodeSelectedState = 0;
        setChildrenSelectedState(*node);
    }
    reloadOutline();
}

void ExportConnections::OKButton()
{
    const TAdmServerList chosen = getAllSelectedConnections(nodeList);
    const auto alert = [this](const QString &name, const QString &detail) {
        std::unique_ptr<KRVScrollableAlert> box = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(), detail,
            this);
        box->setObjectName(name);
        MakeSheet(box.get());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box.release()->open();
    };
    if (chosen.isEmpty()) {
        alert(QStringLiteral("noconnectionsselected"), Localized(QStringLiteral("noconnectionsselected")));
        return;
    }
    connManager = std::make_unique<XMLConnectionManager>();
    for (const TAdmServerPtr &server : chosen)
        connManager->generateXML(*server);
    // A sheet on this window: the choice arrives as a signal, so nothing waits in a nested loop.
    // Only an exchange file is written: another extension typed gives way to its own.
    auto *panel = new ExtensionSavePanel(this, QStringLiteral("kcx"));
    panel->setObjectName(QStringLiteral("exportsavepanel"));
    // In the home folder, as the dump's panel, not the folder the program was started from.
    panel->setDirectory(UserHomeFolder());
    MakeSheet(panel);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &ExtensionSavePanel::pathChosen, this, [this, alert](const QString &path) {
        connManager->setPath(path);
        // A file that could not be written is said so; the window stays open for another place.
        if (!connManager->save()) {
            alert(QStringLiteral("exportfailed"), LocalizedFormat(QStringLiteral("exportfailed"), path));
            return;
        }
        close();
    });
    panel->open();
}

void ExportConnections::CloseButton()
{
    close();
}

void ExportConnections::closeEvent(QCloseEvent *event)
{
    setUserAction(0);
    KRVModalWindowController::closeEvent(event);
}
