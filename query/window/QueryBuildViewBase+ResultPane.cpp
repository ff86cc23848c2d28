// The result pane: where run-related tabs go (tabs of the major tab view or a lower tab view under the
// editor), which is selected after a run, the grid display flags and the running-state display.

#include "query/window/QueryBuildViewBase.h"

#include "app/ApplicationFolders.h"
#include "app/Preferences.h"
#include "grid/CustomTableView.h"
#include "grid/Editor.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <utility>

namespace {

const QStringList kRunRelated = {"result", "explain", "message", "dbmsoutput", "profile", "status"};

bool isRunRelated(const QString &identifier)
{
    return kRunRelated.contains(identifier);
}

constexpr AccessoryEditorChoice kAccessoryEditorChoices[] = {{1001, 1, "text", "Text_Template"},
                                                             {1002, 0, "image", "Image_Template"},
                                                             {1003, 2, "hex", "Hex_Template"},
                                                             {1004, 3, "dyncol", "Dynamic Column_Template"}};

} // namespace

int AccessoryEditorStateOfTag(int tag)
{
    for (const AccessoryEditorChoice &choice : kAccessoryEditorChoices)
        if (choice.tag == tag)
            return choice.state;
    return 1;
}

const AccessoryEditorChoice *AccessoryEditorChoiceOfState(int state)
{
    for (const AccessoryEditorChoice &choice : kAccessoryEditorChoices)
        if (choice.state == state)
            return &choice;
    return nullptr;
}

int RunResultTabInsertIndex(const QStringList &ids, const QString &item, bool below)
{
    const int end = static_cast<int>(ids.size());
    const int profile = static_cast<int>(ids.indexOf("profile"));
    const int status = static_cast<int>(ids.indexOf("status"));
    const int firstResult = static_cast<int>(ids.indexOf("result"));
    const int lastResult = static_cast<int>(ids.lastIndexOf("result"));
    if (item == "result") {
        if (profile >= 0)
            return profile;
        if (below && status >= 0)
            return status;
        return end;
    }
    if (item == "message") {
        if (below)
            return firstResult >= 0 ? firstResult : end;
        const int editor = static_cast<int>(ids.indexOf("editor"));
        return editor >= 0 ? editor + 1 : end;
    }
    if (item == "explain") {
        if (profile >= 0)
            return profile;
        return lastResult >= 0 ? lastResult + 1 : end;
    }
    return end;
}

QTabWidget *QueryBuildViewBase::tabViewForSQLResult() const
{
    return _showResultBelowEditor ? _editorResultTabView : _majorTabView;
}

void QueryBuildViewBase::insertItem(QTabWidget *tabs, QWidget *item)
{
    QStringList ids;
    for (int i = 0; i < tabs->count(); ++i)
        ids << tabIdentifier(tabs->widget(i));
    const int at = RunResultTabInsertIndex(ids, tabIdentifier(item), tabs == _editorResultTabView);
    tabs->insertTab(at, item, item->property("tabLabel").toString());
    // The tab view shows its current page only: another page shown here would lie over it.
    item->setVisible(tabs->currentWidget() == item);
}

void QueryBuildViewBase::addRunResultRelatedTabViewItem(QWidget *item)
{
    if (!item)
        return;
    if (!isRunRelated(tabIdentifier(item))) {
        if (_majorTabView->indexOf(item) < 0)
            _majorTabView->addTab(item, item->property("tabLabel").toString());
        return;
    }
    QTabWidget *target = tabViewForSQLResult();
    QTabWidget *other = target == _majorTabView ? _editorResultTabView : _majorTabView;
    if (const int at = other->indexOf(item); at >= 0)
        other->removeTab(at);
    if (target->indexOf(item) >= 0)
        return;
    insertItem(target, item);
}

void QueryBuildViewBase::removeRunResultRelatedTabViewItem(QWidget *item)
{
    if (!item)
        return;
    const QString id = tabIdentifier(item);
    if (isRunRelated(id)) {
        auto *container = qobject_cast<KRVSQLDatasetView *>(item);
        if (container && _currentResultDatasetView == container) {
            _currentResultDatasetView = nullptr;
            followStatusOf(nullptr);
        }
        if (QTabWidget *tabs = tabViewForSQLResult(); tabs->indexOf(item) >= 0)
            tabs->removeTab(tabs->indexOf(item));
        item->hide();
        // Result and explain grids belong to their run.
        if (container)
            container->deleteLater();
    } else if (const int at = _majorTabView->indexOf(item); at >= 0) {
        _majorTabView->removeTab(at);
    }
}

