/*
 * Leads the user from a connection to its objects to the import. goToStep is the gate between the
 * pages and, on the way into the objects step, connects a copy of the chosen connection and loads
 * its tree. import() takes a snapshot of tree and copy into a Job for the worker; the Job's calls
 * come back through the run's ticket and end in importFinished or importCancelled. The stop flag
 * is shared between the threads, while widgets and the wizard's other state are changed on the
 * main thread. The copy may be closed only when no worker reads it, which the closing code takes
 * care of.
 */
#include "tools/DMImportWizard.h"

#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/CommonWindows.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/ConnectionFailureSheet.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "tools/DMModelDesign.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// The steps: the connection, the objects, the import.
constexpr const char *kStepTitleKeys[] = {"dmstepconnection", "dmstepobjects", "dmstepimport"};
// A page index, counted from 0; the step cells' ids are one higher.
constexpr int kObjectsStep = 1;

} // namespace

// What the worker sees of the wizard: fixed when the import starts, its calls carried to the main
// thread. The wizard waits for the worker before it goes, and Qt drops calls posted to a wizard
// that is gone.
class DMImportWizard::Job : public DMImportJob
{
public:
    // Runs on the main thread, in import(). The values are copied so that the worker need not read
    // the wizard's fields; the list of top nodes is a copy too, but the nodes are shared with the
    // tree. Without a connected copy the connection is null.
    explicit Job(DMImportWizard *wizard)
        : m_wizard(wizard), m_topNodes(wizard->m_objectTree->topNodes()),
          m_connection(wizard->m_selectedServer ? wizard->m_selectedServer->sqlConnection() : nullptr),
          m_design(wizard->m_modelDesign), m_serverType(wizard->selectedServerType()),
          m_serverVersion(wizard->selectedServerVersion()), m_serverEdition(wizard->selectedServerEdition())
    {
    }
    QList<ObjectTreeNodePtr> topNodes() const override { return m_topNodes; }
    std::shared_ptr<SQLConnectionBase> connection() const override { return m_connection; }
    std::shared_ptr<DMModelDesign> modelDesign() const override { return m_design; }
    int selectedServerType() const override { return m_serverType; }
    int selectedServerVersion() const override { return m_serverVersion; }
    bool selectedServerEdition() const override { return m_serverEdition; }
    // The one value read live from the wizard; it is atomic, so the worker sees a stop set on the
    // main thread.
    bool shouldStop() const override { return m_wizard->m_shouldStopImporting.load(); }
    // The run's ticket, set on the run's thread before the worker reads anything.
    void setTicket(const TaskTicket &ticket) { m_ticket.emplace(ticket); }

    void setModelDesign(std::shared_ptr<DMModelDesign> design) override
    {
        // Kept on the job at once, so modelDesign() answers it to the worker before the wizard has
        // handled the posted call.
        m_design = design;
        // A wizard opened on an existing design keeps that one; only a new import takes the
        // worker's design.
        post([design](DMImportWizard &w) {
            if (!w.m_importToExistingModel)
                w.m_modelDesign = design;
        });
    }
    void setIsPhysicalModel(bool physical) override
    {
        post([physical](DMImportWizard &w) { w.setIsPhysicalModel(physical); });
    }
    void setProgressIndicatorValue(int value) override
    {
        post([value](DMImportWizard &w) { w.setProgressIndicatorValue(value); });
    }
    void setProgressIndicatorValueWithIncrement(int increment) override
    {
        post([increment](DMImportWizard &w) { w.setProgressIndicatorValueWithIncrement(increment); });
    }
    void importFinished() override
    {
        post([](DMImportWizard &w) { w.importFinished(); });
    }
    void importCancelled() override
    {
        post([](DMImportWizard &w) { w.importCancelled(); });
    }

private:
    // Every call from the worker to the wizard's widgets goes through here. The ticket must have
    // been set, as it is used without a check.
    void post(std::function<void(DMImportWizard &)> call)
    {
        DMImportWizard *wizard = m_wizard;
        // The call is captured by value, since it runs after post() has returned.
        m_ticket->toOwner([wizard, call] { call(*wizard); });
    }

