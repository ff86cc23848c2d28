#include "grid/TableView.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "app/PlistManager.h"
#include "app/PreferenceDefaults.h"
#include "grid/DatasetFilterManager.h"
#include "grid/Editor.h"
#include "grid/FilterView.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLDatasetView_oracle.h"
#include "grid/SQLExecuter.h"
#include "grid/ShowHideColumnsController.h"
#include "grid/TableViewRules.h"
#include "grid/view/GridCommands.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/KorvaneMainResources+Icons.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/TableDataOpener.h"
#include "model/DbIdentifierForTitle.h"
#include "model/EntityKinds.h"
#include "model/ModelServices.h"
#include "model/TAdmMaterializedView.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "ui/controls/ToolbarView.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Setting kinds of the per-object record: 1 dictionary (an empty key: the whole record), 2 plain value.
constexpr int kRecordDictionary = 1;
constexpr int kRecordPlain = 2;

} // namespace

// What the grid and the executor ask of the window. A separate object: the grid's owner interface and
// the window controller both name a "window", with different meanings.
class TableViewGridOwner : public GridCallbackView, public ShowHideColumnsDelegate
{
public:
    std::optional<QStringList> ignoreFieldsForShowHideColumnsController(ShowHideColumnsController *,
                                                                        const QStringList &) override
    {
        // The Oracle grid's hidden columns get no entry.
        if (dynamic_cast<SQLDatasetView_oracle *>(m_window->datasetView()))
            return QStringList{OracleExtraColumn_ROWID, OracleExtraColumn_ROWNUM};
        return std::nullopt;
    }
    const QVariantMap *showcolumns() const override { return &m_window->showcolumns(); }
    explicit TableViewGridOwner(TableView *window) : m_window(window) {}

    Kind ownerKind() const override { return Kind::TableData; }
    QWidget *window() override { return m_window->window()->sheetParent(); }
    QWidget *contentView() override { return m_window->contentView(); }
    SQLDatasetView *gridView() override { return m_window->datasetView(); }
    void setupSQLDatasetView() override { m_window->setupSQLDatasetView(); }
    bool answersStatusString() const override { return true; }
    void setStatusString(const QString &text) override { m_window->setStatusString(text); }
    bool answersProcessing() const override { return true; }
    void setProcessing(bool busy) override { m_window->setStatusProgressIndicator(busy); }
    bool needRefresh() override { return m_window->needRefresh(); }
    void SetupToolbar() override { m_window->SetupToolbar(); }
    void closeWindow() override { m_window->window()->performClose(); }
    // A connection's, a schema's or the quit's close of tabs may wait on the tab's answer.
    void continueClosingPendingTabs() override
    {
        TabControlViewManager::sharedInstance()->continueClosingPendingTabs();
    }
    void cancelClosingPendingTabs() override
    {
        TabControlViewManager::sharedInstance()->cancelClosingPendingTabs();
    }
    void insertShowHideRowIDItem() override { m_window->insertShowHideRowIDItem(); }
    void removeShowHideRowIDItem() override { m_window->removeShowHideRowIDItem(); }
    void windowWillReturnFieldEditor(QLineEdit *editor, int shownColumn) override
    {
        m_window->windowWillReturnFieldEditor(editor, shownColumn);
    }
    void foreignKeySettingsChanged(const QVariantMap &settings) override
    {
        m_window->keepForeignKeySettings(settings);
    }

private:
    TableView *m_window;
};

TableView::TableView() : m_owner(std::make_unique<TableViewGridOwner>(this))
{
    window()->setDelegate(this);
    connect(this, &KRVWindowController::windowWillClose, this, [this] { windowWillCloseNow(); });
}

TableView::~TableView()
{
    if (m_bottomBarView && !m_bottomBarView->parent())
        delete m_bottomBarView.data();
    if (m_sqlExecuter) {
        m_sqlExecuter->setTerminate(true);
        m_sqlExecuter->setCallbackView(nullptr);
    }
    if (m_datasetView) {
        m_datasetView->unbindStatusBarProperty();
        m_datasetView->setCallbackView(nullptr);
        m_datasetView->setEditor(nullptr);
    }
}

