/*
 * Builds a result grid's widgets, attaches it to a dataset and keeps its buttons and status texts
 * in step with the editing state. Creation goes through the factory functions, then loadNib makes
 * the widgets and setupView shows or hides them according to the result view type. After that
 * UpdateState is the central call: it stores the state, and the button enables are worked out from
 * it and from whether the fields can be edited. Paging, form, value pane, search and saving are
 * handed to member objects that share this view's outlets. The dataset holds a pointer back to the
 * view, which is set and cleared whenever the dataset changes or the view goes away.
 */
#include "grid/SQLDatasetView.h"
#include "grid/Editor.h"
#include "grid/ForeignKeyPickerWindow.h"
#include "grid/FormControls.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView_oracle.h"
#include "grid/ShowHideColumnsController.h"
#include "grid/TableViewFindHighlighting.h"
#include "grid/view/GridCommands.h"

#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"
#include "grid/RowSelectionAuxController.h"
#include "grid/SQLExecuter.h"
#include "platform/Localized.h"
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
    // The parts are added up as bits: 31 is 1 + 2 + 4 + 8 + 16, so query and table data grids get
    // everything, while 4 alone gives only the progress view. A type not listed gets 0, and
    // setupViewWithOptions then hides all the optional bars.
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

// Chooses the class by the dataset's connection. A null dataset or one without a connection gets
// the plain view.
std::unique_ptr<SQLDatasetView>
SQLDatasetView::GetInstanceByDataset(const std::shared_ptr<SQLDataset> &dataset, int type)
{
    if (dataset && dataset->connection() && dataset->connection()->serverType() == kServerTypeOracle)
        return std::make_unique<SQLDatasetView_oracle>(dataset, type);
    return std::make_unique<SQLDatasetView>(dataset, type);
}

// The connection serves only to choose the class; it is not kept. The view starts with a null
// dataset, so the constructor skips setupView, and a dataset has to be given later through
// setSQLDataset.
std::unique_ptr<SQLDatasetView> SQLDatasetView::GetInstanceWithoutDatasetByContext(SQLConnection *connection,
                                                                                   int type)
{
    if (connection && connection->serverType() == kServerTypeOracle)
        return std::make_unique<SQLDatasetView_oracle>(nullptr, type);
    return std::make_unique<SQLDatasetView>(nullptr, type);
}

// The widgets are built and set up on the main thread, and the constructor waits for both, so it
// may run on a worker thread. loadNib has to come first because setupView works on the widgets it
// makes.
SQLDatasetView::SQLDatasetView(const std::shared_ptr<SQLDataset> &dataset, int type) : m_resultViewType(type)
{
    // A view of this type has no widgets at all, which is why many methods here test their outlets
    // before using them.
    if (type != kResultViewNone)
        RunOnMainThreadAndWait([this] { loadNib(); });
    if (dataset) {
        m_dataset = dataset;
        m_encoding = dataset->connection() ? dataset->connection()->encoding() : 4;
        m_callbackView = dataset->callbackView();
        dataset->setDatasetObject(this);
    }
    m_dataSource.getDefaultColumnWidth();
    // The callback view is taken from the dataset just above; without one there is nobody to set
    // the view up for, and the widgets stay as loadNib left them.
    if (dataset && m_callbackView)
        RunOnMainThreadAndWait([this] { setupView(); });
}

// The status connections go first, so no signal reaches the callback view during teardown. The
// search bar controller was built on the splitter inside contentView, so it is released before
// that widget and its children are deleted.
SQLDatasetView::~SQLDatasetView()
{
    unbindStatusBarProperty();
    m_finder.state().searchBar = nullptr;
    m_finder.state().searchBarController.reset();
    // Another view may have taken over the dataset by now, so its back pointer is cleared only
    // while it still points here.
    if (m_dataset && m_dataset->datasetView() == this)
        m_dataset->setDatasetObject(nullptr);
    delete m_outlets.contentView.data();
}

