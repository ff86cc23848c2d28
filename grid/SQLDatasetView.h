#pragma once

// The data grid controller every result display embeds: it owns the views of one grid (table view,
// tool bars, paging bar, status text), shows one dataset, keeps the grid state and enables its
// controls by it, and talks to its owner through GridCallbackView. It listens to its dataset. The
// Oracle grid (SQLDatasetView_oracle.h) adds the hidden ROWID column, shown on request. Main thread
// only. Its state and the larger parts of its work live in owned parts of view/: the views, what they
// show, the row cache, the saver, the pager, the finder, the pickers and the value pane; the commands
// and the export writers are functions over the grid (view/GridCommands.h, view/GridExportWriters.h).
// Whole categories of its methods live in parts it derives from, each declared in its
// SQLDatasetView+Category.h: none is left. The value pane, the pager, the pickers, the finder, the
// saver, the row cache, the large values, the rows, the form and the data source own what they work on
// and see the controller only through the narrow interfaces in their headers (GridEditorPaneHost,
// GridPagerHost, GridPickerHost, GridFinderHost, GridSaverHost, GridRowCacheHost, GridLargeValuesHost,
// GridRowsHost, GridFormHost, GridDataSourceHost), as the commands and export writers do
// (GridCommandsHost, GridExportHost), which it implements.

#include "grid/CustomTableView.h"
#include "grid/DatasetFieldRef.h"
#include "grid/FormControls.h"
#include "grid/GridTypes.h"
#include "grid/SQLDatasetListener.h"
#include "grid/SearchBarController.h"
#include "grid/SearchProtocol.h"
#include "grid/view/GridArrivingRows.h"
#include "grid/view/GridCommandsHost.h"
#include "grid/view/GridDataSource.h"
#include "grid/view/GridDisplayState.h"
#include "grid/view/GridEditorPane.h"
#include "grid/view/GridExportHost.h"
#include "grid/view/GridFinder.h"
#include "grid/view/GridForm.h"
#include "grid/view/GridLargeValues.h"
#include "grid/view/GridPager.h"
#include "grid/view/GridPickers.h"
#include "grid/view/GridReadBack.h"
#include "grid/view/GridRowCache.h"
#include "grid/view/GridRowCacheHost.h"
#include "grid/view/GridRows.h"
#include "grid/view/GridSaver.h"
#include "grid/view/GridViewOutlets.h"
#include "ui/dialogs/SortManager.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <cstdio>
#include <memory>
#include <optional>

class GridCallbackView;
class MySQLDatasetFilterManager;
class SQLConnection;
class SQLExecuter;
class DatetimePicker;