QMainWindow *TableView::loadWindow()
{
    auto *own = new QMainWindow;
    own->setObjectName(QStringLiteral("TableView"));
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("m_contentView"));
    (new QVBoxLayout(m_contentView))->setContentsMargins(0, 0, 0, 0);
    own->setCentralWidget(m_contentView);
    own->resize(900, 560);
    // A first opening is centred; a stored frame replaces this one.
    if (QScreen *screen = QApplication::primaryScreen())
        own->move(screen->availableGeometry().center() - own->rect().center());
    m_bottomBarView = new QWidget;
    m_bottomBarView->setObjectName(QStringLiteral("bottomBarView"));
    auto *bar = new QHBoxLayout(m_bottomBarView);
    bar->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const char *name, const char *key, void (TableView::*action)()) {
        auto *b = new QPushButton(Localized(QLatin1String(key)), m_bottomBarView);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    m_editorButton = newEditorButton(QStringLiteral("_editorButton"), m_bottomBarView);
    m_editorButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_editorButton, &QToolButton::clicked, this,
            [this] { switchEditor(m_editorButton->property("editorKind").toInt()); });
    bar->addWidget(m_editorButton);
    m_filterButton = new QToolButton(m_bottomBarView);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    m_filterButton->setText(Localized(QStringLiteral("filterWizard")));
    m_filterButton->setCheckable(true);
    connect(m_filterButton, &QToolButton::clicked, this, [this] {
        ToggleFilterWizard();
        m_filterButton->setChecked(m_filterShouldOn);
    });
    bar->addWidget(m_filterButton);
    m_customSortButton = button("customSortButton", "customsort", &TableView::CustomSort);
    m_importButton = button("importButton", "import", &TableView::Import);
    m_exportButton = button("exportButton", "export", &TableView::Export);
    bar->addStretch(1);
    m_beginTransactionButton =
        button("beginTransactionButton", "begintransaction", &TableView::BeginTransaction);
    m_commitButton = button("commitButton", "commit", &TableView::Commit);
    m_rollbackButton = button("rollbackButton", "rollback", &TableView::Rollback);
    m_needRefresh = true;
    return own;
}

void TableView::setTable(const std::shared_ptr<TAdmObject> &object)
{
    m_table = object;
}

bool TableView::isViewObject() const
{
    return dynamic_cast<const TAdmViewBase *>(m_table.get()) != nullptr;
}

std::shared_ptr<TAdmSchema> TableView::holder() const
{
    if (auto *table = dynamic_cast<const TAdmTable *>(m_table.get()))
        return table->holder();
    if (auto *view = dynamic_cast<const TAdmViewBase *>(m_table.get()))
        return view->holder();
    return nullptr;
}

QColor TableView::labelColor() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    const std::shared_ptr<TAdmServer> server = schema ? schema->sharedServer() : nullptr;
    return server ? server->color() : QColor();
}

std::shared_ptr<TAdmObject> TableView::documentHolder() const
{
    return holder();
}

// The record of the shown object: addressed by its connection, holder and name.
QVariant TableView::storedValue(const QString &key, int kind) const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    auto *server = schema ? dynamic_cast<TAdmServer *>(schema->server()) : nullptr;
    auto *named = dynamic_cast<const TAdmNamedObject *>(m_table.get());
    if (!server || !named)
        return {};
    return GetServerPrefsUserDefaultValue(server->serverType(), server->name(), server->qcxSync(),
                                          server->qcxLoginUserUUID(), server->qcxProjectUUID(), QString(),
                                          schema->name(), named->name(), kind, key);
}