void QueryBuildViewBase::removeRunResultRelatedTabViewItemWithIdentifier(const QString &identifier)
{
    QTabWidget *tabs = tabViewForSQLResult();
    for (int i = tabs->count() - 1; i >= 0; --i)
        if (tabIdentifier(tabs->widget(i)) == identifier)
            removeRunResultRelatedTabViewItem(tabs->widget(i));
}

void QueryBuildViewBase::autoSelectRunResultRelatedTabViewItem()
{
    QTabWidget *tabs = tabViewForSQLResult();
    QWidget *select = nullptr;
    for (int i = 0; i < tabs->count() && !select; ++i) {
        const QString id = tabIdentifier(tabs->widget(i));
        if (id == QueryBuildViewResultTabViewIdentifier || id == QueryBuildViewExplainTabViewIdentifier)
            select = tabs->widget(i);
    }
    if (!select && tabs->indexOf(_messageTabViewItem) >= 0)
        select = _messageTabViewItem;
    if (!select && !_showResultBelowEditor && tabs->indexOf(_DBMSOutputTabViewItem) >= 0)
        select = _editorTabItem;
    if (_showResultBelowEditor)
        _majorTabView->setCurrentWidget(_editorTabItem);
    if (select) {
        tabs->setCurrentWidget(select);
        // A result tab in front already was not selected anew: its grid is the current one all the same
        // (not the explain grid an explain left current).
        if (tabIdentifier(select) == QueryBuildViewResultTabViewIdentifier &&
            _currentResultDatasetView != select)
            didSelectTab(tabs, tabs->indexOf(select));
    }
    // The new grids show the pane that the old ones showed.
    if (_accessoryEditorShown) {
        _accessoryEditorShown = false;
        switchAccessoryEditorToState(_accessoryEditorState);
    }
}

KRVSQLDatasetView *QueryBuildViewBase::currentResultDatasetView() const
{
    return _currentResultDatasetView;
}

QList<KRVSQLDatasetView *> QueryBuildViewBase::resultGrids() const
{
    QList<KRVSQLDatasetView *> grids;
    QTabWidget *tabs = tabViewForSQLResult();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabIdentifier(tabs->widget(i)) == QueryBuildViewResultTabViewIdentifier)
            if (auto *grid = qobject_cast<KRVSQLDatasetView *>(tabs->widget(i)))
                grids << grid;
    return grids;
}

bool QueryBuildViewBase::switchAccessoryEditorToState(int state)
{
    const QList<KRVSQLDatasetView *> grids = resultGrids();
    if (grids.isEmpty())
        return false;
    QTabWidget *tabs = tabViewForSQLResult();
    auto *target = qobject_cast<KRVSQLDatasetView *>(tabs->currentWidget());
    if (!grids.contains(target))
        target = grids.first();
    if (_showResultBelowEditor)
        _majorTabView->setCurrentWidget(_editorTabItem);
    tabs->setCurrentWidget(target);
    // A tab that was selected already (after an explain, say) is taken as selected again: its grid
    // becomes the current one.
    if (_currentResultDatasetView != target)
        didSelectTab(tabs, tabs->indexOf(target));

    const bool wasShown = _accessoryEditorShown;
    const int wasState = _accessoryEditorState;
    // The dynamic column viewer does not exist here: it is the text viewer.
    const int kind = state == kEditorDynamicColumn ? kEditorText : state;
    if (kind >= kEditorImage && kind <= kEditorHex) {
        if (_accessoryEditorState == kind) {
            _accessoryEditorShown = !_accessoryEditorShown;
        } else {
            _accessoryEditorShown = true;
            _accessoryEditorState = kind;
        }
        // Every result grid follows, whatever its pane showed before.
        for (KRVSQLDatasetView *grid : grids) {
            SQLDatasetView *object = grid->datasetViewObject();
            if (!object || !grid->cellValueEditor())
                continue;
            const int shown = object->editorPane().editorState();
            if (_accessoryEditorShown && shown != kind)
                object->editorPane().ToggleEditor(kind);
            else if (!_accessoryEditorShown && shown != kEditorNone)
                object->editorPane().ToggleEditor(shown);
        }
    }
    for (QAction *item : _editMenu->actions()) {
        const int tag = item->data().toInt();
        if (tag >= 1001 && tag <= 1003)
            item->setChecked(_accessoryEditorShown &&
                             AccessoryEditorStateOfTag(tag) == _accessoryEditorState);
    }
    const QVariant me = QVariant::fromValue(static_cast<QObject *>(this));
    const QVariantMap info{{"accessoryEditorState", _accessoryEditorState}};
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (wasShown != _accessoryEditorShown)
        center.postNotification(_accessoryEditorShown
                                    ? QueryBuildViewDidShowResultAccessoryEditorNotification
                                    : QueryBuildViewDidHideResultAccessoryEditorNotification,
                                me, info);
    if (wasState != _accessoryEditorState)
        center.postNotification(QueryBuildViewDidSwitchResultAccessoryEditorNotification, me, info);
    return _accessoryEditorShown;
}

