#include "query/window/QueryBuildViewBase.h"

#include "query/window/AutosaveController.h"

#include "query/window/QueryBuildViewBaseDelegateHandler.h"

#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/PreferenceDefaults.h"
#include "app/Preferences.h"
#include "grid/GridColumnWidths.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "model/DbIdentifierForTitle.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "query/NSTextViewNIP.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

const QString QueryBuildViewEditorTabViewIdentifier = QStringLiteral("editor");
const QString QueryBuildViewResultTabViewIdentifier = QStringLiteral("result");
const QString QueryBuildViewExplainTabViewIdentifier = QStringLiteral("explain");
const QString QueryBuildViewMessageTabViewIdentifier = QStringLiteral("message");
const QString QueryBuildViewDBMSOutputTabViewIdentifier = QStringLiteral("dbmsoutput");
const QString QueryBuildViewProfileTabViewIdentifier = QStringLiteral("profile");
const QString QueryBuildViewStatusTabViewIdentifier = QStringLiteral("status");
const QString QueryBuildViewWillRunQueryNotification =
    QStringLiteral("QueryBuildViewWillRunQueryNotification");
const QString QueryBuildViewDidRunQueryNotification = QStringLiteral("QueryBuildViewDidRunQueryNotification");
const QString QueryBuildViewDidCancelRunQueryNotification =
    QStringLiteral("QueryBuildViewDidCancelRunQueryNotification");
const QString QueryBuildViewDidShowResultAccessoryEditorNotification =
    QStringLiteral("QueryBuildViewDidShowResultAccessoryEditorNotification");
const QString QueryBuildViewDidHideResultAccessoryEditorNotification =
    QStringLiteral("QueryBuildViewDidHideResultAccessoryEditorNotification");
const QString QueryBuildViewDidSwitchResultAccessoryEditorNotification =
    QStringLiteral("QueryBuildViewDidSwitchResultAccessoryEditorNotification");
const QString QueryBuildViewDidChangeSqlEditedStateNotification =
    QStringLiteral("QueryBuildViewDidChangeSqlEditedStateNotification");