void TableView::showTitle()
{
    auto *named = dynamic_cast<const TAdmNamedObject *>(m_table.get());
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!named || !schema)
        return;
    const QString title = QStringLiteral("%1 @%2").arg(named->name(), GetDbIdentifierForTitle(schema.get()));
    // A view's rows are told from a table's of the same name by their kind, whichever way they opened.
    if (dynamic_cast<const TAdmView *>(m_table.get()))
        window()->setTitle(QStringLiteral("[%1] %2").arg(Localized(QStringLiteral("view")), title));
    else
        window()->setTitle(title);
}

// The window's document icon, which its tab shows: the object list's icon of the object's kind.
void TableView::showIcon(const std::shared_ptr<SQLConnectionBase> &connection)
{
    const MainWindowServices *main = MainWindowServices::of(ModelMainController());
    if (!main || !main->icons())
        return;
    const int typeId = dynamic_cast<const TAdmMaterializedView *>(m_table.get()) ? kTypeIdMaterializedView
                       : isViewObject()                                          ? kTypeIdView
                                                                                 : kTypeIdTable;
    window()->originalWindow()->setWindowIcon(main->icons()->entityIconByContext(connection, typeId));
}

void TableView::objectRenamed(const TAdmNamedObject &renamed, const QString &oldName, const QString &newName)
{
    if (!TakeRenamedName(dynamic_cast<TAdmNamedObject *>(m_table.get()), {}, renamed, oldName, newName))
        return;
    showTitle();
    if (!m_sqlExecuter)
        return;
    // Refresh runs the statement built last, and a save addresses the rows by the dataset's path: both
    // would name an object that no longer exists (or another one that took the old name).
    const NonFlattenPath path = PathFromDEMObject(m_table.get());
    m_sqlExecuter->setTablePath(path);
    if (m_datasetView && m_datasetView->dataset())
        m_datasetView->dataset()->setTablePath(path);
    m_sqlExecuter->GenQuerySql();
}