bool QueryBuildViewBase::validateSwitchAccessoryEditor() const
{
    return !_sqlRunExecuter->resultSets().isEmpty() || !m_batchResultSets.isEmpty();
}

void QueryBuildViewBase::setUpEditMenuItems()
{
    addFindMenuItems();
    addEditorAndCellMenuItems();
    // The grid display switches and the result placement.
    QAction *text = _editMenu->addAction(Localized("showtextingrid"));
    text->setObjectName("action_showTextInGrid");
    text->setCheckable(true);
    text->setChecked(_showTextInGrid);
    connect(text, &QAction::toggled, this, [this](bool on) { setShowsTextInGrid(on); });
    QAction *image = _editMenu->addAction(Localized("showimageingrid"));
    image->setObjectName("action_showImageInGrid");
    image->setCheckable(true);
    image->setChecked(_showImageInGrid);
    connect(image, &QAction::toggled, this, [this](bool on) { setShowsImageInGrid(on); });
    _showResultMenu->setTitle(Localized("result"));
    _editMenu->addMenu(_showResultMenu);
    _editMenu->addSeparator();

    for (int tag : {1001, 1002, 1003}) {
        QAction *item = addTaggedAction(
            _editMenu, Localized(AccessoryEditorChoiceOfState(AccessoryEditorStateOfTag(tag))->titleKey),
            tag);
        item->setObjectName(QStringLiteral("action_switchAccessoryEditor:%1").arg(tag));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, tag] { action_switchAccessoryEditor(tag); });
    }
    connect(_editMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction *item : _editMenu->actions())
            if (item->data().toInt() >= 1001 && item->data().toInt() <= 1003)
                item->setEnabled(validateSwitchAccessoryEditor());
    });
}

void QueryBuildViewBase::updateShowingEditorResultView()
{
    if (!_showResultBelowEditor) {
        _editorResultView->hide();
        return;
    }
    if (_editorResultTabView->count() == 0) {
        _editorResultView->hide();
        return;
    }
    if (_editorResultSplitView->indexOf(_editorResultView) < 0)
        _editorResultSplitView->addWidget(_editorResultView);
    if (!_editorResultView->isVisible()) {
        _editorResultView->show();
        const int height = _editorResultSplitView->height();
        _editorResultSplitView->setSizes({height / 2, height - height / 2});
    }
}

void QueryBuildViewBase::setShowsResultBelowEditor(bool below)
{
    _showResultBelowEditor = below;
    QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
    p.insert("fDefaultShowResultBelowEditor", below);
    SetUserDefaultValue("preferences", p);
    SynchronizeUserDefault();
    switchShowingResultBelowEditor();
}