class SQLDatasetView : public QObject,
                       public FormControlDelegate,
                       public SearchProtocol,
                       public SQLDatasetListener,
                       public GridEditorPaneHost,
                       public GridPagerHost,
                       public GridPickerHost,
                       public GridFinderHost,
                       public GridSaverHost,
                       public GridExportHost,
                       public GridRowCacheHost,
                       public GridCommandsHost,
                       public GridLargeValuesHost,
                       public GridRowsHost,
                       public GridFormHost,
                       public GridDataSourceHost
{
    Q_OBJECT
    Q_PROPERTY(QString statusString READ statusString WRITE setStatusString NOTIFY statusStringChanged)
    Q_PROPERTY(bool statusProgressIndicator READ isProcessing WRITE setProcessing NOTIFY processingChanged)

public:
    // An Oracle grid for an Oracle connection, else the generic one.
    static std::unique_ptr<SQLDatasetView> GetInstanceByDataset(const std::shared_ptr<SQLDataset> &dataset,
                                                                int type);
    static std::unique_ptr<SQLDatasetView> GetInstanceWithoutDatasetByContext(SQLConnection *connection,
                                                                              int type);
    SQLDatasetView(const std::shared_ptr<SQLDataset> &dataset, int type);
    ~SQLDatasetView() override;

    // Kinds
    int resultViewType() const override { return m_resultViewType; }
    bool isQueryView() const override
    {
        return m_resultViewType == kResultViewQuery || m_resultViewType == kResultViewExplain;
    }
    bool isTableView() const override { return m_resultViewType == kResultViewTableData; }
    bool isViewDesignPreview() const { return m_resultViewType == kResultViewDesignPreview; }
    bool isGridView() const override { return m_isGridView; }
    bool isOracle() const override;

    // Dataset, executor, owner; the grid listens to the dataset it shows.
    const std::shared_ptr<SQLDataset> &dataset() const override { return m_dataset; }
    void setSQLDataset(const std::shared_ptr<SQLDataset> &dataset);
    // Stops showing the dataset; it is kept alive until the next one arrives.
    void retireDataset() override;
    void datasetDidChange(SQLDataset &) override { DrawDBGrid(); }
    bool validatesFieldsEditable() const override { return isQueryView(); }
    const std::shared_ptr<SQLExecuter> &sqlExecuter() const override { return m_sqlExecuter; }
    void setSQLExecuter(const std::shared_ptr<SQLExecuter> &executer) { m_sqlExecuter = executer; }
    GridCallbackView *callbackView() const override { return m_callbackView; }
    void setCallbackView(GridCallbackView *owner) { m_callbackView = owner; }
    MySQLDatasetFilterManager *filterManager() const override { return m_filterManager.get(); }
    QWidget *callbackViewWindow() const override;
    uint64_t encoding() const override { return m_encoding; }

    // Views
    QWidget *contentView() const { return m_outlets.contentView; }
    CustomTableView *dbgrid() const override { return m_outlets.dbgrid; }
    ColorTableView *colorTableView() const { return qobject_cast<ColorTableView *>(m_outlets.dbgrid); }
    SQLDatasetTableModel *tableModel() const override { return m_outlets.model; }
    QLabel *progresstextfield() const { return m_outlets.progresstextfield; }
    QLabel *pagetextfield() const override { return m_outlets.pagetextfield; }
    QLineEdit *pagesettingfield() const override { return m_outlets.pagesettingfield; }
    QCheckBox *chkLimitRecords() const override { return m_outlets.chkLimitRecords; }
    QLineEdit *txtRecordsPerPage() const override { return m_outlets.txtRecordsPerPage; }
    QWidget *vwLimit() const override { return m_outlets.vwLimit; }
    QWidget *vwPage() const override { return m_outlets.vwPage; }
    QToolButton *editSegment(int index) const override;
    QToolButton *reloadSegment(int index) const;
    int addSegment() const override { return m_outlets.addSegment; }
    int deleteSegment() const override { return m_outlets.deleteSegment; }
    int postSegment() const override { return m_outlets.postSegment; }
    int cancelSegment() const override { return m_outlets.cancelSegment; }
    int reloadSegmentIndex() const override { return m_outlets.reloadSegment; }
    int stopSegment() const override { return m_outlets.stopSegment; }
    QSplitter *splitview() const override { return m_outlets.splitview; }

    // Set-up of the views
    void setupView();
    void setupViewWithOptions(int options);
    bool setupViewBasic();
    void showControls(bool show);
    void setSQLTextFieldString(const QString &text) override;
    QString sqlTextFieldString() const;
    void showProgresstextfield(bool show);
    void bindStatusBarProperty();
    void unbindStatusBarProperty();

    // State
    int state() const override { return m_state; }
    void UpdateState(int state) override;
    void disableAllButtonsInEditSegmentedControl();
    void setReadOnlyGrid(bool readOnly);
    bool isReadOnlyGrid() const override;
    bool isAllFieldsEditable() const;
    QString statusString() const { return m_statusString; }
    void setStatusString(const QString &text) override;
    bool isProcessing() const { return m_processing; }
    void setProcessing(bool busy) override;

    // Loading
    void BeforeOpenQuery();
    void AfterOpenQuery() { AfterOpenQuery(true); }
    void AfterOpenQuery(bool endProcessing);
    void Refresh() override;
    void showQueryError(const QString &message) override;
    // The error box of the grid's owner when it shows errors itself, else the grid's own.
    void showSaveError(const QString &message) override;
    // The loader appended rows to the shown dataset.
    void rowsDidArrive(SQLDataset *dataset);
    // The model takes in the rows the dataset holds now.
    void showArrivedRows();

    // Drawing
    virtual void DrawDBGrid();
    void RedrawDBGrid();
    bool shouldDrawField(const SQLDatasetField &field) const override;
    const QList<CustomTableColumn> &allTableColumns() const override { return m_allTableColumns; }
    // The record of a shown column; null when out of range.
    CustomTableColumn *tableColumnAt(int shownColumn) override
    {
        return shownColumn >= 0 && shownColumn < m_shownColumns.size()
                   ? &m_allTableColumns[m_shownColumns[shownColumn]]
                   : nullptr;
    }
    // The columns of the table view, in order.
    const QList<int> &shownColumns() const override { return m_shownColumns; }
    // The column list, made on first use and kept with the grid.
    ShowHideColumnsController *constructShowHideColumnsController();
    ShowHideColumnsController *showHideColumnsController() const
    {
        return m_outlets.showHideColumnsController.get();
    }
    void setShowTextInGrid(bool v) { m_display.showtextingrid = v; }
    void setShowImageInGrid(bool v) { m_display.showimageingrid = v; }
    bool showTextInGrid() const override { return m_display.showtextingrid; }
    bool showImageInGrid() const override { return m_display.showimageingrid; }
    // Oracle server files show their contents when previewed.
    void setPreviewBFile(bool v) { m_display.previewbfile = v; }
    bool previewBFile() const override { return m_display.previewbfile; }

    // The row being edited or inserted; -1 in the other states.
    int64_t editingRowIndex() const
    {
        return m_state == kGridEdit || m_state == kGridInsert ? m_rows.kept().lastSelectedRowIndex : -1;
    }
    RowSelectionAuxController *rowHeaderController() const { return m_outlets.rowSelectionAux; }
    // Ends the editing of the cell and of the value pane; in grid view the grid takes the focus.
    void endEditing() override;
    void makeGridFirstResponder() override;
    void showCurrentCellInValuePane() override;
    // The dataset's values read back from the rows as they are now.
    void rebuildAllValues() override;
    void beep() const override;
    // The rows kept apart from the dataset and moving between them (view/GridRowCache.h); what the
    // parts and categories ask of them is answered there.
    GridRowCache &rowCache() { return m_rows; }
    const GridRowCache &rowCache() const { return m_rows; }
    GridKeptRows &keptRows() override { return m_rows.kept(); }
    const GridKeptRows &keptRows() const { return m_rows.kept(); }
    QVariantMap getRowAtIndex(int64_t row) override { return m_rows.getRowAtIndex(row); }
    QVariantMap getCurrentRow() override { return m_rows.getCurrentRow(); }
    void setRowAtIndex(const QVariantMap &row, int64_t index) override { m_rows.setRowAtIndex(row, index); }
    void putIntoCurrentRow(const QString &identifier, const QVariant &value, int64_t row) override
    {
        m_rows.putIntoCurrentRow(identifier, value, row);
    }
    void removeRowCacheForRow(int64_t row, bool allRowsAfter, bool clearEditingCache) override
    {
        m_rows.removeRowCacheForRow(row, allRowsAfter, clearEditingCache);
    }
    int64_t selectedRow() const override { return m_rows.selectedRow(); }
    int64_t numberOfRows() const override { return m_rows.numberOfRows(); }
    void FirstRow() override { m_rows.FirstRow(); }
    void PreviousRow() override { m_rows.PreviousRow(); }
    void NextRow() override { m_rows.NextRow(); }
    void LastRow() override { m_rows.LastRow(); }
    void setRowButtons() override { m_rows.setRowButtons(); }
    // What the row cache asks of the categories.
    void forgetFetchedValues() override { m_largeValues.forgetFetchedValues(); }
    void setRecordButtonsEnabled(bool first, bool previous, bool next, bool last) override
    {
        m_form.setRecordButtonsEnabled(first, previous, next, last);
    }
    // What the commands (view/GridCommands.h) ask of the categories.
    DBFormView *formView() const override { return m_form.formView(); }
    CustomView *dbform() const override { return m_form.dbform(); }
    void SwitchToGridViewWithAnimation(bool animate) override
    {
        m_form.SwitchToGridViewWithAnimation(animate);
    }
    void SwitchToFormViewWithAnimation(bool animate) override
    {
        m_form.SwitchToFormViewWithAnimation(animate);
    }
    void readWholeTexts(QList<int64_t> rows) override { m_largeValues.readWholeTexts(std::move(rows)); }
    void AddRow() override { m_gridRows.AddRow(); }
    void DeleteRow() override { m_gridRows.DeleteRow(); }
    const GridColumnWidths &fieldWidth() const override { return m_dataSource.fieldWidth(); }
    void setColumnWidth(const QString &identifier, double width) override
    {
        m_dataSource.setColumnWidth(identifier, width);
    }
    void setEditingCellDirty(bool dirty) override { m_dataSource.setEditingCellDirty(dirty); }

    int editMode() const override { return m_editMode; }
    void setEditMode(int mode) override { m_editMode = mode; }

    // Paging (view/GridPager.h)
    GridPager &pager() override { return m_pager; }
    const GridPager &pager() const { return m_pager; }
    int64_t page() const { return m_pager.page(); }
    int64_t rpp() const { return m_pager.rpp(); }

    int64_t sortIndex() const { return m_display.sortColumnIndex; }
    void setSortIndex(int64_t index) override { m_display.sortColumnIndex = index; }
    void setSortManager(std::unique_ptr<SortManager> manager) override
    {
        m_display.sortManager = std::move(manager);
    }
    SortManager *sortManager() const override { return m_display.sortManager.get(); }
    // Table data grids sort and filter on the server.
    bool allowsFilter() const override { return m_allowfilter; }

    // The saved row's statement for reading it again, from what the grid holds of it.
    GridReadBack readBackStatement(bool inserted) override;

    // Saving: the row's statements, transactions and the pending batch (view/GridSaver.h).
    bool RunUpdateStatement();
    bool RunInsertStatement();
    QString getUpdateStatementForRow(int64_t row);
    QString getInsertStatementForRow(int64_t row);
    bool isOracleDateTimeRelatedType(const SQLDatasetField &field) const;
    QString dateTimeFormatValue(const SQLDatasetField &field) const;
    void Post() override;
    void UpdateTable() override;
    void InsertTable() override;
    bool determinePost(int64_t row);
    void Cancel() override;
    // Both end off the GUI thread: then runs once they have.
    void Commit(const std::function<void()> &then = {});
    void Rollback(const std::function<void()> &then = {}) { _Rollback(true, then); }
    void _Rollback(bool reload, const std::function<void()> &then = {});
    void popUpWarningMessageForCommitChanges();
    bool ShouldClose();
    bool closeAnswersLater() const { return m_saver.closeAnswersLater(); }
    void closeWindowAfterThread();
    void setBeginTransaction() override;
    bool needCommit() const { return m_saver.state().needCommit; }
    void setNeedCommit(bool v) { m_saver.state().needCommit = v; }
    bool transactionInAutoCommit() const { return m_saver.state().transactionInAutoCommit; }
    void setTransactionInAutoCommit(bool v) { m_saver.state().transactionInAutoCommit = v; }
    bool isThreadRunning() const override { return m_saver.state().threadIsRunning; }
    bool willCloseWindow() const { return m_saver.state().willCloseWindow; }
    // Where a click or key asked the selection to go while a row was being edited.
    void noteClickedCell(int64_t row, int column) override;

    // Date, time, set member, server-file and foreign-key pickers (view/GridPickers.h).
    GridPickers &pickers() override { return m_pickers; }
    void setDatetime(int shownColumn, int64_t row) { m_pickers.setDatetime(shownColumn, row); }
    void datetimePickerWillClose(DatetimePicker *picker) { m_pickers.datetimePickerWillClose(picker); }
    void setSelection(int shownColumn, int64_t row) { m_pickers.setSelection(shownColumn, row); }
    void removeSelectionPane() { m_pickers.removeFilePane(); }
    void setForeignKeySettings(const QVariantList &settingsList)
    {
        m_pickers.setForeignKeySettings(settingsList);
    }
    RecordValueSelectionController *foreignKeyPickerForColumn(const QString &identifier) const override
    {
        return m_pickers.foreignKeyPickerForColumn(identifier);
    }
    // A picker's key settings changed: the owner hears of them.
    void signalForeignKeySettingsChanged(RecordValueSelectionController *picker)
    {
        m_pickers.foreignKeySettingsChanged(picker);
    }
    void setFile(int shownColumn, int64_t row) { m_pickers.setFile(shownColumn, row); }
    void removeFilePane() { m_pickers.removeFilePane(); }
    bool controlWindowOpened() const { return m_pickers.state().controlWindowOpened; }
    void setControlWindowOpened(bool open) { m_pickers.state().controlWindowOpened = open; }
    // 1 while a filter re-apply waits for the running load to end.
    int applyFilterType() const { return m_pickers.state().applyFilterType; }
    const QStringList &directoryOptions() const { return m_pickers.directoryOptions(); }
    QWidget *openPicker() const { return m_pickers.state().openPicker; }

    // Find and replace over the rows the grid holds (view/GridFinder.h); positions are columns in
    // display order.
    GridFinder &finder() override { return m_finder; }
    const GridFinder &finder() const { return m_finder; }
    void setfindString(const QString &text, bool matchcase);
    void processDataforFind();
    int64_t findNumber(bool recount);
    int64_t nextSearchRow() const;
    int64_t previousSearchRow() const;
    void UpdateSearchInfo(const QVariant &value, int position, int64_t row);
    void highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int position) override;
    void unhighlightStringInLastCell() override;
    bool Find(const QString &text, int mode, bool matchcase) override;
    bool FindColumn(const QString &text, int mode, bool matchcase) override;
    bool answersFindResultNumber() const override { return true; }
    int64_t FindResultNumber(const QString &text, bool matchcase, bool isfinddata) override;
    bool answersReplace() const override { return true; }
    bool Replace(const QString &newValue, const QString &oldValue, int mode) override;
    void highlightAllMatchedCells();
    void highlightAllMatchedCells(const QString &, bool) override { highlightAllMatchedCells(); }
    void highlightAllMatchedColumnCells(const QString &text, bool matchcase) override;
    void unhighlightAllCells() override;
    // The find bar above the grid (table data, query result and preview grids; null for others) and
    // the commands that open it and step through the matches.
    SearchBarController *GetSearchBarController() const { return m_finder.searchBarController(); }
    void SearchBarFind() override;
    void SearchBarFindAndReplace();
    void SearchBarFindNext();
    void SearchBarFindPrevious();

    bool didClickControl(QWidget *control) override;
    bool pressTabForControl(QWidget *control) override;
    bool pressShiftAndTabForControl(QWidget *control) override;
    QToolButton *gridViewButton() const override { return m_outlets.gridViewButton; }
    QToolButton *formViewButton() const override { return m_outlets.formViewButton; }
    void setGridView(bool grid) override { m_isGridView = grid; }

    // The cell value pane (view/GridEditorPane.h).
    GridEditorPane &editorPane() override { return m_editorPane; }
    const GridEditorPane &editorPane() const { return m_editorPane; }
    Editor *editor() const override { return m_outlets.editor; }
    void setEditor(Editor *editor) { m_outlets.editor = editor; }

    // Batch edit: pending row changes saved together
    void updateSQLInBatchUpdate() override;
    void removeBatchUpdateRows(int64_t row);
    bool shouldInsertOneRow() const { return m_saver.state().shouldInsertOneRow; }
    void setShouldInsertOneRow(bool v) { m_saver.state().shouldInsertOneRow = v; }
    GridSaver &saver() override { return m_saver; }
    const GridSaver &saver() const { return m_saver; }

    // Parts of view/ that own their state: large values read whole, rows added and deleted, the form,
    // the table view's data source with the column widths.
    GridLargeValues &largeValues() override { return m_largeValues; }
    const GridLargeValues &largeValues() const { return m_largeValues; }
    GridRows &rows() { return m_gridRows; }
    GridForm &form() { return m_form; }
    const GridForm &form() const { return m_form; }
    GridDataSource &dataSource() { return m_dataSource; }
    const GridDataSource &dataSource() const { return m_dataSource; }
    FormControlDelegate *formControlDelegate() override { return this; }
    void controlTextDidChange(int shownColumn) override { m_dataSource.controlTextDidChange(shownColumn); }
    bool textShouldBeginEditing(int shownColumn) override
    {
        return m_dataSource.textShouldBeginEditing(shownColumn);
    }

    // The rest of what the parts in view/ ask, answered by the categories.
    QObject *gridObject() override { return this; }
    SQLDatasetView *pickerGrid() override { return this; }
    const QList<QWidget *> &formControls() const override { return m_form.formControls(); }
    void updateForm() override { m_form.updateForm(); }
    void setObjectValue(const QVariant &value, int shownColumn, int64_t row) override
    {
        m_dataSource.setObjectValue(value, shownColumn, row);
    }
    void NotifyEditorToChangeWithData(const QVariant &value) override
    {
        m_editorPane.NotifyEditorToChangeWithData(value);
    }
    void NotifyEditorToRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                       const QString &columnIdentifier, int64_t row, qint64 start,
                                       qint64 length) override
    {
        m_editorPane.NotifyEditorToRefreshWithData(value, field, columnIdentifier, row, start, length);
    }
    void NotifyEditorToEndEditing() override { m_editorPane.NotifyEditorToEndEditing(); }
    bool shouldEditTableColumn(int shownColumn, int64_t row) override
    {
        return m_dataSource.shouldEditTableColumn(shownColumn, row);
    }
    QString GetWhereStringAtIndex(int64_t row) override { return m_dataSource.GetWhereStringAtIndex(row); }
    bool focusFormControl(int shownColumn, qint64 start, qint64 length) override
    {
        return m_form.focusFormControl(shownColumn, start, length);
    }
    void initToForm() override { m_form.initToForm(); }
    void NotifyEditorToCancelEditing() override { m_editorPane.NotifyEditorToCancelEditing(); }
    void _addAndSelectRow() override { m_gridRows._addAndSelectRow(); }
    void removeRowAtIndex(int64_t row) override { m_gridRows.removeRowAtIndex(row); }
    void removeLastRow() override { m_gridRows.removeLastRow(); }
    void ResetFields() override { m_dataSource.ResetFields(); }
    void editColumnOfSelectedRow(int column) override { m_dataSource.editColumnOfSelectedRow(column); }
    bool leavesLargeValuesOut() const override { return m_largeValues.leavesLargeValuesOut(); }
    bool isValueLeftOut(const QString &column, int64_t row) const override
    {
        return m_largeValues.isValueLeftOut(column, row);
    }

    QWidget *searchFormControlFromFirstResponder() const override
    {
        return m_form.searchFormControlFromFirstResponder();
    }
    int searchTableColumnFromControl(const QWidget *control) const override
    {
        return m_form.searchTableColumnFromControl(control);
    }
    void RetrieveValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later = false) override
    {
        m_largeValues.RetrieveValueFromDBAtRow(row, field, later);
    }
    // Reads the server file of the row's server-file value; the read value stays with the selected
    // row (a missing file is kept as missing in the row) and is answered. Other values are answered
    // as they are.
    QVariant RetrieveBFLIEValueFromDBAtRow(int64_t row, const SQLDatasetField &field) override;