bool TableView::PrepareShow()
{
    ownWindow(); // the nib loads at the first use of the window
    auto *named = dynamic_cast<const TAdmNamedObject *>(m_table.get());
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!named || !schema)
        return false;
    showTitle();
    const QVariant frame = storedValue(QStringLiteral("framestring"), kRecordPlain);
    if (const std::optional<QRect> stored = FrameFromSavedString(frame.toString()))
        window()->originalWindow()->setGeometry(*stored);
    m_framestring = window()->stringWithSavedFrame();

    std::shared_ptr<SQLConnectionBase> base;
    if (auto *table = dynamic_cast<const TAdmTable *>(m_table.get()))
        base = table->connection();
    else if (auto *view = dynamic_cast<const TAdmViewBase *>(m_table.get()))
        base = view->connection();
    auto *connection = dynamic_cast<SQLConnection *>(base.get());
    if (!connection)
        return false;
    showIcon(base);
    m_sqlExecuter =
        SQLExecuter::GetInstanceByContext(connection, GetDefaultSchemaConfig(schema.get()), m_owner.get());
    if (!m_sqlExecuter)
        return false;
    m_datasetView =
        SQLDatasetView::GetInstanceWithoutDatasetByContext(m_sqlExecuter->connection(), kResultViewTableData);
    m_datasetView->setSQLExecuter(m_sqlExecuter);
    m_callFromPrepareShow = true;
    setupSQLDatasetView();
    m_datasetView->showProgresstextfield(true);
    if (auto *oracle = dynamic_cast<SQLDatasetView_oracle *>(m_datasetView.get()))
        oracle->setTableView(m_owner.get());
    if (isViewObject())
        m_sqlExecuter->setDataSourceIsAView(true);
    buildMenus();
    if (m_datasetView->dbgrid())
        m_datasetView->dbgrid()->setTableMenu(
            [this](const QModelIndex &clicked) { return controlClickMenu(clicked); });

    const QVariantMap preferences = GetPreferencesDictionary();
    m_sqlExecuter->connection()->setAutoCommit(PreferenceFlag(preferences, "fAutoCommit"));
    m_sqlExecuter->setTablePath(PathFromDEMObject(m_table.get()));
    installForeignKeyPickers(storedValue(QStringLiteral("foreignkeys"), kRecordPlain).toList());

    GridColumnWidths widths;
    const QVariantMap stored = storedValue(QStringLiteral("fieldwidth"), kRecordDictionary).toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        widths.insert(it.key(), it.value().toDouble());
    m_datasetView->dataSource().setFieldwidth(widths);
    QVariant rowHeight = storedValue(QStringLiteral("rowheight"), kRecordPlain);
    const bool heightFromDefaults = !rowHeight.isValid();
    if (heightFromDefaults)
        rowHeight = PreferenceNumber(preferences, "DefaultRowHeight");
    m_rowHeightFromDefaults.reset();
    if (m_datasetView->dbgrid()) {
        m_datasetView->dbgrid()->setRowHeight(qRound(rowHeight.toDouble()));
        // The grid may show the height a little taller than asked (its font's least height).
        if (heightFromDefaults)
            m_rowHeightFromDefaults = m_datasetView->dbgrid()->verticalHeader()->defaultSectionSize();
    }
    applyRecordLimit();

    const auto displaySwitch = [&](const char *key, const char *preference) {
        const QVariant value = storedValue(QLatin1String(key), kRecordPlain);
        return value.isValid() ? value.toBool() : PreferenceFlag(preferences, preference);
    };
    m_datasetView->setShowTextInGrid(displaySwitch("showtextingrid", "fDefaultShowText"));
    m_datasetView->setShowImageInGrid(displaySwitch("showimageingrid", "fDefaultShowImage"));
    if (connection->serverType() == kServerTypeOracle)
        m_datasetView->setPreviewBFile(storedValue(QStringLiteral("previewbfile"), kRecordPlain).toBool());
    m_showgridview = storedValue(QStringLiteral("showgridview"), kRecordPlain);
    const QVariant showEditor = storedValue(QStringLiteral("showeditor"), kRecordPlain);
    if (showEditor.isValid() && showEditor.toInt() >= kEditorImage && showEditor.toInt() <= kEditorHex)
        m_datasetView->editorPane().ToggleEditor(showEditor.toInt());
    // A stored kind without a viewer here (the dynamic column) still means the pane is meant open.
    m_editorShouldOn = showEditor.isValid() ? showEditor.toInt() != kEditorNone
                                            : m_datasetView->editorPane().editorState() >= kEditorImage;
    setupEditorButtonForBottomBar();
    // Only a table takes an import: the wizard's targets are tables.
    if (m_importButton)
        m_importButton->setVisible(!isViewObject());
    SetupToolbar();
    resetTransactionButtons();
    return true;
}

QWidget *TableView::bottomBarView()
{
    return m_bottomBarView;
}

TransactionContext TableView::transactionContext() const
{
    TransactionContext c;
    SQLDatasetView *grid = m_datasetView.get();
    SQLConnection *connection = m_sqlExecuter ? m_sqlExecuter->connection() : nullptr;
    c.editPending = grid && grid->state() != kGridBrowse && grid->state() != kGridBatchEdit;
    c.autoCommit = connection ? connection->isAutoCommit() : true;
    c.httpTunnel = connection && connection->usesHTTPTunnel();
    c.transactionInAutoCommit = grid && grid->transactionInAutoCommit();
    c.needCommit = grid && grid->needCommit();
    return c;
}

// Begin Transaction shows where the autocommit connection stands: the buttons follow the preference.
void TableView::resetTransactionButtons()
{
    const bool autoCommit = PreferenceFlag(GetPreferencesDictionary(), "fAutoCommit");
    if (!m_beginTransactionButton)
        return;
    // Rows of an updatable view are saved in the same transaction: its bottom bar commits them too.
    m_beginTransactionButton->setVisible(autoCommit);
    m_commitButton->setVisible(!autoCommit);
    m_rollbackButton->setVisible(!autoCommit);
    validateToolbarItems();
}

