#include "MainWindowUnderTest.h"

#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/OpenActions.h"
#include "mainwindow/objectlist/ObjectListModel.h"

MainWindowUnderTest::MainWindowUnderTest() : m_main(std::make_unique<KorvaneMain>()) {}
MainWindowUnderTest::~MainWindowUnderTest() = default;

QString MainWindowUnderTest::applicationName()
{
    return KorvaneMain::applicationName();
}
void MainWindowUnderTest::awakeFromNib()
{
    m_main->awakeFromNib();
}
MainWindowServices &MainWindowUnderTest::services() const
{
    return m_main->services();
}
QObject *MainWindowUnderTest::controllerObject() const
{
    return m_main->controllerObject();
}

QWidget *MainWindowUnderTest::window() const
{
    return m_main->window();
}
KorvaneMainWindow *MainWindowUnderTest::mainWindow() const
{
    return m_main->mainWindow();
}
MainMenuBar *MainWindowUnderTest::mainMenuBar() const
{
    return m_main->mainMenuBar();
}
QMenu *MainWindowUnderTest::defaultEditMenu() const
{
    return m_main->defaultEditMenu();
}
KorvaneMainResources *MainWindowUnderTest::resources() const
{
    return m_main->resources();
}
KorvaneMainTabViewItem *MainWindowUnderTest::mainTab() const
{
    return m_main->mainTab();
}
TabControlView *MainWindowUnderTest::mainTabControlView() const
{
    return m_main->mainTabControlView();
}
ConnectionInformationView *MainWindowUnderTest::connectionInformationPane() const
{
    return m_main->connectionInformationPane();
}

InformationView *MainWindowUnderTest::objectInformationView() const
{
    return m_main->objectInformationView();
}
QString MainWindowUnderTest::statusString() const
{
    return m_main->statusString();
}
void MainWindowUnderTest::setStatusString(const QString &status)
{
    m_main->setStatusString(status);
}
QMetaObject::Connection MainWindowUnderTest::onStatusStringChanged(const std::function<void()> &changed)
{
    return QObject::connect(m_main.get(), &KorvaneMain::statusStringChanged, m_main.get(), changed);
}
void MainWindowUnderTest::showAboutBox(QObject *sender)
{
    m_main->showAboutBox(sender);
}
void MainWindowUnderTest::Preferences(QObject *sender)
{
    m_main->Preferences(sender);
}
void MainWindowUnderTest::terminate()
{
    m_main->terminate();
}

ConnectionOutlineView *MainWindowUnderTest::connectionTree() const
{
    return m_main->connectionTree();
}
QAbstractItemModel *MainWindowUnderTest::connectionTreeModel() const
{
    return m_main->connectionTreeModel();
}
TAdmObjectPtr MainWindowUnderTest::treeObjectAt(const QModelIndex &index) const
{
    return m_main->connectionTreeModel()->itemForIndex(index).object;
}
bool MainWindowUnderTest::treeIndexesAreLive() const
{
    return m_main->connectionTreeModel()->persistentIndexesAreLive();
}
QList<TAdmProjectPtr> &MainWindowUnderTest::treeCloudProjects() const
{
    return m_main->treeDataSource().m_cloudProjects;
}
ConnectionTreeDataSource &MainWindowUnderTest::treeDataSource() const
{
    return m_main->treeDataSource();
}
ConnectionTreeDragDrop *MainWindowUnderTest::dragAndDrop() const
{
    return m_main->dragAndDrop();
}
QModelIndex MainWindowUnderTest::treeIndexOf(const ConnectionTreeItem &item) const
{
    return m_main->treeIndexOf(item);
}
QModelIndex MainWindowUnderTest::treeIndexOf(const TAdmObjectPtr &object) const
{
    return m_main->treeIndexOf(ConnectionTreeItem::forObject(object));
}
void MainWindowUnderTest::didSelectConnectionTree()
{
    m_main->didSelectConnectionTree();
}
void MainWindowUnderTest::OnDoubleClickConnectionTree()
{
    m_main->OnDoubleClickConnectionTree();
}
void MainWindowUnderTest::selectServerWithName(const QString &name, const QString &projectUUID)
{
    m_main->selection().selectServerWithName(name, projectUUID);
}
void MainWindowUnderTest::OpenConnection(TAdmServer *server)
{
    m_main->OpenConnection(server);
}
void MainWindowUnderTest::CloseConnection(TAdmServer *server)
{
    m_main->CloseConnection(server);
}
void MainWindowUnderTest::reloadConnectionTreeItem(const ConnectionTreeItem *item)
{
    m_main->reloadConnectionTreeItem(item);
}
TAdmServerPtr MainWindowUnderTest::FindServer(const QString &name) const
{
    return m_main->selection().FindServer(name);
}
TAdmServerPtr MainWindowUnderTest::FindServer(const QString &name, int serverType) const
{
    return m_main->selection().FindServer(name, serverType);
}
int MainWindowUnderTest::largestServerOrder() const
{
    return m_main->selection().largestServerOrder();
}
int MainWindowUnderTest::NewConnection()
{
    return MainActions::NewConnection(*m_main);
}
int MainWindowUnderTest::importConnectionsFromFile(const QString &path, bool forCloud)
{
    return MainActions::importConnectionsFromFile(*m_main, path, forCloud);
}