signals:

    void statusStringChanged(const QString &text);
    void processingChanged(bool busy);

protected:
    virtual void initializeFetchedBlobValue();

private:
    void loadNib();
    void applyControlEnables();
    void _DrawDBGrid();

    std::shared_ptr<SQLDataset> m_dataset;
    std::shared_ptr<SQLExecuter> m_sqlExecuter;
    GridCallbackView *m_callbackView = nullptr;
    int m_resultViewType;
    int m_state = kGridBrowse;
    uint64_t m_encoding = 4;
    bool m_isGridView = false;
    bool m_isReadOnly = false;
    bool m_allowfilter = false;
    bool m_processing = false;
    bool m_statusBound = false;
    int m_editMode = 0;
    QString m_statusString;
    std::unique_ptr<MySQLDatasetFilterManager> m_filterManager;
    QList<CustomTableColumn> m_allTableColumns;
    QList<int> m_shownColumns;
    // Old datasets stay alive until the next load: row values read without copying point into them.
    std::shared_ptr<SQLDataset> m_retiredDataset;

    // The owned parts: the views, what they show, the rows kept apart from the dataset, saving, paging,
    // find, pickers and the value pane.
    GridViewOutlets m_outlets;
    GridDisplayState m_display;
    GridRowCache m_rows{*this};
    GridArrivingRows m_arriving{this, [this] { showArrivedRows(); }};
    GridSaver m_saver{*this};
    GridPager m_pager{*this};
    GridFinder m_finder{*this};
    GridPickers m_pickers{*this};
    GridEditorPane m_editorPane{*this};

    // The parts that own what they work on and see the view through their hosts.
    GridLargeValues m_largeValues{*this};
    GridRows m_gridRows{*this};
    GridForm m_form{*this};
    GridDataSource m_dataSource{*this};
};