void TableView::BeginTransaction()
{
    if (!m_datasetView || !validateBeginTransaction())
        return;
    m_datasetView->setTransactionInAutoCommit(true);
    m_beginTransactionButton->setVisible(false);
    m_commitButton->setVisible(true);
    m_rollbackButton->setVisible(true);
    SetupToolbar();
}

void TableView::Commit()
{
    if (validateCommit())
        endTransaction(&SQLDatasetView::Commit);
}

void TableView::Rollback()
{
    if (validateRollBack())
        endTransaction(&SQLDatasetView::Rollback);
}

void TableView::endTransaction(void (SQLDatasetView::*end)(const std::function<void()> &))
{
    if (!m_datasetView)
        return;
    QPointer<TableView> self(this);
    (m_datasetView.get()->*end)([self] {
        if (!self)
            return;
        self->resetTransactionButtons();
        self->SetupToolbar();
    });
}

void TableView::CustomSort()
{
    if (m_datasetView)
        GridCommands::CustomSortDoRefresh(*m_datasetView, true);
}

namespace {

// The tool bar's command items and their label keys.
const QHash<QString, QString> kToolbarCommands = {
    {QStringLiteral("commit"), QStringLiteral("commit")},
    {QStringLiteral("rollback"), QStringLiteral("rollback")},
    {QStringLiteral("begin-transaction"), QStringLiteral("begintransaction")},
    {QStringLiteral("sort-custom"), QStringLiteral("customsort")},
    {QStringLiteral("text"), QStringLiteral("text")},
    {QStringLiteral("import"), QStringLiteral("import")},
    {QStringLiteral("export"), QStringLiteral("export")},
};

QString toolbarConfigurationKey(const QString &identifier)
{
    return QStringLiteral("NSToolbar Configuration %1").arg(identifier);
}

} // namespace

QStringList TableView::toolbarAllowedItems() const
{
    const TransactionContext c = transactionContext();
    return TableToolbarAllowedItems(!isViewObject(), c.autoCommit, c.transactionInAutoCommit);
}

void TableView::addToolbarItem(const QString &identifier)
{
    if (identifier == QLatin1String("separator")) {
        m_toolbar->addSeparator();
        return;
    }
    if (identifier == QLatin1String("space") || identifier == QLatin1String("flexible-space")) {
        AddToolbarSpace(m_toolbar, identifier == QLatin1String("flexible-space"));
        return;
    }
    if (identifier == QLatin1String("text")) {
        QToolButton *button = setupEditorButton();
        const int kind = m_datasetView ? m_datasetView->editorPane().editorState() : -1;
        QAction *item = m_toolbar->addWidget(button);
        item->setObjectName(identifier);
        item->setText(Localized(EditorKindTitleKey(kind)));
        return;
    }
    // Only tables take an import.
    if (identifier == QLatin1String("import") && isViewObject())
        return;
    const QHash<QString, void (TableView::*)()> actions = {
        {QStringLiteral("import"), &TableView::Import},
        {QStringLiteral("export"), &TableView::Export},
        {QStringLiteral("commit"), &TableView::Commit},
        {QStringLiteral("rollback"), &TableView::Rollback},
        {QStringLiteral("begin-transaction"), &TableView::BeginTransaction},
        {QStringLiteral("sort-custom"), &TableView::CustomSort},
    };
    if (!actions.contains(identifier))
        return;
    QAction *action = m_toolbar->addAction(Localized(kToolbarCommands.value(identifier)));
    action->setObjectName(identifier);
    connect(action, &QAction::triggered, this, actions.value(identifier));
}