void QueryBuildViewBase::switchShowingResultBelowEditor()
{
    if (_showResultBelowEditor) {
        QWidget *selected = _majorTabView->currentWidget();
        QList<QWidget *> moving;
        for (const QString &id : kRunRelated)
            for (int i = 0; i < _majorTabView->count(); ++i)
                if (tabIdentifier(_majorTabView->widget(i)) == id &&
                    !moving.contains(_majorTabView->widget(i)))
                    moving << _majorTabView->widget(i);
        // Message first, then the result and explain grids in their order, then the rest.
        std::stable_sort(moving.begin(), moving.end(), [](QWidget *a, QWidget *b) {
            auto rank = [](const QString &id) {
                return id == "message" ? 0 : (id == "result" || id == "explain") ? 1 : 2;
            };
            return rank(tabIdentifier(a)) < rank(tabIdentifier(b));
        });
        for (QWidget *item : moving) {
            addRunResultRelatedTabViewItem(item);
            if (item == selected)
                _editorResultTabView->setCurrentWidget(item);
        }
        if (_editorResultTabView->count() > 0)
            _majorTabView->setCurrentWidget(_editorTabItem);
        updateShowingEditorResultView();
        for (QWidget *item : moving)
            scrollToSelectedRow(item);
    } else {
        QList<QWidget *> moving;
        for (int i = 0; i < _editorResultTabView->count(); ++i)
            moving << _editorResultTabView->widget(i);
        QWidget *selected = _editorResultTabView->currentWidget();
        for (QWidget *item : moving)
            addRunResultRelatedTabViewItem(item);
        if (!moving.isEmpty())
            _majorTabView->setCurrentWidget(selected ? selected : moving.first());
        _editorResultView->hide();
    }
}

void QueryBuildViewBase::scrollToSelectedRow(QWidget *item)
{
    QTableView *table = nullptr;
    if (auto *container = qobject_cast<KRVSQLDatasetView *>(item))
        table = container->datasetViewObject() ? container->datasetViewObject()->dbgrid() : nullptr;
    else if (item == _messageTabViewItem)
        table = _messageGrid;
    else if (item == _profileTabViewItem)
        table = _profileTableView;
    else if (item == _statusTabViewItem)
        table = _statusTableView;
    if (!table || !table->selectionModel() || !table->model())
        return;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const QPersistentModelIndex row = table->model()->index(rows.first().row(), 0);
    // The pane below is laid out after the move: scroll once it has its height.
    table->scrollTo(row);
    QTimer::singleShot(0, table, [table, row] {
        if (row.isValid())
            table->scrollTo(row);
    });
}

void QueryBuildViewBase::setShowsProfileAndStatus(bool show)
{
    QVariantMap p = GetUserDefaultValue(0, "preferences").toMap();
    p.insert("ShowProfileAndStatus", show);
    SetUserDefaultValue("preferences", p);
    SynchronizeUserDefault();
    // The tabs of the last run stay as they are: the switch counts from the next run.
    QTabWidget *tabs = tabViewForSQLResult();
    bool runTabs = false;
    for (int i = 0; i < tabs->count() && !runTabs; ++i)
        runTabs = isRunRelated(tabIdentifier(tabs->widget(i))) && tabs->widget(i) != _DBMSOutputTabViewItem;
    if (!runTabs)
        return;
    auto *alert = NewSheet(
        QMessageBox::Information, QStringLiteral("Change Applied"), QStringLiteral("Change Applied"),
        QStringLiteral("The change will be reflected in next running."), QMessageBox::Ok, view()->window());
    alert->setObjectName("changeAppliedAlert");
    alert->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    alert->open();
}

void QueryBuildViewBase::redrawDatasetViewGrid(SQLDatasetView *grid)
{
    if (!grid)
        return;
    grid->RedrawDBGrid();
    if (grid->dbgrid())
        grid->dbgrid()->viewport()->update();
}

void QueryBuildViewBase::setShowsTextInGrid(bool show)
{
    _showTextInGrid = show;
    if (_currentResultDatasetView && _currentResultDatasetView->datasetViewObject()) {
        _currentResultDatasetView->datasetViewObject()->setShowTextInGrid(show);
        redrawDatasetViewGrid(_currentResultDatasetView->datasetViewObject());
    }
}

void QueryBuildViewBase::setShowsImageInGrid(bool show)
{
    _showImageInGrid = show;
    if (_currentResultDatasetView && _currentResultDatasetView->datasetViewObject()) {
        _currentResultDatasetView->datasetViewObject()->setShowImageInGrid(show);
        redrawDatasetViewGrid(_currentResultDatasetView->datasetViewObject());
    }
}

