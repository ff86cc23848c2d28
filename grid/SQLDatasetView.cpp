#include "grid/SQLDatasetView.h"
#include "grid/Editor.h"
#include "grid/ForeignKeyPickerWindow.h"
#include "grid/ShowHideColumnsController.h"
#include "grid/TableViewFindHighlighting.h"

#include "access/SQLConnection.h"
#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/SQLExecuter.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// setupView's parts per result view type: 1 tools split view, 2 tool view, 4 progress view,
// 8 edit bar, 16 reload bar.
int SetupOptionsForType(int type)
{
    switch (type) {
    case kResultViewNone:
    case kResultViewMaintenance:
    case kResultViewForeignKeyPicker:
        return 1;
    case kResultViewQuery:
    case kResultViewTableData:
        return 31;
    case kResultViewExplain:
    case kResultViewDesignPreview:
        return 4;
    default:
        return 0;
    }
}

QToolButton *segmentButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

} // namespace

std::unique_ptr<SQLDatasetView>
SQLDatasetView::GetInstanceByDataset(const std::shared_ptr<SQLDataset> &dataset, int type)
{
    if (dataset && dataset->connection() && dataset->connection()->serverType() == kServerTypeOracle)
        return std::make_unique<SQLDatasetView_oracle>(dataset, type);
    return std::make_unique<SQLDatasetView>(dataset, type);
}

std::unique_ptr<SQLDatasetView> SQLDatasetView::GetInstanceWithoutDatasetByContext(SQLConnection *connection,
                                                                                   int type)
{
    if (connection && connection->serverType() == kServerTypeOracle)
        return std::make_unique<SQLDatasetView_oracle>(nullptr, type);
    return std::make_unique<SQLDatasetView>(nullptr, type);
}

SQLDatasetView::SQLDatasetView(const std::shared_ptr<SQLDataset> &dataset, int type) : m_resultViewType(type)
{
    if (type != kResultViewNone)
        RunOnMainThreadAndWait([this] { loadNib(); });
    if (dataset) {
        m_dataset = dataset;
        m_encoding = dataset->connection() ? dataset->connection()->encoding() : 4;
        m_callbackView = dataset->callbackView();
        dataset->setDatasetObject(this);
    }
    getDefaultColumnWidth();
    if (dataset && m_callbackView)
        RunOnMainThreadAndWait([this] { setupView(); });
}

SQLDatasetView::~SQLDatasetView()
{
    unbindStatusBarProperty();
    m_searchBar = nullptr;
    m_searchBarController.reset();
    if (m_dataset && m_dataset->datasetView() == this)
        m_dataset->setDatasetObject(nullptr);
    delete m_contentView.data();
}