namespace {

// Plans of different windows sharing one PLAN_TABLE stay apart under ids of their own.
QString newExplainStatementId()
{
    static QAtomicInteger<quint32> counter;
    return QStringLiteral("KRV_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace

QueryBuildViewBase::QueryBuildViewBase(const QString &sql, const std::shared_ptr<TAdmObjectSpace> &holder,
                                       QObject *parent)
    : QueryBuildViewBase(sql, holder, nullptr, parent)
{
}

QueryBuildViewBase::QueryBuildViewBase(const QString &sql, const std::shared_ptr<TAdmObjectSpace> &holder,
                                       const std::shared_ptr<TAdmServer> &connectionHolder, QObject *parent)
    : KRVViewController(parent), _holder(holder), m_connectionHolder(holder ? nullptr : connectionHolder),
      m_explainStatementId(newExplainStatementId())
{
    setSQLStringForRunning(sql);
    if (_holder)
        _selectedSchema = _holder->name();
    TAdmServer *owner = server();
    auto *shared = owner ? dynamic_cast<SQLConnection *>(owner->sqlConnection().get()) : nullptr;
    _sqlConnection = std::make_unique<SQLConnection>(shared ? shared->serverType() : 0);
    if (shared) {
        CopyConnectionConfig(_sqlConnection.get(), shared);
        _sqlConnection->setDefaultSchema(shared->defaultDatabase());
    }
    if (_holder)
        _holder->registerWindow(this);
    else if (owner)
        owner->registerWindow(this);
    _init__QueryBuildViewBase();
}

void QueryBuildViewBase::_init__QueryBuildViewBase()
{
    _sqlRunning = false;
    _accessoryEditorShown = false;
    _sqlEdited = false;
    _sqlEditedAfterLastRun = false;
    _showGridOrForm = 0;
    _accessoryEditorState = 1;
    m_runWorker = std::make_unique<SerialWorker>();
    const QString schema = _holder ? _holder->name() : QString("");
    _sqlRunExecuter = SQLExecuter::GetInstanceByContext(_sqlConnection.get(), schema, nullptr);
    // Only the Oracle executer is concrete; the explain executer is one as well.
    _sqlExplainExecuter = SQLExecuter::GetInstanceByContext(_sqlConnection.get(), schema, nullptr);
    _delegateHandler = __QueryBuildViewBaseDelegateHandler::delegateHandlerWithQueryBuildViewBase(this);
}

QueryBuildViewBase::~QueryBuildViewBase()
{
    NotificationCenter::defaultCenter().removeObservers(this);
    // The worker uses the executers: it finishes before they go, and nothing it brings back is shown.
    m_runGeneration.dropAll();
    m_runWorker.reset();
    if (_holder)
        _holder->unregisterWindow(this);
    else if (TAdmServer *owner = server())
        owner->unregisterWindow(this);
}

TAdmServer *QueryBuildViewBase::server() const
{
    return _holder ? dynamic_cast<TAdmServer *>(_holder->server()) : m_connectionHolder.get();
}

QString QueryBuildViewBase::queryBuilderTabTitle() const
{
    return Localized("querybuilder");
}
QString QueryBuildViewBase::queryEditorTabTitle() const
{
    return Localized("queryeditor");
}
QString QueryBuildViewBase::queryResultTabTitle() const
{
    return Localized("result");
}

QString QueryBuildViewBase::untitledName() const
{
    return Localized("untitled");
}

QString QueryBuildViewBase::tabTitle() const
{
    const QString name = entityName().isEmpty() ? untitledName() : entityName();
    return QStringLiteral("%1 @%2").arg(name, titlePlace());
}

QString QueryBuildViewBase::titlePlace() const
{
    const TAdmObject *where =
        _holder ? static_cast<const TAdmObject *>(_holder.get()) : m_connectionHolder.get();
    return GetDbIdentifierForTitle(where);
}

QColor QueryBuildViewBase::labelColor() const
{
    TAdmServer *owner = server();
    return owner ? owner->color() : QColor();
}

void QueryBuildViewBase::setIsProcessing(bool busy)
{
    if (_runStatusProgressIndicator == busy)
        return;
    _runStatusProgressIndicator = busy;
    if (_progressIndicator)
        _progressIndicator->setVisible(busy);
    setStatusProgressIndicator(busy);
    emit isProcessingChanged();
}

QString QueryBuildViewBase::sqlStringForRunning() const
{
    std::lock_guard<std::mutex> lock(m_runTextLock);
    return _sqlStringForRunning;
}

void QueryBuildViewBase::setSQLStringForRunning(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_runTextLock);
    _sqlStringForRunning = text;
}

QWidget *QueryBuildViewBase::makeTabItem(QWidget *content, const QString &identifier, const QString &label)
{
    content->setProperty("tabIdentifier", identifier);
    content->setProperty("tabLabel", label);
    return content;
}

QString QueryBuildViewBase::tabIdentifier(const QWidget *item)
{
    return item ? item->property("tabIdentifier").toString() : QString();
}

QWidget *QueryBuildViewBase::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _majorTabView = new QTabWidget(view);
    _majorTabView->setDocumentMode(true);
    layout->addWidget(_majorTabView, 1);

    _editorResultSplitView = new QSplitter(Qt::Vertical);
    _editorEditorView = new KRVQueryEditor(_editorResultSplitView);
    _editorResultSplitView->addWidget(_editorEditorView);
    // Owned by the view until the split view takes it (results below the editor).
    _editorResultView = new QWidget(view);
    _editorResultView->hide();
    // Dragged down, the result pane keeps 120 points or collapses; it never gets thinner.
    _editorResultView->setMinimumHeight(120);
    auto *lower = new QVBoxLayout(_editorResultView);
    lower->setContentsMargins(0, 0, 0, 0);
    _editorResultTabView = new QTabWidget(_editorResultView);
    _editorResultTabView->setDocumentMode(true);
    lower->addWidget(_editorResultTabView);
    _editorTabItem =
        makeTabItem(_editorResultSplitView, QueryBuildViewEditorTabViewIdentifier, queryEditorTabTitle());

    _messageSplitView = new QSplitter(Qt::Vertical);
    _messageGrid = new QTableView(_messageSplitView);
    // Output views: read only, no insertion point.
    _messageTextView = new NSTextViewNIP(_messageSplitView);
    _messageTextView->setReadOnly(true);
    _messageSplitView->addWidget(_messageGrid);
    _messageSplitView->addWidget(_messageTextView);
    _messageTabViewItem =
        makeTabItem(_messageSplitView, QueryBuildViewMessageTabViewIdentifier, Localized("message"));
    _DBMSOutputTextView = new NSTextViewNIP;
    _DBMSOutputTextView->setReadOnly(true);
    _DBMSOutputTabViewItem =
        makeTabItem(_DBMSOutputTextView, QueryBuildViewDBMSOutputTabViewIdentifier, "DBMS Output");
    _profileTableView = new QTableView;
    _profileTabViewItem =
        makeTabItem(_profileTableView, QueryBuildViewProfileTabViewIdentifier, Localized("profile"));
    _statusTableView = new QTableView;
    _statusTabViewItem =
        makeTabItem(_statusTableView, QueryBuildViewStatusTabViewIdentifier, Localized("status"));
    for (QTableView *grid : {_messageGrid, _profileTableView, _statusTableView})
        Preferences::applyGridFont(grid);
    for (QWidget *fixed :
         {_messageTabViewItem, _DBMSOutputTabViewItem, _profileTabViewItem, _statusTabViewItem})
        fixed->setParent(view, Qt::Widget), fixed->hide();

    auto *bar = new QWidget(view);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 2, 6, 2);
    _totalTimeTextField = new QLabel(bar);
    _progressIndicator = new QProgressBar(bar);
    _progressIndicator->setRange(0, 0);
    _progressIndicator->setMaximumWidth(80);
    _progressIndicator->hide();
    barLayout->addWidget(_totalTimeTextField, 1);
    barLayout->addWidget(_progressIndicator);
    layout->addWidget(bar);