void TableView::SetupToolbar()
{
    SQLConnection *connection = m_sqlExecuter ? m_sqlExecuter->connection() : nullptr;
    if (!connection)
        return;
    const TransactionContext c = transactionContext();
    const QString identifier = TableToolbarIdentifier(connection->serverType(), c.autoCommit);
    const QStringList allowed = toolbarAllowedItems();
    const QStringList shown =
        TableToolbarItems(GetUserDefaultValue(1, toolbarConfigurationKey(identifier)), allowed,
                          TableToolbarDefaultItems(!isViewObject(), c.autoCommit, c.transactionInAutoCommit));
    auto *toolbar = new QToolBar;
    toolbar->setObjectName(identifier);
    if (m_toolbar) {
        m_toolbar->deleteLater();
        m_toolbar = nullptr;
    }
    m_toolbar = toolbar;
    for (const QString &item : shown)
        addToolbarItem(item);
    // The check list stands in for the customisation palette.
    toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbar, &QWidget::customContextMenuRequested, this, [this, toolbar](const QPoint &at) {
        QMenu menu;
        for (const QString &item : toolbarAllowedItems()) {
            if (!kToolbarCommands.contains(item))
                continue;
            QAction *check = menu.addAction(Localized(kToolbarCommands.value(item)));
            check->setObjectName(item);
            check->setCheckable(true);
            check->setChecked(toolbar->findChild<QAction *>(item) != nullptr);
            connect(check, &QAction::toggled, this, [this, item](bool on) { setToolbarItemShown(item, on); });
        }
        menu.exec(toolbar->mapToGlobal(at));
    });
    window()->setToolbar(toolbar);
    validateToolbarItems();
    validateMenus();
}

void TableView::setToolbarItemShown(const QString &identifier, bool shown)
{
    if (!m_toolbar)
        return;
    QStringList items;
    for (QAction *action : m_toolbar->actions())
        if (!action->objectName().isEmpty())
            items.append(action->objectName());
    if (shown && !items.contains(identifier))
        items.append(identifier);
    if (!shown)
        items.removeAll(identifier);
    SetUserDefaultValue(toolbarConfigurationKey(m_toolbar->objectName()),
                        QVariantMap{{QStringLiteral("TB Item Identifiers"), items}});
    SetupToolbar();
}

void TableView::validateToolbarItems()
{
    FilterViewController *filterEntries = m_datasetView && m_datasetView->filterManager()
                                              ? m_datasetView->filterManager()->filterViewController()
                                              : nullptr;
    const struct
    {
        const char *identifier;
        bool enabled;
        QPushButton *button;
    } items[] = {
        {"commit", validateCommit(), m_commitButton},
        {"rollback", validateRollBack(), m_rollbackButton},
        {"begin-transaction", validateBeginTransaction(), m_beginTransactionButton},
        {"import", validateImportAndExport(), m_importButton},
        {"export", validateImportAndExport(), m_exportButton},
        {"sort-custom", validateMenuItem(QStringLiteral("CustomSort:")), m_customSortButton},
        {"", validateMenuItem(QStringLiteral("FilterApply:")),
         filterEntries ? filterEntries->applyButton() : nullptr},
        {"", validateMenuItem(QStringLiteral("FilterApply:")),
         filterEntries ? filterEntries->clearButton() : nullptr},
    };
    for (const auto &item : items) {
        if (m_toolbar)
            for (QAction *action : m_toolbar->actions())
                if (action->objectName() == QLatin1String(item.identifier))
                    action->setEnabled(item.enabled);
        if (item.button)
            item.button->setEnabled(item.enabled);
    }
}

void TableView::applyRecordLimit()
{
    const QVariant stored = storedValue(QStringLiteral("limitrecord"), kRecordPlain);
    const RecordLimit defaults = DefaultRecordLimit(GetPreferencesDictionary(), PreferredRecordsPerPage());
    const RecordLimit limit = RecordLimitAtOpening(stored, defaults);
    m_limitFromDefaults.reset();
    if (limit == defaults)
        m_limitFromDefaults = defaults;
    m_datasetView->chkLimitRecords()->setChecked(limit.useLimit);
    m_datasetView->txtRecordsPerPage()->setText(QString::number(limit.rpp));
    m_datasetView->pager().setRpp(limit.useLimit ? limit.rpp : -1);
    m_datasetView->pager().UpdateValuesOfLimitRecordsUI();
}