    DMImportWizard *m_wizard;
    // Optional because the ticket exists only once the run has started, after the job was made.
    std::optional<TaskTicket> m_ticket;
    QList<ObjectTreeNodePtr> m_topNodes;
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::shared_ptr<DMModelDesign> m_design;
    int m_serverType;
    int m_serverVersion;
    bool m_serverEdition;
};

// The flag tests the member, as the parameter is empty after the move. Members are initialised in
// the order of their declaration, so m_modelDesign has to be declared before the flag.
DMImportWizard::DMImportWizard(std::shared_ptr<DMModelDesign> design, QWidget *parent)
    : QDialog(parent), m_objectTree(new DMImportObjectTree(this)), m_modelDesign(std::move(design)),
      m_importToExistingModel(m_modelDesign != nullptr)
{
    // The sync handlers are queued, so none runs before the constructor is done and the widgets
    // exist.
    observeCloudSyncs();
    buildWindow();
    // Needs the picker made by buildWindow, and gives it its data source before the list is first
    // filled.
    setupConnectionTreeUI();
    reloadServerList();
    expandKorvaneCloudAndMyConnections();
}

DMImportWizard::~DMImportWizard()
{
    // The stop comes first, so that a long statement is broken off and the join does not wait for
    // its regular end.
    askWorkerToStop();
    m_run.stopAndJoin();
    NotificationCenter::defaultCenter().removeObservers(this);
    // The view lets go of the model before releaseCopy empties it.
    olv_ObjectTree->setModel(nullptr);
    // Only after the join: closing the copy earlier would take the connection from under the
    // worker.
    releaseCopy();
    // The picker is a child widget, deleted by the base class after this class's members are gone.
    // Without this it would still point to the destroyed m_connectionList.
    connectionListView->setDataSource(nullptr);
    connectionListView->setDelegate(nullptr);
}