// The views of a grid: a tools split view (tool view over the grid and its editor pane) and the
// progress view with the status texts below.
void SQLDatasetView::loadNib()
{
    // Created without a parent, so the view owns it and deletes it in the destructor. For table
    // data it is later placed into the callback view's layout.
    m_outlets.contentView = new QWidget;
    m_outlets.contentView->setObjectName(QStringLiteral("SQLDatasetView"));
    auto *column = new QVBoxLayout(m_outlets.contentView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_outlets.toolsSplitView = new QSplitter(Qt::Vertical, m_outlets.contentView);
    m_outlets.toolsSplitView->setObjectName(QStringLiteral("toolsSplitView"));
    m_outlets.toolsSplitView->setHandleWidth(0);
    column->addWidget(m_outlets.toolsSplitView, 1);

    m_outlets.toolsView = new QWidget(m_outlets.toolsSplitView);
    m_outlets.toolsView->setObjectName(QStringLiteral("tv_toolsView"));
    m_outlets.toolsView->setFixedHeight(24);
    auto *tools = new QHBoxLayout(m_outlets.toolsView);
    tools->setContentsMargins(20, 0, 4, 0);
    tools->setSpacing(4);
    m_outlets.editBar = new QWidget(m_outlets.toolsView);
    auto *edit = new QHBoxLayout(m_outlets.editBar);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setSpacing(0);
    // The order matters: setupViewWithOptions gives add, delete, post and cancel the positions 0
    // to 3, and a click passes on only the position.
    const char *editNames[] = {"add", "delete", "post", "cancel"};
    const char *editTexts[] = {"+", "-", "\u2713", "\u2715"};
    for (int i = 0; i < 4; ++i) {
        m_outlets.editSegments.append(
            segmentButton(QString::fromUtf8(editTexts[i]), QLatin1String(editNames[i]), m_outlets.editBar));
        edit->addWidget(m_outlets.editSegments.last());
    }
    tools->addWidget(m_outlets.editBar);
    m_outlets.reloadBar = new QWidget(m_outlets.toolsView);
    m_outlets.reloadBar->setObjectName(QStringLiteral("reloadBar"));
    auto *reload = new QHBoxLayout(m_outlets.reloadBar);
    reload->setContentsMargins(0, 0, 0, 0);
    reload->setSpacing(0);
    // Reload is built at position 0 and stop at 1. A query result later turns the first button
    // into stop.
    m_outlets.reloadSegments.append(
        segmentButton(QString::fromUtf8("\u21bb"), QStringLiteral("reload"), m_outlets.reloadBar));
    m_outlets.reloadSegments.append(
        segmentButton(QString::fromUtf8("\u25a0"), QStringLiteral("stop"), m_outlets.reloadBar));
    for (QToolButton *b : m_outlets.reloadSegments)
        reload->addWidget(b);
    tools->addWidget(m_outlets.reloadBar);
    m_outlets.gridViewButton =
        segmentButton(QString::fromUtf8("\u2637"), QStringLiteral("gridview"), m_outlets.toolsView);
    m_outlets.formViewButton =
        segmentButton(QString::fromUtf8("\u2630"), QStringLiteral("formview"), m_outlets.toolsView);
    for (QToolButton *b : {m_outlets.gridViewButton, m_outlets.formViewButton}) {
        b->setCheckable(true);
        tools->addWidget(b);
    }
    m_outlets.gridViewButton->setChecked(true);
    m_outlets.sqltextfield = new QLabel(m_outlets.toolsView);
    m_outlets.sqltextfield->setObjectName(QStringLiteral("tv_sqltextfield"));
    // Plain text keeps a statement such as a < b from being read as markup.
    m_outlets.sqltextfield->setTextFormat(Qt::PlainText);
    tools->addWidget(m_outlets.sqltextfield, 1);
    m_outlets.querytimetextfield = new QLabel(m_outlets.toolsView);
    m_outlets.querytimetextfield->setObjectName(QStringLiteral("querytimetextfield"));
    m_outlets.querytimetextfield->setVisible(false);
    tools->addWidget(m_outlets.querytimetextfield);

    m_outlets.limitrecordbutton =
        segmentButton(QString::fromUtf8("\u2699"), QStringLiteral("limitrecordbutton"), m_outlets.toolsView);
    m_outlets.limitrecordbutton->setToolTip(Localized(QStringLiteral("recordsperpage")));
    tools->addWidget(m_outlets.limitrecordbutton);
    m_outlets.vwLimit = new QWidget(m_outlets.toolsView);
    auto *limit = new QHBoxLayout(m_outlets.vwLimit);
    limit->setContentsMargins(0, 0, 0, 0);
    m_outlets.chkLimitRecords = new QCheckBox(Localized(QStringLiteral("limitrecords")), m_outlets.vwLimit);
    m_outlets.txtRecordsPerPage = new QLineEdit(m_outlets.vwLimit);
    m_outlets.txtRecordsPerPage->setFixedWidth(70);
    limit->addWidget(m_outlets.chkLimitRecords);
    limit->addWidget(m_outlets.txtRecordsPerPage);
    tools->addWidget(m_outlets.vwLimit);
    m_outlets.vwPage = new QWidget(m_outlets.toolsView);
    auto *pages = new QHBoxLayout(m_outlets.vwPage);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    m_outlets.firstpagebutton =
        segmentButton(QStringLiteral("|<"), QStringLiteral("firstpage"), m_outlets.vwPage);
    m_outlets.previouspagebutton =
        segmentButton(QStringLiteral("<"), QStringLiteral("previouspage"), m_outlets.vwPage);
    m_outlets.pagesettingfield = new QLineEdit(m_outlets.vwPage);
    m_outlets.pagesettingfield->setFixedWidth(50);
    m_outlets.pagesettingfield->setAlignment(Qt::AlignCenter);
    m_outlets.nextpagebutton =
        segmentButton(QStringLiteral(">"), QStringLiteral("nextpage"), m_outlets.vwPage);
    m_outlets.lastpagebutton =
        segmentButton(QStringLiteral(">|"), QStringLiteral("lastpage"), m_outlets.vwPage);
    for (QWidget *w :
         {static_cast<QWidget *>(m_outlets.firstpagebutton),
          static_cast<QWidget *>(m_outlets.previouspagebutton),
          static_cast<QWidget *>(m_outlets.pagesettingfield),
          static_cast<QWidget *>(m_outlets.nextpagebutton), static_cast<QWidget *>(m_outlets.lastpagebutton)})
        pages->addWidget(w);
    tools->addWidget(m_outlets.vwPage);

    m_outlets.splitview = new QSplitter(Qt::Vertical, m_outlets.toolsSplitView);
    m_outlets.splitview->setObjectName(QStringLiteral("splitview"));
    m_outlets.dbgrid = new ColorTableView(this, m_outlets.splitview);
    m_outlets.model = new SQLDatasetTableModel(this, m_outlets.dbgrid);
    // Setting a model gives the table a new selection model, so the selection signals below can
    // only be connected after this line.
    m_outlets.dbgrid->setModel(m_outlets.model);
    m_outlets.dbgrid->setItemDelegate(new CustomTableCell(this, m_outlets.dbgrid));
    m_finder.state().tableHighlighting = std::make_unique<TableViewFindHighlighting>(m_outlets.dbgrid);
    m_finder.setFindHighlighting(m_finder.state().tableHighlighting.get());
    m_isGridView = true;
    QObject::connect(m_outlets.dbgrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this] { m_dataSource.selectionDidChange(); });
    // Covers selection changes that do not move the current row. The test against the kept row
    // avoids running the row change again, for example when the selection grows but the selected
    // row stays the same.
    QObject::connect(m_outlets.dbgrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this] {
                         if (selectedRow() != m_rows.kept().rowAtSelectionChange)
                             m_dataSource.selectionDidChange();
                     });
    // The value pane shows the current cell (for a new row once the row has changed).
    QObject::connect(m_outlets.dbgrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &current, const QModelIndex &previous) {
                         // Moving from row 3, column 1 to row 3, column 2 refreshes the pane here.
                         // A move to row 4 does not, because the current row signal already
                         // handles that.
                         if (current.row() == previous.row())
                             m_editorPane.refreshEditorForCurrentCell();
                     });
    QObject::connect(m_outlets.dbgrid->horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this](int, int, int) { m_dataSource.columnDidResize(); });

    m_outlets.vwProgress = new QWidget(m_outlets.contentView);
    auto *progress = new QHBoxLayout(m_outlets.vwProgress);
    progress->setContentsMargins(4, 2, 4, 2);
    m_outlets.progresstextfield = new QLabel(m_outlets.vwProgress);
    m_outlets.progresstextfield->setObjectName(QStringLiteral("progresstextfield"));
    m_outlets.progressindicator = new QProgressBar(m_outlets.vwProgress);
    // A range of 0 to 0 turns the bar into a busy indicator without a percentage, since the length
    // of a load is not known.
    m_outlets.progressindicator->setRange(0, 0);
    m_outlets.progressindicator->setFixedWidth(60);
    m_outlets.progressindicator->setVisible(false);
    m_outlets.pagetextfield = new QLabel(m_outlets.vwProgress);
    m_outlets.pagetextfield->setObjectName(QStringLiteral("pagetextfield"));
    m_outlets.pagetextfield->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_outlets.progressindicator);
    progress->addWidget(m_outlets.progresstextfield, 1);
    progress->addWidget(m_outlets.pagetextfield, 1);
    column->addWidget(m_outlets.vwProgress);

    QObject::connect(m_outlets.limitrecordbutton, &QToolButton::clicked, this,
                     [this] { m_pager.LimitRecordButton(); });
    QObject::connect(m_outlets.firstpagebutton, &QToolButton::clicked, this, [this] { m_pager.FirstPage(); });
    QObject::connect(m_outlets.previouspagebutton, &QToolButton::clicked, this,
                     [this] { m_pager.PreviousPage(); });
    QObject::connect(m_outlets.nextpagebutton, &QToolButton::clicked, this, [this] { m_pager.NextPage(); });
    QObject::connect(m_outlets.lastpagebutton, &QToolButton::clicked, this, [this] { m_pager.LastPage(); });
    // The typed page takes effect on Return, not with each digit.
    QObject::connect(m_outlets.pagesettingfield, &QLineEdit::returnPressed, this,
                     [this] { m_pager.jumpToPage(PageFromFieldText(m_outlets.pagesettingfield->text())); });
    QObject::connect(m_outlets.gridViewButton, &QToolButton::clicked, this,
                     [this] { m_form.SwitchToGridViewWithAnimation(true); });
    QObject::connect(m_outlets.formViewButton, &QToolButton::clicked, this,
                     [this] { m_form.SwitchToFormViewWithAnimation(true); });
    // The index is captured by value, since the loop variable is gone when a click arrives. It
    // names a position and not a command, so what it means depends on the segment numbers set in
    // setupViewWithOptions.
    for (int i = 0; i < m_outlets.editSegments.size(); ++i)
        QObject::connect(m_outlets.editSegments[i], &QToolButton::clicked, this,
                         [this, i] { GridCommands::EditSegmentedPressed(*this, i); });
    for (int i = 0; i < m_outlets.reloadSegments.size(); ++i)
        QObject::connect(m_outlets.reloadSegments[i], &QToolButton::clicked, this,
                         [this, i] { GridCommands::ReloadSegmentedPressed(*this, i); });
    GridCommands::installGridContextMenu(*this);
    m_outlets.progresstextfield->setText(QString());
}