// The views of a grid: a tools split view (tool view over the grid and its editor pane) and the
// progress view with the status texts below.
void SQLDatasetView::loadNib()
{
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("SQLDatasetView"));
    auto *column = new QVBoxLayout(m_contentView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_toolsSplitView = new QSplitter(Qt::Vertical, m_contentView);
    m_toolsSplitView->setObjectName(QStringLiteral("toolsSplitView"));
    m_toolsSplitView->setHandleWidth(0);
    column->addWidget(m_toolsSplitView, 1);

    m_toolsView = new QWidget(m_toolsSplitView);
    m_toolsView->setObjectName(QStringLiteral("tv_toolsView"));
    m_toolsView->setFixedHeight(24);
    auto *tools = new QHBoxLayout(m_toolsView);
    tools->setContentsMargins(20, 0, 4, 0);
    tools->setSpacing(4);
    m_editBar = new QWidget(m_toolsView);
    auto *edit = new QHBoxLayout(m_editBar);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setSpacing(0);
    const char *editNames[] = {"add", "delete", "post", "cancel"};
    const char *editTexts[] = {"+", "-", "\u2713", "\u2715"};
    for (int i = 0; i < 4; ++i) {
        m_editSegments.append(
            segmentButton(QString::fromUtf8(editTexts[i]), QLatin1String(editNames[i]), m_editBar));
        edit->addWidget(m_editSegments.last());
    }
    tools->addWidget(m_editBar);
    m_reloadBar = new QWidget(m_toolsView);
    auto *reload = new QHBoxLayout(m_reloadBar);
    reload->setContentsMargins(0, 0, 0, 0);
    reload->setSpacing(0);
    m_reloadSegments.append(
        segmentButton(QString::fromUtf8("\u21bb"), QStringLiteral("reload"), m_reloadBar));
    m_reloadSegments.append(segmentButton(QString::fromUtf8("\u25a0"), QStringLiteral("stop"), m_reloadBar));
    for (QToolButton *b : m_reloadSegments)
        reload->addWidget(b);
    tools->addWidget(m_reloadBar);
    m_gridViewButton = segmentButton(QString::fromUtf8("\u2637"), QStringLiteral("gridview"), m_toolsView);
    m_formViewButton = segmentButton(QString::fromUtf8("\u2630"), QStringLiteral("formview"), m_toolsView);
    for (QToolButton *b : {m_gridViewButton, m_formViewButton}) {
        b->setCheckable(true);
        tools->addWidget(b);
    }
    m_gridViewButton->setChecked(true);
    m_sqltextfield = new QLabel(m_toolsView);
    m_sqltextfield->setObjectName(QStringLiteral("tv_sqltextfield"));
    m_sqltextfield->setTextFormat(Qt::PlainText);
    tools->addWidget(m_sqltextfield, 1);

    m_vwLimit = new QWidget(m_toolsView);
    auto *limit = new QHBoxLayout(m_vwLimit);
    limit->setContentsMargins(0, 0, 0, 0);
    m_chkLimitRecords = new QCheckBox(m_vwLimit);
    m_txtRecordsPerPage = new QLineEdit(m_vwLimit);
    m_txtRecordsPerPage->setFixedWidth(70);
    limit->addWidget(m_chkLimitRecords);
    limit->addWidget(m_txtRecordsPerPage);
    tools->addWidget(m_vwLimit);
    m_vwPage = new QWidget(m_toolsView);
    auto *pages = new QHBoxLayout(m_vwPage);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    m_firstpagebutton = segmentButton(QStringLiteral("|<"), QStringLiteral("firstpage"), m_vwPage);
    m_previouspagebutton = segmentButton(QStringLiteral("<"), QStringLiteral("previouspage"), m_vwPage);
    m_pagesettingfield = new QLineEdit(m_vwPage);
    m_pagesettingfield->setFixedWidth(50);
    m_pagesettingfield->setAlignment(Qt::AlignCenter);
    m_nextpagebutton = segmentButton(QStringLiteral(">"), QStringLiteral("nextpage"), m_vwPage);
    m_lastpagebutton = segmentButton(QStringLiteral(">|"), QStringLiteral("lastpage"), m_vwPage);
    for (QWidget *w :
         {static_cast<QWidget *>(m_firstpagebutton), static_cast<QWidget *>(m_previouspagebutton),
          static_cast<QWidget *>(m_pagesettingfield), static_cast<QWidget *>(m_nextpagebutton),
          static_cast<QWidget *>(m_lastpagebutton)})
        pages->addWidget(w);
    tools->addWidget(m_vwPage);

    m_splitview = new QSplitter(Qt::Vertical, m_toolsSplitView);
    m_splitview->setObjectName(QStringLiteral("splitview"));
    m_dbgrid = new ColorTableView(this, m_splitview);
    m_model = new SQLDatasetTableModel(this, m_dbgrid);
    m_dbgrid->setModel(m_model);
    m_dbgrid->setItemDelegate(new CustomTableCell(this, m_dbgrid));
    m_tableHighlighting = std::make_unique<TableViewFindHighlighting>(m_dbgrid);
    setFindHighlighting(m_tableHighlighting.get());
    m_isGridView = true;
    QObject::connect(m_dbgrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this] { selectionDidChange(); });
    QObject::connect(m_dbgrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectedRow() != m_rowAtSelectionChange)
            selectionDidChange();
    });
    // The value pane shows the current cell (for a new row once the row has changed).
    QObject::connect(m_dbgrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &current, const QModelIndex &previous) {
                         if (current.row() == previous.row())
                             refreshEditorForCurrentCell();
                     });
    QObject::connect(m_dbgrid->horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this](int, int, int) { columnDidResize(); });

    m_vwProgress = new QWidget(m_contentView);
    auto *progress = new QHBoxLayout(m_vwProgress);
    progress->setContentsMargins(4, 2, 4, 2);
    m_progresstextfield = new QLabel(m_vwProgress);
    m_progresstextfield->setObjectName(QStringLiteral("progresstextfield"));
    m_progressindicator = new QProgressBar(m_vwProgress);
    m_progressindicator->setRange(0, 0);
    m_progressindicator->setFixedWidth(60);
    m_progressindicator->setVisible(false);
    m_pagetextfield = new QLabel(m_vwProgress);
    m_pagetextfield->setObjectName(QStringLiteral("pagetextfield"));
    m_pagetextfield->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_progressindicator);
    progress->addWidget(m_progresstextfield, 1);
    progress->addWidget(m_pagetextfield, 1);
    column->addWidget(m_vwProgress);

    QObject::connect(m_firstpagebutton, &QToolButton::clicked, this, [this] { FirstPage(); });
    QObject::connect(m_previouspagebutton, &QToolButton::clicked, this, [this] { PreviousPage(); });
    QObject::connect(m_nextpagebutton, &QToolButton::clicked, this, [this] { NextPage(); });
    QObject::connect(m_lastpagebutton, &QToolButton::clicked, this, [this] { LastPage(); });
    QObject::connect(m_pagesettingfield, &QLineEdit::returnPressed, this,
                     [this] { jumpToPage(static_cast<int64_t>(m_pagesettingfield->text().toDouble())); });
    QObject::connect(m_gridViewButton, &QToolButton::clicked, this,
                     [this] { SwitchToGridViewWithAnimation(true); });
    QObject::connect(m_formViewButton, &QToolButton::clicked, this,
                     [this] { SwitchToFormViewWithAnimation(true); });
    for (int i = 0; i < m_editSegments.size(); ++i)
        QObject::connect(m_editSegments[i], &QToolButton::clicked, this,
                         [this, i] { EditSegmentedPressed(i); });
    for (int i = 0; i < m_reloadSegments.size(); ++i)
        QObject::connect(m_reloadSegments[i], &QToolButton::clicked, this,
                         [this, i] { ReloadSegmentedPressed(i); });
    installGridContextMenu();
    m_progresstextfield->setText(QString());
}