void QueryBuildViewBase::setExpandSQLMessage(bool expand)
{
    if (_expandMessagesAction)
        _expandMessagesAction->setChecked(expand);
    const double d = defaultRowHeight();
    double height = d;
    if (expand) {
        const double lineHeight = QFontMetricsF(_messageGrid->font()).lineSpacing() + 1;
        for (const QVariantMap &row : _messageArray) {
            const qsizetype lines = row.value("query").toString().split('\n').size();
            height = std::max(height, static_cast<double>(lines) * lineHeight + 1.5 * 2);
        }
    }
    _messageGrid->verticalHeader()->setDefaultSectionSize(static_cast<int>(height));
}

void QueryBuildViewBase::hideRunQueryStatusText()
{
    _totalTimeTextField->hide();
    setIsProcessing(true);
}

void QueryBuildViewBase::showRunQueryStatusText()
{
    const bool visible = _majorTabView->currentWidget() == _messageTabViewItem ||
                         (_majorTabView->currentWidget() == _editorTabItem &&
                          _editorResultTabView->currentWidget() == _messageTabViewItem);
    _totalTimeTextField->setVisible(visible);
    setIsProcessing(false);
}

QString QueryBuildViewBase::totalTimeText() const
{
    return _totalTimeTextField ? _totalTimeTextField->text() : QString();
}
QString QueryBuildViewBase::dbmsOutputText() const
{
    return _DBMSOutputTextView ? _DBMSOutputTextView->toPlainText() : QString();
}

bool QueryBuildViewBase::shouldLeaveSelectedTab(QTabWidget *tabs)
{
    if (tabs != _majorTabView && tabs != _editorResultTabView)
        return true;
    if (tabIdentifier(tabs->currentWidget()) != QueryBuildViewResultTabViewIdentifier)
        return true;
    SQLDatasetView *grid =
        _currentResultDatasetView ? _currentResultDatasetView->datasetViewObject() : nullptr;
    if (!grid || grid->state() == kGridBrowse)
        return true;
    // An edit in progress is saved first; a last row holding anything keeps the grid in front.
    const QVariantMap last = grid->getRowAtIndex(grid->numberOfRows() - 1);
    if (grid->state() != kGridBusy)
        grid->Post();
    return std::all_of(last.cbegin(), last.cend(), [](const QVariant &v) { return v.toString().isEmpty(); });
}

bool QueryBuildViewBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (QTabWidget *tabs : {_majorTabView, _editorResultTabView}) {
            if (!tabs || watched != tabs->tabBar())
                continue;
            const int at = tabs->tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (at >= 0 && at != tabs->currentIndex() && !shouldLeaveSelectedTab(tabs))
                return true;
        }
    }
    return KRVViewController::eventFilter(watched, event);
}

void QueryBuildViewBase::didSelectTab(QTabWidget *tabs, int index)
{
    QWidget *item = tabs->widget(index);
    const QString id = tabIdentifier(item);
    if (id == QueryBuildViewResultTabViewIdentifier ||
        (id == QueryBuildViewEditorTabViewIdentifier && _showResultBelowEditor)) {
        // The grid left behind hides its bars; the one in front shows them.
        if (_currentResultDatasetView && _currentResultDatasetView->datasetViewObject())
            _currentResultDatasetView->datasetViewObject()->showControls(false);
        if (auto *grid = qobject_cast<KRVSQLDatasetView *>(tabViewForSQLResult()->currentWidget())) {
            _currentResultDatasetView = grid;
            if (grid->datasetViewObject())
                grid->datasetViewObject()->showControls(true);
            setStatusString(grid->statusString());
            followStatusOf(grid);
        }
    } else if (tabs == _majorTabView) {
        followStatusOf(nullptr);
        setStatusString(QString(""));
    }
    refreshStatusString();
    if (!_sqlRunning)
        showRunQueryStatusText();
}

void QueryBuildViewBase::followStatusOf(KRVSQLDatasetView *grid)
{
    if (m_statusObserver)
        NotificationCenter::defaultCenter().removeObserver(std::exchange(m_statusObserver, 0));
    if (!grid)
        return;
    m_statusObserver = NotificationCenter::defaultCenter().addObserver(
        KRVSQLDatasetViewStatusStringDidChangeNotification, this, [this, grid](const Notification &n) {
            if (n.object.value<void *>() != grid)
                return;
            setStatusString(n.userInfo.value(QStringLiteral("statusString")).toString());
            refreshStatusString();
        });
}