// Gives null for a negative or too large index, so callers can pass a segment number that has no
// button and just test the result.
QToolButton *SQLDatasetView::editSegment(int index) const
{
    return index >= 0 && index < m_outlets.editSegments.size() ? m_outlets.editSegments[index] : nullptr;
}

QToolButton *SQLDatasetView::reloadSegment(int index) const
{
    return index >= 0 && index < m_outlets.reloadSegments.size() ? m_outlets.reloadSegments[index] : nullptr;
}

// Asks the callback view for its window widget and then goes up to the top-level window that holds
// it. Null when either is missing.
QWidget *SQLDatasetView::callbackViewWindow() const
{
    if (!m_callbackView)
        return nullptr;
    QWidget *window = m_callbackView->window();
    return window ? window->window() : nullptr;
}

// The argument has no effect; the call only schedules a repaint of the window.
void SQLDatasetView::showProgresstextfield(bool)
{
    if (QWidget *window = callbackViewWindow())
        window->update();
}

// Swaps the dataset under the existing widgets. The order is fixed: the old dataset is released
// from the view first, then the new one is stored and the row cache emptied, and only then does
// the new dataset learn of its view. Passing null leaves the view without a callback view but
// keeps the encoding.
void SQLDatasetView::setSQLDataset(const std::shared_ptr<SQLDataset> &dataset)
{
    if (dataset == m_dataset)
        return;
    retireDataset();
    m_dataset = dataset;
    // Rows read from the old dataset must not answer for the new one.
    removeRowCacheForRow(0, true, true);
    if (dataset) {
        // A dataset without a connection leaves the previous encoding in force.
        m_encoding = dataset->connection() ? dataset->connection()->encoding() : m_encoding;
        m_callbackView = dataset->callbackView();
        dataset->setDatasetObject(this);
        // The filter manager belongs to the view and not to the dataset, so the executor is given
        // the same one again.
        if (m_sqlExecuter)
            m_sqlExecuter->setFilterManager(m_filterManager.get());
    } else {
        m_callbackView = nullptr;
    }
}

