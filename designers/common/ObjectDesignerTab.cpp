#include "designers/common/ObjectDesignerTab.h"

#include "access/ConnectOrTell.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/SQLPreview.h"
#include "designers/common/SQLPreviewDelegate.h"
#include "designers/common/SheetAnswer.h"
#include "mainwindow/KorvaneMainResources+Icons.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/MainWindowServices.h"
#include "model/DbIdentifierForTitle.h"
#include "model/TAdmObject.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/SegmentedTabController.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/dialogs/OnlineDocument.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The preview page's delegate: hands its questions to the tab's virtuals.
class PreviewQuestions : public SQLPreviewDelegate
{
public:
    explicit PreviewQuestions(ObjectDesignerTab &tab) : m_tab(tab) {}
    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override
    {
        return m_tab.SQLsForSaveInSQLPreview(preview);
    }
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override
    {
        return m_tab.SQLsForSaveAsInSQLPreview(preview);
    }

private:
    ObjectDesignerTab &m_tab;
};

// The designed object's name as the tab and its questions show it.
QString ShownName(const TAdmNamedObject *object)
{
    return object && !object->name().isEmpty() ? object->name() : Localized(QStringLiteral("untitled"));
}

} // namespace

ObjectDesignerTab::ObjectDesignerTab(QObject *parent) : KRVViewController(parent)
{
    m_bottomBarView = new QWidget;
    m_bottomBarView->setObjectName(QStringLiteral("bottomBarView"));
    auto *bar = new QHBoxLayout(m_bottomBarView);
    bar->setContentsMargins(4, 2, 4, 2);
    const auto button = [this, bar](const char *name, const char *key) {
        auto *b = new QToolButton(m_bottomBarView);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(Localized(QString::fromLatin1(key)));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    m_newBtn = button("newBtn", "new");
    m_saveBtn = button("saveBtn", "save");
    m_saveAsBtn = button("saveAsBtn", "saveas");
    bar->addStretch(1);
}

ObjectDesignerTab::~ObjectDesignerTab()
{
    // The tab takes the bar and the menu; one never shown goes with the designer.
    if (m_bottomBarView && !m_bottomBarView->parent())
        delete m_bottomBarView.data();
    delete m_fileMenu.data();
}

std::optional<QStringList> ObjectDesignerTab::SQLsForSaveInSQLPreview(SQLPreview *)
{
    return std::nullopt;
}

std::optional<QStringList> ObjectDesignerTab::SQLsForSaveAsInSQLPreview(SQLPreview *)
{
    return std::nullopt;
}

QWidget *ObjectDesignerTab::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 4, 0, 0);
    auto *segments = new QWidget(view);
    segments->setMinimumHeight(30);
    m_tabViewSegmentedControl = new QTabBar(segments);
    m_tabViewSegmentedControl->setObjectName(QStringLiteral("tabViewSegmentedControl"));
    layout->addWidget(segments);
    m_pageTabView = new KRVTabView(view);
    m_pageTabView->setObjectName(QStringLiteral("pageTabView"));
    layout->addWidget(m_pageTabView, 1);
    buildPages(m_pageTabView);
    return view;
}

QFormLayout *ObjectDesignerTab::newGeneralPage(QWidget **page)
{
    *page = new QWidget;
    (*page)->setObjectName(QStringLiteral("generalPage"));
    auto *outer = new QVBoxLayout(*page);
    auto *form = new QFormLayout;
    outer->addLayout(form);
    outer->addStretch(1);
    return form;
}

bool ObjectDesignerTab::PrepareShow()
{
    setModifiedFlag(false);
    if (!m_connection || !ConnectForCommand(*m_connection)) {
        // A session lost under the connection the main window shows is told by its box alone.
        if (TAdmServer::linkLostIsTold(m_connection.get()))
            return false;
        const QString message = m_connection ? m_connection->getLastErrorMessage() : QString();
        QMessageBox alert(QMessageBox::Warning, Localized(QStringLiteral("error")), message,
                          QMessageBox::NoButton);
        alert.setObjectName(QStringLiteral("connectErrorAlert"));
        alert.setTextFormat(Qt::PlainText);
        alert.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        RunModal(&alert);
        return false;
    }
    view();
    if (!loadDesignerView())
        return false;
    m_sqlPreview = std::make_unique<SQLPreview>(initialPreviewType(), m_connection);
    m_previewQuestions = std::make_unique<PreviewQuestions>(*this);
    m_sqlPreview->setDelegate(m_previewQuestions.get());
    m_sqlPreview->insertIntoTabView(m_pageTabView, m_pageTabView->numberOfTabViewItems());
    m_pageTabView->setDelegate(this);
    m_segmentedTabController = new SegmentedTabController(m_pageTabView, m_tabViewSegmentedControl, this);
    connect(m_newBtn, &QToolButton::clicked, this, [this] { NewButton(); });
    connect(m_saveBtn, &QToolButton::clicked, this, [this] { Save(); });
    connect(m_saveAsBtn, &QToolButton::clicked, this, [this] { SaveAs(); });
    m_saveAsBtn->setVisible(offersSaveAs());
    buildFileMenu();
    return true;
}