int MainWindowUnderTest::realConnectionProperties(const TAdmServerPtr &server, bool duplicateServer,
                                                  bool newServer)
{
    return MainActions::realConnectionProperties(*m_main, server, duplicateServer, newServer);
}

ColorOutlineView *MainWindowUnderTest::majoroutlineview() const
{
    return m_main->majoroutlineview();
}
QAbstractItemModel *MainWindowUnderTest::objectListModel() const
{
    return m_main->objectListModel();
}
TAdmObjectPtr MainWindowUnderTest::listedObjectAt(int row) const
{
    return m_main->objectListModel()->objectAt(row);
}
int MainWindowUnderTest::listedColumnOf(const QString &identifier) const
{
    return m_main->objectListModel()->columnOf(identifier);
}
void MainWindowUnderTest::setSelectedType(int typeId)
{
    m_main->setSelectedType(typeId);
}
void MainWindowUnderTest::DoubleClickMajorView(ColorOutlineView *view)
{
    m_main->DoubleClickMajorView(view);
}
bool MainWindowUnderTest::KindButton(const QString &action, QObject *sender)
{
    return m_main->kindButtons().KindButton(action, sender);
}
bool MainWindowUnderTest::ListKind(int typeId, QObject *sender)
{
    return m_main->kindButtons().ListKind(typeId, sender);
}
void MainWindowUnderTest::ObjectRefreshSegmentedControlAction(QObject *sender)
{
    m_main->ObjectRefreshSegmentedControlAction(sender);
}

TAdmServerPtr MainWindowUnderTest::GetSelectedServer() const
{
    return m_main->GetSelectedServer();
}
TAdmObjectSpacePtr MainWindowUnderTest::GetSelectedDatabase(bool openOnly, bool promptOnError) const
{
    return m_main->GetSelectedDatabase(openOnly, promptOnError);
}
QList<TAdmObjectPtr> MainWindowUnderTest::GetSelectedRowObjects() const
{
    return m_main->GetSelectedRowObjects();
}
QList<std::shared_ptr<TAdmTable>> MainWindowUnderTest::GetSelectedTables() const
{
    return m_main->selection().GetSelectedTables();
}

bool MainWindowUnderTest::PerformNamedAction(const QString &action, QObject *sender)
{
    return m_main->PerformNamedAction(action, sender);
}
bool MainWindowUnderTest::PerformMajorAction(int tag, QObject *sender)
{
    return m_main->PerformMajorAction(tag, sender);
}
void MainWindowUnderTest::NewQuery(TabControlView *strip)
{
    m_main->NewQuery(strip);
}
bool MainWindowUnderTest::RefreshKind(const QString &action)
{
    return m_main->RefreshKind(action);
}
void MainWindowUnderTest::RefreshTable(QObject *sender)
{
    m_main->RefreshTable(sender);
}
void MainWindowUnderTest::RefreshByEntityId(int typeId)
{
    m_main->refresh().RefreshByEntityId(typeId);
}
void MainWindowUnderTest::DesignQuery(QObject *sender, const std::shared_ptr<TAdmQuery> &query)
{
    OpenActions::DesignQuery(*m_main, sender, query);
}
void MainWindowUnderTest::DesignView(QObject *sender, const std::shared_ptr<TAdmView> &view)
{
    OpenActions::DesignView(*m_main, sender, view);
}
void MainWindowUnderTest::NewView(QObject *sender)
{
    OpenActions::NewView(*m_main, sender);
}
void MainWindowUnderTest::ExportWizard(QObject *sender)
{
    OpenActions::ExportWizard(*m_main, sender);
}
void MainWindowUnderTest::ImportWizard(QObject *sender, const std::shared_ptr<TAdmProfile> &profile)
{
    OpenActions::ImportWizard(*m_main, sender, profile);
}
bool MainWindowUnderTest::openFile(const QString &path)
{
    return m_main->openFile(path);
}
void MainWindowUnderTest::openHandedFiles(const QStringList &files)
{
    m_main->openHandedFiles(files);
}
void MainWindowUnderTest::OpenQueryLog(QObject *sender)
{
    MainActions::OpenQueryLog(*m_main, sender);
}