// Detaches the current dataset and keeps one reference to it. Going from A to null and then to B
// keeps A, because the second call finds no dataset to retire; moving on to C puts B in its place
// and drops this reference to A.
void SQLDatasetView::retireDataset()
{
    // The shown dataset stays alive with the executor (and as the retired one here) until the next
    // dataset arrives, so values read from it without copying stay valid while anything shows them.
    if (m_dataset && m_dataset->datasetView() == this)
        m_dataset->setDatasetObject(nullptr);
    if (m_dataset)
        m_retiredDataset = m_dataset;
    m_dataset.reset();
}

// Ends with the controls hidden; they appear once showControls(true) is called. Paging is taken
// over in setupViewBasic before setupViewWithOptions refreshes the page text.
void SQLDatasetView::setupView()
{
    if (!setupViewBasic() && isTableView())
        return;
    setupViewWithOptions(SetupOptionsForType(m_resultViewType));
    if (m_resultViewType == kResultViewQuery && m_outlets.dbgrid)
        m_outlets.dbgrid->scrollToTop();
    showControls(false);
}

// Sets up paging, filter, row selection and search for the view type. The answer is false only for
// a table data grid that already has a page or a page size.
bool SQLDatasetView::setupViewBasic()
{
    // Going on a second time would replace the filter manager, losing its filters, and would
    // connect the record limit controls twice, so one click would count as two.
    if (isTableView() && (m_pager.page() > 0 || m_pager.rpp() > 0))
        return false; // a repeated set-up after a load changes no view
    m_allowfilter = isTableView();
    if (isTableView() || m_resultViewType == kResultViewQuery) {
        m_pager.adoptPaging(m_sqlExecuter ? m_sqlExecuter->page() : -1,
                            m_sqlExecuter ? m_sqlExecuter->rpp() : -1);
        // Only table data gets a filter manager. It has to exist before the next step, where the
        // executor receives a plain pointer while the view keeps ownership.
        if (isTableView())
            m_filterManager = std::make_unique<MySQLDatasetFilterManager>(this);
        if (m_sqlExecuter)
            m_sqlExecuter->setFilterManager(m_filterManager.get());
        if (!m_outlets.rowSelectionAux && m_outlets.dbgrid)
            m_outlets.rowSelectionAux = new RowSelectionAuxController(m_outlets.dbgrid, this);
        if (m_outlets.dbgrid)
            m_outlets.dbgrid->setRowSelectionAuxController(m_outlets.rowSelectionAux);
    } else {
        // The other types take -1 for both page and page size, the same values used above when
        // there is no executor.
        m_pager.adoptPaging(-1, -1);
    }
    // Built once and kept, so a repeated set-up does not add a second search bar to the splitter.
    if (!m_finder.searchBarController() && m_outlets.splitview &&
        (isTableView() || m_resultViewType == kResultViewQuery || isViewDesignPreview())) {
        m_finder.state().searchBarController =
            std::make_unique<SearchBarController>(this, m_outlets.splitview);
        m_finder.setSearchBar(m_finder.state().searchBarController.get());
    }
    return true;
}