QToolButton *SQLDatasetView::editSegment(int index) const
{
    return index >= 0 && index < m_editSegments.size() ? m_editSegments[index] : nullptr;
}

QToolButton *SQLDatasetView::reloadSegment(int index) const
{
    return index >= 0 && index < m_reloadSegments.size() ? m_reloadSegments[index] : nullptr;
}

QWidget *SQLDatasetView::callbackViewWindow() const
{
    if (!m_callbackView)
        return nullptr;
    QWidget *window = m_callbackView->window();
    return window ? window->window() : nullptr;
}

void SQLDatasetView::showProgresstextfield(bool)
{
    if (QWidget *window = callbackViewWindow())
        window->update();
}

void SQLDatasetView::setSQLDataset(const std::shared_ptr<SQLDataset> &dataset)
{
    if (dataset == m_dataset)
        return;
    if (m_dataset && m_dataset->datasetView() == this)
        m_dataset->setDatasetObject(nullptr);
    if (m_dataset)
        m_retiredDataset = m_dataset;
    m_dataset = dataset;
    // Rows read from the old dataset must not answer for the new one.
    removeRowCacheForRow(0, true, true);
    if (dataset) {
        m_encoding = dataset->connection() ? dataset->connection()->encoding() : m_encoding;
        m_callbackView = dataset->callbackView();
        dataset->setDatasetObject(this);
        if (m_sqlExecuter)
            m_sqlExecuter->setFilterManager(m_filterManager.get());
    } else {
        m_callbackView = nullptr;
    }
}

void SQLDatasetView::setupView()
{
    if (!setupViewBasic() && isTableView())
        return;
    setupViewWithOptions(SetupOptionsForType(m_resultViewType));
    if (m_resultViewType == kResultViewQuery && m_dbgrid)
        m_dbgrid->scrollToTop();
    showControls(false);
}

bool SQLDatasetView::setupViewBasic()
{
    if (isTableView() && (m_page > 0 || m_rpp > 0))
        return false; // a repeated set-up after a load changes no view
    m_allowfilter = isTableView();
    if (isTableView() || m_resultViewType == kResultViewQuery) {
        m_page = m_sqlExecuter ? m_sqlExecuter->page() : -1;
        m_rpp = m_sqlExecuter ? m_sqlExecuter->rpp() : -1;
        if (isTableView())
            m_filterManager = std::make_unique<MySQLDatasetFilterManager>(this);
        if (m_sqlExecuter)
            m_sqlExecuter->setFilterManager(m_filterManager.get());
        if (!m_rowSelectionAux && m_dbgrid)
            m_rowSelectionAux = new RowSelectionAuxController(m_dbgrid, this);
        if (m_dbgrid)
            m_dbgrid->setRowSelectionAuxController(m_rowSelectionAux);
    } else {
        m_page = -1;
        m_rpp = -1;
    }
    if (!m_searchBarController && m_splitview &&
        (isTableView() || m_resultViewType == kResultViewQuery || isViewDesignPreview())) {
        m_searchBarController = std::make_unique<SearchBarController>(this, m_splitview);
        setSearchBar(m_searchBarController.get());
    }
    return true;
}