void ObjectDesignerTab::buildFileMenu()
{
    m_fileMenu = new QMenu(Localized(QStringLiteral("file")));
    m_fileMenu->setObjectName(QStringLiteral("designerFileMenu"));
    const auto item = [this](const QString &title, const QKeySequence &key, std::function<void()> act) {
        QAction *action = m_fileMenu->addAction(title);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, std::move(act));
        return action;
    };
    item(Localized(QStringLiteral("new")), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewButton(); });
    m_fileMenu->addSeparator();
    item(Localized(QStringLiteral("close")), QKeySequence(Qt::CTRL | Qt::Key_W),
         [this] { performCloseTab(); });
    item(Localized(QStringLiteral("save")), QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        Save();
    })->setObjectName(QStringLiteral("saveItem"));
    if (!offersSaveAs())
        return;
    item(QStringLiteral("%1…").arg(Localized(QStringLiteral("saveas"))),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); });
}

void ObjectDesignerTab::setModifiedFlag(bool modified)
{
    m_fDirtyBit = modified;
    refreshTitleWithDocumentEdited(modified);
}

void ObjectDesignerTab::objectRenamed(const TAdmNamedObject &renamed, const QString &oldName,
                                      const QString &newName)
{
    if (takeRenamedName(renamed, oldName, newName))
        refreshTitleWithDocumentEdited(m_fDirtyBit);
}

QString ObjectDesignerTab::tabTitle() const
{
    return QStringLiteral("%1 @%2").arg(ShownName(designedObject()), titlePlace());
}

QString ObjectDesignerTab::titlePlace() const
{
    if (!heldByServer())
        return GetDbIdentifierForTitle(holder().get());
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    return QStringLiteral("PUBLIC (%1)").arg(server ? server->name() : QString());
}

std::shared_ptr<TAdmServer> ObjectDesignerTab::correspondingServer() const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return space ? space->sharedServer() : nullptr;
}

QIcon ObjectDesignerTab::tabIcon() const
{
    MainWindowServices *main = MainWindowServices::shared();
    if (!main || !main->icons())
        return QIcon();
    return main->icons()->designIconByContext(m_connection, designIconTypeId());
}

QColor ObjectDesignerTab::labelColor() const
{
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    return server ? server->color() : QColor();
}

QString ObjectDesignerTab::getDocumentURL() const
{
    return OnlineDocument::urlOfDocument(m_connection.get(), documentForm(), documentSubform());
}

void ObjectDesignerTab::tabViewDidSelectTabViewItem(KRVTabView *tabView, int index)
{
    if (m_sqlPreview && tabView->widget(index) == m_sqlPreview->tabViewItem())
        m_sqlPreview->refresh();
}

void ObjectDesignerTab::tabWindowDidBecomeKey(QWidget *)
{
    if (m_sqlPreview)
        m_sqlPreview->notifyEditorControllerWindowKeyStatus(true);
}

void ObjectDesignerTab::tabWindowDidResignKey(QWidget *)
{
    if (m_sqlPreview)
        m_sqlPreview->notifyEditorControllerWindowKeyStatus(false);
}

// Saving