// Applies the bits from SetupOptionsForType to widgets that loadNib has already built; nothing is
// created or removed, parts are only shown, hidden or renumbered.
void SQLDatasetView::setupViewWithOptions(int options)
{
    if (!m_outlets.contentView)
        return;
    if (options & 1) {
        // Only table data places itself into the callback view here. For the other types this bit
        // changes nothing, and contentView has to be placed by whoever uses the grid.
        if (m_callbackView && isTableView())
            if (QWidget *host = m_callbackView->contentView()) {
                // A layout created with the host as its parent installs itself there, so
                // host->layout() is not null on the lines below. Adding contentView also makes it
                // a child of the host.
                if (!host->layout())
                    new QVBoxLayout(host);
                host->layout()->setContentsMargins(0, 0, 0, 0);
                host->layout()->addWidget(m_outlets.contentView);
            }
    }
    m_outlets.toolsView->setVisible(options & 2);
    m_outlets.vwProgress->setVisible(options & 4);
    // isReadOnlyGrid takes a negative post segment as read-only, so these numbers decide more than
    // which button is which.
    if (options & 8) {
        m_outlets.addSegment = 0;
        m_outlets.deleteSegment = 1;
        m_outlets.postSegment = 2;
        m_outlets.cancelSegment = 3;
    }
    m_outlets.editBar->setVisible(options & 8);
    if (options & 16) {
        if (m_resultViewType == kResultViewQuery) {
            // One segment, stop; the reload segment never exists for a query result.
            m_outlets.reloadBar->setVisible(false);
            // The buttons keep their places while their roles are exchanged: the first is
            // relabelled as stop, and the hidden second one takes the reload number. Code that
            // goes through reloadSegment and stopSegment needs no special case for queries.
            m_outlets.reloadSegments[0]->setEnabled(false);
            m_outlets.reloadSegments[0]->setText(QString::fromUtf8("\u25a0"));
            m_outlets.reloadSegments[0]->setObjectName(QStringLiteral("stop"));
            m_outlets.reloadSegments[1]->setVisible(false);
            m_outlets.reloadSegment = 1;
            m_outlets.stopSegment = 0;
        } else {
            m_outlets.reloadSegment = 0;
            m_outlets.stopSegment = 1;
        }
    } else {
        m_outlets.reloadBar->setVisible(false);
    }
    if (isTableView()) {
        m_outlets.vwLimit->setVisible(false);
        // Each control passes itself along, so the pager can tell whether the check box or the
        // number was changed.
        QObject::connect(m_outlets.chkLimitRecords, &QCheckBox::clicked, this,
                         [this] { m_pager.OnLimitRecordChange(m_outlets.chkLimitRecords); });
        QObject::connect(m_outlets.txtRecordsPerPage, &QLineEdit::returnPressed, this,
                         [this] { m_pager.OnLimitRecordChange(m_outlets.txtRecordsPerPage); });
    } else {
        m_outlets.vwLimit->setVisible(false);
        m_outlets.vwPage->setVisible(false);
        m_outlets.limitrecordbutton->setVisible(false);
    }
    if (options & 4) {
        if (m_dataset)
            setSQLTextFieldString(m_dataset->querysql());
        if (m_resultViewType == kResultViewQuery && m_dataset) {
            // Three decimals are always shown: a time difference of 0.5 appears as 0.500.
            m_outlets.querytimetextfield->setText(
                Localized(QStringLiteral("querytime")).arg(m_dataset->queryTimeDiff(), 0, 'f', 3));
            m_outlets.querytimetextfield->setVisible(true);
        }
        // Bound before the first status text is set, so that the callback view receives that text
        // too.
        bindStatusBarProperty();
        if (isTableView())
            setStatusString(LocalizedStatusText({QStringLiteral("recordsfetched"), {0}}));
        if (m_resultViewType != kResultViewExplain)
            m_pager.RefreshPageTextField();
    }
    // Without a dataset there is nothing to add to, delete from or save.
    if (!m_dataset)
        disableAllButtonsInEditSegmentedControl();
}

