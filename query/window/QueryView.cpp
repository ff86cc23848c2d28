/*
 * Runs one query tab: its bottom bar, loading and saving its text, watching its file and
 * recovering autosaved text. The query entity decides what a save does: with a name or a path the
 * text goes back to that file, otherwise the user is asked for a name and a new entity replaces
 * the old one. Running and editing are reported by the base class through notifications, which
 * drive the buttons and the autosave list. The last content read from or written to the file is
 * remembered, so that outside changes can be told from the tab's own writes. InstallQueryTabs
 * registers the hooks through which tabs are opened and recovered.
 */
#include "query/window/QueryView.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/CommonWindows.h"
#include "grid/CustomTableView.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "mainwindow/AutosaveHooks.h"
#include "mainwindow/DebuggerStarter.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/KorvaneMainResources+Icons.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/ModelServices.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "query/PrivateConnection.h"
#include "query/ScriptEncoding.h"
#include "query/window/AutosaveRecovery.h"
#include "query/window/OpenSQLWindow.h"
#include "query/window/QueryWindowInstall.h"
#include "ui/controls/bottombar/KRVBottomBarButton.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

std::shared_ptr<TAdmObjectSpace> spaceOf(const std::shared_ptr<TAdmQuery> &query)
{
    return query ? std::dynamic_pointer_cast<TAdmObjectSpace>(query->holder()) : nullptr;
}

// Counterpart of spaceOf(): a query hangs either under a schema or directly under a server, and
// the cast gives null when the holder is of the other type. The constructor passes both results to
// the base class.
std::shared_ptr<TAdmServer> connectionOf(const std::shared_ptr<TAdmQuery> &query)
{
    return query ? std::dynamic_pointer_cast<TAdmServer>(query->holder()) : nullptr;
}

MainWindowServices *mainController()
{
    return MainWindowServices::of(ModelMainController());
}

MainWindowRefreshServices *mainRefreshes()
{
    return MainWindowRefreshServices::of(ModelMainController());
}

// The message is a key and is localized here, while the informative text has to arrive localized.
// The sheet has no buttons yet: the caller adds its own and then calls open().
QMessageBox *sheetOn(QWidget *window, const QString &name, const QString &message, const QString &informative)
{
    auto *alert = NewSheet(QMessageBox::Warning, Localized(message), Localized(message), informative,
                           QMessageBox::NoButton, window);
    alert->setObjectName(name);
    return alert;
}

// The empty name is what makes the query count as unsaved: with no path either, hasOwnFile() is
// false and the first save asks for a name.
std::shared_ptr<TAdmQuery> NewQueryOfHolder(const TAdmObjectPtr &holder)
{
    auto query = std::make_shared<TAdmQuery>();
    query->init();
    query->setHolder(holder);
    query->setName(QString(""));
    return query;
}

// Characters a cloud-synchronised query name may not hold.
bool hasCloudInvalidCharacters(const QString &name)
{
    static const QString invalid = QStringLiteral("\\/:*?\"<>|");
    return std::any_of(name.begin(), name.end(), [](QChar c) { return invalid.contains(c); });
}