    _editMenu = new QMenu(view);
    _showResultMenu = new QMenu(view);
    return view;
}

void QueryBuildViewBase::viewDidLoad()
{
    refreshTitleWithDocumentEdited(_sqlEdited);
    _majorTabView->addTab(_editorTabItem, queryEditorTabTitle());
    _majorTabView->tabBar()->installEventFilter(this);
    _editorResultTabView->tabBar()->installEventFilter(this);
    connect(_majorTabView, &QTabWidget::currentChanged, this,
            [this](int index) { didSelectTab(_majorTabView, index); });
    connect(_editorResultTabView, &QTabWidget::currentChanged, this,
            [this](int index) { didSelectTab(_editorResultTabView, index); });
    const QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();

    TAdmServer *owner = server();
    const int serverType = _sqlConnection->serverType();
    _editorEditorView->setSQLLanguage(serverType, _sqlConnection->serverVersion());
    _editorEditorView->setSuggestionListSource(this);
    const QString text = sqlStringForRunning();
    if (!text.isNull())
        setSQLEditorString(text);

    QAction *asTabs = _showResultMenu->addAction(Localized("resultastabs"));
    asTabs->setData(1002);
    asTabs->setCheckable(true);
    QAction *below = _showResultMenu->addAction(Localized("resultbeloweditor"));
    below->setData(1001);
    below->setCheckable(true);
    if (p.contains("fDefaultShowResultBelowEditor")) {
        _showResultBelowEditor = p.value("fDefaultShowResultBelowEditor").toBool();
    } else {
        _showResultBelowEditor = true;
    }
    asTabs->setChecked(!_showResultBelowEditor);
    below->setChecked(_showResultBelowEditor);
    connect(_showResultMenu, &QMenu::triggered, this, [this](QAction *item) {
        for (QAction *other : _showResultMenu->actions())
            other->setChecked(other == item);
        setShowsResultBelowEditor(item->data().toInt() == 1001);
    });

    loadViewState();

    _messageGrid->setModel(_delegateHandler->messageModel());
    _messageGrid->horizontalHeader()->resizeSection(0, 300);
    _messageGrid->horizontalHeader()->resizeSection(1, 200);
    _messageGrid->horizontalHeader()->setStretchLastSection(true);
    _messageGrid->verticalHeader()->setDefaultSectionSize(static_cast<int>(defaultRowHeight()));
    _messageGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    _expandMessagesAction = new QAction(Localized("expandall"), _messageGrid);
    _expandMessagesAction->setCheckable(true);
    connect(_expandMessagesAction, &QAction::triggered, this, [this](bool on) { setExpandSQLMessage(on); });
    _messageGrid->addAction(_expandMessagesAction);
    connect(_messageGrid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        _messageTextView->setPlainText(index.data(Qt::EditRole).toString());
    });
    _profileTableView->setModel(_delegateHandler->profileModel());
    _statusTableView->setModel(_delegateHandler->statusModel());
    for (QTableView *grid : {_profileTableView, _statusTableView}) {
        QFont small = grid->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        grid->setFont(small);
    }
    if (IsMySQLFamily(serverType) && owner) {
        QAction *profile = new QAction(Localized("showprofileandstatus"), _editMenu);
        profile->setCheckable(true);
        profile->setChecked(getShowStatus());
        connect(profile, &QAction::triggered, this, [this, profile] {
            const bool on = !getShowStatus();
            profile->setChecked(on);
            setShowsProfileAndStatus(on);
        });
        _editMenu->addAction(profile);
        _editMenu->addSeparator();
    }
    setUpEditMenuItems();
    connect(_editorEditorView->scintillaView(), &QsciScintilla::textChanged, this, [this] {
        if (m_settingText)
            return;
        queryEditorTextDidEdit();
        AutosaveController::defaultController()->objectDidEdit(this);
    });
    _editorResultSplitView->setCollapsible(0, true);
}