void SQLDatasetView::setupViewWithOptions(int options)
{
    if (!m_contentView)
        return;
    if (options & 1) {
        if (m_callbackView && isTableView())
            if (QWidget *host = m_callbackView->contentView()) {
                if (!host->layout())
                    new QVBoxLayout(host);
                host->layout()->setContentsMargins(0, 0, 0, 0);
                host->layout()->addWidget(m_contentView);
            }
    }
    m_toolsView->setVisible(options & 2);
    m_vwProgress->setVisible(options & 4);
    if (options & 8) {
        m_addSegment = 0;
        m_deleteSegment = 1;
        m_postSegment = 2;
        m_cancelSegment = 3;
    }
    m_editBar->setVisible(options & 8);
    if (options & 16) {
        if (m_resultViewType == kResultViewQuery) {
            // One segment, stop; the reload segment never exists for a query result.
            m_reloadBar->setVisible(false);
            m_reloadSegments[0]->setEnabled(false);
            m_reloadSegments[1]->setVisible(false);
            m_reloadSegment = 1;
            m_stopSegment = 0;
        } else {
            m_reloadSegment = 0;
            m_stopSegment = 1;
        }
    } else {
        m_reloadBar->setVisible(false);
    }
    if (isTableView()) {
        m_vwLimit->setVisible(false);
        QObject::connect(m_chkLimitRecords, &QCheckBox::clicked, this,
                         [this] { OnLimitRecordChange(m_chkLimitRecords); });
        QObject::connect(m_txtRecordsPerPage, &QLineEdit::returnPressed, this,
                         [this] { OnLimitRecordChange(m_txtRecordsPerPage); });
    } else {
        m_vwLimit->setVisible(false);
        m_vwPage->setVisible(false);
    }
    if (options & 4) {
        if (m_dataset)
            setSQLTextFieldString(m_dataset->querysql());
        bindStatusBarProperty();
        if (isTableView())
            setStatusString(LocalizedStatusText({QStringLiteral("recordsfetched"), {0}}));
        if (m_resultViewType != kResultViewExplain)
            RefreshPageTextField();
    }
    if (!m_dataset)
        disableAllButtonsInEditSegmentedControl();
}

void SQLDatasetView::showControls(bool show)
{
    if (!m_contentView)
        return;
    if (m_resultViewType == kResultViewForeignKeyPicker) {
        m_toolsSplitView->setHidden(!show);
    } else if (isTableView()) {
        m_toolsSplitView->setHidden(!show);
        m_editBar->setHidden(!show);
        m_vwProgress->setHidden(!show);
        m_reloadBar->setHidden(!show);
    } else if (m_resultViewType == kResultViewQuery) {
        m_editBar->setHidden(!show);
    }
}

void SQLDatasetView::setSQLTextFieldString(const QString &text)
{
    if (!m_sqltextfield || (!isTableView() && m_resultViewType != kResultViewQuery))
        return;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_sqltextfield->setText(line);
    m_sqltextfield->setToolTip(text);
}

QString SQLDatasetView::sqlTextFieldString() const
{
    return m_sqltextfield ? m_sqltextfield->text() : QString();
}

void SQLDatasetView::bindStatusBarProperty()
{
    if (m_statusBound || !m_callbackView)
        return;
    m_statusBound = true;
    GridCallbackView *owner = m_callbackView;
    if (owner->answersStatusString())
        m_statusBindings.append(
            QObject::connect(this, &SQLDatasetView::statusStringChanged, this,
                             [owner](const QString &text) { owner->setStatusString(text); }));
    if (owner->answersProcessing())
        m_statusBindings.append(QObject::connect(this, &SQLDatasetView::processingChanged, this,
                                                 [owner](bool busy) { owner->setProcessing(busy); }));
}

void SQLDatasetView::unbindStatusBarProperty()
{
    for (const QMetaObject::Connection &c : m_statusBindings)
        QObject::disconnect(c);
    m_statusBindings.clear();
    m_statusBound = false;
}

void SQLDatasetView::setStatusString(const QString &text)
{
    m_statusString = text;
    // The record position already stands in the page text field; the progress text shows load status.
    if (m_progresstextfield)
        m_progresstextfield->setText(m_pagetextfield && text == m_pagetextfield->text() ? QString() : text);
    emit statusStringChanged(text);
}