void ObjectDesignerTab::runSave(const QStringList &statements, const QString &savedName,
                                const QString &refreshAction,
                                std::function<bool(const QString &)> findAndBind, SaveThen then,
                                const QString &afterSaved)
{
    struct Ran
    {
        StatementRunOutcome run;
        QString warning;
        QString afterSavedError;
    };
    runJob<Ran>(
        [statements, afterSaved](SQLConnectionBase &connection) {
            Ran ran;
            ran.run = RunStatementsInOrder(statements, [&](const QString &statement) {
                connection.queryString(statement);
                const QString error = connection.getLastErrorMessage();
                ran.warning = error.isEmpty() ? connection.getLastWarningMessage() : QString();
                return error;
            });
            if (ran.run.succeeded() && !afterSaved.isEmpty()) {
                connection.queryString(afterSaved);
                ran.afterSavedError = connection.getLastErrorMessage();
            }
            return ran;
        },
        [this, savedName, refreshAction, findAndBind = std::move(findAndBind),
         then = std::move(then)](Ran ran) {
            DesignerSaveSteps steps;
            // Each read answers whether its list is whole: a failed one says nothing of the object.
            const auto watched = [](const std::function<void()> &read) {
                OracleDictionary::ReadFailureWatch watch;
                read();
                return watch.failure();
            };
            steps.refreshMainList = [refreshAction, watched] {
                return watched([&refreshAction] {
                    if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared())
                        main->RefreshKind(refreshAction);
                });
            };
            steps.holderIsSelected = [this] { return holderIsSelectedInMain(); };
            // The holder's own list is read on the connection's worker, the watch on the thread it reads on.
            steps.reloadHolderList = [this, watched] {
                QString failure;
                onConnectionWorker([&] { failure = watched([this] { reloadHolderListQuietly(); }); });
                return failure;
            };
            steps.findAndBind = findAndBind;
            const DesignerSaveOutcome outcome = FinishDesignerSave(ran.run, savedName, steps);
            if (outcome.result == DesignerSaveResult::StatementFailed)
                showSaveError(outcome.run.message);
            else if (!ran.afterSavedError.isEmpty())
                showSaveError(ran.afterSavedError);
            then(outcome, ran.warning);
        });
}

void ObjectDesignerTab::runStatements(const QStringList &statements,
                                      std::function<void(const StatementRunOutcome &)> then)
{
    runJob<StatementRunOutcome>(
        [statements](SQLConnectionBase &connection) {
            return RunStatementsInOrder(statements, [&connection](const QString &statement) {
                connection.queryString(statement);
                return connection.getLastErrorMessage();
            });
        },
        [this, then = std::move(then)](StatementRunOutcome run) {
            if (!run.succeeded())
                showSaveError(run.message);
            then(run);
        });
}

void ObjectDesignerTab::jobStarted(TaskGeneration &series)
{
    if (std::find(m_series.begin(), m_series.end(), &series) == m_series.end())
        m_series.push_back(&series);
    emit isProcessingChanged();
    series.whenIdle([this] { emit isProcessingChanged(); });
}

void ObjectDesignerTab::runListJob(TaskGeneration &series, const QString &statement,
                                   std::function<void(QStringList)> then)
{
    runJobOf<QStringList>(
        series,
        [statement](SQLConnectionBase &connection) {
            return OracleDictionary::firstColumnTexts(connection, statement);
        },
        std::move(then));
}

void ObjectDesignerTab::fillListBox(QComboBox *combo, TaskGeneration &series, const QString &statement,
                                    bool *filling)
{
    runListJob(series, statement, [combo, filling](QStringList items) {
        const bool was = *filling;
        *filling = true;
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setEditText(text);
        *filling = was;
    });
}

bool ObjectDesignerTab::isProcessing() const
{
    return std::any_of(m_series.begin(), m_series.end(),
                       [](const TaskGeneration *series) { return series->isRunning(); });
}

int ObjectDesignerTab::initialPreviewType() const
{
    TAdmNamedObject *object = designedObject();
    return object && !object->name().isEmpty() ? 1 : 0;
}

bool ObjectDesignerTab::holderIsSelectedInMain() const
{
    MainWindowServices *main = MainWindowServices::shared();
    if (main && heldByServer())
        return correspondingServer() && main->GetSelectedServer() == correspondingServer();
    return main && holder() && main->GetSelectedDatabase() == holder();
}

void ObjectDesignerTab::reloadHolderListQuietly()
{
    if (const std::shared_ptr<TAdmObjectSpace> space = holder())
        reloadHolderList(*space);
}

void ObjectDesignerTab::enterHolderWindows(bool enter)
{
    if (heldByServer()) {
        if (const std::shared_ptr<TAdmServer> server = correspondingServer())
            enter ? server->registerWindow(this) : server->unregisterWindow(this);
        return;
    }
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    if (space && enter)
        space->registerWindow(this);
    else if (space)
        space->unregisterWindow(this);
}

void ObjectDesignerTab::showSaveError(const QString &message)
{
    showErrorSheet(QStringLiteral("saveErrorAlert"), message);
}

void ObjectDesignerTab::onConnectionWorker(const std::function<void()> &reads) const
{
    ForCommandOnWorker(sqlConnection(), reads);
}

bool ObjectDesignerTab::connectForSave()
{
    const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
    const std::shared_ptr<TAdmServer> server = correspondingServer();
    return connection && ConnectOrTell(*connection, server && server->Active(),
                                       [this](const QString &message) { showSaveError(message); });
}

void ObjectDesignerTab::showErrorSheet(const QString &name, const QString &message)
{
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(), message,
        view()->window());
    alert->setObjectName(name);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(alert.get());
    alert.release()->open();
}