// The types differ in how much is hidden: a foreign key picker loses the whole split view with its
// grid, table data loses the progress view as well, and a query result loses only its edit and
// reload bars. Any other type is left alone.
void SQLDatasetView::showControls(bool show)
{
    if (!m_outlets.contentView)
        return;
    if (m_resultViewType == kResultViewForeignKeyPicker) {
        m_outlets.toolsSplitView->setHidden(!show);
    } else if (isTableView()) {
        m_outlets.toolsSplitView->setHidden(!show);
        m_outlets.editBar->setHidden(!show);
        m_outlets.vwProgress->setHidden(!show);
        m_outlets.reloadBar->setHidden(!show);
    } else if (m_resultViewType == kResultViewQuery) {
        m_outlets.editBar->setHidden(!show);
        m_outlets.reloadBar->setHidden(!show); // its one segment: stop
    }
}

// The label has a single line, so line breaks become spaces, while the tooltip keeps the statement
// as written. Types other than table data and query ignore the call.
void SQLDatasetView::setSQLTextFieldString(const QString &text)
{
    if (!m_outlets.sqltextfield || (!isTableView() && m_resultViewType != kResultViewQuery))
        return;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_outlets.sqltextfield->setText(line);
    m_outlets.sqltextfield->setToolTip(text);
}