// Per-window view state

namespace {

// The kinds the settings store answers: a dictionary, a plain value (the grid and wrap switches).
constexpr int kStoredDictionary = 1;
constexpr int kStoredValue = 2;

struct ViewStateAddress
{
    TAdmServer *server;
    QString schema;
    QString table;
};

QVariant storedViewState(const ViewStateAddress &a, const QString &key, int kind)
{
    return GetServerPrefsUserDefaultValue(a.server->serverType(), a.server->name(), a.server->qcxSync(),
                                          a.server->qcxLoginUserUUID(), a.server->qcxProjectUUID(), QString(),
                                          a.schema, a.table, kind, key);
}

void storeViewState(const ViewStateAddress &a, const QString &key, int kind, const QVariant &value)
{
    SetServerPrefsUserDefaultValue(a.server->serverType(), a.server->name(), a.server->qcxSync(),
                                   a.server->qcxLoginUserUUID(), a.server->qcxProjectUUID(), QString(),
                                   QString(), a.schema, a.table, kind, key, value);
}

QVariantMap widthsAsMap(const GridColumnWidths &widths)
{
    QVariantMap map;
    for (auto it = widths.begin(); it != widths.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

GridColumnWidths widthsOfMap(const QVariantMap &map)
{
    GridColumnWidths widths;
    for (auto it = map.begin(); it != map.end(); ++it)
        widths.insert(it.key(), it.value().toDouble());
    return widths;
}

} // namespace

void QueryBuildViewBase::loadViewState()
{
    const QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
    TAdmServer *owner = server();
    bool wrap = p.value("fDefaultQueryWordWrap").toBool();
    if (entityName().isEmpty() || !owner) {
        _showTextInGrid = true;
        _showImageInGrid = false;
    } else {
        const ViewStateAddress at{owner, _holder ? _holder->name() : QString(), preferenceTableName()};
        const QVariant widths = storedViewState(at, "fieldwidth", kStoredDictionary);
        if (widths.isValid())
            _fieldWidthMapArray = {widthsOfMap(widths.toMap())};
        const QVariant text = storedViewState(at, "showtextingrid", kStoredValue);
        _showTextInGrid = text.isValid() ? text.toBool() : PreferenceFlag(p, "fDefaultShowText");
        const QVariant image = storedViewState(at, "showimageingrid", kStoredValue);
        _showImageInGrid = image.isValid() ? image.toBool() : PreferenceFlag(p, "fDefaultShowImage");
        wrap = storedViewState(at, "wordwrap", kStoredValue).toBool();
    }
    if (wrap)
        _editorEditorView->scintillaView()->setGeneralProperty(QsciScintillaBase::SCI_SETWRAPMODE, 1);
}

void QueryBuildViewBase::saveViewState()
{
    TAdmServer *owner = server();
    if (entityName().isEmpty() || !owner)
        return;
    const ViewStateAddress at{owner, _holder ? _holder->name() : QString(), preferenceTableName()};
    QList<KRVSQLDatasetView *> grids;
    if (QTabWidget *tabs = tabViewForSQLResult())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabIdentifier(tabs->widget(i)) == QueryBuildViewResultTabViewIdentifier)
                if (auto *grid = qobject_cast<KRVSQLDatasetView *>(tabs->widget(i));
                    grid && grid->datasetViewObject())
                    grids << grid;
    if (grids.size() == 1) {
        storeViewState(at, "fieldwidth", kStoredDictionary,
                       widthsAsMap(grids.first()->datasetViewObject()->dataSource().fieldWidth()));
    } else if (grids.size() > 1) {
        QVariantMap byPosition;
        for (int i = 0; i < grids.size() && i < 20; ++i)
            byPosition.insert(QStringLiteral("result %1").arg(i + 1),
                              widthsAsMap(grids[i]->datasetViewObject()->dataSource().fieldWidth()));
        storeViewState(at, "fieldwidth", kStoredDictionary, byPosition);
    }
    storeViewState(at, "showtextingrid", kStoredValue, _showTextInGrid);
    storeViewState(at, "showimageingrid", kStoredValue, _showImageInGrid);
    storeViewState(
        at, "wordwrap", kStoredValue,
        _editorEditorView->scintillaView()->getGeneralProperty(QsciScintillaBase::SCI_GETWRAPMODE) != 0);
}

// Closing

bool QueryBuildViewBase::tabShouldClose(KRVTabViewItem *item)
{
    (void)item;
    if (QWidget *window = view()->window()) {
        for (QDialog *sheet : window->findChildren<QDialog *>())
            if (sheet->isVisible() && sheet->isModal()) {
                sheet->raise();
                sheet->activateWindow();
                return false;
            }
    }
    if (_sqlRunning && (!_currentResultDatasetView || !_currentResultDatasetView->datasetViewObject() ||
                        _currentResultDatasetView->datasetViewObject()->state() == 0))
        return false;
    // Unsaved edits in a result grid ask first, every result grid in order (not only the current one,
    // which may be the plan's): the answer saves or drops them, and the next close goes on.
    for (KRVSQLDatasetView *grid : resultGrids())
        if (SQLDatasetView *data = grid->datasetViewObject(); data && !data->ShouldClose())
            return false;
    return true;
}

void QueryBuildViewBase::tabWillClose()
{
    // The closing tab is no window of its connection any more: the connection's close that closed it
    // goes on at once, not at a second Close once the tab is deleted.
    if (_holder)
        _holder->unregisterWindow(this);
    else if (TAdmServer *owner = server())
        owner->unregisterWindow(this);
    for (const auto &executer : {_sqlRunExecuter, _sqlExplainExecuter})
        if (executer)
            executer->setTerminate(true);
    saveViewState();
    SetUserDefaultValue("preferences", GetUserDefaultValue(0, "preferences").toMap());
    SynchronizeUserDefault();
    stopRunningSQL();
    m_runGeneration.dropAll();
    // A run that outlived the wait still uses the sessions: they close after it, on its thread (the
    // destructor joins the worker before the sessions go).
    if (waitForWorker(stopWaitMilliseconds))
        closeSessions();
    else
        m_runWorker->post([this] { closeSessions(); });
}

void QueryBuildViewBase::closeSessions()
{
    for (const auto &executer : {_sqlRunExecuter, _sqlExplainExecuter})
        if (executer && executer->connection()->isConnected())
            executer->connection()->disconnect();
    if (_sqlConnection->isConnected())
        _sqlConnection->disconnect();
}

// Editor and edit tracking

QString QueryBuildViewBase::sqlString() const
{
    return _editorEditorView ? _editorEditorView->string() : QString();
}

void QueryBuildViewBase::setSQLEditorString(const QString &text)
{
    m_settingText = true;
    _editorEditorView->setString(text);
    m_settingText = false;
}

QMenu *QueryBuildViewBase::editorContextMenu() const
{
    return _editorEditorView ? _editorEditorView->contextMenu() : nullptr;
}

QString QueryBuildViewBase::schemaInUse() const
{
    return _selectedSchema.isNull() ? _sqlConnection->defaultDatabase() : _selectedSchema;
}

void QueryBuildViewBase::queryEditorTextDidEdit()
{
    if (!_sqlEdited)
        setSqlEdited(true);
}

void QueryBuildViewBase::setSqlEdited(bool edited)
{
    if (_sqlEdited == edited)
        return;
    _sqlEdited = edited;
    refreshTitleWithDocumentEdited(edited);
    NotificationCenter::defaultCenter().postNotification(QueryBuildViewDidChangeSqlEditedStateNotification,
                                                         QVariant::fromValue(static_cast<QObject *>(this)));
}