void DMImportWizard::buildWindow()
{
    setObjectName(QStringLiteral("DMImportWizard"));
    setWindowTitle(Localized(QStringLiteral("importtomodel")));
    matrix_Steps = new QButtonGroup(this);
    auto *steps = new QVBoxLayout;
    // Tags run from 1, so a cell's tag is its page index plus one; goToStep and selectStep convert
    // between the two.
    for (int tag = 1; tag <= int(std::size(kStepTitleKeys)); ++tag) {
        auto *cell = new QPushButton(Localized(QString::fromLatin1(kStepTitleKeys[tag - 1])), this);
        cell->setObjectName(QStringLiteral("stepCell%1").arg(tag));
        cell->setCheckable(true);
        cell->setFlat(true);
        // The later cells stay disabled until goToStep has reached their step once.
        cell->setEnabled(tag == 1);
        matrix_Steps->addButton(cell, tag);
        steps->addWidget(cell);
    }
    matrix_Steps->button(1)->setChecked(true);
    steps->addStretch(1);

    // The pages are added in step order, since goToStep uses the step as the page index.
    tabview_Step = new QStackedWidget(this);
    connectionListView = new KRVConnectionListView(tabview_Step);
    connectionListView->setObjectName(QStringLiteral("connectionListView"));
    tabview_Step->addWidget(connectionListView);

    auto *objects = new QWidget(tabview_Step);
    txf_SelectTableHeader = new QLabel(Localized(QStringLiteral("dmselectobjects")), objects);
    olv_ObjectTree = new QTreeView(objects);
    olv_ObjectTree->setObjectName(QStringLiteral("olv_ObjectTree"));
    olv_ObjectTree->setHeaderHidden(true);
    olv_ObjectTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With equal heights the view need not measure each row, which counts with many tables.
    olv_ObjectTree->setUniformRowHeights(true);
    olv_ObjectTree->setModel(m_objectTree);
    btn_SelectAll = new QPushButton(Localized(QStringLiteral("selectall")), objects);
    btn_SelectAll->setObjectName(QStringLiteral("btn_SelectAll"));
    btn_UnselectAll = new QPushButton(Localized(QStringLiteral("deselectall")), objects);
    btn_UnselectAll->setObjectName(QStringLiteral("btn_UnselectAll"));
    auto *selection = new QHBoxLayout;
    selection->addWidget(btn_SelectAll);
    selection->addWidget(btn_UnselectAll);
    selection->addStretch(1);
    auto *objectsLayout = new QVBoxLayout(objects);
    objectsLayout->setContentsMargins(0, 0, 0, 0);
    objectsLayout->addWidget(txf_SelectTableHeader);
    objectsLayout->addWidget(olv_ObjectTree, 1);
    objectsLayout->addLayout(selection);
    tabview_Step->addWidget(objects);

    auto *importing = new QWidget(tabview_Step);
    txf_CurrentStep = new QLabel(importing);
    txf_CurrentStep->setObjectName(QStringLiteral("txf_CurrentStep"));
    // Plain text, here and below: a label would otherwise guess the format, and a name that looks
    // like markup would not be shown as it is.
    txf_CurrentStep->setTextFormat(Qt::PlainText);
    txf_ImportedCounts = new QLabel(importing);
    txf_ImportedCounts->setObjectName(QStringLiteral("txf_ImportedCounts"));
    txf_ImportedCounts->setTextFormat(Qt::PlainText);
    txf_ImportedCounts->setWordWrap(true); // the page keeps the wizard's width
    // What a finished import read, to look at: the tables and views with their columns and keys.
    olv_ImportedObjects = new QTreeWidget(importing);
    olv_ImportedObjects->setObjectName(QStringLiteral("olv_ImportedObjects"));
    olv_ImportedObjects->setHeaderHidden(true);
    olv_ImportedObjects->hide();
    pgi_ImportProgress = new QProgressBar(importing);
    pgi_ImportProgress->setObjectName(QStringLiteral("pgi_ImportProgress"));
    // The same maximum the worker works out its shares from.
    pgi_ImportProgress->setRange(0, kDMImportProgressMaximum);
    pgi_ImportProgress->setValue(0);
    pgi_ImportProgress->setTextVisible(false);
    auto *importLayout = new QVBoxLayout(importing);
    importLayout->addStretch(1);
    importLayout->addWidget(txf_CurrentStep);
    importLayout->addWidget(pgi_ImportProgress);
    importLayout->addWidget(txf_ImportedCounts);
    importLayout->addWidget(olv_ImportedObjects, 4);
    importLayout->addStretch(1);
    tabview_Step->addWidget(importing);

    btn_Help = new QPushButton(Localized(QStringLiteral("help")), this);
    btn_Help->setObjectName(QStringLiteral("btn_Help"));
    // Keeps Enter from opening the help in place of pressing Continue.
    btn_Help->setAutoDefault(false);
    btn_Back = new QPushButton(Localized(QStringLiteral("back")), this);
    btn_Back->setObjectName(QStringLiteral("btn_Back"));
    btn_Back->setEnabled(false);
    btn_Continue = new QPushButton(Localized(QStringLiteral("continue")), this);
    btn_Continue->setObjectName(QStringLiteral("btn_Continue"));
    // Stays off until a connection is selected in the picker.
    btn_Continue->setEnabled(false);
    btn_Continue->setDefault(true);
    btn_Cancel = new QPushButton(Localized(QStringLiteral("cancel")), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_Help);
    buttons->addStretch(1);
    buttons->addWidget(btn_Back);
    buttons->addWidget(btn_Continue);
    buttons->addWidget(btn_Cancel);

    auto *body = new QHBoxLayout;
    body->addLayout(steps);
    body->addWidget(tabview_Step, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    connect(matrix_Steps, &QButtonGroup::idClicked, this, &DMImportWizard::selectStep);
    connect(btn_Help, &QPushButton::clicked, this, &DMImportWizard::help);
    connect(btn_Back, &QPushButton::clicked, this, &DMImportWizard::backBtn);
    // One button for both: on the last page it starts the import, on the others it goes on.
    connect(btn_Continue, &QPushButton::clicked, this, [this] {
        if (currentStep() == stepCount() - 1)
            import();
        else
            continueBtn();
    });
    // The Escape key ends in reject() as well, so it does the same as the button at any moment.
    connect(btn_Cancel, &QPushButton::clicked, this, &DMImportWizard::reject);
    connect(btn_SelectAll, &QPushButton::clicked, this, &DMImportWizard::selectAll);
    connect(btn_UnselectAll, &QPushButton::clicked, this, &DMImportWizard::unselectAll);
    // After a check something is surely selected, so Continue goes on without a scan. After an
    // uncheck other nodes may still be selected, so the tree is asked.
    connect(m_objectTree, &DMImportObjectTree::userChecked, this, [this](bool checked) {
        if (checked)
            btn_Continue->setEnabled(true);
        else
            objectTabCheckShouldEnableContinue();
    });
}

int DMImportWizard::currentStep() const
{
    return tabview_Step->currentIndex();
}

int DMImportWizard::stepCount() const
{
    return tabview_Step->count();
}

void DMImportWizard::goToStep(int step)
{
    // Back on the first page asks for step -1 and Continue on the last for one past the end; both
    // are ignored.
    if (step < 0 || step >= stepCount())
        return;
    if (step == 0)
        btn_Continue->setEnabled(connectionChosen());
    // Done on entering the step from either side. On a refusal the function returns before
    // anything is switched, so the page, cell and buttons stay those of the current step.
    if (step == kObjectsStep) {
        if (!connectChosenConnection())
            return;
        objectTabCheckShouldEnableContinue();
    }
    tabview_Step->setCurrentIndex(step);
    QAbstractButton *cell = matrix_Steps->button(step + 1);
    // A step reached once can be clicked again later.
    cell->setEnabled(true);
    cell->setChecked(true);
    btn_Back->setEnabled(step > 0);
    // On the last page the button says what it does there: import.
    btn_Continue->setText(
        Localized(step == stepCount() - 1 ? QStringLiteral("import") : QStringLiteral("continue")));
}

void DMImportWizard::selectStep(int tag)
{
    goToStep(tag - 1);
    // A refused step keeps the cell of the step shown.
    matrix_Steps->button(currentStep() + 1)->setChecked(true);
}

void DMImportWizard::backBtn()
{
    goToStep(currentStep() - 1);
}

void DMImportWizard::continueBtn()
{
    goToStep(currentStep() + 1);
}

void DMImportWizard::releaseCopy()
{
    if (!m_selectedServer)
        return;
    // The tree drops its nodes before the server they were read from is closed.
    m_objectTree->setServer(nullptr);
    m_selectedServer->Close();
    m_selectedServer.reset();
}

bool DMImportWizard::connectionChosen() const
{
    // Group rows and an empty selection do not count as a choice.
    const KRVConnectionListViewItem *item = connectionListView->selectedItem();
    return item && item->isServerNode();
}

bool DMImportWizard::connectChosenConnection()
{
    // Without a chosen connection only a way back from a later step keeps the copy and its tree;
    // going on from the picker would show an empty step or an earlier connection's schemas.
    if (!connectionChosen())
        return currentStep() > kObjectsStep && m_selectedServer;
    KRVConnectionListViewItem *item = connectionListView->selectedItem();
    // The earlier copy goes first, so at most one copy is connected at a time. The item was
    // checked by connectionChosen() above and is not null.
    releaseCopy();
    const TAdmServerPtr &chosen = item->server();
    auto *source = dynamic_cast<SQLConnection *>(chosen->sqlConnection().get());
    TAdmServerPtr copy = TAdmServer::GetInstanceByServerType(chosen->serverType());
    auto target = copy ? std::dynamic_pointer_cast<SQLConnection>(copy->sqlConnection()) : nullptr;
    // Refused when the server type gives no instance or either connection is not an SQLConnection;
    // no copy is held then.
    if (!source || !target)
        return false;
    copy->setName(chosen->name());
    copy->options = chosen->options;
    copy->usetunnel = chosen->usetunnel;
    // The copy gets an address of its own: a password typed here stays with the copy, never
    // reaching the saved connection.
    CopyConnectionConfig(target.get(), source);
    if (const std::shared_ptr<TunnelProxy> proxy = target->tunnelProxy())
        proxy->setNeedConnectingWindow(true);
    m_selectedServer = copy;
    // A chosen connection that is already active does not lead to a password question.
    if (!chosen->Active() && chosen->ShouldAskPasswordBeforeConnect()) {
        // Raised for the time of the question and the connecting, and taken back both when the
        // prompt is dismissed and after Activate().
        target->setIsConnecting(true);
        const std::optional<QString> password =
            InputPasswordBox(FillFormat(Localized(QStringLiteral("enterpassword")), {chosen->name()}),
                             FillFormat(QStringLiteral("%@ :"), {Localized(QStringLiteral("password"))}));
        // No value means the prompt was dismissed. An empty password is a value and is tried.
        if (!password) {
            target->setIsConnecting(false);
            return false;
        }
        target->setPassword(*password);
    }
    const bool connected = copy->Activate();
    target->setIsConnecting(false);
    if (!connected) {
        ShowConnectionFailureSheet(this, *target);
        // A copy that failed to connect is dropped, so the wizard holds no server and
        // selectedServerType() answers 0.
        m_selectedServer.reset();
        return false;
    }
    // The schemas and each schema's tables and views are read on the copy's worker, the wizard
    // painting meanwhile; the tree then shows them expanded.
    // The copy was connected a moment ago: its reads need no ping before them.
    QList<ObjectTreeNodePtr> topNodes;
    // The former setting is remembered and put back afterwards, rather than simply switched off,
    // in case pings were suspended already.
    const bool suspended = target->isSuspendPing();
    target->setSuspendPing(true);
    {
        const WorkerWaitScope scope;
        // Has to come before loadTopNodes, which makes its nodes from the copy's list of
        // databases.
        copy->GetDatabases(false);
        topNodes = DMImportObjectTree::loadTopNodes(copy);
    }
    target->setSuspendPing(suspended);
    // Back outside the wait, the loaded nodes go into the model in a single reset.
    m_objectTree->setLoadedServer(copy, std::move(topNodes));
    // Depth 0 opens the top nodes only: their direct children show, but stay closed themselves.
    olv_ObjectTree->expandToDepth(0);
    return true;
}

void DMImportWizard::objectTabCheckShouldEnableContinue()
{
    btn_Continue->setEnabled(m_objectTree->anyTopNodeSelected());
}

void DMImportWizard::selectAll()
{
    // topNodes() also builds a tree that was not built yet. With no nodes there is nothing to
    // select, and Continue keeps its state.
    if (m_objectTree->topNodes().isEmpty())
        return;
    m_objectTree->selectAll();
    objectTabCheckShouldEnableContinue();
}

void DMImportWizard::unselectAll()
{
    if (m_objectTree->topNodes().isEmpty())
        return;
    m_objectTree->unselectAll();
    // Nothing can be left selected, so the tree is not asked.
    btn_Continue->setEnabled(false);
}

int DMImportWizard::selectedServerType() const
{
    // 0 stands for "no copy".
    return m_selectedServer ? m_selectedServer->serverType() : 0;
}

int DMImportWizard::selectedServerVersion() const
{
    // The version comes as text; one that is not a plain whole number gives 0, the same as no
    // copy.
    return m_selectedServer && m_selectedServer->sqlConnection()
               ? m_selectedServer->sqlConnection()->getSimplifiedServerVersion().toInt()
               : 0;
}

bool DMImportWizard::selectedServerEdition() const
{
    // Also a number held as text: "0" or anything not numeric answers false.
    return m_selectedServer && m_selectedServer->sqlConnection() &&
           m_selectedServer->sqlConnection()->getServerEdition().toInt() != 0;
}

void DMImportWizard::import()
{
    // A checked schema or group imports all its objects: groups never opened load their children
    // now, on the main thread, before the worker reads the tree.
    for (const ObjectTreeNodePtr &top : m_objectTree->topNodes())
        if (top->getSelectedState() != ObjectTreeNode::Unselected)
            m_objectTree->rowCount(m_objectTree->indexOf(top.get()));
    pgi_ImportProgress->setValue(0);
    txf_CurrentStep->clear();
    txf_ImportedCounts->clear();
    olv_ImportedObjects->clear();
    olv_ImportedObjects->hide();
    // Back, Continue and the step cells are all shut for the run. A way back to the objects step
    // would release the copy while the worker still reads from it.
    btn_Back->setEnabled(false);
    btn_Continue->setEnabled(false);
    // From now on reject() stops the import and leaves the window open.
    m_cancelAction = CancelAction::CancelImport;
    // Cleared before the start, or a stop left from before would end the run at its first check.
    m_shouldStopImporting.store(false);
    for (QAbstractButton *cell : matrix_Steps->buttons())
        cell->setEnabled(false);
    // While this is set, a change of the picker's selection does not enable Continue again.
    m_importing = true;
    // Made on the main thread and only after the loading above, so the snapshot holds the loaded
    // rows. The run's lambda shares ownership, which keeps the job alive as long as it is needed.
    auto job = std::make_shared<Job>(this);
    m_run.start<bool>(
        [job](const TaskTicket &ticket) {
            // Must come first: the worker's first call to the job may already post through the
            // ticket.
            job->setTicket(ticket);
            RunDMImportWorker(*job);
            return true;
        },
        [](bool) {});
}

void DMImportWizard::setProgressIndicatorValue(int value)
{
    pgi_ImportProgress->setValue(value);
}

void DMImportWizard::setProgressIndicatorValueWithIncrement(int increment)
{
    // The reader sends only the differences between its shares, so added to the starting 0 they
    // reach the maximum with the last object.
    pgi_ImportProgress->setValue(pgi_ImportProgress->value() + increment);
}

// The common end of a finished and a cancelled import. The Cancel button becomes Close, and
// reject() then closes without raising the stop flag, which would turn a good result into a cancel
// in closeEvent.
void DMImportWizard::showImportEnded(const QString &key, int progress)
{
    m_importing = false;
    txf_CurrentStep->setText(Localized(key));
    pgi_ImportProgress->setValue(progress);
    btn_Cancel->setText(Localized(QStringLiteral("close")));
    m_cancelAction = CancelAction::Close;
}

void DMImportWizard::importFinished()
{
    // No design is held when the wizard started without one and the worker handed none over.
    if (m_modelDesign) {
        m_modelDesign->refreshDiagramNodeInObjectList();
        m_modelDesign->refreshModelNodeInObjectList();
    }
    // From here on askWorkerToStop leaves the run alone, even if its thread has not quite ended.
    m_importDone = true;
    // Counts and the object list exist only for the in-memory design; with another kind, only the
    // end itself is shown.
    if (const auto *read = dynamic_cast<const DMImportedModel *>(m_modelDesign.get())) {
        txf_ImportedCounts->setText(ImportedSummary(*read));
        showImportedObjects(*read);
    }
    showImportEnded(QStringLiteral("dmimportfinished"), kDMImportProgressMaximum);
}

void DMImportWizard::importCancelled()
{
    // A design made for this import is dropped; one the wizard was opened with belongs to the
    // caller too and stays.
    if (!m_importToExistingModel)
        m_modelDesign.reset();
    showImportEnded(QStringLiteral("dmimportcancelled"), 0);
}

void DMImportWizard::cancel()
{
    // Set before closing, so closeEvent reports a cancel.
    m_shouldStopImporting.store(true);
    close();
}

void DMImportWizard::cancelImport()
{
    // Set before the statement is broken off, so the worker finds the stop when the statement
    // returns. The window stays open; the worker's importCancelled() then turns the button into
    // Close.
    m_shouldStopImporting.store(true);
    // A statement that hangs ends with the break.
    if (m_selectedServer && m_selectedServer->sqlConnection())
        m_selectedServer->sqlConnection()->stopQuery();
}

void DMImportWizard::reject()
{
    // QDialog's own reject() is not called: where the window is to go it goes through close(), so
    // closeEvent sets the dialog's result in one place.
    switch (m_cancelAction) {
    case CancelAction::Cancel:
        cancel();
        break;
    case CancelAction::CancelImport:
        cancelImport();
        break;
    case CancelAction::Close:
        close();
        break;
    }
}

void DMImportWizard::askWorkerToStop()
{
    // An import that ended well is not stopped while its worker winds down: it stays one that ended well.
    if (!m_run.isRunning() || m_importDone)
        return;
    m_shouldStopImporting.store(true);
    if (m_selectedServer && m_selectedServer->sqlConnection())
        m_selectedServer->sqlConnection()->stopQuery();
}

void DMImportWizard::closeEvent(QCloseEvent *event)
{
    // Closing during an import cancels it; the window closes once the worker ended, so the copy the
    // worker reads goes only after it.
    askWorkerToStop();
    // With the worker still running the event is ignored and the window stays. The callback closes
    // it again later, which comes back through here with the run over.
    if (!m_run.mayCloseNow([this] { close(); })) {
        event->ignore();
        return;
    }
    event->accept();
    // Only an import that ended well reports one: a window closed before it is a cancel.
    done(m_importDone && !m_shouldStopImporting.load() ? 1 : 0);
}

void InstallModelImportWizard()
{
    SetModelImportWizardOpener([] {
        MainWindowServices *main = MainWindowServices::shared();
        // A null design makes this an import into a new model. The wizard lives on the stack for
        // one modal session, and the opener answers its result: 1 after an import that ended well,
        // otherwise 0.
        DMImportWizard wizard(nullptr, main ? main->window() : nullptr);
        return RunModal(&wizard);
    });
}

void DMImportWizard::showImportedObjects(const DMImportedModel &model)
{
    // Emptied first, so showing a design again does not double its rows.
    olv_ImportedObjects->clear();
    const auto columnItems = [](QTreeWidgetItem *parent, const QList<DMImportedColumn> &columns) {
        // Each item is owned by the parent it is made with, which is why the pointer is not kept.
        for (const DMImportedColumn &column : columns)
            new QTreeWidgetItem(parent, {column.name + QLatin1Char(' ') + column.type});
    };
    for (const DMImportedTable &table : model.tables) {
        auto *item = new QTreeWidgetItem(olv_ImportedObjects, {table.schema + QLatin1Char('.') + table.name});
        item->setIcon(0, ObjectImage(DMImportObjectTree::getImageByType('T', selectedServerType())));
        columnItems(item, table.columns);
        // A table without a primary key gets no line for it.
        if (!table.primaryKey.isEmpty())
            new QTreeWidgetItem(item,
                                {LocalizedWithArguments(QStringLiteral("dmimportedprimarykey"),
                                                        {table.primaryKey.join(QStringLiteral(", "))})});
        // The text takes the key's name, its columns, the referenced table and the referenced
        // columns, in this order; several columns are joined as "a, b".
        for (const DMImportedForeignKey &key : table.foreignKeys)
            new QTreeWidgetItem(item,
                                {LocalizedWithArguments(QStringLiteral("dmimportedforeignkey"),
                                                        {key.name, key.columns.join(QStringLiteral(", ")),
                                                         key.referencedTable,
                                                         key.referencedColumns.join(QStringLiteral(", "))})});
    }
    for (const DMImportedView &view : model.views) {
        auto *item = new QTreeWidgetItem(olv_ImportedObjects, {view.schema + QLatin1Char('.') + view.name});
        item->setIcon(0, ObjectImage(DMImportObjectTree::getImageByType('V', selectedServerType())));
        columnItems(item, view.columns);
    }
    // The list appears only if something was read; with no tables and views the page shows just
    // the counts.
    olv_ImportedObjects->setVisible(olv_ImportedObjects->topLevelItemCount() > 0);
}

// The steps of the wizard told in a few lines.
void DMImportWizard::help()
{
    auto *box = new QMessageBox(QMessageBox::Information, Localized(QStringLiteral("help")),
                                Localized(QStringLiteral("dmimporthelp")), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("DMImportHelp"));
    box->setTextFormat(Qt::PlainText);
    // open() returns at once, so the box lives on the heap and deletes itself when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(box);
    box->open();
}