// Returns the label's one-line form, not the original text with its line breaks.
QString SQLDatasetView::sqlTextFieldString() const
{
    return m_outlets.sqltextfield ? m_outlets.sqltextfield->text() : QString();
}

// Connects at most once until unbindStatusBarProperty is called. The callback view is captured as
// a plain pointer, so the connections have to be cut before it is destroyed.
void SQLDatasetView::bindStatusBarProperty()
{
    if (m_statusBound || !m_callbackView)
        return;
    m_statusBound = true;
    GridCallbackView *owner = m_callbackView;
    // Each signal is connected only when the callback view says it answers it, so the setter is
    // not called on one that does not.
    if (owner->answersStatusString())
        m_outlets.statusBindings.append(
            QObject::connect(this, &SQLDatasetView::statusStringChanged, this,
                             [owner](const QString &text) { owner->setStatusString(text); }));
    if (owner->answersProcessing())
        m_outlets.statusBindings.append(QObject::connect(this, &SQLDatasetView::processingChanged, this,
                                                         [owner](bool busy) { owner->setProcessing(busy); }));
}

// Clearing the flag along with the connections allows a later bind to connect again.
void SQLDatasetView::unbindStatusBarProperty()
{
    for (const QMetaObject::Connection &c : m_outlets.statusBindings)
        QObject::disconnect(c);
    m_outlets.statusBindings.clear();
    m_statusBound = false;
}

void SQLDatasetView::setStatusString(const QString &text)
{
    m_statusString = text;
    // The record position already stands in the page text field; the progress text shows load status.
    if (m_outlets.progresstextfield)
        m_outlets.progresstextfield->setText(
            m_outlets.pagetextfield && text == m_outlets.pagetextfield->text() ? QString() : text);
    emit statusStringChanged(text);
}

// Only a real change has any effect, so repeated calls send no signal. Calls are not counted:
// after two calls with true, a single false ends the busy display.
void SQLDatasetView::setProcessing(bool busy)
{
    if (m_processing == busy)
        return;
    m_processing = busy;
    if (m_outlets.progressindicator)
        m_outlets.progressindicator->setVisible(busy);
    if (m_finder.searchBarController())
        m_finder.searchBarController()->enableSearchControls(!busy);
    emit processingChanged(busy);
}

void SQLDatasetView::UpdateState(int state)
{
    // Stored before anything else, because applyControlEnables reads the state from here.
    m_state = state;
    // Returning to browse also ends primitive value editing, so that mode does not outlast the
    // edit it belongs to.
    if (state == kGridBrowse)
        GridCommands::SwitchPrimitiveEditModeOff(*this);
    applyControlEnables();
    if (m_callbackView)
        m_callbackView->SetupToolbar();
    // Has to follow applyControlEnables, which may just have enabled some of these buttons.
    if (!m_dataset)
        disableAllButtonsInEditSegmentedControl();
}