void SQLDatasetView::setProcessing(bool busy)
{
    if (m_processing == busy)
        return;
    m_processing = busy;
    if (m_progressindicator)
        m_progressindicator->setVisible(busy);
    if (m_searchBarController)
        m_searchBarController->enableSearchControls(!busy);
    emit processingChanged(busy);
}

void SQLDatasetView::UpdateState(int state)
{
    m_state = state;
    if (state == kGridBrowse)
        SwitchPrimitiveEditModeOff();
    applyControlEnables();
    if (m_callbackView)
        m_callbackView->SetupToolbar();
    if (!m_dataset)
        disableAllButtonsInEditSegmentedControl();
}

void SQLDatasetView::applyControlEnables()
{
    const std::optional<GridControlEnables> on =
        ControlEnablesForState(m_state, !isReadOnlyGrid() && isAllFieldsEditable());
    if (!on || !m_contentView)
        return;
    auto set = [](QToolButton *b, bool enabled) {
        if (b)
            b->setEnabled(enabled);
    };
    set(editSegment(m_addSegment), on->add);
    set(editSegment(m_deleteSegment), on->del);
    set(editSegment(m_postSegment), on->post);
    set(editSegment(m_cancelSegment), on->cancel);
    if (m_reloadBar->isVisibleTo(m_contentView) || m_resultViewType != kResultViewQuery) {
        set(reloadSegment(m_reloadSegment), on->reload);
        set(reloadSegment(m_stopSegment), on->stop);
    }
    for (QWidget *w :
         {static_cast<QWidget *>(m_firstpagebutton), static_cast<QWidget *>(m_previouspagebutton),
          static_cast<QWidget *>(m_nextpagebutton), static_cast<QWidget *>(m_lastpagebutton),
          static_cast<QWidget *>(m_pagesettingfield), static_cast<QWidget *>(m_chkLimitRecords),
          static_cast<QWidget *>(m_txtRecordsPerPage)})
        w->setEnabled(on->paging);
}

void SQLDatasetView::disableAllButtonsInEditSegmentedControl()
{
    for (int index : {m_addSegment, m_deleteSegment, m_postSegment, m_cancelSegment})
        if (QToolButton *b = editSegment(index))
            b->setEnabled(false);
}

void SQLDatasetView::setReadOnlyGrid(bool readOnly)
{
    m_isReadOnly = readOnly;
    UpdateState(m_state);
}

bool SQLDatasetView::isReadOnlyGrid() const
{
    return m_postSegment < 0 || m_isReadOnly;
}

bool SQLDatasetView::isAllFieldsEditable() const
{
    if (!m_dataset || m_dataset->fieldsInOrder().isEmpty())
        return false;
    for (const DatasetFieldRef &f : m_dataset->fieldsInOrder())
        if (!f->iseditable)
            return false;
    return true;
}

void SQLDatasetView::beep() const
{
    QApplication::beep();
}

void SQLDatasetView::initializeFetchedBlobValue()
{
    m_fetchedBlobValue.clear();
}

void SQLDatasetView_oracle::ShowHideRowID()
{
    m_showRowID = !m_showRowID;
    RedrawDBGrid();
}

bool SQLDatasetView_oracle::shouldDrawField(const SQLDatasetField &field) const
{
    if (field.composedName == OracleExtraColumn_ROWID)
        return m_showRowID;
    return field.composedName != OracleExtraColumn_ROWNUM && SQLDatasetView::shouldDrawField(field);
}

void SQLDatasetView_oracle::DrawDBGrid()
{
    SQLDatasetView::DrawDBGrid();
    if (!m_tableview)
        return;
    if (dataset() && dataset()->fieldNamed(OracleExtraColumn_ROWID))
        m_tableview->insertShowHideRowIDItem();
    else
        m_tableview->removeShowHideRowIDItem();
}

// Whether each row's full large value is present: sorted large columns are fetched in full.
void SQLDatasetView_oracle::initializeFetchedBlobValue()
{
    SQLDatasetView::initializeFetchedBlobValue();
    if (!dataset())
        return;
    const int64_t rows = numberOfRows();
    for (const DatasetFieldRef &f : dataset()->fieldsInOrder())
        if (f->typeIsBLOB() || f->typeIsOracleCLOB())
            m_fetchedBlobValue.insert(f->composedName, QList<bool>(rows, isSortField(f->name())));
}