void TableView::setupSQLDatasetView()
{
    SQLDatasetView *grid = m_datasetView.get();
    if (!grid)
        return;
    const QString error = m_sqlExecuter->lastErrorMessage();
    if (!error.isEmpty()) {
        auto *box =
            NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                     Localized(QStringLiteral("error")), error, QMessageBox::NoButton, m_owner->window());
        box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        box->open();
    }
    if (m_sqlExecuter->resultSets().size() == 1) {
        grid->setSQLDataset(m_sqlExecuter->resultSets().first());
    } else {
        grid->setSQLDataset(nullptr);
        grid->setCallbackView(m_owner.get());
    }
    grid->setupView();
    if (grid->dataset()) {
        m_showcolumns = storedValue(QStringLiteral("showcolumns"), kRecordDictionary).toMap();
        grid->DrawDBGrid();
    }
    if (!m_editor && grid->encoding() != 0 && grid->splitview()) {
        m_editor = std::make_unique<Editor>(grid->splitview(), grid);
        grid->setEditor(m_editor.get());
    }
    grid->showControls(true);
    if (grid->tableModel())
        grid->tableModel()->reloadData();
    if (grid->dbgrid() && grid->sortIndex() > 0 && grid->dbgrid()->model()->rowCount() > 0)
        grid->dbgrid()->scrollTo(grid->dbgrid()->model()->index(0, static_cast<int>(grid->sortIndex())));
    grid->setSQLTextFieldString(m_sqlExecuter->shownQueryString());
    grid->pager().RefreshPageTextField();
    if (!grid->showHideColumnsController() && grid->dataset()) {
        ShowHideColumnsController *columns = grid->constructShowHideColumnsController();
        columns->setDelegate(m_owner.get());
        columns->reloadColumns();
        if (columns->getShownColumns().size() != columns->getColToDisplay().size())
            grid->RedrawDBGrid();
    }
}

void TableView::setStatusString(const QString &text)
{
    if (text == m_statusString)
        return;
    m_statusString = text;
    emit statusStringChanged();
}

void TableView::setStatusProgressIndicator(bool busy)
{
    if (busy == m_statusProgressIndicator)
        return;
    m_statusProgressIndicator = busy;
    emit statusProgressIndicatorChanged();
}

bool TableView::windowShouldClose(KRVWindowController *)
{
    // A sheet still open on the tab window keeps the window: its owner waits for the answer.
    QWidget *tabWindow = window()->sheetParent();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (tabWindow && top->isVisible() && top->windowModality() == Qt::WindowModal &&
            top->parentWidget() && top->parentWidget()->window() == tabWindow->window()) {
            tabWindow->window()->raise();
            return false;
        }
    }
    // Pending edits and uncommitted changes ask first; the grid closes the window when they are done.
    if (m_datasetView && !m_datasetView->ShouldClose())
        return false;
    m_needRefresh = false;
    return true;
}

bool TableView::windowCloseAnswersLater() const
{
    return m_datasetView && m_datasetView->closeAnswersLater();
}

QVariantMap TableView::closingState()
{
    TableWindowClosingState state;
    // The frame the window has now, moved or resized since it opened.
    state.framestring = window() ? window()->stringWithSavedFrame() : m_framestring;
    state.foreignkeys = m_storedForeignKeys;
    if (m_datasetView) {
        const GridColumnWidths &widths = m_datasetView->dataSource().fieldWidth();
        for (auto it = widths.cbegin(); it != widths.cend(); ++it)
            state.fieldwidth.insert(it.key(), it.value());
        if (m_datasetView->dbgrid())
            state.rowHeight = m_datasetView->dbgrid()->verticalHeader()->defaultSectionSize();
        state.gridRpp = m_datasetView->rpp();
        state.recordsPerPageText = m_datasetView->txtRecordsPerPage()->text();
        state.showtextingrid = m_datasetView->showTextInGrid();
        state.showimageingrid = m_datasetView->showImageInGrid();
        state.previewbfile = m_datasetView->previewBFile();
        state.editorKind = m_datasetView->editorPane().editorState();
    }
    // The grid's cells never wrap; the setting is the value pane's, whose text always wraps, so a
    // stored value is read by nothing and the pane's answer is written.
    state.wordwrap = m_datasetView && m_datasetView->editor() && m_datasetView->editor()->isWordWrap();
    if (ShowHideColumnsController *columns =
            m_datasetView ? m_datasetView->showHideColumnsController() : nullptr) {
        for (const ShowHideColumn &c : columns->getColToDisplay())
            state.showcolumns.insert(c.m_name, c.m_shown);
    } else {
        for (auto it = m_showcolumns.cbegin(); it != m_showcolumns.cend(); ++it)
            state.showcolumns.insert(it.key(), it.value());
    }
    state.showgridview = m_showgridview;
    state.limitFromDefaults = m_limitFromDefaults;
    state.rowHeightFromDefaults = m_rowHeightFromDefaults;
    return TableWindowStateAtClose(state, GetPreferencesDictionary(), PreferredRecordsPerPage());
}