void SQLDatasetView::applyControlEnables()
{
    // Editing counts as allowed only when the grid is not read-only and each of the dataset's
    // fields can be edited. A state with no entry gives an empty result, and the buttons then stay
    // as they are.
    const std::optional<GridControlEnables> on =
        ControlEnablesForState(m_state, !isReadOnlyGrid() && isAllFieldsEditable());
    if (!on || !m_outlets.contentView)
        return;
    auto set = [](QToolButton *b, bool enabled) {
        if (b)
            b->setEnabled(enabled);
    };
    set(editSegment(m_outlets.addSegment), on->add);
    set(editSegment(m_outlets.deleteSegment), on->del);
    set(editSegment(m_outlets.postSegment), on->post);
    set(editSegment(m_outlets.cancelSegment), on->cancel);
    // isVisibleTo tells whether the bar would show if contentView were shown, so it also works
    // before the window is on screen. A query result with a hidden bar skips both buttons.
    if (m_outlets.reloadBar->isVisibleTo(m_outlets.contentView) || m_resultViewType != kResultViewQuery) {
        set(reloadSegment(m_outlets.reloadSegment), on->reload);
        set(reloadSegment(m_outlets.stopSegment), on->stop);
    }
    // These widgets are used without a null test because loadNib builds them together with
    // contentView, which was tested above.
    for (QWidget *w :
         {static_cast<QWidget *>(m_outlets.firstpagebutton),
          static_cast<QWidget *>(m_outlets.previouspagebutton),
          static_cast<QWidget *>(m_outlets.nextpagebutton), static_cast<QWidget *>(m_outlets.lastpagebutton),
          static_cast<QWidget *>(m_outlets.pagesettingfield),
          static_cast<QWidget *>(m_outlets.limitrecordbutton),
          static_cast<QWidget *>(m_outlets.chkLimitRecords),
          static_cast<QWidget *>(m_outlets.txtRecordsPerPage)})
        w->setEnabled(on->paging);
}

// Segment numbers without a button are skipped, so this also works for types that have no edit bar
// numbers.
void SQLDatasetView::disableAllButtonsInEditSegmentedControl()
{
    for (int index :
         {m_outlets.addSegment, m_outlets.deleteSegment, m_outlets.postSegment, m_outlets.cancelSegment})
        if (QToolButton *b = editSegment(index))
            b->setEnabled(false);
}

void SQLDatasetView::setReadOnlyGrid(bool readOnly)
{
    m_isReadOnly = readOnly;
    // The state is unchanged; the call is made so that the buttons and the toolbar take the new
    // setting into account.
    UpdateState(m_state);
    if (!m_isGridView && m_form.formView() && m_form.formView()->isVisible())
        initToForm(); // the controls take their editability when they are built
    // Text still open in the value pane is given up, not saved, because the grid may just have
    // become read-only.
    NotifyEditorToCancelEditing();
}

// A grid without a post segment has no way to save, so it is read-only whatever was set through
// setReadOnlyGrid.
bool SQLDatasetView::isReadOnlyGrid() const
{
    return m_outlets.postSegment < 0 || m_isReadOnly;
}

// One field that cannot be edited is enough for false: with five fields of which four are
// editable, the answer is false. No dataset or an empty field list also gives false.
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
    m_largeValues.forgetFetchedValues();
}

// Answers a server file value with its contents and any other value as it is. Once the file
// reaches status 1 the stored copy is used; until then each call reads again.
QVariant SQLDatasetView::RetrieveBFLIEValueFromDBAtRow(int64_t row, const SQLDatasetField &field)
{
    QVariantMap values = getRowAtIndex(row);
    const QVariant value = values.value(field.composedName);
    if (value.userType() != qMetaTypeId<FileObject>() || !dataset())
        return value;
    // A copy: the read fills this object and not the one in the row, so it is wrapped and stored
    // again below.
    FileObject file = value.value<FileObject>();
    if (file.status() == 1)
        return value; // read already
    file.retieveFileDataUsingConnection(dataset()->connection());
    const QVariant read = QVariant::fromValue(file);
    values.insert(field.composedName, read);
    m_largeValues.storeFetchedRow(values, row);
    return read;
}

// The control is scrolled into view before the value pane turns to it. Always answers true, also
// when there is no form to scroll.
bool SQLDatasetView::didClickControl(QWidget *control)
{
    if (m_form.dbform() && m_form.formView())
        m_form.formView()->dbFormContainer()->ensureWidgetVisible(control);
    m_editorPane.refreshEditorForFormControl(control);
    return true;
}

// The form decides where the focus goes; true means forward here, and the Shift variant below
// passes false to go back.
bool SQLDatasetView::pressTabForControl(QWidget *control)
{
    m_form.moveFocusInForm(control, true);
    return true;
}

bool SQLDatasetView::pressShiftAndTabForControl(QWidget *control)
{
    m_form.moveFocusInForm(control, false);
    return true;
}