std::optional<QString> ObjectDesignerTab::askName(const QString &labelKey, const QString &initial)
{
    return askNameLabelled(QStringLiteral("%1:").arg(Localized(labelKey)), initial);
}

std::optional<QString> ObjectDesignerTab::askNameLabelled(const QString &label, const QString &initial)
{
    // An empty name names nothing: the box asks again, saying why, until a name or Cancel.
    QString remark;
    for (;;) {
        const std::optional<QString> typed =
            InputBoxWithRemark(Localized(QStringLiteral("saveas")), label, initial, remark);
        if (!typed || !typed->isEmpty())
            return typed;
        remark = Localized(QStringLiteral("nameisempty"));
    }
}

void ObjectDesignerTab::showInvalidNameSheet(const QString &objectName, const QString &informativeKey,
                                             std::function<void()> onOk)
{
    auto *alert = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                           Localized(QStringLiteral("warning")), Localized(informativeKey),
                           QMessageBox::NoButton, view()->window());
    alert->setObjectName(objectName);
    QPushButton *ok = alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    alert->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    connect(alert, &QMessageBox::finished, this, [this, alert, ok, onOk = std::move(onOk)](int) {
        if (alert->clickedButton() == ok)
            RunAfterSheet(this, onOk);
    });
    alert->open();
}

void ObjectDesignerTab::reportNotFoundAndClose(const QString &message)
{
    QMessageBox alert(QMessageBox::Warning, Localized(QStringLiteral("error")), message,
                      QMessageBox::NoButton, view()->window());
    alert.setObjectName(QStringLiteral("notFoundAlert"));
    alert.setTextFormat(Qt::PlainText);
    alert.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    RunModal(&alert);
    setModifiedFlag(false);
    performCloseTab();
}

// Closing

bool ObjectDesignerTab::tabShouldClose(KRVTabViewItem *)
{
    // A job on its way ends first (a save is never cut in half), then the close is asked again.
    if (!MayCloseNow(m_jobs, [this] { performCloseTab(); }))
        return false;
    QWidget *window = view()->window();
    for (QDialog *sheet : window->findChildren<QDialog *>()) {
        if (sheet->isVisible() && sheet->windowModality() == Qt::WindowModal) {
            window->raise();
            window->activateWindow();
            return false;
        }
    }
    if (!m_fDirtyBit)
        return true;
    askToSaveBeforeClosing();
    return false;
}

void ObjectDesignerTab::askToSaveBeforeClosing()
{
    auto *alert =
        new QMessageBox(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                        Localized(QStringLiteral("warning")), QMessageBox::NoButton, view()->window());
    alert->setObjectName(QStringLiteral("closeAlert"));
    alert->setTextFormat(Qt::PlainText);
    // The question names what the tab designs, not a record: closing several tabs asks each in turn.
    alert->setInformativeText(
        LocalizedWithArguments(QStringLiteral("wanttosavedesign"), {ShownName(designedObject())}));
    MakeSheet(alert);
    QPushButton *save = alert->addButton(Localized(QStringLiteral("save")), QMessageBox::AcceptRole);
    QPushButton *discard =
        alert->addButton(Localized(QStringLiteral("donotsave")), QMessageBox::DestructiveRole);
    QPushButton *cancel = alert->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    alert->setDefaultButton(save);
    alert->setEscapeButton(cancel);
    connect(alert, &QMessageBox::finished, this, [this, alert, save, discard](int) {
        TabControlViewManager *tabs = TabControlViewManager::sharedInstance();
        QAbstractButton *pressed = alert->clickedButton();
        // Deleted once this handler is done: a save that waits on the server runs events, and the
        // alert must not go while its own click is still being handled.
        const auto release = qScopeGuard([alert] { alert->deleteLater(); });
        if (pressed == save) {
            Save();
            // A save that did not happen (refused, cancelled) keeps the tab and stops a batch close.
            whenJobsEnded([this, tabs] {
                if (m_fDirtyBit) {
                    tabs->cancelClosingPendingTabs();
                    return;
                }
                performCloseTab();
                tabs->continueClosingPendingTabs();
            });
            return;
        } else if (pressed == discard) {
            setModifiedFlag(false);
        } else {
            tabs->cancelClosingPendingTabs();
            tabs->continueClosingPendingTabs();
            return;
        }
        performCloseTab();
        tabs->continueClosingPendingTabs();
    });
    alert->open();
}

void ObjectDesignerTab::tabWillClose()
{
    delete m_segmentedTabController;
    m_segmentedTabController = nullptr;
    if (m_pageTabView)
        m_pageTabView->setDelegate(nullptr);
    m_sqlPreview.reset();
    enterHolderWindows(false);
}