void TableView::windowWillCloseNow()
{
    if (m_sqlExecuter)
        m_sqlExecuter->setTerminate(true);
    const std::shared_ptr<TAdmSchema> schema = holder();
    auto *server = schema ? dynamic_cast<TAdmServer *>(schema->server()) : nullptr;
    auto *named = dynamic_cast<const TAdmNamedObject *>(m_table.get());
    if (server && named) {
        CloudCenter *cloud = SharedCloudCenter();
        SetServerPrefsUserDefaultValue(server->serverType(), server->name(), server->qcxSync(),
                                       cloud ? cloud->uuid() : QString(), server->qcxProjectUUID(),
                                       cloud ? cloud->korvaneID() : QString(), QString(), schema->name(),
                                       named->name(), kRecordDictionary, QString(), closingState());
    }
    if (schema)
        schema->unregisterWindow(this);
    if (auto *oracle = dynamic_cast<SQLDatasetView_oracle *>(m_datasetView.get()))
        oracle->setTableView(nullptr);
    if (m_sqlExecuter && m_sqlExecuter->connection()->isConnected() && !m_sqlExecuter->isGettingResult())
        m_sqlExecuter->connection()->disconnect();
}

bool TableView::OpenTableDataWindow(const std::shared_ptr<TAdmObject> &object, const bool *blobTable,
                                    bool askPolicy)
{
    if (askPolicy && !ShouldCreateNewInstance(QStringLiteral("TableView"), object.get()))
        return true; // its open tab was brought forward
    auto *window = new TableView;
    window->setTable(object);
    if (!window->PrepareShow()) {
        delete window;
        return false;
    }
    if (blobTable)
        window->sqlExecuter()->setBlobTable(*blobTable);
    TabControlViewManager::sharedInstance()->addTabByWindowControllerFromObjectTab(window);
    if (const std::shared_ptr<TAdmSchema> schema = window->holder())
        schema->registerWindow(window);
    SQLExecuter *executer = window->sqlExecuter();
    executer->GenQuerySql();
    const QString error = executer->connection()->getLastErrorMessage();
    if (!error.isEmpty()) {
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(),
            QStringLiteral("%1").arg(error), window->window()->sheetParent());
        alert->runModal();
    } else if (executer->connection()->isConnected()) {
        executer->OpenQueryThread();
    }
    return true;
}

void InstallTableDataWindow()
{
    RegisterInstancePolicyClass<TableView>();
    SetTableDataOpener([](const std::shared_ptr<TAdmObject> &object, const bool *blobTable, bool askPolicy) {
        return TableView::OpenTableDataWindow(object, blobTable, askPolicy);
    });
    TAdmView::setViewerViewOpener(
        [](const std::shared_ptr<TAdmView> &view) { return TableView::OpenTableDataWindow(view); });
    TAdmMaterializedView_oracle::setViewerViewOpener(
        [](const std::shared_ptr<TAdmMaterializedView_oracle> &view) {
            return TableView::OpenTableDataWindow(view);
        });
}