// A query name becomes a file name in the holder's folder: it may not hold characters that end a
// line or a C string, and its stored form must name a file in that very folder.
bool isStorableQueryName(const TAdmObject *holder, const QString &name)
{
    if (name.contains(QChar(0)) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return false;
    const QString folder = SaveFolderOfHolder(holder);
    const QString path = TAdmQuery::pathInHolder(holder, name);
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // Comparing the cleaned parent folders catches names that carry path parts. If "a/b" leads to
    // a path inside a subfolder "a", its parent is not the holder's folder and the name is
    // refused.
    return QDir::cleanPath(QFileInfo(path).absolutePath()) ==
           QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

QueryView::QueryView(const QString &sql, const std::shared_ptr<TAdmQuery> &query, QObject *parent)
    : QueryBuildViewBase(sql, spaceOf(query), connectionOf(query), parent), _queryEntity(query)
{
    // The counter is shared by all query tabs of the process and is not wound back when a tab
    // closes, so a number is not reused. A query with a path but no name takes a number too.
    static int untitledQueries = 0;
    if (!query || query->name().isEmpty())
        m_untitledNumber = ++untitledQueries;
    auto &center = NotificationCenter::defaultCenter();
    // The notification center is shared between tabs, so each handler first checks that the
    // notification was posted by this very view. Without that, a run in one tab would switch the
    // buttons of the others.
    const auto fromMe = [this](const Notification &n) { return n.object.value<QObject *>() == this; };
    center.addObserver(QueryBuildViewWillRunQueryNotification, this, [this, fromMe](const Notification &n) {
        if (fromMe(n))
            runningStateChanged(true);
    });
    for (const QString &name :
         {QueryBuildViewDidRunQueryNotification, QueryBuildViewDidCancelRunQueryNotification})
        center.addObserver(name, this, [this, fromMe](const Notification &n) {
            if (fromMe(n))
                runningStateChanged(false);
        });
    for (const QString &name : {QueryBuildViewDidShowResultAccessoryEditorNotification,
                                QueryBuildViewDidHideResultAccessoryEditorNotification,
                                QueryBuildViewDidSwitchResultAccessoryEditorNotification})
        center.addObserver(name, this, [this, fromMe](const Notification &n) {
            if (fromMe(n))
                accessoryEditorDidChange(n);
        });
    center.addObserver(QueryBuildViewDidChangeSqlEditedStateNotification, this,
                       [this, fromMe](const Notification &n) {
                           if (fromMe(n))
                               sqlDidEdit();
                       });
    // Renamed elsewhere (the connection tree, the object list): the tab shows the new name.
    center.addObserver(QString::fromLatin1(TAdmQueryDidRenameNotification), this,
                       [this](const Notification &n) {
                           // The match goes by the address of the entity, not by its name. After a
                           // save noteSavedQuery() takes over the object listed by the holder, so
                           // a rename posted for that object reaches this tab.
                           if (_queryEntity && n.object.value<void *>() == _queryEntity.get())
                               emit tabTitleChanged();
                       });
}

// The view is created without a QObject parent, so nothing deletes it until the caller hands it to
// an owner.
QueryView *QueryView::initWithSQLHolder(const QString &sql, const TAdmObjectPtr &holder)
{
    return new QueryView(sql, NewQueryOfHolder(holder));
}

QueryView::~QueryView()
{
    // The observers capture this and the autosave controller is given the bare pointer, so both
    // registrations have to go before the object does.
    NotificationCenter::defaultCenter().removeObservers(this);
    AutosaveController::defaultController()->removeObject(this);
}

QString QueryView::entityName() const
{
    return _queryEntity ? _queryEntity->displayName() : QString();
}

bool QueryView::hasOwnFile() const
{
    // A file opened by path has no name but still counts as an own file: a plain save writes back
    // to it without asking for a name.
    return _queryEntity && (!_queryEntity->name().isEmpty() || !_queryEntity->path().isEmpty());
}

QString QueryView::untitledName() const
{
    return QStringLiteral("%1 %2").arg(Localized("query")).arg(m_untitledNumber);
}

QIcon QueryView::icon() const
{
    MainWindowServices *main = mainController();
    return main && main->icons() ? main->icons()->queryIconByTAdmQuery(_queryEntity.get()) : QIcon();
}

QString QueryView::preferenceTableName() const
{
    // Tabs whose entity name is empty share the one key "_query_".
    return QStringLiteral("_query_%1").arg(entityName());
}

bool QueryView::isEntityEqualTo(const TAdmObject *object) const
{
    // Identity decides, not equal names: two entity objects for the same query are different here,
    // and null matches nothing.
    return object && object == _queryEntity.get();
}

// Loading

void QueryView::viewDidLoad()
{
    QueryBuildViewBase::viewDidLoad();
    // Loading the file puts text into the editor, which may touch the edited flag. The value from
    // before is kept here and put back after the load.
    const bool edited = isSqlEdited();
    // Recovered text is newer than the file, so reading the file here would overwrite exactly what
    // was recovered.
    if (!restoredFromRecovery && _queryEntity && !_queryEntity->path().isEmpty()) {
        // The raw bytes are kept beside the loaded text because fileDidChange() compares bytes,
        // which does not depend on the encoding used to decode them.
        if (loadSQLFile(_queryEntity->path(), FileLoad::Open)) {
            QFile file(_queryEntity->path());
            if (file.open(QIODevice::ReadOnly))
                m_knownFileContent = file.readAll();
        }
        setSqlEditedAfterLastRun(false);
        setSqlEdited(edited);
    }
    setUpFileMenu();
    setUpBottomBar();
    setUpEditorContextMenu();
    if (!entityName().isEmpty() && !_filemonitor)
        startFileMonitor();
}

void QueryView::setUpBottomBar()
{
    _bottomBarView = makeBottomBar(view());
    const auto button = [this](const QString &name, const QString &title) {
        return addBottomBarButton(_bottomBarView, name, title);
    };
    _bottomBarRunButton = addChoicesButton(_bottomBarView, "run",
                                           {{"run", 2000},
                                            {"explain", 2010},
                                            {"runandexplain", 2020},
                                            {nullptr, 0},
                                            {"runselectedsql", 2001},
                                            {"runstatementfromhere", 2002}},
                                           [this](int tag) { action_run(tag); });
    _bottomBarStopButton = button("stop", Localized("stop"));
    // Run and Stop are opposites: runningStateChanged() enables one and disables the other when a
    // run starts or ends.
    _bottomBarStopButton->setEnabled(false);
    connect(_bottomBarStopButton, &QToolButton::clicked, this, [this] { action_stop(); });
    // Kept hidden on every server type; Debug runs through action_debug alone.
    _bottomBarDebugButton = button("debug", Localized("debug"));
    _bottomBarDebugButton->setEnabled(false);
    _bottomBarDebugButton->hide();
    connect(_bottomBarDebugButton, &QToolButton::clicked, this, [this] { action_debug(); });
    // Shows or hides the result grids' cell value pane; the menu chooses which one.
    auto *accessoryEditor = addPullDownBottomBarButton(_bottomBarView, "accessoryeditor", Localized("text"));
    _bottomBarAccessoryEditorButton = accessoryEditor;
    _bottomBarAccessoryEditorButton->setEnabled(false);
    _bottomBarAccessoryEditorButton->setCheckable(true);
    // The tag property remembers which pane a plain click on the button works on. It starts as
    // 1001 and follows the pane last reported to accessoryEditorDidChange().
    _bottomBarAccessoryEditorButton->setProperty("tag", 1001);
    _bottomBarAccessoryEditorPullDownMenu = accessoryEditor->pullDownMenu();
    // The order of the tags matters: the removal below goes by position, so 1004 has to stay the
    // fourth entry.
    for (int tag : {1001, 1002, 1003, 1004})
        addTaggedAction(_bottomBarAccessoryEditorPullDownMenu,
                        Localized(AccessoryEditorChoiceOfState(AccessoryEditorStateOfTag(tag))->titleKey),
                        tag);
    // No dynamic column viewer here: the fourth choice goes.
    if (_bottomBarAccessoryEditorPullDownMenu->actions().size() >= 4)
        _bottomBarAccessoryEditorPullDownMenu->removeAction(
            _bottomBarAccessoryEditorPullDownMenu->actions().at(3));
    // A menu choice passes its own tag, while a click on the button passes the remembered one.
    // Both end in action_switchAccessoryEditor().
    connect(_bottomBarAccessoryEditorPullDownMenu, &QMenu::triggered, this,
            [this](QAction *item) { action_switchAccessoryEditor(item->data().toInt()); });
    connect(_bottomBarAccessoryEditorButton, &QToolButton::clicked, this, [this] {
        // The click toggles the pane; its shown state comes back by notification.
        _bottomBarAccessoryEditorButton->setChecked(accessoryEditorShown());
        action_switchAccessoryEditor(_bottomBarAccessoryEditorButton->property("tag").toInt());
    });
    addDocumentButtons(_bottomBarView, &_bottomBarNewButton, &_bottomBarSaveButton, &_bottomBarSaveAsButton);
    // Exporting results needs the export wizard, whose library installs its opener at start.
    _bottomBarExportResultButton = button("exportresult", Localized("exportresult"));
    _bottomBarExportResultButton->setEnabled(HasTransferWizardOpener());
    connect(_bottomBarExportResultButton, &QToolButton::clicked, this, [this] { action_exportResult(); });
    static_cast<QHBoxLayout *>(_bottomBarView->layout())->addStretch(1);
}

void QueryView::setUpEditorContextMenu()
{
    prependEditorChoices({{"run", 2000},
                          {"runselectedsql", 2001},
                          {"runstatementfromhere", 2002},
                          {"explainselectedsql", 2011}},
                         [this](int tag) { action_run(tag); });
}

QWidget *QueryView::bottomBarView()
{
    // The bar is created in viewDidLoad(), so the view is asked for first; before it is loaded
    // there is no bar to return.
    view();
    return _bottomBarView;
}

// Actions

void QueryView::action_run(int tag)
{
    // Tag 2011 comes from the editor's context menu and has its own method in the base class; the
    // other tags of the menu and the Run button go to runTaggedChoice().
    if (tag == 2011)
        explainSelectedSQL();
    else
        runTaggedChoice(tag);
}

void QueryView::action_stop()
{
    stopRunningSQL();
}

void QueryView::action_new()
{
    // The new query goes under the same holder as this one. The request carries no text and no
    // file, so the opener creates an empty, unnamed tab.
    if (!_queryEntity)
        return;
    QueryTabRequest request;
    request.query = NewQueryOfHolder(_queryEntity->holder());
    OpenQueryTab(request);
}

void QueryView::action_save(int tag)
{
    // Tag 1002 means Save As; with another tag the text goes to the query's own file if it has
    // one.
    saveAsNewFile(tag == 1002);
}

void QueryView::runningStateChanged(bool running)
{
    // The observers are registered in the constructor but the buttons are created in
    // viewDidLoad(), so a notification may come while there are none.
    if (!_bottomBarRunButton)
        return;
    _bottomBarRunButton->setEnabled(!running);
    _bottomBarStopButton->setEnabled(running);
    if (running)
        return;
    // After a run the pane button is useful only if there is a result grid, so the result tabs are
    // searched for one with the result identifier. A run that left just messages disables the
    // button and unchecks it.
    QTabWidget *tabs = tabViewForSQLResult();
    bool hasResult = false;
    for (int i = 0; i < tabs->count() && !hasResult; ++i)
        hasResult = tabIdentifier(tabs->widget(i)) == QueryBuildViewResultTabViewIdentifier;
    _bottomBarAccessoryEditorButton->setEnabled(hasResult);
    if (!hasResult)
        _bottomBarAccessoryEditorButton->setChecked(false);
}

// Looks at the first word's letters only, after trimming and without regard to case: "  BEGIN"
// passes, while a text that opens with a comment or with SELECT does not.
bool IsPlsqlBlockText(const QString &text)
{
    const QString start = text.trimmed().toLower();
    return start.startsWith(QLatin1String("declare")) || start.startsWith(QLatin1String("begin"));
}

bool QueryView::runAndDebugSQLForTargetEntity(const std::shared_ptr<TAdmQuery> &target)
{
    if (!HasDebuggerStarter() || !target)
        return false;
    const QString text = sqlString();
    if (!IsPlsqlBlockText(text)) {
        QMessageBox *alert =
            sheetOn(view()->window(), "sqlnotaplsqlblock", "error", Localized("sqlnotaplsqlblock"));
        // The sheet is shown with open(), which does not block: the method has already returned
        // false while the user is still reading it.
        alert->addButton(Localized("ok"), QMessageBox::AcceptRole);
        alert->open();
        return false;
    }
    // The debugger keeps the connection for the run, which may outlast this tab: it gets a copy.
    std::shared_ptr<SQLConnection> connection = NewConnectionLike(sqlConnection());
    // The copy is given the tab's current default schema explicitly, so that unqualified names in
    // the block are looked up where the tab would look them up.
    connection->setDefaultSchema(sqlConnection()->defaultDatabase());
    return StartDebugger({connection, target, text});
}

bool QueryView::startExportWizard()
{
    if (!HasTransferWizardOpener())
        return false;
    // A tab may have no result view at all, for instance before the first run. The grid is then
    // null, the question about rows is skipped and the wizard gets the whole query.
    SQLDatasetView *grid =
        currentResultDatasetView() ? currentResultDatasetView()->datasetViewObject() : nullptr;
    bool selectedOnly = false;
    if (grid && grid->dbgrid() && !grid->dbgrid()->selectedRowIndexes().isEmpty()) {
        QMessageBox box(QMessageBox::NoIcon, Localized("exportoption"),
                        QStringLiteral("%1:").arg(Localized("choosedatatoexport")), QMessageBox::NoButton,
                        view()->window());
        box.setTextFormat(Qt::PlainText);
        box.setObjectName("exportOption");
        QPushButton *ok = box.addButton(Localized("ok"), QMessageBox::AcceptRole);
        box.addButton(Localized("cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
        auto *amount = new QComboBox(&box);
        amount->setObjectName("exportOptionPopUp");
        amount->setFixedSize(180, 22);
        amount->addItems({QStringLiteral("All Data"), QStringLiteral("Data of Selected Rows")});
        // A message box lays itself out in a grid, so the list goes into a new row below the
        // existing ones and spans their full width.
        if (auto *layout = qobject_cast<QGridLayout *>(box.layout()))
            layout->addWidget(amount, layout->rowCount(), 0, 1, layout->columnCount());
        RunModal(&box);
        // Closing the box in another way than with OK counts as cancel, so the wizard does not
        // open.
        if (box.clickedButton() != ok)
            return false;
        // Index 1 is "Data of Selected Rows", the second entry added above; changing the order of
        // the entries would change the meaning of this test.
        selectedOnly = amount->currentIndex() == 1;
    }
    TransferWizardRequest request;
    request.exporting = true;
    request.object = _queryEntity;
    request.entityType = 8;
    request.database = holder();
    // A query held directly by a server has no schema, so the server is then taken from the
    // query's own holder.
    request.server = holder() ? holder()->sharedServer() : connectionOf(_queryEntity);
    request.sql = sqlString();
    if (selectedOnly) {
        // The grid is handed over only for a selected-rows export; without it the request is
        // described by the SQL text alone.
        request.sourceGrid = grid;
        request.selectedRowsOnly = true;
    }
    return OpenTransferWizard(request);
}

void QueryView::accessoryEditorDidChange(const Notification &notification)
{
    if (!_bottomBarAccessoryEditorButton)
        return;
    // Showing and switching both mean that a pane is visible, so the hide notification alone
    // unchecks the button.
    _bottomBarAccessoryEditorButton->setChecked(notification.name !=
                                                QueryBuildViewDidHideResultAccessoryEditorNotification);
    const AccessoryEditorChoice *choice =
        AccessoryEditorChoiceOfState(notification.userInfo.value("accessoryEditorState", -1).toInt());
    // A notification without a known state, read as -1 when it is missing, changes the check mark
    // only: title and tag keep the last pane, which is the one a click brings up again.
    if (!choice)
        return;
    _bottomBarAccessoryEditorButton->setText(Localized(choice->titleKey));
    _bottomBarAccessoryEditorButton->setProperty("tag", choice->tag);
    _bottomBarAccessoryEditorButton->setProperty("image", QString::fromLatin1(choice->image));
}

void QueryView::sqlDidEdit()
{
    // The autosave list follows the edited flag, so a tab is autosaved just as long as its text
    // differs from what was saved.
    if (isSqlEdited())
        AutosaveController::defaultController()->addObject(this);
    else
        AutosaveController::defaultController()->removeObject(this);
}

// Closing

bool QueryView::tabShouldClose(KRVTabViewItem *item)
{
    if (!QueryBuildViewBase::tabShouldClose(item))
        return false;
    const bool askNew = asksToSaveNewText();
    // Closing its connection or schema is no choice to drop the text: a new query asks then too.
    const TabCloseRun::PendingKind closing =
        TabControlViewManager::sharedInstance()->closeRun().pendingKind();
    const bool spaceCloses =
        closing == TabCloseRun::PendingKind::Connection || closing == TabCloseRun::PendingKind::ObjectSpace;
    // Edited text leads to a question if the query has its own file, if new texts are to be asked
    // about, or if a whole connection or schema is closing. An untitled tab closed by itself while
    // asksToSaveNewText() is false falls through: its edited mark is cleared and it closes without
    // a question.
    if (isSqlEdited() && (askNew || spaceCloses || hasOwnFile()))
        return closeOrAskToSave([this] { saveAsNewFile(false); });
    setSqlEdited(false);
    return true;
}

void QueryView::tabWillClose()
{
    setSqlEdited(false);
    QueryBuildViewBase::tabWillClose();
}

void QueryView::tabDidSelect()
{
    // Makes up for an alert that fileDidChange() put off because the file changed while another
    // tab was in front.
    if (_shouldShowModifiedAlert)
        showModifiedFileAlert();
}

// Saving

std::optional<QString> QueryView::askSaveName()
{
    // When saveNameAnswer is set it supplies the name and no dialog appears. On either way an
    // empty optional means that the user gave up, and saveAsNewFile() stops.
    if (saveNameAnswer)
        return saveNameAnswer();
    return InputBox(Localized("saveas"), QStringLiteral("%1:").arg(Localized("queryname")), QString(""));
}

bool QueryView::nameRefused(const QString &key)
{
    QMessageBox alert(QMessageBox::Warning, Localized("warning"), Localized("warning"), QMessageBox::NoButton,
                      view()->window());
    alert.setObjectName("nameRefusedAlert");
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(Localized(key));
    QPushButton *ok = alert.addButton(Localized("ok"), QMessageBox::AcceptRole);
    alert.addButton(Localized("cancel"), QMessageBox::RejectRole);
    RunModal(&alert);
    // True means the user wants to try another name, which sends saveAsNewFile() round its loop
    // again; false ends the save.
    return alert.clickedButton() == ok;
}

// An empty result means the name can be used. "-" stands for a refusal without a message, given
// when there is no name or no query, and other results are localization keys for nameRefused().
QString QueryView::refusalOfSaveFileName(const QString &name) const
{
    if (name.isNull() || !_queryEntity)
        return QStringLiteral("-");
    const QString trimmed = name.trimmed();
    TAdmServer *sync = _queryEntity->syncConnection();
    // Tested before the general checks so that a name such as "a:b" on a logged-in synchronised
    // connection gets the message about characters and not the general one.
    if (sync && sync->qcxSync() && !sync->qcxLoginUserUUID().isEmpty() && hasCloudInvalidCharacters(trimmed))
        return QStringLiteral("querynamehasinvalidchars");
    const TAdmObjectPtr holder = _queryEntity->holder();
    const auto *space = dynamic_cast<const TAdmObjectSpace *>(holder.get());
    const auto *server = dynamic_cast<const TAdmServer *>(holder.get());
    // Empty, unstorable and already listed names share one message. At most one of the two lookups
    // applies, depending on whether the holder is a schema or a server.
    if (trimmed.isEmpty() || !isStorableQueryName(holder.get(), name) ||
        (space && space->FindQuery(trimmed)) || (server && server->FindQuery(trimmed)))
        return QStringLiteral("querynameinvalid");
    return QString();
}

bool QueryView::validateSaveFileName(const QString &name)
{
    const QString refusal = refusalOfSaveFileName(name);
    if (refusal.isEmpty())
        return true;
    // The reason is left for the caller, which reads it right after a false result. A name that
    // passes does not clear it, so it says nothing after true.
    lastNameRefusal = refusal;
    return false;
}

bool QueryView::validateSaveFilePath(const QString &path)
{
    // A file may exist although the holder's list does not know it yet, for instance one placed
    // there by another program. Refusing the path keeps a new query from overwriting it.
    return !path.isEmpty() && !QFileInfo::exists(path);
}

bool QueryView::saveAsNewFile(bool saveAs)
{
    if (!_queryEntity)
        return false;
    // A query with its own file and no edits has nothing to write. An untitled one goes on even
    // without edits, because saving is what gives it a name and a file.
    if (hasOwnFile() && !isSqlEdited())
        return false;
    const bool newName = !hasOwnFile() || saveAs;
    if (newName) {
        // Asks until a name passes both checks or the user gives up; a refused name leads to a
        // message and, after OK, to a new question.
        for (;;) {
            const std::optional<QString> name = askSaveName();
            if (!name)
                return false;
            if (!validateSaveFileName(*name)) {
                if (lastNameRefusal == QLatin1String("-") || !nameRefused(lastNameRefusal))
                    return false;
                continue;
            }
            const QString path = TAdmQuery::pathInHolder(_queryEntity->holder().get(), *name);
            if (!validateSaveFilePath(path)) {
                lastNameRefusal = QStringLiteral("querynameinvalid");
                if (!nameRefused(lastNameRefusal))
                    return false;
                continue;
            }
            // Save As builds a new entity and leaves the old one alone, so the former query keeps
            // its name and file while the tab goes on with the copy.
            auto copy = std::make_shared<TAdmQuery>();
            copy->init();
            copy->setHolder(_queryEntity->holder());
            copy->setName(*name);
            copy->setPath(path);
            _queryEntity = copy;
            // A new query file is written in UTF-8, even if the text came from a file opened in
            // another encoding.
            m_fileEncoding = kStringEncodingUTF8;
            break;
        }
    }
    const QString path = _queryEntity->path();
    const QString folder = QFileInfo(path).absolutePath();
    // The holder's folder may not exist yet when its first query is saved.
    if (!CreateDirectories(folder)) {
        showErrorMessage(QStringLiteral("The folder %1 could not be created.").arg(folder));
        return false;
    }
    if (!writeQueryFile(path))
        return false;
    refreshTitleWithDocumentEdited(false);
    // A file handed to the program is no saved query: no list or cloud copy knows it.
    if (!_queryEntity->name().isEmpty())
        noteSavedQuery(newName);
    emit tabTitleChanged();
    // The first save of an untitled query starts the watch, and a later Save As adds the new path
    // to it. The former path may still send events, but fileDidChange() reads the current file,
    // finds its content unchanged and stays quiet.
    if (!_filemonitor)
        startFileMonitor();
    else if (!_filemonitor->files().contains(path))
        _filemonitor->addPath(path);
    return true;
}

void QueryView::noteSavedQuery(bool newName)
{
    if (MainWindowRefreshServices *main = mainRefreshes()) {
        main->RefreshQueryLocal(this);
        main->RefreshMajorOutlineView();
    }
    const TAdmObjectPtr holder = _queryEntity->holder();
    std::shared_ptr<TAdmQuery> listed;
    if (auto *space = dynamic_cast<TAdmObjectSpace *>(holder.get())) {
        // The list is asked for first so that the query just written can be found in it.
        space->GetQueries();
        listed = space->FindQuery(_queryEntity->name());
    } else if (auto *server = dynamic_cast<TAdmServer *>(holder.get())) {
        server->GetQueries();
        listed = server->FindQuery(_queryEntity->name());
    }
    // Swaps the tab's own object for the one in the holder's list, so that comparisons by address
    // in isEntityEqualTo() and the rename observer work for it.
    if (listed)
        _queryEntity = listed;
    // A query of a synchronised connection goes to the cloud; one not sent stays dirty for the next sync.
    if (TAdmServer *sync = _queryEntity->syncConnection(); sync && sync->qcxSync()) {
        _queryEntity->setQcxDirtyFlag(true);
        CloudCenter *center = SharedCloudCenter();
        // An upload needs a center, a login and a sync client. If one is missing, the query just
        // keeps its dirty flag and no error is shown.
        const bool upload = center && center->isLogin() && center->hasQuerySyncClient();
        // The callback writes to this local by reference and the value is read right after the
        // call, so addOrUpdateCloudQuery() has to call back before it returns. The query is
        // captured by value and the tab not at all, so the work queued for the main thread does
        // not depend on the tab still being open.
        bool sent = false;
        if (upload)
            // The feed beside the tab is asked again once the service holds this save: a change of a
            // query already named is in it too.
            center->addOrUpdateCloudQuery(_queryEntity, [&sent, query = _queryEntity, newName](bool success) {
                sent = success;
                if (success || newName)
                    RunOnMainThread([query] {
                        if (MainWindowRefreshServices *main = mainRefreshes())
                            main->fetchActivitiesOfSavedQuery(query);
                    });
            });
        // Saved here all the same; the next sync sends it.
        if (upload && !sent)
            showErrorMessage(LocalizedWithArguments(QStringLiteral("cloudbatchnotsent"),
                                                    {_queryEntity->name(), center->lastQueryFailure()}));
        if (MainWindowRefreshServices *main = mainRefreshes()) {
            main->reloadConnectionTreeItem(nullptr);
            // Without an upload the callback above does not run, so the feed of a newly named
            // query is asked for here; with an upload the callback takes care of it.
            if (newName && !upload)
                main->fetchActivitiesOfSavedQuery(_queryEntity);
        }
    }
}

bool QueryView::writeQueryFile(const QString &path)
{
    // A handed file keeps the encoding it was opened in; a character it cannot hold writes nothing.
    QByteArray bytes;
    if (!EncodeTextStrict(sqlString(), m_fileEncoding, &bytes)) {
        showErrorMessage(Localized("querytextnotinfileencoding"));
        return false;
    }
    // Set before the write because the file changes during it, and taken back if the write fails.
    _changedByKorvane = true;
    if (!WriteFileAtomically(path, bytes)) {
        _changedByKorvane = false;
        showErrorMessage(QStringLiteral("The query could not be written to %1.").arg(path));
        return false;
    }
    // The watcher's signal is handled after this method has returned to the event loop. By then
    // the remembered bytes equal the file, so the tab's own save raises no alert.
    m_knownFileContent = bytes;
    setSqlEdited(false);
    return true;
}

// Outside changes

void QueryView::startFileMonitor()
{
    // A query that has no file yet is not watched; saveAsNewFile() calls this again once it has
    // one.
    if (!_queryEntity || _queryEntity->path().isEmpty())
        return;
    _filemonitor = new QFileSystemWatcher(this);
    _filemonitor->addPath(_queryEntity->path());
    connect(_filemonitor, &QFileSystemWatcher::fileChanged, this,
            [this](const QString &) { fileDidChange(); });
    // A file replaced by a rename leaves the watch: its folder says when it comes back.
    _filemonitor->addPath(QFileInfo(_queryEntity->path()).absolutePath());
    connect(_filemonitor, &QFileSystemWatcher::directoryChanged, this, [this](const QString &) {
        // The path is looked up at the time of the event, because Save As may have given the tab
        // another entity since the watch began.
        const QString path = _queryEntity ? _queryEntity->path() : QString();
        // The folder signals changes of its other files as well. The event counts only if the
        // query's file exists and has dropped out of the watch, which is what happens when it is
        // deleted or replaced.
        if (!path.isEmpty() && QFileInfo::exists(path) && !_filemonitor->files().contains(path)) {
            _filemonitor->addPath(path);
            fileDidChange();
        }
    });
}

void QueryView::fileDidChange()
{
    const QString path = _queryEntity ? _queryEntity->path() : QString();
    if (path.isEmpty())
        return;
    // Some programs save by writing a new file and renaming it over the old one, which ends the
    // watch on the path. It is added again here, or the next change would go unnoticed.
    if (QFileInfo::exists(path) && !_filemonitor->files().contains(path))
        _filemonitor->addPath(path);
    QFile file(path);
    // A file that is gone or cannot be read is treated as changed, so the user is asked in that
    // case too.
    const bool present = file.open(QIODevice::ReadOnly);
    // Attribute changes and the tab's own writes leave the content as the tab knows it.
    if (present && file.readAll() == m_knownFileContent)
        return;
    _changedByKorvane = false;
    // A tab in the background only notes the change; tabDidSelect() shows the alert when the user
    // comes to it.
    if (isTabSelected())
        showModifiedFileAlert();
    else
        _shouldShowModifiedAlert = true;
}

void QueryView::showModifiedFileAlert()
{
    _shouldShowModifiedAlert = false;
    // Several changes in a row lead to one alert. Nothing is lost by that, because the file is
    // read when the user presses the button, not when the alert appears.
    if (m_modifiedAlert && m_modifiedAlert->isVisible())
        return;
    // A cloud query's file is written by the sync: the change came from the cloud, not another program.
    const TAdmServer *cloud = _queryEntity ? _queryEntity->syncConnection() : nullptr;
    const bool fromCloud = cloud && cloud->qcxSync();
    QMessageBox *alert =
        sheetOn(view()->window(), "modifiedFileAlert", fromCloud ? "modifiedcloudfile" : "modifiedfile",
                Localized("reloadmodifiedfile"));
    QPushButton *use = alert->addButton(Localized("usemodifiedcopy"), QMessageBox::AcceptRole);
    // As the one button with the reject role it also answers the Escape key, so dismissing the
    // sheet keeps the text in the editor.
    QPushButton *keep = alert->addButton(Localized("keepcurrentcopy"), QMessageBox::RejectRole);
    QPushButton *both = alert->addButton(Localized("keepboth"), QMessageBox::ActionRole);
    alert->setDefaultButton(use);
    m_modifiedAlert = alert;
    connect(alert, &QMessageBox::finished, this, [this, alert, use, keep, both](int) {
        QAbstractButton *pressed = alert->clickedButton();
        // Use replaces the editor's text with the file, and Both saves the editor's text under a
        // new name, leaving the changed file as it is. Keep does nothing: the remembered bytes
        // stay the old ones, so a further change of the file asks again.
        if (pressed == use && _queryEntity) {
            const bool loaded = loadSQLFile(_queryEntity->path());
            QFile file(_queryEntity->path());
            // The remembered content moves on only after a successful load. If the load fails,
            // editor, edited flag and remembered bytes stay as they were.
            if (loaded && file.open(QIODevice::ReadOnly))
                m_knownFileContent = file.readAll();
            // The editor holds what the file holds.
            if (loaded)
                setSqlEdited(false);
        } else if (pressed == both) {
            saveAsNewFile(true);
        }
        (void)keep;
    });
    alert->open();
}

// Autosave

QVariantMap QueryView::autosaveInfo() const
{
    // The class name has to be the string under which InstallQueryTabs() registers
    // recoveryWithPath(). The query name may be empty, which recovery takes as a query that was
    // not saved under a name.
    QVariantMap info =
        AutosaveInfoForHolder(_queryEntity ? _queryEntity->holder().get() : nullptr,
                              _queryEntity ? _queryEntity->name() : QString(), QStringLiteral("QueryView"));
    // The recovery list names the entry as its tab was named.
    info.insert("title", entityName().isEmpty() ? untitledName() : entityName());
    return info;
}

QString QueryView::autosaveDirectory() const
{
    return SaveFolderOfHolder(_queryEntity ? _queryEntity->holder().get() : nullptr);
}

bool QueryView::autosaveWithPath(const QString &path)
{
    CreateDirectories(QFileInfo(path).absolutePath());
    // UTF-8 is used whatever encoding the query's own file has, so text that this encoding cannot
    // hold is still kept for recovery.
    return WriteFileAtomically(path, sqlString().toUtf8(), 0600); // the text may hold a password
}

// Rebuilds a tab from an autosaved text and its info. Null means that no tab was made, because the
// target could not be opened or the named query is no longer in its holder's list.
QObject *QueryView::recoveryWithPath(const QString &path, const QVariantMap &info, AutosaveRecoveryHost &host)
{
    const std::optional<AutosaveRecoveryTarget> target = OpenAutosaveRecoveryTarget(path, info, host);
    if (!target)
        return nullptr;
    const TAdmObjectSpacePtr space = target->space;
    // The schema is preferred as holder, and the server stands in when the entry belonged to a
    // query directly under the connection.
    const TAdmObjectPtr holder = space ? TAdmObjectPtr(space) : TAdmObjectPtr(target->server);
    std::shared_ptr<TAdmQuery> query;
    const QString name = info.value("name").toString();
    if (name.isEmpty()) {
        query = NewQueryOfHolder(holder);
    } else {
        if (space) {
            space->GetQueries();
            query = space->FindQuery(name);
        } else {
            target->server->GetQueries();
            query = target->server->FindQuery(name);
        }
    }
    if (!query)
        return nullptr;
    auto *tab = new QueryView(target->text, query);
    // Has to be set before view() is called: viewDidLoad() reads it to decide whether the query's
    // file replaces the text.
    tab->restoredFromRecovery = true;
    tab->view();
    // The recovered text has not been saved to the query's file, so the tab is marked as edited
    // once loading is over; closing a named query then asks about it.
    tab->setSqlEdited(true);
    TabControlViewManager::sharedInstance()->addTabByViewController(tab);
    return tab;
}

// The program's opener

void InstallQueryTabs()
{
    // Connects the query tabs to parts of the program that know them only through hooks. It has to
    // run before such a part opens or recovers a query tab.
    RegisterInstancePolicyClass<QueryView>();
    RegisterAutosaveClass(QStringLiteral("QueryView"), &QueryView::recoveryWithPath);
    SetAutosaveRecoveryOffer([] { AutosaveRecovery::recoverIfAny(); });
    SetAutosavingDelaySetter(
        [](double seconds) { AutosaveController::defaultController()->setAutosavingDelay(seconds); });
    InstallOpenSQLFileDialog();
    SetQueryTabOpener([](const QueryTabRequest &request) {
        auto *tab = new QueryView(request.sql, request.query);
        // The view is built first because the file is loaded into its editor. If the load fails
        // the tab belongs to no window yet, so it is deleted here and the caller gets false.
        if (!request.filePath.isEmpty()) {
            // The load tells the user when the file does not decode.
            tab->view();
            if (!tab->loadSQLFileWithEncoding(request.filePath, request.fileEncoding,
                                              QueryView::FileLoad::Open)) {
                delete tab;
                return false;
            }
            // Remembered so that a later save writes the file back in the encoding it was opened
            // in.
            tab->setFileEncoding(request.fileEncoding);
        }
        TabControlViewManager *tabs = TabControlViewManager::sharedInstance();
        if (request.tabStrip) {
            // Made from a tab window's add button: the tab stays in that window, which comes forward.
            auto *item = new KRVViewControllerTabViewItem(tab);
            request.tabStrip->addTab(item);
            // Adding a tab does not select it by itself here; the manager's setting decides
            // whether the new one comes to the front of its strip.
            if (tabs->shouldSelectNewTabAfterAdding())
                request.tabStrip->tabView()->selectTabViewItem(item);
            QWidget *window = request.tabStrip->window();
            window->raise();
            window->activateWindow();
        } else {
            tabs->addTabByViewController(tab);
        }
        // Runs only after the tab has its place in a window. A mask of 0 means that nothing is
        // run, and the opener returns true whatever comes of the run.
        if (request.runQueryTypeMask)
            tab->runSQLIfMatchQueryType(request.runQueryTypeMask);
        return true;
    });
}
